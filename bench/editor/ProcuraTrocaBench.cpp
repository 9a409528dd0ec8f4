// Find and replace at the size of a large sheet: replace all over a million cells of which one
// in ten matches, against a plain loop that reads every cell's text and writes the replaced
// ones through the grid; find next down a column of a million rows, against the grid's own
// column search alone. Prints "ratio: NAME VALUE" lines (ours over the reference, same run).
#include "formatting/Busca.h"
#include "grid/Spread.h"
#include "workspace/Module1.h"
#include "support/Collect.h"

#include <QApplication>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <map>
#include <string>
#include <utility>

namespace {

constexpr int Colunas = 10, Linhas = 100000;  // one million cells
constexpr int LinhasColuna = 1000000;

// Every cell a short text; one in ten also holds the word searched for: spread over every
// column and row (the undo level then covers the whole sheet), or all of them in one column.
grid::Workbook livroTroca(bool espalhadas)
{
    grid::Spread g;
    g.SetMaxCols(Colunas);
    g.SetMaxRows(Linhas);
    for (int c = 1; c <= Colunas; ++c)
        for (int r = 1; r <= Linhas; ++r) {
            g.SetCol(c);
            g.SetRow(r);
            const bool alvo = espalhadas ? r % 10 == c % 10 : c == 1;
            g.SetText(alvo ? QStringLiteral("conta %1 Alvo").arg(r) : QStringLiteral("conta %1").arg(r));
        }
    return g.workbook();
}

// One column of a million rows; the only match near its end.
grid::Workbook livroColuna()
{
    grid::Spread g;
    g.SetMaxCols(1);
    g.SetMaxRows(LinhasColuna);
    g.SetCol(1);
    for (int r = 1; r <= LinhasColuna; ++r) {
        g.SetRow(r);
        g.SetText(r == LinhasColuna - 10 ? QStringLiteral("linha alvo") : QStringLiteral("linha %1").arg(r));
    }
    return g.workbook();
}

const grid::Workbook *g_espalhadas = nullptr;
const grid::Workbook *g_numaColuna = nullptr;
const grid::Workbook *g_coluna = nullptr;

void Ours_SubstituiTudo(benchmark::State &state, const grid::Workbook *const *livro)
{
    grid::Spread g;
    for (auto _ : state) {
        state.PauseTiming();
        g.setWorkbook(**livro);
        Module1::LimpaDesfazer(1);
        Module1::SpreadAtivo = &g;
        Module1::TextoLocalizar = QStringLiteral("alvo");
        Module1::TextoSubstituir = QStringLiteral("novo");
        formatting::Busca b;
        state.ResumeTiming();
        const formatting::ResultadoSubstituicao r = b.SubstituiTudo();
        benchmark::DoNotOptimize(r.substituicoes);
        if (r.substituicoes != Colunas * Linhas / 10)
            state.SkipWithError("wrong count");
    }
    Module1::SpreadAtivo = nullptr;
    Module1::LimpaDesfazer(1);
}

// The reference: every cell's text read, the matching ones replaced and written back.
void Reference_LoopEveryCell(benchmark::State &state, const grid::Workbook *const *livro)
{
    grid::Spread g;
    const QString procura = QStringLiteral("alvo"), troca = QStringLiteral("novo");
    for (auto _ : state) {
        state.PauseTiming();
        g.setWorkbook(**livro);
        state.ResumeTiming();
        int n = 0;
        for (int c = 1; c <= Colunas; ++c)
            for (int r = 1; r <= Linhas; ++r) {
                QString t = g.GetText(c, r);
                if (!t.contains(procura, Qt::CaseInsensitive))
                    continue;
                t.replace(procura, troca, Qt::CaseInsensitive);
                g.SetCol(c);
                g.SetRow(r);
                g.SetText(t);
                ++n;
            }
        benchmark::DoNotOptimize(n);
    }
}

// What the undo level alone costs there: the changed cells before and after.
void Part_UndoLevel(benchmark::State &state)
{
    grid::Spread g;
    Module1::Celulas celulas;
    for (int c = 1; c <= Colunas; ++c)
        for (int r = 1; r <= Linhas; ++r)
            if (r % 10 == c % 10)
                celulas.emplace_back(c, r);
    for (auto _ : state) {
        state.PauseTiming();
        g.setWorkbook(*g_espalhadas);
        Module1::LimpaDesfazer(1);
        Module1::SpreadAtivo = &g;
        state.ResumeTiming();
        Module1::GravaDesfazerCelulas(celulas, true, 0);
        Module1::GravaDesfazerCelulas(celulas, false, 0);
    }
    Module1::SpreadAtivo = nullptr;
    Module1::LimpaDesfazer(1);
}

void Ours_LocalizaProximo(benchmark::State &state)
{
    grid::Spread g;
    g.setWorkbook(*g_coluna);
    Module1::SpreadAtivo = &g;
    Module1::TextoLocalizar = QStringLiteral("alvo");
    formatting::Busca b;
    b.alcance = formatting::Alcance::Coluna;
    for (auto _ : state) {
        b.doTopo = true;
        if (!b.LocalizaProximo())
            state.SkipWithError("not found");
        b.TerminaDestaque();
    }
    Module1::SpreadAtivo = nullptr;
}

void Reference_SearchCol(benchmark::State &state)
{
    grid::Spread g;
    g.setWorkbook(*g_coluna);
    const QString procura = QStringLiteral("alvo");
    for (auto _ : state)
        benchmark::DoNotOptimize(g.SearchCol(1, 0, -1, procura, 2));
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    // No box: every message is answered Ok.
    Module1::RespostaAutomatica = [](qint32, const QString &) -> qint16 { return 1; };
    const grid::Workbook espalhadas = livroTroca(true);
    const grid::Workbook numaColuna = livroTroca(false);
    const grid::Workbook coluna = livroColuna();
    g_espalhadas = &espalhadas;
    g_numaColuna = &numaColuna;
    g_coluna = &coluna;
    for (const auto &[nome, livro] : {std::pair{"Espalhadas", &g_espalhadas}, std::pair{"NumaColuna", &g_numaColuna}}) {
        benchmark::RegisterBenchmark((std::string("Ours_SubstituiTudo_") + nome).c_str(), Ours_SubstituiTudo, livro)
            ->Unit(benchmark::kMillisecond)
            ->Iterations(3)
            ->Repetitions(5)
            ->ReportAggregatesOnly(true);
        benchmark::RegisterBenchmark((std::string("Reference_LoopEveryCell_") + nome).c_str(), Reference_LoopEveryCell,
                                     livro)
            ->Unit(benchmark::kMillisecond)
            ->Iterations(3)
            ->Repetitions(5)
            ->ReportAggregatesOnly(true);
    }
    benchmark::RegisterBenchmark("Part_UndoLevel", Part_UndoLevel)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(3)
        ->Repetitions(5)
        ->ReportAggregatesOnly(true);
    using Corpo = void (*)(benchmark::State &);
    for (const auto &[nome, f] : {std::pair<const char *, Corpo>{"Ours_LocalizaProximo", Ours_LocalizaProximo},
                                  std::pair<const char *, Corpo>{"Reference_SearchCol", Reference_SearchCol}})
        benchmark::RegisterBenchmark(nome, f)
            ->Unit(benchmark::kMillisecond)
            ->Iterations(10)
            ->Repetitions(7)
            ->ReportAggregatesOnly(true);
    benchmark::Initialize(&argc, argv);
    benchsupport::Medians reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    auto ratio = [&](const char *name, const char *ours, const char *ref) {
        benchsupport::printRatio(reporter.seconds, name, ours, ref);
    };
    ratio("replace_all_1m_cells_spread_vs_plain_loop", "Ours_SubstituiTudo_Espalhadas",
          "Reference_LoopEveryCell_Espalhadas");
    ratio("replace_all_1m_cells_one_column_vs_plain_loop", "Ours_SubstituiTudo_NumaColuna",
          "Reference_LoopEveryCell_NumaColuna");
    // The same less its undo level: what the search and the writes cost against the loop.
    if (reporter.seconds.count("Part_UndoLevel"))
        std::printf("ratio: replace_all_1m_cells_spread_less_undo_level_vs_plain_loop %.2f\n",
                    (reporter.seconds["Ours_SubstituiTudo_Espalhadas"] -
                     reporter.seconds["Part_UndoLevel"]) /
                        reporter.seconds["Reference_LoopEveryCell_Espalhadas"]);
    ratio("find_next_1m_rows_vs_searchcol", "Ours_LocalizaProximo", "Reference_SearchCol");
    return 0;
}
