// Sparse cell storage and the sheet operations (structure, search, sort, blocks).
#include "grid/Sheet.h"
#include "grid/DisplayText.h"
#include "grid/Units.h"
#include "grid/formula/Value.h"

#include <QLocale>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <numeric>
#include <type_traits>

namespace grid {

// ---- entries ----------------------------------------------------------------------------

struct Sheet::Heap {
    // Counts characters, not bytes: a Latin-1 text of 10 characters takes 10 bytes after this
    // header, any other text of 10 takes 20. Code that sizes or copies the block has to look at
    // `latin1` too.
    std::uint32_t size;
    bool latin1;
    // characters follow: size bytes (Latin-1) or size char16_t
    char *chars() { return reinterpret_cast<char *>(this + 1); }
    // Header and characters share one malloc block, with no terminator after them, so
    // Entry::release frees the lot with a single std::free. `latin1` may be true only for a text
    // with no character above 0xFF, since the narrowing to char below would lose the high byte.
    static Heap *make(const QString &t, bool latin1) {
        const std::size_t bytes = latin1 ? std::size_t(t.size()) : std::size_t(t.size()) * 2;
        Heap *h = static_cast<Heap *>(std::malloc(sizeof(Heap) + bytes));
        h->size = std::uint32_t(t.size());
        h->latin1 = latin1;
        if (latin1) {
            for (qsizetype i = 0; i < t.size(); ++i) h->chars()[i] = char(t.at(i).unicode());
        } else {
            std::memcpy(h->chars(), t.utf16(), bytes);
        }
        return h;
    }
    // For bytes that are already Latin-1: they are copied as they come, with no QString built and
    // no scan of the characters.
    static Heap *make(QLatin1StringView t) {
        Heap *h = static_cast<Heap *>(std::malloc(sizeof(Heap) + std::size_t(t.size())));
        h->size = std::uint32_t(t.size());
        h->latin1 = true;
        std::memcpy(h->chars(), t.data(), std::size_t(t.size()));
        return h;
    }
    // The characters lie right behind the header, so one memcpy of both gives an independent
    // block. Two entries may not share a block, because each frees its own.
    Heap *clone() {
        const std::size_t bytes = latin1 ? size : std::size_t(size) * 2;
        Heap *h = static_cast<Heap *>(std::malloc(sizeof(Heap) + bytes));
        std::memcpy(h, this, sizeof(Heap) + bytes);
        return h;
    }
    // Both branches copy the characters into the QString, so the result stays valid after the
    // entry is changed or its block freed.
    QString text() {
        if (latin1) return QString::fromLatin1(chars(), size);
        return QString(reinterpret_cast<const QChar *>(chars()), size);
    }
};

namespace {
// An error keeps its token inline, as a short text does: every token fits.
enum Tag { TagEmpty = 0, TagNumber = 1, TagInline = 2, TagHeap = 3, TagError = 4 };
// Decides one byte or two per character for the whole text: "ç" (U+00E7) still fits in one, while
// a single "€" (U+20AC) makes every character take two.
bool isLatin1(const QString &t) {
    for (QChar c : t)
        if (c.unicode() > 0xFF) return false;
    return true;
}
} // namespace

Sheet::Entry::Entry(const Entry &o) : row(o.row), bits(o.bits), num(0) { copyFrom(o); }
// Takes the eight payload bytes whatever they hold, a number, inline characters or the heap
// pointer. Clearing the source's tag leaves it empty with its style, so its destructor does not
// free the block that now belongs here.
Sheet::Entry::Entry(Entry &&o) noexcept : row(o.row), bits(o.bits) {
    std::memcpy(inl, o.inl, 8);
    o.bits &= 0x0FFFFFFFu;
}
Sheet::Entry &Sheet::Entry::operator=(const Entry &o) {
    // The guard matters because release frees the own text first: on self-assignment copyFrom
    // would then have nothing left to read. release also has to come before `bits` is overwritten,
    // since it learns from the old tag whether there is a block to free.
    if (this != &o) {
        release();
        row = o.row;
        bits = o.bits;
        copyFrom(o);
    }
    return *this;
}
Sheet::Entry &Sheet::Entry::operator=(Entry &&o) noexcept {
    if (this != &o) {
        release();
        row = o.row;
        bits = o.bits;
        std::memcpy(inl, o.inl, 8);
        o.bits &= 0x0FFFFFFFu;
    }
    return *this;
}
Sheet::Entry::~Entry() { release(); }
// The tag sits in the top four bits of `bits`; the mask drops it to 0, TagEmpty, and keeps the 28
// bits below. Every setter begins here, which both frees an old heap text and lets the new tag be
// put in with a plain OR.
void Sheet::Entry::release() {
    if (tag() == TagHeap) std::free(heap);
    bits &= 0x0FFFFFFFu;
}
// Copies the payload alone and chooses by the tag of `o`; the callers copy `bits` themselves.
// Whatever this entry held must have been released before, as the old pointer is overwritten.
void Sheet::Entry::copyFrom(const Entry &o) {
    if (o.tag() == TagHeap)
        heap = o.heap->clone();
    else
        std::memcpy(inl, o.inl, 8);
}
ContentKind Sheet::Entry::kind() const {
    switch (tag()) {
    case TagNumber: return ContentKind::Number;
    case TagInline:
    case TagHeap: return ContentKind::Text;
    case TagError: return ContentKind::Error;
    default: return ContentKind::Empty;
    }
}
QString Sheet::Entry::text() const {
    switch (tag()) {
    case TagNumber: { // plain digits where they read well, exponent form beyond
        // Zero and sizes from 1e-6 up to, but not including, 1e16 are written as plain digits, so
        // 0.5 gives "0.5" while 1e16 gives "1e+16". The shortest form that reads back as the same
        // double is used, with a point as decimal sign in any locale.
        const double a = std::fabs(num);
        const char form = (a == 0 || (a >= 1e-6 && a < 1e16)) ? 'f' : 'g';
        return QString::number(num, form, QLocale::FloatingPointShortest);
    }
    case TagInline:
    // The eighth byte holds the length, which leaves seven for characters and needs no terminator.
    case TagError: return QString::fromLatin1(inl, inl[7]);
    case TagHeap: return heap->text();
    default: return {};
    }
}
// An empty string is stored as an inline text of length 0, so the entry's kind is Text and not
// Empty. Sheet::setEmptyText relies on this, while Sheet::setText calls clear for an empty string
// instead.
void Sheet::Entry::setText(const QString &t) {
    release();
    const bool latin1 = isLatin1(t);
    if (latin1 && t.size() <= 7) {
        std::memset(inl, 0, 8);
        for (qsizetype i = 0; i < t.size(); ++i) inl[i] = char(t.at(i).unicode());
        inl[7] = char(t.size());
        bits |= std::uint32_t(TagInline) << 28;
    } else {
        heap = Heap::make(t, latin1);
        bits |= std::uint32_t(TagHeap) << 28;
    }
}
// The bytes are taken as Latin-1 without a check, so the caller vouches for them. They may not
// point into this entry's own text, because release runs before they are read.
void Sheet::Entry::setLatin1(const char *p, std::size_t n) {
    release();
    if (n <= 7) {
        std::memset(inl, 0, 8);
        std::memcpy(inl, p, n);
        inl[7] = char(n);
        bits |= std::uint32_t(TagInline) << 28;
    } else {
        heap = Heap::make(QLatin1StringView(p, qsizetype(n)));
        bits |= std::uint32_t(TagHeap) << 28;
    }
}
// A token is kept inline whatever its length: beyond seven characters it is cut, and the heap is
// not used. That is why text() can read TagInline and TagError in the same way.
void Sheet::Entry::setError(QStringView token) {
    release();
    std::memset(inl, 0, 8);
    const qsizetype n = std::min<qsizetype>(token.size(), 7);
    for (qsizetype i = 0; i < n; ++i) inl[i] = char(token.at(i).unicode());
    inl[7] = char(n);
    bits |= std::uint32_t(TagError) << 28;
}
void Sheet::Entry::setNumber(double v) {
    release();
    num = v;
    bits |= std::uint32_t(TagNumber) << 28;
}
// The row and the style stay, so a cleared cell is still a stored cell: it keeps its format,
// hasEntry finds it and cellCount counts it.
void Sheet::Entry::clear() { release(); }

// ---- sheet --------------------------------------------------------------------------------

Sheet::Sheet() : defaultFormat_(styles::defaultCell()) {
    colFormats_[0] = styles::defaultHeader();
    rowFormats_[0] = styles::defaultHeader();
    rowFormats_[kHeader2] = styles::defaultHeader();
    colWidths_[0] = 6;
    rowHeights_[0] = 15;
    rowHeights_[kHeader2] = 15;
    // Columns are indexed by their own number, with the header column at 0; this makes room for it
    // and for column 1. Later columns are added when a cell is first stored in them.
    cols_.resize(2);
}

std::uint64_t Sheet::key(int col, int row) {
    // Column in the upper 32 bits, row in the lower: column 3, row 5 gives 0x0000000300000005. The
    // cast to an unsigned 32-bit value keeps a negative row from spreading its sign bits over the
    // column half.
    return (std::uint64_t(std::uint32_t(col)) << 32) | std::uint32_t(row);
}

const Sheet::Entry *Sheet::find(int col, int row) const {
    // Columns past the stored ones hold no entries, so this is the ordinary answer for a blank
    // cell and not an error. Inside a column the entries are in ascending row order, which the
    // searches here and everywhere below depend on.
    if (col < 0 || col >= int(cols_.size())) return nullptr;
    const Column &c = cols_[col];
    // A reader that has just put a cell at a column's end comes back to it (a formula after its
    // result): that cell is found without a search through the column.
    if (!c.empty() && c.back().row <= row) return c.back().row == row ? &c.back() : nullptr;
    auto it = std::lower_bound(c.begin(), c.end(), row, [](const Entry &e, int r) { return e.row < r; });
    return (it != c.end() && it->row == row) ? &*it : nullptr;
}
Sheet::Entry *Sheet::find(int col, int row) { return const_cast<Entry *>(std::as_const(*this).find(col, row)); }

Sheet::Entry &Sheet::ensure(int col, int row) {
    // An existing entry comes back with the style it has; a new one takes the style the cell was
    // already showing through its row, column or sheet default. So storing a value in a blank cell
    // does not change its look.
    if (const Entry *e = find(col, row)) return const_cast<Entry &>(*e);
    return ensure(col, row, fallbackStyle(col, row));
}

Sheet::Entry &Sheet::ensure(int col, int row, styles::Id style) {
    // `style` is used for a new entry only. The reference returned lasts until the next entry is
    // added to or removed from this column or the list of columns grows, so it should not be held
    // across other writes.
    if (col >= int(cols_.size())) cols_.resize(col + 1);
    Column &c = cols_[col];
    if (c.empty() || c.back().row < row) { // the common case: filling downwards
        c.emplace_back();
        c.back().row = row;
        c.back().setStyle(style);
        return c.back();
    }
    // An insertion in the middle moves all later entries of the column. Bulk writers avoid it:
    // copyColumn inserts a whole run at once and writeCells merges its new entries in one pass.
    auto it = std::lower_bound(c.begin(), c.end(), row, [](const Entry &e, int r) { return e.row < r; });
    if (it != c.end() && it->row == row) return *it;
    Entry e;
    e.row = row;
    e.setStyle(style);
    return *c.insert(it, std::move(e));
}

// Makes room in data columns 1 to `cols` so that filling them downwards does not reallocate. It
// stores no cells, and the sheet's limits stay as they are.
void Sheet::reserveCells(int cols, int rows) {
    if (cols < 1 || rows < 1) return;
    if (int(cols_.size()) < cols + 1) cols_.resize(std::size_t(cols) + 1);
    for (int c = 1; c <= cols; ++c) cols_[std::size_t(c)].reserve(std::size_t(rows));
}

void Sheet::loadCell(int col, int row, styles::Id style, ContentKind kind, double number, const char *utf8, int len) {
    Entry &e = ensure(col, row, style);
    // ensure gives the style only to a new entry, so one that was already there needs it set here.
    e.setStyle(style);
    if (kind == ContentKind::Number) {
        e.setNumber(number);
    } else if (kind == ContentKind::Error) {
        // Goes through the sheet's setError, which looks the entry up again: a token that is not a
        // known error ends up as an ordinary text.
        setError(col, row, QString::fromUtf8(utf8, len));
    } else if (kind == ContentKind::Text) {
        // Pure ASCII has the same bytes in UTF-8 and Latin-1, so such a text is stored directly
        // without a QString in between. "é" is two bytes in UTF-8, both at or above 0x80, and so
        // takes the decoding path.
        bool ascii = true;
        for (int i = 0; i < len && ascii; ++i) ascii = static_cast<unsigned char>(utf8[i]) < 0x80;
        if (ascii) e.setLatin1(utf8, std::size_t(len));
        else e.setText(QString::fromUtf8(utf8, len));
    } else {
        e.clear();
    }
}

styles::Id Sheet::fallbackStyle(int col, int row) const {
    // The order decides which format wins: header rows, then the header column, then the row's own
    // format, the column's, and the sheet's default. With a format on row 3 and another on column
    // 2, the blank cell where they cross shows the row's. kAll on an axis skips that axis.
    if (row == 0 || row == kHeader2) return rowFormats_.at(row);
    if (col == 0) return colFormats_.at(0);
    if (row != kAll)
        if (auto it = rowFormats_.find(row); it != rowFormats_.end()) return it->second;
    if (col != kAll)
        if (auto it = colFormats_.find(col); it != colFormats_.end()) return it->second;
    return defaultFormat_;
}

styles::Id Sheet::styleId(int col, int row) const {
    // With kAll there is no single cell to look up, so the line's or sheet's own format answers.
    // Otherwise a stored entry's style comes before any line format, even when the entry has no
    // content.
    if (col != kAll && row != kAll)
        if (const Entry *e = find(col, row)) return e->style();
    return fallbackStyle(col, row);
}

bool Sheet::hasEntry(int col, int row) const { return find(col, row) != nullptr; }

ContentKind Sheet::kind(int col, int row) const {
    const Entry *e = find(col, row);
    return e ? e->kind() : ContentKind::Empty;
}
QString Sheet::text(int col, int row) const {
    const Entry *e = find(col, row);
    return e ? e->text() : QString();
}
double Sheet::number(int col, int row) const {
    const Entry *e = find(col, row);
    // From here the readings go from the surest to the loosest: a stored number as it is, a date
    // text under the cell's own format, a plain number, and last the way the format shows numbers.
    // A text that none of them can read counts as 0.
    if (!e) return 0;
    if (e->kind() == ContentKind::Number) return e->num;
    const QString t = e->text();
    // a date cell reads its text under its own format
    const Format &f = styles::get(e->style());
    if (f.cellType == CellTypeDate)
        if (auto day = readDate(f, t)) return *day;
    bool ok = false;
    const double v = t.trimmed().toDouble(&ok);
    if (ok) return v;
    // a number or currency cell also reads its text as it shows numbers ("2,50")
    return readShownNumber(f, t).value_or(0);
}
void Sheet::setText(int col, int row, const QString &t) {
    // The entry is created even for an empty text, which fixes the cell's present style in it; the
    // content is then Empty, unlike after setEmptyText.
    Entry &e = ensure(col, row);
    if (t.isEmpty()) e.clear();
    else e.setText(t);
}
void Sheet::setEmptyText(int col, int row) { ensure(col, row).setText(QString()); }
void Sheet::setError(int col, int row, QStringView token) {
    // The stored token is the one errorToken gives for the recognised error, not the characters
    // passed in. Anything unrecognised is kept as a text, so nothing the caller wrote is lost.
    const formula::Err e = formula::errorFromToken(token);
    if (e == formula::Err::None) ensure(col, row).setText(token.toString());
    else ensure(col, row).setError(formula::errorToken(e));
}
void Sheet::setNumber(int col, int row, double v) { ensure(col, row).setNumber(v); }
void Sheet::clearContent(int col, int row) {
    // A cell with no entry is left without one. Its formula and extra, if it has them, are not
    // touched.
    if (Entry *e = find(col, row)) e->clear();
}

const CellExtra *Sheet::extra(int col, int row) const {
    auto it = extras_.find(key(col, row));
    return it == extras_.end() ? nullptr : &it->second;
}
CellExtra &Sheet::extraRef(int col, int row) {
    // An extra needs an entry beside it: sort, copyColumn and clearRange walk the stored entries
    // of a column and reach extras through them, so an extra on its own would be left behind. A
    // missing extra is created here, and dropExtraIfEmpty can take it away again if nothing was
    // put in.
    ensure(col, row);
    return extras_[key(col, row)];
}
void Sheet::dropExtraIfEmpty(int col, int row) {
    auto it = extras_.find(key(col, row));
    // operator== compares the extras as stored, so an empty one left behind would make two
    // otherwise equal sheets differ.
    if (it != extras_.end() && it->second.isEmpty()) extras_.erase(it);
}
void Sheet::setFormula(int col, int row, const QString &text) {
    // As for extras, the formula's cell gets an entry so that copying and sorting find it. An
    // empty text asks for no new entry.
    if (!text.isEmpty()) ensure(col, row);
    formulas_.set(col, row, text);
}

CellData Sheet::cell(int col, int row) const {
    CellData d;
    // The style is filled in even for a blank cell, from its row, column or the default. Writing
    // the result back with setCell therefore stores that style in an entry of the cell's own.
    d.style = styleId(col, row);
    if (const Entry *e = find(col, row)) {
        d.kind = e->kind();
        if (d.kind == ContentKind::Number) d.number = e->num;
        else if (d.kind != ContentKind::Empty) d.text = e->text();
    }
    if (const CellExtra *x = extra(col, row)) d.extra = *x;
    d.formula = formulas_.text(col, row);
    return d;
}

void Sheet::setCell(int col, int row, const CellData &d) {
    // Replaces the cell entirely: style, content, extra and formula all come from `d`, and an
    // extra the cell had is erased when `d` has none.
    Entry &e = ensure(col, row);
    e.setStyle(d.style);
    if (d.kind == ContentKind::Number) e.setNumber(d.number);
    else if (d.kind == ContentKind::Text) e.setText(d.text);
    else if (d.kind == ContentKind::Error) e.setError(d.text);
    else e.clear();
    if (!d.extra.isEmpty()) extras_[key(col, row)] = d.extra;
    else if (!extras_.empty()) extras_.erase(key(col, row));
    formulas_.set(col, row, d.formula);
}

void Sheet::removeCell(int col, int row) {
    if (col < 0 || col >= int(cols_.size())) return;
    Column &c = cols_[col];
    auto it = std::lower_bound(c.begin(), c.end(), row, [](const Entry &e, int r) { return e.row < r; });
    // With the entry gone the cell shows its row's, column's or default format again, whereas
    // clearContent keeps the cell's own.
    if (it != c.end() && it->row == row) c.erase(it);
    extras_.erase(key(col, row));
    formulas_.remove(col, row);
}

std::size_t Sheet::cellCount() const {
    // Counts stored entries, which includes header cells and cells that hold nothing but a format.
    std::size_t n = 0;
    for (const Column &c : cols_) n += c.size();
    return n;
}

std::pair<int, int> Sheet::lastDataCell() const {
    // Column and row are maximised separately, so the result is a corner that may itself be blank:
    // data at column 2, row 9 and at column 5, row 1 gives {5, 9}. A sheet with no data gives {0,
    // 0}.
    int lastCol = 0, lastRow = 0;
    auto note = [&](int c, int r) {
        lastCol = std::max(lastCol, c);
        lastRow = std::max(lastRow, r);
    };
    // Each column is read from its bottom up and left at the first cell with content, skipping
    // cells that have a format alone. Header rows sort below row 1, so reaching one ends the
    // column.
    for (int c = 1; c < int(cols_.size()); ++c)
        for (auto it = cols_[c].rbegin(); it != cols_[c].rend() && it->row >= 1; ++it)
            if (it->kind() != ContentKind::Empty) {
                note(c, it->row);
                break;
            }
    // A picture or a button text counts as data though the cell's content may be Empty; other
    // extras do not. Formulas are added next for the same reason.
    forEachExtra([&](int c, int r, const CellExtra &x) {
        if (c >= 1 && r >= 1 && (!x.picture.isNull() || !x.buttonText.isEmpty())) note(c, r);
    });
    forEachFormula([&](int c, int r, QStringView) {
        if (c >= 1 && r >= 1) note(c, r);
    });
    return {lastCol, lastRow};
}

void Sheet::setLineFormats(styles::Id def, std::map<int, styles::Id> cols, std::map<int, styles::Id> rows) {
    defaultFormat_ = def;
    // Puts a default in only where the caller's maps lack a header line, so that the at() calls on
    // the header formats keep finding their keys.
    cols.try_emplace(0, styles::defaultHeader());
    rows.try_emplace(0, styles::defaultHeader());
    rows.try_emplace(kHeader2, styles::defaultHeader());
    colFormats_ = std::move(cols);
    rowFormats_ = std::move(rows);
    dropLinesBeyond();
}

void Sheet::setSizes(double defCol, double defRow, std::map<int, double> cols, std::map<int, double> rows) {
    // The maps replace the old sizes completely. A line they leave out, a header included, then
    // has the default size, as colWidth and rowHeight fall back to it.
    defaultColWidth_ = defCol;
    defaultRowHeight_ = defRow;
    colWidths_ = std::move(cols);
    rowHeights_ = std::move(rows);
    dropLinesBeyond();
}

// ---- dimensions and sizes -----------------------------------------------------------------

// Growing adds blank lines (nothing is stored for them); only shrinking has lines to drop.
void Sheet::setMaxCols(int n) {
    const bool shrink = n < maxCols_;
    maxCols_ = n;
    if (shrink) dropCellsBeyond();
}
void Sheet::setMaxRows(int n) {
    const bool shrink = n < maxRows_;
    maxRows_ = n;
    if (shrink) dropCellsBeyond();
}

void Sheet::dropCellsBeyond() {
    // Column numbers are indexes with the header column at 0, so a sheet of maxCols_ columns keeps
    // maxCols_ + 1 of them.
    if (int(cols_.size()) > maxCols_ + 1) cols_.resize(maxCols_ + 1);
    for (Column &c : cols_) {
        // The entries are in row order, so everything past the last row is one tail. Header rows
        // lie at the other end and are kept.
        auto it = std::lower_bound(c.begin(), c.end(), maxRows_ + 1, [](const Entry &e, int r) { return e.row < r; });
        c.erase(it, c.end());
    }
    std::erase_if(extras_, [&](const auto &kv) {
        const int col = keyCol(kv.first), row = keyRow(kv.first);
        return col > maxCols_ || row > maxRows_;
    });
    formulas_.dropBeyond(maxCols_, maxRows_);
    dropLinesBeyond();
    std::erase_if(rowPageBreaks, [&](int r) { return r > maxRows_; });
    std::erase_if(spans_, [&](const Span &s) { return s.col > maxCols_ || s.row > maxRows_; });
    // A span that starts inside but reaches past the edge is shortened: with 5 columns, one at
    // column 4 that is 3 wide becomes min(3, 5 - 4 + 1) = 2 wide. Spans cut down to a single cell
    // are removed afterwards; the product is taken in 64 bits so that large extents cannot
    // overflow.
    for (Span &s : spans_) {
        if (s.col >= 1) s.ncols = std::min(s.ncols, maxCols_ - s.col + 1);
        if (s.row >= 1) s.nrows = std::min(s.nrows, maxRows_ - s.row + 1);
    }
    std::erase_if(spans_, [](const Span &s) { return s.ncols * std::int64_t(s.nrows) <= 1; });
}

// A sheet holds no format or size of a line it does not have: one given past its last line (a
// book's setting of columns it never filled) is a setting of nothing.
void Sheet::dropLinesBeyond() {
    std::erase_if(colFormats_, [&](const auto &kv) { return kv.first > maxCols_; });
    std::erase_if(rowFormats_, [&](const auto &kv) { return kv.first > maxRows_; });
    std::erase_if(colWidths_, [&](const auto &kv) { return kv.first > maxCols_; });
    std::erase_if(rowHeights_, [&](const auto &kv) { return kv.first > maxRows_; });
}

double Sheet::colWidth(int col) const {
    if (col == kAll) return defaultColWidth_;
    auto it = colWidths_.find(col);
    return it != colWidths_.end() ? it->second : defaultColWidth_;
}
double Sheet::rowHeight(int row) const {
    if (row == kAll) return defaultRowHeight_;
    auto it = rowHeights_.find(row);
    return it != rowHeights_.end() ? it->second : defaultRowHeight_;
}
void Sheet::setColWidth(int col, double w) {
    if (col == kAll) {
        // A new default width applies to every data column, so their own widths are dropped; the
        // header column at key 0 keeps its own.
        defaultColWidth_ = w;
        std::erase_if(colWidths_, [](const auto &kv) { return kv.first >= 1; });
    } else if (col == 0 || w != defaultColWidth_) {
        colWidths_[col] = w;
    } else {
        // A width equal to the default is kept as no entry at all, so the maps hold only what
        // differs. The header column is the exception and stores its width in any case.
        colWidths_.erase(col);
    }
}
void Sheet::setRowHeight(int row, double h) {
    if (row == kAll) {
        defaultRowHeight_ = h;
        std::erase_if(rowHeights_, [](const auto &kv) { return kv.first >= 1; });
    } else if (row == 0 || row == kHeader2 || h != defaultRowHeight_) {
        rowHeights_[row] = h;
    } else {
        rowHeights_.erase(row);
    }
}

bool Sheet::fitRowsToFont(int row, double fontSize) {
    // Only ever makes rows taller: a font that fits the default height changes nothing and gives
    // false. Unlike setRowHeight with kAll, raising the default here leaves rows with a height of
    // their own as they are, and a single row that has one is refused too.
    const double needed = rowHeightForFont(fontSize);
    if (needed <= defaultRowHeight_) return false;
    if (row == kAll) { // every row of the default height
        defaultRowHeight_ = needed;
        return true;
    }
    if (row < 1 || rowHeights_.count(row)) return false;
    rowHeights_[row] = needed;
    return true;
}

// ---- spans --------------------------------------------------------------------------------

const Span *Sheet::spanAt(int col, int row) const {
    // addSpan removes whatever a new span would overlap, so the first span that contains the cell
    // is taken as the answer.
    for (const Span &s : spans_)
        if (s.contains(col, row)) return &s;
    return nullptr;
}
void Sheet::addSpan(const Span &span) {
    // The extents are half-open, so spans that merely touch do not overlap: one at column 1 that
    // is 2 wide ends before column 3, and 3 < 1 + 2 is false.
    auto overlaps = [&](const Span &s) {
        return s.col < span.col + span.ncols && span.col < s.col + s.ncols && s.row < span.row + span.nrows &&
               span.row < s.row + s.nrows;
    };
    // The overlapped spans go before the size is tested, so adding a 1 by 1 span stores nothing
    // but still undoes the one covering that cell.
    std::erase_if(spans_, overlaps);
    if (span.ncols * std::int64_t(span.nrows) > 1) spans_.push_back(span);
}
void Sheet::removeSpan(int col, int row) {
    std::erase_if(spans_, [&](const Span &s) { return s.col == col && s.row == row; });
}

// ---- structure ----------------------------------------------------------------------------

namespace {
// Shifts the keys >= from of an ordered map by count (count < 0: the deleted keys go).
template <class M> void shiftKeys(M &m, int from, int count) {
    // Map keys cannot be changed in place, hence the rebuild. Deleting 2 lines at 5 is from = 5,
    // count = -2: keys 5 and 6 match no branch and go, and 7, the first with k >= 5 + 2, becomes
    // 5.
    M out;
    for (auto &[k, v] : m) {
        if (k < from) out.emplace(k, v);
        else if (count > 0) out.emplace(k + count, v);
        else if (k >= from - count) out.emplace(k + count, v);
    }
    m = std::move(out);
}
// Moves a span's extent along one axis for an insertion (count > 0) or deletion at from.
bool shiftSpan(int &start, int &length, int from, int count) {
    if (count > 0) {
        if (start >= from) start += count;
        else if (start + length > from) length += count;
        return true;
    }
    const int del = -count, end = start + length; // [from, from+del) deleted
    const int keepBefore = std::max(0, std::min(end, from) - start);
    const int keepAfter = std::max(0, end - std::max(start, from + del));
    if (keepBefore + keepAfter == 0) return false;
    if (start >= from + del) start -= del;   // wholly after: moves up
    else if (start >= from) start = from;    // began inside: what is left starts at the point
    length = keepBefore + keepAfter;
    return true;
}
} // namespace

void Sheet::rekeyExtras(bool rows, int from, int count) {
    std::unordered_map<std::uint64_t, CellExtra> out;
    out.reserve(extras_.size());
    for (auto &[k, v] : extras_) {
        int col = keyCol(k), row = keyRow(k);
        // A reference to whichever half of the key is being shifted, so rows and columns share one
        // path. Callers pass from >= 1, which leaves header lines where they are.
        int &line = rows ? row : col;
        if (line >= from) {
            if (count < 0 && line < from - count) continue;
            line += count;
        }
        out.emplace(key(col, row), std::move(v));
    }
    extras_ = std::move(out);
    // The formulas move together with the extras, so a caller must not shift them a second time.
    formulas_.shiftLines(rows, from, count);
}

void Sheet::insertRows(int row, int count) {
    if (count <= 0 || row < 1) return;
    // All entries from `row` down move by the same amount, so each column stays sorted without a
    // new sort.
    for (Column &c : cols_)
        for (Entry &e : c)
            if (e.row >= row) e.row += count;
    rekeyExtras(true, row, count);
    shiftKeys(rowFormats_, row, count);
    shiftKeys(rowHeights_, row, count);
    std::set<int> breaks;
    for (int r : rowPageBreaks) breaks.insert(r >= row ? r + count : r);
    rowPageBreaks = std::move(breaks);
    for (Span &s : spans_) shiftSpan(s.row, s.nrows, row, count);
    // The sheet does not grow by inserting: what was pushed past its last row is dropped here.
    // With 100 rows, inserting 2 at row 10 loses the old rows 99 and 100.
    dropCellsBeyond();
}

void Sheet::deleteRows(int row, int count) {
    if (count <= 0 || row < 1) return;
    const int end = row + count;
    for (Column &c : cols_) {
        // The deleted rows must go before the rest move up, or two entries could carry the same
        // row. maxRows_ stays, so the sheet gets blank rows at its end.
        std::erase_if(c, [&](const Entry &e) { return e.row >= row && e.row < end; });
        for (Entry &e : c)
            if (e.row >= end) e.row -= count;
    }
    rekeyExtras(true, row, -count);
    shiftKeys(rowFormats_, row, -count);
    shiftKeys(rowHeights_, row, -count);
    std::set<int> breaks;
    for (int r : rowPageBreaks)
        if (r < row) breaks.insert(r);
        else if (r >= end) breaks.insert(r - count);
    rowPageBreaks = std::move(breaks);
    // shiftSpan adjusts each span in place and gives false for one whose rows were all deleted. A
    // span can also shrink to a single cell here, which the next line clears out.
    std::erase_if(spans_, [&](Span &s) { return !shiftSpan(s.row, s.nrows, row, -count); });
    std::erase_if(spans_, [](const Span &s) { return s.ncols * std::int64_t(s.nrows) <= 1; });
}

void Sheet::moveLines(bool cols, int from, int count, int to) {
    const int last = cols ? maxCols_ : maxRows_;
    if (count <= 0 || from < 1 || to < 1 || to == from || from + count - 1 > last || to + count - 1 > last) return;
    // The moved lines whole, with their header cells (0 reaches the header column or rows).
    const BlockSnapshot b = cols ? readBlock(from, 0, from + count - 1, maxRows_) : readBlock(0, from, maxCols_, from + count - 1);
    // The snapshot has to be taken before this delete. Deleting first also leaves `count` blank
    // lines at the sheet's end, so the lines the insert pushes out are those blanks and no data is
    // lost.
    if (cols) {
        deleteCols(from, count);
        insertCols(to, count);
        writeBlock(to, 0, to + count - 1, maxRows_, b);
    } else {
        deleteRows(from, count);
        insertRows(to, count);
        writeBlock(0, to, maxCols_, to + count - 1, b);
    }
}

void Sheet::insertCols(int col, int count) {
    if (count <= 0 || col < 1) return;
    // A column past the stored ones has nothing after it to move, so no storage is made for it;
    // formats, widths and spans are shifted all the same.
    if (col < int(cols_.size())) cols_.insert(cols_.begin() + col, std::size_t(count), Column{});
    rekeyExtras(false, col, count);
    shiftKeys(colFormats_, col, count);
    shiftKeys(colWidths_, col, count);
    for (Span &s : spans_) shiftSpan(s.col, s.ncols, col, count);
    dropCellsBeyond();
}

void Sheet::deleteCols(int col, int count) {
    if (count <= 0 || col < 1) return;
    // Storage may end before the deleted range does, so the end is held to the columns that exist.
    if (col < int(cols_.size()))
        cols_.erase(cols_.begin() + col, cols_.begin() + std::min<int>(int(cols_.size()), col + count));
    rekeyExtras(false, col, -count);
    shiftKeys(colFormats_, col, -count);
    shiftKeys(colWidths_, col, -count);
    std::erase_if(spans_, [&](Span &s) { return !shiftSpan(s.col, s.ncols, col, -count); });
    std::erase_if(spans_, [](const Span &s) { return s.ncols * std::int64_t(s.nrows) <= 1; });
}

void Sheet::clearRange(int col, int row, int col2, int row2, bool dataOnly) {
    // kAll stands for the data lines from 1 on and leaves header cells alone; those are reached by
    // giving their own numbers, as writeBlock does with kHeader2 to 0.
    const int c1 = col == kAll ? 1 : col, c2 = col == kAll ? maxCols_ : col2;
    const int r1 = row == kAll ? 1 : row, r2 = row == kAll ? maxRows_ : row2;
    for (int c = std::max(0, c1); c <= c2 && c < int(cols_.size()); ++c) {
        Column &column = cols_[c];
        auto lo = std::lower_bound(column.begin(), column.end(), r1, [](const Entry &e, int r) { return e.row < r; });
        auto hi = std::lower_bound(lo, column.end(), r2 + 1, [](const Entry &e, int r) { return e.row < r; });
        if (dataOnly) {
            // Contents go, while the entries stay with their styles and extras. The other branch
            // removes entries and extras, so the cells fall back to their line formats.
            for (auto it = lo; it != hi; ++it) it->clear();
        } else {
            // The extras are found through the rows of the stored entries, so they have to go
            // before those entries do.
            for (auto it = lo; it != hi; ++it) extras_.erase(key(c, it->row));
            column.erase(lo, hi);
        }
        if (lo != hi && !formulas_.empty()) formulas_.removeRange(c, r1, c, r2);
    }
}

// ---- search and sort ----------------------------------------------------------------------

int Sheet::searchCol(int col, int rowStart, int rowEnd, const QString &text, int flags) const {
    if (col < 0 || col >= int(cols_.size())) return -1;
    const int last = rowEnd < 0 ? maxRows_ : std::min(rowEnd, maxRows_);
    // Bit 2 of the flags looks for the text anywhere in the cell instead of matching it whole; bit
    // 8 makes upper and lower case differ.
    const bool partial = flags & 2;
    const Qt::CaseSensitivity cs = (flags & 8) ? Qt::CaseSensitive : Qt::CaseInsensitive;
    auto matches = [&](const QString &cellText) {
        return partial ? cellText.contains(text, cs) : cellText.compare(text, cs) == 0;
    };
    const Column &c = cols_[col];
    // The search begins on the row after rowStart, so passing the last hit finds the next one.
    // `expected` is the next row not yet looked at; an entry further down than that means blank
    // rows between. With entries at 3 and 5, both with text, an exact search for "" from rowStart
    // 2 passes row 3 and returns 4.
    int expected = std::max(rowStart + 1, 1); // empty rows match only an empty search text
    auto it = std::lower_bound(c.begin(), c.end(), expected, [](const Entry &e, int r) { return e.row < r; });
    for (; it != c.end() && it->row <= last; ++it) {
        if (text.isEmpty() && it->row > expected) return expected; // a gap of empty cells
        if (matches(it->text())) return it->row;
        expected = it->row + 1;
    }
    // The rows after the last stored entry are blank too, so an empty search text can still match
    // there, up to the last row searched.
    if (text.isEmpty() && expected <= last) return expected;
    return -1;
}

namespace {
// Numbers before texts, then errors, empty cells last; texts (and errors) compare without case first.
int compareCells(const CellData &a, const CellData &b) {
    auto rank = [](const CellData &d) {
        switch (d.kind) {
        case ContentKind::Number: return 0;
        case ContentKind::Text: return 1;
        case ContentKind::Error: return 2;
        case ContentKind::Empty: break;
        }
        return 3;
    };
    const int ra = rank(a), rb = rank(b);
    if (ra != rb) return ra < rb ? -1 : 1;
    if (ra == 0) return a.number < b.number ? -1 : a.number > b.number ? 1 : 0;
    if (ra == 1 || ra == 2) {
        // Texts that differ in case alone are told apart by the second comparison, so they get a
        // fixed order among themselves instead of counting as equal.
        const int ci = a.text.compare(b.text, Qt::CaseInsensitive);
        return ci != 0 ? ci : a.text.compare(b.text, Qt::CaseSensitive);
    }
    return 0;
}
} // namespace

std::vector<int> Sheet::sort(int col, int row, int col2, int row2, int by, const std::vector<std::pair<int, int>> &keys) {
    // Header lines are kept out of a sort even when the given range includes them. `by` equal to 0
    // reorders rows and any other value columns; each key pairs a line across the moving ones with
    // a direction, of which 2 means descending.
    const int c1 = std::max(1, col == kAll ? 1 : col), c2 = col == kAll ? maxCols_ : col2;
    const int r1 = std::max(1, row == kAll ? 1 : row), r2 = row == kAll ? maxRows_ : row2;
    if (c2 < c1 || r2 < r1) return {};
    const bool rows = by == 0;
    const int n = rows ? r2 - r1 + 1 : c2 - c1 + 1;     // lines that move
    // Turns a moving line and a place along it, both counted from 0, back into a cell of the
    // sheet. The gathering loop below does the opposite.
    auto at = [&](int line, int k) { return rows ? std::pair{c1 + k, r1 + line} : std::pair{c1 + line, r1 + k}; };
    // Only the stored cells of the block move; gather them per line.
    std::vector<std::vector<std::pair<int, CellData>>> lines(n);
    for (int c = c1; c <= c2 && c < int(cols_.size()); ++c)
        for (const Entry &e : cols_[c])
            if (e.row >= r1 && e.row <= r2) {
                const int line = rows ? e.row - r1 : c - c1, k = rows ? c - c1 : e.row - r1;
                lines[line].emplace_back(k, cell(c, e.row));
            }
    // Gives null for a key cell that is not stored, which is then compared as an empty one. A key
    // line outside the block is not found for any line, so it leaves them all tied.
    auto keyCell = [&](int line, int keyLine) -> const CellData * {
        const int k = rows ? keyLine - c1 : keyLine - r1;
        for (auto &[kk, d] : lines[line])
            if (kk == k) return &d;
        return nullptr;
    };
    std::vector<int> order(n);
    std::iota(order.begin(), order.end(), 0);
    const CellData empty;
    // A stable sort keeps lines that tie on every key in the order they had.
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        for (auto [keyLine, dir] : keys) {
            if (keyLine < 1) continue;
            const CellData *da = keyCell(a, keyLine), *db = keyCell(b, keyLine);
            const CellData &x = da ? *da : empty, &y = db ? *db : empty;
            int cmp = compareCells(x, y);
            // Descending order reverses comparisons between filled cells alone, so blanks stay
            // last both ways: 3, blank, 7 becomes 7, 3, blank.
            const bool emptyInvolved = x.kind == ContentKind::Empty || y.kind == ContentKind::Empty;
            if (dir == 2 && !emptyInvolved) cmp = -cmp;
            if (cmp != 0) return cmp < 0;
        }
        return false;
    });
    // The cells at their new places in a sheet of their own, each column's in row order, then
    // each column's run put in at once where the block was emptied.
    clearRange(c1, r1, c2, r2, false);
    // Lines are written in their new order, so each column of this temporary sheet is filled from
    // the top down and setCell can append instead of inserting.
    Sheet sorted;
    for (int line = 0; line < n; ++line)
        for (auto &[k, d] : lines[order[line]]) {
            auto [c, r] = at(line, k);
            sorted.setCell(c, r, d);
        }
    for (int c = c1; c <= c2 && c < int(sorted.cols_.size()); ++c)
        sorted.copyColumn(*this, c, c, false, r1, r2, [](int r) { return r; });
    // A span within one moving line of the block moves with it, taking the place of one it
    // comes to overlap; one across several lines cannot follow any of them and stays put.
    std::vector<int> placeOf(n);
    // Turns `order` round: order tells which old line stands at a place, placeOf where an old line
    // went. Order {2, 0, 1} gives placeOf {1, 2, 0}.
    for (int line = 0; line < n; ++line) placeOf[order[line]] = line;
    std::vector<Span> moved;
    std::erase_if(spans_, [&](const Span &sp) {
        const bool inBlock = sp.col >= c1 && sp.col + sp.ncols - 1 <= c2 && sp.row >= r1 && sp.row + sp.nrows - 1 <= r2;
        if (!inBlock || (rows ? sp.nrows : sp.ncols) != 1) return false;
        Span t = sp;
        int &start = rows ? t.row : t.col;
        start = (rows ? r1 : c1) + placeOf[std::size_t(start - (rows ? r1 : c1))];
        // Moved spans are set aside and added after the loop, because addSpan itself erases from
        // the vector being walked here.
        moved.push_back(t);
        return true;
    });
    for (const Span &sp : moved) addSpan(sp);
    // Entry i is the old position, from 0 within the block, of the line now at i, so a caller can
    // move data of its own in the same way.
    return order;
}

