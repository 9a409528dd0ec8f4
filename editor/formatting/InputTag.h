// The note editor: the title, the separator character and its count, and the text of the
// active cell's note, shown in the sheet's tip look, with "Fonte", "Cor Fundo", "Ok" and
// "Fechar". It takes the note from MsgEntrada and the look from FonteDialogo and hands them
// back there; MsgEntrada is "§" when it closed without "Ok". It touches no grid.
#pragma once

#include "shared/PadraoDialogo.h"

class QLineEdit;
class QPlainTextEdit;

namespace formatting {

class InputTag : public shared::PadraoDialogo {
    Q_OBJECT
public:
    explicit InputTag(QWidget *parent = nullptr);

    void EscolheFonteNota();
    void EscolheCorFundo();
    void MontaNota();

    QLineEdit *campo(int indice) const { return TxtGer[indice]; }
    QPlainTextEdit *texto() const { return Texto; }

protected:
    void SSRib_Click(int indice, bool value) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void done(int result) override;

private:
    void aplicaAparencia(const QFont &fonte, const QColor &cor, const QColor &fundo);
    // The check a field runs when it is left (separator not empty, count 1 to 99).
    void SaiCampo(QObject *campo);

    QLineEdit *TxtGer[4]{};  // 1 title, 2 separator, 3 count
    QPlainTextEdit *Texto = nullptr;  // field 4
    QString TextoAoEntrar;
    bool ok_ = false;
};

} // namespace formatting
