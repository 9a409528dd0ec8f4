// Formula cells of a workbook, their dependencies and the recalculation.
#include "grid/formula/Engine.h"

#include "grid/DisplayText.h"
#include "grid/Sheet.h"
#include "grid/Workbook.h"

#include <QHash>
#include <algorithm>
#include <bit>
#include <tuple>

namespace grid::formula {

// Ranges up to this many cells are registered cell by cell; larger ones are kept as ranges.
static constexpr long long kSmallRange = 64;

Engine::Engine(Workbook &book) : book_(book) {}
Engine::~Engine() = default;

const Engine::Column *Engine::column(int sheet, int col) const {
    const std::uint64_t k = columnKey(sheet, col);
    if (k == lastColumnKey_) return lastColumn_;
    auto it = columns_.find(k);
    if (it == columns_.end()) return nullptr; // not remembered: it may come
    lastColumnKey_ = k;
    lastColumn_ = &it->second;
    return lastColumn_;
}

int Engine::find(int sheet, int col, int row) const {
    const Column *c = column(sheet, col);
    if (!c) return -1;
    const std::vector<Place> &v = c->places;
    const std::size_t i = detail::seekRow(v, row, c->hint);
    return i < v.size() && v[i].row == row ? int(v[i].slot) : -1;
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
    case ContentKind::Error: return Value::error(errorFromToken(e.text()));
    case ContentKind::Empty: break;
    }
    return {};
}

std::uint64_t textHash(QStringView text) { return std::uint64_t(qHash(text, std::size_t(0x9E3779B97F4A7C15ull))); }
} // namespace

std::size_t &Engine::hint(int sheet, int col) const {
    if (hints_.size() < std::size_t(sheet + 1)) hints_.resize(std::size_t(sheet + 1));
    std::vector<std::size_t> &h = hints_[std::size_t(sheet)];
    if (h.size() <= std::size_t(col)) h.resize(std::size_t(col) + 1, 0);
    return h[std::size_t(col)];
}

// A formula cell's result: its kind kept here, the number or text in its entry (where the
// recalculation wrote it, or where it was stored for a kept result).
Value Engine::valueOf(const Cell &c, const Sheet::Entry *e) const {
    switch (c.kind) {
    case Value::Kind::Empty: return {};
    case Value::Kind::Error: return Value::error(c.err);
    case Value::Kind::Number:
        if (e && e->kind() == ContentKind::Number) return Value::number(e->num);
        if (e && e->kind() == ContentKind::Text) return entryValue(*e); // a kept number typed as text
        return Value::number(0);
    case Value::Kind::Text: return Value::text(e && e->kind() == ContentKind::Text ? e->text() : QString());
    }
    return {};
}

Value Engine::cell(int sheet, int col, int row) const {
    if (sheet < 1 || sheet > int(book_.sheets.size())) return Value::error(Err::Ref);
    const Sheet &s = book_.sheets[std::size_t(sheet - 1)];
    const Sheet::Entry *e = s.entry(col, row, hint(sheet, col));
    if (!e) return {};
    if (e->kind() == ContentKind::Text)
        if (const int c = find(sheet, col, row); c >= 0) return valueOf(cells_[std::size_t(c)], e);
    return entryValue(*e);
}

