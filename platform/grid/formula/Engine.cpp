// Formula cells of a workbook, their dependencies and the recalculation.
#include "grid/formula/Engine.h"

#include "grid/Sheet.h"
#include "grid/Workbook.h"

#include <algorithm>

namespace grid::formula {

// Ranges up to this many cells are registered cell by cell; larger ones are kept as ranges.
static constexpr long long kSmallRange = 64;

struct Engine::Cell {
    int sheet, col, row;
    QString text;
    Program prog;
    Value result;
    bool opaque = false; // keeps the result stored with it (an imported result it cannot compute)
    std::vector<RangeRef> reads;
    // formula cells it reads, valid while `version` matches the engine's
    std::vector<Cell *> precedents;
    std::uint64_t version = 0;
    std::size_t slot = 0; // place in all_
    // recalculation scratch
    std::uint32_t epoch = 0;
    int index = -1, low = 0;
    bool onStack = false;
    int firstEdge = 0, lastEdge = 0;
};

Engine::Engine(Workbook &book) : book_(book) {}
Engine::~Engine() = default;

Engine::Cell *Engine::find(int sheet, int col, int row) const {
    auto it = cells_.find(key(sheet, col, row));
    return it == cells_.end() ? nullptr : it->second.get();
}

SheetResolver Engine::resolver() const {
    return [this](QStringView name) {
        for (std::size_t i = 0; i < book_.sheets.size(); ++i)
            if (QStringView(book_.sheets[i].name).compare(name, Qt::CaseInsensitive) == 0) return int(i + 1);
        return 0;
    };
}

// ---- reading cells ------------------------------------------------------------------------

namespace {
// A stored entry as a formula reads it. Number and currency cells hold typed numbers as text.
Value entryValue(const Sheet::Entry &e) {
    switch (e.kind()) {
    case ContentKind::Number: return Value::number(e.num);
    case ContentKind::Text: {
        QString t = e.text();
        const int type = styles::get(e.style()).cellType;
        if (type == CellTypeNumber || type == CellTypeCurrency) {
            double d = 0;
            if (parseNumber(t, d)) return Value::number(d);
        }
        return Value::text(std::move(t));
    }
    case ContentKind::Empty: break;
    }
    return {};
}
} // namespace

Value Engine::cell(int sheet, int col, int row) const {
    if (sheet < 1 || sheet > int(book_.sheets.size())) return Value::error(Err::Ref);
    const Sheet &s = book_.sheets[std::size_t(sheet - 1)];
    const Sheet::Entry *e = s.entry(col, row);
    if (!e) return {};
    if (e->kind() == ContentKind::Text)
        if (const Cell *c = find(sheet, col, row)) return c->result;
    return entryValue(*e);
}

void Engine::forEach(const RangeRef &r, FnRef<bool(int, int, const Value &)> f) const {
    if (r.sheet < 1 || r.sheet > int(book_.sheets.size())) return;
    const Sheet &s = book_.sheets[std::size_t(r.sheet - 1)];
    for (int col = r.col; col <= r.col2; ++col) {
        bool go = true;
        s.forEachEntry(col, r.row, r.row2, [&](const Sheet::Entry &e) {
            switch (e.kind()) {
            case ContentKind::Empty: return true;
            case ContentKind::Number: {
                const Value v = Value::number(e.num);
                return go = f(col, int(e.row), v);
            }
            case ContentKind::Text: {
                if (const Cell *c = find(r.sheet, col, e.row)) return go = f(col, int(e.row), c->result);
                return go = f(col, int(e.row), entryValue(e));
            }
            }
            return true;
        });
        if (!go) return;
    }
}

bool Engine::holdsSubtotal(int sheet, int col, int row) const {
    const Cell *c = find(sheet, col, row);
    return c && c->prog.callsSubtotal;
}

Value Engine::result(int sheet, int col, int row) const {
    const Cell *c = find(sheet, col, row);
    return c ? c->result : Value::error(Err::Ref);
}

bool Engine::hasFormula(int sheet, int col, int row) const { return find(sheet, col, row) != nullptr; }

std::vector<Touched> Engine::takeTouched() { return std::exchange(touched_, {}); }

// ---- the formula cells and their links ----------------------------------------------------

void Engine::link(Cell *c, bool on) {
    for (const RangeRef &r : c->reads) {
        if (r.cells() > kSmallRange) {
            if (on) rangeReaders_.emplace_back(r, c);
            else std::erase_if(rangeReaders_, [&](const auto &p) { return p.second == c; });
            continue;
        }
        for (int col = r.col; col <= r.col2; ++col)
            for (int row = r.row; row <= r.row2; ++row) {
                const std::uint64_t k = key(r.sheet, col, row);
                if (on) {
                    readers_[k].push_back(c);
                } else if (auto it = readers_.find(k); it != readers_.end()) {
                    std::erase(it->second, c);
                    if (it->second.empty()) readers_.erase(it);
                }
            }
    }
    if (c->prog.isVolatile) {
        if (on) volatiles_.push_back(c);
        else std::erase(volatiles_, c);
    }
    std::vector<int> &rows = columns_[columnKey(c->sheet, c->col)];
    auto it = std::lower_bound(rows.begin(), rows.end(), c->row);
    if (on) {
        if (it == rows.end() || *it != c->row) rows.insert(it, c->row);
    } else if (it != rows.end() && *it == c->row) {
        rows.erase(it);
    }
}

void Engine::add(int sheet, int col, int row, const QString &text, bool typed) {
    auto cell = std::make_unique<Cell>();
    Cell *c = cell.get();
    c->sheet = sheet;
    c->col = col;
    c->row = row;
    c->text = text;
    c->prog = compile(text, resolver());
    c->opaque = !typed && (!c->prog.ok() || c->prog.unknownName);
    for (const RefToken &t : c->prog.refs) {
        RangeRef r;
        if (resolveRange(t, sheet, r)) c->reads.push_back(r);
    }
    if (c->opaque) c->reads.clear();
    c->slot = all_.size();
    all_.push_back(c);
    cells_[key(sheet, col, row)] = std::move(cell);
    link(c, true);
    ++version_;
}

void Engine::remove(Cell *c) {
    link(c, false);
    all_[c->slot] = all_.back();
    all_[c->slot]->slot = c->slot;
    all_.pop_back();
    ++version_;
    cells_.erase(key(c->sheet, c->col, c->row));
}

template <class F> void Engine::formulasIn(const RangeRef &r, F &&f) const {
    for (int col = r.col; col <= r.col2; ++col) {
        auto it = columns_.find(columnKey(r.sheet, col));
        if (it == columns_.end()) continue;
        const std::vector<int> &rows = it->second;
        for (auto p = std::lower_bound(rows.begin(), rows.end(), r.row); p != rows.end() && *p <= r.row2; ++p)
            if (Cell *c = find(r.sheet, col, *p)) f(c);
    }
}

// The formula cells reading any cell of the rectangle.
template <class F> void Engine::readersOf(const RangeRef &r, F &&f) const {
    if (r.cells() <= 4096) {
        for (int col = r.col; col <= r.col2; ++col)
            for (int row = r.row; row <= r.row2; ++row)
                if (auto it = readers_.find(key(r.sheet, col, row)); it != readers_.end())
                    for (Cell *c : it->second) f(c);
    } else {
        for (const auto &[k, list] : readers_) {
            const int s = int(k >> 40), col = int((k >> 24) & 0xFFFF), row = int(k & 0xFFFFFF);
            if (s == r.sheet && col >= r.col && col <= r.col2 && row >= r.row && row <= r.row2)
                for (Cell *c : list) f(c);
        }
    }
    for (const auto &[range, c] : rangeReaders_)
        if (range.sheet == r.sheet && range.col <= r.col2 && r.col <= range.col2 && range.row <= r.row2 &&
            r.row <= range.row2)
            f(c);
}

void Engine::rebuild() {
    readers_.clear();
    rangeReaders_.clear();
    columns_.clear();
    volatiles_.clear();
    all_.clear();
    cells_.clear();
    for (std::size_t i = 0; i < book_.sheets.size(); ++i) {
        // In column order, so that each column's list of formula rows grows at its end.
        std::vector<std::pair<int, int>> places;
        book_.sheets[i].forEachExtra([&](int col, int row, const CellExtra &x) {
            if (!x.formula.isEmpty() && col >= 1 && row >= 1) places.emplace_back(col, row);
        });
        std::sort(places.begin(), places.end());
        cells_.reserve(cells_.size() + places.size());
        for (auto [col, row] : places) add(int(i + 1), col, row, book_.sheets[i].extra(col, row)->formula, false);
    }
    recalcAll();
}

void Engine::recalcAll(int sheet) {
    std::vector<Cell *> seeds;
    if (sheet == 0) {
        seeds = all_;
    } else {
        for (Cell *c : all_)
            if (c->sheet == sheet) seeds.push_back(c);
    }
    recalc(std::move(seeds), sheet == 0);
}

// The formula cells c reads, kept until a formula comes or goes anywhere.
const std::vector<Engine::Cell *> &Engine::precedentsOf(Cell *c) const {
    if (c->version == version_) return c->precedents;
    c->precedents.clear();
    for (const RangeRef &r : c->reads) {
        if (r.cells() == 1) {
            if (Cell *p = find(r.sheet, r.col, r.row)) c->precedents.push_back(p);
        } else {
            formulasIn(r, [&](Cell *p) { c->precedents.push_back(p); });
        }
    }
    c->version = version_;
    return c->precedents;
}

void Engine::cellsChanged(int sheet, int col, int row, int col2, int row2, bool typed) {
    if (sheet < 1 || sheet > int(book_.sheets.size())) return;
    const Sheet &s = book_.sheets[std::size_t(sheet - 1)];
    RangeRef r{sheet, std::max(1, col), std::max(1, row), std::min(col2, s.maxCols()), std::min(row2, s.maxRows())};
    if (col < 0 || col2 < 0) r.col = 1, r.col2 = s.maxCols();
    if (row < 0 || row2 < 0) r.row = 1, r.row2 = s.maxRows();
    if (r.col2 < r.col || r.row2 < r.row) return;
    // Formulas that left the rectangle or changed their text go; new ones come.
    std::vector<Cell *> gone;
    formulasIn(r, [&](Cell *c) {
        const CellExtra *x = s.extra(c->col, c->row);
        if (!x || x->formula != c->text || typed) gone.push_back(c);
    });
    for (Cell *c : gone) remove(c);
    auto consider = [&](int c, int rr, const CellExtra &x) {
        if (!x.formula.isEmpty() && !find(sheet, c, rr)) add(sheet, c, rr, x.formula, typed);
    };
    if (r.cells() <= 4096) {
        for (int c = r.col; c <= r.col2; ++c)
            for (int rr = r.row; rr <= r.row2; ++rr)
                if (const CellExtra *x = s.extra(c, rr)) consider(c, rr, *x);
    } else {
        std::vector<std::pair<int, int>> found;
        s.forEachExtra([&](int c, int rr, const CellExtra &x) {
            if (c >= r.col && c <= r.col2 && rr >= r.row && rr <= r.row2 && !x.formula.isEmpty()) found.emplace_back(c, rr);
        });
        for (auto [c, rr] : found) consider(c, rr, *s.extra(c, rr));
    }
    std::vector<Cell *> seeds;
    formulasIn(r, [&](Cell *c) { seeds.push_back(c); });
    readersOf(r, [&](Cell *c) { seeds.push_back(c); });
    recalc(std::move(seeds));
}

// ---- recalculation ------------------------------------------------------------------------

void Engine::recalc(std::vector<Cell *> seeds, bool everything) {
    ++epoch_;
    evaluated_ = 0;
    for (Cell *c : volatiles_) seeds.push_back(c);
    // Everything the seeds reach through their readers: the cells to compute.
    std::vector<Cell *> dirty, work;
    if (everything) {
        dirty = std::move(seeds);
        for (Cell *c : dirty) c->epoch = epoch_;
    } else {
        for (Cell *c : seeds)
            if (c->epoch != epoch_) {
                c->epoch = epoch_;
                work.push_back(c);
            }
    }
    while (!work.empty()) {
        Cell *c = work.back();
        work.pop_back();
        dirty.push_back(c);
        readersOf(RangeRef{c->sheet, c->col, c->row, c->col, c->row}, [&](Cell *d) {
            if (d->epoch != epoch_) {
                d->epoch = epoch_;
                work.push_back(d);
            }
        });
    }
    // Edges from each dirty cell to the dirty cells it reads.
    std::vector<Cell *> edges;
    for (Cell *c : dirty) {
        c->index = -1;
        c->onStack = false;
        c->firstEdge = int(edges.size());
        for (Cell *p : precedentsOf(c))
            if (p->epoch == epoch_) edges.push_back(p);
        c->lastEdge = int(edges.size());
    }
    // Tarjan's algorithm with an explicit stack; each component comes out after the
    // components it reads, which is the order of evaluation.
    int counter = 0;
    std::vector<Cell *> stack;
    struct Frame {
        Cell *c;
        int next;
    };
    std::vector<Frame> frames;
    for (Cell *root : dirty) {
        if (root->index >= 0) continue;
        frames.push_back({root, root->firstEdge});
        root->index = root->low = counter++;
        stack.push_back(root);
        root->onStack = true;
        while (!frames.empty()) {
            Frame &f = frames.back();
            Cell *c = f.c;
            if (f.next < c->lastEdge) {
                Cell *p = edges[std::size_t(f.next++)];
                if (p->index < 0) {
                    p->index = p->low = counter++;
                    stack.push_back(p);
                    p->onStack = true;
                    frames.push_back({p, p->firstEdge});
                } else if (p->onStack) {
                    c->low = std::min(c->low, p->index);
                }
                continue;
            }
            frames.pop_back();
            if (!frames.empty()) frames.back().c->low = std::min(frames.back().c->low, c->low);
            if (c->low != c->index) continue;
            // c roots a component: pop it.
            std::size_t start = stack.size();
            do --start;
            while (stack[start] != c);
            const std::size_t size = stack.size() - start;
            bool cycle = size > 1;
            if (!cycle)
                for (int e = c->firstEdge; e < c->lastEdge; ++e)
                    if (edges[std::size_t(e)] == c) cycle = true;
            for (std::size_t k = start; k < stack.size(); ++k) {
                stack[k]->onStack = false;
                compute(stack[k], cycle);
            }
            stack.resize(start);
        }
    }
}

void Engine::compute(Cell *c, bool cycle) {
    ++evaluated_;
    Sheet &s = book_.sheets[std::size_t(c->sheet - 1)];
    if (c->opaque) {
        const Sheet::Entry *e = s.entry(c->col, c->row);
        c->result = e ? entryValue(*e) : Value::number(0);
        if (c->result.isText())
            if (Err err = errorFromToken(c->result.str); err != Err::None) c->result = Value::error(err);
        return;
    }
    c->result = cycle ? Value::error(Err::Ref) : evaluate(c->prog, c->sheet, *this);
    store(c);
}

void Engine::store(Cell *c) {
    Sheet &s = book_.sheets[std::size_t(c->sheet - 1)];
    switch (c->result.kind) {
    case Value::Kind::Number: s.setNumber(c->col, c->row, c->result.num); break;
    case Value::Kind::Text: s.setText(c->col, c->row, c->result.str); break;
    case Value::Kind::Error: s.setText(c->col, c->row, errorToken(c->result.err)); break;
    case Value::Kind::Empty: s.setNumber(c->col, c->row, 0); break;
    }
    if (!touched_.empty()) {
        Touched &t = touched_.back();
        if (t.sheet == c->sheet) {
            t.col = std::min(t.col, c->col);
            t.col2 = std::max(t.col2, c->col);
            t.row = std::min(t.row, c->row);
            t.row2 = std::max(t.row2, c->row);
            return;
        }
    }
    touched_.push_back({c->sheet, c->col, c->row, c->col, c->row});
}

} // namespace grid::formula
