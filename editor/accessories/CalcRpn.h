// The RPN calculator's window "Calculadora RPN": the display, the digit keys, the function keys
// 11 to 41, the decimal places and the financial registers over one MaquinaRpn. Two elements
// exist for the whole run: 0 from the menu (modeless over the main window) and 1 from F10
// (modal); each keeps its own numbers between openings.
#pragma once

#include "accessories/MaquinaRpn.h"
#include "ui/ControlArray.h"
#include "ui/DeletionGuard.h"

#include <QDialog>
#include <map>

class QLabel;
class QScrollBar;

namespace ui {
class KeyToolbar;
class PictureButton;
}

namespace accessories {

class CalcRpn : public QDialog {
    Q_OBJECT
public:
    CalcRpn(int elemento, QWidget *parent);

    MaquinaRpn &maquina() { return *m_; }
    int elemento() const { return elemento_; }

    void Digita(int tecla);
    void MostraDisplay();
    void MostraRegistro(int registro);
    // Presses function key 11 to 41 as a click does.
    void Pressiona(int tecla);
    // The keyboard: what the hidden key holder gets.
    void TeclaDigitada(int key, Qt::KeyboardModifiers modificadores, const QString &texto);
    void SSTB_ToolClick(const QString &tool);

    QString display() const;
    QString registro(int indice) const;  // LblIgual 1 to 12
    ui::PictureButton *tecla(int indice) const { return SSRib.at(indice); }
    ui::PictureButton *digito(int indice) const { return CmdNum.at(indice); }
    QWidget *txtAux() const { return txtAux_; }
    ui::KeyToolbar *barraTeclas() const { return SSTB; }

protected:
    void showEvent(QShowEvent *event) override;
    bool event(QEvent *e) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void done(int result) override;

private:
    void SSRib_Click(int indice, bool value);
    void acao(int tecla);
    void marca(QWidget *botao);
    void VScroll1_Change();

    int elemento_;
    MaquinaRpn *m_;
    qint16 topicoSalvo_ = 0;
    bool aberta_ = false;
    ui::DeletionGuard apagamento_{*this};
    QLabel *LblDisplay = nullptr;
    QLabel *lblDec = nullptr;
    QScrollBar *VScroll1 = nullptr;
    ui::ControlArray<QLabel> LblIgual{1};
    std::map<int, ui::PictureButton *> CmdNum;  // 0 to 10 and 19
    std::map<int, ui::PictureButton *> SSRib;   // 11 to 41, no 19
    QWidget *txtAux_ = nullptr;
    ui::KeyToolbar *SSTB = nullptr;
    QWidget *marcada_ = nullptr;
};

// The numbers of element 0 and 1, alive for the whole run.
MaquinaRpn &Calculadora(int elemento);

} // namespace accessories
