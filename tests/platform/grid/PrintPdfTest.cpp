// Printing to PDF, read back with poppler (pdfinfo, pdftotext): page count, header and footer
// codes expanded, ranges and page ranges, hidden rows, page breaks, best fit, the job name, the
// print flags; and the colours and lines of a painted page.
#include "PrintTestSupport.h"
#include "grid/PrintJob.h"
#include "grid/PrintPainter.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>
#include <gtest/gtest.h>

using namespace grid;
using namespace grid::print;
using printtest::cellName;
using printtest::pdfPages;
using printtest::pdfPageText;
using printtest::pdfPageWords;

namespace {

const QDateTime kWhen(QDate(2024, 3, 9), QTime(14, 5, 7));

// 4 columns x 100 rows of 20 pt, 1-inch margins, the new-sheet header and a footer with the
// page count: 31 rows a page, 4 pages.
struct Pdf : ::testing::Test {
    Spread s;
    testsupport::TempDir dir;
    QString path = dir.file(QStringLiteral("out.pdf"));
    void SetUp() override {
        printtest::fill(s, 4, 100);
        s.SetRowHeight(-1, 20);
        for (auto set : {&Spread::SetPrintMarginTop, &Spread::SetPrintMarginBottom, &Spread::SetPrintMarginLeft,
                         &Spread::SetPrintMarginRight})
            (s.*set)(1440);
        s.SetPrintHeader(QStringLiteral("/c/fb1/fz\"12\"Plan1 QS8/n"));
        s.SetPrintFooter(QStringLiteral("/n/c/fb1/fz\"12\"Página Número: /p de /pc - /d /t"));
        s.SetPrintJobName(QStringLiteral("Qo-S8 09-03-2024 14h05m07s"));
    }
    PrintResult print() {
        PrintTarget t;
        t.pdfPath = path;
        t.when = kWhen;
        return printSheet(s.sheetAt(1), t);
    }
    static bool has(const QStringList &words, int col, int row) { return words.contains(cellName(col, row)); }
};

TEST_F(Pdf, PagesCarryTheirRowsAndExpandedHeaderAndFooter) {
    const PrintResult r = print();
    ASSERT_TRUE(r.ok) << r.error.toStdString();
    EXPECT_EQ(r.pages, 4);
    ASSERT_EQ(pdfPages(path), 4);
    EXPECT_EQ(paginate(s.sheetAt(1)).pageCount(), 4);
    EXPECT_EQ(printtest::pdfInfoField(path, QStringLiteral("Title")), QStringLiteral("Qo-S8 09-03-2024 14h05m07s"));
    for (int page = 1; page <= 4; ++page) {
        SCOPED_TRACE(page);
        const QString text = pdfPageText(path, page);
        EXPECT_TRUE(text.contains(QStringLiteral("Plan1 QS8")));
        EXPECT_TRUE(text.contains(QStringLiteral("Página Número: %1 de 4 - 09/03/2024 14:05").arg(page))) << text.toStdString();
        const QStringList words = pdfPageWords(path, page);
        const int first = (page - 1) * 31 + 1, last = std::min(page * 31, 100);
        EXPECT_TRUE(has(words, 1, first) && has(words, 4, last));
        EXPECT_FALSE(has(words, 1, first - 1));
        EXPECT_FALSE(has(words, 1, last + 1));
        EXPECT_TRUE(words.contains(QStringLiteral("A")) && words.contains(QStringLiteral("D"))) << "column headers";
        EXPECT_TRUE(words.contains(QString::number(first))) << "row headers";
    }
}

// On paper as on the screen: a number too wide for its cell prints as "#", never as another
// number; seven-digit row labels print whole.
TEST_F(Pdf, NarrowNumbersPrintHashesAndLabelsPrintWhole) {
    s.SetMaxRows(1234567);
    s.SetPrintType(3);
    s.SetPrintPageStart(1);
    s.SetPrintPageEnd(1);
    s.SetColWidth(2, 4);
    s.SetCol(2);
    s.SetRow(2);
    s.SetCellType(CellTypeNumber);
    s.SetValue(-98765.25);
    ASSERT_TRUE(print().ok);
    const QString text = pdfPageText(path, 1);
    EXPECT_TRUE(text.contains(QStringLiteral("###"))) << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("5,25")) || text.contains(QStringLiteral("98765")));
    // the last page of a sheet of 1,234,567 rows carries the widest label
    Spread tall;
    tall.SetMaxCols(1);
    tall.SetMaxRows(1234567);
    tall.SetRowHeight(-1, 300);
    tall.SetCol(1);
    tall.SetRow(1234567);
    tall.SetText(QStringLiteral("fim"));
    const int last = paginate(tall.sheetAt(1)).pageCount();
    tall.SetPrintType(3);
    tall.SetPrintPageStart(last);
    tall.SetPrintPageEnd(last);
    PrintTarget t;
    t.pdfPath = dir.file(QStringLiteral("tall.pdf"));
    ASSERT_TRUE(printSheet(tall.sheetAt(1), t).ok);
    EXPECT_TRUE(pdfPageWords(t.pdfPath, 1).contains(QStringLiteral("1234567"))) << pdfPageText(t.pdfPath, 1).toStdString();
}

