// Jet (Access) files read through libmdb: every table is loaded once, on first use, into
// memory, with its PrimaryKey and other indexes as sorted orders over the loaded rows. The
// file is never written, and libmdb only ever runs in a child process (see inChild).
#include "db/Internal.h"

#include "base/Files.h"

#include <QFile>
#include <QFileInfo>
#include <mdbtools.h>

#include <QDataStream>
#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <map>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace dao::detail {

namespace {

struct JetTable {
    std::shared_ptr<TableShared> shared;
    std::vector<Row> rows;                         // in stored order; Row::id is the position
    std::map<const IndexDef *, std::vector<int>> orders; // row positions sorted by each index
    std::vector<int> stored;                       // 0..n-1
};

int compareKeys(const Row &a, const Row &b, const std::vector<int> &fields)
{
    for (int f : fields) {
        const int c = compareValues(a.values[size_t(f)], b.values[size_t(f)]);
        if (c) return c;
    }
    return a.id < b.id ? -1 : (a.id > b.id ? 1 : 0);
}

// Leading key fields of a row against the sought values.
int comparePrefix(const Row &row, const std::vector<int> &fields, const std::vector<Variant> &keys)
{
    for (size_t i = 0; i < keys.size(); ++i) {
        const int c = compareValues(row.values[size_t(fields[i])], keys[i]);
        if (c) return c;
    }
    return 0;
}

class JetStore final : public Store {
public:
    explicit JetStore(std::shared_ptr<JetTable> t) : t_(std::move(t)) { setOrder(nullptr); }

    void setOrder(const IndexDef *index) override
    {
        if (index) {
            order_ = &t_->orders.at(index);
            keys_ = index->fields;
        } else {
            order_ = &t_->stored;
            keys_.clear();
        }
        place_.assign(order_->size(), 0);
        for (size_t i = 0; i < order_->size(); ++i) place_[size_t((*order_)[i])] = int(i);
    }
    bool first(Row &out) override { return at(0, out); }
    bool last(Row &out) override { return at(int(order_->size()) - 1, out); }
    bool next(const Row &from, Row &out) override { return at(place_[size_t(from.id)] + 1, out); }
    bool prev(const Row &from, Row &out) override { return at(place_[size_t(from.id)] - 1, out); }

    bool seek(SeekOp op, const std::vector<Variant> &keys, Row &out) override
    {
        const auto &rows = t_->rows;
        auto below = [&](int pos, bool orEqual) {
            const int c = comparePrefix(rows[size_t(pos)], keys_, keys);
            return c < 0 || (orEqual && c == 0);
        };
        // First place whose prefix is not below (>=) or is above (>) the keys.
        auto firstFrom = [&](bool strictlyAbove) {
            return int(std::partition_point(order_->begin(), order_->end(),
                                            [&](int pos) { return below(pos, strictlyAbove); }) -
                       order_->begin());
        };
        switch (op) {
        case SeekOp::Eq: {
            const int p = firstFrom(false);
            return p < int(order_->size()) && comparePrefix(rows[size_t((*order_)[size_t(p)])], keys_, keys) == 0 && at(p, out);
        }
        case SeekOp::Ge: return at(firstFrom(false), out);
        case SeekOp::Gt: return at(firstFrom(true), out);
        case SeekOp::Lt: return at(firstFrom(false) - 1, out);
        case SeekOp::Le: return at(firstFrom(true) - 1, out);
        }
        return false;
    }
    bool reload(Row &row) override
    {
        row = t_->rows[size_t(row.id)];
        return true;
    }
    qint64 insert(const std::vector<Variant> &) override { throw Error::make(ErrReadOnly); }
    void update(qint64, const std::vector<Variant> &) override { throw Error::make(ErrReadOnly); }
    void remove(qint64) override { throw Error::make(ErrReadOnly); }
    void close() override {}

private:
    bool at(int place, Row &out)
    {
        if (place < 0 || place >= int(order_->size())) return false;
        out = t_->rows[size_t((*order_)[size_t(place)])];
        return true;
    }

