// Formula recalculation against the same arithmetic done by a plain C++ loop over
// std::vector<double> (the floor), measured in the same run: a chain with independent sums, a
// million-cell chain, one SUM over a million cells, one edited input of a chain (only its
// dependants recompute), and loading a workbook of 100,000 formulas against a plain SQLite
// select of its cells. Prints "ratio: NAME VALUE" lines (ours over the floor).
//
// Then the formulas at scale, each book loaded in a process of its own (this program run with
// --load-peak FILE): the memory a formula costs (the peak resident size of a book of N chained
// formulas less that of the same cells as plain values, over N) at 1 M and 4 M; the load of 4 M
// formulas against LibreOffice's load of the same book into a running instance, and its growth
// from 1 M (each load's best of several rounds, the sizes interleaved); and the recalculation of
// the million-cell chain and of the chain with sums against LibreOffice's calculateAll of the
// same books. LibreOffice's side
// (formulas_libreoffice.py, python3-uno) runs only when soffice and python3-uno are there.
// FORMULA_BENCH_SCALE=0 leaves the part at scale out, FORMULA_BENCH_LIBREOFFICE=0 LibreOffice's
// side; FORMULA_BENCH_KEEP=DIR writes the books at scale there and keeps them (for a profiler).
#include "support/Collect.h"
#include "support/Memoria.h"
#include "grid/Spread.h"
#include "grid/WorkbookFile.h"
#include "grid/formula/Engine.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <sqlite3.h>
#include <string>
#include <sys/resource.h>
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
        s.setFormula(1, r, r == 1 ? QStringLiteral("B1") : QStringLiteral("A%1+B%2").arg(r - 1).arg(r));
        s.setFormula(3, r, QStringLiteral("SUM(D%1:M%1)").arg(r));
    }
    return book;
}

grid::Workbook longChain() {
    grid::Workbook book;
    grid::Sheet &s = book.sheets.front();
    s.setMaxCols(1);
    s.setMaxRows(kLong);
    s.setNumber(1, 1, 1);
    for (int r = 2; r <= kLong; ++r) s.setFormula(1, r, QStringLiteral("A%1+1").arg(r - 1));
    return book;
}

grid::Workbook wideSum() {
    grid::Workbook book;
    grid::Sheet &s = book.sheets.front();
    s.setMaxCols(2);
    s.setMaxRows(kWide);
    for (int r = 1; r <= kWide; ++r) s.setNumber(1, r, r % 13);
    s.setFormula(2, 1, QStringLiteral("SUM(A1:A%1)").arg(kWide));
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

// ---- formulas at scale ----------------------------------------------------------------------

constexpr int kScaleRows = 1000000; // LibreOffice's sheets end at row 1,048,576: 4 M take four columns

// `columns` columns of kScaleRows rows holding 1, 2, 3, ... down each column and on into the
// next: as chained formulas (A1 = 1, A(n) = A(n-1)+1, the first row of a column reading the last
// of the one before, each with its result stored), or as the same numbers as plain values.
grid::Workbook scaleBook(int columns, bool formulas) {
    grid::Workbook book;
    grid::Sheet &s = book.sheets.front();
    s.setMaxCols(columns);
    s.setMaxRows(kScaleRows);
    s.reserveCells(columns, kScaleRows);
    const auto letter = [](int col) { return QChar(u'A' + col - 1); };
    for (int c = 1; c <= columns; ++c)
        for (int r = 1; r <= kScaleRows; ++r) {
            const double v = double(c - 1) * kScaleRows + r;
            if (formulas && !(c == 1 && r == 1))
                s.setFormula(c, r, r == 1 ? QStringLiteral("%1%2+1").arg(letter(c - 1)).arg(kScaleRows)
                                          : QStringLiteral("%1%2+1").arg(letter(c)).arg(r - 1));
            s.setNumber(c, r, v);
        }
    return book;
}

struct Loaded {
    long peakKb = 0;
    double seconds = 0, cpuSeconds = 0; // the load's wall time, and the process's processor time
};

// One book loaded by a fresh process: its peak resident size and the load's time.
bool loadInChild(const QString &file, Loaded &out) {
    QProcess p;
    p.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--load-peak"), file});
    if (!p.waitForFinished(-1) || p.exitCode() != 0) return false;
    return std::sscanf(p.readAllStandardOutput().constData(), "%ld %lf %lf", &out.peakKb, &out.seconds, &out.cpuSeconds) == 3;
}

int loadPeakMain(const QString &file) {
    QElapsedTimer t;
    t.start();
    grid::Spread s;
    if (!s.LoadFromFile(file)) return 1;
    const double seconds = double(t.nsecsElapsed()) / 1e9;
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const double cpu = double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) + double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
    std::printf("%ld %.4f %.4f\n", benchsupport::statusKb("VmHWM:"), seconds, cpu);
    return 0;
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
}