void Engine::forEach(const RangeRef &r, FnRef<bool(int, int, const Value &)> f) const {
    if (r.sheet < 1 || r.sheet > int(book_.sheets.size())) return;
    const Sheet &s = book_.sheets[std::size_t(r.sheet - 1)];
    auto give = [&](int col, const Sheet::Entry &e) {
        switch (e.kind()) {
        case ContentKind::Empty: return true;
        case ContentKind::Number: return f(col, int(e.row), Value::number(e.num));
        case ContentKind::Error: return f(col, int(e.row), entryValue(e));
        case ContentKind::Text:
            if (const int c = find(r.sheet, col, e.row); c >= 0) return f(col, int(e.row), valueOf(cells_[std::size_t(c)], &e));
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
    const int c = find(sheet, col, row);
    return c >= 0 && programOf(cells_[std::size_t(c)]).callsSubtotal;
}

Value Engine::result(int sheet, int col, int row) const {
    const int c = find(sheet, col, row);
    if (c < 0) return Value::error(Err::Ref);
    return valueOf(cells_[std::size_t(c)], book_.sheets[std::size_t(sheet - 1)].entry(col, row));
}

bool Engine::hasFormula(int sheet, int col, int row) const { return find(sheet, col, row) >= 0; }

std::vector<Touched> Engine::takeTouched() { return std::exchange(touched_, {}); }

// ---- the compiled formulas, shared -----------------------------------------------------------

namespace {
// What a program computes, told apart from other programs as it stands at (col, row): the
// relative parts of its references count by their distance from there.
struct Relative {
    const Program &p;
    int col, row;
};

template <class T> void mix(std::uint64_t &h, T v) {
    h ^= std::uint64_t(v) + 0x9E3779B97F4A7C15ull + (h << 6) + (h >> 2);
}

std::uint64_t hashOf(const Relative &x) {
    const Program &p = x.p;
    std::uint64_t h = p.code.size();
    for (const Instr &in : p.code) mix(h, std::uint64_t(in.op) | std::uint64_t(in.argc) << 8 | std::uint64_t(std::uint32_t(in.index)) << 32);
    for (double d : p.nums) mix(h, std::bit_cast<std::uint64_t>(d));
    for (const QString &t : p.strs) mix(h, qHash(t));
    for (const FunctionSpec *f : p.fns) mix(h, reinterpret_cast<std::uintptr_t>(f));
    for (const RefToken &r : p.refs) {
        mix(h, std::uint32_t(r.sheet) | std::uint64_t(r.absCol | r.absRow << 1 | r.absCol2 << 2 | r.absRow2 << 3 | r.isRange << 4) << 32);
        mix(h, std::uint32_t(r.absCol ? r.col : r.col - x.col));
        mix(h, std::uint32_t(r.absRow ? r.row : r.row - x.row));
        mix(h, std::uint32_t(r.absCol2 ? r.col2 : r.col2 - x.col));
        mix(h, std::uint32_t(r.absRow2 ? r.row2 : r.row2 - x.row));
    }
    mix(h, int(p.error) | p.unknownName << 8 | p.isVolatile << 9 | p.callsSubtotal << 10);
    return h;
}

bool sameAs(const Relative &a, const Relative &b) {
    const Program &p = a.p, &q = b.p;
    if (p.error != q.error || p.unknownName != q.unknownName || p.isVolatile != q.isVolatile ||
        p.callsSubtotal != q.callsSubtotal || p.code.size() != q.code.size() || p.nums.size() != q.nums.size() ||
        p.strs != q.strs || p.fns != q.fns || p.refs.size() != q.refs.size())
        return false;
    for (std::size_t i = 0; i < p.code.size(); ++i)
        if (p.code[i].op != q.code[i].op || p.code[i].argc != q.code[i].argc || p.code[i].index != q.code[i].index)
            return false;
    for (std::size_t i = 0; i < p.nums.size(); ++i)
        if (std::bit_cast<std::uint64_t>(p.nums[i]) != std::bit_cast<std::uint64_t>(q.nums[i])) return false;
    const int dc = b.col - a.col, dr = b.row - a.row;
    for (std::size_t i = 0; i < p.refs.size(); ++i) {
        const RefToken &r = p.refs[i], &t = q.refs[i];
        if (r.sheet != t.sheet || r.isRange != t.isRange || r.absCol != t.absCol || r.absRow != t.absRow ||
            r.absCol2 != t.absCol2 || r.absRow2 != t.absRow2)
            return false;
        auto part = [](int x, int y, bool abs, int d) { return abs ? x == y : x + d == y; };
        if (!part(r.col, t.col, r.absCol, dc) || !part(r.row, t.row, r.absRow, dr) || !part(r.col2, t.col2, r.absCol2, dc) ||
            !part(r.row2, t.row2, r.absRow2, dr))
            return false;
    }
    return true;
}

// A program as a form keeps it: the sheet names as written are of no use to evaluation.
void trim(Program &p) {
    for (RefToken &r : p.refs) r.sheetName = QString();
    p.code.shrink_to_fit();
    p.nums.shrink_to_fit();
    p.strs.shrink_to_fit();
    p.refs.shrink_to_fit();
    p.fns.shrink_to_fit();
}
} // namespace

// The form of a program compiled at (col, row): one that says the same there, or a new one.
std::uint32_t Engine::formFor(const Program &prog, int col, int row) {
    const Relative x{prog, col, row};
    const std::uint64_t h = hashOf(x);
    for (auto [it, end] = formIndex_.equal_range(h); it != end; ++it) {
        Form &f = forms_[it->second];
        if (sameAs(Relative{f.prog, f.col, f.row}, x)) {
            ++f.users;
            return it->second;
        }
    }
    std::uint32_t i;
    if (!freeForms_.empty()) {
        i = freeForms_.back();
        freeForms_.pop_back();
    } else {
        i = std::uint32_t(forms_.size());
        forms_.emplace_back();
    }
    Form &f = forms_[i];
    f.prog = prog;
    trim(f.prog);
    f.col = col;
    f.row = row;
    f.hash = h;
    f.users = 1;
    formIndex_.emplace(h, i);
    return i;
}

void Engine::dropForm(std::uint32_t i) {
    Form &f = forms_[i];
    if (--f.users > 0) return;
    if (last_.form == i) last_.valid = false;
    for (auto [it, end] = formIndex_.equal_range(f.hash); it != end; ++it)
        if (it->second == i) {
            formIndex_.erase(it);
            break;
        }
    f.prog = Program{};
    freeForms_.push_back(i);
}

template <class F> void Engine::readsOf(const Cell &c, F &&f) const {
    if (c.opaque) return; // a kept result reads nothing
    const Form &form = forms_[c.form];
    for (const RefToken &t : form.prog.refs) {
        RangeRef r;
        if (resolveRange(t, c.sheet, r, c.col - form.col, c.row - form.row)) f(r);
    }
}

// ---- the formula cells and their links ----------------------------------------------------

// A new formula cell's links to what it reads (the rebuild's table is not touched: it holds the
// links of the formulas it found).
void Engine::link(std::uint32_t slot) {
    readsOf(cells_[slot], [&](const RangeRef &r) {
        if (r.cells() > kSmallRange) {
            rangeReaders_.emplace_back(r, slot);
            return;
        }
        for (int col = r.col; col <= r.col2; ++col)
            for (int row = r.row; row <= r.row2; ++row) readers_[key(r.sheet, col, row)].push_back(slot);
    });
    if (programOf(cells_[slot]).isVolatile) volatiles_.push_back(slot);
}

// A formula cell put in its column's list, below the cells there (a rebuild's column order).
void Engine::place(std::uint32_t slot) {
    const Cell &c = cells_[slot];
    std::vector<Place> &v = columns_[columnKey(c.sheet, c.col)].places;
    auto it = std::lower_bound(v.begin(), v.end(), c.row, [](const Place &p, int r) { return p.row < r; });
    v.insert(it, Place{c.row, slot});
}

// The links of every formula cell at once, into the sorted table: a rebuild makes them in one
// pass instead of a map entry per cell read. They are gathered by column (a fill-down gives
// each column its rows in order already), then each column is put in order of row and reader.
void Engine::linkAll() {
    std::vector<std::vector<std::vector<std::pair<int, std::uint32_t>>>> byColumn; // [sheet][col]: row, reader's slot
    std::size_t links = 0;
    for (std::uint32_t slot = 0; slot < cells_.size(); ++slot) {
        if (cells_[slot].form == kNone) continue;
        readsOf(cells_[slot], [&](const RangeRef &r) {
            if (r.cells() > kSmallRange) {
                rangeReaders_.emplace_back(r, slot);
                return;
            }
            if (byColumn.size() <= std::size_t(r.sheet)) byColumn.resize(std::size_t(r.sheet) + 1);
            auto &columns = byColumn[std::size_t(r.sheet)];
            if (columns.size() <= std::size_t(r.col2)) columns.resize(std::size_t(r.col2) + 1);
            for (int col = r.col; col <= r.col2; ++col)
                for (int row = r.row; row <= r.row2; ++row) columns[std::size_t(col)].emplace_back(row, slot);
            links += std::size_t(r.cells());
        });
    }
    // The table is made at its final size when every cell read has one reader (the common
    // case), and trimmed only when many share their cells: a table grown step by step and then
    // trimmed is copied whole each time, and past a few million links those copies no longer
    // fit the processor's cache.
    decltype(baseKeys_)().swap(baseKeys_);
    decltype(baseBegin_)().swap(baseBegin_);
    decltype(baseReaders_)().swap(baseReaders_);
    baseKeys_.reserve(links);
    baseBegin_.reserve(links + 1);
    baseReaders_.reserve(links);
    for (std::size_t sheet = 0; sheet < byColumn.size(); ++sheet)
        for (std::size_t col = 0; col < byColumn[sheet].size(); ++col) {
            auto &column = byColumn[sheet][col];
            if (!std::is_sorted(column.begin(), column.end())) std::sort(column.begin(), column.end());
            for (const auto &[row, slot] : column) {
                const std::uint64_t k = key(int(sheet), int(col), row);
                if (baseKeys_.empty() || baseKeys_.back() != k) {
                    baseKeys_.push_back(k);
                    baseBegin_.push_back(std::uint32_t(baseReaders_.size()));
                }
                baseReaders_.push_back(slot);
            }
            std::vector<std::pair<int, std::uint32_t>>().swap(column);
        }
    baseBegin_.push_back(std::uint32_t(baseReaders_.size()));
    if (baseKeys_.capacity() - baseKeys_.size() > baseKeys_.size() / 8) {
        baseKeys_.shrink_to_fit();
        baseBegin_.shrink_to_fit();
    }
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

std::uint32_t Engine::make(int sheet, int col, int row, QStringView text, bool typed) {
    std::uint32_t form;
    bool opaque;
    if (last_.valid && last_.sheet == sheet && last_.typed == typed && last_.prog.ok() && !last_.prog.unknownName &&
        followsByMove(last_.text, last_.prog, col - last_.col, row - last_.row, text)) {
        form = last_.form;
        ++forms_[form].users;
        opaque = last_.opaque;
    } else {
        last_.prog = compile(text, resolver());
        opaque = !typed && (!last_.prog.ok() || last_.prog.unknownName);
        form = formFor(last_.prog, col, row);
        last_.valid = true;
        last_.sheet = sheet;
        last_.typed = typed;
        last_.opaque = opaque;
        last_.form = form;
    }
    last_.col = col;
    last_.row = row;
    last_.text.resize(text.size());
    std::copy(text.begin(), text.end(), last_.text.begin());
    std::uint32_t slot;
    if (!freeSlots_.empty()) {
        slot = freeSlots_.back();
        freeSlots_.pop_back();
    } else {
        slot = std::uint32_t(cells_.size());
        cells_.emplace_back();
    }
    Cell &c = cells_[slot];
    c = Cell{};
    c.sheet = sheet;
    c.col = col;
    c.row = row;
    c.textHash = textHash(text);
    c.opaque = opaque;
    c.form = form;
    ++live_;
    return slot;
}

// The formulas at `places` (column by column, rows ascending, none there yet) come in at once:
// each column's list takes its new rows in one merge, however many cells the column holds.
void Engine::addAll(int sheet, const Sheet &s, const std::vector<std::pair<int, int>> &places, bool typed) {
    if (places.empty()) return;
    std::size_t from = 0;
    while (from < places.size()) {
        const int col = places[from].first;
        std::vector<Place> &v = columns_[columnKey(sheet, col)].places;
        const std::size_t old = v.size();
        for (; from < places.size() && places[from].first == col; ++from) {
            const int row = places[from].second;
            const std::uint32_t slot = make(sheet, col, row, s.formulaView(col, row), typed);
            link(slot);
            v.push_back(Place{row, slot});
        }
        if (old > 0 && v[old - 1].row > v[old].row)
            std::inplace_merge(v.begin(), v.begin() + std::ptrdiff_t(old), v.end(), [](const Place &a, const Place &b) { return a.row < b.row; });
    }
    ++version_;
}

// The formula cells `gone` go at once: every list that names one of them is swept once.
void Engine::removeAll(const std::vector<std::uint32_t> &gone) {
    if (gone.empty()) return;
    if (going_.size() < cells_.size()) going_.resize(cells_.size(), 0);
    std::vector<std::uint64_t> keys, columns;
    bool ranges = false, volatiles = false;
    for (std::uint32_t slot : gone) {
        going_[slot] = 1;
        const Cell &c = cells_[slot];
        columns.push_back(columnKey(c.sheet, c.col));
        volatiles = volatiles || programOf(c).isVolatile;
        readsOf(c, [&](const RangeRef &r) {
            if (r.cells() > kSmallRange) {
                ranges = true;
                return;
            }
            for (int col = r.col; col <= r.col2; ++col)
                for (int row = r.row; row <= r.row2; ++row) keys.push_back(key(r.sheet, col, row));
        });
    }
    const auto leaving = [&](std::uint32_t slot) { return slot != kNone && going_[slot] != 0; };
    std::sort(keys.begin(), keys.end());
    keys.erase(std::unique(keys.begin(), keys.end()), keys.end());
    for (std::uint64_t k : keys) {
        if (auto it = readers_.find(k); it != readers_.end()) {
            std::erase_if(it->second, leaving);
            if (it->second.empty()) readers_.erase(it);
        }
        const auto [from, to] = baseSlice(k);
        std::replace_if(baseReaders_.begin() + from, baseReaders_.begin() + to, leaving, kNone);
    }
    if (ranges) std::erase_if(rangeReaders_, [&](const auto &p) { return leaving(p.second); });
    if (volatiles) std::erase_if(volatiles_, leaving);
    std::sort(columns.begin(), columns.end());
    columns.erase(std::unique(columns.begin(), columns.end()), columns.end());
    for (std::uint64_t k : columns)
        if (auto it = columns_.find(k); it != columns_.end())
            std::erase_if(it->second.places, [&](const Place &p) { return leaving(p.slot); });
    for (std::uint32_t slot : gone) {
        going_[slot] = 0;
        Cell &c = cells_[slot];
        dropForm(c.form);
        c.form = kNone;
        freeSlots_.push_back(slot);
        --live_;
    }
    ++version_;
}

template <class F> void Engine::formulasIn(const RangeRef &r, F &&f) const {
    for (int col = r.col; col <= r.col2; ++col) {
        const Column *c = column(r.sheet, col);
        if (!c) continue;
        const std::vector<Place> &v = c->places;
        for (auto p = std::lower_bound(v.begin(), v.end(), r.row, [](const Place &q, int row) { return q.row < row; });
             p != v.end() && p->row <= r.row2; ++p)
            f(p->slot);
    }
}

// The formula cells reading any cell of the rectangle.
template <class F> void Engine::readersOf(const RangeRef &r, F &&f) const {
    if (r.cells() <= 4096) {
        for (int col = r.col; col <= r.col2; ++col)
            for (int row = r.row; row <= r.row2; ++row) {
                const std::uint64_t k = key(r.sheet, col, row);
                for (auto [j, to] = baseSlice(k); j < to; ++j)
                    if (baseReaders_[j] != kNone) f(baseReaders_[j]);
                if (!readers_.empty())
                    if (auto it = readers_.find(k); it != readers_.end())
                        for (std::uint32_t c : it->second) f(c);
            }
    } else {
        for (int col = r.col; col <= r.col2; ++col) {
            const std::uint64_t last = key(r.sheet, col, r.row2);
            for (auto at = std::lower_bound(baseKeys_.begin(), baseKeys_.end(), key(r.sheet, col, r.row));
                 at != baseKeys_.end() && *at <= last; ++at) {
                const std::size_t i = std::size_t(at - baseKeys_.begin());
                for (std::uint32_t j = baseBegin_[i]; j < baseBegin_[i + 1]; ++j)
                    if (baseReaders_[j] != kNone) f(baseReaders_[j]);
            }
        }
        for (const auto &[k, list] : readers_) {
            const int s = int(k >> 40), col = int((k >> 24) & 0xFFFF), row = int(k & 0xFFFFFF);
            if (s == r.sheet && col >= r.col && col <= r.col2 && row >= r.row && row <= r.row2)
                for (std::uint32_t c : list) f(c);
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
    lastColumnKey_ = ~std::uint64_t(0);
    lastColumn_ = nullptr;
    volatiles_.clear();
    cells_.clear();
    freeSlots_.clear();
    live_ = 0;
    forms_.clear();
    freeForms_.clear();
    formIndex_.clear();
    last_.valid = false;
    ++version_;
    // every formula compiled once, then linked to what it reads in one pass, then computed once
    std::size_t n = 0;
    for (const Sheet &s : book_.sheets) n += s.formulaCount();
    cells_.reserve(n);
    for (std::size_t i = 0; i < book_.sheets.size(); ++i)
        // in column order, rows ascending, so that each column's list of formula cells grows at its end
        book_.sheets[i].forEachFormula([&](int col, int row, QStringView text) {
            if (col >= 1 && row >= 1) {
                const std::uint32_t slot = make(int(i + 1), col, row, text, false);
                place(slot);
                if (programOf(cells_[slot]).isVolatile) volatiles_.push_back(slot);
            }
        });
    forms_.shrink_to_fit();
    linkAll();
    recalcAll();
}

void Engine::recalcAll(int sheet) {
    std::vector<int> seeds;
    if (sheet == 0 || book_.sheets.size() == 1) {
        recalc(seeds, true);
        return;
    }
    for (std::uint32_t slot = 0; slot < cells_.size(); ++slot)
        if (cells_[slot].form != kNone && cells_[slot].sheet == sheet) seeds.push_back(int(slot));
    recalc(seeds);
}

// The formula cells a formula cell reads.
template <class F> void Engine::precedentsOf(const Cell &c, F &&f) const {
    readsOf(c, [&](const RangeRef &r) {
        if (r.cells() == 1) {
            if (const int p = find(r.sheet, r.col, r.row); p >= 0) f(p);
        } else {
            formulasIn(r, [&](std::uint32_t p) { f(int(p)); });
        }
    });
}

void Engine::buildGraph() {
    if (graphVersion_ == version_) return;
    const std::size_t n = cells_.size();
    precBegin_.assign(n + 1, 0);
    prec_.clear();
    // as many edges as links is the common size (one reader a cell): room made once, not grown
    prec_.reserve(std::max(prec_.capacity(), baseReaders_.size()));
    for (std::size_t i = 0; i < n; ++i) {
        precBegin_[i] = int(prec_.size());
        if (cells_[i].form != kNone) precedentsOf(cells_[i], [&](int p) { prec_.push_back(p); });
    }
    precBegin_[n] = int(prec_.size());
    if (prec_.capacity() - prec_.size() > prec_.size() / 8) prec_.shrink_to_fit();
    graphVersion_ = version_;
}

void Engine::cellsChanged(int sheet, int col, int row, int col2, int row2, bool typed) {
    if (sheet < 1 || sheet > int(book_.sheets.size())) return;
    const Sheet &s = book_.sheets[std::size_t(sheet - 1)];
    RangeRef r{sheet, std::max(1, col), std::max(1, row), std::min(col2, s.maxCols()), std::min(row2, s.maxRows())};
    if (col < 0 || col2 < 0) r.col = 1, r.col2 = s.maxCols();
    if (row < 0 || row2 < 0) r.row = 1, r.row2 = s.maxRows();
    if (r.col2 < r.col || r.row2 < r.row) return;
    last_.valid = false; // the sheets' names may have changed since
    // Formulas that left the rectangle or changed their text go; new ones come.
    std::vector<std::uint32_t> gone;
    formulasIn(r, [&](std::uint32_t slot) {
        const Cell &c = cells_[slot];
        const QStringView text = s.formulaView(c.col, c.row);
        if (typed || text.isEmpty() || textHash(text) != c.textHash) gone.push_back(slot);
    });
    removeAll(gone);
    std::vector<std::pair<int, int>> fresh;
    for (int c = r.col; c <= r.col2; ++c)
        s.forEachFormulaInColumn(c, r.row, r.row2, [&](int rr, QStringView) {
            if (find(sheet, c, rr) < 0) fresh.emplace_back(c, rr);
        });
    addAll(sheet, s, fresh, typed);
    std::vector<int> seeds;
    formulasIn(r, [&](std::uint32_t slot) { seeds.push_back(int(slot)); });
    readersOf(r, [&](std::uint32_t slot) { seeds.push_back(int(slot)); });
    recalc(seeds);
}

// ---- recalculation ------------------------------------------------------------------------

void Engine::recalc(const std::vector<int> &seeds, bool everything) {
    evaluated_ = 0;
    const std::size_t n = cells_.size();
    if (mark_.size() < n) {
        mark_.resize(n, 0);
        index_.resize(n);
        low_.resize(n);
        onStack_.resize(n);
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
    if (everything) {
        dirty_.reserve(live_);
        for (std::size_t v = 0; v < n; ++v)
            if (cells_[v].form != kNone) reach(int(v));
    }
    for (int v : seeds) reach(v);
    for (std::uint32_t v : volatiles_) reach(int(v));
    if (!everything)
        for (std::size_t i = 0; i < dirty_.size(); ++i) {
            const Cell &c = cells_[std::size_t(dirty_[i])];
            readersOf(RangeRef{c.sheet, c.col, c.row, c.col, c.row}, [&](std::uint32_t d) { reach(int(d)); });
        }
    // The edges to follow: the dependency graph of every formula for a whole recalculation, or
    // while no formula came or went since it was made; otherwise what each dirty cell reads
    // among the dirty ones.
    const int *edges = nullptr, *begin = nullptr, *end = nullptr;
    if (everything) buildGraph();
    if (graphVersion_ == version_) {
        edges = prec_.data();
        begin = precBegin_.data();
        end = precBegin_.data() + 1;
    } else {
        if (edgeBegin_.size() < n) {
            edgeBegin_.resize(n);
            edgeEnd_.resize(n);
        }
        edges_.clear();
        for (int v : dirty_) {
            edgeBegin_[std::size_t(v)] = int(edges_.size());
            precedentsOf(cells_[std::size_t(v)], [&](int p) {
                if (mark_[std::size_t(p)] == epoch_) edges_.push_back(p);
            });
            edgeEnd_[std::size_t(v)] = int(edges_.size());
        }
        edges = edges_.data();
        begin = edgeBegin_.data();
        end = edgeEnd_.data();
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
        frames_.push_back({v, begin[std::size_t(v)]});
    };
    for (int root : dirty_) {
        if (index_[std::size_t(root)] >= 0) continue;
        open(root);
        while (!frames_.empty()) {
            Frame &f = frames_.back();
            const int v = f.slot;
            if (f.next < end[std::size_t(v)]) {
                const int p = edges[std::size_t(f.next++)];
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
                for (int k = begin[std::size_t(v)]; k < end[std::size_t(v)]; ++k)
                    if (edges[std::size_t(k)] == v) cycle = true;
            for (std::size_t k = start; k < stack_.size(); ++k) {
                onStack_[std::size_t(stack_[k])] = 0;
                compute(std::uint32_t(stack_[k]), cycle);
            }
            stack_.resize(start);
        }
    }
}

void Engine::compute(std::uint32_t slot, bool cycle) {
    ++evaluated_;
    Cell &c = cells_[slot];
    Sheet &s = book_.sheets[std::size_t(c.sheet - 1)];
    if (c.opaque) {
        Sheet::Entry *e = s.entry(c.col, c.row, hint(c.sheet, c.col));
        Value v = e ? entryValue(*e) : Value::number(0);
        if (v.isText())
            if (Err err = errorFromToken(v.str); err != Err::None) {
                v = Value::error(err); // a result kept as its token is that error
                e->setError(errorToken(err));
            }
        c.kind = v.kind;
        c.err = v.err;
        return;
    }
    const Form &f = forms_[c.form];
    store(c, cycle ? Value::error(Err::Ref) : evaluate(f.prog, c.sheet, *this, c.col - f.col, c.row - f.row));
}

void Engine::store(Cell &c, const Value &v) {
    c.kind = v.kind;
    c.err = v.err;
    Sheet &s = book_.sheets[std::size_t(c.sheet - 1)];
    Sheet::Entry *e = s.entry(c.col, c.row, hint(c.sheet, c.col));
    if (!e) { // a formula cell has its entry; made here should it have lost it
        s.setNumber(c.col, c.row, 0);
        e = s.entry(c.col, c.row, hint(c.sheet, c.col));
    }
    switch (v.kind) {
    case Value::Kind::Number: e->setNumber(v.num); break;
    case Value::Kind::Text: e->setText(v.str); break;
    case Value::Kind::Error: e->setError(errorToken(v.err)); break;
    case Value::Kind::Empty: e->setNumber(0); break;
    }
    if (!touched_.empty()) {
        Touched &t = touched_.back();
        if (t.sheet == c.sheet) {
            t.col = std::min(t.col, c.col);
            t.col2 = std::max(t.col2, c.col);
            t.row = std::min(t.row, c.row);
            t.row2 = std::max(t.row2, c.row);
            return;
        }
    }
    touched_.push_back({c.sheet, c.col, c.row, c.col, c.row});
}

} // namespace grid::formula