    std::shared_ptr<JetTable> t_;
    const std::vector<int> *order_ = nullptr;
    std::vector<int> keys_;
    std::vector<int> place_;
};

DataType daoType(int mdbType)
{
    switch (mdbType) {
    case MDB_BOOL: return DataType::Boolean;
    case MDB_BYTE: return DataType::Byte;
    case MDB_INT: return DataType::Integer;
    case MDB_LONGINT: return DataType::Long;
    case MDB_MONEY: return DataType::Currency;
    case MDB_FLOAT: return DataType::Single;
    case MDB_DOUBLE: return DataType::Double;
    case MDB_DATETIME: return DataType::Date;
    case MDB_BINARY: return DataType::Binary;
    case MDB_TEXT: return DataType::Text;
    case MDB_OLE: return DataType::LongBinary;
    case MDB_MEMO: return DataType::Memo;
    case MDB_REPID: return DataType::Text;
    case MDB_NUMERIC: return DataType::Double;
    default: return DataType::LongBinary;
    }
}

// ---- libmdb, in a child process ----
// libmdb trusts the file it reads: a damaged one can make it crash or loop for ever. Every
// libmdb call therefore runs in a child process under a CPU limit, which hands back what it read
// through a pipe; a child that dies or overruns becomes "database damaged" here.

std::atomic<int> cpuLimitSeconds{120};

void writeVariant(QDataStream &s, const Variant &v)
{
    s << qint32(v.kind());
    switch (v.kind()) {
    case Variant::Kind::Null: break;
    case Variant::Kind::Boolean:
    case Variant::Kind::Byte:
    case Variant::Kind::Integer:
    case Variant::Kind::Long: s << qint64(v.toInt64()); break;
    case Variant::Kind::Currency: s << qint64(v.currencyScaledValue()); break;
    case Variant::Kind::Single:
    case Variant::Kind::Double:
    case Variant::Kind::Date: s << v.toDouble(); break;
    case Variant::Kind::Text: s << v.toString(); break;
    case Variant::Kind::Binary: s << v.toBytes(); break;
    }
}

Variant readVariant(QDataStream &s)
{
    qint32 kind = 0;
    s >> kind;
    qint64 i = 0;
    double d = 0;
    QString t;
    QByteArray b;
    switch (Variant::Kind(kind)) {
    case Variant::Kind::Null: return Variant();
    case Variant::Kind::Boolean: s >> i; return Variant(i != 0);
    case Variant::Kind::Byte: s >> i; return Variant::byte(quint8(i));
    case Variant::Kind::Integer: s >> i; return Variant(short(i));
    case Variant::Kind::Long: s >> i; return Variant(int(i));
    case Variant::Kind::Currency: s >> i; return Variant::currencyScaled(i);
    case Variant::Kind::Single: s >> d; return Variant(float(d));
    case Variant::Kind::Double: s >> d; return Variant(d);
    case Variant::Kind::Date: s >> d; return Variant::date(d);
    case Variant::Kind::Text: s >> t; return Variant(t);
    case Variant::Kind::Binary: s >> b; return Variant(b);
    }
    s.setStatus(QDataStream::ReadCorruptData);
    return Variant();
}

bool writeAll(int fd, const QByteArray &bytes)
{
    qsizetype done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.constData() + done, size_t(bytes.size() - done));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += n;
    }
    return true;
}

