// A book of 1,000,000 cells (100,000 rows x 10 columns, half short texts, half numbers, made by
// the seeded script make_xlsx_1m.py with openpyxl): our XLSX open against LibreOffice's load of
// the same file into an instance already running (soffice_load.py, through python3-uno: its
// start-up is not counted), our memory growth over the open against the instance's growth over
// its load, our XLSX save of the book against libxlsxwriter writing the same cells directly in
// the same constant-memory mode (the floor of the work), and what the save holds over the loaded
// book. Then the same for a book of what the writer cannot write as it is (400,000 rows of an
// error value, a date, a formula over it and a number that needs 17 digits): its save against
// libxlsxwriter writing the same cells (the errors as texts, the numbers with 16 digits), and what
// its save holds over the book. Prints "ratio: NAME VALUE" lines and the absolute figures.
// LibreOffice (libreoffice-calc, python3-uno) is needed here only, never by the tests; without it
// its two ratios are left out.
#include "support/Collect.h"
#include "support/Memoria.h"
#include "grid/excel/Xlsx.h"

#include <QCoreApplication>
#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <xlsxwriter.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

namespace {

using benchsupport::Collect;

QString g_dir, g_book;
grid::Workbook *g_loaded = nullptr, *g_mixed = nullptr;
constexpr int kMixedRows = 400000;

// The book of what the writer cannot write as it is: row r holds #N/A, the date r days after
// 1 January 2000 (a date column), the formula B{r}+1 with its result, and r/7.
grid::Workbook mixedBook() {
    grid::Workbook book;
    book.sheets.emplace_back();
    grid::Sheet &s = book.sheets.back();
    s.name = QStringLiteral("Misto");
    s.setMaxCols(4);
    s.setMaxRows(kMixedRows);
    s.modifyFormat(2, grid::kAll, [](grid::Format &f) { f.cellType = grid::CellTypeDate; });
    for (int row = 1; row <= kMixedRows; ++row) {
        s.setError(1, row, u"#N/A");
        s.setNumber(2, row, 36526 + row);
        s.setFormula(3, row, QStringLiteral("B%1+1").arg(row));
        s.setNumber(3, row, 36527 + row);
        s.setNumber(4, row, row / 7.0);
    }
    return book;
}

using benchsupport::statusKb;

void Ours_OpenXlsx(benchmark::State &state) {
    for (auto _ : state) {
        grid::Workbook book;
        const auto r = grid::excel::readXlsx(g_book, {}, book);
        if (!r.ok) state.SkipWithError(r.error.toStdString().c_str());
        benchmark::DoNotOptimize(book.sheets.front().cellCount());
    }
}

void Ours_SaveXlsx(benchmark::State &state) {
    for (auto _ : state) {
        const auto r = grid::excel::writeXlsx(*g_loaded, g_dir + QStringLiteral("/ours.xlsx"));
        if (!r.ok) state.SkipWithError(r.error.toStdString().c_str());
    }
}

void Ours_SaveXlsxMixed(benchmark::State &state) {
    for (auto _ : state) {
        const auto r = grid::excel::writeXlsx(*g_mixed, g_dir + QStringLiteral("/misto.xlsx"));
        if (!r.ok) state.SkipWithError(r.error.toStdString().c_str());
    }
}

// The mixed book's floor: its cells straight into libxlsxwriter as it writes them unmended.
void Floor_LibxlsxwriterMixed(benchmark::State &state) {
    const grid::Sheet &s = g_mixed->sheets.front();
    for (auto _ : state) {
        const std::string path = (g_dir + QStringLiteral("/chao-misto.xlsx")).toStdString();
        lxw_workbook_options options{};
        options.constant_memory = LXW_TRUE;
        lxw_workbook *wb = workbook_new_opt(path.c_str(), &options);
        lxw_worksheet *ws = workbook_add_worksheet(wb, "Misto");
        lxw_format *date = workbook_add_format(wb);
        format_set_num_format(date, "dd/mm/yyyy");
        for (int row = 1; row <= kMixedRows; ++row) {
            const lxw_row_t r = lxw_row_t(row - 1);
            worksheet_write_string(ws, r, 0, s.text(1, row).toUtf8().constData(), nullptr);
            worksheet_write_number(ws, r, 1, s.number(2, row), date);
            worksheet_write_formula_num(ws, r, 2, s.formula(3, row).toUtf8().constData(), nullptr, s.number(3, row));
            worksheet_write_number(ws, r, 3, s.number(4, row), nullptr);
        }
        if (workbook_close(wb) != LXW_NO_ERROR) state.SkipWithError("libxlsxwriter failed");
    }
}

// The floor: the same cells straight into libxlsxwriter, no model, styles or checks of ours.
void Floor_LibxlsxwriterDirect(benchmark::State &state) {
    const grid::Sheet &s = g_loaded->sheets.front();
    for (auto _ : state) {
        const std::string path = (g_dir + QStringLiteral("/floor.xlsx")).toStdString();
        lxw_workbook_options options{};
        options.constant_memory = LXW_TRUE; // as ours writes
        lxw_workbook *wb = workbook_new_opt(path.c_str(), &options);
        lxw_worksheet *ws = workbook_add_worksheet(wb, "Dados");
        // row by row, as that mode takes them
        const int cols = s.maxCols(), rows = s.maxRows();
        for (int row = 1; row <= rows; ++row)
            for (int col = 1; col <= cols; ++col) {
                if (s.kind(col, row) == grid::ContentKind::Number)
                    worksheet_write_number(ws, lxw_row_t(row - 1), lxw_col_t(col - 1), s.number(col, row), nullptr);
                else if (s.kind(col, row) == grid::ContentKind::Text)
                    worksheet_write_string(ws, lxw_row_t(row - 1), lxw_col_t(col - 1), s.text(col, row).toUtf8().constData(), nullptr);
            }
        if (workbook_close(wb) != LXW_NO_ERROR) state.SkipWithError("libxlsxwriter failed");
    }
}

// Resets the process's peak resident size, so that VmHWM afterwards is what came since.
void resetPeak() {
    std::ofstream f("/proc/self/clear_refs");
    f << "5";
}

// Run as a child: open the book; prints what the process held before (kB) and its peak over the open.
int measureOpen(const char *path) {
    const long before = statusKb("VmRSS:");
    resetPeak();
    grid::Workbook book;
    if (!grid::excel::readXlsx(QString::fromLocal8Bit(path), {}, book).ok) return 1;
    std::printf("%ld %ld\n", before, statusKb("VmHWM:"));
    return 0;
}

// Run as a child: open the book and save it to out; prints the loaded book (the resident growth
// over the open, kB) and the peak over the save less what was held before it.
int measureSave(const char *path, const char *out) {
    const long before = statusKb("VmRSS:");
    grid::Workbook book;
    if (!grid::excel::readXlsx(QString::fromLocal8Bit(path), {}, book).ok) return 1;
    const long loaded = statusKb("VmRSS:");
    resetPeak();
    if (!grid::excel::writeXlsx(book, QString::fromLocal8Bit(out)).ok) return 1;
    std::printf("%ld %ld\n", loaded - before, statusKb("VmHWM:") - loaded);
    return 0;
}

// A child run of this program; its output's numbers.
std::vector<long> childFigures(const QStringList &args) {
    QProcess child;
    child.start(QCoreApplication::applicationFilePath(), args);
    child.waitForFinished(600000);
    std::vector<long> out;
    for (const QByteArray &w : child.readAllStandardOutput().simplified().split(' '))
        if (!w.isEmpty()) out.push_back(w.toLong());
    return out;
}

// LibreOffice's loads of the book into its running instance: seconds and growth (kB) a round.
struct SofficeLoads {
    std::vector<double> seconds;
    std::vector<long> growthKb;
};
SofficeLoads sofficeLoads(int rounds) {
    SofficeLoads l;
    const QString tiny = g_dir + QStringLiteral("/um.xlsx");
    grid::Workbook one;
    grid::excel::writeXlsx(one, tiny);
    QProcess p;
    p.start(QStringLiteral("/usr/bin/python3"), {QStringLiteral(QORH_BENCH_DIR "/soffice_load.py"), g_book, tiny,
                                                 g_dir + QStringLiteral("/lo-profile"), QString::number(rounds)});
    if (!p.waitForFinished(1800000) || p.exitCode() != 0) {
        std::printf("LibreOffice's load not measured: %s\n", p.readAllStandardError().trimmed().constData());
        return l;
    }
    for (const QByteArray &line : p.readAllStandardOutput().split('\n')) {
        const QList<QByteArray> w = line.split(' ');
        if (w.size() != 3 || w[0] != "load") continue;
        l.seconds.push_back(w[1].toDouble());
        l.growthKb.push_back(w[2].toLong());
    }
    return l;
}

} // namespace

