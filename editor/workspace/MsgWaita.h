// The wait window: a small modeless window owned by the main window with a picture, the
// activity and instruction lines and, for bulk changes only, a Cancel button that asks for
// confirmation (message 17). It reads its texts from the shared state when it loads; the
// main window's MsgWaitMDI recreates it at every opening.
#pragma once

#include <QDialog>
#include <QLabel>



namespace ui {
class PictureButton;
}

namespace workspace {

class MsgWaita : public QDialog {
    Q_OBJECT
public:
    explicit MsgWaita(QWidget *parent = nullptr);
    ~MsgWaita() override;

    QLabel *linha1() const { return Label1; }
    QLabel *linha2() const { return Label2; }
    ui::PictureButton *botaoCancelar() const { return SSRib1; }
    QWidget *guardaTeclas() const { return Picture1; }

    void Picture1_KeyDown(int keyCode);
    void SSRib1_Click(bool value);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    QLabel *Picture1 = nullptr;
    QLabel *Label1 = nullptr;
    QLabel *Label2 = nullptr;
    ui::PictureButton *SSRib1 = nullptr;
};

} // namespace workspace