// Runs work(stream) in a child process and gives what it wrote; an Error the work raises is
// raised here again. The child's file descriptors, locks included, are the parent's: it only
// reads, and it leaves through _exit, so nothing of the parent's is flushed or torn down twice.
template <class F> QByteArray inChild(const QString &path, F &&work)
{
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0) throw Error::make(ErrCannotOpenFile, path);
    std::fflush(nullptr);
    const pid_t pid = ::fork();
    if (pid < 0) {
        ::close(fds[0]);
        ::close(fds[1]);
        throw Error::make(ErrCannotOpenFile, path);
    }
    if (pid == 0) {
        ::close(fds[0]);
        const rlim_t seconds = rlim_t(cpuLimitSeconds.load());
        const struct rlimit limit = {seconds, seconds + 1};
        ::setrlimit(RLIMIT_CPU, &limit);
        qint32 number = 0;
        QString description;
        QByteArray payload;
        try {
            QDataStream out(&payload, QIODevice::WriteOnly);
            work(out);
        } catch (const Error &e) {
            number = e.Number();
            description = e.Description();
        } catch (...) {
            const Error e = Error::make(ErrDatabaseDamaged, path);
            number = e.Number();
            description = e.Description();
        }
        QByteArray message;
        {
            QDataStream m(&message, QIODevice::WriteOnly);
            m << number << description << payload;
        }
        ::_exit(writeAll(fds[1], message) ? 0 : 1);
    }
    ::close(fds[1]);
    QByteArray got;
    char buf[65536];
    for (;;) {
        const ssize_t n = ::read(fds[0], buf, sizeof buf);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        got.append(buf, qsizetype(n));
    }
    ::close(fds[0]);
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) throw Error::make(ErrDatabaseDamaged, path);
    QDataStream m(got);
    qint32 number = 0;
    QString description;
    QByteArray payload;
    m >> number >> description >> payload;
    if (m.status() != QDataStream::Ok) throw Error::make(ErrDatabaseDamaged, path);
    if (number) throw Error(number, description);
    return payload;
}

// What the child does with libmdb: the file opened, its catalogue read, one table read whole.
class MdbReader {
public:
    explicit MdbReader(const QString &path) : path_(path)
    {
        mdb_ = mdb_open(QFile::encodeName(path).constData(), MDB_NOFLAGS);
        if (!mdb_) throw Error::make(ErrUnrecognizedFormat, path);
        if (!mdb_read_catalog(mdb_, MDB_TABLE)) throw Error::make(ErrDatabaseDamaged, path);
    }
    ~MdbReader() { mdb_close(mdb_); }
    MdbReader(const MdbReader &) = delete;
    MdbReader &operator=(const MdbReader &) = delete;

    QStringList tableNames() const
    {
        QStringList names;
        for (unsigned i = 0; i < mdb_->num_catalog; ++i) {
            auto *entry = static_cast<MdbCatalogEntry *>(g_ptr_array_index(mdb_->catalog, i));
            if (entry->object_type != MDB_TABLE) continue;
            if (mdb_is_system_table(entry)) continue;
            names << QString::fromUtf8(entry->object_name);
        }
        return names;
    }

