// The text a cell shows, as the view draws it and the printer prints it: numbers and currency
// formatted by the cell's settings, dates by their format, passwords masked.
#pragma once

#include "grid/Format.h"
#include "grid/Sheet.h"

#include <QString>
#include <Qt>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

namespace grid {

QString displayText(const Sheet &sheet, int col, int row);
// The cell's horizontal and vertical alignment as Qt flags, for screen and paper alike.
Qt::Alignment cellAlignment(const Format &format);
// Whether the cell shows a value in its number, currency or date format, or a number in a cell
// of no number format (showsGeneralNumber): such a text is never cut, a cell too narrow for it
// shows a fill of "#" instead (numberFill).
bool showsFormattedValue(const Sheet &sheet, int col, int row);
// Whether the cell holds a number in a cell of no number format of its own (an edit or static-text
// cell, as an Excel book's "General" becomes): it shows as generalNumber does, with as many
// decimals as fit its cell.
bool showsGeneralNumber(const Sheet &sheet, int col, int row);
// A number as a cell of no number format shows it, as Excel's General does: at most 15
// significant digits (never the noise of a double's last ones), at most maxDecimals decimals when
// that is not negative, no trailing zeros, the grid's decimal separator of the format (the comma
// unless it says otherwise), no thousands separator, never an exponent.
QString generalNumber(const Format &format, double value, int maxDecimals = -1);
// The general number with the most decimals, fewest first given up, whose text `fits` takes;
// empty when even its whole part does not fit.
QString fitGeneralNumber(const Format &format, double value, const std::function<bool(const QString &)> &fits);
// Whether a cell of this format holding this text shows it as a value: a number or currency
// cell's text that reads as a number, a date cell's that reads as a date.
bool textShowsValue(const Format &format, const QString &text);
// Whether a cell of this format takes this text typed into it: a number or currency cell a
// number within its least and greatest value, a date cell a date that exists, within its
// earliest and latest date. The empty text (which empties the cell) and other types always.
bool typeTakes(const Format &format, const QString &text);
// As many "#" as fit in `available` when one is `hashWidth` wide (at least one).
QString numberFill(double available, double hashWidth);
// The text a cell shows with the metrics fm of its font (screen or paper) in `room`, its padded
// text area within `cell`. A value (showsFormattedValue) wider than the room takes the cell's
// pads, the room widening to the cell across, and shows whole wherever it fits in the cell as a
// text of its width would; a general number wider than the cell gives up decimals until it
// fits; only a value wider than the cell (a general number's whole part) shows the fill of the room.
template <class FM, class Rect>
QString fitValueText(const Sheet &sheet, int col, int row, const QString &text, const FM &fm, Rect &room,
                     const Rect &cell) {
    if (fm.horizontalAdvance(text) <= room.width() || !showsFormattedValue(sheet, col, row)) return text;
    auto fits = [&](const QString &t) { return fm.horizontalAdvance(t) <= cell.width(); };
    QString shown = text;
    if (!fits(text)) {
        shown = showsGeneralNumber(sheet, col, row)
                    ? fitGeneralNumber(sheet.format(col, row), sheet.number(col, row), fits)
                    : QString();
        if (shown.isEmpty()) return numberFill(room.width(), fm.horizontalAdvance(QLatin1Char('#')));
        if (fm.horizontalAdvance(shown) <= room.width()) return shown;
    }
    room.setLeft(cell.left());
    room.setRight(cell.right());
    return shown;
}
// A header cell's own text, or when it has none the automatic label: letters or numbers by the
// sheet's header display settings in the first column-header row and the row-header column.
QString headerText(const Sheet &sheet, int col, int row);
// "A".."Z", "AA".. for column numbers from 1.
QString columnLetters(int col);
// A number as a number (13) or currency (12) cell with this format shows it.
QString formatNumber(const Format &format, double value);
// A number or currency cell's text read in the form the cell shows numbers (its own decimal and
// thousands separators, the thousands between groups of three digits; a currency cell's symbol
// before or after; a sign before or after, or brackets), so that a text such as "2,50" reads as
// the cell's settings say, whichever of them was written last. Nothing for a text that is no
// number in that form or a cell of another type. The form the grid keeps typed numbers in (a
// point for decimals) is read before this one by every reader of a cell's number.
std::optional<double> readShownNumber(const Format &format, QStringView text);
// The number a number or currency cell holds as text (the kept form first, then the shown one).
std::optional<double> numberOfText(const Format &format, const QString &text);
// A day number (days from 1899-12-30) as a date cell with this format shows it.
QString formatDate(const Format &format, double dayNumber);
// A text read as a date under the cell's format (its order of day, month and year; the cell's
// separator, "/", "-" or "."; two-digit years 30..99 as 19xx, 00..29 as 20xx): the day number,
// or nothing when the text is no date.
std::optional<double> readDate(const Format &format, const QString &text);

// The width of the row-header column as shown and printed, in the grid's column-width units:
// the sheet's own width, or more when the automatic row labels (the last row's being the
// widest) would not fit in it. A hidden header column stays hidden.
double rowHeaderWidth(const Sheet &sheet);

// Text overflow, as in any spreadsheet: a one-line text wider than its cell flows over the empty
// neighbours of its row, to the right when left-aligned, to the left when right-aligned, both
// ways when centred. Numbers, dates, wrapped, turned or elided texts, spans, headers and the
// control types (check box, button, combo box, picture) keep to their cell.
enum class Overflow { None, Right, Left, Both };
Overflow overflowOf(const Sheet &sheet, int col, int row);
// Whether a neighbour's text may flow over the cell: no content, no span, no control type.
bool overflowFree(const Sheet &sheet, int col, int row);
// How far to look beyond the shown columns for a text flowing in from outside.
inline constexpr int kOverflowSearch = 256;

// One cell of a row as a painter lays it out (pos, size in its units), for the overflow reach.
template <class T> struct RowCell {
    int col;
    T pos, size;
    bool free; // overflowFree
};

// Whether the neighbour of cells[i] on a side its text flows to is free.
template <class T> bool overflowCanStart(const std::vector<RowCell<T>> &cells, std::size_t i, Overflow dir) {
    const bool leftFree = i > 0 && cells[i - 1].free, rightFree = i + 1 < cells.size() && cells[i + 1].free;
    return (rightFree && (dir == Overflow::Right || dir == Overflow::Both)) ||
           (leftFree && (dir == Overflow::Left || dir == Overflow::Both));
}

// The cells [first, last] of `cells` (side by side, left to right) that the text of cells[i]
// covers when it needs `width` and flows `dir`: free neighbours until it fits, up to the first
// cell that is not free.
template <class T>
std::pair<std::size_t, std::size_t> overflowReach(const std::vector<RowCell<T>> &cells, std::size_t i, T width,
                                                  Overflow dir) {
    const RowCell<T> &c = cells[i];
    T needL = c.pos, needR = c.pos + c.size;
    if (dir == Overflow::Right) needR = c.pos + width;
    else if (dir == Overflow::Left) needL = needR - width;
    else if (dir == Overflow::Both) {
        needL = c.pos + (c.size - width) / 2;
        needR = needL + width;
    }
    std::size_t a = i, b = i;
    while (b + 1 < cells.size() && cells[b].pos + cells[b].size < needR && cells[b + 1].free) ++b;
    while (a > 0 && cells[a].pos > needL && cells[a - 1].free) --a;
    return {a, b};
}

} // namespace grid
