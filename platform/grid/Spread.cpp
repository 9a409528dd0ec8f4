// The grid object: cursor handling, refusal of values out of range, and the property members
// over the sheet model.
#include "grid/Spread.h"
#include "grid/BlockCodec.h"
#include "grid/WorkbookFile.h"
#include "grid/formula/Engine.h"
#include "grid/excel/XlsFile.h"
#include "grid/excel/Xlsx.h"

#include <QApplication>
#include <QClipboard>
#include <QMimeData>
#include <algorithm>
#include <cmath>

namespace grid {

namespace {

// Throws the value error, ErrInvalidValue, with the name of the property in the message. It does
// not return, so a check placed before a write stops the setter before anything in the sheet has
// changed. Cursor, cell and sheet numbers out of bounds go out as ErrInvalidIndex instead, thrown
// where they are found.
[[noreturn]] void refuse(const QString &what) {
    throw Error(ErrInvalidValue, QStringLiteral("Valor inválido para %1").arg(what));
}
// The test is written as "not inside" rather than "below or above" so that NaN is refused too:
// both comparisons with NaN are false, and the negation turns that into a refusal. Both bounds are
// accepted values. Integer properties pass through double without loss.
void checkRange(double v, double lo, double hi, const char *what) {
    if (!(v >= lo && v <= hi)) refuse(QLatin1String(what));
}
// The length counts UTF-16 units, as QString does, so one character outside the basic plane counts
// as two. An empty text passes whatever the limit is.
void checkLen(const QString &v, int max, const char *what) {
    if (v.size() > max) refuse(QLatin1String(what));
}
// Accepts eight digits in the order year, month, day: "20240315" splits into 2024, 3 and 15 and
// passes, while "20241301" fails on month 13. An empty text fails on its length, so a date limit
// cannot be blanked through the setters that use this.
bool isDateText(const QString &v) {
    if (v.size() != 8) return false;
    for (QChar ch : v)
        if (!ch.isDigit()) return false;
    const int y = v.left(4).toInt(), m = v.mid(4, 2).toInt(), d = v.mid(6, 2).toInt();
    return y >= 1 && m >= 1 && m <= 12 && d >= 1 && d <= 31;
}
// Checks a cursor coordinate against the grid's fixed limit, not the size of the current sheet.
// Whether the sheet really has that column is left to checkInside at the time of a write. 0 is
// accepted, as are the special codes for all columns and for the header.
bool validCol(int col) { return col == kAll || col == kHeader || (col >= 0 && col <= kMaxColsLimit); }
bool validRow(int row) { return row == kAll || row == kHeader || row == kHeader2 || (row >= 0 && row <= kMaxRowsLimit); }

} // namespace

// The engine is built on the book_ member and its rebuild() takes no argument, so a new workbook
// has to be moved into book_ itself, as setWorkbook does.
Spread::Spread(QObject *parent) : QObject(parent), engine_(std::make_unique<formula::Engine>(book_)) {}
// Defined here, where Engine.h is included, because the unique_ptr needs the complete Engine type
// to delete it.
Spread::~Spread() = default;

// Sheet numbers start at 1 and the vector at 0. Nothing is checked here: sheet_ has to stay within
// the book, which SetSheet ensures by refusing bad numbers and InsertSheets and DeleteSheets by
// moving sheet_ along with its sheet.
grid::Sheet &Spread::cur() { return book_.sheets[std::size_t(sheet_ - 1)]; }
const grid::Sheet &Spread::cur() const { return book_.sheets[std::size_t(sheet_ - 1)]; }

const grid::Sheet &Spread::sheetAt(int sheet) const {
    if (sheet < 1 || sheet > SheetCount()) throw Error(ErrInvalidIndex, QStringLiteral("Planilha inexistente"));
    return book_.sheets[std::size_t(sheet - 1)];
}

// The writable counterpart of sheetAt, for methods that are given a sheet number instead of using
// the cursor. The reference points into the sheets vector, so it must not be kept across an
// insertion or removal of sheets.
grid::Sheet &Spread::sheetForEdit(int sheet) {
    sheetAt(sheet); // refuses a sheet that does not exist
    return book_.sheets[std::size_t(sheet - 1)];
}

// Puts a whole new book in place of the current one. The book must hold at least one sheet, since
// the cursor goes straight to cell 1,1 of sheet 1. The cursor's sheet and the sheet shown are
// separate: the book's own activeSheet is kept and announced last.
void Spread::setWorkbook(Workbook book) {
    book_ = std::move(book);
    sheet_ = 1;
    col_ = row_ = col2_ = row2_ = 1;
    engine_->rebuild();
    // The cells touched by the rebuild are taken and thrown away: sheetsChanged tells listeners
    // about the whole book, so a signal for each result would add nothing. Left in the engine,
    // they could come out with the next edit.
    engine_->takeTouched();
    emit sheetsChanged();
    // the sheet shown is the new book's own: views show it from its top left, not where the
    // previous book's sheet was scrolled to
    emit activeSheetChanged(book_.activeSheet);
}

// ---- formula hooks ----

void Spread::announceResults() {
    // One cellsChanged goes out for each rectangle the engine touched, on whichever sheet it lies,
    // so an edit on one sheet can announce results on another.
    for (const formula::Touched &t : engine_->takeTouched()) emit cellsChanged(t.sheet, t.col, t.row, t.col2, t.row2);
}

// The incremental path: the engine gets the rectangle that changed and works from there. Callers
// emit cellsChanged for their own cells first, so listeners hear of the edit before the results
// that follow from it. SetFormula is the caller that passes typed as true.
void Spread::recalcCells(int sheet, int col, int row, int col2, int row2, bool typed) {
    engine_->cellsChanged(sheet, col, row, col2, row2, typed);
    announceResults();
}

// A write of values only (no formula can have come): nothing to do in a workbook without formulas.
void Spread::recalcValues(int sheet, int col, int row, int col2, int row2) {
    if (engine_->empty()) return;
    engine_->cellsChanged(sheet, col, row, col2, row2);
    announceResults();
}

// The signal goes out even in a workbook without formulas, where recalcValues returns at once. It
// is for cells whose reading may have changed along with their look, such as after WriteStyles.
void Spread::cellsRewritten(int sheet, int col, int row, int col2, int row2) {
    emit cellsChanged(sheet, col, row, col2, row2);
    recalcValues(sheet, col, row, col2, row2);
}

// The full path, for changes that move cells, rename or renumber sheets or cut cells off.
// Positions the engine had recorded may no longer hold then, so it is rebuilt instead of being
// told of a rectangle.
void Spread::recalcWorkbook() {
    engine_->rebuild();
    announceResults();
}

// A value written over a formula replaces it.
void Spread::dropFormula(grid::Sheet &s, int col, int row) { s.setFormula(col, row, QString()); }

// Every formula of the book through rewrite(text, its sheet, resolver), which gives the new text.
template <class F> void Spread::rewriteFormulas(F &&rewrite) {
    // Turns a sheet name found in a formula into its number, counted from 1, with 0 for a name no
    // sheet has. Case is ignored, and if two sheets share a name the first one wins.
    const formula::SheetResolver resolve = [this](QStringView name) {
        for (std::size_t i = 0; i < book_.sheets.size(); ++i)
            if (QStringView(book_.sheets[i].name).compare(name, Qt::CaseInsensitive) == 0) return int(i + 1);
        return 0;
    };
    for (std::size_t i = 0; i < book_.sheets.size(); ++i) {
        grid::Sheet &s = book_.sheets[i];
        // New texts are gathered first and written after the walk, because setFormula changes the
        // very formulas forEachFormula is going through. For the same reason each text is copied
        // out of its view. Formulas whose text comes back the same are not written again.
        std::vector<std::tuple<int, int, QString>> changed;
        s.forEachFormula([&](int col, int row, QStringView view) {
            const QString text = view.toString();
            QString moved = rewrite(text, int(i + 1), resolve);
            if (moved != text) changed.emplace_back(col, row, std::move(moved));
        });
        for (auto &[col, row, text] : changed) s.setFormula(col, row, text);
    }
}

// References to lines of `sheet` follow an insertion or deletion there, from every sheet.
void Spread::shiftFormulas(int sheet, bool rows, int at, int count) {
    // A negative count means a deletion: DeleteRows(5, 2) arrives here with at 5 and count -2.
    // Only the texts of the formulas change here, and the caller recalculates afterwards.
    rewriteFormulas([&](const QString &text, int own, const formula::SheetResolver &resolve) {
        return formula::shiftReferences(text, own, sheet, rows, at, count, resolve);
    });
}

// Moves a block of whole rows or columns and makes the references in all sheets follow it. The
// sheet is a parameter, so the cursor is neither used nor moved.
void Spread::moveLines(int sheet, bool cols, int from, int count, int to) {
    grid::Sheet &s = sheetForEdit(sheet);
    const int last = cols ? s.maxCols() : s.maxRows();
    // The block has to fit at both its old and its new place, counted to its last line. With 10
    // rows, a block of 2 may start at 9, since 9 + 2 - 1 is 10, but not at 10, which would need
    // row 11.
    if (count < 1 || from < 1 || to < 1 || from + count - 1 > last || to + count - 1 > last)
        throw Error(ErrInvalidIndex, cols ? QStringLiteral("Coluna inválida") : QStringLiteral("Linha inválida"));
    if (to == from) return;
    s.moveLines(cols, from, count, to);
    // The flag is turned round on purpose: this method is told whether columns move, while the
    // formula function takes whether rows do. The rebuild comes after this step, so that it reads
    // the cells at their new places and the texts already rewritten.
    rewriteFormulas([&](const QString &text, int own, const formula::SheetResolver &resolve) {
        return formula::moveLines(text, own, sheet, !cols, from, count, to, resolve);
    });
    emit sheetLayoutChanged(sheet);
    recalcWorkbook();
}

void Spread::Recalc() {
    engine_->recalcAll(sheet_);
    announceResults();
}

// The cursor goes out as it stands, so with a whole row or column addressed the signal carries
// kAll. Listeners have to read that as the full line and not as a cell number.
void Spread::changedCursor() { emit cellsChanged(sheet_, c(), r(), c(), r()); }
void Spread::changedLayout() { emit sheetLayoutChanged(sheet_); }
void Spread::changedPrint() { emit printSettingsChanged(sheet_); }

// A write to a cell past the sheet's last column or row is refused: the sheet holds no such cell.
void Spread::checkInside(int col, int row) const {
    // Only the far edge is tested. The code for whole lines has to get through here, because
    // forEachAddressed calls this first and spreads kAll over the sheet afterwards.
    const grid::Sheet &s = cur();
    if (col > s.maxCols() || row > s.maxRows())
        throw Error(ErrInvalidIndex, QStringLiteral("Célula fora da planilha"));
}

// The common path of the format setters: check the place, let f change the Format, announce the
// cursor. A whole row or column goes to modifyFormat as kAll in a single call, unlike content,
// which forEachAddressed writes cell by cell.
template <class F> void Spread::setFormat(F &&f) {
    checkInside(c(), r());
    cur().modifyFormat(c(), r(), f);
    changedCursor();
}

// Every concrete cell the cursor addresses (kAll spreads over the sheet's dimensions).
template <class F> void Spread::forEachAddressed(F &&f) {
    // With the column at 3 and the row at kAll on a sheet of 100 rows, f runs for 3,1 to 3,100.
    // kAll starts at 1, so header cells are left out; they are reached only by addressing them
    // directly. A sheet with no rows gives no calls at all for kAll.
    checkInside(c(), r());
    const grid::Sheet &s = cur();
    const int c1 = c() == kAll ? 1 : c(), c2 = c() == kAll ? s.maxCols() : c();
    const int r1 = r() == kAll ? 1 : r(), r2 = r() == kAll ? s.maxRows() : r();
    for (int col = c1; col <= c2; ++col)
        for (int row = r1; row <= r2; ++row) f(col, row);
}

// ---- addressing ----

void Spread::SetSheet(int sheet) {
    // Moves the cursor to another sheet and nothing else: no signal, no change to the sheet on
    // display. The column and row stay as they were, even if the new sheet is smaller, and a write
    // there is then refused by checkInside.
    if (sheet < 1 || sheet > SheetCount()) throw Error(ErrInvalidIndex, QStringLiteral("Planilha inexistente"));
    sheet_ = sheet;
}
// Changes the sheet on display and leaves the cursor's sheet alone, so code can go on filling one
// sheet while another is shown. Setting the sheet already shown sends no signal.
void Spread::SetActiveSheet(int sheet) {
    if (sheet < 1 || sheet > SheetCount()) throw Error(ErrInvalidIndex, QStringLiteral("Planilha inexistente"));
    if (book_.activeSheet == sheet) return;
    book_.activeSheet = sheet;
    emit activeSheetChanged(sheet);
}
// The column may lie past the current sheet's end, up to the grid's limit, so the cursor can be
// placed before SetMaxCols makes room for it.
void Spread::SetCol(int col) {
    if (!validCol(col)) throw Error(ErrInvalidIndex, QStringLiteral("Coluna inválida"));
    col_ = col;
}
void Spread::SetRow(int row) {
    if (!validRow(row)) throw Error(ErrInvalidIndex, QStringLiteral("Linha inválida"));
    row_ = row;
}
// The second corner of the cursor's block, checked like the first. Here SetPrintType reads it to
// fix the range to print.
void Spread::SetCol2(int col) {
    if (!validCol(col)) throw Error(ErrInvalidIndex, QStringLiteral("Coluna inválida"));
    col2_ = col;
}
void Spread::SetRow2(int row) {
    if (!validRow(row)) throw Error(ErrInvalidIndex, QStringLiteral("Linha inválida"));
    row2_ = row;
}
int Spread::ActiveCol() const { return sheetAt(book_.activeSheet).activeCol; }
int Spread::ActiveRow() const { return sheetAt(book_.activeSheet).activeRow; }
// Works on the sheet shown, not on the cursor's sheet. The codes for whole lines are refused
// because the active cell is a single cell. 0 is accepted, but ClipboardPaste does nothing while
// the active cell has a column or row below 1.
void Spread::SetActiveCell(int col, int row) {
    if (col < 0 || col > kMaxColsLimit || row < 0 || row > kMaxRowsLimit)
        throw Error(ErrInvalidIndex, QStringLiteral("Célula inválida"));
    grid::Sheet &s = book_.sheets[std::size_t(book_.activeSheet - 1)];
    s.activeCol = col;
    s.activeRow = row;
    emit activeCellChanged(book_.activeSheet, col, row);
}
int Spread::MaxCols() const { return cur().maxCols(); }
void Spread::SetMaxCols(int n) {
    checkRange(n, 0, kMaxColsLimit, "MaxCols");
    // This has to be read before setMaxCols overwrites the old size. Growing only adds empty
    // cells, so the rebuild is kept for a shrinking sheet. The same holds in SetMaxRows.
    const bool shrink = n < cur().maxCols();
    cur().setMaxCols(n);
    changedLayout();
    if (shrink) recalcWorkbook(); // formulas past the end went with their cells
}
int Spread::MaxRows() const { return cur().maxRows(); }
void Spread::SetMaxRows(int n) {
    checkRange(n, 0, kMaxRowsLimit, "MaxRows");
    const bool shrink = n < cur().maxRows();
    cur().setMaxRows(n);
    changedLayout();
    if (shrink) recalcWorkbook();
}

// ---- sheets ----

void Spread::InsertSheets(int position, int count) {
    // A position one past the last sheet is allowed and appends. A count below 1 is refused, and
    // so is one that would take the book beyond 32767 sheets.
    if (position < 1 || position > SheetCount() + 1 || count < 1 || SheetCount() + count > 32767)
        throw Error(ErrInvalidIndex, QStringLiteral("Posição de planilha inválida"));
    std::vector<grid::Sheet> fresh(static_cast<std::size_t>(count));
    int number = 1;
    for (grid::Sheet &s : fresh) {
        // A name is looked for in the book and among the other new sheets, which are not in the
        // book yet. The number is not raised after a name is given: the next new sheet finds that
        // name taken and moves on by itself.
        auto taken = [&](const QString &name) {
            for (const grid::Sheet &o : book_.sheets)
                if (o.name == name) return true;
            for (const grid::Sheet &o : fresh)
                if (&o != &s && o.name == name) return true;
            return false;
        };
        while (taken(defaultSheetName(number))) ++number;
        s.name = defaultSheetName(number);
    }
    book_.sheets.insert(book_.sheets.begin() + (position - 1), std::make_move_iterator(fresh.begin()),
                        std::make_move_iterator(fresh.end()));
    // Sheets at or after the insertion point move up, and the two numbers follow so that they
    // still mean the same sheets. Inserting 2 sheets at position 2 turns an active sheet 3 into 5,
    // while sheet 1 stays 1.
    if (book_.activeSheet >= position) book_.activeSheet += count;
    if (sheet_ >= position) sheet_ += count;
    emit sheetsChanged();
    recalcWorkbook(); // references by sheet name find their sheets at the new numbers
}

void Spread::DeleteSheets(int position, int count) {
    // Deleting all the sheets is refused, so at least one always remains; cur() and the shown
    // sheet depend on that.
    if (position < 1 || count < 1 || position + count - 1 > SheetCount() || count >= SheetCount())
        throw Error(ErrInvalidIndex, QStringLiteral("Posição de planilha inválida"));
    book_.sheets.erase(book_.sheets.begin() + (position - 1), book_.sheets.begin() + (position - 1 + count));
    // Runs after the erase, so SheetCount() is already the new count. Deleting sheets 2 and 3 of 5
    // turns 5 into 3, and turns 2 or 3 into 2, the sheet that took their place. Deleting sheet 5
    // of 5 turns 5 into 4, because nothing follows it. Lower numbers do not change.
    auto follow = [&](int &n) {
        if (n >= position + count) n -= count;
        else if (n >= position) n = std::min(position, SheetCount());
    };
    follow(book_.activeSheet);
    follow(sheet_);
    emit sheetsChanged();
    recalcWorkbook();
}

QString Spread::SheetName() const { return cur().name; }
// A new name can make a reference by sheet name find its sheet or lose it, in formulas on any
// sheet, which is why the whole workbook is recalculated.
void Spread::SetSheetName(const QString &name) {
    cur().name = name;
    emit sheetsChanged();
    recalcWorkbook();
}

// ---- content ----

QString Spread::Text() const { return c() == kAll || r() == kAll ? QString() : cur().text(c(), r()); }
// Writes the text to each cell the cursor addresses, replacing any formula there. One signal and
// one recalculation then cover the whole address, so filling a column of 1000 rows does not
// announce 1000 changes of its own.
void Spread::SetText(const QString &text) {
    forEachAddressed([&](int col, int row) {
        dropFormula(cur(), col, row);
        cur().setText(col, row, text);
    });
    changedCursor();
    recalcValues(sheet_, c(), r(), c(), r());
}
// With whole lines addressed there is no single cell to read, so the answer is 0, just as Text
// gives an empty text. A 0 therefore does not prove that a cell holds zero.
double Spread::Value() const { return c() == kAll || r() == kAll ? 0 : cur().number(c(), r()); }
void Spread::SetValue(double value) {
    forEachAddressed([&](int col, int row) {
        dropFormula(cur(), col, row);
        cur().setNumber(col, row, value);
    });
    changedCursor();
    recalcValues(sheet_, c(), r(), c(), r());
}
// Reads a cell given by the caller without moving the cursor. The arguments go through normCol and
// normRow before they are compared or used, since they may be header codes.
QString Spread::GetText(int col, int row) const {
    col = normCol(col);
    row = normRow(row);
    return col == kAll || row == kAll ? QString() : cur().text(col, row);
}
double Spread::GetValue(int col, int row) const {
    col = normCol(col);
    row = normRow(row);
    return col == kAll || row == kAll ? 0 : cur().number(col, row);
}

// A null pointer means that the cell has no extras or that whole lines are addressed. Callers
// answer both with the default value of the property.
const CellExtra *Spread::extraAt(int col, int row) const {
    return col == kAll || row == kAll ? nullptr : cur().extra(col, row);
}

// Builds the getter and setter of a property held in CellExtra. The setter obtains the cell's
// entry, writes the field, and drops the entry if nothing is left in it, so clearing the last note
// or tag of a cell does not leave an empty entry behind. The getter gives a default value for a
// cell without an entry.
#define GRID_EXTRA_PROP(GetT, SetT, Name, field)                                                           \
    GetT Spread::Name() const {                                                                            \
        const CellExtra *x = extraAt(c(), r());                                                            \
        return x ? x->field : GetT{};                                                                      \
    }                                                                                                      \
    void Spread::Set##Name(SetT v) {                                                                       \
        forEachAddressed([&](int col, int row) {                                                           \
            cur().extraRef(col, row).field = v;                                                            \
            cur().dropExtraIfEmpty(col, row);                                                              \
        });                                                                                                \
        changedCursor();                                                                                   \
    }

