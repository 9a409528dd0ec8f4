// The button cell window ("Botão de Seleção (Button Box)"): the button's text with its font and
// colour, its type, the text position, the raised and pressed pictures, and "Ok", "Aplicar",
// "Fechar", "Fonte". It opens on the active cell's button; BotaoCelula applies.
#pragma once

#include "formatting/BotaoCelula.h"
#include "shared/PadraoDialogo.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace formatting {

class ButtonBox : public shared::PadraoDialogo {
    Q_OBJECT
public:
    explicit ButtonBox(QWidget *parent = nullptr);

    void CmdPic_Click(int indice);
    void Option2_Click(int indice);
    void FonteBotao();
    void AplicaBotao();
    AjustesBotao ajustes() const;

    QLineEdit *TxtGer = nullptr;
    QRadioButton *Option1[3]{};
    QRadioButton *Option2[5]{};
    QLabel *Picture1[3]{};
    QLabel *Picture2 = nullptr;  // the preview of the text position
    QPushButton *CmdPic[5]{};

protected:
    void SSRib_Click(int indice, bool value) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void mostraFigura(int alvo);
    void aplicaFonte(const QFont &fonte, grid::Color cor);

    grid::Picture figuras_[3];
    grid::Color cor_ = 0;
    bool primeiraAtivacao_ = true;
};

} // namespace formatting
