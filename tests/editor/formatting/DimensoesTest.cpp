// The dimensions without the window: the eighths text, the size and colour checks, and the
// apply sections with their undo levels and message 28.
#include "Planilha.h"

#include "formatting/Dimensoes.h"
#include "workspace/Desfazer.h"

#include <gtest/gtest.h>

using namespace formatting;

TEST(Dimensoes, WidthsAndHeightsShowWholePartAndEighths)
{
    // The text rounds up to the next eighth and shows it as thousandths. 8.4 is 67.2 eighths, so
    // it becomes 68, which is 8.500. 12.99 is 103.92 eighths, so it becomes 104 and carries into
    // the whole part as 013.000. Exact eighths such as 8.375 stay as they are.
    const struct {
        double v;
        const char *texto;
    } casos[] = {{8, "008.000"}, {8.001, "008.125"}, {8.375, "008.375"}, {8.4, "008.500"}, {0, "000.000"},
                 {12.99, "013.000"}, {999, "999.000"}};
    for (const auto &c : casos)
        EXPECT_EQ(Oitavos(c.v), c.texto) << c.v;
}

TEST(Dimensoes, SizeAndColourBoxesTakeOnlyTheirRanges)
{
    // The dots between thousands are dropped before the number is read.
    EXPECT_EQ(NumeroTamanho("1.234.567"), 1234567);
    // An empty box reads as 0, a value the range check below refuses for columns.
    EXPECT_EQ(NumeroTamanho(""), 0);
    EXPECT_TRUE(TamanhoValido(1, MaximoColunas));
    EXPECT_FALSE(TamanhoValido(0, MaximoColunas));
    EXPECT_FALSE(TamanhoValido(1000, MaximoColunas));
    EXPECT_TRUE(TamanhoValido(9999999, MaximoLinhas));
    // Sizes below ten are padded to two digits, which is also the form the appearance settings
    // use, as in "05".
    EXPECT_EQ(TextoTamanho(5), "05");
    // The program's "." between thousands, whatever the system's locale.
    EXPECT_EQ(TextoTamanho(1000), "1.000");
    EXPECT_EQ(TextoTamanho(1234567), "1.234.567");
    // Plain colours run from 0 to 16777215 (0xFFFFFF), and one more is refused. Negative numbers
    // pass when they are system colours with the high bit set: -2147483633 is 0x8000000F and is
    // taken, while -2147483392 is 0x80000100 and is not.
    const struct {
        const char *texto;
        bool aceito;
        qint32 cor;
    } cores[] = {{"0", true, 0}, {"16777215", true, 0xFFFFFF}, {"16777216", false, 0}, {"-1", false, 0},
                 {"-2147483633", true, qint32(0x8000000Fu)}, {"-2147483392", false, 0}, {"abc", false, 0}};
    for (const auto &c : cores) {
        qint32 cor = 0;
        EXPECT_EQ(CorValida(c.texto, cor), c.aceito) << c.texto;
        // The output is compared just for accepted texts, so the test fixes nothing about its
        // value after a refusal.
        if (c.aceito)
            EXPECT_EQ(cor, c.cor) << c.texto;
    }
}

