// The vacation and cost-distribution converters over 10,000 employees (two vesting periods and
// three cost shares each, into empty templates), against the floor of that work: plain SQLite
// doing the same lookups and writes through prepared statements in one transaction. Each side
// opens the databases it needs, converts, and commits and closes; the templates are restored
// between iterations, untimed. Prints "ratio: ferias VALUE" and "ratio: custos VALUE" (ours over
// plain SQLite).
#include "fixtures/Instalacao.h"
#include "fixtures/InstalacaoFeriasCustos.h"
#include "support/Collect.h"
#include "workflow/Conversao.h"
#include "workflow/Module1.h"
#include "workflow/Publicas.h"
#include "workflow/Tabelas.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdio>
#include <memory>

namespace {

using catalogo::Banco;

// The fixture holds 20,000 vacation rows and 30,000 cost rows at this size, since both grow in
// step with it.
constexpr int Funcionarios = 10000;

// The directory is declared before the two fixtures that live in it, so it is destroyed after them
// and its files outlast the objects that use them.
struct Instalacao {
    QTemporaryDir dir;
    std::unique_ptr<fixtures::InstalacaoFolha> folha;
    std::unique_ptr<fixtures::InstalacaoRH> rh;
    Instalacao()
    {
        folha = std::make_unique<fixtures::InstalacaoFolha>(dir.filePath("Folha"), 1);
        rh = std::make_unique<fixtures::InstalacaoRH>(dir.filePath("RH"));
        std::vector<fixtures::Campos> ferias, custos;
        // Each employee gets two vacation rows, the second passed through comGozo, and three cost
        // rows: 50 and 50 for 202401, then 100 for 202402, so the shares of each month add up to
        // 100.
        for (int c = 1; c <= Funcionarios; ++c) {
            ferias.push_back(fixtures::feriasFolha(c, QDate(2023, 1, 1)));
            ferias.push_back(fixtures::comGozo(fixtures::feriasFolha(c, QDate(2024, 1, 1)), 2, "6", QDate(2025, 6, 15),
                                               QDate(2025, 7, 1), 10));
            for (const char *centro : {"010101", "010102"})
                custos.push_back(fixtures::custoFolha(c, "202401", centro, 50));
            custos.push_back(fixtures::custoFolha(c, "202402", "010101", 100));
        }
        // These are the source table numbers that ours opens again through AbreTabelaOrigem; the
        // two places must agree.
        folha->adiciona(43, ferias);
        folha->adiciona(46, custos);
        // The untouched copies have to be taken here, before a benchmark writes to the templates,
        // because restaura treats them as the starting state. Only the two databases opened as
        // destinations are kept.
        for (Banco b : {Banco::DestFUN, Banco::DestLAN}) QFile::copy(rh->modelo(b), rh->modelo(b) + ".vazio");
    }
    void restaura() const
    {
        for (Banco b : {Banco::DestFUN, Banco::DestLAN}) {
            // QFile::copy does not overwrite an existing file, so without the removal the rows of
            // the previous iteration would stay and the lookups would find them.
            QFile::remove(rh->modelo(b));
            QFile::copy(rh->modelo(b) + ".vazio", rh->modelo(b));
        }
    }
};

// Built on the first call and shared by the four benchmarks. Each calls it ahead of its timing
// loop, so the building of the rows is not measured.
Instalacao &instalacao()
{
    static Instalacao i;
    return i;
}

// Runs one converter per iteration. The database handles are set before the tables are opened on
// them, and opening and closing are inside the timed part, as they are for the plain side.
void ours(benchmark::State &state, void (*conversor)())
{
    Instalacao &inst = instalacao();
    Publicas::IniciaPublicas();
    for (auto _ : state) {
        state.PauseTiming();
        inst.restaura();
        state.ResumeTiming();
        workflow::HandleBanco(Banco::OrgFUN) = dao::OpenDatabase(inst.folha->caminho(Banco::OrgFUN), dao::OpenMode::Shared);
        for (Banco b : {Banco::DestFUN, Banco::DestLAN})
            workflow::HandleBanco(b) = dao::OpenDatabase(inst.rh->modelo(b), dao::OpenMode::Exclusive);
        // Both converters run with all five tables open, whichever of them they use. Source and
        // destination numbers are separate series: 46 stands in both lists.
        for (int s : {43, 46}) workflow::AbreTabelaOrigem(qint16(s), "x");
        for (int s : {36, 42, 46}) workflow::AbreTabelaDestino(qint16(s), "x");
        conversor();
        workflow::FechaTudo();
    }
    // Checked once after the last iteration, so that a run that failed to write rows is reported
    // as an error and not as a fast time.
    if (!workflow::FalhasGravacao().empty()) state.SkipWithError("rows not written");
}

void BM_Ferias_Ours(benchmark::State &state) { ours(state, Module1::ConverteFerias); }
void BM_Custos_Ours(benchmark::State &state) { ours(state, Module1::ConverteCustos); }

// The plain-SQLite floor: one connection with the three files attached.
struct Sqlite {
    sqlite3 *db = nullptr;
    explicit Sqlite(const Instalacao &inst)
    {
        // The opened destination is "main", the source is "f" and the second destination is "l";
        // the statements of both plain benchmarks rely on these names. The single transaction
        // covers all three files.
        sqlite3_open(inst.rh->modelo(Banco::DestFUN).toUtf8().constData(), &db);
        exec("ATTACH '" + inst.folha->caminho(Banco::OrgFUN).toUtf8() + "' AS f");
        exec("ATTACH '" + inst.rh->modelo(Banco::DestLAN).toUtf8() + "' AS l");
        exec("BEGIN");
    }
    // Runs at the end of each iteration's body, so the commit and the closing are timed.
    // Statements must be finalized by then: sqlite3_close refuses to close a connection that still
    // has some.
    ~Sqlite()
    {
        exec("COMMIT");
        sqlite3_close(db);
    }
    void exec(const QByteArray &sql) const { sqlite3_exec(db, sql.constData(), nullptr, nullptr, nullptr); }
    // The caller owns the statement and must finalize it; it is null if the SQL does not compile.
    sqlite3_stmt *prepara(const QString &sql) const
    {
        sqlite3_stmt *st = nullptr;
        sqlite3_prepare_v2(db, sql.toUtf8().constData(), -1, &st, nullptr);
        return st;
    }
};

// campo(2, "DtGi") gives "P2DtGi" with its double quotes, ready to stand in the SQL.
QString campo(int n, const char *nome) { return QStringLiteral("\"P%1%2\"").arg(n).arg(QLatin1String(nome)); }

void BM_Ferias_Sqlite(benchmark::State &state)
{
    Instalacao &inst = instalacao();
    // Every field of a period as the converter writes it, in order, from the source row.
    QStringList campos{"\"Código\"", "\"PaqIni\"", "\"PaqFim\"", "\"DtPrev\"", "\"DtVenc\"", "\"DtLmte\"",
                       "\"MedIni\"", "\"MedFim\"", "\"DiaAfa\"", "\"DiaFal\"", "\"DiaPro\""};
    // Seven fields for each of three portions, after the eleven above, make 32 columns.
    for (int p = 1; p <= 3; ++p)
        for (const char *c : {"Tipo", "DdGz", "DdAb", "DtPg", "DtGi", "DtGf", "DtRt"}) campos << campo(p, c);
    // Assignments and placeholders follow the order of the fields, so one binding loop serves both
    // the UPDATE and the INSERT. The texts are built outside the timing loop.
    QStringList atribuicoes, marcas;
    for (const QString &c : campos) {
        atribuicoes << c + "=?";
        marcas << "?";
    }
    for (auto _ : state) {
        state.PauseTiming();
        inst.restaura();
        state.ResumeTiming();
        Sqlite s(inst);
        sqlite3_stmt *origem = s.prepara("SELECT " + campos.join(',') + " FROM f.\"Férias\" WHERE \"Código\">0 "
                                         "ORDER BY \"Código\",\"PaqIni\"");
        sqlite3_stmt *busca = s.prepara("SELECT rowid FROM main.\"Férias\" WHERE \"Código\"=? AND \"PaqIni\"=?");
        sqlite3_stmt *edita = s.prepara("UPDATE main.\"Férias\" SET " + atribuicoes.join(',') + ",\"MesPro\"=0 WHERE rowid=?");
        sqlite3_stmt *novo = s.prepara("INSERT INTO main.\"Férias\" (" + campos.join(',') + ",\"MesPro\",\"Reservado\") VALUES (" +
                                       marcas.join(',') + ",0,'')");
        sqlite3_stmt *apaga = s.prepara("DELETE FROM l.\"LançaFérias\" WHERE \"Código\"=? AND \"PaqIni\"=?");
        sqlite3_stmt *rele = s.prepara("SELECT \"P1DtPg\",\"P1DtGi\",\"P1DtGf\",\"P2DtPg\",\"P2DtGi\",\"P2DtGf\",\"P3DtPg\","
                                       "\"P3DtGi\",\"P3DtGf\" FROM main.\"Férias\" WHERE \"Código\"=? AND \"PaqIni\"=?");
        sqlite3_stmt *marca = s.prepara("INSERT INTO l.\"LançaFérias\" (\"Código\",\"PaqIni\",\"Flag\",\"AnoMês\",\"Item\",\"linha\","
                                        "\"Unidade\",\"inIrrf\",\"inInss\",\"inFgts\",\"Quantidade\",\"Referência\") "
                                        "VALUES (?,?,?,?,0,0,'',0,0,0,0,0)");
        while (sqlite3_step(origem) == SQLITE_ROW) {
            // The key is read by position, so the code and PaqIni must stay the first two fields
            // of the list.
            const qint64 codigo = sqlite3_column_int64(origem, 0), paqIni = sqlite3_column_int64(origem, 1);
            sqlite3_bind_int64(busca, 1, codigo);
            sqlite3_bind_int64(busca, 2, paqIni);
            const bool existe = sqlite3_step(busca) == SQLITE_ROW;
            // The rowid is read before the reset, after which the row's columns are no longer
            // available.
            const qint64 rowid = existe ? sqlite3_column_int64(busca, 0) : 0;
            sqlite3_reset(busca);
            sqlite3_stmt *grava = existe ? edita : novo;
            for (int i = 0; i < int(campos.size()); ++i) sqlite3_bind_value(grava, i + 1, sqlite3_column_value(origem, i));
            // Only the UPDATE has this parameter, the 33rd, after the 32 fields.
            if (existe) sqlite3_bind_int64(grava, int(campos.size()) + 1, rowid);
            sqlite3_step(grava);
            sqlite3_reset(grava);
            for (sqlite3_stmt *st : {apaga, rele}) {
                sqlite3_bind_int64(st, 1, codigo);
                sqlite3_bind_int64(st, 2, paqIni);
            }
            // Earlier marks of the same period go first, so converting a period again would not
            // leave them beside the new ones.
            sqlite3_step(apaga);
            sqlite3_reset(apaga);
            // The dates are read back from the destination row just written; the same connection
            // sees it before the commit.
            if (sqlite3_step(rele) == SQLITE_ROW)
                for (int p = 0; p < 3; ++p) {
                    bool completo = true;
                    // A portion gets a mark only if its three dates are all filled; portion p
                    // takes columns p*3 to p*3+2.
                    for (int i = 0; i < 3; ++i) completo = completo && sqlite3_column_int64(rele, p * 3 + i) != Publicas::DataVazia;
                    if (!completo) continue;
                    const QByteArray mes = Publicas::DataParaTexto(qint32(sqlite3_column_int64(rele, p * 3))).toUtf8();
                    sqlite3_bind_int64(marca, 1, codigo);
                    sqlite3_bind_int64(marca, 2, paqIni);
                    // Gives 19, 29 and 39 for the first, second and third portions.
                    sqlite3_bind_int(marca, 3, p * 10 + 19);
                    // Year and month are cut out by position: "15/06/2025" becomes "202506", six
                    // bytes. SQLITE_TRANSIENT makes SQLite copy the text, as the temporary is gone
                    // before the step.
                    sqlite3_bind_text(marca, 4, (mes.mid(6, 4) + mes.mid(3, 2)).constData(), 6, SQLITE_TRANSIENT);
                    sqlite3_step(marca);
                    sqlite3_reset(marca);
                }
            // Needed even when no row came or no portion was complete: SQLite rejects new bindings
            // on a statement that has been stepped and not reset.
            sqlite3_reset(rele);
        }
        for (sqlite3_stmt *st : {origem, busca, edita, novo, apaga, rele, marca}) sqlite3_finalize(st);
    }
}

// Follows the vacation floor's pattern of lookup, then update or insert, with a key of three
// columns and no marks to write.
void BM_Custos_Sqlite(benchmark::State &state)
{
    Instalacao &inst = instalacao();
    for (auto _ : state) {
        state.PauseTiming();
        inst.restaura();
        state.ResumeTiming();
        Sqlite s(inst);
        sqlite3_stmt *origem = s.prepara("SELECT \"Código\",\"AnoMês\",\"Centro\",\"PercDis\" FROM f.\"Custos\" "
                                         "WHERE \"Código\">0 ORDER BY \"Código\",\"AnoMês\",\"Centro\"");
        sqlite3_stmt *busca = s.prepara("SELECT rowid FROM main.\"Custos\" WHERE \"Código\"=? AND \"AnoMês\"=? AND \"Centro\"=?");
        // The key columns are set again to the values they already have, which lets the first four
        // bindings match those of the INSERT.
        sqlite3_stmt *edita = s.prepara("UPDATE main.\"Custos\" SET \"Código\"=?,\"AnoMês\"=?,\"Centro\"=?,\"PercDis\"=? WHERE rowid=?");
        sqlite3_stmt *novo = s.prepara("INSERT INTO main.\"Custos\" (\"Código\",\"AnoMês\",\"Centro\",\"PercDis\") VALUES (?,?,?,?)");
        while (sqlite3_step(origem) == SQLITE_ROW) {
            // The first three source columns are the key, in the order of the lookup's
            // placeholders; the same columns plus the percentage are then bound for the write.
            for (int i = 0; i < 3; ++i) sqlite3_bind_value(busca, i + 1, sqlite3_column_value(origem, i));
            const bool existe = sqlite3_step(busca) == SQLITE_ROW;
            const qint64 rowid = existe ? sqlite3_column_int64(busca, 0) : 0;
            sqlite3_reset(busca);
            sqlite3_stmt *grava = existe ? edita : novo;
            for (int i = 0; i < 4; ++i) sqlite3_bind_value(grava, i + 1, sqlite3_column_value(origem, i));
            if (existe) sqlite3_bind_int64(grava, 5, rowid);
            sqlite3_step(grava);
            sqlite3_reset(grava);
        }
        for (sqlite3_stmt *st : {origem, busca, edita, novo}) sqlite3_finalize(st);
    }
}

// The iteration count becomes part of each benchmark's name, so changing it here means changing
// the "/iterations:3" names that main looks up.
BENCHMARK(BM_Ferias_Sqlite)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_Ferias_Ours)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_Custos_Sqlite)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_Custos_Ours)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchsupport::Collect reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    // The lowercased name is the label of the printed ratio, while the name as written selects the
    // pair: "Ferias" compares BM_Ferias_Ours with BM_Ferias_Sqlite under "ferias".
    for (const char *nome : {"Ferias", "Custos"})
        benchsupport::printRatio(reporter.seconds, QByteArray(nome).toLower().toStdString(),
                                 std::string("BM_") + nome + "_Ours/iterations:3",
                                 std::string("BM_") + nome + "_Sqlite/iterations:3");
    return 0;
}
