// Page drawing. Passes over the page's cells in the order the sheet's back-colour style asks:
// grid lines under or over the back colours, then the contents, then cell borders, then the
// sheet's outline. Geometry comes from the Layout in points and is scaled to the target rect.
#include "grid/PrintPainter.h"
#include "grid/DisplayText.h"
#include "grid/FontFaces.h"

#include <QFontMetricsF>
#include <QImage>
#include <QPaintDevice>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <array>
#include <cmath>
#include <deque>

namespace grid::print {

namespace {

// Classic desktop values of the system colours, by index.
constexpr QRgb kSystemColors[] = {
    0xC8C8C8, 0x000000, 0x99B4D1, 0xBFCDDB, 0xF0F0F0, 0xFFFFFF, 0x646464, 0x000000, 0x000000, 0x000000,
    0xB4B4B4, 0xF4F7FC, 0xABABAB, 0x0078D7, 0xFFFFFF, 0xF0F0F0, 0xA0A0A0, 0x6D6D6D, 0x000000, 0x000000,
    0xFFFFFF, 0x696969, 0xE3E3E3, 0x000000, 0xFFFFE1, 0xB5B5B5, 0x0066CC, 0xB9D1EA, 0xD7E4F2, 0x3399FF,
    0xF0F0F0,
};

// Resolves a colour through paperColor and, for a print without colour, turns it into grey with
// qGray's weights (11 red, 16 green, 5 blue, over 32). Pure red 255,0,0 becomes 2805 / 32 = 87 in
// each channel, and a colour that is already grey keeps its value.
QColor shown(Color c, bool color) {
    QColor q = paperColor(c);
    if (!color) {
        const int g = qGray(q.rgb());
        q = QColor(g, g, g);
    }
    return q;
}

// One column or row as placed on this page. `pos` already includes the target rect's origin and
// `size` already includes the table's scale, so later passes use both as they are, with no further
// conversion.
struct PageLine {
    int index; // line number (0 or kHeader2 for headers)
    double pos, size; // device units
};

QFont makeFont(const QString &name, double size, bool bold, bool italic, bool underline, bool strike) {
    QFont f(drawnFamily(name));
    // QFont refuses point sizes of zero or less and would keep its default size, so a very small
    // scale is held at a quarter point instead.
    f.setPointSizeF(std::max(size, 0.25));
    f.setBold(bold);
    f.setItalic(italic);
    f.setUnderline(underline);
    f.setStrikeOut(strike);
    // Without hinting, glyph advances stay close to proportional to the font size, so a text takes
    // nearly the same share of its cell on a coarse screen as on a fine printer.
    f.setHintingPreference(QFont::PreferNoHinting);
    return f;
}

// Picks width and dash pattern by style; styles not listed print as a solid 0.75 point line. `pt`
// is the number of device units in a point: Medium at 600 dpi is 1.5 * 8.33 = 12.5 units. `pixel`
// is the lower bound, so a thin line still shows when the page is drawn small.
QPen borderPen(const BorderLine &b, double pt, double pixel, bool color) {
    double w = 0.75;
    Qt::PenStyle st = Qt::SolidLine;
    switch (b.style) {
    case LineStyle::Dash: st = Qt::DashLine; break;
    case LineStyle::Dot: st = Qt::DotLine; break;
    case LineStyle::DashDot: st = Qt::DashDotLine; break;
    case LineStyle::DashDotDot: st = Qt::DashDotDotLine; break;
    case LineStyle::Medium: w = 1.5; break;
    case LineStyle::Thick: w = 2.25; break;
    case LineStyle::MediumDash: w = 1.5; st = Qt::DashLine; break;
    case LineStyle::MediumDot: w = 1.5; st = Qt::DotLine; break;
    case LineStyle::FineSolid: w = 0.35; break;
    case LineStyle::FineDash: w = 0.35; st = Qt::DashLine; break;
    case LineStyle::FineDot: w = 0.35; st = Qt::DotLine; break;
    case LineStyle::FineDashDot: w = 0.35; st = Qt::DashDotLine; break;
    case LineStyle::FineDashDotDot: w = 0.35; st = Qt::DashDotDotLine; break;
    default: break;
    }
    // A Blank border is drawn in white rather than left out. Borders are painted after the grid,
    // so this hides the grid line underneath.
    QPen pen(b.style == LineStyle::Blank ? QColor(Qt::white) : shown(b.color, color), std::max(w * pt, pixel), st);
    // QPen's default square cap would carry each line half its width past its end points, and
    // thick borders would stick out at the cell corners.
    pen.setCapStyle(Qt::FlatCap);
    return pen;
}

// Fits the picture into `r` keeping its proportions, enlarging as well as shrinking: 200 x 100
// pixels in a 50 x 50 rect become 50 x 25, and centring moves them down by 12.5. Alignments other
// than those tested leave it at the left or top. Data that does not decode draws nothing.
void drawImage(QPainter &p, const QRectF &r, const Picture &pic, HAlign hAlign, VAlign vAlign) {
    QImage img;
    if (pic.isNull() || !img.loadFromData(pic.data) || img.isNull()) return;
    QSizeF s = img.size().toSizeF();
    s.scale(r.size(), Qt::KeepAspectRatio);
    double x = r.x(), y = r.y();
    if (hAlign == HAlign::Right) x = r.right() - s.width();
    else if (hAlign == HAlign::Center) x = r.x() + (r.width() - s.width()) / 2;
    if (vAlign == VAlign::Bottom) y = r.bottom() - s.height();
    else if (vAlign == VAlign::Center) y = r.y() + (r.height() - s.height()) / 2;
    p.drawImage(QRectF(QPointF(x, y), s), img);
}

// state is the cell's text: "1" ticked, "2" the third state, anything else clear.
void drawCheckBox(QPainter &p, const QRectF &r, const Format &f, const QString &state, const CellLook &look, QFont font,
                  const QColor &fore) {
    // The box is 9 units wide and shrinks to leave one unit free on each side of a small cell: a
    // cell 8 units high gets a box of 6. When no room is left, nothing is drawn, the caption
    // included.
    const double side = std::min({9.0 * look.unit, r.height() - 2 * look.unit, r.width() - 2 * look.unit});
    if (side <= 0) return;
    const double pad = 1.5 * look.unit;
    // Centring applies only to a box without a caption. With one, the box stays at an edge so that
    // the rest of the cell is free for the text.
    const bool center = f.checkCenter && f.checkText.isEmpty();
    const bool boxRight = f.checkTextAlign == 1;
    double x = center ? r.center().x() - side / 2 : boxRight ? r.right() - pad - side : r.x() + pad;
    const QRectF box(x, r.center().y() - side / 2, side, side);
    p.setPen(QPen(fore, std::max(0.75 * look.unit, look.pixel)));
    p.setBrush(Qt::NoBrush);
    p.drawRect(box);
    if (state == QLatin1String("1") || state == QLatin1String("2")) {
        QPainterPath tick;
        tick.moveTo(box.x() + side * 0.2, box.y() + side * 0.5);
        tick.lineTo(box.x() + side * 0.42, box.y() + side * 0.75);
        tick.lineTo(box.x() + side * 0.8, box.y() + side * 0.25);
        p.setPen(QPen(state == QLatin1String("2") ? QColor(Qt::gray) : fore, std::max(1.5 * look.unit, look.pixel)));
        p.drawPath(tick);
    }
    if (!f.checkText.isEmpty()) {
        p.setFont(font);
        p.setPen(fore);
        // The caption gets what the box leaves, with one pad at the cell edge and one beside the
        // box; that is why the width loses two pads.
        const QRectF tr = boxRight ? QRectF(r.x() + pad, r.y(), box.x() - r.x() - 2 * pad, r.height())
                                   : QRectF(box.right() + pad, r.y(), r.right() - box.right() - 2 * pad, r.height());
        p.drawText(tr, int(Qt::AlignVCenter) | (boxRight ? Qt::AlignRight : Qt::AlignLeft), f.checkText);
    }
}

QFont cellFont(const Format &f, const CellLook &look) {
    return makeFont(f.fontName, f.fontSize * look.fontFactor, f.fontBold, f.fontItalic, f.fontUnderline, f.fontStrikethru);
}

// The fonts of one page and their metrics on the painter's device: a page holds a few fonts in
// many cells, and making a font and its metrics again for every cell costs more than drawing it.
class PageFonts {
public:
    // The device is borrowed and must outlive this object. It has to be the one the painter draws
    // on, since the metrics are computed for its resolution and are compared with cell sizes in
    // its units.
    explicit PageFonts(const QPaintDevice *device) : device_(device) {}
    // The name, size and four style flags are the lookup key used by cell(). `spare` is computed
    // from `metrics` by its default initializer, so `metrics` must stay declared before it.
    struct Entry {
        QString name;
        double size;
        bool bold, italic, underline, strike;
        QFont font;
        QFontMetricsF metrics;
        double spare = metrics.averageCharWidth();
        std::array<float, 256> letters = filled(-1); // each Latin-1 letter's advance alone, once asked

