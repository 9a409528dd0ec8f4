// Pagination without a printer: bands of columns and rows from sizes, hidden lines, page breaks,
// repeated titles, scaling and best fit, ranges and page ranges; and the header code language.
#include "PrintTestSupport.h"
#include "grid/PrintLayout.h"

#include <gtest/gtest.h>

using namespace grid;
using namespace grid::print;
using printtest::fill;

namespace {

// A4 with 1-inch margins, no header or footer, rows 20 pt, columns 10 units (56.25 pt):
// 683 pt of body height (34 rows) and 415.75 pt of body width (7 columns) per page.
struct Pages : ::testing::Test {
    Spread s;
    void SetUp() override {
        fill(s, 10, 100);
        s.SetRowHeight(-1, 20);
        s.SetColWidth(-1, 10);
        for (auto set : {&Spread::SetPrintMarginTop, &Spread::SetPrintMarginBottom, &Spread::SetPrintMarginLeft,
                         &Spread::SetPrintMarginRight})
            (s.*set)(1440);
    }
    const Sheet &sheet() const { return s.sheetAt(1); }
    Layout layout() const { return paginate(sheet()); }
    static int firstRow(const Layout &L, int band) { return L.rows.index[L.rowBands[std::size_t(band)].first]; }
    static int lastRow(const Layout &L, int band) { return L.rows.index[L.rowBands[std::size_t(band)].last - 1]; }
};

TEST_F(Pages, ColumnsAndRowsCutIntoBandsInPageOrder) {
    Layout L = layout();
    ASSERT_EQ(L.colBands.size(), 2u);
    ASSERT_EQ(L.rowBands.size(), 3u);
    EXPECT_EQ(L.cols.index[L.colBands[0].last - 1], 7);
    EXPECT_EQ(lastRow(L, 0), 34);
    EXPECT_EQ(lastRow(L, 2), 100);
    ASSERT_EQ(L.pageCount(), 6);
    EXPECT_EQ(L.totalPages, 6);
    // Default order: down, then across.
    EXPECT_EQ(L.pages[1].colBand, 0);
    EXPECT_EQ(L.pages[1].rowBand, 1);
    EXPECT_EQ(L.pages[3].colBand, 1);
    s.SetPrintPageOrder(2); // across, then down
    L = layout();
    EXPECT_EQ(L.pages[1].colBand, 1);
    EXPECT_EQ(L.pages[1].rowBand, 0);
}

// A column-header span keeps its columns on one page, so its title prints whole; one wider
// than a page is cut as any other columns; without printed column headers nothing is kept.
TEST_F(Pages, HeaderSpansKeepTheirColumnsTogether) {
    auto lastOfFirstBand = [&] {
        const Layout L = layout();
        return L.cols.index[L.colBands[0].last - 1];
    };
    s.AddCellSpan(6, kHeader, 3, 1);
    EXPECT_EQ(lastOfFirstBand(), 5) << "columns 6 to 8 go to the next page together";
    s.SetPrintColHeaders(false);
    EXPECT_EQ(lastOfFirstBand(), 7);
    s.SetPrintColHeaders(true);
    s.RemoveCellSpan(6, kHeader);
    s.AddCellSpan(1, kHeader, 9, 1);
    EXPECT_EQ(lastOfFirstBand(), 7) << "a span wider than a page";
}

TEST_F(Pages, HiddenLinesTakeNoRoomAndArePassedOver) {
    for (int r = 1; r <= 34; ++r) s.SetRowHeight(r, 0);
    s.SetColWidth(3, 0);
    const Layout L = layout();
    EXPECT_EQ(L.rowBands.size(), 2u);
    EXPECT_EQ(firstRow(L, 0), 35);
    EXPECT_EQ(std::count(L.cols.index.begin(), L.cols.index.end(), 3), 0);
    EXPECT_EQ(L.cols.index[L.colBands[0].last - 1], 8); // one more column fits the first page
}

TEST_F(Pages, RowPageBreaksStartANewPage) {
    s.SetRowPageBreak(10, true);
    Layout L = layout();
    ASSERT_EQ(L.rowBands.size(), 4u);
    EXPECT_EQ(lastRow(L, 0), 9);
    EXPECT_EQ(firstRow(L, 1), 10);
    // A break on a hidden row moves to the next row shown.
    s.SetRowHeight(10, 0);
    L = layout();
    EXPECT_EQ(firstRow(L, 1), 11);
}

TEST_F(Pages, FrozenRowsAndColumnsRepeatOnEveryPage) {
    s.SetRowsFrozen(2);
    s.SetColsFrozen(1);
    const Layout L = layout();
    EXPECT_EQ(L.titleRows.index, (std::vector<int>{1, 2}));
    EXPECT_EQ(L.titleCols.index, (std::vector<int>{1}));
    EXPECT_EQ(L.rows.index.front(), 3);
    EXPECT_EQ(L.cols.index.front(), 2);
    EXPECT_EQ(lastRow(L, 0), 34); // 32 body rows under the 2 titles
    EXPECT_EQ(L.rowBands.size(), 4u);
}

TEST_F(Pages, ScalingMethods) {
    struct Case {
        const char *what;
        int method;
        double zoom, wide, tall;
        std::size_t colBands, rowBands;
        bool scaled;
    } cases[] = {
        {"none prints at 100 %", 0, 1, 1, 1, 2, 3, false},
        {"zoom 50 % halves the room taken", 2, 0.5, 1, 1, 1, 2, true},
        {"small print fits the columns to one page wide", 1, 1, 1, 1, 1, 3, true},
        {"best fit 1 x 1 puts all on one page", 3, 1, 1, 1, 1, 1, true},
        {"best fit 1 x 3 is bound by the width", 3, 1, 1, 3, 1, 3, true},
        {"best fit 1 x 2", 3, 1, 1, 2, 1, 2, true},
        {"best fit never enlarges", 3, 1, 5, 5, 2, 3, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        s.SetPrintScalingMethod(c.method);
        s.SetPrintZoomFactor(c.zoom);
        s.SetPrintBestFitPagesWide(c.wide);
        s.SetPrintBestFitPagesTall(c.tall);
        const Layout L = layout();
        EXPECT_EQ(L.colBands.size(), c.colBands);
        EXPECT_EQ(L.rowBands.size(), c.rowBands);
        EXPECT_EQ(L.scale < 1, c.scaled) << L.scale;
        // Every page's table stays inside the area between the margins.
        for (int i = 0; i < L.pageCount(); ++i) {
            const QRectF g = L.geometry(i).grid;
            EXPECT_TRUE(L.gridArea().adjusted(-1e-6, -1e-6, 1e-6, 1e-6).contains(g)) << i;
        }
    }
}

TEST_F(Pages, CellRangeAndPageRange) {
    s.SetCol(2);
    s.SetRow(5);
    s.SetCol2(3);
    s.SetRow2(8);
    s.SetPrintType(1);
    Layout L = layout();
    ASSERT_EQ(L.pageCount(), 1);
    EXPECT_EQ(L.cols.index, (std::vector<int>{2, 3}));
    EXPECT_EQ(L.rows.index, (std::vector<int>{5, 6, 7, 8}));

    s.SetCol(2); // every row of columns 2 to 3
    s.SetRow(-1);
    s.SetPrintType(1);
    L = layout();
    EXPECT_EQ(L.rows.count(), 100u);
    EXPECT_EQ(L.cols.count(), 2u);

    s.SetPrintType(3);
    s.SetPrintPageStart(3);
    s.SetPrintPageEnd(2);
    s.SetPrintFirstPageNumber(5);
    L = layout();
    ASSERT_EQ(L.pageCount(), 2);
    EXPECT_EQ(L.totalPages, 6);
    EXPECT_EQ(L.pages[0].ordinal, 2);
    EXPECT_EQ(L.pages[0].number, 6);
    EXPECT_EQ(L.pages[1].number, 7);
}

TEST_F(Pages, OrientationCentringAndHeaders) {
    s.SetPrintOrientation(2);
    Layout L = layout();
    EXPECT_NEAR(L.paper.width(), kA4HeightPoints, 1e-6);
    EXPECT_EQ(L.colBands.size(), 1u); // 10 columns fit across landscape
    EXPECT_TRUE(L.colHeaders && L.rowHeaders);

    s.SetPrintCenterOnPageH(true);
    s.SetPrintCenterOnPageV(true);
    s.SetDisplayColHeaders(false); // what the sheet does not show does not print
    L = layout();
    EXPECT_FALSE(L.colHeaders);
    const QRectF g = L.geometry(L.pageCount() - 1).grid, area = L.gridArea();
    EXPECT_NEAR(g.center().x(), area.center().x(), 1e-6);
    EXPECT_NEAR(g.center().y(), area.center().y(), 1e-6);
}

TEST(PrintExtent, OnlyWhatACellHoldsPrints) {
    Spread s;
    s.SetMaxCols(20);
    s.SetMaxRows(50);
    EXPECT_EQ(paginate(s.sheetAt(1)).pageCount(), 0) << "an empty sheet counts 0 pages";
    s.SetCol(8);
    s.SetRow(40);
    s.SetBackColor(0xFF); // a format alone prints nothing
    EXPECT_EQ(paginate(s.sheetAt(1)).pageCount(), 0);
    s.SetCol(3);
    s.SetRow(12);
    s.SetCellType(CellTypeCheckBox);
    s.SetText(QStringLiteral("0")); // an unticked check box
    const Layout L = paginate(s.sheetAt(1));
    EXPECT_EQ(L.pageCount(), 1);
    EXPECT_EQ(L.lastCol, 3);
    EXPECT_EQ(L.lastRow, 12);
}

TEST(HeaderCodes, ExpandAndLayOut) {
    const PageFields f{7, 12, QDateTime(QDate(2024, 3, 9), QTime(14, 5, 7))};
    struct Case {
        const char *what, *codes, *plain;
    } cases[] = {
        {"the new-sheet header", "/c/fb1/fz\"12\"Plan1 QS8/n", "Plan1 QS8\n"},
        {"the new-sheet footer", "/n/c/fb1/fz\"12\"Página Número: /p", "\nPágina Número: 7"},
        {"page count, date and time", "/p de /pc em /d às /t", "7 de 12 em 09/03/2024 às 14:05"},
        {"left, centre and right parts", "/lEsq/cMeio/rDir", "Esq Meio Dir"},
        {"a double slash is a slash, unknown codes are text", "a//b /x /fz\"abc\"", "a/b /x /fz\"abc\""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(plainText(parseHeaderText(QString::fromUtf8(c.codes)), f), QString::fromUtf8(c.plain));
    }

    const HeaderText h = parseHeaderText(QStringLiteral("/c/fb1/fz\"12\"Título/n/fb0/fi1/fu1/fn\"Courier\"x"));
    ASSERT_EQ(h.lines.size(), 2u);
    const HeaderRun &title = h.lines[0].parts.at(0).runs.at(0);
    EXPECT_EQ(h.lines[0].parts[0].align, 1);
    EXPECT_TRUE(title.bold);
    EXPECT_EQ(title.fontSize, 12);
    const HeaderRun &x = h.lines[1].parts.at(0).runs.at(0);
    EXPECT_EQ(h.lines[1].parts[0].align, 1) << "alignment holds across lines";
    EXPECT_FALSE(x.bold);
    EXPECT_TRUE(x.italic && x.underline);
    EXPECT_EQ(x.fontName, QStringLiteral("Courier"));
    EXPECT_GT(h.height, 2 * 12.0) << "both lines take the 12-point height";
    EXPECT_TRUE(parseHeaderText(QString()).isEmpty());
}

} // namespace
