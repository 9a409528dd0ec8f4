// Undo and redo through commands 18 and 19: typed edits, chained levels, the 51st level
// dropping the ten oldest, redo discarded by a new change, spans, whole-sheet levels with their
// size and frozen lines, sheet 2 outside the store, and levels over scattered cells.
#include "Editor.h"

#include "grid/GridView.h"
#include "grid/Spread.h"
#include "workspace/FormSpread.h"

#include <QAction>
#include <gtest/gtest.h>
#include <tuple>
#include <utility>

using namespace workspace;

namespace {

class Desfazer : public ::testing::Test {
protected:
    EditorAberto e;
    MDISistema *m = nullptr;
    void SetUp() override
    {
        m = &e.abre("sem arquivo");
        e.mensagens.clear();
    }
    grid::Spread &g() { return *Module1::SpreadAtivo; }
    QString texto(int c, int r) { return g().workbook().sheets[0].text(c, r); }
    int nivel() { return Module1::DesfazerNivel[1]; }
    int topo() { return Module1::DesfazerTopo[1]; }
    // A cell typed into as the workbook window sees it: edit begins, the text changes, edit ends.
    void digita(int c, int r, const QString &t)
    {
        g().SetActiveCell(c, r);
        FormSpread *f = m->formSpread(1);
        f->Grade1_EditMode(c, r, 1, false);
        g().setCellText(1, c, r, t);
        f->Grade1_EditMode(c, r, 0, true);
    }
    // One recorded change of a block, as every command records it.
    void muda(int c, int r, int c2, int r2, const QString &t, qint16 tipo = 0)
    {
        g().SetSheet(1);
        Module1::GravaDesfazer(c, r, c2, r2, true, tipo);
        for (int cc = c; cc <= c2; ++cc)
            for (int rr = r; rr <= r2; ++rr)
                g().setCellText(1, cc, rr, t);
        Module1::GravaDesfazer(c, r, c2, r2, false, tipo);
    }
    // One recorded change of scattered cells, as replace all records it.
    void mudaSoltas(const Module1::Celulas &celulas, const QString &t, qint16 tipo = 0)
    {
        g().SetSheet(1);
        Module1::GravaDesfazerCelulas(celulas, true, tipo);
        for (const auto &[c, r] : celulas)
            g().setCellText(1, c, r, t);
        Module1::GravaDesfazerCelulas(celulas, false, tipo);
    }
};

} // namespace

// Typed edits undo one by one, the active cell following, and redo again; neither command marks
// the workbook modified nor needs the edit lock off.
TEST_F(Desfazer, TypedEditsUndoAndRedoWithTheirActiveCell)
{
    digita(2, 2, "um");
    digita(3, 4, "dois");
    digita(3, 4, "três");
    EXPECT_EQ(nivel(), 3);
    Module1::PastaAlterada[1] = false;
    Module1::BloqueioEdicao = true;
    m->SelecionouMdiOpcao(18);
    EXPECT_EQ(texto(3, 4), "dois");
    EXPECT_EQ(g().ActiveCol(), 3) << "the cell of the current level";
    EXPECT_EQ(g().ActiveRow(), 4);
    m->SelecionouMdiOpcao(18);
    EXPECT_EQ(texto(3, 4), "");
    EXPECT_EQ(g().ActiveCol(), 2);
    EXPECT_EQ(g().ActiveRow(), 2);
    m->SelecionouMdiOpcao(18);
    EXPECT_EQ(texto(2, 2), "");
    EXPECT_EQ(nivel(), 0);
    EXPECT_EQ(g().ActiveCol(), 2) << "level 0 holds level 1's cell";
    EXPECT_EQ(g().ActiveRow(), 2);
    m->SelecionouMdiOpcao(18);
    EXPECT_EQ(nivel(), 0);
    for (int i = 0; i < 4; ++i)
        m->SelecionouMdiOpcao(19);
    EXPECT_EQ(texto(2, 2), "um");
    EXPECT_EQ(texto(3, 4), "três");
    EXPECT_EQ(nivel(), 3);
    EXPECT_FALSE(Module1::PastaAlterada[1]);
    EXPECT_EQ(e.mensagens, QList<qint32>{}) << "no message 55";
    EXPECT_TRUE(Module1::FormAtivo->view()->isVisible());
    Module1::BloqueioEdicao = false;
}

// An edit that changed nothing withdraws its level.
TEST_F(Desfazer, AnEditThatChangedNothingLeavesNoLevel)
{
    digita(1, 1, "a");
    FormSpread *f = m->formSpread(1);
    f->Grade1_EditMode(1, 1, 1, false);
    f->Grade1_EditMode(1, 1, 0, false);
    EXPECT_EQ(nivel(), 1);
    EXPECT_EQ(topo(), 1);
}

