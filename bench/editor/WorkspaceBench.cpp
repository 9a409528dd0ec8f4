// The editor's own work over a million cells against the grid call it is built on, measured in
// the same run on the real main window (offscreen): the case change's bulk loop against a plain
// SetText loop writing the same texts; opening a QS8 and an XLSX through command 11 against the
// grid's LoadFromFile and Excel2007Open of the same file; undoing a whole-sheet level against
// the grid's WriteBlock of the same snapshot; the text import (command 17, with its two undo
// snapshots) against grid::importDelimitedText alone. Prints "ratio: NAME VALUE" lines.
#include "support/Collect.h"
#include "grid/GridView.h"
#include "grid/Spread.h"
#include "grid/TextImport.h"
#include "shared/FileDialog.h"
#include "workspace/FormSpread.h"
#include "workspace/MDISistema.h"
#include "workspace/Module1.h"

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <memory>

namespace {

using benchsupport::Collect;

// 100 columns by 10,000 rows; the fill, the loops, the snapshot write and the text file all take
// their size from these two.
constexpr int kCols = 100, kRows = 10000; // a million cells

workspace::MDISistema *g_janela = nullptr;
QString g_qs8, g_xlsx, g_txt;
// Path handed back by the automatic file answer that main installs. A measure sets it before it
// runs command 11 or 17, because the command asks for its file while it runs.
QString g_proximoArquivo;

grid::Spread &ativo() { return *Module1::SpreadAtivo; }

// Rebuilds the book as a blank one and fills sheet 1. The text depends on the row alone, so row 7
// holds "texto 7 de linha" in all 100 columns.
void preenche(grid::Spread &g)
{
    workspace::MontaLivroEmBranco(g);
    g.SetSheet(1);
    g.SetMaxCols(kCols);
    g.SetMaxRows(kRows);
    for (int c = 1; c <= kCols; ++c)
        for (int r = 1; r <= kRows; ++r)
            g.setCellText(1, c, r, QStringLiteral("texto %1 de linha").arg(r));
}

// Sends the key to the window with the whole sheet selected, 107 on even passes and 109 on odd
// ones, so the two timed passes cover both keys.
void Ours_CaseChange(benchmark::State &state)
{
    grid::Spread &g = ativo();
    int n = 0;
    for (auto _ : state) {
        g.SetSelection(1, 1, kCols, kRows);
        int key = (n++ % 2) ? 109 : 107, shift = 2;
        g_janela->TeclaPlanilha(key, shift, 1);
        // Undo levels are dropped off the clock, so one pass does not leave its levels to the
        // next.
        state.PauseTiming();
        g.SetSheet(1);
        Module1::LimpaDesfazer();
        state.ResumeTiming();
    }
}

// Moves the current cell through the sheet, reads its text and writes it back. Upper and lower
// case alternate by pass, so each pass really changes the texts: "texto 5 de linha" becomes "TEXTO
// 5 DE LINHA", then goes back.
void Floor_SetTextLoop(benchmark::State &state)
{
    grid::Spread &g = ativo();
    int n = 0;
    for (auto _ : state) {
        const bool maiusculas = (n++ % 2) == 0;
        g.SetSheet(1);
        for (int c = 1; c <= kCols; ++c) {
            g.SetCol(c);
            for (int r = 1; r <= kRows; ++r) {
                g.SetRow(r);
                const QString t = g.Text();
                g.SetText(maiusculas ? t.toUpper() : t.toLower());
            }
        }
    }
}

void abre(const QString &arquivo)
{
    // Both assignments must come before the command: it takes its file from here, and the flag of
    // book 1 is cleared so that changes made by earlier measures are not still marked.
    g_proximoArquivo = arquivo;
    Module1::PastaAlterada[1] = false;
    g_janela->SelecionouMdiOpcao(11);
}

void Ours_OpenQs8(benchmark::State &state)
{
    for (auto _ : state)
        abre(g_qs8);
}
void Floor_LoadFromFile(benchmark::State &state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(ativo().LoadFromFile(g_qs8));
}
void Ours_OpenXlsx(benchmark::State &state)
{
    for (auto _ : state)
        abre(g_xlsx);
}
void Floor_Excel2007Open(benchmark::State &state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(ativo().Excel2007Open(g_xlsx, QString()));
}

// A whole-sheet level over the million cells: the sheet cleared and shrunk by the change.
void gravaNivelTodo()
{
    // Levels are cleared first so that the new one is found at [1][1], where Floor_WriteBlock
    // reads it. The "before" call covers the full sheet; the "after" call reads MaxRows() again
    // and covers only the 10 rows left, 1,000 cells at 100 columns.
    grid::Spread &g = ativo();
    g.SetSheet(1);
    Module1::LimpaDesfazer();
    Module1::GravaDesfazer(1, 1, g.MaxCols(), g.MaxRows(), true, 0);
    g.SetMaxRows(10);
    Module1::GravaDesfazer(1, 1, g.MaxCols(), g.MaxRows(), false, 0);
}

void Ours_UndoWholeSheet(benchmark::State &state)
{
    for (auto _ : state) {
        state.PauseTiming();
        gravaNivelTodo();
        state.ResumeTiming();
        // The undo must bring back the removed rows, because the next pass takes its "before"
        // snapshot at the sheet's current size.
        g_janela->SelecionouMdiOpcao(18);
    }
}

void Floor_WriteBlock(benchmark::State &state)
{
    for (auto _ : state) {
        state.PauseTiming();
        gravaNivelTodo();
        // A reference into the undo level, not a copy: it holds only while the level exists, so
        // nothing may clear the levels before WriteBlock has used it.
        const grid::BlockSnapshot &snap = Module1::NiveisDesfazer[1][1].ConteudoAntes;
        grid::Spread &g = ativo();
        // The setup left 10 rows, so the sheet is grown again off the clock and only the write is
        // timed.
        g.SetMaxRows(kRows);
        state.ResumeTiming();
        g.WriteBlock(1, 1, kCols, kRows, snap);
    }
}

void Ours_ImportText(benchmark::State &state)
{
    for (auto _ : state) {
        state.PauseTiming();
        // Each pass starts from a blank book with no undo levels, so the import does not meet the
        // cells or snapshots of the pass before.
        workspace::MontaLivroEmBranco(ativo());
        Module1::LimpaDesfazer();
        g_proximoArquivo = g_txt;
        state.ResumeTiming();
        g_janela->SelecionouMdiOpcao(17);
    }
}

void Floor_ImportDelimitedText(benchmark::State &state)
{
    for (auto _ : state) {
        state.PauseTiming();
        workspace::MontaLivroEmBranco(ativo());
        ativo().SetSheet(1);
        state.ResumeTiming();
        // Same file and ";" delimiter as command 17 gets from the automatic answers, written from
        // column 1, row 1 of sheet 1.
        benchmark::DoNotOptimize(grid::importDelimitedText(ativo(), g_txt, QStringLiteral(";"), 1, 1).ok);
    }
}

} // namespace

