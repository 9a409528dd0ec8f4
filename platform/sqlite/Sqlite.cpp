// The SQLite helper: ownership and result checks, nothing more.
#include "sqlite/Sqlite.h"
#include "sqlite/WriteBehind.h"

#include <sqlite3.h>

#include <cerrno>
#include <utility>

namespace sqlite {

namespace {

Error errorOf(sqlite3 *db, int code)
{
    // The connection's own text is only about this code when the connection recorded it.
    QString text;
    int sysErrno = 0;
    if (db && sqlite3_extended_errcode(db) == code) {
        text = QString::fromUtf8(sqlite3_errmsg(db));
        sysErrno = sqlite3_system_errno(db);
    } else {
        text = QString::fromUtf8(sqlite3_errstr(code));
    }
    return Error(code, text, sysErrno);
}

// The library's memory statistics take a process-wide lock at every allocation, and nothing here
// reads them. The setting only takes before the library starts, so the first open makes it.
void configureOnce()
{
    static const bool configured = [] {
        sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0); // refused when the library runs already: harmless
        return true;
    }();
    (void)configured;
}

} // namespace

Error::Error(int code, QString message, int systemErrno)
    : code_(code), errno_(systemErrno), message_(std::move(message)), utf8_(message_.toUtf8().toStdString())
{
}

bool Error::busy() const { return primary() == SQLITE_BUSY || primary() == SQLITE_LOCKED; }

bool Error::diskFull() const
{
    if (primary() == SQLITE_FULL) return true;
    return primary() == SQLITE_IOERR && (errno_ == ENOSPC || errno_ == EDQUOT || errno_ == EFBIG);
}

// ---- Connection ----

Connection::Connection(const QString &path, int flags, Writes writes)
{
    configureOnce();
    // Each connection is used by one thread at a time, so it needs no lock of its own around
    // every call (the lock is most of the cost of reading a value); a caller may still ask for it.
    if (!(flags & SQLITE_OPEN_FULLMUTEX)) flags |= SQLITE_OPEN_NOMUTEX;
    const char *vfs = writes == Writes::Behind ? writebehind::vfs() : nullptr;
    const int rc = sqlite3_open_v2(path.toUtf8().constData(), &db_, flags, vfs);
    if (db_) sqlite3_extended_result_codes(db_, 1);
    if (rc != SQLITE_OK) {
        Error e = db_ ? errorOf(db_, sqlite3_extended_errcode(db_)) : Error(rc, QString::fromUtf8(sqlite3_errstr(rc)));
        sqlite3_close_v2(db_);
        db_ = nullptr;
        throw e;
    }
    // Before the first statement: every write of the file goes the same way.
    if (vfs) sqlite3_file_control(db_, "main", writebehind::kEnable, nullptr);
}

Connection::Connection(Connection &&other) noexcept : db_(std::exchange(other.db_, nullptr)) {}

Connection &Connection::operator=(Connection &&other) noexcept
{
    if (this != &other) {
        sqlite3_close_v2(db_);
        db_ = std::exchange(other.db_, nullptr);
    }
    return *this;
}

Connection::~Connection() { sqlite3_close_v2(db_); }

void Connection::fail(int code) const { throw errorOf(db_, code); }

void Connection::exec(const char *sql)
{
    const int rc = sqlite3_exec(db_, sql, nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) fail(sqlite3_extended_errcode(db_));
}

void Connection::exec(const QString &sql) { exec(sql.toUtf8().constData()); }

Statement Connection::prepare(const char *sql, bool persistent)
{
    sqlite3_stmt *st = nullptr;
    const int rc = sqlite3_prepare_v3(db_, sql, -1, persistent ? SQLITE_PREPARE_PERSISTENT : 0, &st, nullptr);
    if (rc != SQLITE_OK) {
        sqlite3_finalize(st);
        fail(sqlite3_extended_errcode(db_));
    }
    return Statement(db_, st);
}

Statement Connection::prepare(const QString &sql, bool persistent) { return prepare(sql.toUtf8().constData(), persistent); }

void Connection::setBusyTimeout(int milliseconds)
{
    const int rc = sqlite3_busy_timeout(db_, milliseconds);
    if (rc != SQLITE_OK) fail(rc);
}

bool Connection::readOnly() const { return sqlite3_db_readonly(db_, "main") == 1; }
qint64 Connection::lastInsertRowid() const { return sqlite3_last_insert_rowid(db_); }
int Connection::changes() const { return sqlite3_changes(db_); }

void Connection::flushWrites()
{
    int outcome[2] = {SQLITE_OK, 0};
    if (!db_ || sqlite3_file_control(db_, "main", writebehind::kFlush, outcome) != SQLITE_OK) return;
    if (outcome[0] != SQLITE_OK) throw Error(outcome[0], QString::fromUtf8(sqlite3_errstr(outcome[0])), outcome[1]);
}