    // The table's definition and rows, as the parent reads them back in readTable.
    void writeTable(const QString &name, QDataStream &out)
    {
        QByteArray utf8 = name.toUtf8();
        MdbTableDef *td = mdb_read_table_by_name(mdb_, utf8.data(), MDB_TABLE);
        if (!td) throw Error::make(ErrDatabaseDamaged, path_);
        try {
            TableDef def;
            std::vector<MdbColumn *> cols;
            readDef(td, name, def, cols);
            out << def.name << qint32(def.fields.size());
            for (const FieldDef &f : def.fields) {
                out << f.name << qint32(f.type) << qint32(f.size) << f.required;
                writeVariant(out, f.defaultValue);
            }
            out << qint32(def.indexes.size());
            for (const IndexDef &ix : def.indexes) {
                out << ix.name << ix.primary << ix.unique << qint32(ix.fields.size());
                for (int f : ix.fields) out << qint32(f);
            }
            writeRows(td, def, cols, out);
        } catch (...) {
            mdb_free_tabledef(td);
            throw;
        }
        mdb_free_tabledef(td);
    }

private:
    void readDef(MdbTableDef *td, const QString &name, TableDef &def, std::vector<MdbColumn *> &cols)
    {
        // A damaged table definition leaves the lists unread while their counts stand.
        mdb_read_columns(td);
        if (td->num_cols && !td->columns) throw Error::make(ErrDatabaseDamaged, path_);
        mdb_read_indices(td);
        if (td->num_idxs && !td->indices) throw Error::make(ErrDatabaseDamaged, path_);
        def.name = name;
        for (unsigned i = 0; i < td->num_cols; ++i) {
            auto *col = static_cast<MdbColumn *>(g_ptr_array_index(td->columns, i));
            cols.push_back(col);
            FieldDef f;
            f.name = QString::fromUtf8(col->name);
            f.type = daoType(col->col_type);
            // Jet 4 and later keep a text's size in bytes of UCS-2.
            f.size = f.type == DataType::Text
                         ? (col->col_type == MDB_REPID ? 38 : (mdb_->f->jet_version == MDB_VER_JET3 ? col->col_size : col->col_size / 2))
                         : (f.type == DataType::Binary ? col->col_size : fixedSize(f.type));
            // The field's properties as Access keeps them; a default that is an expression
            // ("=Date()") gives no value here.
            if (const char *required = mdb_col_get_prop(col, "Required"))
                f.required = QString::fromUtf8(required).compare(QLatin1String("yes"), Qt::CaseInsensitive) == 0;
            if (const char *value = mdb_col_get_prop(col, "DefaultValue"))
                f.defaultValue = defaultFromLiteral(QString::fromUtf8(value), f, false);
            def.fields.push_back(f);
        }
        for (unsigned i = 0; i < td->num_idxs; ++i) {
            auto *idx = static_cast<MdbIndex *>(g_ptr_array_index(td->indices, i));
            if (idx->index_type == 2) continue; // a relationship's foreign-key index
            IndexDef ix;
            ix.name = QString::fromUtf8(idx->name);
            ix.primary = idx->index_type == 1;
            ix.unique = ix.primary || (idx->flags & MDB_IDX_UNIQUE);
            bool usable = true;
            for (unsigned k = 0; k < idx->num_keys; ++k) {
                const int colNum = idx->key_col_num[k] - 1;
                if (colNum < 0 || colNum >= int(cols.size())) usable = false;
                ix.fields.push_back(colNum);
            }
            if (usable && !ix.fields.empty()) def.indexes.push_back(ix);
        }
    }

    // Walks the table's data pages row by row: each row is cracked into its fields, so a null
    // field and a zero-length text stay apart. Each row goes out as a marker and its values.
    void writeRows(MdbTableDef *td, const TableDef &def, const std::vector<MdbColumn *> &cols, QDataStream &out)
    {
        const size_t n = cols.size();
        std::vector<MdbField> fields(n + 1);
        std::vector<Variant> values;
        mdb_rewind_table(td);
        while (mdb_read_next_dpg(td)) {
            const int count = mdb_get_int16(mdb_->pg_buf, mdb_->fmt->row_count_offset);
            for (int r = 0; r < count; ++r) {
                int start = 0;
                size_t size = 0;
                if (mdb_find_row(mdb_, r, &start, &size) != 0 || size == 0) continue;
                if (start & 0x4000) continue; // deleted
                start &= 0x1fff;
                const int cracked = mdb_crack_row(td, start, size, fields.data());
                if (cracked < 0) continue;
                values.assign(n, Variant());
                for (int i = 0; i < int(n) && i < cracked; ++i) {
                    const MdbField &fld = fields[size_t(i)];
                    const int c = fld.colnum;
                    if (c < 0 || c >= int(n)) continue;
                    values[size_t(c)] = value(cols[size_t(c)], def.fields[size_t(c)], fld);
                }
                out << true;
                for (const Variant &v : values) writeVariant(out, v);
            }
        }
        out << false;
    }

