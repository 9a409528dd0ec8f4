// What a whole-sheet block snapshot (one undo level) and the grid's own clipboard form of it
// cost against the sheet itself, for the shared million-cell workbook: heap bytes per cell,
// and the time to take the snapshot against a plain copy of the sheet.
// Prints "ratio: NAME VALUE" lines (ours over the sheet, measured in the same run).
#include "grid/BlockCodec.h"
#include "support/Collect.h"
#include "support/GridBook.h"

#include <QCoreApplication>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <malloc.h>

namespace {

using benchsupport::Collect;

const grid::Sheet *g_sheet = nullptr;

// Large blocks (a column's run of cells) come from mmap and are counted apart.
std::size_t heapInUse() {
    const struct mallinfo2 m = mallinfo2();
    return m.uordblks + m.hblkhd;
}

void Ours_ReadBlock(benchmark::State &state) {
    for (auto _ : state) {
        grid::BlockSnapshot b = g_sheet->readBlock(1, 1, g_sheet->maxCols(), g_sheet->maxRows());
        benchmark::DoNotOptimize(b.cells.cellCount());
    }
}

void Ours_EncodeBlock(benchmark::State &state) {
    const grid::BlockSnapshot b = g_sheet->readBlock(1, 1, g_sheet->maxCols(), g_sheet->maxRows());
    for (auto _ : state) benchmark::DoNotOptimize(grid::encodeBlock(b).size());
}

// The reference: a plain copy of the sheet, the least a snapshot of all of it can cost.
void Floor_SheetCopy(benchmark::State &state) {
    for (auto _ : state) {
        grid::Sheet copy = *g_sheet;
        benchmark::DoNotOptimize(copy.cellCount());
    }
}

} // namespace

int main(int argc, char **argv) {
    QCoreApplication app(argc, argv);
    const std::size_t h0 = heapInUse();
    grid::Workbook book = benchsupport::makeBook();
    const grid::Sheet &sheet = book.sheets.front();
    const std::size_t h1 = heapInUse();
    const double cells = double(sheet.cellCount());
    const double sheetBytes = double(h1 - h0) / cells;
    double snapBytes = 0, encodedBytes = 0;
    {
        const std::size_t before = heapInUse();
        const grid::BlockSnapshot snap = sheet.readBlock(1, 1, sheet.maxCols(), sheet.maxRows());
        snapBytes = double(heapInUse() - before) / cells;
        encodedBytes = double(grid::encodeBlock(snap).size()) / cells;
    }
    std::printf("memory: sheet %.1f, snapshot %.1f, clipboard form %.1f bytes/cell over %.0f cells\n", sheetBytes,
                snapBytes, encodedBytes, cells);

    g_sheet = &sheet;
    benchmark::RegisterBenchmark("Ours_ReadBlock", Ours_ReadBlock)->Unit(benchmark::kMillisecond)->Iterations(3);
    benchmark::RegisterBenchmark("Ours_EncodeBlock", Ours_EncodeBlock)->Unit(benchmark::kMillisecond)->Iterations(3);
    benchmark::RegisterBenchmark("Floor_SheetCopy", Floor_SheetCopy)->Unit(benchmark::kMillisecond)->Iterations(3);
    benchmark::Initialize(&argc, argv);
    Collect reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("ratio: snapshot_bytes_per_cell_vs_sheet %.2f\n", snapBytes / sheetBytes);
    std::printf("ratio: clipboard_bytes_per_cell_vs_sheet %.2f\n", encodedBytes / sheetBytes);
    auto ratio = [&](const char *name, const char *ours, const char *floor) {
        benchsupport::printRatio(reporter.seconds, name, ours, floor);
    };
    ratio("snapshot_read_vs_sheet_copy", "Ours_ReadBlock/iterations:3", "Floor_SheetCopy/iterations:3");
    return 0;
}
