// Locks of an open file description (F_OFD_SETLK), tried without waiting.
#include "base/FileLock.h"

#include "base/FileReplacement.h"

#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace base {

bool FileLock::tryTake(const QString &path)
{
    if (held()) return true;
    const int descriptor = ::open(QFile::encodeName(path).constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (descriptor < 0) failWithSystemError(errno, path);
    struct flock whole {};
    whole.l_type = F_WRLCK;
    whole.l_whence = SEEK_SET;
    if (::fcntl(descriptor, F_OFD_SETLK, &whole) != 0) {
        const int error = errno;
        ::close(descriptor);
        if (error == EAGAIN || error == EACCES) return false;
        failWithSystemError(error, path);
    }
    descriptor_ = descriptor;
    return true;
}

void FileLock::release()
{
    if (!held()) return;
    // Closing the description lets the lock go whatever the close reports.
    ::close(descriptor_);
    descriptor_ = -1;
}

} // namespace base
