// Excel books of formulas opened into a grid, XLSX and XLS alike, against LibreOffice's load of
// the same file into an instance already running (soffice_load.py, through python3-uno: its
// start-up is not counted). The books, written by our own exporters with their results stored:
//   chain_10k, chain_100k, chain_1m  a running count, each formula the cell before it plus 1, down
//                                    columns of 50,000 rows (an XLS sheet ends at row 65,536), the
//                                    first row of a column reading the last row of the one before
//   independent_100k                 100,000 formulas each doubling a number beside it
//   countif                          200 COUNTIF and SUMIF formulas, each over 100,000 numbers
// Each round opens every book once with each program, the books and the programs interleaved, so
// that the other work of a shared machine falls on all alike; a figure is its best round. Prints
// "ratio: NAME VALUE" lines (ours over LibreOffice's) and the growth of ours from the chain of
// 100,000 to the chain of 1,000,000 (linear is 10), twice: with each of the two opened in memory
// new to it, in a process of its own whose code a small book has warmed first, and as the rounds
// in this process measure it, where the 100,000 opens into memory the earlier books used and the
// million cannot (a fresh page costs more than the work on it on a virtual machine, and the
// larger blocks go back to the system when freed). Without soffice and python3-uno LibreOffice's
// side is printed as missing and its ratios are left out. EXCEL_BENCH_ROUNDS sets the rounds (3).
// EXCEL_BENCH_LIBREOFFICE=0 leaves LibreOffice's side out; EXCEL_BENCH_KEEP=DIR writes the books
// there and keeps them (for a profiler: this program run with --open-peak BOOK opens one).
// Then the memory of the chain of 1,000,000: the peak resident size of a process that opens it
// from XLSX and from XLS against one that loads the same book from the grid's own file.
#include "support/Memoria.h"
#include "grid/Spread.h"
#include "grid/WorkbookFile.h"
#include "grid/excel/XlsFile.h"
#include "grid/excel/Xlsx.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

