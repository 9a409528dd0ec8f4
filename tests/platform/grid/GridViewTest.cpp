// The grid window under real key and mouse events (offscreen): editing with its EditMode
// events, Esc, locked cells, KeyDown swallowing, moves with their LeaveCell arguments, hidden
// lines, multi-block selection, check boxes, button cells, sheet tabs, user resizing, frozen
// panes while scrolling; and the line layout the painting relies on.
#include "grid/GridView.h"
#include "grid/Units.h"
#include "grid/GridViewLayout.h"
#include "grid/DisplayText.h"
#include "support/TestSupport.h"

#include <QHelpEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QScrollBar>
#include <QTabBar>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>

using namespace grid;

// Makes a failed comparison print a list's entries on one line between bars. gtest finds PrintTo
// through the namespaces of its argument, so it must stand in Qt's namespace; these macros open
// that namespace when Qt is built inside one and do nothing otherwise.
QT_BEGIN_NAMESPACE
inline void PrintTo(const QStringList &l, std::ostream *os) { *os << '[' << l.join(QStringLiteral(" | ")).toStdString() << ']'; }
QT_END_NAMESPACE

namespace {

// The user events of one grid, in the order they were raised.
struct EventLog {
    // One line of text for each event, the signal's name followed by its arguments, so that a test
    // can compare names, arguments and order in a single list comparison.
    QStringList lines;
    std::vector<QMetaObject::Connection> links;
    // The lambdas hold this log's address while the Spread lives on, and some tests make a new log
    // for each case. Without disconnecting, the next event would write into a log that is gone.
    ~EventLog() {
        for (auto &c : links) QObject::disconnect(c);
    }
    explicit EventLog(Spread &s) {
        links.push_back(QObject::connect(&s, &Spread::EditModeEvent, [this](int c, int r, int mode, bool changed) {
            lines << QStringLiteral("EditMode %1 %2 %3 %4").arg(c).arg(r).arg(mode).arg(int(changed));
        }));
        // LeaveCell's last argument is a reference a handler may change; the log leaves it alone,
        // so that listening does not influence the move.
        links.push_back(QObject::connect(&s, &Spread::LeaveCell, [this](int c, int r, int nc, int nr, bool &) {
            lines << QStringLiteral("LeaveCell %1 %2 %3 %4").arg(c).arg(r).arg(nc).arg(nr);
        }));
        links.push_back(QObject::connect(&s, &Spread::Click, [this](int c, int r) { lines << QStringLiteral("Click %1 %2").arg(c).arg(r); }));
        links.push_back(QObject::connect(&s, &Spread::ButtonClicked, [this](int c, int r, int down) {
            lines << QStringLiteral("ButtonClicked %1 %2 %3").arg(c).arg(r).arg(down);
        }));
        links.push_back(QObject::connect(&s, &Spread::SheetChanged, [this](int o, int n) {
            lines << QStringLiteral("SheetChanged %1 %2").arg(o).arg(n);
        }));
    }
    // Hands over the lines and empties the log, so each call reports only what happened since the
    // one before.
    QStringList take() { return std::exchange(lines, {}); }
};

// A model with a real window on it, built anew for each test. The Spread must be declared before
// the view: the view is constructed from it and has to be destroyed first.
struct View : ::testing::Test {
    Spread s;
    GridView view{s};
    void SetUp() override {
        s.SetMaxCols(10);
        s.SetMaxRows(100);
        view.resize(640, 400);
        // The window is shown, focused and its pending events are handled before a test begins,
        // since the tests ask for cell places on screen, send keys and check which parts are
        // visible.
        view.show();
        view.setFocus();
        QApplication::processEvents();
    }
    // Keys go where the user's would: to the editor while one is open, else to the grid itself.
    QWidget *target() { return view.editor() ? static_cast<QWidget *>(view.editor()) : &view; }
    void key(Qt::Key k, Qt::KeyboardModifiers m = Qt::NoModifier) { QTest::keyClick(target(), k, m); }
    // The target is looked up again for each character, because the first may open the editor. Of
    // "ab", the "a" goes to the grid and starts the edit, the "b" goes to the editor.
    void type(const char *text) {
        for (const char *p = text; *p; ++p) QTest::keyClick(target(), *p);
    }
    void put(int col, int row, const QString &text) {
        s.SetCol(col);
        s.SetRow(row);
        s.SetText(text);
    }
    // Column 0 or row 0 clicks a header. The assertion leaves only this helper, not the test that
    // called it: the test runs on with the failure recorded and no click sent.
    void click(int col, int row, Qt::KeyboardModifiers m = Qt::NoModifier) {
        const QRect r = view.cellRect(col, row);
        ASSERT_FALSE(r.isEmpty()) << col << "," << row << " is not on screen";
        QTest::mouseClick(&view, Qt::LeftButton, m, r.center());
    }
    std::pair<int, int> active() { return {s.ActiveCol(), s.ActiveRow()}; }
};

// Each case starts from a new book with "old" in cell (1, 1), sends its keys and compares the
// text, the events and the editing state. An EditMode line holds column, row, mode (1 begins, 0
// ends) and whether the text changed.
TEST_F(View, TypingAndTheEditModeEvents) {
    // The events of an edit ended by Enter, with its value taken or refused. Only the changed flag
    // of Mode 0 differs: a refused value leaves the old text, yet the active cell still moves
    // down.
    const QStringList taken{"EditMode 1 1 1 0", "EditMode 1 1 0 1", "LeaveCell 1 1 1 2"};
    const QStringList refused{"EditMode 1 1 1 0", "EditMode 1 1 0 0", "LeaveCell 1 1 1 2"};
    struct Case {
        const char *what;
        // setup may be empty and prepares the cell before the log begins; keys is the part whose
        // events are compared.
        std::function<void(View &)> setup, keys;
        const char *text; // of cell (1, 1) afterwards
        QStringList events;
    } cases[] = {
        {"typing replaces the text; Enter commits, then leaves down", nullptr,
         [](View &v) { v.type("ab"), v.key(Qt::Key_Return); }, "ab",
         {"EditMode 1 1 1 0", "EditMode 1 1 0 1", "LeaveCell 1 1 1 2"}},
        {"Esc cancels the edit: Mode 0 without a change", nullptr,
         [](View &v) { v.type("xyz"), v.key(Qt::Key_Escape); }, "old", {"EditMode 1 1 1 0", "EditMode 1 1 0 0"}},
        {"F2 keeps the text; Tab commits and leaves right", nullptr,
         [](View &v) { v.key(Qt::Key_F2), v.type("!"), v.key(Qt::Key_Tab); }, "old!",
         {"EditMode 1 1 1 0", "EditMode 1 1 0 1", "LeaveCell 1 1 2 1"}},
        {"an edit ending with the same text reports no change", nullptr,
         [](View &v) { v.key(Qt::Key_F2), v.key(Qt::Key_Backspace), v.type("d"), v.key(Qt::Key_Return); }, "old",
         {"EditMode 1 1 1 0", "EditMode 1 1 0 0", "LeaveCell 1 1 1 2"}},
        {"an arrow ends an edit begun by typing", nullptr, [](View &v) { v.type("q"), v.key(Qt::Key_Right); }, "q",
         {"EditMode 1 1 1 0", "EditMode 1 1 0 1", "LeaveCell 1 1 2 1"}},
        {"a locked cell cannot be typed into", [](View &v) { v.s.SetCol(1), v.s.SetRow(1), v.s.SetLock(true); },
         [](View &v) { v.type("zz"), v.key(Qt::Key_F2); }, "old", {}},
        {"a static-text cell cannot be typed into",
         [](View &v) { v.s.SetCol(1), v.s.SetRow(1), v.s.SetCellType(CellTypeStaticText); },
         [](View &v) { v.type("zz"); }, "old", {}},
        {"a disabled grid takes no edits", [](View &v) { v.view.setEnabled(false); },
         [](View &v) { v.type("zz"), v.key(Qt::Key_Return); }, "old", {}},
        {"upper-case cells turn what is typed", [](View &v) { v.s.SetCol(1), v.s.SetRow(1), v.s.SetTypeEditCharCase(2); },
         [](View &v) { v.type("ab"), v.key(Qt::Key_Return); }, "AB",
         {"EditMode 1 1 1 0", "EditMode 1 1 0 1", "LeaveCell 1 1 1 2"}},
        {"a number cell refuses letters and keeps the decimal comma as a number",
         [](View &v) { v.s.SetCol(1), v.s.SetRow(1), v.s.SetCellType(CellTypeNumber); },
         [](View &v) { v.type("x1,5y"), v.key(Qt::Key_Return); }, "1.5",
         {"EditMode 1 1 1 0", "EditMode 1 1 0 1", "LeaveCell 1 1 1 2"}},
        // a value the cell's type refuses ends the edit as Esc does; its limits themselves are taken
        {"a currency cell refuses more than its greatest value",
         [](View &v) { v.s.SetCol(1), v.s.SetRow(1), v.s.SetCellType(CellTypeCurrency), v.s.SetTypeCurrencyMax(500.5); },
         [](View &v) { v.type("600"), v.key(Qt::Key_Return); }, "old", refused},
        {"a currency cell takes its greatest value",
         [](View &v) { v.s.SetCol(1), v.s.SetRow(1), v.s.SetCellType(CellTypeCurrency), v.s.SetTypeCurrencyMax(500.5); },
         [](View &v) { v.type("500,50"), v.key(Qt::Key_Return); }, "500.50", taken},
        {"a number cell refuses less than its least value",
         [](View &v) { v.s.SetCol(1), v.s.SetRow(1), v.s.SetCellType(CellTypeNumber), v.s.SetTypeNumberMin(-10); },
         [](View &v) { v.type("-10,01"), v.key(Qt::Key_Return); }, "old", refused},
        {"a number cell refuses a text that is no number", [](View &v) { v.s.SetCol(1), v.s.SetRow(1), v.s.SetCellType(CellTypeNumber); },
         [](View &v) { v.type("1-2"), v.key(Qt::Key_Return); }, "old", refused},
        {"a date cell refuses a day its month does not have", [](View &v) { v.s.SetCol(1), v.s.SetRow(1), v.s.SetCellType(CellTypeDate); },
         [](View &v) { v.type("31/02/2020"), v.key(Qt::Key_Return); }, "old", refused},
        {"a date cell refuses letters and the slashes left of them",
         [](View &v) { v.s.SetCol(1), v.s.SetRow(1), v.s.SetCellType(CellTypeDate); },
         [](View &v) { v.type("ab/cd/ef"), v.key(Qt::Key_Return); }, "old", refused},
        {"a date cell refuses a date before its earliest",
         [](View &v) { v.s.SetCol(1), v.s.SetRow(1), v.s.SetCellType(CellTypeDate), v.s.SetTypeDateMin("20200101"); },
         [](View &v) { v.type("31/12/2019"), v.key(Qt::Key_Tab); }, "old",
         {"EditMode 1 1 1 0", "EditMode 1 1 0 0", "LeaveCell 1 1 2 1"}},
        {"a date cell refuses a date after its latest",
         [](View &v) { v.s.SetCol(1), v.s.SetRow(1), v.s.SetCellType(CellTypeDate), v.s.SetTypeDateMax("20201231"); },
         [](View &v) { v.type("01/01/2021"), v.key(Qt::Key_Return); }, "old", refused},
        {"a date cell takes its latest date",
         [](View &v) { v.s.SetCol(1), v.s.SetRow(1), v.s.SetCellType(CellTypeDate), v.s.SetTypeDateMax("20201231"); },
         [](View &v) { v.type("31/12/2020"), v.key(Qt::Key_Return); }, "31/12/2020", taken},
        {"a date cell takes a leap day", [](View &v) { v.s.SetCol(1), v.s.SetRow(1), v.s.SetCellType(CellTypeDate); },
         [](View &v) { v.type("29/02/2020"), v.key(Qt::Key_Return); }, "29/02/2020", taken},
        {"a typed cell is emptied by typing nothing",
         [](View &v) { v.s.SetCol(1), v.s.SetRow(1), v.s.SetCellType(CellTypeDate), v.s.SetTypeDateMin("20200101"); },
         [](View &v) { v.key(Qt::Key_F2), v.key(Qt::Key_End), v.key(Qt::Key_Backspace), v.key(Qt::Key_Backspace),
                       v.key(Qt::Key_Backspace), v.key(Qt::Key_Return); },
         "", taken},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // A new book drops the lock, cell type and limits of the case before. The sheet's size
        // goes with the old book and has to be set again.
        s.setWorkbook(Workbook());
        s.SetMaxCols(10);
        s.SetMaxRows(100);
        // One of the cases disables the view, and a disabled widget cannot keep the focus, so both
        // are restored for the case that follows.
        view.setEnabled(true);
        view.setFocus();
        put(1, 1, QStringLiteral("old"));
        if (c.setup) c.setup(*this);
        // Made after the text and the setup are written, so it records the user's keys alone; it
        // goes away at the end of each round.
        EventLog log(s);
        c.keys(*this);
        // The cell need not hold the keys as typed. In the number cell "x1,5y" loses its letters
        // and becomes "1.5"; the currency limit 500.5 typed as "500,50" is stored as "500.50". The
        // last case deletes the three letters of "old", and the earliest date set there does not
        // refuse the empty text.
        EXPECT_EQ(s.GetText(1, 1), QString::fromLatin1(c.text));
        EXPECT_EQ(log.take(), c.events);
        // The view and the model each tell whether an edit is open, and both must say it is over,
        // however it ended.
        EXPECT_FALSE(view.isEditing());
        EXPECT_FALSE(s.EditMode());
    }
}

TEST_F(View, HandlersSeeTheEditAndProgramWritesRaiseNothing) {
    // the converter's handler writes the cell back inside Mode 0; its value stays
    QObject::connect(&s, &Spread::EditModeEvent, [this](int c, int r, int mode, bool changed) {
        // Finding "bad" in the cell shows that the text is already written when Mode 0 is raised.
        // The grid must not write it again after the handlers, or it would undo "fixed". The
        // handler names sheet and cell, so it does not depend on the cursor.
        if (mode == 0 && changed && s.GetText(c, r) == QLatin1String("bad")) s.setCellText(1, c, r, QStringLiteral("fixed"));
    });
    bool editingSeen = false;
    QObject::connect(&s, &Spread::EditModeEvent, [&](int, int, int mode, bool) {
        // Reads the property inside the handler; read after the key it would say nothing about the
        // moment Mode 1 is raised.
        if (mode == 1) editingSeen = s.EditMode();
    });
    type("bad");
    key(Qt::Key_Return);
    EXPECT_TRUE(editingSeen) << "the EditMode property is on while Mode 1 runs";
    EXPECT_EQ(s.GetText(1, 1), QStringLiteral("fixed"));

    // Begins after the typed edit. Everything up to the check comes from the program: a text, the
    // active cell, and a font for the whole sheet, addressed by -1, -1.
    EventLog log(s);
    put(2, 2, QStringLiteral("program"));
    s.SetActiveCell(3, 3);
    s.SetCol(-1);
    s.SetRow(-1);
    s.SetFontBold(true);
    EXPECT_EQ(log.take(), QStringList()) << "writes through the Spread raise no user events";

    // EditMode = False from a handler ends the edit, keeping what was typed
    type("k");
    // The edit is in cell (3, 3), the active cell. Typing follows the active cell and not the
    // program's cursor, which still stands at -1, -1.
    ASSERT_TRUE(view.isEditing());
    s.SetEditMode(false);
    EXPECT_FALSE(view.isEditing());
    EXPECT_EQ(s.GetText(3, 3), QStringLiteral("k"));
}

// The test has one KeyDown handler record the keys, first swallowing them and then letting them
// through, and later adds a KeyPress handler that changes a key.
TEST_F(View, KeyDownComesFirstWithVirtualKeysAndCanSwallow) {
    // The state is copied while the event runs, since the active cell and the editing state may
    // have changed by the time the key call returns.
    struct Seen {
        int code, shift, activeCol;
        bool editing;
    };
    std::vector<Seen> seen;
    bool swallow = false;
    std::vector<int> modifiersAlone;
    QObject::connect(&s, &Spread::KeyDown, [&](int &code, int &shift) {
        // Modifier keys go into a list of their own, so that a case with modifiers still leaves
        // exactly one entry in seen.
        if (code >= 16 && code <= 18) { // QTest presses the modifier keys themselves first
            modifiersAlone.push_back(code);
            return;
        }
        seen.push_back({code, shift, s.ActiveCol(), s.EditMode()});
        // Both arguments are references; a handler that sets the code to 0 makes the grid drop the
        // key.
        if (swallow) code = shift = 0;
    });
    struct Case {
        const char *what;
        Qt::Key key;
        Qt::KeyboardModifiers mods;
        // The shift value adds up 1 for Shift, 2 for Ctrl and 4 for Alt, so Ctrl+Shift gives 3.
        // Letters are reported by their capital, B as 66 with or without Shift, and the keypad's
        // minus (109) differs from the main keyboard's (189).
        int code, shift;
    } cases[] = {
        {"Right arrow", Qt::Key_Right, Qt::NoModifier, 39, 0},
        {"Shift+Left", Qt::Key_Left, Qt::ShiftModifier, 37, 1},
        {"Ctrl+Home", Qt::Key_Home, Qt::ControlModifier, 36, 2},
        {"Page Down", Qt::Key_PageDown, Qt::NoModifier, 34, 0},
        {"F2", Qt::Key_F2, Qt::NoModifier, 113, 0},
        {"Esc", Qt::Key_Escape, Qt::NoModifier, 27, 0},
        {"Delete", Qt::Key_Delete, Qt::NoModifier, 46, 0},
        {"Alt+F12", Qt::Key_F12, Qt::AltModifier, 123, 4},
        {"keypad plus with Ctrl", Qt::Key_Plus, Qt::ControlModifier | Qt::KeypadModifier, 107, 2},
        {"keypad minus", Qt::Key_Minus, Qt::KeypadModifier, 109, 0},
        {"main-keyboard minus", Qt::Key_Minus, Qt::NoModifier, 189, 0},
        {"letter B", Qt::Key_B, Qt::NoModifier, 66, 0},
        {"Ctrl+Shift+letter", Qt::Key_Q, Qt::ControlModifier | Qt::ShiftModifier, 81, 3},
    };
    // Stays on for the whole table. The cases never reset the active cell, so one key that got
    // through would also show in the cases after it.
    swallow = true;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        seen.clear();
        key(c.key, c.mods);
        ASSERT_EQ(seen.size(), 1u);
        EXPECT_EQ(seen[0].code, c.code);
        EXPECT_EQ(seen[0].shift, c.shift);
        EXPECT_EQ(active(), std::make_pair(1, 1)) << "a swallowed key does not move";
        EXPECT_FALSE(view.isEditing()) << "a swallowed key does not edit";
    }
    // In table order: Shift for Shift+Left, Ctrl for Ctrl+Home, Alt for Alt+F12, Ctrl for the
    // keypad plus, then Shift and Ctrl for the last case. Being on the keypad is no key of its
    // own.
    EXPECT_EQ(modifiersAlone, (std::vector<int>{16, 17, 18, 17, 16, 17})) << "Shift, Ctrl and Alt alone are keys too";
    swallow = false;
    seen.clear();
    key(Qt::Key_Right);
    ASSERT_EQ(seen.size(), 1u);
    // The handler saw column 1 and the grid stands on column 2 afterwards, so a handler can still
    // read the cell that is being left.
    EXPECT_EQ(seen[0].activeCol, 1) << "raised before the grid moves";
    EXPECT_EQ(s.ActiveCol(), 2);

