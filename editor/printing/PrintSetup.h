// The page-setup window "Configuração de Impressão": the margins on four bars beside a page
// diagram, the scaling with its zoom and pages wide and tall, the page order and first page
// number, orientation and centring, the header and footer texts and six print options of the
// active sheet of SpreadAtivo. "Ok" applies and closes, "Aplicar" applies (and refreshes a
// preview underneath), "Visualizar" applies and opens the preview (or refreshes the one it was
// opened from), "Imprimir" applies and prints at once, "Fechar" closes writing nothing.
#pragma once

#include "printing/ConfiguracaoPagina.h"
#include "shared/PadraoDialogo.h"

#include <array>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QRadioButton;
class QScrollBar;

namespace printing {

class DiagramaPagina;

inline constexpr qint16 TopicoConfiguracao = 19;

class PrintSetup : public shared::PadraoDialogo {
    Q_OBJECT
public:
    explicit PrintSetup(QWidget *parent = nullptr);
    ~PrintSetup() override;

    // What the buttons do, reached from their clicks (and by tests directly).
    void AplicaConfiguracao();
    void Visualizar();
    // The range check of TxtGer(i) as it loses the focus; false when message 37 was shown.
    bool TxtGer_LostFocus(int indice);

    // The controls, for the tests to drive as the user does.
    QScrollBar *barraMargem(int i) const { return VScroll1[size_t(i)]; }
    QLabel *rotuloMargem(int i) const { return lblDec[size_t(i)]; }
    QLabel *legendaMargem(int i) const { return LblMargem[size_t(i)]; }
    QLineEdit *campo(int i) const { return TxtGer[size_t(i)]; }
    QComboBox *metodo() const { return Combo1; }
    QRadioButton *ordem(int i) const { return OptDirAba[size_t(i)]; }
    QRadioButton *orientacao(int i) const { return OptRetPai[size_t(i)]; }
    QCheckBox *centro(int i) const { return ChkCent[size_t(i)]; }
    QCheckBox *opcao(int i) const { return ChkPrint[size_t(i)]; }
    QLineEdit *cabecalho() const { return TxtCabecalho; }
    QLineEdit *rodape() const { return TxtRodape; }
    int figuraMostrada() const; // which of Picture2(0..4) the diagram shows
    ControlesPagina controles() const;

protected:
    void SSRib_Click(int indice, bool value) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void done(int result) override;

private:
    void Form_Load();
    void Form_Unload();
    void montaJanela();
    bool camposValidos();
    void VScroll1_Change(int i);

    bool carregando_ = true;
    bool descarregada_ = false;
    qint16 resultado_ = 2;
    std::array<bool, 5> movida_{};
    std::array<QString, 5> textoEntrada_;

    DiagramaPagina *Picture1 = nullptr; // shows one of the five pictures Picture2(0..4)
    std::array<QScrollBar *, 5> VScroll1{};
    std::array<QLabel *, 5> lblDec{};
    std::array<QLabel *, 5> LblMargem{};
    QComboBox *Combo1 = nullptr;
    std::array<QLineEdit *, 5> TxtGer{};
    std::array<QLabel *, 5> LblGer{};
    std::array<QRadioButton *, 3> OptDirAba{};
    std::array<QRadioButton *, 3> OptRetPai{};
    std::array<QCheckBox *, 3> ChkCent{};
    std::array<QCheckBox *, 7> ChkPrint{};
    QLineEdit *TxtCabecalho = nullptr;
    QLineEdit *TxtRodape = nullptr;
};

// Shows a new page-setup window, modal, and waits for it to close.
void MostraConfiguracao();

} // namespace printing
