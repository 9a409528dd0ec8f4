// Sheets inserted beside the active one with their layout, removed, and renamed, with the undo
// history kept except when sheet 1 changes.
#include "ComandoNaPlanilha.h"

#include "workspace/Planilhas.h"

using QL = QList<qint32>;

namespace {
// Runs the sheet commands (4 inserts, 5 removes, 6 renames) through executa with the message-box
// answers given up front, then checks the grid, the messages shown, the changed flag and the undo
// level. SetUp starts each test with one sheet; livroCom resizes the workbook and umNivel records
// one undo level where the history matters. The grid holds two separate choices: the active sheet,
// which the commands work from, and the one picked by SetSheet, whose properties are read and
// written.
class Planilhas : public ComandoNaPlanilha {
protected:
    // One undo level on sheet 1.
    void umNivel()
    {
        g().SetSheet(1);
        // The two calls must enclose the write, the one with true before it and the one with false
        // after it; the pair makes one level.
        Module1::GravaDesfazer(1, 1, 1, 1, true, 0);
        escreve(1, 1, "x");
        Module1::GravaDesfazer(1, 1, 1, 1, false, 0);
    }
    // Grows and shrinks at the end, so at most one loop runs and the first sheets stay in place.
    // It leaves sheet 1 both active and selected, so a test that needs another active sheet sets
    // it afterwards.
    void livroCom(int n)
    {
        while (g().SheetCount() < n)
            g().InsertSheets(g().SheetCount() + 1, 1);
        while (g().SheetCount() > n)
            g().DeleteSheets(g().SheetCount(), 1);
        g().SetActiveSheet(1);
        g().SetSheet(1);
    }
    void SetUp() override
    {
        ComandoNaPlanilha::SetUp();
        livroCom(1);
    }
};
} // namespace

TEST_F(Planilhas, InsertGoesAfterTheLastSheetAndIsFormatted)
{
    umNivel();
    // Answer 6 is Yes to question 13. The only sheet is both active and last, and last wins: the
    // new sheet goes after it, as sheet 2.
    executa(4, {6});
    EXPECT_EQ(e.mensagens, QL{13});
    ASSERT_EQ(g().SheetCount(), 2);
    EXPECT_EQ(g().ActiveSheet(), 2);
    EXPECT_TRUE(alterada());
    EXPECT_EQ(nivel(), 1) << "a sheet after sheet 1 keeps the history";
    g().SetSheet(2);
    EXPECT_EQ(g().MaxCols(), 1);
    EXPECT_EQ(g().MaxRows(), 1);
    EXPECT_EQ(g().UserResize(), 0);
    EXPECT_EQ(g().PrintHeader(), "/c/fb1/fz\"12\"" + g().SheetName() + " QS8/n");
    EXPECT_EQ(g().PrintFooter(), QStringLiteral("/n/c/fb1/fz\"12\"Página Número: /p"));
    EXPECT_DOUBLE_EQ(g().PrintMarginTop(), 566.9256);
    EXPECT_EQ(g().PrintOrientation(), 1);
    EXPECT_TRUE(g().PrintCenterOnPageH());
    EXPECT_FALSE(g().PrintCenterOnPageV());
    // format takes the column, then the row, with 0 as the header: (1, 0) is the heading of column
    // 1 and (0, 1) that of row 1.
    const grid::Sheet &s = folha(2);
    EXPECT_TRUE(s.format(1, 0).fontBold) << "column header";
    EXPECT_EQ(s.format(1, 0).cellType, grid::CellTypeStaticText);
    EXPECT_TRUE(s.format(0, 1).fontBold) << "row header";
    EXPECT_FALSE(s.format(1, 1).fontBold);
    EXPECT_EQ(s.format(1, 1).maxEditLen, 999);
    EXPECT_DOUBLE_EQ(g().RowHeight(grid::kHeader), 15);
    EXPECT_DOUBLE_EQ(g().ColWidth(grid::kHeader), 6);
    EXPECT_DOUBLE_EQ(g().ColWidth(1), 8);
    EXPECT_DOUBLE_EQ(g().RowHeight(1), 11.875);
    EXPECT_TRUE(m->formSpread(1)->view()->isVisible());
}

TEST_F(Planilhas, InsertBeforeTheActiveSheetAndAtSheetOneEmptiesTheHistory)
{
    livroCom(3);
    g().SetActiveSheet(3);
    umNivel();
    executa(4, {6});
    EXPECT_EQ(g().ActiveSheet(), 4) << "after the last sheet";
    EXPECT_EQ(nivel(), 1);
    // Sheet 2 is not the last of four, so the new one takes position 2 and pushes the old one to
    // 3. Sheet 1 has not moved, so its undo level stays.
    g().SetActiveSheet(2);
    executa(4, {6});
    EXPECT_EQ(g().ActiveSheet(), 2) << "before the active one";
    EXPECT_EQ(g().SheetCount(), 5);
    EXPECT_EQ(nivel(), 1);
    g().SetActiveSheet(1);
    executa(4, {6});
    EXPECT_EQ(g().ActiveSheet(), 1);
    EXPECT_EQ(nivel(), 0) << "a new sheet 1";
}

