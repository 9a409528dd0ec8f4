// Edits of a block of cells in a sheet full of formulas: a paste of a block of formulas and its
// undo, an insertion and deletion of rows above many formulas, and a sort of a range of formulas
// and its undo, each in a book of 10,000 and of 100,000 rows (a running total in A, B the inputs,
// C = B*2). The reference is the same block written as plain values into the same sheet. Prints
// "ratio: NAME VALUE" lines (ours over that reference) and each edit's growth from the small book
// to the large one at the same block: an edit whose work follows what it changes grows by about
// 1 for the paste and the sort (the same block), by 10 for the rows (every formula below moves).
#include "support/Collect.h"
#include "grid/Spread.h"

#include <QCoreApplication>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <memory>
#include <string>

namespace {

using benchsupport::Collect;

constexpr int kBlock = 2000;

std::unique_ptr<grid::Spread> makeBook(int rows) {
    grid::Workbook book;
    grid::Sheet &s = book.sheets.front();
    s.setMaxCols(6);
    s.setMaxRows(rows + kBlock);
    for (int r = 1; r <= rows; ++r) {
        s.setNumber(2, r, double(r * 7919LL % 1000));
        s.setFormula(1, r, r == 1 ? QStringLiteral("B1") : QStringLiteral("A%1+B%2").arg(r - 1).arg(r));
        s.setFormula(3, r, QStringLiteral("B%1*2").arg(r));
    }
    auto spread = std::make_unique<grid::Spread>();
    spread->setWorkbook(std::move(book));
    return spread;
}

struct Book {
    int rows = 0;
    std::unique_ptr<grid::Spread> spread;
};
Book g_small, g_large;

// The block the edits work on: rows from the middle of the book down.
int middle(const Book &b) { return b.rows / 2; }

// The first rows' formulas of C pasted over a block in the middle, then the block put back.
void pasteAndUndo(benchmark::State &state, Book &b) {
    grid::Spread &g = *b.spread;
    const int at = middle(b);
    const grid::BlockSnapshot source = g.ReadBlock(3, 1, 3, kBlock);
    const grid::BlockSnapshot before = g.ReadBlock(3, at, 3, at + kBlock - 1);
    for (auto _ : state) {
        g.WriteBlock(3, at, 3, at + kBlock - 1, source);
        g.WriteBlock(3, at, 3, at + kBlock - 1, before);
    }
}

void rowsInAndOut(benchmark::State &state, Book &b) {
    grid::Spread &g = *b.spread;
    for (auto _ : state) {
        g.InsertRows(10, kBlock);
        g.DeleteRows(10, kBlock);
    }
}

// The block's rows sorted by B (its formulas move with their rows), then the block put back.
void sortAndUndo(benchmark::State &state, Book &b) {
    grid::Spread &g = *b.spread;
    const int at = middle(b);
    const grid::BlockSnapshot before = g.ReadBlock(1, at, 3, at + kBlock - 1);
    g.SetSortKey(1, 2);
    g.SetSortKeyOrder(1, 2);
    for (auto _ : state) {
        g.Sort(1, at, 3, at + kBlock - 1, 0);
        g.WriteBlock(1, at, 3, at + kBlock - 1, before);
    }
}

// The reference: as many cells as the paste and its undo write, as plain values, in column E.
void valuesWritten(benchmark::State &state, Book &b) {
    grid::Spread &g = *b.spread;
    grid::ValueArray one(kBlock, std::vector<QVariant>(1, QVariant(1.0))), two(kBlock, std::vector<QVariant>(1, QVariant(2.0)));
    const int at = middle(b);
    for (auto _ : state) {
        g.WriteValues(5, at, one);
        g.WriteValues(5, at, two);
    }
}

} // namespace

int main(int argc, char **argv) {
    QCoreApplication app(argc, argv);
    g_small = {10000, makeBook(10000)};
    g_large = {100000, makeBook(100000)};
    struct Edit {
        const char *name;
        void (*run)(benchmark::State &, Book &);
    };
    const Edit edits[] = {{"paste_and_undo", pasteAndUndo}, {"rows_in_and_out", rowsInAndOut},
                          {"sort_and_undo", sortAndUndo}, {"values", valuesWritten}};
    for (const Edit &e : edits)
        for (Book *b : {&g_small, &g_large})
            benchmark::RegisterBenchmark((std::string(e.name) + "/" + std::to_string(b->rows)).c_str(),
                                         [e, b](benchmark::State &st) { e.run(st, *b); })
                ->Unit(benchmark::kMillisecond)
                ->Iterations(5);
    benchmark::Initialize(&argc, argv);
    Collect reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    for (const Edit &e : edits) {
        const std::string small = std::string(e.name) + "/10000/iterations:5", large = std::string(e.name) + "/100000/iterations:5";
        if (std::string(e.name) != "values")
            benchsupport::printRatio(reporter.seconds, std::string(e.name) + "_100k_vs_values", large, "values/100000/iterations:5");
        const auto s = reporter.seconds.find(small), l = reporter.seconds.find(large);
        if (s != reporter.seconds.end() && l != reporter.seconds.end() && s->second > 0)
            std::printf("absolute: %s growth from 10,000 to 100,000 rows %.2f\n", e.name, l->second / s->second);
    }
    return 0;
}