QString Spread::Formula() const {
    return c() == kAll || r() == kAll ? QString() : cur().formula(c(), r());
}
// An empty text removes the formula and the result it had produced; any other text sets the
// formula on each addressed cell. The engine is told through recalcCells and not recalcValues,
// because this may be the first formula of the workbook and recalcValues would return early.
void Spread::SetFormula(const QString &v) {
    auto escreve = [&](int col, int row) {
        grid::Sheet &s = cur();
        if (v.isEmpty()) {
            // The question has to come before setFormula below, which removes the formula. A cell
            // with a plain value and no formula keeps its value when an empty formula is set on
            // it.
            if (s.hasFormula(col, row)) s.clearContent(col, row); // its result goes with it
            s.extraRef(col, row); // the cell keeps its entry, as it always has
            s.dropExtraIfEmpty(col, row);
        }
        s.setFormula(col, row, v);
    };
    if (v.isEmpty() && (c() == kAll || r() == kAll)) {
        // Removing over whole lines touches only the cells that hold a formula.
        checkInside(c(), r());
        const grid::Sheet &s = cur();
        // The places are collected before anything is cleared, since clearing changes the formulas
        // being walked. Header cells are skipped by asking for column and row 1 or more, which
        // matches the cells forEachAddressed would visit.
        std::vector<std::pair<int, int>> com;
        s.forEachFormula([&](int col, int row, QStringView) {
            if (col >= 1 && row >= 1 && (c() == kAll || col == c()) && (r() == kAll || row == r()))
                com.emplace_back(col, row);
        });
        for (const auto &[col, row] : com) escreve(col, row);
    } else {
        forEachAddressed(escreve);
    }
    changedCursor();
    recalcCells(sheet_, c(), r(), c(), r(), true);
}
GRID_EXTRA_PROP(QString, const QString &, CellNote, note)
GRID_EXTRA_PROP(QString, const QString &, CellTag, tag)
GRID_EXTRA_PROP(QString, const QString &, TypeButtonText, buttonText)
GRID_EXTRA_PROP(Picture, const Picture &, TypeButtonPicture, buttonPicture)
GRID_EXTRA_PROP(Picture, const Picture &, TypeButtonPictureDown, buttonPictureDown)
GRID_EXTRA_PROP(Picture, const Picture &, TypePictPicture, picture)
#undef GRID_EXTRA_PROP