    type("a");
    // Forgets the "a" that opened the edit, so that only Esc is counted below.
    seen.clear();
    key(Qt::Key_Escape);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].code, 27);
    EXPECT_TRUE(seen[0].editing) << "keys reach KeyDown during an edit, before it ends";
    EXPECT_FALSE(view.isEditing());

    // KeyPress can turn a key into another: Space becomes Enter
    QObject::connect(&s, &Spread::KeyPress, [](int &k) {
        if (k == 32) k = 13;
    });
    // Without the handler a Space would be typed into the cell. Turned into 13 it acts as Enter:
    // no edit is open and the active cell goes from (2, 1) to (2, 2).
    key(Qt::Key_Space);
    EXPECT_FALSE(view.isEditing());
    EXPECT_EQ(active(), std::make_pair(2, 2));
}

// Each case makes one move with one key and checks where it ends and the single LeaveCell it
// raises, whose arguments are the cell left and the cell reached.
TEST_F(View, MovesAndTheirLeaveCellArguments) {
    struct Case {
        const char *what;
        std::function<void(View &)> setup;
        int fromCol, fromRow;
        Qt::Key key;
        Qt::KeyboardModifiers mods;
        int toCol, toRow;
    } cases[] = {
        {"Down", nullptr, 2, 2, Qt::Key_Down, {}, 2, 3},
        {"Up", nullptr, 2, 2, Qt::Key_Up, {}, 2, 1},
        {"Left", nullptr, 2, 2, Qt::Key_Left, {}, 1, 2},
        {"Right", nullptr, 2, 2, Qt::Key_Right, {}, 3, 2},
        {"Tab", nullptr, 2, 2, Qt::Key_Tab, {}, 3, 2},
        {"Shift+Tab", nullptr, 2, 2, Qt::Key_Backtab, Qt::ShiftModifier, 1, 2},
        {"Enter", nullptr, 2, 2, Qt::Key_Return, {}, 2, 3},
        {"Home", nullptr, 5, 7, Qt::Key_Home, {}, 1, 7},
        {"End", nullptr, 5, 7, Qt::Key_End, {}, 10, 7},
        {"Ctrl+Home", nullptr, 5, 7, Qt::Key_Home, Qt::ControlModifier, 1, 1},
        {"Ctrl+End", nullptr, 5, 7, Qt::Key_End, Qt::ControlModifier, 10, 100},
        {"a hidden row is skipped", [](View &v) { v.s.SetRowHeight(3, 0); }, 2, 2, Qt::Key_Down, {}, 2, 4},
        {"hidden rows are skipped upwards", [](View &v) { v.s.SetRowHeight(3, 0), v.s.SetRowHeight(4, 0); }, 2, 5,
         Qt::Key_Up, {}, 2, 2},
        {"a hidden column is skipped", [](View &v) { v.s.SetColWidth(3, 0); }, 2, 2, Qt::Key_Right, {}, 4, 2},
        {"Home goes to the first shown column", [](View &v) { v.s.SetColWidth(1, 0); }, 5, 2, Qt::Key_Home, {}, 2, 2},
        {"moving into a span goes to its anchor", [](View &v) { v.s.AddCellSpan(3, 1, 2, 3); }, 2, 2, Qt::Key_Right,
         {}, 3, 1},
        {"moving out of a span leaves past its far side", [](View &v) { v.s.AddCellSpan(3, 1, 2, 3); }, 3, 1,
         Qt::Key_Down, {}, 3, 4},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // Hidden lines and spans of the case before go with the old book; only the size has to be
        // set again.
        s.setWorkbook(Workbook());
        s.SetMaxCols(10);
        s.SetMaxRows(100);
        if (c.setup) c.setup(*this);
        s.SetActiveCell(c.fromCol, c.fromRow);
        EventLog log(s);
        key(c.key, c.mods);
        // The span of the last two cases covers columns 3 and 4, rows 1 to 3. Right from (2, 2)
        // would meet it at (3, 2) and goes to its anchor (3, 1); Down from the anchor passes rows
        // 2 and 3 and lands on row 4.
        EXPECT_EQ(active(), std::make_pair(c.toCol, c.toRow));
        // One line is expected even where several lines are skipped: going up from row 5 over
        // hidden rows 4 and 3 is a single move to row 2, not three.
        EXPECT_EQ(log.take(), QStringList{QStringLiteral("LeaveCell %1 %2 %3 %4").arg(c.fromCol).arg(c.fromRow).arg(c.toCol).arg(c.toRow)});
    }
    // at the sheet's edge nothing moves and nothing is raised
    s.SetActiveCell(1, 1);
    // The active cell is already the first one, so both keys would leave the sheet.
    EventLog log(s);
    key(Qt::Key_Up);
    key(Qt::Key_Left);
    EXPECT_EQ(log.take(), QStringList());

    // a LeaveCell handler that places the active cell itself has the last word (the help page)
    QObject::connect(&s, &Spread::LeaveCell, [this](int, int, int, int, bool &) { s.SetActiveCell(1, 1); });
    s.SetActiveCell(4, 4);
    // Down alone would lead to (4, 5). The handler runs before the grid has moved, so the grid
    // must not carry out its own move over the place the handler chose.
    key(Qt::Key_Down);
    EXPECT_EQ(active(), std::make_pair(1, 1));
}