// ---- blocks -------------------------------------------------------------------------------

ValueArray Sheet::readValues(int col, int row, int col2, int row2) const {
    const int c1 = col == kAll ? 1 : col, c2 = col == kAll ? maxCols_ : col2;
    const int r1 = row == kAll ? 1 : row, r2 = row == kAll ? maxRows_ : row2;
    ValueArray out;
    if (c2 < c1 || r2 < r1) return out;
    // Indexed by row first and then column, both from 0 at the block's corner. Cells without
    // content remain invalid QVariants, and an error appears as its token text.
    out.assign(std::size_t(r2 - r1 + 1), std::vector<QVariant>(std::size_t(c2 - c1 + 1)));
    for (int c = std::max(0, c1); c <= c2 && c < int(cols_.size()); ++c)
        for (const Entry &e : cols_[c])
            if (e.row >= r1 && e.row <= r2) {
                QVariant &v = out[e.row - r1][c - c1];
                if (e.kind() == ContentKind::Number) v = e.num;
                else if (e.kind() != ContentKind::Empty) v = e.text();
            }
    return out;
}

void Sheet::writeValues(int col, int row, const ValueArray &values) {
    for (std::size_t r = 0; r < values.size(); ++r)
        for (std::size_t c = 0; c < values[r].size(); ++c) {
            const QVariant &v = values[r][c];
            const int cc = col + int(c), rr = row + int(r);
            if (cc > maxCols_ || rr > maxRows_) continue; // the sheet ends there
            // Clearing stores nothing for a blank cell. Doubles, ints and 64-bit integers become
            // numbers; any other type is stored as the text QVariant makes of it.
            if (!v.isValid() || v.isNull()) clearContent(cc, rr);
            else if (v.typeId() == QMetaType::Double || v.typeId() == QMetaType::Int || v.typeId() == QMetaType::LongLong)
                setNumber(cc, rr, v.toDouble());
            else setText(cc, rr, v.toString());
        }
}

