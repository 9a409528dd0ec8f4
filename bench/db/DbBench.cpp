// The table layer against plain SQLite prepared statements on the same rows, in the same run:
// AddNew+Update of a million rows in an exclusive database, Seek "=" on a two-field key, and
// a full MoveNext walk in key order. Prints "ratio: NAME VALUE" (ours over plain SQLite).
#include "db/Database.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdio>
#include <map>
#include <random>

namespace {

// Both sides of each comparison get identical data, because every row is computed from its number
// by codeOf, monthOf and itemOf. Before the benchmarks run, main sets the two shared paths and
// fills gData through plain SQLite; the seek and walk pairs only read that file, while the insert
// pair rebuilds files of its own in gDir. RatioReporter collects the times as the runs finish, and
// main then divides them pair by pair.
constexpr int kRows = 1000000;
constexpr int kSeeks = 200000;
QString gDir;
QString gData; // a database of kRows rows that the seek and walk benchmarks read

// Columns and key must agree with tableDef(): the seek and walk benchmarks open a file created
// with this text through the table layer, and find "FechaMensal", "PrimaryKey" and "Valor" there
// by name.
const char *kCreate =
    "CREATE TABLE \"FechaMensal\" (\"Código\" LONG NOT NULL, \"AnoMês\" TEXT(6) NOT NULL, \"Item\" SHORT NOT NULL, "
    "\"inIrrf\" BOOLEAN, \"inInss\" BOOLEAN, \"Referência\" DOUBLE, \"Valor\" DOUBLE, "
    "CONSTRAINT \"PrimaryKey\" PRIMARY KEY (\"Código\",\"AnoMês\",\"Item\"))";

// Row i: 10,000 employees, 10 months each, 10 items a month.
int codeOf(int i) { return i / 100 + 1; }
// The two-digit padding keeps text order equal to month order, so rows are generated in ascending
// key order. Row 12345 gives code 124, month "201905" and item 35; no two rows share all three, so
// the primary key holds.
QString monthOf(int i) { return QStringLiteral("2019%1").arg((i / 10) % 10 + 1, 2, 10, QLatin1Char('0')); }
short itemOf(int i) { return short(i % 10 * 7); }

dao::TableDef tableDef()
{
    using dao::DataType;
    dao::TableDef t;
    t.name = QStringLiteral("FechaMensal");
    t.fields = {dao::field("Código", DataType::Long),       dao::field("AnoMês", DataType::Text, 6),
                dao::field("Item", DataType::Integer),      dao::field("inIrrf", DataType::Boolean),
                dao::field("inInss", DataType::Boolean),    dao::field("Referência", DataType::Double),
                dao::field("Valor", DataType::Double)};
    dao::IndexDef pk;
    pk.name = QStringLiteral("PrimaryKey");
    pk.primary = pk.unique = true;
    // Zero-based positions in t.fields: Código, AnoMês, Item, in the key order of kCreate.
    pk.fields = {0, 1, 2};
    t.indexes = {pk};
    return t;
}

void check(int rc, sqlite3 *db)
{
    // Step reports success as DONE or ROW rather than OK, so all three pass. Anything else ends
    // the process, since a time taken from a failed run would mean nothing.
    if (rc != SQLITE_OK && rc != SQLITE_DONE && rc != SQLITE_ROW) {
        std::fprintf(stderr, "sqlite: %s\n", sqlite3_errmsg(db));
        std::abort();
    }
}

void plainInsert(const QString &path)
{
    // Each repetition uses the same path, and CREATE TABLE would fail on a file left by the one
    // before.
    QFile::remove(path);
    sqlite3 *db = nullptr;
    check(sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr), db);
    check(sqlite3_exec(db, "PRAGMA locking_mode=EXCLUSIVE", nullptr, nullptr, nullptr), db);
    // One transaction holds the table and all the rows; without it every INSERT would commit on
    // its own and the commits would dominate the time.
    check(sqlite3_exec(db, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), db);
    check(sqlite3_exec(db, kCreate, nullptr, nullptr, nullptr), db);
    sqlite3_stmt *st = nullptr;
    check(sqlite3_prepare_v2(db, "INSERT INTO \"FechaMensal\" (\"Código\",\"AnoMês\",\"Item\",\"inIrrf\",\"inInss\",\"Referência\",\"Valor\") VALUES (?,?,?,?,?,?,?)", -1, &st, nullptr), db);
    for (int i = 0; i < kRows; ++i) {
        const QByteArray month = monthOf(i).toUtf8();
        sqlite3_bind_int(st, 1, codeOf(i));
        sqlite3_bind_text(st, 2, month.constData(), int(month.size()), SQLITE_TRANSIENT);
        sqlite3_bind_int(st, 3, itemOf(i));
        sqlite3_bind_int(st, 4, i & 1);
        sqlite3_bind_int(st, 5, 0);
        sqlite3_bind_double(st, 6, 0.0);
        sqlite3_bind_double(st, 7, i * 0.5);
        check(sqlite3_step(st), db);
        // A stepped statement must be reset before its parameters can be bound again. The old
        // bindings survive the reset, but all seven are replaced on the next pass.
        sqlite3_reset(st);
    }
    // Finalized before the close, because sqlite3_close refuses a connection that still has
    // statements.
    sqlite3_finalize(st);
    check(sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr), db);
    sqlite3_close(db);
}

