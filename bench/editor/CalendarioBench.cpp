// The calendar's insertion over a selection of a million cells (10 columns x 100,000 rows, every
// cell a plain cell that becomes a date cell), against a plain loop that gives each cell the same
// date-cell settings and day value through the grid. Ours adds the bulk loop: the undo level of
// the block before and after, the locked-cell test and the wait window's turn after each cell.
// Prints "ratio: NAME VALUE" (ours over the loop, medians of the same run).
#include "accessories/InsereData.h"
#include "base/Dates.h"
#include "grid/Spread.h"
#include "workspace/Module1.h"
#include "support/Collect.h"

#include <QApplication>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <map>
#include <string>

namespace {

constexpr int Colunas = 10, Linhas = 100000;
const QDate Dia(2026, 1, 5);

void folha(grid::Spread &g)
{
    g.SetMaxCols(Colunas);
    g.SetMaxRows(Linhas);
}

void Ours_InsereData(benchmark::State &state)
{
    for (auto _ : state) {
        state.PauseTiming();
        grid::Spread g;
        folha(g);
        g.SetSelection(1, 1, Colunas, Linhas);
        Module1::LimpaDesfazer(1);
        Module1::SpreadAtivo = &g;
        Module1::PastaAtiva = 1;
        state.ResumeTiming();
        accessories::InsereData(Dia);
        state.PauseTiming();
        if (g.GetValue(Colunas, Linhas) != base::dayNumber(Dia))
            state.SkipWithError("not written");
        Module1::SpreadAtivo = nullptr;
        Module1::LimpaDesfazer(1);
        state.ResumeTiming();
    }
}

void Reference_LoopEveryCell(benchmark::State &state)
{
    const double dia = base::dayNumber(Dia);
    for (auto _ : state) {
        state.PauseTiming();
        grid::Spread g;
        folha(g);
        state.ResumeTiming();
        for (int c = 1; c <= Colunas; ++c) {
            g.SetCol(c);
            for (int r = 1; r <= Linhas; ++r) {
                g.SetRow(r);
                g.SetCellType(0);
                g.SetTypeDateFormat(1);
                g.SetTypeTextOrient(0);
                g.SetTypeDateMin(QStringLiteral("19000101"));
                g.SetTypeDateMax(QStringLiteral("21001231"));
                g.SetTypeSpin(false);
                g.SetTypeDateCentury(true);
                g.SetTypeEllipses(false);
                g.SetTypeDateSeparator(47);
                g.SetValue(dia);
            }
        }
        benchmark::DoNotOptimize(g.GetValue(Colunas, Linhas));
    }
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    Module1::RespostaAutomatica = [](qint32, const QString &) -> qint16 { return 1; };
    using Corpo = void (*)(benchmark::State &);
    for (const auto &[nome, f] : {std::pair<const char *, Corpo>{"Ours_InsereData", Ours_InsereData},
                                  std::pair<const char *, Corpo>{"Reference_LoopEveryCell", Reference_LoopEveryCell}})
        benchmark::RegisterBenchmark(nome, f)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(5)->ReportAggregatesOnly(true);
    benchmark::Initialize(&argc, argv);
    benchsupport::Medians reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("ratio: calendario_insere_1M %.3f\n",
                reporter.seconds["Ours_InsereData"] / reporter.seconds["Reference_LoopEveryCell"]);
    return 0;
}