TEST_F(View, MouseSelectsBlocksAndCtrlAddsThem) {
    // Writes each selected block as first column,row-last column,row. A -1 stands for the whole
    // line: "3,-1-3,-1" is all of column 3 and "-1,5--1,5" all of row 5.
    auto blocks = [this] {
        QStringList out;
        for (int i = 0; i < s.SelectionCount(); ++i) {
            int c, r, c2, r2;
            s.GetSelection(i, c, r, c2, r2);
            out << QStringLiteral("%1,%2-%3,%4").arg(c).arg(r).arg(c2).arg(r2);
        }
        return out;
    };
    EventLog log(s);
    click(2, 2);
    // The move is reported before the click, so a Click handler already finds the clicked cell
    // active.
    EXPECT_EQ(log.take(), (QStringList{"LeaveCell 1 1 2 2", "Click 2 2"}));
    EXPECT_EQ(blocks(), QStringList()) << "a single cell is no block: the active cell counts";

    // With no block yet, the first Ctrl click also turns the active cell (2, 2) into one. That is
    // why two clicks give three blocks.
    click(4, 5, Qt::ControlModifier);
    click(6, 3, Qt::ControlModifier);
    EXPECT_EQ(blocks(), (QStringList{"2,2-2,2", "4,5-4,5", "6,3-6,3"}));
    EXPECT_EQ(active(), std::make_pair(6, 3));

    click(1, 1);
    EXPECT_EQ(blocks(), QStringList()) << "a plain click ends the selection";
    // The block runs from the active cell (1, 1), where the plain click left the anchor, to the
    // clicked cell.
    click(3, 4, Qt::ShiftModifier);
    EXPECT_EQ(blocks(), QStringList{"1,1-3,4"});

    QTest::mousePress(&view, Qt::LeftButton, {}, view.cellRect(2, 6).center());
    // The button is still down from the press before; the block grows while the pointer moves, and
    // the release only ends it.
    QTest::mouseMove(&view, view.cellRect(4, 8).center());
    QTest::mouseRelease(&view, Qt::LeftButton, {}, view.cellRect(4, 8).center());
    EXPECT_EQ(blocks(), QStringList{"2,6-4,8"}) << "dragging makes a block";

    // dragging below the last row on screen grows the block and scrolls
    const int topBefore = view.topRow();
    // The pointer is held below the window, where there is no cell to find: five moves at 10 to 14
    // pixels under its lower edge have to scroll the view and take the block along.
    QTest::mousePress(&view, Qt::LeftButton, {}, view.cellRect(1, 2).center());
    for (int i = 0; i < 5; ++i) QTest::mouseMove(&view, QPoint(view.cellRect(1, 2).center().x(), view.height() + 10 + i));
    QTest::mouseRelease(&view, Qt::LeftButton, {}, QPoint(view.cellRect(1, 2).center().x(), view.height() + 15));
    EXPECT_GT(view.topRow(), topBefore);
    int c, r, c2, r2;
    ASSERT_EQ(s.SelectionCount(), 1);
    s.GetSelection(0, c, r, c2, r2);
    // The block's end must keep up with the scrolling: its last row is one on screen, and beyond
    // row 20.
    EXPECT_FALSE(view.cellRect(1, r2).isEmpty()) << "the block's last row is on screen";
    EXPECT_GT(r2, 20);
    // Back to the start, because the clicks below need the first rows on screen.
    view.scrollTo(1, 1);

    // Throws away the events of the drags, so that the check below sees the header click alone.
    log.take();
    click(3, 0);
    EXPECT_EQ(blocks(), QStringList{"3,-1-3,-1"}) << "a column header selects the whole column";
    EXPECT_TRUE(log.take().contains(QStringLiteral("Click 3 0"))) << "a header click is reported for row 0";
    // A row added to a selected column: blocks of whole lines of both kinds can stand side by
    // side.
    click(0, 5, Qt::ControlModifier);
    EXPECT_EQ(blocks(), (QStringList{"3,-1-3,-1", "-1,5--1,5"}));
    click(0, 0);
    EXPECT_EQ(blocks(), QStringList{"-1,-1--1,-1"}) << "the corner selects the sheet";

    // Shift on a header extends from the anchor line, as in the cells, both ways
    click(2, 0);
    click(5, 0, Qt::ShiftModifier);
    EXPECT_EQ(blocks(), QStringList{"2,-1-5,-1"});
    // Extending again replaces the last extension and does not add to it. With the anchor on
    // column 2, the block 2 to 5 becomes 1 to 2, not 1 to 5.
    click(1, 0, Qt::ShiftModifier);
    EXPECT_EQ(blocks(), QStringList{"1,-1-2,-1"}) << "the anchor stays on the first column";
    EXPECT_EQ(active().first, 2) << "the active cell stays on the anchor's column";
    click(0, 7);
    // Extending upwards from row 7 to row 4 is still reported from the lower number to the higher,
    // as 4 to 7.
    click(0, 4, Qt::ShiftModifier);
    EXPECT_EQ(blocks(), QStringList{"-1,4--1,7"});
    click(3, 3);
    click(0, 6, Qt::ShiftModifier);
    EXPECT_EQ(blocks(), QStringList{"-1,3--1,6"}) << "from a cell, the anchor is its row";

    s.SetSelectionPolicy(1); // one block only: Ctrl does not add
    click(1, 1);
    click(2, 2, Qt::ControlModifier);
    // Either no block or one is accepted here; what must not happen is that Ctrl adds a second
    // one.
    EXPECT_LE(s.SelectionCount(), 1);
    s.SetSelectBlockOptions(0); // no block selection by the user
    click(1, 1);
    click(3, 3, Qt::ShiftModifier);
    EXPECT_EQ(s.SelectionCount(), 0);
}