// A chain of three levels (the first two with a nonzero type) undoes and redoes in one step.
TEST_F(Desfazer, AChainOfLevelsUndoesAndRedoesInOneStep)
{
    muda(1, 1, 1, 1, "antes");
    muda(2, 2, 2, 2, "x", 1);
    muda(3, 3, 3, 3, "y", 1);
    muda(4, 4, 4, 4, "z", 0);
    EXPECT_EQ(nivel(), 4);
    m->SelecionouMdiOpcao(18);
    EXPECT_EQ(nivel(), 1);
    EXPECT_EQ(texto(2, 2), "");
    EXPECT_EQ(texto(3, 3), "");
    EXPECT_EQ(texto(4, 4), "");
    EXPECT_EQ(texto(1, 1), "antes");
    EXPECT_EQ(g().ActiveCol(), 3) << "the outermost call sets its cell (level 3's) last";
    m->SelecionouMdiOpcao(19);
    EXPECT_EQ(nivel(), 4);
    EXPECT_EQ(texto(2, 2), "x");
    EXPECT_EQ(texto(4, 4), "z");
    EXPECT_EQ(g().ActiveCol(), 2);
}

// The 51st change drops the ten oldest: 41 levels remain and the first ten changes stay.
TEST_F(Desfazer, The51stLevelDropsTheTenOldest)
{
    for (int i = 1; i <= 51; ++i)
        muda(1, i, 1, i, QStringLiteral("m%1").arg(i));
    EXPECT_EQ(nivel(), 41);
    EXPECT_EQ(topo(), 41);
    for (int i = 0; i < 60; ++i)
        m->SelecionouMdiOpcao(18);
    EXPECT_EQ(nivel(), 0);
    for (int i = 1; i <= 10; ++i)
        EXPECT_EQ(texto(1, i), QStringLiteral("m%1").arg(i)) << i;
    for (int i = 11; i <= 51; ++i)
        EXPECT_EQ(texto(1, i), "") << i;
    for (int k = 42; k <= Module1::NiveisMaximos; ++k)
        EXPECT_TRUE(Module1::NiveisDesfazer[1][size_t(k)].ConteudoAntes.isEmpty()) << k;
}

// Undo, then a new change: redo does nothing and the discarded levels hold nothing.
TEST_F(Desfazer, ANewChangeAfterUndoDiscardsTheRedoLevels)
{
    muda(1, 1, 1, 1, "a");
    muda(1, 2, 1, 2, "b");
    muda(1, 3, 1, 3, "c");
    m->SelecionouMdiOpcao(18);
    m->SelecionouMdiOpcao(18);
    muda(2, 1, 2, 1, "novo");
    EXPECT_EQ(nivel(), 2);
    EXPECT_EQ(topo(), 2);
    m->SelecionouMdiOpcao(19);
    EXPECT_EQ(texto(1, 2), "");
    EXPECT_EQ(nivel(), 2);
    EXPECT_TRUE(Module1::NiveisDesfazer[1][3].ConteudoAntes.isEmpty());
    EXPECT_TRUE(Module1::NiveisDesfazer[1][3].ConteudoDepois.isEmpty());
}

// A single cell inside a span is recorded, and restored, with the whole span.
TEST_F(Desfazer, ACellInsideASpanIsRestoredWithTheWholeSpan)
{
    g().SetSheet(1);
    g().AddCellSpan(2, 2, 3, 2);
    g().setCellText(1, 2, 2, "âncora");
    Module1::GravaDesfazer(3, 3, 3, 3, true, 0);
    const Module1::NivelDesfazer &n = Module1::NiveisDesfazer[1][1];
    EXPECT_EQ(n.ColIni, 2);
    EXPECT_EQ(n.LinIni, 2);
    EXPECT_EQ(n.ColFim, 4);
    EXPECT_EQ(n.LinFim, 3);
    g().setCellText(1, 2, 2, "mudou");
    Module1::GravaDesfazer(3, 3, 3, 3, false, 0);
    m->SelecionouMdiOpcao(18);
    EXPECT_EQ(texto(2, 2), "âncora");
}

