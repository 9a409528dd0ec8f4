// The preview control. It follows the linked grid's notifications and paginates again lazily,
// so the page count it answers is always the one printing would give.
#include "grid/PreviewWidget.h"
#include "grid/PrintPainter.h"
#include "grid/Spread.h"
#include "ui/Keys.h"

#include <QKeyEvent>
#include <QPainter>
#include <QScrollBar>
#include <algorithm>

namespace grid {

namespace {

// paintEvent, pageSizeOnScreen and updateScrollBars all count one gap before each page and one
// after the last, so n columns take n + 1 gaps. The three must keep to the same sum, or the pages
// drift from the scroll range.
constexpr double kGap = 12; // pixels between pages and around them

// The setters call this before they store anything, so a refused value leaves the control as it
// was.
[[noreturn]] void refuse(const char *what) {
    throw Error(ErrInvalidValue, QStringLiteral("Valor inválido para %1").arg(QLatin1String(what)));
}

} // namespace

GridPreview::GridPreview(QWidget *parent) : QAbstractScrollArea(parent) {
    setFocusPolicy(Qt::StrongFocus);
    viewport()->setAutoFillBackground(true);
    // A scroll area's viewport paints its Base colour (white) unless told otherwise.
    viewport()->setBackgroundRole(QPalette::Window);
    QPalette pal = viewport()->palette();
    pal.setColor(QPalette::Window, QColor(0x80, 0x80, 0x80));
    viewport()->setPalette(pal);
}

void GridPreview::SetSpread(Spread *spread) {
    // The old links go first: without this, linking the same grid twice would run invalidate twice
    // for each notification.
    for (const auto &c : links_) disconnect(c);
    links_.clear();
    spread_ = spread;
    if (spread) {
        auto inv = [this] { invalidate(); };
        links_.push_back(connect(spread, &Spread::cellsChanged, this, inv));
        links_.push_back(connect(spread, &Spread::sheetLayoutChanged, this, inv));
        links_.push_back(connect(spread, &Spread::sheetsChanged, this, inv));
        links_.push_back(connect(spread, &Spread::activeSheetChanged, this, inv));
        links_.push_back(connect(spread, &Spread::printSettingsChanged, this, inv));
    }
    paper_ = {}; // the printer's paper may have changed since the last link
    // A new link starts at the first page without raising PageChange; that signal comes only from
    // SetPageCurrent.
    current_ = 1;
    invalidate();
}

void GridPreview::SetPrinterName(const QString &name) {
    printerName_ = name;
    // An empty paper_ marks the cached size as stale; paper() fills it at the next count.
    paper_ = {};
    invalidate();
}

void GridPreview::SetPaper(const QPageSize &paper) {
    paperSize_ = paper;
    paper_ = {};
    invalidate();
}

QSizeF GridPreview::paper() const {
    if (paper_.isEmpty()) {
        // A paper set by SetPaper wins over the printer's, and the printer is then not asked. The
        // size is stored upright: a 842 x 595 paper becomes 595 x 842.
        if (paperSize_.isValid()) {
            const QSizeF s = paperSize_.size(QPageSize::Point);
            paper_ = s.width() > s.height() ? s.transposed() : s;
        } else {
            paper_ = print::printerPaper(printerName_);
        }
    }
    return paper_;
}

void GridPreview::invalidate() {
    // Marks the pages as stale rather than counting them here. With a zoom set, updateScrollBars
    // needs the page size and so counts at once; when the pages fit the window, the count waits
    // for the next paint or query.
    dirty_ = true;
    updateScrollBars();
    viewport()->update();
}

void GridPreview::relayout() const {
    if (!dirty_) return;
    // Cleared before the work, so a change notified while the pages are being counted sets it
    // again and leads to another count.
    dirty_ = false;
    // One time for the whole count: the pages of a preview show the same date and time, and
    // repainting does not move it on.
    when_ = QDateTime::currentDateTime();
    // spread_ is a QPointer, so it is null after the grid is destroyed as well as when none was
    // linked.
    if (!spread_) {
        layout_ = {};
        return;
    }
    print::PaginateOptions opt;
    opt.paperPortrait = paper();
    // The old pages go first: a large sheet's layout is not held twice while it is counted again.
    layout_ = {};
    layout_ = print::paginate(spread_->sheetAt(spread_->ActiveSheet()), opt);
    // Keeps the current page inside the new count: page 9 of a sheet now 4 pages long becomes 4.
    // With no pages both bounds are 0 and so is the result; once pages exist again, the 0 is
    // raised to 1.
    current_ = std::clamp(current_, std::min(1, layout_.pageCount()), layout_.pageCount());
}

const print::Layout &GridPreview::layout() const {
    relayout();
    return layout_;
}

int GridPreview::PageCount() const { return layout().pageCount(); }

int GridPreview::PageCurrent() const {
    relayout();
    return current_;
}

void GridPreview::SetPageCurrent(int page) {
    // PageCount() and PageCurrent() bring the layout up to date first, so the page is checked
    // against the present count. Asking for the page already shown raises no signal.
    if (page < 1 || page > PageCount() || page == PageCurrent()) return;
    current_ = page;
    viewport()->update();
    emit PageChange(page);
}

void GridPreview::SetPageViewType(int type) {
    if (type != 0 && type != 5) refuse("PageViewType");
    // The across and down counts are kept while one whole page is shown, and apply again on return
    // to several pages.
    viewType_ = type;
    updateScrollBars();
    viewport()->update();
}

void GridPreview::SetPagesAcross(int n) {
    if (n < 1 || n > 5) refuse("PagesAcross");
    across_ = n;
    updateScrollBars();
    viewport()->update();
}

void GridPreview::SetPagesDown(int n) {
    if (n < 1 || n > 2) refuse("PagesDown");
    down_ = n;
    updateScrollBars();
    viewport()->update();
}

void GridPreview::SetZoom(int percent) {
    if (percent != 0 && (percent < 10 || percent > 400)) refuse("Zoom");
    zoom_ = percent;
    updateScrollBars();
    viewport()->update();
}

print::PrintResult GridPreview::PrintSheet(const print::PrintTarget &target) {
    if (!spread_) {
        print::PrintResult r;
        r.error = QStringLiteral("Nenhuma planilha ligada à visualização");
        return r;
    }
    // Works on a copy: the preview's printer and paper only fill what the caller left blank, so a
    // target that names its own keeps them.
    print::PrintTarget t = target;
    if (t.printerName.isEmpty()) t.printerName = printerName_;
    if (!t.paper.isValid()) t.paper = paperSize_;
    return print::PrintSheet(*spread_, 0, t);
}

QSizeF GridPreview::pageSizeOnScreen() const {
    // An empty layout has no paper of its own; the control's paper stands in, so the divisions
    // below have a size to work with.
    const QSizeF paper = layout().paper.isEmpty() ? this->paper() : layout().paper;
    // Points to pixels: at 100 % on a 96 dpi screen, a 595 point width becomes about 793 pixels.
    if (zoom_ > 0) return paper * (zoom_ / 100.0) * (logicalDpiX() / 72.0);
    const QSize vp = viewport()->size();
    // What is left after the gaps is shared among the columns: 1000 pixels with 2 across give
    // (1000 - 36) / 2 = 482 per page.
    const double cellW = (vp.width() - kGap * (screenColumns() + 1)) / screenColumns();
    const double cellH = (vp.height() - kGap * (screenRows() + 1)) / screenRows();
    // The smaller ratio fits both ways and keeps the proportions. The floor keeps the size above
    // zero when the window is narrower than its gaps.
    const double s = std::max(0.01, std::min(cellW / paper.width(), cellH / paper.height()));
    return paper * s;
}

void GridPreview::updateScrollBars() {
    // Pages fitted to the window never scroll, and returning here also avoids counting them just
    // for the bars.
    if (zoom_ == 0) {
        horizontalScrollBar()->setRange(0, 0);
        verticalScrollBar()->setRange(0, 0);
        return;
    }
    const QSizeF page = pageSizeOnScreen();
    const QSize vp = viewport()->size();
    const int w = int(screenColumns() * (page.width() + kGap) + kGap), h = int(screenRows() * (page.height() + kGap) + kGap);
    horizontalScrollBar()->setRange(0, std::max(0, w - vp.width()));
    verticalScrollBar()->setRange(0, std::max(0, h - vp.height()));
    horizontalScrollBar()->setPageStep(vp.width());
    verticalScrollBar()->setPageStep(vp.height());
}

void GridPreview::paintEvent(QPaintEvent *event) {
    QPainter p(viewport());
    // The reference stays good through the loop because later layout() calls find nothing stale
    // and leave layout_ alone.
    const print::Layout &L = layout();
    if (!spread_ || L.pageCount() == 0) return;
    const Sheet &sheet = spread_->sheetAt(spread_->ActiveSheet());
    const QSizeF page = pageSizeOnScreen();
    const int n = pagesPerScreen();
    // With 4 pages a screen, current pages 1 to 4 give first = 1 and 5 to 8 give 5, so moving
    // within a group does not shift the pages.
    const int first = ((current_ - 1) / n) * n + 1; // the group of n pages that holds the current one
    const QSize vp = viewport()->size();
    const double totalW = screenColumns() * (page.width() + kGap) + kGap;
    const double totalH = screenRows() * (page.height() + kGap) + kGap;
    // Pages smaller than the window are centred; larger ones start at the gap, moved back by the
    // scroll value.
    const double ox = (zoom_ ? -horizontalScrollBar()->value() : 0) + std::max(0.0, (vp.width() - totalW) / 2);
    const double oy = (zoom_ ? -verticalScrollBar()->value() : 0) + std::max(0.0, (vp.height() - totalH) / 2);
    p.setRenderHint(QPainter::Antialiasing, true);
    for (int i = 0; i < n; ++i) {
        const int number = first + i;
        if (number > L.pageCount()) break;
        const int col = i % screenColumns(), row = i / screenColumns();
        const QRectF r(ox + kGap + col * (page.width() + kGap), oy + kGap + row * (page.height() + kGap), page.width(),
                       page.height());
        // Only the pages in the part to paint (a zoomed page off the screen, a panel taken down
        // over one page) are drawn.
        if (!r.adjusted(0, 0, 3, 3).intersects(event->rect())) continue;
        p.fillRect(r.translated(3, 3), QColor(0x40, 0x40, 0x40));
        p.fillRect(r, Qt::white);
        // The clip and the scale below belong to one page; without the restore, the next page
        // would be clipped and scaled by them too.
        p.save();
        p.setClipRect(r);
        // Drawn as on paper and scaled down: the cells' texts fit, fill and cut as printed.
        const QSizeF onPaper = L.paper * (print::kPaperDpi / 72.0);
        p.translate(r.topLeft());
        p.scale(r.width() / onPaper.width(), r.height() / onPaper.height());
        print::paintPage(p, QRectF(QPointF(0, 0), onPaper), sheet, L, number - 1, when_);
        p.restore();
    }
}

void GridPreview::resizeEvent(QResizeEvent *e) {
    QAbstractScrollArea::resizeEvent(e);
    updateScrollBars();
}

// The distances are not needed: paintEvent reads the bars' values afresh, so the whole view is
// repainted.
void GridPreview::scrollContentsBy(int, int) { viewport()->update(); }

void GridPreview::keyPressEvent(QKeyEvent *e) {
    int code = ui::virtualKeyCode(e->key(), e->modifiers()), shift = ui::shiftMask(e->modifiers());
    // Both values go by reference, and the switch below acts on what the handlers leave in them.
    // The screen size is read afterwards, so a handler may also change the view.
    emit KeyDown(code, shift);
    if (code == 0 && shift == 0) return;
    const int n = pagesPerScreen();
    switch (code) {
    // 33 and 34 move by a whole screen and stop at the ends, where SetPageCurrent finds no change
    // and stays silent. With no pages, it ignores these requests.
    case 33: SetPageCurrent(std::max(1, PageCurrent() - n)); break;
    case 34: SetPageCurrent(std::min(PageCount(), PageCurrent() + n)); break;
    case 36: SetPageCurrent(1); break;
    case 35: SetPageCurrent(PageCount()); break;
    // Keys not used here go to the scroll area as the original event, not with the code a handler
    // put in its place.
    default: QAbstractScrollArea::keyPressEvent(e); return;
    }
    e->accept();
}

} // namespace grid