// Three cell types side by side in row 2: a check box in column 2, a button in column 3 and a
// combo box in column 4. Each is used by mouse or keys, and its events or text are checked.
TEST_F(View, CheckBoxesButtonsAndCombos) {
    s.SetCol(2);
    s.SetRow(2);
    s.SetCellType(CellTypeCheckBox);
    s.SetText(QStringLiteral("0"));
    // Only the column is moved; the cursor's row is still 2, so the button and the combo box stand
    // beside the check box.
    s.SetCol(3);
    s.SetCellType(CellTypeButton);
    s.SetTypeButtonText(QStringLiteral("013 Calendário"));
    s.SetCol(4);
    s.SetCellType(CellTypeComboBox);
    s.SetTypeComboBoxCurSel(-1);
    s.SetTypeComboBoxString(QStringLiteral("um"));
    s.SetTypeComboBoxString(QStringLiteral("dois"));

    EventLog log(s);
    click(2, 2);
    EXPECT_EQ(s.GetText(2, 2), QStringLiteral("1")) << "a click ticks the box";
    // Ticking counts as a whole edit: Mode 1 and Mode 0 follow each other at once, the second with
    // the change, and Click comes last.
    EXPECT_EQ(log.take(), (QStringList{"LeaveCell 1 1 2 2", "EditMode 2 2 1 0", "EditMode 2 2 0 1", "Click 2 2"}));
    key(Qt::Key_Space);
    EXPECT_EQ(s.GetText(2, 2), QStringLiteral("0")) << "Space unticks it";
    // The program's cursor is set again before locking, so that the lock surely falls on the check
    // box.
    s.SetCol(2);
    s.SetRow(2);
    s.SetLock(true);
    key(Qt::Key_Space);
    click(2, 2);
    EXPECT_EQ(s.GetText(2, 2), QStringLiteral("0")) << "a locked box stays";

    log.take();
    click(3, 2);
    // A button opens no edit, so no EditMode lines appear. By mouse ButtonClicked comes before
    // Click; the Space below raises ButtonClicked alone.
    EXPECT_EQ(log.take(), (QStringList{"LeaveCell 2 2 3 2", "ButtonClicked 3 2 0", "Click 3 2"}));
    key(Qt::Key_Space);
    EXPECT_EQ(log.take(), QStringList{"ButtonClicked 3 2 0"});

    click(4, 2);
    // F4 opens the list of the active cell, which the click before has just made the combo box.
    key(Qt::Key_F4);
    ASSERT_NE(view.comboList(), nullptr);
    QListWidget *list = view.comboList();
    list->setCurrentRow(1);
    // Emitting the signal stands for the user choosing an entry. Rows count from 0, so entry 1 is
    // "dois". The list must not be touched after this, as the view gives it up on the spot.
    emit list->itemActivated(list->item(1));
    EXPECT_EQ(view.comboList(), nullptr) << "the list closes at once";
    QApplication::processEvents(); // the choice is written once the list's handler has returned
    EXPECT_EQ(s.GetText(4, 2), QStringLiteral("dois"));
    EXPECT_EQ(view.comboList(), nullptr);
}

