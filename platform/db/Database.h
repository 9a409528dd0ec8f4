// DAO-style databases and table-type recordsets. SQLite files are read and written; Jet (Access)
// files are read only, loaded once into memory. Every failure raises dao::Error.
//
// Handles are cheap to copy and share one object; a default-constructed handle is "Nothing".
// Closing a database closes its recordsets; a closed handle keeps referring to the closed
// object, whose Eof, Bof and NoMatch read True and whose other operations raise 3420.
#pragma once

#include "db/Error.h"
#include "db/Schema.h"
#include "db/Variant.h"

#include <QByteArray>
#include <QString>
#include <functional>
#include <initializer_list>
#include <memory>
#include <vector>

namespace dao {

// A file is held against other connections, in this process and in others, from the open to
// Close: while it is open exclusively no other connection opens it, and while any connection
// has it open shared no other connection opens it exclusively. The hold survives whatever else
// this process does with the file meanwhile (copies, reads, other opens).
enum class OpenMode {
    Shared,          // others may open the file too; this handle only reads
    SharedWrite,     // others may open the file too; every Update is stored at once
    Exclusive,       // no other connection may open the file; writes held until Close
};

// Whether a commit waits until the disk holds it, or leaves that to the caller: for a database
// being built whose file the caller syncs as a whole (base::syncFile) before it counts, in a
// folder the caller clears afterwards (its rollback journal is left there, emptied, instead of
// being deleted at every commit and close). A killed program still leaves such a file
// consistent; a power cut before the caller's sync may not.
enum class CommitSync {
    Forced,
    ByCaller,
};

class Recordset;
struct DatabaseImpl;
struct RecordsetImpl;

class Database {
public:
    Database() = default;
    bool IsOpen() const;
    QString Name() const;           // the path it was opened with
    bool IsJet() const;             // a Jet file, read through the Jet reader
    OpenMode Mode() const;

    // A table-type recordset on the table (name matched without regard to case), positioned on
    // its first row in stored order, with no current index. 3078 when there is no such table.
    Recordset OpenRecordset(const QString &table);
    QStringList TableNames() const;
    TableDef Table(const QString &table) const;

    // Lays out a new table (exclusive databases only). Fields and indexes as given.
    void CreateTable(const TableDef &table);

    // Ends the handle: its recordsets close, pending edits are dropped, an exclusive database's
    // writes are committed. Closing a closed handle raises 3420; closing Nothing raises 91.
    void Close();

private:
    friend Database OpenDatabase(const QString &, OpenMode, CommitSync);
    friend Database CreateDatabase(const QString &);
    explicit Database(std::shared_ptr<DatabaseImpl> impl) : impl_(std::move(impl)) {}
    DatabaseImpl &impl() const;
    std::shared_ptr<DatabaseImpl> impl_;
};

// Opens a database by path. 3024 missing file, 3044 missing folder, 3051 in use or not
// writable (a Jet file opened for writing among them), 3343 not a database. A file that a
// killed writer left mid-transaction is first brought back to its last committed state, also
// for a shared open; 3049 when that cannot be done because the file or its folder cannot be
// written. During reads and writes, another connection holding the file raises 3218. A Jet
// database, which is never written, ignores sync.
Database OpenDatabase(const QString &path, OpenMode mode, CommitSync sync = CommitSync::Forced);
// Jet databases copy each of their tables, once, into an SQLite file under `folder` (the
// system's temporary folder while none is set, or when `folder` cannot be made: its parent is
// never created), in a folder of the database's own that goes
// when it closes; what a killed process left there goes when the next process copies. The
// copies start when the database opens, a few at a time; a table waits for its own. A table
// whose copy the disk refuses raises 3026 or 3043 with the folder the copies go to as Path().
void SetJetCopyFolder(const QString &folder);
// Called every few tens of milliseconds while a Jet file is read: the table waited for (empty
// while the file's catalogue is read) and the rows copied so far (0 once, as the wait begins;
// -1 when no new count came since the last call). A caller keeps its window alive from here.
void SetJetProgress(std::function<void(const QString &table, qint64 rows)> progress);
// Creates a new, empty SQLite database and opens it exclusively; 3204 when the file exists.
Database CreateDatabase(const QString &path);
// Writes a complete, compacted copy of the SQLite database at source into the new file
// destination (3204 when it exists). The source is not changed; a failure leaves no
// destination file behind (3026 when the disk fills up, naming the destination). The copy runs
// on a worker thread; meanwhile `progress` (when given) is called on the calling thread every
// few milliseconds, so that a caller can keep its window alive through a long copy; it must not
// touch the databases. The copy is not forced
// onto the disk: a caller that needs it to survive a power cut syncs it (base::syncFile).
void CompactDatabase(const QString &source, const QString &destination, const std::function<void()> &progress = {});

class Field {
public:
    Field() = default;              // Nothing: every use raises 91
    QString Name() const;
    DataType Type() const;
    int Size() const;
    bool Required() const;          // as declared: a key field never holds Null, required or not
    Variant DefaultValue() const;
    int OrdinalPosition() const { return index_; }

