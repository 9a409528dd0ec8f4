// Formula text between Excel's files (XLSX and XLS alike) and the grid. Both are A1 formulas
// with "," between arguments and "." decimals, but they differ where it matters: the grid has
// no "&" (texts join with CONCATENATE), no "%" operator and no TRUE/FALSE literals (its TRUE()
// and FALSE() are functions), and a few functions of the grid's catalogue (ADD, NEG, INVERSE,
// SQUARE, XROOT, PMTXL, URL) have no Excel namesake. The text is parsed into a tree with
// Excel's precedence and written out again in the other syntax, so precedence is never changed.
#pragma once

#include <QString>

namespace grid::excel {

// Excel's formula text (with or without its leading "=") in the grid's syntax: no "=",
// upper-case function names, "_xlfn." prefixes dropped. A text that does not parse comes back
// unchanged, without its "=", and ok (when given) is false.
QString formulaFromExcel(const QString &excel, bool *ok = nullptr);

// The grid's formula text as Excel stores it (no leading "="). A text that does not parse comes
// back unchanged and ok is false: a writer should then keep the value and leave the formula out,
// since Excel refuses a workbook with a formula it cannot read.
QString formulaToExcel(const QString &grid, bool *ok = nullptr);

// Excel's formula text with its relative references moved by (dcol, drow), as a shared formula
// reads in the other cells it is shared with; a reference moved off the sheet becomes #REF!.
QString shiftExcelFormula(const QString &excel, int dcol, int drow, bool *ok = nullptr);

} // namespace grid::excel
