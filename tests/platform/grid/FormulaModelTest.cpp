// Formulas in the grid model: recalculation order and reach, cycles, reference shifting on
// structural changes, sorting, block restore for undo, display, the own file, imported results.
#include "grid/DisplayText.h"
#include "grid/Spread.h"
#include "grid/formula/Engine.h"
#include "grid/formula/Function.h"
#include "support/TestSupport.h"

#include <QSignalSpy>
#include <clocale>
#include <type_traits>
#include <gtest/gtest.h>

using namespace grid;
using grid::formula::Err;
using grid::formula::Value;

namespace {

struct Formulas : ::testing::Test {
    Spread s;
    void SetUp() override {
        s.SetMaxCols(20);
        s.SetMaxRows(200);
    }
    void at(int col, int row) {
        s.SetCol(col);
        s.SetRow(row);
    }
    void value(int col, int row, double v) {
        at(col, row);
        s.SetValue(v);
    }
    void formula(int col, int row, const QString &f) {
        at(col, row);
        s.SetFormula(f);
    }
    Value result(int col, int row, int sheet = 1) { return s.formulas().result(sheet, col, row); }
    double number(int col, int row) { return s.GetValue(col, row); }
    QString formulaAt(int col, int row) {
        at(col, row);
        return s.Formula();
    }
    std::size_t evaluated() const { return s.formulas().lastEvaluated(); }
    // Each case's formula entered down column col from row 1, and the result it must give (a
    // Value, or a number).
    template <class Cases> void expectResults(int col, const Cases &cases) {
        int row = 1;
        for (const auto &c : cases) {
            SCOPED_TRACE(c.formula);
            formula(col, row, QString::fromLatin1(c.formula));
            if constexpr (std::is_same_v<std::decay_t<decltype(c.expected)>, double>)
                EXPECT_EQ(result(col, row), Value::number(c.expected));
            else
                EXPECT_EQ(result(col, row), c.expected);
            ++row;
        }
    }
    // chain: A1 -> A2 -> ... -> A100; diamond: E1 -> F1, F2 -> G1
    void chainAndDiamond() {
        value(1, 1, 1);
        for (int r = 2; r <= 100; ++r) formula(1, r, QStringLiteral("A%1+1").arg(r - 1));
        value(5, 1, 5);
        formula(6, 1, QStringLiteral("E1*2"));
        formula(6, 2, QStringLiteral("E1+1"));
        formula(7, 1, QStringLiteral("F1+F2"));
    }
};

TEST_F(Formulas, AChangeRecalculatesExactlyItsDependantsInOrder) {
    chainAndDiamond();
    formula(8, 1, QStringLiteral("10")); // and one formula apart
    EXPECT_EQ(number(1, 100), 100);
    EXPECT_EQ(number(7, 1), 16);

    value(1, 1, 5);
    EXPECT_EQ(number(1, 100), 104);
    EXPECT_EQ(evaluated(), 99u) << "the chain only";

    value(5, 1, 10);
    EXPECT_EQ(number(7, 1), 31) << "G1 computed after both of its precedents";
    EXPECT_EQ(evaluated(), 3u);

    // A formula that stops reading a cell is no longer recalculated by it.
    formula(6, 2, QStringLiteral("7"));
    value(5, 1, 1);
    EXPECT_EQ(number(6, 2), 7);
    EXPECT_EQ(number(7, 1), 9);
    EXPECT_EQ(evaluated(), 2u) << "F1 and G1";
}

// A rebuild (a load, a new book) links every formula to what it reads in one pass; the edits
// after it reach exactly their dependants, as after formulas typed one by one, whether the
// links are the rebuild's, the edits' own, or gone with a formula.
TEST_F(Formulas, AfterARebuildEditsReachExactlyTheirDependants) {
    s.SetMaxRows(5000);
    chainAndDiamond();
    formula(8, 1, QStringLiteral("SUM(A1:A100)")); // a large range
    formula(9, 1, QStringLiteral("SUM(E1:F2)"));   // a small one, linked cell by cell
    s.setWorkbook(Workbook(s.workbook()));
    EXPECT_EQ(number(1, 100), 100);
    EXPECT_EQ(number(9, 1), 5 + 10 + 6);

    value(1, 1, 5);
    EXPECT_EQ(number(1, 100), 104);
    EXPECT_EQ(number(8, 1), 5450);
    EXPECT_EQ(evaluated(), 100u) << "the chain and its sum";

    value(5, 1, 10);
    EXPECT_EQ(number(7, 1), 31);
    EXPECT_EQ(number(9, 1), 10 + 20 + 11);
    EXPECT_EQ(evaluated(), 4u) << "F1, F2, G1 and I1";

    formula(6, 2, QStringLiteral("7")); // stops reading E1
    value(5, 1, 1);
    EXPECT_EQ(number(6, 2), 7);
    EXPECT_EQ(number(7, 1), 9);
    EXPECT_EQ(evaluated(), 3u) << "F1, G1 and I1";

    formula(10, 1, QStringLiteral("E1+F2")); // a link made after the rebuild
    at(6, 1);
    s.SetText(QStringLiteral("x")); // a formula gone
    EXPECT_EQ(result(7, 1), Value::error(Err::Value)) << "G1 adds a text";
    value(5, 1, 2);
    EXPECT_EQ(number(9, 1), 2 + 7);
    EXPECT_EQ(number(10, 1), 9);
    EXPECT_EQ(evaluated(), 2u) << "I1 and J1; F1 is no formula any more";

    // a write of more cells than are looked up one by one: the whole column E
    s.SetCol(5);
    s.SetRow(-1);
    s.SetValue(3);
    EXPECT_EQ(number(9, 1), 3 + 3 + 7);
    EXPECT_EQ(number(10, 1), 10);
    EXPECT_EQ(evaluated(), 2u);
}

TEST_F(Formulas, ALongChainNeedsNoDeepCallStack) {
    s.SetMaxRows(100000);
    value(1, 1, 0);
    for (int r = 2; r <= 100000; ++r) formula(1, r, QStringLiteral("A%1+1").arg(r - 1));
    value(1, 1, 1);
    EXPECT_EQ(number(1, 100000), 100000);
    EXPECT_EQ(evaluated(), 99999u);
    s.Recalc();
    EXPECT_EQ(number(1, 100000), 100000);
}

TEST_F(Formulas, ACycleGivesAnErrorInEachOfItsCellsAndBreaksCleanly) {
    formula(1, 1, QStringLiteral("A2+1"));
    formula(1, 2, QStringLiteral("A3"));
    formula(1, 3, QStringLiteral("A1*2"));
    formula(2, 1, QStringLiteral("A1+100")); // reads the cycle, is not part of it
    formula(3, 1, QStringLiteral("C1+1"));   // reads itself
    for (int r = 1; r <= 3; ++r) EXPECT_EQ(result(1, r), Value::error(Err::Ref)) << r;
    EXPECT_EQ(result(2, 1), Value::error(Err::Ref));
    EXPECT_EQ(result(3, 1), Value::error(Err::Ref));
    EXPECT_EQ(s.GetText(1, 1), QStringLiteral("#REF!"));

    value(1, 3, 4); // the cycle is broken by a value
    EXPECT_EQ(number(1, 2), 4);
    EXPECT_EQ(number(1, 1), 5);
    EXPECT_EQ(number(2, 1), 105);
}

TEST_F(Formulas, FormulaTextComesBackAsWrittenAndAValueReplacesIt) {
    formula(2, 1, QStringLiteral("sum( a1 , 2 )"));
    EXPECT_EQ(formulaAt(2, 1), QStringLiteral("sum( a1 , 2 )"));
    EXPECT_EQ(number(2, 1), 2);
    value(1, 1, 3);
    EXPECT_EQ(number(2, 1), 5);
    value(2, 1, 9);
    EXPECT_EQ(formulaAt(2, 1), QString());
    value(1, 1, 4);
    EXPECT_EQ(number(2, 1), 9);
    formula(2, 2, QStringLiteral("A1*2"));
    formula(2, 2, QString());
    EXPECT_EQ(s.GetText(2, 2), QString()) << "removing a formula removes its result";
}

TEST_F(Formulas, MalformedFormulasGiveAnErrorValue) {
    QString deep = QString(2000, QLatin1Char('(')) + QLatin1Char('1') + QString(2000, QLatin1Char(')'));
    QString longSum = QStringLiteral("1") + QStringLiteral("+1").repeated(4999); // 10,000 characters
    QString manyArgs = QStringLiteral("SUM(") + QStringLiteral("1,").repeated(3000) + QStringLiteral("1)");
    QString minuses = QString(5000, QLatin1Char('-')) + QLatin1Char('1');
    struct Case {
        const char *what;
        QString text;
        Value expected;
    } cases[] = {
        {"unbalanced parenthesis", QStringLiteral("SUM(1,2"), Value::error(Err::Value)},
        {"closing parenthesis too many", QStringLiteral("SUM(1,2))"), Value::error(Err::Value)},
        {"unknown function", QStringLiteral("NOSUCH(1)"), Value::error(Err::Name)},
        {"unknown name", QStringLiteral("PRICE*2"), Value::error(Err::Name)},
        {"too many arguments", QStringLiteral("ABS(1,2)"), Value::error(Err::Value)},
        {"too few arguments", QStringLiteral("IF(1)"), Value::error(Err::Value)},
        {"argument to a function taking none", QStringLiteral("PI(1)"), Value::error(Err::Value)},
        {"empty argument counts as empty", QStringLiteral("SUM(1,,2)"), Value::number(3)},
        {"unterminated text", QStringLiteral("LEN(\"abc)"), Value::error(Err::Value)},
        {"range without an end", QStringLiteral("SUM(A1:)"), Value::error(Err::Value)},
        {"two operands in a row", QStringLiteral("1 2"), Value::error(Err::Value)},
        {"operator at the end", QStringLiteral("1+"), Value::error(Err::Value)},
        {"column past the last", QStringLiteral("XFE1+1"), Value::error(Err::Name)},
        {"row 0", QStringLiteral("A0+1"), Value::error(Err::Name)},
        {"sheet that does not exist", QStringLiteral("Nada!A1+1"), Value::error(Err::Ref)},
        {"error literal", QStringLiteral("#REF!+1"), Value::error(Err::Ref)},
        {"blank formula", QStringLiteral("   "), Value::error(Err::Value)},
        {"huge nesting", deep, Value::error(Err::Value)},
        {"a sign on a sign, thousands of times", minuses, Value::error(Err::Value)},
        {"10,000-character formula", longSum, Value::number(5000)},
        {"3,001 arguments", manyArgs, Value::number(3001)},
        {"blanks and lower case", QStringLiteral(" sum ( 1 , 2 ) * 2 "), Value::number(6)},
        {"exponent", QStringLiteral("1.5e3+2E-1"), Value::number(1500.2)},
    };
    for (const Case &c : cases) {
        formula(3, 3, c.text);
        EXPECT_EQ(result(3, 3), c.expected) << c.what;
        EXPECT_EQ(formulaAt(3, 3), c.text) << c.what;
    }
}

TEST_F(Formulas, NumbersReadAndShowWithThePointUnderACommaLocale) {
    // What a Brazilian desktop's environment gives the C library if a library call sets it.
    const std::string before = std::setlocale(LC_NUMERIC, nullptr);
    if (!std::setlocale(LC_NUMERIC, "pt_BR.UTF-8")) GTEST_SKIP() << "no pt_BR.UTF-8 locale here";
    const struct Case {
        const char *formula;
        double expected;
    } cases[] = {
        {"1.5+1", 2.5},
        {"\"+2.25\"*2", 4.5}, // a text read as a number
        {"1e-400+0.5", 0.5},
        {"ROUND(2/3,2)", 0.67},
    };
    expectResults(1, cases);
    EXPECT_EQ(formula::numberText(0.125), QStringLiteral("0.125"));
    formula(1, 5, QStringLiteral("\"1,5\"+1"));
    EXPECT_EQ(result(1, 5), Value::error(Err::Value)) << "a comma is no decimal point in a formula";
    std::setlocale(LC_NUMERIC, before.c_str());
}

TEST_F(Formulas, ReferencesFollowInsertedAndDeletedLines) {
    s.InsertSheets(2, 1); // "Plan2" reads Plan1 by name
    s.SetSheet(1);
    for (int r = 1; r <= 5; ++r) value(1, r, r);
    formula(3, 1, QStringLiteral("SUM(A1:A5)"));
    formula(3, 2, QStringLiteral("A4*10"));
    formula(3, 3, QStringLiteral("$A$5+B1"));
    s.SetSheet(2);
    formula(1, 1, QStringLiteral("Plan1!A4+1"));
    s.SetSheet(1);

    s.InsertRows(2, 2); // A2..A5 move to A4..A7; the formulas in C2, C3 to C4, C5
    EXPECT_EQ(formulaAt(3, 1), QStringLiteral("SUM(A1:A7)"));
    EXPECT_EQ(formulaAt(3, 4), QStringLiteral("A6*10"));
    EXPECT_EQ(formulaAt(3, 5), QStringLiteral("$A$7+B1"));
    EXPECT_EQ(number(3, 1), 15);
    EXPECT_EQ(number(3, 4), 40);
    s.SetSheet(2);
    EXPECT_EQ(formulaAt(1, 1), QStringLiteral("Plan1!A6+1"));
    EXPECT_EQ(s.GetValue(1, 1), 5);
    s.SetSheet(1);

    s.DeleteRows(6, 1); // the row of the former A4
    EXPECT_EQ(formulaAt(3, 1), QStringLiteral("SUM(A1:A6)"));
    EXPECT_EQ(formulaAt(3, 4), QStringLiteral("#REF!*10"));
    EXPECT_EQ(result(3, 4), Value::error(Err::Ref));
    EXPECT_EQ(number(3, 1), 11);
    s.SetSheet(2);
    EXPECT_EQ(formulaAt(1, 1), QStringLiteral("#REF!+1"));
    s.SetSheet(1);

    s.InsertCols(1, 1); // column A moves to B, B to C, the formulas to column D
    EXPECT_EQ(formulaAt(4, 1), QStringLiteral("SUM(B1:B6)"));
    EXPECT_EQ(formulaAt(4, 5), QStringLiteral("$B$6+C1"));
    s.DeleteCols(2, 1); // the values go: the range is gone, the single reference too
    EXPECT_EQ(formulaAt(3, 1), QStringLiteral("SUM(#REF!)"));
    EXPECT_EQ(formulaAt(3, 5), QStringLiteral("#REF!+B1"));
    EXPECT_EQ(result(3, 5), Value::error(Err::Ref));
}

TEST_F(Formulas, MovedLinesTakeTheirReferencesAlong) {
    s.InsertSheets(2, 1);
    s.SetSheet(1);
    for (int r = 1; r <= 5; ++r) value(1, r, r);
    formula(3, 1, QStringLiteral("SUM(A1:A3)"));
    formula(3, 2, QStringLiteral("A2*10"));  // moves with row 2
    formula(3, 6, QStringLiteral("A5-$A$4"));
    s.SetSheet(2);
    formula(1, 1, QStringLiteral("Plan1!A2+1"));
    s.SetSheet(1);

    s.moveLines(1, false, 2, 1, 4); // row 2 goes to 4; rows 3 and 4 close up to 2 and 3
    EXPECT_EQ(number(1, 4), 2);
    EXPECT_EQ(number(1, 2), 3);
    EXPECT_EQ(formulaAt(3, 4), QStringLiteral("A4*10")) << "the moved formula reads its own row still";
    EXPECT_EQ(number(3, 4), 20);
    EXPECT_EQ(formulaAt(3, 1), QStringLiteral("SUM(A1:A2)")) << "the range lets the row go, as by a deletion";
    EXPECT_EQ(number(3, 1), 4);
    EXPECT_EQ(formulaAt(3, 6), QStringLiteral("A5-$A$3"));
    s.SetSheet(2);
    EXPECT_EQ(formulaAt(1, 1), QStringLiteral("Plan1!A4+1"));
    EXPECT_EQ(s.GetValue(1, 1), 3);
    s.SetSheet(1);

    s.moveLines(1, false, 4, 1, 1); // back up to row 1: the rows above it move down, the range too
    EXPECT_EQ(formulaAt(3, 2), QStringLiteral("SUM(A2:A3)"));
    EXPECT_EQ(formulaAt(3, 1), QStringLiteral("A1*10"));
    EXPECT_EQ(number(3, 1), 20);

    s.moveLines(1, true, 1, 1, 2); // column A after B: the references follow, none is lost
    EXPECT_EQ(formulaAt(3, 1), QStringLiteral("B1*10"));
    EXPECT_EQ(number(2, 1), 2);
    EXPECT_THROW(s.moveLines(1, false, 1, 1, 201), grid::Error) << "a line past the sheet is refused";
}

TEST_F(Formulas, SortMovesFormulasWithTheirRows) {
    const double a[] = {30, 10, 20};
    for (int r = 1; r <= 3; ++r) {
        value(1, r, a[r - 1]);
        formula(2, r, QStringLiteral("A%1/10").arg(r));
    }
    formula(4, 1, QStringLiteral("B1")); // outside the sorted block, not moved
    s.SetSortKey(1, 1);
    s.SetSortKeyOrder(1, 1);
    s.Sort(1, 1, 2, 3, 0);
    for (int r = 1; r <= 3; ++r) {
        EXPECT_EQ(number(1, r), 10 * r);
        EXPECT_EQ(number(2, r), r);
        EXPECT_EQ(formulaAt(2, r), QStringLiteral("A%1/10").arg(r));
    }
    EXPECT_EQ(number(4, 1), 1) << "a reader of the sorted block is recalculated";
}

TEST_F(Formulas, BlockSnapshotsCarryFormulasAndRecalculateAfterRestore) {
    value(1, 1, 2);
    value(1, 2, 3);
    formula(2, 1, QStringLiteral("A1*A2"));
    formula(2, 2, QStringLiteral("B1+1"));
    formula(3, 1, QStringLiteral("SUM(B1:B2)")); // outside the block, reads it
    const BlockSnapshot before = s.ReadBlock(1, 1, 2, 2);
    s.ClearRange(1, 1, 2, 2, true);
    EXPECT_EQ(formulaAt(2, 1), QString());
    EXPECT_EQ(number(3, 1), 0);
    s.WriteBlock(1, 1, 2, 2, before); // undo
    EXPECT_EQ(formulaAt(2, 1), QStringLiteral("A1*A2"));
    EXPECT_EQ(number(2, 2), 7);
    EXPECT_EQ(number(3, 1), 13);
    value(1, 1, 10); // the restored formulas are live again
    EXPECT_EQ(number(3, 1), 61);

    // The block written elsewhere carries its formulas as they were written.
    s.WriteBlock(5, 5, 6, 6, s.ReadBlock(1, 1, 2, 2));
    EXPECT_EQ(formulaAt(6, 5), QStringLiteral("A1*A2"));
    EXPECT_EQ(number(6, 6), 31);
}

// A block of formulas goes in, and a block of them goes out, all at once: among formulas above
// and below it in its column, reading what others read, a range among them and a volatile one.
// Each edit after it reaches exactly the formulas that read what it changed.
TEST_F(Formulas, BlocksOfFormulasComeAndGoAsFormulasTypedOneByOne) {
    value(1, 1, 1);
    for (int r = 2; r <= 20; ++r) formula(1, r, QStringLiteral("A%1+1").arg(r - 1));
    for (int r = 1; r <= 20; ++r)
        if (r < 8 || r > 12) formula(3, r, r == 15 ? QStringLiteral("A15*2+RAND()*0") : QStringLiteral("A%1*2").arg(r));
    formula(4, 1, QStringLiteral("SUM(C1:C100)")); // a large range
    formula(4, 2, QStringLiteral("C10"));
    s.setWorkbook(Workbook(s.workbook())); // the links in the rebuild's table
    EXPECT_EQ(number(4, 1), 2 * (210 - (8 + 9 + 10 + 11 + 12)));

    s.WriteBlock(3, 8, 3, 12, s.ReadBlock(3, 1, 3, 5)); // A1*2 .. A5*2, as written
    EXPECT_EQ(formulaAt(3, 10), QStringLiteral("A3*2"));
    EXPECT_EQ(number(4, 2), 6);
    EXPECT_EQ(number(4, 1), 2 * (210 - 50 + 15));
    value(1, 1, 2);
    EXPECT_EQ(number(3, 20), 42);
    EXPECT_EQ(number(4, 2), 8);
    EXPECT_EQ(evaluated(), 19u + 20u + 2u) << "the chain, every formula of C and both of D";

    s.ClearRange(3, 1, 3, 20, true);
    EXPECT_EQ(number(4, 1), 0);
    EXPECT_EQ(number(4, 2), 0);
    value(1, 1, 3);
    EXPECT_EQ(number(1, 20), 22);
    EXPECT_EQ(evaluated(), 19u) << "the chain alone: no formula of C is left, the volatile one gone with them";
    formula(3, 10, QStringLiteral("A10"));
    EXPECT_EQ(number(4, 2), 12);
    value(1, 1, 4);
    EXPECT_EQ(evaluated(), 19u + 3u) << "the chain, C10 and both of D";
}

TEST_F(Formulas, NumberAndCurrencyCellsFormatTheResultWithTheirOwnSettings) {
    at(1, 1);
    s.SetCellType(CellTypeCurrency);
    s.SetTypeCurrencyDecPlaces(2);
    s.SetTypeCurrencyDecimal(QStringLiteral(","));
    s.SetTypeCurrencySeparator(QStringLiteral("."));
    s.SetTypeCurrencyShowSep(true);
    s.SetTypeCurrencyShowSymbol(false);
    s.SetFormula(QStringLiteral("1234567/3"));
    EXPECT_EQ(displayText(s.sheetAt(1), 1, 1), QStringLiteral("411.522,33"));
    at(1, 2);
    s.SetCellType(CellTypeNumber);
    s.SetTypeNumberDecPlaces(1);
    s.SetFormula(QStringLiteral("A1/1000"));
    EXPECT_EQ(displayText(s.sheetAt(1), 1, 2), formatNumber(s.sheetAt(1).format(1, 2), 411.52233333333333));
    formula(1, 3, QStringLiteral("CONCATENATE(\"a\", \"b\")"));
    EXPECT_EQ(displayText(s.sheetAt(1), 1, 3), QStringLiteral("ab"));
    at(1, 4);
    s.SetCellType(CellTypeCurrency);
    s.SetFormula(QStringLiteral("1/0"));
    EXPECT_EQ(displayText(s.sheetAt(1), 1, 4), QStringLiteral("#DIV/0!"));
    // a number typed into a number cell is read as a number
    at(2, 1);
    s.SetCellType(CellTypeNumber);
    s.SetText(QStringLiteral("12.5"));
    formula(3, 1, QStringLiteral("SUM(B1:B2)"));
    EXPECT_EQ(number(3, 1), 12.5);
}

TEST_F(Formulas, RecalcIsNoUserChange) {
    value(1, 1, 2);
    formula(2, 1, QStringLiteral("A1*2"));
    s.sheetForEdit(1).setNumber(2, 1, 99); // a stale result
    QSignalSpy edits(&s, &Spread::EditModeEvent);
    QSignalSpy cells(&s, &Spread::cellsChanged);
    s.Recalc();
    EXPECT_EQ(number(2, 1), 4);
    EXPECT_EQ(edits.count(), 0);
    EXPECT_GE(cells.count(), 1) << "the view repaints the results";
}

TEST_F(Formulas, TheOwnFileKeepsFormulaTextAndRecalculatesOnLoad) {
    testsupport::TempDir dir;
    value(1, 1, 2);
    formula(2, 1, QStringLiteral("a1 * 3"));
    s.InsertSheets(2, 1);
    s.SetSheet(2);
    formula(1, 1, QStringLiteral("Plan1!B1+1"));
    s.SetSheet(1);
    s.sheetForEdit(1).setNumber(2, 1, 99); // the file will hold a stale result
    ASSERT_TRUE(s.SaveToFile(dir.file(QStringLiteral("f.qs8")), false)) << qPrintable(s.LastFileError());
    Spread t;
    ASSERT_TRUE(t.LoadFromFile(dir.file(QStringLiteral("f.qs8")))) << qPrintable(t.LastFileError());
    t.SetCol(2);
    t.SetRow(1);
    EXPECT_EQ(t.Formula(), QStringLiteral("a1 * 3"));
    EXPECT_EQ(t.GetValue(2, 1), 6);
    EXPECT_EQ(t.formulas().result(2, 1, 1), Value::number(7));
    t.SetCol(1);
    t.SetRow(1);
    t.SetValue(5);
    EXPECT_EQ(t.formulas().result(2, 1, 1), Value::number(16));
}

TEST_F(Formulas, ImportedFormulasKeepTheirResultOnlyWhenTheyCannotBeComputedHere) {
    // a book as the Excel readers leave it: each formula over the result the file stored
    Workbook book;
    Sheet &imported = book.sheets.front();
    imported.setMaxCols(20);
    imported.setMaxRows(200);
    imported.setNumber(1, 1, 4);
    imported.setNumber(2, 1, 42);
    imported.setFormula(2, 1, QStringLiteral("XLOOKUP(A1,C1:C3,D1:D3)"));
    imported.setText(2, 2, QStringLiteral("4x"));
    imported.setFormula(2, 2, QStringLiteral("A1&\"x\""));
    imported.setNumber(2, 3, 999);
    imported.setFormula(2, 3, QStringLiteral("A1*2"));
    imported.setError(2, 4, u"#N/A");
    imported.setFormula(2, 4, QStringLiteral("NOSUCH(A1)"));
    s.setWorkbook(std::move(book));
    formula(3, 1, QStringLiteral("B1+1"));
    EXPECT_EQ(number(2, 1), 42);
    EXPECT_EQ(formulaAt(2, 1), QStringLiteral("XLOOKUP(A1,C1:C3,D1:D3)"));
    EXPECT_EQ(s.GetText(2, 2), QStringLiteral("4x"));
    EXPECT_EQ(number(2, 3), 8) << "a formula of the catalogue is computed";
    EXPECT_EQ(result(2, 4), Value::error(Err::NA)) << "a stored error stays an error";
    EXPECT_EQ(number(3, 1), 43);
    value(1, 1, 5);
    s.Recalc();
    EXPECT_EQ(number(2, 1), 42);
    EXPECT_EQ(number(2, 3), 10);

    testsupport::TempDir dir;
    ASSERT_TRUE(s.SaveToFile(dir.file(QStringLiteral("i.qs8")), false));
    Spread t;
    ASSERT_TRUE(t.LoadFromFile(dir.file(QStringLiteral("i.qs8"))));
    EXPECT_EQ(t.GetValue(2, 1), 42) << "and after the own file";

    EXPECT_TRUE(formula::isCatalogueFunction(QStringLiteral("sumproduct")));
    EXPECT_FALSE(formula::isCatalogueFunction(QStringLiteral("XLOOKUP")));
    EXPECT_EQ(formula::allFunctions().size(), 152u);
}

// A cell holding an error value (as a book stores one) reads as that error wherever a formula
// reads it, as a formula's own error result does, and shows its token.
TEST_F(Formulas, AnErrorValueInACellIsThatErrorInEveryFormula) {
    s.sheetForEdit(1).setError(8, 1, u"#REF!");
    s.sheetForEdit(1).setError(8, 5, u"#n/a");
    for (int row = 1; row <= 5; ++row) s.sheetForEdit(1).setNumber(7, row, row);
    s.cellsRewritten(1, 7, 1, 8, 5);
    EXPECT_EQ(s.sheetAt(1).kind(8, 1), ContentKind::Error);
    EXPECT_EQ(s.GetText(8, 1), QStringLiteral("#REF!"));
    EXPECT_EQ(s.GetText(8, 5), QStringLiteral("#N/A")) << "its token as the formulas spell it";
    const struct {
        const char *formula;
        Value expected;
    } cases[] = {
        {"IF(H1=\"\",\"\",\"x\")", Value::error(Err::Ref)},
        {"H1", Value::error(Err::Ref)},
        {"H1+1", Value::error(Err::Ref)},
        {"SUM(H1:H5)", Value::error(Err::Ref)},
        {"CONCATENATE(H5)", Value::error(Err::NA)},
        {"ISBLANK(H1)", Value::number(0)},
        {"ISTEXT(H1)", Value::number(0)},
        {"COUNTA(H1:H5)", Value::number(2)},
        {"COUNTIF(H1:H5,\"#REF!\")", Value::number(1)},
        // an error as the criterion itself counts the cells holding it, given as a constant,
        // a cell or an expression's result
        {"COUNTIF(H1:H5,#N/A)", Value::number(1)},
        {"COUNTIF(H1:H5,H1)", Value::number(1)},
        {"COUNTIF(H1:H5,1/0)", Value::number(0)},
        {"COUNTIF(H1:H5,\"<>#REF!\")", Value::number(4)},
        {"SUMIF(H1:H5,H5,G1:G5)", Value::number(5)},
    };
    expectResults(1, cases);
    formula(2, 1, QStringLiteral("A1"));
    EXPECT_EQ(s.GetText(2, 1), QStringLiteral("#REF!")) << "a formula's error result shows its token too";
    EXPECT_EQ(s.sheetAt(1).kind(2, 1), ContentKind::Error);

    s.sheetForEdit(1).setError(8, 1, u"#nada!");
    EXPECT_EQ(s.sheetAt(1).kind(8, 1), ContentKind::Text) << "a text that is no error token stays a text";
}

// A formula whose result is the empty text gives a text, not an empty cell.
TEST_F(Formulas, AnEmptyTextResultIsATextNotAnEmptyCell) {
    formula(1, 1, QStringLiteral("\"\""));
    formula(1, 2, QStringLiteral("IF(1>2,1,\"\")"));
    const struct {
        const char *formula;
        Value expected;
    } cases[] = {
        {"ISBLANK(A1)", Value::number(0)},
        {"ISTEXT(A1)", Value::number(-1)},
        {"ISNONTEXT(A2)", Value::number(0)},
        {"A1+1", Value::error(Err::Value)},
        {"A1=\"\"", Value::number(-1)},
        {"LEN(A2)", Value::number(0)},
        {"COUNTA(A1:A3)", Value::number(2)},
        {"COUNTIF(A1:A3,\"\")", Value::number(3)},
        {"COUNTIF(A1:A3,\"=\")", Value::number(1)},
        {"COUNTIF(A1:A3,\"<>\")", Value::number(2)},
        {"SUM(A1:A3)", Value::number(0)},
    };
    expectResults(2, cases);
    EXPECT_EQ(s.sheetAt(1).kind(1, 1), ContentKind::Text);
    at(3, 1);
    s.SetText(QString());
    EXPECT_EQ(s.sheetAt(1).kind(3, 1), ContentKind::Empty) << "typing nothing still empties a cell";
}

// COUNTIF and SUMIF criteria over cells entered in the grid, as the spreadsheet programs read
// them; a logical here is the number -1 (TRUE) or 0 (FALSE).
TEST_F(Formulas, CountifCriteriaFollowTheSpreadsheetRules) {
    grid::Sheet &sheet = s.sheetForEdit(1);
    const QStringList fruits{QStringLiteral("apples"), QString(), QStringLiteral("oranges"), QStringLiteral("peaches"),
                             QString(), QStringLiteral("apples")};
    for (int i = 0; i < fruits.size(); ++i)
        if (!fruits[i].isEmpty()) sheet.setText(1, i + 1, fruits[i]);
    sheet.setText(2, 1, QStringLiteral("1"));   // B1 a text that reads as a number
    sheet.setNumber(2, 2, 22);
    sheet.setText(2, 3, QStringLiteral("FALSE")); // a text, no logical
    sheet.setNumber(2, 4, 0);                     // the grid's FALSE
    sheet.setNumber(2, 5, -1);                    // and TRUE
    sheet.setEmptyText(2, 6);                     // an empty text, as a book may hold one
    sheet.setText(2, 7, QStringLiteral("A?B"));
    sheet.setNumber(2, 8, 12342);
    sheet.setText(2, 9, QStringLiteral("12322"));
    s.cellsRewritten(1, 1, 1, 2, 9);
    const struct {
        const char *formula;
        double expected;
    } cases[] = {
        {"COUNTIF(A1:A6,\"*es\")", 4},
        {"COUNTIF(A1:A6,\"?????es\")", 2},
        {"COUNTIF(A1:A6,\"*\")", 4},
        {"COUNTIF(A1:A6,\"<>*es\")", 2},
        {"COUNTIF(A1:A6,\"\")", 2},
        {"COUNTIF(A1:A6,C1)", 0},          // a criterion cell left empty is the number 0
        {"COUNTIF(B1,1)", 1},              // a number against a text that reads as it
        {"COUNTIF(B1,\">0\")", 0},         // but not for an order
        {"COUNTIF(B2,\"=22\")", 1},
        {"COUNTIF(B3,\"<TRUE\")", 0},      // a text is no logical
        {"COUNTIF(B4,\"<TRUE\")", 1},      // FALSE comes before TRUE
        {"COUNTIF(B5,\">FALSE\")", 1},
        {"COUNTIF(B4:B5,\"TRUE\")", 1},
        {"COUNTIF(B3,\"FALSE\")", 0},
        {"COUNTIF(B6,\"\")", 1},
        {"COUNTIF(B6,\"=\")", 0},
        {"COUNTIF(B6,\"<>\")", 1},
        {"COUNTIF(B6,\"*\")", 1},
        {"COUNTIF(C1,\"<>\")", 0},
        {"COUNTIF(C1,\">\")", 0},
        {"COUNTIF(B7,\"A~?B\")", 1},
        {"COUNTIF(B7,\"a?b\")", 1},
        {"COUNTIF(B8:B9,\"1*2\")", 1},     // a pattern matches texts only
        {"SUMIF(A1:A6,\"*es\",B2:B7)", 22 + 0 - 1}, // the sum range from its own first cell
        {"SUMIF(B1:B9,\"<>*\")", 22 + 0 - 1 + 12342},
    };
    expectResults(4, cases);
}

TEST_F(Formulas, ReferencesToOtherSheetsFollowTheirChanges) {
    s.InsertSheets(2, 1);
    s.SetSheet(2);
    s.SetSheetName(QStringLiteral("Dados 2"));
    value(1, 1, 7);
    s.SetSheet(1);
    formula(1, 1, QStringLiteral("'Dados 2'!A1*2"));
    EXPECT_EQ(number(1, 1), 14);
    s.SetSheet(2);
    value(1, 1, 8);
    s.SetSheet(1);
    EXPECT_EQ(number(1, 1), 16);
}

} // namespace
