// The one way the programs write a file the user keeps: the new content goes to a temporary file
// beside the target, every write, the sync and the close of it are checked, and only then does
// it take the target's place by one rename, after which the folder is synced so the new name
// survives a power cut. A target that is a symbolic link is written through: its real file gets
// the new content and the link stays a link. A failure at any point leaves the target as it was
// and throws RuntimeError (61 "Disco cheio" for a full disk, 57 for an I/O error of the device).
//
// Writers that only take a file name (SQLite, libxlsxwriter) write the temporary file by its
// path and hand it back with commit(); the rest write through write().
#pragma once

#include "base/Errors.h"

#include <QByteArray>
#include <QString>

namespace base {

class FileReplacement {
public:
    // Prepares the replacement of path (as given: the file services resolve theirs first, Paths.h):
    // the target's real file is found (links followed), its
    // folder must exist (76 otherwise), a folder is refused (75), and the empty temporary file is
    // created beside it.
    explicit FileReplacement(const QString &path);
    // Without a commit, the temporary file goes and the target stays as it was.
    ~FileReplacement();
    FileReplacement(const FileReplacement &) = delete;
    FileReplacement &operator=(const FileReplacement &) = delete;

    // The file actually replaced (the real file behind a link).
    const QString &target() const { return target_; }
    // The temporary file, for a writer that opens it by name.
    const QString &temporaryPath() const { return temporary_; }

    // Appends bytes to the temporary file; a short or failed write throws.
    void write(const char *data, qint64 size);
    void write(const QByteArray &bytes) { write(bytes.constData(), bytes.size()); }

    // Syncs and closes the temporary file (also what another writer put in it by name), gives it
    // the target's permissions, renames it over the target and syncs the folder. The rename is
    // the moment the new content becomes the file: a failure before it throws and leaves the
    // target as it was; the folder's sync after it is tried, and its failure cannot undo it.
    void commit();

private:
    void closeDescriptor();

    QString target_;
    QString temporary_;
    int descriptor_ = -1;
    bool committed_ = false;
};

// The runtime's error number for a system error (errno): 61 for a full disk or quota, 57 for an
// I/O error, 70 for a refusal, 76 for a missing folder, 75 otherwise.
int errorNumberOfSystemError(int error);

// The RuntimeError of a system error (errno) with its number; a read-only file system (EROFS) is
// told apart from a permission refused (EACCES) by its words, readOnlyDescription().
RuntimeError systemError(int error, const QString &detail, const QString &path = {});

// Throws the RuntimeError of a failed system call (errno given) on path.
[[noreturn]] void failWithSystemError(int error, const QString &path);

} // namespace base
