// A bulk change whose result for a cell depends only on the cell's format, worked out once per
// distinct format instead of once per cell: a block of a million cells usually holds a handful
// of formats, and every cell that shares one takes the same result.
//
// The change runs, through the grid, on a stand-in cell holding one of the block's formats (in
// a grid of its own, whose default row height is the sheet's); what the stand-in became (its
// format, the value it took, whether its row grew to show the font whole) is then written
// straight into every cell of that format, column by column. A cell that holds text or data of
// its own (a formula, a note, a picture...) is changed through the grid, one by one, since the
// change may read or convert what it holds; so is every cell whose format gave the stand-in
// more than a format and a value (button texts, for instance).
#pragma once

#include "workspace/Blocos.h"

#include <memory>

namespace grid {
struct StylesSnapshot;
}

namespace Module1 {

// The change of one block, in two steps: first whether it would write nothing but the formats
// of the block's cells (no value, no cell changed through the grid), so that its undo level may
// keep the formats alone; then the change itself, once.
class MudancaPorFormato {
public:
    MudancaPorFormato(grid::Spread &g, qint32 c1, qint32 l1, qint32 c2, qint32 l2, const MudancaCelula &muda,
                      bool respeitaBloqueio);
    ~MudancaPorFormato();
    bool soFormatos();
    // As MudaPorFormato below.
    bool aplica(bool cede);
    // After soFormatos gave true: the formats of the block's cells as they stood, read on its
    // walk; after a change that ran to its end, as they became. Null when not read.
    grid::StylesSnapshot *formatosAntes();
    grid::StylesSnapshot *formatosDepois();

private:
    struct Dados;
    std::unique_ptr<Dados> d_;
};

// Changes the cells (c1, l1)-(c2, l2) of the sheet the grid addresses as the walk of
// AplicaEmBlocos would, columns outer and rows inner, with `muda` a change that reads and
// writes only the cell's format and perhaps one value, the same in every cell of a format.
// With `respeitaBloqueio`, locked cells are left as they are and set CelulaBloqueada. With
// `cede`, the wait window is served between runs of cells and after each cell changed through
// the grid; a cancel stops the walk there, and the answer is then true.
bool MudaPorFormato(grid::Spread &g, qint32 c1, qint32 l1, qint32 c2, qint32 l2, const MudancaCelula &muda,
                    bool respeitaBloqueio, bool cede);

} // namespace Module1
