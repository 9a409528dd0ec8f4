// Operations over a sheet: search, sort, insertion and deletion (spans follow), selection
// markers, clipboard, and the block snapshots undo keeps.
#include "grid/BlockCodec.h"
#include "grid/DisplayText.h"
#include "grid/Units.h"
#include "support/TestSupport.h"
#include "grid/Spread.h"

#include <QApplication>
#include <QClipboard>
#include <functional>
#include <gtest/gtest.h>

using namespace grid;

namespace {

struct Ops : ::testing::Test {
    Spread s;
    void SetUp() override {
        s.SetMaxCols(4);
        s.SetMaxRows(10);
    }
    void put(int col, int row, const QString &text) {
        s.SetCol(col);
        s.SetRow(row);
        s.SetText(text);
    }
    QString get(int col, int row) { return s.GetText(col, row); }
};

TEST_F(Ops, SearchColFlags) {
    put(1, 1, QStringLiteral("Título"));
    put(1, 3, QStringLiteral("V001"));
    put(1, 5, QStringLiteral("v001"));
    put(1, 7, QStringLiteral("xx V001 yy"));
    struct Case {
        const char *what;
        int start, end;
        const char *text;
        int flags, expected;
    } cases[] = {
        {"whole text, case ignored", 0, -1, "v001", 0, 3},
        {"the start row is not examined", 3, -1, "V001", 0, 5},
        {"whole text with case", 3, -1, "V001", 8, -1},
        {"whole text with case finds the exact one", 0, -1, "v001", 8, 5},
        {"part of the text", 5, -1, "v001", 2, 7},
        {"end row bounds the search", 3, 6, "xx v001 yy", 0, -1},
        {"row 1 found from start 0", 0, -1, "título", 0, 1},
        {"no match", 0, -1, "zz", 2, -1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(s.SearchCol(1, c.start, c.end, QString::fromUtf8(c.text), c.flags), c.expected);
    }
}

TEST_F(Ops, SortRowsByKeyAscendingAndDescending) {
    const QStringList periods{"201803", "201712", "201801", "201802"};
    for (int r = 0; r < periods.size(); ++r) {
        put(1, r + 1, periods[r]);
        put(2, r + 1, QString::number(r));
    }
    s.SetSortKey(1, 1);
    s.SetSortKeyOrder(1, 1);
    s.Sort(1, 1, 2, 4, 0);
    EXPECT_EQ((QStringList{get(1, 1), get(1, 2), get(1, 3), get(1, 4)}),
              (QStringList{"201712", "201801", "201802", "201803"}));
    EXPECT_EQ(get(2, 1), QStringLiteral("1")) << "whole rows of the block move";
    s.SetSortKeyOrder(1, 2);
    s.Sort(1, 1, 2, 4, 0);
    EXPECT_EQ(get(1, 1), QStringLiteral("201803"));
    EXPECT_EQ(get(2, 1), QStringLiteral("0"));
    s.SetMaxRows(0);
    s.Sort(1, 1, 1, 0, 0); // an empty sheet sorts to nothing
    EXPECT_EQ(s.MaxRows(), 0);
}

TEST_F(Ops, InsertAndDeleteMoveCellsAndSpans) {
    put(1, 5, QStringLiteral("five"));
    s.AddCellSpan(2, 4, 2, 3); // rows 4..6
    s.SetRowHeight(6, 3);
    s.SetMaxRows(12);
    s.InsertRows(5, 2);
    EXPECT_EQ(get(1, 7), QStringLiteral("five"));
    int c, r, w, h;
    ASSERT_TRUE(s.GetCellSpan(2, 8, c, r, w, h));
    EXPECT_EQ(std::tie(c, r, w, h), std::make_tuple(2, 4, 2, 5)) << "a span across the point grows";
    EXPECT_EQ(s.RowHeight(8), 3);
    s.DeleteRows(4, 2);
    ASSERT_TRUE(s.GetCellSpan(2, 4, c, r, w, h));
    EXPECT_EQ(std::tie(c, r, w, h), std::make_tuple(2, 4, 2, 3));
    s.AddCellSpan(1, 9, 1, 2);
    s.DeleteRows(2, 1);
    ASSERT_TRUE(s.GetCellSpan(1, 8, c, r, w, h));
    EXPECT_EQ(std::tie(c, r, w, h), std::make_tuple(1, 8, 1, 2)) << "a span after the deleted rows moves up";
    s.DeleteRows(3, 3);
    EXPECT_FALSE(s.GetCellSpan(2, 3, c, r, w, h)) << "a span whose rows all went is gone";
    ASSERT_TRUE(s.GetCellSpan(1, 5, c, r, w, h));
    EXPECT_EQ(r, 5);
    s.AddCellSpan(2, 1, 2, 1);
    s.InsertCols(1, 1);
    ASSERT_TRUE(s.GetCellSpan(3, 1, c, r, w, h));
    EXPECT_EQ(c, 3);
    s.DeleteCols(3, 1);
    EXPECT_FALSE(s.GetCellSpan(3, 1, c, r, w, h)) << "a two-column span losing one column is one cell";
}

TEST_F(Ops, SelectionMarkers) {
    EXPECT_EQ(s.SelectionCount(), 0);
    int c, r, c2, r2;
    s.GetSelection(0, c, r, c2, r2);
    EXPECT_TRUE(c < 0 && r < 0) << "no selection reads as both negative";
    s.SetSelection(1, 2, 3, 4);
    s.AddSelection(2, -1, 3, -1); // whole columns
    s.AddSelection(-1, 5, -1, 6); // whole rows
    s.AddSelection(-1, -1, -1, -1);
    ASSERT_EQ(s.SelectionCount(), 4);
    s.GetSelection(1, c, r, c2, r2);
    EXPECT_TRUE(c == 2 && c2 == 3 && r < 0);
    s.GetSelection(2, c, r, c2, r2);
    EXPECT_TRUE(c < 0 && r == 5 && r2 == 6);
    s.GetSelection(3, c, r, c2, r2);
    EXPECT_TRUE(c < 0 && r < 0);
}

TEST_F(Ops, ClipboardRoundTrip) {
    put(1, 1, QStringLiteral("a"));
    put(2, 1, QStringLiteral("b"));
    put(1, 2, QStringLiteral("c"));
    s.SetCol(2);
    s.SetRow(2);
    s.SetFontBold(true);
    s.SetSelection(1, 1, 2, 2);
    s.ClipboardCopy();
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("a\tb\nc\t\n"));
    s.SetActiveCell(3, 5);
    s.ClipboardPaste();
    EXPECT_EQ(get(3, 5), QStringLiteral("a"));
    EXPECT_EQ(get(4, 6), QString());
    s.SetCol(4);
    s.SetRow(6);
    EXPECT_TRUE(s.FontBold()) << "the grid's own copy carries formats";

    QApplication::clipboard()->setText(QStringLiteral("x\ty\r\nz\r\n")); // from another program
    s.SetActiveCell(1, 8);
    s.ClipboardPaste();
    EXPECT_EQ(get(1, 8), QStringLiteral("x"));
    EXPECT_EQ(get(2, 8), QStringLiteral("y"));
    EXPECT_EQ(get(1, 9), QStringLiteral("z"));
}

TEST_F(Ops, BlockSnapshotPutsEverythingBack) {
    put(1, 1, QStringLiteral("keep"));
    s.SetCellType(CellTypeNumber);
    s.SetTypeNumberDecPlaces(4);
    s.SetCellNote(QStringLiteral("note"));
    s.AddCellSpan(2, 2, 2, 2);
    const Workbook before = s.workbook();
    const BlockSnapshot snap = s.ReadBlock(1, 1, 3, 3);
    put(1, 1, QStringLiteral("changed"));
    s.SetCellType(CellTypeEdit);
    s.SetCellNote(QString());
    s.RemoveCellSpan(2, 2);
    put(3, 3, QStringLiteral("new"));
    s.WriteBlock(1, 1, 3, 3, snap);
    EXPECT_TRUE(s.workbook() == before);
}

// Scattered cells read and written back: exactly those cells return to what they held
// (content, format, formula, note), whether meanwhile they kept their entry, gained one or
// lost it; the cells around them are not touched; places outside the sheet or given twice are
// left out; a formula that comes back computes again, with what reads it.
TEST_F(Ops, ScatteredCellsSnapshotPutsBackThoseCellsAlone) {
    put(1, 1, QStringLiteral("um"));
    put(3, 7, QStringLiteral("um texto longo, fora da entrada"));
    s.SetCellNote(QStringLiteral("nota"));
    s.SetCol(2);
    s.SetRow(2);
    s.SetFormula(QStringLiteral("CONCATENATE(A1, \"!\")"));
    s.SetCol(4);
    s.SetRow(9);
    s.SetBackColor(0x00FF00);
    s.SetLock(true);
    s.SetCol(4);
    s.SetRow(4);
    s.SetFormula(QStringLiteral("CONCATENATE(B2, \"?\")"));
    ASSERT_EQ(get(4, 4), QStringLiteral("um!?"));
    put(1, 5, QStringLiteral("entre"));
    const Workbook before = s.workbook();

    const CellsSnapshot snap = s.ReadCells({{3, 7}, {2, 2}, {1, 1}, {4, 9}, {1, 3}, {3, 7}, {5, 1}, {1, 11}, {0, 2}});
    EXPECT_EQ(snap.places, (std::vector<std::pair<int, int>>{{1, 1}, {1, 3}, {2, 2}, {3, 7}, {4, 9}}));
    put(1, 1, QStringLiteral("outro"));
    put(1, 3, QStringLiteral("ganhou"));
    put(2, 2, QStringLiteral("sem fórmula"));
    s.ClearRange(3, 7, 3, 7, false);
    s.SetCol(4);
    s.SetRow(9);
    s.SetBackColor(0x0000FF);
    s.SetLock(false);
    put(1, 5, QStringLiteral("mudou também"));
    ASSERT_EQ(get(4, 4), QStringLiteral("sem fórmula?"));

    s.WriteCells(snap);
    EXPECT_EQ(get(1, 5), QStringLiteral("mudou também")) << "a cell not listed keeps its change";
    EXPECT_EQ(get(2, 2), QStringLiteral("um!"));
    EXPECT_EQ(get(4, 4), QStringLiteral("um!?")) << "what reads a restored formula follows it";
    put(1, 5, QStringLiteral("entre"));
    EXPECT_TRUE(s.workbook().sheets.at(0) == before.sheets.at(0));

    // Written back over cells that lost their entries, the listed ones come back in row order
    // among the cells of their column.
    s.ClearRange(1, 1, 4, 10, false);
    put(1, 2, QStringLiteral("acima"));
    put(1, 4, QStringLiteral("abaixo"));
    s.WriteCells(snap);
    EXPECT_EQ(get(1, 1), QStringLiteral("um"));
    EXPECT_EQ(get(3, 7), QStringLiteral("um texto longo, fora da entrada"));
    EXPECT_EQ(s.SearchCol(1, 0, -1, QStringLiteral("abaixo"), 0), 4);
    EXPECT_EQ(s.SearchCol(1, 0, -1, QStringLiteral("um"), 0), 1);
}

TEST_F(Ops, WholeSheetSnapshotCarriesLineSizesAndDimensions) {
    put(1, 1, QStringLiteral("x"));
    s.SetRowHeight(3, 0);
    s.SetColWidth(2, 12);
    s.SetCol(-1);
    s.SetRow(-1);
    s.SetFontSize(11);
    const Workbook before = s.workbook();
    const BlockSnapshot snap = s.ReadBlock(1, 1, s.MaxCols(), s.MaxRows());
    s.SetRowHeight(-1, 20);
    s.SetColWidth(2, 1);
    s.SetCol(-1);
    s.SetRow(-1);
    s.SetFontSize(14);
    s.InsertRows(1, 2);
    s.SetMaxRows(0); // undo empties the sheet first
    s.SetMaxCols(0);
    s.SetMaxRows(10);
    s.SetMaxCols(4);
    s.WriteBlock(1, 1, 4, 10, snap);
    EXPECT_TRUE(s.workbook() == before);
}

TEST_F(Ops, ValuesBlockReadAndWrite) {
    put(1, 1, QStringLiteral("002"));
    s.SetCol(2);
    s.SetValue(2.5);
    ValueArray v = s.ReadValues(1, 1, 2, 2);
    ASSERT_EQ(v.size(), 2u);
    EXPECT_EQ(v[0][0].toString(), QStringLiteral("002"));
    EXPECT_EQ(v[0][1].toDouble(), 2.5);
    EXPECT_FALSE(v[1][0].isValid());
    Spread t;
    t.SetMaxCols(4);
    t.SetMaxRows(4);
    t.WriteValues(1, 1, v);
    EXPECT_EQ(t.GetText(1, 1), QStringLiteral("002"));
    EXPECT_EQ(t.GetValue(2, 1), 2.5);
}

} // namespace

