// A bulk change worked out once per format gives the very workbook the cell-by-cell walk gives
// (cells of their own, line formats and their crossings, locked cells, texts, numbers, formulas
// and notes, a row grown to the font, cells the stand-in cannot stand for), reports the same
// messages, undoes to the very sheet it started from and redoes to the one it made; a cancel in
// the middle of a column leaves every cell after it as it was.
#include "formatting/Borda.h"
#include "formatting/TipoCelula.h"
#include "GradeAtiva.h"
#include "grid/Spread.h"
#include "workspace/Blocos.h"
#include "workspace/Desfazer.h"
#include "workspace/Module1.h"

#include <QList>
#include <functional>
#include <gtest/gtest.h>

namespace {

constexpr int Cols = 7, Rows = 9;

struct Ativa : GradeAtiva {
    void em(int c, int r)
    {
        g.SetSheet(1);
        g.SetCol(c);
        g.SetRow(r);
    }
};

// Every kind of cell a block meets: a text, numbers, a formula reading a number, a note, cells
// with a format of their own (one locked), a locked row with an unlocked cell, a column format
// crossing it, a row format, and a date cell whose limits leave out the calendar's day.
void monta(Ativa &a)
{
    a.g.SetMaxCols(Cols);
    a.g.SetMaxRows(Rows);
    a.em(2, 2);
    a.g.SetText(QStringLiteral("texto"));
    a.em(3, 2);
    a.g.SetValue(12.5);
    a.em(1, 1);
    a.g.SetValue(4);
    a.em(3, 5);
    a.g.SetFormula(QStringLiteral("A1+1"));
    a.em(4, 6);
    a.g.SetValue(7);
    a.g.SetCellNote(QStringLiteral("nota"));
    a.em(2, 3);
    a.g.SetTypeVAlign(0);
    a.g.SetFontSize(14);
    a.em(4, 3);
    a.g.SetBackColor(0x00FF00);
    a.g.SetLock(true);
    a.em(grid::kAll, 4);
    a.g.SetLock(true);
    a.em(3, 4);
    a.g.SetLock(false);
    a.em(5, grid::kAll);
    a.g.SetForeColor(0x0000FF);
    a.em(grid::kAll, 7);
    a.g.SetTypeHAlign(1);
    a.em(5, 8);
    a.g.SetCellType(grid::CellTypeDate);
    a.g.SetTypeDateMax(QStringLiteral("20001231"));
}

formatting::AjustesTipo pagina(int p)
{
    formatting::AjustesTipo t;
    t.pagina = p;
    return t;
}

} // namespace

