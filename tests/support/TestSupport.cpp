// Shared helpers of the test programs.
#include "support/TestSupport.h"

#include <QApplication>
#include <QDir>
#include <QPixmap>
#include <QWidget>
#include <gtest/gtest.h>

namespace testsupport {

QString fixturesDir() { return QStringLiteral(QORH_TEST_FIXTURES_DIR); }

QString saveScreenshot(QWidget &widget, const QString &name)
{
    const QString dir = QStringLiteral(QORH_SCREENSHOT_DIR);
    QDir().mkpath(dir);
    if (!widget.isVisible())
        widget.show();
    QApplication::processEvents();
    const QString path = dir + QLatin1Char('/') + name + QStringLiteral(".png");
    return widget.grab().save(path, "PNG") ? path : QString();
}

TempDir::TempDir()
{
    EXPECT_TRUE(dir_.isValid()) << "cannot create a temporary folder";
}

} // namespace testsupport
