// One sheet of a workbook: sparse cell storage (per-column sorted runs of 16-byte entries, short
// texts inline, formats by interned id, formula texts in a store of their own), line formats and
// sizes, headers, spans, look and print settings. Addresses here are normalised: header row 0, second header row kHeader2, header
// column 0, kAll (-1) for every line; Spread maps the public -1000 onto 0.
#pragma once

#include "grid/Format.h"
#include "grid/FormulaTexts.h"
#include "grid/Types.h"

#include <QString>
#include <QStringList>
#include <QVariant>
#include <algorithm>
#include <cstdint>
#include <map>
#include <set>
#include <utility>
#include <unordered_map>
#include <vector>

namespace grid {

// A cell's content. An error is a value of its own (#REF!, #N/A, ...), as a book stores one: its
// text is its token; a text may be empty (a formula's "" or an empty string another program
// wrote), which is not an empty cell.
enum class ContentKind : std::uint8_t { Empty, Text, Number, Error };

// What a cell holds besides its content, format and formula; rare, so kept apart from the entries.
struct CellExtra {
    QString note, tag;
    QString buttonText;
    Picture picture, buttonPicture, buttonPictureDown;
    QStringList comboItems;
    int comboCurSel = -1;
    bool isEmpty() const { return *this == CellExtra{}; }
    bool operator==(const CellExtra &) const = default;
};

// One cell's whole state, as block snapshots and the file format move it.
struct CellData {
    ContentKind kind = ContentKind::Empty;
    QString text;
    double number = 0;
    styles::Id style = 0;
    QString formula; // without the leading "="
    CellExtra extra;
    bool operator==(const CellData &) const = default;
};

struct Span {
    int col = 0, row = 0, ncols = 1, nrows = 1;
    bool contains(int c, int r) const { return c >= col && c < col + ncols && r >= row && r < row + nrows; }
    bool operator==(const Span &) const = default;
};

// A block of the user's selection, with the negative markers the callers read: col < 0 and
// row < 0 the whole sheet, row < 0 alone whole columns, col < 0 alone whole rows.
struct Block {
    int col = 0, row = 0, col2 = 0, row2 = 0;
    bool operator==(const Block &) const = default;
};

struct TextTipLook {
    QString fontName = QStringLiteral("Arial");
    double fontSize = 8;
    bool bold = false, italic = false;
    Color backColor = 0x80000018, foreColor = 0x80000017;
    bool operator==(const TextTipLook &) const = default;
};

// Where cell back colours lie against the grid lines.
enum class BackColorStyle : std::uint8_t { OverGrid = 0, UnderGrid = 1, OverHorizontal = 2, OverVertical = 3 };
enum class AppearanceStyle : std::uint8_t { Classic = 0, Custom = 1, Colored = 2 };
enum class Appearance : std::uint8_t { Flat = 0, ThreeD = 1, ThreeDWithBorder = 2 };

// Sheet-wide look and behaviour.
struct SheetLook {
    bool gridShowVert = true, gridShowHoriz = true, gridSolid = true;
    Color gridColor = 0x00C0C0C0;
    Color oddBack = kColorDefault, oddFore = kColorDefault, evenBack = kColorDefault, evenFore = kColorDefault;
    Color lockBackColor = kColorDefault, lockForeColor = kColorDefault;
    BackColorStyle backColorStyle = BackColorStyle::OverGrid;
    AppearanceStyle appearanceStyle = AppearanceStyle::Classic;
    Appearance appearance = Appearance::ThreeD;
    int scrollBars = 3;      // 0 none, 1 horizontal, 2 vertical, 3 both
    bool scrollBarsOnlyWhenNeeded = false;
    int rowsFrozen = 0, colsFrozen = 0;
    int userResize = 3;      // 0 none, 1 columns, 2 rows, 3 both
    bool userMoveRows = false, userMoveCols = false;
    bool displayRowHeaders = true, displayColHeaders = true;
    int colHeaderRows = 1;   // 1 or 2 column-header rows
    int colHeaderDisplay = 2; // automatic column-header texts: 0 none, 1 numbers, 2 letters
    int rowHeaderDisplay = 1; // automatic row-header texts: 0 none, 1 numbers, 2 letters
    int textTip = 0;          // note display / text-tip mode
    TextTipLook textTipLook;
    int selectionPolicy = 2;  // 0 one cell, 1 one block, 2 several blocks
    int selectBlockOptions = 15; // bits: 1 columns, 2 rows, 4 blocks, 8 whole sheet
    bool operator==(const SheetLook &) const = default;
};

// Per-sheet print settings; margins in twips.
struct PrintSettings {
    int type = 0; // 0 whole sheet, 1 cell range, 3 page range
    Block range{-1, -1, -1, -1}; // the cell range of type 1
    int pageStart = 1, pageEnd = 1;
    int orientation = 0; // 0 default (portrait), 1 portrait, 2 landscape
    double marginTop = 566.9256, marginLeft = 566.9256, marginRight = 566.9256, marginBottom = 566.9256;
    int scalingMethod = 0; // 0 none, 1 small print, 2 zoom, 3 best fit
    double zoomFactor = 1;
    double bestFitPagesWide = 1, bestFitPagesTall = 1;
    int pageOrder = 0; // 0 default, 1 down then across, 2 across then down
    int firstPageNumber = 1;
    bool centerOnPageH = false, centerOnPageV = false;
    bool colHeaders = true, rowHeaders = true, shadows = true, border = true, gridLines = true, color = true;
    QString header, footer, jobName;
    bool operator==(const PrintSettings &) const = default;
};

struct BlockSnapshot;
struct CellsSnapshot;
struct StylesSnapshot;

using ValueArray = std::vector<std::vector<QVariant>>; // [row][col]: QString, double or null

class Sheet {
public:
    Sheet();
    Sheet(const Sheet &) = default;
    Sheet(Sheet &&) noexcept = default;
    Sheet &operator=(const Sheet &) = default;
    Sheet &operator=(Sheet &&) noexcept = default;

