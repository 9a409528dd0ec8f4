// Delimited text into a sheet, as the editor's text import reads it: lines end at CR, LF or
// CR LF; one separator, no quoting; Windows-1252 unless the file is valid UTF-8. The text is
// added at a cell of the addressed sheet, which only grows. A file that would not fit within the
// grid's limits is refused before anything is written.
#pragma once

#include <QString>

namespace grid {

class Spread;

struct TextImportResult {
    bool ok = false;
    QString error;   // why nothing was imported
    int lines = 0;   // lines read (each takes a row, empty ones too)
    int lastCol = 0; // the furthest column written to
};

// The separator for the editor's answer: "T" (capital only) a Tab, an empty answer none (one
// cell per line), any other text itself.
QString textImportSeparator(const QString &answer);

// Writes the file's fields into the sheet that spread.Sheet() addresses, line n of the file into
// row `row` + n - 1 from column `col` on, growing MaxCols and MaxRows as needed.
TextImportResult importDelimitedText(Spread &spread, const QString &path, const QString &separator, int col, int row);

} // namespace grid
