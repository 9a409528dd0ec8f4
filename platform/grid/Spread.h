// The grid control's object: a workbook model plus the program's cursor (Sheet, Col, Row,
// Col2, Row2) that every property read and write addresses. Windows and hidden grids talk to
// this object; the view widget observes it through the notification signals below. A program
// write never raises the user events (EditModeEvent, LeaveCell, ...); those are emitted by the
// view. A refused value throws grid::Error and leaves everything as it was.
#pragma once

#include "grid/Sheet.h"
#include "grid/Types.h"
#include "grid/Workbook.h"

#include <QObject>
#include <QString>
#include <QVariant>
#include <map>
#include <memory>

namespace grid::formula {
class Engine;
}

namespace grid {

class Spread : public QObject {
    Q_OBJECT
public:
    explicit Spread(QObject *parent = nullptr);
    ~Spread() override;

    // ---- the model ----
    const Workbook &workbook() const { return book_; }
    void setWorkbook(Workbook book);              // replaces everything, cursor back to (1, 1) of sheet 1
    const grid::Sheet &sheetAt(int sheet) const;        // 1-based, no cursor involved
    // Normalised addresses: kHeader (-1000) becomes 0; kHeader2 stays.
    static int normCol(int col) { return col == kHeader ? 0 : col; }
    static int normRow(int row) { return row == kHeader ? 0 : row; }

    // ---- addressing ----
    int Sheet() const { return sheet_; }
    void SetSheet(int sheet);
    int ActiveSheet() const { return book_.activeSheet; }
    void SetActiveSheet(int sheet);
    int SheetCount() const { return int(book_.sheets.size()); }
    int Col() const { return col_; }
    void SetCol(int col);
    int Row() const { return row_; }
    void SetRow(int row);
    int Col2() const { return col2_; }
    void SetCol2(int col);
    int Row2() const { return row2_; }
    void SetRow2(int row);
    int ActiveCol() const;   // the user's current cell on the shown sheet
    int ActiveRow() const;
    void SetActiveCell(int col, int row);
    int MaxCols() const;
    void SetMaxCols(int n);
    int MaxRows() const;
    void SetMaxRows(int n);

    // ---- sheets ----
    void InsertSheets(int position, int count); // before position; SheetCount() + 1 appends
    void DeleteSheets(int position, int count);
    QString SheetName() const;
    void SetSheetName(const QString &name);

    // ---- content of the addressed cell ----
    QString Text() const;
    void SetText(const QString &text);
    double Value() const;
    void SetValue(double value);
    // The formula as it was written, without a leading "="; empty when none. Writing one
    // computes it and what depends on the cell; writing "" removes the formula and its result.
    // Writing the cell's text or value removes its formula. The cell shows the result.
    QString Formula() const;
    void SetFormula(const QString &formula);
    // Recalculates every formula of the addressed sheet (and what depends on them). Results are
    // no user change: nothing here marks a workbook modified.
    void Recalc();
    QString GetText(int col, int row) const;  // the text of a cell of the addressed sheet
    double GetValue(int col, int row) const;

    // ---- cell type and shared settings ----
    int CellType() const;
    void SetCellType(int type);
    bool Lock() const;
    void SetLock(bool on);
    QString FontName() const;
    void SetFontName(const QString &name);
    double FontSize() const;
    void SetFontSize(double size);
    bool FontBold() const;
    void SetFontBold(bool on);
    bool FontItalic() const;
    void SetFontItalic(bool on);
    bool FontUnderline() const;
    void SetFontUnderline(bool on);
    bool FontStrikethru() const;
    void SetFontStrikethru(bool on);
    Color ForeColor() const;
    void SetForeColor(Color c);
    Color BackColor() const;
    void SetBackColor(Color c);
    int TypeHAlign() const;            // 0 left, 1 right, 2 centre
    void SetTypeHAlign(int v);
    int TypeVAlign() const;            // 0 top, 1 bottom, 2 centre
    void SetTypeVAlign(int v);
    int TypeTextOrient() const;        // 0..5
    void SetTypeTextOrient(int v);
    bool TypeTextWordWrap() const;
    void SetTypeTextWordWrap(bool on);
    bool TypeEllipses() const;
    void SetTypeEllipses(bool on);
    bool TypeSpin() const;
    void SetTypeSpin(bool on);
    double TypeSpinInc() const;
    void SetTypeSpinInc(double v);
    bool TypeNegRed() const;
    void SetTypeNegRed(bool on);

