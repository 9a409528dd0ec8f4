// The converter's error box: a database or table that could not be opened, with the error
// number in the caption and three lines (where, which table, the error's description). It takes
// its lines from ErroNumero and ErroLinhas (Publicas.h) and clears them.
#pragma once

#include "ui/ControlArray.h"

#include <QDialog>

class QLabel;

namespace ui {
class PictureButton;
}

namespace workflow {

class MsgKeyErro : public QDialog {
    Q_OBJECT
public:
    explicit MsgKeyErro(QWidget *parent = nullptr);

    QLabel *lblMsg(int indice) const { return LblMsg[indice]; }
    ui::PictureButton *botaoOk() const { return SSRib1; }

    // The caption of an error number: "ERRO NÚMERO", then a blank before a number that is not
    // negative, or the minus sign.
    static QString Titulo(qint32 numero);

    // Shows the box modal from the exchange variables (Principal.ExibeErro's window).
    static void Mostra(QWidget *parent);

protected:
    void changeEvent(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void Form_Load();
    void Form_Activate();
    void Picture1_KeyDown(int keyCode);
    void SSRib1_Click(bool value);

    QLabel *Picture1 = nullptr;
    ui::ControlArray<QLabel> LblMsg{1};
    QLabel *Label3 = nullptr;
    ui::PictureButton *SSRib1 = nullptr;
};

} // namespace workflow