// A date prints whole in the column of default width, as it shows on the screen.
TEST_F(Pdf, ADatePrintsWhereItsTextFits) {
    s.SetPrintType(3);
    s.SetPrintPageStart(1);
    s.SetPrintPageEnd(1);
    s.SetCol(2);
    s.SetRow(2);
    s.SetCellType(CellTypeDate);
    s.SetTypeDateCentury(true);
    s.SetText(QStringLiteral("15/06/2026"));
    ASSERT_TRUE(print().ok);
    const QString text = pdfPageText(path, 1);
    EXPECT_TRUE(pdfPageWords(path, 1).contains(QStringLiteral("15/06/2026"))) << text.toStdString();
    EXPECT_FALSE(text.contains(QLatin1Char('#'))) << text.toStdString();
}

// A book's dates in a face this machine lacks print whole where they show whole on the screen
// (WrongFormulaRecordType.xls C2:C4, "Helvetica Neue").
TEST(BookPdf, ADateInAFaceTheMachineLacksPrintsWhereItsTextFits) {
    Spread book;
    ASSERT_TRUE(book.ExcelImport(testsupport::fixturesDir() + QStringLiteral("/excel/outside/WrongFormulaRecordType.xls")));
    testsupport::TempDir dir;
    PrintTarget t;
    t.pdfPath = dir.file(QStringLiteral("book.pdf"));
    ASSERT_TRUE(printSheet(book.sheetAt(1), t).ok);
    const QString text = pdfPageText(t.pdfPath, 1);
    EXPECT_EQ(text.count(QStringLiteral("01 01 2009")) + text.count(QStringLiteral("01 02 2009")), 3) << text.toStdString();
    EXPECT_FALSE(text.contains(QLatin1Char('#'))) << text.toStdString();
}

TEST_F(Pdf, HiddenRowsAreAbsentAndPageBreaksHonoured) {
    for (int r = 5; r <= 9; ++r) s.SetRowHeight(r, 0);
    s.SetRowPageBreak(20, true);
    ASSERT_TRUE(print().ok);
    const QStringList p1 = pdfPageWords(path, 1), p2 = pdfPageWords(path, 2);
    EXPECT_TRUE(has(p1, 1, 4) && has(p1, 1, 10) && has(p1, 4, 19));
    for (int r = 5; r <= 9; ++r) EXPECT_FALSE(has(p1, 1, r)) << r;
    EXPECT_FALSE(has(p1, 1, 20));
    EXPECT_TRUE(has(p2, 1, 20));
    EXPECT_EQ(pdfPages(path), 1 + 3); // rows 20..100 take three more pages
}

TEST_F(Pdf, CellRangeAndPageRange) {
    s.SetCol(2);
    s.SetRow(10);
    s.SetCol2(3);
    s.SetRow2(12);
    s.SetPrintType(1);
    ASSERT_TRUE(print().ok);
    ASSERT_EQ(pdfPages(path), 1);
    const QStringList w = pdfPageWords(path, 1);
    EXPECT_TRUE(has(w, 2, 10) && has(w, 3, 12));
    EXPECT_FALSE(has(w, 1, 10) || has(w, 4, 10) || has(w, 2, 9) || has(w, 2, 13));

    s.SetPrintType(3);
    s.SetPrintPageStart(2);
    s.SetPrintPageEnd(3);
    ASSERT_TRUE(print().ok);
    ASSERT_EQ(pdfPages(path), 2);
    EXPECT_TRUE(pdfPageText(path, 1).contains(QStringLiteral("Página Número: 2 de 4")));
    EXPECT_TRUE(has(pdfPageWords(path, 1), 1, 32));
    EXPECT_TRUE(pdfPageText(path, 2).contains(QStringLiteral("Página Número: 3 de 4")));
}