namespace {
bool isHeaderRow(int row) { return row == 0 || row == kHeader2; }

// Puts a snapshot's line values back: the data lines from..to are replaced when `data` is
// set, header lines (0, kHeader2) are set, and kAll is the sheet's default.
template <class M, class V, class L>
void restoreLines(M &map, const std::vector<std::pair<int, V>> &saved, bool data, int from, int to, L toLine,
                  V *def = nullptr) {
    // The target lines lose their values first, so a line for which the snapshot holds none
    // returns to the default and does not keep the old one.
    if (data) std::erase_if(map, [&](const auto &kv) { return kv.first >= from && kv.first <= to; });
    for (auto &[line, v] : saved) {
        if (line == kAll) {
            // `def` is passed for sizes but not for formats; writeBlock sets the default format
            // itself.
            if (def) *def = v;
        } else if (isHeaderRow(line) || (data && toLine(line) <= to)) {
            map[toLine(line)] = v;
        }
    }
}
} // namespace

template <class R>
void Sheet::copyColumn(Sheet &dst, int col, int toCol, bool headers, int rowFrom, int rowTo, R &&toRow) const {
    // `dst` must be another sheet: growing its columns or inserting into them would otherwise
    // invalidate `src`. toRow has to keep the rows in ascending order, since the run is inserted
    // without being sorted again.
    if (col < 0 || col >= int(cols_.size())) return;
    const Column &src = cols_[col];
    auto rowLess = [](const Entry &e, int r) { return e.row < r; };
    const auto headEnd = std::lower_bound(src.begin(), src.end(), 1, rowLess); // the header rows come first
    const auto lo = std::lower_bound(headEnd, src.end(), std::max(rowFrom, 1), rowLess);
    const auto hi = std::lower_bound(lo, src.end(), rowTo + 1, rowLess);
    // With nothing to copy, the target does not even get a column.
    if ((!headers || headEnd == src.begin()) && lo == hi) return;
    if (toCol >= int(dst.cols_.size())) dst.cols_.resize(toCol + 1);
    Column &out = dst.cols_[toCol];
    // The rows they land on hold nothing (a fresh block, or an area the write emptied): each
    // run goes in at once where it belongs, however many cells the column holds around it.
    auto put = [&](Column::const_iterator from, Column::const_iterator to) {
        if (from == to) return;
        Column run(from, to);
        std::vector<std::pair<int, QStringView>> texts;
        for (Entry &e : run) {
            // Extras and formulas are filed under the row in this sheet, so the old number is kept
            // before toRow replaces it.
            const int source = e.row;
            e.row = toRow(source);
            if (!extras_.empty())
                if (const CellExtra *x = extra(col, source)) dst.extras_[key(toCol, e.row)] = *x;
            if (!formulas_.empty())
                if (const QStringView f = formulas_.at(col, source); !f.isEmpty()) texts.emplace_back(e.row, f);
        }
        dst.formulas_.setRun(toCol, texts);
        // The place is looked up for the first row alone, which is enough because the target rows
        // are empty and the whole run fits between two neighbours.
        const auto at = std::lower_bound(out.begin(), out.end(), run.front().row, rowLess);
        out.insert(at, std::make_move_iterator(run.begin()), std::make_move_iterator(run.end()));
    };
    if (headers) put(src.begin(), headEnd);
    put(lo, hi);
}