// A whole-sheet level that added rows and columns empties the sheet first, so the added cells
// go and the sheet returns to its size and its frozen rows and columns.
TEST_F(Desfazer, AWholeSheetLevelRestoresSizeAndFrozenLines)
{
    g().SetSheet(1);
    g().setCellText(1, 26, 100, "canto");
    g().SetRowsFrozen(2);
    g().SetColsFrozen(1);
    Module1::GravaDesfazer(1, 1, g().MaxCols(), g().MaxRows(), true, 0);
    g().SetMaxCols(30);
    g().SetMaxRows(120);
    g().setCellText(1, 30, 120, "novo");
    g().setCellText(1, 26, 100, "");
    g().SetRowsFrozen(0);
    g().SetColsFrozen(4);
    // As the text import records it: the sheet after the change, with its new size.
    Module1::GravaDesfazer(1, 1, g().MaxCols(), g().MaxRows(), false, 0);
    m->SelecionouMdiOpcao(18);
    EXPECT_EQ(g().MaxCols(), 26);
    EXPECT_EQ(g().MaxRows(), 100);
    EXPECT_EQ(texto(26, 100), "canto");
    EXPECT_EQ(g().RowsFrozen(), 2);
    EXPECT_EQ(g().ColsFrozen(), 1);
    m->SelecionouMdiOpcao(19);
    EXPECT_EQ(g().MaxCols(), 30);
    EXPECT_EQ(g().MaxRows(), 120);
    EXPECT_EQ(texto(30, 120), "novo");
    EXPECT_EQ(texto(26, 100), "");
    EXPECT_EQ(g().RowsFrozen(), 0);
    EXPECT_EQ(g().ColsFrozen(), 4);
}

// With sheet 2 shown the tools are off, the commands do nothing and a change there is not
// recorded; after a reset the first undo does nothing.
TEST_F(Desfazer, SheetTwoIsOutsideTheStoreAndAResetEmptiesIt)
{
    muda(1, 1, 1, 1, "a");
    FormSpread *f = m->formSpread(1);
    g().SetActiveSheet(2);
    f->Grade1_SheetChanged(1, 2);
    EXPECT_FALSE(m->ferramenta("ID_018")->isEnabled());
    EXPECT_FALSE(m->ferramenta("ID_019")->isEnabled());
    g().SetSheet(2);
    Module1::GravaDesfazer(1, 1, 1, 1, true, 0);
    EXPECT_EQ(nivel(), 1);
    m->SelecionouMdiOpcao(18);
    EXPECT_EQ(nivel(), 1);
    EXPECT_EQ(texto(1, 1), "a");
    Module1::LimpaDesfazer();
    EXPECT_EQ(nivel(), 1) << "no reset while another sheet is addressed";
    g().SetActiveSheet(1);
    f->Grade1_SheetChanged(2, 1);
    EXPECT_TRUE(m->ferramenta("ID_018")->isEnabled());
    g().SetSheet(1);
    Module1::LimpaDesfazer();
    m->SelecionouMdiOpcao(18);
    EXPECT_EQ(texto(1, 1), "a");
    EXPECT_EQ(nivel(), 0);
}

// The two workbooks keep their histories apart.
TEST_F(Desfazer, EachWorkbookKeepsItsOwnHistory)
{
    muda(1, 1, 1, 1, "principal");
    e.respostas = {6};
    m->SelecionouMdiOpcao(3);
    ASSERT_EQ(Module1::PastaAtiva, 2);
    g().SetSheet(1);
    Module1::GravaDesfazer(1, 1, 1, 1, true, 0);
    g().setCellText(1, 1, 1, "auxiliar");
    Module1::GravaDesfazer(1, 1, 1, 1, false, 0);
    EXPECT_EQ(Module1::DesfazerNivel[2], 1);
    m->SelecionouMdiOpcao(18);
    EXPECT_EQ(g().workbook().sheets[0].text(1, 1), "");
    EXPECT_EQ(Module1::DesfazerNivel[1], 1);
    EXPECT_EQ(m->formSpread(1)->Grade1().workbook().sheets[0].text(1, 1), "principal");
}

