// Undo and redo over the per-workbook store of 50 levels.
#include "workspace/Desfazer.h"

#include "grid/GridView.h"
#include "grid/Spread.h"
#include "grid/Types.h"
#include "workspace/FormSpread.h"
#include "workspace/Module1.h"

namespace Module1 {

namespace {

// A level counts as the whole sheet when its block reaches the sheet's size as it was at recording
// time, not as it is now. Sparse and formats-only levels are shut out even when they span
// everything: they do not hold the full contents, so emptying the sheet for them would lose cells
// that nothing could put back.
bool planilhaToda(const NivelDesfazer &n)
{
    return !n.Esparso && !n.SoFormatos && n.ColIni == 1 && n.LinIni == 1 && n.ColFim == n.MaxColsAntes && n.LinFim == n.MaxRowsAntes;
}

// Runs `passo` with the active grid hidden, so that a large block repaints once.
template <class F>
void comGradeOculta(F &&passo)
{
    // A view that was already hidden, or is absent, is left alone; it is shown again only if this
    // call hid it.
    QWidget *vista = FormAtivo ? static_cast<QWidget *>(FormAtivo->view()) : nullptr;
    const bool visivel = vista && vista->isVisible();
    if (visivel)
        vista->setVisible(false);
    passo();
    if (visivel)
        vista->setVisible(true);
}

// What a level holds of the sheet, let go.
void esvazia(NivelDesfazer &n)
{
    // Sizes, active cell and Tipo stay untouched, so a caller that reuses or clears a level has to
    // set those itself.
    n.ConteudoAntes = {};
    n.ConteudoDepois = {};
    n.CelulasAntes = {};
    n.CelulasDepois = {};
    n.FormatosAntes = {};
    n.FormatosDepois = {};
    n.Esparso = false;
    n.SoFormatos = false;
}

// Records the block, or only the listed cells of it when `celulas` is given, or only the
// formats of its cells with `formatos`.
void grava(qint32 col, qint32 lin, qint32 col2, qint32 lin2, bool antes, qint16 tipo, const Celulas *celulas,
           bool formatos = false, grid::StylesSnapshot *lidas = nullptr)
{
    if (!SpreadAtivo || SpreadAtivo->Sheet() > 1)
        return;
    grid::Spread &g = *SpreadAtivo;
    const size_t p = size_t(PastaAtiva);
    auto &niveis = NiveisDesfazer[p];
    // A single cell inside a merged span is widened to the span. An anchor at column 2, row 3
    // covering 2 columns and 3 rows gives the block (2, 3) to (3, 5). A list of cells skips this,
    // even a list of one.
    if (!celulas && col == col2 && lin == lin2) {
        int ac, al, nc, nl;
        if (g.GetCellSpan(col, lin, ac, al, nc, nl)) {
            col = ac, lin = al, col2 = ac + nc - 1, lin2 = al + nl - 1;
        }
    }
    // A block that starts at column 1 or row 1 takes that coordinate from the cursor instead.
    // Recording row 5 from column 1 to 10 keeps the user's column and stores row 5.
    auto ativa = [&](NivelDesfazer &n) {
        n.ColAtiva = col > 1 ? col : g.ActiveCol();
        n.LinAtiva = lin > 1 ? lin : g.ActiveRow();
    };
    auto copia = [&](grid::BlockSnapshot &bloco, grid::CellsSnapshot &soltas, NivelDesfazer::Formatos &estilos) {
        grid::skipIfRefused([&] {
            if (celulas) {
                soltas = g.ReadCells(*celulas);
            } else if (formatos) {
                // The caller's snapshot is moved from here, so it can serve one recording only and
                // must not be read afterwards.
                estilos.celulas = lidas ? std::move(*lidas) : g.ReadStyles(col, lin, col2, lin2);
                // The column and row formats are kept for the whole sheet, whatever the block,
                // because escreveFormatos compares and restores them as a whole.
                const grid::Sheet &s = g.sheetAt(g.Sheet());
                estilos.colunas = s.colFormats();
                estilos.linhas = s.rowFormats();
            } else
                bloco = g.ReadBlock(col, lin, col2, lin2);
        });
    };
    if (antes) {
        // A full store drops its ten oldest levels at once: 11 to 50 slide down to 1 to 40, the
        // rest are emptied, and the new change becomes level 41. The next nine changes then need
        // no shifting.
        if (DesfazerNivel[p] >= NiveisMaximos) {
            for (int k = 1; k <= 40; ++k)
                niveis[size_t(k)] = std::move(niveis[size_t(k + 10)]);
            for (int k = 41; k <= NiveisMaximos; ++k)
                esvazia(niveis[size_t(k)]);
            DesfazerNivel[p] = 40;
            DesfazerTopo[p] = std::min<qint16>(DesfazerTopo[p], 40);
        }
        const int n = DesfazerNivel[p] + 1;
        DesfazerNivel[p] = qint16(n);
        // A new change discards what could still be redone. At level 5 with top 9, the new level
        // is 6, levels 7 and up are emptied and the top becomes 6.
        if (DesfazerTopo[p] > n)
            for (int k = n + 1; k <= NiveisMaximos; ++k)
                esvazia(niveis[size_t(k)]);
        DesfazerTopo[p] = qint16(n);
        NivelDesfazer &nv = niveis[size_t(n)];
        nv.ColIni = col, nv.LinIni = lin, nv.ColFim = col2, nv.LinFim = lin2;
        nv.MaxColsAntes = g.MaxCols();
        nv.MaxRowsAntes = g.MaxRows();
        nv.LinhasFixasAntes = g.RowsFrozen();
        nv.ColunasFixasAntes = g.ColsFrozen();
        ativa(nv);
        // Undo takes the active cell from the level below the one it undoes, so level 0 has to
        // carry one for the undo of level 1.
        if (n == 1) {
            niveis[0].ColAtiva = nv.ColAtiva;
            niveis[0].LinAtiva = nv.LinAtiva;
        }
        // This must come before the two flags are set, since it resets both; it also drops the
        // "after" state of a level that had been undone.
        esvazia(nv);
        nv.Esparso = celulas != nullptr;
        nv.SoFormatos = !celulas && formatos;
        copia(nv.ConteudoAntes, nv.CelulasAntes, nv.FormatosAntes);
        nv.Tipo = tipo;
        return;
    }
    // The closing call opens no level: it fills in the one the latest opening call made. Calls
    // therefore have to come in pairs, with no other opening call in between.
    const int n = DesfazerNivel[p];
    NivelDesfazer &nv = niveis[size_t(n)];
    if (n == 0)
        ativa(nv);
    nv.MaxColsDepois = g.MaxCols();
    nv.MaxRowsDepois = g.MaxRows();
    nv.LinhasFixasDepois = g.RowsFrozen();
    nv.ColunasFixasDepois = g.ColsFrozen();
    // Level 0 never holds a change: its snapshots are never written back.
    if (n > 0)
        copia(nv.ConteudoDepois, nv.CelulasDepois, nv.FormatosDepois);
    // The closing call's tipo replaces the one given at the opening, so both calls should pass the
    // same value for a chained group.
    nv.Tipo = n > 0 ? tipo : 0;
}

// The formats a level kept, written back: the cells' and, where they differ, the lines'.
void escreveFormatos(grid::Spread &g, const NivelDesfazer::Formatos &f)
{
    g.WriteStyles(f.celulas);
    grid::Sheet &s = g.sheetForEdit(g.Sheet());
    // Comparing first spares a rewrite and a notice over the entire sheet when only cell formats
    // changed.
    if (s.colFormats() != f.colunas || s.rowFormats() != f.linhas) {
        s.setLineFormats(s.defaultFormat(), f.colunas, f.linhas);
        g.cellsRewritten(g.Sheet(), 1, 1, s.maxCols(), s.maxRows());
    }
}

// Writes a level's state back: the block, or the cells a sparse level holds, or its formats.
void escreve(grid::Spread &g, const NivelDesfazer &nv, qint32 col2, qint32 lin2, bool antes)
{
    // The end column and row matter only to a full block; the sparse and formats-only snapshots
    // are written without them.
    grid::skipIfRefused([&] {
        if (nv.Esparso)
            g.WriteCells(antes ? nv.CelulasAntes : nv.CelulasDepois);
        else if (nv.SoFormatos)
            escreveFormatos(g, antes ? nv.FormatosAntes : nv.FormatosDepois);
        else
            g.WriteBlock(nv.ColIni, nv.LinIni, col2, lin2, antes ? nv.ConteudoAntes : nv.ConteudoDepois);
    });
}

} // namespace

void GravaDesfazer(qint32 col, qint32 lin, qint32 col2, qint32 lin2, bool antes, qint16 tipo)
{
    grava(col, lin, col2, lin2, antes, tipo, nullptr);
}

void GravaDesfazerFormatos(qint32 col, qint32 lin, qint32 col2, qint32 lin2, bool antes, qint16 tipo,
                           grid::StylesSnapshot *lidas)
{
    grava(col, lin, col2, lin2, antes, tipo, nullptr, true, lidas);
}

void GravaDesfazerCelulas(const Celulas &celulas, bool antes, qint16 tipo)
{
    // An empty list opens no level, so the closing call must be given an empty list too, or it
    // would overwrite the "after" state of an earlier change.
    if (celulas.empty())
        return;
    qint32 col = celulas.front().first, lin = celulas.front().second, col2 = col, lin2 = lin;
    for (const auto &[c, l] : celulas) {
        col = std::min(col, c), col2 = std::max(col2, c);
        lin = std::min(lin, l), lin2 = std::max(lin2, l);
    }
    grava(col, lin, col2, lin2, antes, tipo, &celulas);
}

// Restores the current level's "before" state and steps down, calling itself while the level below
// is chained. With levels 4, 5 and 6 of Tipo 1, 1 and 0, undoing 6 goes on through 5 and 4 and
// stops at 3 if its Tipo is 0.
void Desfazer()
{
    if (!SpreadAtivo || SpreadAtivo->Sheet() > 1)
        return;
    grid::Spread &g = *SpreadAtivo;
    const size_t p = size_t(PastaAtiva);
    const int n = DesfazerNivel[p];
    if (n <= 0)
        return;
    auto &niveis = NiveisDesfazer[p];
    const NivelDesfazer &nv = niveis[size_t(n)];
    const bool toda = planilhaToda(nv);
    // Shrinking to nothing first clears whatever the change left; the size then comes back before
    // the block is written, and the frozen lines after it.
    if (toda) {
        grid::skipIfRefused([&] { g.SetMaxCols(0); });
        grid::skipIfRefused([&] { g.SetMaxRows(0); });
    }
    grid::skipIfRefused([&] { g.SetMaxCols(nv.MaxColsAntes); });
    grid::skipIfRefused([&] { g.SetMaxRows(nv.MaxRowsAntes); });
    escreve(g, nv, nv.ColFim, nv.LinFim, true);
    if (toda) {
        grid::skipIfRefused([&] { g.SetRowsFrozen(nv.LinhasFixasAntes); });
        grid::skipIfRefused([&] { g.SetColsFrozen(nv.ColunasFixasAntes); });
    }
    // The counter has to move before the recursive call, which reads it to find its own level.
    DesfazerNivel[p] = qint16(n - 1);
    const NivelDesfazer &anterior = niveis[size_t(n - 1)];
    if (n - 1 >= 1 && anterior.Tipo != 0)
        Desfazer();
    if (anterior.ColAtiva != 0 || anterior.LinAtiva != 0)
        grid::skipIfRefused([&] { g.SetActiveCell(anterior.ColAtiva, anterior.LinAtiva); });
    ExibeCelulaAtiva(0, 0);
}

// Writes the next level's "after" state. Unlike undo, which looks at the level below, the chain is
// followed from the level just redone: with Tipo 1, 1 and 0 on levels 4 to 6, one call at level 3
// ends at level 6.
void Refazer()
{
    if (!SpreadAtivo || SpreadAtivo->Sheet() > 1)
        return;
    grid::Spread &g = *SpreadAtivo;
    const size_t p = size_t(PastaAtiva);
    if (DesfazerNivel[p] >= DesfazerTopo[p])
        return;
    const int n = DesfazerNivel[p] + 1;
    DesfazerNivel[p] = qint16(n);
    const NivelDesfazer &nv = NiveisDesfazer[p][size_t(n)];
    grid::skipIfRefused([&] { g.SetMaxCols(nv.MaxColsDepois); });
    grid::skipIfRefused([&] { g.SetMaxRows(nv.MaxRowsDepois); });
    escreve(g, nv, nv.MaxColsDepois, nv.MaxRowsDepois, false);
    if (planilhaToda(nv)) {
        grid::skipIfRefused([&] { g.SetRowsFrozen(nv.LinhasFixasDepois); });
        grid::skipIfRefused([&] { g.SetColsFrozen(nv.ColunasFixasDepois); });
    }
    if (nv.Tipo != 0)
        Refazer();
    grid::skipIfRefused([&] { g.SetActiveCell(nv.ColAtiva, nv.LinAtiva); });
    ExibeCelulaAtiva(0, 0);
}

void LimpaDesfazer(qint16 pasta)
{
    // Asked for the active workbook, the store is emptied only while its sheet 1 is addressed;
    // asked for a workbook by number, always.
    if (pasta == 0) {
        if (SpreadAtivo && SpreadAtivo->Sheet() > 1)
            return;
        pasta = PastaAtiva;
    }
    // Workbooks are numbered 1 and 2 and index the store directly; other numbers are ignored.
    if (pasta < 1 || pasta > 2)
        return;
    const size_t p = size_t(pasta);
    DesfazerNivel[p] = 0;
    DesfazerTopo[p] = 0;
    // Level 0 is skipped: the first change recorded afterwards sets its active cell anew.
    for (int k = 1; k <= NiveisMaximos; ++k) {
        NivelDesfazer &n = NiveisDesfazer[p][size_t(k)];
        n.MaxColsAntes = n.MaxRowsAntes = n.MaxColsDepois = n.MaxRowsDepois = 0;
        n.ColAtiva = n.LinAtiva = 1;
        esvazia(n);
        n.Tipo = 0;
    }
}

namespace {
// A cell edit still open is ended first, keeping what was typed: its end completes the level
// its beginning opened, so that the step acts on whole levels only (the typed edit is then
// the level undone).
void terminaEdicao()
{
    if (SpreadAtivo && SpreadAtivo->EditMode())
        grid::skipIfRefused([] { SpreadAtivo->SetEditMode(false); });
}
} // namespace

void ComandoDesfazer()
{
    // The edit is ended before the level is tested, because ending it can alter the level that the
    // test and the undo act on.
    terminaEdicao();
    if (DesfazerNivel[size_t(PastaAtiva)] < 1)
        return;
    comGradeOculta([] { Desfazer(); });
}

void ComandoRefazer()
{
    terminaEdicao();
    const size_t p = size_t(PastaAtiva);
    // Refazer makes the same test, but testing here avoids hiding and showing the grid when there
    // is nothing to redo.
    if (DesfazerNivel[p] >= DesfazerTopo[p])
        return;
    comGradeOculta([] { Refazer(); });
}

} // namespace Module1
