// SQLite files as DAO databases. Every value goes through a bound parameter and every name
// through a quoted identifier. A recordset walks its index with keyed SELECTs whose statement
// stays open while MoveNext steps it, so a walk costs one positioning and then plain steps;
// any write to the table retires the open statement and the next move repositions by key.
#include "db/Internal.h"

#include "sqlite/Sqlite.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <sqlite3.h>

#include <algorithm>
#include <map>
#include <optional>
#include <tuple>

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
    case Variant::Kind::Currency: return QString::number(v.currencyScaledValue());
    default: return QString::number(v.toDouble(), 'g', 17);
    }
}

// The layer's error for an SQLite failure. Where it happened decides what busy means: at the
// open, the file is in use (3051); during a read or a write, it is locked at that moment (3218).
enum class When { Opening, Working };

Error daoError(const sqlite::Error &e, const QString &path, When when = When::Working)
{
    const int code = e.code();
    switch (code) {
    case SQLITE_CONSTRAINT_PRIMARYKEY:
    case SQLITE_CONSTRAINT_UNIQUE: return Error::make(ErrDuplicateKey, QString(), code);
    case SQLITE_CONSTRAINT_NOTNULL: return Error::make(ErrRequiredField, QString(), code);
    case SQLITE_CONSTRAINT_CHECK: return Error::make(ErrNullKey, QString(), code);
    default: break;
    }
    if (e.diskFull()) return Error::make(ErrDiskFull, path, code);
    if (e.busy()) return Error::make(when == When::Opening ? ErrCannotOpenFile : ErrLocked, path, code);
    switch (e.primary()) {
    case SQLITE_PERM:
    case SQLITE_CANTOPEN: return Error::make(ErrCannotOpenFile, path, code);
    case SQLITE_READONLY: return Error::make(ErrReadOnly, path, code);
    case SQLITE_NOTADB: return Error::make(ErrUnrecognizedFormat, path, code);
    case SQLITE_IOERR: return Error::make(ErrDiskIO, path, code);
    // Any other refused row is the row's fault, not the file's.
    case SQLITE_CONSTRAINT: return Error::make(ErrValidationRule, QString(), code);
    default: return Error::make(ErrDatabaseDamaged, path, code);
    }
}

void bindValue(sqlite::Statement &st, int pos, const Variant &v)
{
    switch (v.kind()) {
    case Variant::Kind::Null: st.bindNull(pos); break;
    case Variant::Kind::Boolean: st.bind(pos, qint64(v.toBool() ? 1 : 0)); break;
    case Variant::Kind::Byte:
    case Variant::Kind::Integer:
    case Variant::Kind::Long: st.bind(pos, v.toInt64()); break;
    // Currency is kept as the format it stands for keeps it: ten-thousandths in 64 bits.
    case Variant::Kind::Currency: st.bind(pos, v.currencyScaledValue()); break;
    case Variant::Kind::Text: st.bindText(pos, v.toString()); break;
    case Variant::Kind::Binary: st.bindBlob(pos, v.toBytes()); break;
    default: st.bind(pos, v.toDouble()); break;
    }
}

// A stored value read back as the field's type. Values some other tool stored in another
// storage class are converted the way an assignment would be, or handed over unchanged.
Variant readValue(const sqlite::Statement &st, int col, const FieldDef &f)
{
    const int t = st.columnType(col);
    if (t == SQLITE_NULL) return Variant();
    switch (f.type) {
    case DataType::Text:
    case DataType::Memo: return Variant(st.columnText(col));
    case DataType::Binary:
    case DataType::LongBinary: return Variant(st.columnBlob(col));
    default: break;
    }
    if (t == SQLITE_TEXT || t == SQLITE_BLOB) {
        Variant text(st.columnText(col));
        try {
            FieldDef loose = f;
            loose.required = false;
            return convertForField(loose, text);
        } catch (const Error &) {
            return text;
        }
    }
    switch (f.type) {
    case DataType::Boolean: return Variant(st.columnInt64(col) != 0);
    case DataType::Byte: return Variant::byte(quint8(st.columnInt64(col)));
    case DataType::Integer: return Variant(short(st.columnInt64(col)));
    case DataType::Long:
        if (t == SQLITE_FLOAT) return Variant(int(std::nearbyint(st.columnDouble(col))));
        return Variant(int(st.columnInt64(col)));
    // This layer stores ten-thousandths as an integer; a real number is an amount another tool wrote.
    case DataType::Currency:
        if (t == SQLITE_INTEGER) return Variant::currencyScaled(st.columnInt64(col));
        return Variant::currency(st.columnDouble(col));
    case DataType::Single: return Variant(float(st.columnDouble(col)));
    case DataType::Date: return Variant::date(st.columnDouble(col));
    default: return Variant(st.columnDouble(col));
    }
}

