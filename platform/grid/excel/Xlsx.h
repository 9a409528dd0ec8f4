// XLSX workbooks in and out of the grid's model. Reading goes through liborcus into an import
// factory of ours for the workbook, its strings and styles, while the worksheets (their cells,
// sizes, panes and page setup), notes, wrap and turned texts are read from the package directly,
// a sheet's cells as its part inflates; writing goes through libxlsxwriter. Reads are all-or-nothing
// (the workbook is filled only when the whole file was read), writes go to a temporary file in
// the target's folder that is renamed into place.
#pragma once

#include "grid/Workbook.h"
#include "grid/excel/ExcelResult.h"

#include <QByteArray>
#include <QString>

namespace grid::excel {

// The largest sheet Excel 2007 and later hold.
inline constexpr int kExcelMaxRows = 1048576, kExcelMaxCols = 16384;

// The "Excel 2007 file test": 1 a plain XLSX package, 2 a password-protected (encrypted)
// one, 0 anything else (missing, unreadable, another kind of file).
int excel2007FileTest(const QString &path);

// Reads the workbook at path; an encrypted one is opened with the password. out is replaced
// only when the whole file was read.
ExcelResult readXlsx(const QString &path, const QString &password, Workbook &out);
// The same from the bytes of a package (a decrypted one, or a file read beforehand).
ExcelResult readXlsxPackage(const QByteArray &zip, Workbook &out);

// Writes every sheet of the book; sheet names Excel would refuse are changed and the changes
// are said in the result's notes.
ExcelResult writeXlsx(const Workbook &book, const QString &path);

// Files larger than this are refused before they are read.
inline constexpr qint64 kMaxXlsxFileSize = 512ll << 20;

} // namespace grid::excel
