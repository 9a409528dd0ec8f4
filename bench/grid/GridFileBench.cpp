// Save and load of a workbook of a million filled cells against a plain SQLite insert and
// select of the same cells (the floor of the work), and the memory a loaded cell costs.
// Prints "ratio: NAME VALUE" lines (ours over the floor, measured in the same run).
#include "support/Collect.h"
#include "support/Memoria.h"
#include "support/GridBook.h"
#include "grid/Spread.h"
#include "grid/WorkbookFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <fstream>
#include <map>
#include <sqlite3.h>
#include <string>
#include <unistd.h>

namespace {

using benchsupport::Collect;

using benchsupport::bookNumber;
using benchsupport::bookText;
using benchsupport::makeBook;
constexpr int kCols = benchsupport::kBookCols, kRows = benchsupport::kBookRows;

// Set in main before the benchmarks run; both paths below build on it, so a file written by one
// benchmark is found by the next.
QString g_dir;
grid::Workbook *g_book = nullptr;

QString ourPath() { return g_dir + QStringLiteral("/book.QS8"); }
QString floorPath() { return g_dir + QStringLiteral("/floor.db"); }

void Ours_Save(benchmark::State &state) {
    for (auto _ : state) {
        auto r = grid::saveWorkbook(*g_book, ourPath());
        if (!r.ok) state.SkipWithError(r.error.toStdString().c_str());
    }
}

// Reads the book.QS8 that the last Ours_Save round left, so it has to run after it.
void Ours_Load(benchmark::State &state) {
    for (auto _ : state) {
        // Declared inside the loop, so each round fills a new book and the time includes
        // destroying it.
        grid::Workbook book;
        auto r = grid::loadWorkbook(ourPath(), book);
        if (!r.ok) state.SkipWithError(r.error.toStdString().c_str());
        benchmark::DoNotOptimize(book.sheets.front().cellCount());
    }
}

// The floor: the same cells, one transaction, one prepared statement, no schema of ours.
void Floor_Insert(benchmark::State &state) {
    for (auto _ : state) {
        // Without this, from the second round on CREATE TABLE would fail on the existing table and
        // the rows would pile up in it.
        QFile::remove(floorPath());
        sqlite3 *db = nullptr;
        sqlite3_open(floorPath().toUtf8().constData(), &db);
        // BEGIN holds all the inserts in one transaction; without it each row would commit on its
        // own. The value column has no type, so SQLite keeps texts and doubles as they are bound.
        sqlite3_exec(db, "PRAGMA journal_mode=OFF; PRAGMA synchronous=OFF; BEGIN;"
                         "CREATE TABLE cells(sheet INTEGER, col INTEGER, row INTEGER, style INTEGER, value);",
                     nullptr, nullptr, nullptr);
        sqlite3_stmt *st = nullptr;
        sqlite3_prepare_v2(db, "INSERT INTO cells VALUES(1, ?, ?, ?, ?)", -1, &st, nullptr);
        for (int c = 1; c <= kCols; ++c)
            for (int r = 1; r <= kRows; ++r) {
                sqlite3_bind_int(st, 1, c);
                sqlite3_bind_int(st, 2, r);
                sqlite3_bind_int(st, 3, c % 3);
                if (c % 2) {
                    const QByteArray t = bookText(c, r).toUtf8();
                    // SQLITE_TRANSIENT makes SQLite copy the bytes, which it needs because t is
                    // gone before sqlite3_step runs.
                    sqlite3_bind_text(st, 4, t.constData(), int(t.size()), SQLITE_TRANSIENT);
                } else {
                    sqlite3_bind_double(st, 4, bookNumber(c, r));
                }
                sqlite3_step(st);
                // A stepped statement has to be reset before its parameters can be bound again for
                // the next cell.
                sqlite3_reset(st);
            }
        // Finalized before the close, since sqlite3_close refuses a connection that still has
        // statements.
        sqlite3_finalize(st);
        sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
        sqlite3_close(db);
    }
}

// Needs the floor.db left by Floor_Insert, and opens it read-only.
void Floor_Select(benchmark::State &state) {
    for (auto _ : state) {
        sqlite3 *db = nullptr;
        sqlite3_open_v2(floorPath().toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr);
        sqlite3_stmt *st = nullptr;
        sqlite3_prepare_v2(db, "SELECT col, row, style, value FROM cells", -1, &st, nullptr);
        // Each column goes into the sum, so its value is really fetched: a text adds its length in
        // bytes, a number its whole part (2.75 adds 2).
        qint64 sum = 0;
        while (sqlite3_step(st) == SQLITE_ROW) {
            sum += sqlite3_column_int(st, 0) + sqlite3_column_int(st, 1) + sqlite3_column_int(st, 2);
            if (sqlite3_column_type(st, 3) == SQLITE_TEXT) sum += sqlite3_column_bytes(st, 3);
            else sum += qint64(sqlite3_column_double(st, 3));
        }
        benchmark::DoNotOptimize(sum);
        sqlite3_finalize(st);
        sqlite3_close(db);
    }
}

using benchsupport::statusKb;

// Run as a child: load the file and report resident memory per cell.
int measureMemory(const char *path) {
    // Taken before the book exists, so what the process already held is left out of both figures.
    const long before = statusKb("VmRSS:");
    grid::Workbook book;
    if (!grid::loadWorkbook(QString::fromLocal8Bit(path), book).ok) return 1;
    const long after = statusKb("VmRSS:"), peak = statusKb("VmHWM:");
    const double cells = double(book.sheets.front().cellCount());
    // The status figures are in kB, hence the 1024: a growth of 48,828 kB over 1,000,000 cells
    // prints as 50.0 bytes/cell.
    std::printf("memory: resident %.1f bytes/cell, peak %.1f bytes/cell over %.0f cells\n",
                (after - before) * 1024.0 / cells, (peak - before) * 1024.0 / cells, cells);
    return 0;
}

} // namespace

