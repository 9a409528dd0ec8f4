// The undo store's operations: recording a block before and after a change, stepping back
// (undo, command 18) and forward (redo, command 19), and emptying a workbook's store. The store
// itself (NiveisDesfazer, DesfazerNivel, DesfazerTopo) is shared state in Module1.h.
//
// How a change records itself, sheet 1 only:
//     GravaDesfazer(c, l, c2, l2, true, 0);   // the block as it is
//     ... change the block ...
//     GravaDesfazer(c, l, c2, l2, false, 0);  // the block as it became
// A change that records several levels for one action passes a nonzero `tipo` on every level
// but its last; undo and redo then take the whole group in one step. A level whose block is the
// whole sheet (1, 1, MaxCols, MaxRows) also restores the sheet's size and its frozen rows and
// columns.
//
// A change to cells scattered over a large rectangle (replace all) records only those cells:
//     GravaDesfazerCelulas(celulas, true, 0);  ... change them ...  GravaDesfazerCelulas(celulas, false, 0);
// It undoes and redoes as a block level over the rectangle around them would, its active cell
// that rectangle's first, but never puts back the sheet's size or frozen lines.
//
// A change that writes nothing but the formats of a block's cells (no value, no text, no note)
// may record only those, as runs of shared format ids:
//     GravaDesfazerFormatos(c, l, c2, l2, true, 0);  ... change them ...  GravaDesfazerFormatos(c, l, c2, l2, false, 0);
// It undoes and redoes as the block level would, but never empties the sheet to put it back,
// even over the whole sheet: the cells' contents never left it.
#pragma once

#include <QtGlobal>
#include <utility>
#include <vector>

namespace grid {
struct StylesSnapshot;
}

namespace Module1 {

// Cells of sheet 1 as (column, row).
using Celulas = std::vector<std::pair<qint32, qint32>>;

void GravaDesfazer(qint32 col, qint32 lin, qint32 col2, qint32 lin2, bool antes, qint16 tipo);
void GravaDesfazerCelulas(const Celulas &celulas, bool antes, qint16 tipo);
// `lidas`, when given, are the block's cell formats as they stand, already read by the caller
// on its own walk over the block; the level takes them over.
void GravaDesfazerFormatos(qint32 col, qint32 lin, qint32 col2, qint32 lin2, bool antes, qint16 tipo,
                           grid::StylesSnapshot *lidas = nullptr);
// Undoes the current level of the active workbook (and the levels chained to it).
void Desfazer();
// Redoes the next level (and the levels chained to it).
void Refazer();
// Empties the store of workbook `pasta` (the active one when 0, only while its sheet 1 is
// addressed).
void LimpaDesfazer(qint16 pasta = 0);

// Commands 18 and 19: the grid hidden while the level is written back.
void ComandoDesfazer();
void ComandoRefazer();

} // namespace Module1
