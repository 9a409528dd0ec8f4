// The workbook the grid benchmarks share: a million filled cells, texts and numbers in turn,
// a format per column and a bold row every hundred rows.
#pragma once

#include "grid/Spread.h"

#include <QString>
#include <QVariant>

namespace benchsupport {

inline constexpr int kBookCols = 10, kBookRows = 100000; // 1,000,000 cells

inline QString bookText(int col, int row) { return QStringLiteral("Item %1-%2").arg(row).arg(col); }
inline double bookNumber(int col, int row) { return row * 0.25 + col; }

inline grid::Workbook makeBook() {
    grid::Spread s;
    s.SetMaxCols(kBookCols);
    s.SetMaxRows(kBookRows);
    for (int c = 1; c <= kBookCols; ++c) {
        s.SetCol(c);
        s.SetRow(-1);
        s.SetTypeHAlign(c % 3);
    }
    for (int r = 100; r <= kBookRows; r += 100) {
        s.SetCol(-1);
        s.SetRow(r);
        s.SetFontBold(true);
    }
    grid::ValueArray values(kBookRows, std::vector<QVariant>(kBookCols));
    for (int r = 1; r <= kBookRows; ++r)
        for (int c = 1; c <= kBookCols; ++c)
            values[r - 1][c - 1] = (c % 2) ? QVariant(bookText(c, r)) : QVariant(bookNumber(c, r));
    s.WriteValues(1, 1, values);
    return s.workbook();
}

} // namespace benchsupport