    // currency (12)
    int TypeCurrencyNegStyle() const;  // 0..16
    void SetTypeCurrencyNegStyle(int v);
    int TypeCurrencyPosStyle() const;  // 0..4
    void SetTypeCurrencyPosStyle(int v);
    double TypeCurrencyMin() const;
    void SetTypeCurrencyMin(double v);
    double TypeCurrencyMax() const;
    void SetTypeCurrencyMax(double v);
    int TypeCurrencyDecPlaces() const; // 0..6
    void SetTypeCurrencyDecPlaces(int v);
    QString TypeCurrencyDecimal() const; // decimal separator, at most one character
    void SetTypeCurrencyDecimal(const QString &v);
    QString TypeCurrencySeparator() const; // thousands separator
    void SetTypeCurrencySeparator(const QString &v);
    int TypeCurrencyLeadingZero() const; // 0 show the leading zero, 1 not
    void SetTypeCurrencyLeadingZero(int v);
    bool TypeCurrencyShowSymbol() const;
    void SetTypeCurrencyShowSymbol(bool on);
    QString TypeCurrencySymbol() const;  // up to 4 characters
    void SetTypeCurrencySymbol(const QString &v);
    bool TypeCurrencyShowSep() const;
    void SetTypeCurrencyShowSep(bool on);

    // number (13)
    int TypeNumberNegStyle() const;    // 0..5
    void SetTypeNumberNegStyle(int v);
    double TypeNumberMin() const;
    void SetTypeNumberMin(double v);
    double TypeNumberMax() const;
    void SetTypeNumberMax(double v);
    int TypeNumberDecPlaces() const;   // 0..6
    void SetTypeNumberDecPlaces(int v);
    QString TypeNumberDecimal() const;
    void SetTypeNumberDecimal(const QString &v);
    QString TypeNumberSeparator() const;
    void SetTypeNumberSeparator(const QString &v);
    int TypeNumberLeadingZero() const;
    void SetTypeNumberLeadingZero(int v);
    bool TypeNumberShowSep() const;
    void SetTypeNumberShowSep(bool on);

    // date (0); limits are eight-digit texts year-month-day
    int TypeDateFormat() const;        // 1 DD/MM/YYYY, 2 MM/DD/YYYY, 3 YYYY/MM/DD
    void SetTypeDateFormat(int v);
    QString TypeDateMin() const;
    void SetTypeDateMin(const QString &yyyymmdd);
    QString TypeDateMax() const;
    void SetTypeDateMax(const QString &yyyymmdd);
    bool TypeDateCentury() const;      // four-digit years
    void SetTypeDateCentury(bool on);
    int TypeDateSeparator() const;     // character code: 47 "/", 45 "-", 32 blank
    void SetTypeDateSeparator(int code);

    // edit (1)
    int TypeEditCharSet() const;       // 0 any, 1 alpha, 2 alphanumeric, 3 numeric
    void SetTypeEditCharSet(int v);
    int TypeEditCharCase() const;      // 0 lower, 1 as typed, 2 upper
    void SetTypeEditCharCase(int v);
    bool TypeEditMultiLine() const;
    void SetTypeEditMultiLine(bool on);
    bool TypeEditPassword() const;
    void SetTypeEditPassword(bool on);
    int TypeMaxEditLen() const;        // 0..32767
    void SetTypeMaxEditLen(int v);

    // button (7)
    QString TypeButtonText() const;
    void SetTypeButtonText(const QString &v);
    int TypeButtonAlign() const;       // text position: 0 bottom, 1 top, 2 left, 3 right
    void SetTypeButtonAlign(int v);
    int TypeButtonType() const;        // 0 push, 1 two-state
    void SetTypeButtonType(int v);
    Color TypeButtonTextColor() const;
    void SetTypeButtonTextColor(Color c);
    Color TypeButtonColor() const;
    void SetTypeButtonColor(Color c);
    Picture TypeButtonPicture() const; // raised picture
    void SetTypeButtonPicture(const Picture &p);
    Picture TypeButtonPictureDown() const; // pressed picture
    void SetTypeButtonPictureDown(const Picture &p);