TEST_F(Pdf, BestFitGivesThePagesWideAndTallAsked) {
    printtest::fill(s, 14, 100); // 14 columns of 8 units: two pages wide at 100 %
    struct Case {
        double wide, tall;
        int pages;
    } cases[] = {{1, 1, 1}, {1, 2, 2}, {2, 4, 8}};
    s.SetPrintScalingMethod(3);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.pages);
        s.SetPrintBestFitPagesWide(c.wide);
        s.SetPrintBestFitPagesTall(c.tall);
        ASSERT_TRUE(print().ok);
        ASSERT_EQ(pdfPages(path), c.pages);
        const QStringList first = pdfPageWords(path, 1), last = pdfPageWords(path, c.pages);
        EXPECT_TRUE(has(first, 1, 1));
        EXPECT_TRUE(has(last, 14, 100));
        if (c.wide == 1) {
            EXPECT_TRUE(has(first, 14, 1)) << "all columns on one page wide";
        }
    }
}

TEST_F(Pdf, SheetPrintFlagsPrintTheActiveSheet) {
    s.InsertSheets(2, 1);
    s.SetSheet(2);
    s.SetCol(1);
    s.SetRow(1);
    s.SetText(QStringLiteral("segunda"));
    s.SetActiveSheet(2);
    s.SetSheet(1);
    PrintTarget t;
    t.pdfPath = path;
    for (int flag : {0, 1}) {
        SCOPED_TRACE(flag);
        QFile::remove(path);
        ASSERT_TRUE(PrintSheet(s, flag, t).ok);
        EXPECT_EQ(pdfPages(path), 1);
        EXPECT_TRUE(pdfPageWords(path, 1).contains(QStringLiteral("segunda")));
    }
    EXPECT_THROW(PrintSheet(s, 2, t), Error);
}

TEST_F(Pdf, NothingToPrintOrAFailedWriteLeavesTheOldFile) {
    QFile old(path);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("old");
    old.close();
    Spread empty;
    PrintTarget t;
    t.pdfPath = path;
    const PrintResult none = printSheet(empty.sheetAt(1), t);
    EXPECT_TRUE(none.ok);
    EXPECT_EQ(none.pages, 0);

    t.pdfPath = path + QStringLiteral("/inside-a-file.pdf"); // the folder is a file
    const PrintResult bad = printSheet(s.sheetAt(1), t);
    EXPECT_FALSE(bad.ok);
    EXPECT_FALSE(bad.error.isEmpty());
    ASSERT_TRUE(old.open(QIODevice::ReadOnly));
    EXPECT_EQ(old.readAll(), QByteArray("old"));
}

// The painted page itself: back colours in colour or grey, grid lines only when asked.
TEST(PaintedPage, ColoursAndGridLinesFollowThePrintFlags) {
    Spread s;
    s.SetMaxCols(3);
    s.SetMaxRows(3);
    s.SetCol(2);
    s.SetRow(2);
    s.SetText(QStringLiteral("x"));
    s.SetBackColor(0x0000FF); // red, as &H00BBGGRR
    s.SetPrintColHeaders(false);
    s.SetPrintRowHeaders(false);
    s.SetPrintBorder(false);
    s.SetPrintHeader({});
    s.SetPrintFooter({});
    auto render = [&] {
        const Layout L = paginate(s.sheetAt(1));
        QImage img(QSize(596, 842), QImage::Format_RGB32); // one pixel a point
        img.fill(Qt::white);
        QPainter p(&img);
        paintPage(p, QRectF(0, 0, 596, 842), s.sheetAt(1), L, 0, kWhen);
        p.end();
        const PageGeometry g = L.geometry(0);
        const QRectF cell(g.body.x() + L.cols.start[1] * L.scale, g.body.y() + L.rows.start[1] * L.scale,
                          L.cols.size(1), L.rows.size(1));
        return std::tuple{img, cell, g};
    };
    auto [img, cell, g] = render();
    const QPoint inside = cell.topLeft().toPoint() + QPoint(3, 3);
    EXPECT_EQ(img.pixelColor(inside), QColor(Qt::red));
    // The first cell's left edge carries a grid line.
    EXPECT_NE(img.pixelColor(QPoint(int(g.body.x()), int(g.body.y()) + 5)), QColor(Qt::white));

    s.SetPrintColor(false);
    s.SetPrintGrid(false);
    std::tie(img, cell, g) = render();
    const QColor grey = img.pixelColor(inside);
    EXPECT_EQ(grey.red(), grey.green());
    EXPECT_EQ(grey.green(), grey.blue());
    EXPECT_NE(grey, QColor(Qt::white));
    EXPECT_EQ(img.pixelColor(QPoint(int(g.body.x()), int(g.body.y()) + 5)), QColor(Qt::white));
}