TEST_F(View, NoteTipsFollowTheTextTipSetting) {
    put(2, 2, QStringLiteral("x"));
    s.SetCellNote(QStringLiteral("Título\r\nsegunda linha"));
    // Sends the help event itself instead of waiting for the pointer to rest, then looks through
    // the top-level windows for a visible tip label. An empty text means that no tip is up.
    auto tipShown = [this]() -> QString {
        QHelpEvent help(QEvent::ToolTip, view.cellRect(2, 2).center(), view.mapToGlobal(view.cellRect(2, 2).center()));
        QApplication::sendEvent(&view, &help);
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *label = qobject_cast<QLabel *>(w); label && label->isVisible() && (label->windowFlags() & Qt::ToolTip))
                return label->text();
        return {};
    };
    // The cell has a note already, so it is the setting alone that keeps the tip away.
    EXPECT_EQ(tipShown(), QString()) << "text tips off: no tip";
    s.SetTextTip(3);
    // The note is stored with a carriage return and a line feed between its lines; the tip shows a
    // plain line feed.
    EXPECT_EQ(tipShown(), QStringLiteral("Título\nsegunda linha"));
    // Takes the pointer off to another cell. A tip shown once must not keep the next request over
    // the same note from being answered.
    QTest::mouseMove(&view, view.cellRect(5, 5).center());
    EXPECT_EQ(tipShown().isEmpty(), false) << "asked again over the note it shows again";
}

TEST_F(View, AnEmptySheetTakesKeysAndClicks) {
    // With no rows and columns there is no cell to be active. Moves, typing, F2 and a click must
    // each find that out and do nothing.
    s.SetMaxRows(0);
    s.SetMaxCols(0);
    EventLog log(s);
    for (Qt::Key k : {Qt::Key_Down, Qt::Key_End, Qt::Key_PageDown, Qt::Key_A, Qt::Key_F2, Qt::Key_Space}) key(k);
    QTest::mouseClick(&view, Qt::LeftButton, {}, QPoint(200, 200));
    // Grabbing makes the view paint itself, so drawing without a single line is tried as well.
    view.grab();
    EXPECT_EQ(log.take(), QStringList());
    EXPECT_FALSE(view.isEditing());
}

