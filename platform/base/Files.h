// File-system services of the programs, on resolved paths (Paths.h). A failure throws
// RuntimeError with the runtime's error number (53 file not found, 57 device I/O error, 58 file
// exists, 61 disk full, 70 permission denied, 75 path/file access error, 76 path not found) and the path
// and the system's reason as detail; nothing fails silently.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace base {

bool exists(const QString &path);        // a file or a folder
bool fileExists(const QString &path);
bool folderExists(const QString &path);

// Creates the folder and any missing parent; a folder that exists already is no error.
void createFolder(const QString &path);

// Copies a file over the target (replacing it), through FileReplacement: a failed copy leaves
// the target as it was.
void copyFile(const QString &from, const QString &to);

// The whole content of a file.
QByteArray readFile(const QString &path);

// Writes the whole content through FileReplacement (a temporary file beside the target, synced
// and renamed into place; a link written through): a failed write leaves the file as it was.
void writeFile(const QString &path, const QByteArray &bytes);

// Files this process holds locks on (a database opened exclusively, or shared). POSIX drops
// every lock a process holds on a file as soon as any descriptor of that file is closed, so the
// holder registers the one descriptor it keeps, and copyFile and readFile read a held file
// through it instead of opening (and closing) one of their own.
void registerHeldFile(int descriptor);
void unregisterHeldFile(int descriptor);
// The descriptor this process keeps on the file, or -1.
int heldDescriptor(const QString &path);

// Forces what was written to a file onto the disk (fsync), so a power cut cannot lose it; a file
// this process holds locks on is synced through its held descriptor.
void syncFile(const QString &path);
// Forces a folder's entries onto the disk: the names created, renamed or removed in it survive
// a power cut. A rename is durable once both its folders are synced.
void syncFolder(const QString &path);

// Syncs each file, then each folder holding one of them, once: files written or renamed into
// their folders are durable afterwards, content and names.
void syncFilesAndFolders(const QStringList &files);

// Deletes a file (not a folder).
void deleteFile(const QString &path);

// Gives a file a new name; the new name must not exist yet (58 otherwise).
void renameFile(const QString &from, const QString &to);

// Gives an existing file a second name (a hard link: the same content, no copy); the new name
// must not exist yet.
void linkFile(const QString &from, const QString &to);

// Puts a file in the place of another in one step: the target, when it exists, is replaced
// and never left missing or half-written.
void replaceFile(const QString &from, const QString &to);

} // namespace base
