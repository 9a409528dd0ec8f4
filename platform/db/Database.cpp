// Databases, recordsets and fields: the DAO rules over whichever storage holds the table.
// Position rules the converters' loops rely on: a failed or raising Seek leaves NoMatch True
// and no current row; a move from no current row raises and leaves Eof True; Delete leaves a
// place from which MoveNext goes on with the row that followed.
#include "db/Internal.h"

#include "base/Worker.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace dao {

using namespace detail;

// The state shared by a Recordset, its copies and its Field objects. The position says how row is
// to be read: only in Row is it current, while in Deleted it serves as the place to move on from.
// None means no place at all, and there both Eof and Bof are True.
struct RecordsetImpl {
    enum class Pos { Row, Deleted, Bof, Eof, None };

    // Keeps the database object alive as long as a recordset exists; the database holds its
    // recordsets only weakly, so the two do not keep each other alive.
    std::shared_ptr<DatabaseImpl> db;
    std::shared_ptr<TableShared> table;
    std::unique_ptr<Store> store;
    bool open = true;
    // Null until SetIndex succeeds; Seek raises without it.
    const IndexDef *index = nullptr;
    Pos pos = Pos::None;
    Row row;
    Row scratch; // the row a move reads into, kept so a walk reuses its storage
    // Set by Seek and by close alone, so moving to another row does not clear it.
    bool noMatch = false;
    int editMode = 0; // 1 Edit, 2 AddNew
    // One value per field, in field order, filled only while editMode is not 0.
    std::vector<Variant> pending;

    const std::vector<FieldDef> &fields() const { return table->def.fields; }

    void ensureOpen() const
    {
        if (!open) throw Error::make(ErrObjectInvalid);
    }
    // Called before an edit or a deletion starts: a database opened Shared, or a Jet file in
    // whatever mode, is read only.
    void ensureWritable() const
    {
        ensureOpen();
        if (db->mode == OpenMode::Shared || db->jet()) throw Error::make(ErrReadOnly);
    }
    // Moves, seeks, a change of index and Delete all pass through here, so changes not yet stored
    // by Update are lost without an error.
    void dropEdit()
    {
        editMode = 0;
        pending.clear();
    }
    // A search that finds nothing ends in None rather than Eof, which is how an empty table shows
    // both Eof and Bof.
    void land(bool found) { pos = found ? Pos::Row : Pos::None; }

    // The current row, read again when the table was written since it was read.
    const Row &current()
    {
        if (pos == Pos::Deleted) throw Error::make(ErrRecordDeleted);
        if (pos != Pos::Row) throw Error::make(ErrNoCurrentRecord);
        // Each write is expected to change the table's generation; equal numbers mean the copy is
        // still good and the store is not asked. If the row has gone, the position becomes
        // Deleted, from which MoveNext can still continue.
        if (row.generation != table->generation && !store->reload(row)) {
            pos = Pos::Deleted;
            throw Error::make(ErrRecordDeleted);
        }
        return row;
    }

    int fieldIndex(const QString &name) const
    {
        ensureOpen();
        const int i = table->fieldIndex(name);
        if (i < 0) throw Error::make(ErrItemNotFound);
        return i;
    }

    const Variant &value(int i)
    {
        // During an edit the pending values are read, so a field gives back what was just
        // assigned, or its default after AddNew, with no need for a current row.
        if (editMode) return pending[size_t(i)];
        return current().values[size_t(i)];
    }

    void setValue(int i, const Variant &v)
    {
        if (editMode == 0) throw Error::make(ErrUpdateWithoutEdit);
        // Converted at assignment, so a value the field cannot hold raises here and the earlier
        // pending value stays.
        pending[size_t(i)] = convertForField(fields()[size_t(i)], v);
    }

    void close()
    {
        // Makes a second call harmless, which Database::Close needs because its list can still
        // hold recordsets closed earlier.
        if (!open) return;
        dropEdit();
        store->close();
        store.reset();
        open = false;
        pos = Pos::None;
        noMatch = true;
        row = Row();
    }
};