// A page painted at k pixels a point.
constexpr double kPx = 2;
QImage paintedPage(const Spread &s, const Layout &L, int page) {
    QImage img(QSize(int(L.paper.width() * kPx), int(L.paper.height() * kPx)), QImage::Format_RGB32);
    img.fill(Qt::white);
    QPainter p(&img);
    paintPage(p, QRectF(QPointF(0, 0), L.paper * kPx), s.sheetAt(1), L, page, kWhen);
    return img;
}

// Dark (text) pixels inside a cell's rectangle, away from its lines.
int inkIn(const QImage &img, const QRect &cell) {
    int n = 0;
    const QRect in = cell.adjusted(3, 3, -3, -3);
    for (int y = in.top(); y <= in.bottom(); ++y)
        for (int x = in.left(); x <= in.right(); ++x) n += qGray(img.pixel(x, y)) < 100;
    return n;
}

// On paper as on the screen: a long text flows over its empty neighbours up to the first filled
// cell, without the grid lines under it; numbers and wrapped texts stay in their cell.
TEST(PaintedPage, LongTextsFlowOverTheirEmptyNeighbours) {
    const QString longText = QStringLiteral("Um texto bem comprido que passa das suas células");
    Spread s;
    s.SetMaxCols(6);
    s.SetMaxRows(4);
    s.SetPrintColHeaders(false);
    s.SetPrintRowHeaders(false);
    s.SetPrintBorder(false);
    s.SetPrintHeader({});
    s.SetPrintFooter({});
    auto at = [&](int col, int row, const QString &text, int hAlign = 0) {
        s.SetCol(col);
        s.SetRow(row);
        s.SetText(text);
        s.SetTypeHAlign(hAlign);
    };
    at(1, 1, longText);
    at(3, 1, QStringLiteral(" ")); // filled, though nothing shows
    at(3, 2, longText, 1);
    at(1, 2, QStringLiteral(" "));
    s.SetCol(1);
    s.SetRow(3);
    s.SetValue(12345678901234567.0);
    at(1, 4, longText);
    s.SetTypeTextWordWrap(true);

    const Layout L = paginate(s.sheetAt(1));
    ASSERT_EQ(L.pageCount(), 1);
    const double k = kPx;
    const QImage img = paintedPage(s, L, 0);
    const PageGeometry g = L.geometry(0);
    auto cell = [&](int col, int row) {
        return QRectF((g.body.x() + L.cols.start[std::size_t(col - 1)] * L.scale) * k,
                      (g.body.y() + L.rows.start[std::size_t(row - 1)] * L.scale) * k,
                      L.cols.size(std::size_t(col - 1)) * L.scale * k, L.rows.size(std::size_t(row - 1)) * L.scale * k)
            .toAlignedRect();
    };
    auto ink = [&](int col, int row) { return inkIn(img, cell(col, row)); };
    struct Case { const char *what; int col, row; bool ink; };
    for (const Case &c : {Case{"left-aligned over the empty right neighbour", 2, 1, true},
                          Case{"stops at the filled cell", 3, 1, false},
                          Case{"right-aligned over the empty left neighbour", 2, 2, true},
                          Case{"stops at the filled cell on the left", 1, 2, false},
                          Case{"a number stays in its cell", 2, 3, false},
                          Case{"a wrapped text stays in its cell", 2, 4, false}}) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(ink(c.col, c.row) > 0, c.ink) << ink(c.col, c.row);
    }
    EXPECT_GT(ink(1, 3), 0);
    const int x = cell(2, 1).left();
    EXPECT_EQ(img.pixelColor(x, cell(2, 1).top() + 2), QColor(Qt::white)) << "no grid line under the text";
    EXPECT_NE(img.pixelColor(x, cell(2, 3).top() + 2), QColor(Qt::white));

    testsupport::TempDir dir;
    PrintTarget t;
    t.pdfPath = dir.file(QStringLiteral("flow.pdf"));
    ASSERT_TRUE(printSheet(s.sheetAt(1), t).ok);
    EXPECT_TRUE(pdfPageText(t.pdfPath, 1).contains(longText)) << pdfPageText(t.pdfPath, 1).toStdString();
}

