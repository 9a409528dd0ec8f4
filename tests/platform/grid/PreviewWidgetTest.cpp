// The preview control: its page count is the printed one, a page that does not exist is not
// taken (the preview window counts pages that way), layout setters, keys, and the look of a
// screen of several pages.
#include "PrintTestSupport.h"
#include "grid/PreviewWidget.h"
#include "support/TestSupport.h"

#include <QApplication>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <array>
#include <cmath>
#include <gtest/gtest.h>

using namespace grid;

namespace {

// The preview window's page count: set the current page to candidates and read it back.
int countPages(GridPreview &p) {
    int count = 0, step = 262144;
    for (int tries = 0; step >= 1 && tries <= 30; ++tries) {
        p.SetPageCurrent(count + step);
        if (p.PageCurrent() == count + step) count += step;
        else step = int(std::nearbyint(step / 2.0));
    }
    p.SetPageCurrent(1);
    return count;
}

struct Preview : ::testing::Test {
    Spread s;
    GridPreview preview;
    void SetUp() override {
        printtest::fill(s, 3, 150); // 150 rows of 11.875 pt on A4 (64 a page): 3 pages
        preview.resize(600, 400);
        preview.SetSpread(&s);
    }
};

TEST_F(Preview, CountsThePagesPrintingGivesAndRefusesMissingOnes) {
    ASSERT_EQ(preview.PageCount(), 3);
    testsupport::TempDir dir;
    print::PrintTarget t;
    t.pdfPath = dir.file(QStringLiteral("p.pdf"));
    ASSERT_TRUE(preview.PrintSheet(t).ok);
    EXPECT_EQ(printtest::pdfPages(t.pdfPath), 3);

    QSignalSpy changes(&preview, &GridPreview::PageChange);
    preview.SetPageCurrent(7);
    EXPECT_EQ(preview.PageCurrent(), 1) << "page 7 of 3 is not taken";
    preview.SetPageCurrent(0);
    EXPECT_EQ(preview.PageCurrent(), 1);
    preview.SetPageCurrent(3);
    EXPECT_EQ(preview.PageCurrent(), 3);
    ASSERT_EQ(changes.count(), 1);
    EXPECT_EQ(changes.at(0).at(0).toInt(), 3);
    EXPECT_EQ(countPages(preview), 3);
}

TEST_F(Preview, FollowsTheGridsSettingsAndContent) {
    printtest::fill(s, 3, 500);
    const int portrait = preview.PageCount();
    EXPECT_EQ(countPages(preview), portrait);
    s.SetPrintOrientation(2);
    EXPECT_GT(preview.PageCount(), portrait) << "fewer rows a page";
    s.SetPrintScalingMethod(3);
    s.SetPrintBestFitPagesTall(2);
    EXPECT_EQ(preview.PageCount(), 2);
    Spread empty;
    preview.SetSpread(&empty);
    EXPECT_EQ(countPages(preview), 0);
}

// Numbers in cells of no number format (a book's General) print with the decimal comma and as
// many decimals as fit their columns, or the "#" fill where even the whole part does not fit; the
// preview, laid out by the same code, shows what the paper carries: the same page as a sheet
// holding the printed words as texts.
TEST_F(Preview, GeneralNumbersPrintAndPreviewTheDecimalsThatFit) {
    const double small = 0.00046296333332685726, whole = 8750153, wide = 123456789012345;
    auto write = [](Spread &sheet, const std::array<QString, 3> &texts, const std::array<double, 3> &values) {
        printtest::fill(sheet, 3, 10);
        for (int col = 1; col <= 3; ++col) {
            sheet.SetCol(col);
            sheet.SetRow(2);
            sheet.SetTypeHAlign(1);
            if (texts[col - 1].isEmpty()) sheet.SetValue(values[col - 1]);
            else sheet.SetText(texts[col - 1]);
        }
    };
    write(s, {}, {small, whole, wide});
    testsupport::TempDir dir;
    print::PrintTarget t;
    t.pdfPath = dir.file(QStringLiteral("general.pdf"));
    ASSERT_TRUE(preview.PrintSheet(t).ok);
    const QString page = printtest::pdfPageText(t.pdfPath, 1);
    QStringList row; // the words of the line of row 2, after its label
    for (const QString &line : page.split(QLatin1Char('\n'))) {
        const QStringList w = line.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        if (w.size() == 4 && w[0] == QLatin1String("2")) row = w.mid(1);
    }
    ASSERT_EQ(row.size(), 3) << page.toStdString();
    const QString fraction = row[0], seven = row[1], fill = row[2];
    EXPECT_TRUE(fraction.startsWith(QStringLiteral("0,000"))) << page.toStdString();
    EXPECT_LT(fraction.size(), QStringLiteral("0,000462963333326857").size()) << "fewer decimals in a column of default width";
    bool ok = false;
    const double kept = QString(fraction).replace(QLatin1Char(','), QLatin1Char('.')).toDouble(&ok);
    ASSERT_TRUE(ok) << fraction.toStdString();
    EXPECT_LE(std::fabs(kept - small), 0.5 * std::pow(10.0, -(fraction.size() - 2)) * 1.000001) << "rounded, not cut";
    EXPECT_EQ(seven, QStringLiteral("8750153"));
    EXPECT_EQ(fill, QString(fill.size(), QLatin1Char('#')));
    EXPECT_FALSE(page.contains(QLatin1Char('.'))) << "no decimal point";

    preview.resize(900, 700);
    preview.show();
    QApplication::processEvents();
    const QImage numbers = preview.grab().toImage();
    testsupport::saveScreenshot(preview, QStringLiteral("preview_general_numbers"));
    Spread texts;
    write(texts, {fraction, seven, fill}, {});
    preview.SetSpread(&texts);
    QApplication::processEvents();
    EXPECT_EQ(numbers, preview.grab().toImage());
}

TEST_F(Preview, LayoutSettersRefuseValuesOutOfRange) {
    struct Case {
        const char *what;
        void (GridPreview::*set)(int);
        int (GridPreview::*get)() const;
        int good, bad;
    } cases[] = {
        {"view type", &GridPreview::SetPageViewType, &GridPreview::PageViewType, 5, 3},
        {"pages across", &GridPreview::SetPagesAcross, &GridPreview::PagesAcross, 5, 6},
        {"pages down", &GridPreview::SetPagesDown, &GridPreview::PagesDown, 2, 3},
        {"zoom", &GridPreview::SetZoom, &GridPreview::Zoom, 150, 5},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        (preview.*c.set)(c.good);
        EXPECT_THROW((preview.*c.set)(c.bad), Error);
        EXPECT_EQ((preview.*c.get)(), c.good);
    }
    // At 150 % an A4 page is taller than the window: the control scrolls.
    EXPECT_GT(preview.verticalScrollBar()->maximum(), 0);
    preview.SetZoom(0); // fitted again
    EXPECT_EQ(preview.verticalScrollBar()->maximum(), 0);
}

TEST_F(Preview, KeyDownComesFirstAndCanSwallowTheKey) {
    printtest::fill(s, 3, 500);
    preview.SetPageViewType(5);
    preview.SetPagesAcross(2);
    int seen = -1;
    bool swallow = true;
    QObject::connect(&preview, &GridPreview::KeyDown, [&](int &key, int &shift) {
        seen = key;
        if (swallow) key = shift = 0;
    });
    QTest::keyClick(&preview, Qt::Key_PageDown);
    EXPECT_EQ(seen, 34);
    EXPECT_EQ(preview.PageCurrent(), 1);
    swallow = false;
    QTest::keyClick(&preview, Qt::Key_PageDown);
    EXPECT_EQ(preview.PageCurrent(), 3) << "a screen of 2 pages further";
    QTest::keyClick(&preview, Qt::Key_End);
    EXPECT_EQ(preview.PageCurrent(), preview.PageCount());
    QTest::keyClick(&preview, Qt::Key_A);
    EXPECT_EQ(seen, 65);
}

TEST(PreviewLook, SeveralPagesScreenshot) {
    Spread s;
    printtest::fill(s, 16, 400);
    s.SetRowsFrozen(1);
    s.SetPrintHeader(QStringLiteral("/c/fb1/fz\"12\"Plan1 QS8/n"));
    s.SetPrintFooter(QStringLiteral("/n/c/fb1/fz\"12\"Página Número: /p"));
    s.SetCol(2);
    s.SetRow(3);
    s.SetBackColor(0x00FFFF); // yellow
    s.SetFontBold(true);
    s.SetCol(3);
    s.SetCellType(CellTypeCheckBox);
    s.SetText(QStringLiteral("1"));
    s.SetCol(4);
    s.SetRow(5);
    s.SetBorder(4, 5, 4, 5, BorderAll, 0x0000FF, 1);
    s.AddCellSpan(5, 6, 3, 2);
    s.SetCol(5);
    s.SetRow(6);
    s.SetText(QStringLiteral("Célula unida"));
    s.SetTypeHAlign(2);

    GridPreview preview;
    preview.resize(1400, 700);
    preview.SetSpread(&s);
    preview.SetPageViewType(5);
    preview.SetPagesAcross(5);
    preview.SetPagesDown(2);
    ASSERT_GE(preview.PageCount(), 10);
    preview.SetPageCurrent(3); // the first screen: pages 1 to 10
    const QString png = testsupport::saveScreenshot(preview, QStringLiteral("grid_preview_5x2"));
    EXPECT_FALSE(png.isEmpty());

    GridPreview one;
    one.resize(500, 700);
    one.SetSpread(&s);
    EXPECT_FALSE(testsupport::saveScreenshot(one, QStringLiteral("grid_preview_page")).isEmpty());
}

} // namespace
