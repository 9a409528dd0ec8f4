// Borders without the window: every cell or the outline, by side, over the selection; locked
// cells with message 59; undo levels per block; the edit lock asked again; what the active
// cell's border preselects.
#include "Planilha.h"

#include "formatting/Borda.h"
#include "workspace/Desfazer.h"

#include <gtest/gtest.h>

using namespace formatting;

namespace {

// The sides of a cell that have a line, as the bits of the border types.
int lados(const grid::Spread &g, int col, int row)
{
    int bits = 0;
    // The bits are 1 left, 2 right, 4 top and 8 bottom, so a fully bordered cell gives 15. Each
    // side is asked for alone, and a style of 0 counts as no line.
    for (int t : {1, 2, 4, 8}) {
        grid::Color c = 0;
        int s = 0;
        g.GetBorder(col, row, t, c, s);
        if (s != 0)
            bits |= t;
    }
    return bits;
}

} // namespace

TEST(Borda, ModesAndSidesOverA3By2Block)
{
    // Block B2:D3; each case gives the sides every cell ends with, row by row.
    struct Caso {
        const char *nome;
        // modo 0 borders each cell and 1 the outline. lado is a choice, not a bit: 0 all sides, 1
        // top, 2 left, 4 right, so lado 1 shows up as bit 4 and lado 2 as bit 1.
        int modo, lado;
        int esperado[2][3];
    } casos[] = {
        {"outline top", 1, 1, {{4, 4, 4}, {0, 0, 0}}},
        {"outline all", 1, 0, {{4 | 1, 4, 4 | 2}, {8 | 1, 8, 8 | 2}}},
        {"outline right", 1, 4, {{0, 0, 2}, {0, 0, 2}}},
        {"every cell top", 0, 1, {{4, 4, 4}, {4, 4, 4}}},
        {"every cell all", 0, 0, {{15, 15, 15}, {15, 15, 15}}},
        {"every cell left", 0, 2, {{1, 1, 1}, {1, 1, 1}}},
    };
    for (const Caso &c : casos) {
        // A new sheet for each case, since lines left by the previous one would add to the sides
        // read here.
        PlanilhaAtiva p;
        p.g.SetSelection(2, 2, 4, 3);
        AjustesBorda a;
        a.modo = c.modo;
        a.lado = c.lado;
        a.estilo = 2;  // solid
        a.cor = 0x0000FF;
        ASSERT_TRUE(AplicaBordas(a)) << c.nome;
        for (int r = 0; r < 2; ++r)
            for (int col = 0; col < 3; ++col)
                EXPECT_EQ(lados(p.g, 2 + col, 2 + r), c.esperado[r][col]) << c.nome << " " << col << "," << r;
        // A2 and E3 touch the block from outside. A line belongs to the cell inside, so the
        // neighbours must not get a matching side.
        EXPECT_EQ(lados(p.g, 1, 2), 0) << c.nome;
        EXPECT_EQ(lados(p.g, 5, 3), 0) << c.nome;
        grid::Color cor = 0;
        int estilo = 0;
        // D2, the top right corner, is read because it ends with at least one side in all six
        // cases. Style button 2 is stored as grid style 1.
        p.g.GetBorder(4, 2, 0, cor, estilo);
        EXPECT_EQ(cor, 0x0000FFu) << c.nome;
        EXPECT_EQ(estilo, 1) << c.nome;
        EXPECT_TRUE(Module1::PastaAlterada[1]);
        EXPECT_EQ(Module1::DesfazerNivel[1], 1) << c.nome;
    }
}