    QString name;
    SheetLook look;
    PrintSettings print;
    int activeCol = 1, activeRow = 1;
    std::vector<Block> selection;
    std::set<int> rowPageBreaks;

    int maxCols() const { return maxCols_; }
    int maxRows() const { return maxRows_; }
    void setMaxCols(int n); // shrinking drops the lines past the end
    void setMaxRows(int n);

    // Content of one cell (no kAll).
    ContentKind kind(int col, int row) const;
    QString text(int col, int row) const;
    double number(int col, int row) const; // the number, or the text read as a number, else 0
    void setText(int col, int row, const QString &text); // an empty text empties the cell, as typing nothing does
    void setEmptyText(int col, int row);
    // An error value, by its token (any case); a text that is no error token is stored as a text.
    void setError(int col, int row, QStringView token);
    void setNumber(int col, int row, double value);
    void clearContent(int col, int row);
    const CellExtra *extra(int col, int row) const; // null when the cell has none
    CellExtra &extraRef(int col, int row);          // created on demand
    void dropExtraIfEmpty(int col, int row);
    // The cell's formula without the leading "=", empty when it has none. Setting one gives the
    // cell an entry (its result goes there); setting an empty text removes the formula.
    QString formula(int col, int row) const { return formulas_.text(col, row); }
    QStringView formulaView(int col, int row) const { return formulas_.at(col, row); }
    bool hasFormula(int col, int row) const { return formulas_.has(col, row); }
    void setFormula(int col, int row, const QString &text);
    std::size_t formulaCount() const { return formulas_.size(); }
    CellData cell(int col, int row) const;
    void setCell(int col, int row, const CellData &data);
    void removeCell(int col, int row); // back to the line's format, no content
    bool hasEntry(int col, int row) const;

    // Formats; col and/or row may be kAll, answered by the line or sheet format.
    styles::Id styleId(int col, int row) const;
    const Format &format(int col, int row) const { return styles::get(styleId(col, row)); }
    // Applies f to the format of the addressed cell or set of cells.
    template <class F> void modifyFormat(int col, int row, F &&f);

