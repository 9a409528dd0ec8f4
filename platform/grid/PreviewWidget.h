// The grid's preview control: linked to a grid object, it shows the pages that printing the
// grid's active sheet would produce (the same Layout and page painter as the printer), one
// whole page or a screen of up to 5 across by 2 down, and prints through the same path.
#pragma once

#include "grid/PrintJob.h"
#include "grid/PrintLayout.h"

#include <QAbstractScrollArea>
#include <QDateTime>
#include <QPointer>

namespace grid {

class Spread;

class GridPreview : public QAbstractScrollArea {
    Q_OBJECT
public:
    explicit GridPreview(QWidget *parent = nullptr);

    // Linking to a grid; linking again (even to the same grid) recounts the pages.
    void SetSpread(Spread *spread);
    Spread *spread() const { return spread_; }
    // The printer whose paper the pages follow; empty: the system's default printer (A4 when none).
    QString PrinterName() const { return printerName_; }
    void SetPrinterName(const QString &name);
    // The paper the pages are laid on, as the print will take it; an invalid size (the default):
    // the paper the printer above is set to.
    QPageSize Paper() const { return paperSize_; }
    void SetPaper(const QPageSize &paper);

    // The current page, from 1. A page that does not exist is not taken: the old value stays.
    int PageCurrent() const; // 0 when there is no page
    void SetPageCurrent(int page);
    int PageCount() const;
    int PageViewType() const { return viewType_; } // 0 one whole page, 5 several pages
    void SetPageViewType(int type);
    int PagesAcross() const { return across_; }    // 1 .. 5
    void SetPagesAcross(int n);
    int PagesDown() const { return down_; }        // 1 .. 2
    void SetPagesDown(int n);
    int Zoom() const { return zoom_; }             // 0 fits the pages to the window, else 10 .. 400 %
    void SetZoom(int percent);

    const print::Layout &layout() const;
    // Prints the linked grid's active sheet as shown (flag 0 of the sheet-print method).
    print::PrintResult PrintSheet(const print::PrintTarget &target = {});

signals:
    void PageChange(int page);
    // Raised before the control acts on a key; setting both to 0 swallows it.
    void KeyDown(int &keyCode, int &shift);

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    void invalidate();
    void relayout() const;
    int pagesPerScreen() const { return viewType_ == 0 ? 1 : across_ * down_; }
    int screenColumns() const { return viewType_ == 0 ? 1 : across_; }
    int screenRows() const { return viewType_ == 0 ? 1 : down_; }
    QSizeF pageSizeOnScreen() const;
    QSizeF paper() const; // portrait, points
    void updateScrollBars();

    QPointer<Spread> spread_;
    QString printerName_;
    mutable int current_ = 1;
    int viewType_ = 0, across_ = 1, down_ = 1, zoom_ = 0;
    mutable bool dirty_ = true;
    mutable print::Layout layout_;
    mutable QDateTime when_;
    QPageSize paperSize_;
    // The portrait paper in points, asked of the printer only when the pages are counted.
    mutable QSizeF paper_;
    std::vector<QMetaObject::Connection> links_;
};

} // namespace grid