// ---- formats ----

#define GRID_FORMAT_PROP(GetT, SetT, Name, field, check)                                                   \
    GetT Spread::Name() const { return cur().format(c(), r()).field; }                                     \
    void Spread::Set##Name(SetT v) {                                                                       \
        check;                                                                                             \
        setFormat([&](Format &f) { f.field = v; });                                                        \
    }
// A code set kept as an enum inside the grid, numbered 0..last at the facade.
#define GRID_FORMAT_ENUM_PROP(Name, field, Enum, last)                                                     \
    int Spread::Name() const { return int(cur().format(c(), r()).field); }                                 \
    void Spread::Set##Name(int v) {                                                                        \
        checkRange(v, 0, last, #Name);                                                                     \
        setFormat([&](Format &f) { f.field = Enum(v); });                                                  \
    }
#define GRID_NO_CHECK (void)v

// A number or currency cell reads its typed text as a number; other cells read it as text.
int Spread::CellType() const { return cur().format(c(), r()).cellType; }
// The text of the cell does not change, but what a formula reads from it can: a text of digits
// counts as a number once the cell is of a number type. That is why a change of format leads to a
// recalculation here.
void Spread::SetCellType(int v) {
    checkRange(v, 0, 13, "CellType");
    setFormat([&](Format &f) { f.cellType = v; });
    recalcValues(sheet_, c(), r(), c(), r());
}
// The last argument of each property below is its check. It is pasted into the setter ahead of
// setFormat, where it can use the parameter v, so a refused value leaves the cell as it was. The
// enum properties take their highest code there instead and accept from 0 up to it.
GRID_FORMAT_PROP(bool, bool, Lock, lock, GRID_NO_CHECK)
GRID_FORMAT_PROP(QString, const QString &, FontName, fontName, checkLen(v, 255, "FontName"))
GRID_FORMAT_PROP(bool, bool, FontBold, fontBold, GRID_NO_CHECK)
GRID_FORMAT_PROP(bool, bool, FontItalic, fontItalic, GRID_NO_CHECK)
GRID_FORMAT_PROP(bool, bool, FontUnderline, fontUnderline, GRID_NO_CHECK)
GRID_FORMAT_PROP(bool, bool, FontStrikethru, fontStrikethru, GRID_NO_CHECK)
GRID_FORMAT_PROP(Color, Color, ForeColor, foreColor, GRID_NO_CHECK)
GRID_FORMAT_PROP(Color, Color, BackColor, backColor, GRID_NO_CHECK)
GRID_FORMAT_ENUM_PROP(TypeHAlign, hAlign, HAlign, 2)
GRID_FORMAT_ENUM_PROP(TypeVAlign, vAlign, VAlign, 2)
GRID_FORMAT_ENUM_PROP(TypeTextOrient, textOrient, TextOrient, 5)
GRID_FORMAT_PROP(bool, bool, TypeTextWordWrap, wordWrap, GRID_NO_CHECK)
GRID_FORMAT_PROP(bool, bool, TypeEllipses, ellipses, GRID_NO_CHECK)
GRID_FORMAT_PROP(bool, bool, TypeSpin, spin, GRID_NO_CHECK)
GRID_FORMAT_PROP(double, double, TypeSpinInc, spinInc, checkRange(v, -1e9, 1e9, "TypeSpinInc"))
GRID_FORMAT_PROP(bool, bool, TypeNegRed, negRed, GRID_NO_CHECK)