    // Sizes; kAll sets every line (and the default), 0 / kHeader2 the headers.
    double colWidth(int col) const;
    double rowHeight(int row) const;
    void setColWidth(int col, double width);
    void setRowHeight(int row, double height);
    // A row of the default height grows to show a font of this size whole, as in a
    // spreadsheet (kAll: every such row); a height set on the row stays. True when one grew.
    bool fitRowsToFont(int row, double fontSize);
    double defaultColWidth() const { return defaultColWidth_; }
    double defaultRowHeight() const { return defaultRowHeight_; }
    const std::map<int, double> &colWidths() const { return colWidths_; }
    const std::map<int, double> &rowHeights() const { return rowHeights_; }

    // Spans.
    const std::vector<Span> &spans() const { return spans_; }
    const Span *spanAt(int col, int row) const; // the span the cell belongs to
    void addSpan(const Span &span);             // replaces spans it overlaps
    void removeSpan(int col, int row);          // the span anchored there
    void removeAllSpans() { spans_.clear(); }

    // Structure.
    void insertRows(int row, int count);
    void deleteRows(int row, int count);
    void insertCols(int col, int count);
    void deleteCols(int col, int count);
    // Lines from..from+count-1 (rows, or columns with cols) taken out and put back so that the
    // first of them becomes line `to`; the lines between close up. Each moved line carries its
    // cells, its header cells, its own format, size and (rows) page break; formula texts are
    // left as they are.
    void moveLines(bool cols, int from, int count, int to);
    void clearRange(int col, int row, int col2, int row2, bool dataOnly);

    // Operations over data cells.
    int searchCol(int col, int rowStart, int rowEnd, const QString &text, int flags) const;
    // keys: (column, order 1 ascending / 2 descending); by 0 sorts rows, 1 sorts columns.
    // Returns where each line came from: element i is the former place (from the block's first
    // line, 0-based) of the line now at place i.
    std::vector<int> sort(int col, int row, int col2, int row2, int by, const std::vector<std::pair<int, int>> &keys);
    ValueArray readValues(int col, int row, int col2, int row2) const;
    void writeValues(int col, int row, const ValueArray &values);
    // withHeaders false leaves the headers out even of a whole-sheet block (the clipboard's
    // copy, which pastes elsewhere).
    BlockSnapshot readBlock(int col, int row, int col2, int row2, bool withHeaders = true) const;
    void writeBlock(int col, int row, int col2, int row2, const BlockSnapshot &block);
    // Scattered data cells, (col, row) each: their state, and its write back over exactly those
    // cells, each becoming what it was when read (one that held no entry then loses the one it
    // has). Places outside the sheet are left out.
    CellsSnapshot readCells(std::vector<std::pair<int, int>> places) const;
    void writeCells(const CellsSnapshot &cells);
    // The formats of a block's data cells alone, and their write back: each cell takes its
    // format again, one that had no entry loses the one it has (it must hold nothing else).
    // For a change that touched nothing but the formats of the block's cells.
    StylesSnapshot readStyles(int col, int row, int col2, int row2) const;
    void writeStyles(const StylesSnapshot &styles);