BlockSnapshot Sheet::readBlock(int col, int row, int col2, int row2, bool withHeaders) const {
    BlockSnapshot b;
    b.valid = true;
    // Taking in every data column means that whole rows are copied, so the rows' own heights,
    // formats and page breaks belong to the block; wholeCols is the same for columns.
    b.wholeRows = col == kAll || (col <= 1 && col2 >= maxCols_ && col2 >= 1);
    b.wholeCols = row == kAll || (row <= 1 && row2 >= maxRows_ && row2 >= 1);
    const int c1 = col == kAll ? 1 : col, c2 = col == kAll ? maxCols_ : col2;
    const int r1 = row == kAll ? 1 : row, r2 = row == kAll ? maxRows_ : row2;
    if (c2 < c1 || r2 < r1) return b;
    const bool whole = b.wholeRows && b.wholeCols;
    b.headerCol = withHeaders && (c1 <= 0 || whole);
    b.headerRows = withHeaders && (r1 <= 0 || whole);
    // data lines d1..c2 and e1..r2, numbered from 1 in the block; headers keep their numbers
    const int d1 = std::max(c1, 1), e1 = std::max(r1, 1);
    b.ncols = std::max(0, c2 - d1 + 1);
    b.nrows = std::max(0, r2 - e1 + 1);
    // With d1 = 3, column 3 becomes 1 and column 5 becomes 3. The snapshot therefore does not
    // depend on where it was read, and writeBlock can put it at any corner.
    auto bc = [&](int c) { return c == 0 ? 0 : c - d1 + 1; };
    auto br = [&](int r) { return isHeaderRow(r) ? r : r - e1 + 1; };
    const int last = std::min(c2, int(cols_.size()) - 1);
    if (b.headerCol) copyColumn(b.cells, 0, 0, b.headerRows, e1, r2, br);
    for (int c = d1; c <= last; ++c) copyColumn(b.cells, c, bc(c), b.headerRows, e1, r2, br);

    // A span belongs to the block if its first cell does; one that starts outside and reaches in
    // is left out.
    auto carried = [&](int c, int r) {
        const bool colIn = c == 0 ? b.headerCol : (c >= d1 && c <= c2);
        const bool rowIn = isHeaderRow(r) ? b.headerRows : (r >= e1 && r <= r2);
        return colIn && rowIn;
    };
    for (const Span &s : spans_)
        if (carried(s.col, s.row)) b.spans.push_back({bc(s.col), br(s.row), s.ncols, s.nrows});

    auto lineItems = [](const auto &map, int from, int to, auto toLine, auto &out) {
        for (auto it = map.lower_bound(from); it != map.end() && it->first <= to; ++it)
            out.emplace_back(toLine(it->first), it->second);
    };
    if (b.wholeRows) { // every column: the rows' own heights, formats and page breaks come along
        lineItems(rowHeights_, e1, r2, br, b.rowHeights);
        lineItems(rowFormats_, e1, r2, br, b.rowFormats);
        for (auto it = rowPageBreaks.lower_bound(e1); it != rowPageBreaks.end() && *it <= r2; ++it)
            b.pageBreaks.push_back(br(*it));
    }
    if (b.wholeCols) {
        lineItems(colWidths_, d1, c2, bc, b.colWidths);
        lineItems(colFormats_, d1, c2, bc, b.colFormats);
    }
    if (b.headerRows)
        for (int r : {kHeader2, 0}) {
            b.rowHeights.emplace_back(r, rowHeight(r));
            b.rowFormats.emplace_back(r, rowFormats_.at(r));
        }
    if (b.headerCol) {
        b.colWidths.emplace_back(0, colWidth(0));
        b.colFormats.emplace_back(0, colFormats_.at(0));
    }
    // Stored in every snapshot of a non-empty range, but writeBlock applies it only when the block
    // is a whole sheet.
    b.defaultFormat = defaultFormat_;
    if (whole) { // the whole sheet: its default sizes too
        b.colWidths.emplace_back(kAll, defaultColWidth_);
        b.rowHeights.emplace_back(kAll, defaultRowHeight_);
    }
    return b;
}