TEST_F(Planilhas, LimitsAnswersAndTheLockChangeNothing)
{
    struct Caso {
        int comando, folhas;
        bool bloqueio;
        std::initializer_list<qint16> respostas;
        QL mensagens;
        int folhasDepois;
    };
    // The limits, 99 sheets for inserting and 1 for removing, are reported by 32 and 33 without a
    // question. Otherwise the question comes first (13 or 14): answer 7 is No and ends there,
    // while Yes under the lock adds message 55.
    const Caso casos[] = {
        {4, 99, false, {}, {32}, 99},
        {4, 98, false, {6}, {13}, 99},
        {4, 1, false, {7}, {13}, 1},
        {4, 1, true, {6}, {13, 55}, 1},
        {5, 1, false, {}, {33}, 1},
        {5, 2, false, {7}, {14}, 2},
        {5, 2, true, {6}, {14, 55}, 2},
    };
    for (const Caso &c : casos) {
        livroCom(c.folhas);
        // Cleared after livroCom and before the command, so the flag can only tell of this
        // command; it must be set exactly when the sheet count changed.
        Module1::PastaAlterada[1] = false;
        Module1::BloqueioEdicao = c.bloqueio;
        executa(c.comando, c.respostas);
        Module1::BloqueioEdicao = false;
        EXPECT_EQ(e.mensagens, c.mensagens) << c.comando << " " << c.folhas;
        EXPECT_EQ(g().SheetCount(), c.folhasDepois) << c.comando << " " << c.folhas;
        EXPECT_EQ(alterada(), c.folhasDepois != c.folhas) << c.comando << " " << c.folhas;
    }
}

TEST_F(Planilhas, RemovingSheetOneEmptiesTheHistoryAndAnotherKeepsIt)
{
    livroCom(3);
    umNivel();
    // Removing sheet 3 leaves the level of sheet 1 alone; removing sheet 1 below drops it,
    // although another sheet moves into its place.
    g().SetActiveSheet(3);
    executa(5, {6});
    EXPECT_EQ(g().SheetCount(), 2);
    EXPECT_EQ(nivel(), 1);
    EXPECT_TRUE(alterada());
    g().SetActiveSheet(1);
    executa(5, {6});
    EXPECT_EQ(g().SheetCount(), 1);
    EXPECT_EQ(nivel(), 0);
}

TEST_F(Planilhas, TitleRenamesAndAsksAgainForAnEmptyOrTakenName)
{
    livroCom(2);
    g().SetSheet(2);
    g().SetSheetName("Outra");
    g().SetActiveSheet(1);
    g().SetSheet(1);
    const QString antes = g().SheetName();
    // Cancelar: nothing changes.
    e.entradas[41] = {"Nova"};
    // Answer 2 is Cancelar, so the typed "Nova" is thrown away.
    executa(6, {2});
    EXPECT_EQ(g().SheetName(), antes);
    EXPECT_FALSE(alterada());
    // Empty, then taken (in other case), then too long: asked again each time with the reason in
    // its second line; the long one is cut.
    e.entradas[41] = {"", "  ", "OUTRA", QString(40, 'a')};
    executa(6, {1, 1, 1, 1});
    EXPECT_EQ(e.mensagens, (QL{41, 41, 41, 41}));
    // Each extra explains the refusal of the entry before it, so the first is empty. Two spaces
    // count as an empty title, hence the same reason twice, and "OUTRA" clashes with "Outra" on
    // sheet 2.
    EXPECT_EQ(e.extras, (QStringList{"", "Título vazio não é aceito: digite um título",
                                     "Título vazio não é aceito: digite um título",
                                     "A planilha 2 já tem este título: digite outro"}));
    EXPECT_EQ(e.propostas.first(), antes);
    g().SetSheet(1);
    // The 40 letters are accepted but cut to 30.
    EXPECT_EQ(g().SheetName(), QString(30, 'a'));
    EXPECT_TRUE(alterada());
    // Given up after a refused name: the name stays.
    Module1::PastaAlterada[1] = false;
    e.entradas[41] = {"Outra"};
    executa(6, {1, 2});
    EXPECT_EQ(g().SheetName(), QString(30, 'a'));
    EXPECT_FALSE(alterada());
    // The print header made at insertion is not renamed.
}