    // Every stored cell, column by column, rows ascending (file writing, printing, equality).
    template <class F> void forEachCell(F &&f) const;
    // For the formula engine's reads: one stored entry (null when none), and the stored entries
    // of a column between two rows, ascending, until f gives false.
    // `hint` remembers a place in the column: reads going down a column skip the search.
    struct Entry;
    const Entry *entry(int col, int row) const;
    const Entry *entry(int col, int row, std::size_t &hint) const;
    Entry *entry(int col, int row, std::size_t &hint) {
        return const_cast<Entry *>(std::as_const(*this).entry(col, row, hint));
    }
    template <class F> void forEachEntry(int col, int rowFrom, int rowTo, F &&f, std::size_t &hint) const;
    // The stored entries of a block, row by row and left to right within a row, as f(col, entry)
    // until f gives false: the order in which spreadsheets hand a block to a function.
    template <class F> void forEachEntryByRow(int col, int col2, int rowFrom, int rowTo, F &&f) const;
    // Every formula as f(col, row, QStringView text), column by column, rows ascending.
    template <class F> void forEachFormula(F &&f) const { formulas_.forEach(f); }
    // The formulas of one column between two rows, as f(row, QStringView text), ascending.
    template <class F> void forEachFormulaInColumn(int col, int rowFrom, int rowTo, F &&f) const {
        formulas_.forEachInColumn(col, rowFrom, rowTo, f);
    }
    // Every cell with extra data (notes, pictures, ...; formulas apart), in no particular order.
    template <class F> void forEachExtra(F &&f) const {
        for (const auto &[k, x] : extras_) f(keyCol(k), keyRow(k), x);
    }
    std::size_t cellCount() const;
    // The last data column and row holding content (text, number, formula or picture); 0 when none.
    std::pair<int, int> lastDataCell() const;
    // Line formats (file format, equality).
    styles::Id defaultFormat() const { return defaultFormat_; }
    const std::map<int, styles::Id> &colFormats() const { return colFormats_; }
    const std::map<int, styles::Id> &rowFormats() const { return rowFormats_; }
    // Lines past the sheet's last column or row are dropped: readers set the size first.
    void setLineFormats(styles::Id def, std::map<int, styles::Id> cols, std::map<int, styles::Id> rows);
    void setSizes(double defCol, double defRow, std::map<int, double> cols, std::map<int, double> rows);
    // For file readers: one cell with its style and content (UTF-8 text; an error's token),
    // fastest in column order.
    void loadCell(int col, int row, styles::Id style, ContentKind kind, double number, const char *utf8, int len);
    // For file readers that know the extent beforehand: room for rows cells in each of the
    // columns 1..cols, so filling them does not grow the columns step by step.
    void reserveCells(int cols, int rows);

    bool operator==(const Sheet &other) const;

    // Public so that the templates below can reach it; not for callers.
    struct Heap; // size, Latin-1 flag and the characters
    struct Entry {
        std::int32_t row = 0;
        std::uint32_t bits = 0; // style id in the low 28 bits, kind in the top 4
        union {
            double num;
            char inl[8]; // Latin-1 text up to 7 characters, length in inl[7]
            Heap *heap;
        };
        Entry() : num(0) {}
        Entry(const Entry &o);
        Entry(Entry &&o) noexcept;
        Entry &operator=(const Entry &o);
        Entry &operator=(Entry &&o) noexcept;
        ~Entry();
        styles::Id style() const { return bits & 0x0FFFFFFFu; }
        void setStyle(styles::Id id) { bits = (bits & 0xF0000000u) | id; }
        int tag() const { return int(bits >> 28); }
        ContentKind kind() const;
        QString text() const;
        void setText(const QString &t); // "" is the empty text
        void setLatin1(const char *p, std::size_t n);
        void setError(QStringView token); // one of the formulas' error tokens
        void setNumber(double v);
        void clear();

    private:
        void release();
        void copyFrom(const Entry &o);
    };

private:
    using Column = std::vector<Entry>;
    const Entry *find(int col, int row) const;
    Entry *find(int col, int row);
    Entry &ensure(int col, int row);
    Entry &ensure(int col, int row, styles::Id style); // a new entry takes this style
    styles::Id fallbackStyle(int col, int row) const;
    static std::uint64_t key(int col, int row);
    static int keyCol(std::uint64_t k) { return int(k >> 32); }
    static int keyRow(std::uint64_t k) { return int(std::int32_t(k & 0xFFFFFFFFu)); }
    void rekeyExtras(bool rows, int from, int count); // count < 0 deletes
    void dropCellsBeyond();
    void dropLinesBeyond();
    // Copies the cells of column col with rows in [rowFrom, rowTo] (and the header rows when
    // headers is set) into dst, at column toCol and row toRow(row).
    template <class R> void copyColumn(Sheet &dst, int col, int toCol, bool headers, int rowFrom, int rowTo, R &&toRow) const;