void Sheet::writeBlock(int col, int row, int col2, int row2, const BlockSnapshot &b) {
    if (!b.valid) return;
    // Data lines start at the given corner (or line 1); the far corner, the snapshot's own
    // extent and the sheet's last line all bound the write. Headers go back to the headers.
    const int t1 = col == kAll ? 1 : std::max(col, 1), u1 = row == kAll ? 1 : std::max(row, 1);
    // The smallest of three ends wins. A block 3 columns wide written at column 2 with col2 = 10
    // on a sheet of 3 columns: min(4, 10, 3) = 3, so its third column is not written.
    const int tc2 = std::min({t1 + b.ncols - 1, col == kAll ? maxCols_ : col2, maxCols_});
    const int ur2 = std::min({u1 + b.nrows - 1, row == kAll ? maxRows_ : row2, maxRows_});
    // The reverse of readBlock's numbering: with t1 = 5, block column 1 lands on 5 and column 2 on
    // 6. Header lines keep their numbers.
    auto tc = [&](int c) { return c == 0 ? 0 : t1 + c - 1; };
    auto tr = [&](int r) { return isHeaderRow(r) ? r : u1 + r - 1; };
    auto inside = [&](int c, int r) {
        return (c == 0 ? b.headerCol : tc(c) <= tc2) && (isHeaderRow(r) ? b.headerRows : tr(r) <= ur2);
    };
    const bool whole = b.wholeRows && b.wholeCols;
    if (whole) defaultFormat_ = b.defaultFormat;

    // Line formats and sizes: what the snapshot carries replaces what the lines have.
    restoreLines(rowFormats_, b.rowFormats, b.wholeRows && ur2 >= u1, u1, ur2, tr);
    restoreLines(colFormats_, b.colFormats, b.wholeCols && tc2 >= t1, t1, tc2, tc);
    restoreLines(rowHeights_, b.rowHeights, b.wholeRows && ur2 >= u1, u1, ur2, tr, &defaultRowHeight_);
    restoreLines(colWidths_, b.colWidths, b.wholeCols && tc2 >= t1, t1, tc2, tc, &defaultColWidth_);
    if (b.wholeRows && ur2 >= u1) {
        std::erase_if(rowPageBreaks, [&](int r) { return r >= u1 && r <= ur2; });
        for (int r : b.pageBreaks)
            if (tr(r) <= ur2) rowPageBreaks.insert(tr(r));
    }

    // Cells and spans: the written area is emptied first, headers included when carried.
    if (tc2 >= t1 && ur2 >= u1) clearRange(t1, u1, tc2, ur2, false);
    // From kHeader2 to 0 takes in both header rows at once.
    if (b.headerRows && tc2 >= t1) clearRange(t1, kHeader2, tc2, 0, false);
    if (b.headerCol && ur2 >= u1) clearRange(0, u1, 0, ur2, false);
    if (b.headerCol && b.headerRows) clearRange(0, kHeader2, 0, 0, false);
    std::erase_if(spans_, [&](const Span &s) {
        const bool colIn = s.col == 0 ? b.headerCol : (s.col >= t1 && s.col <= tc2);
        const bool rowIn = isHeaderRow(s.row) ? b.headerRows : (s.row >= u1 && s.row <= ur2);
        return colIn && rowIn;
    });
    // copyColumn needs empty target rows, which the clearing above provides. The row limit is
    // given in the block's own numbering, so that the last row it allows lands on ur2.
    for (int c = 0; c < int(b.cells.cols_.size()); ++c) {
        if (c > 0 && tc(c) > tc2) break;
        if (c == 0 && !b.headerCol) continue;
        b.cells.copyColumn(*this, c, tc(c), b.headerRows, 1, ur2 - u1 + 1, tr);
    }
    for (const Span &s : b.spans) {
        if (!inside(s.col, s.row)) continue;
        Span t{tc(s.col), tr(s.row), s.ncols, s.nrows};
        // a span ends at the sheet's edge
        if (t.col >= 1) t.ncols = std::min(t.ncols, maxCols_ - t.col + 1);
        if (t.row >= 1) t.nrows = std::min(t.nrows, maxRows_ - t.row + 1);
        // addSpan also removes an older span that starts outside the written area but reaches into
        // one of the new ones.
        addSpan(t);
    }
}