void Connection::close()
{
    if (!db_) return;
    const int rc = sqlite3_close(db_);
    if (rc != SQLITE_OK) {
        Error e = errorOf(db_, rc);
        sqlite3_close_v2(db_); // hands the connection to SQLite to end when its statements go
        db_ = nullptr;
        throw e;
    }
    db_ = nullptr;
}

// ---- Statement ----

Statement::Statement(Statement &&other) noexcept
    : db_(std::exchange(other.db_, nullptr)), st_(std::exchange(other.st_, nullptr))
{
}

Statement &Statement::operator=(Statement &&other) noexcept
{
    if (this != &other) {
        sqlite3_finalize(st_);
        db_ = std::exchange(other.db_, nullptr);
        st_ = std::exchange(other.st_, nullptr);
    }
    return *this;
}

Statement::~Statement() { sqlite3_finalize(st_); }

Statement &Statement::check(int rc)
{
    if (rc != SQLITE_OK) throw errorOf(db_, rc);
    return *this;
}

Statement &Statement::bind(int pos, qint64 v) { return check(sqlite3_bind_int64(st_, pos, v)); }
Statement &Statement::bind(int pos, double v) { return check(sqlite3_bind_double(st_, pos, v)); }

Statement &Statement::bind(int pos, const QString &v)
{
    return check(sqlite3_bind_text16(st_, pos, v.utf16(), int(v.size() * 2), SQLITE_TRANSIENT));
}

Statement &Statement::bindUtf8(int pos, const QByteArray &utf8)
{
    return check(sqlite3_bind_text(st_, pos, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT));
}

Statement &Statement::bindText(int pos, QStringView v)
{
    constexpr qsizetype curto = 256;
    if (v.size() <= curto) {
        char ascii[curto];
        qsizetype i = 0;
        for (; i < v.size() && v[i].unicode() < 0x80; ++i) ascii[i] = char(v[i].unicode());
        if (i == v.size()) return check(sqlite3_bind_text(st_, pos, ascii, int(i), SQLITE_TRANSIENT));
    }
    return bindUtf8(pos, v.toUtf8());
}

Statement &Statement::bindBlob(int pos, const QByteArray &bytes)
{
    // A zero-length blob is still a blob, not Null.
    return check(sqlite3_bind_blob(st_, pos, bytes.isNull() ? "" : bytes.constData(), int(bytes.size()), SQLITE_TRANSIENT));
}

Statement &Statement::bindNull(int pos) { return check(sqlite3_bind_null(st_, pos)); }
int Statement::parameterCount() const { return sqlite3_bind_parameter_count(st_); }

bool Statement::step()
{
    const int rc = sqlite3_step(st_);
    if (rc == SQLITE_ROW) return true;
    if (rc == SQLITE_DONE) return false;
    // The step's own code: with the legacy interface off, rc is already the extended code.
    const Error e = errorOf(db_, rc);
    sqlite3_reset(st_);
    throw e;
}

void Statement::run()
{
    const bool row = step();
    sqlite3_reset(st_);
    sqlite3_clear_bindings(st_);
    if (row) throw Error(SQLITE_MISUSE, QStringLiteral("statement returned a row"));
}

void Statement::reset() { sqlite3_reset(st_); }
void Statement::clearBindings() { sqlite3_clear_bindings(st_); }

int Statement::columnType(int col) const { return sqlite3_column_type(st_, col); }
qint64 Statement::columnInt64(int col) const { return sqlite3_column_int64(st_, col); }
double Statement::columnDouble(int col) const { return sqlite3_column_double(st_, col); }

QString Statement::columnText(int col) const
{
    const char *p = reinterpret_cast<const char *>(sqlite3_column_text(st_, col));
    return QString::fromUtf8(p, sqlite3_column_bytes(st_, col));
}

const char *Statement::columnUtf8(int col) const { return reinterpret_cast<const char *>(sqlite3_column_text(st_, col)); }
int Statement::columnBytes(int col) const { return sqlite3_column_bytes(st_, col); }

QByteArray Statement::columnBlob(int col) const
{
    const char *p = static_cast<const char *>(sqlite3_column_blob(st_, col));
    return QByteArray(p, sqlite3_column_bytes(st_, col));
}

// ---- Transaction ----

Transaction::Transaction(Connection &db, const char *kind) : db_(db) { db_.exec(kind); }

Transaction::~Transaction()
{
    if (open_ && db_.isOpen()) sqlite3_exec(db_.handle(), "ROLLBACK", nullptr, nullptr, nullptr);
}

void Transaction::commit()
{
    open_ = false;
    try {
        db_.exec("COMMIT");
    } catch (...) {
        sqlite3_exec(db_.handle(), "ROLLBACK", nullptr, nullptr, nullptr);
        throw;
    }
}

} // namespace sqlite
