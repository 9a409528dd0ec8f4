// What the XLSX tests share: the checked-in Excel fixtures, the openpyxl books and dump of
// tests/platform/grid/excel/xlsx_books.py, and small helpers over the grid's sheets.
#pragma once

#include "grid/Workbook.h"

#include <QJsonObject>
#include <QString>

namespace exceltest {

// A file of tests/fixtures/excel (hostile/ files as "hostile/NAME").
QString fixture(const QString &name);
// The XLS or XLSX book at path, opened with the password; a refusal fails the test (with the
// path and the reason) and gives an empty book.
grid::Workbook readXlsOk(const QString &path, const QString &password = {});
grid::Workbook readXlsxOk(const QString &path, const QString &password = {});
// Writes formats.xlsx, layout.xlsx, shared.xlsx, mac1904.xlsx (a book counted from 1904) and
// strings.xlsx (shared strings empty in every way) into folder; false on failure.
bool makeOpenpyxlBooks(const QString &folder);
// Writes stream.xlsx (a sheet of several megabytes in the forms other writers use) and cut.xlsx
// (the same cut inside its cells) into folder; false on failure.
bool makeStreamBooks(const QString &folder);
// The book at path as openpyxl reads it ({"sheets": [...], "active": n}); empty on failure.
QJsonObject openpyxlDump(const QString &path);
// The numbers the XLSX book stores, formulas' results among them, as openpyxl reads them:
// {"sheets": [{"name", "numbers": {"A1": value, ...}}]}; empty on failure.
QJsonObject openpyxlNumbers(const QString &path);
// The Python that has python3-xlrd, or empty when none has.
QString pythonWithXlrd();
// The text cells of the XLS book (as xlrd reads them) that the XLSX book (as openpyxl reads the
// values it stores) does not hold as the same texts: {"compared": n, "differ": [[sheet index,
// col, row, text, openpyxl's type, value], ...]}; empty on failure.
QJsonObject xlsTextsNotInXlsx(const QString &xls, const QString &xlsx);
// Every cell of the XLS book that xlrd reads and is not blank: {"datemode": 0|1, "sheets":
// [{"name", "cells": [[row, col, ctype, value]]}]}, counted from 0, an error's value its text;
// empty on failure.
QJsonObject xlrdCells(const QString &xls);
// A cell's address as Excel writes it ("B2").
QString a1(int col, int row);
// The book at path saved again as XLSX by LibreOffice (headless, with a profile of its own in
// folder), as the path of the copy in folder/lo; empty when the conversion failed.
QString libreOfficeToXlsx(const QString &path, const QString &folder);

} // namespace exceltest