namespace {
// The first entry at or below `row` from place `from` on, for rows asked in ascending order:
// steps that double while they fall short, then a binary search over the last one, so a near
// row costs a few looks and a far one no more than a search of the whole column.
template <class C> std::size_t seekForward(const C &c, std::size_t from, int row) {
    std::size_t lo = from, hi = from, step = 1;
    // Starting at 0, the places looked at are 0, 1, 3, 7 and so on. Everything before `lo` is
    // known to be above `row`, which leaves only the last step for the binary search. When no such
    // entry exists the result is c.size(), so callers test it before reading.
    while (hi < c.size() && c[hi].row < row) {
        lo = hi + 1;
        hi += step;
        step *= 2;
    }
    hi = std::min(hi, c.size());
    return std::size_t(std::lower_bound(c.begin() + std::ptrdiff_t(lo), c.begin() + std::ptrdiff_t(hi), row,
                                        [](const auto &e, int r) { return e.row < r; }) -
                       c.begin());
}

// Runs f(col, first, last) over each column's run of places sorted by column.
template <class F> void byColumn(const std::vector<std::pair<int, int>> &places, F &&f) {
    // The places must already be sorted by column: a column that came up in two separate runs
    // would be handled twice.
    for (auto p = places.begin(); p != places.end();) {
        const int col = p->first;
        const auto end = std::find_if(p, places.end(), [col](const auto &q) { return q.first != col; });
        f(col, p, end);
        p = end;
    }
}
} // namespace

