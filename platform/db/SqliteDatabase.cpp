// SQLite files as DAO databases. Every value goes through a bound parameter and every name
// through a quoted identifier. A recordset walks its index with keyed SELECTs whose statement
// stays open while MoveNext steps it, so a walk costs one positioning and then plain steps;
// any write to the table retires the open statement and the next move repositions by key.
#include "db/Internal.h"

#include <QDir>
#include <sqlite3.h>

#include <map>

namespace dao::detail {

namespace {

QString quoted(const QString &name)
{
    QString q = name;
    q.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + q + QLatin1Char('"');
}

QString sqlLiteral(const Variant &v)
{
    switch (v.kind()) {
    case Variant::Kind::Null: return QStringLiteral("NULL");
    case Variant::Kind::Text: {
        QString s = v.toString();
        s.replace(QLatin1Char('\''), QLatin1String("''"));
        return QLatin1Char('\'') + s + QLatin1Char('\'');
    }
    case Variant::Kind::Binary: return QStringLiteral("X'%1'").arg(QString::fromLatin1(v.toBytes().toHex()));
    case Variant::Kind::Boolean: return v.toBool() ? QStringLiteral("1") : QStringLiteral("0");
    case Variant::Kind::Byte:
    case Variant::Kind::Integer:
    case Variant::Kind::Long: return QString::number(v.toInt64());
    default: return QString::number(v.toDouble(), 'g', 17);
    }
}

Error sqliteError(int rc, sqlite3 *db, const QString &path = QString())
{
    const int primary = rc & 0xff;
    switch (rc) {
    case SQLITE_CONSTRAINT_PRIMARYKEY:
    case SQLITE_CONSTRAINT_UNIQUE: return Error::make(ErrDuplicateKey);
    case SQLITE_CONSTRAINT_NOTNULL: return Error::make(ErrRequiredField, QString());
    default: break;
    }
    switch (primary) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
    case SQLITE_PERM:
    case SQLITE_CANTOPEN: return Error::make(ErrCannotOpenFile, path);
    case SQLITE_READONLY: return Error::make(ErrReadOnly);
    case SQLITE_FULL: return Error::make(ErrDiskFull);
    case SQLITE_NOTADB: return Error::make(ErrUnrecognizedFormat, path);
    case SQLITE_CORRUPT: return Error::make(ErrDatabaseDamaged, path);
    default: break;
    }
    const QString detail = db ? QString::fromUtf8(sqlite3_errmsg(db)) : QString::fromUtf8(sqlite3_errstr(rc));
    return Error(ErrDatabaseDamaged, standardDescription(ErrDatabaseDamaged).arg(path) + QStringLiteral(" (") + detail + QLatin1Char(')'));
}

class Statement {
public:
    Statement() = default;
    Statement(sqlite3 *db, const QString &sql)
    {
        const QByteArray utf8 = sql.toUtf8();
        int rc = sqlite3_prepare_v3(db, utf8.constData(), int(utf8.size()), SQLITE_PREPARE_PERSISTENT, &stmt_, nullptr);
        if (rc != SQLITE_OK) throw sqliteError(rc, db);
    }
    Statement(const Statement &) = delete;
    Statement &operator=(const Statement &) = delete;
    ~Statement() { sqlite3_finalize(stmt_); }
    sqlite3_stmt *get() const { return stmt_; }

private:
    sqlite3_stmt *stmt_ = nullptr;
};

void bindValue(sqlite3_stmt *st, int pos, const Variant &v)
{
    switch (v.kind()) {
    case Variant::Kind::Null: sqlite3_bind_null(st, pos); break;
    case Variant::Kind::Boolean: sqlite3_bind_int(st, pos, v.toBool() ? 1 : 0); break;
    case Variant::Kind::Byte:
    case Variant::Kind::Integer:
    case Variant::Kind::Long: sqlite3_bind_int64(st, pos, v.toInt64()); break;
    case Variant::Kind::Text: {
        const QByteArray utf8 = v.toString().toUtf8();
        sqlite3_bind_text(st, pos, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
        break;
    }
    case Variant::Kind::Binary: {
        const QByteArray b = v.toBytes();
        sqlite3_bind_blob(st, pos, b.constData(), int(b.size()), SQLITE_TRANSIENT);
        break;
    }
    default: sqlite3_bind_double(st, pos, v.toDouble()); break;
    }
}

// A stored value read back as the field's type. Values some other tool stored in another
// storage class are converted the way an assignment would be, or handed over unchanged.
Variant readValue(sqlite3_stmt *st, int col, const FieldDef &f)
{
    const int t = sqlite3_column_type(st, col);
    if (t == SQLITE_NULL) return Variant();
    switch (f.type) {
    case DataType::Text:
    case DataType::Memo: {
        const char *p = reinterpret_cast<const char *>(sqlite3_column_text(st, col));
        return Variant(QString::fromUtf8(p, sqlite3_column_bytes(st, col)));
    }
    case DataType::Binary:
    case DataType::LongBinary: {
        const char *p = static_cast<const char *>(sqlite3_column_blob(st, col));
        return Variant(QByteArray(p, sqlite3_column_bytes(st, col)));
    }
    default: break;
    }
    if (t == SQLITE_TEXT || t == SQLITE_BLOB) {
        const char *p = reinterpret_cast<const char *>(sqlite3_column_text(st, col));
        Variant text(QString::fromUtf8(p, sqlite3_column_bytes(st, col)));
        try {
            FieldDef loose = f;
            loose.required = false;
            return convertForField(loose, text);
        } catch (const Error &) {
            return text;
        }
    }
    switch (f.type) {
    case DataType::Boolean: return Variant(sqlite3_column_int64(st, col) != 0);
    case DataType::Byte: return Variant::byte(quint8(sqlite3_column_int64(st, col)));
    case DataType::Integer: return Variant(short(sqlite3_column_int64(st, col)));
    case DataType::Long:
        if (t == SQLITE_FLOAT) return Variant(int(std::nearbyint(sqlite3_column_double(st, col))));
        return Variant(int(sqlite3_column_int64(st, col)));
    case DataType::Currency: return Variant::currency(sqlite3_column_double(st, col));
    case DataType::Single: return Variant(float(sqlite3_column_double(st, col)));
    case DataType::Date: return Variant::date(sqlite3_column_double(st, col));
    default: return Variant(sqlite3_column_double(st, col));
    }
}

Variant parseDefault(const QString &literal, const FieldDef &f)
{
    QString s = literal.trimmed();
    while (s.startsWith(QLatin1Char('(')) && s.endsWith(QLatin1Char(')'))) s = s.mid(1, s.size() - 2).trimmed();
    if (s.isEmpty() || s.compare(QLatin1String("NULL"), Qt::CaseInsensitive) == 0) return Variant();
    Variant v;
    if (s.size() >= 2 && s.startsWith(QLatin1Char('\'')) && s.endsWith(QLatin1Char('\''))) {
        v = Variant(s.mid(1, s.size() - 2).replace(QLatin1String("''"), QLatin1String("'")));
    } else if (s.compare(QLatin1String("TRUE"), Qt::CaseInsensitive) == 0) {
        v = Variant(true);
    } else if (s.compare(QLatin1String("FALSE"), Qt::CaseInsensitive) == 0) {
        v = Variant(false);
    } else {
        bool ok = false;
        const double d = s.toDouble(&ok);
        if (!ok) return Variant(); // an expression: not a value a new row can be given here
        v = Variant(d);
    }
    try {
        FieldDef loose = f;
        loose.required = false;
        return convertForField(loose, v);
    } catch (const Error &) {
        return Variant();
    }
}

class SqliteDatabase;

class SqliteStore final : public Store {
public:
    SqliteStore(sqlite3 *db, std::shared_ptr<TableShared> table) : db_(db), t_(std::move(table))
    {
        QStringList cols;
        for (const FieldDef &f : t_->def.fields) cols << quoted(f.name);
        columns_ = cols.join(QLatin1Char(','));
        from_ = QStringLiteral(" FROM ") + quoted(t_->def.name);
        setOrder(nullptr);
    }
    ~SqliteStore() override { close(); }

    void setOrder(const IndexDef *index) override
    {
        retire();
        stmts_.clear();
        keys_.clear();
        if (index) keys_ = index->fields;
        QStringList asc, desc, names;
        for (int k : keys_) {
            names << quoted(t_->def.fields[size_t(k)].name);
            asc << names.last();
            desc << names.last() + QStringLiteral(" DESC");
        }
        keyNames_ = names;
        asc << QStringLiteral("rowid");
        desc << QStringLiteral("rowid DESC");
        orderAsc_ = QStringLiteral(" ORDER BY ") + asc.join(QLatin1Char(','));
        orderDesc_ = QStringLiteral(" ORDER BY ") + desc.join(QLatin1Char(','));
    }

    bool first(Row &out) override
    {
        return start(stmt(Kind::First, 0), true, out);
    }
    bool last(Row &out) override
    {
        return start(stmt(Kind::Last, 0), false, out);
    }
    bool next(const Row &from, Row &out) override
    {
        if (active_ && activeForward_ && activeGeneration_ == t_->generation && activeId_ == from.id)
            return step(out);
        sqlite3_stmt *st = stmt(Kind::AfterRow, 0);
        bindRowKey(st, from);
        return start(st, true, out);
    }
    bool prev(const Row &from, Row &out) override
    {
        if (active_ && !activeForward_ && activeGeneration_ == t_->generation && activeId_ == from.id)
            return step(out);
        sqlite3_stmt *st = stmt(Kind::BeforeRow, 0);
        bindRowKey(st, from);
        return start(st, false, out);
    }
    bool seek(SeekOp op, const std::vector<Variant> &keys, Row &out) override
    {
        const int n = int(keys.size());
        Kind kind = op == SeekOp::Gt ? Kind::Gt : op == SeekOp::Lt ? Kind::Lt : op == SeekOp::Le ? Kind::Le : Kind::Ge;
        sqlite3_stmt *st = stmt(kind, n);
        for (int i = 0; i < n; ++i) bindValue(st, i + 1, keys[size_t(i)]);
        const bool forward = kind == Kind::Gt || kind == Kind::Ge;
        if (!start(st, forward, out)) return false;
        if (op == SeekOp::Eq) {
            for (int i = 0; i < n; ++i)
                if (compareValues(out.values[size_t(keys_[size_t(i)])], keys[size_t(i)]) != 0) return false;
        }
        return true;
    }
    bool reload(Row &row) override
    {
        sqlite3_stmt *st = stmt(Kind::ById, 0);
        sqlite3_bind_int64(st, 1, row.id);
        const int rc = sqlite3_step(st);
        bool found = false;
        if (rc == SQLITE_ROW) {
            readRow(st, row);
            found = true;
        }
        sqlite3_reset(st);
        if (rc != SQLITE_ROW && rc != SQLITE_DONE) throw sqliteError(rc, db_);
        return found;
    }
    qint64 insert(const std::vector<Variant> &values) override
    {
        sqlite3_stmt *st = stmt(Kind::Insert, 0);
        for (size_t i = 0; i < values.size(); ++i) bindValue(st, int(i) + 1, values[i]);
        write(st);
        return sqlite3_last_insert_rowid(db_);
    }
    void update(qint64 id, const std::vector<Variant> &values) override
    {
        sqlite3_stmt *st = stmt(Kind::Update, 0);
        for (size_t i = 0; i < values.size(); ++i) bindValue(st, int(i) + 1, values[i]);
        sqlite3_bind_int64(st, int(values.size()) + 1, id);
        write(st);
        if (sqlite3_changes(db_) == 0) throw Error::make(ErrRecordDeleted);
    }
    void remove(qint64 id) override
    {
        sqlite3_stmt *st = stmt(Kind::Delete, 0);
        sqlite3_bind_int64(st, 1, id);
        write(st);
        if (sqlite3_changes(db_) == 0) throw Error::make(ErrRecordDeleted);
    }
    void close() override
    {
        retire();
        stmts_.clear();
    }

private:
    enum class Kind { First, Last, AfterRow, BeforeRow, Gt, Ge, Lt, Le, ById, Insert, Update, Delete };

    sqlite3_stmt *stmt(Kind kind, int n)
    {
        const int key = int(kind) * 64 + n;
        auto it = stmts_.find(key);
        if (it != stmts_.end()) {
            // A statement in use is started afresh before it is bound again.
            sqlite3_stmt *st = it->second->get();
            if (st == active_) retire();
            return st;
        }
        const QString select = QStringLiteral("SELECT rowid,") + columns_ + from_;
        auto tuple = [&](int count, bool withRowid) {
            QStringList parts = keyNames_.mid(0, count);
            if (withRowid) parts << QStringLiteral("rowid");
            return QStringLiteral("(") + parts.join(QLatin1Char(',')) + QStringLiteral(")") ;
        };
        auto marks = [](int count) {
            QStringList m;
            for (int i = 0; i < count; ++i) m << QStringLiteral("?");
            return QStringLiteral("(") + m.join(QLatin1Char(',')) + QStringLiteral(")");
        };
        QString sql;
        const int nk = int(keys_.size());
        switch (kind) {
        case Kind::First: sql = select + orderAsc_; break;
        case Kind::Last: sql = select + orderDesc_; break;
        case Kind::AfterRow: sql = select + QStringLiteral(" WHERE ") + tuple(nk, true) + QStringLiteral(">") + marks(nk + 1) + orderAsc_; break;
        case Kind::BeforeRow: sql = select + QStringLiteral(" WHERE ") + tuple(nk, true) + QStringLiteral("<") + marks(nk + 1) + orderDesc_; break;
        case Kind::Gt: sql = select + QStringLiteral(" WHERE ") + tuple(n, false) + QStringLiteral(">") + marks(n) + orderAsc_; break;
        case Kind::Ge: sql = select + QStringLiteral(" WHERE ") + tuple(n, false) + QStringLiteral(">=") + marks(n) + orderAsc_; break;
        case Kind::Lt: sql = select + QStringLiteral(" WHERE ") + tuple(n, false) + QStringLiteral("<") + marks(n) + orderDesc_; break;
        case Kind::Le: sql = select + QStringLiteral(" WHERE ") + tuple(n, false) + QStringLiteral("<=") + marks(n) + orderDesc_; break;
        case Kind::ById: sql = select + QStringLiteral(" WHERE rowid=?"); break;
        case Kind::Insert:
            sql = QStringLiteral("INSERT INTO ") + quoted(t_->def.name) + QStringLiteral(" (") + columns_ +
                  QStringLiteral(") VALUES ") + marks(int(t_->def.fields.size()));
            break;
        case Kind::Update: {
            QStringList sets;
            for (const FieldDef &f : t_->def.fields) sets << quoted(f.name) + QStringLiteral("=?");
            sql = QStringLiteral("UPDATE ") + quoted(t_->def.name) + QStringLiteral(" SET ") + sets.join(QLatin1Char(',')) +
                  QStringLiteral(" WHERE rowid=?");
            break;
        }
        case Kind::Delete: sql = QStringLiteral("DELETE") + from_ + QStringLiteral(" WHERE rowid=?"); break;
        }
        auto owned = std::make_unique<Statement>(db_, sql);
        sqlite3_stmt *raw = owned->get();
        stmts_.emplace(key, std::move(owned));
        return raw;
    }

    void bindRowKey(sqlite3_stmt *st, const Row &from)
    {
        int pos = 1;
        for (int k : keys_) bindValue(st, pos++, from.values[size_t(k)]);
        sqlite3_bind_int64(st, pos, from.id);
    }

    void retire()
    {
        if (active_) sqlite3_reset(active_);
        active_ = nullptr;
    }

    // Makes st the statement that later moves in its direction step, and reads its first row.
    bool start(sqlite3_stmt *st, bool forward, Row &out)
    {
        if (active_ && active_ != st) sqlite3_reset(active_);
        active_ = st;
        activeForward_ = forward;
        activeGeneration_ = t_->generation;
        return step(out);
    }

    bool step(Row &out)
    {
        const int rc = sqlite3_step(active_);
        if (rc == SQLITE_ROW) {
            readRow(active_, out);
            activeId_ = out.id;
            return true;
        }
        sqlite3_stmt *done = active_;
        active_ = nullptr;
        sqlite3_reset(done);
        if (rc != SQLITE_DONE) throw sqliteError(rc, db_);
        return false;
    }

    void readRow(sqlite3_stmt *st, Row &out)
    {
        const auto &fields = t_->def.fields;
        out.id = sqlite3_column_int64(st, 0);
        out.values.resize(fields.size());
        for (size_t i = 0; i < fields.size(); ++i) out.values[i] = readValue(st, int(i) + 1, fields[i]);
        out.generation = t_->generation;
    }

    void write(sqlite3_stmt *st)
    {
        retire();
        const int rc = sqlite3_step(st);
        sqlite3_reset(st);
        sqlite3_clear_bindings(st);
        ++t_->generation;
        if (rc != SQLITE_DONE) throw sqliteError(sqlite3_extended_errcode(db_) ? sqlite3_extended_errcode(db_) : rc, db_);
    }

    sqlite3 *db_;
    std::shared_ptr<TableShared> t_;
    QString columns_, from_, orderAsc_, orderDesc_;
    QStringList keyNames_;
    std::vector<int> keys_;
    std::map<int, std::unique_ptr<Statement>> stmts_;
    sqlite3_stmt *active_ = nullptr;
    bool activeForward_ = true;
    quint64 activeGeneration_ = 0;
    qint64 activeId_ = -1;
};

class SqliteDatabase final : public DatabaseImpl {
public:
    ~SqliteDatabase() override
    {
        if (db_) {
            try {
                closeStorage();
            } catch (const Error &) {
            }
        }
    }

    void open(const QString &p, OpenMode m, bool create)
    {
        path = p;
        mode = m;
        int flags = m == OpenMode::Shared ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE;
        if (create) flags |= SQLITE_OPEN_CREATE;
        int rc = sqlite3_open_v2(QDir::toNativeSeparators(p).toUtf8().constData(), &db_, flags, nullptr);
        if (rc != SQLITE_OK) {
            Error e = sqliteError(rc, db_, p);
            sqlite3_close_v2(db_);
            db_ = nullptr;
            throw e;
        }
        sqlite3_extended_result_codes(db_, 1);
        if (m != OpenMode::Shared && sqlite3_db_readonly(db_, "main") == 1) fail(SQLITE_CANTOPEN);
        if (m == OpenMode::Exclusive) {
            exec("PRAGMA locking_mode=EXCLUSIVE");
            sqlite3_busy_timeout(db_, 0);
            execOrFail("BEGIN EXCLUSIVE");
            inTransaction_ = true;
        } else {
            sqlite3_busy_timeout(db_, 250);
        }
        loadNames();
    }

    bool jet() const override { return false; }

    QStringList tableNames() const override { return names_; }

    std::shared_ptr<TableShared> table(const QString &name) override
    {
        const QString folded = name.normalized(QString::NormalizationForm_C).toCaseFolded();
        auto it = tables_.find(folded);
        if (it != tables_.end()) return it->second;
        for (const QString &n : names_) {
            if (n.normalized(QString::NormalizationForm_C).toCaseFolded() == folded) {
                auto t = std::make_shared<TableShared>(readDefinition(n));
                tables_.emplace(folded, t);
                return t;
            }
        }
        return nullptr;
    }

    std::unique_ptr<Store> makeStore(const std::shared_ptr<TableShared> &t) override
    {
        return std::make_unique<SqliteStore>(db_, t);
    }

    void createTable(const TableDef &def) override
    {
        if (mode == OpenMode::Shared) throw Error::make(ErrReadOnly);
        if (table(def.name)) throw Error::make(ErrTableExists, def.name);
        std::vector<bool> inKey(def.fields.size(), false);
        const IndexDef *pk = nullptr;
        for (const IndexDef &ix : def.indexes)
            if (ix.primary) pk = &ix;
        if (pk)
            for (int f : pk->fields) inKey[size_t(f)] = true;
        QStringList parts;
        for (size_t i = 0; i < def.fields.size(); ++i) {
            const FieldDef &f = def.fields[i];
            QString col = quoted(f.name) + QLatin1Char(' ') + declaredType(f);
            if (f.required || inKey[i]) col += QStringLiteral(" NOT NULL");
            if (!f.defaultValue.isNull()) col += QStringLiteral(" DEFAULT ") + sqlLiteral(f.defaultValue);
            parts << col;
        }
        auto fieldList = [&](const IndexDef &ix) {
            QStringList cols;
            for (int f : ix.fields) cols << quoted(def.fields[size_t(f)].name);
            return cols.join(QLatin1Char(','));
        };
        if (pk) parts << QStringLiteral("CONSTRAINT \"PrimaryKey\" PRIMARY KEY (") + fieldList(*pk) + QLatin1Char(')');
        exec(QStringLiteral("CREATE TABLE ") + quoted(def.name) + QStringLiteral(" (") + parts.join(QStringLiteral(", ")) + QLatin1Char(')'));
        for (const IndexDef &ix : def.indexes) {
            if (ix.primary) continue;
            // Index names are one namespace per SQLite file, so each carries its table's name.
            exec(QStringLiteral("CREATE ") + (ix.unique ? QStringLiteral("UNIQUE ") : QString()) + QStringLiteral("INDEX ") +
                 quoted(def.name + QLatin1Char('.') + ix.name) + QStringLiteral(" ON ") + quoted(def.name) +
                 QStringLiteral(" (") + fieldList(ix) + QLatin1Char(')'));
        }
        loadNames();
    }

    void closeStorage() override
    {
        if (!db_) return;
        int rc = SQLITE_OK;
        if (inTransaction_) {
            rc = sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr);
            if (rc != SQLITE_OK) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
            inTransaction_ = false;
        }
        Error e = rc != SQLITE_OK ? sqliteError(rc, db_, path) : Error(0, QString());
        sqlite3_close_v2(db_);
        db_ = nullptr;
        if (rc != SQLITE_OK) throw e;
    }

    sqlite3 *handle() const { return db_; }

private:
    [[noreturn]] void fail(int rc)
    {
        Error e = sqliteError(rc, db_, path);
        sqlite3_close_v2(db_);
        db_ = nullptr;
        throw e;
    }

    void exec(const QString &sql)
    {
        const int rc = sqlite3_exec(db_, sql.toUtf8().constData(), nullptr, nullptr, nullptr);
        if (rc != SQLITE_OK) throw sqliteError(sqlite3_extended_errcode(db_), db_, path);
    }
    void execOrFail(const char *sql)
    {
        const int rc = sqlite3_exec(db_, sql, nullptr, nullptr, nullptr);
        if (rc != SQLITE_OK) fail(rc);
    }

    void loadNames()
    {
        sqlite3_stmt *st = nullptr;
        int rc = sqlite3_prepare_v2(db_, "SELECT name FROM sqlite_master WHERE type='table' AND name NOT LIKE 'sqlite\\_%' ESCAPE '\\' ORDER BY rowid", -1, &st, nullptr);
        if (rc != SQLITE_OK) {
            sqlite3_finalize(st);
            fail(sqlite3_extended_errcode(db_));
        }
        names_.clear();
        while ((rc = sqlite3_step(st)) == SQLITE_ROW)
            names_ << QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st, 0)));
        sqlite3_finalize(st);
        if (rc != SQLITE_DONE) fail(rc);
    }

    // Runs a PRAGMA over a quoted name and hands each row to fn.
    template <class Fn> void pragma(const char *what, const QString &name, Fn fn)
    {
        Statement st(db_, QStringLiteral("PRAGMA %1(%2)").arg(QLatin1String(what), quoted(name)));
        int rc;
        while ((rc = sqlite3_step(st.get())) == SQLITE_ROW) fn(st.get());
        if (rc != SQLITE_DONE) throw sqliteError(rc, db_, path);
    }

    static QString text(sqlite3_stmt *st, int col)
    {
        return QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st, col)));
    }

    TableDef readDefinition(const QString &name)
    {
        TableDef def;
        def.name = name;
        std::vector<std::pair<int, int>> pkCols; // (order, field)
        pragma("table_info", name, [&](sqlite3_stmt *st) {
            FieldDef f;
            f.name = text(st, 1);
            parseDeclaredType(text(st, 2), f.type, f.size);
            f.required = sqlite3_column_int(st, 3) != 0;
            if (sqlite3_column_type(st, 4) != SQLITE_NULL) f.defaultValue = parseDefault(text(st, 4), f);
            const int pk = sqlite3_column_int(st, 5);
            if (pk > 0) pkCols.emplace_back(pk, int(def.fields.size()));
            def.fields.push_back(f);
        });
        if (!pkCols.empty()) {
            std::sort(pkCols.begin(), pkCols.end());
            IndexDef ix;
            ix.name = QStringLiteral("PrimaryKey");
            ix.unique = ix.primary = true;
            for (auto &[order, field] : pkCols) ix.fields.push_back(field);
            def.indexes.push_back(ix);
        }
        std::vector<std::pair<QString, bool>> others;
        pragma("index_list", name, [&](sqlite3_stmt *st) {
            if (text(st, 3) == QLatin1String("c")) others.emplace_back(text(st, 1), sqlite3_column_int(st, 2) != 0);
        });
        for (auto &[ixName, unique] : others) {
            IndexDef ix;
            ix.name = ixName.startsWith(name + QLatin1Char('.')) ? ixName.mid(name.size() + 1) : ixName;
            ix.unique = unique;
            bool usable = true;
            pragma("index_info", ixName, [&](sqlite3_stmt *st) {
                const int field = def.fieldIndex(text(st, 2));
                if (field < 0) usable = false; // an expression index: not a DAO index
                ix.fields.push_back(field);
            });
            if (usable && !ix.fields.empty()) def.indexes.push_back(ix);
        }
        return def;
    }

    sqlite3 *db_ = nullptr;
    bool inTransaction_ = false;
    QStringList names_;
    std::map<QString, std::shared_ptr<TableShared>> tables_;
};

} // namespace

std::shared_ptr<DatabaseImpl> openSqlite(const QString &path, OpenMode mode, bool create)
{
    auto db = std::make_shared<SqliteDatabase>();
    db->open(path, mode, create);
    return db;
}

void compactSqlite(const QString &source, const QString &destination)
{
    auto db = std::make_shared<SqliteDatabase>();
    db->open(source, OpenMode::Shared, false);
    sqlite3_stmt *st = nullptr;
    int rc = sqlite3_prepare_v2(db->handle(), "VACUUM INTO ?", -1, &st, nullptr);
    if (rc == SQLITE_OK) {
        const QByteArray target = QDir::toNativeSeparators(destination).toUtf8();
        sqlite3_bind_text(st, 1, target.constData(), int(target.size()), SQLITE_TRANSIENT);
        rc = sqlite3_step(st);
        if (rc == SQLITE_DONE) rc = SQLITE_OK;
    }
    sqlite3_finalize(st);
    if (rc != SQLITE_OK) throw sqliteError(sqlite3_extended_errcode(db->handle()), db->handle(), source);
    db->closeStorage();
}

} // namespace dao::detail
