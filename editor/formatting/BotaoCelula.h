// Button cells without the window: the settings of a button (type, text position, pictures,
// text, colour, font), what a button cell reads into them, and the apply step over every cell
// of every selection block, one undo level per block, locked cells reported with message 57.
#pragma once

#include "grid/Format.h"

#include <QString>

namespace grid {
class Spread;
}

namespace formatting {

struct AjustesBotao {
    int posicao = 0;  // text position: 0 bottom, 1 top, 2 left, 3 right
    int tipo = 0;     // 0 push, 1 two-state
    grid::Picture acima, abaixo;
    QString texto;
    grid::Color cor = 0;
    QString fonte = QStringLiteral("Arial");
    double tamanho = 8;
    bool negrito = false, italico = false, riscado = false, sublinhado = false;
};

// The cell the grid addresses: its font and text colour always, its button settings when it is
// a button cell.
void LeBotao(const grid::Spread &g, AjustesBotao &a);
// Whether a picture file is one the button takes (BMP or ICO, by its name).
bool FiguraAceita(const QString &arquivo);
// The edit guard asked again, then the button over the selection of SpreadAtivo. Whole lines
// take the button's type, look and font in their line formats, its text and pictures in their
// cells down to the sheet's last row (or column) in use.
bool AplicaBotao(const AjustesBotao &a);

} // namespace formatting