GRID_FORMAT_PROP(int, int, TypeCurrencyNegStyle, currencyNegStyle, checkRange(v, 0, 16, "TypeCurrencyNegStyle"))
GRID_FORMAT_PROP(int, int, TypeCurrencyPosStyle, currencyPosStyle, checkRange(v, 0, 4, "TypeCurrencyPosStyle"))
GRID_FORMAT_PROP(double, double, TypeCurrencyMin, currencyMin, checkRange(v, -1e15, 1e15, "TypeCurrencyMin"))
GRID_FORMAT_PROP(double, double, TypeCurrencyMax, currencyMax, checkRange(v, -1e15, 1e15, "TypeCurrencyMax"))
GRID_FORMAT_PROP(int, int, TypeCurrencyDecPlaces, currencyDecPlaces, checkRange(v, 0, 6, "TypeCurrencyDecPlaces"))
GRID_FORMAT_PROP(QString, const QString &, TypeCurrencyDecimal, currencyDecimal, checkLen(v, 1, "TypeCurrencyDecimal"))
GRID_FORMAT_PROP(QString, const QString &, TypeCurrencySeparator, currencySeparator,
                 checkLen(v, 1, "TypeCurrencySeparator"))
GRID_FORMAT_PROP(int, int, TypeCurrencyLeadingZero, currencyLeadingZero, checkRange(v, 0, 2, "TypeCurrencyLeadingZero"))
GRID_FORMAT_PROP(bool, bool, TypeCurrencyShowSymbol, currencyShowSymbol, GRID_NO_CHECK)
GRID_FORMAT_PROP(QString, const QString &, TypeCurrencySymbol, currencySymbol, checkLen(v, 4, "TypeCurrencySymbol"))
GRID_FORMAT_PROP(bool, bool, TypeCurrencyShowSep, currencyShowSep, GRID_NO_CHECK)

GRID_FORMAT_PROP(int, int, TypeNumberNegStyle, numberNegStyle, checkRange(v, 0, 5, "TypeNumberNegStyle"))
GRID_FORMAT_PROP(double, double, TypeNumberMin, numberMin, checkRange(v, -1e15, 1e15, "TypeNumberMin"))
GRID_FORMAT_PROP(double, double, TypeNumberMax, numberMax, checkRange(v, -1e15, 1e15, "TypeNumberMax"))
GRID_FORMAT_PROP(int, int, TypeNumberDecPlaces, numberDecPlaces, checkRange(v, 0, 6, "TypeNumberDecPlaces"))
GRID_FORMAT_PROP(QString, const QString &, TypeNumberDecimal, numberDecimal, checkLen(v, 1, "TypeNumberDecimal"))
GRID_FORMAT_PROP(QString, const QString &, TypeNumberSeparator, numberSeparator, checkLen(v, 1, "TypeNumberSeparator"))
GRID_FORMAT_PROP(int, int, TypeNumberLeadingZero, numberLeadingZero, checkRange(v, 0, 2, "TypeNumberLeadingZero"))
GRID_FORMAT_PROP(bool, bool, TypeNumberShowSep, numberShowSep, GRID_NO_CHECK)

GRID_FORMAT_PROP(int, int, TypeDateFormat, dateFormat, checkRange(v, 0, 3, "TypeDateFormat"))
GRID_FORMAT_PROP(QString, const QString &, TypeDateMin, dateMin, if (!isDateText(v)) refuse(QStringLiteral("TypeDateMin")))
GRID_FORMAT_PROP(QString, const QString &, TypeDateMax, dateMax, if (!isDateText(v)) refuse(QStringLiteral("TypeDateMax")))
GRID_FORMAT_PROP(bool, bool, TypeDateCentury, dateCentury, GRID_NO_CHECK)
GRID_FORMAT_PROP(int, int, TypeDateSeparator, dateSeparator, checkRange(v, 32, 126, "TypeDateSeparator"))

GRID_FORMAT_PROP(int, int, TypeEditCharSet, editCharSet, checkRange(v, 0, 3, "TypeEditCharSet"))
GRID_FORMAT_PROP(int, int, TypeEditCharCase, editCharCase, checkRange(v, 0, 2, "TypeEditCharCase"))
GRID_FORMAT_PROP(bool, bool, TypeEditMultiLine, editMultiLine, GRID_NO_CHECK)
GRID_FORMAT_PROP(bool, bool, TypeEditPassword, editPassword, GRID_NO_CHECK)
GRID_FORMAT_PROP(int, int, TypeMaxEditLen, maxEditLen, checkRange(v, 0, 32767, "TypeMaxEditLen"))

GRID_FORMAT_PROP(int, int, TypeButtonAlign, buttonAlign, checkRange(v, 0, 3, "TypeButtonAlign"))
GRID_FORMAT_PROP(int, int, TypeButtonType, buttonType, checkRange(v, 0, 1, "TypeButtonType"))
GRID_FORMAT_PROP(Color, Color, TypeButtonTextColor, buttonTextColor, GRID_NO_CHECK)
GRID_FORMAT_PROP(Color, Color, TypeButtonColor, buttonColor, GRID_NO_CHECK)

GRID_FORMAT_PROP(int, int, TypeCheckType, checkType, checkRange(v, 0, 1, "TypeCheckType"))
GRID_FORMAT_PROP(bool, bool, TypeCheckCenter, checkCenter, GRID_NO_CHECK)
GRID_FORMAT_PROP(QString, const QString &, TypeCheckText, checkText, checkLen(v, 255, "TypeCheckText"))
GRID_FORMAT_PROP(int, int, TypeCheckTextAlign, checkTextAlign, checkRange(v, 0, 1, "TypeCheckTextAlign"))
#undef GRID_FORMAT_PROP
#undef GRID_FORMAT_ENUM_PROP
#undef GRID_NO_CHECK

double Spread::FontSize() const { return cur().format(c(), r()).fontSize; }
// Written out instead of generated because a font can change row heights. fitRowsToFont answers
// whether it did, and only then is the layout announced, after the cell's own change.
void Spread::SetFontSize(double v) {
    checkRange(v, 1, 409, "FontSize");
    setFormat([&](Format &f) { f.fontSize = v; });
    if (cur().fitRowsToFont(r(), v)) changedLayout();
}

// ---- combo box ----

int Spread::TypeComboBoxCount() const {
    const CellExtra *x = extraAt(c(), r());
    return x ? int(x->comboItems.size()) : 0;
}
// -1 stands for no item chosen, which is also the answer for a cell without extras.
int Spread::TypeComboBoxCurSel() const {
    const CellExtra *x = extraAt(c(), r());
    return x ? x->comboCurSel : -1;
}
void Spread::SetTypeComboBoxCurSel(int index) {
    // An empty list still accepts 0 as well as -1, while a list of 3 items accepts -1 to 2.
    // Choosing 0 on an empty list is harmless to TypeComboBoxString, which checks the index
    // against the list before it reads.
    if (index < -1 || index >= std::max(TypeComboBoxCount(), 1)) refuse(QStringLiteral("TypeComboBoxCurSel"));
    forEachAddressed([&](int col, int row) {
        cur().extraRef(col, row).comboCurSel = index;
        cur().dropExtraIfEmpty(col, row);
    });
}
QString Spread::TypeComboBoxString() const {
    const CellExtra *x = extraAt(c(), r());
    if (!x || x->comboCurSel < 0 || x->comboCurSel >= x->comboItems.size()) return {};
    return x->comboItems.at(x->comboCurSel);
}
void Spread::SetTypeComboBoxString(const QString &text) {
    forEachAddressed([&](int col, int row) {
        CellExtra &x = cur().extraRef(col, row);
        // With no valid choice the text is added to the list; otherwise it replaces the chosen
        // item. For items A and B, setting C gives A, B, C when the choice is -1, and A, C when it
        // is 1. The choice itself stays as it was, so repeated calls at -1 keep adding items.
        if (x.comboCurSel < 0 || x.comboCurSel >= x.comboItems.size()) x.comboItems.append(text);
        else x.comboItems[x.comboCurSel] = text;
    });
    changedCursor();
}
void Spread::TypeComboBoxClear(int col, int row) {
    col = normCol(col);
    row = normRow(row);
    if (col == kAll || row == kAll) return;
    // The cell is asked for its extras first, so that clearing a cell without any does not make an
    // entry through extraRef or send a signal.
    if (!cur().extra(col, row)) return;
    CellExtra &x = cur().extraRef(col, row);
    x.comboItems.clear();
    x.comboCurSel = -1;
    cur().dropExtraIfEmpty(col, row);
    emit cellsChanged(sheet_, col, row, col, row);
}
QStringList Spread::TypeComboBoxList() const {
    const CellExtra *x = extraAt(c(), r());
    return x ? x->comboItems : QStringList();
}

Picture Spread::LoadPicture(const QString &fileName, int typeCode) {
    Picture p = loadPicture(fileName);
    // The type code is put only on a picture that loaded, so a file that could not be read comes
    // back as a plain null picture the caller can test.
    if (!p.isNull()) p.type = typeCode;
    return p;
}

