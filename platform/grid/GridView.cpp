// The grid window's geometry, scrolling, sheet tabs and the user's keyboard and mouse: moves
// of the active cell, selection blocks, editing, check boxes, combo lists, button cells,
// resizing, note tips, and the user events in the order the handlers expect them.
#include "grid/GridView.h"
#include "grid/DisplayText.h"
#include "grid/FontFaces.h"
#include "ui/Keys.h"
#include "ui/Colors.h"
#include "grid/Units.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QScrollBar>
#include <QStyle>
#include <QTabBar>
#include <QToolTip>
#include <QWheelEvent>
#include <algorithm>

namespace grid {

using ui::shiftMask;
using ui::toQColor;
using ui::virtualKeyCode;

namespace {

constexpr int kTwipsPerPixel = 15; // mouse positions are reported in twips
constexpr int kResizeGrip = 3;

bool isTextType(int type) {
    return type != CellTypeStaticText && type != CellTypeButton && type != CellTypeComboBox &&
           type != CellTypePicture && type != CellTypeCheckBox;
}

// The characters a cell's settings let the user type.
bool charAllowed(const Format &f, QChar ch) {
    switch (f.cellType) {
    case CellTypeNumber:
    case CellTypeCurrency: return ch.isDigit() || QStringLiteral("-+.,").contains(ch);
    case CellTypeDate: return ch.isDigit() || ch == QLatin1Char(f.dateSeparator) || ch == QLatin1Char('/');
    default: break;
    }
    switch (f.editCharSet) {
    case 1: return ch.isLetter() || ch == QLatin1Char(' ');
    case 2: return ch.isLetterOrNumber() || ch == QLatin1Char(' ');
    case 3: return ch.isDigit();
    default: return true;
    }
}

QChar applyCase(const Format &f, QChar ch) {
    if (f.cellType != CellTypeEdit) return ch;
    if (f.editCharCase == 0) return ch.toLower();
    if (f.editCharCase == 2) return ch.toUpper();
    return ch;
}

// A typed number keeps the "." that the grid's numbers read; a lone "," is the decimal comma.
QString normaliseTyped(const Format &f, QString text) {
    if ((f.cellType == CellTypeNumber || f.cellType == CellTypeCurrency) && !text.contains(QLatin1Char('.')) &&
        text.count(QLatin1Char(',')) == 1)
        text.replace(QLatin1Char(','), QLatin1Char('.'));
    return text;
}

// The character a key gives to KeyPress (ANSI code), 0 for none.
int asciiOf(const QKeyEvent *e) {
    switch (e->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter: return 13;
    case Qt::Key_Escape: return 27;
    case Qt::Key_Backspace: return 8;
    case Qt::Key_Tab:
    case Qt::Key_Backtab: return 0;
    default: break;
    }
    const QString t = e->text();
    if (t.size() != 1) return 0;
    const ushort u = t.at(0).unicode();
    return u < 256 ? int(u) : 0;
}

} // namespace

// ---- construction and model notifications ---------------------------------------------------

GridView::GridView(Spread &spread, QWidget *parent) : QWidget(parent), sp_(spread) {
    setFocusPolicy(Qt::StrongFocus);
    setMouseTracking(true);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFont(QFont(QStringLiteral("Arial"), 9));
    hbar_ = new QScrollBar(Qt::Horizontal, this);
    vbar_ = new QScrollBar(Qt::Vertical, this);
    tabs_ = new QTabBar(this);
    tabs_->setShape(QTabBar::RoundedSouth);
    tabs_->setDrawBase(false);
    tabs_->setExpanding(false);
    tabs_->setFocusPolicy(Qt::NoFocus);
    for (QWidget *w : {static_cast<QWidget *>(hbar_), static_cast<QWidget *>(vbar_)}) w->setFocusPolicy(Qt::NoFocus);

    connect(vbar_, &QScrollBar::valueChanged, this, [this](int v) {
        if (syncing_) return;
        endEdit(true);
        const int fr = std::min(shown().look.rowsFrozen, shown().maxRows());
        int t = v;
        if (lay().rows.size(t) == 0) t = lay().rows.nextShown(t, t >= top_ ? 1 : -1);
        top_ = std::max(fr + 1, t > 0 ? t : top_);
        update();
    });
    connect(hbar_, &QScrollBar::valueChanged, this, [this](int v) {
        if (syncing_) return;
        endEdit(true);
        const int fc = std::min(shown().look.colsFrozen, shown().maxCols());
        int l = v;
        if (lay().cols.size(l) == 0) l = lay().cols.nextShown(l, l >= left_ ? 1 : -1);
        left_ = std::max(fc + 1, l > 0 ? l : left_);
        update();
    });
    connect(tabs_, &QTabBar::currentChanged, this, [this](int index) {
        if (!syncing_ && index >= 0) changeSheet(index + 1);
    });

    connect(&sp_, &Spread::cellsChanged, this, [this](int sheet) { onCellsChanged(sheet); });
    connect(&sp_, &Spread::selectionChanged, this, [this](int sheet) { onCellsChanged(sheet); });
    connect(&sp_, &Spread::activeCellChanged, this, [this](int sheet, int col, int row) {
        if (editing_ && !committing_ && sheet == editSheet_ && (col != editCol_ || row != editRow_)) endEdit(true);
        onCellsChanged(sheet);
    });
    connect(&sp_, &Spread::sheetLayoutChanged, this, [this](int sheet) { onLayoutChanged(sheet); });
    connect(&sp_, &Spread::sheetsChanged, this, [this] { // the scroll position is kept where it still fits
        endEdit(false);
        scrollBySheet_.clear();
        layDirty_ = true;
        rebuildTabs();
        relayout();
        repaintSoon();
    });
    connect(&sp_, &Spread::activeSheetChanged, this, [this](int sheet) {
        if (editing_ && editSheet_ != sheet) endEdit(true);
        auto it = scrollBySheet_.find(sheet);
        left_ = it != scrollBySheet_.end() ? it->second.first : 1;
        top_ = it != scrollBySheet_.end() ? it->second.second : 1;
        layDirty_ = true;
        rebuildTabs();
        relayout();
        repaintSoon();
    });
    connect(&sp_, &Spread::redrawChanged, this, [this](bool on) {
        if (on) {
            relayout();
            update();
        }
    });
    connect(&sp_, &Spread::editModeExitRequested, this, [this] {
        if (editing_) endEdit(true);
        else sp_.noteEditing(false); // a change without typing refused as it began (writeCell)
    });

    rebuildTabs();
    relayout();
}

GridView::~GridView() { delete tip_; } // a top-level window of its own, not a child

const Sheet &GridView::shown() const { return sp_.sheetAt(sp_.ActiveSheet()); }

const SheetLayout &GridView::lay() const {
    if (layDirty_) {
        lay_.build(shown());
        layDirty_ = false;
    }
    return lay_;
}

QFont GridView::fontOf(styles::Id id) const {
    auto it = fonts_.find(id);
    if (it != fonts_.end()) return it->second;
    const Format &f = styles::get(id);
    QFont font(drawnFamily(f.fontName));
    font.setPointSizeF(f.fontSize);
    font.setBold(f.fontBold);
    font.setItalic(f.fontItalic);
    font.setUnderline(f.fontUnderline);
    font.setStrikeOut(f.fontStrikethru);
    return fonts_.emplace(id, font).first->second;
}

void GridView::repaintSoon() {
    if (sp_.ReDraw()) update();
}

void GridView::onCellsChanged(int sheet) {
    if (sheet == shownIndex()) repaintSoon();
}

void GridView::onLayoutChanged(int sheet) {
    if (sheet != shownIndex()) return;
    layDirty_ = true;
    if (isVisible() && sp_.ReDraw()) {
        relayout();
        update();
    }
}

void GridView::rebuildTabs() {
    syncing_ = true;
    while (tabs_->count() > sp_.SheetCount()) tabs_->removeTab(tabs_->count() - 1);
    for (int i = 0; i < sp_.SheetCount(); ++i) {
        const QString name = sp_.sheetAt(i + 1).name;
        if (i < tabs_->count()) tabs_->setTabText(i, name);
        else tabs_->addTab(name);
    }
    tabs_->setCurrentIndex(sp_.ActiveSheet() - 1);
    syncing_ = false;
}

// ---- geometry --------------------------------------------------------------------------------

int GridView::rowHeaderPx(int which) const {
    const Sheet &s = shown();
    if (!s.look.displayColHeaders) return 0;
    if (which == 0) return rowPixels(s.rowHeight(0));
    return s.look.colHeaderRows >= 2 ? rowPixels(s.rowHeight(kHeader2)) : 0;
}

GridView::Geometry GridView::geometry() const {
    Geometry g;
    const Sheet &s = shown();
    const SheetLayout &l = lay();
    g.area = area_;
    g.hdrW = s.look.displayRowHeaders ? colPixels(rowHeaderWidth(s)) : 0;
    g.hdr1H = rowHeaderPx(0);
    g.hdrH = g.hdr1H + rowHeaderPx(1);
    g.frozenCols = std::clamp(s.look.colsFrozen, 0, s.maxCols());
    g.frozenRows = std::clamp(s.look.rowsFrozen, 0, s.maxRows());
    const int x0 = g.area.left() + g.hdrW, y0 = g.area.top() + g.hdrH;
    const int right = g.area.right() + 1, bottom = g.area.bottom() + 1;
    const int fw = int(std::min<qint64>(l.cols.offset(g.frozenCols + 1), right - x0));
    const int fh = int(std::min<qint64>(l.rows.offset(g.frozenRows + 1), bottom - y0));
    g.xs[0] = {x0, 1, g.frozenCols, x0, std::max(x0, x0 + fw)};
    g.xs[1] = {x0 + fw - l.cols.offset(left_), left_, s.maxCols(), g.xs[0].clip1, std::max(g.xs[0].clip1, right)};
    g.ys[0] = {y0, 1, g.frozenRows, y0, std::max(y0, y0 + fh)};
    g.ys[1] = {y0 + fh - l.rows.offset(top_), top_, s.maxRows(), g.ys[0].clip1, std::max(g.ys[0].clip1, bottom)};
    return g;
}

std::vector<int> GridView::shownLines(const LineLayout &lay, const Axis &a) const {
    std::vector<int> out;
    if (a.last < a.first || a.clip1 <= a.clip0) return out;
    int l = lay.lineAt(lay.offset(a.first));
    while (l >= a.first && l <= a.last && a.base + lay.offset(l) < a.clip1) {
        out.push_back(l);
        l = lay.lineAt(lay.offset(l) + lay.size(l));
    }
    return out;
}

void GridView::relayout() {
    const Sheet &s = shown();
    const SheetLayout &l = lay();
    const int fr = std::clamp(s.look.rowsFrozen, 0, s.maxRows()), fc = std::clamp(s.look.colsFrozen, 0, s.maxCols());
    top_ = std::clamp(top_, fr + 1, std::max(fr + 1, s.maxRows()));
    left_ = std::clamp(left_, fc + 1, std::max(fc + 1, s.maxCols()));

    const int ext = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
    const bool wantH = s.look.scrollBars == 1 || s.look.scrollBars == 3, wantV = s.look.scrollBars >= 2;
    const bool tabsShown = sp_.SheetCount() > 1;
    const int hdrW = s.look.displayRowHeaders ? colPixels(rowHeaderWidth(s)) : 0;
    const int hdrH = rowHeaderPx(0) + rowHeaderPx(1);
    bool showH = wantH, showV = wantV;
    for (int pass = 0; pass < 2 && s.look.scrollBarsOnlyWhenNeeded; ++pass) {
        const int w = width() - (showV ? ext : 0) - hdrW;
        const int h = height() - (tabsShown ? std::max(ext, tabs_->sizeHint().height()) : showH ? ext : 0) - hdrH;
        showV = wantV && (l.rows.total() > h || top_ > fr + 1);
        showH = wantH && (l.cols.total() > w || left_ > fc + 1);
    }
    const int band = tabsShown ? std::max(ext, tabs_->sizeHint().height()) : showH ? ext : 0;
    area_ = QRect(0, 0, std::max(0, width() - (showV ? ext : 0)), std::max(0, height() - band));

    vbar_->setVisible(showV);
    if (showV) vbar_->setGeometry(area_.right() + 1, 0, ext, area_.height());
    int tabsW = 0;
    tabs_->setVisible(tabsShown);
    if (tabsShown) {
        tabsW = showH ? std::min(tabs_->sizeHint().width(), area_.width() / 2) : area_.width();
        tabs_->setGeometry(0, area_.bottom() + 1, tabsW, band);
    }
    hbar_->setVisible(showH);
    if (showH) hbar_->setGeometry(tabsW, area_.bottom() + 1, area_.width() - tabsW, ext);
    syncScrollBars();
}

void GridView::syncScrollBars() {
    const Sheet &s = shown();
    const Geometry g = geometry();
    syncing_ = true;
    const int fr = g.frozenRows, fc = g.frozenCols;
    const int defRow = std::max(1, rowPixels(s.defaultRowHeight()));
    const int defCol = std::max(1, colPixels(s.defaultColWidth()));
    vbar_->setRange(fr + 1, std::max(fr + 1, s.maxRows()));
    vbar_->setPageStep(std::max(1, (g.ys[1].clip1 - g.ys[1].clip0) / defRow));
    vbar_->setValue(top_);
    hbar_->setRange(fc + 1, std::max(fc + 1, s.maxCols()));
    hbar_->setPageStep(std::max(1, (g.xs[1].clip1 - g.xs[1].clip0) / defCol));
    hbar_->setValue(left_);
    syncing_ = false;
}

const GridView::Axis *GridView::axisFor(const Axis (&axes)[2], int line, int frozen) const {
    if (line <= frozen) return &axes[0];
    return line >= axes[1].first ? &axes[1] : nullptr; // scrolled out of sight
}

bool GridView::lineAt(const Axis (&axes)[2], const LineLayout &l, int frozen, int pos, int &line) const {
    for (int i = 0; i < 2; ++i) {
        const Axis &a = axes[i];
        if (pos < a.clip0 || pos >= a.clip1 || a.last < a.first) continue;
        const int found = l.lineAt(pos - a.base);
        if (found < a.first || found > a.last || (i == 0 && found > frozen)) return false;
        line = found;
        return true;
    }
    return false;
}

QRect GridView::cellRect(int col, int row) const {
    const Sheet &s = shown();
    const SheetLayout &l = lay();
    const Geometry g = geometry();
    col = Spread::normCol(col);
    row = Spread::normRow(row);
    int ncols = 1, nrows = 1;
    if (const Span *sp = s.spanAt(col, row)) {
        col = sp->col;
        row = sp->row;
        ncols = sp->ncols;
        nrows = (row >= 1) ? sp->nrows : 1;
    }
    int x = 0, w = 0, y = 0, h = 0;
    QRect clip;
    if (col == 0) {
        x = g.area.left();
        w = g.hdrW;
        clip.setLeft(x);
        clip.setRight(x + w - 1);
    } else {
        const Axis *a = axisFor(g.xs, col, g.frozenCols);
        if (!a) return {};
        x = int(a->base + l.cols.offset(col));
        w = int(l.cols.offset(col + ncols) - l.cols.offset(col));
        clip.setLeft(a->clip0);
        clip.setRight(a->clip1 - 1);
    }
    if (row == 0 || row == kHeader2) {
        y = g.area.top() + (row == 0 ? 0 : g.hdr1H);
        h = row == 0 ? g.hdr1H : g.hdrH - g.hdr1H;
        clip.setTop(y);
        clip.setBottom(y + h - 1);
    } else {
        const Axis *a = axisFor(g.ys, row, g.frozenRows);
        if (!a) return {};
        y = int(a->base + l.rows.offset(row));
        h = int(l.rows.offset(row + nrows) - l.rows.offset(row));
        clip.setTop(a->clip0);
        clip.setBottom(a->clip1 - 1);
    }
    return QRect(x, y, w, h).intersected(clip);
}

bool GridView::cellAt(const QPoint &pos, int &col, int &row) const {
    const Geometry g = geometry();
    if (!g.area.contains(pos)) return false;
    const SheetLayout &l = lay();
    if (pos.x() < g.area.left() + g.hdrW) col = 0;
    else if (!lineAt(g.xs, l.cols, g.frozenCols, pos.x(), col)) return false;
    if (pos.y() < g.area.top() + g.hdr1H) row = 0;
    else if (pos.y() < g.area.top() + g.hdrH) row = kHeader2;
    else if (!lineAt(g.ys, l.rows, g.frozenRows, pos.y(), row)) return false;
    return true;
}

// The line whose far edge is under the pointer in a header, for resizing; 0 for none.
int GridView::resizeHit(const QPoint &pos, bool &isCol) const {
    const Sheet &s = shown();
    const Geometry g = geometry();
    int col = 0, row = 0;
    if (!cellAt(pos, col, row)) return 0;
    const SheetLayout &l = lay();
    auto edgeHit = [&](const Axis(&axes)[2], const LineLayout &lay, int frozen, int line, int p) {
        const Axis *a = axisFor(axes, line, frozen);
        if (!a) return 0;
        const qint64 start = a->base + lay.offset(line), end = start + lay.size(line);
        if (end - p <= kResizeGrip) return line;
        if (p - start < kResizeGrip) return lay.nextShown(line, -1);
        return 0;
    };
    if ((row == 0 || row == kHeader2) && col >= 1 && (s.look.userResize & 1)) {
        isCol = true;
        return edgeHit(g.xs, l.cols, g.frozenCols, col, pos.x());
    }
    if (col == 0 && row >= 1 && (s.look.userResize & 2)) {
        isCol = false;
        return edgeHit(g.ys, l.rows, g.frozenRows, row, pos.y());
    }
    return 0;
}

void GridView::scrollTo(int col, int row) {
    const Sheet &s = shown();
    top_ = std::clamp(row, std::min(s.look.rowsFrozen, s.maxRows()) + 1, std::max(1, s.maxRows()));
    left_ = std::clamp(col, std::min(s.look.colsFrozen, s.maxCols()) + 1, std::max(1, s.maxCols()));
    if (lay().rows.size(top_) == 0)
        if (int n = lay().rows.nextShown(top_, 1)) top_ = n;
    if (lay().cols.size(left_) == 0)
        if (int n = lay().cols.nextShown(left_, 1)) left_ = n;
    scrollBySheet_[shownIndex()] = {left_, top_};
    relayout();
    update();
}

void GridView::ensureVisible(int col, int row) {
    const Geometry g = geometry();
    const SheetLayout &l = lay();
    // the first scrolled line that shows line whole in a pane of extent avail
    auto fit = [](const LineLayout &lay, int line, int first, qint64 avail) {
        if (line < first) return line;
        const qint64 end = lay.offset(line) + lay.size(line);
        if (end - lay.offset(first) <= avail) return first;
        int f = lay.lineAt(end - avail);
        if (f < 1) f = 1;
        if (end - lay.offset(f) > avail) f = std::max(f, lay.nextShown(f, 1));
        return std::min(f, line);
    };
    int newTop = top_, newLeft = left_;
    if (row > g.frozenRows) newTop = fit(l.rows, row, top_, g.ys[1].clip1 - g.ys[1].clip0);
    if (col > g.frozenCols) newLeft = fit(l.cols, col, left_, g.xs[1].clip1 - g.xs[1].clip0);
    if (newTop != top_ || newLeft != left_) scrollTo(newLeft, newTop);
}

void GridView::resizeEvent(QResizeEvent *) {
    relayout();
    if (editing_ && editor_) editor_->setGeometry(cellRect(editCol_, editRow_).adjusted(0, 0, -1, -1));
}

void GridView::showEvent(QShowEvent *) { relayout(); }

// ---- keyboard --------------------------------------------------------------------------------

void GridView::raiseKeyDown(int &vk, int &shift) {
    hideTip();
    emit sp_.KeyDown(vk, shift);
}

void GridView::keyPressEvent(QKeyEvent *e) {
    int vk = virtualKeyCode(e->key(), e->modifiers()), shift = shiftMask(e->modifiers());
    const int original = vk;
    if (vk == 0 && e->text().isEmpty()) {
        QWidget::keyPressEvent(e);
        return;
    }
    e->accept();
    raiseKeyDown(vk, shift);
    if (vk == 0) return; // the handler swallowed the key
    actOnKey(vk, shift, vk == original ? asciiOf(e) : 0, false);
}

void GridView::actOnKey(int vk, int shift, int ascii, bool fromEditor) {
    const Sheet &s = shown();
    const bool sh = shift & 1, ctrl = shift & 2, alt = shift & 4;
    const int ac = s.activeCol, ar = s.activeRow;
    const LineLayout &rows = lay().rows, &cols = lay().cols;
    auto firstShown = [](const LineLayout &l) { return l.size(1) > 0 ? 1 : l.nextShown(1, 1); };
    auto lastShown = [](const LineLayout &l) { return l.size(l.count()) > 0 ? l.count() : l.nextShown(l.count(), -1); };
    const Sel ext = sh ? Sel::Extend : Sel::Clear;
    switch (vk) {
    case 37: step(-1, 0, sh); return;
    case 39: step(1, 0, sh); return;
    case 38: step(0, -1, sh); return;
    case 40:
        if (alt && s.format(ac, ar).cellType == CellTypeComboBox) openCombo(ac, ar);
        else step(0, 1, sh);
        return;
    case 33:
    case 34:
        if (ctrl) changeSheet(shownIndex() + (vk == 33 ? -1 : 1));
        else page(vk == 33 ? -1 : 1, sh);
        return;
    case 36: // the scrolled part goes back to its start as well
        if (ctrl ? moveActive(firstShown(cols), firstShown(rows), ext) : moveActive(firstShown(cols), ar, ext))
            scrollTo(1, ctrl ? 1 : top_);
        return;
    case 35:
        if (ctrl) moveActive(lastShown(cols), lastShown(rows), ext);
        else moveActive(lastShown(cols), ar, ext);
        return;
    case 9: step(sh ? -1 : 1, 0, false); return;
    case 113:
        if (!fromEditor) beginEdit(nullptr);
        return;
    case 115:
        if (s.format(ac, ar).cellType == CellTypeComboBox) openCombo(ac, ar);
        return;
    default: break;
    }
    if (ascii == 0 || fromEditor) return;
    int key = ascii;
    emit sp_.KeyPress(key);
    if (key == 0) return;
    const Format &f = shown().format(ac, ar);
    if (key == 13) {
        step(0, sh ? -1 : 1, false);
    } else if (key == 8) {
        const QString empty;
        beginEdit(&empty);
    } else if (key == 32 && f.cellType == CellTypeCheckBox) {
        toggleCheck(ac, ar);
    } else if (key == 32 && f.cellType == CellTypeButton) {
        clickButton(ac, ar);
    } else if (key == 32 && f.cellType == CellTypeComboBox) {
        openCombo(ac, ar);
    } else if (key >= 32 && key != 127 && !ctrl) {
        const QChar ch = applyCase(f, QChar(key));
        if (!charAllowed(f, ch)) return;
        const QString typed(ch);
        beginEdit(&typed);
    }
}

bool GridView::eventFilter(QObject *watched, QEvent *event) {
    if (watched != editor_ || event->type() != QEvent::KeyPress) return QWidget::eventFilter(watched, event);
    auto *e = static_cast<QKeyEvent *>(event);
    int vk = virtualKeyCode(e->key(), e->modifiers()), shift = shiftMask(e->modifiers());
    const int original = vk;
    if (vk != 0 || !e->text().isEmpty()) raiseKeyDown(vk, shift);
    if (original != 0 && vk == 0) return true; // swallowed
    if (!editing_ || !editor_) return true;    // the handler left edit mode
    const bool sh = shift & 1;
    switch (vk) {
    case 13:
    case 27: {
        int key = vk;
        emit sp_.KeyPress(key);
        if (key == 0) return true;
        endEdit(vk == 13);
        if (vk == 13) step(0, sh ? -1 : 1, false);
        return true;
    }
    case 9:
        endEdit(true);
        step(sh ? -1 : 1, 0, false);
        return true;
    case 38:
    case 40:
    case 33:
    case 34:
        endEdit(true);
        actOnKey(vk, shift, 0, true);
        return true;
    case 37:
    case 39:
        if (!editByTyping_) return false; // F2 editing: the arrows move the caret
        endEdit(true);
        actOnKey(vk, shift, 0, true);
        return true;
    default: break;
    }
    if (vk != original) return true; // the handler turned the key into another: not typed
    const int ascii = asciiOf(e);
    if (ascii < 32 || ascii == 127) return false; // editing keys (Backspace, Ctrl+letters) go to the editor
    int key = ascii;
    emit sp_.KeyPress(key);
    if (key == 0 || !editor_) return true;
    const Format &f = shown().format(editCol_, editRow_);
    const QChar ch = applyCase(f, QChar(key));
    if (!charAllowed(f, ch)) return true;
    if (ch.unicode() != ascii || ascii != int(e->text().at(0).unicode())) {
        editor_->insert(QString(ch));
        return true;
    }
    return false;
}

// ---- moving the active cell ------------------------------------------------------------------

bool GridView::moveActive(int col, int row, Sel sel) {
    const Sheet &s = shown();
    if (s.maxCols() < 1 || s.maxRows() < 1) return false;
    col = std::clamp(col, 1, s.maxCols());
    row = std::clamp(row, 1, s.maxRows());
    if (const Span *sp = s.spanAt(col, row)) {
        col = sp->col;
        row = sp->row;
    }
    const int ac = s.activeCol, ar = s.activeRow;
    if (col != ac || row != ar) {
        if (editing_) endEdit(true);
        bool cancel = false;
        emit sp_.LeaveCell(ac, ar, col, row, cancel);
        if (cancel) return false;
        const Sheet &now = shown();
        if (now.activeCol != ac || now.activeRow != ar) { // the handler placed the active cell itself
            update();
            return false;
        }
        sp_.SetActiveCell(col, row);
    }
    const SheetLook &look = shown().look; // the handler may have changed the sheets
    const bool blocks = look.selectionPolicy >= 1 && (look.selectBlockOptions & 4);
    if (sel == Sel::Extend && blocks) {
        setBlock(false, anchorCol_, anchorRow_, col, row);
    } else if (sel != Sel::Keep) {
        if (sp_.SelectionCount() > 0) sp_.ClearSelection();
        anchorCol_ = col;
        anchorRow_ = row;
    }
    ensureVisible(col, row);
    update();
    return true;
}

void GridView::step(int dc, int dr, bool extend) {
    const Sheet &s = shown();
    int c = s.activeCol, r = s.activeRow;
    int lastC = c, lastR = r;
    if (const Span *sp = s.spanAt(c, r)) {
        lastC = sp->col + sp->ncols - 1;
        lastR = sp->row + sp->nrows - 1;
    }
    if (dc != 0) {
        const int n = lay().cols.nextShown(dc > 0 ? lastC : c, dc);
        if (n == 0) return;
        c = n;
    }
    if (dr != 0) {
        const int n = lay().rows.nextShown(dr > 0 ? lastR : r, dr);
        if (n == 0) return;
        r = n;
    }
    moveActive(c, r, extend ? Sel::Extend : Sel::Clear);
}

void GridView::page(int dir, bool extend) {
    const Geometry g = geometry();
    const LineLayout &rows = lay().rows;
    const std::vector<int> onScreen = shownLines(rows, g.ys[1]);
    const int count = std::max(1, int(onScreen.size()) - 1);
    int r = shown().activeRow, t = top_;
    for (int i = 0; i < count; ++i) {
        if (int n = rows.nextShown(r, dir)) r = n;
        if (int n = rows.nextShown(t, dir); n > g.frozenRows) t = n;
    }
    top_ = t;
    relayout();
    moveActive(shown().activeCol, r, extend ? Sel::Extend : Sel::Clear);
}

// Replaces the last selection block, or adds a new one, keeping the grid's policy.
void GridView::setBlock(bool add, int col, int row, int col2, int row2) {
    const Sheet &s = shown();
    if (s.look.selectionPolicy < 1) return;
    std::vector<Block> keep = s.selection;
    if (!add && !keep.empty()) keep.pop_back();
    if (s.look.selectionPolicy < 2) keep.clear();
    sp_.ClearSelection();
    for (const Block &b : keep) sp_.AddSelection(b.col, b.row, b.col2, b.row2);
    sp_.AddSelection(col, row, col2, row2);
}

void GridView::changeSheet(int sheet) {
    if (sheet < 1 || sheet > sp_.SheetCount() || sheet == shownIndex()) {
        rebuildTabs();
        return;
    }
    endEdit(true);
    const int old = shownIndex();
    scrollBySheet_[old] = {left_, top_};
    sp_.SetActiveSheet(sheet);
    emit sp_.SheetChanged(old, sheet);
}

// ---- editing ---------------------------------------------------------------------------------

bool GridView::canType(int col, int row) const {
    const Sheet &s = shown();
    if (!isEnabled() || col < 1 || row < 1 || col > s.maxCols() || row > s.maxRows()) return false;
    const Format &f = s.format(col, row);
    return !f.lock && isTextType(f.cellType);
}

bool GridView::beginEdit(const QString *typed) {
    const Sheet &s = shown();
    const int col = s.activeCol, row = s.activeRow;
    if (editing_ || !canType(col, row)) return false;
    ensureVisible(col, row);
    editing_ = true;
    editByTyping_ = typed != nullptr;
    editSheet_ = shownIndex();
    editCol_ = col;
    editRow_ = row;
    sp_.noteEditing(true);
    emit sp_.EditModeEvent(col, row, 1, false);
    if (!editing_) return false; // the handler left edit mode at once
    editOriginal_ = shown().text(col, row);

    const styles::Id id = shown().styleId(col, row);
    const Format &f = styles::get(id);
    editor_ = new QLineEdit(this);
    editor_->setFrame(false);
    editor_->setFont(fontOf(id));
    editor_->setMaxLength(f.maxEditLen > 0 ? f.maxEditLen : 32767);
    if (f.cellType == CellTypeEdit && f.editPassword) editor_->setEchoMode(QLineEdit::Password);
    editor_->setAlignment((cellAlignment(f) & Qt::AlignHorizontal_Mask) | Qt::AlignVCenter);
    QPalette pal = editor_->palette();
    pal.setColor(QPalette::Base, palette().color(QPalette::Base));
    pal.setColor(QPalette::Text, toQColor(f.foreColor, palette()));
    editor_->setPalette(pal);
    editor_->setText(typed ? *typed : editOriginal_);
    editor_->setGeometry(cellRect(col, row).adjusted(0, 0, -1, -1));
    editor_->installEventFilter(this);
    editor_->show();
    editor_->setFocus();
    return true;
}

void GridView::endEdit(bool commit) {
    if (!editing_ || committing_) return;
    committing_ = true;
    QString text = (commit && editor_) ? editor_->text() : editOriginal_;
    const Sheet *s = editSheet_ <= sp_.SheetCount() ? &sp_.sheetAt(editSheet_) : nullptr;
    if (s) text = normaliseTyped(s->format(editCol_, editRow_), text);
    // a value the cell's type refuses ends the edit as Esc does: the previous value stays
    bool changed = commit && s && text != editOriginal_ && typeTakes(s->format(editCol_, editRow_), text);
    editing_ = false;
    sp_.noteEditing(false);
    if (editor_) {
        refocus_ = true;
        if (editor_->hasFocus()) setFocus();
        refocus_ = false;
        editor_->removeEventFilter(this);
        editor_->hide();
        editor_->deleteLater();
        editor_ = nullptr;
    }
    if (changed) {
        try {
            sp_.setCellText(editSheet_, editCol_, editRow_, text);
        } catch (const Error &) {
            changed = false; // the cell is gone (the sheet shrank during the edit)
        }
    }
    committing_ = false;
    emit sp_.EditModeEvent(editCol_, editRow_, 0, changed);
    update();
}

// A change the user makes without typing (check box, combo list, two-state button) is one edit.
// The handler of its beginning may refuse it by leaving edit mode there: then nothing is written
// and no end follows.
void GridView::writeCell(int col, int row, const QString &text, bool asUserEdit) {
    if (asUserEdit) {
        sp_.noteEditing(true);
        emit sp_.EditModeEvent(col, row, 1, false);
        const bool refused = !sp_.EditMode();
        sp_.noteEditing(false);
        if (refused) {
            update();
            return;
        }
    }
    const bool changed = shown().text(col, row) != text;
    if (changed) sp_.setCellText(shownIndex(), col, row, text);
    if (asUserEdit) emit sp_.EditModeEvent(col, row, 0, changed);
}

void GridView::toggleCheck(int col, int row) {
    const Format &f = shown().format(col, row);
    if (f.lock || !isEnabled()) return;
    const QString now = shown().text(col, row);
    QString next = now == QLatin1String("1") ? QStringLiteral("0") : QStringLiteral("1");
    if (f.checkType == 1) // three states: off, on, grey
        next = now == QLatin1String("1") ? QStringLiteral("2") : now == QLatin1String("2") ? QStringLiteral("0")
                                                                                          : QStringLiteral("1");
    writeCell(col, row, next, true);
}

void GridView::clickButton(int col, int row) {
    const Format &f = shown().format(col, row);
    int down = 0;
    if (f.buttonType == 1) { // two-state: the cell's text keeps the state, which a locked cell keeps
        const bool was = shown().text(col, row) == QLatin1String("1");
        if (!f.lock && isEnabled()) writeCell(col, row, was ? QStringLiteral("0") : QStringLiteral("1"), true);
        down = shown().text(col, row) == QLatin1String("1") ? 1 : 0;
    }
    emit sp_.ButtonClicked(col, row, down);
}

QListWidget *GridView::comboList() const { return combo_ && combo_->isVisible() ? combo_ : nullptr; }

void GridView::openCombo(int col, int row) {
    const Format &f = shown().format(col, row);
    const CellExtra *x = shown().extra(col, row);
    if (f.lock || !isEnabled() || !x || x->comboItems.isEmpty()) return;
    if (combo_) combo_->deleteLater();
    combo_ = new QListWidget(this);
    combo_->setWindowFlags(Qt::Popup);
    combo_->setFont(fontOf(shown().styleId(col, row)));
    combo_->addItems(x->comboItems);
    const QList<QListWidgetItem *> same = combo_->findItems(shown().text(col, row), Qt::MatchExactly);
    combo_->setCurrentRow(same.isEmpty() ? 0 : combo_->row(same.front()));
    const QRect r = cellRect(col, row);
    const int rowH = combo_->sizeHintForRow(0) > 0 ? combo_->sizeHintForRow(0) : r.height();
    combo_->resize(std::max(r.width(), 80), rowH * int(std::min<qsizetype>(x->comboItems.size(), 8)) + 4);
    combo_->move(mapToGlobal(r.bottomLeft()));
    const int sheet = shownIndex();
    QListWidget *list = combo_;
    auto choose = [this, list, sheet, col, row](QListWidgetItem *item) {
        if (combo_ != list) return; // the same choice told twice (clicked and activated)
        const bool chosen = item != nullptr;
        const QString text = chosen ? item->text() : QString();
        combo_ = nullptr;
        list->hide();
        // The list's own mouse or key handler is still running: the list goes, and the choice
        // is written (whose handlers may open a modal window), once that handler has returned.
        QMetaObject::invokeMethod(
            this,
            [this, list, chosen, text, sheet, col, row] {
                delete list;
                if (chosen && sheet == shownIndex()) writeCell(col, row, text, true);
                setFocus();
            },
            Qt::QueuedConnection);
    };
    connect(combo_, &QListWidget::itemClicked, this, choose);
    connect(combo_, &QListWidget::itemActivated, this, choose);
    combo_->show();
    combo_->setFocus();
}

// ---- mouse -----------------------------------------------------------------------------------

void GridView::mousePressEvent(QMouseEvent *e) {
    hideTip();
    const QPoint pos = e->position().toPoint();
    const int shift = shiftMask(e->modifiers());
    const int button = e->button() == Qt::LeftButton ? 1 : e->button() == Qt::RightButton ? 2 : 4;
    emit sp_.MouseDown(button, shift, pos.x() * kTwipsPerPixel, pos.y() * kTwipsPerPixel);
    afterDblClick_ = false;
    int col = 0, row = 0;
    pressedOnCell_ = cellAt(pos, col, row);
    if (!pressedOnCell_) return;
    if (editing_) endEdit(true);
    clickCol_ = col;
    clickRow_ = (row == kHeader2) ? kHeader2 : row;
    const Sheet &s = shown();
    if (e->button() == Qt::RightButton) {
        if (col >= 1 && row >= 1) {
            bool inside = false;
            for (const Block &b : s.selection)
                inside = inside || ((b.col < 0 || (col >= b.col && col <= b.col2)) &&
                                    (b.row < 0 || (row >= b.row && row <= b.row2)));
            if (!inside) moveActive(col, row, Sel::Clear);
        }
        return;
    }
    if (e->button() != Qt::LeftButton) return;

    bool isCol = false;
    if (const int line = resizeHit(pos, isCol)) {
        drag_ = isCol ? Drag::ResizeCol : Drag::ResizeRow;
        dragLine_ = line;
        dragStartPos_ = isCol ? pos.x() : pos.y();
        dragStartPx_ = isCol ? lay().cols.size(line) : lay().rows.size(line);
        return;
    }
    const bool ctrl = shift & 2, sh = shift & 1;
    const int opts = s.look.selectBlockOptions, policy = s.look.selectionPolicy;
    const bool addBlock = ctrl && policy >= 2;
    const bool headerRow = row == 0 || row == kHeader2;
    if (headerRow || col == 0) {
        const bool whole = headerRow && col == 0;
        const int bit = whole ? 8 : headerRow ? 1 : 2;
        if (!(opts & bit) || policy < 1) return;
        const int firstRow = lay().rows.size(1) > 0 ? 1 : std::max(1, lay().rows.nextShown(1, 1));
        const int firstCol = lay().cols.size(1) > 0 ? 1 : std::max(1, lay().cols.nextShown(1, 1));
        if (whole) {
            moveActive(firstCol, firstRow, Sel::Keep);
            sp_.ClearSelection();
            sp_.AddSelection(-1, -1, -1, -1);
            return;
        }
        if (sh && !addBlock) {
            // Shift extends from the anchor line (the active cell's when the anchor is a line of
            // the other direction) to this one, as in the cells; the active cell stays.
            if (headerRow) {
                anchorCol_ = anchorCol_ >= 1 ? anchorCol_ : s.activeCol;
                anchorRow_ = -1;
                setBlock(false, anchorCol_, -1, col, -1);
            } else {
                anchorRow_ = anchorRow_ >= 1 ? anchorRow_ : s.activeRow;
                anchorCol_ = -1;
                setBlock(false, -1, anchorRow_, -1, row);
            }
            drag_ = Drag::Select;
            return;
        }
        if (addBlock && sp_.SelectionCount() == 0) setBlock(true, s.activeCol, s.activeRow, s.activeCol, s.activeRow);
        if (headerRow) {
            moveActive(col, firstRow, Sel::Keep);
            anchorCol_ = col;
            anchorRow_ = -1;
            setBlock(addBlock, col, -1, col, -1);
        } else {
            moveActive(firstCol, row, Sel::Keep);
            anchorCol_ = -1;
            anchorRow_ = row;
            setBlock(addBlock, -1, row, -1, row);
        }
        // With the user's moving of the lines on, dragging the header takes the line along.
        const bool moves = !addBlock && (headerRow ? s.look.userMoveCols : s.look.userMoveRows);
        drag_ = moves ? Drag::MoveLine : Drag::Select;
        dragLine_ = headerRow ? col : row;
        return;
    }
    if (const Span *sp = s.spanAt(col, row)) {
        col = sp->col;
        row = sp->row;
    }
    const int type = s.format(col, row).cellType;
    if (type == CellTypeButton) {
        moveActive(col, row, Sel::Clear);
        drag_ = Drag::Button;
        pressedCol_ = col;
        pressedRow_ = row;
        buttonDown_ = true;
        update();
        return;
    }
    const bool blocks = policy >= 1 && (opts & 4);
    if (addBlock && blocks) {
        const int ac = s.activeCol, ar = s.activeRow;
        if (sp_.SelectionCount() == 0) setBlock(true, ac, ar, ac, ar);
        if (!moveActive(col, row, Sel::Keep)) return;
        anchorCol_ = col;
        anchorRow_ = row;
        setBlock(true, col, row, col, row);
        drag_ = Drag::Select;
        return;
    }
    if (sh && blocks) {
        moveActive(col, row, Sel::Extend);
        drag_ = Drag::Select;
        return;
    }
    if (!moveActive(col, row, Sel::Clear)) return;
    if (blocks) drag_ = Drag::Select;
    if (type == CellTypeCheckBox) toggleCheck(col, row);
    else if (type == CellTypeComboBox && pos.x() >= cellRect(col, row).right() - 15) openCombo(col, row);
}

void GridView::mouseMoveEvent(QMouseEvent *e) {
    const QPoint pos = e->position().toPoint();
    switch (drag_) {
    case Drag::ResizeCol:
    case Drag::ResizeRow: {
        const bool isCol = drag_ == Drag::ResizeCol;
        const int px = std::max(0, dragStartPx_ + ((isCol ? pos.x() : pos.y()) - dragStartPos_));
        try {
            if (isCol) sp_.setColWidth(shownIndex(), dragLine_, pixelsToColWidth(px));
            else sp_.setRowHeight(shownIndex(), dragLine_, pixelsToRowHeight(px));
        } catch (const Error &) {
            // a size the grid refuses changes nothing
        }
        return;
    }
    case Drag::Select: {
        // the pointer is taken back inside the cells; past an edge the next line joins the
        // block and the sheet scrolls to it
        const Geometry g = geometry();
        const int x = std::clamp(pos.x(), g.xs[0].clip0, std::max(g.xs[0].clip0, g.area.right()));
        const int y = std::clamp(pos.y(), g.ys[0].clip0, std::max(g.ys[0].clip0, g.area.bottom()));
        int col = 0, row = 0, unused = 0;
        const bool colDrag = anchorRow_ < 0, rowDrag = anchorCol_ < 0;
        if (!rowDrag && !cellAt(QPoint(x, colDrag ? g.area.top() : y), col, colDrag ? unused : row)) return;
        if (rowDrag && !cellAt(QPoint(g.area.left(), y), unused, row)) return;
        auto beyond = [](const LineLayout &l, int line, int p, int lo, int hi, int first, int frozen) {
            if (p > hi) return std::max(line, l.nextShown(line, 1));
            if (p < lo && first > frozen + 1) return std::max(frozen + 1, l.nextShown(first, -1));
            return line;
        };
        if (!rowDrag) col = beyond(lay().cols, col, pos.x(), g.xs[1].clip0, g.area.right(), left_, g.frozenCols);
        if (!colDrag) row = beyond(lay().rows, row, pos.y(), g.ys[1].clip0, g.area.bottom(), top_, g.frozenRows);
        if (colDrag) setBlock(false, anchorCol_, -1, col, -1);
        else if (rowDrag) setBlock(false, -1, anchorRow_, -1, row);
        else if (col != anchorCol_ || row != anchorRow_ || !shown().selection.empty())
            setBlock(false, anchorCol_, anchorRow_, col, row);
        ensureVisible(colDrag || !rowDrag ? col : left_, rowDrag || !colDrag ? row : top_);
        return;
    }
    case Drag::MoveLine: {
        const bool cols = anchorRow_ < 0;
        setCursor(cols ? Qt::SizeHorCursor : Qt::SizeVerCursor);
        const int to = lineForMove(pos, cols);
        if (to > 0) ensureVisible(cols ? to : left_, cols ? top_ : to);
        return;
    }
    case Drag::Button: {
        int col = 0, row = 0;
        const bool over = cellAt(pos, col, row) && col == pressedCol_ && row == pressedRow_;
        if (over != buttonDown_) {
            buttonDown_ = over;
            update();
        }
        return;
    }
    case Drag::None: break;
    }
    bool isCol = false;
    if (resizeHit(pos, isCol)) setCursor(isCol ? Qt::SplitHCursor : Qt::SplitVCursor);
    else unsetCursor();
    int col = 0, row = 0;
    if (tip_ && tip_->isVisible() && (!cellAt(pos, col, row) || col != tipCol_ || row != tipRow_)) hideTip();
}

void GridView::mouseReleaseEvent(QMouseEvent *e) {
    const QPoint pos = e->position().toPoint();
    const Drag was = drag_;
    drag_ = Drag::None;
    if (was == Drag::Button) {
        const bool fire = buttonDown_;
        buttonDown_ = false;
        update();
        if (fire) clickButton(pressedCol_, pressedRow_);
    }
    if (was == Drag::MoveLine) {
        unsetCursor();
        const bool cols = anchorRow_ < 0;
        const int to = lineForMove(pos, cols);
        if (to > 0 && to != dragLine_) moveLine(cols, dragLine_, to);
    }
    const int button = e->button() == Qt::LeftButton ? 1 : e->button() == Qt::RightButton ? 2 : 4;
    emit sp_.MouseUp(button, shiftMask(e->modifiers()), pos.x() * kTwipsPerPixel, pos.y() * kTwipsPerPixel);
    if (pressedOnCell_ && e->button() == Qt::LeftButton && !afterDblClick_ && was != Drag::ResizeCol &&
        was != Drag::ResizeRow)
        emit sp_.Click(clickCol_, clickRow_);
    pressedOnCell_ = false;
}

int GridView::lineForMove(const QPoint &pos, bool cols) const {
    // The pointer is taken back inside the cells, as when a drag selects.
    const Geometry g = geometry();
    const int x = std::clamp(pos.x(), g.xs[0].clip0, std::max(g.xs[0].clip0, g.area.right()));
    const int y = std::clamp(pos.y(), g.ys[0].clip0, std::max(g.ys[0].clip0, g.area.bottom()));
    int col = 0, row = 0, unused = 0;
    if (cols) return cellAt(QPoint(x, g.area.top()), col, unused) && col >= 1 ? col : 0;
    return cellAt(QPoint(g.area.left(), y), unused, row) && row >= 1 ? row : 0;
}

void GridView::moveLine(bool cols, int from, int to) {
    bool cancel = false;
    emit sp_.LineMoving(cols, from, to, cancel);
    if (cancel) return;
    try {
        sp_.moveLines(shownIndex(), cols, from, 1, to);
    } catch (const Error &) {
        return; // a line the grid refuses moves nothing
    }
    // The moved line is the selection at its new place, and the active cell goes with it.
    const Sheet &s = shown();
    moveActive(cols ? to : s.activeCol, cols ? s.activeRow : to, Sel::Keep);
    if (cols) {
        anchorCol_ = to;
        setBlock(false, to, -1, to, -1);
    } else {
        anchorRow_ = to;
        setBlock(false, -1, to, -1, to);
    }
    emit sp_.LineMoved(cols, from, to);
}

void GridView::mouseDoubleClickEvent(QMouseEvent *e) {
    const QPoint pos = e->position().toPoint();
    int col = 0, row = 0;
    if (e->button() != Qt::LeftButton || !cellAt(pos, col, row)) return;
    afterDblClick_ = true;
    pressedOnCell_ = true;
    bool isCol = false;
    if (resizeHit(pos, isCol)) return;
    if (const Span *sp = shown().spanAt(col, row)) {
        col = sp->col;
        row = sp->row;
    }
    emit sp_.DblClick(col, row);
    if (col < 1 || row < 1) return;
    const int type = shown().format(col, row).cellType;
    if (type == CellTypeCheckBox) {
        toggleCheck(col, row); // the second click of a double click ticks again
    } else if (type == CellTypeButton) {
        drag_ = Drag::Button;
        pressedCol_ = col;
        pressedRow_ = row;
        buttonDown_ = true;
        update();
    } else if (shown().activeCol == col && shown().activeRow == row) {
        beginEdit(nullptr);
    }
}

void GridView::wheelEvent(QWheelEvent *e) {
    const int notches = e->angleDelta().y() / 120;
    if (notches == 0) return;
    endEdit(true);
    const bool cols = e->modifiers() & Qt::ShiftModifier;
    const LineLayout &l = cols ? lay().cols : lay().rows;
    const Geometry g = geometry();
    const int frozen = cols ? g.frozenCols : g.frozenRows;
    int at = cols ? left_ : top_;
    for (int i = 0; i < std::abs(notches) * 3; ++i)
        if (int n = l.nextShown(at, notches > 0 ? -1 : 1); n > frozen) at = n;
    if (cols) scrollTo(at, top_);
    else scrollTo(left_, at);
}

void GridView::focusInEvent(QFocusEvent *e) {
    QWidget::focusInEvent(e);
    if (!refocus_) emit sp_.GotFocus();
}

void GridView::leaveEvent(QEvent *) { hideTip(); }

// ---- note tips -------------------------------------------------------------------------------

bool GridView::event(QEvent *e) {
    if (e->type() == QEvent::ToolTip) {
        showTip(static_cast<QHelpEvent *>(e)->pos());
        return true;
    }
    return QWidget::event(e);
}

void GridView::showTip(const QPoint &pos) {
    const Sheet &s = shown();
    int col = 0, row = 0;
    const CellExtra *x = nullptr;
    if (s.look.textTip != 0 && cellAt(pos, col, row)) {
        if (const Span *sp = s.spanAt(col, row)) {
            col = sp->col;
            row = sp->row;
        }
        x = s.extra(col, row);
    }
    if (!x || x->note.isEmpty()) {
        hideTip();
        return;
    }
    if (!tip_) {
        tip_ = new QLabel(nullptr, Qt::ToolTip);
        tip_->setMargin(3);
        tip_->setTextFormat(Qt::PlainText);
    }
    const TextTipLook &t = s.look.textTipLook;
    QFont font(t.fontName);
    font.setPointSizeF(t.fontSize);
    font.setBold(t.bold);
    font.setItalic(t.italic);
    tip_->setFont(font);
    QPalette pal = tip_->palette();
    pal.setColor(QPalette::Window, toQColor(t.backColor, palette()));
    pal.setColor(QPalette::WindowText, toQColor(t.foreColor, palette()));
    tip_->setPalette(pal);
    tip_->setAutoFillBackground(true);
    tip_->setFrameStyle(QFrame::Box | QFrame::Plain);
    tip_->setText(QString(x->note).remove(QLatin1Char('\r')));
    tip_->adjustSize();
    const QRect r = cellRect(col, row);
    tip_->move(mapToGlobal(QPoint(r.right() + 4, r.top())));
    tip_->show();
    tipCol_ = col;
    tipRow_ = row;
}

void GridView::hideTip() {
    if (tip_) tip_->hide();
}

} // namespace grid