        // A one-line text's width as its letters' own advances add up: never less than the text
        // set whole save for a pair kerned wider, which is rare and slight (`spare` covers it).
        // -1 for a text with letters past Latin-1, which may join or combine.
        double letterSum(const QString &text) {
            double sum = 0;
            for (const QChar ch : text) {
                const char16_t u = ch.unicode();
                // Control characters such as tabs and line breaks also give -1, because their
                // effect on a line is not the advance of a glyph. The caller then measures the
                // text whole.
                if (u < 32 || u >= letters.size()) return -1;
                float &a = letters[u];
                // A negative entry means the letter has not been measured yet. Each letter is
                // measured once per font, so later texts in the same font mostly just add up
                // stored numbers.
                if (a < 0) a = float(metrics.horizontalAdvance(ch));
                sum += a;
            }
            return sum;
        }
    };
    // Finds the entry by comparing the key fields one after another, or adds it. Sizes may be
    // compared exactly because equal formats under one look go through the same multiplication.
    // Colour and alignment are not part of the key, so cells differing only in those share a font.
    // The returned reference stays valid when further fonts are added, since a deque's push_back
    // moves no elements.
    Entry &cell(const Format &f, const CellLook &look) {
        const double size = f.fontSize * look.fontFactor;
        for (Entry &e : fonts_)
            if (e.size == size && e.bold == f.fontBold && e.italic == f.fontItalic && e.underline == f.fontUnderline &&
                e.strike == f.fontStrikethru && e.name == f.fontName)
                return e;
        QFont font = cellFont(f, look);
        QFontMetricsF metrics(font, device_);
        fonts_.push_back({f.fontName, size, f.fontBold, f.fontItalic, f.fontUnderline, f.fontStrikethru, font, metrics});
        return fonts_.back();
    }

private:
    // An initializer such as {-1} would set only the first element and leave the others at 0,
    // which letterSum would take for letters already measured with no width.
    static std::array<float, 256> filled(float v) {
        std::array<float, 256> a;
        a.fill(v);
        return a;
    }
    const QPaintDevice *device_;
    std::deque<Entry> fonts_; // entries stay where they are while more are added
};

void paintCellWith(QPainter &p, const QRectF &rect, const Sheet &sheet, int col, int row, const QString &cellText,
                   const CellLook &look, const QRectF &spill, PageFonts &fonts);

// The pad on each side of a text. The flow pass in paintPage adds it twice to a text's width and
// paintCellWith takes it off the cell; both must use the same value, or a text judged to fit would
// still be cut.
double cellPad(const CellLook &look) { return 1.5 * look.unit; }

} // namespace

// A value with the top bit set is an index into the system colours, in its low byte: 0x8000000D is
// entry 13, 0x0078D7. Indexes past the table give black. Any other value holds red in the lowest
// byte, then green, then blue, so 0x0000FF is pure red.
QColor paperColor(Color c) {
    if (c & 0x80000000u) {
        const std::size_t i = c & 0xFFu;
        return QColor(i < std::size(kSystemColors) ? kSystemColors[i] : 0x000000);
    }
    return QColor(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF));
}