// ---- borders ----

bool Spread::GetBorder(int col, int row, int type, Color &color, int &style) const {
    // Returns one side even if several are asked for: the first match in the order left, right,
    // top, bottom. The outputs are set to 0 when nothing matches.
    const Format &f = cur().format(normCol(col), normRow(row));
    static constexpr int bits[4] = {BorderLeft, BorderRight, BorderTop, BorderBottom};
    for (int i = 0; i < 4; ++i) {
        // Type 0 asks for the first side that has a line at all. Any other type picks a side by
        // its bit and returns true even if that side has no line, with style 0 or whatever the
        // side holds.
        const bool wanted = type == 0 ? f.borders[i].style != LineStyle::None : (type & bits[i]) || type == BorderAll;
        if (wanted) {
            color = f.borders[i].color;
            style = int(f.borders[i].style);
            return true;
        }
    }
    color = 0;
    style = 0;
    return false;
}

// Everything is checked before the first cell is touched, so a refused call paints nothing. The
// corners may come in any order: columns 5 to 2 paint the same cells as 2 to 5.
void Spread::SetBorder(int col, int row, int col2, int row2, int type, Color color, int style) {
    checkRange(style, 0, kLastLineStyle, "border style");
    checkRange(type, 1, 31, "border type");
    col = normCol(col);
    row = normRow(row);
    col2 = normCol(col2);
    row2 = normRow(row2);
    checkInside(std::max(col, col2), std::max(row, row2));
    auto apply = [&](Format &f) {
        static constexpr int bits[4] = {BorderLeft, BorderRight, BorderTop, BorderBottom};
        for (int i = 0; i < 4; ++i)
            if ((type & bits[i]) || (type & BorderAll)) f.borders[i] = {color, LineStyle(style)};
    };
    // Whole lines go to the sheet as a single change of format, as in setFormat, and are not
    // painted cell by cell.
    if (col == kAll || row == kAll) {
        cur().modifyFormat(col, row, apply);
    } else {
        for (int cc = std::min(col, col2); cc <= std::max(col, col2); ++cc)
            for (int rr = std::min(row, row2); rr <= std::max(row, row2); ++rr) cur().modifyFormat(cc, rr, apply);
    }
    emit cellsChanged(sheet_, col, row, col2, row2);
}

// ---- spans ----

void Spread::AddCellSpan(int col, int row, int ncols, int nrows) {
    col = normCol(col);
    row = normRow(row);
    if (col < 0 || row == kAll || ncols < 1 || nrows < 1 || ncols > kMaxColsLimit || nrows > kMaxRowsLimit)
        refuse(QStringLiteral("span"));
    checkInside(col, row);
    // the span ends at the sheet's edge
    ncols = std::min(ncols, std::max(1, cur().maxCols() - std::max(col, 1) + 1));
    // A span of 5 rows at row 98 of a sheet of 100 is cut to 3, since 100 - 98 + 1 is 3. The inner
    // maximum keeps the size at 1 or more. A span in the header rows is not cut, because those
    // rows are not counted in maxRows.
    if (row >= 1) nrows = std::min(nrows, std::max(1, cur().maxRows() - row + 1));
    cur().addSpan({col, row, ncols, nrows});
    changedLayout();
}
// All columns together with all rows clears every span of the sheet; any other place removes the
// span found there.
void Spread::RemoveCellSpan(int col, int row) {
    if (col == kAll && row == kAll) cur().removeAllSpans();
    else cur().removeSpan(normCol(col), normRow(row));
    changedLayout();
}
// When the cell is in no span the result is false and the outputs keep what the caller had in
// them, so they must not be read without testing the result.
bool Spread::GetCellSpan(int col, int row, int &anchorCol, int &anchorRow, int &ncols, int &nrows) const {
    const Span *s = cur().spanAt(normCol(col), normRow(row));
    if (!s) return false;
    anchorCol = s->col;
    anchorRow = s->row;
    ncols = s->ncols;
    nrows = s->nrows;
    return true;
}

// ---- sizes ----

double Spread::ColWidth(int col) const { return cur().colWidth(normCol(col)); }
void Spread::SetColWidth(int col, double width) { setColWidth(sheet_, col, width); }
double Spread::RowHeight(int row) const { return cur().rowHeight(normRow(row)); }
void Spread::SetRowHeight(int row, double height) { setRowHeight(sheet_, row, height); }

// Takes the sheet as a parameter, so a width can be set on any sheet without moving the cursor;
// SetColWidth passes the cursor's sheet. The column is validated in its raw form, header code
// included, and only then normalised. A width of 0 is accepted.
void Spread::setColWidth(int sheet, int col, double width) {
    grid::Sheet &s = sheetForEdit(sheet);
    if (!validCol(col)) throw Error(ErrInvalidIndex, QStringLiteral("Coluna inválida"));
    checkRange(width, 0, 10000, "ColWidth");
    s.setColWidth(normCol(col), width);
    emit sheetLayoutChanged(sheet);
}
void Spread::setRowHeight(int sheet, int row, double height) {
    grid::Sheet &s = sheetForEdit(sheet);
    if (!validRow(row)) throw Error(ErrInvalidIndex, QStringLiteral("Linha inválida"));
    checkRange(height, 0, 10000, "RowHeight");
    s.setRowHeight(normRow(row), height);
    emit sheetLayoutChanged(sheet);
}

// ---- sheet-wide settings ----

#define GRID_LOOK_PROP(GetT, SetT, Name, field, check)                                                     \
    GetT Spread::Name() const { return cur().look.field; }                                                 \
    void Spread::Set##Name(SetT v) {                                                                       \
        check;                                                                                             \
        cur().look.field = v;                                                                              \
        changedLayout();                                                                                   \
    }
// The enum type must have the same name as the property. Inside Spread that name means the getter,
// so the grid:: prefix is needed to reach the type. Without it the line would not convert v to the
// enum.
#define GRID_LOOK_ENUM_PROP(Name, field, last)                                                             \
    int Spread::Name() const { return int(cur().look.field); }                                             \
    void Spread::Set##Name(int v) {                                                                        \
        checkRange(v, 0, last, #Name);                                                                     \
        cur().look.field = grid::Name(v);                                                                  \
        changedLayout();                                                                                   \
    }
// Defined a second time because the format section removed it after use. It stays defined through
// the printing properties below, which also need it, and is removed at their end.
#define GRID_NO_CHECK (void)v

// These settings belong to the sheet and not to a cell, so the column and row of the cursor play
// no part. Each change announces the layout of the whole sheet. The frozen counts are checked
// against the grid's limits and not against the sheet's own size.
GRID_LOOK_PROP(bool, bool, DisplayColHeaders, displayColHeaders, GRID_NO_CHECK)
GRID_LOOK_PROP(bool, bool, DisplayRowHeaders, displayRowHeaders, GRID_NO_CHECK)
GRID_LOOK_PROP(int, int, ColHeaderRows, colHeaderRows, checkRange(v, 1, 2, "ColHeaderRows"))
GRID_LOOK_PROP(int, int, ColHeaderDisplay, colHeaderDisplay, checkRange(v, 0, 2, "ColHeaderDisplay"))
GRID_LOOK_PROP(int, int, RowHeaderDisplay, rowHeaderDisplay, checkRange(v, 0, 2, "RowHeaderDisplay"))
GRID_LOOK_PROP(bool, bool, GridShowVert, gridShowVert, GRID_NO_CHECK)
GRID_LOOK_PROP(bool, bool, GridShowHoriz, gridShowHoriz, GRID_NO_CHECK)
GRID_LOOK_PROP(bool, bool, GridSolid, gridSolid, GRID_NO_CHECK)
GRID_LOOK_PROP(Color, Color, GridColor, gridColor, GRID_NO_CHECK)
GRID_LOOK_PROP(Color, Color, LockBackColor, lockBackColor, GRID_NO_CHECK)
GRID_LOOK_PROP(Color, Color, LockForeColor, lockForeColor, GRID_NO_CHECK)
GRID_LOOK_ENUM_PROP(BackColorStyle, backColorStyle, 3)
GRID_LOOK_ENUM_PROP(AppearanceStyle, appearanceStyle, 2)
GRID_LOOK_ENUM_PROP(Appearance, appearance, 2)
GRID_LOOK_PROP(int, int, ScrollBars, scrollBars, checkRange(v, 0, 3, "ScrollBars"))
GRID_LOOK_PROP(bool, bool, ScrollBarsOnlyWhenNeeded, scrollBarsOnlyWhenNeeded, GRID_NO_CHECK)
GRID_LOOK_PROP(int, int, RowsFrozen, rowsFrozen, checkRange(v, 0, kMaxRowsLimit, "RowsFrozen"))
GRID_LOOK_PROP(int, int, ColsFrozen, colsFrozen, checkRange(v, 0, kMaxColsLimit, "ColsFrozen"))
GRID_LOOK_PROP(int, int, UserResize, userResize, checkRange(v, 0, 3, "UserResize"))
GRID_LOOK_PROP(bool, bool, UserMoveRows, userMoveRows, GRID_NO_CHECK)
GRID_LOOK_PROP(bool, bool, UserMoveCols, userMoveCols, GRID_NO_CHECK)
GRID_LOOK_PROP(int, int, TextTip, textTip, checkRange(v, 0, 4, "TextTip"))
GRID_LOOK_PROP(int, int, SelectionPolicy, selectionPolicy, checkRange(v, 0, 2, "SelectionPolicy"))
GRID_LOOK_PROP(int, int, SelectBlockOptions, selectBlockOptions, checkRange(v, 0, 15, "SelectBlockOptions"))
#undef GRID_LOOK_PROP
#undef GRID_LOOK_ENUM_PROP

