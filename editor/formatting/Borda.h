// The borders the borders window draws, without the window: the style, side and mode choices,
// what the active cell's border preselects, and the apply step over every selection block of
// the active sheet (every cell, or the outline of each block), one undo level per block,
// locked cells left alone and reported with message 59.
#pragma once

#include "grid/Types.h"

namespace grid {
class Spread;
}

namespace formatting {

struct AjustesBorda {
    int estilo = 0;        // the style button, 0..11
    int lado = 0;          // 0 all four, 1 top, 2 left, 3 bottom, 4 right
    int modo = 1;          // 0 every cell, 1 the outline of each block
    grid::Color cor = 0;   // the colour button's back colour
};

// The grid's line style of a style button, and the button of a grid style (-1 none).
int EstiloDaGrade(int botao);
int BotaoDoEstilo(int estiloGrade);
// The grid's border type of a side button, and the button of a border type (-1 none).
int TipoDoLado(int lado);
int LadoDoTipo(int tipo);

// The colour and style of the cell's border over `ajustes`; the side from the sides that have a
// line (all four: "Tudo", else the first of left, right, top, bottom); nothing when none has.
void LeBorda(const grid::Spread &g, int col, int row, AjustesBorda &ajustes);

// The apply step: the edit guard asked again, then the borders over the selection of SpreadAtivo;
// whole columns and rows (and an outline's edges that are whole lines) through line formats.
bool AplicaBordas(const AjustesBorda &ajustes);

} // namespace formatting