namespace {

TEST_F(Ops, GrowThenInsertAndDeleteThenShrinkLoseNothing) {
    for (int r = 1; r <= 10; ++r) put(1, r, QString::number(r));
    s.SetMaxRows(s.MaxRows() + 2);
    s.InsertRows(4, 2);
    EXPECT_EQ(get(1, 12), QStringLiteral("10")) << "the last row moved into the grown space";
    EXPECT_EQ(get(1, 4), QString());
    s.DeleteRows(4, 2);
    s.SetMaxRows(s.MaxRows() - 2);
    for (int r = 1; r <= 10; ++r) EXPECT_EQ(get(1, r), QString::number(r));
    s.SetMaxRows(0);
    s.SetMaxRows(10);
    EXPECT_EQ(s.workbook().sheets[0].cellCount(), 0u) << "shrinking drops the lines, growing adds blank ones";
}

TEST_F(Ops, SheetsInsertAndDelete) {
    s.InsertSheets(2, 1); // after the only sheet
    s.InsertSheets(1, 1); // before the first
    ASSERT_EQ(s.SheetCount(), 3);
    EXPECT_EQ(s.sheetAt(1).name, QStringLiteral("Plan3")) << "a name no other sheet has";
    EXPECT_EQ(s.sheetAt(2).name, QStringLiteral("Plan1"));
    EXPECT_EQ(s.ActiveSheet(), 2) << "the shown sheet stays the same sheet";
    EXPECT_EQ(s.Sheet(), 2);
    EXPECT_EQ(s.sheetAt(1).maxCols(), 1);
    EXPECT_EQ(s.sheetAt(1).maxRows(), 1);
    s.SetActiveSheet(3);
    s.DeleteSheets(3, 1);
    EXPECT_EQ(s.SheetCount(), 2);
    EXPECT_EQ(s.ActiveSheet(), 2) << "the last sheet went: the one before it is shown";
    s.SetSheetName(QString());
    EXPECT_EQ(s.SheetName(), QString()) << "an empty name is a name";
}

TEST_F(Ops, ClearRangeDataOnlyKeepsFormats) {
    put(2, 2, QStringLiteral("x"));
    s.SetFormula(QStringLiteral("1+1"));
    s.SetLock(true);
    s.SetFontBold(true);
    s.ClearRange(1, 1, 3, 3, true);
    EXPECT_EQ(get(2, 2), QString());
    EXPECT_EQ(s.Formula(), QString());
    EXPECT_TRUE(s.Lock()) << "locked cells are cleared too, and stay locked";
    EXPECT_TRUE(s.FontBold());
    s.ClearRange(1, 1, 3, 3, false);
    EXPECT_FALSE(s.FontBold());
}

} // namespace