// Paints a single cell with a font cache that lives for this call only. paintPage calls
// paintCellWith directly instead, to share one cache between all cells of the page.
void paintCell(QPainter &p, const QRectF &rect, const Sheet &sheet, int col, int row, const QString &cellText,
               const CellLook &look, const QRectF &spill) {
    PageFonts fonts(p.device());
    paintCellWith(p, rect, sheet, col, row, cellText, look, spill, fonts);
}

namespace {

// Draws a cell's contents only; back colour, grid and borders belong to paintPage. The cases are
// tried in order: check box, button, picture, then text. Header cells never take the check box or
// button path, whatever their format says. An invalid `spill` means the text must stay inside
// `rect`.
void paintCellWith(QPainter &p, const QRectF &rect, const Sheet &sheet, int col, int row, const QString &cellText,
                   const CellLook &look, const QRectF &spill, PageFonts &fonts) {
    const Format &f = sheet.format(col, row);
    const double pad = cellPad(look);
    PageFonts::Entry &face = fonts.cell(f, look);
    const QFont &font = face.font;
    QColor fore = shown(f.foreColor, look.color);
    const bool header = col == 0 || row == 0 || row == kHeader2;
    if (!header && f.cellType == CellTypeCheckBox) {
        // drawCheckBox compares the state with "1" and "2", so it is given the sheet's own text
        // and not `cellText`, which the caller prepared for display.
        drawCheckBox(p, rect, f, sheet.text(col, row), look, font, fore);
        return;
    }
    const CellExtra *extra = sheet.extra(col, row);
    if (!header && f.cellType == CellTypeButton) {
        const QRectF b = rect.adjusted(look.unit, look.unit, -look.unit, -look.unit);
        p.fillRect(b, shown(f.buttonColor, look.color));
        p.setPen(QPen(QColor(0xA0, 0xA0, 0xA0), std::max(0.75 * look.unit, look.pixel)));
        p.setBrush(Qt::NoBrush);
        p.drawRect(b);
        if (extra) drawImage(p, b.adjusted(pad, pad, -pad, -pad), extra->buttonPicture, HAlign::Center, VAlign::Center);
        if (!cellText.isEmpty()) {
            p.setFont(font);
            p.setPen(shown(f.buttonTextColor, look.color));
            // The button's picture is centred, so with alignment 0 the caption moves to the bottom
            // when there is a picture. Alignment 1 puts it at the top, 2 at the left and 3 at the
            // right, the last two centred vertically.
            const int v = f.buttonAlign == 1 ? Qt::AlignTop : f.buttonAlign == 0 && extra && !extra->buttonPicture.isNull()
                                                                  ? Qt::AlignBottom
                                                                  : Qt::AlignVCenter;
            const int h = f.buttonAlign == 2 ? Qt::AlignLeft : f.buttonAlign == 3 ? Qt::AlignRight : Qt::AlignHCenter;
            p.drawText(b.adjusted(pad, 0, -pad, 0), v | h, cellText);
        }
        return;
    }
    // A picture cell that has no extra data falls through and is treated as text.
    if (f.cellType == CellTypePicture && extra) {
        drawImage(p, rect.adjusted(look.unit, look.unit, -look.unit, -look.unit), extra->picture, f.hAlign, f.vAlign);
        return;
    }
    if (cellText.isEmpty()) return;
    QString text = cellText;
    if (f.negRed && sheet.kind(col, row) == ContentKind::Number && sheet.number(col, row) < 0) fore = Qt::red;
    // The red set just above has not been through shown(), so the grey conversion is repeated
    // here. It does no harm to a colour already converted, because qGray of a grey returns the
    // same value.
    if (!look.color) {
        const int g = qGray(fore.rgb());
        fore = QColor(g, g, g);
    }

    int flags = int(cellAlignment(f));
    const bool wrap = f.wordWrap || f.editMultiLine;
    if (wrap) flags |= Qt::TextWordWrap;

    p.setFont(font);
    p.setPen(fore);
    QRectF r = rect.adjusted(pad, 0.5 * look.unit, -pad, -0.5 * look.unit);
    const TextOrient orient = f.textOrient;
    if (orient == TextOrient::VerticalLeftToRight || orient == TextOrient::VerticalRightToLeft) { // letters stacked
        // Puts every letter on its own line: "AB1" becomes "A\nB\n1". Word wrap is switched off
        // since the breaks are already in place, and the line breaks make the text take the
        // multi-line path further down.
        QString stacked;
        for (qsizetype i = 0; i < text.size(); ++i) {
            if (i) stacked += QLatin1Char('\n');
            stacked += text[i];
        }
        text = stacked;
        flags &= ~int(Qt::TextWordWrap);
    } else if (orient != TextOrient::Horizontal) {
        // Turns the painter about the centre of the cell and draws in a rect centred on the new
        // origin. For quarter turns width and height change places: a text area of 100 x 20
        // becomes (-10, -50, 20, 100). The restore is needed before returning, or the following
        // cells would be drawn turned.
        p.save();
        p.translate(r.center());
        p.rotate(orient == TextOrient::Down ? 90 : orient == TextOrient::Up ? -90 : 180);
        r = orient == TextOrient::Inverted ? QRectF(-r.width() / 2, -r.height() / 2, r.width(), r.height())
                        : QRectF(-r.height() / 2, -r.width() / 2, r.height(), r.width());
        p.drawText(r, flags, text);
        p.restore();
        return;
    }
    const QFontMetricsF &fm = face.metrics;
    const bool lines = text.contains(QLatin1Char('\n'));
    // A left-aligned line starts where its cell does, so its width only tells whether it fits:
    // when its letters' own advances leave room to spare, it does, and it is not measured.
    // Otherwise it is measured once: the width decides the "###" fill, the cut and where it goes.
    const bool fromLeft = !(flags & (Qt::AlignRight | Qt::AlignHCenter));
    bool fits = false;
    if (fromLeft && !wrap && !lines) {
        // The negative result of letterSum must be ruled out first, or it would pass as a very
        // short text. With letters adding up to 40 and a spare of 5, a text area of 45 or more
        // counts as fitting.
        const double sum = face.letterSum(text);
        fits = sum >= 0 && sum + face.spare <= r.width();
    }
    // -1 stands for "not measured". It is harmless below because `fits` is set only for
    // left-aligned text, whose position does not depend on the width.
    double w = fits ? -1 : fm.horizontalAdvance(text);
    // a number or date too wide for its cell would read as another one: it prints as "###"; it
    // may take the cell less the half of the half-point grid lines that falls within it
    if (!fits && !header && w > r.width()) {
        text = fitValueText(sheet, col, row, text, fm, r, rect.adjusted(0.25 * look.unit, 0, -0.25 * look.unit, 0));
        // The text may have been replaced, and the tests and placement below need the width of
        // what is really drawn.
        w = fm.horizontalAdvance(text);
    }
    if (!fits && f.ellipses && !wrap && !lines && w > r.width()) {
        // Cutting happens after the number check, so a number is never shown with only its first
        // digits and an ellipsis by this step while it is still too wide. The shortened text
        // normally fits and then no longer flows over its neighbours.
        text = fm.elidedText(text, Qt::ElideRight, r.width());
        w = fm.horizontalAdvance(text);
    }
    // lines taller than their cell start at its top and print whole, whatever the alignment
    if ((wrap || lines) && fm.boundingRect(r, flags, text).height() > r.height()) {
        flags = (flags & ~int(Qt::AlignVertical_Mask)) | Qt::AlignTop;
        // Counts the lines that fit completely, so the clip falls between two lines and not
        // through one: a height of 25 with a line spacing of 10 gives 2 lines and a clip 20 high.
        // If not even one fits, the clip is the whole cell and part of the first line shows.
        const int whole = int(r.height() / std::max(fm.lineSpacing(), 1e-6));
        p.save();
        p.setClipRect(whole >= 1 ? QRectF(rect.x(), r.y(), rect.width(), whole * fm.lineSpacing()) : rect,
                      Qt::IntersectClip);
        p.drawText(r, flags, text);
        p.restore();
        return;
    }
    // A text larger than its cell is cut at the cell's edge, or at the edge of the empty
    // neighbours it flows over, as on the screen.
    if (!wrap && !lines && fm.height() <= r.height() && (fits || w <= r.width())) {
        // One line that fits: placed here as the aligned drawText would place it, without
        // laying the text out a second time. A trailing space is not measured by that
        // layout, so such a text takes the general way.
        if (text.isEmpty() || !text.back().isSpace()) {
            const double x = flags & Qt::AlignRight     ? r.right() - w
                             : flags & Qt::AlignHCenter ? r.x() + (r.width() - w) / 2
                                                        : r.x();
            // `top` is the upper edge of the line, while drawText at a point expects the baseline,
            // hence the ascent added below. Centred in a height of 20, a font 12 high with an
            // ascent of 9 has its top at 4 and its baseline at 13.
            const double top = flags & Qt::AlignBottom    ? r.bottom() - fm.height()
                               : flags & Qt::AlignVCenter ? r.y() + (r.height() - fm.height()) / 2
                                                          : r.y();
            p.drawText(QPointF(x, top + fm.ascent()), text);
        } else {
            p.drawText(r, flags, text);
        }
        return;
    }
    // A left-aligned text that fits in width but is taller than its cell arrives here unmeasured.
    // The widening below needs its real width.
    if (w < 0)
        w = fm.horizontalAdvance(text);
    p.save();
    // The text rect grows to the text's width on the side it may flow to, so its anchor does not
    // move: left-aligned from 10 to 50 with a width of 70, the right edge goes to 80;
    // right-aligned, the left edge goes to -20. Growing by the same amount on both sides keeps a
    // centred text centred. The clip then limits it to the cells it may cover.
    if (spill.isValid()) {
        if (flags & Qt::AlignRight) r.setLeft(std::min(r.left(), r.right() - w));
        else if (flags & Qt::AlignHCenter) r.adjust(-w, 0, w, 0);
        else r.setRight(std::max(r.right(), r.left() + w));
        p.setClipRect(spill, Qt::IntersectClip);
    } else {
        // The clip is the full cell, not the padded text rect, so a text that is cut runs up to
        // the cell's edge.
        p.setClipRect(rect, Qt::IntersectClip);
    }
    p.drawText(r, flags, text);
    p.restore();
}

} // namespace

