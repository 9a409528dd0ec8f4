// What every test program shares: where the checked-in fixtures are, a fresh temporary folder
// per test, and the offscreen screenshot that windows save for review.
#pragma once

#include <QByteArray>
#include <QCoreApplication>
#include <QEvent>
#include <QPointer>
#include <QString>
#include <QTemporaryDir>
#include <ostream>

class QWidget;

// GoogleTest shows a QString in a failure as its text.
inline void PrintTo(const QString &s, std::ostream *os) { *os << '"' << s.toStdString() << '"'; }

namespace testsupport {

// Folder of the checked-in fixture files (tests/fixtures).
QString fixturesDir();

// A path of the build or the sources given relative to the running test program's folder. The
// build passes such paths relative (file(RELATIVE_PATH), $<TARGET_FILE_NAME:...>) so that no
// compiled file holds the clone's folder: a clone elsewhere then reuses the compiler cache.
QString besideTestProgram(const QString &relative);

// Saves an offscreen grab of the widget as NAME.png under the build folder's screenshots/,
// and returns the file's path (empty when the grab could not be written).
QString saveScreenshot(QWidget &widget, const QString &name);
// Saves page `page` of a PDF as NAME.png beside the screenshots (poppler's pdftoppm), for
// looking at what was printed; returns the file's path, empty when it could not be made.
QString savePdfPageImage(const QString &pdf, int page, const QString &name);

// The whole of a file, empty when it cannot be read.
QByteArray readBytes(const QString &path);
// Writes a file whole, making its folder; fails the test when it cannot.
void writeBytes(const QString &path, const QByteArray &bytes);

// A click into a text field as the user gives it: its window made the active one, the press
// near the right end of the field's first line, where a caret would land.
void clicaNoCampo(QWidget &campo);

// Delivers the deletions waiting in the event queue, a few rounds (a deletion can post another),
// until `object` is gone or nothing is left to do: for a window closed while its action ran.
template <class T> void runDeferredDeletes(const QPointer<T> &object)
{
    for (int i = 0; i < 5 && object; ++i) {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
    }
}

// A temporary folder removed when the object goes; fails the test when it cannot be made.
class TempDir {
public:
    TempDir();
    QString path() const { return dir_.path(); }
    QString file(const QString &name) const { return dir_.filePath(name); }

private:
    QTemporaryDir dir_;
};

// A small file system of its own (tmpfs of the given size, "64k") mounted on a folder, which
// is made, and taken down when the object goes: a disk that fills up or is read-only for a test.
// mounted() is false where no file system can be mounted (the test then skips).
class MountedDisk {
public:
    MountedDisk(const QString &folder, const char *size);
    ~MountedDisk();
    MountedDisk(const MountedDisk &) = delete;
    MountedDisk &operator=(const MountedDisk &) = delete;
    bool mounted() const { return mounted_; }
    // Mounted again read-only; false with errno set when it cannot be.
    bool makeReadOnly();

private:
    QByteArray point_;
    bool mounted_ = false;
};

} // namespace testsupport
