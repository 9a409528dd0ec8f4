// The worksheet's titles read whole: every group heading, column title and "ITEM Qo-RH" fits
// its header cell on screen (words never cut, wrapped lines within the row), as the screenshot
// of the worksheet and the image of its first printed page show for review.
#include "grid/GridView.h"
#include "grid/PrintJob.h"
#include "grid/PrintLayout.h"
#include "support/TestSupport.h"
#include "workflow/Planilhas.h"

#include <QApplication>
#include <QFontMetrics>
#include <QProcess>
#include <QRegularExpression>
#include <gtest/gtest.h>

namespace {

struct Worksheet : ::testing::Test {
    grid::Spread grade1, grade2, grade3;
    void SetUp() override {
        workflow::MontaPlanilhas(grade1, grade2, grade3);
        workflow::RestauraPlanilha(grade1, grade2, grade3);
    }
};

// A header cell's text as the view lays it out: each word within the cell's width (its frame
// and side paddings, 3 pixels a side, left out) and, wrapped, every line within its height.
::testing::AssertionResult readsWhole(const grid::GridView &view, const grid::Sheet &sheet, int col, int row) {
    const QString text = sheet.text(col, row);
    const grid::Format &f = sheet.format(col, row);
    QFont font(f.fontName);
    font.setPointSizeF(f.fontSize);
    font.setBold(f.fontBold);
    const QFontMetrics fm(font, &view);
    const QRect cell = view.cellRect(col, row);
    const int width = cell.width() - 6, height = cell.height() - 2;
    const QStringList words = f.wordWrap ? text.split(QLatin1Char(' '), Qt::SkipEmptyParts) : QStringList{text};
    for (const QString &w : words)
        if (fm.horizontalAdvance(w) > width)
            return ::testing::AssertionFailure() << '"' << w.toStdString() << "\" is " << fm.horizontalAdvance(w)
                                                 << " px in a cell of " << width;
    const int lines = f.wordWrap ? fm.boundingRect(QRect(0, 0, width, 10000), Qt::TextWordWrap, text).height() /
                                       fm.lineSpacing()
                                 : 1;
    if (lines * fm.lineSpacing() > height)
        return ::testing::AssertionFailure() << '"' << text.toStdString() << "\" takes " << lines << " lines of "
                                             << fm.lineSpacing() << " px in " << height;
    return ::testing::AssertionSuccess();
}

TEST_F(Worksheet, EveryTitleReadsWholeOnScreenAndIsPrinted) {
    grade1.SetActiveCell(1, 2);
    grid::GridView view(grade1);
    view.resize(1240, 560); // every column on screen
    view.show();
    QApplication::processEvents();
    const grid::Sheet &sheet = grade1.sheetAt(1);
    EXPECT_TRUE(readsWhole(view, sheet, 0, 0)) << "ITEM Qo-RH";
    for (int col = 1; col <= workflow::ColunasPlanilhaEventos; ++col) {
        SCOPED_TRACE(col);
        EXPECT_TRUE(readsWhole(view, sheet, col, grid::kHeader2));
        int ac = 0, ar = 0, nc = 0, nr = 0;
        if (grade1.GetCellSpan(col, grid::kHeader, ac, ar, nc, nr) && ac == col) {
            EXPECT_TRUE(readsWhole(view, sheet, col, 0));
        }
    }
    EXPECT_FALSE(testsupport::saveScreenshot(view, QStringLiteral("PlanilhaEventos-titulos")).isEmpty());

    testsupport::TempDir dir;
    grid::print::PrintTarget target;
    target.pdfPath = dir.file(QStringLiteral("planilha.pdf"));
    ASSERT_TRUE(grid::print::printSheet(sheet, target).ok);
    // the titles stand on the first page of each band of columns
    QProcess text;
    text.start(QStringLiteral("pdftotext"), {target.pdfPath, QStringLiteral("-")});
    ASSERT_TRUE(text.waitForFinished(60000));
    const QStringList printed = QString::fromUtf8(text.readAllStandardOutput())
                                    .split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
    for (const char *title : {"ITEM", "Qo-RH", "BASE", "SALÁRIO", "Natureza", "Tipo", "FGTS", "SFAM", "=Lirvo"})
        EXPECT_TRUE(printed.contains(QString::fromUtf8(title))) << title;
    const grid::print::Layout layout = grid::print::paginate(sheet);
    EXPECT_FALSE(testsupport::savePdfPageImage(target.pdfPath, 1, QStringLiteral("PlanilhaEventos-impressa")).isEmpty());
    if (layout.colBands.size() > 1) // down, then across: the next band starts after the rows' pages
        testsupport::savePdfPageImage(target.pdfPath, int(layout.rowBands.size()) + 1,
                                      QStringLiteral("PlanilhaEventos-impressa-direita"));
}

} // namespace
