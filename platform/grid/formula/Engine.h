// The formulas of one workbook: each formula cell compiled once, what it reads, and the
// recalculation of exactly the cells a change reaches, in dependency order (Tarjan's strongly
// connected components, iterative, so a chain of a million cells needs no deep call stack).
// A cycle gives each of its cells #REF!. Results are written into the cells' content, so
// display, Text and Value show them; errors are kept here as well.
#pragma once

#include "grid/formula/Program.h"

#include <QVariant>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

namespace grid {
struct Workbook;
class Sheet;
} // namespace grid

namespace grid::formula {

// The rectangle of one sheet whose results a recalculation rewrote.
struct Touched {
    int sheet, col, row, col2, row2;
};

class Engine final : public CellSource {
public:
    explicit Engine(Workbook &book);
    ~Engine() override;

    // Reads every formula of the workbook again and recalculates them all.
    void rebuild();
    // Recalculates every formula of a sheet (0: of every sheet) and what depends on them.
    void recalcAll(int sheet = 0);
    // The content or formulas of a rectangle changed: its formulas are read again from the cells
    // and what depends on the rectangle is recalculated. `typed` says the formulas were just
    // written by the user or the program, so one that cannot be computed shows its error; a
    // formula read back otherwise (a file, an import, an undo) that names a function outside the
    // catalogue or does not compile keeps the result stored with it.
    void cellsChanged(int sheet, int col, int row, int col2, int row2, bool typed = false);

    // The result of a formula cell (#REF! for a cell that has no formula).
    Value result(int sheet, int col, int row) const;
    bool hasFormula(int sheet, int col, int row) const;
    bool empty() const { return cells_.empty(); }
    // Formula cells evaluated by the last recalculation.
    std::size_t lastEvaluated() const { return evaluated_; }
    // What the last recalculation rewrote (for repainting), then forgotten.
    std::vector<Touched> takeTouched();

    // CellSource
    Value cell(int sheet, int col, int row) const override;
    void forEach(const RangeRef &r, FnRef<bool(int col, int row, const Value &v)> f) const override;
    bool holdsSubtotal(int sheet, int col, int row) const override;

private:
    struct Cell;
    Workbook &book_;
    std::unordered_map<std::uint64_t, std::unique_ptr<Cell>> cells_;
    std::vector<Cell *> all_; // every formula cell; a cell's slot is its place here
    // precedent cell -> formula cells reading it (single references and small ranges): the links
    // of the last rebuild in one table sorted by cell, made in one pass (an unlinked reader is
    // null there), and the links made since in a map
    std::vector<std::uint64_t> baseKeys_;
    std::vector<std::uint32_t> baseBegin_; // baseKeys_.size() + 1 offsets into baseReaders_
    std::vector<Cell *> baseReaders_;
    mutable std::size_t baseHint_ = 0; // the place of the last cell looked up there
    std::unordered_map<std::uint64_t, std::vector<Cell *>> readers_;
    // formula cells reading a large range
    std::vector<std::pair<RangeRef, Cell *>> rangeReaders_;
    // (sheet, column) -> rows of formula cells, ascending
    std::unordered_map<std::uint64_t, std::vector<int>> columns_;
    std::vector<Cell *> volatiles_;
    std::uint64_t version_ = 1; // changes whenever a formula comes or goes

    // What each formula cell reads among the formula cells, by slot, rebuilt for a whole
    // recalculation when the version has changed.
    std::uint64_t graphVersion_ = 0;
    std::vector<int> precBegin_, prec_;
    // Recalculation scratch by slot, kept between runs.
    std::vector<std::uint32_t> mark_;
    std::vector<int> index_, low_, dirty_, stack_, edgeBegin_, edgeEnd_, edges_;
    std::vector<std::uint8_t> onStack_;
    struct Frame {
        int slot, next;
    };
    std::vector<Frame> frames_;
    std::uint32_t epoch_ = 0;
    std::size_t evaluated_ = 0;
    std::vector<Touched> touched_;
    // Where the last read of each column was: reads go down columns.
    mutable std::vector<std::vector<std::size_t>> hints_;

    static std::uint64_t key(int sheet, int col, int row) {
        return (std::uint64_t(std::uint32_t(sheet)) << 40) | (std::uint64_t(std::uint32_t(col)) << 24) |
               std::uint32_t(row);
    }
    static std::uint64_t columnKey(int sheet, int col) { return (std::uint64_t(std::uint32_t(sheet)) << 32) | std::uint32_t(col); }
    Cell *find(int sheet, int col, int row) const;
    std::size_t &hint(int sheet, int col) const;
    Cell *make(int sheet, int col, int row, const QString &text, bool typed);
    void add(int sheet, int col, int row, const QString &text, bool typed);
    void remove(Cell *c);
    void link(Cell *c, bool on);
    void place(Cell *c, bool on);
    void linkAll();
    std::pair<std::uint32_t, std::uint32_t> baseSlice(std::uint64_t k) const;
    SheetResolver resolver() const;
    template <class F> void formulasIn(const RangeRef &r, F &&f) const;
    template <class F> void readersOf(const RangeRef &r, F &&f) const;
    void buildGraph();
    const std::vector<Cell *> &precedentsOf(Cell *c) const;
    void recalc(const std::vector<Cell *> &seeds, bool everything = false);
    void compute(Cell *c, bool cycle);
    void store(Cell *c);
};

} // namespace grid::formula
