// Line offsets of the view by prefix sums over the lines that differ from the default size.
#include "grid/GridViewLayout.h"
#include "grid/Sheet.h"
#include "grid/Units.h"

#include <algorithm>
#include <cmath>

namespace grid {

int colPixels(double width) { return width <= 0 ? 0 : std::max(1, int(std::lround(colWidthToPixels(width)))); }
int rowPixels(double height) { return height <= 0 ? 0 : std::max(1, int(std::lround(rowHeightToPixels(height)))); }

void LineLayout::build(int count, double defaultSize, const std::map<int, double> &sizes, int (*toPx)(double)) {
    count_ = std::max(0, count);
    def_ = toPx(defaultSize);
    lines_.clear();
    px_.clear();
    deltaBefore_.assign(1, 0);
    for (auto it = sizes.upper_bound(0); it != sizes.end() && it->first <= count_; ++it) {
        const int px = toPx(it->second);
        if (px == def_) continue;
        lines_.push_back(it->first);
        px_.push_back(px);
        deltaBefore_.push_back(deltaBefore_.back() + (px - def_));
    }
}

int LineLayout::size(int line) const {
    if (line < 1 || line > count_) return 0;
    auto it = std::lower_bound(lines_.begin(), lines_.end(), line);
    return (it != lines_.end() && *it == line) ? px_[std::size_t(it - lines_.begin())] : def_;
}

qint64 LineLayout::offset(int line) const {
    line = std::clamp(line, 1, count_ + 1);
    const std::size_t k = std::size_t(std::lower_bound(lines_.begin(), lines_.end(), line) - lines_.begin());
    return qint64(line - 1) * def_ + deltaBefore_[k];
}

int LineLayout::lineAt(qint64 pos) const {
    if (pos < 0) return 0;
    if (pos >= total()) return count_ + 1;
    // the last line starting at or before pos: lines of size 0 share their start with the next
    // shown line, so the last of them is the shown one
    int lo = 1, hi = count_;
    while (lo < hi) {
        const int mid = lo + (hi - lo + 1) / 2;
        if (offset(mid) <= pos) lo = mid;
        else hi = mid - 1;
    }
    return lo;
}

int LineLayout::nextShown(int line, int step) const {
    for (int l = line + step; l >= 1 && l <= count_; l += step)
        if (size(l) > 0) return l;
    return 0;
}

void SheetLayout::build(const Sheet &sheet) {
    rows.build(sheet.maxRows(), sheet.defaultRowHeight(), sheet.rowHeights(), rowPixels);
    cols.build(sheet.maxCols(), sheet.defaultColWidth(), sheet.colWidths(), colPixels);
}

} // namespace grid
