// The sheet commands against the grid calls they are built on, in the same run on the real
// main window (offscreen):
// - the fill colour's bulk change (command 30, past its dialog) over a block of a million
//   cells against a plain loop setting BackColor cell by cell;
// - the same over 10 whole columns of a sheet of a million rows against 10 whole columns of a
//   sheet of a thousand rows (line formats: the rows do not count);
// - sort (56) of a million rows and row insertion (61) on a million-cell sheet against the
//   grid's Sort or InsertRows plus the two whole-sheet ReadBlocks of their undo level.
// Prints "ratio: NAME VALUE" lines.
#include "support/Collect.h"
#include "grid/GridView.h"
#include "grid/Spread.h"
#include "workspace/FormSpread.h"
#include "workspace/FormatosCelulas.h"
#include "workspace/MDISistema.h"
#include "workspace/Module1.h"

#include <QApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <memory>

namespace {

using benchsupport::Collect;

workspace::MDISistema *g_janela = nullptr;

grid::Spread &ativo() { return *Module1::SpreadAtivo; }

void folha(int cols, int rows, bool textos)
{
    grid::Spread &g = ativo();
    workspace::MontaLivroEmBranco(g);
    g.SetSheet(1);
    g.SetMaxCols(cols);
    g.SetMaxRows(rows);
    if (textos)
        for (int c = 1; c <= cols; ++c)
            for (int r = 1; r <= rows; ++r)
                g.setCellText(1, c, r, QString::number((r * 7919) % rows));
    Module1::LimpaDesfazer();
}

grid::Color cor(int n) { return n % 2 ? 0x00FFFF : 0xFF00FF; }

void preenchimento(int n)
{
    Module1::AplicaFormatoEmBlocos(3000, 57, true, [n](grid::Spread &g) { g.SetBackColor(cor(n)); });
    ativo().SetSheet(1);
    Module1::LimpaDesfazer();
}

void Ours_FillBlock(benchmark::State &state)
{
    folha(100, 10000, false);
    int n = 0;
    for (auto _ : state) {
        ativo().SetSelection(1, 1, 100, 10000);
        preenchimento(n++);
    }
}

void Floor_BackColorLoop(benchmark::State &state)
{
    folha(100, 10000, false);
    grid::Spread &g = ativo();
    int n = 0;
    for (auto _ : state) {
        const grid::Color k = cor(n++);
        g.SetSheet(1);
        for (int c = 1; c <= 100; ++c) {
            g.SetCol(c);
            for (int r = 1; r <= 10000; ++r) {
                g.SetRow(r);
                g.SetBackColor(k);
            }
        }
    }
}

void colunasInteiras(benchmark::State &state, int rows)
{
    folha(20, rows, false);
    int n = 0;
    for (auto _ : state) {
        ativo().SetSelection(3, -1, 12, -1);
        preenchimento(n++);
    }
}
void Ours_FillColumns1M(benchmark::State &state) { colunasInteiras(state, 1000000); }
void Ours_FillColumns1K(benchmark::State &state) { colunasInteiras(state, 1000); }

void Ours_Sort(benchmark::State &state)
{
    int n = 0;
    for (auto _ : state) {
        state.PauseTiming();
        folha(1, 1000000, true);
        ativo().SetActiveCell(1, 1);
        state.ResumeTiming();
        g_janela->SelecionouMdiOpcao(n++ % 2 ? 56 : 57);
    }
}

void Floor_Sort(benchmark::State &state)
{
    int n = 0;
    for (auto _ : state) {
        state.PauseTiming();
        folha(1, 1000000, true);
        state.ResumeTiming();
        grid::Spread &g = ativo();
        g.SetSortKey(1, 1);
        g.SetSortKeyOrder(1, n++ % 2 ? 1 : 2);
        benchmark::DoNotOptimize(g.ReadBlock(1, 1, g.MaxCols(), g.MaxRows()));
        g.Sort(1, 1, g.MaxCols(), g.MaxRows(), 0);
        benchmark::DoNotOptimize(g.ReadBlock(1, 1, g.MaxCols(), g.MaxRows()));
    }
}

void Ours_InsertRows(benchmark::State &state)
{
    for (auto _ : state) {
        state.PauseTiming();
        folha(100, 10000, true);
        ativo().SetSelection(1, 5000, 1, 5009);
        ativo().SetActiveCell(1, 5000);
        state.ResumeTiming();
        g_janela->SelecionouMdiOpcao(61);
    }
}

void Floor_InsertRows(benchmark::State &state)
{
    for (auto _ : state) {
        state.PauseTiming();
        folha(100, 10000, true);
        state.ResumeTiming();
        grid::Spread &g = ativo();
        benchmark::DoNotOptimize(g.ReadBlock(1, 1, g.MaxCols(), g.MaxRows()));
        g.SetMaxRows(g.MaxRows() + 10);
        g.InsertRows(5000, 10);
        benchmark::DoNotOptimize(g.ReadBlock(1, 1, g.MaxCols(), g.MaxRows()));
    }
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    QTemporaryDir pasta;
    // Every confirmation answered Sim.
    Module1::RespostaAutomatica = [](qint32, const QString &) -> qint16 { return 6; };
    workspace::Ambiente a;
    a.pastaPrograma = pasta.path();
    a.pastaDados = pasta.path();
    a.linhaComando = QStringLiteral("sem arquivo");
    auto janela = std::make_unique<workspace::MDISistema>(a);
    janela->show();
    janela->MDIForm_Activate();
    QApplication::processEvents();
    g_janela = janela.get();

    // The whole-column fills take milliseconds: more iterations to steady them.
    auto registra = [](const char *nome, void (*f)(benchmark::State &), int vezes = 2) {
        benchmark::RegisterBenchmark(nome, f)->Unit(benchmark::kMillisecond)->Iterations(vezes);
    };
    registra("Ours_FillBlock", Ours_FillBlock);
    registra("Floor_BackColorLoop", Floor_BackColorLoop);
    registra("Ours_FillColumns1M", Ours_FillColumns1M, 30);
    registra("Ours_FillColumns1K", Ours_FillColumns1K, 30);
    registra("Ours_Sort", Ours_Sort);
    registra("Floor_Sort", Floor_Sort);
    registra("Ours_InsertRows", Ours_InsertRows);
    registra("Floor_InsertRows", Floor_InsertRows);
    benchmark::Initialize(&argc, argv);
    Collect reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    auto ratio = [&](const char *nome, const std::string &nosso, const std::string &piso, int vezes = 2) {
        const std::string n = "/iterations:" + std::to_string(vezes);
        benchsupport::printRatio(reporter.seconds, nome, nosso + n, piso + n);
    };
    ratio("fill_block_vs_backcolor_loop", "Ours_FillBlock", "Floor_BackColorLoop");
    ratio("fill_columns_1m_rows_vs_1k_rows", "Ours_FillColumns1M", "Ours_FillColumns1K", 30);
    ratio("sort_vs_grid_sort_and_undo_reads", "Ours_Sort", "Floor_Sort");
    ratio("insert_rows_vs_grid_insertrows_and_undo_reads", "Ours_InsertRows", "Floor_InsertRows");
    Module1::Encerrando = true;
    janela->hide();
    janela.reset();
    Module1::RespostaAutomatica = nullptr;
    return 0;
}
