// Formula cells of a workbook, their dependencies and the recalculation.
#include "grid/formula/Engine.h"

#include "grid/DisplayText.h"
#include "grid/Sheet.h"
#include "grid/Workbook.h"

#include <algorithm>
#include <tuple>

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
    int slot = 0; // place in all_
    // the formula cells it reads, kept until a formula comes or goes where it reads
    std::vector<Cell *> precedents;
    bool precedentsStale = true;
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
            if (auto v = readShownNumber(styles::get(e.style()), t)) return Value::number(*v);
        }
        return Value::text(std::move(t));
    }
    case ContentKind::Empty: break;
    }
    return {};
}
} // namespace

std::size_t &Engine::hint(int sheet, int col) const {
    if (hints_.size() < std::size_t(sheet + 1)) hints_.resize(std::size_t(sheet + 1));
    std::vector<std::size_t> &h = hints_[std::size_t(sheet)];
    if (h.size() <= std::size_t(col)) h.resize(std::size_t(col) + 1, 0);
    return h[std::size_t(col)];
}

Value Engine::cell(int sheet, int col, int row) const {
    if (sheet < 1 || sheet > int(book_.sheets.size())) return Value::error(Err::Ref);
    const Sheet &s = book_.sheets[std::size_t(sheet - 1)];
    const Sheet::Entry *e = s.entry(col, row, hint(sheet, col));
    if (!e) return {};
    if (e->kind() == ContentKind::Text)
        if (const Cell *c = find(sheet, col, row)) return c->result;
    return entryValue(*e);
}

void Engine::forEach(const RangeRef &r, FnRef<bool(int, int, const Value &)> f) const {
    if (r.sheet < 1 || r.sheet > int(book_.sheets.size())) return;
    const Sheet &s = book_.sheets[std::size_t(r.sheet - 1)];
    auto give = [&](int col, const Sheet::Entry &e) {
        switch (e.kind()) {
        case ContentKind::Empty: return true;
        case ContentKind::Number: return f(col, int(e.row), Value::number(e.num));
        case ContentKind::Text:
            if (const Cell *c = find(r.sheet, col, e.row)) return f(col, int(e.row), c->result);
            return f(col, int(e.row), entryValue(e));
        }
        return true;
    };
    if (r.col == r.col2) {
        s.forEachEntry(r.col, r.row, r.row2, [&](const Sheet::Entry &e) { return give(r.col, e); }, hint(r.sheet, r.col));
    } else if (r.row == r.row2) { // one row (a row's total): its cells left to right, each column's place remembered
        for (int col = r.col; col <= r.col2; ++col)
            if (const Sheet::Entry *e = s.entry(col, r.row, hint(r.sheet, col)))
                if (!give(col, *e)) return;
    } else {
        s.forEachEntryByRow(r.col, r.col2, r.row, r.row2, give);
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
                    continue;
                }
                if (auto it = readers_.find(k); it != readers_.end()) {
                    std::erase(it->second, c);
                    if (it->second.empty()) readers_.erase(it);
                }
                const auto [from, to] = baseSlice(k);
                std::replace(baseReaders_.begin() + from, baseReaders_.begin() + to, c, static_cast<Cell *>(nullptr));
            }
    }
    place(c, on);
}

