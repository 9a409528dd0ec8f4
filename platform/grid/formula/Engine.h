// The formulas of one workbook: each formula cell compiled once, what it reads, and the
// recalculation of exactly the cells a change reaches, in dependency order (Tarjan's strongly
// connected components, iterative, so a chain of a million cells needs no deep call stack).
// A cycle gives each of its cells #REF!. Results are written into the cells' content, so
// display, Text and Value show them; errors are kept here as well.
#pragma once

#include "base/LargeBlocks.h"
#include "grid/Sheet.h"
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
    bool empty() const { return live_ == 0; }
    // Formula cells evaluated by the last recalculation.
    std::size_t lastEvaluated() const { return evaluated_; }
    // What the last recalculation rewrote (for repainting), then forgotten.
    std::vector<Touched> takeTouched();

    // CellSource
    Value cell(int sheet, int col, int row) const override;
    void forEach(const RangeRef &r, FnRef<bool(int col, int row, const Value &v)> f) const override;
    bool holdsSubtotal(int sheet, int col, int row) const override;

private:
    // A compiled formula, shared by every cell whose text says the same relative to its own
    // place (A2 = A1+1, A3 = A2+1, ... share one): compiled at (col, row) of its first cell.
    struct Form {
        Program prog;
        int col = 0, row = 0;
        std::uint64_t hash = 0;
        std::uint32_t users = 0;
    };
    // A formula cell, by slot; a free slot has no form.
    struct Cell {
        int sheet = 0, col = 0, row = 0;
        std::uint32_t form = kNone;
        std::uint64_t textHash = 0; // of the text it was compiled from, to see it change
        Value::Kind kind = Value::Kind::Empty; // of its result; the rest of the result is in its entry
        Err err = Err::None;
        bool opaque = false; // keeps the result stored with it (an imported result it cannot compute)
    };
    // The formula cells of one column: rows ascending, each with its slot.
    struct Place {
        int row;
        std::uint32_t slot;
    };
    struct Column {
        std::vector<Place> places;
        mutable std::size_t hint = 0; // reads go down a column
    };
    static constexpr std::uint32_t kNone = 0xFFFFFFFFu;
    // the arrays by slot, megabytes in a large book, in memory of their own (base/LargeBlocks.h)
    template <class T> using Large = std::vector<T, base::LargeBlocks<T>>;

    Workbook &book_;
    Large<Cell> cells_;
    std::vector<std::uint32_t> freeSlots_;
    std::size_t live_ = 0;
    std::vector<Form> forms_;
    std::vector<std::uint32_t> freeForms_;
    std::unordered_multimap<std::uint64_t, std::uint32_t> formIndex_; // hash of a form -> form
    // The formula compiled last, whole and at its cell: the next cell of a fill-down is checked
    // against it and takes its form without being compiled. Kept within one rebuild or change.
    struct Last {
        bool valid = false, typed = false, opaque = false;
        int sheet = 0, col = 0, row = 0;
        std::uint32_t form = kNone;
        QString text;
        Program prog;
    } last_;
    // precedent cell -> formula cells reading it (single references and small ranges): the links
    // of the last rebuild in one table sorted by cell, made in one pass (an unlinked reader is
    // kNone there), and the links made since in a map
    Large<std::uint64_t> baseKeys_;
    Large<std::uint32_t> baseBegin_; // baseKeys_.size() + 1 offsets into baseReaders_
    Large<std::uint32_t> baseReaders_;
    mutable std::size_t baseHint_ = 0; // the place of the last cell looked up there
    std::unordered_map<std::uint64_t, std::vector<std::uint32_t>> readers_;
    // formula cells reading a large range
    std::vector<std::pair<RangeRef, std::uint32_t>> rangeReaders_;
    // (sheet, column) -> its formula cells
    std::unordered_map<std::uint64_t, Column> columns_;
    mutable std::uint64_t lastColumnKey_ = ~std::uint64_t(0);
    mutable const Column *lastColumn_ = nullptr;
    std::vector<std::uint32_t> volatiles_;
    std::uint64_t version_ = 1; // changes whenever a formula comes or goes

    // What each formula cell reads among the formula cells, by slot, rebuilt for a whole
    // recalculation when the version has changed; a partial one uses it while it holds.
    std::uint64_t graphVersion_ = 0;
    Large<int> precBegin_, prec_;
    // Recalculation scratch by slot, kept between runs.
    Large<std::uint32_t> mark_;
    Large<int> index_, low_, dirty_, stack_, edgeBegin_, edgeEnd_, edges_;
    Large<std::uint8_t> onStack_;
    Large<std::uint8_t> going_; // by slot: among the cells removeAll takes out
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
    const Column *column(int sheet, int col) const;
    int find(int sheet, int col, int row) const; // the slot, -1 when no formula is there
    std::size_t &hint(int sheet, int col) const;
    const Program &programOf(const Cell &c) const { return forms_[c.form].prog; }
    // The rectangles a formula cell reads.
    template <class F> void readsOf(const Cell &c, F &&f) const;
    std::uint32_t formFor(const Program &prog, int col, int row);
    void dropForm(std::uint32_t form);
    std::uint32_t make(int sheet, int col, int row, QStringView text, bool typed);
    void addAll(int sheet, const Sheet &s, const std::vector<std::pair<int, int>> &places, bool typed);
    void removeAll(const std::vector<std::uint32_t> &gone);
    void link(std::uint32_t slot);
    void place(std::uint32_t slot);
    void linkAll();
    std::pair<std::uint32_t, std::uint32_t> baseSlice(std::uint64_t k) const;
    SheetResolver resolver() const;
    template <class F> void formulasIn(const RangeRef &r, F &&f) const;
    template <class F> void readersOf(const RangeRef &r, F &&f) const;
    template <class F> void precedentsOf(const Cell &c, F &&f) const;
    void buildGraph();
    void recalc(const std::vector<int> &seeds, bool everything = false);
    void compute(std::uint32_t slot, bool cycle);
    void store(Cell &c, const Value &v);
    Value valueOf(const Cell &c, const Sheet::Entry *e) const;
};

} // namespace grid::formula