// A level over scattered cells keeps those cells alone and undoes, redoes and undoes again as a
// block level over them would: values, formulas and formats, the cells around them untouched,
// the active cell. Its cells spread over the whole sheet, yet the sheet keeps its frozen lines
// and cells outside the level.
TEST_F(Desfazer, ALevelOverScatteredCellsUndoesAndRedoesThemAlone)
{
    g().SetSheet(1);
    const Module1::Celulas celulas{{26, 100}, {1, 1}, {5, 50}};
    g().setCellText(1, 1, 1, "antes");
    g().SetCol(26);
    g().SetRow(100);
    g().SetFormula("CONCATENATE(A1, \"!\")");
    g().SetCol(5);
    g().SetRow(50);
    g().SetBackColor(0x00FFFF);
    g().setCellText(1, 2, 2, "fora");
    g().SetActiveCell(3, 3);
    const grid::Sheet antes = g().workbook().sheets[0];
    Module1::GravaDesfazerCelulas(celulas, true, 0);
    g().setCellText(1, 1, 1, "novo");
    g().setCellText(1, 26, 100, "sem fórmula");
    g().setCellText(1, 5, 50, "meio");
    g().SetCol(5);
    g().SetRow(50);
    g().SetBackColor(0xFF0000);
    Module1::GravaDesfazerCelulas(celulas, false, 0);
    const grid::Sheet depois = g().workbook().sheets[0];
    const Module1::NivelDesfazer &n = Module1::NiveisDesfazer[1][1];
    EXPECT_TRUE(n.Esparso);
    EXPECT_TRUE(n.ConteudoAntes.isEmpty());
    EXPECT_EQ(n.CelulasAntes.places.size(), 3u);
    EXPECT_EQ(std::tie(n.ColIni, n.LinIni, n.ColFim, n.LinFim), std::tuple(1, 1, 26, 100));
    // Changes the level does not hold stay through undo and redo.
    g().SetRowsFrozen(2);
    g().setCellText(1, 2, 2, "ainda fora");
    auto semFora = [](grid::Sheet s) {
        s.look.rowsFrozen = 0;
        s.setText(2, 2, "fora");
        return s;
    };
    for (int volta = 1; volta <= 2; ++volta) {
        m->SelecionouMdiOpcao(18);
        EXPECT_EQ(nivel(), 0) << volta;
        EXPECT_TRUE(semFora(g().workbook().sheets[0]) == antes) << volta;
        EXPECT_EQ(texto(26, 100), "antes!") << "the formula computes again: " << volta;
        EXPECT_EQ(g().RowsFrozen(), 2) << volta;
        EXPECT_EQ(texto(2, 2), "ainda fora") << volta;
        EXPECT_EQ(std::pair(g().ActiveCol(), g().ActiveRow()), std::pair(3, 3)) << volta;
        m->SelecionouMdiOpcao(19);
        EXPECT_EQ(nivel(), 1) << volta;
        EXPECT_TRUE(semFora(g().workbook().sheets[0]) == depois) << volta;
        EXPECT_EQ(texto(2, 2), "ainda fora") << volta;
    }
}

// Chained with block levels through `tipo`, a level over scattered cells goes back and forth in
// the same single step as they.
TEST_F(Desfazer, ALevelOverScatteredCellsChainsWithBlockLevels)
{
    muda(1, 1, 2, 2, "bloco", 1);
    mudaSoltas({{4, 4}, {9, 90}}, "solta", 1);
    muda(3, 3, 3, 3, "fim");
    m->SelecionouMdiOpcao(18);
    EXPECT_EQ(nivel(), 0);
    EXPECT_EQ(texto(1, 1), "");
    EXPECT_EQ(texto(4, 4), "");
    EXPECT_EQ(texto(9, 90), "");
    EXPECT_EQ(texto(3, 3), "");
    m->SelecionouMdiOpcao(19);
    EXPECT_EQ(nivel(), 3);
    EXPECT_EQ(texto(2, 2), "bloco");
    EXPECT_EQ(texto(9, 90), "solta");
    EXPECT_EQ(texto(3, 3), "fim");
}

// In the store of 50 a level over scattered cells moves down with the others when the ten
// oldest go, still undoes at its new place, goes with them when it is among the oldest, and a
// reset lets its cells go.
TEST_F(Desfazer, ALevelOverScatteredCellsMovesAndLeavesWithTheStore)
{
    mudaSoltas({{20, 1}, {20, 99}}, "a mais antiga");
    for (int i = 2; i <= 10; ++i)
        muda(1, i, 1, i, QStringLiteral("m%1").arg(i));
    mudaSoltas({{21, 1}, {21, 99}}, "a décima primeira");
    for (int i = 12; i <= 51; ++i)
        muda(1, i, 1, i, QStringLiteral("m%1").arg(i));
    EXPECT_EQ(nivel(), 41);
    EXPECT_TRUE(Module1::NiveisDesfazer[1][1].Esparso) << "the 11th level is now the first";
    for (int k = 42; k <= Module1::NiveisMaximos; ++k)
        EXPECT_TRUE(Module1::NiveisDesfazer[1][size_t(k)].CelulasAntes.isEmpty()) << k;
    for (int i = 0; i < 41; ++i)
        m->SelecionouMdiOpcao(18);
    EXPECT_EQ(nivel(), 0);
    EXPECT_EQ(texto(21, 1), "");
    EXPECT_EQ(texto(21, 99), "");
    EXPECT_EQ(texto(20, 1), "a mais antiga") << "dropped with the ten oldest: it stays";
    EXPECT_EQ(texto(20, 99), "a mais antiga");
    m->SelecionouMdiOpcao(19);
    EXPECT_EQ(texto(21, 99), "a décima primeira");
    Module1::LimpaDesfazer();
    EXPECT_FALSE(Module1::NiveisDesfazer[1][1].Esparso);
    EXPECT_TRUE(Module1::NiveisDesfazer[1][1].CelulasAntes.isEmpty());
    EXPECT_TRUE(Module1::NiveisDesfazer[1][1].CelulasDepois.isEmpty());
    m->SelecionouMdiOpcao(18);
    EXPECT_EQ(texto(21, 99), "a décima primeira");
}
