// Bulk formatting over a block of a million cells (1,000 columns x 1,000 rows, a number in every
// cell, a text for the case change; some also over an empty block): the five cell-type pages, borders on every cell and on the
// outline, fill colour, font with its text colour, alignment, lock, the case change and the
// calendar's insert, each through the command as the user runs it (wait window, undo level,
// locked-cell test). The reference is LibreOffice Calc doing the same formatting of the same
// block through python3-uno (formatacao_lo.py: a running instance, only the formatting calls
// timed) when soffice and the bridge are there; otherwise an honest floor: one prepared format
// value written per cell into a plain array.
//
// Also the applies over 10 whole columns of a 1,000,000-row sheet against 10 whole columns of a
// 1,000-row sheet (through line formats the rows past the data do not count).
//
// Prints "ratio: NAME VALUE" lines (ours over the reference, medians of the same run); a
// formatting LibreOffice could not do prints "reference missing:" with its reason instead.
#include "accessories/InsereData.h"
#include "formatting/Borda.h"
#include "formatting/TipoCelula.h"
#include "grid/Spread.h"
#include "workspace/Desfazer.h"
#include "workspace/FormatosCelulas.h"
#include "workspace/Module1.h"
#include "workspace/TeclasPlanilha.h"
#include "support/Collect.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace {

constexpr int Lado = 1000; // a block of Lado x Lado cells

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

// What the block's cells hold before the formatting.
enum class Dados { Numeros, Textos, Nada };

// The block filled, as a user's data would be: numbers, or texts for the case change; or empty.
void enche(grid::Spread &g, Dados dados)
{
    prepara(g, Lado, Lado);
    g.SetSelection(1, 1, Lado, Lado);
    if (dados == Dados::Nada)
        return;
    const bool textos = dados == Dados::Textos;
    grid::Sheet &s = g.sheetForEdit(1);
    s.reserveCells(Lado, Lado);
    const grid::styles::Id estilo = grid::styles::defaultCell();
    for (int c = 1; c <= Lado; ++c)
        for (int r = 1; r <= Lado; ++r) {
            const int n = (r - 1) * Lado + c;
            if (textos) {
                const std::string t = "texto " + std::to_string(n);
                s.loadCell(c, r, estilo, grid::ContentKind::Text, 0, t.data(), int(t.size()));
            } else {
                s.loadCell(c, r, estilo, grid::ContentKind::Number, n, nullptr, 0);
            }
        }
}

formatting::AjustesTipo pagina(int p)
{
    formatting::AjustesTipo a;
    a.pagina = p;
    return a;
}

formatting::AjustesBorda borda(int modo)
{
    formatting::AjustesBorda a;
    a.modo = modo;
    a.lado = 0;
    a.estilo = 2;
    a.cor = 0x0000FF;
    return a;
}

struct Formatacao {
    std::string nome;
    Dados dados;
    std::function<void()> aplica;
    std::function<bool(grid::Spread &)> feita; // the last cell shows the change
};