// A text in the last column of a page flows on into the next page's first column, as it would
// into the next column on the screen.
// A wrapped text taller than its cell prints from the top whatever its alignment: centred, its
// first and last lines would be cut away.
TEST(PaintedPage, ATallWrappedTextStartsAtTheTop) {
    Spread s;
    s.SetMaxCols(1);
    s.SetMaxRows(2);
    s.SetPrintColHeaders(false);
    s.SetPrintRowHeaders(false);
    s.SetPrintBorder(false);
    s.SetPrintGrid(false);
    for (int row : {1, 2}) {
        s.SetCol(1);
        s.SetRow(row);
        s.SetText(QStringLiteral("primeira segunda terceira quarta quinta sexta"));
        s.SetTypeTextWordWrap(true);
        s.SetTypeVAlign(row == 1 ? 2 : 0);
    }
    const Layout L = paginate(s.sheetAt(1));
    const QImage img = paintedPage(s, L, 0);
    const PageGeometry g = L.geometry(0);
    auto cell = [&](int row) {
        return QRectF(g.body.x() * kPx, (g.body.y() + L.rows.start[std::size_t(row - 1)] * L.scale) * kPx,
                      L.cols.size(0) * L.scale * kPx, L.rows.size(std::size_t(row - 1)) * L.scale * kPx)
            .toAlignedRect();
    };
    const QRect a = cell(1), b = cell(2);
    ASSERT_EQ(a.size(), b.size());
    EXPECT_GT(inkIn(img, a), 0);
    EXPECT_EQ(img.copy(a.adjusted(2, 2, -2, -2)), img.copy(b.adjusted(2, 2, -2, -2)));
}

TEST(PaintedPage, ALongTextFlowsOnIntoTheNextBandOfColumns) {
    Spread s;
    printtest::fill(s, 30, 2);
    s.SetMaxRows(3);
    s.SetPrintColHeaders(false);
    s.SetPrintRowHeaders(false);
    s.SetPrintHeader({});
    s.SetPrintFooter({});
    const Layout L = paginate(s.sheetAt(1));
    ASSERT_GE(L.colBands.size(), 2u);
    const std::size_t lastOfFirst = L.colBands[0].last - 1, firstOfNext = L.colBands[1].first;
    s.SetCol(L.cols.index[lastOfFirst]);
    s.SetRow(3);
    s.SetText(QStringLiteral("Um texto bem comprido que passa para a outra página"));
    const Layout L2 = paginate(s.sheetAt(1));
    int page = -1;
    for (std::size_t i = 0; i < L2.pages.size(); ++i)
        if (L2.pages[i].colBand == 1 && L2.pages[i].rowBand == 0) page = int(i);
    ASSERT_GE(page, 0);
    const double k = kPx;
    const QImage img = paintedPage(s, L2, page);
    const PageGeometry g = L2.geometry(page);
    const QRect cell = QRectF(g.body.x() * k, (g.body.y() + L2.rows.start[2] * L2.scale) * k,
                              L2.cols.size(firstOfNext) * L2.scale * k, L2.rows.size(2) * L2.scale * k)
                           .toAlignedRect();
    EXPECT_GT(inkIn(img, cell), 0);
}

