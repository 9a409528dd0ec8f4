// Rows and columns inserted and deleted per block of the selection: blocks joined, new lines
// sized like the active one, the whole sheet recorded for one undo step, the limits, a row
// command on whole columns passed over, and the answers and the lock.
#include "ComandoNaPlanilha.h"

#include "workspace/LinhasColunas.h"

using Module1::Faixa;
using QL = QList<qint32>;

TEST(JuntaFaixas, OverlappingAndAdjacentRunsJoinLastFirst)
{
    struct Caso {
        std::vector<Faixa> blocos, juntas;
    };
    const Caso casos[] = {
        {{{3, 4}, {10, 12}}, {{10, 12}, {3, 4}}},
        {{{5, 10}, {8, 12}}, {{5, 12}}},
        {{{8, 12}, {5, 10}}, {{5, 12}}},
        {{{1, 2}, {3, 3}}, {{1, 3}}},
        {{{7, 7}, {7, 7}}, {{7, 7}}},
        {{{1, 20}, {4, 5}, {30, 31}}, {{30, 31}, {1, 20}}},
        {{}, {}},
    };
    for (const Caso &c : casos)
        EXPECT_EQ(Module1::JuntaFaixas(c.blocos), c.juntas);
}

namespace {
class LinhasColunas : public ComandoNaPlanilha {};
} // namespace

TEST_F(LinhasColunas, InsertingRowsPutsBlankLinesBeforeEachBlockSizedLikeTheActiveRow)
{
    numeraLinhas(1, 20);
    g().SetRowHeight(7, 30);
    g().SetActiveCell(2, 7);
    seleciona({{1, 3, 1, 4}, {1, 10, 2, 12}});
    executa(61, {6});
    EXPECT_EQ(e.mensagens, QL{18});
    EXPECT_EQ(g().MaxRows(), 25);
    for (int r : {3, 4, 12, 13, 14}) {
        EXPECT_EQ(texto(1, r), "") << r;
        EXPECT_DOUBLE_EQ(g().RowHeight(r), 30) << r;
    }
    EXPECT_EQ(texto(1, 5), "3");
    EXPECT_EQ(texto(1, 6), "4");
    EXPECT_EQ(texto(1, 15), "10");
    EXPECT_EQ(texto(1, 17), "12");
    EXPECT_EQ(texto(1, 25), "20");
    EXPECT_TRUE(alterada());
    EXPECT_TRUE(m->formSpread(1)->view()->isVisible());
    // One undo step brings the sheet back with its size.
    executa(18);
    EXPECT_EQ(g().MaxRows(), 20);
    EXPECT_EQ(texto(1, 3), "3");
    EXPECT_EQ(texto(1, 20), "20");
}

TEST_F(LinhasColunas, DeletingJoinsOverlappingBlocks)
{
    numeraLinhas(1, 20);
    seleciona({{1, 5, 1, 10}, {1, 8, 1, 12}});
    executa(62, {6});
    EXPECT_EQ(e.mensagens, QL{19});
    EXPECT_EQ(g().MaxRows(), 12) << "rows 5 to 12 gone, 8 rows";
    EXPECT_EQ(texto(1, 4), "4");
    EXPECT_EQ(texto(1, 5), "13");
    seleciona({{1, 1, 1, 1}, {1, 3, 1, 3}});
    executa(62, {6});
    EXPECT_EQ(g().MaxRows(), 10);
    EXPECT_EQ(texto(1, 1), "2");
    EXPECT_EQ(texto(1, 2), "4");
}

TEST_F(LinhasColunas, ColumnsInsertAndDeleteWithTheActiveColumnsWidth)
{
    for (int c = 1; c <= 10; ++c)
        escreve(c, 1, QString::number(c));
    g().SetColWidth(9, 20);
    g().SetActiveCell(9, 1);
    seleciona({{2, 1, 3, 5}});
    executa(65, {6});
    EXPECT_EQ(e.mensagens, QL{22});
    EXPECT_EQ(g().MaxCols(), 12);
    EXPECT_EQ(texto(4, 1), "2");
    EXPECT_DOUBLE_EQ(g().ColWidth(2), 20);
    EXPECT_DOUBLE_EQ(g().ColWidth(3), 20);
    seleciona({{2, 1, 3, 1}});
    executa(66, {6});
    EXPECT_EQ(e.mensagens, QL{23});
    EXPECT_EQ(g().MaxCols(), 10);
    EXPECT_EQ(texto(2, 1), "2");
}

