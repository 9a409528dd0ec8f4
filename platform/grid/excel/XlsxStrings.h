// The escapes of XLSX strings. A character XML cannot hold (a control character, a lone half of
// a surrogate pair) is written "_xHHHH_", its UTF-16 code in four hex digits, and a text that
// itself holds such a pattern has the pattern's "_" written "_x005F_", so that it reads back
// as it was. Excel and the other spreadsheet programs read and write strings so.
#pragma once

#include <QString>

namespace grid::excel {

// The text as an XLSX string holds it.
QString xlsxEscaped(const QString &text);
// The text an XLSX string stands for: every "_xHHHH_" taken as its character, left to right
// ("_x005F_x0041_" is "_x0041_").
QString xlsxUnescaped(const QString &text);

} // namespace grid::excel