    Variant value(MdbColumn *col, const FieldDef &f, const MdbField &fld)
    {
        const unsigned char *pg = mdb_->pg_buf;
        if (col->col_type == MDB_BOOL) return Variant(!fld.is_null);
        if (fld.is_null) return Variant();
        const int s = fld.start;
        switch (col->col_type) {
        case MDB_BYTE: return Variant::byte(pg[s]);
        case MDB_INT: return Variant(short(mdb_get_int16(mdb_->pg_buf, s)));
        case MDB_LONGINT: return Variant(int(mdb_get_int32(mdb_->pg_buf, s)));
        case MDB_FLOAT: return Variant(mdb_get_single(mdb_->pg_buf, s));
        case MDB_DOUBLE: return Variant(mdb_get_double(mdb_->pg_buf, s));
        case MDB_DATETIME: return Variant::date(mdb_get_double(mdb_->pg_buf, s));
        case MDB_MONEY: {
            qint64 v;
            std::memcpy(&v, pg + s, 8); // little-endian, as the file and this machine keep it
            return Variant::currencyScaled(v);
        }
        case MDB_BINARY: return Variant(QByteArray(reinterpret_cast<const char *>(pg + s), fld.siz));
        case MDB_OLE: return blob(col, s, fld.siz);
        case MDB_TEXT:
        case MDB_MEMO:
        case MDB_REPID:
        case MDB_NUMERIC: {
            if (fld.siz == 0) return Variant(QString());
            if (col->col_type == MDB_MEMO && fld.siz >= 4) {
                // The text converter writes into a buffer of the bind size: make room for this memo.
                const guint32 len = guint32(mdb_get_int32(mdb_->pg_buf, s)) & 0x3fffffff;
                mdb_set_bind_size(mdb_, std::max<size_t>(MDB_BIND_SIZE, size_t(len) * 4 + 16));
            }
            char *text = mdb_col_to_string(mdb_, mdb_->pg_buf, s, col->col_type, fld.siz);
            QString str = QString::fromUtf8(text ? text : "");
            g_free(text);
            mdb_set_bind_size(mdb_, MDB_BIND_SIZE);
            if (f.type == DataType::Double) return Variant(str.toDouble());
            return Variant(str);
        }
        default: return Variant();
        }
    }

    Variant blob(MdbColumn *col, int start, int size)
    {
        if (size < MDB_MEMO_OVERHEAD) return Variant(QByteArray());
        std::vector<char> bind(size_t(MDB_BIND_SIZE) * 64 + 4096);
        std::memcpy(bind.data(), mdb_->pg_buf + start, MDB_MEMO_OVERHEAD);
        col->bind_ptr = bind.data();
        col->cur_value_start = start;
        col->cur_value_len = size;
        size_t got = 0;
        void *data = mdb_ole_read_full(mdb_, col, &got);
        col->bind_ptr = nullptr;
        QByteArray bytes(static_cast<const char *>(data), qsizetype(got));
        free(data);
        return Variant(bytes);
    }

    QString path_;
    MdbHandle *mdb_ = nullptr;
};

