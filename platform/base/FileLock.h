// A lock that one program instance takes on a file to keep every other instance (of this or
// another process) out of a whole task. The lock stands on an open file description, so it is
// not lost when this process opens and closes the same file elsewhere, and it goes when the
// holder ends, however it ends. The lock file itself stays (removing it would race with the next
// holder).
#pragma once

#include <QString>

namespace base {

class FileLock {
public:
    FileLock() = default;
    ~FileLock() { release(); }
    FileLock(const FileLock &) = delete;
    FileLock &operator=(const FileLock &) = delete;

    // Takes the lock on path, creating the file when it does not exist: true when taken, false
    // when someone else holds it. A file that cannot be created or locked throws RuntimeError.
    bool tryTake(const QString &path);
    void release();
    bool held() const { return descriptor_ >= 0; }

private:
    int descriptor_ = -1;
};

} // namespace base