namespace {

constexpr int kColumnRows = 50000;

QString cellName(int col, int row) { return QStringLiteral("%1%2").arg(QChar(u'A' + col - 1)).arg(row); }

grid::Workbook chain(int formulas) {
    grid::Workbook book;
    grid::Sheet &s = book.sheets.front();
    const int n = formulas + 1, columns = (n + kColumnRows - 1) / kColumnRows;
    s.setMaxCols(columns);
    s.setMaxRows(std::min(n, kColumnRows));
    s.setNumber(1, 1, 1);
    for (int i = 1; i < n; ++i) {
        const int col = i / kColumnRows + 1, row = i % kColumnRows + 1;
        const int prevCol = (i - 1) / kColumnRows + 1, prevRow = (i - 1) % kColumnRows + 1;
        s.setFormula(col, row, cellName(prevCol, prevRow) + QStringLiteral("+1"));
    }
    return book;
}

// Numbers in A and B, each doubled beside it in C and D.
grid::Workbook independent(int formulas) {
    grid::Workbook book;
    grid::Sheet &s = book.sheets.front();
    const int rows = formulas / 2;
    s.setMaxCols(4);
    s.setMaxRows(rows);
    for (int r = 1; r <= rows; ++r) {
        s.setNumber(1, r, r % 97);
        s.setNumber(2, r, r % 89);
        s.setFormula(3, r, QStringLiteral("A%1*2").arg(r));
        s.setFormula(4, r, QStringLiteral("B%1*2").arg(r));
    }
    return book;
}

// 100,000 numbers in A1:B50000; in D, COUNTIFs over both columns and SUMIFs of B by A.
grid::Workbook countif() {
    grid::Workbook book;
    grid::Sheet &s = book.sheets.front();
    s.setMaxCols(4);
    s.setMaxRows(kColumnRows);
    for (int r = 1; r <= kColumnRows; ++r) {
        s.setNumber(1, r, double(r * 7919LL % 1000));
        s.setNumber(2, r, double(r * 104729LL % 1000));
    }
    for (int r = 1; r <= 200; ++r)
        s.setFormula(4, r, r % 2 ? QStringLiteral("COUNTIF($A$1:$B$50000,\">%1\")").arg(r * 5)
                                 : QStringLiteral("SUMIF($A$1:$A$50000,\"<%1\",$B$1:$B$50000)").arg(r * 5));
    return book;
}

struct Book {
    std::string name;
    QString path;
    double ours = std::numeric_limits<double>::infinity(), theirs = std::numeric_limits<double>::infinity();
    double fresh = std::numeric_limits<double>::infinity(); // opened in a process of its own
};

bool open(grid::Spread &s, const QString &path) {
    if (path.endsWith(QStringLiteral(".xls"))) return s.ExcelImport(path);
    if (path.endsWith(QStringLiteral(".xlsx"))) return s.Excel2007Open(path, {});
    return s.LoadFromFile(path);
}

// Our open of the book into a fresh grid, in seconds (negative when it failed).
double openOurs(const Book &b) {
    QElapsedTimer t;
    t.start();
    grid::Spread s;
    const bool ok = open(s, b.path);
    const double seconds = double(t.nsecsElapsed()) / 1e9;
    if (!ok) std::printf("note: %s did not open: %s\n", b.name.c_str(), qPrintable(s.LastFileError()));
    return ok ? seconds : -1;
}

// Run as a child: the book opened, then the process's peak resident size in kB.
int openPeakMain(const QString &path) {
    grid::Spread s;
    if (!open(s, path)) return 1;
    std::printf("%ld\n", benchsupport::statusKb("VmHWM:"));
    return 0;
}

// Run as a child: the warming book opened, then the book, whose open is timed.
int openFreshMain(const QString &warm, const QString &path) {
    {
        grid::Spread w;
        if (!open(w, warm)) return 1;
    }
    QElapsedTimer t;
    t.start();
    grid::Spread s;
    if (!open(s, path)) return 1;
    std::printf("%.6f\n", double(t.nsecsElapsed()) / 1e9);
    return 0;
}

double openFresh(const QString &warm, const QString &path) {
    QProcess p;
    p.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--open-fresh"), warm, path});
    if (!p.waitForFinished(-1) || p.exitCode() != 0) return -1;
    return p.readAllStandardOutput().trimmed().toDouble();
}

long peakOfOpen(const QString &path) {
    QProcess p;
    p.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--open-peak"), path});
    if (!p.waitForFinished(-1) || p.exitCode() != 0) return 0;
    return p.readAllStandardOutput().trimmed().toLong();
}

// LibreOffice's load of the book, in seconds (negative when it could not be measured).
double openTheirs(const Book &b, const QString &tiny, const QString &profile) {
    QProcess p;
    p.start(QStringLiteral("/usr/bin/python3"),
            {QStringLiteral(QORH_BENCH_DIR "/soffice_load.py"), b.path, tiny, profile, QStringLiteral("1")});
    if (!p.waitForFinished(1800000) || p.exitCode() != 0) {
        std::printf("note: LibreOffice's load of %s not measured: %s\n", b.name.c_str(),
                    p.readAllStandardError().trimmed().constData());
        return -1;
    }
    for (const QByteArray &line : p.readAllStandardOutput().split('\n')) {
        const QList<QByteArray> w = line.split(' ');
        if (w.size() == 3 && w[0] == "load") return w[1].toDouble();
    }
    return -1;
}

} // namespace

