// Excel number-format codes and the grid's cell types, both ways, for XLSX and XLS alike. The
// grid knows five kinds a format can be (number, currency, date, text, and the plain cell that
// shows a number as it is); a code becomes the nearest of them with the settings it carries
// (decimals, thousands separator, negative style, red negatives, symbol and its place, date
// order, separator and century), and those settings become a code that Excel shows the same way.
#pragma once

#include "grid/Format.h"

#include <QString>
#include <string_view>

namespace grid::excel {

// Excel's built-in format codes by number (0..49); empty for a number that is not built in.
// 14, the system's short date, is given as the day-first date the editor's users read.
QString builtinNumberFormat(int id);
// The built-in number of a code, or -1 (so a writer can refer to it instead of defining it).
int builtinNumberFormatId(const QString &code);

// Gives f the cell type and settings nearest to the code: a date for codes with day, month or
// year; currency for a currency symbol; a number for digit codes, percentages (the value is
// kept, shown with two more decimals) and times (no time type here); an edit cell for "@".
// "General" and an empty code leave f as it is. Settings the code does not speak of stay.
void applyNumberFormat(const QString &code, Format &f);

// The code that shows a value as a cell of this format does; "General" for the types that
// have no number format (edit, static text and the controls).
QString numberFormatCode(const Format &f);

// The style of a book's text cell (a text constant, not a formula's result). Excel shows a text
// as it is whatever the cell's number format, where the grid's number, currency and date cells
// read a text that looks like their value as that value ("065041" in a currency cell would show
// and be written as 65041): such a cell is an edit cell, so that it keeps its text.
styles::Id textCellStyle(styles::Id style, std::string_view utf8);

} // namespace grid::excel