// A Python that reaches python3-uno (the system's, when the first on the path is another), or
// nothing when soffice or python3-uno is missing.
QString unoPython() {
    if (QStandardPaths::findExecutable(QStringLiteral("soffice")).isEmpty()) return {};
    for (const QString &python : {QStringLiteral("python3"), QStringLiteral("/usr/bin/python3")}) {
        QProcess p;
        p.start(python, {QStringLiteral("-c"), QStringLiteral("import uno")});
        if (p.waitForFinished(-1) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0) return python;
    }
    return {};
}

// LibreOffice's figures: "load NAME" and "recalc NAME" in seconds.
std::map<std::string, double> libreOffice(const QString &python, const QString &dir) {
    std::map<std::string, double> out;
    QProcess p;
    p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    p.start(python, {QStringLiteral(QORH_BENCH_DIR "/formulas_libreoffice.py"), dir});
    if (!p.waitForFinished(-1) || p.exitCode() != 0) {
        std::printf("note: LibreOffice's side failed; its ratios are left out\n");
        return out;
    }
    for (const QByteArray &line : p.readAllStandardOutput().split('\n')) {
        char what[16] = {}, name[64] = {};
        double seconds = 0;
        if (std::sscanf(line.constData(), "%15s %63s %lf", what, name, &seconds) == 3)
            out[std::string(what) + " " + name] = seconds;
        else if (!line.isEmpty())
            std::printf("%s\n", line.constData());
    }
    return out;
}

