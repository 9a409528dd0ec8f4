// The find and replace window: modeless with replacing from the menu, modal and find-only over
// the formula window's catalogue. Two tabs ("Localizar", "Substituir"), the search and the
// replacement boxes, the match mode, the scope, the start from the top, and the buttons
// "Substituir Tudo", "Substituir", "Local.Próximo" and "Fechar"; the search itself is Busca's.
#pragma once

#include "formatting/Busca.h"
#include "shared/PadraoDialogo.h"
#include "ui/ControlArray.h"

class QCheckBox;
class QGroupBox;
class QLabel;
class QPlainTextEdit;
class QRadioButton;

namespace grid {
class GridView;
}

namespace ui {
class PictureButton;
}

namespace formatting {

class ProcuraTroca : public shared::PadraoDialogo {
    Q_OBJECT
public:
    // Reads PermiteSubstituir, TextoLocalizar, TextoSubstituir and NomePasta as they are now.
    explicit ProcuraTroca(QWidget *parent = nullptr);
    ~ProcuraTroca() override;

    void ValidaTextos(bool &erro);
    void Pesquisa(int modo);  // 3 find next, 1 replace all
    void SubstituiAtual();

    // What the user presses (also reached by the tests).
    void SSRibTit_Click(int indice);
    int abaAtual() const { return AbaAtual; }
    Busca &busca() { return busca_; }
    // The view that shows SpreadAtivo when it is no workbook's (the formula window's
    // catalogue); a found cell is brought into it.
    void defineVista(grid::GridView *vista) { vista_ = vista; }

    ui::PictureButton *aba(int indice) const { return SSRibTit[indice]; }
    QPlainTextEdit *caixa(int indice) const { return TxtGer[indice]; }
    QRadioButton *modo(int indice) const { return Option1[indice]; }
    QRadioButton *alcance(int indice) const { return Option2[indice]; }
    QCheckBox *doTopo() const { return Check1; }
    QGroupBox *quadroSubstituir() const { return Frame2; }

protected:
    void SSRib_Click(int indice, bool value) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void done(int result) override;

private:
    void TxtGer_LostFocus(int indice);
    void mostraAba(int aba);
    void leEscolhas();
    void devolveEscolhas();
    void mostraAchada();

    int AbaAtual = 1;
    bool permite_ = false;
    bool editada_[3] = {false, false, false};  // the box was entered since its last leave step
    Busca busca_;
    grid::GridView *vista_ = nullptr;
    ui::ControlArray<ui::PictureButton> SSRibTit{1};
    ui::ControlArray<QLabel> LblGer{1};
    ui::ControlArray<QPlainTextEdit> TxtGer{1};
    ui::ControlArray<QRadioButton> Option1{1};
    ui::ControlArray<QRadioButton> Option2{1};
    QGroupBox *Frame2 = nullptr;
    QGroupBox *Frame3 = nullptr;
    QCheckBox *Check1 = nullptr;
};

} // namespace formatting
