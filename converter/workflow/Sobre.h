// The converter's about window, which is also its start-up notice: the welcome and the four
// rules of use, the program's name and version, and a link to the maker's web site. Modal.
#pragma once

#include "ui/ControlArray.h"

#include <QDialog>
#include <functional>

class QFrame;
class QLabel;

namespace ui {
class PictureButton;
}

namespace workflow {

// The maker's web site the link opens.
inline constexpr const char *EnderecoSite = "https://www.quenvo.example/";

class About : public QDialog {
    Q_OBJECT
public:
    explicit About(QWidget *parent = nullptr);

    QLabel *label1(int indice) const { return Label1[indice]; }
    QLabel *lblQuenvo(int indice) const;
    ui::PictureButton *botaoFechar() const { return SSRib; }

    // Opens an address with the desktop (whether it could); tests put their own answer here.
    std::function<bool(const QString &endereco)> abreEndereco;

    void LblQuenvo_Click(int indice);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void SSRib_Click(bool value);

    ui::ControlArray<QLabel> Label1{0};
    QLabel *LblQuenvo[7] = {};
    QLabel *Picture1 = nullptr;
    QLabel *Picture2 = nullptr;
    QFrame *Frame1 = nullptr;
    ui::PictureButton *SSRib = nullptr;
};

} // namespace workflow
