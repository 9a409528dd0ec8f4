// Excel's column widths and its colour palette, for XLS and XLSX alike. Excel measures a
// column in characters of its standard font including the cell's padding (5 pixels at a
// 7-pixel digit); the grid's width leaves the padding out. Row heights are points on both sides.
#pragma once

#include "grid/Format.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace grid::excel {

inline constexpr double kExcelPaddingChars = 5.0 / 7.0;

// Excel column width (characters, padding included) to the grid's, in 1/256 steps.
inline double gridColWidth(double excelWidth) {
    if (excelWidth <= 0) return 0;
    return std::max(0.0, std::round((excelWidth - kExcelPaddingChars) * 256.0) / 256.0);
}
inline double excelColWidth(double gridWidth) { return gridWidth <= 0 ? 0 : gridWidth + kExcelPaddingChars; }

// Excel's default 56-colour palette of indexes 8..63, as the grid's colours.
const std::array<Color, 56> &defaultPalette();

} // namespace grid::excel
