// The user toolbar pop-up "Barra do Usuário": the 24 slots of the main window's store as
// picture buttons over the main window; a click on a filled slot closes it and leaves the
// slot's command in OpcaoUsuario for the main window to run. Esc and the loss of focus close
// it without a command; F1 and F10 open the help and the calculator over it.
#pragma once

#include "accessories/BarraUsuario.h"
#include "ui/ControlArray.h"

#include <QDialog>

namespace ui {
class PictureButton;
}

namespace accessories {

class MenuUsoUso : public QDialog {
    Q_OBJECT
public:
    explicit MenuUsoUso(QWidget *parent = nullptr);
    ~MenuUsoUso() override;

    ui::PictureButton *slot(int n) const { return SSRib[n]; }
    QWidget *painel() const { return Picture1; }

    void SSRib_Click(int indice, bool value);
    void Picture1_KeyDown(int keyCode);
    void Picture1_LostFocus();
    void done(int result) override;

protected:
    bool event(QEvent *e) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void Fecha();

    QWidget *Picture1 = nullptr;
    ui::ControlArray<ui::PictureButton> SSRib{1};
    bool Fechando = true;
    bool ativado_ = false;
    bool descarregado_ = false;
    qint16 TopicoAnterior = 0;
};

// Shows the pop-up modal (command chosen in OpcaoUsuario), and closes an open one.
void AbreMenuUsoUso();
void DescarregaMenuUsoUso();
// The pop-up while it is open, or nullptr.
MenuUsoUso *MenuUsoUsoAberto();

// Where a slot sits, in twips from the panel's corner: eight rows of a large slot on the left
// and two wide ones stacked on its right. `origem` is the first row's top-left, `passo` the
// distance of the rows, `grande` and `largo` the two sizes, `esquerdaLargo` the wide slots'
// left and `meia` how far the lower wide slot lies below the upper one.
struct GeometriaSlots {
    int esquerda, topo, passo, grandeL, grandeA, esquerdaLargo, largoL, largoA, meia;
};
QRect PosicaoSlot(const GeometriaSlots &g, int slot);
// A button shows a slot's content.
void MostraSlot(ui::PictureButton &b, const Slot &s);

} // namespace accessories