void Spread::GetOddEvenRowColor(Color &oddBack, Color &oddFore, Color &evenBack, Color &evenFore) const {
    const SheetLook &l = cur().look;
    oddBack = l.oddBack;
    oddFore = l.oddFore;
    evenBack = l.evenBack;
    evenFore = l.evenFore;
}
// The four colours are set together so that a view repaints once and never shows a mix of the old
// and the new pairs.
void Spread::SetOddEvenRowColor(Color oddBack, Color oddFore, Color evenBack, Color evenFore) {
    SheetLook &l = cur().look;
    l.oddBack = oddBack;
    l.oddFore = oddFore;
    l.evenBack = evenBack;
    l.evenFore = evenFore;
    changedLayout();
}
bool Spread::RowPageBreak(int row) const { return cur().rowPageBreaks.count(row) > 0; }
// The breaks are held as a set of row numbers, so setting one twice or removing one that is not
// there changes nothing.
void Spread::SetRowPageBreak(int row, bool on) {
    checkRange(row, 1, kMaxRowsLimit, "RowPageBreak");
    if (on) cur().rowPageBreaks.insert(row);
    else cur().rowPageBreaks.erase(row);
    changedLayout();
}
void Spread::GetTextTipAppearance(QString &fontName, double &fontSize, bool &bold, bool &italic, Color &back,
                                  Color &fore) const {
    const TextTipLook &t = cur().look.textTipLook;
    fontName = t.fontName;
    fontSize = t.fontSize;
    bold = t.bold;
    italic = t.italic;
    back = t.backColor;
    fore = t.foreColor;
}
void Spread::SetTextTipAppearance(const QString &fontName, double fontSize, bool bold, bool italic, Color back,
                                  Color fore) {
    checkRange(fontSize, 1, 409, "text-tip font size");
    // The whole structure is replaced at once. The values are matched by position, so they must
    // stay in the order in which TextTipLook declares its fields.
    cur().look.textTipLook = {fontName, fontSize, bold, italic, back, fore};
    changedLayout();
}
void Spread::SetReDraw(bool on) {
    if (redraw_ == on) return;
    redraw_ = on;
    emit redrawChanged(on);
}
// Only leaving edit mode is acted on, and only by asking: editing_ is not changed here, and it is
// up to the listener of the signal to close the editor.
void Spread::SetEditMode(bool on) {
    if (!on && editing_) emit editModeExitRequested();
}

// ---- selection ----

namespace {
// The sheet on display, which may differ from the cursor's sheet that cur() gives. Selection and
// clipboard work on this one.
grid::Sheet &shown(Workbook &b) { return b.sheets[std::size_t(b.activeSheet - 1)]; }
} // namespace

int Spread::SelectionCount() const { return int(sheetAt(book_.activeSheet).selection.size()); }
// The index starts at 0, unlike columns, rows and sheets. Several blocks can be selected at once,
// and they keep the order in which they were added.
bool Spread::GetSelection(int index, int &col, int &row, int &col2, int &row2) const {
    const auto &sel = sheetAt(book_.activeSheet).selection;
    if (index < 0 || index >= int(sel.size())) {
        col = row = col2 = row2 = -1; // read as "no selection"
        return false;
    }
    const Block &b = sel[std::size_t(index)];
    col = b.col;
    row = b.row;
    col2 = b.col2;
    row2 = b.row2;
    return true;
}
// The old selection is cleared without a signal, because AddSelection sends one once the new block
// is in. Listeners do not see the empty state in between.
void Spread::SetSelection(int col, int row, int col2, int row2) {
    shown(book_).selection.clear();
    AddSelection(col, row, col2, row2);
}
void Spread::AddSelection(int col, int row, int col2, int row2) {
    auto &sel = shown(book_).selection;
    // whole lines are marked with negative bounds on the axis they span
    Block b{std::min(col, col2), std::min(row, row2), std::max(col, col2), std::max(row, row2)};
    // The corners 5,8 and 2,3 become the block 2,3 to 5,8. Columns 2 to 4 with a row of -1 become
    // 2 to 4 with both rows at -1, meaning the full columns. One negative bound is enough to mark
    // the whole axis, and ClipboardCopy relies on this form.
    if (col < 0 || col2 < 0) b.col = b.col2 = -1;
    if (row < 0 || row2 < 0) b.row = b.row2 = -1;
    sel.push_back(b);
    emit selectionChanged(book_.activeSheet);
}
void Spread::ClearSelection() {
    shown(book_).selection.clear();
    emit selectionChanged(book_.activeSheet);
}

// ---- operations ----