namespace {

TEST_F(Ops, SortColumnsMovesWholeColumnsOfTheBlock) {
    put(1, 1, QStringLiteral("c"));
    put(2, 1, QStringLiteral("a"));
    put(3, 1, QStringLiteral("b"));
    put(2, 2, QStringLiteral("under a"));
    s.SetSortKey(1, 1); // with columns moving, the key is a row
    s.SetSortKeyOrder(1, 1);
    s.Sort(1, 1, 3, 2, 1);
    EXPECT_EQ((QStringList{get(1, 1), get(2, 1), get(3, 1)}), (QStringList{"a", "b", "c"}));
    EXPECT_EQ(get(1, 2), QStringLiteral("under a"));
}

TEST_F(Ops, BlockBytesRoundTrip) {
    put(1, 1, QStringLiteral("x"));
    s.SetCellType(CellTypeButton);
    s.SetTypeButtonPicture(Picture{QByteArray("pic"), 1});
    s.SetCol(2);
    s.SetValue(-0.5);
    s.AddCellSpan(1, 2, 2, 1);
    s.sheetForEdit(1).setError(3, 1, u"#NUM!"); // an error value and an empty text, as books hold them
    s.sheetForEdit(1).setEmptyText(4, 1);
    const BlockSnapshot block = s.ReadBlock(-1, -1, -1, -1);
    ASSERT_EQ(block.cells.kind(3, 1), ContentKind::Error);
    auto back = decodeBlock(encodeBlock(block));
    ASSERT_TRUE(back.has_value());
    EXPECT_TRUE(*back == block);
    EXPECT_FALSE(decodeBlock(encodeBlock(block).left(20)).has_value()) << "a cut block is refused";
}

TEST_F(Ops, LastDataCellIgnoresFormatOnlyCells) {
    EXPECT_EQ(s.sheetAt(1).lastDataCell(), std::make_pair(0, 0));
    put(2, 7, QStringLiteral("x"));
    s.SetCol(4);
    s.SetRow(9);
    s.SetFontBold(true);
    s.SetCol(3);
    s.SetRow(3);
    s.SetFormula(QStringLiteral("1"));
    EXPECT_EQ(s.sheetAt(1).lastDataCell(), std::make_pair(3, 7));
}

} // namespace