    int maxCols_ = 1, maxRows_ = 1;
    std::vector<Column> cols_; // index = column (0 the header column)
    std::unordered_map<std::uint64_t, CellExtra> extras_;
    FormulaTexts formulas_;
    styles::Id defaultFormat_;
    std::map<int, styles::Id> colFormats_; // 0 always present (header column)
    std::map<int, styles::Id> rowFormats_; // 0 and kHeader2 always present (header rows)
    double defaultColWidth_ = 8, defaultRowHeight_ = 11.875;
    std::map<int, double> colWidths_; // includes 0 (header column width)
    std::map<int, double> rowHeights_; // includes 0 and kHeader2
    std::vector<Span> spans_;

public:
    // Applies f to every stored format in column col with rowFrom <= row <= rowTo.
    template <class F> void mapStyles(int col, int rowFrom, int rowTo, F &&f) {
        if (col < 0 || col >= int(cols_.size())) return;
        for (Entry &e : cols_[col])
            if (e.row >= rowFrom && e.row <= rowTo) e.setStyle(f(e.style()));
    }
    template <class F> void mapStylesInRow(int row, int colFrom, F &&f) {
        for (int c = colFrom; c < int(cols_.size()); ++c)
            if (Entry *e = find(c, row)) e->setStyle(f(e->style()));
    }
    // Visits the data cells of column col from rowFrom to rowTo (1 or more) in order, in one
    // pass over the column: f(entry, fresh) gets the cell's entry, or for a cell without one a
    // fresh entry of that row holding the format the cell reads. f answers Write when it changed
    // the entry (a fresh one is then kept), Skip when it left it as it was, Stop to end the walk
    // before this cell, left as it was. Gives the row the walk stopped at, else rowTo + 1.
    // f must not touch the sheet's cells.
    enum class Visit : std::uint8_t { Write, Skip, Stop };
    template <class F> int rewriteColumn(int col, int rowFrom, int rowTo, F &&f);
};

template <class F> int Sheet::rewriteColumn(int col, int rowFrom, int rowTo, F &&f) {
    if (col < 1 || rowFrom < 1 || rowTo < rowFrom) return rowFrom;
    if (col >= int(cols_.size())) cols_.resize(std::size_t(col) + 1);
    Column &c = cols_[std::size_t(col)];
    auto rowLess = [](const Entry &e, int r) { return e.row < r; };
    const std::size_t lo = std::size_t(std::lower_bound(c.begin(), c.end(), rowFrom, rowLess) - c.begin());
    const std::size_t hi = std::size_t(std::lower_bound(c.begin() + std::ptrdiff_t(lo), c.end(), rowTo + 1, rowLess) - c.begin());
    if (hi - lo == std::size_t(rowTo - rowFrom) + 1) { // every cell has its entry: changed where it stands
        for (std::size_t i = lo; i < hi; ++i)
            if (f(c[i], false) == Visit::Stop) return c[i].row;
        return rowTo + 1;
    }
    // A cell without an entry reads its row's format, else its column's, else the sheet's.
    const auto colIt = colFormats_.find(col);
    const styles::Id colStyle = colIt != colFormats_.end() ? colIt->second : defaultFormat_;
    auto rowIt = rowFormats_.lower_bound(rowFrom);
    Column run; // the rows walked, entries kept and new ones in order
    std::size_t i = lo;
    int r = rowFrom;
    bool added = false;
    for (; r <= rowTo; ++r) {
        while (rowIt != rowFormats_.end() && rowIt->first < r) ++rowIt;
        if (i < hi && c[i].row == r) {
            if (f(c[i], false) == Visit::Stop) break;
            if (added) run.push_back(std::move(c[i]));
            ++i;
        } else {
            Entry e;
            e.row = r;
            e.setStyle(rowIt != rowFormats_.end() && rowIt->first == r ? rowIt->second : colStyle);
            const Visit v = f(e, true);
            if (v == Visit::Stop) break;
            if (v == Visit::Write) {
                if (!added) { // the stored entries walked so far come first
                    run.reserve(std::size_t(rowTo - r) + 1 + (i - lo));
                    for (std::size_t k = lo; k < i; ++k) run.push_back(std::move(c[k]));
                    added = true;
                }
                run.push_back(std::move(e));
            }
        }
    }
    if (added) { // entries [lo, i) become the run
        c.erase(c.begin() + std::ptrdiff_t(lo), c.begin() + std::ptrdiff_t(i));
        c.insert(c.begin() + std::ptrdiff_t(lo), std::make_move_iterator(run.begin()), std::make_move_iterator(run.end()));
    }
    return r;
}

// A rectangle's whole state, to be put back later (undo, the mark buffer, the grid's own
// clipboard form). Its cells are kept in a sheet of their own, in block coordinates: the
// block's data lines from 1, the headers at 0 (and kHeader2, the second column-header row),
// so a cell costs what it costs in a sheet and formats are shared by id. Whole-line blocks
// also carry line formats and sizes, whole rows their page breaks; a block over the whole
// sheet, or one whose bounds name a header (0), carries the header's cells, spans, format and
// size as well, so emptying a sheet and writing its snapshot back loses nothing.
struct BlockSnapshot {
    bool valid = false;
    int ncols = 0, nrows = 0;                  // data lines
    bool wholeRows = false, wholeCols = false; // the block covered every column / every row
    bool headerCol = false, headerRows = false; // it carries the row-header column / the column-header rows
    Sheet cells;
    std::vector<Span> spans;                       // anchors in block coordinates
    std::vector<std::pair<int, double>> colWidths; // block line, size; -1 the sheet's default
    std::vector<std::pair<int, double>> rowHeights;
    std::vector<std::pair<int, styles::Id>> colFormats, rowFormats;
    std::vector<int> pageBreaks; // block rows
    styles::Id defaultFormat = 0;
    bool isEmpty() const { return !valid; }
    bool operator==(const BlockSnapshot &) const = default;
};

// Chosen cells' whole state (content, format, extra data), each kept at its own place: what a
// change to cells scattered over a sheet needs to put them back, without the rectangle around
// them.
struct CellsSnapshot {
    std::vector<std::pair<int, int>> places; // (col, row): by column, then row, each once
    Sheet cells;                             // the places that had an entry, at their own address
    bool isEmpty() const { return places.empty(); }
    bool operator==(const CellsSnapshot &) const = default;
};
// The formats of a block's data cells as runs down each column: what a change of formats alone
// needs to put the block back, where a snapshot of the cells would copy every cell. A block of a
// million cells in a handful of formats takes a run or a few per column. A run is a stretch of
// rows whose cells share a format and all have an entry, or all have none (they read their
// format from the lines).
struct StylesSnapshot {
    struct Run {
        std::int32_t rowTo = 0; // the run's last row; it starts past the one before
        styles::Id style = 0;
        bool entry = false;     // the cells had entries of their own (of that format)
        bool operator==(const Run &) const = default;
    };
    int col = 1, row = 1, col2 = 0, row2 = 0;
    std::vector<std::vector<Run>> columns; // col..col2, each covering row..row2
    bool isEmpty() const { return columns.empty(); }
    bool operator==(const StylesSnapshot &) const = default;
};
inline const Sheet::Entry *Sheet::entry(int col, int row) const { return find(col, row); }

namespace detail {
// The first entry at or below `row` of a sorted column, trying the hinted place first.
template <class C> std::size_t seekRow(const C &c, int row, std::size_t &hint) {
    const std::size_t n = c.size();
    auto fits = [&](std::size_t h) { return h <= n && (h == n || c[h].row >= row) && (h == 0 || c[h - 1].row < row); };
    if (fits(hint + 1)) return ++hint; // the next row down
    if (fits(hint)) return hint;
    if (hint > 0 && fits(hint - 1)) return --hint;
    hint = std::size_t(std::lower_bound(c.begin(), c.end(), row, [](const auto &e, int r) { return e.row < r; }) -
                       c.begin());
    return hint;
}
} // namespace detail

inline const Sheet::Entry *Sheet::entry(int col, int row, std::size_t &hint) const {
    if (col < 0 || col >= int(cols_.size())) return nullptr;
    const Column &c = cols_[col];
    const std::size_t i = detail::seekRow(c, row, hint);
    return i < c.size() && c[i].row == row ? &c[i] : nullptr;
}

template <class F> void Sheet::forEachEntry(int col, int rowFrom, int rowTo, F &&f, std::size_t &hint) const {
    if (col < 0 || col >= int(cols_.size())) return;
    const Column &c = cols_[col];
    for (std::size_t i = detail::seekRow(c, rowFrom, hint); i < c.size() && c[i].row <= rowTo; ++i)
        if (!f(c[i])) return;
}

template <class F> void Sheet::forEachEntryByRow(int col, int col2, int rowFrom, int rowTo, F &&f) const {
    col = std::max(col, 0);
    col2 = std::min(col2, int(cols_.size()) - 1);
    if (col > col2 || rowFrom > rowTo) return;
    // one cursor a column; each step takes the lowest row any cursor stands on, across the block
    struct Cursor {
        const Entry *at, *end;
    };
    std::vector<Cursor> cur;
    cur.reserve(std::size_t(col2 - col + 1));
    for (int c = col; c <= col2; ++c) {
        const Column &v = cols_[std::size_t(c)];
        const auto lo = std::lower_bound(v.begin(), v.end(), rowFrom, [](const Entry &e, int r) { return e.row < r; });
        const auto hi = std::upper_bound(lo, v.end(), rowTo, [](int r, const Entry &e) { return r < e.row; });
        cur.push_back({v.data() + (lo - v.begin()), v.data() + (hi - v.begin())});
    }
    for (;;) {
        std::int32_t row = INT32_MAX;
        for (const Cursor &k : cur)
            if (k.at != k.end && k.at->row < row) row = k.at->row;
        if (row == INT32_MAX) return;
        for (std::size_t i = 0; i < cur.size(); ++i)
            if (cur[i].at != cur[i].end && cur[i].at->row == row)
                if (!f(col + int(i), *cur[i].at++)) return;
    }
}

template <class F> void Sheet::forEachCell(F &&f) const {
    for (int c = 0; c < int(cols_.size()); ++c)
        for (const Entry &e : cols_[c]) f(c, int(e.row));
}

// Line-format precedence for a cell without its own entry: header lines, then a row format,
// then a column format, then the sheet default. A write to a set of cells therefore updates
// the set's line format, materialises the crossings that another line format would shadow,
// and rewrites the stored cells of the set.
template <class F> void Sheet::modifyFormat(int col, int row, F &&f) {
    std::unordered_map<styles::Id, styles::Id> memo; // many cells share few formats
    auto apply = [&](styles::Id id) {
        auto it = memo.find(id);
        if (it != memo.end()) return it->second;
        Format fm = styles::get(id);
        f(fm);
        return memo[id] = styles::intern(fm);
    };
    const bool headerRow = (row == 0 || row == kHeader2);
    if (col == kAll && row == kAll) {
        defaultFormat_ = apply(defaultFormat_);
        for (auto &[c, id] : colFormats_)
            if (c >= 1) id = apply(id);
        for (auto &[r, id] : rowFormats_)
            if (r >= 1) id = apply(id);
        for (int c = 1; c < int(cols_.size()); ++c) mapStyles(c, 1, kMaxRowsLimit, apply);
    } else if (row == kAll) { // a whole column (col 0: every row-header cell)
        if (col >= 1)
            for (auto &[r, id] : rowFormats_)
                if (r >= 1 && !find(col, r)) ensure(col, r).setStyle(id);
        auto it = colFormats_.find(col);
        styles::Id base = it != colFormats_.end() ? it->second : defaultFormat_;
        colFormats_[col] = apply(base);
        mapStyles(col, 1, kMaxRowsLimit, apply);
    } else if (col == kAll) { // a whole row (a header row: every column-header cell)
        if (!headerRow) {
            if (!rowFormats_.count(row))
                for (auto &[c, id] : colFormats_)
                    if (c >= 1 && !find(c, row)) ensure(c, row).setStyle(id);
            auto it = rowFormats_.find(row);
            styles::Id base = it != rowFormats_.end() ? it->second : defaultFormat_;
            rowFormats_[row] = apply(base);
        } else {
            rowFormats_[row] = apply(rowFormats_[row]);
        }
        mapStylesInRow(row, 1, apply);
    } else {
        Entry &e = ensure(col, row);
        e.setStyle(apply(e.style()));
    }
}

} // namespace grid