int Spread::SearchCol(int col, int rowStart, int rowEnd, const QString &text, int flags) const {
    return cur().searchCol(normCol(col), rowStart, rowEnd, text, flags);
}
// Uses find and not the index operator, which would add an entry for a key that is only being
// read. A key that was never set reads as column 0.
int Spread::SortKey(int n) const {
    auto it = sortKeys_.find(n);
    return it == sortKeys_.end() ? 0 : it->second.first;
}
void Spread::SetSortKey(int n, int col) {
    checkRange(n, 1, kSortKeys, "SortKey");
    checkRange(col, 0, kMaxColsLimit, "SortKey");
    // Setting one half of a key creates the entry with the other half at 0. Sort skips a key until
    // both its column and its order are above 0, so either half can be set first, and setting one
    // to 0 switches the key off.
    sortKeys_[n].first = col;
}
int Spread::SortKeyOrder(int n) const {
    auto it = sortKeys_.find(n);
    return it == sortKeys_.end() ? 0 : it->second.second;
}
void Spread::SetSortKeyOrder(int n, int order) {
    checkRange(n, 1, kSortKeys, "SortKeyOrder");
    checkRange(order, 0, 2, "SortKeyOrder");
    sortKeys_[n].second = order;
}
// Sorts a block by the keys stored with SetSortKey and SetSortKeyOrder, then adjusts the formulas
// that moved. With by at 0 whole rows change places, with 1 columns do.
void Spread::Sort(int col, int row, int col2, int row2, int by) {
    checkRange(by, 0, 1, "Sort");
    std::vector<std::pair<int, int>> keys;
    for (auto &[n, k] : sortKeys_)
        if (k.first > 0 && k.second > 0) keys.push_back(k);
    grid::Sheet &s = cur();
    // The block is worked out here in plain cell numbers for the pass over the formulas: kAll
    // becomes 1 to the sheet's end, and headers are left out.
    const int c1 = std::max(1, normCol(col) == kAll ? 1 : normCol(col));
    const int r1 = std::max(1, normRow(row) == kAll ? 1 : normRow(row));
    const int c2 = normCol(col) == kAll ? s.maxCols() : normCol(col2);
    const int r2 = normRow(row) == kAll ? s.maxRows() : normRow(row2);
    const std::vector<int> order = s.sort(normCol(col), normRow(row), normCol(col2), normRow(row2), by, keys);
    // A formula moved with its line reads, relative to its new place, what it read before.
    for (int line = 0; line < int(order.size()); ++line) {
        // order gives, for each line of the block, the offset the line came from. With order 2, 0,
        // 1 the first line came from two lines below, so d is -2 and its relative references go up
        // by 2; the second has d 1 and goes down by 1. Lines that did not move are skipped.
        const int d = line - order[std::size_t(line)];
        if (d == 0) continue;
        const int from = by == 0 ? c1 : r1, to = by == 0 ? c2 : r2;
        for (int k = from; k <= to; ++k) {
            const int cc = by == 0 ? k : c1 + line, rr = by == 0 ? r1 + line : k;
            const QString text = s.formula(cc, rr);
            if (text.isEmpty()) continue;
            s.setFormula(cc, rr, by == 0 ? formula::moveReferences(text, 0, d) : formula::moveReferences(text, d, 0));
        }
    }
    emit cellsChanged(sheet_, normCol(col), normRow(row), normCol(col2), normRow(row2));
    if (!order.empty()) recalcCells(sheet_, c1, r1, c2, r2);
}
// The order matters at the end: the cells move, the references in all sheets follow, and only then
// is the engine rebuilt, so that it reads positions and texts that agree. The rebuild covers the
// whole workbook because other sheets may refer to these rows.
void Spread::InsertRows(int row, int count) {
    checkRange(row, 1, kMaxRowsLimit, "InsertRows");
    checkRange(count, 1, kMaxRowsLimit, "InsertRows");
    cur().insertRows(row, count);
    shiftFormulas(sheet_, true, row, count);
    changedLayout();
    recalcWorkbook();
}
void Spread::DeleteRows(int row, int count) {
    checkRange(row, 1, kMaxRowsLimit, "DeleteRows");
    checkRange(count, 1, kMaxRowsLimit, "DeleteRows");
    cur().deleteRows(row, count);
    // Deletion uses the same shift with the count negated. The formulas of the deleted rows are
    // gone by now, so only those that remain are rewritten.
    shiftFormulas(sheet_, true, row, -count);
    changedLayout();
    recalcWorkbook();
}
void Spread::InsertCols(int col, int count) {
    checkRange(col, 1, kMaxColsLimit, "InsertCols");
    checkRange(count, 1, kMaxColsLimit, "InsertCols");
    cur().insertCols(col, count);
    // The false flag says that columns move, so row numbers in the references stay as they are.
    shiftFormulas(sheet_, false, col, count);
    changedLayout();
    recalcWorkbook();
}
void Spread::DeleteCols(int col, int count) {
    checkRange(col, 1, kMaxColsLimit, "DeleteCols");
    checkRange(count, 1, kMaxColsLimit, "DeleteCols");
    cur().deleteCols(col, count);
    shiftFormulas(sheet_, false, col, -count);
    changedLayout();
    recalcWorkbook();
}
void Spread::ClearRange(int col, int row, int col2, int row2, bool dataOnly) {
    cur().clearRange(normCol(col), normRow(row), normCol(col2), normRow(row2), dataOnly);
    emit cellsChanged(sheet_, normCol(col), normRow(row), normCol(col2), normRow(row2));
    // Formulas can be among the cleared cells, so this is not a write of values only, and the
    // engine is told through recalcCells.
    recalcCells(sheet_, normCol(col), normRow(row), normCol(col2), normRow(row2));
}
ValueArray Spread::ReadValues(int col, int row, int col2, int row2) const {
    return cur().readValues(normCol(col), normRow(row), normCol(col2), normRow(row2));
}
void Spread::WriteValues(int col, int row, const ValueArray &values) {
    col = normCol(col);
    row = normRow(row);
    if (col < 0 || row < kHeader2) refuse(QStringLiteral("WriteValues"));
    grid::Sheet &s = cur();
    // The formulas are removed before the values go in, since a value replaces a formula. Each row
    // of the array is followed to its own length.
    for (std::size_t rr = 0; rr < values.size(); ++rr)
        for (std::size_t cc = 0; cc < values[rr].size(); ++cc) dropFormula(s, col + int(cc), row + int(rr));
    s.writeValues(col, row, values);
    const int rows = int(values.size()), cols = values.empty() ? 0 : int(values.front().size());
    emit cellsChanged(sheet_, col, row, col + cols - 1, row + rows - 1);
    // Three rows of two values written at column 4, row 10 cover columns 4 to 5 and rows 10 to 12.
    // An empty array has no cells, so the engine is not called for it.
    if (rows > 0 && cols > 0) recalcValues(sheet_, col, row, col + cols - 1, row + rows - 1);
}
BlockSnapshot Spread::ReadBlock(int col, int row, int col2, int row2) const {
    return cur().readBlock(normCol(col), normRow(row), normCol(col2), normRow(row2));
}
void Spread::WriteBlock(int col, int row, int col2, int row2, const BlockSnapshot &block) {
    cur().writeBlock(normCol(col), normRow(row), normCol(col2), normRow(row2), block);
    changedLayout();
    emit cellsChanged(sheet_, normCol(col), normRow(row), normCol(col2), normRow(row2));
    // The formulas the block carries come back and compute, with what reads them.
    const int c1 = normCol(col) == kAll ? 1 : normCol(col), r1 = normRow(row) == kAll ? 1 : normRow(row);
    // The rectangle comes from the size of the block and not from the corners passed in: a block 3
    // columns wide at column 2 covers 2 to 4. An empty block counts as one cell. recalcValues
    // would not do, as the block may bring the first formulas into the workbook.
    recalcCells(sheet_, c1, r1, c1 + std::max(0, block.ncols - 1), r1 + std::max(0, block.nrows - 1));
}

StylesSnapshot Spread::ReadStyles(int col, int row, int col2, int row2) const {
    return cur().readStyles(col, row, col2, row2);
}
// The snapshot carries its own place, so no position is passed. Styles include what decides how a
// cell's text is read, so formulas that use these cells are computed again. An empty snapshot has
// no rectangle to announce.
void Spread::WriteStyles(const StylesSnapshot &styles) {
    cur().writeStyles(styles);
    if (styles.isEmpty()) return;
    cellsRewritten(sheet_, styles.col, styles.row, styles.col2, styles.row2);
}

CellsSnapshot Spread::ReadCells(std::vector<std::pair<int, int>> cells) const {
    return cur().readCells(std::move(cells));
}
void Spread::WriteCells(const CellsSnapshot &cells) {
    cur().writeCells(cells);
    if (cells.places.empty()) return;
    // The places run by column, so the rows alone need a look for the rectangle to announce.
    const int col = cells.places.front().first, col2 = cells.places.back().first;
    // Cells 2,5 and 2,9 and 4,1 give columns 2 to 4 from the first and last places, and rows 1 to
    // 9 from this search. The rectangle may take in cells that were not written, which costs a
    // repaint but misses none.
    const auto [low, high] = std::minmax_element(cells.places.begin(), cells.places.end(),
                                                 [](const auto &a, const auto &b) { return a.second < b.second; });
    emit cellsChanged(sheet_, col, low->second, col2, high->second);
    recalcCells(sheet_, col, low->second, col2, high->second);
}

// The clipboard works on the shown sheet: its selection, its active cell.
void Spread::ClipboardCopy() {
    const grid::Sheet &src = sheetAt(book_.activeSheet);
    // The cursor's cell is the fallback when nothing is selected. Otherwise the first block of the
    // selection is copied, and the others are left out.
    int col = c(), row = r(), col2 = c(), row2 = r();
    if (!src.selection.empty()) {
        const Block &b = src.selection.front();
        // The clipboard needs real cell numbers, so the -1 of whole lines is opened out: columns 2
        // to 3 with row -1 on a sheet of 50 rows become rows 1 to 50.
        col = b.col < 0 ? 1 : b.col;
        col2 = b.col < 0 ? src.maxCols() : b.col2;
        row = b.row < 0 ? 1 : b.row;
        row2 = b.row < 0 ? src.maxRows() : b.row2;
    }
    if (col < 0 || row == kAll) return;
    // The data goes out twice: as text for other programs and as an encoded block for this grid.
    // The clipboard takes ownership of the object in setMimeData, so it is not deleted here.
    auto *mime = new QMimeData;
    mime->setText(blockToText(src, col, row, col2, row2));
    mime->setData(QString::fromLatin1(kBlockMimeType), encodeBlock(src.readBlock(col, row, col2, row2, false)));
    QApplication::clipboard()->setMimeData(mime);
}

void Spread::ClipboardPaste() {
    const int sheet = book_.activeSheet;
    grid::Sheet &s = shown(book_);
    const int col = s.activeCol, row = s.activeRow;
    const QMimeData *mime = QApplication::clipboard()->mimeData();
    if (!mime || col < 1 || row < 1) return;
    if (mime->hasFormat(QString::fromLatin1(kBlockMimeType))) {
        // The grid's own format is tried first, since it carries more than text. If it cannot be
        // decoded, control falls through to the plain text below.
        if (auto block = decodeBlock(mime->data(QString::fromLatin1(kBlockMimeType)))) {
            // The block is cut at the sheet's edge: 4 columns pasted at column 9 of 10 end at 10
            // and not at 12. The sheet does not grow to fit a paste.
            const int col2 = std::min(s.maxCols(), col + block->ncols - 1);
            const int row2 = std::min(s.maxRows(), row + block->nrows - 1);
            s.writeBlock(col, row, col2, row2, *block);
            emit cellsChanged(sheet, col, row, col2, row2);
            recalcCells(sheet, col, row, col2, row2);
            return;
        }
    }
    const std::vector<QStringList> rows = textToRows(mime->text());
    const int last = int(rows.size());
    int maxCol = col;
    // Rows and fields beyond the sheet's edge are passed over. The rows may have different
    // lengths, so maxCol keeps the furthest column really written for the signal. Fields go in as
    // text, never as formulas, which is why recalcValues is enough afterwards.
    for (int i = 0; i < last && row + i <= s.maxRows(); ++i) {
        const QStringList &fields = rows[std::size_t(i)];
        for (int j = 0; j < fields.size() && col + j <= s.maxCols(); ++j) {
            dropFormula(s, col + j, row + i);
            s.setText(col + j, row + i, fields[j]);
            maxCol = std::max(maxCol, col + j);
        }
    }
    emit cellsChanged(sheet, col, row, maxCol, row + last - 1);
    if (last > 0) recalcValues(sheet, col, row, maxCol, row + last - 1);
}

