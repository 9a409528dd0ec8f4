// The item list of a combo-box cell, without the window: read from the active cell into a list
// and written back into it (the cell becomes a combo-box cell), with an undo level.
#pragma once

#include <QStringList>

namespace grid {
class Spread;
}

namespace formatting {

// The editor's rows: at least 50, more when the cell holds more items (none is cut).
inline constexpr int LinhasEditor = 50;

// The items of the cell the grid addresses; empty for a cell that is no combo box.
QStringList LeLista(grid::Spread &g);
// The edit guard asked again and the active cell's lock tested (message 56), then the
// non-empty items, in their order, as the list of SpreadAtivo's active cell.
bool AplicaLista(const QStringList &itens);

} // namespace formatting