int main(int argc, char **argv) {
    QCoreApplication app(argc, argv);
    if (argc == 3 && std::string(argv[1]) == "--open-peak") return openPeakMain(QString::fromLocal8Bit(argv[2]));
    if (argc == 4 && std::string(argv[1]) == "--open-fresh")
        return openFreshMain(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]));
    QTemporaryDir temporary;
    const char *keep = std::getenv("EXCEL_BENCH_KEEP");
    const QDir dir(keep ? QString::fromLocal8Bit(keep) : temporary.path());
    const char *roundsText = std::getenv("EXCEL_BENCH_ROUNDS");
    const int rounds = roundsText ? std::max(1, std::atoi(roundsText)) : 3;

    struct Source {
        const char *name;
        grid::Workbook (*make)();
    };
    const Source sources[] = {{"chain_10k", [] { return chain(10000); }},
                              {"chain_100k", [] { return chain(100000); }},
                              {"chain_1m", [] { return chain(1000000); }},
                              {"independent_100k", [] { return independent(100000); }},
                              {"countif", countif}};
    std::vector<Book> books;
    const QString ownChain = dir.filePath(QStringLiteral("chain_1m.qs8"));
    for (const Source &src : sources) {
        grid::Spread computed; // the results the files store
        computed.setWorkbook(src.make());
        if (std::string(src.name) == "chain_1m" && !grid::saveWorkbook(computed.workbook(), ownChain).ok) return 1;
        for (bool xls : {false, true}) {
            Book b{std::string(xls ? "xls_" : "xlsx_") + src.name,
                   dir.filePath(QString::fromLatin1(src.name) + (xls ? QStringLiteral(".xls") : QStringLiteral(".xlsx")))};
            const grid::excel::ExcelResult r = xls ? grid::excel::writeXls(computed.workbook(), b.path)
                                                   : grid::excel::writeXlsx(computed.workbook(), b.path);
            if (!r.ok) {
                std::fprintf(stderr, "%s could not be written: %s\n", b.name.c_str(), qPrintable(r.error));
                return 1;
            }
            books.push_back(b);
        }
    }

    const char *loWanted = std::getenv("EXCEL_BENCH_LIBREOFFICE");
    const bool withLo = !(loWanted && std::strcmp(loWanted, "0") == 0) && !QStandardPaths::findExecutable(QStringLiteral("soffice")).isEmpty();
    if (!withLo) std::printf("missing: LibreOffice (soffice of libreoffice-calc, or left out): its loads and the ratios are left out\n");
    const QString tiny = dir.filePath(QStringLiteral("one.xlsx")), profile = dir.filePath(QStringLiteral("lo-profile"));
    grid::excel::writeXlsx(grid::Workbook{}, tiny);
    bool loFailed = false;
    for (int round = 0; round < rounds; ++round)
        for (Book &b : books) {
            const double ours = openOurs(b);
            if (ours >= 0) b.ours = std::min(b.ours, ours);
            const bool xls = b.name.rfind("xls_", 0) == 0;
            if (b.name == (xls ? "xls_chain_100k" : "xlsx_chain_100k") || b.name == (xls ? "xls_chain_1m" : "xlsx_chain_1m")) {
                // the chains the growth is taken over, the reader's code warmed by the chain of 10,000
                const double fresh = openFresh(books[xls ? 1 : 0].path, b.path);
                if (fresh >= 0) b.fresh = std::min(b.fresh, fresh);
            }
            double theirs = -1;
            if (withLo && !loFailed) {
                theirs = openTheirs(b, tiny, profile);
                if (theirs >= 0) b.theirs = std::min(b.theirs, theirs);
                else loFailed = b.theirs == std::numeric_limits<double>::infinity(); // not there at all
            }
            std::printf("round %d: %s ours %.3f s", round + 1, b.name.c_str(), ours);
            if (theirs >= 0) std::printf(", LibreOffice %.3f s", theirs);
            std::printf("\n");
            std::fflush(stdout);
        }

    for (const Book &b : books) {
        std::printf("absolute: %s ours %.4f s", b.name.c_str(), b.ours);
        if (std::isfinite(b.theirs)) std::printf(", LibreOffice %.4f s", b.theirs);
        else std::printf(", LibreOffice missing");
        std::printf(" (best of %d rounds)\n", rounds);
        if (std::isfinite(b.theirs) && b.theirs > 0) std::printf("ratio: open_%s_vs_libreoffice %.3f\n", b.name.c_str(), b.ours / b.theirs);
    }
    auto find = [&](const std::string &name) -> const Book & {
        return *std::find_if(books.begin(), books.end(), [&](const Book &b) { return b.name == name; });
    };
    for (const char *format : {"xlsx", "xls"}) {
        const Book &small = find(std::string(format) + "_chain_100k"), &large = find(std::string(format) + "_chain_1m");
        std::printf("absolute: open_%s_chain growth from 100,000 to 1,000,000 formulas %.2f (linear is 10), each opened in "
                    "memory new to it (%.4f s and %.4f s)\n", format, large.fresh / small.fresh, small.fresh, large.fresh);
        std::printf("absolute: open_%s_chain growth from 100,000 to 1,000,000 formulas %.2f in the rounds of this process, "
                    "the 100,000 in memory used before\n", format, large.ours / small.ours);
    }
    const long own = peakOfOpen(ownChain);
    for (const char *format : {"xlsx", "xls"}) {
        const long peak = peakOfOpen(find(std::string(format) + "_chain_1m").path);
        std::printf("absolute: chain_1m opened from %s: peak %ld kB, from the grid's own file %ld kB, %.1f bytes a formula more\n",
                    format, peak, own, double(peak - own) * 1024.0 / 1e6);
        if (peak > 0 && own > 0) std::printf("ratio: open_%s_chain_1m_memory_vs_own_file %.3f\n", format, double(peak) / double(own));
    }
    return 0;
}
