// Paint time of one screenful of the grid window near row 1 and near row 1,000,000 of a sheet
// filled down to that depth. Only the lines on screen are visited, so both should cost the
// same: prints "ratio: paint_row_1M_over_row_1 VALUE".
#include "support/Collect.h"
#include "grid/GridView.h"

#include <QApplication>
#include <QImage>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <map>

namespace {

using benchsupport::Collect;

grid::GridView *g_view = nullptr;
constexpr int kRows = 1'000'100, kCols = 30;

grid::Workbook makeBook() {
    grid::Workbook book;
    grid::Sheet &s = book.sheets.front();
    s.setMaxCols(kCols);
    s.setMaxRows(kRows);
    // four columns filled all the way down, so every lookup searches long columns; the
    // values repeat, so both screenfuls draw texts of the same widths
    for (int c = 1; c <= 4; ++c)
        for (int r = 1; r <= kRows; ++r) s.setNumber(c, r, (r % 1000) * 0.5 + c);
    // every column of the two screenfuls, text and numbers
    for (int base : {1, 1'000'000})
        for (int c = 5; c <= kCols; ++c)
            for (int r = base; r < base + 80; ++r)
                if (c % 2) s.setText(c, r, QStringLiteral("Texto %1/%2").arg(c).arg(r - base));
                else s.setNumber(c, r, (r - base) * 1.25);
    for (int r = 50; r < 1'000'000; r += 1000) s.setRowHeight(r, 0); // hidden lines on the way down
    return book;
}

void paintAt(benchmark::State &state, int row) {
    g_view->scrollTo(1, row);
    QImage image(g_view->size(), QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        g_view->render(&image);
        benchmark::DoNotOptimize(image.bits());
    }
}

} // namespace

int main(int argc, char **argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    grid::Spread spread;
    spread.setWorkbook(makeBook());
    grid::GridView view(spread);
    view.resize(1280, 900);
    view.show();
    QApplication::processEvents();
    g_view = &view;
    benchmark::RegisterBenchmark("Paint_Row1", [](benchmark::State &s) { paintAt(s, 1); })->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("Paint_Row1M", [](benchmark::State &s) { paintAt(s, 1'000'000); })
        ->Unit(benchmark::kMillisecond);
    benchmark::Initialize(&argc, argv);
    Collect reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchsupport::printRatio(reporter.seconds, "paint_row_1M_over_row_1", "Paint_Row1M", "Paint_Row1");
    return 0;
}
