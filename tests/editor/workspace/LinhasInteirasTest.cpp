// Whole columns, whole rows and the whole sheet changed through the grid's line formats give
// every cell what the cell-by-cell walk gives it, locks included (locked cells with formats of
// their own, locked and unlocked line formats and their crossings), report the same message,
// write few cells, and undo back to the very sheet they started from.
#include "GradeAtiva.h"
#include "grid/Spread.h"
#include "workspace/Blocos.h"
#include "workspace/Desfazer.h"
#include "workspace/LinhasInteiras.h"
#include "workspace/Module1.h"

#include <QList>
#include <gtest/gtest.h>

namespace {

constexpr int Cols = 6, Rows = 8;

struct Ativa : GradeAtiva {
    void trava(int c, int r, bool on)
    {
        g.SetCol(c);
        g.SetRow(r);
        g.SetLock(on);
    }
};

// Every lock a line can meet: a locked cell of its own, a locked row with an unlocked cell, a
// locked column with an unlocked cell and an unlocked row crossing it, and a cell of its own
// with another alignment and a text.
void monta(Ativa &a, bool travas)
{
    a.g.SetMaxCols(Cols);
    a.g.SetMaxRows(Rows);
    a.g.SetCol(1);
    a.g.SetRow(3);
    a.g.SetText(QStringLiteral("texto"));
    a.g.SetTypeVAlign(2);
    a.g.SetCol(grid::kAll);
    a.g.SetRow(7);
    a.g.SetForeColor(0x00FF00);
    if (!travas)
        return;
    a.trava(2, 2, true);
    a.trava(grid::kAll, 4, true);
    a.trava(3, 4, false);
    a.trava(5, grid::kAll, true);
    a.trava(5, 6, false);
}

void muda(grid::Spread &g)
{
    g.SetBackColor(0x123456);
    g.SetTypeHAlign(2);
}

} // namespace

TEST(LinhasInteiras, EachLineKindGivesTheCellWalksResultAndUndoesExactly)
{
    struct Caso {
        const char *nome;
        int c, r, c2, r2;
        bool travas;
        int mensagens; // message 57 expected
    } casos[] = {
        {"whole columns over every lock", 2, -1, 5, -1, true, 1},
        {"whole rows over every lock", -1, 3, -1, 7, true, 1},
        {"the whole sheet with locks", -1, -1, -1, -1, true, 1},
        {"the whole sheet, nothing locked", -1, -1, -1, -1, false, 0},
        {"a locked column alone", 5, -1, 5, -1, true, 1},
        {"an unlocked row", -1, 8, -1, 8, true, 1},
        {"every row, taken as the whole sheet", -1, 1, -1, Rows, true, 1},
        {"every column, nothing locked", 1, -1, Cols, -1, false, 0},
    };
    for (const Caso &k : casos) {
        SCOPED_TRACE(k.nome);
        // The cell-by-cell walk first, on a grid of its own.
        grid::Workbook porCelula;
        QList<qint32> mensagensCelula;
        {
            Ativa a;
            monta(a, k.travas);
            a.g.SetSelection(k.c, k.r, k.c2, k.r2);
            Module1::AplicaEmBlocos(1000, 57, muda);
            porCelula = a.g.workbook();
            mensagensCelula = a.mensagens;
        }
        Ativa a;
        monta(a, k.travas);
        a.g.SetSelection(k.c, k.r, k.c2, k.r2);
        const grid::Sheet antes = a.folha();
        Module1::AplicaEmBlocos(1000, 57, muda, Module1::EmLinhasInteiras(true, muda));
        const grid::Sheet &esperada = porCelula.sheets[0];
        for (int c = 1; c <= Cols; ++c)
            for (int r = 1; r <= Rows; ++r)
                EXPECT_EQ(a.folha().format(c, r), esperada.format(c, r)) << "cell " << c << "," << r;
        EXPECT_EQ(a.folha().text(1, 3), "texto");
        EXPECT_EQ(a.mensagens, mensagensCelula);
        EXPECT_EQ(a.mensagens.size(), k.mensagens);
        EXPECT_LE(a.folha().cellCount(), esperada.cellCount()) << "lines, not one cell each";
        ASSERT_EQ(Module1::DesfazerNivel[1], 1);
        Module1::Desfazer();
        grid::Sheet desfeita = a.folha();
        desfeita.activeCol = antes.activeCol; // undo brings the active cell to the block
        desfeita.activeRow = antes.activeRow;
        EXPECT_TRUE(desfeita == antes) << "undo gives back the very sheet";
    }
}

// Unlocking (locks not honoured) reaches every cell of the lines, locked ones included.
TEST(LinhasInteiras, WithoutTheLockEveryCellOfTheLinesChanges)
{
    Ativa a;
    monta(a, true);
    a.g.SetSelection(1, -1, Cols, -1);
    auto destrava = [](grid::Spread &g) { g.SetLock(false); };
    Module1::AplicaEmBlocos(1000, 0, destrava, Module1::EmLinhasInteiras(false, destrava));
    for (int c = 1; c <= Cols; ++c)
        for (int r = 1; r <= Rows; ++r)
            EXPECT_FALSE(a.folha().format(c, r).lock) << c << "," << r;
    EXPECT_TRUE(a.mensagens.isEmpty());
}
