// The cell type and borders applies at the size of a large sheet: currency over a block of a
// million cells (1,000 columns x 1,000 rows) and borders on every cell of the same block, each
// against a plain loop that sets the same properties cell by cell through the grid; and the
// same applies over 10 whole columns of a 1,000,000-row sheet against 10 whole columns of a
// 1,000-row sheet. Prints "ratio: NAME VALUE" lines (ours over the reference, same run).
#include "formatting/Borda.h"
#include "formatting/TipoCelula.h"
#include "grid/Spread.h"
#include "workspace/Desfazer.h"
#include "workspace/Module1.h"
#include "support/Collect.h"

#include <QApplication>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace {

constexpr int Lado = 1000;  // a block of Lado x Lado cells

void prepara(grid::Spread &g, int cols, int rows)
{
    g.SetMaxCols(cols);
    g.SetMaxRows(rows);
    Module1::SpreadAtivo = &g;
    Module1::FormAtivo = nullptr;
    Module1::PastaAtiva = 1;
    Module1::BloqueioEdicao = false;
    Module1::LimpaDesfazer(1);
}

formatting::AjustesTipo moeda()
{
    formatting::AjustesTipo a;
    a.pagina = formatting::PaginaMoeda;
    return a;
}

// What the currency page writes, set cell by cell with the grid's own calls.
void lacoMoeda(grid::Spread &g, int c2, int r2)
{
    for (int c = 1; c <= c2; ++c) {
        g.SetCol(c);
        for (int r = 1; r <= r2; ++r) {
            g.SetRow(r);
            const int v = g.TypeVAlign();
            g.SetCellType(grid::CellTypeCurrency);
            g.SetTypeTextOrient(0);
            g.SetTypeCurrencyNegStyle(0);
            g.SetTypeCurrencyPosStyle(0);
            g.SetTypeCurrencyMin(-99999999.99);
            g.SetTypeCurrencyMax(99999999.99);
            g.SetTypeCurrencyDecPlaces(2);
            g.SetTypeCurrencyDecimal(QStringLiteral(","));
            g.SetTypeSpin(false);
            g.SetTypeSpinInc(1.1);
            g.SetTypeNegRed(true);
            g.SetTypeCurrencyLeadingZero(0);
            g.SetTypeEllipses(false);
            g.SetTypeCurrencyShowSymbol(false);
            g.SetTypeCurrencySymbol(QStringLiteral("R$"));
            g.SetTypeCurrencyShowSep(true);
            g.SetTypeCurrencySeparator(QStringLiteral("."));
            g.SetTypeVAlign(v);
        }
    }
}

void lacoBordas(grid::Spread &g, int c2, int r2)
{
    for (int c = 1; c <= c2; ++c) {
        g.SetCol(c);
        for (int r = 1; r <= r2; ++r) {
            g.SetRow(r);
            if (!g.Lock())
                g.SetBorder(c, r, c, r, grid::BorderAll, 0x0000FF, 1);
        }
    }
}

void Ours_TipoMoeda(benchmark::State &state)
{
    for (auto _ : state) {
        state.PauseTiming();
        grid::Spread g;
        prepara(g, Lado, Lado);
        g.SetSelection(1, 1, Lado, Lado);
        state.ResumeTiming();
        formatting::AplicaTipo(moeda());
    }
}

void Ref_TipoMoeda(benchmark::State &state)
{
    for (auto _ : state) {
        state.PauseTiming();
        grid::Spread g;
        prepara(g, Lado, Lado);
        state.ResumeTiming();
        lacoMoeda(g, Lado, Lado);
    }
}

void Ours_Bordas(benchmark::State &state)
{
    for (auto _ : state) {
        state.PauseTiming();
        grid::Spread g;
        prepara(g, Lado, Lado);
        g.SetSelection(1, 1, Lado, Lado);
        state.ResumeTiming();
        formatting::AjustesBorda a;
        a.modo = 0;
        a.lado = 0;
        a.estilo = 2;
        a.cor = 0x0000FF;
        formatting::AplicaBordas(a);
    }
}

void Ref_Bordas(benchmark::State &state)
{
    for (auto _ : state) {
        state.PauseTiming();
        grid::Spread g;
        prepara(g, Lado, Lado);
        state.ResumeTiming();
        lacoBordas(g, Lado, Lado);
    }
}

// One apply over ten whole columns of a sheet of `linhas` rows, the first thousand of them
// holding numbers whatever the sheet's size: through line formats the rows past them do not
// count. Gives the apply's seconds.
double colunas(int linhas, bool bordas)
{
    grid::Spread g;
    prepara(g, 10, linhas);
    for (int c = 1; c <= 10; ++c)
        for (int r = 1; r <= 1000; ++r)
            g.setCellText(1, c, r, QString::number(r));
    g.SetSelection(1, -1, 10, -1);
    const auto inicio = std::chrono::steady_clock::now();
    if (bordas) {
        formatting::AjustesBorda a;
        a.modo = 0;
        a.estilo = 2;
        formatting::AplicaBordas(a);
    } else {
        formatting::AplicaTipo(moeda());
    }
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - inicio).count();
}

// Each iteration times the 1,000,000-row sheet and the 1,000-row one back to back, so that the
// load of the shared machine falls on both alike; the ratio is the median of the pairs' ratios.
std::map<std::string, std::vector<double>> razoes;

void Colunas(benchmark::State &state, bool bordas, const char *nome)
{
    for (auto _ : state)
        razoes[nome].push_back(colunas(1000000, bordas) / colunas(1000, bordas));
}

void TipoColunas(benchmark::State &s) { Colunas(s, false, "tipo"); }
void BordasColunas(benchmark::State &s) { Colunas(s, true, "bordas"); }

double mediana(std::vector<double> v)
{
    if (v.empty())
        return 0;
    std::nth_element(v.begin(), v.begin() + std::ptrdiff_t(v.size() / 2), v.end());
    return v[v.size() / 2];
}

} // namespace

BENCHMARK(Ours_TipoMoeda)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(Ref_TipoMoeda)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(Ours_Bordas)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3);
BENCHMARK(Ref_Bordas)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3);
BENCHMARK(TipoColunas)->Unit(benchmark::kMillisecond)->Iterations(41);
BENCHMARK(BordasColunas)->Unit(benchmark::kMillisecond)->Iterations(41);

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchsupport::Medians rep;
    benchmark::RunSpecifiedBenchmarks(&rep);
    auto s = [&](const char *n) { return rep.seconds[n]; };
    std::printf("ratio: AplicaTipoMoeda1M %.3f\n", s("Ours_TipoMoeda") / s("Ref_TipoMoeda"));
    std::printf("ratio: AplicaBordas1M %.3f\n", s("Ours_Bordas") / s("Ref_Bordas"));
    std::printf("ratio: AplicaTipo10ColunasMilhaoSobreMil %.3f\n", mediana(razoes["tipo"]));
    std::printf("ratio: AplicaBordas10ColunasMilhaoSobreMil %.3f\n", mediana(razoes["bordas"]));
    return 0;
}