const std::vector<Formatacao> &formatacoes()
{
    using grid::Spread;
    auto celula = [](Spread &g, auto &&le) {
        g.SetSheet(1);
        g.SetCol(Lado);
        g.SetRow(Lado);
        return le(g);
    };
    static std::vector<Formatacao> todas = {
        {"moeda", Dados::Numeros, [] { formatting::AplicaTipo(pagina(formatting::PaginaMoeda)); },
         [=](Spread &g) { return celula(g, [](Spread &m) { return m.CellType() == grid::CellTypeCurrency; }); }},
        {"numero", Dados::Numeros, [] { formatting::AplicaTipo(pagina(formatting::PaginaNumero)); },
         [=](Spread &g) { return celula(g, [](Spread &m) { return m.CellType() == grid::CellTypeNumber; }); }},
        {"data", Dados::Numeros, [] { formatting::AplicaTipo(pagina(formatting::PaginaData)); },
         [=](Spread &g) { return celula(g, [](Spread &m) { return m.CellType() == grid::CellTypeDate; }); }},
        {"texto", Dados::Numeros, [] { formatting::AplicaTipo(pagina(formatting::PaginaTexto)); },
         [=](Spread &g) { return celula(g, [](Spread &m) { return m.CellType() == grid::CellTypeEdit; }); }},
        {"estatico", Dados::Numeros, [] { formatting::AplicaTipo(pagina(formatting::PaginaEstatico)); },
         [=](Spread &g) { return celula(g, [](Spread &m) { return m.CellType() == grid::CellTypeStaticText; }); }},
        {"bordas", Dados::Numeros, [] { formatting::AplicaBordas(borda(0)); },
         [=](Spread &g) {
             grid::Color cor = 0;
             int estilo = 0;
             return g.GetBorder(Lado - 1, Lado - 1, grid::BorderTop, cor, estilo) && estilo == 1;
         }},
        {"contorno", Dados::Numeros, [] { formatting::AplicaBordas(borda(1)); },
         [=](Spread &g) {
             grid::Color cor = 0;
             int estilo = 0;
             return g.GetBorder(Lado, Lado, grid::BorderRight, cor, estilo) && estilo == 1;
         }},
        {"fundo", Dados::Numeros, [] { Module1::AplicaCor(0x00FFFF); },
         [=](Spread &g) { return celula(g, [](Spread &m) { return m.BackColor() == 0x00FFFF; }); }},
        {"fonte", Dados::Numeros,
         [] {
             Module1::RegistroFonte f;
             f.Nome = QStringLiteral("Liberation Serif");
             f.Tamanho = 12;
             f.Italico = f.Negrito = f.Sublinhado = f.Riscado = true;
             f.Cor = 0xFF0000;
             Module1::AplicaFonte(f);
         },
         [=](Spread &g) { return celula(g, [](Spread &m) { return m.ForeColor() == 0xFF0000 && m.FontItalic(); }); }},
        {"alinhamento", Dados::Numeros, [] { Module1::AlinhaCelulas(24); },
         [=](Spread &g) { return celula(g, [](Spread &m) { return m.TypeHAlign() == 2; }); }},
        {"bloqueio", Dados::Numeros, [] { Module1::BloqueiaCelulas(true); },
         [=](Spread &g) { return celula(g, [](Spread &m) { return m.Lock(); }); }},
        {"caixa", Dados::Textos,
         [] {
             int tecla = 107, shift = 2;
             Module1::TeclaPlanilha(tecla, shift, 1);
         },
         [=](Spread &g) { return g.GetText(Lado, Lado).startsWith(QStringLiteral("TEXTO")); }},
        {"calendario", Dados::Numeros, [] { accessories::InsereData(QDate(2026, 1, 5)); },
         [=](Spread &g) { return celula(g, [](Spread &m) { return m.CellType() == grid::CellTypeDate; }); }},
    };
    static const bool vazias = [] {
        // the same formattings of an empty block
        std::vector<Formatacao> mais;
        for (const Formatacao &f : todas)
            if (f.nome == "moeda" || f.nome == "bordas" || f.nome == "fundo" || f.nome == "fonte")
                mais.push_back({f.nome + "_vazio", Dados::Nada, f.aplica, f.feita});
        todas.insert(todas.end(), mais.begin(), mais.end());
        return true;
    }();
    (void)vazias;
    return todas;
}

void Ours(benchmark::State &state, const Formatacao &f)
{
    for (auto _ : state) {
        state.PauseTiming();
        auto g = std::make_unique<grid::Spread>();
        enche(*g, f.dados);
        state.ResumeTiming();
        f.aplica();
        state.PauseTiming();
        if (!f.feita(*g))
            state.SkipWithError("the block was not changed");
        Module1::LimpaDesfazer(1);
        Module1::SpreadAtivo = nullptr;
        g.reset();
        state.ResumeTiming();
    }
}

// The floor: a prepared format value written per cell into a plain array of the block's size.
void Floor(benchmark::State &state)
{
    std::vector<std::uint32_t> celulas(std::size_t(Lado) * Lado);
    std::uint32_t valor = 7;
    for (auto _ : state) {
        std::fill(celulas.begin(), celulas.end(), ++valor);
        benchmark::DoNotOptimize(celulas.data());
        benchmark::ClobberMemory();
    }
}

// LibreOffice's medians by formatting name, from formatacao_lo.py (empty when it cannot run),
// and why each formatting it could not measure has no time.
struct Referencia {
    std::map<std::string, double> tempos;
    std::map<std::string, std::string> faltam;
};

