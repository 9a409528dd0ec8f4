// A file written whole beside its target and renamed into place, every step checked.
#include "base/FileReplacement.h"

#include "base/Errors.h"
#include "base/Files.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace base {

int errorNumberOfSystemError(int error)
{
    switch (error) {
    case ENOENT: case ENOTDIR: return PathNotFound;
    case EACCES: case EPERM: case EROFS: case EBUSY: case ETXTBSY: return PermissionDenied;
    case ENOSPC: case EDQUOT: case EFBIG: return DiskFull;
    case EIO: return DeviceIO;
    default: return PathFileAccess;
    }
}

RuntimeError systemError(int error, const QString &detail, const QString &path)
{
    const int number = errorNumberOfSystemError(error);
    return RuntimeError(number, error == EROFS ? readOnlyDescription() : errorDescription(number), detail, path);
}

void failWithSystemError(int error, const QString &path)
{
    throw systemError(error, path + QStringLiteral(" (") + QString::fromLocal8Bit(std::strerror(error)) + u')');
}

namespace {

// The real file behind a chain of links; a path that is no link is itself. A link that points
// nowhere yet gives the file it names, which the write then creates.
QString realTarget(const QString &path)
{
    QString at = path;
    for (int hops = 0; hops < 40; ++hops) {
        const QFileInfo info(at);
        if (!info.isSymLink()) return at;
        at = info.symLinkTarget();
        if (at.isEmpty()) break;
    }
    throw RuntimeError(PathFileAccess, path + QStringLiteral(" (ligação simbólica sem fim)"));
}

QByteArray encoded(const QString &path) { return QFile::encodeName(path); }

// Syncs what was written to a descriptor onto the disk, retried when a signal cuts it short.
void syncOrFail(int descriptor, const QString &path)
{
    while (::fsync(descriptor) != 0) {
        const int error = errno;
        if (error != EINTR) failWithSystemError(error, path);
    }
}

} // namespace

FileReplacement::FileReplacement(const QString &path)
{
    const QString resolved = realTarget(path);
    if (QFileInfo(resolved).isDir())
        throw RuntimeError(PathFileAccess, resolved + QStringLiteral(" (é uma pasta)"));
    const QFileInfo info(resolved);
    if (!QFileInfo(info.absolutePath()).isDir()) throw RuntimeError(PathNotFound, resolved);
    target_ = info.absoluteFilePath();
    QByteArray pattern = encoded(info.absolutePath() + QStringLiteral("/.") + info.fileName() + QStringLiteral(".XXXXXX"));
    descriptor_ = ::mkostemp(pattern.data(), O_CLOEXEC);
    if (descriptor_ < 0) failWithSystemError(errno, target_);
    temporary_ = QFile::decodeName(pattern);
}

FileReplacement::~FileReplacement()
{
    if (descriptor_ >= 0) ::close(descriptor_);
    if (!committed_) ::unlink(encoded(temporary_).constData());
}

void FileReplacement::write(const char *data, qint64 size)
{
    while (size > 0) {
        const ssize_t n = ::write(descriptor_, data, size_t(size));
        if (n < 0) {
            const int error = errno;
            if (error == EINTR) continue;
            failWithSystemError(error, target_);
        }
        if (n == 0) failWithSystemError(ENOSPC, target_);
        data += n;
        size -= n;
    }
}

void FileReplacement::closeDescriptor()
{
    const int descriptor = descriptor_;
    descriptor_ = -1;
    // A close that fails may be the first to say that the data never reached the disk.
    if (::close(descriptor) != 0) failWithSystemError(errno, target_);
}

void FileReplacement::commit()
{
    const QByteArray temporary = encoded(temporary_), target = encoded(target_);
    // Another writer may have put the content in by name, through a descriptor of its own: the
    // sync goes through a fresh one on the same file, which syncs everything written to it.
    syncOrFail(descriptor_, target_);
    closeDescriptor();
    {
        const int again = ::open(temporary.constData(), O_RDONLY | O_CLOEXEC);
        if (again < 0) failWithSystemError(errno, target_);
        descriptor_ = again;
        syncOrFail(descriptor_, target_);
        closeDescriptor();
    }
    // The new file takes the old one's permissions (a fresh temporary file is private).
    struct stat st;
    const mode_t mode = ::stat(target.constData(), &st) == 0 ? (st.st_mode & 07777) : 0644;
    if (::chmod(temporary.constData(), mode) != 0) failWithSystemError(errno, target_);
    if (::rename(temporary.constData(), target.constData()) != 0) failWithSystemError(errno, target_);
    committed_ = true;
    // From the rename on the new content is the file: a folder that cannot be synced now cannot
    // undo it, and saying the write failed would be untrue. The name is then as safe as any the
    // system writes without a sync.
    try {
        syncFolder(QFileInfo(target_).absolutePath());
    } catch (const RuntimeError &) {
    }
}

} // namespace base