namespace {

[[noreturn]] void notSet() { throw Error::make(ErrObjectNotSet); }

// For an unknown comparison ok is false and the returned operator means nothing; Seek tests ok
// before using it.
SeekOp seekOp(const QString &comparison, bool &ok)
{
    ok = true;
    const QString c = comparison.trimmed();
    if (c == QLatin1String("=")) return SeekOp::Eq;
    if (c == QLatin1String(">")) return SeekOp::Gt;
    if (c == QLatin1String(">=")) return SeekOp::Ge;
    if (c == QLatin1String("<")) return SeekOp::Lt;
    if (c == QLatin1String("<=")) return SeekOp::Le;
    ok = false;
    return SeekOp::Eq;
}

// Path checks before the engine sees the path: a missing folder and a missing file differ.
void checkExisting(const QString &path)
{
    if (path.trimmed().isEmpty()) throw Error::make(ErrInvalidPath, path);
    const QFileInfo fi(path);
    if (fi.exists() && fi.isFile()) return;
    // A folder under that name, or a missing parent folder, is a bad path; only a missing file in
    // an existing folder reaches the error below.
    if (fi.isDir() || !fi.absoluteDir().exists()) throw Error::make(ErrInvalidPath, path);
    throw Error::make(ErrFileNotFound, path);
}

// Anything already at the path is refused, a folder included, so creating and compacting do not
// start over existing data.
void checkNew(const QString &path)
{
    if (path.trimmed().isEmpty()) throw Error::make(ErrInvalidPath, path);
    const QFileInfo fi(path);
    if (!fi.absoluteDir().exists()) throw Error::make(ErrInvalidPath, path);
    if (fi.exists()) throw Error::make(ErrDatabaseExists, path);
}

} // namespace

// ---- Database ----

DatabaseImpl &Database::impl() const
{
    // Two different errors: a handle that was never given a database is "not set", one whose
    // database was closed is "invalid". Copies of a handle share the same object, so closing one
    // closes them all.
    if (!impl_) notSet();
    if (!impl_->open) throw Error::make(ErrObjectInvalid);
    return *impl_;
}

bool Database::IsOpen() const { return impl_ && impl_->open; }
QString Database::Name() const { return impl().path; }
bool Database::IsJet() const { return impl().jet(); }
OpenMode Database::Mode() const { return impl().mode; }
QStringList Database::TableNames() const { return impl().tableNames(); }

TableDef Database::Table(const QString &table) const
{
    auto t = impl().table(table);
    if (!t) throw Error::make(ErrTableNotFound, table);
    return t->def;
}

Recordset Database::OpenRecordset(const QString &table)
{
    DatabaseImpl &d = impl();
    auto t = d.table(table);
    if (!t) throw Error::make(ErrTableNotFound, table);
    auto rs = std::make_shared<RecordsetImpl>();
    rs->db = impl_;
    rs->table = t;
    rs->store = d.makeStore(t);
    // A new recordset starts on the first row in the store's initial order; with an empty table
    // there is no current row.
    rs->land(rs->store->first(rs->row));
    d.recordsets.push_back(rs);
    // Forget recordsets that are gone, so a long run does not collect them.
    std::erase_if(d.recordsets, [](const std::weak_ptr<RecordsetImpl> &w) { return w.expired(); });
    return Recordset(rs);
}

void Database::CreateTable(const TableDef &table) { impl().createTable(table); }

void Database::Close()
{
    DatabaseImpl &d = impl();
    // Recordsets are closed while the storage is still open, because each must close its own store
    // first. Those kept by the caller remain as closed objects and raise when used.
    for (auto &w : d.recordsets)
        if (auto rs = w.lock()) rs->close();
    d.recordsets.clear();
    d.open = false;
    d.closeStorage();
}

Database OpenDatabase(const QString &path, OpenMode mode, CommitSync sync)
{
    checkExisting(path);
    if (isJetFile(path)) {
        // A Jet file is refused in any other mode at opening, so the caller learns at once that it
        // cannot write, not at the first Edit.
        if (mode != OpenMode::Shared)
            throw Error(ErrCannotOpenFile,
                        QStringLiteral("O arquivo '%1' é um banco de dados Jet (Access), que só pode ser "
                                       "aberto para leitura (compartilhado).").arg(path));
        return Database(openJet(path));
    }
    return Database(openSqlite(path, mode, false, sync));
}

