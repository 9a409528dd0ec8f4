// How formulas are kept: each sheet's texts in their own store (apart from the cells' other
// extra data), and one compiled form shared by the cells whose texts say the same relative to
// their places. What must hold: every text comes back as written through every path that moves
// cells (edits, line insertion and deletion, blocks, scattered cells, the clipboard's bytes, the
// own file), and a shared form computes each of its cells from that cell's own place.
#include "grid/BlockCodec.h"
#include "grid/FormulaTexts.h"
#include "grid/Spread.h"
#include "grid/formula/Engine.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

using namespace grid;
using grid::formula::Err;
using grid::formula::Value;

namespace {

struct Shared : ::testing::Test {
    Spread s;
    void SetUp() override {
        s.SetMaxCols(20);
        s.SetMaxRows(500);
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
    QString formulaAt(int col, int row) {
        at(col, row);
        return s.Formula();
    }
    double number(int col, int row) { return s.GetValue(col, row); }
    Value result(int col, int row) { return s.formulas().result(1, col, row); }
};

// Cells that share a form read from their own places; texts that look alike but say different
// things relative to their places do not share one.
TEST_F(Shared, ASharedFormReadsFromEachCellsOwnPlace) {
    for (int r = 1; r <= 6; ++r) value(1, r, r * 10);
    struct Case {
        int col;
        const char *text; // %1: the row of the cell, %2: the row above
        double expected[5]; // rows 2..6
    } cases[] = {
        {3, "A%2+1", {11, 21, 31, 41, 51}},            // relative: one row up
        {4, "A1+1", {11, 11, 11, 11, 11}},             // the same text everywhere reads the same cell
        {5, "$A$1*2+A%1", {40, 50, 60, 70, 80}},       // absolute and relative parts in one formula
        {6, "SUM(A$1:A%1)", {30, 60, 100, 150, 210}},  // a range that grows down the column
        {7, "CONCATENATE(A%2,\"-\",$A%1)", {0, 0, 0, 0, 0}}, // text results (checked below)
        {8, "SUM($A%2:A%1)", {30, 50, 70, 90, 110}},   // a sliding range
    };
    auto text = [](const char *t, int r) {
        return QString::fromLatin1(t).replace(QLatin1String("%1"), QString::number(r)).replace(QLatin1String("%2"), QString::number(r - 1));
    };
    for (const Case &c : cases)
        for (int r = 2; r <= 6; ++r) formula(c.col, r, text(c.text, r));
    for (const Case &c : cases)
        for (int r = 2; r <= 6; ++r) {
            EXPECT_EQ(formulaAt(c.col, r), text(c.text, r)) << c.text << " row " << r;
            if (c.col == 7) EXPECT_EQ(s.GetText(c.col, r), QStringLiteral("%1-%2").arg((r - 1) * 10).arg(r * 10));
            else EXPECT_EQ(number(c.col, r), c.expected[r - 2]) << c.text << " row " << r;
        }
    // a change reaches every cell of a shared form that reads it, each by its own reference
    value(1, 3, 1000);
    EXPECT_EQ(number(3, 4), 1001);
    EXPECT_EQ(number(3, 3), 21);
    EXPECT_EQ(number(6, 6), 1180);
}

// Editing one cell of a fill-down gives that cell its own formula; the others keep theirs, and
// a text written differently but meaning the same keeps its own spelling.
TEST_F(Shared, EditingOneCellOfAFillDownLeavesTheOthers) {
    value(1, 1, 1);
    for (int r = 2; r <= 50; ++r) formula(1, r, QStringLiteral("A%1+1").arg(r - 1));
    formula(1, 20, QStringLiteral("A19*2"));
    formula(1, 30, QStringLiteral("a29 +  1"));
    EXPECT_EQ(number(1, 19), 19);
    EXPECT_EQ(number(1, 20), 38);
    EXPECT_EQ(number(1, 50), 68);
    EXPECT_EQ(formulaAt(1, 21), QStringLiteral("A20+1"));
    EXPECT_EQ(formulaAt(1, 30), QStringLiteral("a29 +  1"));
    at(1, 20);
    s.SetFormula(QString()); // removed: its result goes with it
    EXPECT_EQ(formulaAt(1, 20), QString());
    EXPECT_EQ(number(1, 21), 1);
    EXPECT_EQ(number(1, 50), 30);
    // every cell of the shared form removed, then one written again
    for (int r = 2; r <= 50; ++r) {
        at(1, r);
        s.SetFormula(QString());
    }
    EXPECT_TRUE(s.formulas().empty());
    formula(1, 2, QStringLiteral("A1+1"));
    EXPECT_EQ(number(1, 2), 2);
}

// Lines inserted and deleted move the texts with their cells and rewrite the references; the
// shared forms then compute from the cells' new places.
TEST_F(Shared, LinesInsertedAndDeletedMoveSharedFormulas) {
    value(1, 1, 1);
    for (int r = 2; r <= 20; ++r) formula(1, r, QStringLiteral("A%1+1").arg(r - 1));
    for (int r = 1; r <= 20; ++r) formula(2, r, QStringLiteral("A%1*$A$1").arg(r));
    s.InsertRows(10, 3); // rows 10.. move to 13..
    EXPECT_EQ(formulaAt(1, 9), QStringLiteral("A8+1"));
    EXPECT_EQ(formulaAt(1, 13), QStringLiteral("A9+1"));
    EXPECT_EQ(formulaAt(1, 14), QStringLiteral("A13+1"));
    EXPECT_EQ(formulaAt(2, 23), QStringLiteral("A23*$A$1"));
    EXPECT_EQ(formulaAt(1, 10), QString());
    EXPECT_EQ(number(1, 23), 20);
    EXPECT_EQ(number(2, 23), 20);
    value(1, 1, 2);
    EXPECT_EQ(number(1, 23), 21);
    EXPECT_EQ(number(2, 23), 42);

    s.DeleteRows(5, 2); // the cells of rows 5 and 6 go: row 7 read row 6
    EXPECT_EQ(formulaAt(1, 5), QStringLiteral("#REF!+1"));
    EXPECT_EQ(result(1, 5), Value::error(Err::Ref));
    EXPECT_EQ(formulaAt(1, 4), QStringLiteral("A3+1"));
    EXPECT_EQ(formulaAt(1, 21), QStringLiteral("A20+1"));
    EXPECT_EQ(result(1, 21), Value::error(Err::Ref)) << "the error runs down the chain";
    EXPECT_EQ(formulaAt(2, 21), QStringLiteral("A21*$A$1"));

    s.InsertCols(1, 1);
    EXPECT_EQ(formulaAt(2, 4), QStringLiteral("B3+1"));
    EXPECT_EQ(formulaAt(3, 4), QStringLiteral("B4*$B$1"));
    EXPECT_EQ(number(3, 4), 10);
    s.DeleteCols(1, 1);
    EXPECT_EQ(formulaAt(1, 4), QStringLiteral("A3+1"));
    EXPECT_EQ(number(2, 4), 10);
}

// A block of formulas read, written back and written elsewhere (the grid's own copy and the
// undo of a block), and the same through the clipboard's bytes: the texts as written, other
// extra data of the same cells with them, results computed where they land.
TEST_F(Shared, BlocksOfFormulasCopyPasteAndUndo) {
    for (int r = 1; r <= 4; ++r) value(1, r, r);
    for (int r = 1; r <= 4; ++r) formula(2, r, QStringLiteral("A%1*10").arg(r));
    at(2, 2);
    s.SetCellNote(QStringLiteral("nota"));
    at(3, 3);
    s.SetCellNote(QStringLiteral("só nota"));
    const BlockSnapshot block = s.ReadBlock(1, 1, 3, 4);
    const std::optional<BlockSnapshot> bytes = decodeBlock(encodeBlock(block));
    ASSERT_TRUE(bytes);
    EXPECT_EQ(*bytes, block);
    EXPECT_EQ(bytes->cells.formula(2, 2), QStringLiteral("A2*10"));

    s.WriteBlock(5, 11, 7, 14, *bytes); // pasted: the texts as written, so they read A1..A4
    EXPECT_EQ(formulaAt(6, 11), QStringLiteral("A1*10"));
    EXPECT_EQ(number(6, 14), 40);
    at(6, 12);
    EXPECT_EQ(s.CellNote(), QStringLiteral("nota"));
    at(7, 13);
    EXPECT_EQ(s.CellNote(), QStringLiteral("só nota"));
    EXPECT_EQ(formulaAt(7, 13), QString());

    s.ClearRange(1, 1, 3, 4, false);
    EXPECT_EQ(formulaAt(2, 3), QString());
    EXPECT_EQ(number(6, 13), 0);
    s.WriteBlock(1, 1, 3, 4, block); // undone
    EXPECT_EQ(formulaAt(2, 3), QStringLiteral("A3*10"));
    EXPECT_EQ(number(6, 13), 30);

    // scattered cells: a formula written over a value and a value over a formula, both undone
    const CellsSnapshot before = s.ReadCells({{2, 1}, {1, 2}, {9, 9}});
    formula(1, 2, QStringLiteral("100"));
    value(2, 1, 5);
    formula(9, 9, QStringLiteral("B1+A2"));
    EXPECT_EQ(number(9, 9), 105);
    s.WriteCells(before);
    EXPECT_EQ(formulaAt(1, 2), QString());
    EXPECT_EQ(formulaAt(2, 1), QStringLiteral("A1*10"));
    EXPECT_EQ(formulaAt(9, 9), QString());
    EXPECT_EQ(number(2, 1), 10);
    EXPECT_EQ(number(2, 2), 20);
    EXPECT_FALSE(s.formulas().hasFormula(1, 9, 9));
}

// The own file: formula-only cells, formulas with a note, notes alone, texts beyond Latin-1,
// and a text longer than the store's first block.
TEST_F(Shared, TheOwnFileKeepsEveryFormulaTextAndItsNeighbours) {
    testsupport::TempDir dir;
    value(1, 1, 3);
    const QString longText = QStringLiteral("LEN(\"%1\")").arg(QString(70000, QLatin1Char('x')));
    const QString texts[] = {QStringLiteral("A1*2"), QStringLiteral("a1 + $A$1"), QStringLiteral("CONCATENATE(\"ação \", A1, \"€\")"),
                             longText};
    for (int i = 0; i < 4; ++i) formula(2, i + 1, texts[i]);
    for (int r = 1; r <= 300; ++r) formula(3, r, QStringLiteral("B$1+%1").arg(r));
    at(2, 2);
    s.SetCellNote(QStringLiteral("com fórmula"));
    at(4, 1);
    s.SetCellNote(QStringLiteral("sozinha"));
    ASSERT_TRUE(s.SaveToFile(dir.file(QStringLiteral("f.qs8")), false)) << qPrintable(s.LastFileError());
    Spread t;
    ASSERT_TRUE(t.LoadFromFile(dir.file(QStringLiteral("f.qs8")))) << qPrintable(t.LastFileError());
    EXPECT_EQ(t.sheetAt(1), s.sheetAt(1));
    for (int i = 0; i < 4; ++i) EXPECT_EQ(t.sheetAt(1).formula(2, i + 1), texts[i]);
    EXPECT_EQ(t.GetValue(2, 4), 70000);
    EXPECT_EQ(t.GetText(2, 3), QStringLiteral("ação 3€"));
    EXPECT_EQ(t.GetValue(3, 300), 306);
    ASSERT_NE(t.sheetAt(1).extra(2, 2), nullptr);
    EXPECT_EQ(t.sheetAt(1).extra(2, 2)->note, QStringLiteral("com fórmula"));
    EXPECT_EQ(t.sheetAt(1).extra(2, 1), nullptr) << "a formula alone carries no other extra data";
    EXPECT_FALSE(t.sheetAt(1).hasFormula(4, 1));
}

// The own file read as another writer may have left it: its formula rows in no order (the
// reader walks each column down from where the last formula stood) and a formula whose cell
// has no row of its own. Every formula lands on its own cell.
TEST_F(Shared, FormulasOfTheOwnFileInAnyOrderLandOnTheirCells) {
    testsupport::TempDir dir;
    value(1, 1, 1);
    for (int r = 2; r <= 40; ++r) formula(1, r, QStringLiteral("A%1+1").arg(r - 1));
    for (int r = 1; r <= 40; r += 3) formula(2, r, QStringLiteral("A%1*2").arg(r));
    formula(3, 7, QStringLiteral("B7+A40"));
    const QString path = dir.file(QStringLiteral("f.qs8"));
    ASSERT_TRUE(s.SaveToFile(path, false)) << qPrintable(s.LastFileError());
    {
        sqlite3 *db = nullptr;
        ASSERT_EQ(sqlite3_open(path.toUtf8().constData(), &db), SQLITE_OK);
        const char *sql = "CREATE TABLE shuffled AS SELECT * FROM extras ORDER BY (row * 7919) % 101, col DESC;"
                          "DELETE FROM extras; INSERT INTO extras SELECT * FROM shuffled; DROP TABLE shuffled;"
                          "DELETE FROM cells WHERE col = 3 AND row = 7;";
        EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
        sqlite3_close(db);
    }
    Spread t;
    ASSERT_TRUE(t.LoadFromFile(path)) << qPrintable(t.LastFileError());
    for (int r = 2; r <= 40; ++r) {
        EXPECT_EQ(t.sheetAt(1).formula(1, r), QStringLiteral("A%1+1").arg(r - 1)) << r;
        EXPECT_EQ(t.GetValue(1, r), r) << r;
    }
    for (int r = 1; r <= 40; ++r) EXPECT_EQ(t.sheetAt(1).formula(2, r), r % 3 == 1 ? QStringLiteral("A%1*2").arg(r) : QString()) << r;
    EXPECT_EQ(t.GetValue(2, 40), 80);
    EXPECT_EQ(t.sheetAt(1).formula(3, 7), QStringLiteral("B7+A40"));
    EXPECT_EQ(t.GetValue(3, 7), 54) << "the formula without a row of its cell gets its cell and its result";
}

// The store itself: texts replaced and removed many times over (its blocks given back on the
// way), lines shifted, the sheet's end moved, equality by content.
TEST(FormulaTexts, KeepsEveryTextThroughReplacementsAndShifts) {
    FormulaTexts t;
    std::map<std::pair<int, int>, QString> expected;
    auto put = [&](int col, int row, const QString &text) {
        t.set(col, row, text);
        if (text.isEmpty()) expected.erase({col, row});
        else expected[{col, row}] = text;
    };
    auto check = [&](const char *when) {
        ASSERT_EQ(t.size(), expected.size()) << when;
        std::map<std::pair<int, int>, QString> got;
        t.forEach([&](int col, int row, QStringView text) { got[{col, row}] = text.toString(); });
        EXPECT_EQ(got, expected) << when;
    };
    for (int round = 0; round < 40; ++round)
        for (int r = 1; r <= 2000; ++r) put(1 + r % 3, r, QStringLiteral("A%1+%2").arg(r).arg(round));
    for (int r = 1; r <= 2000; r += 2) put(1 + r % 3, r, QString());
    put(5, 7, QString((1 << 21) + 100, QLatin1Char('y'))); // longer than any block: one of its own
    check("after replacements");

    FormulaTexts copy = t;
    EXPECT_TRUE(copy == t);
    copy.set(5, 7, QStringLiteral("z"));
    EXPECT_FALSE(copy == t);

    t.shiftLines(true, 100, 5);
    std::map<std::pair<int, int>, QString> moved;
    for (auto &[at, text] : expected) moved[{at.first, at.second >= 100 ? at.second + 5 : at.second}] = text;
    expected = moved;
    check("after rows inserted");
    t.shiftLines(true, 50, -10);
    moved.clear();
    for (auto &[at, text] : expected)
        if (at.second < 50) moved[at] = text;
        else if (at.second >= 60) moved[{at.first, at.second - 10}] = text;
    expected = moved;
    check("after rows deleted");
    t.shiftLines(false, 2, -1);
    moved.clear();
    for (auto &[at, text] : expected)
        if (at.first < 2) moved[at] = text;
        else if (at.first > 2) moved[{at.first - 1, at.second}] = text;
    expected = moved;
    check("after a column deleted");
    t.dropBeyond(3, 1000);
    std::erase_if(expected, [](const auto &kv) { return kv.first.first > 3 || kv.first.second > 1000; });
    check("after the end moved");
    t.removeRange(1, 1, 3, 500);
    std::erase_if(expected, [](const auto &kv) { return kv.first.second <= 500; });
    check("after a range removed");
}

} // namespace
