// The clipboard, the mark buffer, sorting and recalculation.
#include "ComandoNaPlanilha.h"

#include "workspace/AreaTransferencia.h"

#include <QApplication>
#include <QClipboard>

using QL = QList<qint32>;

namespace {
// Runs numbered menu commands on a sheet and checks cells, messages, undo and the changed flag.
// Copying (76) and pasting (77) go by Module1::UltimaCopia, which says whether cells or the
// calculator's number came last; marking (73) and its paste (78) use a separate buffer in Module1.
// Command 18 undoes. Those variables and the system clipboard outlive a test, so they are reset
// before each one, after the base fixture is ready. Cells are addressed column first, then row.
class AreaTransferencia : public ComandoNaPlanilha {
protected:
    void SetUp() override
    {
        ComandoNaPlanilha::SetUp();
        Module1::MarcadoConteudo = {};
        Module1::UltimaCopia = Module1::Copia::Nenhuma;
        QApplication::clipboard()->clear();
    }
};
} // namespace

TEST_F(AreaTransferencia, SortOrdersEveryRowByTheActiveColumnAndUndoesInOneStep)
{
    const QStringList valores = {"c", "a", "d", "b"};
    for (int r = 1; r <= 4; ++r) {
        escreve(2, r, valores[r - 1]);
        // Column 3 keeps each row's starting number: "a" begins in row 2, so a "2" beside it after
        // sorting shows that the whole row moved.
        escreve(3, r, QString::number(r));
    }
    g().SetMaxRows(4);
    g().SetActiveCell(2, 1);
    // The selection sits in column 5, away from the active cell, so the order can only come from
    // the active cell's column.
    seleciona({{5, 1, 5, 1}});
    executa(56, {7});
    EXPECT_EQ(e.mensagens, QL{15});
    EXPECT_EQ(texto(2, 1), "c");
    EXPECT_FALSE(alterada());
    executa(56, {6});
    EXPECT_EQ(texto(2, 1), "a");
    EXPECT_EQ(texto(3, 1), "2") << "whole rows move";
    EXPECT_TRUE(alterada());
    executa(57, {6});
    EXPECT_EQ(e.mensagens, QL{16});
    EXPECT_EQ(texto(2, 1), "d");
    // Undoes the descending sort alone, so row 1 returns to the ascending "a" and not to the first
    // "c".
    executa(18);
    EXPECT_EQ(texto(2, 1), "a");
    // With editing locked, message 55 comes in place of the question. The lock is global and must
    // be lifted again for later tests.
    Module1::BloqueioEdicao = true;
    executa(56, {6});
    EXPECT_EQ(e.mensagens, QL{55});
    Module1::BloqueioEdicao = false;
}

TEST_F(AreaTransferencia, PasteBeforeAnyCopyDoesNothingAndCopiedCellsPasteWithUndo)
{
    escreve(1, 1, "antes");
    g().SetActiveCell(1, 1);
    executa(77);
    EXPECT_EQ(texto(1, 1), "antes");
    EXPECT_FALSE(alterada());
    escreve(2, 2, "x");
    escreve(3, 2, "y");
    seleciona({{2, 2, 3, 2}});
    g().SetActiveCell(2, 2);
    executa(76);
    g().SetActiveCell(1, 5);
    seleciona({{1, 5, 1, 5}});
    executa(77);
    EXPECT_EQ(texto(1, 5), "x");
    EXPECT_EQ(texto(2, 5), "y");
    EXPECT_TRUE(alterada());
    executa(18);
    EXPECT_EQ(texto(1, 5), "");
    EXPECT_EQ(texto(2, 5), "");
    // The calculator's copy last: its number goes into the active cell.
    Module1::ValorCopiado = 12.5;
    // The clipboard still holds x and y, so this value is what turns the paste to the calculator's
    // number.
    Module1::UltimaCopia = Module1::Copia::Calculadora;
    executa(77);
    EXPECT_DOUBLE_EQ(g().GetValue(1, 5), 12.5);
    // A later cell copy makes the paste take cells again.
    seleciona({{2, 2, 2, 2}});
    g().SetActiveCell(2, 2);
    executa(76);
    g().SetActiveCell(1, 6);
    seleciona({{1, 6, 1, 6}});
    executa(77);
    EXPECT_EQ(texto(1, 6), "x");
}