// The parent's side of MdbReader::writeTable.
std::shared_ptr<JetTable> readTable(QDataStream &in, const QString &path)
{
    TableDef def;
    qint32 count = 0;
    in >> def.name >> count;
    for (qint32 i = 0; i < count && in.status() == QDataStream::Ok; ++i) {
        FieldDef f;
        qint32 type = 0, size = 0;
        in >> f.name >> type >> size >> f.required;
        f.type = DataType(type);
        f.size = size;
        f.defaultValue = readVariant(in);
        def.fields.push_back(f);
    }
    in >> count;
    for (qint32 i = 0; i < count && in.status() == QDataStream::Ok; ++i) {
        IndexDef ix;
        qint32 keys = 0;
        in >> ix.name >> ix.primary >> ix.unique >> keys;
        for (qint32 k = 0; k < keys && in.status() == QDataStream::Ok; ++k) {
            qint32 f = 0;
            in >> f;
            ix.fields.push_back(f);
        }
        def.indexes.push_back(ix);
    }
    auto t = std::make_shared<JetTable>();
    bool more = false;
    for (in >> more; more && in.status() == QDataStream::Ok; in >> more) {
        Row row;
        row.id = qint64(t->rows.size());
        row.values.reserve(def.fields.size());
        for (size_t f = 0; f < def.fields.size(); ++f) row.values.push_back(readVariant(in));
        t->rows.push_back(std::move(row));
    }
    if (in.status() != QDataStream::Ok) throw Error::make(ErrDatabaseDamaged, path);
    t->shared = std::make_shared<TableShared>(def);
    for (size_t i = 0; i < t->rows.size(); ++i) t->stored.push_back(int(i));
    for (const IndexDef &ix : t->shared->def.indexes) {
        std::vector<int> order = t->stored;
        std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
            return compareKeys(t->rows[size_t(a)], t->rows[size_t(b)], ix.fields) < 0;
        });
        t->orders.emplace(&ix, std::move(order));
    }
    return t;
}

class JetDatabase final : public DatabaseImpl {
public:
    void open(const QString &p)
    {
        path = p;
        mode = OpenMode::Shared;
        QByteArray names = inChild(p, [&](QDataStream &out) { out << MdbReader(p).tableNames(); });
        QDataStream in(names);
        in >> names_;
        if (in.status() != QDataStream::Ok) throw Error::make(ErrDatabaseDamaged, p);
    }

    bool jet() const override { return true; }
    QStringList tableNames() const override { return names_; }

    std::shared_ptr<TableShared> table(const QString &name) override
    {
        auto t = load(name);
        return t ? t->shared : nullptr;
    }

    std::unique_ptr<Store> makeStore(const std::shared_ptr<TableShared> &t) override
    {
        return std::make_unique<JetStore>(tables_.at(fold(t->def.name)));
    }

    void createTable(const TableDef &) override { throw Error::make(ErrReadOnly); }
    void closeStorage() override { tables_.clear(); }

private:
    static QString fold(const QString &s) { return s.normalized(QString::NormalizationForm_C).toCaseFolded(); }

    std::shared_ptr<JetTable> load(const QString &name)
    {
        const QString folded = fold(name);
        auto it = tables_.find(folded);
        if (it != tables_.end()) return it->second;
        QString actual;
        for (const QString &n : names_)
            if (fold(n) == folded) actual = n;
        if (actual.isEmpty()) return nullptr;
        const QByteArray bytes = inChild(path, [&](QDataStream &out) { MdbReader(path).writeTable(actual, out); });
        QDataStream in(bytes);
        std::shared_ptr<JetTable> t = readTable(in, path);
        tables_.emplace(folded, t);
        return t;
    }

    QStringList names_;
    std::map<QString, std::shared_ptr<JetTable>> tables_;
};

} // namespace

bool isJetFile(const QString &path)
{
    QByteArray head;
    const int held = base::heldDescriptor(path);
    if (held >= 0) {
        // A file this process holds is read through the held descriptor: closing one of our
        // own would drop the process's locks on it.
        head.resize(32);
        const ssize_t got = ::pread(held, head.data(), size_t(head.size()), 0);
        head.resize(got > 0 ? qsizetype(got) : 0);
    } else {
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly)) return false;
        head = f.read(32);
    }
    if (head.size() < 20) return false;
    return head.mid(4, 15) == "Standard Jet DB" || head.mid(4, 15) == "Standard ACE DB";
}

void setJetCpuLimit(int seconds) { cpuLimitSeconds = std::max(1, seconds); }

std::shared_ptr<DatabaseImpl> openJet(const QString &path)
{
    auto db = std::make_shared<JetDatabase>();
    db->open(path);
    return db;
}

} // namespace dao::detail