int main(int argc, char **argv) {
    // The child run leaves here, before makeBook, so its memory holds only the book it loads.
    if (argc == 3 && std::string(argv[1]) == "--memory") return measureMemory(argv[2]);
    QCoreApplication app(argc, argv);
    // Deletes the directory when main returns, so it has to outlive the benchmarks and the child
    // that loads book.QS8.
    QTemporaryDir dir;
    g_dir = dir.path();
    grid::Workbook book = makeBook();
    g_book = &book;
    // Benchmarks run in the order they are registered: each writer comes before the reader of its
    // file.
    benchmark::RegisterBenchmark("Ours_Save", Ours_Save)->Unit(benchmark::kMillisecond)->Iterations(3);
    benchmark::RegisterBenchmark("Floor_Insert", Floor_Insert)->Unit(benchmark::kMillisecond)->Iterations(3);
    benchmark::RegisterBenchmark("Ours_Load", Ours_Load)->Unit(benchmark::kMillisecond)->Iterations(3);
    benchmark::RegisterBenchmark("Floor_Select", Floor_Select)->Unit(benchmark::kMillisecond)->Iterations(3);
    benchmark::Initialize(&argc, argv);
    Collect reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    auto ratio = [&](const char *name, const char *ours, const char *floor) {
        benchsupport::printRatio(reporter.seconds, name, ours, floor);
    };
    // The reporter's keys carry the iteration count, so these names must change together with
    // Iterations(3) above.
    ratio("save_vs_sqlite_insert", "Ours_Save/iterations:3", "Floor_Insert/iterations:3");
    ratio("load_vs_sqlite_select", "Ours_Load/iterations:3", "Floor_Select/iterations:3");
    // The child writes to the same stdout; flushing first keeps the ratios ahead of its memory
    // line when the output is buffered.
    std::fflush(stdout);
    // A fresh process is used because this one already holds the book and memory freed by earlier
    // rounds, which would hide the growth. The quotes keep a path with spaces in one argument.
    const std::string cmd = std::string("'") + argv[0] + "' --memory '" + ourPath().toStdString() + "'";
    return std::system(cmd.c_str()) == 0 ? 0 : 1;
}