// A span of header cells is framed as one cell: no frame line crosses its text.
TEST(PaintedPage, AHeaderSpanHasOneFrame) {
    Spread s;
    s.SetMaxCols(4);
    s.SetMaxRows(2);
    s.SetPrintRowHeaders(false);
    s.SetPrintHeader({});
    s.SetPrintFooter({});
    printtest::fill(s, 4, 2);
    s.AddCellSpan(1, 0, 3, 1);
    s.SetCol(1);
    s.SetRow(0);
    s.SetText(QStringLiteral("Título"));
    const Layout L = paginate(s.sheetAt(1));
    ASSERT_TRUE(L.colHeaders);
    ASSERT_EQ(L.cols.count(), 4u);
    const double k = kPx;
    const QImage img = paintedPage(s, L, 0);
    const PageGeometry g = L.geometry(0);
    const double headerH = rowHeightPoints(s.sheetAt(1).rowHeight(0)) * L.scale;
    const int y = int((g.grid.y() + headerH / 2) * k);
    const QColor frame(0x80, 0x80, 0x80);
    for (std::size_t col : {1u, 2u}) {
        const int x = int(std::lround((g.grid.x() + L.cols.start[col] * L.scale) * k));
        SCOPED_TRACE(col);
        EXPECT_NE(img.pixelColor(x, y), frame);
    }
    const int x4 = int(std::lround((g.grid.x() + L.cols.start[3] * L.scale) * k));
    EXPECT_TRUE(img.pixelColor(x4, y) == frame || img.pixelColor(x4 - 1, y) == frame || img.pixelColor(x4 + 1, y) == frame)
        << "the span's own right edge";
}

} // namespace

namespace {

TEST_F(Pdf, LandscapeTurnsThePaper) {
    s.SetPrintOrientation(2);
    ASSERT_TRUE(print().ok);
    const QString size = printtest::pdfInfoField(path, QStringLiteral("Page size"));
    EXPECT_TRUE(size.startsWith(QStringLiteral("842 x 595"))) << size.toStdString();
    EXPECT_EQ(pdfPages(path), paginate(s.sheetAt(1)).pageCount());
}

// With no printer and no file named, the print goes to a PDF named after the job in the
// user's documents folder (a temporary home here), or in the home folder when there is no
// documents folder: no folder is made for it.
TEST_F(Pdf, WithoutAPrinterThePrintGoesToAPdfInDocuments) {
    if (!QPrinterInfo::availablePrinters().isEmpty()) GTEST_SKIP() << "a printer is installed";
    testsupport::TempDir home;
    const QByteArray oldHome = qgetenv("HOME"), oldConfig = qgetenv("XDG_CONFIG_HOME");
    qputenv("HOME", home.path().toLocal8Bit());
    qputenv("XDG_CONFIG_HOME", home.file(QStringLiteral(".config")).toLocal8Bit());
    const PrintResult semDocumentos = PrintSheet(s, 0);
    QDir(home.path()).mkdir(QStringLiteral("Documents"));
    const PrintResult r = PrintSheet(s, 0);
    qputenv("HOME", oldHome);
    qputenv("XDG_CONFIG_HOME", oldConfig);
    ASSERT_TRUE(semDocumentos.ok) << semDocumentos.error.toStdString();
    EXPECT_EQ(semDocumentos.pdfPath, home.file(QStringLiteral("Qo-S8 09-03-2024 14h05m07s.pdf")));
    ASSERT_TRUE(r.ok) << r.error.toStdString();
    EXPECT_EQ(r.pdfPath, home.file(QStringLiteral("Documents/Qo-S8 09-03-2024 14h05m07s.pdf")));
    EXPECT_EQ(pdfPages(r.pdfPath), 4);
}

// A printer named that is not installed (taken away since it was picked) fails the print with
// its name, and nothing goes into a PDF in its place.
TEST_F(Pdf, ANamedPrinterThatIsNotInstalledFailsAndWritesNoPdf) {
    const QString gone = QStringLiteral("Impressora-Que-Nao-Existe-42");
    ASSERT_TRUE(QPrinterInfo::printerInfo(gone).isNull());
    testsupport::TempDir home;
    const QByteArray oldHome = qgetenv("HOME"), oldConfig = qgetenv("XDG_CONFIG_HOME");
    qputenv("HOME", home.path().toLocal8Bit());
    qputenv("XDG_CONFIG_HOME", home.file(QStringLiteral(".config")).toLocal8Bit());
    PrintTarget t;
    t.printerName = gone;
    const PrintResult r = PrintSheet(s, 0, t);
    qputenv("HOME", oldHome);
    qputenv("XDG_CONFIG_HOME", oldConfig);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.error, QStringLiteral("A impressora \"%1\" não está instalada").arg(gone));
    EXPECT_TRUE(r.pdfPath.isEmpty());
    EXPECT_TRUE(QDir(home.path()).entryList(QDir::Files | QDir::NoDotAndDotDot | QDir::Hidden).isEmpty());
}