// ---- printing settings ----

const PrintSettings &Spread::printSettings() const { return cur().print; }

// Like the sheet settings, but kept in the sheet's print structure and announced with
// printSettingsChanged, so the layout of the grid on screen is not reported as changed. The check
// runs before the value is stored.
#define GRID_PRINT_PROP(GetT, SetT, Name, field, check)                                                    \
    GetT Spread::Name() const { return cur().print.field; }                                                \
    void Spread::Set##Name(SetT v) {                                                                       \
        check;                                                                                             \
        cur().print.field = v;                                                                             \
        changedPrint();                                                                                    \
    }

// Each value is checked by itself and not against its neighbours: the first page, for instance, is
// not compared with the last.
GRID_PRINT_PROP(int, int, PrintPageStart, pageStart, checkRange(v, 1, 999999, "PrintPageStart"))
GRID_PRINT_PROP(int, int, PrintPageEnd, pageEnd, checkRange(v, 1, 999999, "PrintPageEnd"))
GRID_PRINT_PROP(int, int, PrintOrientation, orientation, checkRange(v, 0, 2, "PrintOrientation"))
GRID_PRINT_PROP(double, double, PrintMarginTop, marginTop, checkRange(v, 0, 1e6, "PrintMarginTop"))
GRID_PRINT_PROP(double, double, PrintMarginLeft, marginLeft, checkRange(v, 0, 1e6, "PrintMarginLeft"))
GRID_PRINT_PROP(double, double, PrintMarginRight, marginRight, checkRange(v, 0, 1e6, "PrintMarginRight"))
GRID_PRINT_PROP(double, double, PrintMarginBottom, marginBottom, checkRange(v, 0, 1e6, "PrintMarginBottom"))
GRID_PRINT_PROP(int, int, PrintScalingMethod, scalingMethod, checkRange(v, 0, 3, "PrintScalingMethod"))
GRID_PRINT_PROP(double, double, PrintZoomFactor, zoomFactor, checkRange(v, 0.1, 5, "PrintZoomFactor"))
GRID_PRINT_PROP(double, double, PrintBestFitPagesWide, bestFitPagesWide, checkRange(v, 1, 100, "PrintBestFitPagesWide"))
GRID_PRINT_PROP(double, double, PrintBestFitPagesTall, bestFitPagesTall, checkRange(v, 1, 100, "PrintBestFitPagesTall"))
GRID_PRINT_PROP(int, int, PrintPageOrder, pageOrder, checkRange(v, 0, 2, "PrintPageOrder"))
GRID_PRINT_PROP(int, int, PrintFirstPageNumber, firstPageNumber, checkRange(v, 1, 9999, "PrintFirstPageNumber"))
GRID_PRINT_PROP(bool, bool, PrintCenterOnPageH, centerOnPageH, GRID_NO_CHECK)
GRID_PRINT_PROP(bool, bool, PrintCenterOnPageV, centerOnPageV, GRID_NO_CHECK)
GRID_PRINT_PROP(bool, bool, PrintColHeaders, colHeaders, GRID_NO_CHECK)
GRID_PRINT_PROP(bool, bool, PrintRowHeaders, rowHeaders, GRID_NO_CHECK)
GRID_PRINT_PROP(bool, bool, PrintShadows, shadows, GRID_NO_CHECK)
GRID_PRINT_PROP(bool, bool, PrintBorder, border, GRID_NO_CHECK)
GRID_PRINT_PROP(bool, bool, PrintGrid, gridLines, GRID_NO_CHECK)
GRID_PRINT_PROP(bool, bool, PrintColor, color, GRID_NO_CHECK)
GRID_PRINT_PROP(QString, const QString &, PrintHeader, header, GRID_NO_CHECK)
GRID_PRINT_PROP(QString, const QString &, PrintFooter, footer, GRID_NO_CHECK)
GRID_PRINT_PROP(QString, const QString &, PrintJobName, jobName, GRID_NO_CHECK)
#undef GRID_PRINT_PROP
#undef GRID_NO_CHECK

int Spread::PrintType() const { return cur().print.type; }
// Accepts 0, 1 and 3. Type 1 copies the cursor's block into the print range at this moment, so
// both corners must be set before this call, and moving the cursor later does not change the
// range. The other types leave the stored range alone.
void Spread::SetPrintType(int v) {
    if (v != 0 && v != 1 && v != 3) refuse(QStringLiteral("PrintType"));
    PrintSettings &p = cur().print;
    p.type = v;
    if (v == 1) p.range = {normCol(col_), normRow(row_), normCol(col2_), normRow(row2_)};
    changedPrint();
}

// ---- files ----

bool Spread::SaveToFile(const QString &path, bool dataOnly) {
    // The error text is stored whether or not the save worked, so it always speaks of the last
    // file operation. The notes are cleared because this format gives none, and those of an
    // earlier import would otherwise remain.
    const FileResult r = saveWorkbook(book_, path, dataOnly);
    lastFileError_ = r.error;
    lastFileNotes_.clear();
    return r.ok;
}

// A question about a file on disk. It changes neither the open book nor the last file error and
// notes.
int Spread::Excel2007FileTest(const QString &path) const { return excel::excel2007FileTest(path); }

bool Spread::Excel2007Open(const QString &path, const QString &password, int, int, const QString &) {
    // The file is read into a separate book, which replaces the current one only if reading
    // worked. After a failure the book, cursor and selection are as before, and the error and
    // notes tell what happened.
    Workbook loaded;
    const excel::ExcelResult r = excel::readXlsx(path, password, loaded);
    lastFileError_ = r.error;
    lastFileNotes_ = r.notes;
    if (!r.ok) return false;
    // The book's formulas come with the results the file stored, in the cells where the engine
    // finds them: the one rebuild keeps the stored result of those it cannot compute and
    // computes the rest once, in dependency order.
    setWorkbook(std::move(loaded));
    return true;
}

bool Spread::Excel2007Export(const QString &path, const QString &, int, const QString &) {
    const excel::ExcelResult r = excel::writeXlsx(book_, path);
    lastFileError_ = r.error;
    lastFileNotes_ = r.notes;
    return r.ok;
}

int Spread::ExcelSheetList(const QString &path, QStringList *names) const { return excel::xlsSheetList(path, names); }

bool Spread::ExcelNeedsPassword(const QString &path) const { return excel::xlsNeedsPassword(path); }

bool Spread::ExcelImport(const QString &path, const QString &, const QString &password) {
    // As in Excel2007Open, a failed read leaves the current book in place, because the file fills
    // a book of its own first.
    Workbook loaded;
    const excel::ExcelResult r = excel::readXls(path, password, loaded);
    lastFileError_ = r.error;
    lastFileNotes_ = r.notes;
    if (!r.ok) return false;
    setWorkbook(std::move(loaded)); // its formulas with their stored results, as from XLSX
    return true;
}

bool Spread::ExcelExport(const QString &path, const QString &) {
    const excel::ExcelResult r = excel::writeXls(book_, path);
    lastFileError_ = r.error;
    lastFileNotes_ = r.notes;
    return r.ok;
}

bool Spread::LoadFromFile(const QString &path) {
    Workbook loaded;
    const FileResult r = loadWorkbook(path, loaded);
    lastFileError_ = r.error;
    lastFileNotes_.clear();
    if (!r.ok) return false;
    // The same replacement as for the Excel formats, so here too the cursor returns to 1,1 of the
    // first sheet and the formulas are rebuilt.
    setWorkbook(std::move(loaded));
    return true;
}

// Writes one cell of any sheet without using or moving the cursor. Every check comes before the
// first change, so a refused call leaves the formula and text of the cell as they were.
void Spread::setCellText(int sheet, int col, int row, const QString &text) {
    if (sheet < 1 || sheet > SheetCount()) throw Error(ErrInvalidIndex, QStringLiteral("Planilha inexistente"));
    col = normCol(col);
    row = normRow(row);
    // Whole lines are refused because the text goes to one cell. Header cells are accepted.
    if (col < 0 || row < kHeader2 || row == kAll) refuse(QStringLiteral("célula"));
    const grid::Sheet &target = book_.sheets[std::size_t(sheet - 1)];
    if (col > target.maxCols() || row > target.maxRows())
        throw Error(ErrInvalidIndex, QStringLiteral("Célula fora da planilha"));
    grid::Sheet &s = book_.sheets[std::size_t(sheet - 1)];
    dropFormula(s, col, row);
    s.setText(col, row, text);
    emit cellsChanged(sheet, col, row, col, row);
    // Header text is announced to the views like any other, but only cells from column 1 and row 1
    // onwards are passed to the engine.
    if (col >= 1 && row >= 1) recalcValues(sheet, col, row, col, row);
}

} // namespace grid