    // The current row's value, or the pending value while AddNew or Edit is under way.
    Variant Value() const;
    // Converts the value to the field's type and sets it in the pending row. A value the field
    // cannot take raises (3421 type, 3163 too long, 3349 out of range, 3314 Null into a
    // required field) and leaves the field as it was. Outside AddNew/Edit raises 3020.
    void SetValue(const Variant &value);

    // Long binary and memo fields: the size in bytes, a piece from an offset, and appending.
    qint64 FieldSize() const;
    QByteArray GetChunk(qint64 offset, qint64 length) const;
    void AppendChunk(const QByteArray &bytes);

private:
    friend class Recordset;
    Field(std::shared_ptr<RecordsetImpl> rs, int index) : rs_(std::move(rs)), index_(index) {}
    std::shared_ptr<RecordsetImpl> rs_;
    int index_ = -1;
};

class Recordset {
public:
    Recordset() = default;
    bool IsOpen() const;
    QString Name() const;           // the table's name

    // The current index by name ("PrimaryKey"); setting it moves to the index's first row and
    // drops a pending edit. 3800 when the table has no such index.
    QString Index() const;
    void SetIndex(const QString &name);

    // Positions on a row of the current index by its leading key fields. comparison is "=",
    // ">", ">=", "<" or "<=". Values are converted to the key fields' types (a number against a
    // text key becomes its text). When nothing matches, or when the seek raises, NoMatch is
    // True and there is no current row.
    void Seek(const QString &comparison, const std::vector<Variant> &keys);
    template <class... K> void Seek(const QString &comparison, const K &...keys)
    {
        Seek(comparison, std::vector<Variant>{Variant(keys)...});
    }
    bool NoMatch() const;

    // EOF and BOF of DAO (EOF itself is a C macro).
    bool Eof() const;
    bool Bof() const;
    // Moves drop a pending edit. MoveNext/MovePrevious without a current row raise 3021 and
    // leave Eof (Bof) True; after Delete they go on from the deleted row's place.
    void MoveFirst();
    void MoveLast();
    void MoveNext();
    void MovePrevious();

    void AddNew();          // a new row holding the table's defaults
    void Edit();            // the current row; 3021 without one
    void Update();          // stores the pending row; 3022 duplicate key, 3058 Null key, 3314 missing required
    void CancelUpdate();
    void Delete();          // the current row; 3021 without one
    int EditMode() const;   // 0 none, 1 Edit, 2 AddNew

    int FieldCount() const;
    Field Fields(int position) const;              // 3265 outside 0..FieldCount()-1
    Field Fields(const QString &name) const;       // 3265 when missing (case ignored)
    // Fields(name).Value() and Fields(name).SetValue(v), without making the Field.
    Variant Value(const QString &name) const;
    void SetValue(const QString &name, const Variant &v);

    void Close();

private:
    friend class Database;
    explicit Recordset(std::shared_ptr<RecordsetImpl> impl) : impl_(std::move(impl)) {}
    RecordsetImpl &impl() const;
    std::shared_ptr<RecordsetImpl> impl_;
};

} // namespace dao