TEST(Borda, TheStyleButtonsWriteTheirGridStyles)
{
    // Indexed by button, holding the style the grid stores: button 1 writes 6, button 2 writes 1,
    // button 7 writes 11. The two functions must stay inverse, or reopening on a bordered cell
    // would choose another button.
    const int esperados[12] = {0, 6, 1, 2, 3, 4, 5, 11, 12, 13, 14, 15};
    for (int b = 0; b < 12; ++b) {
        EXPECT_EQ(EstiloDaGrade(b), esperados[b]);
        EXPECT_EQ(BotaoDoEstilo(esperados[b]), b);
    }
    // Grid style 8 belongs to no button, and -1 says so.
    EXPECT_EQ(BotaoDoEstilo(8), -1);
    PlanilhaAtiva p;
    p.ativa("C3");
    AjustesBorda a;
    a.modo = 0;
    a.lado = 0;
    a.estilo = 9;
    ASSERT_TRUE(AplicaBordas(a));
    grid::Color cor = 0;
    int estilo = 0;
    p.g.GetBorder(3, 3, 8, cor, estilo);
    EXPECT_EQ(estilo, 13);
}

TEST(Borda, ALockedCellKeepsItsBordersAndMessage59ComesOnce)
{
    // The lock goes on B2, a corner of the block B2:C3, so both modes reach it. The cell is
    // addressed with SetCol and SetRow, apart from the selection.
    PlanilhaAtiva p;
    p.g.SetCol(2);
    p.g.SetRow(2);
    p.g.SetLock(true);
    for (int modo : {0, 1}) {
        p.mensagens.clear();
        p.g.SetSelection(2, 2, 3, 3);
        AjustesBorda a;
        a.modo = modo;
        a.lado = 0;
        a.estilo = 2;
        ASSERT_TRUE(AplicaBordas(a));
        EXPECT_EQ(lados(p.g, 2, 2), 0) << modo;
        EXPECT_NE(lados(p.g, 3, 3), 0) << modo;
        EXPECT_EQ(p.mensagens, QList<qint32>{59}) << modo;
    }
}

TEST(Borda, EachBlockIsAnUndoLevelAndTheLockIsAskedAgain)
{
    PlanilhaAtiva p;
    p.g.SetSelection(1, 1, 2, 2);
    // A second, separate block, D4:E6, in the same selection. One apply records a level for each
    // block, and the first undo takes back the last block only.
    p.g.AddSelection(4, 4, 5, 6);
    AjustesBorda a;
    a.lado = 0;
    a.estilo = 2;
    ASSERT_TRUE(AplicaBordas(a));
    EXPECT_EQ(Module1::DesfazerNivel[1], 2);
    EXPECT_NE(lados(p.g, 5, 6), 0);
    Module1::Desfazer();
    EXPECT_EQ(lados(p.g, 5, 6), 0);
    EXPECT_NE(lados(p.g, 1, 1), 0);
    Module1::Desfazer();
    EXPECT_EQ(lados(p.g, 1, 1), 0);

    Module1::BloqueioEdicao = true;
    // The apply above marked the workbook as changed. The flag is cleared so that the check below
    // shows the refused apply leaving it alone.
    Module1::PastaAlterada.fill(false);
    EXPECT_FALSE(AplicaBordas(a));
    EXPECT_EQ(p.mensagens, QList<qint32>{55});
    EXPECT_EQ(lados(p.g, 1, 1), 0);
    EXPECT_FALSE(Module1::PastaAlterada[1]);
}

TEST(Borda, AWholeColumnInOutlineGetsTopAndBottomOnceAndSidesOnEveryRow)
{
    PlanilhaAtiva p(5, 30);
    // A row of -1 selects the column in its full height, here rows 1 to 30. modo keeps its
    // default, which the middle row shows to be the outline: row 15 has only its left and right
    // sides.
    p.g.SetSelection(3, -1, 3, -1);
    AjustesBorda a;
    a.lado = 0;
    a.estilo = 2;
    ASSERT_TRUE(AplicaBordas(a));
    EXPECT_EQ(lados(p.g, 3, 1), 4 | 1 | 2);
    EXPECT_EQ(lados(p.g, 3, 15), 1 | 2);
    EXPECT_EQ(lados(p.g, 3, 30), 8 | 1 | 2);
}

