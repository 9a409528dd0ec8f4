// The user toolbar's configuration window: the palette of commands, the two colour brushes,
// the eraser and the 24 slots. A command dragged onto a slot is placed there, a slot dragged
// onto another moves or swaps them, a brush recolours a filled slot and the eraser empties one;
// every drop is stored at once.
#pragma once

#include "accessories/EdicaoBarra.h"
#include "shared/PadraoDialogo.h"

#include <map>

namespace ui {
class PictureButton;
}

class QLabel;

namespace accessories {

class MenuUsoCnf : public shared::PadraoDialogo {
    Q_OBJECT
public:
    explicit MenuUsoCnf(QWidget *parent = nullptr);
    ~MenuUsoCnf() override;

    // The button of an index (palette, brushes, tools, 101 to 124 the slots), or nullptr.
    ui::PictureButton *botaoIndice(int indice) const;
    EdicaoBarra &edicao() { return edicao_; }

    void SSRibbon1_MouseDown(int indice);
    void SSRibbon1_DragDrop(int indice);
    void SSRibbon1_Click(int indice, bool value);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    // Esc closes the window, from the key holder or wherever else it arrives.
    void keyPressEvent(QKeyEvent *event) override;

private:
    ui::PictureButton *novoBotao(int indice, const QRect &onde);
    void mostraSlots();
    void mostraPincel(int indice, qint32 cor);

    QWidget *Picture1 = nullptr;
    std::map<int, ui::PictureButton *> SSRibbon1;
    EdicaoBarra edicao_;
    int OrigemArraste = 0;
    QPoint inicioArraste_;
};

} // namespace accessories