CellsSnapshot Sheet::readCells(std::vector<std::pair<int, int>> places) const {
    // Places in the headers or outside the sheet are dropped. The sort and the removal of
    // duplicates that follow give byColumn its runs and seekForward its ascending rows.
    std::erase_if(places, [&](const auto &p) {
        return p.first < 1 || p.first > maxCols_ || p.second < 1 || p.second > maxRows_;
    });
    std::sort(places.begin(), places.end());
    places.erase(std::unique(places.begin(), places.end()), places.end());
    CellsSnapshot s;
    byColumn(places, [&](int col, auto first, auto last) {
        if (col >= int(cols_.size())) return;
        const Column &src = cols_[std::size_t(col)];
        if (col >= int(s.cells.cols_.size())) s.cells.cols_.resize(std::size_t(col) + 1);
        Column &out = s.cells.cols_[std::size_t(col)];
        out.reserve(std::size_t(last - first));
        std::size_t i = 0;
        for (auto q = first; q != last; ++q) {
            i = seekForward(src, i, q->second);
            // A cell without an entry is recorded by its absence: its place stays in `places`, and
            // writeCells takes that as a sign to remove whatever entry is there by then.
            if (i < src.size() && src[i].row == q->second) out.push_back(src[i]);
            if (!extras_.empty())
                if (const CellExtra *x = extra(col, q->second)) s.cells.extras_[key(col, q->second)] = *x;
            if (!formulas_.empty()) s.cells.formulas_.set(col, q->second, formulas_.at(col, q->second));
        }
    });
    s.places = std::move(places);
    return s;
}

