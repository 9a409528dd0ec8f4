// Selection blocks and bulk changes. The selection of the active grid may hold several blocks,
// each of them whole rows, whole columns or the whole sheet; ContaBlocos counts them and
// PegaBloco loads one as explicit bounds (BlocoCol, BlocoLin, BlocoCol2, BlocoLin2, all from 1).
//
// A change that visits every cell of the selection runs through AplicaEmBlocos, which frames it
// with IniciaBlocos and FinalizaBlocos: one undo level per block, columns outer and rows inner,
// locked cells left as they are and reported once at the end with the caller's message (57, or
// 59 for borders), the cancellable wait window above the caller's limit of cells. While that
// window is up the event loop runs; other commands, closing a workbook and switching the active
// workbook are refused until the change ends (MudancaEmCurso, RecusaDuranteMudanca).
#pragma once

#include <QtGlobal>
#include <functional>

namespace grid {
class Spread;
}

namespace Module1 {

// A bulk change is running: between IniciaBlocos and FinalizaBlocos.
inline bool MudancaEmCurso = false;

void ContaBlocos();
void PegaBloco(qint32 i);

// Starts a bulk change: counts the blocks and their cells, clears AguardeCancelado and
// CelulaBloqueada, opens the cancellable wait window (code 6, with the focus) when there are
// more than `limite` cells, and hides the grid.
void IniciaBlocos(qint32 limite);
// Ends it: the workbook marked modified, the grid shown, the wait window closed, and message
// `msg` when a locked cell was left unchanged.
void FinalizaBlocos(qint16 msg);

// The change of one cell: the grid addresses it (Sheet, Col, Row) and it is not locked.
using MudancaCelula = std::function<void(grid::Spread &)>;
struct OpcoesBlocos {
    // False: locked cells are changed too.
    bool respeitaBloqueio = true;
    // The change reads and writes only the cell's format through the grid, and perhaps one
    // value, the same in every cell of a format: it is worked out once per distinct format of
    // the block (MudancaPorFormato.h) instead of once per cell. A block of which it then
    // changes nothing but formats gets an undo level that keeps the formats alone.
    bool porFormato = false;
    // Changes block number `bloco` (loaded by PegaBloco) whole, for instance whole lines through
    // the grid's line formats, and says true; false leaves it to the cell-by-cell walk.
    std::function<bool(grid::Spread &, qint32 bloco)> blocoInteiro;
};
// The whole bulk loop over the selection of the active sheet of SpreadAtivo.
void AplicaEmBlocos(qint32 limite, qint16 msg, const MudancaCelula &muda, const OpcoesBlocos &opcoes = {});
// Inside a bulk loop of one's own, after each cell: lets the wait window's Cancel be served
// while the window is up (events run every few milliseconds); true when the user cancelled.
bool CelulaConcluida();
// The same after a run of cells changed at once.
bool CelulasConcluidas();

// True while a bulk change runs, after telling the user to wait (message 72) and bringing the
// wait window back to the front; what called it is then not done.
bool RecusaDuranteMudanca();

} // namespace Module1
