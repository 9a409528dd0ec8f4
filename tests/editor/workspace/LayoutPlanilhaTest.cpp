// The layout commands: moving lines on and off, frozen panes, hidden and shown lines, headers
// shown or not, page breaks and the header titles with their codes.
#include "ComandoNaPlanilha.h"

#include "workspace/LayoutPlanilha.h"

using QL = QList<qint32>;

namespace {
class Layout : public ComandoNaPlanilha {};
} // namespace

TEST_F(Layout, MovingFreezingAndHeadersToggle)
{
    EXPECT_FALSE(g().UserMoveRows());
    executa(43);
    EXPECT_TRUE(g().UserMoveRows());
    executa(44);
    EXPECT_TRUE(g().UserMoveCols());
    executa(43);
    EXPECT_FALSE(g().UserMoveRows());
    g().SetActiveCell(3, 5);
    executa(48);
    executa(49);
    EXPECT_EQ(g().RowsFrozen(), 4);
    EXPECT_EQ(g().ColsFrozen(), 2);
    EXPECT_EQ(g().ActiveCol(), 3);
    EXPECT_EQ(g().ActiveRow(), 5);
    g().SetActiveCell(1, 1);
    executa(48);
    EXPECT_EQ(g().RowsFrozen(), 0);
    const bool linhas = g().DisplayRowHeaders(), colunas = g().DisplayColHeaders();
    executa(69);
    executa(70);
    EXPECT_NE(g().DisplayRowHeaders(), linhas);
    EXPECT_NE(g().DisplayColHeaders(), colunas);
    executa(69);
    executa(70);
    EXPECT_EQ(g().DisplayRowHeaders(), linhas);
    EXPECT_EQ(g().DisplayColHeaders(), colunas);
    EXPECT_FALSE(alterada()) << "headers never mark the workbook";
}

TEST_F(Layout, HideAndShowLinesOfEveryBlockEvenUnderTheLock)
{
    g().SetRowHeight(4, 5);
    seleciona({{1, 2, 1, 3}, {1, 6, 1, 6}});
    Module1::BloqueioEdicao = true;
    executa(64);
    EXPECT_TRUE(e.mensagens.isEmpty());
    for (int r : {2, 3, 6})
        EXPECT_DOUBLE_EQ(g().RowHeight(r), 0) << r;
    EXPECT_GT(g().RowHeight(5), 0);
    seleciona({{1, 2, 1, 6}});
    executa(63);
    EXPECT_DOUBLE_EQ(g().RowHeight(2), 11.76);
    EXPECT_DOUBLE_EQ(g().RowHeight(4), 5) << "a shown row keeps its height";
    Module1::BloqueioEdicao = false;
    seleciona({{3, 1, 4, 1}});
    executa(68);
    EXPECT_DOUBLE_EQ(g().ColWidth(3), 0);
    executa(67);
    EXPECT_DOUBLE_EQ(g().ColWidth(4), 8);
    EXPECT_TRUE(alterada());
    // Hiding is one undo step.
    g().SetRowHeight(9, 20);
    seleciona({{1, 9, 1, 9}});
    executa(64);
    EXPECT_DOUBLE_EQ(g().RowHeight(9), 0);
    executa(18);
    EXPECT_DOUBLE_EQ(g().RowHeight(9), 20);
}

TEST_F(Layout, PageBreaksAskAndOnlyChangeWhatDiffers)
{
    g().SetActiveCell(1, 7);
    executa(87);
    EXPECT_TRUE(e.mensagens.isEmpty()) << "no break to remove";
    executa(86, {7});
    EXPECT_EQ(e.mensagens, QL{20});
    EXPECT_FALSE(g().RowPageBreak(7));
    executa(86, {6});
    EXPECT_TRUE(g().RowPageBreak(7));
    EXPECT_TRUE(alterada());
    executa(86);
    EXPECT_TRUE(e.mensagens.isEmpty()) << "already there";
    executa(87, {6});
    EXPECT_EQ(e.mensagens, QL{21});
    EXPECT_FALSE(g().RowPageBreak(7));
}

TEST_F(Layout, HeaderTitlesWithCodes)
{
    g().SetActiveCell(2, 3);
    // Column: span over 3 columns, centred, bold, the word alone; the codes right after it.
    e.entradas[43] = {"Mês/c3/fb1"};
    executa(89, {1});
    EXPECT_EQ(texto(2, 0), "Mês");
    int ac, al, nc, nl;
    ASSERT_TRUE(g().GetCellSpan(2, 0, ac, al, nc, nl));
    EXPECT_EQ(std::tuple(ac, nc, nl), std::tuple(2, 3, 1));
    EXPECT_TRUE(folha().format(2, 0).fontBold);
    EXPECT_EQ(int(folha().format(2, 0).hAlign), 2);
    EXPECT_TRUE(folha().format(2, 0).wordWrap);
    e.entradas[43] = {"Mês /fb0"};
    executa(89, {1});
    EXPECT_EQ(e.propostas.last(), "Mês");
    EXPECT_EQ(texto(2, 0), "Mês ");
    EXPECT_FALSE(folha().format(2, 0).fontBold);
    // Row: the corner through "[0]"; "[1]" is no prefix of a row and stays, the codes after it
    // count; "/l" after "/c" ends left.
    e.entradas[42] = {"[0]Canto"};
    executa(88, {1});
    EXPECT_EQ(texto(0, 0), "Canto");
    e.entradas[42] = {"[1]/c/lKm/h"};
    executa(88, {1});
    EXPECT_EQ(texto(0, 3), "[1]Km");
    EXPECT_EQ(int(folha().format(0, 3).hAlign), 0);
    EXPECT_EQ(int(folha().format(0, 3).textOrient), 0);
    e.entradas[42] = {"/c/l/vKm/h"};
    executa(88, {1});
    EXPECT_EQ(texto(0, 3), "Km");
    EXPECT_EQ(int(folha().format(0, 3).hAlign), 0);
    EXPECT_EQ(int(folha().format(0, 3).textOrient), 3);
    // Column header row 2 through "[2]", font name and size; the size as the box names it.
    g().SetColHeaderRows(2);
    e.entradas[43] = {"[2]/fn\"Liberation Serif\"/fz\"14\"Sub"};
    executa(89, {1});
    EXPECT_EQ(texto(2, grid::kHeader2), "Sub");
    EXPECT_EQ(folha().format(2, grid::kHeader2).fontName, "Liberation Serif");
    EXPECT_DOUBLE_EQ(folha().format(2, grid::kHeader2).fontSize, 14);
    e.entradas[43] = {"[2]Sub/Fz\"16\""};
    executa(89, {1});
    EXPECT_EQ(texto(2, grid::kHeader2), "Sub");
    EXPECT_DOUBLE_EQ(folha().format(2, grid::kHeader2).fontSize, 16);
    // Cancelar changes nothing.
    Module1::PastaAlterada[1] = false;
    e.entradas[43] = {"Outro"};
    executa(89, {2});
    EXPECT_EQ(texto(2, 0), "Mês ");
    EXPECT_FALSE(alterada());
}
