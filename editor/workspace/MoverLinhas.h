// The user's move of a row or a column by dragging its header (while commands 43 and 44 have
// switched the moving on): the edit guard and the locked cells decide whether it may happen,
// and a move that happens is one undo level and marks the workbook modified.
#pragma once

namespace grid {
class Spread;
}

namespace Module1 {

// Before the move of line `de` to line `para` (columns with `colunas`) of the active sheet of
// `g`: false refuses it, with message 55 under the edit lock or message 56 when one of the
// lines that change place holds a locked cell; true opens the undo level.
bool PermiteMoverLinha(grid::Spread &g, bool colunas, int de, int para);
// After the move: the undo level completed, the workbook `pasta` modified, the display refreshed.
void LinhaMovida(grid::Spread &g, int pasta);

} // namespace Module1
