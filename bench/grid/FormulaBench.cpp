// Formula recalculation against the same arithmetic done by a plain C++ loop over
// std::vector<double> (the floor), measured in the same run: a chain with independent sums, a
// million-cell chain, one SUM over a million cells, one edited input of a chain (only its
// dependants recompute), and loading a workbook of 100,000 formulas against a plain SQLite
// select of its cells. Prints "ratio: NAME VALUE" lines (ours over the floor).
#include "support/Collect.h"
#include "grid/Spread.h"
#include "grid/WorkbookFile.h"
#include "grid/formula/Engine.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstdlib>
#include <sqlite3.h>
#include <vector>

namespace {

using benchsupport::Collect;

constexpr int kChain = 100000, kLong = 1000000, kWide = 1000000;

// Column A: A(n) = A(n-1) + B(n); column C: SUM(D(n):M(n)), ten inputs per row.
grid::Workbook chainAndSums() {
    grid::Workbook book;
    grid::Sheet &s = book.sheets.front();
    s.setMaxCols(13);
    s.setMaxRows(kChain);
    for (int r = 1; r <= kChain; ++r) {
        s.setNumber(2, r, r % 7);
        for (int c = 4; c <= 13; ++c) s.setNumber(c, r, (r + c) % 11);
        s.extraRef(1, r).formula = r == 1 ? QStringLiteral("B1") : QStringLiteral("A%1+B%2").arg(r - 1).arg(r);
        s.extraRef(3, r).formula = QStringLiteral("SUM(D%1:M%1)").arg(r);
    }
    return book;
}

grid::Workbook longChain() {
    grid::Workbook book;
    grid::Sheet &s = book.sheets.front();
    s.setMaxCols(1);
    s.setMaxRows(kLong);
    s.setNumber(1, 1, 1);
    for (int r = 2; r <= kLong; ++r) s.extraRef(1, r).formula = QStringLiteral("A%1+1").arg(r - 1);
    return book;
}

grid::Workbook wideSum() {
    grid::Workbook book;
    grid::Sheet &s = book.sheets.front();
    s.setMaxCols(2);
    s.setMaxRows(kWide);
    for (int r = 1; r <= kWide; ++r) s.setNumber(1, r, r % 13);
    s.extraRef(2, 1).formula = QStringLiteral("SUM(A1:A%1)").arg(kWide);
    return book;
}

grid::Spread *g_chain = nullptr, *g_long = nullptr, *g_wide = nullptr;
QString g_file;

void Ours_RecalcChainAndSums(benchmark::State &state) {
    for (auto _ : state) g_chain->Recalc();
    if (g_chain->GetValue(1, kChain) <= 0) state.SkipWithError("wrong result");
}

void Floor_ChainAndSums(benchmark::State &state) {
    std::vector<double> a(kChain + 1), b(kChain + 1), sums(kChain + 1), in(std::size_t(kChain + 1) * 10);
    for (int r = 1; r <= kChain; ++r) {
        b[r] = r % 7;
        for (int c = 0; c < 10; ++c) in[std::size_t(r) * 10 + c] = (r + c + 4) % 11;
    }
    for (auto _ : state) {
        for (int r = 1; r <= kChain; ++r) {
            a[r] = a[r - 1] + b[r];
            double s = 0;
            for (int c = 0; c < 10; ++c) s += in[std::size_t(r) * 10 + c];
            sums[r] = s;
        }
        benchmark::DoNotOptimize(a.data());
        benchmark::DoNotOptimize(sums.data());
        benchmark::ClobberMemory();
    }
}

void Ours_RecalcLongChain(benchmark::State &state) {
    for (auto _ : state) g_long->Recalc();
    if (g_long->GetValue(1, kLong) != kLong) state.SkipWithError("wrong result");
}

void Floor_LongChain(benchmark::State &state) {
    std::vector<double> a(kLong + 1);
    a[1] = 1;
    for (auto _ : state) {
        for (int r = 2; r <= kLong; ++r) a[r] = a[r - 1] + 1;
        benchmark::DoNotOptimize(a.data());
        benchmark::ClobberMemory();
    }
}

void Ours_RecalcWideSum(benchmark::State &state) {
    for (auto _ : state) g_wide->Recalc();
}

void Floor_WideSum(benchmark::State &state) {
    std::vector<double> a(kWide);
    for (int r = 1; r <= kWide; ++r) a[std::size_t(r - 1)] = r % 13;
    for (auto _ : state) {
        double s = 0;
        for (double x : a) s += x;
        benchmark::DoNotOptimize(s);
    }
}

// One input in the middle of the chain: only the formulas below it recompute.
void Ours_EditOneInput(benchmark::State &state) {
    int k = 0;
    for (auto _ : state) {
        g_chain->SetCol(2);
        g_chain->SetRow(kChain / 2 + 1);
        g_chain->SetValue(++k % 5);
    }
    state.counters["visited"] = double(g_chain->formulas().lastEvaluated());
}

void Floor_EditOneInput(benchmark::State &state) {
    std::vector<double> a(kChain + 1), b(kChain + 1, 1.0);
    int k = 0;
    for (auto _ : state) {
        b[kChain / 2 + 1] = ++k % 5;
        for (int r = kChain / 2 + 1; r <= kChain; ++r) a[r] = a[r - 1] + b[r];
        benchmark::DoNotOptimize(a.data());
        benchmark::ClobberMemory();
    }
}

void Ours_Load(benchmark::State &state) {
    for (auto _ : state) {
        grid::Spread s;
        if (!s.LoadFromFile(g_file)) state.SkipWithError(s.LastFileError().toStdString().c_str());
        benchmark::DoNotOptimize(s.GetValue(1, kChain));
    }
}

// The floor of loading: every stored cell read back by one plain SQLite select.
void Floor_Load(benchmark::State &state) {
    for (auto _ : state) {
        sqlite3 *db = nullptr;
        sqlite3_open_v2(g_file.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr);
        double sum = 0;
        for (const char *sql : {"SELECT * FROM cells", "SELECT * FROM extras"}) {
            sqlite3_stmt *st = nullptr;
            if (sqlite3_prepare_v2(db, sql, -1, &st, nullptr) != SQLITE_OK) continue;
            while (sqlite3_step(st) == SQLITE_ROW)
                for (int i = 0; i < sqlite3_column_count(st); ++i) sum += sqlite3_column_bytes(st, i);
            sqlite3_finalize(st);
        }
        benchmark::DoNotOptimize(sum);
        sqlite3_close(db);
    }
}

} // namespace

