// The borders window: twelve line styles, five sides ("Tudo", "Cima", "Esq.", "Baixo", "Dir."),
// two modes (every cell, the outline of each block), the colour, and "Ok", "Aplicar",
// "Fechar". The choices of style, side and mode outlive the window; the colour and the style
// come from the active cell's border at every opening. The apply step is Borda's.
#pragma once

#include "formatting/Borda.h"
#include "shared/PadraoDialogo.h"
#include "ui/ControlArray.h"

namespace ui {
class PictureButton;
}

namespace formatting {

class Bordas : public shared::PadraoDialogo {
    Q_OBJECT
public:
    // Reads the active cell of SpreadAtivo.
    explicit Bordas(QWidget *parent = nullptr);

    // What the user presses (also reached by the tests).
    void SSRibGer_Click(int indice);
    void SSRibQua_Click(int indice);
    void SSRibCel_Click(int indice);
    void SSRibCor_Click();
    void AplicaBordas();

    AjustesBorda ajustes() const;
    ui::PictureButton *estilo(int indice) const { return SSRibGer[indice]; }
    ui::PictureButton *lado(int indice) const { return SSRibQua[indice]; }
    ui::PictureButton *modo(int indice) const { return SSRibCel[indice]; }
    ui::PictureButton *cor() const { return SSRibCor; }

    // The choices that outlive the window.
    static AjustesBorda &escolhas();

protected:
    void SSRib_Click(int indice, bool value) override;

private:
    ui::ControlArray<ui::PictureButton> SSRibGer{0};
    ui::ControlArray<ui::PictureButton> SSRibQua{0};
    ui::ControlArray<ui::PictureButton> SSRibCel{0};
    ui::PictureButton *SSRibCor = nullptr;
};

} // namespace formatting