void oursInsert(const QString &path)
{
    QFile::remove(path);
    dao::Database db = dao::CreateDatabase(path);
    db.CreateTable(tableDef());
    dao::Recordset rs = db.OpenRecordset(QStringLiteral("FechaMensal"));
    // Built once outside the loop, so the timing covers the lookup of fields by name but not the
    // making of the names.
    const QString c = QStringLiteral("Código"), m = QStringLiteral("AnoMês"), it = QStringLiteral("Item"),
                  ir = QStringLiteral("inIrrf"), in = QStringLiteral("inInss"), rf = QStringLiteral("Referência"),
                  v = QStringLiteral("Valor");
    for (int i = 0; i < kRows; ++i) {
        rs.AddNew();
        rs.SetValue(c, codeOf(i));
        rs.SetValue(m, monthOf(i));
        rs.SetValue(it, itemOf(i));
        rs.SetValue(ir, bool(i & 1));
        rs.SetValue(in, false);
        rs.SetValue(rf, 0.0);
        rs.SetValue(v, i * 0.5);
        rs.Update();
    }
    // Closing is part of the measured work here, as COMMIT and sqlite3_close are in plainInsert.
    db.Close();
}

// Reads every column of the current row by its own type, as a hand-written reader would.
double readRow(sqlite3_stmt *st)
{
    // Column 0 is the rowid that the queries put before *, so table columns start at 1 and Valor
    // is 7. DoNotOptimize keeps the reads whose results are not used.
    benchmark::DoNotOptimize(sqlite3_column_int64(st, 0));
    benchmark::DoNotOptimize(sqlite3_column_int(st, 1));
    benchmark::DoNotOptimize(sqlite3_column_text(st, 2));
    benchmark::DoNotOptimize(sqlite3_column_bytes(st, 2));
    for (int c = 3; c <= 5; ++c) benchmark::DoNotOptimize(sqlite3_column_int(st, c));
    benchmark::DoNotOptimize(sqlite3_column_double(st, 6));
    return sqlite3_column_double(st, 7);
}

void BM_AddNewUpdate_Sqlite(benchmark::State &state)
{
    for (auto _ : state) plainInsert(gDir + "/plain.db");
}
void BM_AddNewUpdate_Ours(benchmark::State &state)
{
    for (auto _ : state) oursInsert(gDir + "/ours.Mdb");
}

std::vector<std::pair<int, QString>> seekKeys()
{
    // The fixed seed gives both seek benchmarks the same keys in the same order. Keys come from
    // existing row numbers, so each one has matches, and repeats are possible.
    std::mt19937 rng(42);
    std::uniform_int_distribution<int> d(0, kRows - 1);
    std::vector<std::pair<int, QString>> keys;
    for (int i = 0; i < kSeeks; ++i) {
        const int r = d(rng);
        keys.emplace_back(codeOf(r), monthOf(r));
    }
    return keys;
}

void BM_Seek_Sqlite(benchmark::State &state)
{
    const auto keys = seekKeys();
    sqlite3 *db = nullptr;
    check(sqlite3_open_v2(gData.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr), db);
    sqlite3_stmt *st = nullptr;
    // Ten items share each code and month; the ordering with LIMIT 1 takes the lowest. For code
    // 124 and "201905" that is row 12340, item 0, Valor 6170.
    check(sqlite3_prepare_v2(db, "SELECT rowid,* FROM \"FechaMensal\" WHERE \"Código\"=? AND \"AnoMês\"=? ORDER BY \"Código\",\"AnoMês\",\"Item\" LIMIT 1", -1, &st, nullptr), db);
    double sum = 0;
    for (auto _ : state) {
        for (const auto &[code, month] : keys) {
            const QByteArray m = month.toUtf8();
            sqlite3_bind_int(st, 1, code);
            sqlite3_bind_text(st, 2, m.constData(), int(m.size()), SQLITE_TRANSIENT);
            if (sqlite3_step(st) == SQLITE_ROW) sum += readRow(st);
            sqlite3_reset(st);
        }
    }
    benchmark::DoNotOptimize(sum);
    sqlite3_finalize(st);
    sqlite3_close(db);
}

