// Pixel geometry of a sheet's rows or columns for the view: the grid's size units turned into
// pixels, and line offsets answered by binary search over the few lines whose size differs from
// the default, so finding row 1,000,000 costs the same as finding row 1 and hidden lines
// (size 0) take no room.
#pragma once

#include <QtGlobal>
#include <map>
#include <vector>

namespace grid {

class Sheet;

// Whole screen pixels of the grid's size units (Units.h), as the view lays lines out.
int colPixels(double width);
int rowPixels(double height);

// Lines 1..count of one axis.
class LineLayout {
public:
    // sizes: the sheet's stored sizes (header entries <= 0 are ignored); toPx converts a size.
    void build(int count, double defaultSize, const std::map<int, double> &sizes, int (*toPx)(double));

    int count() const { return count_; }
    int size(int line) const;          // pixels; 0 for a hidden line
    qint64 offset(int line) const;     // start of the line, line 1 at 0; offset(count + 1) is the total
    qint64 total() const { return offset(count_ + 1); }
    int lineAt(qint64 pos) const;      // the shown line holding pos; count + 1 past the end, 0 before 0
    int nextShown(int line, int step) const; // first shown line after line in direction step; 0 if none

private:
    int count_ = 0, def_ = 0;
    std::vector<int> lines_;           // lines whose size differs from the default, ascending
    std::vector<int> px_;              // their sizes
    std::vector<qint64> deltaBefore_;  // sum of (px - default) over lines_[0..i)
};

// Both axes of one sheet.
struct SheetLayout {
    LineLayout rows, cols;
    void build(const Sheet &sheet);
};

} // namespace grid
