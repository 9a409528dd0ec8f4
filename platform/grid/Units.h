// The grid's size units, so the view and the printer lay a sheet out alike. A row height is
// in points; a column width is in characters of the standard cell font (about 7 pixels at
// 96 dpi) plus the cell's side margins. Size 0 hides the line. Twips: 15 per pixel at 96 dpi.
#pragma once

#include <cmath>

namespace grid {

inline constexpr double kPixelsPerChar = 7.0;
inline constexpr double kCellMarginPixels = 5.0;

inline double colWidthToPixels(double width) { return width <= 0 ? 0 : width * kPixelsPerChar + kCellMarginPixels; }
inline double rowHeightToPixels(double height) { return height <= 0 ? 0 : height * 96.0 / 72.0; }
inline double colWidthToTwips(double width) { return colWidthToPixels(width) * 15.0; }
inline double rowHeightToTwips(double height) { return height <= 0 ? 0 : height * 20.0; }
// Back from pixels, for the user's resizing in the view.
inline double pixelsToColWidth(double pixels) {
    return pixels <= kCellMarginPixels ? 0 : (pixels - kCellMarginPixels) / kPixelsPerChar;
}
inline double pixelsToRowHeight(double pixels) { return pixels <= 0 ? 0 : pixels * 72.0 / 96.0; }
// The row height that shows a font of this size whole: Arial's (and its metric twins') ascent
// and descent, 1.117 em, with the grid line and a hair around it, to the next quarter point.
inline double rowHeightForFont(double fontSize) { return std::ceil((fontSize * 1.117 + 1.5) * 4) / 4; }

} // namespace grid