int main(int argc, char **argv) {
    if (argc == 3 && std::string(argv[1]) == "--open-memory") return measureOpen(argv[2]);
    if (argc == 4 && std::string(argv[1]) == "--save-memory") return measureSave(argv[2], argv[3]);
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    g_dir = dir.path();
    g_book = g_dir + QStringLiteral("/livro-1m.xlsx");
    QProcess make;
    make.start(QStringLiteral("/usr/bin/python3"), {QStringLiteral(QORH_BENCH_DIR "/make_xlsx_1m.py"), g_book});
    if (!make.waitForFinished(600000) || make.exitCode() != 0) {
        std::fprintf(stderr, "the book could not be made: %s\n", make.readAllStandardError().constData());
        return 1;
    }
    grid::Workbook loaded;
    if (!grid::excel::readXlsx(g_book, {}, loaded).ok) return 1;
    g_loaded = &loaded;

    benchmark::RegisterBenchmark("Ours_OpenXlsx", Ours_OpenXlsx)->Unit(benchmark::kMillisecond)->Iterations(3);
    benchmark::RegisterBenchmark("Ours_SaveXlsx", Ours_SaveXlsx)->Unit(benchmark::kMillisecond)->Iterations(3);
    benchmark::RegisterBenchmark("Floor_LibxlsxwriterDirect", Floor_LibxlsxwriterDirect)->Unit(benchmark::kMillisecond)->Iterations(3);
    grid::Workbook mixed = mixedBook();
    g_mixed = &mixed;
    benchmark::RegisterBenchmark("Ours_SaveXlsxMixed", Ours_SaveXlsxMixed)->Unit(benchmark::kMillisecond)->Iterations(3);
    benchmark::RegisterBenchmark("Floor_LibxlsxwriterMixed", Floor_LibxlsxwriterMixed)->Unit(benchmark::kMillisecond)->Iterations(3);
    benchmark::Initialize(&argc, argv);
    Collect reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);

    auto secs = [&](const char *name) {
        const std::string key = std::string(name) + "/iterations:3";
        return reporter.seconds.count(key) ? reporter.seconds[key] / 1000 : -1.0; // kept in milliseconds
    };
    const double open = secs("Ours_OpenXlsx"), save = secs("Ours_SaveXlsx"), floor = secs("Floor_LibxlsxwriterDirect");
    const SofficeLoads lo = sofficeLoads(3);
    double loSeconds = 0;
    for (double t : lo.seconds) loSeconds += t / double(lo.seconds.size());
    std::printf("absolute: open %.2f s, save %.2f s, libxlsxwriter %.2f s", open, save, floor);
    if (!lo.seconds.empty()) {
        std::printf(", LibreOffice's load into its running instance %.2f s (rounds:", loSeconds);
        for (double t : lo.seconds) std::printf(" %.2f", t);
        std::printf(")");
    }
    std::printf("\n");
    if (open > 0 && loSeconds > 0) std::printf("ratio: xlsx_open_vs_soffice_load %.3f\n", open / loSeconds);
    if (save > 0 && floor > 0) std::printf("ratio: xlsx_save_vs_libxlsxwriter %.2f\n", save / floor);
    const double mixedSave = secs("Ours_SaveXlsxMixed"), mixedFloor = secs("Floor_LibxlsxwriterMixed");
    std::printf("absolute: the mixed book (%d error cells) saved in %.2f s, libxlsxwriter %.2f s\n", kMixedRows, mixedSave, mixedFloor);
    if (mixedSave > 0 && mixedFloor > 0) std::printf("ratio: xlsx_save_mixed_vs_libxlsxwriter %.2f\n", mixedSave / mixedFloor);
    std::fflush(stdout);

    // Memory, each in a process of its own. LibreOffice's growth is its first load's (after the
    // one-cell book), as ours is a fresh process's first open.
    const std::vector<long> opened = childFigures({QStringLiteral("--open-memory"), g_book});
    if (opened.size() == 2) {
        const long growth = opened[1] - opened[0];
        std::printf("absolute: open memory ours %ld kB over the %ld kB held before (peak %ld kB)", growth, opened[0], opened[1]);
        if (!lo.growthKb.empty()) {
            std::printf(", LibreOffice's instance grew %ld kB (rounds:", lo.growthKb.front());
            for (long g : lo.growthKb) std::printf(" %ld", g);
            std::printf(")");
        }
        std::printf("\n");
        if (!lo.growthKb.empty() && lo.growthKb.front() > 0)
            std::printf("ratio: xlsx_open_memory_vs_soffice_load %.3f\n", double(growth) / double(lo.growthKb.front()));
    }
    const std::vector<long> saved = childFigures({QStringLiteral("--save-memory"), g_book, g_dir + QStringLiteral("/saved.xlsx")});
    if (saved.size() == 2 && saved[0] > 0) {
        std::printf("absolute: the loaded book %ld kB, the save's peak over it %ld kB\n", saved[0], saved[1]);
        std::printf("ratio: xlsx_save_memory_vs_book %.3f\n", double(saved[1]) / double(saved[0]));
    }
    // the mixed book as its save above wrote it, opened and saved again in a process of its own
    const std::vector<long> savedMixed =
        childFigures({QStringLiteral("--save-memory"), g_dir + QStringLiteral("/misto.xlsx"), g_dir + QStringLiteral("/misto-2.xlsx")});
    if (savedMixed.size() == 2 && savedMixed[0] > 0) {
        std::printf("absolute: the loaded mixed book %ld kB, the save's peak over it %ld kB\n", savedMixed[0], savedMixed[1]);
        std::printf("ratio: xlsx_save_mixed_memory_vs_book %.3f\n", double(savedMixed[1]) / double(savedMixed[0]));
    }
    return 0;
}