Database CreateDatabase(const QString &path)
{
    checkNew(path);
    // Opened Exclusive because a Shared database refuses every edit, and a new one has to be
    // filled.
    return Database(openSqlite(path, OpenMode::Exclusive, true));
}

void CompactDatabase(const QString &source, const QString &destination, const std::function<void()> &progress)
{
    checkExisting(source);
    checkNew(destination);
    if (isJetFile(source))
        throw Error(ErrNotSupported, QStringLiteral("O arquivo '%1' é um banco de dados Jet (Access), "
                                                    "que não pode ser compactado.").arg(source));
    // The copy is written under a temporary name beside the destination and renamed into place,
    // so a failed compaction never leaves a partial file under the new name.
    const QFileInfo fi(destination);
    // In the same folder, so the final rename stays within one file system. For dados.db the name
    // is .dados.db.compacting.
    const QString temp = fi.absoluteDir().filePath(QStringLiteral(".%1.compacting").arg(fi.fileName()));
    // Clears what an interrupted earlier run may have left under this name.
    QFile::remove(temp);
    // The copy runs beside the caller, who keeps being called meanwhile: its end (the copy's
    // journal removed, the rename) waits on the file system, which a disk busy writing the copy
    // out can make long, and no statement can be cut there.
    bool renamed = false;
    // The worker writes renamed and this thread reads it only after runInWorker has joined the
    // worker, so no lock is needed. The same join means that the catch below removes the temporary
    // file when nothing is writing to it any more.
    try {
        base::runInWorker(
            [&] {
                compactSqlite(source, temp);
                renamed = QFile::rename(temp, destination);
            },
            progress);
    } catch (...) {
        QFile::remove(temp);
        throw;
    }
    // QFile::rename does not replace an existing file, so a destination that appeared during the
    // copy ends here and is left as it was.
    if (!renamed) {
        QFile::remove(temp);
        throw Error::make(ErrCannotOpenFile, destination);
    }
}

// ---- Recordset ----

RecordsetImpl &Recordset::impl() const
{
    if (!impl_) notSet();
    impl_->ensureOpen();
    return *impl_;
}

bool Recordset::IsOpen() const { return impl_ && impl_->open; }
QString Recordset::Name() const { return impl().table->def.name; }

QString Recordset::Index() const
{
    const RecordsetImpl &r = impl();
    return r.index ? r.index->name : QString();
}

void Recordset::SetIndex(const QString &name)
{
    RecordsetImpl &r = impl();
    const IndexDef *ix = r.table->def.index(name);
    // An unknown name raises before anything is changed, so the order, the row and a pending edit
    // survive.
    if (!ix) throw Error::make(ErrNotAnIndex, name);
    r.dropEdit();
    r.index = ix;
    r.store->setOrder(ix);
    // The old place has no meaning in the new order, so the recordset returns to the first row.
    r.land(r.store->first(r.row));
}

void Recordset::Seek(const QString &comparison, const std::vector<Variant> &keys)
{
    RecordsetImpl &r = impl();
    r.dropEdit();
    // Whatever happens below, a seek that does not land leaves no current row.
    r.noMatch = true;
    r.pos = RecordsetImpl::Pos::None;
    if (!r.index) throw Error::make(ErrNoCurrentIndex);
    bool ok;
    const SeekOp op = seekOp(comparison, ok);
    // Fewer keys than the index has fields are allowed and compare its leading fields; more keys
    // than fields are an error.
    if (!ok || keys.empty() || keys.size() > r.index->fields.size()) throw Error::make(ErrInvalidArgument);
    std::vector<Variant> converted;
    converted.reserve(keys.size());
    // Each key takes the type of the index field at its place. A Null or unsuitable key raises
    // here, with NoMatch already True and no current row.
    for (size_t i = 0; i < keys.size(); ++i)
        converted.push_back(convertKey(r.fields()[size_t(r.index->fields[i])], keys[i]));
    const bool found = r.store->seek(op, converted, r.row);
    r.land(found);
    r.noMatch = !found;
}

// A closed or unset recordset answers True instead of raising, as Eof and Bof do, so that loops
// testing them come to an end.
bool Recordset::NoMatch() const { return !impl_ || !impl_->open || impl_->noMatch; }