Referencia libreOffice()
{
    Referencia ref;
    std::map<std::string, double> &tempos = ref.tempos;
    // The bridge is a package of the system's Python (python3-uno), which another python3
    // first on the PATH may not see.
    QString python = QStringLiteral("/usr/bin/python3");
    if (!QFileInfo(python).isExecutable())
        python = QStandardPaths::findExecutable(QStringLiteral("python3"));
    // QORH_BENCH_SEM_LIBREOFFICE=1 leaves LibreOffice out (a profile of our side alone).
    if (QStandardPaths::findExecutable(QStringLiteral("soffice")).isEmpty() || python.isEmpty() ||
        qEnvironmentVariableIsSet("QORH_BENCH_SEM_LIBREOFFICE")) {
        std::printf("reference: soffice or python3 not found, the floor is the reference\n");
        return ref;
    }
    QTemporaryDir perfil;
    QProcess p;
    p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    p.start(python, {QStringLiteral(QORH_FORMATACAO_LO), perfil.path(), QString::number(Lado),
                                        QStringLiteral("3")});
    if (!p.waitForFinished(30 * 60 * 1000)) {
        p.kill();
        p.waitForFinished();
    }
    for (const QByteArray &linha : p.readAllStandardOutput().split('\n')) {
        std::printf("%s\n", linha.constData());
        const QList<QByteArray> campos = linha.trimmed().split(' ');
        if (campos.size() == 3 && campos[0] == "lo:")
            tempos[campos[1].toStdString()] = campos[2].toDouble();
        else if (campos.size() >= 2 && campos[0] == "lo-missing:")
            ref.faltam[campos[1].toStdString()] = linha.trimmed().mid(campos[0].size() + campos[1].size() + 2).toStdString();
    }
    if (tempos.empty())
        std::printf("reference: LibreOffice could not be driven, the floor is the reference\n");
    return ref;
}

formatting::AjustesTipo moeda()
{
    return pagina(formatting::PaginaMoeda);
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

double mediana(std::vector<double> v)
{
    if (v.empty())
        return 0;
    std::nth_element(v.begin(), v.begin() + std::ptrdiff_t(v.size() / 2), v.end());
    return v[v.size() / 2];
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    Module1::RespostaAutomatica = [](qint32, const QString &) -> qint16 { return 1; };
    benchmark::Initialize(&argc, argv);
    // LibreOffice first, on its own: the two do not share the machine's cores meanwhile.
    const Referencia lo = libreOffice();
    for (const Formatacao &f : formatacoes())
        benchmark::RegisterBenchmark(("Ours_" + f.nome).c_str(), [&f](benchmark::State &s) { Ours(s, f); })
            ->Unit(benchmark::kMillisecond)
            ->Iterations(1)
            ->Repetitions(3)
            ->ReportAggregatesOnly(true);
    benchmark::RegisterBenchmark("Floor_OneValuePerCell", Floor)->Unit(benchmark::kMillisecond)->Repetitions(3)->ReportAggregatesOnly(true);
    benchmark::RegisterBenchmark("TipoColunas", [](benchmark::State &s) { Colunas(s, false, "tipo"); })
        ->Unit(benchmark::kMillisecond)
        ->Iterations(41);
    benchmark::RegisterBenchmark("BordasColunas", [](benchmark::State &s) { Colunas(s, true, "bordas"); })
        ->Unit(benchmark::kMillisecond)
        ->Iterations(41);
    benchsupport::Medians rep;
    benchmark::RunSpecifiedBenchmarks(&rep);
    for (const Formatacao &f : formatacoes()) {
        const auto ours = rep.seconds.find("Ours_" + f.nome);
        if (ours == rep.seconds.end())
            continue;
        if (const auto ref = lo.tempos.find(f.nome); ref != lo.tempos.end() && ref->second > 0) {
            // the reporter's seconds are in the benchmark's unit (milliseconds)
            std::printf("ratio: formatacao_%s_vs_libreoffice %.3f\n", f.nome.c_str(), ours->second / 1000.0 / ref->second);
        } else if (lo.tempos.empty()) {
            benchsupport::printRatio(rep.seconds, "formatacao_" + f.nome + "_vs_floor", "Ours_" + f.nome,
                                     "Floor_OneValuePerCell");
        } else {
            const auto porque = lo.faltam.find(f.nome);
            std::printf("reference missing: formatacao_%s_vs_libreoffice (ours %.3f s; LibreOffice: %s)\n", f.nome.c_str(),
                        ours->second / 1000.0, porque != lo.faltam.end() ? porque->second.c_str() : "no time given");
        }
    }
    std::printf("ratio: AplicaTipo10ColunasMilhaoSobreMil %.3f\n", mediana(razoes["tipo"]));
    std::printf("ratio: AplicaBordas10ColunasMilhaoSobreMil %.3f\n", mediana(razoes["bordas"]));
    return 0;
}
