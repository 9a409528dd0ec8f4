// A book of 1,000,000 cells (100,000 rows x 10 columns, half short texts, half numbers, made by
// the seeded script make_xlsx_1m.py with openpyxl): our XLSX open against LibreOffice's
// `soffice --headless --convert-to csv` of the same file, our peak memory (VmHWM) against the
// same tool's, and our XLSX save of the book against libxlsxwriter writing the same cells
// directly (the floor of the work). Prints "ratio: NAME VALUE" lines and the absolute figures.
// LibreOffice (libreoffice-calc) is needed here only, never by the tests.
#include "support/Collect.h"
#include "support/Memoria.h"
#include "grid/excel/Xlsx.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <xlsxwriter.h>

#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using benchsupport::Collect;

QString g_dir, g_book;
grid::Workbook *g_loaded = nullptr;
long g_sofficePeakKb = 0;

using benchsupport::statusKb;

// Runs a program to its end; its peak resident memory (of it and the children it waited for).
bool run(const std::vector<std::string> &args, long &peakKb) {
    const pid_t pid = fork();
    if (pid == 0) {
        std::vector<char *> argv;
        for (const std::string &a : args) argv.push_back(const_cast<char *>(a.c_str()));
        argv.push_back(nullptr);
        const int null = ::open("/dev/null", O_WRONLY);
        dup2(null, 1);
        dup2(null, 2);
        execvp(argv[0], argv.data());
        _exit(127);
    }
    int status = 0;
    rusage usage{};
    if (wait4(pid, &status, 0, &usage) != pid) return false;
    peakKb = usage.ru_maxrss;
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

std::vector<std::string> soffice(const QString &file) {
    return {"soffice", "-env:UserInstallation=file://" + (g_dir + QStringLiteral("/lo-profile")).toStdString(),
            "--headless", "--convert-to", "csv", "--outdir", (g_dir + QStringLiteral("/csv")).toStdString(),
            file.toStdString()};
}

void Ours_OpenXlsx(benchmark::State &state) {
    for (auto _ : state) {
        grid::Workbook book;
        const auto r = grid::excel::readXlsx(g_book, {}, book);
        if (!r.ok) state.SkipWithError(r.error.toStdString().c_str());
        benchmark::DoNotOptimize(book.sheets.front().cellCount());
    }
}

void Soffice_ConvertToCsv(benchmark::State &state) {
    for (auto _ : state) {
        long peak = 0;
        if (!run(soffice(g_book), peak)) state.SkipWithError("soffice failed");
        g_sofficePeakKb = std::max(g_sofficePeakKb, peak);
    }
}

void Ours_SaveXlsx(benchmark::State &state) {
    for (auto _ : state) {
        const auto r = grid::excel::writeXlsx(*g_loaded, g_dir + QStringLiteral("/ours.xlsx"));
        if (!r.ok) state.SkipWithError(r.error.toStdString().c_str());
    }
}

// The floor: the same cells straight into libxlsxwriter, no model, styles or checks of ours.
void Floor_LibxlsxwriterDirect(benchmark::State &state) {
    const grid::Sheet &s = g_loaded->sheets.front();
    for (auto _ : state) {
        const std::string path = (g_dir + QStringLiteral("/floor.xlsx")).toStdString();
        lxw_workbook *wb = workbook_new(path.c_str());
        lxw_worksheet *ws = workbook_add_worksheet(wb, "Dados");
        s.forEachCell([&](int col, int row) {
            if (col < 1 || row < 1) return;
            if (s.kind(col, row) == grid::ContentKind::Number)
                worksheet_write_number(ws, lxw_row_t(row - 1), lxw_col_t(col - 1), s.number(col, row), nullptr);
            else
                worksheet_write_string(ws, lxw_row_t(row - 1), lxw_col_t(col - 1), s.text(col, row).toUtf8().constData(), nullptr);
        });
        if (workbook_close(wb) != LXW_NO_ERROR) state.SkipWithError("libxlsxwriter failed");
    }
}

// Run as a child: open the book, report the peak resident memory of the whole process.
int measureMemory(const char *path) {
    grid::Workbook book;
    if (!grid::excel::readXlsx(QString::fromLocal8Bit(path), {}, book).ok) return 1;
    std::printf("%ld\n", statusKb("VmHWM:"));
    return 0;
}

} // namespace

int main(int argc, char **argv) {
    if (argc == 3 && std::string(argv[1]) == "--memory") return measureMemory(argv[2]);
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
    QDir().mkpath(g_dir + QStringLiteral("/csv"));
    // LibreOffice's first start builds its profile; the cost of a start alone is shown apart
    const QString tiny = g_dir + QStringLiteral("/um.xlsx");
    {
        grid::Workbook one;
        grid::excel::writeXlsx(one, tiny);
        long peak = 0;
        run(soffice(tiny), peak);
    }
    grid::Workbook loaded;
    if (!grid::excel::readXlsx(g_book, {}, loaded).ok) return 1;
    g_loaded = &loaded;

    benchmark::RegisterBenchmark("Ours_OpenXlsx", Ours_OpenXlsx)->Unit(benchmark::kMillisecond)->Iterations(3);
    benchmark::RegisterBenchmark("Soffice_ConvertToCsv", Soffice_ConvertToCsv)->Unit(benchmark::kMillisecond)->Iterations(2);
    benchmark::RegisterBenchmark("Ours_SaveXlsx", Ours_SaveXlsx)->Unit(benchmark::kMillisecond)->Iterations(3);
    benchmark::RegisterBenchmark("Floor_LibxlsxwriterDirect", Floor_LibxlsxwriterDirect)->Unit(benchmark::kMillisecond)->Iterations(3);
    benchmark::Initialize(&argc, argv);
    Collect reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);

    auto secs = [&](const char *name) {
        const std::string key = std::string(name) + "/iterations:" + (std::strcmp(name, "Soffice_ConvertToCsv") ? "3" : "2");
        return reporter.seconds.count(key) ? reporter.seconds[key] / 1000 : -1.0; // kept in milliseconds
    };
    QElapsedTimer startClock;
    startClock.start();
    long tinyPeak = 0;
    run(soffice(tiny), tinyPeak);
    const double sofficeStart = startClock.elapsed() / 1000.0;
    const double open = secs("Ours_OpenXlsx"), lo = secs("Soffice_ConvertToCsv");
    const double save = secs("Ours_SaveXlsx"), floor = secs("Floor_LibxlsxwriterDirect");
    std::printf("absolute: open %.2f s, soffice conversion %.2f s (of which a start on a one-cell book %.2f s), "
                "save %.2f s, libxlsxwriter %.2f s\n",
                open, lo, sofficeStart, save, floor);
    if (open > 0 && lo > 0) std::printf("ratio: xlsx_open_vs_soffice_csv %.3f\n", open / lo);
    if (save > 0 && floor > 0) std::printf("ratio: xlsx_save_vs_libxlsxwriter %.2f\n", save / floor);
    std::fflush(stdout);
    // our peak in a process of its own, as LibreOffice's is
    QProcess child;
    child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--memory"), g_book});
    child.waitForFinished(600000);
    const long oursKb = child.readAllStandardOutput().trimmed().toLong();
    std::printf("absolute: peak memory ours %ld kB, soffice %ld kB (a start on a one-cell book %ld kB)\n", oursKb,
                g_sofficePeakKb, tinyPeak);
    if (oursKb > 0 && g_sofficePeakKb > 0)
        std::printf("ratio: xlsx_open_peak_memory_vs_soffice %.3f\n", double(oursKb) / double(g_sofficePeakKb));
    return 0;
}