// Runs fn, turning an SQLite failure into the layer's error.
template <class Fn> auto guarded(const QString &path, Fn &&fn) -> decltype(fn())
{
    try {
        return fn();
    } catch (const sqlite::Error &e) {
        throw daoError(e, path);
    }
}

// The one transaction of an exclusive session, which holds every write until Close. A full disk
// or an I/O error can make SQLite roll the whole transaction back on its own: the rows written
// before it, whose writes returned normally, are then gone, and later statements would commit
// one by one. The session reads SQLite's real state after such an error, and a session whose
// transaction is gone is failed: every later write and its Close report the error that ended it.
struct Session {
    bool inTransaction = false;
    std::optional<Error> failure;

    void checkWritable() const
    {
        if (failure) throw *failure;
    }
    // After a failed statement on conn: whether SQLite rolled the session's transaction back.
    void noteFailure(const sqlite::Error &e, const Error &error, sqlite::Connection &conn)
    {
        const bool diskFault = e.diskFull() || e.primary() == SQLITE_FULL || e.primary() == SQLITE_IOERR;
        if (diskFault && inTransaction && !failure && sqlite3_get_autocommit(conn.handle())) {
            inTransaction = false;
            failure = error;
        }
    }
};

// Where a row of an index stands against bound values, in the index's order with Null first:
// the condition for the rows beyond the bound (greater: after it; otherwise before it), or
// also equal to it when inclusive. Parameter ?i is bound value i (1-based); a Null bound value
// is bit i-1 of nullMask and is not referred to. nullable says which columns may hold Null.
//
// SQL row values ("(a,b) > (?,?)") would say this in one comparison, and the planner turns
// them into one index range, but they treat Null as unknown: a row with Null where the order is
// decided is left out. They are exact wherever no Null can take part, and used there; elsewhere
// the comparison is written out column by column, with a leading row-value range over the
// columns where it is exact, so the index still bounds the search.
QString nullOrderCondition(const QStringList &cols, const std::vector<bool> &nullable, unsigned nullMask, bool greater,
                           bool inclusive)
{
    auto param = [](int i) { return QStringLiteral("?%1").arg(i + 1); };
    auto isNullBound = [&](int i) { return (nullMask >> i) & 1u; };
    const int m = int(cols.size());
    QString term = inclusive ? QStringLiteral("1") : QStringLiteral("0"); // rows equal on every column
    for (int i = m - 1; i >= 0; --i) {
        const QString &c = cols[i];
        const QString eq = isNullBound(i) ? c + QStringLiteral(" IS NULL") : c + QLatin1Char('=') + param(i);
        QString beyond;
        if (greater)
            beyond = isNullBound(i) ? c + QStringLiteral(" IS NOT NULL") : c + QLatin1Char('>') + param(i);
        else if (!isNullBound(i)) // nothing stands before Null
            beyond = nullable[size_t(i)] ? QStringLiteral("(%1<%2 OR %1 IS NULL)").arg(c, param(i)) : c + QLatin1Char('<') + param(i);
        QString deeper;
        if (term == QLatin1String("1")) deeper = eq;
        else if (term != QLatin1String("0")) deeper = eq + QStringLiteral(" AND ") + term;
        if (beyond.isEmpty() && deeper.isEmpty()) term = QStringLiteral("0");
        else if (beyond.isEmpty()) term = deeper;
        else if (deeper.isEmpty()) term = beyond;
        else term = QStringLiteral("(%1 OR (%2))").arg(beyond, deeper);
    }
    // The leading range: after the bound, the columns up to its first Null are not below it;
    // before it, the columns that cannot hold Null are not above it.
    int lead = 0;
    while (lead < m && (greater ? !isNullBound(lead) : !nullable[size_t(lead)] && !isNullBound(lead))) ++lead;
    if (lead == 0) return term;
    QStringList names, params;
    for (int i = 0; i < lead; ++i) {
        names << cols[i];
        params << param(i);
    }
    return QStringLiteral("(%1)%2(%3) AND %4")
        .arg(names.join(QLatin1Char(',')), greater ? QStringLiteral(">=") : QStringLiteral("<="),
             params.join(QLatin1Char(',')), term);
}

