// The text a cell shows, as the view draws it and the printer prints it: numbers and currency
// formatted by the cell's settings, dates by their format, passwords masked.
#pragma once

#include "grid/Format.h"
#include "grid/Sheet.h"

#include <QString>

namespace grid {

QString displayText(const Sheet &sheet, int col, int row);
// A header cell's own text, or when it has none the automatic label: letters or numbers by the
// sheet's header display settings in the first column-header row and the row-header column.
QString headerText(const Sheet &sheet, int col, int row);
// "A".."Z", "AA".. for column numbers from 1.
QString columnLetters(int col);
// A number as a number (13) or currency (12) cell with this format shows it.
QString formatNumber(const Format &format, double value);
// A day number (days from 1899-12-30) as a date cell with this format shows it.
QString formatDate(const Format &format, double dayNumber);

} // namespace grid
