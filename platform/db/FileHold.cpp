// How a connection holds its SQLite file against other connections, in this process and others.
//
// SQLite's own locks are POSIX record locks, which belong to the process and vanish as soon as
// the process closes any descriptor of the file, whoever opened it. So each file this process
// has open gets one descriptor of ours, kept for as long as any connection uses the file and
// registered with the file services (which then read the file through it), and on that
// descriptor an open-file-description lock on a byte SQLite never locks: a write lock for the
// one exclusive connection, a read lock while connections share the file. Such a lock belongs to
// the descriptor, so closing other descriptors of the file cannot take it away, and every open
// through this layer, in any process, meets it.
#include "db/Internal.h"

#include "base/Files.h"

#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <map>
#include <mutex>
#include <sys/stat.h>
#include <unistd.h>

namespace dao::detail {

namespace {

// Past the bytes SQLite locks (its pending, reserved and 510 shared bytes from 1 GiB).
constexpr off_t kGuardByte = 0x40000000 + 512;

using Key = std::pair<dev_t, ino_t>;

struct HeldFile {
    Key key;
    int fd = -1;
    bool exclusive = false;
    ~HeldFile();
};

std::recursive_mutex &mutex()
{
    static std::recursive_mutex m;
    return m;
}

std::map<Key, std::weak_ptr<HeldFile>> &files()
{
    static std::map<Key, std::weak_ptr<HeldFile>> m;
    return m;
}

HeldFile::~HeldFile()
{
    {
        std::lock_guard lock(mutex());
        auto it = files().find(key);
        if (it != files().end() && it->second.expired()) files().erase(it);
    }
    base::unregisterHeldFile(fd);
    ::close(fd); // the last connection to the file is gone: no lock of ours is left to drop
}

// Takes the guard lock; false when another open file description holds a conflicting one.
bool lockGuard(int fd, bool write)
{
    struct flock fl = {};
    fl.l_type = write ? F_WRLCK : F_RDLCK;
    fl.l_whence = SEEK_SET;
    fl.l_start = kGuardByte;
    fl.l_len = 1;
    if (::fcntl(fd, F_OFD_SETLK, &fl) == 0) return true;
    // A file system without such locks keeps only SQLite's own: not a reason to refuse the file.
    return errno != EAGAIN && errno != EACCES;
}

} // namespace

struct FileHold {
    std::shared_ptr<HeldFile> file;
};

std::shared_ptr<FileHold> holdFile(const QString &path, OpenMode mode, bool create)
{
    const QByteArray native = QFile::encodeName(path);
    const bool exclusive = mode == OpenMode::Exclusive;
    std::lock_guard lock(mutex());
    struct stat st;
    if (!create && ::stat(native.constData(), &st) == 0) {
        auto it = files().find({st.st_dev, st.st_ino});
        if (it != files().end()) {
            if (auto held = it->second.lock()) {
                // Another connection of this process has the file: only sharing goes along with it.
                if (exclusive || held->exclusive) throw Error::make(ErrCannotOpenFile, path);
                return std::make_shared<FileHold>(FileHold{held});
            }
        }
    }
    int flags = O_CLOEXEC | (exclusive || create ? O_RDWR : O_RDONLY);
    if (create) flags |= O_CREAT | O_EXCL;
    const int fd = ::open(native.constData(), flags, 0644);
    if (fd < 0) {
        if (errno == EEXIST) throw Error::make(ErrDatabaseExists, path);
        if (errno == ENOENT) throw Error::make(ErrFileNotFound, path);
        throw Error::make(ErrCannotOpenFile, path);
    }
    if (!lockGuard(fd, exclusive) || ::fstat(fd, &st) != 0) {
        ::close(fd); // no connection of ours uses this file: nothing of ours is lost
        if (create) ::unlink(native.constData());
        throw Error::make(ErrCannotOpenFile, path);
    }
    auto held = std::make_shared<HeldFile>();
    held->key = {st.st_dev, st.st_ino};
    held->fd = fd;
    held->exclusive = exclusive;
    files()[held->key] = held;
    base::registerHeldFile(fd);
    return std::make_shared<FileHold>(FileHold{held});
}

} // namespace dao::detail
