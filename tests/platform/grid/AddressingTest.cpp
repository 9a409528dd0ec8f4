// Addressing through the program cursor: -1 for every line, -1000 / 0 for the headers, -999
// for the second column-header row; the cursor apart from the user's active cell; refusals.
#include "grid/Spread.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

using namespace grid;

namespace {

// Every test starts with a new sheet of 5 columns and 10 rows, so column 6 and row 11 are the
// first data lines outside it. The refusal cases below count on these limits.
struct Fixture : ::testing::Test {
    Spread s;
    void SetUp() override {
        s.SetMaxCols(5);
        s.SetMaxRows(10);
    }
    // Moves only the program cursor. The text and format setters then act on the cell, or set of
    // cells, it names.
    void at(int col, int row) {
        s.SetCol(col);
        s.SetRow(row);
    }
};

using Addressing = Fixture;

// Each case writes through one pair of numbers and reads through the other. The text written is
// the case's own description, so text left over from an earlier case cannot pass for it.
TEST_F(Addressing, HeaderNumbersNameTheSameCells) {
    struct Case {
        const char *what;
        int writeCol, writeRow, readCol, readRow;
    } cases[] = {
        {"row 0 and row -1000 are the column-header row", 2, -1000, 2, 0},
        {"col 0 and col -1000 are the row-header column", -1000, 3, 0, 3},
        {"the corner is (-1000, -1000) and (0, 0)", -1000, -1000, 0, 0},
        {"-999 is the second column-header row", 4, -999, 4, -999},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        at(c.writeCol, c.writeRow);
        s.SetText(QString::fromLatin1(c.what));
        at(c.readCol, c.readRow);
        EXPECT_EQ(s.Text(), QString::fromLatin1(c.what));
    }
    // The last case left text at column 4 of row -999. No case wrote column 4 of row -1000, so
    // text found there would mean the two header rows share storage.
    at(4, -1000);
    EXPECT_EQ(s.Text(), QString()) << "-999 and -1000 are different rows";
}

TEST_F(Addressing, MinusOneWritesEveryCellOfTheSet) {
    // Cell 2,3 gets a bold setting of its own first. The sheet-wide write must override that
    // setting and must also reach 5,9, which nothing has written before.
    at(2, 3);
    s.SetFontBold(false);
    at(-1, -1);
    s.SetFontBold(true); // stored cell and cells never written alike
    at(2, 3);
    EXPECT_TRUE(s.FontBold());
    at(5, 9);
    EXPECT_TRUE(s.FontBold());
    at(3, -1000);
    EXPECT_FALSE(s.FontBold()) << "-1, -1 leaves the headers alone";

    at(-1, -1000); // every column-header cell
    s.SetBackColor(0x00FF0000);
    // The write went to row -1000 and is read back through row 0. Row 1, the first data row, must
    // not take the color.
    at(4, 0);
    EXPECT_EQ(s.BackColor(), 0x00FF0000u);
    at(4, 1);
    EXPECT_NE(s.BackColor(), 0x00FF0000u);

    at(3, -1); // a whole column, then a row format that crosses it
    s.SetTypeHAlign(1);
    at(-1, 7);
    s.SetFontItalic(true);
    // Cell 3,7 lies on both the formatted column and the formatted row, so it shows alignment 1
    // and italic. Cell 2,7 lies on the row alone: italic, with alignment still 0.
    at(3, 7);
    EXPECT_EQ(s.TypeHAlign(), 1) << "the crossing keeps the column's alignment";
    EXPECT_TRUE(s.FontItalic());
    at(2, 7);
    EXPECT_EQ(s.TypeHAlign(), 0);
    EXPECT_TRUE(s.FontItalic());
}

TEST_F(Addressing, CursorIsApartFromTheActiveCell) {
    // All three signals add to one counter, so a single check at the end covers every step of the
    // test.
    int events = 0;
    QObject::connect(&s, &Spread::EditModeEvent, [&](int, int, int, bool) { ++events; });
    QObject::connect(&s, &Spread::LeaveCell, [&](int, int, int, int, bool &) { ++events; });
    QObject::connect(&s, &Spread::SheetChanged, [&](int, int) { ++events; });
    // Independence is checked both ways: moving the cursor to 4,8 leaves the active cell at 2,5,
    // and then moving the active cell to 1,1 leaves the cursor at 4,8.
    s.SetActiveCell(2, 5);
    at(4, 8);
    s.SetText(QStringLiteral("x"));
    EXPECT_EQ(s.ActiveCol(), 2);
    EXPECT_EQ(s.ActiveRow(), 5);
    s.SetActiveCell(1, 1);
    EXPECT_EQ(s.Col(), 4);
    EXPECT_EQ(s.Row(), 8);
    s.InsertSheets(2, 1);
    s.SetActiveSheet(2);
    EXPECT_EQ(events, 0) << "program writes raise no user events";
}

TEST_F(Addressing, SheetAddressedApartFromTheShownSheet) {
    s.InsertSheets(2, 1);
    ASSERT_EQ(s.SheetCount(), 2);
    EXPECT_EQ(s.ActiveSheet(), 1);
    // SetSheet chooses the sheet that the program's calls work on. The sheet shown to the user
    // stays 1 until SetActiveSheet is called.
    s.SetSheet(2);
    at(1, 1);
    s.SetText(QStringLiteral("on two"));
    EXPECT_EQ(s.ActiveSheet(), 1);
    s.SetSheet(1);
    EXPECT_EQ(s.Text(), QString());
    // sheetAt reads sheet 2 directly while the addressed sheet is 1 again, so the text is shown to
    // have landed on sheet 2 and nowhere on the cell read before.
    EXPECT_EQ(s.sheetAt(2).text(1, 1), QStringLiteral("on two"));
}

TEST_F(Addressing, RefusedValuesRaiseAndChangeNothing) {
    // These values are what the checks below compare with. Alignment 2 is not the default 0, so a
    // refused write that fell back to the default would be noticed too.
    at(2, 2);
    s.SetTypeHAlign(2);
    s.SetTypeCurrencyDecPlaces(3);
    s.SetTypeDateMin(QStringLiteral("19000101"));
    // The order of the cases matters. The last two call at() themselves, so they follow the cases
    // whose checks read cell 2,2. The count of one stored cell in the row 11 case is cell 2,2,
    // formatted above.
    struct Case {
        const char *what;
        std::function<void()> write;
        std::function<bool()> unchanged;
    } cases[] = {
        {"alignment 3", [&] { s.SetTypeHAlign(3); }, [&] { return s.TypeHAlign() == 2; }},
        {"cell type 14", [&] { s.SetCellType(14); }, [&] { return s.CellType() == CellTypeEdit; }},
        {"seven decimals", [&] { s.SetTypeCurrencyDecPlaces(7); }, [&] { return s.TypeCurrencyDecPlaces() == 3; }},
        {"date not year-month-day", [&] { s.SetTypeDateMin(QStringLiteral("1900-1-1")); },
         [&] { return s.TypeDateMin() == QStringLiteral("19000101"); }},
        {"five-character symbol", [&] { s.SetTypeCurrencySymbol(QStringLiteral("R$R$R")); },
         [&] { return s.TypeCurrencySymbol() == QStringLiteral("R$"); }},
        {"sheet 3 of 1", [&] { s.SetSheet(3); }, [&] { return s.Sheet() == 1; }},
        {"column -5", [&] { s.SetCol(-5); }, [&] { return s.Col() == 2; }},
        {"negative width", [&] { s.SetColWidth(2, -3); }, [&] { return s.ColWidth(2) == 8; }},
        {"too many rows", [&] { s.SetMaxRows(kMaxRowsLimit + 1); }, [&] { return s.MaxRows() == 10; }},
        {"print type 2", [&] { s.SetPrintType(2); }, [&] { return s.PrintType() == 0; }},
        {"zoom 6", [&] { s.SetPrintZoomFactor(6); }, [&] { return s.PrintZoomFactor() == 1; }},
        {"deleting the only sheet", [&] { s.DeleteSheets(1, 1); }, [&] { return s.SheetCount() == 1; }},
        {"text past the last row", [&] { at(2, 11); s.SetText(QStringLiteral("x")); },
         [&] { return s.Text().isEmpty() && s.workbook().sheets[0].cellCount() == 1; }},
        {"format past the last column", [&] { at(6, 2); s.SetFontBold(true); },
         [&] { return !s.FontBold(); }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        try {
            c.write();
            // ADD_FAILURE records the failure and goes on, so the check for an unchanged value
            // still runs for a write that was wrongly accepted.
            ADD_FAILURE() << "accepted";
        } catch (const Error &e) {
            EXPECT_NE(e.number(), 0);
            EXPECT_FALSE(e.text().isEmpty());
        }
        // Runs after the exception has been handled, because a setter might change the model first
        // and throw afterwards.
        EXPECT_TRUE(c.unchanged());
    }
}

// The programs' statements on the grid pass a refusal over and go on with the next statement.
TEST_F(Addressing, ARefusedStatementIsSkippedAndTheNextRuns) {
    at(2, 2);
    // The first call in the block throws, so the second never runs and skipIfRefused returns
    // false. It returns true when the block runs to its end, as the next use shows.
    EXPECT_FALSE(skipIfRefused([&] {
        s.SetCol(-5);
        s.SetText(QStringLiteral("not reached"));
    }));
    EXPECT_EQ(s.Col(), 2);
    EXPECT_TRUE(s.Text().isEmpty()) << "the rest of the refused statement does not run";
    EXPECT_TRUE(skipIfRefused([&] { s.SetText(QStringLiteral("next")); }));
    EXPECT_EQ(s.Text(), QStringLiteral("next"));
    // Only the grid's refusals are passed over: any other failure reaches the caller.
    EXPECT_THROW(skipIfRefused([] { throw std::logic_error("not the grid's"); }), std::logic_error);
}

TEST_F(Addressing, LimitsReachAMillionRowsAndSixteenThousandColumns) {
    s.SetMaxRows(1048576);
    s.SetMaxCols(16384);
    // The sheet has 16384 × 1048576 places, about 17 billion, yet the count below must be 1:
    // storage grows with the cells written and not with the size of the sheet.
    at(16384, 1048576);
    s.SetText(QStringLiteral("corner"));
    EXPECT_EQ(s.Text(), QStringLiteral("corner"));
    EXPECT_EQ(s.workbook().sheets[0].cellCount(), 1u);
}

TEST_F(Addressing, SizesHideWithZeroAndHeadersHaveTheirOwn) {
    // The order matters: -1 gives every data row 11.76, then row 4 alone is set to 0. Row 5 still
    // answers 11.76.
    s.SetRowHeight(-1, 11.76);
    s.SetRowHeight(4, 0);
    s.SetColWidth(-1000, 5);
    s.SetRowHeight(-1000, 20);
    EXPECT_EQ(s.RowHeight(4), 0);
    EXPECT_EQ(s.RowHeight(5), 11.76);
    // The header sizes were written through -1000 and are read through 0, as with header cells.
    EXPECT_EQ(s.ColWidth(0), 5);
    EXPECT_EQ(s.RowHeight(0), 20);
    EXPECT_EQ(s.RowHeight(-999), 15) << "the second header row keeps its height";
}

TEST_F(Addressing, ChangeNotificationsNameTheCellAndSheet) {
    // Both spies are attached before the first write, since a spy records only what is emitted
    // after it was made.
    QSignalSpy cells(&s, &Spread::cellsChanged);
    QSignalSpy layout(&s, &Spread::sheetLayoutChanged);
    at(3, -1000);
    s.SetText(QStringLiteral("h"));
    ASSERT_EQ(cells.count(), 1);
    // The list is sheet 1, then column 3 and row 0 twice. The cursor said row -1000, but listeners
    // are given the header row as 0.
    EXPECT_EQ(cells.at(0), (QVariantList{1, 3, 0, 3, 0}));
    s.SetColWidth(2, 4);
    // The count covers the whole test, so it also shows that writing the header text raised no
    // layout signal of its own.
    EXPECT_EQ(layout.count(), 1);
}

TEST_F(Addressing, ComboItemsAppendAtMinusOne) {
    at(2, 2);
    s.SetCellType(CellTypeComboBox);
    // With the selection at -1 each string is added at the end. The loop does not set -1 again, so
    // it has to stay in force through all three appends.
    s.SetTypeComboBoxCurSel(-1);
    for (const char *t : {"a", "b", "c"}) s.SetTypeComboBoxString(QString::fromLatin1(t));
    EXPECT_EQ(s.TypeComboBoxCount(), 3);
    // Items count from 0: selecting 1 in the list a, b, c makes the same property read back "b".
    s.SetTypeComboBoxCurSel(1);
    EXPECT_EQ(s.TypeComboBoxString(), QStringLiteral("b"));
    s.TypeComboBoxClear(2, 2);
    EXPECT_EQ(s.TypeComboBoxCount(), 0);
}

} // namespace
