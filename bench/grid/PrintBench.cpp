// Pagination and PDF printing of a sheet of 100,000 rows x 10 columns, in pages per second,
// against the floor of the work: QPdfWriter and QPainter drawing the same cell texts at the
// same places of the same pages, with no model, formats or grid lines of ours.
// Prints "ratio: NAME VALUE" lines (ours over the floor, measured in the same run).
#include "support/Collect.h"
#include "grid/DisplayText.h"
#include "grid/PrintJob.h"
#include "grid/PrintLayout.h"
#include "grid/Spread.h"

#include <QGuiApplication>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <map>

namespace {

using benchsupport::Collect;

constexpr int kCols = 10, kRows = 100000;

grid::Spread *g_spread = nullptr;
QString g_dir;

void makeSheet(grid::Spread &s) {
    s.SetMaxCols(kCols);
    s.SetMaxRows(kRows);
    grid::ValueArray values(kRows, std::vector<QVariant>(kCols));
    // Odd columns hold texts and even ones numbers: row 3 gives "Item 3-1" in column 1 and 3 *
    // 0.25 + 2 = 2.75 in column 2. The array counts from 0, the sheet from 1.
    for (int r = 1; r <= kRows; ++r)
        for (int c = 1; c <= kCols; ++c)
            values[r - 1][c - 1] = (c % 2) ? QVariant(QStringLiteral("Item %1-%2").arg(r).arg(c)) : QVariant(r * 0.25 + c);
    s.WriteValues(1, 1, values);
    s.SetPrintFooter(QStringLiteral("/n/c/fb1/fz\"12\"Página Número: /p"));
    // 100 forced breaks, at rows 1000, 2000 and so on to 100,000, so pages end at more than just
    // the full ones.
    for (int r = 1000; r <= kRows; r += 1000) s.SetRowPageBreak(r, true);
    // Rows 5, 55, 105 and so on to 99,955 get no height: 2,000 rows that the layout has to deal
    // with.
    for (int r = 5; r <= kRows; r += 50) s.SetRowHeight(r, 0);
}

const grid::Sheet &sheet() { return g_spread->sheetAt(1); }

void Ours_Paginate(benchmark::State &state) {
    int pages = 0;
    for (auto _ : state) pages = grid::print::paginate(sheet()).pageCount();
    state.counters["pages"] = pages;
    // This counter kind multiplies the pages of one round by the rounds and divides by the time: 5
    // rounds of 2,000 pages in 10 s give 1,000 pages/s.
    state.counters["pages_per_s"] = benchmark::Counter(double(pages), benchmark::Counter::kIsIterationInvariantRate);
}

void Ours_PrintPdf(benchmark::State &state) {
    int pages = 0;
    for (auto _ : state) {
        grid::print::PrintTarget t;
        t.pdfPath = g_dir + QStringLiteral("/ours.pdf");
        const auto r = grid::print::printSheet(sheet(), t);
        if (!r.ok) state.SkipWithError(r.error.toStdString().c_str());
        pages = r.pages;
    }
    state.counters["pages"] = pages;
    state.counters["pages_per_s"] = benchmark::Counter(double(pages), benchmark::Counter::kIsIterationInvariantRate);
}

// The floor: the pages our layout found, each cell's text drawn at its place, nothing else.
void Floor_PlainPdf(benchmark::State &state) {
    // Worked out before the timed loop, so the floor pays nothing for pagination.
    const grid::print::Layout L = grid::print::paginate(sheet());
    for (auto _ : state) {
        QPdfWriter pdf(g_dir + QStringLiteral("/floor.pdf"));
        // Resolution, page size and margins are set before the painter opens the first page, so
        // they hold for that page too.
        pdf.setResolution(1200);
        pdf.setPageSize(QPageSize(QPageSize::A4));
        pdf.setPageMargins(QMarginsF(0, 0, 0, 0));
        // Declared after pdf and so destroyed first, which finishes the document while the writer
        // still exists.
        QPainter p(&pdf);
        // Turns the layout's points into the writer's 1/1200 inch units: 72 points become 1200.
        const double k = 1200.0 / 72;
        QFont font(QStringLiteral("Arial"));
        font.setPointSizeF(9);
        p.setFont(font);
        for (int i = 0; i < L.pageCount(); ++i) {
            // The painter has already opened the first page; a newPage for i = 0 would leave it
            // blank.
            if (i) pdf.newPage();
            const auto &pg = L.pages[std::size_t(i)];
            const auto g = L.geometry(i);
            const auto &cb = L.colBands[std::size_t(pg.colBand)];
            const auto &rb = L.rowBands[std::size_t(pg.rowBand)];
            for (std::size_t r = rb.first; r < rb.last; ++r)
                for (std::size_t c = cb.first; c < cb.last; ++c) {
                    // Starts run along the whole sheet, so the band's own start is taken off
                    // before the body's origin is added. With the body at 36, the column at 500
                    // and its band at 450, x is (36 + 50) * 16.67, about 1433.
                    const QRectF cell((g.body.x() + L.cols.start[c] - L.cols.start[cb.first]) * k,
                                      (g.body.y() + L.rows.start[r] - L.rows.start[rb.first]) * k, L.cols.size(c) * k,
                                      L.rows.size(r) * k);
                    // c and r are positions in the layout; index turns them into the sheet's
                    // column and row. Making the text is inside the timed loop, so the floor pays
                    // for it too.
                    p.drawText(cell, Qt::AlignVCenter | Qt::AlignLeft,
                               grid::displayText(sheet(), L.cols.index[c], L.rows.index[r]));
                }
        }
    }
    state.counters["pages"] = L.pageCount();
    state.counters["pages_per_s"] =
        benchmark::Counter(double(L.pageCount()), benchmark::Counter::kIsIterationInvariantRate);
}

} // namespace

int main(int argc, char **argv) {
    // Has to come before the application object, which picks its platform plugin when built; a
    // value already set is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QTemporaryDir dir;
    g_dir = dir.path();
    grid::Spread spread;
    makeSheet(spread);
    // The benchmarks reach the sheet through this pointer, so it is set before they run, and
    // spread stays alive in main until they end.
    g_spread = &spread;
    benchmark::RegisterBenchmark("Ours_Paginate", Ours_Paginate)->Unit(benchmark::kMillisecond)->Iterations(5);
    benchmark::RegisterBenchmark("Ours_PrintPdf", Ours_PrintPdf)->Unit(benchmark::kMillisecond)->Iterations(1);
    benchmark::RegisterBenchmark("Floor_PlainPdf", Floor_PlainPdf)->Unit(benchmark::kMillisecond)->Iterations(1);
    benchmark::Initialize(&argc, argv);
    Collect reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // The names include the iteration count and must follow Iterations(1) above. Ours_Paginate has
    // no floor, so it appears in no ratio.
    benchsupport::printRatio(reporter.seconds, "pdf_print_vs_plain_qpainter", "Ours_PrintPdf/iterations:1",
                             "Floor_PlainPdf/iterations:1");
    return 0;
}