class SqliteStore final : public Store {
public:
    SqliteStore(sqlite::Connection &db, QString path, std::shared_ptr<TableShared> table, std::shared_ptr<Session> session)
        : db_(db), path_(std::move(path)), t_(std::move(table)), session_(std::move(session))
    {
        QStringList cols;
        for (const FieldDef &f : t_->def.fields) cols << quoted(f.name);
        columns_ = cols.join(QLatin1Char(','));
        from_ = QStringLiteral(" FROM ") + quoted(t_->def.name);
        neverNull_.assign(t_->def.fields.size(), false);
        for (size_t i = 0; i < t_->def.fields.size(); ++i) neverNull_[i] = t_->def.fields[i].required;
        for (const IndexDef &ix : t_->def.indexes)
            if (ix.primary)
                for (int f : ix.fields) neverNull_[size_t(f)] = true; // the layer and the file refuse Null keys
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
        nullable_.clear();
        for (int k : keys_) {
            names << quoted(t_->def.fields[size_t(k)].name);
            asc << names.last();
            desc << names.last() + QStringLiteral(" DESC");
            nullable_.push_back(!neverNull_[size_t(k)]);
        }
        keyNames_ = names;
        asc << QStringLiteral("rowid");
        desc << QStringLiteral("rowid DESC");
        orderAsc_ = QStringLiteral(" ORDER BY ") + asc.join(QLatin1Char(','));
        orderDesc_ = QStringLiteral(" ORDER BY ") + desc.join(QLatin1Char(','));
    }

    bool first(Row &out) override
    {
        return guard([&] { return start(stmt(Kind::First, 0, 0), true, out); });
    }
    bool last(Row &out) override
    {
        return guard([&] { return start(stmt(Kind::Last, 0, 0), false, out); });
    }
    bool next(const Row &from, Row &out) override
    {
        return guard([&] {
            if (active_ && activeForward_ && activeGeneration_ == t_->generation && activeId_ == from.id) return step(out);
            sqlite::Statement &st = stmt(Kind::AfterRow, 0, nullMask(from));
            bindRowKey(st, from);
            return start(st, true, out);
        });
    }
    bool prev(const Row &from, Row &out) override
    {
        return guard([&] {
            if (active_ && !activeForward_ && activeGeneration_ == t_->generation && activeId_ == from.id) return step(out);
            const unsigned mask = nullMask(from);
            sqlite::Statement *tail = nullTail(mask);
            sqlite::Statement &st = stmt(Kind::BeforeRow, 0, mask);
            bindRowKey(st, from);
            return start(st, false, out, tail);
        });
    }
    bool seek(SeekOp op, const std::vector<Variant> &keys, Row &out) override
    {
        return guard([&] {
            const int n = int(keys.size());
            const Kind kind = op == SeekOp::Gt ? Kind::Gt : op == SeekOp::Lt ? Kind::Lt : op == SeekOp::Le ? Kind::Le : Kind::Ge;
            const bool forward = kind == Kind::Gt || kind == Kind::Ge;
            sqlite::Statement *tail = forward ? nullptr : nullTail(0);
            sqlite::Statement &st = stmt(kind, n, 0);
            for (int i = 0; i < n; ++i) bindValue(st, i + 1, keys[size_t(i)]);
            if (!start(st, forward, out, tail)) return false;
            if (op == SeekOp::Eq) {
                for (int i = 0; i < n; ++i)
                    if (compareValues(out.values[size_t(keys_[size_t(i)])], keys[size_t(i)]) != 0) return false;
            }
            return true;
        });
    }
    bool reload(Row &row) override
    {
        return guard([&] {
            sqlite::Statement &st = stmt(Kind::ById, 0, 0);
            st.bind(1, row.id);
            const bool found = st.step();
            if (found) readRow(st, row);
            st.reset();
            return found;
        });
    }
    qint64 insert(const std::vector<Variant> &values) override
    {
        session_->checkWritable();
        return guard([&] {
            sqlite::Statement &st = stmt(Kind::Insert, 0, 0);
            for (size_t i = 0; i < values.size(); ++i) bindValue(st, int(i) + 1, values[i]);
            write(st);
            return db_.lastInsertRowid();
        });
    }
    void update(qint64 id, const std::vector<Variant> &values) override
    {
        session_->checkWritable();
        guard([&] {
            sqlite::Statement &st = stmt(Kind::Update, 0, 0);
            for (size_t i = 0; i < values.size(); ++i) bindValue(st, int(i) + 1, values[i]);
            st.bind(int(values.size()) + 1, id);
            write(st);
        });
        if (db_.changes() == 0) throw Error::make(ErrRecordDeleted);
    }
    void remove(qint64 id) override
    {
        session_->checkWritable();
        guard([&] {
            sqlite::Statement &st = stmt(Kind::Delete, 0, 0);
            st.bind(1, id);
            write(st);
        });
        if (db_.changes() == 0) throw Error::make(ErrRecordDeleted);
    }
    void close() override
    {
        retire();
        stmts_.clear();
    }

private:
    enum class Kind { First, Last, AfterRow, BeforeRow, Gt, Ge, Lt, Le, ById, Insert, Update, Delete, NullTail };

