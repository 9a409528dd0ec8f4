// Pagination: the printed extent, the repeated title lines, the scale the settings ask for and
// the greedy cut of columns and rows into bands (row page breaks start a new band).
#include "grid/PrintLayout.h"
#include "grid/DisplayText.h"

#include <algorithm>
#include <cmath>

namespace grid::print {

namespace {

constexpr double kMinScale = 0.1, kMaxScale = 5.0;

// Visible lines first..last of one direction; sizeOf(i) gives a line's size in points.
template <class SizeOf> Lines collect(int first, int last, SizeOf &&sizeOf) {
    Lines out;
    out.start.push_back(0);
    if (last >= first) {
        out.index.reserve(std::size_t(last - first + 1));
        out.start.reserve(std::size_t(last - first + 2));
    }
    for (int i = first; i <= last; ++i) {
        const double s = sizeOf(i);
        if (s <= 0) continue;
        out.index.push_back(i);
        out.start.push_back(out.start.back() + s);
    }
    return out;
}

// Greedy cut into bands of at most `room` points (a band takes at least one line). A line
// listed in `breaks` starts a new band, a break on a hidden line moves to the next shown one.
// A band does not end inside one of the `together` ranges of lines (a header span, whose
// title would be cut) unless the range starts the band: it ends before the range instead.
std::vector<Band> cut(const Lines &lines, double room, const std::set<int> *breaks,
                      const std::vector<std::pair<int, int>> &together = {}) {
    std::vector<Band> bands;
    const std::size_t n = lines.count();
    std::size_t first = 0;
    auto nextBreak = breaks ? breaks->begin() : std::set<int>::const_iterator();
    // where a band cut before line i should fall instead: the first line of the range that i is
    // inside, when that range began after the band's first line
    auto keepStart = [&](std::size_t i) {
        for (const auto &[lo, hi] : together)
            if (lo < lines.index[i] && lines.index[i] <= hi) {
                std::size_t j = i;
                while (j > first && lines.index[j - 1] >= lo) --j;
                return j;
            }
        return i;
    };
    for (std::size_t i = 0; i < n; ++i) {
        bool brk = false;
        if (breaks) {
            while (nextBreak != breaks->end() && *nextBreak <= lines.index[i]) {
                brk = true;
                ++nextBreak;
            }
        }
        const bool full = lines.start[i + 1] - lines.start[first] > room + 1e-9;
        if (i > first && (full || brk)) {
            std::size_t at = full && !brk ? keepStart(i) : i;
            if (at == first) at = i; // the range is wider than a page: it is cut after all
            bands.push_back({first, at});
            first = at;
        }
    }
    if (n > first) bands.push_back({first, n});
    return bands;
}

} // namespace

QRectF Layout::gridArea() const {
    const double w = paper.width() - marginLeft - marginRight;
    const double h = paper.height() - marginTop - marginBottom - header.height - footer.height;
    return {marginLeft, marginTop + header.height, std::max(w, 1.0), std::max(h, 1.0)};
}

PageGeometry Layout::geometry(int pageIndex) const {
    PageGeometry g;
    g.paper = QRectF(QPointF(0, 0), paper);
    const double w = std::max(paper.width() - marginLeft - marginRight, 1.0);
    g.header = QRectF(marginLeft, marginTop, w, header.height);
    g.footer = QRectF(marginLeft, paper.height() - marginBottom - footer.height, w, footer.height);
    const QRectF area = gridArea();
    if (pageIndex < 0 || pageIndex >= pageCount()) return g;
    const Page &p = pages[std::size_t(pageIndex)];
    const Band &cb = colBands[std::size_t(p.colBand)], &rb = rowBands[std::size_t(p.rowBand)];
    const double fixedW = (rowHeaders ? rowHeaderWidth : 0) + titleCols.span(0, titleCols.count());
    const double fixedH = (colHeaders ? colHeaderHeight : 0) + titleRows.span(0, titleRows.count());
    const double cw = (fixedW + cols.span(cb.first, cb.last)) * scale;
    const double ch = (fixedH + rows.span(rb.first, rb.last)) * scale;
    double x = area.x(), y = area.y();
    if (centerH && cw < area.width()) x += (area.width() - cw) / 2;
    if (centerV && ch < area.height()) y += (area.height() - ch) / 2;
    g.grid = QRectF(x, y, cw, ch);
    g.body = QPointF(x + fixedW * scale, y + fixedH * scale);
    return g;
}

Layout paginate(const Sheet &sheet, const PaginateOptions &opt) {
    const PrintSettings &ps = sheet.print;
    Layout L;
    L.landscape = ps.orientation == 2;
    L.paper = L.landscape ? opt.paperPortrait.transposed() : opt.paperPortrait;
    L.marginLeft = ps.marginLeft / kTwipsPerPoint;
    L.marginTop = ps.marginTop / kTwipsPerPoint;
    L.marginRight = ps.marginRight / kTwipsPerPoint;
    L.marginBottom = ps.marginBottom / kTwipsPerPoint;
    L.centerH = ps.centerOnPageH;
    L.centerV = ps.centerOnPageV;
    L.header = parseHeaderText(ps.header);
    L.footer = parseHeaderText(ps.footer);
    L.colHeaders = ps.colHeaders && sheet.look.displayColHeaders;
    L.rowHeaders = ps.rowHeaders && sheet.look.displayRowHeaders;
    L.secondHeaderRow = sheet.look.colHeaderRows >= 2;
    L.colHeaderHeight =
        rowHeightPoints(sheet.rowHeight(0)) + (L.secondHeaderRow ? rowHeightPoints(sheet.rowHeight(kHeader2)) : 0);
    L.rowHeaderWidth = colWidthPoints(grid::rowHeaderWidth(sheet));

    auto [extCol, extRow] = sheet.lastDataCell();
    extCol = std::min(extCol, sheet.maxCols());
    extRow = std::min(extRow, sheet.maxRows());
    L.firstCol = L.firstRow = 1;
    L.lastCol = extCol;
    L.lastRow = extRow;
    if (ps.type == 1) {
        const Block &b = ps.range;
        if (b.col >= 0 && b.col2 >= 0) {
            L.firstCol = std::max(1, std::min(b.col, b.col2));
            L.lastCol = std::min(std::max(b.col, b.col2), sheet.maxCols());
        }
        if (b.row >= 0 && b.row2 >= 0) {
            L.firstRow = std::max(1, std::min(b.row, b.row2));
            L.lastRow = std::min(std::max(b.row, b.row2), sheet.maxRows());
        }
    }
    if (L.lastCol < L.firstCol || L.lastRow < L.firstRow) return L;

    auto width = [&](int c) { return colWidthPoints(sheet.colWidth(c)); };
    auto height = [&](int r) { return rowHeightPoints(sheet.rowHeight(r)); };
    // Frozen lines are the sheet's titles and repeat on every page, unless they are all there is.
    const int frozenRows = std::min(sheet.look.rowsFrozen, L.lastRow - 1);
    const int frozenCols = std::min(sheet.look.colsFrozen, L.lastCol - 1);
    auto build = [&](bool titles) {
        const int fr = titles ? std::max(frozenRows, 0) : 0, fc = titles ? std::max(frozenCols, 0) : 0;
        L.titleRows = collect(1, fr, height);
        L.titleCols = collect(1, fc, width);
        L.rows = collect(std::max(L.firstRow, fr + 1), L.lastRow, height);
        L.cols = collect(std::max(L.firstCol, fc + 1), L.lastCol, width);
    };
    build(true);

    const QRectF area = L.gridArea();
    auto fixedW = [&] { return (L.rowHeaders ? L.rowHeaderWidth : 0) + L.titleCols.span(0, L.titleCols.count()); };
    auto fixedH = [&] { return (L.colHeaders ? L.colHeaderHeight : 0) + L.titleRows.span(0, L.titleRows.count()); };
    // column-header spans keep their columns on one page, so their titles print whole
    std::vector<std::pair<int, int>> together;
    if (L.colHeaders)
        for (const Span &sp : sheet.spans())
            if ((sp.row == 0 || sp.row == kHeader2) && sp.col >= 1 && sp.ncols > 1)
                together.emplace_back(sp.col, sp.col + sp.ncols - 1);
    auto bandsAt = [&](double s) {
        L.colBands = cut(L.cols, area.width() / s - fixedW(), nullptr, together);
        L.rowBands = cut(L.rows, area.height() / s - fixedH(), &sheet.rowPageBreaks);
    };
    auto chooseScale = [&]() -> double {
        switch (ps.scalingMethod) {
        case 1: { // small print: shrink until the columns fit one page wide, never enlarge
            const double need = fixedW() + L.cols.span(0, L.cols.count());
            return std::clamp(need > 0 ? area.width() / need : 1.0, kMinScale, 1.0);
        }
        case 2: return std::clamp(ps.zoomFactor, kMinScale, kMaxScale);
        case 3: { // best fit: the largest scale up to 1 giving at most wide x tall pages
            const auto wide = std::size_t(std::max(1.0, std::floor(ps.bestFitPagesWide)));
            const auto tall = std::size_t(std::max(1.0, std::floor(ps.bestFitPagesTall)));
            auto fits = [&](double s) {
                bandsAt(s);
                return L.colBands.size() <= wide && L.rowBands.size() <= tall;
            };
            if (fits(1.0)) return 1.0;
            if (!fits(kMinScale)) return kMinScale;
            double lo = kMinScale, hi = 1.0;
            for (int i = 0; i < 40 && hi - lo > 1e-6; ++i) {
                const double mid = (lo + hi) / 2;
                (fits(mid) ? lo : hi) = mid;
            }
            return lo;
        }
        default: return 1.0;
        }
    };
    L.scale = chooseScale();
    // Titles taking more than half the page leave no room for the body: print them once.
    if ((L.titleRows.count() && fixedH() * L.scale > area.height() / 2) ||
        (L.titleCols.count() && fixedW() * L.scale > area.width() / 2)) {
        build(false);
        L.scale = chooseScale();
    }
    bandsAt(L.scale);
    if (L.cols.count() == 0 || L.rows.count() == 0) {
        L.colBands.clear();
        L.rowBands.clear();
        return L;
    }

    const int nc = int(L.colBands.size()), nr = int(L.rowBands.size());
    L.totalPages = nc * nr;
    int lo = 1, hi = L.totalPages;
    if (ps.type == 3) {
        lo = std::min(ps.pageStart, ps.pageEnd);
        hi = std::min(std::max(ps.pageStart, ps.pageEnd), L.totalPages);
    }
    int ordinal = 0;
    auto add = [&](int cb, int rb) {
        ++ordinal;
        if (ordinal < lo || ordinal > hi) return;
        L.pages.push_back({ordinal, ps.firstPageNumber + ordinal - 1, cb, rb});
    };
    if (ps.pageOrder == 2) {
        for (int rb = 0; rb < nr; ++rb)
            for (int cb = 0; cb < nc; ++cb) add(cb, rb);
    } else {
        for (int cb = 0; cb < nc; ++cb)
            for (int rb = 0; rb < nr; ++rb) add(cb, rb);
    }
    return L;
}

} // namespace grid::print
