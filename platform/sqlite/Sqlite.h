// The one thin layer over the SQLite C interface that the database layer and the workbook file
// stand on. Connections and statements are move-only and finalise themselves; every prepare,
// bind, step and exec result is checked, and a failure raises sqlite::Error with SQLite's
// extended result code. The error's text is SQLite's own (English): callers turn the code into
// their own words.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringView>
#include <exception>
#include <string>

struct sqlite3;
struct sqlite3_stmt;

namespace sqlite {

class Error : public std::exception {
public:
    Error(int code, QString message, int systemErrno = 0);
    int code() const { return code_; }                // extended result code
    int primary() const { return code_ & 0xff; }      // its primary code
    int systemErrno() const { return errno_; }        // the system's errno behind an I/O error, or 0
    const QString &message() const { return message_; }
    const char *what() const noexcept override { return utf8_.c_str(); }

    bool busy() const;                                // another connection holds the file (BUSY, LOCKED)
    bool diskFull() const;                            // FULL, or an I/O error from a full disk or quota

private:
    int code_;
    int errno_;
    QString message_;
    std::string utf8_;
};

class Statement;

// How a connection's writes reach its main file.
enum class Writes {
    Direct, // from inside the statement that makes them
    // By a thread of the file's own (sqlite/WriteBehind.h), the statement going on meanwhile; a
    // write's failure then comes from a later call, and at the latest from flushWrites.
    Behind,
};

class Connection {
public:
    Connection() = default;
    // flags as sqlite3_open_v2 takes them; extended result codes are always on. The connection
    // is for one thread at a time unless flags ask for SQLITE_OPEN_FULLMUTEX.
    Connection(const QString &path, int flags, Writes writes = Writes::Direct);
    Connection(Connection &&other) noexcept;
    Connection &operator=(Connection &&other) noexcept;
    Connection(const Connection &) = delete;
    Connection &operator=(const Connection &) = delete;
    ~Connection();

    bool isOpen() const { return db_ != nullptr; }
    sqlite3 *handle() const { return db_; }

    void exec(const char *sql);
    void exec(const QString &sql);
    // persistent: the statement is kept for many uses (SQLite places it accordingly).
    Statement prepare(const QString &sql, bool persistent = false);
    Statement prepare(const char *sql, bool persistent = false);

    void setBusyTimeout(int milliseconds);
    bool readOnly() const;                            // the main database was opened read-only
    qint64 lastInsertRowid() const;
    int changes() const;

    // The error of the last failed call on this connection, with code as the call returned it.
    [[noreturn]] void fail(int code) const;

    // Waits until every write handed to the file's writer is made; raises the first that failed.
    // Nothing to do for direct writes.
    void flushWrites();

    // Closes the connection; raises when SQLite refuses (an unfinalised statement). Closing a
    // closed connection does nothing.
    void close();

private:
    sqlite3 *db_ = nullptr;
};

class Statement {
public:
    Statement() = default;
    Statement(Statement &&other) noexcept;
    Statement &operator=(Statement &&other) noexcept;
    Statement(const Statement &) = delete;
    Statement &operator=(const Statement &) = delete;
    ~Statement();

    bool isValid() const { return st_ != nullptr; }
    sqlite3_stmt *handle() const { return st_; }

    // Positions are 1-based, as SQLite numbers parameters.
    Statement &bind(int pos, qint64 v);
    Statement &bind(int pos, int v) { return bind(pos, qint64(v)); }
    Statement &bind(int pos, double v);
    Statement &bind(int pos, const QString &v);
    Statement &bindUtf8(int pos, const QByteArray &utf8);
    // The text as UTF-8, as bind(pos, QString) stores it, without a converted copy of its own
    // for the short plain-ASCII texts that most values are.
    Statement &bindText(int pos, QStringView v);
    Statement &bindBlob(int pos, const QByteArray &bytes);
    Statement &bindNull(int pos);
    int parameterCount() const;

    // One step: true on a row, false when done; raises on failure (the statement is reset).
    bool step();
    // Steps a statement that returns no row, then resets it and clears its bindings.
    void run();
    void reset();
    void clearBindings();

    int columnType(int col) const;                    // SQLITE_INTEGER, SQLITE_FLOAT, ...
    qint64 columnInt64(int col) const;
    double columnDouble(int col) const;
    QString columnText(int col) const;
    const char *columnUtf8(int col) const;            // valid until the next step or reset
    int columnBytes(int col) const;
    QByteArray columnBlob(int col) const;

private:
    friend class Connection;
    Statement(sqlite3 *db, sqlite3_stmt *st) : db_(db), st_(st) {}
    Statement &check(int rc);
    sqlite3 *db_ = nullptr;
    sqlite3_stmt *st_ = nullptr;
};

// A transaction that rolls back unless committed. kind: "BEGIN", "BEGIN IMMEDIATE", "BEGIN EXCLUSIVE".
class Transaction {
public:
    explicit Transaction(Connection &db, const char *kind = "BEGIN");
    Transaction(const Transaction &) = delete;
    Transaction &operator=(const Transaction &) = delete;
    ~Transaction();
    void commit();

private:
    Connection &db_;
    bool open_ = true;
};

} // namespace sqlite