    // combo box (8): items counted from 0
    int TypeComboBoxCount() const;
    int TypeComboBoxCurSel() const;
    void SetTypeComboBoxCurSel(int index); // -1: the next item text written is appended
    QString TypeComboBoxString() const;    // the item at the current index
    void SetTypeComboBoxString(const QString &text);
    void TypeComboBoxClear(int col, int row);
    QStringList TypeComboBoxList() const;

    // picture (9)
    Picture TypePictPicture() const;
    void SetTypePictPicture(const Picture &p);
    static Picture LoadPicture(const QString &fileName, int typeCode); // null when unreadable

    // check box (10); Text is "1" ticked, "0" not
    int TypeCheckType() const;         // 0 two-state, 1 three-state
    void SetTypeCheckType(int v);
    bool TypeCheckCenter() const;
    void SetTypeCheckCenter(bool on);
    QString TypeCheckText() const;
    void SetTypeCheckText(const QString &v);
    int TypeCheckTextAlign() const;    // 0 right of the box, 1 left
    void SetTypeCheckTextAlign(int v);

    // note and tag (heading) texts
    QString CellNote() const;
    void SetCellNote(const QString &v);
    QString CellTag() const;
    void SetCellTag(const QString &v);

    // borders: type 1 left, 2 right, 4 top, 8 bottom (bits), 16 all four; read with type 0
    // gives the first side that has a line (left, right, top, bottom)
    bool GetBorder(int col, int row, int type, Color &color, int &style) const;
    void SetBorder(int col, int row, int col2, int row2, int type, Color color, int style);

    // ---- spans ----
    void AddCellSpan(int col, int row, int ncols, int nrows);
    void RemoveCellSpan(int col, int row); // (-1, -1) removes every span
    bool GetCellSpan(int col, int row, int &anchorCol, int &anchorRow, int &ncols, int &nrows) const;

    // ---- sizes (the grid's units; 0 hides the line) ----
    double ColWidth(int col) const;
    void SetColWidth(int col, double width);
    double RowHeight(int row) const;
    void SetRowHeight(int row, double height);

    // ---- headers ----
    bool DisplayColHeaders() const;
    void SetDisplayColHeaders(bool on);
    bool DisplayRowHeaders() const;
    void SetDisplayRowHeaders(bool on);
    int ColHeaderRows() const;         // 1 or 2
    void SetColHeaderRows(int n);
    int ColHeaderDisplay() const;      // automatic texts: 0 none, 1 numbers, 2 letters
    void SetColHeaderDisplay(int v);
    int RowHeaderDisplay() const;
    void SetRowHeaderDisplay(int v);