bool Recordset::Eof() const
{
    if (!impl_ || !impl_->open) return true;
    // Deleted does not count as the end: after Delete a loop testing Eof still goes on to
    // MoveNext.
    return impl_->pos == RecordsetImpl::Pos::Eof || impl_->pos == RecordsetImpl::Pos::None;
}

bool Recordset::Bof() const
{
    if (!impl_ || !impl_->open) return true;
    return impl_->pos == RecordsetImpl::Pos::Bof || impl_->pos == RecordsetImpl::Pos::None;
}

void Recordset::MoveFirst()
{
    RecordsetImpl &r = impl();
    r.dropEdit();
    r.land(r.store->first(r.row));
}

void Recordset::MoveLast()
{
    RecordsetImpl &r = impl();
    r.dropEdit();
    r.land(r.store->last(r.row));
}

void Recordset::MoveNext()
{
    using Pos = RecordsetImpl::Pos;
    RecordsetImpl &r = impl();
    r.dropEdit();
    switch (r.pos) {
    case Pos::Row:
    case Pos::Deleted: {
        // The next row is read into scratch, so when there is none the current row is not
        // overwritten. The swap then keeps both rows' storage for the following move.
        if (r.store->next(r.row, r.scratch)) {
            std::swap(r.row, r.scratch);
            r.pos = Pos::Row;
        } else {
            r.pos = Pos::Eof; // the row stays as the place MovePrevious goes back from
        }
        return;
    }
    case Pos::Bof:
        // From before the first row, moving forward means landing on the first one.
        r.pos = r.store->first(r.row) ? Pos::Row : Pos::Eof;
        return;
    case Pos::Eof:
    // Raises without changing the position, so Eof stays True and a further MoveNext raises again.
    case Pos::None: throw Error::make(ErrNoCurrentRecord);
    }
}

void Recordset::MovePrevious()
{
    using Pos = RecordsetImpl::Pos;
    RecordsetImpl &r = impl();
    r.dropEdit();
    switch (r.pos) {
    case Pos::Row:
    case Pos::Deleted: {
        if (r.store->prev(r.row, r.scratch)) {
            std::swap(r.row, r.scratch);
            r.pos = Pos::Row;
        } else {
            // Passing the first row gives Bof, from where MoveNext goes to the first row again and
            // another MovePrevious raises.
            r.pos = Pos::Bof;
        }
        return;
    }
    case Pos::Eof:
        // The store is asked for its last row afresh, so a row added at the end since Eof was
        // reached is found.
        r.pos = r.store->last(r.row) ? Pos::Row : Pos::Bof;
        return;
    case Pos::Bof:
    case Pos::None: throw Error::make(ErrNoCurrentRecord);
    }
}

// Prepares a new row from the field defaults, replacing an edit in progress. The position is left
// alone, so the current row is the same after CancelUpdate or Update.
void Recordset::AddNew()
{
    RecordsetImpl &r = impl();
    r.ensureWritable();
    r.pending.clear();
    r.pending.reserve(r.fields().size());
    for (const FieldDef &f : r.fields()) r.pending.push_back(f.defaultValue);
    r.editMode = 2;
}

void Recordset::Edit()
{
    RecordsetImpl &r = impl();
    r.ensureWritable();
    r.dropEdit();
    // Raises when there is no current row, before editMode is set, so a failed Edit leaves no edit
    // open. All values are copied, since Update hands the whole row to the store.
    r.pending = r.current().values;
    r.editMode = 1;
}

void Recordset::Update()
{
    RecordsetImpl &r = impl();
    if (r.editMode == 0) throw Error::make(ErrUpdateWithoutEdit);
    // The pending row is used up whether or not it is stored: a failed Update loses that
    // row's changes and the next AddNew starts afresh.
    const int mode = r.editMode;
    // The values must be moved out first, as dropEdit clears pending.
    std::vector<Variant> values = std::move(r.pending);
    r.dropEdit();
    // Primary key fields are checked before required ones, so a Null key field that is also
    // required reports the key error.
    for (const IndexDef &ix : r.table->def.indexes)
        if (ix.primary)
            for (int f : ix.fields)
                if (values[size_t(f)].isNull()) throw Error::make(ErrNullKey);
    for (size_t i = 0; i < values.size(); ++i)
        if (values[i].isNull() && r.fields()[i].required) throw Error::make(ErrRequiredField, r.fields()[i].name);
    if (mode == 2) {
        r.store->insert(values);
    } else {
        // The row is still the one Edit read, because every move drops the edit.
        r.store->update(r.row.id, values);
        // The copy in memory takes the new values and the table's current generation, so current
        // does not read the row again.
        r.row.values = std::move(values);
        r.row.generation = r.table->generation;
    }
}