    // Going back from a bound whose first key value is not Null along an index whose first field
    // may hold Null, the rows with that field Null come last. They are left to a statement of
    // their own that follows when the first is done, so the first keeps an index range on the
    // first field instead of scanning from the index's end. nullptr when nothing needs to follow.
    sqlite::Statement *nullTail(unsigned mask)
    {
        if (nullable_.empty() || !nullable_[0] || (mask & 1u)) return nullptr;
        return &stmt(Kind::NullTail, 0, 0);
    }

    unsigned nullMask(const Row &row) const
    {
        unsigned mask = 0;
        for (size_t i = 0; i < keys_.size(); ++i)
            if (row.values[size_t(keys_[i])].isNull()) mask |= 1u << i;
        return mask;
    }

    // The statement of a kind, for n seek keys and the bound's Null pattern, prepared once.
    sqlite::Statement &stmt(Kind kind, int n, unsigned mask)
    {
        const auto key = std::make_tuple(int(kind), n, mask);
        auto it = stmts_.find(key);
        if (it != stmts_.end()) {
            // A statement in use is started afresh before it is bound again.
            if (&it->second == active_) retire();
            return it->second;
        }
        const QString select = QStringLiteral("SELECT rowid,") + columns_ + from_;
        auto tuple = [&](int count, bool withRowid) {
            QStringList parts = keyNames_.mid(0, count);
            if (withRowid) parts << QStringLiteral("rowid");
            return QStringLiteral("(") + parts.join(QLatin1Char(',')) + QStringLiteral(")");
        };
        auto marks = [](int count) {
            QStringList m;
            for (int i = 0; i < count; ++i) m << QStringLiteral("?%1").arg(i + 1);
            return QStringLiteral("(") + m.join(QLatin1Char(',')) + QStringLiteral(")");
        };
        // Written out when a Null can decide the order (see nullOrderCondition).
        auto nullAware = [&](int count, bool withRowid, bool greater, bool inclusive) {
            QStringList cols = keyNames_.mid(0, count);
            std::vector<bool> nullable(nullable_.begin(), nullable_.begin() + count);
            // Rows with the first field Null come from the null tail (nullTail) when going back.
            if (!greater && !(mask & 1u)) nullable[0] = false;
            if (withRowid) {
                cols << QStringLiteral("rowid");
                nullable.push_back(false);
            }
            return nullOrderCondition(cols, nullable, mask, greater, inclusive);
        };
        auto anyNullable = [&](int count) {
            return std::any_of(nullable_.begin(), nullable_.begin() + count, [](bool b) { return b; });
        };
        const int nk = int(keys_.size());
        const QString where = QStringLiteral(" WHERE ");
        QString sql;
        switch (kind) {
        case Kind::First: sql = select + orderAsc_; break;
        case Kind::Last: sql = select + orderDesc_; break;
        case Kind::AfterRow:
            sql = select + where + (mask ? nullAware(nk, true, true, false) : tuple(nk, true) + QLatin1Char('>') + marks(nk + 1)) +
                  orderAsc_;
            break;
        case Kind::BeforeRow:
            sql = select + where +
                  (anyNullable(nk) ? nullAware(nk, true, false, false) : tuple(nk, true) + QLatin1Char('<') + marks(nk + 1)) +
                  orderDesc_;
            break;
        case Kind::Gt: sql = select + where + tuple(n, false) + QLatin1Char('>') + marks(n) + orderAsc_; break;
        case Kind::Ge: sql = select + where + tuple(n, false) + QStringLiteral(">=") + marks(n) + orderAsc_; break;
        case Kind::Lt:
            sql = select + where + (anyNullable(n) ? nullAware(n, false, false, false) : tuple(n, false) + QLatin1Char('<') + marks(n)) +
                  orderDesc_;
            break;
        case Kind::Le:
            sql = select + where + (anyNullable(n) ? nullAware(n, false, false, true) : tuple(n, false) + QStringLiteral("<=") + marks(n)) +
                  orderDesc_;
            break;
        case Kind::ById: sql = select + QStringLiteral(" WHERE rowid=?1"); break;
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
        case Kind::Delete: sql = QStringLiteral("DELETE") + from_ + QStringLiteral(" WHERE rowid=?1"); break;
        case Kind::NullTail: sql = select + where + keyNames_[0] + QStringLiteral(" IS NULL") + orderDesc_; break;
        }
        return stmts_.emplace(key, db_.prepare(sql, true)).first->second;
    }