TEST(Dimensoes, TheSizeAsksBeforeAShrinkAndUndoGivesTheCellsBack)
{
    PlanilhaAtiva p(10, 20);
    // H15 is column 8, row 15, outside the 5 by 10 size asked for below, so the shrink would lose
    // its text.
    p.escreve("H15", "longe");
    AjustesAparencia a;
    a.estilo = 2;
    a.visual = 1;
    a.larguraMouse = true;
    a.colunas = "05";
    a.linhas = "10";
    // The answers are the usual message box codes: 7 is no and 6, further down, is yes.
    p.respostas = {7};
    AplicaAparencia(a);
    EXPECT_EQ(p.mensagens, QList<qint32>{28});
    EXPECT_EQ(p.g.MaxCols(), 10) << "Não keeps the size";
    EXPECT_EQ(p.g.AppearanceStyle(), 2) << "the look is applied all the same";
    EXPECT_EQ(p.g.Appearance(), 1);
    EXPECT_EQ(p.g.UserResize(), 1);
    EXPECT_TRUE(Module1::PastaAlterada[1]);

    // The same settings go in again, now with yes as the answer, so the difference in the outcome
    // comes from the answer alone.
    p.respostas = {6};
    AplicaAparencia(a);
    EXPECT_EQ(p.g.MaxCols(), 5);
    EXPECT_EQ(p.g.MaxRows(), 10);
    // The count is 1 after both applies: the declined shrink and the change of look left no level,
    // and the accepted shrink took one for columns and rows together.
    EXPECT_EQ(Module1::DesfazerNivel[1], 1);
    // One undo gives back both dimensions and the text that had been cut off at H15.
    Module1::Desfazer();
    EXPECT_EQ(p.g.MaxCols(), 10);
    EXPECT_EQ(p.g.MaxRows(), 20);
    EXPECT_EQ(p.texto("H15"), "longe");

    // Growing asks nothing; zero or too many are refused with message 37.
    p.mensagens.clear();
    // The undo left the sheet at 10 by 20, so 12 by 30 grows it both ways and no cell can be lost.
    a.colunas = "12";
    a.linhas = "30";
    AplicaAparencia(a);
    EXPECT_TRUE(p.mensagens.isEmpty());
    EXPECT_EQ(p.g.MaxCols(), 12);
    // The row count stays at a valid "30", so message 37 is due to the column text: "0" is under
    // the range and "1000" over it. The columns stay at the 12 set just before.
    for (const char *ruim : {"0", "1000"}) {
        p.mensagens.clear();
        a.colunas = ruim;
        AplicaAparencia(a);
        EXPECT_EQ(p.mensagens, QList<qint32>{37}) << ruim;
        EXPECT_EQ(p.g.MaxCols(), 12) << ruim;
    }
}

TEST(Dimensoes, HeadersTakeTypeFontAndColourOnlyAsTheirBoxesSay)
{
    PlanilhaAtiva p;
    AjustesHeader h;
    // Just the size is set here; the boxes for font and background are still off.
    h.tamanho = 30;
    // Kind 1 is the column header, whose height is kept under row -1000. Kind 2, used further
    // down, is the row header, with its width under column -1000.
    AplicaHeader(1, h);
    EXPECT_EQ(p.g.RowHeight(-1000), 30);
    p.g.SetRow(-1000);
    p.g.SetCol(2);
    const QString fonteAntes = p.g.FontName();
    h.redefineFonte = true;
    h.estilo.nome = "Courier New";
    h.estilo.tamanho = 12;
    h.estilo.negrito = true;
    h.estilo.cor = 0x0000FF;
    h.comFundo = true;
    h.estilo.corFundo = 0x00FFFF;
    AplicaHeader(1, h);
    // The header cell is chosen again before reading, so the checks don't depend on where the
    // apply leaves the current cell.
    p.g.SetRow(-1000);
    p.g.SetCol(2);
    EXPECT_EQ(p.g.FontName(), "Courier New");
    EXPECT_EQ(p.g.FontSize(), 12);
    EXPECT_TRUE(p.g.FontBold());
    EXPECT_EQ(p.g.ForeColor(), 0x0000FFu);
    EXPECT_EQ(p.g.BackColor(), 0x00FFFFu);
    // With estatico left off the header cells get the edit type; the row header below turns it on
    // and gets static text.
    EXPECT_EQ(p.g.CellType(), grid::CellTypeEdit);
    // The row header: static text, its width.
    AjustesHeader r;
    r.estatico = true;
    r.comFundo = true;
    r.tamanho = 9;
    AplicaHeader(2, r);
    EXPECT_EQ(p.g.ColWidth(-1000), 9);
    p.g.SetCol(-1000);
    p.g.SetRow(3);
    EXPECT_EQ(p.g.CellType(), grid::CellTypeStaticText);
    EXPECT_EQ(Module1::DesfazerNivel[1], 0) << "headers record no undo";
}

