// The dimensions window ("Dimensionamentos"): the sheet's size and look, the column and row
// headers (type, font, colours, height and width), the width and height of the selected lines
// and the scroll bars, each section with its own apply button; "Fechar" closes. It reads the
// sheet once, when it opens; the apply sections are Dimensoes'.
#pragma once

#include "formatting/Dimensoes.h"
#include "shared/PadraoDialogo.h"

#include <array>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QScrollBar;

namespace ui {
class PictureButton;
}

namespace formatting {

class TamHeaders : public shared::PadraoDialogo {
    Q_OBJECT
public:
    // Reads the active sheet of SpreadAtivo.
    explicit TamHeaders(QWidget *parent = nullptr);

    void CmdAplicar_Click(int indice);
    void SSRibFte_Click(int indice);
    void SSRibCor_Click(int indice);

    // The controls by their window's indexes (also reached by the tests).
    QLineEdit *Text1[3]{};
    QLineEdit *TxtCor[3]{};
    QLineEdit *TxtFte[3]{};
    QCheckBox *ChkCol[6]{};
    QCheckBox *ChkRow[6]{};
    QCheckBox *ChkScroll[4]{};
    QRadioButton *Option1[3]{};
    QRadioButton *Option2[3]{};
    QLabel *LblExe[3]{};
    QLabel *LblCol[2]{};
    QLabel *LblRow[2]{};
    QLabel *LblSel[3]{};
    QScrollBar *VSCol = nullptr;
    QScrollBar *HSRow = nullptr;
    QScrollBar *HSSel[3]{};
    QScrollBar *VSSel[3]{};
    QPushButton *CmdAplicar[7]{};
    QPushButton *CmdFechar = nullptr;
    ui::PictureButton *SSRibCor[3]{};
    ui::PictureButton *SSRibFte[3]{};
    EstiloHeader Estilo[3];

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void constroiHeader(QWidget *quadro, int qual);
    void pintaExemplo(int qual);
    void entra(QLineEdit *campo);
    void saiTamanho(int indice);
    void saiCor(QLineEdit *campo, int qual, bool fundo);

    QString textoEntrada_;
    bool primeiraAtivacao_ = true;
};

} // namespace formatting
