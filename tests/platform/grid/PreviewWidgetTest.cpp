// The preview control: its page count is the printed one, a page that does not exist is not
// taken (the preview window counts pages that way), layout setters, keys, and the look of a
// screen of several pages.
#include "PrintTestSupport.h"
#include "grid/PreviewWidget.h"
#include "support/TestSupport.h"

#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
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