TEST_F(View, ScrollBarsFollowTheModelsSettings) {
    struct Case {
        const char *what;
        // Bit 1 asks for the horizontal bar and bit 2 for the vertical one: 3 is both and 0 is
        // none.
        int bars;
        // Off, the chosen bars show even if there is nothing to scroll, as for the 3 by 3 sheet of
        // the first case. On, a bar shows only in the direction in which the sheet is larger than
        // the window.
        bool onlyWhenNeeded;
        int maxCols, maxRows;
        bool horizontal, vertical;
    } cases[] = {
        {"both", 3, false, 3, 3, true, true},
        {"none", 0, false, 100, 1000, false, false},
        {"horizontal only", 1, false, 100, 1000, true, false},
        {"vertical only", 2, false, 100, 1000, false, true},
        {"only when needed, a small sheet", 3, true, 3, 3, false, false},
        {"only when needed, a long sheet", 3, true, 3, 1000, false, true},
        {"only when needed, a wide sheet", 3, true, 100, 3, true, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // Each case sets all four settings, so nothing is carried over although the book is not
        // replaced.
        s.SetMaxCols(c.maxCols);
        s.SetMaxRows(c.maxRows);
        s.SetScrollBars(c.bars);
        s.SetScrollBarsOnlyWhenNeeded(c.onlyWhenNeeded);
        // Events are not processed in between: the bars have to follow the setters at once.
        // isVisible() can be true only because the fixture has shown the window.
        EXPECT_EQ(view.horizontalBar()->isVisible(), c.horizontal);
        EXPECT_EQ(view.verticalBar()->isVisible(), c.vertical);
    }
}

TEST_F(View, SheetTabsAndSheetChanged) {
    // Two sheets are inserted at position 2, which makes three with the first. The tabs count from
    // 0 and the sheets from 1, so tab 2 below is sheet 3.
    s.InsertSheets(2, 2);
    QApplication::processEvents();
    ASSERT_TRUE(view.sheetTabs()->isVisible());
    EXPECT_EQ(view.sheetTabs()->count(), 3);
    EventLog log(s);
    // Ctrl with Page Down goes to sheet 2, the tab to sheet 3 and Ctrl with Page Up back to sheet
    // 2; the log must show these three steps with the old and the new sheet.
    key(Qt::Key_PageDown, Qt::ControlModifier);
    EXPECT_EQ(s.ActiveSheet(), 2);
    view.sheetTabs()->setCurrentIndex(2); // the user's tab click
    EXPECT_EQ(s.ActiveSheet(), 3);
    key(Qt::Key_PageUp, Qt::ControlModifier);
    EXPECT_EQ(log.take(), (QStringList{"SheetChanged 1 2", "SheetChanged 2 3", "SheetChanged 3 2"}));
    // The tab bar has to follow to its first tab, but this change of tab must not be taken for a
    // user's choice and reported.
    s.SetActiveSheet(1);
    EXPECT_EQ(log.take(), QStringList()) << "the program's sheet change raises nothing";
    EXPECT_EQ(view.sheetTabs()->currentIndex(), 0);
}

TEST_F(View, UserResizeFollowsTheModelsFlags) {
    struct Case {
        const char *what;
        // The same kind of bits as the scroll bars have: 1 lets the user resize columns, 2 rows, 3
        // both.
        int resize;
        bool colChanges, rowChanges;
    } cases[] = {
        {"both", 3, true, true}, {"columns only", 1, true, false}, {"rows only", 2, false, true}, {"none", 0, false, false}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // Both sizes are put back before each drag, so that "greater than" below measures this
        // case alone.
        s.SetColWidth(2, 8);
        s.SetRowHeight(3, 11.875);
        s.SetUserResize(c.resize);
        // Read after the sizes are reset, because the edges move with them.
        const QRect colHdr = view.cellRect(2, 0), rowHdr = view.cellRect(0, 3);
        // The press has to land close to the edge between two headers to begin a resize, so it is
        // placed one pixel inside the right or lower edge of the header.
        const QPoint colEdge(colHdr.right() - 1, colHdr.center().y()), rowEdge(rowHdr.center().x(), rowHdr.bottom() - 1);
        QTest::mousePress(&view, Qt::LeftButton, {}, colEdge);
        QTest::mouseMove(&view, colEdge + QPoint(40, 0));
        QTest::mouseRelease(&view, Qt::LeftButton, {}, colEdge + QPoint(40, 0));
        QTest::mousePress(&view, Qt::LeftButton, {}, rowEdge);
        QTest::mouseMove(&view, rowEdge + QPoint(0, 16));
        QTest::mouseRelease(&view, Qt::LeftButton, {}, rowEdge + QPoint(0, 16));
        // Compares two truths: a size that grew although the flag forbids it fails just as one
        // that did not grow although it may.
        EXPECT_EQ(s.ColWidth(2) > 8, c.colChanges);
        EXPECT_EQ(s.RowHeight(3) > 11.875, c.rowChanges);
    }
}

// The user resizes lines of the shown sheet while the program's cursor addresses another
// sheet and cell: the cursor never moves, not even inside the handlers the change notifies.
TEST_F(View, ResizingLeavesTheProgramsCursorAlone) {
    s.InsertSheets(2, 1);
    s.SetActiveSheet(2);
    // SetActiveSheet chose the sheet that is shown; SetSheet chooses the one the program's calls
    // address. The cursor goes to sheet 2 only to give it its size and returns to sheet 1 below.
    s.SetSheet(2);
    s.SetMaxCols(5);
    s.SetMaxRows(5);
    s.SetSheet(1);
    s.SetCol(4);
    // Row 7 lies beyond the five rows of the sheet on screen, so the cursor's place belongs to
    // sheet 1 alone.
    s.SetRow(7);
    QApplication::processEvents();
    std::vector<int> seen;
    // Notes which sheet the cursor addresses during each notification. A resize that moved the
    // cursor and put it back afterwards would show only here.
    auto link = QObject::connect(&s, &Spread::sheetLayoutChanged, [&](int) { seen.push_back(s.Sheet()); });
    const QRect colHdr = view.cellRect(2, 0);
    const QPoint edge(colHdr.right() - 1, colHdr.center().y());
    QTest::mousePress(&view, Qt::LeftButton, {}, edge);
    QTest::mouseMove(&view, edge + QPoint(30, 0));
    QTest::mouseRelease(&view, Qt::LeftButton, {}, edge + QPoint(30, 0));
    // The lambda writes to a local vector, while the Spread outlives the test's body.
    QObject::disconnect(link);
    EXPECT_GT(s.sheetAt(2).colWidth(2), 8);
    EXPECT_EQ(s.sheetAt(1).colWidth(2), 8);
    // Without this the loop below would pass even if the resize had notified nobody.
    ASSERT_FALSE(seen.empty());
    for (int sheet : seen) EXPECT_EQ(sheet, 1);
    EXPECT_EQ(std::make_tuple(s.Sheet(), s.Col(), s.Row()), std::make_tuple(1, 4, 7));
}

TEST_F(View, FrozenPanesStayPutWhileScrolling) {
    s.SetMaxRows(2000);
    s.SetMaxCols(50);
    s.SetRowsFrozen(2);
    s.SetColsFrozen(1);
    // Taken before scrolling. With one column and two rows frozen, (2, 3) is the first cell of the
    // scrolled part, so its left and top edges are where column 20 and row 1500 must come.
    const QRect corner = view.cellRect(1, 1), frozenRowHead = view.cellRect(1, 2), firstScrolled = view.cellRect(2, 3);
    ASSERT_FALSE(corner.isEmpty());
    view.scrollTo(20, 1500);
    EXPECT_EQ(view.cellRect(1, 1), corner);
    EXPECT_EQ(view.cellRect(1, 2), frozenRowHead);
    EXPECT_EQ(view.cellRect(1, 1500).top(), firstScrolled.top()) << "row 1500 comes right under the frozen rows";
    EXPECT_EQ(view.cellRect(20, 1).left(), firstScrolled.left()) << "column 20 comes right after the frozen column";
    EXPECT_EQ(view.cellRect(1, 2).left(), corner.left());
    EXPECT_TRUE(view.cellRect(2, 3).isEmpty()) << "scrolled out of sight";
    EXPECT_TRUE(view.cellRect(2, 2).isEmpty()) << "column 2 of the frozen rows scrolls with the columns";

    // keyboard moves scroll the scrolled part only
    s.SetActiveCell(2, 3);
    // The top row is 3 again, the lowest it can be with two frozen rows, and Page Down is measured
    // from there.
    view.scrollTo(2, 3);
    key(Qt::Key_PageDown);
    EXPECT_GT(view.topRow(), 3);
    EXPECT_EQ(view.cellRect(1, 1), corner);
    EXPECT_FALSE(view.cellRect(s.ActiveCol(), s.ActiveRow()).isEmpty()) << "the active cell stays on screen";
    key(Qt::Key_Home, Qt::ControlModifier);
    EXPECT_EQ(active(), std::make_pair(1, 1));
    // The active cell is now in the frozen corner and would be visible wherever the rest stood;
    // even so, the scrolled part returns to its start, row 3.
    EXPECT_EQ(view.topRow(), 3);
}

// Dark (text) pixels inside a cell, away from its lines and the active cell's frame.
int inkIn(const QImage &img, const QRect &cell) {
    int n = 0;
    // Leaves out 2 pixels on the left and top and 3 on the right and bottom: of a cell 61 pixels
    // wide, 56 columns are looked at. An empty rectangle gives a count of 0.
    const QRect in = cell.adjusted(2, 2, -3, -3);
    for (int y = in.top(); y <= in.bottom(); ++y)
        for (int x = in.left(); x <= in.right(); ++x) n += qGray(img.pixel(x, y)) < 100;
    return n;
}

// A long text flows over its empty neighbours (left-aligned to the right, right-aligned to the
// left, centred both ways) up to the first filled cell, without the grid lines under it; numbers
// and wrapped texts stay in their cell; a text flows in from a column scrolled out of sight.
TEST_F(View, LongTextsFlowOverTheirEmptyNeighbours) {
    const QString longText = QStringLiteral("Um texto bem comprido que passa das suas células");
    // put() leaves the cursor on the cell, so the alignment goes to the text just written: 0 is
    // left, 1 right, 2 centred.
    auto at = [&](int col, int row, const QString &text, int hAlign = 0) {
        put(col, row, text);
        s.SetTypeHAlign(hAlign);
    };
    // Each row tries one thing: 2 a left-aligned text, 3 a right-aligned one, 4 a number, 5 a
    // wrapped text, 6 a centred one, and 7 a text whose column is later scrolled away.
    at(1, 2, longText);
    at(3, 2, QStringLiteral(" ")); // filled, though nothing shows
    at(3, 3, longText, 1);
    at(1, 3, QStringLiteral(" "));
    s.SetCol(1);
    s.SetRow(4);
    s.SetValue(12345678901234567.0);
    at(1, 5, longText);
    s.SetTypeTextWordWrap(true);
    at(2, 6, longText, 2);
    at(1, 7, longText);
    // Moves the active cell away from the rows that are measured, so that its frame is not counted
    // as text.
    s.SetActiveCell(10, 20);
    QApplication::processEvents();
    QImage img = view.grab().toImage();
    // Uses the picture by reference and the view's present layout. After each scroll a new picture
    // must be taken before this is called, or places and pixels would not belong together.
    auto ink = [&](int col, int row) { return inkIn(img, view.cellRect(col, row)); };
    struct Case { const char *what; int col, row; bool ink; };
    for (const Case &c : {Case{"left-aligned over the empty right neighbour", 2, 2, true},
                          Case{"stops at the filled cell", 3, 2, false},
                          Case{"right-aligned over the empty left neighbour", 2, 3, true},
                          Case{"stops at the filled cell on the left", 1, 3, false},
                          Case{"nothing to the right of a right-aligned text", 4, 3, false},
                          Case{"a number stays in its cell", 2, 4, false},
                          Case{"a wrapped text stays in its cell", 2, 5, false},
                          Case{"centred flows left", 1, 6, true},
                          Case{"centred flows right", 3, 6, true}}) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(ink(c.col, c.row) > 0, c.ink) << ink(c.col, c.row);
    }
    // Shows that the number was drawn at all; else its empty neighbour in the table would prove
    // nothing.
    EXPECT_GT(ink(1, 4), 0);
    // the grid line between column 1 and 2 is left out under the text only
    const QColor base = view.palette().color(QPalette::Base);
    // The last pixel column of a cell is where its grid line runs. It is probed one pixel below
    // the top of the cell, above the letters: plain background in row 2, where the text flows
    // across, and a line in row 4, where the number stays.
    const int x = view.cellRect(1, 2).right();
    EXPECT_EQ(img.pixelColor(x, view.cellRect(1, 2).top() + 1), base);
    EXPECT_NE(img.pixelColor(x, view.cellRect(1, 4).top() + 1), base);

    // Column 2 becomes the first one shown, so that the start of the text in row 7 is out of
    // sight.
    view.scrollTo(2, 1);
    QApplication::processEvents();
    ASSERT_TRUE(view.cellRect(1, 7).isEmpty());
    img = view.grab().toImage();
    EXPECT_GT(ink(2, 7), 0) << "the text of column 1 flows into sight";

    // The columns stand side by side as at first, when the text of row 2 did flow into column 2.
    // Only the edge between the frozen and the scrolled part stops it now.
    s.SetColsFrozen(1);
    view.scrollTo(2, 1);
    QApplication::processEvents();
    img = view.grab().toImage();
    EXPECT_EQ(ink(2, 2), 0) << "a frozen column's text stays in the frozen part";
    EXPECT_GT(ink(1, 2), 0);
}

