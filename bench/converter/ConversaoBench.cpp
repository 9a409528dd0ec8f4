// A whole conversion of one source (step 4 headless: the payroll databases and every slot
// opened, the templates copied and opened, the converters, the closing, the compaction and the
// placing of the results) against the floor of that work: plain SQLite copying the same payroll
// rows into new files. Prints "ratio: conversao VALUE" (ours over plain SQLite).
#include "converter/Demonstracao.h"
#include "support/Collect.h"
#include "workflow/Conversao.h"
#include "workflow/Publicas.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdio>

namespace {

constexpr int LinhasPorTabela = 200;

struct Instalacao {
    QTemporaryDir dir;
    demonstracao::Instalacao caminhos;
    Instalacao() { caminhos = demonstracao::escreve(dir.path(), LinhasPorTabela); }
};

Instalacao &instalacao()
{
    static Instalacao i;
    return i;
}

void BM_Conversao_Ours(benchmark::State &state)
{
    Instalacao &inst = instalacao();
    Publicas::IniciaPublicas();
    workflow::Etapas etapas{};
    workflow::SelecionaFonte(etapas, inst.caminhos.etapa1);
    workflow::SelecionaQoRH(etapas, inst.caminhos.etapa2);
    etapas[3] = true; // the worksheet as its template left it
    for (auto _ : state) {
        etapas[4] = false;
        workflow::Processa(etapas);
        if (!etapas[4]) state.SkipWithError("the run did not complete");
    }
}

void BM_Conversao_Sqlite(benchmark::State &state)
{
    Instalacao &inst = instalacao();
    const QString folha = QDir(inst.dir.path()).filePath("Folha");
    const QStringList fontes = {folha + "/Geral/GeralDBE.Mdb", folha + "/Lirvo/Basico/LirvoDBE.Mdb",
                                folha + "/Lirvo/Fonte001/LirvoGER.Mdb", folha + "/Lirvo/Fonte001/LirvoFUN.Mdb",
                                folha + "/Lirvo/Fonte001/LirvoLAN.Mdb"};
    const QString destino = QDir(inst.dir.path()).filePath("copia.sqlite");
    for (auto _ : state) {
        for (const QString &fonte : fontes) {
            QFile::remove(destino);
            sqlite3 *db = nullptr;
            sqlite3_open(destino.toUtf8().constData(), &db);
            sqlite3_exec(db, ("ATTACH '" + fonte.toUtf8() + "' AS f").constData(), nullptr, nullptr, nullptr);
            sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
            sqlite3_stmt *st = nullptr;
            sqlite3_prepare_v2(db, "SELECT name FROM f.sqlite_master WHERE type='table'", -1, &st, nullptr);
            QStringList tabelas;
            while (sqlite3_step(st) == SQLITE_ROW)
                tabelas << QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st, 0)));
            sqlite3_finalize(st);
            for (const QString &t : tabelas) {
                const QByteArray q = ("\"" + QString(t).replace('"', "\"\"") + "\"").toUtf8();
                sqlite3_exec(db, ("CREATE TABLE " + q + " AS SELECT * FROM f." + q).constData(), nullptr, nullptr, nullptr);
            }
            sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
            sqlite3_close(db);
        }
    }
}

BENCHMARK(BM_Conversao_Sqlite)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_Conversao_Ours)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchsupport::Collect reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    const auto ours = reporter.seconds.find("BM_Conversao_Ours/iterations:5");
    const auto plain = reporter.seconds.find("BM_Conversao_Sqlite/iterations:5");
    if (ours != reporter.seconds.end() && plain != reporter.seconds.end() && plain->second > 0)
        std::printf("ratio: conversao %.3f\n", ours->second / plain->second);
    return 0;
}