TEST(Dimensoes, WidthsAndHeightsOfEveryBlockWithUndo)
{
    PlanilhaAtiva p;
    const double larguraAntes = p.g.ColWidth(2), alturaAntes = p.g.RowHeight(6);
    p.g.SetSelection(2, 1, 3, 2);
    // The two blocks are B1:C2 and F6:F7. A width therefore reaches columns 2, 3 and 6, and a
    // height reaches rows 1, 2, 6 and 7; column 4 lies outside both and keeps its width.
    p.g.AddSelection(6, 6, 6, 7);
    AplicaLargura(8.375);
    EXPECT_EQ(p.g.ColWidth(2), 8.375);
    EXPECT_EQ(p.g.ColWidth(3), 8.375);
    EXPECT_EQ(p.g.ColWidth(6), 8.375);
    EXPECT_EQ(p.g.ColWidth(4), larguraAntes);
    // Each block takes its own undo level: two for the widths here, and two more for the heights
    // make four.
    EXPECT_EQ(Module1::DesfazerNivel[1], 2);
    AplicaAltura(20.5);
    EXPECT_EQ(p.g.RowHeight(6), 20.5);
    EXPECT_EQ(p.g.RowHeight(1), 20.5);
    EXPECT_EQ(Module1::DesfazerNivel[1], 4);
    // The heights were applied last, so these two calls undo them and the next two undo the
    // widths.
    Module1::Desfazer();
    Module1::Desfazer();
    EXPECT_EQ(p.g.RowHeight(6), alturaAntes);
    EXPECT_EQ(p.g.RowHeight(1), alturaAntes);
    Module1::Desfazer();
    Module1::Desfazer();
    EXPECT_EQ(p.g.ColWidth(2), larguraAntes);
    EXPECT_EQ(p.g.ColWidth(6), larguraAntes);
    // Undoing everything doesn't clear the changed mark of the workbook.
    EXPECT_TRUE(Module1::PastaAlterada[1]);
}

// Heights over whole columns (every row) and widths over whole rows (every column) become the
// sheet's own sizes: one write, not one for each line; undo gives back the sizes there were.
TEST(Dimensoes, EveryLineOfTheSheetTakesTheSizeAsTheSheetsOwn)
{
    // With 100000 rows, a separate write and undo entry for each row would be costly.
    PlanilhaAtiva p(8, 100000);
    // Row 7 and column 3 get sizes of their own first. These would hide a new default, so the
    // apply has to set them aside and the undo has to bring them back.
    p.g.SetRowHeight(7, 30);
    p.g.SetColWidth(3, 15);
    // Row -1 at both ends selects the whole column, which means that the height concerns all the
    // rows.
    p.g.SetSelection(2, -1, 2, -1);
    AplicaAltura(20.5);
    const grid::Sheet &s = p.g.workbook().sheets[0];
    EXPECT_EQ(s.defaultRowHeight(), 20.5);
    EXPECT_EQ(p.g.RowHeight(7), 20.5);
    EXPECT_EQ(p.g.RowHeight(99999), 20.5);
    // Row 50 has no entry in the map, which shows that the height is held as the sheet's default.
    EXPECT_EQ(s.rowHeights().count(50), 0u);
    p.g.SetSelection(-1, 4, -1, 5);
    AplicaLargura(11);
    EXPECT_EQ(s.defaultColWidth(), 11);
    EXPECT_EQ(p.g.ColWidth(3), 11);
    // The width was applied last and comes back first: column 3 to its own 15, column 4 to the
    // default 8.
    Module1::Desfazer();
    EXPECT_EQ(p.g.ColWidth(3), 15);
    EXPECT_EQ(p.g.ColWidth(4), 8);
    Module1::Desfazer();
    EXPECT_EQ(p.g.RowHeight(7), 30);
    EXPECT_EQ(p.g.RowHeight(8), 11.875);
    EXPECT_EQ(s.defaultRowHeight(), 11.875);
}

TEST(Dimensoes, ScrollBars)
{
    // The code is a sum: 2 for the vertical bar plus 1 for the horizontal one, so both give 3 and
    // neither gives 0.
    const struct {
        bool v, h;
        int codigo;
    } casos[] = {{true, true, 3}, {true, false, 2}, {false, true, 1}, {false, false, 0}};
    for (const auto &c : casos) {
        PlanilhaAtiva p;
        // The first argument is the "when needed" setting, which is kept even with both bars off.
        AplicaBarras(true, c.v, c.h);
        EXPECT_EQ(p.g.ScrollBars(), c.codigo);
        EXPECT_TRUE(p.g.ScrollBarsOnlyWhenNeeded());
    }
}
