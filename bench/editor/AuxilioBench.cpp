// Opening a help page: the viewer's ExibeTopico on the longest of the 37 pages (load, the page
// layout on every sheet, the history), against the grid's LoadFromFile of the same file.
// Prints "ratio: NAME VALUE" (ours over the reference, same run).
#include "accessories/Auxilio.h"
#include "accessories/IndiceAuxilio.h"
#include "grid/Spread.h"
#include "workspace/Module1.h"

#include "support/Collect.h"

#include <QApplication>
#include <QFileInfo>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <utility>

namespace {

int g_topico = 12;

void Ours_ExibeTopico(benchmark::State &state)
{
    accessories::Auxilio a;
    for (auto _ : state)
        a.ExibeTopico(0, g_topico);
}

void Reference_LoadFromFile(benchmark::State &state)
{
    grid::Spread g;
    const QString arquivo = accessories::ArquivoTopico(Module1::PastaPrograma, g_topico);
    for (auto _ : state)
        benchmark::DoNotOptimize(g.LoadFromFile(arquivo));
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    Module1::PastaPrograma = QStringLiteral(QORH_PROGRAMA_EDITOR);
    Module1::RespostaAutomatica = [](qint32, const QString &) -> qint16 { return 1; };
    qint64 maior = 0;
    for (int t = 1; t <= accessories::QtdTopicos; ++t) {
        const qint64 tamanho = QFileInfo(accessories::ArquivoTopico(Module1::PastaPrograma, t)).size();
        if (tamanho > maior) {
            maior = tamanho;
            g_topico = t;
        }
    }
    using Medida = void (*)(benchmark::State &);
    const std::pair<const char *, Medida> medidas[] = {{"Ours_ExibeTopico", Ours_ExibeTopico},
                                                       {"Reference_LoadFromFile", Reference_LoadFromFile}};
    for (const auto &[nome, f] : medidas)
        benchmark::RegisterBenchmark(nome, f)->Unit(benchmark::kMillisecond)->Iterations(1000);
    benchmark::Initialize(&argc, argv);
    benchsupport::Collect reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const double ours = reporter.seconds["Ours_ExibeTopico/iterations:1000"];
    const double ref = reporter.seconds["Reference_LoadFromFile/iterations:1000"];
    if (ref > 0)
        std::printf("ratio: auxilio_exibe_topico_vs_load %.3f\n", ours / ref);
    return 0;
}
