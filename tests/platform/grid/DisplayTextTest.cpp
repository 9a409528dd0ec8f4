// What a cell shows: numbers and currency by their settings, dates by their format.
#include "grid/DisplayText.h"
#include "grid/Spread.h"
#include "grid/Units.h"
#include "support/TestSupport.h"

#include <algorithm>
#include <functional>
#include <gtest/gtest.h>

using namespace grid;

namespace {

// Each case writes to cell 1,1 through the cursor, and displayText then reads the sheet itself.
// The expected text is UTF-8 and uses the decimal comma unless the cell sets another sign.
TEST(DisplayText, FormatsByCellSettings) {
    struct Case {
        const char *what;
        std::function<void(Spread &)> write;
        const char *shown;
    } cases[] = {
        {"plain number in an edit cell keeps plain digits", [](Spread &s) { s.SetValue(1000000); }, "1000000"},
        // a number in a cell of no number format (a book's General) shows as Excel's General does
        {"its decimals after the comma", [](Spread &s) { s.SetValue(6.5); }, "6,5"},
        {"a negative one", [](Spread &s) { s.SetValue(-1.05); }, "-1,05"},
        {"15 significant digits, not a double's noise", [](Spread &s) { s.SetValue(0.1 + 0.2); }, "0,3"},
        {"15 significant digits of a long fraction", [](Spread &s) { s.SetValue(3.8421052631578947); }, "3,84210526315789"},
        {"a small number plainly", [](Spread &s) { s.SetValue(0.00046296333332685726); }, "0,000462963333326857"},
        {"zeros past the 15th digit", [](Spread &s) { s.SetValue(1234567890123456789.0); }, "1234567890123460000"},
        {"in a static-text cell too", [](Spread &s) { s.SetCellType(CellTypeStaticText); s.SetValue(2.5); }, "2,5"},
        {"a number cell's decimal separator", [](Spread &s) { s.SetTypeNumberDecimal(QStringLiteral(".")); s.SetValue(2.5); }, "2.5"},
        {"number text stays as written", [](Spread &s) { s.SetText(QStringLiteral("002")); }, "002"},
        {"number with separators", [](Spread &s) {
             // No decimals or signs are set here, so the defaults show: two decimals, a dot
             // between thousands and a comma before the decimals. 1234567.891 is rounded to
             // 1.234.567,89.
             s.SetCellType(CellTypeNumber); s.SetTypeNumberShowSep(true); s.SetValue(1234567.891);
         }, "1.234.567,89"},
        {"number negative in brackets", [](Spread &s) {
             // The half is rounded away from zero: -2.25 at one decimal gives 2,3, not 2,2. The
             // brackets take the place of the minus sign.
             s.SetCellType(CellTypeNumber); s.SetTypeNumberNegStyle(1); s.SetTypeNumberDecPlaces(1); s.SetValue(-2.25);
         }, "(2,3)"},
        {"number without leading zero", [](Spread &s) {
             // Setting 1 drops the zero before the comma, while the two default decimals stay, so
             // 0.5 shows as ",50".
             s.SetCellType(CellTypeNumber); s.SetTypeNumberLeadingZero(1); s.SetValue(0.5);
         }, ",50"},
        {"number typed as text", [](Spread &s) {
             s.SetCellType(CellTypeNumber); s.SetTypeNumberDecPlaces(0); s.SetText(QStringLiteral("12"));
         }, "12"},
        {"currency positive style 3", [](Spread &s) {
             // Style 3 puts the symbol first with a space between it and the amount.
             s.SetCellType(CellTypeCurrency); s.SetTypeCurrencyPosStyle(3); s.SetValue(5);
         }, "R$ 5,00"},
        {"currency negative style 8", [](Spread &s) {
             // Style 8 puts the amount first, then the symbol, then the minus sign, with no
             // spaces.
             s.SetCellType(CellTypeCurrency); s.SetTypeCurrencyNegStyle(8); s.SetValue(-1.1);
         }, "1,10R$-"},
        {"currency without symbol", [](Spread &s) {
             // Without the symbol the default negative style still puts its minus sign in front.
             s.SetCellType(CellTypeCurrency); s.SetTypeCurrencyShowSymbol(false); s.SetValue(-3);
         }, "-3,00"},
        {"negative rounding to zero has no sign", [](Spread &s) {
             // -0.2 rounds to 0 at no decimals. The sign has to be judged by the rounded number,
             // or the cell would show "-0".
             s.SetCellType(CellTypeNumber); s.SetTypeNumberDecPlaces(0); s.SetValue(-0.2);
         }, "0"},
        {"date from a day number", [](Spread &s) {
             // The separator is given as a character code, and 45 is the hyphen. Format 3 puts the
             // year first, so day number 43174 shows as 2018-03-15.
             s.SetCellType(CellTypeDate); s.SetTypeDateFormat(3); s.SetTypeDateSeparator(45); s.SetValue(43174);
         }, "2018-03-15"},
        {"date text as written", [](Spread &s) {
             // Text in a date cell is not put through the date format, so it appears exactly as it
             // was written.
             s.SetCellType(CellTypeDate); s.SetText(QStringLiteral("15/03/2018"));
         }, "15/03/2018"},
        {"password masked", [](Spread &s) { s.SetTypeEditPassword(true); s.SetText(QStringLiteral("abc")); }, "***"},
        {"check box shows its text", [](Spread &s) {
             // The cell's content "1" is the state of the box. What is shown is the label, kept
             // apart from it in the cell's settings.
             s.SetCellType(CellTypeCheckBox); s.SetTypeCheckText(QStringLiteral("ativo")); s.SetText(QStringLiteral("1"));
         }, "ativo"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // A new grid for each case, so that no cell type or separator set by one case reaches the
        // next.
        Spread s;
        s.SetCol(1);
        s.SetRow(1);
        c.write(s);
        EXPECT_EQ(displayText(s.sheetAt(1), 1, 1), QString::fromUtf8(c.shown));
    }
}

// A book's numbers in its General format show their 15 significant digits with the decimal
// comma, and never cut: where the column is too narrow they give up decimals or show the "#" fill
// (the view's and the printer's tests show that).
TEST(DisplayText, ABooksGeneralNumbersShowWithTheDecimalComma) {
    struct Case {
        const char *book, *sheet;
        int col, row;
        const char *shown;
    } cases[] = {
        {"54686_fraction_formats.xls", "Sheet1", 2, 2, "8750153"},
        {"54686_fraction_formats.xls", "Sheet1", 3, 2, "0,000462963333326857"},
        {"60460.xls", "Analysis", 7, 10, "6,5"},
        {"60460.xls", "Analysis", 17, 22, "3,5"},
        {"60460.xls", "Analysis", 4, 30, "3,84210526315789"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.book << " " << c.sheet << " " << c.col << "," << c.row);
        Spread s;
        // A failed import ends the whole test here, since no later check means anything without
        // the book.
        ASSERT_TRUE(s.ExcelImport(testsupport::fixturesDir() + QStringLiteral("/excel/outside/") + QLatin1String(c.book)));
        const auto &sheets = s.workbook().sheets;
        // The sheet is looked up by name, and the assertion after it must come before the iterator
        // is used, because a missing sheet would leave it at the end of the list.
        const auto it = std::find_if(sheets.begin(), sheets.end(), [&](const Sheet &x) { return x.name == QLatin1String(c.sheet); });
        ASSERT_NE(it, sheets.end());
        EXPECT_EQ(displayText(*it, c.col, c.row), QString::fromUtf8(c.shown));
        EXPECT_TRUE(showsFormattedValue(*it, c.col, c.row)) << "never cut: fewer decimals, or the # fill";
    }
}

} // namespace

namespace {

// Thirty columns are needed so that column 27 exists: the letters run from A to Z for 1 to 26 and
// go on with AA.
TEST(DisplayText, HeaderLabels) {
    Spread s;
    s.SetMaxCols(30);
    s.SetMaxRows(5);
    // The reference is taken once and used to the end, so the later checks rely on it seeing the
    // header text and display settings written through the grid after this point.
    const grid::Sheet &sh = s.sheetAt(1);
    EXPECT_EQ(headerText(sh, 1, 0), QStringLiteral("A"));
    EXPECT_EQ(headerText(sh, 27, 0), QStringLiteral("AA"));
    EXPECT_EQ(headerText(sh, 0, 4), QStringLiteral("4"));
    // The corner and the second header row have no automatic label; they stay empty until text is
    // written to them.
    EXPECT_EQ(headerText(sh, 0, 0), QString());
    EXPECT_EQ(headerText(sh, 3, kHeader2), QString());
    s.SetCol(2);
    s.SetRow(-1000);
    s.SetText(QStringLiteral("Descrição"));
    // Text written to a header cell takes the place of its letter.
    EXPECT_EQ(headerText(sh, 2, 0), QStringLiteral("Descrição"));
    // Display 1 numbers the columns, so column 3 shows "3", and display 0 leaves the row headers
    // blank.
    s.SetColHeaderDisplay(1);
    s.SetRowHeaderDisplay(0);
    EXPECT_EQ(headerText(sh, 3, 0), QStringLiteral("3"));
    EXPECT_EQ(headerText(sh, 0, 4), QString());
}

} // namespace


namespace {

// The figures fix one scale: a height of 15 is 20 pixels and 300 twips, which makes 15 twips to
// the pixel. Column widths must use the same 15, or print and view would drift apart.
TEST(Units, ViewAndPrintShareOneScale) {
    EXPECT_EQ(colWidthToPixels(0), 0) << "0 hides";
    EXPECT_EQ(rowHeightToTwips(0), 0);
    EXPECT_EQ(rowHeightToPixels(15), 20);
    EXPECT_EQ(rowHeightToTwips(15), 300);
    EXPECT_EQ(colWidthToTwips(8), colWidthToPixels(8) * 15);
    EXPECT_GT(colWidthToPixels(36), colWidthToPixels(8));
    EXPECT_NEAR(pixelsToColWidth(colWidthToPixels(8.375)), 8.375, 1e-9);
    // At 20 pixels for a height of 15, 11.76 becomes 15.68 pixels. Rounding that to 16 would bring
    // back 12, so the conversion has to keep the fraction.
    EXPECT_NEAR(pixelsToRowHeight(rowHeightToPixels(11.76)), 11.76, 1e-9);
}

} // namespace
