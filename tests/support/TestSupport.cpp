// Shared helpers of the test programs.
#include "support/TestSupport.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QPixmap>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>
#include <algorithm>
#include <sys/mount.h>

namespace testsupport {

QByteArray readBytes(const QString &path)
{
    QFile f(path);
    // An unreadable file and an empty one give the same empty array; a test that must tell them
    // apart checks for the file itself.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void writeBytes(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    // A failed ASSERT returns from this helper only: the calling test is marked failed but runs
    // on.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << path.toStdString();
    ASSERT_EQ(f.write(bytes), bytes.size()) << path.toStdString();
}

QString fixturesDir() { return QStringLiteral(QORH_TEST_FIXTURES_DIR); }

void clicaNoCampo(QWidget &campo)
{
    QWidget *janela = campo.window();
    janela->activateWindow();
    QApplication::setActiveWindow(janela);
    // A multi-line box takes its presses on its viewport.
    auto *area = qobject_cast<QAbstractScrollArea *>(&campo);
    QWidget *alvo = area ? area->viewport() : &campo;
    // The press lands 4 pixels in from the right edge, at half the height but no lower than 8: a
    // field 24 high gets y = 8, one 10 high gets y = 5.
    QTest::mouseClick(alvo, Qt::LeftButton, {}, QPoint(alvo->width() - 4, std::min(alvo->height() / 2, 8)));
    QApplication::processEvents();
}

QString besideTestProgram(const QString &relative)
{
    return QDir::cleanPath(QCoreApplication::applicationDirPath() + QLatin1Char('/') + relative);
}

QString saveScreenshot(QWidget &widget, const QString &name)
{
    const QString dir = QStringLiteral(QORH_SCREENSHOT_DIR);
    QDir().mkpath(dir);
    if (!widget.isVisible())
        widget.show();
    // Lets the posted show and layout events run, so the grab has the final geometry.
    QApplication::processEvents();
    const QString path = dir + QLatin1Char('/') + name + QStringLiteral(".png");
    return widget.grab().save(path, "PNG") ? path : QString();
}

QString savePdfPageImage(const QString &pdf, int page, const QString &name)
{
    const QString dir = QStringLiteral(QORH_SCREENSHOT_DIR);
    QDir().mkpath(dir);
    const QString prefix = dir + QLatin1Char('/') + name;
    QProcess p;
    // First and last page are the same, and -singlefile keeps the page number out of the output
    // name, so the file is exactly prefix.png.
    p.start(QStringLiteral("pdftoppm"), {QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("110"),
                                         QStringLiteral("-f"), QString::number(page), QStringLiteral("-l"),
                                         QString::number(page), QStringLiteral("-singlefile"), pdf, prefix});
    // Also false when pdftoppm cannot be started, so a machine without it gets the empty path.
    if (!p.waitForFinished(60000) || p.exitCode() != 0) return {};
    const QString path = prefix + QStringLiteral(".png");
    return QFileInfo::exists(path) ? path : QString();
}

TempDir::TempDir()
{
    // EXPECT and not ASSERT, whose return statement a constructor does not accept.
    EXPECT_TRUE(dir_.isValid()) << "cannot create a temporary folder";
}

MountedDisk::MountedDisk(const QString &folder, const char *size) : point_(QFile::encodeName(folder))
{
    QDir().mkpath(folder);
    const QByteArray options = QByteArray("size=") + size;
    // Mounting needs privileges; a refusal leaves mounted_ false, and the destructor then unmounts
    // nothing.
    mounted_ = ::mount("tmpfs", point_.constData(), "tmpfs", 0, options.constData()) == 0;
}

MountedDisk::~MountedDisk()
{
    // MNT_DETACH takes the folder out of the tree at once, even while a file on it is still open.
    if (mounted_) ::umount2(point_.constData(), MNT_DETACH);
}

bool MountedDisk::makeReadOnly()
{
    return ::mount("tmpfs", point_.constData(), "tmpfs", MS_REMOUNT | MS_RDONLY, nullptr) == 0;
}

} // namespace testsupport
