// Pagination of a sheet: which columns and rows each printed page carries and where they go
// on the paper. Pure and device-free (paper size in points in, page geometry in points out),
// so the printer, the PDF writer and the preview control all count and place pages alike.
// Work is per line (prefix sums of widths and heights), never per cell.
#pragma once

#include "grid/PrintHeaderFooter.h"
#include "grid/Sheet.h"
#include "grid/Units.h"

#include <QRectF>
#include <QSizeF>
#include <vector>

namespace grid::print {

inline constexpr double kTwipsPerPoint = 20.0;
// The grid's size units on paper, the same as the view's (grid/Units.h).
inline double colWidthPoints(double width) { return colWidthToTwips(width) / kTwipsPerPoint; }
inline double rowHeightPoints(double height) { return rowHeightToTwips(height) / kTwipsPerPoint; }

// A4 portrait in whole points (as printers and PDF pages take it), the paper when no printer
// says otherwise.
inline constexpr double kA4WidthPoints = 595, kA4HeightPoints = 842;

// Visible lines of one direction (columns or rows), with the running sum of their sizes.
struct Lines {
    std::vector<int> index;     // line numbers, ascending, hidden lines left out
    std::vector<double> start;  // points at scale 1; start.size() == index.size() + 1
    double size(std::size_t i) const { return start[i + 1] - start[i]; }
    double span(std::size_t from, std::size_t to) const { return start[to] - start[from]; } // [from, to)
    std::size_t count() const { return index.size(); }
};

// A run of body lines printed together on one page: [first, last) into Lines.
struct Band {
    std::size_t first = 0, last = 0;
};

struct Page {
    int ordinal = 1;   // position among all pages of the sheet or range, from 1
    int number = 1;    // the printed page number (first page number + ordinal - 1)
    int colBand = 0, rowBand = 0;
};

// Where one page's parts go, in points from the paper's top-left corner.
struct PageGeometry {
    QRectF paper, header, footer;
    QRectF grid;       // the whole printed table of the page (headers and titles included)
    QPointF body;      // top-left corner of the body cells (after headers and title lines)
};

class Layout {
public:
    // What prints and how, resolved from the sheet's settings.
    double scale = 1;               // scaling of the table (headers included)
    QSizeF paper;                   // oriented paper, points
    bool landscape = false;
    double marginLeft = 0, marginTop = 0, marginRight = 0, marginBottom = 0; // points
    bool centerH = false, centerV = false;
    HeaderText header, footer;
    bool colHeaders = false, rowHeaders = false; // printed this time
    bool secondHeaderRow = false;
    double colHeaderHeight = 0, rowHeaderWidth = 0; // points at scale 1
    int firstCol = 0, lastCol = -1, firstRow = 0, lastRow = -1; // the printed extent (inclusive)

    Lines cols, rows;               // body lines of the extent
    Lines titleCols, titleRows;     // frozen lines repeated on every page
    std::vector<Band> colBands, rowBands;
    std::vector<Page> pages;        // the pages that print, in print order
    int totalPages = 0;             // pages of the whole sheet or range (the "/pc" value)

    int pageCount() const { return int(pages.size()); }
    PageGeometry geometry(int pageIndex) const; // pageIndex from 0 into pages
    // Printable area between the margins and between header and footer, points.
    QRectF gridArea() const;
};

struct PaginateOptions {
    QSizeF paperPortrait{kA4WidthPoints, kA4HeightPoints}; // the printer's paper, portrait
};

// Paginates a sheet under its print settings: type 0 the whole sheet (to the last cell that
// holds something), 1 the settings' cell range, 3 the settings' page range of the whole sheet.
Layout paginate(const Sheet &sheet, const PaginateOptions &options = {});

} // namespace grid::print