    // ---- sheet-wide look ----
    bool GridShowVert() const;
    void SetGridShowVert(bool on);
    bool GridShowHoriz() const;
    void SetGridShowHoriz(bool on);
    bool GridSolid() const;
    void SetGridSolid(bool on);
    Color GridColor() const;
    void SetGridColor(Color c);
    void GetOddEvenRowColor(Color &oddBack, Color &oddFore, Color &evenBack, Color &evenFore) const;
    void SetOddEvenRowColor(Color oddBack, Color oddFore, Color evenBack, Color evenFore);
    Color LockBackColor() const;
    void SetLockBackColor(Color c);
    Color LockForeColor() const;
    void SetLockForeColor(Color c);
    int BackColorStyle() const;        // 0..3
    void SetBackColorStyle(int v);
    int AppearanceStyle() const;       // 0 classic, 1 custom, 2 coloured
    void SetAppearanceStyle(int v);
    int Appearance() const;            // 0 flat, 1 3D, 2 3D with border
    void SetAppearance(int v);
    int ScrollBars() const;            // 0 none, 1 horizontal, 2 vertical, 3 both
    void SetScrollBars(int v);
    bool ScrollBarsOnlyWhenNeeded() const;
    void SetScrollBarsOnlyWhenNeeded(bool on);
    int RowsFrozen() const;
    void SetRowsFrozen(int n);
    int ColsFrozen() const;
    void SetColsFrozen(int n);
    bool RowPageBreak(int row) const;
    void SetRowPageBreak(int row, bool on);
    int UserResize() const;            // 0 none, 1 columns, 2 rows, 3 both
    void SetUserResize(int v);
    bool UserMoveRows() const;
    void SetUserMoveRows(bool on);
    bool UserMoveCols() const;
    void SetUserMoveCols(bool on);
    int TextTip() const;               // note display / text-tip mode 0..4
    void SetTextTip(int v);
    void GetTextTipAppearance(QString &fontName, double &fontSize, bool &bold, bool &italic, Color &back,
                              Color &fore) const;
    void SetTextTipAppearance(const QString &fontName, double fontSize, bool bold, bool italic, Color back,
                              Color fore);
    int SelectionPolicy() const;       // 0 one cell, 1 one block, 2 several blocks
    void SetSelectionPolicy(int v);
    int SelectBlockOptions() const;    // bits 1 columns, 2 rows, 4 blocks, 8 whole sheet
    void SetSelectBlockOptions(int v);
    bool ReDraw() const { return redraw_; }
    void SetReDraw(bool on);
    bool EditMode() const { return editing_; }
    void SetEditMode(bool on);         // False asks the view to leave edit mode

    // ---- selection (of the shown sheet) ----
    int SelectionCount() const;
    bool GetSelection(int index, int &col, int &row, int &col2, int &row2) const;
    void SetSelection(int col, int row, int col2, int row2); // one block replaces the selection
    void AddSelection(int col, int row, int col2, int row2);
    void ClearSelection();

    // ---- operations on the addressed sheet ----
    int SearchCol(int col, int rowStart, int rowEnd, const QString &text, int flags) const;
    int SortKey(int n) const;          // keys numbered 1..kSortKeys
    void SetSortKey(int n, int col);
    int SortKeyOrder(int n) const;     // 0 none, 1 ascending, 2 descending
    void SetSortKeyOrder(int n, int order);
    void Sort(int col, int row, int col2, int row2, int by); // by 0 rows move, 1 columns move
    void InsertRows(int row, int count);
    void DeleteRows(int row, int count);
    void InsertCols(int col, int count);
    void DeleteCols(int col, int count);
    void ClearRange(int col, int row, int col2, int row2, bool dataOnly);
    ValueArray ReadValues(int col, int row, int col2, int row2) const;
    void WriteValues(int col, int row, const ValueArray &values);
    BlockSnapshot ReadBlock(int col, int row, int col2, int row2) const;
    void WriteBlock(int col, int row, int col2, int row2, const BlockSnapshot &block);
    // Scattered data cells of the addressed sheet, (col, row) each, and their write back (the
    // formulas they carry compute again, with what reads them).
    CellsSnapshot ReadCells(std::vector<std::pair<int, int>> cells) const;
    void WriteCells(const CellsSnapshot &cells);
    // The formats of a block's data cells of the addressed sheet, and their write back (for a
    // change that touched nothing else of them).
    StylesSnapshot ReadStyles(int col, int row, int col2, int row2) const;
    void WriteStyles(const StylesSnapshot &styles);
    void ClipboardCopy();              // the selection (or the addressed cell) as text and as a block
    void ClipboardPaste();             // at the active cell

