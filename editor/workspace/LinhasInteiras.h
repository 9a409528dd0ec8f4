// Changes over whole lines through the grid's line formats: one write per column or row (or
// one for the whole sheet), whatever the number of cells, with the same result as changing the
// line cell by cell.
//
// A cell reads its own format when it has one, else its row's, else its column's, else the
// sheet's. So a line may hold cells that do not follow the line's lock: cells with a format of
// their own, and crossings with a line format of the other direction. When locks are honoured
// those are found first: on an unlocked line the locked ones are put back after the line's
// write, on a locked line the unlocked ones are changed one by one. Either way CelulaBloqueada
// is set when a locked cell was left.
#pragma once

#include "workspace/Blocos.h"

namespace grid {
class Sheet;
}

namespace Module1 {

// Column `n` (coluna) or row `n` whole; the grid's cursor is left on the sheet it addressed.
void AplicaEmLinha(grid::Spread &g, bool coluna, qint32 n, bool respeitaBloqueio, const MudancaCelula &muda);

// The options of AplicaEmBlocos that change whole-column, whole-row and whole-sheet blocks
// through AplicaEmLinha (the whole sheet in one write when nothing in it is locked); explicit
// blocks are left to the cell-by-cell walk.
OpcoesBlocos EmLinhasInteiras(bool respeitaBloqueio, const MudancaCelula &muda);

// Column `n` (coluna) or row `n` of the sheet holds a locked cell, read through the line
// formats and the cells that do not follow them (not cell by cell).
bool LinhaTemBloqueada(const grid::Sheet &s, bool coluna, qint32 n);

} // namespace Module1
