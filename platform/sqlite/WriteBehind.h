// A database file whose writes are made by a thread of its own.
//
// A long transaction outgrows SQLite's page cache, and SQLite then writes pages out from inside
// whichever statement needs the room: a call into the file system that a disk busy elsewhere can
// hold for tens of milliseconds, on the thread that keeps a window turning. Through this VFS the
// main file of a connection that asks for it has its writes copied and queued, and the file's
// writer thread makes them in their order; the file's reads find the queued pages first, so the
// connection always reads what it wrote.
//
// What does not change is that a failed write is never lost:
// - the writer's first failure is the file's from then on: every later read, write, truncate or
//   sync of the file returns it, and nothing more is written to it;
// - the journal that can undo a transaction is only let go of (its header rewritten, the file
//   truncated or deleted) once the queued writes are made and none failed, so a failure after
//   SQLite's last write of a commit fails the commit and leaves the journal to undo it, as a
//   failed direct write would;
// - another connection finds the writes made: the queue is emptied before a lock is given up;
// - a close cannot report (SQLite does not look at it), so the owner asks for the outcome before
//   it closes (flush).
// Every other file of the connection (the journal, temporary files, an attached copy) is the
// default VFS's own, written directly.
#pragma once

namespace sqlite::writebehind {

// The VFS's name for sqlite3_open_v2, registered on first use over SQLite's default VFS (never
// as the default itself).
const char *vfs();

// sqlite3_file_control operations on the main database of a connection opened through vfs().
// Hands the file's later writes to its writer thread (argument unused).
inline constexpr int kEnable = 0x51520001;
// Waits until every queued write is made; the argument, an int[2], receives the result code and
// errno of the first that failed (SQLITE_OK and 0 when none did).
inline constexpr int kFlush = 0x51520002;

} // namespace sqlite::writebehind