    // ---- printing settings of the addressed sheet ----
    const PrintSettings &printSettings() const;
    int PrintType() const;             // 0 whole sheet, 1 cell range, 3 page range
    void SetPrintType(int v);          // 1 takes the current block (Col, Row, Col2, Row2) as the range
    int PrintPageStart() const;
    void SetPrintPageStart(int v);
    int PrintPageEnd() const;
    void SetPrintPageEnd(int v);
    int PrintOrientation() const;      // 0 default, 1 portrait, 2 landscape
    void SetPrintOrientation(int v);
    double PrintMarginTop() const;
    void SetPrintMarginTop(double twips);
    double PrintMarginLeft() const;
    void SetPrintMarginLeft(double twips);
    double PrintMarginRight() const;
    void SetPrintMarginRight(double twips);
    double PrintMarginBottom() const;
    void SetPrintMarginBottom(double twips);
    int PrintScalingMethod() const;    // 0 none, 1 small print, 2 zoom, 3 best fit
    void SetPrintScalingMethod(int v);
    double PrintZoomFactor() const;    // 0.10 .. 5.00
    void SetPrintZoomFactor(double v);
    double PrintBestFitPagesWide() const; // 1 .. 100
    void SetPrintBestFitPagesWide(double v);
    double PrintBestFitPagesTall() const;
    void SetPrintBestFitPagesTall(double v);
    int PrintPageOrder() const;        // 0 default, 1 down then across, 2 across then down
    void SetPrintPageOrder(int v);
    int PrintFirstPageNumber() const;  // 1 .. 9999
    void SetPrintFirstPageNumber(int v);
    bool PrintCenterOnPageH() const;
    void SetPrintCenterOnPageH(bool on);
    bool PrintCenterOnPageV() const;
    void SetPrintCenterOnPageV(bool on);
    bool PrintColHeaders() const;
    void SetPrintColHeaders(bool on);
    bool PrintRowHeaders() const;
    void SetPrintRowHeaders(bool on);
    bool PrintShadows() const;
    void SetPrintShadows(bool on);
    bool PrintBorder() const;
    void SetPrintBorder(bool on);
    bool PrintGrid() const;
    void SetPrintGrid(bool on);
    bool PrintColor() const;
    void SetPrintColor(bool on);
    QString PrintHeader() const;
    void SetPrintHeader(const QString &v);
    QString PrintFooter() const;
    void SetPrintFooter(const QString &v);
    QString PrintJobName() const;
    void SetPrintJobName(const QString &v);

    // ---- files (the grid's own format, QS8 and DO8 alike) ----
    // A failed save leaves the old file; a failed load leaves this workbook. Both give false and
    // LastFileError() says why.
    bool SaveToFile(const QString &path, bool dataOnly);
    bool LoadFromFile(const QString &path);
    QString LastFileError() const { return lastFileError_; }

    // The formula engine over this workbook (results, errors, what the last recalculation did).
    const formula::Engine &formulas() const { return *engine_; }
    // ---- Excel 2007 workbooks (XLSX) ----
    // 1 a plain XLSX workbook, 2 a password-protected one, anything else 0.
    int Excel2007FileTest(const QString &path) const;
    // Replaces the book with the file's sheets (the password opens a protected one). The two
    // numbers and the last text are the original control's sheet and handle arguments, unused
    // here. False leaves the book as it was, LastFileError() saying why.
    bool Excel2007Open(const QString &path, const QString &password, int = -1, int = -1, const QString & = {});
    // Writes the book; sheet names Excel refuses are changed in the file, LastFileNotes() says how.
    bool Excel2007Export(const QString &path, const QString & = {}, int = 0, const QString & = {});

    // ---- Excel 97-2003 workbooks (XLS) ----
    // "Excel sheet list": the number of worksheets of an XLS workbook, 0 for any other file (an
    // XLSX among them, which then goes through the Excel 2007 path). names, when given, receives
    // the sheet names that can be read without the password.
    int ExcelSheetList(const QString &path, QStringList *names = nullptr) const;
    // Whether the XLS workbook is encrypted with a password of its own (to be asked for).
    bool ExcelNeedsPassword(const QString &path) const;
    // Replaces the book with the workbook's sheets; the password opens an encrypted one. The
    // text argument is the original control's log file, unused here. False leaves the book as it
    // was, LastFileError() saying why (a wrong password among the reasons).
    bool ExcelImport(const QString &path, const QString & = {}, const QString &password = {});
    // Writes the book as XLS; what the format could not take is said in LastFileNotes().
    bool ExcelExport(const QString &path, const QString & = {});
    // What the last file operation had to change (one line each); empty when nothing.
    QStringList LastFileNotes() const { return lastFileNotes_; }