// The pixels of a cell, without its right and bottom grid lines.
QImage cellImage(const QImage &img, const QRect &cell) { return img.copy(cell.adjusted(0, 0, -1, -1)); }

// A number too wide for its cell shows the "#" fill a text cell holding that fill shows, never
// a cut number; a wrapped text taller than its cell starts at the top whatever its alignment.
TEST_F(View, NarrowNumbersShowHashesAndTallTextsStartAtTheTop) {
    s.SetColWidth(1, 4);
    s.SetColWidth(3, 5);
    // Row -1 means every row. The pictures of two rows are compared below, which needs cells of
    // the same height.
    s.SetRowHeight(-1, 20);
    s.SetCol(1);
    s.SetRow(1);
    s.SetCellType(CellTypeNumber);
    s.SetValue(-98765.25);
    // A filled neighbour keeps the texts of column 1 in their cell, here and in row 2.
    put(2, 1, QStringLiteral("x"));
    const QRect cell = view.cellRect(1, 1);
    const QFontMetrics fm(QFont(QStringLiteral("Arial"), 9), &view);
    // The room for the fill is the cell's width less 1 pixel for the grid line and 4 for the pads
    // on both sides. The font measured must be the one the grid draws with, or the number of "#"
    // would differ.
    const QString fill = numberFill(cell.width() - 1 - 4, fm.horizontalAdvance(QLatin1Char('#')));
    put(1, 2, fill); // the same look as a text
    put(2, 2, QStringLiteral("x"));
    const QString words = QStringLiteral("um dois três quatro cinco seis sete oito");
    for (int row : {1, 2}) {
        put(3, row, words);
        s.SetTypeTextWordWrap(true);
        // The same words in two equal cells, centred in row 1 and at the top in row 2. As they are
        // taller than the cell, both must look alike.
        s.SetTypeVAlign(row == 1 ? 2 : 0); // centred, top
    }
    s.SetActiveCell(9, 9);
    QApplication::processEvents();
    const QImage img = view.grab().toImage();
    testsupport::saveScreenshot(view, QStringLiteral("grid_narrow_number_and_tall_text"));
    // Two blank cells would be equal too, so the number's cell must first be shown to hold
    // something.
    EXPECT_GT(inkIn(img, cell), 0);
    EXPECT_EQ(cellImage(img, cell), cellImage(img, view.cellRect(1, 2))) << "shown: " << fill.toStdString();
    EXPECT_EQ(cellImage(img, view.cellRect(3, 1)), cellImage(img, view.cellRect(3, 2)));
}

// A date shows whole in the column of default width, as its text does there: the value takes
// the cell's pads, starting at the cell's edge; in a column a little narrower it shows the "#".
TEST_F(View, ADateShowsWhereItsTextFits) {
    s.SetColWidth(2, 20);
    s.SetColWidth(4, 7.5);
    // Column 1 keeps the default width, column 2 has plenty of room and column 4 is slightly too
    // narrow. Format and text are the same, so only the width can make a difference.
    for (int col : {1, 2, 4}) {
        s.SetCol(col);
        s.SetRow(1);
        s.SetCellType(CellTypeDate);
        s.SetTypeDateCentury(true);
        s.SetTypeHAlign(0);
        s.SetText(QStringLiteral("15/06/2026"));
    }
    s.SetActiveCell(9, 9);
    QApplication::processEvents();
    QImage img = view.grab().toImage();
    testsupport::saveScreenshot(view, QStringLiteral("grid_date_fits"));
    const QRect cell = view.cellRect(1, 1), wide = view.cellRect(2, 1), narrow = view.cellRect(4, 1);
    // The comparison depends on exact widths: 61 pixels less the grid line leave 60, and the date
    // must be just as wide, with nothing left for pads. On fonts with other widths the test stops
    // here rather than compare something else.
    ASSERT_EQ(cell.width(), 61) << "the default column";
    const int inner = cell.width() - 1;
    ASSERT_EQ(QFontMetrics(QFont(QStringLiteral("Arial"), 9), &view).horizontalAdvance(QStringLiteral("15/06/2026")), inner);
    // the wide column's date starts after the pad
    EXPECT_EQ(cellImage(img, cell), img.copy(wide.left() + 2, wide.top(), inner, wide.height() - 1));
    ASSERT_LT(narrow.width(), cell.width());
    // The fill is written as a text under the narrow date, its length worked out from the column's
    // width less grid line and pads. A new picture is needed, since the first was taken before it.
    put(4, 2, numberFill(narrow.width() - 1 - 4, QFontMetrics(QFont(QStringLiteral("Arial"), 9), &view)
                                                     .horizontalAdvance(QLatin1Char('#'))));
    QApplication::processEvents();
    img = view.grab().toImage();
    EXPECT_EQ(cellImage(img, narrow), cellImage(img, view.cellRect(4, 2))) << "a narrower column shows the fill";
}

// A number in a cell of no number format (a book's General) gives up decimals until it fits its
// column and shows as the text of what it kept does; where even its whole part does not fit it
// shows the "#" fill. Each column is as wide as the text it must show, with the pads.
TEST_F(View, AGeneralNumberShowsTheDecimalsThatFit) {
    const QFontMetrics fm(QFont(QStringLiteral("Arial"), 9), &view);
    // In each case the number goes into row 1 and the text it should look like into row 2 of the
    // same column. An empty shown stands for the "#" fill.
    struct Case {
        double value;
        const char *room; // the text the column is made wide enough for
        QString shown;
    } cases[] = {
        {0.00046296333332685726, "0,000463", QStringLiteral("0,000463")},
        {0.00046296333332685726, "0,0004629633", QStringLiteral("0,0004629633")},
        {3.8421052631578947, "3,84", QStringLiteral("3,84")},
        {-1.05, "-1,05", QStringLiteral("-1,05")},
        {8750153, "8750153", QStringLiteral("8750153")},
        {99.96, "99,9", QStringLiteral("100")}, // rounded up to a whole part of its own
        {8750153.25, "875015", QString()},      // not even its whole part: the fill
    };
    const int n = int(std::size(cases));
    for (int i = 0; i < n; ++i) {
        const int col = i + 1;
        // The text's width, two pads of 2 pixels and 1 for the grid line. So 3.8421052631578947 in
        // the room of "3,84" keeps two decimals, while 99.96 in the room of "99,9" rounds up to
        // "100", which needs no decimals.
        const int px = fm.horizontalAdvance(QString::fromUtf8(cases[i].room)) + 2 * 2 + 1;
        s.SetColWidth(col, pixelsToColWidth(px));
        s.SetCol(col);
        s.SetRow(1);
        // Both rows are aligned to the right; otherwise number and text would stand at different
        // places and the pictures could not match.
        s.SetTypeHAlign(1); // to the right, as a book's General number
        s.SetValue(cases[i].value);
        s.SetRow(2);
        s.SetTypeHAlign(1);
        s.SetText(cases[i].shown.isEmpty() ? numberFill(px - 1 - 4, fm.horizontalAdvance(QLatin1Char('#'))) : cases[i].shown);
        put(col, 3, QStringLiteral("x")); // no text flows over the cells
    }
    s.SetActiveCell(9, 9);
    QApplication::processEvents();
    const QImage img = view.grab().toImage();
    testsupport::saveScreenshot(view, QStringLiteral("grid_general_numbers_fit"));
    for (int i = 0; i < n; ++i) {
        SCOPED_TRACE(testing::Message() << cases[i].value << " in a column for " << cases[i].room);
        const QRect cell = view.cellRect(i + 1, 1);
        // The width went through column units and back to pixels. A pixel lost or gained on the
        // way could change how many decimals fit, so it is checked before the pictures are.
        ASSERT_EQ(cell.width(), fm.horizontalAdvance(QString::fromUtf8(cases[i].room)) + 5);
        EXPECT_GT(inkIn(img, cell), 0);
        EXPECT_EQ(cellImage(img, cell), cellImage(img, view.cellRect(i + 1, 2)));
    }
}

