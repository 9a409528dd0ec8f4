// The cell type window: five tabs ("Moeda", "Número", "Data", "Texto", "Estático"), one page of
// settings each, and "Ok", "Aplicar", "Fechar". It opens on the active cell's type and
// settings; the apply step and the field rules are TipoCelula's.
#pragma once

#include "formatting/TipoCelula.h"
#include "shared/PadraoDialogo.h"
#include "ui/ControlArray.h"

#include <array>

class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QRadioButton;
class QScrollBar;

namespace ui {
class PictureButton;
}

namespace formatting {

class CellType : public shared::PadraoDialogo {
    Q_OBJECT
public:
    // Reads the active cell of SpreadAtivo.
    explicit CellType(QWidget *parent = nullptr);

    // What the user presses (also reached by the tests).
    void SSRibTit_Click(int indice);
    void TeclaPagina(int keyCode);
    void TeclaAtalhoTipo(int caractere);
    void AplicaTipo();

    int paginaAtual() const { return PaginaAtual; }
    AjustesTipo ajustes() const;
    ui::PictureButton *aba(int indice) const { return SSRibTit[indice]; }
    QLineEdit *campo(int indice) const { return TxtGer[indice]; }
    QComboBox *lista(int indice) const { return Combo1[indice]; }
    QCheckBox *caixa(int indice) const { return Check1[indice]; }
    QRadioButton *opcaoCaixa(int indice) const { return Option1[indice]; }
    QRadioButton *opcaoData(int indice) const { return OptionDt[indice]; }
    QScrollBar *rotacao() const { return VScroll; }
    QLabel *rotulo(int indice) const { return Label1[indice]; }
    QFrame *quadro(int pagina) const;

protected:
    void SSRib_Click(int indice, bool value) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void constroiNumero();
    void constroiData();
    void constroiTexto();
    QLabel *rotuloEm(QWidget *pai, const QString &texto, int x, int y, int largura, int indice = -1);
    QComboBox *listaEm(QWidget *pai, int indice, const QStringList &itens, int x, int y, int largura);
    QLineEdit *campoEm(QWidget *pai, int indice, const QString &texto, int maximo, Qt::Alignment alinhamento,
                       int x, int y, int largura);
    QCheckBox *caixaEm(QWidget *pai, int indice, const QString &texto, int x, int y, int largura);
    void mostraAjustes(const AjustesTipo &a);
    void mostraPagina(int pagina);

    void TxtGer_GotFocus(int indice);
    void TxtGer_LostFocus(int indice);
    bool TxtGer_KeyPress(int indice, QChar c);
    void VScroll_Change();
    void devolveFoco(int indice);
    void piscaAba(int indice);

    int PaginaAtual = 1;
    QString TextoEntrada;
    bool TextoDigitado = false;
    bool emMensagem_ = false;

    // The controls by the indexes of their arrays (not every index is used).
    ui::ControlArray<ui::PictureButton> SSRibTit{1};
    std::array<QComboBox *, 9> Combo1{};
    std::array<QLineEdit *, 11> TxtGer{};
    std::array<QCheckBox *, 14> Check1{};
    std::array<QRadioButton *, 3> Option1{};
    std::array<QRadioButton *, 4> OptionDt{};
    std::array<QLabel *, 10> Label1{};
    QScrollBar *VScroll = nullptr;
    QFrame *frmNum = nullptr;
    QFrame *frmData = nullptr;
    QFrame *frmTexto = nullptr;
    QFrame *Frame2 = nullptr;
    QLabel *rotuloPositivo_ = nullptr;
};

} // namespace formatting