    // ---- for the view: cursor-free access to any sheet ----
    // The same refusals as the properties; the program's cursor (Sheet, Col, Row) stays put.
    void setCellText(int sheet, int col, int row, const QString &text); // emits cellsChanged
    void setColWidth(int sheet, int col, double width);                 // emits sheetLayoutChanged
    void setRowHeight(int sheet, int row, double height);
    void noteEditing(bool on) { editing_ = on; }
    // The user's move of lines by their headers: lines from..from+count-1 (rows, or columns
    // with cols) of a sheet go so that the first becomes line `to`, the lines between closing
    // up; every formula of the workbook that reads the sheet follows the lines it read, as for
    // an insertion and a deletion. Lines outside the sheet are refused.
    void moveLines(int sheet, bool cols, int from, int count, int to);
    // Direct access for what the user does in the view (resizing, moving lines). It bypasses
    // the cursor and the refusals; the caller announces what it changed.
    grid::Sheet &sheetForEdit(int sheet);
    void notifyCellsChanged(int sheet, int col, int row, int col2, int row2) {
        emit cellsChanged(sheet, col, row, col2, row2);
    }
    void notifyLayoutChanged(int sheet) { emit sheetLayoutChanged(sheet); }
    // After cells of a sheet were rewritten through sheetForEdit (formats, or values of cells
    // without formulas): their repaint, and the recalculation of the formulas that read them.
    void cellsRewritten(int sheet, int col, int row, int col2, int row2);

    static constexpr int kSortKeys = 8;

signals:
    // model notifications (normalised addresses; -1 = every line)
    void cellsChanged(int sheet, int col, int row, int col2, int row2);
    void sheetLayoutChanged(int sheet); // sizes, headers, spans, look, structure, dimensions
    void sheetsChanged();               // sheets inserted, deleted, renamed, or a new workbook
    void activeSheetChanged(int sheet);
    void activeCellChanged(int sheet, int col, int row);
    void selectionChanged(int sheet);
    void printSettingsChanged(int sheet);
    void redrawChanged(bool on);
    void editModeExitRequested();

    // user events, raised by the view (named like the original's events)
    void EditModeEvent(int col, int row, int mode, bool changeMade);
    void LeaveCell(int col, int row, int newCol, int newRow, bool &cancel);
    void KeyDown(int &keyCode, int &shift);
    void KeyPress(int &keyAscii);
    void Click(int col, int row);
    void DblClick(int col, int row);
    void ButtonClicked(int col, int row, int buttonDown);
    void MouseDown(int button, int shift, double x, double y);
    void MouseUp(int button, int shift, double x, double y);
    void SheetChanged(int oldSheet, int newSheet);
    void GotFocus();
    // The user drags the header of a line (a column with cols) onto line `to`: before the
    // move, which a handler may refuse; and after it.
    void LineMoving(bool cols, int from, int to, bool &cancel);
    void LineMoved(bool cols, int from, int to);

private:
    grid::Sheet &cur();
    const grid::Sheet &cur() const;
    int c() const { return normCol(col_); }
    int r() const { return normRow(row_); }
    template <class F> void setFormat(F &&f);
    template <class F> void forEachAddressed(F &&f);
    void checkInside(int col, int row) const;
    void changedCursor();
    void changedLayout();
    void changedPrint();
    const CellExtra *extraAt(int col, int row) const;
    // Formula hooks: recalculation after a change of content, and the repaint it needs.
    void recalcCells(int sheet, int col, int row, int col2, int row2, bool typed = false);
    void recalcValues(int sheet, int col, int row, int col2, int row2);
    void recalcWorkbook();
    void announceResults();
    void dropFormula(grid::Sheet &s, int col, int row);
    void shiftFormulas(int sheet, bool rows, int at, int count);
    template <class F> void rewriteFormulas(F &&rewrite);

    Workbook book_;
    int sheet_ = 1, col_ = 1, row_ = 1, col2_ = 1, row2_ = 1;
    std::map<int, std::pair<int, int>> sortKeys_; // key n: column, order
    bool redraw_ = true, editing_ = false;
    QString lastFileError_;
    std::unique_ptr<formula::Engine> engine_;
    QStringList lastFileNotes_;
};

} // namespace grid