namespace {

// Undo of a sort, a text import or a line insertion records the whole sheet, empties the sheet
// (MaxCols = MaxRows = 0) and writes the snapshot back: the headers must come back with it.
TEST_F(Ops, WholeSheetSnapshotBringsBackHeadersSpansAndPageBreaks) {
    struct Case {
        const char *what;
        std::function<void(Spread &)> change;
    } cases[] = {
        {"sort", [](Spread &g) {
             g.SetSortKey(1, 1);
             g.SetSortKeyOrder(1, 2);
             g.Sort(1, 1, g.MaxCols(), g.MaxRows(), 0);
         }},
        {"text import", [](Spread &g) {
             g.SetMaxCols(6);
             g.SetMaxRows(14);
             g.SetCol(6);
             g.SetRow(14);
             g.SetText(QStringLiteral("imported"));
         }},
        {"line insertion", [](Spread &g) {
             g.SetMaxRows(g.MaxRows() + 2);
             g.InsertRows(1, 2);
         }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        Spread g;
        g.SetMaxCols(4);
        g.SetMaxRows(10);
        g.SetColHeaderRows(2);
        auto at = [&](int col, int row, const char *text) {
            g.SetCol(col);
            g.SetRow(row);
            g.SetText(QString::fromUtf8(text));
        };
        for (int r = 1; r <= 10; ++r) at(1, r, QByteArray::number(r).constData());
        at(kHeader, kHeader, "ITEM");
        at(1, kHeader, "GROUP");
        at(2, kHeader2, "Title");
        at(kHeader, 3, "row three");
        g.SetCol(3);
        g.SetRow(kHeader2);
        g.SetFontBold(true); // a header cell's own format
        g.SetCol(kAll);
        g.SetRow(kHeader);
        g.SetFontSize(11); // the header row's format
        g.AddCellSpan(1, kHeader, 3, 1);
        g.SetRowPageBreak(5, true);
        g.SetRowHeight(kHeader2, 30);
        const Workbook before = g.workbook();
        const int maxCols = g.MaxCols(), maxRows = g.MaxRows();
        const BlockSnapshot snap = g.ReadBlock(1, 1, maxCols, maxRows);
        c.change(g);
        g.SetMaxCols(0);
        g.SetMaxRows(0);
        g.SetMaxCols(maxCols);
        g.SetMaxRows(maxRows);
        g.WriteBlock(1, 1, maxCols, maxRows, snap);
        EXPECT_EQ(g.GetText(kHeader, kHeader), QStringLiteral("ITEM"));
        EXPECT_EQ(g.GetText(2, kHeader2), QStringLiteral("Title"));
        EXPECT_TRUE(g.RowPageBreak(5));
        EXPECT_TRUE(g.workbook() == before);
    }
}

// A block whose bounds name the header (0) carries it; one of data cells leaves it alone.
TEST_F(Ops, HeaderBoundsCarryTheHeaderAndDataBoundsDoNot) {
    put(kHeader, 2, QStringLiteral("row head"));
    put(2, kHeader, QStringLiteral("col head"));
    put(2, 2, QStringLiteral("cell"));
    const BlockSnapshot withHeaders = s.ReadBlock(0, 0, 3, 3), cellsOnly = s.ReadBlock(1, 1, 3, 3);
    put(kHeader, 2, QStringLiteral("x"));
    put(2, kHeader, QStringLiteral("y"));
    put(2, 2, QStringLiteral("z"));
    s.WriteBlock(1, 1, 3, 3, cellsOnly);
    EXPECT_EQ(get(2, 2), QStringLiteral("cell"));
    EXPECT_EQ(get(kHeader, 2), QStringLiteral("x")) << "a block of cells does not touch the headers";
    s.WriteBlock(0, 0, 3, 3, withHeaders);
    EXPECT_EQ(get(kHeader, 2), QStringLiteral("row head"));
    EXPECT_EQ(get(2, kHeader), QStringLiteral("col head"));
}

// The grid's own clipboard form names each format once: a block of many cells sharing a few
// formats costs about what the sheet spends on those cells.
TEST_F(Ops, BlockBytesShareFormats) {
    Spread g;
    g.SetMaxCols(10);
    g.SetMaxRows(1000);
    g.SetCol(kAll);
    g.SetRow(kAll);
    g.SetCellType(CellTypeCurrency);
    g.SetTypeCurrencyDecPlaces(3);
    ValueArray values(1000, std::vector<QVariant>(10));
    for (int r = 0; r < 1000; ++r)
        for (int c = 0; c < 10; ++c) values[r][c] = r * 10.0 + c;
    g.WriteValues(1, 1, values);
    const BlockSnapshot block = g.ReadBlock(1, 1, 10, 1000);
    const QByteArray bytes = encodeBlock(block);
    EXPECT_LT(bytes.size(), 10000 * 24) << "bytes per cell: " << bytes.size() / 10000.0;
    auto back = decodeBlock(bytes);
    ASSERT_TRUE(back.has_value());
    EXPECT_TRUE(*back == block);
}

// Cells holding tabs, line breaks or a leading quote travel quoted, and paste back as they were.
TEST_F(Ops, ClipboardTextQuotesCellsOtherProgramsWouldSplit) {
    put(1, 1, QStringLiteral("two\twords"));
    put(2, 1, QStringLiteral("line 1\nline 2"));
    put(3, 1, QStringLiteral("\"quoted\" start"));
    put(4, 1, QStringLiteral("say \"hi\""));
    s.SetSelection(1, 1, 4, 1);
    s.ClipboardCopy();
    EXPECT_EQ(QApplication::clipboard()->text(),
              QStringLiteral("\"two\twords\"\t\"line 1\nline 2\"\t\"\"\"quoted\"\" start\"\tsay \"hi\"\n"));
    // another program's copy carries only the text form
    QApplication::clipboard()->setText(QApplication::clipboard()->text());
    s.SetActiveCell(1, 5);
    s.ClipboardPaste();
    EXPECT_EQ(get(1, 5), QStringLiteral("two\twords"));
    EXPECT_EQ(get(2, 5), QStringLiteral("line 1\nline 2"));
    EXPECT_EQ(get(3, 5), QStringLiteral("\"quoted\" start"));
    EXPECT_EQ(get(4, 5), QStringLiteral("say \"hi\""));
    EXPECT_EQ(get(1, 6), QString()) << "the line break inside the cell starts no row";
}

TEST(ClipboardText, RowsAndQuotedFields) {
    struct Case {
        const char *what, *text;
        std::vector<QStringList> rows;
    } cases[] = {
        {"tabs and LF", "a\tb\nc\n", {{"a", "b"}, {"c"}}},
        {"CR LF and a last row without its break", "a\r\nb", {{"a"}, {"b"}}},
        {"quoted tab and doubled quote", "\"x\ty\"\t\"say \"\"hi\"\"\"\n", {{"x\ty", "say \"hi\""}}},
        {"quoted CR LF stays in the cell", "\"1\r\n2\"\tz\n", {{"1\r\n2", "z"}}},
        {"a quote inside a field is text", "ab\"c\td\n", {{"ab\"c", "d"}}},
        {"a quote left open is taken as it stands", "\"open\tnext\n", {{"\"open", "next"}}},
        {"empty fields", "\t\n", {{"", ""}}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(textToRows(QString::fromUtf8(c.text)), c.rows);
    }
}

} // namespace

namespace {

TEST_F(Ops, SortMovesSpansWithTheirRows) {
    const QStringList keys{"c", "a", "b"};
    for (int r = 0; r < keys.size(); ++r) put(1, r + 1, keys[r]);
    s.AddCellSpan(2, 1, 2, 1); // row "c", columns 2..3
    s.AddCellSpan(4, 2, 1, 2); // rows 2..3: crosses two sorted rows, stays
    s.SetSortKey(1, 1);
    s.SetSortKeyOrder(1, 1);
    s.Sort(1, 1, 4, 3, 0);
    EXPECT_EQ(get(1, 3), QStringLiteral("c"));
    int c, r, w, h;
    ASSERT_TRUE(s.GetCellSpan(2, 3, c, r, w, h)) << "the span went with row \"c\"";
    EXPECT_EQ(std::tie(c, r, w, h), std::make_tuple(2, 3, 2, 1));
    EXPECT_FALSE(s.GetCellSpan(2, 1, c, r, w, h));
    ASSERT_TRUE(s.GetCellSpan(4, 2, c, r, w, h));
    EXPECT_EQ(std::tie(c, r, w, h), std::make_tuple(4, 2, 1, 2));
}

TEST_F(Ops, WriteBlockEndsSpansAtTheSheetsEdge) {
    s.AddCellSpan(1, 1, 3, 4); // 3 x 4 at the block's first cell
    const BlockSnapshot block = s.ReadBlock(1, 1, 3, 4);
    s.WriteBlock(3, 8, 4, 10, block); // columns 3..4 and rows 8..10 are what is left
    int c, r, w, h;
    ASSERT_TRUE(s.GetCellSpan(3, 8, c, r, w, h));
    EXPECT_EQ(std::tie(c, r, w, h), std::make_tuple(3, 8, 2, 3));
    testsupport::TempDir dir;
    ASSERT_TRUE(s.SaveToFile(dir.file(QStringLiteral("b.QS8")), false));
    Spread back;
    EXPECT_TRUE(back.LoadFromFile(dir.file(QStringLiteral("b.QS8")))) << back.LastFileError().toStdString();
}

// A date cell reads a text under its own format; its value is the day number.
TEST_F(Ops, DateCellsReadTheirTextUnderTheirFormat) {
    struct Case {
        const char *what;
        int format, separator;
        const char *text;
        double value;
    } cases[] = {
        {"day first", 1, 47, "25/12/2020", 44190},
        {"month first", 2, 47, "12/25/2020", 44190},
        {"year first with the cell's separator", 3, 45, "2020-12-25", 44190},
        {"a slash is always taken", 3, 45, "2020/12/25", 44190},
        {"two-digit year", 1, 47, "25/12/20", 44190},
        {"two-digit year of the last century", 1, 47, "01/01/99", 36161},
        {"no such day", 1, 47, "31/02/2020", 0},
        {"not a date", 1, 47, "Natal", 0},
        {"a day number as text stays a number", 1, 47, "44190", 44190},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        s.SetCol(2);
        s.SetRow(2);
        s.SetCellType(CellTypeDate);
        s.SetTypeDateFormat(c.format);
        s.SetTypeDateSeparator(c.separator);
        s.SetText(QString::fromUtf8(c.text));
        EXPECT_EQ(s.Value(), c.value);
        EXPECT_EQ(s.Text(), QString::fromUtf8(c.text)) << "the text stays as written";
    }
    s.SetTypeDateFormat(1);
    s.SetTypeDateSeparator(45);
    s.SetText(QStringLiteral("25/12/2020"));
    EXPECT_EQ(displayText(s.sheetAt(1), 2, 2), QStringLiteral("25-12-2020")) << "shown in the cell's format";
}

// A text put in a cell before it was made number or currency reads as the number the cell's
// settings say, whichever of them was written last; the text itself stays.
TEST_F(Ops, NumberCellsReadTheirTextUnderTheirFinalSettings) {
    struct Case {
        const char *what;
        int type;
        const char *decimal, *thousands;
        const char *text;
        double value;
        bool number;  // read as a number at all
    } cases[] = {
        {"decimal comma", CellTypeCurrency, ",", ".", "2,50", 2.5, true},
        {"thousands and decimals", CellTypeNumber, ",", ".", "1.234,5", 1234.5, true},
        {"the kept form with a point", CellTypeNumber, ",", ".", "12.9", 12.9, true},
        {"decimal point and thousands comma", CellTypeCurrency, ".", ",", "1,234.5", 1234.5, true},
        {"with the symbol", CellTypeCurrency, ",", ".", "R$ 3,00", 3, true},
        {"a sign after the symbol", CellTypeCurrency, ",", ".", "R$-3,25", -3.25, true},
        {"brackets", CellTypeNumber, ",", ".", "(2,00)", -2, true},
        {"a trailing sign", CellTypeNumber, ",", ".", "7,5-", -7.5, true},
        {"groups of three only", CellTypeNumber, ",", ".", "1.23,4", 0, false},
        {"two decimal separators", CellTypeNumber, ",", ".", "1,2,3", 0, false},
        {"a word", CellTypeCurrency, ",", ".", "abc", 0, false},
    };
    for (const Case &c : cases) {
        for (bool typeFirst : {true, false}) {
            SCOPED_TRACE(testing::Message() << c.what << (typeFirst ? ", type first" : ", type last"));
            Spread g;
            g.SetMaxCols(2);
            g.SetMaxRows(3);
            g.SetCol(1);
            g.SetRow(1);
            g.SetText(QString::fromUtf8(c.text));
            // the settings of the other order first, so that the order is what differs
            const bool currency = c.type == CellTypeCurrency;
            auto separators = [&] {
                if (currency) {
                    g.SetTypeCurrencyDecimal(QString::fromUtf8(c.decimal));
                    g.SetTypeCurrencySeparator(QString::fromUtf8(c.thousands));
                } else {
                    g.SetTypeNumberDecimal(QString::fromUtf8(c.decimal));
                    g.SetTypeNumberSeparator(QString::fromUtf8(c.thousands));
                }
            };
            if (typeFirst) {
                g.SetCellType(c.type);
                separators();
            } else {
                separators();
                g.SetCellType(c.type);
            }
            EXPECT_EQ(g.GetValue(1, 1), c.value);
            EXPECT_EQ(g.GetText(1, 1), QString::fromUtf8(c.text)) << "the text stays as written";
            EXPECT_EQ(showsFormattedValue(g.sheetAt(1), 1, 1), c.number);
            g.SetCol(2);
            g.SetRow(1);
            g.SetCellType(CellTypeNumber);
            g.SetFormula(QStringLiteral("SUM(A1:A1)+0"));
            EXPECT_DOUBLE_EQ(g.GetValue(2, 1), c.value) << "formulas read the same number";
        }
    }
    // Shown in the cell's own form: the text "2,50" of a currency cell is R$2,50.
    put(2, 2, QStringLiteral("2,50"));
    s.SetCellType(CellTypeCurrency);
    EXPECT_EQ(displayText(s.sheetAt(1), 2, 2), QStringLiteral("R$2,50"));
    // An edit cell keeps reading its text as it did.
    put(3, 3, QStringLiteral("2,50"));
    EXPECT_EQ(s.GetValue(3, 3), 0);
}

TEST_F(Ops, LargerFontsGrowRowsOfTheDefaultHeight) {
    const double def = s.RowHeight(1);
    s.SetRowHeight(3, 11.875); // the default, so still following it
    s.SetRowHeight(4, 12);     // a height of its own
    for (int row : {2, 3, 4}) {
        s.SetCol(1);
        s.SetRow(row);
        s.SetFontSize(16);
    }
    EXPECT_GE(s.RowHeight(2), 16 * 1.117 + 1.5) << "16-point text shows whole";
    EXPECT_EQ(s.RowHeight(3), s.RowHeight(2));
    EXPECT_EQ(s.RowHeight(4), 12) << "a height set on the row stays";
    EXPECT_EQ(s.RowHeight(1), def);
    s.SetCol(1);
    s.SetRow(1);
    s.SetFontSize(9);
    EXPECT_EQ(s.RowHeight(1), def) << "the default font fits the default row";
    s.SetCol(2);
    s.SetRow(kAll);
    s.SetFontSize(12);
    EXPECT_GT(s.RowHeight(1), def) << "a whole column grows every row of the default height";
    EXPECT_EQ(s.RowHeight(4), 12);
}

TEST_F(Ops, TheRowHeaderFitsItsLabels) {
    const grid::Sheet &sheet = s.sheetAt(1);
    EXPECT_EQ(rowHeaderWidth(sheet), 6) << "ten rows fit the default width";
    s.SetMaxRows(1234567);
    const double wide = rowHeaderWidth(sheet);
    EXPECT_GT(wide, 6);
    EXPECT_GE(colWidthToPixels(wide), 7 * 0.556 * 12 + 8) << "seven digits of the 9-point header font";
    s.SetRowHeaderDisplay(0);
    EXPECT_EQ(rowHeaderWidth(sheet), 6) << "no labels, nothing to fit";
    s.SetRowHeaderDisplay(1);
    s.SetColWidth(kHeader, 0);
    EXPECT_EQ(rowHeaderWidth(sheet), 0) << "a hidden header column stays hidden";
}

} // namespace

namespace {

// The clipboard's copy of the whole sheet is of its cells: pasted elsewhere it leaves that
// place's headers alone.
TEST_F(Ops, AWholeSheetCopyPastesNoHeaders) {
    put(1, 1, QStringLiteral("cell"));
    put(1, kHeader, QStringLiteral("title"));
    s.SetSelection(-1, -1, -1, -1);
    s.ClipboardCopy();
    put(1, kHeader, QStringLiteral("kept"));
    s.ClearSelection();
    s.SetActiveCell(2, 3);
    s.ClipboardPaste();
    EXPECT_EQ(get(2, 3), QStringLiteral("cell"));
    EXPECT_EQ(get(1, kHeader), QStringLiteral("kept"));
    EXPECT_EQ(get(2, kHeader), QString());
}

} // namespace

namespace {

// A block written back in the middle of filled columns lands between the cells around it.
TEST_F(Ops, ABlockWrittenAmongFilledRowsKeepsTheirOrder) {
    for (int r = 1; r <= 10; ++r) {
        put(1, r, QStringLiteral("a%1").arg(r));
        put(2, r, QStringLiteral("b%1").arg(r));
    }
    const Workbook before = s.workbook();
    const BlockSnapshot block = s.ReadBlock(1, 4, 2, 6);
    s.ClearRange(1, 4, 2, 6, false);
    put(2, 5, QStringLiteral("changed"));
    s.WriteBlock(1, 4, 2, 6, block);
    EXPECT_TRUE(s.workbook() == before);
    EXPECT_EQ(s.SearchCol(1, 0, -1, QStringLiteral("a7"), 0), 7) << "the column is still in row order";
}

} // namespace

namespace {

// Formats are shared exactly when their stored forms are equal: equal formats get one id,
// formats that differ in any field (a number's sign of zero, a null text against an empty
// one, a border's colour) each keep their own, as the file format tells them apart.
TEST(Formats, OneIdForEqualFormatsAndOneForEachDifference) {
    Format a;
    a.currencySymbol = QStringLiteral("US$");
    Format same = a;
    same.currencySymbol = QStringLiteral("US") + QStringLiteral("$"); // another string, equal text
    EXPECT_EQ(styles::intern(a), styles::intern(same));
    std::vector<std::function<void(Format &)>> changes = {
        [](Format &f) { f.currencyMin = -0.0; },
        [](Format &f) { f.currencyMin = 0.0; },
        [](Format &f) { f.checkText = QString(); },
        [](Format &f) { f.checkText = QStringLiteral(""); },
        [](Format &f) { f.borders[3].color = 1; },
        [](Format &f) { f.lock = true; },
        [](Format &f) { f.fontName = QStringLiteral("arial"); },
    };
    std::vector<styles::Id> ids;
    for (const auto &change : changes) {
        Format f = a;
        change(f);
        ids.push_back(styles::intern(f));
        EXPECT_EQ(styles::get(ids.back()), f);
        EXPECT_EQ(styles::intern(f), ids.back()) << "found again";
    }
    std::sort(ids.begin(), ids.end());
    EXPECT_EQ(std::unique(ids.begin(), ids.end()), ids.end()) << "each difference a format of its own";
}

// A column's cells walked in place: stored cells changed where they stand, cells without one
// given an entry (with the format they read: their row's, else the sheet's) only when kept, the
// walk stopped before the cell that asks it, the column still in row order.
TEST_F(Ops, RewriteColumnWalksEveryCellOnceInRowOrder) {
    put(2, 3, QStringLiteral("três"));
    put(2, 6, QStringLiteral("seis"));
    s.SetCol(kAll);
    s.SetRow(5);
    s.SetBackColor(0x00FF00);
    Sheet &folha = s.sheetForEdit(1);
    ASSERT_FALSE(folha.hasEntry(2, 5));
    Format marcado = folha.format(2, 1);
    marcado.lock = true;
    const styles::Id trava = styles::intern(marcado);
    std::vector<std::pair<int, bool>> vistas;
    const int parou = folha.rewriteColumn(2, 2, 9, [&](Sheet::Entry &e, bool nova) {
        vistas.emplace_back(e.row, nova);
        EXPECT_EQ(styles::get(e.style()).backColor == 0x00FF00u, e.row == 5) << "the row's format, else the sheet's";
        if (e.row == 8) return Sheet::Visit::Stop;
        if (e.row == 4) return Sheet::Visit::Skip;
        e.setStyle(trava);
        return Sheet::Visit::Write;
    });
    EXPECT_EQ(parou, 8);
    const std::vector<std::pair<int, bool>> esperadas = {{2, true}, {3, false}, {4, true}, {5, true},
                                                         {6, false}, {7, true}, {8, true}};
    EXPECT_EQ(vistas, esperadas);
    for (int r : {2, 3, 5, 6, 7}) EXPECT_TRUE(folha.format(2, r).lock) << r;
    for (int r : {1, 4, 8, 9}) EXPECT_FALSE(folha.hasEntry(2, r)) << r;
    EXPECT_EQ(get(2, 3), QStringLiteral("três"));
    EXPECT_EQ(get(2, 6), QStringLiteral("seis"));
    EXPECT_EQ(s.SearchCol(2, 0, -1, QStringLiteral("seis"), 0), 6) << "the column is still in row order";
}

} // namespace

namespace {

// A block's formats kept alone give back every cell exactly once its formats changed: cells
// that had an entry get their own format again and keep their content, cells that read their
// format from a line lose the entry the change gave them, the cells around the block and the
// block's line formats are left as they are; the runs are few for a block of few formats.
TEST_F(Ops, StylesSnapshotGivesBackTheFormatsOfEveryCell) {
    put(2, 3, QStringLiteral("três"));
    s.SetCol(3);
    s.SetRow(4);
    s.SetValue(4.5);
    s.SetCol(kAll);
    s.SetRow(6);
    s.SetBackColor(0x00FF00); // a row format: the block's cells of row 6 read it
    s.SetCol(1);
    s.SetRow(9);
    s.SetFontBold(true); // a cell of its own below the block
    const Sheet antes = s.sheetAt(1);
    const StylesSnapshot estilos = s.ReadStyles(2, 2, 3, 8);
    ASSERT_EQ(estilos.columns.size(), 2u);
    // column 2: no entry 2, entry 3, none 4-5, none 6 (row format, no entry either), none 7-8
    const std::vector<StylesSnapshot::Run> coluna2 = {
        {2, 0, false}, {3, antes.styleId(2, 3), true}, {8, 0, false}};
    EXPECT_EQ(estilos.columns[0], coluna2);
    Sheet &folha = s.sheetForEdit(1);
    Format vermelho = folha.format(2, 2);
    vermelho.backColor = 0x0000FF;
    const styles::Id novo = styles::intern(vermelho);
    for (int c = 2; c <= 3; ++c)
        folha.rewriteColumn(c, 2, 8, [&](Sheet::Entry &e, bool) {
            e.setStyle(novo);
            return Sheet::Visit::Write;
        });
    ASSERT_EQ(s.GetText(2, 3), QStringLiteral("três"));
    ASSERT_TRUE(folha.hasEntry(3, 7));
    const Sheet mudada = s.sheetAt(1);
    const StylesSnapshot depois = s.ReadStyles(2, 2, 3, 8);
    EXPECT_EQ(depois.columns[1], (std::vector<StylesSnapshot::Run>{{8, novo, true}}));
    s.WriteStyles(estilos);
    EXPECT_TRUE(s.sheetAt(1) == antes) << "the very sheet again";
    EXPECT_EQ(s.GetText(2, 3), QStringLiteral("três"));
    EXPECT_EQ(s.GetValue(3, 4), 4.5);
    EXPECT_FALSE(s.sheetAt(1).hasEntry(3, 7));
    s.WriteStyles(depois);
    EXPECT_TRUE(s.sheetAt(1) == mudada) << "and the changed one";
}

} // namespace