int main(int argc, char **argv) {
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    grid::Spread chain, longOne, wide;
    chain.setWorkbook(chainAndSums());
    longOne.setWorkbook(longChain());
    wide.setWorkbook(wideSum());
    g_chain = &chain;
    g_long = &longOne;
    g_wide = &wide;
    g_file = dir.filePath(QStringLiteral("formulas.qs8"));
    if (!chain.SaveToFile(g_file, false)) return 1;

    auto reg = [](const char *name, void (*fn)(benchmark::State &)) {
        return benchmark::RegisterBenchmark(name, fn)->Unit(benchmark::kMillisecond);
    };
    reg("Ours_RecalcChainAndSums", Ours_RecalcChainAndSums)->Iterations(std::getenv("FORMULA_BENCH_LONG") ? 100 : 5);
    reg("Floor_ChainAndSums", Floor_ChainAndSums)->Iterations(50);
    reg("Ours_RecalcLongChain", Ours_RecalcLongChain)->Iterations(std::getenv("FORMULA_BENCH_LONG") ? 30 : 3);
    reg("Floor_LongChain", Floor_LongChain)->Iterations(50);
    reg("Ours_RecalcWideSum", Ours_RecalcWideSum)->Iterations(10);
    reg("Floor_WideSum", Floor_WideSum)->Iterations(50);
    reg("Ours_EditOneInput", Ours_EditOneInput)->Iterations(10);
    reg("Floor_EditOneInput", Floor_EditOneInput)->Iterations(50);
    reg("Ours_Load", Ours_Load)->Iterations(3);
    reg("Floor_Load", Floor_Load)->Iterations(3);
    benchmark::Initialize(&argc, argv);
    Collect reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    auto ratio = [&](const char *name, const std::string &ours, const std::string &floor) {
        benchsupport::printRatio(reporter.seconds, name, ours, floor);
    };
    ratio("recalc_chain_and_sums_vs_loop", "Ours_RecalcChainAndSums/iterations:5", "Floor_ChainAndSums/iterations:50");
    ratio("recalc_million_chain_vs_loop", "Ours_RecalcLongChain/iterations:3", "Floor_LongChain/iterations:50");
    ratio("recalc_wide_sum_vs_loop", "Ours_RecalcWideSum/iterations:10", "Floor_WideSum/iterations:50");
    ratio("edit_one_input_vs_loop", "Ours_EditOneInput/iterations:10", "Floor_EditOneInput/iterations:50");
    ratio("load_100k_formulas_vs_sqlite_select", "Ours_Load/iterations:3", "Floor_Load/iterations:3");
    std::printf("visited: edit_one_input %zu formula cells of %d\n", chain.formulas().lastEvaluated(), 2 * kChain);
    return 0;
}
