// A workbook: its sheets (1 to many) and the sheet shown. Plain value, comparable for tests.
#pragma once

#include "grid/Sheet.h"

#include <vector>

namespace grid {

struct Workbook {
    std::vector<Sheet> sheets;
    int activeSheet = 1; // numbered from 1

    Workbook(); // one 1 x 1 sheet named "Plan1"
    bool operator==(const Workbook &) const = default;
};

// The name the grid gives a sheet inserted at a position where none is given.
QString defaultSheetName(int number);

} // namespace grid