TEST(Borda, TheActiveCellsBorderPreselectsColourStyleAndSide)
{
    PlanilhaAtiva p;
    struct Caso {
        const char *nome;
        // tipo is the grid's side bits, with 16 for all four; lado and botao are the choices
        // expected back. With left and bottom together (1 | 8) the left side wins, giving lado 2,
        // and grid style 6 gives button 1.
        int tipo, estilo;
        grid::Color cor;
        int lado, botao;
    } casos[] = {
        {"all four", 16, 12, 0x00FF00, 0, 8},
        {"top only", 4, 1, 0x0000FF, 1, 2},
        {"bottom only", 8, 3, 0xFF0000, 3, 4},
        {"left and bottom", 1 | 8, 6, 0x123456, 2, 1},
    };
    int col = 1;
    for (const Caso &c : casos) {
        p.g.SetBorder(col, 1, col, 1, c.tipo, c.cor, c.estilo);
        AjustesBorda a;
        // Starts on a side that no case expects, so a LeBorda that left it untouched would fail.
        a.lado = 4;
        LeBorda(p.g, col, 1, a);
        EXPECT_EQ(a.lado, c.lado) << c.nome;
        EXPECT_EQ(a.estilo, c.botao) << c.nome;
        EXPECT_EQ(a.cor, c.cor) << c.nome;
        ++col;
    }
    AjustesBorda semBorda;
    semBorda.lado = 3;
    semBorda.estilo = 5;
    LeBorda(p.g, 9, 9, semBorda);
    EXPECT_EQ(semBorda.lado, 3) << "a cell without a line keeps the side";
    EXPECT_EQ(semBorda.estilo, 0) << "its style is the default one";
}

// Whole rows and columns take their borders in line formats, in both modes; a locked cell keeps
// its own (message 59) and undo gives back the very sheet.
TEST(Borda, WholeLinesTakeTheirBordersAsLineFormats)
{
    struct Caso {
        const char *nome;
        // A -1 in c and c2 means whole rows, in r and r2 whole columns, and in all four the whole
        // sheet. E4 is in the last of rows 3 to 4, so the outline gives it the bottom side, 8.
        int c, r, c2, r2, modo;
        int celula[2], lados; // a cell inside and the sides it ends with
        bool travadaNaBorda;  // the locked cell C3 is on the border
    } casos[] = {
        {"every cell of whole rows", -1, 3, -1, 4, 0, {5, 4}, 15, true},
        {"outline of whole rows", -1, 3, -1, 4, 1, {5, 4}, 8, true},
        {"outline of whole columns", 2, -1, 4, -1, 1, {2, 20}, 1, false},
        {"every cell of the whole sheet", -1, -1, -1, -1, 0, {6, 30}, 15, true},
    };
    for (const Caso &k : casos) {
        SCOPED_TRACE(k.nome);
        PlanilhaAtiva p(6, 30);
        p.g.SetCol(3);
        p.g.SetRow(3);
        // C3 is on the outline of rows 3 to 4 but inside that of columns B to D. In that case no
        // line is due there and message 59 must not come.
        p.g.SetLock(true);
        p.g.SetCol(2);
        p.g.SetRow(3);
        p.g.SetText("x");
        p.g.SetSelection(k.c, k.r, k.c2, k.r2);
        const grid::Sheet antes = p.g.workbook().sheets[0];
        AjustesBorda a;
        a.modo = k.modo;
        a.lado = 0;
        a.estilo = 2;
        ASSERT_TRUE(AplicaBordas(a));
        EXPECT_EQ(lados(p.g, k.celula[0], k.celula[1]), k.lados);
        EXPECT_EQ(lados(p.g, 3, 3), 0) << "the locked cell";
        EXPECT_NE(lados(p.g, 2, 3), 0);
        EXPECT_EQ(p.mensagens, k.travadaNaBorda ? QList<qint32>{59} : QList<qint32>{});
        // One cell for each of the 30 rows would already pass this bound, so the borders of whole
        // columns must live in the line formats.
        EXPECT_LE(p.g.workbook().sheets[0].cellCount(), 12u) << "no cell written for each row";
        Module1::Desfazer();
        grid::Sheet desfeita = p.g.workbook().sheets[0];
        // Undo may move the active cell, so that is evened out before comparing; all other
        // contents of the sheet must be equal.
        desfeita.activeCol = antes.activeCol;
        desfeita.activeRow = antes.activeRow;
        EXPECT_TRUE(desfeita == antes);
    }
}
