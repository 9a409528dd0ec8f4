// The perpetual calendar "Calendario": a month calendar, the chosen date spelt out, and three
// buttons: insert the date into the selection and close (O), insert and stay (A), close (F).
#pragma once

#include "shared/PadraoDialogo.h"
#include "ui/ControlArray.h"

#include <QDate>

class QCalendarWidget;
class QLabel;

namespace accessories {

class Calendario : public shared::PadraoDialogo {
    Q_OBJECT
public:
    explicit Calendario(QWidget *parent);

    void MostraData();
    void InsereData();

    QCalendarWidget *calendario() const { return MV; }
    QString data(int i) const;  // LblData 1 to 3

protected:
    void SSRib_Click(int indice, bool value) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    QCalendarWidget *MV = nullptr;
    ui::ControlArray<QLabel> LblData{1};
};

} // namespace accessories
