// Drawing of printed pages: the header, the footer and the table of one page of a Layout, into
// any rectangle of any QPainter (printer, PDF, the preview control's screen). Sizes scale with
// the rectangle, so the printer and the preview draw exactly the same page.
#pragma once

#include "grid/PrintLayout.h"
#include "grid/Sheet.h"

#include <QColor>
#include <QDateTime>
#include <QRectF>

class QPainter;

namespace grid::print {

// A stored colour (&H00BBGGRR or a system colour &H800000nn) as printed: system colours take
// the classic desktop values, so paper looks the same whatever the screen theme.
QColor paperColor(Color c);

// The resolution of the PDF the print writes, in dots per inch. The preview draws its pages at
// it and scales them down to the screen, so that a text's width, which decides its "###" fill
// and its cut, is the width it has on paper.
constexpr int kPaperDpi = 1200;

// Paints page pageIndex (from 0) of the layout. paperRect is where the whole sheet of paper
// lies in the painter's coordinates; `when` fills the date and time codes.
void paintPage(QPainter &painter, const QRectF &paperRect, const Sheet &sheet, const Layout &layout, int pageIndex,
               const QDateTime &when);

// How one cell is drawn; shared by the page painter for body and header cells. `text` is what
// the cell shows (displayText / headerText); a check box reads its state from the cell. A text
// flowing over its empty neighbours (overflowOf) may cover `spill`; otherwise it is cut at the
// cell's edge.
struct CellLook {
    double unit = 1;      // device units per point of the table (scale included)
    double fontFactor = 1; // point size multiplier that gives `unit` on the painter's device
    bool color = true;    // false: colours become greys
    double pixel = 1;     // one unit of the device in the painter's: the thinnest line
};
void paintCell(QPainter &painter, const QRectF &rect, const Sheet &sheet, int col, int row, const QString &text,
               const CellLook &look, const QRectF &spill = QRectF());

} // namespace grid::print