void atScale(const QString &dir, const std::map<std::string, double> &seconds) {
    struct Size {
        Size(const char *n, int c) : name(n), columns(c) {}
        const char *name;
        int columns;
        QString formulas, values;
        std::vector<double> peaksF, peaksV, loads, cpus;
        double loadSeconds = 0, loadCpu = 0, bytesPerFormula = 0;
    };
    Size sizes[] = {{"1m", 1}, {"4m", 4}};
    for (Size &z : sizes) {
        z.formulas = dir + QStringLiteral("/chain_%1.qs8").arg(QLatin1String(z.name));
        z.values = dir + QStringLiteral("/values_%1.qs8").arg(QLatin1String(z.name));
        {
            const grid::Workbook f = scaleBook(z.columns, true);
            if (!grid::saveWorkbook(f, z.formulas).ok) return;
        }
        {
            const grid::Workbook v = scaleBook(z.columns, false);
            if (!grid::saveWorkbook(v, z.values).ok) return;
        }
    }
    // Every book loaded once a round, the sizes interleaved, so that the other work of a shared
    // machine, which comes and goes over minutes, falls on both sizes alike. The load's time is
    // the best of the rounds (what the load costs when least disturbed: other work only ever
    // adds to it), the peaks their medians.
    constexpr int kRounds = 5;
    for (int round = 0; round < kRounds; ++round)
        for (Size &z : sizes) {
            Loaded a, b;
            if (!loadInChild(z.formulas, a) || !loadInChild(z.values, b)) {
                std::printf("note: a load at scale failed\n");
                return;
            }
            z.peaksF.push_back(double(a.peakKb));
            z.peaksV.push_back(double(b.peakKb));
            z.loads.push_back(a.seconds);
            z.cpus.push_back(a.cpuSeconds);
        }
    for (Size &z : sizes) {
        const double n = double(z.columns) * kScaleRows - 1;
        z.bytesPerFormula = (median(z.peaksF) - median(z.peaksV)) * 1024.0 / n;
        z.loadSeconds = *std::min_element(z.loads.begin(), z.loads.end());
        z.loadCpu = *std::min_element(z.cpus.begin(), z.cpus.end());
        std::printf("absolute: %s formulas: peak %.0f kB, as values %.0f kB, %.1f bytes a formula, load best %.3f s "
                    "median %.3f s (processor best %.3f s median %.3f s) of %d rounds\n",
                    z.name, median(z.peaksF), median(z.peaksV), z.bytesPerFormula, z.loadSeconds, median(z.loads),
                    z.loadCpu, median(z.cpus), kRounds);
        if (!std::getenv("FORMULA_BENCH_KEEP")) { // kept for a profiler when asked
            QFile::remove(z.formulas);
            QFile::remove(z.values);
        }
    }
    // Figures of ours alone, with no reference timed beside them: not ratios.
    std::printf("absolute: formula_bytes_per_cell_1m %.1f\n", sizes[0].bytesPerFormula);
    std::printf("absolute: formula_bytes_per_cell_4m %.1f\n", sizes[1].bytesPerFormula);
    std::printf("absolute: load_4m_formulas_growth_over_1m %.3f\n", sizes[1].loadSeconds / sizes[0].loadSeconds);
    std::printf("absolute: the same growth in processor time %.3f\n", sizes[1].loadCpu / sizes[0].loadCpu);
    std::printf("absolute: the same growth of the medians %.3f\n", median(sizes[1].loads) / median(sizes[0].loads));

    const char *withLo = std::getenv("FORMULA_BENCH_LIBREOFFICE");
    if (withLo && std::strcmp(withLo, "0") == 0) return;
    const QString python = unoPython();
    if (python.isEmpty()) {
        std::printf("note: soffice or python3-uno missing: the ratios against LibreOffice are left out\n");
        return;
    }
    // LibreOffice's books are kept between runs: writing them takes longer than measuring.
    const QString loDir = QDir::tempPath() + QStringLiteral("/qorh-formula-bench-ods-1");
    const std::map<std::string, double> lo = libreOffice(python, loDir);
    auto against = [&](const char *name, double ours, const char *theirs) {
        auto it = lo.find(theirs);
        if (it == lo.end() || it->second <= 0) return;
        std::printf("absolute: %s ours %.4f s, LibreOffice %.4f s\n", name, ours, it->second);
        std::printf("ratio: %s %.3f\n", name, ours / it->second);
    };
    against("load_1m_formulas_vs_libreoffice", sizes[0].loadSeconds, "load chain_1m");
    against("load_4m_formulas_vs_libreoffice", sizes[1].loadSeconds, "load chain_4m");
    auto ours = [&](const char *name) { // the reporter keeps the benchmarks' unit, milliseconds
        auto it = seconds.find(name);
        return it == seconds.end() ? 0.0 : it->second / 1000.0;
    };
    against("recalc_million_chain_vs_libreoffice", ours("Ours_RecalcLongChain"), "recalc chain_1m");
    against("recalc_chain_and_sums_vs_libreoffice", ours("Ours_RecalcChainAndSums"), "recalc chain_sums");
}

} // namespace

int main(int argc, char **argv) {
    if (argc == 3 && std::strcmp(argv[1], "--load-peak") == 0) {
        QCoreApplication app(argc, argv);
        return loadPeakMain(QString::fromLocal8Bit(argv[2]));
    }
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
    const char *scale = std::getenv("FORMULA_BENCH_SCALE");
    if (!(scale && std::strcmp(scale, "0") == 0)) {
        const char *keep = std::getenv("FORMULA_BENCH_KEEP"); // a folder to leave the books in
        // the benchmark's own books go first: the processes at scale want the memory
        std::map<std::string, double> byName;
        for (const auto &[name, sec] : reporter.seconds) byName[name.substr(0, name.find('/'))] = sec;
        chain.setWorkbook({});
        longOne.setWorkbook({});
        wide.setWorkbook({});
        atScale(keep ? QString::fromLocal8Bit(keep) : dir.path(), byName);
    }
    return 0;
}