// The volatile cells and each column's formula rows.
void Engine::place(Cell *c, bool on) {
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

// The links of every formula cell at once, into the sorted table: a rebuild makes them in one
// pass instead of a map entry per cell read. They are gathered by column (a fill-down gives
// each column its rows in order already), then each column is put in order of row and reader.
void Engine::linkAll() {
    std::vector<std::vector<std::vector<std::pair<int, std::uint32_t>>>> byColumn; // [sheet][col]: row, reader's slot
    for (Cell *c : all_)
        for (const RangeRef &r : c->reads) {
            if (r.cells() > kSmallRange) {
                rangeReaders_.emplace_back(r, c);
                continue;
            }
            if (byColumn.size() <= std::size_t(r.sheet)) byColumn.resize(std::size_t(r.sheet) + 1);
            auto &columns = byColumn[std::size_t(r.sheet)];
            if (columns.size() <= std::size_t(r.col2)) columns.resize(std::size_t(r.col2) + 1);
            for (int col = r.col; col <= r.col2; ++col)
                for (int row = r.row; row <= r.row2; ++row) columns[std::size_t(col)].emplace_back(row, std::uint32_t(c->slot));
        }
    baseKeys_.clear();
    baseBegin_.clear();
    baseReaders_.clear();
    for (std::size_t sheet = 0; sheet < byColumn.size(); ++sheet)
        for (std::size_t col = 0; col < byColumn[sheet].size(); ++col) {
            auto &links = byColumn[sheet][col];
            if (!std::is_sorted(links.begin(), links.end())) std::sort(links.begin(), links.end());
            for (const auto &[row, slot] : links) {
                const std::uint64_t k = key(int(sheet), int(col), row);
                if (baseKeys_.empty() || baseKeys_.back() != k) {
                    baseKeys_.push_back(k);
                    baseBegin_.push_back(std::uint32_t(baseReaders_.size()));
                }
                baseReaders_.push_back(all_[slot]);
            }
            std::vector<std::pair<int, std::uint32_t>>().swap(links);
        }
    baseBegin_.push_back(std::uint32_t(baseReaders_.size()));
}

// Where the readers of cell k stand in the rebuild's table (an empty stretch when none). A
// recalculation asks for the cells down a column one after the other: the place found last, and
// the one after it, are tried before a search.
std::pair<std::uint32_t, std::uint32_t> Engine::baseSlice(std::uint64_t k) const {
    const std::size_t n = baseKeys_.size();
    std::size_t i = baseHint_;
    if (!(i < n && baseKeys_[i] == k)) {
        if (i + 1 < n && baseKeys_[i + 1] == k) {
            ++i;
        } else {
            i = std::size_t(std::lower_bound(baseKeys_.begin(), baseKeys_.end(), k) - baseKeys_.begin());
            if (i == n || baseKeys_[i] != k) return {0, 0};
        }
    }
    baseHint_ = i;
    return {baseBegin_[i], baseBegin_[i + 1]};
}

Engine::Cell *Engine::make(int sheet, int col, int row, const QString &text, bool typed) {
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
    c->slot = int(all_.size());
    all_.push_back(c);
    cells_[key(sheet, col, row)] = std::move(cell);
    return c;
}

void Engine::add(int sheet, int col, int row, const QString &text, bool typed) {
    link(make(sheet, col, row, text, typed), true);
    ++version_;
    readersOf(RangeRef{sheet, col, row, col, row}, [](Cell *r) { r->precedentsStale = true; });
}

void Engine::remove(Cell *c) {
    link(c, false);
    readersOf(RangeRef{c->sheet, c->col, c->row, c->col, c->row}, [](Cell *r) { r->precedentsStale = true; });
    all_[std::size_t(c->slot)] = all_.back();
    all_[std::size_t(c->slot)]->slot = c->slot;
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
            for (int row = r.row; row <= r.row2; ++row) {
                const std::uint64_t k = key(r.sheet, col, row);
                for (auto [j, to] = baseSlice(k); j < to; ++j)
                    if (Cell *c = baseReaders_[j]) f(c);
                if (auto it = readers_.find(k); it != readers_.end())
                    for (Cell *c : it->second) f(c);
            }
    } else {
        for (int col = r.col; col <= r.col2; ++col) {
            const std::uint64_t last = key(r.sheet, col, r.row2);
            for (auto at = std::lower_bound(baseKeys_.begin(), baseKeys_.end(), key(r.sheet, col, r.row));
                 at != baseKeys_.end() && *at <= last; ++at) {
                const std::size_t i = std::size_t(at - baseKeys_.begin());
                for (std::uint32_t j = baseBegin_[i]; j < baseBegin_[i + 1]; ++j)
                    if (Cell *c = baseReaders_[j]) f(c);
            }
        }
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
    baseKeys_.clear();
    baseBegin_.clear();
    baseReaders_.clear();
    readers_.clear();
    rangeReaders_.clear();
    columns_.clear();
    volatiles_.clear();
    all_.clear();
    cells_.clear();
    ++version_;
    // every formula compiled once, then linked to what it reads in one pass, then computed once
    for (std::size_t i = 0; i < book_.sheets.size(); ++i) {
        // In column order, so that each column's list of formula rows grows at its end.
        std::vector<std::tuple<int, int, const QString *>> places;
        book_.sheets[i].forEachExtra([&](int col, int row, const CellExtra &x) {
            if (!x.formula.isEmpty() && col >= 1 && row >= 1) places.emplace_back(col, row, &x.formula);
        });
        std::sort(places.begin(), places.end());
        cells_.reserve(cells_.size() + places.size());
        for (const auto &[col, row, text] : places) place(make(int(i + 1), col, row, *text, false), true);
    }
    linkAll();
    recalcAll();
}

void Engine::recalcAll(int sheet) {
    if (sheet == 0 || book_.sheets.size() == 1) {
        recalc(all_, true);
        return;
    }
    std::vector<Cell *> seeds;
    for (Cell *c : all_)
        if (c->sheet == sheet) seeds.push_back(c);
    recalc(seeds);
}

const std::vector<Engine::Cell *> &Engine::precedentsOf(Cell *c) const {
    if (!c->precedentsStale) return c->precedents;
    c->precedents.clear();
    for (const RangeRef &r : c->reads) {
        if (r.cells() == 1) {
            if (Cell *p = find(r.sheet, r.col, r.row)) c->precedents.push_back(p);
        } else {
            formulasIn(r, [&](Cell *p) { c->precedents.push_back(p); });
        }
    }
    c->precedentsStale = false;
    return c->precedents;
}

void Engine::buildGraph() {
    if (graphVersion_ == version_) return;
    const std::size_t n = all_.size();
    precBegin_.assign(n + 1, 0);
    prec_.clear();
    for (std::size_t i = 0; i < n; ++i) {
        precBegin_[i] = int(prec_.size());
        for (const RangeRef &r : all_[i]->reads) {
            if (r.cells() == 1) {
                if (Cell *p = find(r.sheet, r.col, r.row)) prec_.push_back(p->slot);
            } else {
                formulasIn(r, [&](Cell *p) { prec_.push_back(p->slot); });
            }
        }
    }
    precBegin_[n] = int(prec_.size());
    graphVersion_ = version_;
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
    recalc(seeds);
}

// ---- recalculation ------------------------------------------------------------------------

void Engine::recalc(const std::vector<Cell *> &seeds, bool everything) {
    evaluated_ = 0;
    const std::size_t n = all_.size();
    if (mark_.size() < n) {
        mark_.resize(n, 0);
        index_.resize(n);
        low_.resize(n);
        onStack_.resize(n);
        edgeBegin_.resize(n);
        edgeEnd_.resize(n);
    }
    if (++epoch_ == 0) { // wrapped: forget every old mark
        std::fill(mark_.begin(), mark_.end(), 0);
        epoch_ = 1;
    }
    // Everything the seeds reach through their readers: the cells to compute, seeds first in
    // their own order (reads then mostly go down the columns).
    dirty_.clear();
    auto reach = [&](int v) {
        if (mark_[std::size_t(v)] == epoch_) return;
        mark_[std::size_t(v)] = epoch_;
        index_[std::size_t(v)] = -1;
        onStack_[std::size_t(v)] = 0;
        dirty_.push_back(v);
    };
    for (Cell *c : seeds) reach(c->slot);
    for (Cell *c : volatiles_) reach(c->slot);
    // The edges to follow: for a whole recalculation the dependency graph of every formula;
    // otherwise what each dirty cell reads among the dirty ones.
    const std::vector<int> *edges = &edges_;
    if (everything) {
        buildGraph();
        edges = &prec_;
        for (int v : dirty_) {
            edgeBegin_[std::size_t(v)] = precBegin_[std::size_t(v)];
            edgeEnd_[std::size_t(v)] = precBegin_[std::size_t(v) + 1];
        }
    } else {
        for (std::size_t i = 0; i < dirty_.size(); ++i)
            readersOf(RangeRef{all_[std::size_t(dirty_[i])]->sheet, all_[std::size_t(dirty_[i])]->col,
                               all_[std::size_t(dirty_[i])]->row, all_[std::size_t(dirty_[i])]->col,
                               all_[std::size_t(dirty_[i])]->row},
                      [&](Cell *d) { reach(d->slot); });
        edges_.clear();
        for (int v : dirty_) {
            edgeBegin_[std::size_t(v)] = int(edges_.size());
            for (Cell *p : precedentsOf(all_[std::size_t(v)]))
                if (mark_[std::size_t(p->slot)] == epoch_) edges_.push_back(p->slot);
            edgeEnd_[std::size_t(v)] = int(edges_.size());
        }
    }
    // Tarjan's algorithm with an explicit stack over the dirty cells and what they read among
    // them; each component comes out after the components it reads: the order of evaluation.
    int counter = 0;
    stack_.clear();
    frames_.clear();
    auto open = [&](int v) {
        index_[std::size_t(v)] = low_[std::size_t(v)] = counter++;
        stack_.push_back(v);
        onStack_[std::size_t(v)] = 1;
        frames_.push_back({v, edgeBegin_[std::size_t(v)]});
    };
    for (int root : dirty_) {
        if (index_[std::size_t(root)] >= 0) continue;
        open(root);
        while (!frames_.empty()) {
            Frame &f = frames_.back();
            const int v = f.slot;
            if (f.next < edgeEnd_[std::size_t(v)]) {
                const int p = (*edges)[std::size_t(f.next++)];
                if (mark_[std::size_t(p)] != epoch_) continue; // up to date already
                if (index_[std::size_t(p)] < 0) open(p);
                else if (onStack_[std::size_t(p)]) low_[std::size_t(v)] = std::min(low_[std::size_t(v)], index_[std::size_t(p)]);
                continue;
            }
            frames_.pop_back();
            if (!frames_.empty()) {
                const int u = frames_.back().slot;
                low_[std::size_t(u)] = std::min(low_[std::size_t(u)], low_[std::size_t(v)]);
            }
            if (low_[std::size_t(v)] != index_[std::size_t(v)]) continue;
            // v roots a component: pop it.
            std::size_t start = stack_.size();
            do --start;
            while (stack_[start] != v);
            bool cycle = stack_.size() - start > 1;
            if (!cycle)
                for (int k = edgeBegin_[std::size_t(v)]; k < edgeEnd_[std::size_t(v)]; ++k)
                    if ((*edges)[std::size_t(k)] == v) cycle = true;
            for (std::size_t k = start; k < stack_.size(); ++k) {
                onStack_[std::size_t(stack_[k])] = 0;
                compute(all_[std::size_t(stack_[k])], cycle);
            }
            stack_.resize(start);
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
    Sheet::Entry *e = s.entry(c->col, c->row, hint(c->sheet, c->col));
    if (!e) { // a formula cell has its entry; made here should it have lost it
        s.setNumber(c->col, c->row, 0);
        e = s.entry(c->col, c->row, hint(c->sheet, c->col));
    }
    switch (c->result.kind) {
    case Value::Kind::Number: e->setNumber(c->result.num); break;
    case Value::Kind::Text: e->setText(c->result.str); break;
    case Value::Kind::Error: e->setText(errorToken(c->result.err)); break;
    case Value::Kind::Empty: e->setNumber(0); break;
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