    // Binds a row's place: its key values (a Null one is not referred to) and its rowid.
    void bindRowKey(sqlite::Statement &st, const Row &from)
    {
        int pos = 1;
        for (int k : keys_) {
            const Variant &v = from.values[size_t(k)];
            if (!v.isNull()) bindValue(st, pos, v);
            ++pos;
        }
        st.bind(pos, from.id);
    }

    void retire()
    {
        if (active_) active_->reset();
        active_ = nullptr;
        tail_ = nullptr;
    }

    // Makes st the statement that later moves in its direction step, and reads its first row;
    // tail, when given, takes over once st is done.
    bool start(sqlite::Statement &st, bool forward, Row &out, sqlite::Statement *tail = nullptr)
    {
        if (active_ && active_ != &st) active_->reset();
        active_ = &st;
        tail_ = tail;
        activeForward_ = forward;
        activeGeneration_ = t_->generation;
        return step(out);
    }

    bool step(Row &out)
    {
        for (;;) {
            sqlite::Statement *st = active_;
            bool row = false;
            try {
                row = st->step();
            } catch (...) {
                active_ = tail_ = nullptr;
                throw;
            }
            if (row) {
                readRow(*st, out);
                activeId_ = out.id;
                return true;
            }
            st->reset();
            active_ = std::exchange(tail_, nullptr);
            if (!active_) return false;
        }
    }

    void readRow(const sqlite::Statement &st, Row &out)
    {
        const auto &fields = t_->def.fields;
        out.id = st.columnInt64(0);
        out.values.resize(fields.size());
        for (size_t i = 0; i < fields.size(); ++i) out.values[i] = readValue(st, int(i) + 1, fields[i]);
        out.generation = t_->generation;
    }

    void write(sqlite::Statement &st)
    {
        retire();
        ++t_->generation;
        st.run();
    }

    // Runs fn, turning an SQLite failure into the layer's error, and the session learns of a
    // disk fault that ended its transaction.
    template <class Fn> auto guard(Fn &&fn) -> decltype(fn())
    {
        try {
            return fn();
        } catch (const sqlite::Error &e) {
            const Error error = daoError(e, path_);
            session_->noteFailure(e, error, db_);
            throw error;
        }
    }

    sqlite::Connection &db_;
    QString path_;
    std::shared_ptr<TableShared> t_;
    std::shared_ptr<Session> session_;
    QString columns_, from_, orderAsc_, orderDesc_;
    QStringList keyNames_;
    std::vector<int> keys_;
    std::vector<bool> neverNull_; // per field of the table
    std::vector<bool> nullable_;  // per key field of the current index
    std::map<std::tuple<int, int, unsigned>, sqlite::Statement> stmts_;
    sqlite::Statement *active_ = nullptr;
    sqlite::Statement *tail_ = nullptr; // steps on once active_ is done
    bool activeForward_ = true;
    quint64 activeGeneration_ = 0;
    qint64 activeId_ = -1;
};

class SqliteDatabase final : public DatabaseImpl {
public:
    ~SqliteDatabase() override
    {
        try {
            closeStorage();
        } catch (const Error &) {
        }
    }

