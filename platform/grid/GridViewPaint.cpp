// Painting of the grid window. Each of the four panes (frozen corner, frozen rows, frozen
// columns, scrolled cells) visits only the lines on screen, in passes: grid lines, coloured
// backgrounds (over or behind the lines as the back-colour style says), contents, borders and
// note markers; then the headers, the selection and the active cell's frame.
#include "grid/DisplayText.h"
#include "grid/GridView.h"
#include "ui/Colors.h"

#include <QPainter>
#include <QPixmap>
#include <QPixmapCache>
#include <QStyleOptionButton>
#include <algorithm>

namespace grid {

using ui::toQColor;

namespace {

// Pixels kept free left and right of a cell's text. The measuring in paintPane and the drawing in
// paintContent both use it, so they agree on whether a text fits; change it for both or not at
// all.
constexpr int kPadX = 2;
constexpr int kComboArrowW = 15;

// Letters form a base-26 number without a zero digit, so one is taken off before each remainder
// and division. 28 gives 27 % 26 = 1, a B, then 27 / 26 = 1, an A: "AB". 26 gives Z and stops at
// 0. Zero or a negative column gives an empty string.
QString columnLetters(int col) {
    QString s;
    for (int n = col; n > 0; n = (n - 1) / 26) s.prepend(QChar('A' + (n - 1) % 26));
    return s;
}

// Mode 1 numbers the lines and mode 2 letters them; any other mode leaves the header blank. The
// label is a fallback: paintHeaderCell drops it when the header cell has content of its own.
QString autoLabel(int mode, int line) {
    if (mode == 1) return QString::number(line);
    if (mode == 2) return columnLetters(line);
    return {};
}

QPixmap pixmapOf(const Picture &pic) {
    if (pic.isNull()) return {};
    // The key comes from the picture's bytes, not from its cell, so cells showing the same picture
    // share one decoded pixmap and a repaint need not decode it again.
    const QString key = QStringLiteral("grid:%1:%2").arg(qHash(pic.data)).arg(pic.data.size());
    QPixmap px;
    if (!QPixmapCache::find(key, &px)) {
        px.loadFromData(pic.data);
        QPixmapCache::insert(key, px);
    }
    return px;
}

// Line styles of cell borders: width and dash pattern; 6 is a blank (window-coloured) line.
QPen borderPen(const BorderLine &b, const QPalette &pal) {
    QPen pen(b.style == LineStyle::Blank ? pal.color(QPalette::Base) : toQColor(b.color, pal));
    pen.setCapStyle(Qt::FlatCap);
    int width = 1;
    Qt::PenStyle st = Qt::SolidLine;
    switch (b.style) {
    case LineStyle::Solid: width = 2; break;
    case LineStyle::Dash: st = Qt::DashLine; break;
    case LineStyle::Dot: st = Qt::DotLine; break;
    case LineStyle::DashDot: st = Qt::DashDotLine; break;
    case LineStyle::DashDotDot: st = Qt::DashDotDotLine; break;
    case LineStyle::Medium: width = 2; break;
    case LineStyle::Thick: width = 3; break;
    case LineStyle::MediumDash: width = 2; st = Qt::DashLine; break;
    case LineStyle::MediumDot: width = 2; st = Qt::DotLine; break;
    case LineStyle::FineDash: st = Qt::DashLine; break;
    case LineStyle::FineDot: st = Qt::DotLine; break;
    case LineStyle::FineDashDot: st = Qt::DashDotLine; break;
    case LineStyle::FineDashDotDot: st = Qt::DashDotDotLine; break;
    default: break; // blank and fine solid: one pixel
    }
    pen.setWidth(width);
    pen.setStyle(st);
    return pen;
}

Qt::Alignment alignOf(const Format &f) {
    return cellAlignment(f);
}

} // namespace

void GridView::paintEvent(QPaintEvent *) {
    QPainter p(this);
    const QPalette &pal = palette();
    p.fillRect(rect(), pal.color(QPalette::Window));
    const Geometry g = geometry();
    // This is the ground colour for the cells. paintPane relies on it: a cell without a back
    // colour of its own, outside a span, is not filled at all. What lies outside the area keeps
    // the window colour.
    p.fillRect(g.area, pal.color(QPalette::Base));

    for (const Axis &ya : g.ys)
        for (const Axis &xa : g.xs) {
            // clip1 is exclusive while a QRect built from two points includes both, hence the -1.
            // A pane with clip0 = clip1 = 40 gets right edge 39, is empty and is skipped.
            const QRect pane(QPoint(xa.clip0, ya.clip0), QPoint(xa.clip1 - 1, ya.clip1 - 1));
            if (pane.isEmpty()) continue;
            p.save();
            // A pane draws things that start outside it, such as a span whose first cell is
            // scrolled away or a border one pixel left of its cell. The clip keeps them off the
            // neighbouring panes.
            p.setClipRect(pane);
            paintPane(p, xa, ya);
            paintSelection(p, xa, ya);
            p.restore();
        }
    if (g.hdrH > 0)
        for (const Axis &xa : g.xs) paintColHeaders(p, g, xa);
    if (g.hdrW > 0)
        for (const Axis &ya : g.ys) paintRowHeaders(p, g, ya);
    paintCorner(p, g);

    // The frozen lines end at a darker line. It runs as far as the sheet's lines go, and not
    // through a header span that crosses it.
    const Sheet &s = shown();
    const SheetLayout &l = lay();
    const QColor edge = pal.color(QPalette::Dark);
    // Returns the pixel just past the sheet's last line, at most limit. If all lines are frozen
    // the scrolled axis holds none, so the frozen axis is used. The minimum is taken in 64 bits,
    // before narrowing, because the offset of a long sheet's end may not fit an int.
    auto sheetEnd = [](const Axis (&axes)[2], const LineLayout &lay, int frozen, int count, int limit) {
        const Axis &a = count > frozen ? axes[1] : axes[0];
        return int(std::min<qint64>(limit, a.base + lay.offset(std::max(count, frozen) + 1)));
    };
    if (g.frozenCols > 0 && g.xs[0].clip1 > g.xs[0].clip0) {
        const int x = g.xs[0].clip1 - 1;
        const int bottom = sheetEnd(g.ys, l.rows, g.frozenRows, s.maxRows(), g.area.bottom() + 1);
        // Tops of the three bands the line passes: first header row, second header row, cells.
        // When a header row is hidden two of these are equal and the band is skipped.
        const int rowTops[3] = {g.area.top(), g.area.top() + g.hdr1H, g.area.top() + g.hdrH};
        for (int which = 0; which < 2; ++which) { // the header rows, each unless a span crosses
            const Span *sp = s.spanAt(g.frozenCols, which == 0 ? 0 : kHeader2);
            // A span reaches column col + ncols - 1. With 3 frozen columns, a span at column 2 of
            // 3 columns ends at 4 and is crossed by the line; one of 2 columns ends at 3 and the
            // line merely closes it.
            const bool crossed = sp && sp->col + sp->ncols - 1 > g.frozenCols;
            if (!crossed && rowTops[which + 1] > rowTops[which])
                p.fillRect(QRect(x, rowTops[which], 1, rowTops[which + 1] - rowTops[which]), edge);
        }
        if (bottom > rowTops[2]) p.fillRect(QRect(x, rowTops[2], 1, bottom - rowTops[2]), edge);
    }
    if (g.frozenRows > 0 && g.ys[0].clip1 > g.ys[0].clip0) {
        const int y = g.ys[0].clip1 - 1;
        const int right = sheetEnd(g.xs, l.cols, g.frozenCols, s.maxCols(), g.area.right() + 1);
        const Span *sp = g.hdrW > 0 ? s.spanAt(0, g.frozenRows) : nullptr;
        // The line normally starts at the left edge of the row header. If a header span continues
        // below the last frozen row, it starts right of the header instead. Without a header
        // column there is no span to look up.
        const int left = sp && sp->row + sp->nrows - 1 > g.frozenRows ? g.area.left() + g.hdrW : g.area.left();
        if (right > left) p.fillRect(QRect(left, y, right - left, 1), edge);
    }

    // the active cell
    const QRect cell = cellRect(s.activeCol, s.activeRow);
    // The frame is left out when the cell is off screen or the selection policy is negative. It is
    // drawn after panes and headers because it covers pixels of neighbouring cells.
    if (!cell.isEmpty() && s.look.selectionPolicy >= 0) {
        p.save();
        // The frame sticks out one pixel to the left and above. Starting the clip at the frozen
        // panes keeps that pixel off the headers, which are already painted.
        p.setClipRect(QRect(QPoint(g.xs[0].clip0, g.ys[0].clip0), g.area.bottomRight()));
        const QRect f = cell.adjusted(-1, -1, 0, 0);
        // During an edit the editor may hold the focus instead of the view, so editing_ also
        // counts as active; otherwise the frame would turn pale while the user types.
        const QColor c = hasFocus() || editing_ ? pal.color(QPalette::Text) : pal.color(QPalette::Dark);
        // Each side is two pixels thick. On the left and top it covers the neighbour's grid line
        // and the cell's first pixel, on the right and bottom the cell's last pixel and its own
        // grid line.
        p.fillRect(QRect(f.left(), f.top(), f.width(), 2), c);
        p.fillRect(QRect(f.left(), f.bottom() - 1, f.width(), 2), c);
        p.fillRect(QRect(f.left(), f.top(), 2, f.height()), c);
        p.fillRect(QRect(f.right() - 1, f.top(), 2, f.height()), c);
        p.restore();
    }
}

// Collects the visible cells first, settling text overflow row by row and reducing each span to
// one entry, then draws them in passes. The passes cannot be merged into one loop over the cells:
// fills, flowing texts and borders all reach beyond their own cell, and the next cell would paint
// over them. The caller must have set the clip to the pane.
void GridView::paintPane(QPainter &p, const Axis &xa, const Axis &ya) const {
    const Sheet &s = shown();
    const SheetLayout &l = lay();
    const SheetLook &look = s.look;
    const QPalette &pal = palette();
    const std::vector<int> cols = shownLines(l.cols, xa), rows = shownLines(l.rows, ya);
    if (cols.empty() || rows.empty()) return;

    struct Vis {
        int col, row;
        QRect r;
        styles::Id id;
        const Span *span;
        bool lineRight = true; // false under a neighbour's overflowing text
        QRect spill;           // a text flowing over its neighbours: the area it may cover
    };
    // A text flowing in from a cell left or right of the shown ones.
    struct Outside {
        int col, row;
        QRect r, spill;
    };
    std::vector<Vis> cells;
    std::vector<Outside> outside;
    cells.reserve(cols.size() * rows.size());
    const bool anySpans = !s.spans().empty();
    // The pane's own columns: texts flow neither into nor out of the frozen columns.
    const int frozen = std::clamp(look.colsFrozen, 0, s.maxCols());
    // The first column tells which pane this is. With 2 frozen columns, a scrolled pane whose
    // first column is 7 may look back as far as column 3 for a text flowing in, but not into
    // column 2.
    const int paneFirst = xa.first <= frozen ? 1 : frozen + 1, paneLast = xa.last;
    // Base and offset are added in 64 bits and narrowed afterwards. Far down a long sheet both are
    // large, but for lines near the screen they cancel out to a small number.
    auto colRect = [&](int c, int r) {
        return QRect(int(xa.base + l.cols.offset(c)), int(ya.base + l.rows.offset(r)), l.cols.size(c), l.rows.size(r));
    };
    // The size a column needs to show the text whole: the text, the padding on both sides and one
    // pixel for the grid line. A text 59 pixels wide gives 59 + 4 + 1 = 64 and so just fits a
    // column of 64.
    auto textWidth = [&](int c, int r) {
        return QFontMetrics(fontOf(s.styleId(c, r)), this).horizontalAdvance(displayText(s, c, r)) + 2 * kPadX + 1;
    };
    std::vector<RowCell<int>> strip;
    std::vector<const Span *> drawn;
    for (int r : rows) {
        // This row's overflowing texts: the shown columns, and beyond them the first filled cell
        // within reach whose text may flow in.
        strip.clear();
        std::size_t lead = 0;
        const int rowY = int(ya.base + l.rows.offset(r)), rowH = l.rows.size(r);
        // Walks from a column in direction step to the first cell that is not free, and adds that
        // one to the strip if its text may flow towards the shown columns. The cells passed on the
        // way are free and are left out. Multiplying by step makes one comparison serve both
        // directions: for step -1 and stop 3, column 3 is still visited and column 2 is not.
        // kOverflowSearch bounds the cost on long empty rows.
        auto outsideCell = [&](int from, int step, int stop) {
            for (int c = from, n = 0; c * step <= stop * step && n < kOverflowSearch; c += step, ++n)
                if (!overflowFree(s, c, r)) {
                    const Overflow o = overflowOf(s, c, r);
                    const bool in = step < 0 ? (o == Overflow::Right || o == Overflow::Both)
                                             : (o == Overflow::Left || o == Overflow::Both);
                    if (in) strip.push_back({c, int(xa.base + l.cols.offset(c)), l.cols.size(c), false});
                    return;
                }
        };
        // The search is needed only if the first shown cell is free; a filled one would block any
        // text coming from further left.
        if (overflowFree(s, cols.front(), r)) outsideCell(cols.front() - 1, -1, paneFirst);
        // Number of strip entries before the first shown column, 0 or 1. From here on the shown
        // column cols[ci] is strip[lead + ci]; nothing may be inserted in front of it later.
        lead = strip.size();
        for (int c : cols) strip.push_back({c, int(xa.base + l.cols.offset(c)), l.cols.size(c), overflowFree(s, c, r)});
        if (overflowFree(s, cols.back(), r)) outsideCell(cols.back() + 1, 1, paneLast);

        std::vector<char> lineRight(strip.size(), 1);
        std::vector<QRect> spills(strip.size());
        for (std::size_t i = 0; i < strip.size(); ++i) {
            if (strip[i].free) continue;
            const Overflow o = overflowOf(s, strip[i].col, r);
            if (o == Overflow::None) continue;
            if (!overflowCanStart(strip, i, o)) continue; // measure only a text with room to flow
            const int w = textWidth(strip[i].col, r);
            if (w <= strip[i].size) continue;
            // a and b are the strip entries at the two ends of the text's reach. If they are the
            // same the text gained no room and stays in its cell.
            const auto [a, b] = overflowReach(strip, i, w, o);
            if (a == b) continue;
            // Entry b keeps its right line, since the text ends within it; the lines between a and
            // b would otherwise run through the text.
            for (std::size_t k = a; k < b; ++k) lineRight[k] = 0;
            // The last pixel column and row are left to the grid lines. If a starts at 100 and b
            // at 228 with size 64, the width is 228 + 64 - 100 - 1 = 191, so pixels 100 to 290 are
            // covered and the line at 291 stays.
            spills[i] = QRect(strip[a].pos, rowY, strip[b].pos + strip[b].size - strip[a].pos - 1, rowH - 1);
        }
        for (std::size_t i = 0; i < strip.size(); ++i)
            if ((i < lead || i >= lead + cols.size()) && spills[i].isValid())
                outside.push_back({strip[i].col, r, colRect(strip[i].col, r), spills[i]});

        for (std::size_t ci = 0; ci < cols.size(); ++ci) {
            const int c = cols[ci];
            const Span *sp = anySpans ? s.spanAt(c, r) : nullptr;
            if (sp) {
                // A span is met once for each shown cell it covers but must be drawn once. The
                // list lives across the rows, so a span of several rows is skipped on the later
                // ones too.
                if (std::find(drawn.begin(), drawn.end(), sp) != drawn.end()) continue;
                drawn.push_back(sp);
                // Position and size come from the span's first cell, even if that cell is scrolled
                // away. Sizes are differences of offsets, so a hidden line adds nothing: columns
                // of 64, 0 and 64 pixels give 128. The entry has no spill, so its text stays
                // inside the span.
                const qint64 x = xa.base + l.cols.offset(sp->col), y = ya.base + l.rows.offset(sp->row);
                const qint64 w = l.cols.offset(sp->col + sp->ncols) - l.cols.offset(sp->col);
                const qint64 h = l.rows.offset(sp->row + sp->nrows) - l.rows.offset(sp->row);
                cells.push_back({sp->col, sp->row, QRect(int(x), int(y), int(w), int(h)), s.styleId(sp->col, sp->row), sp, true, {}});
            } else {
                cells.push_back({c, r, colRect(c, r), s.styleId(c, r), nullptr, lineRight[lead + ci] != 0,
                                 spills[lead + ci]});
            }
        }
    }

    // grid lines: each cell owns its right and bottom pixel line
    if (look.gridShowHoriz || look.gridShowVert) {
        QPen pen(toQColor(look.gridColor, pal));
        pen.setStyle(look.gridSolid ? Qt::SolidLine : Qt::DotLine);
        p.setPen(pen);
        std::vector<QLine> lines;
        lines.reserve(cells.size() * 2);
        // A span is a single rectangle here, so no line is produced inside it.
        for (const Vis &v : cells) {
            if (look.gridShowHoriz) lines.emplace_back(v.r.left(), v.r.bottom(), v.r.right(), v.r.bottom());
            if (look.gridShowVert && v.lineRight) lines.emplace_back(v.r.right(), v.r.top(), v.r.right(), v.r.bottom());
        }
        p.drawLines(lines.data(), int(lines.size()));
    }

    // coloured backgrounds, over the lines the back-colour style names
    const bool coverH = look.backColorStyle == BackColorStyle::OverGrid || look.backColorStyle == BackColorStyle::OverHorizontal;
    const bool coverV = look.backColorStyle == BackColorStyle::OverGrid || look.backColorStyle == BackColorStyle::OverVertical;
    // The first colour that is set wins: the cell's own, the one for locked cells, the one for odd
    // or even rows, then window text. Window text in the format counts as not set, so a cell given
    // exactly that colour still takes the lock or row colour. A span goes by its first row.
    auto foreOf = [&](int row, const Format &f) {
        const bool odd = row % 2 == 1;
        if (f.foreColor != kColorWindowText) return toQColor(f.foreColor, pal);
        if (f.lock && look.lockForeColor != kColorDefault) return toQColor(look.lockForeColor, pal);
        if (Color oe = odd ? look.oddFore : look.evenFore; oe != kColorDefault) return toQColor(oe, pal);
        return toQColor(kColorWindowText, pal);
    };
    std::vector<QColor> fores(cells.size());
    for (std::size_t i = 0; i < cells.size(); ++i) {
        const Vis &v = cells[i];
        const Format &f = styles::get(v.id);
        const bool odd = v.row % 2 == 1;
        // Stays invalid if neither the format, the lock colour nor the row colour sets one. The
        // cell is then not filled, unless it is a span, and the grid lines around it remain.
        QColor back;
        if (f.backColor != kColorWindow) back = toQColor(f.backColor, pal);
        else if (f.lock && look.lockBackColor != kColorDefault) back = toQColor(look.lockBackColor, pal);
        else if (Color oe = odd ? look.oddBack : look.evenBack; oe != kColorDefault) back = toQColor(oe, pal);
        fores[i] = foreOf(v.row, f);
        const bool spanInside = v.span != nullptr; // a span hides the lines inside it
        if (!back.isValid()) {
            if (spanInside) p.fillRect(v.r.adjusted(0, 0, -1, -1), pal.color(QPalette::Base));
            continue;
        }
        // The plain fill spares the cell's own right and bottom lines. Covering the vertical lines
        // means its own and the left neighbour's: a cell at 100 to 163 is filled from 100 to 162,
        // or from 99 to 163.
        QRect fill = v.r.adjusted(0, 0, -1, -1);
        if (coverV) fill.adjust(-1, 0, 1, 0);
        else if (!v.lineRight) fill.adjust(0, 0, 1, 0); // no line to keep under a flowing text
        if (coverH) fill.adjust(0, -1, 0, 1);
        p.fillRect(fill, back);
    }

    // contents
    for (std::size_t i = 0; i < cells.size(); ++i) {
        // Contents wait until all backgrounds are done; otherwise the fill of the next cell would
        // wipe out a text flowing over it.
        const Vis &v = cells[i];
        const QRect inner = v.r.adjusted(0, 0, -1, -1);
        if (inner.width() <= 0 || inner.height() <= 0) continue;
        paintContent(p, inner, v.col, v.row, styles::get(v.id), fores[i], false, QString(), v.spill);
    }
    for (const Outside &o : outside) {
        const Format &f = s.format(o.col, o.row);
        // The text is laid out in its own cell's rectangle outside the shown columns, so it stands
        // where it would if that cell were visible; the clip to the spill shows the part that
        // reaches in. These cells have no entry in fores, so the colour is worked out here.
        paintContent(p, o.r.adjusted(0, 0, -1, -1), o.col, o.row, f, foreOf(o.row, f), false, QString(), o.spill);
    }

    // borders, then note markers on top
    for (const Vis &v : cells) {
        const Format &f = styles::get(v.id);
        const QRect &r = v.r;
        // The order left, right, top, bottom must match the index into the format's borders. The
        // left and top sides lie one pixel before the cell, on the neighbour's right or bottom
        // line, so two cells share one line and the one drawn later wins. For a cell starting at x
        // = 100 the left border is at 99.
        const QLine sides[4] = {{r.left() - 1, r.top() - 1, r.left() - 1, r.bottom()},
                                {r.right(), r.top() - 1, r.right(), r.bottom()},
                                {r.left() - 1, r.top() - 1, r.right(), r.top() - 1},
                                {r.left() - 1, r.bottom(), r.right(), r.bottom()}};
        for (int i = 0; i < 4; ++i)
            if (f.borders[std::size_t(i)].style != LineStyle::None) {
                p.setPen(borderPen(f.borders[std::size_t(i)], pal));
                p.drawLine(sides[i]);
            }
    }
    for (const Vis &v : cells)
        if (const CellExtra *x = s.extra(v.col, v.row); x && !x->note.isEmpty()) {
            // The red triangle sits in the top right corner, one pixel inside the right line. For
            // a span the note looked up is that of its first cell. The brush is reset afterwards
            // so that later shapes are not filled.
            const QPoint tr = v.r.topRight() - QPoint(1, 0);
            const QPoint tri[3] = {tr - QPoint(5, 0), tr, tr + QPoint(0, 5)};
            p.setPen(Qt::NoPen);
            p.setBrush(QColor(0xD0, 0x10, 0x10));
            p.drawPolygon(tri, 3);
            p.setBrush(Qt::NoBrush);
        }
}

// Check boxes and buttons are drawn by the widget style and return early, as does a picture
// outside the headers; everything else goes on to the text part. inner excludes the grid lines. A
// non-empty textOverride replaces the cell's text, and a valid spill lets a plain horizontal text
// leave its cell. The painter's font is changed and not restored.
void GridView::paintContent(QPainter &p, const QRect &inner, int col, int row, const Format &f, const QColor &fore,
                            bool header, const QString &textOverride, const QRect &spill) const {
    const Sheet &s = shown();
    const CellExtra *x = s.extra(col, row);
    const QPalette &pal = palette();
    const QFont font = fontOf(s.styleId(col, row));
    p.setFont(font);
    switch (f.cellType) {
    case CellTypeCheckBox: {
        const QString t = s.text(col, row);
        QStyleOptionButton o;
        // The state is read from the cell's text: "1" is checked, "2" the third state, and
        // anything else, empty included, unchecked.
        o.state = QStyle::State_Enabled | (t == QLatin1String("1")   ? QStyle::State_On
                                           : t == QLatin1String("2") ? QStyle::State_NoChange
                                                                     : QStyle::State_Off);
        if (f.lock || !isEnabled()) o.state &= ~QStyle::State_Enabled;
        // The box shrinks with a cell smaller than the style's indicator, so it does not cover the
        // grid lines.
        const int side = std::min({style()->pixelMetric(QStyle::PM_IndicatorWidth), inner.width(), inner.height()});
        QRect box(0, 0, side, side);
        const int textW = f.checkText.isEmpty() ? 0 : p.fontMetrics().horizontalAdvance(f.checkText) + 4;
        if (f.checkCenter || f.checkText.isEmpty()) {
            // Box and text are centred as one group. With a box of 13, a text part of 40 and 100
            // pixels of room, the group starts (100 - 53) / 2 = 23 pixels in. Without a text the
            // box alone is centred, whatever checkCenter says.
            const int total = side + textW;
            box.moveTopLeft(QPoint(inner.left() + (inner.width() - total) / 2, inner.top() + (inner.height() - side) / 2));
        } else if (f.checkTextAlign == 1) {
            box.moveTopLeft(QPoint(inner.right() - side - kPadX + 1, inner.top() + (inner.height() - side) / 2));
        } else {
            box.moveTopLeft(QPoint(inner.left() + kPadX, inner.top() + (inner.height() - side) / 2));
        }
        o.rect = box;
        o.palette = pal;
        style()->drawPrimitive(QStyle::PE_IndicatorCheckBox, &o, &p, this);
        if (!f.checkText.isEmpty()) {
            p.setPen(fore);
            const QRect tr = f.checkTextAlign == 1 ? QRect(inner.left() + kPadX, inner.top(), box.left() - inner.left() - 4, inner.height())
                                                   : QRect(box.right() + 4, inner.top(), inner.right() - box.right() - 4, inner.height());
            p.drawText(tr, Qt::AlignVCenter | (f.checkTextAlign == 1 ? Qt::AlignRight : Qt::AlignLeft), f.checkText);
        }
        return;
    }
    case CellTypeButton: {
        QStyleOptionButton o;
        o.rect = inner.adjusted(1, 1, -1, -1);
        o.text = x ? x->buttonText : QString();
        // A button looks pressed while the mouse holds it down or, for buttonType 1, as long as
        // the cell's text is "1".
        const bool down = (buttonDown_ && pressedCol_ == col && pressedRow_ == row && !header) ||
                          (f.buttonType == 1 && s.text(col, row) == QLatin1String("1"));
        o.state = QStyle::State_Enabled | (down ? QStyle::State_Sunken : QStyle::State_Raised);
        o.palette = pal;
        o.palette.setColor(QPalette::Button, toQColor(f.buttonColor, pal));
        o.palette.setColor(QPalette::ButtonText, toQColor(f.buttonTextColor, pal));
        o.fontMetrics = p.fontMetrics();
        if (x) {
            // A pressed button without a picture for that state keeps its normal one.
            const QPixmap px = pixmapOf(down && !x->buttonPictureDown.isNull() ? x->buttonPictureDown : x->buttonPicture);
            if (!px.isNull()) {
                o.icon = QIcon(px);
                o.iconSize = px.size().boundedTo(o.rect.size() - QSize(4, 4));
            }
        }
        style()->drawControl(QStyle::CE_PushButton, &o, &p, this);
        return;
    }
    case CellTypePicture: {
        const QPixmap px = x ? pixmapOf(x->picture) : QPixmap();
        if (!px.isNull()) {
            // a picture larger than its cell shrinks to fit, keeping its proportions
            const bool large = px.width() > inner.width() || px.height() > inner.height();
            // A picture of 200 by 100 in a cell of 50 by 50 becomes 50 by 25. Smaller pictures are
            // not enlarged.
            const QSize fit = large ? px.size().scaled(inner.size(), Qt::KeepAspectRatio) : px.size();
            QRect target(QPoint(0, 0), fit);
            const Qt::Alignment a = alignOf(f);
            // With no horizontal flag the picture goes to the left, with no vertical flag to the
            // middle. QRect::right() is the last pixel inside, hence the + 1: for a right edge of
            // 99 and a width of 25 the picture starts at 75.
            const int tx = a & Qt::AlignRight ? inner.right() - fit.width() + 1
                           : a & Qt::AlignHCenter ? inner.left() + (inner.width() - fit.width()) / 2 : inner.left();
            const int ty = a & Qt::AlignTop ? inner.top() : a & Qt::AlignBottom ? inner.bottom() - fit.height() + 1
                                                                                 : inner.top() + (inner.height() - fit.height()) / 2;
            target.moveTopLeft(QPoint(tx, ty));
            p.setRenderHint(QPainter::SmoothPixmapTransform);
            p.drawPixmap(target, px);
        }
        if (!header) return;
        break; // a header picture may carry a text over it
    }
    default: break;
    }

    QRect textRect = inner.adjusted(kPadX, 0, -kPadX, 0);
    if (f.cellType == CellTypeComboBox) {
        const QRect arrow(inner.right() - kComboArrowW + 1, inner.top(), kComboArrowW, inner.height());
        QStyleOption o;
        o.rect = arrow;
        o.palette = pal;
        o.state = QStyle::State_Enabled;
        p.fillRect(arrow, pal.color(QPalette::Button));
        p.setPen(pal.color(QPalette::Mid));
        p.drawLine(arrow.topLeft(), arrow.bottomLeft());
        style()->drawPrimitive(QStyle::PE_IndicatorArrowDown, &o, &p, this);
        // Taking the arrow's room from the text rectangle here makes the alignment, fitting and
        // shortening below all work with what is left.
        textRect.setRight(arrow.left() - kPadX);
        p.setFont(font);
    }
    QString text = textOverride.isEmpty() ? displayText(s, col, row) : textOverride;
    // Only a header picture gets this far. It shows its stored text as it is, not the display
    // text, and with no text the picture stands alone.
    if (f.cellType == CellTypePicture && textOverride.isEmpty() && s.text(col, row).isEmpty()) return;
    if (f.cellType == CellTypePicture) text = textOverride.isEmpty() ? s.text(col, row) : textOverride;
    if (text.isEmpty()) return;
    QColor pen = fore;
    // The red of a negative number overrides every other text colour, but only in number and
    // currency cells.
    if (f.negRed && (f.cellType == CellTypeNumber || f.cellType == CellTypeCurrency) && s.number(col, row) < 0)
        pen = QColor(Qt::red);
    p.setPen(pen);
    int flags = int(alignOf(f));
    if (f.wordWrap || f.editMultiLine) flags |= Qt::TextWordWrap;
    switch (f.textOrient) {
    case TextOrient::VerticalLeftToRight:
    case TextOrient::VerticalRightToLeft: { // vertical: the characters stacked
        QString stacked;
        for (qsizetype i = 0; i < text.size(); ++i) {
            if (i) stacked += QLatin1Char('\n');
            stacked += text.at(i);
        }
        p.save();
        p.setClipRect(inner, Qt::IntersectClip);
        // "ABC" is drawn as three lines of one character each. The horizontal alignment gives way
        // to centring and wrapping is switched off; the vertical alignment still applies. Both
        // vertical orientations are drawn the same way.
        p.drawText(textRect, (flags & ~Qt::AlignHorizontal_Mask & ~Qt::TextWordWrap) | Qt::AlignHCenter, stacked);
        p.restore();
        return;
    }
    case TextOrient::Down:
    case TextOrient::Up:
    case TextOrient::Inverted: {
        p.save();
        p.setClipRect(inner, Qt::IntersectClip);
        QRect local;
        if (f.textOrient == TextOrient::Down) {
            // The origin moves to the corner where the turned text begins, and the + 1 puts it on
            // the cell's outer edge. After the turn by 90 degrees local x runs down the cell and
            // local y to the left, so local has the cell's width and height swapped. Turned texts
            // return below without the "###", shortening or spill steps.
            p.translate(inner.topRight() + QPoint(1, 0));
            p.rotate(90);
            local = QRect(kPadX, 0, inner.height() - 2 * kPadX, inner.width());
        } else if (f.textOrient == TextOrient::Up) {
            p.translate(inner.bottomLeft() + QPoint(0, 1));
            p.rotate(-90);
            local = QRect(kPadX, 0, inner.height() - 2 * kPadX, inner.width());
        } else { // upside down
            // Half a turn around the bottom right corner: both axes run backwards but keep their
            // lengths, so width and height are not swapped.
            p.translate(inner.bottomRight() + QPoint(1, 1));
            p.rotate(180);
            local = QRect(kPadX, 0, inner.width() - 2 * kPadX, inner.height());
        }
        p.drawText(local, flags, text);
        p.restore();
        return;
    }
    default: break;
    }
    const QFontMetrics fm = p.fontMetrics();
    // a number or date too wide for its cell would read as another one: it shows as "###"
    if (!header) text = fitValueText(s, col, row, text, fm, textRect, inner);
    if (f.ellipses && !(flags & Qt::TextWordWrap)) text = fm.elidedText(text, Qt::ElideRight, textRect.width());
    // lines taller than their cell start at its top and show whole, whatever the alignment:
    // centred, the first and last lines would be cut away
    if ((flags & Qt::TextWordWrap) || text.contains(QLatin1Char('\n'))) {
        if (fm.boundingRect(textRect, flags, text).height() > textRect.height()) {
            flags = (flags & ~int(Qt::AlignVertical_Mask)) | Qt::AlignTop;
            // The clip ends after the last line that fits whole. With 40 pixels of height and a
            // line spacing of 17, two lines show in 34 pixels and the third is hidden rather than
            // cut in half. If not even one line fits, the clip is the cell itself, so the top of
            // the first line still shows.
            const int whole = textRect.height() / std::max(1, fm.lineSpacing());
            p.save();
            p.setClipRect(whole >= 1 ? QRect(textRect.left() - kPadX, textRect.top(), textRect.width() + 2 * kPadX,
                                             whole * fm.lineSpacing())
                                     : inner,
                          Qt::IntersectClip);
            p.drawText(textRect, flags, text);
            p.restore();
            return;
        }
    }
    // a text larger than its cell is cut at the cell's edge
    const bool fits = !(flags & Qt::TextWordWrap) && !text.contains(QLatin1Char('\n')) &&
                      fm.height() <= inner.height() && fm.horizontalAdvance(text) <= textRect.width();
    if (fits) {
        p.drawText(textRect, flags, text);
        return;
    }
    p.save();
    if (spill.isValid()) {
        // flowing over the empty neighbours: the text keeps its place by its alignment
        const int w = fm.horizontalAdvance(text);
        // The rectangle grows on the side away from the alignment, so the text does not shift.
        // Right edge 159 and width 100 give a left edge of 60. A centred text gets the same extra
        // on both sides, which keeps the middle in place. The minimum and maximum prevent the
        // rectangle from shrinking.
        if (flags & Qt::AlignRight) textRect.setLeft(std::min(textRect.left(), textRect.right() + 1 - w));
        else if (flags & Qt::AlignHCenter) textRect.adjust(-w, 0, w, 0);
        else textRect.setRight(std::max(textRect.right(), textRect.left() + w - 1));
        // Intersecting, rather than replacing, keeps the pane's clip in force, so a flowing text
        // cannot run into the headers or another pane.
        p.setClipRect(spill, Qt::IntersectClip);
    } else {
        p.setClipRect(inner, Qt::IntersectClip);
    }
    p.drawText(textRect, flags, text);
    p.restore();
}

// Draws one header cell or header span: face, raised edge, separating lines, then the content
// through paintContent with its header flag set. It sets no clip for r itself; the callers clip to
// their part of the headers.
void GridView::paintHeaderCell(QPainter &p, const QRect &r, int col, int row, const QString &autoText) const {
    const Sheet &s = shown();
    const Format &f = s.format(col, row);
    const QPalette &pal = palette();
    // a static-text header shows the header face, not a background colour of its own
    QColor back = f.cellType == CellTypeStaticText ? toQColor(kColorButtonFace, pal) : toQColor(f.backColor, pal);
    // the headers of the active cell's column and row stand out a little
    const bool active = (row == 0 || row == kHeader2) ? (col >= 1 && col == s.activeCol) : (col == 0 && row >= 1 && row == s.activeRow);
    // The corner cells are not darkened, since the test asks for a column or row of at least 1.
    if (active) back = back.darker(115);
    p.fillRect(r, back);
    if (s.look.appearance != Appearance::Flat) {
        p.setPen(pal.color(QPalette::Light));
        p.drawLine(r.left(), r.top(), r.right() - 1, r.top());
        p.drawLine(r.left(), r.top(), r.left(), r.bottom() - 1);
    }
    p.setPen(pal.color(QPalette::Mid));
    p.drawLine(r.right(), r.top(), r.right(), r.bottom());
    p.drawLine(r.left(), r.bottom(), r.right(), r.bottom());
    // One pixel goes on every side, as the light edge takes the left and top and the separating
    // lines the right and bottom.
    const QRect inner = r.adjusted(1, 1, -1, -1);
    if (inner.width() <= 0 || inner.height() <= 0) return;
    const bool hasText = s.kind(col, row) != ContentKind::Empty;
    // A header with content, or one showing a picture, gets no automatic label; the empty string
    // makes paintContent use the cell's own text.
    const QString label = (hasText || f.cellType == CellTypePicture) ? QString() : autoText;
    paintContent(p, inner, col, row, f, toQColor(f.foreColor, pal), true, label);
}

void GridView::paintColHeaders(QPainter &p, const Geometry &g, const Axis &xa) const {
    const Sheet &s = shown();
    const SheetLayout &l = lay();
    const std::vector<int> cols = shownLines(l.cols, xa);
    p.save();
    // The clip spans the pane's width over both header rows, so a header partly scrolled away does
    // not cover the frozen ones.
    p.setClipRect(QRect(QPoint(xa.clip0, g.area.top()), QPoint(xa.clip1 - 1, g.area.top() + g.hdrH - 1)));
    for (int which = 0; which < 2; ++which) {
        const int row = which == 0 ? 0 : kHeader2, h = rowHeaderPx(which);
        if (h <= 0) continue;
        const int y = g.area.top() + (which == 0 ? 0 : g.hdr1H);
        // The list starts afresh for each header row.
        std::vector<const Span *> drawn;
        for (int c : cols) {
            int c0 = c, n = 1;
            if (const Span *sp = s.spanAt(c, row)) {
                if (std::find(drawn.begin(), drawn.end(), sp) != drawn.end()) continue;
                drawn.push_back(sp);
                c0 = sp->col;
                n = sp->ncols;
            }
            // A span is placed from its first column even if that one is scrolled out of the pane,
            // and takes its label from it. Only the first header row gets automatic labels.
            const int x = int(xa.base + l.cols.offset(c0));
            const int w = int(l.cols.offset(c0 + n) - l.cols.offset(c0));
            paintHeaderCell(p, QRect(x, y, w, h), c0, row, which == 0 ? autoLabel(s.look.colHeaderDisplay, c0) : QString());
        }
    }
    p.restore();
}

// Works like paintColHeaders turned on its side, with a single header column; a span's height
// comes from row offsets, so hidden rows inside it take no room.
void GridView::paintRowHeaders(QPainter &p, const Geometry &g, const Axis &ya) const {
    const Sheet &s = shown();
    const SheetLayout &l = lay();
    const std::vector<int> rows = shownLines(l.rows, ya);
    p.save();
    p.setClipRect(QRect(QPoint(g.area.left(), ya.clip0), QPoint(g.area.left() + g.hdrW - 1, ya.clip1 - 1)));
    std::vector<const Span *> drawn;
    for (int r : rows) {
        int r0 = r, n = 1;
        if (const Span *sp = s.spanAt(0, r)) {
            if (std::find(drawn.begin(), drawn.end(), sp) != drawn.end()) continue;
            drawn.push_back(sp);
            r0 = sp->row;
            n = sp->nrows;
        }
        const int y = int(ya.base + l.rows.offset(r0));
        const int h = int(l.rows.offset(r0 + n) - l.rows.offset(r0));
        paintHeaderCell(p, QRect(g.area.left(), y, g.hdrW, h), 0, r0, autoLabel(s.look.rowHeaderDisplay, r0));
    }
    p.restore();
}

// hdrH is the height of both header rows together and hdr1H that of the first, so the second
// corner cell gets the difference and is left out when that is zero.
void GridView::paintCorner(QPainter &p, const Geometry &g) const {
    if (g.hdrW <= 0 || g.hdrH <= 0) return;
    p.save();
    p.setClipRect(QRect(g.area.left(), g.area.top(), g.hdrW, g.hdrH));
    if (g.hdr1H > 0) paintHeaderCell(p, QRect(g.area.left(), g.area.top(), g.hdrW, g.hdr1H), 0, 0, QString());
    if (g.hdrH > g.hdr1H)
        paintHeaderCell(p, QRect(g.area.left(), g.area.top() + g.hdr1H, g.hdrW, g.hdrH - g.hdr1H), 0, kHeader2, QString());
    p.restore();
}

// Runs after the pane's contents, which is why the tint must be translucent, and counts on the
// clip the caller has set.
void GridView::paintSelection(QPainter &p, const Axis &xa, const Axis &ya) const {
    const Sheet &s = shown();
    if (s.selection.empty()) return;
    const SheetLayout &l = lay();
    QColor tint = palette().color(QPalette::Highlight);
    tint.setAlpha(60);
    for (const Block &b : s.selection) {
        // A negative column stands for all columns and a negative row for all rows; col2 and row2
        // are then not read.
        const int c1 = b.col < 0 ? 1 : b.col, c2 = b.col < 0 ? s.maxCols() : b.col2;
        const int r1 = b.row < 0 ? 1 : b.row, r2 = b.row < 0 ? s.maxRows() : b.row2;
        // Whole-line blocks can be far larger than the screen, so each edge is limited to one
        // pixel outside the pane before it is narrowed to int. A block that misses the pane ends
        // up with x2 <= x1 or y2 <= y1 and is skipped.
        const qint64 x1 = std::max<qint64>(xa.clip0 - 1, xa.base + l.cols.offset(c1));
        const qint64 x2 = std::min<qint64>(xa.clip1 + 1, xa.base + l.cols.offset(c2 + 1));
        const qint64 y1 = std::max<qint64>(ya.clip0 - 1, ya.base + l.rows.offset(r1));
        const qint64 y2 = std::min<qint64>(ya.clip1 + 1, ya.base + l.rows.offset(r2 + 1));
        if (x2 <= x1 || y2 <= y1) continue;
        p.fillRect(QRect(int(x1), int(y1), int(x2 - x1), int(y2 - y1)), tint);
    }
}

} // namespace grid
