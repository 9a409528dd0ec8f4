// What XLSX and XLS share besides number formats: colours, border line styles, the page
// header/footer code language, and the rules a sheet name must follow in Excel.
#pragma once

#include "grid/Types.h"

#include <QString>
#include <QStringList>
#include <vector>

namespace grid::excel {

// Excel's RGB as the grid's &H00BBGGRR, and back (a system colour gives its current RGB).
Color colorFromRgb(int red, int green, int blue);
std::uint32_t rgbFromColor(Color c); // 0x00RRGGBB

// Excel's border line codes (the same numbers in BIFF8, in XLSX and in libxlsxwriter):
// 0 none, 1 thin, 2 medium, 3 dashed, 4 dotted, 5 thick, 6 double, 7 hair, 8 medium dashed,
// 9 dash-dot, 10 medium dash-dot, 11 dash-dot-dot, 12 medium dash-dot-dot, 13 slanted dash-dot.
int borderStyleFromExcel(int excelLine);
int borderStyleToExcel(int gridStyle);

// Excel's header/footer codes (&L &C &R sections, &P &N &D &T &A, &B &I &U, &"font,style",
// &nn, &&) in the grid's slash codes, and back. sheetName stands for &A, which the grid lacks.
QString headerFooterFromExcel(const QString &excel, const QString &sheetName = {});
QString headerFooterToExcel(const QString &grid);

// Sheet names Excel accepts: not empty, at most 31 characters, none of []:*?/\ , no quote at
// either end, unique without regard to case. Changed names are said in notes, one line each.
QStringList validSheetNames(const QStringList &names, QStringList *notes = nullptr);

} // namespace grid::excel