int main(int argc, char **argv)
{
    // Set before QApplication is constructed, since Qt picks its platform plugin there.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    QTemporaryDir pasta;
    g_qs8 = pasta.filePath("milhao.QS8");
    g_xlsx = pasta.filePath("milhao.xlsx");
    g_txt = pasta.filePath("milhao.txt");
    {
        // The inner block frees this scratch grid and closes the text file before the window
        // exists, so the file is fully written when the import reads it.
        grid::Spread g;
        preenche(g);
        if (!g.SaveToFile(g_qs8, false) || !g.Excel2007Export(g_xlsx)) {
            std::fprintf(stderr, "could not write the books: %s\n", qPrintable(g.LastFileError()));
            return 1;
        }
        QFile f(g_txt);
        if (!f.open(QIODevice::WriteOnly))
            return 1;
        for (int r = 1; r <= kRows; ++r) {
            QByteArray linha;
            // Values are distinct because the column stays below 1,000: row 2, column 3 gives
            // 2003. The largest, 10,000,100, fits an int.
            for (int c = 1; c <= kCols; ++c)
                linha += (c > 1 ? ";" : "") + QByteArray::number(r * 1000 + c);
            f.write(linha + "\n");
        }
    }
    // Answers messages without a box, so no command waits for a user. Message 60 also gets ";" as
    // its typed entry; 24 and 25 return 7, all others 1.
    Module1::RespostaAutomatica = [](qint32 numero, const QString &) -> qint16 {
        if (numero == 60)
            Module1::MsgEntrada = QStringLiteral(";");
        return numero == 24 || numero == 25 ? 7 : 1;
    };
    shared::RespostaArquivoAutomatica = [](qint16, const QString &, const QString &) { return g_proximoArquivo; };
    workspace::Ambiente a;
    a.pastaPrograma = pasta.path();
    a.pastaDados = pasta.path();
    a.linhaComando = QStringLiteral("sem arquivo");
    auto janela = std::make_unique<workspace::MDISistema>(a);
    janela->show();
    janela->MDIForm_Activate();
    QApplication::processEvents();
    g_janela = janela.get();
    // Runs after the window has started, because ativo() dereferences Module1::SpreadAtivo, which
    // main never sets itself.
    preenche(ativo());

    // Measures run in the order registered and share the active book: the case changes use the
    // fill above, and the undo measures use the book left by the XLSX opens.
    auto registra = [](const char *nome, void (*f)(benchmark::State &)) {
        benchmark::RegisterBenchmark(nome, f)->Unit(benchmark::kMillisecond)->Iterations(2);
    };
    registra("Ours_CaseChange", Ours_CaseChange);
    registra("Floor_SetTextLoop", Floor_SetTextLoop);
    registra("Ours_OpenQs8", Ours_OpenQs8);
    registra("Floor_LoadFromFile", Floor_LoadFromFile);
    registra("Ours_OpenXlsx", Ours_OpenXlsx);
    registra("Floor_Excel2007Open", Floor_Excel2007Open);
    registra("Ours_UndoWholeSheet", Ours_UndoWholeSheet);
    registra("Floor_WriteBlock", Floor_WriteBlock);
    registra("Ours_ImportText", Ours_ImportText);
    registra("Floor_ImportDelimitedText", Floor_ImportDelimitedText);
    benchmark::Initialize(&argc, argv);
    Collect reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    auto ratio = [&](const char *nome, const std::string &nosso, const std::string &piso) {
        // The library appends the fixed iteration count to each name, so this suffix must match
        // Iterations(2) in registra.
        benchsupport::printRatio(reporter.seconds, nome, nosso + "/iterations:2", piso + "/iterations:2");
    };
    ratio("case_change_vs_settext_loop", "Ours_CaseChange", "Floor_SetTextLoop");
    ratio("open_qs8_vs_loadfromfile", "Ours_OpenQs8", "Floor_LoadFromFile");
    ratio("open_xlsx_vs_excel2007open", "Ours_OpenXlsx", "Floor_Excel2007Open");
    ratio("undo_whole_sheet_vs_writeblock", "Ours_UndoWholeSheet", "Floor_WriteBlock");
    ratio("text_import_vs_importdelimitedtext", "Ours_ImportText", "Floor_ImportDelimitedText");
    // Set before the window is hidden and destroyed. The automatic answers are removed only
    // afterwards, so a question raised during closing still gets its reply.
    Module1::Encerrando = true;
    janela->hide();
    janela.reset();
    Module1::RespostaAutomatica = nullptr;
    shared::RespostaArquivoAutomatica = nullptr;
    return 0;
}