void BM_Seek_Ours(benchmark::State &state)
{
    const auto keys = seekKeys();
    dao::Database db = dao::OpenDatabase(gData, dao::OpenMode::Shared);
    dao::Recordset rs = db.OpenRecordset(QStringLiteral("FechaMensal"));
    // Seek works on the current index, so this comes first. The two values given below are a
    // prefix of its three fields.
    rs.SetIndex(QStringLiteral("PrimaryKey"));
    const QString v = QStringLiteral("Valor");
    double sum = 0;
    for (auto _ : state) {
        for (const auto &[code, month] : keys) {
            rs.Seek(QStringLiteral("="), code, month);
            if (!rs.NoMatch()) sum += rs.Value(v).toDouble();
        }
    }
    benchmark::DoNotOptimize(sum);
}

void BM_Walk_Sqlite(benchmark::State &state)
{
    sqlite3 *db = nullptr;
    check(sqlite3_open_v2(gData.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr), db);
    sqlite3_stmt *st = nullptr;
    check(sqlite3_prepare_v2(db, "SELECT rowid,* FROM \"FechaMensal\" ORDER BY \"Código\",\"AnoMês\",\"Item\"", -1, &st, nullptr), db);
    double sum = 0;
    for (auto _ : state) {
        while (sqlite3_step(st) == SQLITE_ROW) sum += readRow(st);
        // Rewinds the query so that the next iteration walks the whole table again.
        sqlite3_reset(st);
    }
    benchmark::DoNotOptimize(sum);
    sqlite3_finalize(st);
    sqlite3_close(db);
}

void BM_Walk_Ours(benchmark::State &state)
{
    dao::Database db = dao::OpenDatabase(gData, dao::OpenMode::Shared);
    dao::Recordset rs = db.OpenRecordset(QStringLiteral("FechaMensal"));
    rs.SetIndex(QStringLiteral("PrimaryKey"));
    const QString v = QStringLiteral("Valor");
    double sum = 0;
    for (auto _ : state) {
        // MoveFirst restarts the walk in each iteration, and Eof is tested before Value so that no
        // field is read past the last record.
        for (rs.MoveFirst(); !rs.Eof(); rs.MoveNext()) sum += rs.Value(v).toDouble();
    }
    benchmark::DoNotOptimize(sum);
}

// Each iteration builds a whole database, so one per repetition is enough; the three repetitions
// supply the median that RatioReporter keeps.
BENCHMARK(BM_AddNewUpdate_Sqlite)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3)->ReportAggregatesOnly(true);
BENCHMARK(BM_AddNewUpdate_Ours)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3)->ReportAggregatesOnly(true);
BENCHMARK(BM_Seek_Sqlite)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_Seek_Ours)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_Walk_Sqlite)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_Walk_Ours)->Unit(benchmark::kMillisecond)->Iterations(3);

// Keeps each benchmark's CPU time per iteration (the median of repetitions where there are
// some): on a shared machine it varies less with the load than the wall clock.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    std::map<std::string, double> times;
    void ReportRuns(const std::vector<Run> &runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run &r : runs) {
            // The function name alone, without suffixes such as "/iterations:2", so main can look
            // up "BM_Seek_Ours" directly.
            std::string name = r.run_name.function_name;
            // Drops the mean, deviation and other aggregates. Seek and walk have no repetitions,
            // so their plain runs pass through.
            if (r.run_type == Run::RT_Aggregate && r.aggregate_name != "median") continue;
            times[name] = r.GetAdjustedCPUTime();
        }
    }
};

} // namespace

int main(int argc, char **argv)
{
    // Must outlive the benchmarks: its destructor deletes the directory with all the databases.
    QTemporaryDir dir;
    gDir = dir.path();
    gData = gDir + "/data.Mdb";
    plainInsert(gData);
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    for (const char *name : {"AddNewUpdate", "Seek", "Walk"}) {
        const std::string base = std::string("BM_") + name;
        auto ours = reporter.times.find(base + "_Ours"), plain = reporter.times.find(base + "_Sqlite");
        // A benchmark filter can leave out either half of a pair, and then no ratio is printed.
        // With 300 ms for ours and 200 ms for plain SQLite the value is 1.500, so above 1 means
        // ours is slower.
        if (ours != reporter.times.end() && plain != reporter.times.end() && plain->second > 0)
            std::printf("ratio: %s %.3f\n", name, ours->second / plain->second);
    }
    return 0;
}