    void open(const QString &p, OpenMode m, bool create, CommitSync sync = CommitSync::Forced)
    {
        path = p;
        mode = m;
        sync_ = sync;
        hold_ = holdFile(p, m, create); // the empty file, when creating: SQLite lays it out
        try {
            connect();
        } catch (const sqlite::Error &e) {
            conn_ = sqlite::Connection();
            if (m == OpenMode::Shared && e.code() == SQLITE_READONLY_ROLLBACK) {
                recover();
                try {
                    connect();
                    return;
                } catch (const sqlite::Error &again) {
                    conn_ = sqlite::Connection();
                    fail(again, create);
                }
            }
            fail(e, create);
        } catch (...) {
            conn_ = sqlite::Connection();
            hold_.reset();
            throw;
        }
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
                auto t = std::make_shared<TableShared>(guarded(path, [&] { return readDefinition(n); }));
                tables_.emplace(folded, t);
                return t;
            }
        }
        return nullptr;
    }

    std::unique_ptr<Store> makeStore(const std::shared_ptr<TableShared> &t) override
    {
        return std::make_unique<SqliteStore>(conn_, path, t, session_);
    }

    void createTable(const TableDef &def) override
    {
        if (mode == OpenMode::Shared) throw Error::make(ErrReadOnly);
        session_->checkWritable();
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
            // NOT NULL says "required"; a key field that is not required still never holds Null,
            // which a check says without making it required for whoever reads the definition.
            if (f.required) col += QStringLiteral(" NOT NULL");
            else if (inKey[i]) col += QStringLiteral(" CHECK (%1 IS NOT NULL)").arg(quoted(f.name));
            if (!f.defaultValue.isNull()) {
                // Stored as the field stores values, so it reads back the same (a currency's in ten-thousandths).
                FieldDef loose = f;
                loose.required = false;
                col += QStringLiteral(" DEFAULT ") + sqlLiteral(convertForField(loose, f.defaultValue));
            }
            parts << col;
        }
        auto fieldList = [&](const IndexDef &ix) {
            QStringList cols;
            for (int f : ix.fields) cols << quoted(def.fields[size_t(f)].name);
            return cols.join(QLatin1Char(','));
        };
        if (pk) parts << QStringLiteral("CONSTRAINT \"PrimaryKey\" PRIMARY KEY (") + fieldList(*pk) + QLatin1Char(')');
        guarded(path, [&] {
            conn_.exec(QStringLiteral("CREATE TABLE ") + quoted(def.name) + QStringLiteral(" (") + parts.join(QStringLiteral(", ")) +
                       QLatin1Char(')'));
            createIndexes(def);
            loadNames();
        });
    }

    // The indexes of def but its primary key, on its table that exists already.
    void createIndexes(const TableDef &def)
    {
        for (const IndexDef &ix : def.indexes) {
            if (ix.primary) continue;
            QStringList cols;
            for (int f : ix.fields) cols << quoted(def.fields[size_t(f)].name);
            // Index names are one namespace per SQLite file, so each carries its table's name.
            conn_.exec(QStringLiteral("CREATE ") + (ix.unique ? QStringLiteral("UNIQUE ") : QString()) +
                       QStringLiteral("INDEX ") + quoted(def.name + QLatin1Char('.') + ix.name) + QStringLiteral(" ON ") +
                       quoted(def.name) + QStringLiteral(" (") + cols.join(QLatin1Char(',')) + QLatin1Char(')'));
        }
    }

    void closeStorage() override
    {
        if (!conn_.isOpen()) {
            hold_.reset();
            return;
        }
        std::optional<Error> failure = session_->failure;
        if (session_->inTransaction) {
            session_->inTransaction = false;
            try {
                conn_.exec("COMMIT");
            } catch (const sqlite::Error &e) {
                failure = daoError(e, path);
                try {
                    conn_.exec("ROLLBACK");
                } catch (const sqlite::Error &) {
                }
            }
        }
        // SQLite does not look at what its close of the file says, so a write still being made
        // reports here.
        try {
            conn_.flushWrites();
        } catch (const sqlite::Error &e) {
            if (!failure) failure = daoError(e, path);
        }
        try {
            conn_.close();
        } catch (const sqlite::Error &) {
            // A statement outlives the connection: SQLite ends it when the statement goes.
        }
        hold_.reset(); // only after SQLite let go of the file
        if (failure) throw *failure;
    }

    sqlite::Connection &connection() { return conn_; }

