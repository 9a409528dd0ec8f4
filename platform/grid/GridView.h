// The grid control's window: draws the shown sheet of a Spread (headers, frozen lines, spans,
// cell types as their controls, borders, colours, notes) and lets the user move, select and
// edit as in a spreadsheet. It raises the user events through the Spread's signals
// (EditModeEvent, LeaveCell, KeyDown, KeyPress, Click, DblClick, ButtonClicked, MouseDown,
// MouseUp, SheetChanged, GotFocus); program writes through the Spread raise none of them.
// Only the lines on screen are visited when painting: line offsets come from GridViewLayout.
#pragma once

#include "grid/GridViewLayout.h"
#include "grid/Spread.h"

#include <QFont>
#include <QWidget>
#include <map>

class QLabel;
class QLineEdit;
class QListWidget;
class QPainter;
class QScrollBar;
class QTabBar;

namespace grid {

class GridView : public QWidget {
    Q_OBJECT
public:
    // The Spread is not owned and must outlive the view.
    explicit GridView(Spread &spread, QWidget *parent = nullptr);
    ~GridView() override;

    Spread &spread() const { return sp_; }

    // The first row and column of the scrolling part (the lines after the frozen ones).
    int topRow() const { return top_; }
    int leftCol() const { return left_; }
    void scrollTo(int col, int row);
    void ensureVisible(int col, int row);

    // Widget coordinates of a cell (its span when it belongs to one; headers are row 0 or
    // kHeader2 and column 0); empty when the cell is not on screen.
    QRect cellRect(int col, int row) const;
    // The cell under a point, headers included; false outside every cell.
    bool cellAt(const QPoint &pos, int &col, int &row) const;

    bool isEditing() const { return editing_; }
    QLineEdit *editor() const { return editor_; } // null unless a cell is being edited
    // Leaves edit mode: commit keeps the typed text, otherwise the cell keeps its old one.
    void endEdit(bool commit);

    QTabBar *sheetTabs() const { return tabs_; }
    QScrollBar *horizontalBar() const { return hbar_; }
    QScrollBar *verticalBar() const { return vbar_; }
    QListWidget *comboList() const; // the open drop-down list of a combo-box cell, or null

    QSize sizeHint() const override { return {640, 400}; }

protected:
    void paintEvent(QPaintEvent *) override;
    void resizeEvent(QResizeEvent *) override;
    void keyPressEvent(QKeyEvent *) override;
    void mousePressEvent(QMouseEvent *) override;
    void mouseMoveEvent(QMouseEvent *) override;
    void mouseReleaseEvent(QMouseEvent *) override;
    void mouseDoubleClickEvent(QMouseEvent *) override;
    void wheelEvent(QWheelEvent *) override;
    void focusInEvent(QFocusEvent *) override;
    void showEvent(QShowEvent *) override;
    void leaveEvent(QEvent *) override;
    bool event(QEvent *) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // One axis of a pane: pixel of line l is base + offset(l); lines first..last are drawn.
    struct Axis {
        qint64 base = 0;
        int first = 1, last = 0; // last < first: nothing
        int clip0 = 0, clip1 = 0; // pixel range of the pane
    };
    struct Geometry {
        QRect area;      // everything but the scroll bars and tabs
        int hdrW = 0, hdrH = 0, hdr1H = 0;
        int frozenCols = 0, frozenRows = 0;
        Axis xs[2], ys[2]; // [0] frozen lines, [1] scrolled lines
    };

    const Sheet &shown() const;
    int shownIndex() const { return sp_.ActiveSheet(); }
    void relayout();               // sizes, scroll bars, tabs
    Geometry geometry() const;
    void syncScrollBars();
    void rebuildTabs();
    void onLayoutChanged(int sheet);
    void onCellsChanged(int sheet);
    void repaintSoon();

    // painting (GridViewPaint.cpp)
    void paintPane(QPainter &p, const Axis &xa, const Axis &ya) const;
    void paintColHeaders(QPainter &p, const Geometry &g, const Axis &xa) const;
    void paintRowHeaders(QPainter &p, const Geometry &g, const Axis &ya) const;
    void paintCorner(QPainter &p, const Geometry &g) const;
    void paintHeaderCell(QPainter &p, const QRect &r, int col, int row, const QString &autoText) const;
    void paintContent(QPainter &p, const QRect &inner, int col, int row, const Format &f, const QColor &fore,
                      bool header, const QString &textOverride, const QRect &spill = QRect()) const;
    void paintSelection(QPainter &p, const Axis &xa, const Axis &ya) const;
    std::vector<int> shownLines(const LineLayout &lay, const Axis &a) const;

    // geometry helpers
    const Axis *axisFor(const Axis (&axes)[2], int line, int frozen) const;
    bool lineAt(const Axis (&axes)[2], const LineLayout &lay, int frozen, int pos, int &line) const;
    int rowHeaderPx(int which) const; // 0 first header row, 1 second

    // interaction
    void raiseKeyDown(int &vk, int &shift);
    void actOnKey(int vk, int shift, int ascii, bool fromEditor);
    enum class Sel { Clear, Keep, Extend };
    bool moveActive(int col, int row, Sel sel);
    QFont fontOf(styles::Id id) const;
    int resizeHit(const QPoint &pos, bool &isCol) const;
    void step(int dc, int dr, bool extend);
    void page(int dir, bool extend);
    bool canType(int col, int row) const;
    bool beginEdit(const QString *typed);
    void toggleCheck(int col, int row);
    void clickButton(int col, int row);
    void openCombo(int col, int row);
    void changeSheet(int sheet);
    void writeCell(int col, int row, const QString &text, bool asUserEdit);
    void setBlock(bool add, int col, int row, int col2, int row2);
    // The user's move of a line by its header: the line under the pointer (0 none), the move.
    int lineForMove(const QPoint &pos, bool cols) const;
    void moveLine(bool cols, int from, int to);
    void showTip(const QPoint &pos);
    void hideTip();

    const SheetLayout &lay() const; // rebuilt on first use after a layout change

    Spread &sp_;
    mutable SheetLayout lay_;
    mutable bool layDirty_ = true;
    QRect area_;                    // the cells and headers: everything but scroll bars and tabs
    mutable std::map<styles::Id, QFont> fonts_;
    int top_ = 1, left_ = 1;
    std::map<int, std::pair<int, int>> scrollBySheet_; // sheet: (left, top)

    QScrollBar *hbar_ = nullptr, *vbar_ = nullptr;
    QTabBar *tabs_ = nullptr;
    QLineEdit *editor_ = nullptr;
    QListWidget *combo_ = nullptr;
    QLabel *tip_ = nullptr;
    int tipCol_ = -1, tipRow_ = -1;

    // edit state
    bool editing_ = false, editByTyping_ = false;
    int editSheet_ = 0, editCol_ = 0, editRow_ = 0;
    QString editOriginal_;

    // mouse state
    enum class Drag { None, Select, ResizeCol, ResizeRow, Button, MoveLine };
    Drag drag_ = Drag::None;
    int anchorCol_ = 1, anchorRow_ = 1; // the corner a Shift-extended block grows from
    int dragLine_ = 0, dragStartPos_ = 0, dragStartPx_ = 0;
    int pressedCol_ = 0, pressedRow_ = 0; // button cell held down
    bool buttonDown_ = false, pressedOnCell_ = false, afterDblClick_ = false;
    int clickCol_ = 0, clickRow_ = 0;
    bool syncing_ = false, refocus_ = false, committing_ = false;
};


} // namespace grid
