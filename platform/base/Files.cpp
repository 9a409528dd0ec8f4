// File-system services with the runtime's error numbers.
#include "base/Files.h"

#include "base/Errors.h"
#include "base/FileReplacement.h"
#include "base/Paths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/statvfs.h>
#include <unistd.h>

namespace base {

namespace {

QString detailOf(const QString &path, const QString &reason)
{
    return reason.isEmpty() ? path : path + QStringLiteral(" (") + reason + u')';
}

[[noreturn]] void fail(int number, const QString &path, const QString &reason = {})
{
    throw RuntimeError(number, detailOf(path, reason), path);
}

// The number for a file that could not be opened or written where the folder exists.
int accessError(const QString &path)
{
    const QFileInfo info(path);
    if (info.exists() ? !info.isWritable() : !QFileInfo(info.absolutePath()).isWritable())
        return PermissionDenied;
    return PathFileAccess;
}

// A file or folder the file system refused to make, rename or remove, where the call gave no
// reason of its own: on a file system mounted read-only it is the disk or folder that is
// read-only (numbered as the system's EROFS is, systemError), whatever the permissions say;
// otherwise the error of the number given.
[[noreturn]] void failRefused(int number, const QString &path, const QString &reason = {})
{
    QFileInfo existing(path);
    while (!existing.exists() && !existing.isRoot()) existing = QFileInfo(existing.absolutePath());
    struct statvfs fs;
    if (::statvfs(QFile::encodeName(existing.absoluteFilePath()).constData(), &fs) == 0 && (fs.f_flag & ST_RDONLY))
        throw systemError(EROFS, detailOf(path, reason), path);
    fail(number, path, reason);
}

// A failed system call (errno given) on path.
[[noreturn]] void failWithSystem(int error, const QString &path)
{
    throw systemError(error, detailOf(path, QString::fromLocal8Bit(std::strerror(error))), path);
}

void requireFolderOf(const QString &path)
{
    if (!QFileInfo(QFileInfo(path).absolutePath()).isDir())
        fail(PathNotFound, path);
}

// The resolved path of a file that must exist.
QString existingFile(const QString &path)
{
    const QString resolved = resolvePath(path);
    if (!QFileInfo(resolved).isFile())
        fail(FileNotFound, resolved);
    return resolved;
}

// The resolved path of a file to be written: not a folder, in a folder that exists.
QString fileTarget(const QString &path)
{
    const QString resolved = resolvePath(path);
    if (QFileInfo(resolved).isDir())
        fail(PathFileAccess, resolved, QStringLiteral("é uma pasta"));
    requireFolderOf(resolved);
    return resolved;
}

// Opens a file to be read whole. A file this process holds locks on is read through the
// descriptor the locks stand on, left open afterwards: closing a descriptor of our own would
// drop those locks.
void openForReading(QFile &file, const QString &path)
{
    const int held = heldDescriptor(path);
    if (held >= 0) {
        if (!file.open(held, QIODevice::ReadOnly, QFileDevice::DontCloseHandle) || !file.seek(0))
            fail(PathFileAccess, path, file.errorString());
        return;
    }
    if (!file.open(QIODevice::ReadOnly))
        fail(PermissionDenied, path, file.errorString());
}

} // namespace

bool exists(const QString &path) { return QFileInfo::exists(resolvePath(path)); }
bool fileExists(const QString &path) { return QFileInfo(resolvePath(path)).isFile(); }
bool folderExists(const QString &path) { return QFileInfo(resolvePath(path)).isDir(); }

void createFolder(const QString &path)
{
    const QString target = resolvePath(path);
    const QFileInfo info(target);
    if (info.isDir())
        return;
    if (info.exists())
        fail(PathFileAccess, target, QStringLiteral("existe um arquivo com esse nome"));
    if (!QDir().mkpath(target))
        failRefused(accessError(target), target);
}

void copyFile(const QString &from, const QString &to)
{
    const QString source = existingFile(from), target = fileTarget(to);
    QFile in(source);
    openForReading(in, source);
    FileReplacement out(target);
    const qint64 chunk = 1 << 20;
    while (!in.atEnd()) {
        const QByteArray data = in.read(chunk);
        if (data.isEmpty() && in.error() != QFileDevice::NoError) fail(PathFileAccess, source, in.errorString());
        out.write(data);
    }
    out.commit();
}

QByteArray readFile(const QString &path)
{
    const QString source = existingFile(path);
    QFile file(source);
    openForReading(file, source);
    QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        fail(PathFileAccess, source, file.errorString());
    return bytes;
}

void writeFile(const QString &path, const QByteArray &bytes)
{
    FileReplacement file(fileTarget(path));
    file.write(bytes);
    file.commit();
}

namespace {

// fsync of an open descriptor, retried when a signal cuts it short.
void syncDescriptor(int descriptor, const QString &path)
{
    while (::fsync(descriptor) != 0) {
        const int error = errno;
        if (error == EINTR) continue;
        failWithSystem(error, path);
    }
}

void syncPath(const QString &path, int flags)
{
    const QByteArray name = QFile::encodeName(path);
    const int descriptor = ::open(name.constData(), flags | O_CLOEXEC);
    if (descriptor < 0) {
        const int error = errno;
        if (error == ENOENT) fail(FileNotFound, path, QString::fromLocal8Bit(std::strerror(error)));
        failWithSystem(error, path);
    }
    try {
        syncDescriptor(descriptor, path);
    } catch (...) {
        ::close(descriptor);
        throw;
    }
    if (::close(descriptor) != 0) failWithSystem(errno, path);
}

} // namespace

void syncFile(const QString &path)
{
    const QString target = existingFile(path);
    // Closing a descriptor of our own would drop the locks this process holds on the file.
    const int held = heldDescriptor(target);
    if (held >= 0) syncDescriptor(held, target);
    else syncPath(target, O_RDONLY);
}

void syncFolder(const QString &path)
{
    const QString target = resolvePath(path);
    if (!QFileInfo(target).isDir()) fail(PathNotFound, target);
    syncPath(target, O_RDONLY | O_DIRECTORY);
}

void syncFilesAndFolders(const QStringList &files)
{
    QStringList folders;
    for (const QString &file : files) {
        syncFile(file);
        const QString folder = QFileInfo(resolvePath(file)).absolutePath();
        if (!folders.contains(folder)) folders << folder;
    }
    for (const QString &folder : folders) syncFolder(folder);
}

void deleteFile(const QString &path)
{
    const QString target = existingFile(path);
    QFile file(target);
    if (!file.remove())
        failRefused(PermissionDenied, target, file.errorString());
}

void renameFile(const QString &from, const QString &to)
{
    const QString source = existingFile(from), target = resolvePath(to);
    if (QFileInfo::exists(target))
        fail(FileExists, target);
    requireFolderOf(target);
    QFile file(source);
    if (!file.rename(target))
        failRefused(accessError(target), target, file.errorString());
}

void linkFile(const QString &from, const QString &to)
{
    const QString source = existingFile(from), target = resolvePath(to);
    requireFolderOf(target);
    if (::link(QFile::encodeName(source).constData(), QFile::encodeName(target).constData()) != 0) {
        const int error = errno;
        if (error == EEXIST) fail(FileExists, target, QString::fromLocal8Bit(std::strerror(error)));
        failWithSystem(error, target);
    }
}

void replaceFile(const QString &from, const QString &to)
{
    const QString source = existingFile(from), target = fileTarget(to);
    if (std::rename(QFile::encodeName(source).constData(), QFile::encodeName(target).constData()) != 0) {
        failWithSystem(errno, target);
    }
}

} // namespace base