private:
    void connect()
    {
        const int flags = mode == OpenMode::Shared ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE;
        // A file the caller syncs is one whose writes should never hold the caller up (a run
        // that keeps a window turning): they go to a thread of the file's own.
        const sqlite::Writes writes = sync_ == CommitSync::ByCaller && mode != OpenMode::Shared ? sqlite::Writes::Behind
                                                                                               : sqlite::Writes::Direct;
        conn_ = sqlite::Connection(QDir::toNativeSeparators(path), flags, writes);
        if (mode != OpenMode::Shared && conn_.readOnly()) throw sqlite::Error(SQLITE_READONLY, QStringLiteral("read-only file"));
        // SQLite's default page cache (2 MB) is smaller than the pages a long run keeps coming back
        // to (an index filled at hundreds of places at once, a source index sought item by item):
        // they would be written out and read back again and again. The bound is per connection,
        // and the cache only grows to it as pages are used.
        conn_.exec(QStringLiteral("PRAGMA cache_size=-%1").arg(CacheKibibytes));
        // Set before any transaction: SQLite refuses to change them inside one. The journal is
        // emptied instead of deleted: deleting a file waits on the file system, which a disk
        // busy writing out the database can make long.
        if (sync_ == CommitSync::ByCaller) {
            conn_.exec("PRAGMA synchronous=OFF");
            if (mode != OpenMode::Shared) conn_.exec("PRAGMA journal_mode=PERSIST");
        }
        if (mode == OpenMode::Exclusive) {
            conn_.exec("PRAGMA locking_mode=EXCLUSIVE");
            conn_.setBusyTimeout(0);
            conn_.exec("BEGIN EXCLUSIVE");
            session_->inTransaction = true;
        } else {
            conn_.setBusyTimeout(250);
        }
        loadNames();
    }

    [[noreturn]] void fail(const sqlite::Error &e, bool create)
    {
        session_->inTransaction = false;
        hold_.reset();
        if (create) QFile::remove(path);
        // A file that opens but cannot be written is "not writable", whatever SQLite calls it.
        if (e.primary() == SQLITE_READONLY) throw Error::make(ErrCannotOpenFile, path, e.code());
        throw daoError(e, path, When::Opening);
    }

    // A writer that was killed mid-transaction left a hot journal: the file reads as its last
    // committed state only once the journal is rolled back, which takes a connection that may
    // write (the file and its folder). A read-only open cannot do it, so it is done first.
    void recover()
    {
        try {
            sqlite::Connection rw(QDir::toNativeSeparators(path), SQLITE_OPEN_READWRITE);
            rw.setBusyTimeout(250);
            rw.exec("SELECT count(*) FROM sqlite_master"); // the first read rolls the journal back
            rw.close();
        } catch (const sqlite::Error &e) {
            hold_.reset();
            throw Error(ErrDatabaseDamaged,
                        QStringLiteral("O banco de dados '%1' foi deixado incompleto por um programa interrompido e "
                                       "precisa ser recuperado antes da leitura, o que exige permissão de gravação no "
                                       "arquivo e na sua pasta.")
                            .arg(path),
                        e.code());
        }
    }

    void loadNames()
    {
        sqlite::Statement st = conn_.prepare("SELECT name FROM sqlite_master WHERE type='table' AND name NOT LIKE "
                                             "'sqlite\\_%' ESCAPE '\\' ORDER BY rowid");
        names_.clear();
        while (st.step()) names_ << st.columnText(0);
    }

    TableDef readDefinition(const QString &name)
    {
        TableDef def;
        def.name = name;
        std::vector<std::pair<int, int>> pkCols; // (order, field)
        {
            sqlite::Statement st = conn_.prepare("SELECT name, type, \"notnull\", dflt_value, pk FROM pragma_table_info(?1)");
            st.bind(1, name);
            while (st.step()) {
                FieldDef f;
                f.name = st.columnText(0);
                parseDeclaredType(st.columnText(1), f.type, f.size);
                f.required = st.columnInt64(2) != 0;
                if (st.columnType(3) != SQLITE_NULL) f.defaultValue = defaultFromLiteral(st.columnText(3), f, true);
                const int pk = int(st.columnInt64(4));
                if (pk > 0) pkCols.emplace_back(pk, int(def.fields.size()));
                def.fields.push_back(f);
            }
        }
        if (!pkCols.empty()) {
            std::sort(pkCols.begin(), pkCols.end());
            IndexDef ix;
            ix.name = QStringLiteral("PrimaryKey");
            ix.unique = ix.primary = true;
            for (auto &[order, field] : pkCols) ix.fields.push_back(field);
            def.indexes.push_back(ix);
        }
        std::vector<std::pair<QString, bool>> others;
        {
            sqlite::Statement st = conn_.prepare("SELECT name, \"unique\", origin FROM pragma_index_list(?1)");
            st.bind(1, name);
            while (st.step())
                if (st.columnText(2) == QLatin1String("c")) others.emplace_back(st.columnText(0), st.columnInt64(1) != 0);
        }
        for (auto &[ixName, unique] : others) {
            IndexDef ix;
            ix.name = ixName.startsWith(name + QLatin1Char('.')) ? ixName.mid(name.size() + 1) : ixName;
            ix.unique = unique;
            bool usable = true;
            sqlite::Statement st = conn_.prepare("SELECT name FROM pragma_index_info(?1) ORDER BY seqno");
            st.bind(1, ixName);
            while (st.step()) {
                const int field = st.columnType(0) == SQLITE_NULL ? -1 : def.fieldIndex(st.columnText(0));
                if (field < 0) usable = false; // an expression index: not a DAO index
                ix.fields.push_back(field);
            }
            if (usable && !ix.fields.empty()) def.indexes.push_back(ix);
        }
        return def;
    }

    std::shared_ptr<FileHold> hold_;
    sqlite::Connection conn_;
    std::shared_ptr<Session> session_ = std::make_shared<Session>();
    CommitSync sync_ = CommitSync::Forced;
    QStringList names_;
    std::map<QString, std::shared_ptr<TableShared>> tables_;
};