// A book's dates in a face this machine lacks ("Helvetica Neue", whose last resort here has much
// wider letters) show whole where their text fits the column in a face of the same widths:
// WrongFormulaRecordType.xls C2:C4 in a 72 px column show as the same text does in a text cell
// of their format below them.
TEST(BookView, ADateInAFaceTheMachineLacksShowsWhereItsTextFits) {
    // Uses a Spread of its own and not the fixture, as sheet and sizes come from the imported
    // book.
    Spread s;
    ASSERT_TRUE(s.ExcelImport(testsupport::fixturesDir() + QStringLiteral("/excel/outside/WrongFormulaRecordType.xls")));
    GridView view{s};
    view.resize(640, 300);
    view.show();
    Sheet &sheet = s.sheetForEdit(1);
    // These checks pin what the test needs from the book: cell C2, that is column 3 and row 2, in
    // that face, as a date, with that text. If one fails, the pictures would say nothing about
    // missing faces.
    ASSERT_EQ(sheet.format(3, 2).fontName, QStringLiteral("Helvetica Neue"));
    ASSERT_EQ(sheet.format(3, 2).cellType, CellTypeDate);
    const QString date = displayText(sheet, 3, 2);
    ASSERT_EQ(date, QStringLiteral("01 01 2009"));
    // A copy of the date's format with only the cell type changed, so the text below has the same
    // face, size and alignment and differs only in being drawn as text.
    Format text = sheet.format(3, 2);
    text.cellType = CellTypeEdit;
    const QByteArray utf8 = date.toUtf8();
    sheet.loadCell(3, 6, styles::intern(text), ContentKind::Text, 0, utf8.constData(), int(utf8.size()));
    sheet.loadCell(4, 6, styles::intern(text), ContentKind::Text, 0, "x", 1); // nothing flows over
    // loadCell writes straight to the sheet, past the Spread, so the rewritten block (columns 3 to
    // 4 of row 6, sheet 1) has to be announced.
    s.cellsRewritten(1, 3, 6, 4, 6);
    // Cells of different heights would give pictures of different sizes, which are never equal.
    s.SetRowHeight(6, s.RowHeight(2));
    s.SetActiveCell(8, 8);
    QApplication::processEvents();
    const QImage img = view.grab().toImage();
    testsupport::saveScreenshot(view, QStringLiteral("grid_book_date_fits"));
    ASSERT_EQ(view.cellRect(3, 2).width(), 72);
    EXPECT_GT(inkIn(img, view.cellRect(3, 2)), 0);
    EXPECT_EQ(cellImage(img, view.cellRect(3, 2)), cellImage(img, view.cellRect(3, 6)));
}

// The frozen-pane line runs as far as the sheet's lines go and leaves a header span crossing
// it whole; row labels of seven digits fit their header.
TEST_F(View, FrozenLineEndsWithTheSheetAndRowLabelsFit) {
    s.SetMaxCols(3);
    s.SetMaxRows(4);
    s.SetColsFrozen(1);
    s.SetRowsFrozen(1);
    // The header span covers columns 1 and 2 and so lies across the edge of the frozen column.
    s.AddCellSpan(1, kHeader, 2, 1);
    s.SetActiveCell(3, 4);
    QApplication::processEvents();
    const QImage img = view.grab().toImage();
    testsupport::saveScreenshot(view, QStringLiteral("grid_frozen_line"));
    const QRgb edge = view.palette().color(QPalette::Dark).rgb();
    auto edgeAt = [&](int px, int py) { return img.pixel(px, py) == edge; };
    // The lines between the panes run along the right edge of column 1 and the lower edge of row
    // 1. The points probed below lie on these two lines or on what would be their continuation.
    const int x = view.cellRect(1, 2).right(), y = view.cellRect(2, 1).bottom();
    EXPECT_TRUE(edgeAt(x, view.cellRect(1, 3).center().y())) << "the line between the panes";
    EXPECT_TRUE(edgeAt(view.cellRect(2, 1).center().x(), y));
    // Three columns and four rows leave part of the window empty; 10 pixels past the last row, and
    // past the last column below, the line must have ended.
    EXPECT_FALSE(edgeAt(x, view.cellRect(1, 4).bottom() + 10)) << "no line below the last row";
    EXPECT_FALSE(edgeAt(view.cellRect(3, 1).right() + 10, y)) << "no line past the last column";
    EXPECT_FALSE(edgeAt(x, view.cellRect(1, 0).center().y())) << "none through the header span";

    s.SetColsFrozen(0);
    s.SetRowsFrozen(0);
    s.SetMaxRows(1234567);
    // Close enough to the end for the last row, with the highest label of seven digits, to be on
    // screen.
    view.scrollTo(1, 1234560);
    QApplication::processEvents();
    // The face the header labels are measured in. It is bold, so its digits need more room than
    // those of the cells may.
    QFont headerFont(QStringLiteral("Arial"), 9);
    headerFont.setBold(true);
    const QRect label = view.cellRect(0, 1234567);
    ASSERT_FALSE(label.isEmpty());
    EXPECT_GE(label.width(), QFontMetrics(headerFont, &view).horizontalAdvance(QStringLiteral("1234567")) + 6);
}

TEST_F(View, ClicksFindTheirCellsAtRowOneMillion) {
    s.SetMaxRows(2000000);
    s.SetRowHeight(10, 0); // a hidden line before the place shown
    s.SetRowHeight(20, 40);
    // The hidden row and the higher one above this place shift every row after them, so a place
    // worked out as row number times default height would be wrong here.
    view.scrollTo(1, 1000000);
    EventLog log(s);
    click(3, 1000002);
    EXPECT_EQ(active(), std::make_pair(3, 1000002));
    int col = 0, row = 0;
    // The way back from a point to a cell must agree with the way from a cell to its place: the
    // centre of (2, 1000005) has to give that cell again.
    ASSERT_TRUE(view.cellAt(view.cellRect(2, 1000005).center(), col, row));
    EXPECT_EQ(std::make_pair(col, row), std::make_pair(2, 1000005));
}

TEST(GridViewLayout, OffsetsAndLinesWithHiddenAndResizedLines) {
    LineLayout l;
    // default 10 px; line 3 hidden, line 5 25 px, line 9 hidden
    const std::map<int, double> sizes{{0, 99}, {3, 0}, {5, 25}, {9, 0}};
    l.build(1000000, 10, sizes, [](double v) { return int(v); });
    struct Case {
        const char *what;
        int line;
        qint64 offset;
        int size;
    } lines[] = {{"first", 1, 0, 10}, {"before the hidden", 2, 10, 10}, {"hidden", 3, 20, 0},
                 {"after the hidden", 4, 20, 10}, {"wide", 5, 30, 25}, {"after the wide", 6, 55, 10},
                 {"far away", 1000000, 55 + (1000000 - 6) * qint64(10) - 10, 10}};
    for (const Case &c : lines) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(l.offset(c.line), c.offset);
        EXPECT_EQ(l.size(c.line), c.size);
        if (c.size > 0) {
            EXPECT_EQ(l.lineAt(c.offset), c.line);
            EXPECT_EQ(l.lineAt(c.offset + c.size - 1), c.line);
        }
    }
    // Points outside the lines give numbers just outside the range: 0 before the first, and one
    // more than the number of lines from the total size on.
    EXPECT_EQ(l.lineAt(-1), 0);
    EXPECT_EQ(l.lineAt(l.total()), 1000001);
    EXPECT_EQ(l.nextShown(2, 1), 4);
    EXPECT_EQ(l.nextShown(4, -1), 2);
    EXPECT_EQ(l.nextShown(8, 1), 10);
    EXPECT_EQ(l.nextShown(1, -1), 0);
    EXPECT_EQ(l.nextShown(1000000, 1), 0);
}

} // namespace