void Sheet::writeCells(const CellsSnapshot &s) {
    byColumn(s.places, [&](int col, auto first, auto last) {
        if (col > maxCols_) return;
        if (col >= int(cols_.size())) cols_.resize(std::size_t(col) + 1);
        Column &dst = cols_[std::size_t(col)];
        // Stands in for a column the snapshot did not store, so that all its places count as
        // having had no entry.
        static const Column none;
        const Column &saved = col < int(s.cells.cols_.size()) ? s.cells.cols_[std::size_t(col)] : none;
        // Cells that keep an entry are overwritten where they stand; the entries that go and
        // those that come are taken out and merged in once for the column, not one by one.
        std::vector<int> gone;
        Column added;
        std::size_t i = 0, j = 0;
        for (auto q = first; q != last; ++q) {
            const int row = q->second;
            if (row > maxRows_) break;
            i = seekForward(dst, i, row);
            j = seekForward(saved, j, row);
            // These pointers, and the forward search in `dst`, hold because the column neither
            // grows nor shrinks inside this loop; removals and additions wait until after it.
            Entry *old = i < dst.size() && dst[i].row == row ? &dst[i] : nullptr;
            const Entry *back = j < saved.size() && saved[j].row == row ? &saved[j] : nullptr;
            if (back && old) *old = *back;
            else if (back) added.push_back(*back);
            else if (old) gone.push_back(row);
            if (const CellExtra *x = s.cells.extra(col, row)) extras_[key(col, row)] = *x;
            else if (!extras_.empty()) extras_.erase(key(col, row));
            formulas_.set(col, row, s.cells.formulas_.at(col, row));
        }
        // `gone` was filled in ascending row order, as binary_search requires.
        if (!gone.empty())
            std::erase_if(dst, [&](const Entry &e) { return std::binary_search(gone.begin(), gone.end(), e.row); });
        if (!added.empty()) {
            // The new entries are appended and then merged with the rest, both parts being in row
            // order. No row occurs in both, since a cell went into `added` only if it had no entry
            // here.
            const auto middle = dst.insert(dst.end(), std::make_move_iterator(added.begin()),
                                           std::make_move_iterator(added.end()));
            std::inplace_merge(dst.begin(), middle, dst.end(), [](const Entry &a, const Entry &b) { return a.row < b.row; });
        }
    });
}

StylesSnapshot Sheet::readStyles(int col, int row, int col2, int row2) const {
    StylesSnapshot s;
    s.col = std::max(col, 1);
    s.row = std::max(row, 1);
    s.col2 = std::min(col2, maxCols_);
    s.row2 = std::min(row2, maxRows_);
    if (s.col2 < s.col || s.row2 < s.row) return s;
    s.columns.resize(std::size_t(s.col2 - s.col) + 1);
    auto rowLess = [](const Entry &e, int r) { return e.row < r; };
    for (int c = s.col; c <= s.col2; ++c) {
        std::vector<StylesSnapshot::Run> &runs = s.columns[std::size_t(c - s.col)];
        // Lengthens the last run when the new rows are of the same sort, otherwise starts another.
        // Rows 1 to 6 with entries of one style at 2, 3 and 6 give runs ending at 1 (none), 3
        // (entries), 5 (none) and 6 (entries).
        auto add = [&](int to, styles::Id style, bool entry) {
            if (!runs.empty() && runs.back().entry == entry && (!entry || runs.back().style == style)) runs.back().rowTo = to;
            else runs.push_back({to, entry ? style : 0, entry});
        };
        int next = s.row; // the first row not yet in a run
        if (c < int(cols_.size())) {
            const Column &v = cols_[std::size_t(c)];
            for (auto it = std::lower_bound(v.begin(), v.end(), s.row, rowLess); it != v.end() && it->row <= s.row2; ++it) {
                if (it->row > next) add(it->row - 1, 0, false);
                add(it->row, it->style(), true);
                next = it->row + 1;
            }
        }
        if (next <= s.row2) add(s.row2, 0, false);
    }
    return s;
}

void Sheet::writeStyles(const StylesSnapshot &s) {
    auto rowLess = [](const Entry &e, int r) { return e.row < r; };
    for (int c = s.col; c <= s.col2 && c <= maxCols_; ++c) {
        const std::vector<StylesSnapshot::Run> &runs = s.columns[std::size_t(c - s.col)];
        if (c >= int(cols_.size())) cols_.resize(std::size_t(c) + 1);
        Column &v = cols_[std::size_t(c)];
        const int last = std::min(s.row2, maxRows_);
        const std::size_t lo = std::size_t(std::lower_bound(v.begin(), v.end(), s.row, rowLess) - v.begin());
        const std::size_t hi = std::size_t(std::lower_bound(v.begin() + std::ptrdiff_t(lo), v.end(), last + 1, rowLess) - v.begin());
        // No row occurs twice in a column, so as many entries as rows means that every row of the
        // stretch has one.
        const bool full = hi - lo == std::size_t(last - s.row) + 1;
        if (full && runs.size() == 1 && runs.front().entry) { // every cell had and has its entry
            for (std::size_t i = lo; i < hi; ++i) v[i].setStyle(runs.front().style);
            continue;
        }
        // The stretch is built anew: kept entries with their format back, fresh ones where a
        // run had entries, none where it had none.
        Column out;
        out.reserve(hi - lo);
        std::size_t i = lo;
        int from = s.row;
        for (const StylesSnapshot::Run &run : runs) {
            const int to = std::min(run.rowTo, last);
            for (int r = from; r <= to; ++r) {
                // The entry is passed over even when the run says there was none; it is then left
                // out of `out` and disappears with the erase below.
                Entry *e = i < hi && v[i].row == r ? &v[i++] : nullptr;
                if (!run.entry) continue; // what the cell holds is nothing but its format
                if (e) {
                    // Moving hands over the content, a heap text included, without copying it.
                    // Only the style is set anew.
                    out.push_back(std::move(*e));
                } else {
                    out.emplace_back();
                    out.back().row = r;
                }
                out.back().setStyle(run.style);
            }
            from = run.rowTo + 1;
            if (from > last) break;
        }
        // Positions are kept as indexes because the erase invalidates iterators from that point
        // on; the rebuilt entries then go in at the same index.
        v.erase(v.begin() + std::ptrdiff_t(lo), v.begin() + std::ptrdiff_t(hi));
        v.insert(v.begin() + std::ptrdiff_t(lo), std::make_move_iterator(out.begin()), std::make_move_iterator(out.end()));
    }
}

bool Sheet::operator==(const Sheet &o) const {
    if (!(name == o.name && look == o.look && print == o.print && activeCol == o.activeCol &&
          activeRow == o.activeRow && selection == o.selection && rowPageBreaks == o.rowPageBreaks &&
          maxCols_ == o.maxCols_ && maxRows_ == o.maxRows_ && defaultFormat_ == o.defaultFormat_ &&
          colFormats_ == o.colFormats_ && rowFormats_ == o.rowFormats_ && defaultColWidth_ == o.defaultColWidth_ &&
          defaultRowHeight_ == o.defaultRowHeight_ && colWidths_ == o.colWidths_ && rowHeights_ == o.rowHeights_ &&
          extras_ == o.extras_ && formulas_ == o.formulas_))
        return false;
    // The order of the stored spans depends on the order they were added, so both lists are sorted
    // by their first cell before comparing.
    auto sortedSpans = [](std::vector<Span> v) {
        std::sort(v.begin(), v.end(), [](const Span &a, const Span &b) { return std::tie(a.col, a.row) < std::tie(b.col, b.row); });
        return v;
    };
    if (sortedSpans(spans_) != sortedSpans(o.spans_)) return false;
    if (cellCount() != o.cellCount()) return false;
    const std::size_t n = std::max(cols_.size(), o.cols_.size());
    for (std::size_t c = 0; c < n; ++c) {
        // The two sheets may have storage for different numbers of columns though they hold the
        // same cells; a column one of them lacks counts as empty.
        const Column *a = c < cols_.size() ? &cols_[c] : nullptr, *b = c < o.cols_.size() ? &o.cols_[c] : nullptr;
        const std::size_t na = a ? a->size() : 0, nb = b ? b->size() : 0;
        if (na != nb) return false;
        for (std::size_t i = 0; i < na; ++i) {
            const Entry &x = (*a)[i], &y = (*b)[i];
            if (x.row != y.row || x.style() != y.style() || x.kind() != y.kind()) return false;
            // NaN is not equal to itself, so two NaNs are accepted explicitly; otherwise a sheet
            // holding one would differ from its own copy.
            if (x.kind() == ContentKind::Number ? !(x.num == y.num || (x.num != x.num && y.num != y.num)) : x.text() != y.text())
                return false;
        }
    }
    return true;
}

} // namespace grid
