// How Excel's sizes, colours and border lines map onto the grid's, for XLS and XLSX alike.
// Excel measures a column in characters of its standard font including the cell's padding
// (5 pixels at a 7-pixel digit); the grid's width leaves the padding out. Row heights are
// points on both sides. Colours are &H00BBGGRR here as in the grid.
#pragma once

#include "grid/Format.h"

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

// Excel's 56-colour palette of indexes 8..63, as the grid's colours.
const std::array<Color, 56> &defaultPalette();
// Excel RGB (0xRRGGBB) to the grid's colour and back.
inline Color colorFromRgb(std::uint32_t rgb) {
    return ((rgb & 0xFF) << 16) | (rgb & 0xFF00) | ((rgb >> 16) & 0xFF);
}
inline std::uint32_t rgbFromColor(Color c) { return colorFromRgb(c & 0xFFFFFF); }
// A system colour of the grid as the RGB it shows on a default desktop (for files, which know none).
Color resolvedColor(Color c);

// Excel's border line styles (0 none, 1 thin .. 13 slanted dash-dot) and the grid's (0 none,
// 1 solid, 2 dash, 3 dot, 4 dash-dot, 5 dash-dot-dot, 6 blank, 11 fine solid, 12-15 thick
// dashes), the nearest both ways.
int gridBorderStyle(int excelStyle);
int excelBorderStyle(int gridStyle);

} // namespace grid::excel