TEST_F(AreaTransferencia, PasteGrowsTheSheetOrIsRefusedPastItsLimits)
{
    QApplication::clipboard()->setText("a\tb\tc\n1\t2\t3\n");
    // The text was put on the clipboard without command 76, so the kind of copy has to be set by
    // hand.
    Module1::UltimaCopia = Module1::Copia::Celulas;
    g().SetActiveCell(9, 20);
    executa(77);
    // Three columns from 9 end at 9 + 3 - 1 = 11, and two rows from 20 end at 21. The closing line
    // break adds no third row.
    EXPECT_EQ(g().MaxCols(), 11);
    EXPECT_EQ(g().MaxRows(), 21);
    EXPECT_EQ(texto(11, 21), "3");
    executa(18);
    EXPECT_EQ(g().MaxCols(), 10);
    EXPECT_EQ(g().MaxRows(), 20);
    g().SetMaxCols(grid::kMaxColsLimit);
    // Three columns from here would end one past the limit, so the whole paste is refused and even
    // the first cell stays empty.
    g().SetActiveCell(grid::kMaxColsLimit - 1, 1);
    Module1::PastaAlterada[1] = false;
    executa(77);
    EXPECT_EQ(e.mensagens, QL{80});
    EXPECT_EQ(texto(grid::kMaxColsLimit - 1, 1), "");
    EXPECT_FALSE(alterada());
}

TEST_F(AreaTransferencia, MarkAndPasteSpecialCarryContentAndSizes)
{
    g().SetActiveCell(1, 1);
    executa(78);
    EXPECT_EQ(e.mensagens, QL{10});
    EXPECT_TRUE(m->formSpread(1)->view()->isVisible());
    escreve(1, 1, "m");
    escreve(2, 2, "n");
    g().SetColWidth(2, 17);
    g().SetRowHeight(2, 23);
    seleciona({{1, 1, 2, 2}});
    executa(73);
    // The spans are last minus first, so two columns by two rows give 1 and 1.
    EXPECT_EQ(Module1::MarcadoColunas, 1);
    EXPECT_EQ(Module1::MarcadoLinhas, 1);
    g().SetActiveCell(5, 10);
    const int n = nivel();
    executa(78);
    EXPECT_EQ(texto(5, 10), "m");
    EXPECT_EQ(texto(6, 11), "n");
    EXPECT_DOUBLE_EQ(g().ColWidth(6), 17);
    EXPECT_DOUBLE_EQ(g().RowHeight(11), 23);
    EXPECT_GT(nivel(), n);
    executa(18);
    EXPECT_EQ(texto(5, 10), "");
    EXPECT_EQ(texto(6, 11), "");
    // The sizes stay out of the buffer when the product of the spans reaches 9999.
    g().SetMaxCols(200);
    g().SetMaxRows(200);
    // Spans of 100 and 100 multiply to 10000, which reaches the bound. With one column less, 99 x
    // 100 = 9900 stays under it and 100 widths are kept.
    seleciona({{1, 1, 101, 101}});
    Module1::MarcadoLarguras.clear();
    executa(73);
    EXPECT_TRUE(Module1::MarcadoLarguras.empty());
    seleciona({{1, 1, 100, 101}});
    executa(73);
    EXPECT_EQ(Module1::MarcadoLarguras.size(), 100u);
    // Pasted where the grid cannot grow to: message 80, the sheet as it was.
    g().SetMaxRows(grid::kMaxRowsLimit);
    // The marked block is 101 rows high and would end 50 rows past the limit, while its 100
    // columns fit in the 200.
    g().SetActiveCell(1, grid::kMaxRowsLimit - 50);
    const int antes = nivel();
    Module1::PastaAlterada[1] = false;
    executa(78);
    EXPECT_EQ(e.mensagens, QL{80});
    EXPECT_EQ(nivel(), antes);
    EXPECT_FALSE(alterada());
    EXPECT_TRUE(m->formSpread(1)->view()->isVisible());
}

TEST_F(AreaTransferencia, RecalculationDoesNotMarkTheWorkbook)
{
    executa(79);
    EXPECT_FALSE(alterada());
    EXPECT_TRUE(e.mensagens.isEmpty());
}
