// Excel's binary workbook (BIFF8, the XLS of Excel 97 to 2003) in and out of the grid model; the
// grid's "Excel import (XLS)", "Excel sheet list" and "Excel export (XLS)" (Spread) stand on it.
// A read fills a fresh workbook and hands it over only when the whole file was read; a write goes
// to a temporary file renamed into place.
#pragma once

#include "grid/Workbook.h"
#include "grid/excel/ExcelResult.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace grid::excel {

// Every worksheet of the workbook, in the file's order, with names, contents, formats, spans,
// sizes and frozen panes. An encrypted workbook needs its password (Excel's default password for
// write-protected files is tried when the given one is empty); result.wrongPassword tells a
// refused password from a damaged or foreign file.
ExcelResult readXls(const QString &path, const QString &password, Workbook &out);
ExcelResult readXlsBytes(const QByteArray &file, const QString &password, Workbook &out);

// True when the file is an XLS whose workbook stream is encrypted with a password of its own
// (the editor then asks for it).
bool xlsNeedsPassword(const QString &path);

// "Excel sheet list": the number of worksheets of an XLS workbook, 0 for any other file (an XLSX
// among them, which the editor then opens through the Excel 2007 path). names, when given,
// receives the sheet names that can be read without a password.
int xlsSheetList(const QString &path, QStringList *names = nullptr);

// Writes every sheet with its contents (numbers, texts, formulas with their last values),
// formats, spans, widths, heights, frozen panes and notes (as Excel's comments). Texts longer
// than Excel's cell limit and formulas Excel cannot hold are kept as far as the format allows.
ExcelResult writeXls(const Workbook &book, const QString &path);

} // namespace grid::excel