// A PDF named in a folder that does not exist fails with a reason and makes no folder.
TEST_F(Pdf, APdfIntoAMissingFolderFailsAndMakesNone) {
    PrintTarget t;
    t.pdfPath = dir.file(QStringLiteral("falta/p.pdf"));
    const PrintResult r = PrintSheet(s, 0, t);
    EXPECT_FALSE(r.ok);
    EXPECT_TRUE(r.error.contains(QStringLiteral("não existe"))) << r.error.toStdString();
    EXPECT_FALSE(QFileInfo::exists(dir.file(QStringLiteral("falta"))));
}

// A PDF named where a folder stands fails naming what it is, and the folder stays as it was.
TEST_F(Pdf, APdfOntoAFolderSaysAPdfIsNoFolder) {
    PrintTarget t;
    t.pdfPath = dir.file(QStringLiteral("pasta.pdf"));
    ASSERT_TRUE(QDir().mkdir(t.pdfPath));
    const PrintResult r = PrintSheet(s, 0, t);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.error.toStdString(), (t.pdfPath + QStringLiteral(" é uma pasta, não um arquivo PDF")).toStdString());
    EXPECT_TRUE(QFileInfo(t.pdfPath).isDir());
    EXPECT_TRUE(QDir(t.pdfPath).isEmpty());
}

// The paper picked in the print dialog is the paper of the PDF and of its pagination: a taller
// paper carries more rows a page. Unset keeps A4.
TEST_F(Pdf, ThePickedPaperSizesAndPaginatesThePages) {
    struct Case { const char *name; QPageSize paper; const char *size; };
    for (const Case &c : {Case{"unset", QPageSize(), "595 x 842"}, Case{"letter", QPageSize(QPageSize::Letter), "612 x 792"},
                          Case{"legal", QPageSize(QPageSize::Legal), "612 x 1008"}}) {
        SCOPED_TRACE(c.name);
        PrintTarget t;
        t.pdfPath = path;
        t.paper = c.paper;
        const PrintResult r = printSheet(s.sheetAt(1), t);
        ASSERT_TRUE(r.ok) << r.error.toStdString();
        const QString size = printtest::pdfInfoField(path, QStringLiteral("Page size"));
        EXPECT_TRUE(size.startsWith(QString::fromLatin1(c.size))) << size.toStdString();
        PaginateOptions opt;
        opt.paperPortrait = (c.paper.isValid() ? c.paper : QPageSize(QPageSize::A4)).size(QPageSize::Point);
        const int expected = paginate(s.sheetAt(1), opt).pageCount();
        EXPECT_EQ(r.pages, expected);
        EXPECT_EQ(pdfPages(path), expected);
    }
    EXPECT_LT(pdfPages(path), 4) << "legal paper holds more rows than A4";
}

// Copies are a printer setting a PDF does not show: checked on the printer. (A PDF printer keeps
// no duplex mode, so duplex can only be seen on a real printer.)
TEST(PrintTargetSettings, CopiesAndPaperReachThePrinterAndUnsetLeavesThemAlone) {
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setCopyCount(2);
    printer.setPageSize(QPageSize(QPageSize::A5));
    applyTarget(printer, PrintTarget{});
    EXPECT_EQ(printer.copyCount(), 2);
    EXPECT_EQ(printer.pageLayout().pageSize().id(), QPageSize::A5);

    PrintTarget t;
    t.copies = 3;
    t.duplex = PrintTarget::Duplex::ShortSide;
    t.paper = QPageSize(QPageSize::Letter);
    applyTarget(printer, t);
    EXPECT_EQ(printer.copyCount(), 3);
    EXPECT_EQ(printer.pageLayout().pageSize().id(), QPageSize::Letter);
}

} // namespace