// A failed compaction is the copy's failure unless reading the source failed: a full disk
// or a failed write says so and names the copy, never the intact source as damaged.
Error compactionError(const sqlite::Error &e, const QString &source, const QString &destination)
{
    const int code = e.code();
    if (e.diskFull()) return Error::make(ErrDiskFull, destination, code);
    const bool reading = code == SQLITE_IOERR_READ || code == SQLITE_IOERR_SHORT_READ || e.primary() == SQLITE_CORRUPT ||
                         e.primary() == SQLITE_NOTADB || e.busy();
    if (reading) return daoError(e, source);
    switch (e.primary()) {
    case SQLITE_IOERR: return Error::make(ErrDiskIO, destination, code);
    case SQLITE_CANTOPEN:
    case SQLITE_PERM:
    case SQLITE_READONLY: return Error::make(ErrCannotOpenFile, destination, code);
    default: return daoError(e, source);
    }
}

} // namespace

void addSqliteIndexes(DatabaseImpl &db, const TableDef &def)
{
    auto &sqlite = dynamic_cast<SqliteDatabase &>(db);
    guarded(sqlite.path, [&] {
        // A whole table's index is built by sorting it: SQLite may share the sorting out.
        sqlite.connection().exec("PRAGMA threads=4");
        sqlite.createIndexes(def);
    });
}

void setSqliteCache(DatabaseImpl &db, int kibibytes)
{
    auto &sqlite = dynamic_cast<SqliteDatabase &>(db);
    guarded(sqlite.path, [&] { sqlite.connection().exec(QStringLiteral("PRAGMA cache_size=-%1").arg(std::max(64, kibibytes))); });
}

struct RowLoader::Prepared {
    sqlite::Statement insert;
};

RowLoader::RowLoader(DatabaseImpl &db, const TableDef &def) : db_(db)
{
    auto &sqlite = dynamic_cast<SqliteDatabase &>(db);
    QString sql = QStringLiteral("INSERT INTO ") + quoted(def.name) + QStringLiteral(" (rowid");
    QString marks = QStringLiteral("?");
    for (const FieldDef &f : def.fields) {
        sql += QLatin1Char(',') + quoted(f.name);
        marks += QStringLiteral(",?");
    }
    sql += QStringLiteral(") VALUES (") + marks + QLatin1Char(')');
    p_ = guarded(db.path, [&] { return std::make_unique<Prepared>(Prepared{sqlite.connection().prepare(sql, true)}); });
}

RowLoader::~RowLoader() = default;

void RowLoader::insert(qint64 id, const std::vector<Variant> &values)
{
    guarded(db_.path, [&] {
        p_->insert.bind(1, id);
        for (size_t i = 0; i < values.size(); ++i) bindValue(p_->insert, int(i) + 2, values[i]);
        p_->insert.run();
    });
}

std::shared_ptr<DatabaseImpl> openSqlite(const QString &path, OpenMode mode, bool create, CommitSync sync)
{
    auto db = std::make_shared<SqliteDatabase>();
    db->open(path, mode, create, sync);
    return db;
}

void compactSqlite(const QString &source, const QString &destination)
{
    auto db = std::make_shared<SqliteDatabase>();
    // The copy takes the source connection's sync setting: it is written without syncing and left
    // for the caller to force onto the disk when it must (base::syncFile), once for all it built.
    db->open(source, OpenMode::Shared, false, CommitSync::ByCaller);
    try {
        sqlite::Statement st = db->connection().prepare("VACUUM INTO ?1");
        st.bind(1, QDir::toNativeSeparators(destination));
        st.run();
    } catch (const sqlite::Error &e) {
        throw compactionError(e, source, destination);
    }
    db->closeStorage();
}

} // namespace dao::detail
