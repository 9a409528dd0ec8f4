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
#include <benchmark/benchmark.h>
#include <cstdio>
#include <map>
#include <string>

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

// Ten whole columns of a sheet of `linhas` rows.
void Colunas(benchmark::State &state, int linhas, bool bordas)
{
    for (auto _ : state) {
        state.PauseTiming();
        grid::Spread g;
        prepara(g, 10, linhas);
        g.SetSelection(1, -1, 10, -1);
        state.ResumeTiming();
        if (bordas) {
            formatting::AjustesBorda a;
            a.modo = 0;
            a.estilo = 2;
            formatting::AplicaBordas(a);
        } else {
            formatting::AplicaTipo(moeda());
        }
    }
}

void TipoColunasMilhao(benchmark::State &s) { Colunas(s, 1000000, false); }
void TipoColunasMil(benchmark::State &s) { Colunas(s, 1000, false); }
void BordasColunasMilhao(benchmark::State &s) { Colunas(s, 1000000, true); }
void BordasColunasMil(benchmark::State &s) { Colunas(s, 1000, true); }

} // namespace

BENCHMARK(Ours_TipoMoeda)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(Ref_TipoMoeda)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(Ours_Bordas)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3);
BENCHMARK(Ref_Bordas)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3);
BENCHMARK(TipoColunasMilhao)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(TipoColunasMil)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BordasColunasMilhao)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BordasColunasMil)->Unit(benchmark::kMillisecond)->Iterations(1);

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchsupport::Medians rep;
    benchmark::RunSpecifiedBenchmarks(&rep);
    auto s = [&](const char *n) { return rep.seconds[n]; };
    std::printf("ratio: AplicaTipoMoeda1M %.3f\n", s("Ours_TipoMoeda") / s("Ref_TipoMoeda"));
    std::printf("ratio: AplicaBordas1M %.3f\n", s("Ours_Bordas") / s("Ref_Bordas"));
    std::printf("ratio: AplicaTipo10ColunasMilhaoSobreMil %.3f\n", s("TipoColunasMilhao") / s("TipoColunasMil"));
    std::printf("ratio: AplicaBordas10ColunasMilhaoSobreMil %.3f\n", s("BordasColunasMilhao") / s("BordasColunasMil"));
    return 0;
}