// A row command over whole columns (and a column command over whole rows) would do nothing: it
// asks nothing, and says why instead.
TEST_F(LinhasColunas, RowCommandOnWholeColumnsAndColumnCommandOnWholeRowsSayWhyAndAskNothing)
{
    numeraLinhas(1, 20);
    seleciona({{2, -1, 3, -1}});
    for (int comando : {61, 62}) {
        executa(comando, {6});
        EXPECT_EQ(e.mensagens, QL{82}) << comando;
        EXPECT_EQ(g().MaxRows(), 20);
    }
    seleciona({{-1, 2, -1, 3}});
    for (int comando : {65, 66}) {
        executa(comando, {6});
        EXPECT_EQ(e.mensagens, QL{83}) << comando;
        EXPECT_EQ(g().MaxCols(), 10);
    }
    EXPECT_EQ(nivel(), 0);
    EXPECT_FALSE(alterada());
    // Whole rows for a row command are the rows themselves.
    executa(62, {6});
    EXPECT_EQ(e.mensagens, QL{19});
    EXPECT_EQ(g().MaxRows(), 18);
    EXPECT_EQ(texto(1, 2), "4");
    // With a block of rows beside the whole columns, the rows are asked about and changed.
    seleciona({{2, -1, 3, -1}, {1, 5, 2, 6}});
    executa(61, {6});
    EXPECT_EQ(e.mensagens, QL{18});
    EXPECT_EQ(g().MaxRows(), 20);
}

TEST_F(LinhasColunas, RefusalsChangeNothing)
{
    numeraLinhas(1, 20);
    struct Caso {
        int comando;
        bool bloqueio;
        std::initializer_list<qint16> respostas;
        QL mensagens;
    };
    const Caso casos[] = {
        {61, false, {7}, {18}},
        {62, false, {2}, {19}},
        {65, true, {6}, {22, 55}},
        {66, true, {6}, {23, 55}},
    };
    for (const Caso &c : casos) {
        seleciona({{1, 2, 2, 3}});
        Module1::BloqueioEdicao = c.bloqueio;
        executa(c.comando, c.respostas);
        Module1::BloqueioEdicao = false;
        EXPECT_EQ(e.mensagens, c.mensagens) << c.comando;
        EXPECT_EQ(g().MaxRows(), 20);
        EXPECT_EQ(g().MaxCols(), 10);
        EXPECT_FALSE(alterada());
    }
    // Past the grid's limit of rows: message 80, nothing changed.
    g().SetMaxRows(grid::kMaxRowsLimit - 1);
    seleciona({{1, 2, 1, 3}});
    executa(61, {6});
    EXPECT_EQ(e.mensagens, (QL{18, 80}));
    EXPECT_EQ(g().MaxRows(), grid::kMaxRowsLimit - 1);
    EXPECT_EQ(texto(1, 2), "2");
    EXPECT_FALSE(alterada());
    g().SetMaxCols(grid::kMaxColsLimit);
    executa(65, {6});
    EXPECT_EQ(e.mensagens, (QL{22, 80}));
    EXPECT_EQ(g().MaxCols(), grid::kMaxColsLimit);
}

TEST_F(LinhasColunas, OnSheetTwoTheChangeIsMadeWithoutTouchingTheHistory)
{
    g().InsertSheets(2, 1);
    g().SetActiveSheet(2);
    g().SetSheet(2);
    g().SetMaxRows(5);
    g().SetActiveCell(1, 2);
    seleciona({{1, 2, 1, 2}});
    executa(61, {6});
    g().SetSheet(2);
    EXPECT_EQ(g().MaxRows(), 6);
    EXPECT_EQ(nivel(), 0);
}