TEST(MudancaPorFormato, EveryChangeGivesTheCellWalksWorkbookAndUndoesAndRedoesExactly)
{
    struct Caso {
        const char *nome;
        Module1::MudancaCelula muda;
        bool respeitaBloqueio;
    } casos[] = {
        {"currency page", [](grid::Spread &g) { formatting::EscreveTipo(g, pagina(formatting::PaginaMoeda)); }, true},
        {"date page (drops formulas)", [](grid::Spread &g) { formatting::EscreveTipo(g, pagina(formatting::PaginaData)); },
         true},
        {"static text page", [](grid::Spread &g) { formatting::EscreveTipo(g, pagina(formatting::PaginaEstatico)); }, true},
        {"borders on every side",
         [](grid::Spread &g) { g.SetBorder(g.Col(), g.Row(), g.Col(), g.Row(), grid::BorderAll, 0xFF, 1); }, true},
        {"a font that grows the rows",
         [](grid::Spread &g) {
             g.SetFontName(QStringLiteral("Liberation Serif"));
             g.SetFontSize(20);
             g.SetFontBold(true);
             g.SetForeColor(0xFF0000);
         },
         true},
        {"a refused value ends the change of the cell",
         [](grid::Spread &g) {
             g.SetBackColor(0x111111);
             g.SetTypeHAlign(9);
             g.SetTypeVAlign(1);
         },
         true},
        {"unlocking, locks not honoured", [](grid::Spread &g) { g.SetLock(false); }, false},
        {"a date and its value, as the calendar writes them",
         [](grid::Spread &g) {
             if (g.CellType() != grid::CellTypeDate) {
                 g.SetCellType(grid::CellTypeDate);
                 g.SetTypeDateMin(QStringLiteral("19000101"));
             } else if (QStringLiteral("20260105") > g.TypeDateMax()) {
                 return;
             }
             g.SetValue(46027);
         },
         true},
        {"button texts, data of the cell's own",
         [](grid::Spread &g) {
             g.SetCellType(grid::CellTypeButton);
             g.SetTypeButtonText(QStringLiteral("Ok"));
         },
         true},
    };
    struct Bloco {
        int c, r, c2, r2;
    } blocos[] = {{2, 2, 5, 8}, {1, 9, Cols, 9}, {6, 1, 6, 1}};
    for (const Caso &k : casos) {
        SCOPED_TRACE(k.nome);
        auto seleciona = [&](Ativa &a) {
            a.g.SetSelection(blocos[0].c, blocos[0].r, blocos[0].c2, blocos[0].r2);
            for (std::size_t i = 1; i < std::size(blocos); ++i)
                a.g.AddSelection(blocos[i].c, blocos[i].r, blocos[i].c2, blocos[i].r2);
        };
        Module1::OpcoesBlocos celula;
        celula.respeitaBloqueio = k.respeitaBloqueio;
        grid::Workbook porCelula;
        QList<qint32> mensagensCelula;
        {
            Ativa a;
            monta(a);
            seleciona(a);
            Module1::AplicaEmBlocos(1000, 57, k.muda, celula);
            porCelula = a.g.workbook();
            mensagensCelula = a.mensagens;
        }
        Ativa a;
        monta(a);
        seleciona(a);
        const grid::Workbook antes = a.g.workbook();
        Module1::OpcoesBlocos porFormato = celula;
        porFormato.porFormato = true;
        Module1::AplicaEmBlocos(1000, 57, k.muda, porFormato);
        EXPECT_TRUE(a.g.workbook() == porCelula) << "the cell walk's very workbook";
        for (int c = 1; c <= Cols; ++c)
            for (int r = 1; r <= Rows; ++r)
                EXPECT_EQ(a.folha().cell(c, r), porCelula.sheets[0].cell(c, r)) << "cell " << c << "," << r;
        EXPECT_EQ(a.folha().rowHeights(), porCelula.sheets[0].rowHeights());
        EXPECT_EQ(a.g.GetValue(3, 5), porCelula.sheets[0].number(3, 5)) << "the formula's result";
        EXPECT_EQ(a.mensagens, mensagensCelula);
        const grid::Workbook depois = a.g.workbook();
        ASSERT_EQ(Module1::DesfazerNivel[1], 3);
        for (int i = 0; i < 3; ++i)
            Module1::Desfazer();
        grid::Workbook desfeita = a.g.workbook();
        desfeita.sheets[0].activeCol = antes.sheets[0].activeCol; // undo makes a block's cell active
        desfeita.sheets[0].activeRow = antes.sheets[0].activeRow;
        for (int c = 1; c <= Cols; ++c)
            for (int r = 1; r <= Rows; ++r)
                EXPECT_EQ(desfeita.sheets[0].cell(c, r), antes.sheets[0].cell(c, r)) << "undone cell " << c << "," << r;
        // A row grown to show a font stays grown, as after the cell walk: undo puts back cells.
        if (porCelula.sheets[0].rowHeights() == antes.sheets[0].rowHeights())
            EXPECT_TRUE(desfeita == antes) << "undo gives back the very sheet";
        for (int i = 0; i < 3; ++i)
            Module1::Refazer();
        grid::Workbook refeita = a.g.workbook();
        refeita.sheets[0].activeCol = depois.sheets[0].activeCol;
        refeita.sheets[0].activeRow = depois.sheets[0].activeRow;
        EXPECT_TRUE(refeita == depois) << "redo gives back the change";
    }
}

// A cancel seen after a cell the grid changes itself (the text in the middle of the column)
// leaves that cell the last one changed: the cells below it and the next columns keep what
// they had, and the block's undo level is still completed.
// The sheet made smaller under its selection: a block past its last row changes nothing.
TEST(MudancaPorFormato, ABlockPastTheLastRowChangesNothing)
{
    Ativa a;
    a.g.SetMaxCols(3);
    a.g.SetMaxRows(9);
    a.g.SetSelection(1, 7, 3, 9);
    a.g.SetMaxRows(4);
    Module1::OpcoesBlocos opcoes;
    opcoes.porFormato = true;
    Module1::AplicaEmBlocos(1000, 57, [](grid::Spread &g) { g.SetBackColor(0x123456); }, opcoes);
    for (int c = 1; c <= 3; ++c)
        for (int r = 1; r <= 4; ++r)
            EXPECT_NE(a.folha().format(c, r).backColor, 0x123456u) << c << "," << r;
}

TEST(MudancaPorFormato, ACancelInTheMiddleOfAColumnLeavesEveryCellAfterIt)
{
    Ativa a;
    a.g.SetMaxCols(3);
    a.g.SetMaxRows(6);
    a.em(2, 3);
    a.g.SetText(QStringLiteral("texto"));
    a.g.SetSelection(1, 1, 3, 6);
    Module1::OpcoesBlocos opcoes;
    opcoes.porFormato = true;
    Module1::AplicaEmBlocos(1000, 57,
                            [&](grid::Spread &g) {
                                g.SetBackColor(0x123456);
                                if (&g == &a.g && g.Col() == 2 && g.Row() == 3)
                                    Module1::AguardeCancelado = true; // as the wait window's Cancel does
                            },
                            opcoes);
    for (int c = 1; c <= 3; ++c)
        for (int r = 1; r <= 6; ++r) {
            const bool feita = c == 1 || (c == 2 && r <= 3);
            EXPECT_EQ(a.folha().format(c, r).backColor == 0x123456, feita) << c << "," << r;
        }
    EXPECT_EQ(Module1::DesfazerNivel[1], 1);
    Module1::Desfazer();
    EXPECT_NE(a.folha().format(1, 1).backColor, 0x123456u);
    EXPECT_NE(a.folha().format(2, 3).backColor, 0x123456u);
    EXPECT_EQ(a.folha().text(2, 3), "texto");
    Module1::AguardeCancelado = false;
}