// `L` must come from paginating this same sheet, since its bands and line numbers are used as
// indexes here. An index outside the printed pages draws nothing. After the header and footer,
// every pass works from the two lists `cols` and `rows`, so cells, lines and spans share the same
// edges. The painter's state is saved and put back, so pages can follow each other on one painter.
void paintPage(QPainter &p, const QRectF &paperRect, const Sheet &sheet, const Layout &L, int pageIndex,
               const QDateTime &when) {
    if (pageIndex < 0 || pageIndex >= L.pageCount()) return;
    const Page &page = L.pages[std::size_t(pageIndex)];
    const PageGeometry g = L.geometry(pageIndex);
    const PrintSettings &ps = sheet.print;
    // Taken from the width alone and used in both directions. A4, 595 points wide, on a rect of
    // 4958 units gives about 8.33, which is 600 / 72.
    const double k = paperRect.width() / L.paper.width(); // device units per point of paper
    const double dpi = p.device() ? p.device()->logicalDpiY() : 72;
    // Qt enlarges point sizes by the device's dpi / 72 on its own, so that factor is taken out
    // here. At 600 dpi with k = 8.33 the result is 1; on a 96 dpi device with k = 1 it is 0.75.
    const double fontK = k * 72.0 / dpi;
    // One unit of the device in the painter's, the thinnest line drawn: the preview draws its
    // pages as on paper, scaled down to the screen.
    const double pixel = 1 / std::sqrt(std::max(std::abs(p.worldTransform().determinant()), 1e-12));
    auto X = [&](double x) { return paperRect.x() + x * k; };
    auto Y = [&](double y) { return paperRect.y() + y * k; };

    p.save();
    p.setRenderHint(QPainter::TextAntialiasing, true);

    // Header and footer.
    const PageFields fields{page.number, L.totalPages, when};
    // Each part is handled in two rounds: all its runs are measured first, because a centred or
    // right-aligned part can only start once its total width is known. Centred on 300 with a width
    // of 80, it starts at 260. Fonts use fontK without the table's scale, so shrinking the table
    // leaves header and footer text at its own size.
    auto drawFurniture = [&](const HeaderText &t, const QRectF &area) {
        double top = area.y();
        for (const HeaderLine &line : t.lines) {
            const double base = Y(top + line.ascent);
            for (const HeaderPart &part : line.parts) {
                struct Piece {
                    QFont font;
                    QString text;
                    double width;
                };
                std::vector<Piece> pieces;
                double width = 0;
                for (const HeaderRun &run : part.runs) {
                    QFont f = makeFont(run.fontName, run.fontSize * fontK, run.bold, run.italic, run.underline, false);
                    QString s = expandRun(run, fields);
                    const double w = QFontMetricsF(f, p.device()).horizontalAdvance(s);
                    width += w;
                    pieces.push_back({f, s, w});
                }
                double x = part.align == 0 ? X(area.x()) : part.align == 1 ? X(area.center().x()) - width / 2
                                                                            : X(area.right()) - width;
                p.setPen(Qt::black);
                for (const Piece &piece : pieces) {
                    p.setFont(piece.font);
                    p.drawText(QPointF(x, base), piece.text);
                    x += piece.width;
                }
            }
            top += line.height;
        }
    };
    drawFurniture(L.header, g.header);
    drawFurniture(L.footer, g.footer);

    // The page's lines, in device units.
    const double ts = L.scale * k;
    // Filled in the order headers, frozen titles, body band. `x` and `y` start at the table's
    // corner, advance with each line, and end as its right and bottom edges.
    std::vector<PageLine> cols, rows;
    double x = X(g.grid.x()), y = Y(g.grid.y());
    if (L.rowHeaders) {
        cols.push_back({0, x, L.rowHeaderWidth * ts});
        x += L.rowHeaderWidth * ts;
    }
    if (L.colHeaders) {
        // Both header rows take their heights from the same sheet rows that paginate added up for
        // the layout's header height. Using other values would push the body away from the place
        // geometry() computed.
        rows.push_back({0, y, rowHeightPoints(sheet.rowHeight(0)) * ts});
        y += rows.back().size;
        if (L.secondHeaderRow) {
            rows.push_back({kHeader2, y, rowHeightPoints(sheet.rowHeight(kHeader2)) * ts});
            y += rows.back().size;
        }
    }
    // Appends the lines from a up to but not including b. `pos` is taken by reference, so the next
    // call continues exactly where this one stopped.
    auto addLines = [&](std::vector<PageLine> &out, const Lines &lines, std::size_t a, std::size_t b, double &pos) {
        for (std::size_t i = a; i < b; ++i) {
            out.push_back({lines.index[i], pos, lines.size(i) * ts});
            pos += lines.size(i) * ts;
        }
    };
    addLines(cols, L.titleCols, 0, L.titleCols.count(), x);
    addLines(rows, L.titleRows, 0, L.titleRows.count(), y);
    const Band &cb = L.colBands[std::size_t(page.colBand)], &rb = L.rowBands[std::size_t(page.rowBand)];
    addLines(cols, L.cols, cb.first, cb.last, x);
    addLines(rows, L.rows, rb.first, rb.last, y);
    // The first line after the headers; frozen title lines count as body from here on. With both
    // header rows printed, the rows start at 2. If there are no such lines, the current end
    // position is used instead.
    const std::size_t bodyCol0 = L.rowHeaders ? 1 : 0;
    const std::size_t bodyRow0 = L.colHeaders ? (L.secondHeaderRow ? 2 : 1) : 0;
    const double bodyX = bodyCol0 < cols.size() ? cols[bodyCol0].pos : x;
    const double bodyY = bodyRow0 < rows.size() ? rows[bodyRow0].pos : y;
    const double right = x, bottom = y;

    // Pads and check boxes use the table's scale through `ts`. The font factor is the same scale
    // with the device's dpi taken out, as for the header fonts.
    const CellLook look{ts, ts * 72.0 / dpi, ps.color, pixel};
    PageFonts fonts(p.device());
    const SheetLook &sl = sheet.look;
    const bool hasSpans = !sheet.spans().empty();
    auto isHeader = [](int c, int r) { return c == 0 || r == 0 || r == kHeader2; };

    // Spans as page rectangles: the span's lines that are on this page.
    struct SpanBox {
        const Span *span;
        QRectF rect;
    };
    std::vector<SpanBox> spanBoxes;
    if (hasSpans) {
        // A span cut by a page or band edge gets a box over its visible part only: columns 2 to 5
        // on a page showing 4 to 8 give a box over 4 and 5. A span without a column or without a
        // row on this page gets none. The boxes point into the sheet's spans, which must not
        // change while the page is painted.
        for (const Span &s : sheet.spans()) {
            bool any = false;
            double x0 = 0, x1 = 0, y0 = 0, y1 = 0;
            for (const PageLine &c : cols)
                if (c.index >= s.col && c.index < s.col + s.ncols) {
                    if (!any || c.pos < x0) x0 = c.pos;
                    x1 = std::max(any ? x1 : 0, c.pos + c.size);
                    any = true;
                }
            if (!any) continue;
            any = false;
            for (const PageLine &r : rows)
                if (r.index >= s.row && r.index < s.row + s.nrows) {
                    if (!any || r.pos < y0) y0 = r.pos;
                    y1 = std::max(any ? y1 : 0, r.pos + r.size);
                    any = true;
                }
            if (any) spanBoxes.push_back({&s, QRectF(x0, y0, x1 - x0, y1 - y0)});
        }
    }
    // Callers draw a span once, at the cell whose position equals the box's corner. That exact
    // comparison works because the corner was copied from the same line positions and not computed
    // again.
    auto spanOf = [&](int c, int r) -> const SpanBox * {
        for (const SpanBox &b : spanBoxes)
            if (b.span->contains(c, r)) return &b;
        return nullptr;
    };

    // Texts flowing over empty neighbours, row by row, within the title columns and within the
    // page's band of columns; a text may flow in from a column of the next or previous band.
    // spills[row line * cols + col line]: where a text of the page may flow; `outside`: texts of
    // cells off the page; gaps[col line]: the rows its left grid line leaves out.
    struct OutsideFlow {
        int col, row;
        QRectF cell, spill;
    };
    // The default rects are invalid, which paintCellWith reads as "no flow"; only cells whose text
    // does flow are filled in.
    std::vector<QRectF> spills(rows.size() * cols.size());
    std::vector<OutsideFlow> outside;
    std::vector<std::vector<std::pair<double, double>>> gaps(cols.size());
    {
        // Titles and band are treated separately because the columns that meet there need not be
        // neighbours in the sheet: with column 1 frozen and a band starting at column 8, a text
        // from column 1 must not run into column 8.
        const std::size_t titles = L.titleCols.count();
        const std::pair<std::size_t, std::size_t> parts[2] = {{bodyCol0, bodyCol0 + titles},
                                                              {bodyCol0 + titles, cols.size()}};
        std::vector<RowCell<double>> strip;
        // In this loop `k` counts row lines and hides the paper factor of the same name; lengths
        // here are scaled with `ts`.
        for (std::size_t k = bodyRow0; k < rows.size(); ++k) {
            const PageLine &r = rows[k];
            for (int part = 0; part < 2; ++part) {
                // plain names, not a structured binding: the lambdas below capture them
                const std::size_t s0 = parts[part].first, s1 = parts[part].second;
                if (s0 >= s1) continue;
                const bool band = part == 1;
                strip.clear();
                // the band's neighbours in the printed columns, each way up to the first filled one
                auto outsideCell = [&](bool before) {
                    const std::size_t from = before ? cb.first : cb.last;
                    for (std::size_t n = 0; n < std::size_t(kOverflowSearch); ++n) {
                        // Stops at the first or last printed column. With the band starting at
                        // position 5, the search backwards visits 4, 3, 2, 1 and 0 and then ends,
                        // unless the search limit comes first.
                        if (before ? from < n + 1 : from + n >= L.cols.count()) return;
                        const std::size_t j = before ? from - 1 - n : from + n;
                        const int c = L.cols.index[j];
                        // Empty cells are passed over. The first filled cell ends the search
                        // whether it flows or not, since it blocks everything behind it.
                        if (overflowFree(sheet, c, r.index)) continue;
                        const Overflow o = overflowOf(sheet, c, r.index);
                        if (o == Overflow::Both || o == (before ? Overflow::Right : Overflow::Left)) {
                            // The position the cell would have if the printed columns went on past
                            // the page's edge, so its text continues here at the point where the
                            // neighbouring page cuts it.
                            const double pos = before ? cols[s0].pos - L.cols.span(j, cb.first) * ts
                                                      : right + L.cols.span(cb.last, j) * ts;
                            strip.push_back({c, pos, L.cols.size(j) * ts, false});
                        }
                        return;
                    }
                };
                // A filled cell at the band's edge blocks any text from beyond it, so the search
                // is made only when that cell is free.
                if (band && overflowFree(sheet, cols[s0].index, r.index)) outsideCell(true);
                // Is 1 when a cell from before the band was put in front, else 0. Strip entry i
                // then stands for column line s0 + i - lead.
                const std::size_t lead = strip.size();
                for (std::size_t i = s0; i < s1; ++i)
                    strip.push_back({cols[i].index, cols[i].pos, cols[i].size, overflowFree(sheet, cols[i].index, r.index)});
                if (band && overflowFree(sheet, cols[s1 - 1].index, r.index)) outsideCell(false);
                const double partL = cols[s0].pos, partR = cols[s1 - 1].pos + cols[s1 - 1].size;
                for (std::size_t i = 0; i < strip.size(); ++i) {
                    if (strip[i].free) continue;
                    const Overflow o = overflowOf(sheet, strip[i].col, r.index);
                    if (o == Overflow::None) continue;
                    if (!overflowCanStart(strip, i, o)) continue; // measure only a text with room to flow
                    const Format &f = sheet.format(strip[i].col, r.index);
                    // The width includes both pads so that it can be compared with the full cell
                    // size.
                    const double w = fonts.cell(f, look).metrics.horizontalAdvance(
                                         displayText(sheet, strip[i].col, r.index)) +
                                     2 * cellPad(look);
                    if (w <= strip[i].size) continue;
                    const auto [a, b] = overflowReach(strip, i, w, o);
                    if (a == b) continue;
                    for (std::size_t m = std::max(a, lead); m < b && m + 1 < lead + (s1 - s0); ++m)
                        gaps[s0 + (m + 1 - lead)].emplace_back(r.pos, r.pos + r.size);
                    // Cut to this part of the page, so a text coming from or going to another band
                    // shows only the stretch that belongs here.
                    const double x0 = std::max(partL, strip[a].pos), x1 = std::min(partR, strip[b].pos + strip[b].size);
                    const QRectF spill(x0, r.pos, x1 - x0, r.size);
                    const QRectF cell(strip[i].pos, r.pos, strip[i].size, r.size);
                    if (i >= lead && i < lead + (s1 - s0)) spills[k * cols.size() + s0 + (i - lead)] = spill;
                    else outside.push_back({strip[i].col, r.index, cell, spill});
                }
            }
        }
    }

    // Alternate row colours replace only the plain window colour of body cells; a cell with a
    // colour of its own keeps it. Odd and even go by the sheet's row number, not the place on the
    // page, so the pattern does not restart on a new page.
    auto backOf = [&](int c, int r, const Format &f) -> Color {
        if (f.backColor == kColorWindow && !isHeader(c, r)) {
            const Color odd = r % 2 ? sl.oddBack : sl.evenBack;
            if (odd != kColorDefault) return odd;
        }
        return f.backColor;
    };
    auto fillBacks = [&] {
        for (const PageLine &r : rows)
            for (const PageLine &c : cols) {
                const bool head = isHeader(c.index, r.index);
                if (head && !ps.shadows) continue;
                QRectF rect(c.pos, r.pos, c.size, r.size);
                if (const SpanBox *sb = hasSpans ? spanOf(c.index, r.index) : nullptr) {
                    const Span &s = *sb->span;
                    const bool first = c.pos == sb->rect.x() && r.pos == sb->rect.y();
                    if (!first) continue;
                    rect = sb->rect;
                    const Color bc = backOf(s.col, s.row, sheet.format(s.col, s.row));
                    // The window colour is not painted, here or for single cells below. The paper
                    // shows through, and so do grid lines drawn before the colours. The colour
                    // comes from the span's first cell even when that cell is on another page.
                    if (bc != kColorWindow) p.fillRect(rect, shown(bc, ps.color));
                    continue;
                }
                const Color bc = backOf(c.index, r.index, sheet.format(c.index, r.index));
                if (bc != kColorWindow) p.fillRect(rect, shown(bc, ps.color));
            }
    };
    const bool lineH = ps.gridLines && sl.gridShowHoriz, lineV = ps.gridLines && sl.gridShowVert;
    // The width follows the paper, not the table's scale, so the grid does not get thinner when
    // the table is shrunk to fit.
    QPen gridPen(shown(sl.gridColor, ps.color), std::max(0.5 * k, pixel), sl.gridSolid ? Qt::SolidLine : Qt::DotLine);
    std::vector<QLineF> gridLines; // drawn in one call: one line at a time costs more than the line
    auto drawGrid = [&](bool horiz, bool vert) {
        gridLines.clear();
        if (vert && lineV)
            for (std::size_t i = bodyCol0; i < cols.size(); ++i) {
                double y0 = bodyY; // the line stops under the texts flowing across it
                // The gaps come from top to bottom because the flow pass went down the rows. A
                // line from 0 to 100 with a gap from 20 to 30 becomes 0 to 20 and 30 to 100.
                // Taking the larger end lets gaps that overlap or repeat pass without drawing
                // backwards.
                for (const auto &[g0, g1] : gaps[i]) {
                    if (g0 > y0) gridLines.emplace_back(QPointF(cols[i].pos, y0), QPointF(cols[i].pos, g0));
                    y0 = std::max(y0, g1);
                }
                if (y0 < bottom) gridLines.emplace_back(QPointF(cols[i].pos, y0), QPointF(cols[i].pos, bottom));
                // Each line drawn is the left edge of its column, so the last column also adds the
                // table's right edge; rows do the same for the bottom.
                if (i + 1 == cols.size()) gridLines.emplace_back(QPointF(right, bodyY), QPointF(right, bottom));
            }
        if (horiz && lineH)
            for (std::size_t i = bodyRow0; i < rows.size(); ++i) {
                gridLines.emplace_back(QPointF(bodyX, rows[i].pos), QPointF(right, rows[i].pos));
                if (i + 1 == rows.size()) gridLines.emplace_back(QPointF(bodyX, bottom), QPointF(right, bottom));
            }
        if (gridLines.empty()) return;
        p.setPen(gridPen);
        p.drawLines(gridLines.data(), int(gridLines.size()));
    };
    using BS = BackColorStyle;
    const BS style = sl.backColorStyle;
    // lines the back colours cover, then the colours, then the lines drawn over them
    drawGrid(style == BS::OverGrid || style == BS::OverHorizontal, style == BS::OverGrid || style == BS::OverVertical);
    fillBacks();
    // The two calls complement each other, so each direction is drawn once. With OverHorizontal
    // the horizontal lines are drawn first and covered by the colours, while the vertical ones
    // come afterwards and stay visible.
    drawGrid(style == BS::UnderGrid || style == BS::OverVertical, style == BS::UnderGrid || style == BS::OverHorizontal);
    // A span is one cell: no grid line crosses it.
    for (const SpanBox &sb : spanBoxes) {
        const Span &s = *sb.span;
        if (isHeader(s.col, s.row)) continue;
        const Color bc = backOf(s.col, s.row, sheet.format(s.col, s.row));
        // Here even the window colour is painted, because the grid lines inside the span must be
        // covered. The rect is drawn in by one pen width on each side so that the lines around the
        // span survive.
        p.fillRect(sb.rect.adjusted(gridPen.widthF(), gridPen.widthF(), -gridPen.widthF(), -gridPen.widthF()),
                   shown(bc, ps.color));
    }

    // Header frames.
    p.setPen(QPen(QColor(0x80, 0x80, 0x80), std::max(0.5 * k, pixel)));
    p.setBrush(Qt::NoBrush);
    std::vector<QRectF> frames;
    for (const PageLine &r : rows)
        for (const PageLine &c : cols) {
            if (!isHeader(c.index, r.index)) continue;
            if (const SpanBox *sb = hasSpans ? spanOf(c.index, r.index) : nullptr) { // one frame round a span
                if (c.pos == sb->rect.x() && r.pos == sb->rect.y()) frames.push_back(sb->rect);
                continue;
            }
            frames.emplace_back(c.pos, r.pos, c.size, r.size);
        }
    if (!frames.empty()) p.drawRects(frames.data(), int(frames.size()));

    // Contents.
    for (std::size_t k = 0; k < rows.size(); ++k)
        for (std::size_t i = 0; i < cols.size(); ++i) {
            const PageLine &r = rows[k], &c = cols[i];
            int cc = c.index, rr = r.index;
            QRectF rect(c.pos, r.pos, c.size, r.size);
            if (const SpanBox *sb = hasSpans ? spanOf(cc, rr) : nullptr) {
                if (c.pos != sb->rect.x() || r.pos != sb->rect.y()) continue;
                // The span's first cell supplies text and format even when it lies on another
                // page, so each page showing part of the span prints the content in its own part.
                cc = sb->span->col;
                rr = sb->span->row;
                rect = sb->rect;
            }
            const QString text = isHeader(cc, rr) ? headerText(sheet, cc, rr) : displayText(sheet, cc, rr);
            paintCellWith(p, rect, sheet, cc, rr, text, look, spills[k * cols.size() + i], fonts);
        }
    // These cells lie beyond the page's band, so `o.cell` may be outside the table. It only fixes
    // where the text starts; the clip to `o.spill` keeps the drawing within the band.
    for (const OutsideFlow &o : outside)
        paintCellWith(p, o.cell, sheet, o.col, o.row, displayText(sheet, o.col, o.row), look, o.spill, fonts);

    // Cell borders.
    for (const PageLine &r : rows)
        for (const PageLine &c : cols) {
            if (isHeader(c.index, r.index)) continue;
            const Format &f = sheet.format(c.index, r.index);
            const QRectF rect(c.pos, r.pos, c.size, r.size);
            // The order must match the format's borders: 0 left, 1 right, 2 top, 3 bottom. On an
            // edge shared by two cells, the cell to the right or below is drawn later and its
            // border ends up on top.
            const QLineF sides[4] = {{rect.topLeft(), rect.bottomLeft()},
                                     {rect.topRight(), rect.bottomRight()},
                                     {rect.topLeft(), rect.topRight()},
                                     {rect.bottomLeft(), rect.bottomRight()}};
            for (int i = 0; i < 4; ++i)
                if (f.borders[std::size_t(i)].style != LineStyle::None) {
                    p.setPen(borderPen(f.borders[std::size_t(i)], k, pixel, ps.color));
                    p.drawLine(sides[i]);
                }
        }

    if (ps.border) {
        p.setPen(QPen(Qt::black, std::max(0.75 * k, pixel)));
        p.setBrush(Qt::NoBrush);
        // The outline starts at the table's corner and so takes in the headers and titles, and it
        // ends where the last lines placed on this page end.
        p.drawRect(QRectF(QPointF(X(g.grid.x()), Y(g.grid.y())), QPointF(right, bottom)));
    }
    p.restore();
}

} // namespace grid::print