void Recordset::CancelUpdate()
{
    RecordsetImpl &r = impl();
    if (r.editMode == 0) throw Error::make(ErrUpdateWithoutEdit);
    r.dropEdit();
}

void Recordset::Delete()
{
    RecordsetImpl &r = impl();
    r.ensureWritable();
    r.dropEdit();
    // Checks that there is a row and that it still exists; a second Delete in the same place
    // raises here.
    const Row &row = r.current();
    r.store->remove(row.id);
    // The row's contents are kept, because the next move starts from them.
    r.pos = RecordsetImpl::Pos::Deleted;
}

int Recordset::EditMode() const { return impl().editMode; }
int Recordset::FieldCount() const { return int(impl().fields().size()); }

// A Field holds the shared recordset and a position, not a value, so one obtained before a loop
// reads whichever row is current at each use.
Field Recordset::Fields(int position) const
{
    RecordsetImpl &r = impl();
    if (position < 0 || position >= int(r.fields().size())) throw Error::make(ErrItemNotFound);
    return Field(impl_, position);
}

Field Recordset::Fields(const QString &name) const
{
    return Field(impl_, impl().fieldIndex(name));
}

Variant Recordset::Value(const QString &name) const
{
    RecordsetImpl &r = impl();
    return r.value(r.fieldIndex(name));
}

void Recordset::SetValue(const QString &name, const Variant &v)
{
    RecordsetImpl &r = impl();
    r.setValue(r.fieldIndex(name), v);
}

void Recordset::Close()
{
    impl().close();
}

// ---- Field ----

namespace {
// Does for a Field what Recordset::impl does for a recordset: raises when it has none or when it
// was closed.
RecordsetImpl &open(const std::shared_ptr<RecordsetImpl> &rs)
{
    if (!rs) notSet();
    rs->ensureOpen();
    return *rs;
}
} // namespace

QString Field::Name() const { return open(rs_).fields()[size_t(index_)].name; }
DataType Field::Type() const { return open(rs_).fields()[size_t(index_)].type; }
bool Field::Required() const { return open(rs_).fields()[size_t(index_)].required; }
Variant Field::DefaultValue() const { return open(rs_).fields()[size_t(index_)].defaultValue; }

int Field::Size() const
{
    const FieldDef &f = open(rs_).fields()[size_t(index_)];
    // Types with no declared size report the fixed size of their type.
    return f.size > 0 ? f.size : fixedSize(f.type);
}

Variant Field::Value() const { return open(rs_).value(index_); }
void Field::SetValue(const Variant &value) { open(rs_).setValue(index_, value); }

qint64 Field::FieldSize() const
{
    const Variant v = Value();
    return v.isNull() ? 0 : v.toBytes().size(); // bytes, as GetChunk counts them
}

QByteArray Field::GetChunk(qint64 offset, qint64 length) const
{
    const Variant v = Value();
    // An impossible range gives empty bytes rather than an error. With 10 bytes stored, offset 8
    // and length 4 give the last 2, and offset 10 gives none, which ends a reading loop.
    if (v.isNull() || offset < 0 || length <= 0) return QByteArray();
    return v.toBytes().mid(offset, length);
}

void Field::AppendChunk(const QByteArray &bytes)
{
    RecordsetImpl &r = open(rs_);
    const FieldDef &f = r.fields()[size_t(index_)];
    if (f.type != DataType::LongBinary && f.type != DataType::Memo) throw Error::make(ErrNotSupported);
    if (r.editMode == 0) throw Error::make(ErrUpdateWithoutEdit);
    // Changes the pending value in place without convertForField. After Edit the bytes are added
    // to the stored value, after AddNew to the default, and nothing is stored before Update.
    Variant &v = r.pending[size_t(index_)];
    if (f.type == DataType::Memo)
        v = Variant(v.toString() + QString::fromUtf8(bytes));
    else
        v = Variant(v.toBytes() + bytes);
}

} // namespace dao
