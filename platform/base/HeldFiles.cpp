// The descriptors this process keeps on files it holds locks on, by device and inode, so the
// same file reached through another name is found too.
#include "base/Files.h"

#include <QFile>

#include <map>
#include <mutex>
#include <sys/stat.h>

namespace base {

namespace {

using Key = std::pair<dev_t, ino_t>;

std::mutex &guard()
{
    static std::mutex m;
    return m;
}

std::map<Key, int> &held()
{
    static std::map<Key, int> m;
    return m;
}

} // namespace

void registerHeldFile(int descriptor)
{
    struct stat st;
    if (::fstat(descriptor, &st) != 0) return;
    std::lock_guard lock(guard());
    held()[{st.st_dev, st.st_ino}] = descriptor;
}

void unregisterHeldFile(int descriptor)
{
    std::lock_guard lock(guard());
    for (auto it = held().begin(); it != held().end(); ++it) {
        if (it->second == descriptor) {
            held().erase(it);
            return;
        }
    }
}

int heldDescriptor(const QString &path)
{
    struct stat st;
    if (::stat(QFile::encodeName(path).constData(), &st) != 0) return -1;
    std::lock_guard lock(guard());
    auto it = held().find({st.st_dev, st.st_ino});
    return it == held().end() ? -1 : it->second;
}

} // namespace base
