// The print preview "Visualizador de Impressão": the pages that printing the active sheet of
// SpreadAtivo would give, one whole page or a screen of up to 5 across by 2 down, with the page
// count, the range of the screen, paging by screens or to a typed page, the page setup, the
// print through command 54 (with its own progress panel) and the hot letters "FCIASZ".
#pragma once

#include "shared/PadraoDialogo.h"

#include <array>

class QFrame;
class QLabel;
class QLineEdit;

namespace grid {
class GridPreview;
class Spread;
}
namespace ui {
class PictureButton;
}

namespace printing {

inline constexpr qint16 TopicoVisualizador = 21;

class FpPreview : public shared::PadraoDialogo {
    Q_OBJECT
public:
    explicit FpPreview(QWidget *parent = nullptr);
    ~FpPreview() override;

    // Links the preview control to the active grid (SpreadAtivo, whose window HwndSpreadAtivo
    // holds), on the paper of the printer this program prints on.
    void Liga();
    // Counts the pages, shows the count and goes to page 1.
    void TotalPaginas();
    void MostraIntervalo();
    void AtualizaBotoes();
    void AjustaLayout();
    void PaginaAnterior();
    void PaginaSeguinte();
    void Configurar();
    void Imprimir();
    // The keys of the preview control and of the key holder; true when the key was taken.
    bool TeclaBotoes(int keyCode);
    void SSRibColunas_Click(int k);
    void Text1_LostFocus();
    // The progress panel command 54 shows while it prints for this window.
    void MostraInfo(bool visivel);

    grid::GridPreview *controle() const { return GradePreview1; }
    QLineEdit *primeira() const { return Text1; }
    QLineEdit *ultima() const { return Text2; }
    QLineEdit *total() const { return Text3; }
    QFrame *painelInfo() const { return FrameInfo; }
    ui::PictureButton *faixa(int k) const { return SSRibColunas[size_t(k)]; }
    int qtdPaginas() const { return QtdPaginas; }
    int paginasLargura() const { return PaginasLargura; }
    int paginasAltura() const { return PaginasAltura; }

protected:
    void SSRib_Click(int indice, bool value) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void done(int result) override;

private:
    void montaJanela();
    void Form_Unload();
    void GradePreview1_PageChange(int pagina);
    void posicionaInfo();

    qint16 PaginasLargura = 1;
    qint16 PaginasAltura = 1;
    qint32 PrimeiraPaginaTela = 0;
    qint32 UltimaPaginaTela = 0;
    qint32 QtdPaginas = 0;
    bool ContagemEmCurso = false;
    bool primeiraAtivacao_ = true;
    bool descarregada_ = false;
    QString textoEntrada_;

    grid::GridPreview *GradePreview1 = nullptr;
    std::array<ui::PictureButton *, 8> SSRibColunas{};
    QLineEdit *Text1 = nullptr;
    QLineEdit *Text2 = nullptr;
    QLineEdit *Text3 = nullptr;
    QLabel *LblPagina = nullptr;
    QFrame *FrameInfo = nullptr;
    QLabel *Label1 = nullptr;
};

// Shows a new preview window, modal, and waits for it to close.
void MostraVisualizador();

} // namespace printing
