// Inside the layer: the storage behind a recordset, shared table state, and value conversion.
#pragma once

#include "db/Database.h"

#include <QHash>
#include <functional>
#include <memory>
#include <vector>

namespace dao::detail {

struct Row {
    qint64 id = -1;                 // the storage's row identity
    std::vector<Variant> values;    // every field, in the table's order
    quint64 generation = 0;         // table generation the values were read at
};

enum class SeekOp { Eq, Gt, Ge, Lt, Le };

// One table as one database connection holds it: its definition, the name lookups, and a
// counter bumped by every write, so each recordset knows when what it read may be stale.
struct TableShared {
    TableDef def;
    quint64 generation = 1;
    QHash<QString, int> exactNames;
    QHash<QString, int> foldedNames;
    explicit TableShared(TableDef d);
    int fieldIndex(const QString &name) const;
};

// Ordered access to one table along one index, and writes; one per recordset.
class Store {
public:
    virtual ~Store() = default;
    virtual void setOrder(const IndexDef *index) = 0; // nullptr: stored order
    virtual bool first(Row &out) = 0;
    virtual bool last(Row &out) = 0;
    virtual bool next(const Row &from, Row &out) = 0;  // strictly after from's place
    virtual bool prev(const Row &from, Row &out) = 0;  // strictly before from's place
    // keys already converted to the index fields' types, 1..n of them.
    virtual bool seek(SeekOp op, const std::vector<Variant> &keys, Row &out) = 0;
    virtual bool reload(Row &row) = 0;                  // false when the row is gone
    virtual qint64 insert(const std::vector<Variant> &values) = 0;
    virtual void update(qint64 id, const std::vector<Variant> &values) = 0;
    virtual void remove(qint64 id) = 0;
    virtual void close() = 0;
};

} // namespace dao::detail

namespace dao {

struct DatabaseImpl {
    QString path;
    OpenMode mode = OpenMode::Shared;
    bool open = true;
    std::vector<std::weak_ptr<RecordsetImpl>> recordsets;

    virtual ~DatabaseImpl() = default;
    virtual bool jet() const = 0;
    virtual QStringList tableNames() const = 0;
    virtual std::shared_ptr<detail::TableShared> table(const QString &name) = 0; // nullptr when missing
    virtual std::unique_ptr<detail::Store> makeStore(const std::shared_ptr<detail::TableShared> &table) = 0;
    virtual void createTable(const TableDef &def) = 0;
    virtual void closeStorage() = 0; // after every recordset is closed
};

} // namespace dao

namespace dao::detail {


// This connection's hold on its SQLite file against other connections, in this process and in
// others (FileHold.cpp): taken before SQLite opens the file and let go after it closed it.
// 3051 when another connection stands in the way; create makes the file (3204 when it exists).
struct FileHold;
std::shared_ptr<FileHold> holdFile(const QString &path, OpenMode mode, bool create);

std::shared_ptr<DatabaseImpl> openSqlite(const QString &path, OpenMode mode, bool create,
                                         CommitSync sync = CommitSync::Forced);
std::shared_ptr<DatabaseImpl> openJet(const QString &path);
// Lays out the indexes of def but its primary key on its table of an exclusive SQLite database,
// which was created without them (a table loaded first and indexed after, which is quicker).
void addSqliteIndexes(DatabaseImpl &db, const TableDef &def);
// The page cache a connection to an SQLite file may grow to (see SqliteDatabase.cpp), and a
// connection's own bound: the parts of one table share the cache a whole table would have.
constexpr int CacheKibibytes = 16384;
void setSqliteCache(DatabaseImpl &db, int kibibytes);
// Rows written with the row identities given (a table copied from another format, in its
// order there), into a table of an exclusive SQLite database, through one prepared statement.
class RowLoader {
public:
    RowLoader(DatabaseImpl &db, const TableDef &def);
    ~RowLoader();
    RowLoader(const RowLoader &) = delete;
    RowLoader &operator=(const RowLoader &) = delete;
    void insert(qint64 id, const std::vector<Variant> &values);

private:
    struct Prepared;
    DatabaseImpl &db_;
    std::unique_ptr<Prepared> p_;
};
// One table kept in several stores (each holding some of its rows, every row identity unique
// across them) read as one: the rows of all, in the order of the index set, identities last.
// whole, asked at the moves that place by key, gives a store of the whole table with the same
// row identities once there is one (nullptr until then); from then on every move goes to it.
std::unique_ptr<Store> mergedStore(std::vector<std::unique_ptr<Store>> parts, std::function<std::unique_ptr<Store>()> whole);
// How long a child reading a Jet file may work (processor time, and as long on the clock)
// without reporting progress before the file counts as damaged (3 s unless set; tests set less).
void setJetStallLimit(int milliseconds);
// The rows of a Jet table that each part of its copy takes at least (100,000 unless set; tests
// set less): a table of fewer is copied whole, a larger one in up to four parts.
void setJetPartRows(qint64 rows);
bool isJetFile(const QString &path);
// What the children do with a Jet file, done in this process (for the fuzz target of the reading
// alone, which no child guards against libmdb): the catalogue read, then every table copied
// into SQLite files in folder, whole and, when a database's opening shares it out in parts, its
// last part too, each removed again. A table that cannot be copied is passed over; a file that
// cannot be opened raises as the opening does.
void copyJetInProcess(const QString &path, const QString &folder);
// The Jet reader program's whole work (db/jet-reader): one request of the process that spawned
// it, named by its arguments, done and reported on descriptor 3; it leaves the process.
[[noreturn]] void runJetReader(int argc, char **argv);
// The reader program's name, and where the build put it (a file the build writes).
inline constexpr char JetReaderName[] = "qorh-jet-reader";
extern const char jetReaderBuilt[];
void compactSqlite(const QString &source, const QString &destination);

// The value a field stores for an assigned value; raises when the field refuses it.
Variant convertForField(const FieldDef &field, const Variant &value);
// A field's default from the literal a definition gives ("0", "'abc'", "\"abc\"", "Yes", "True");
// Null for an expression. scaledCurrency: a whole number for a currency field is ten-thousandths.
Variant defaultFromLiteral(const QString &literal, const FieldDef &field, bool scaledCurrency);
// A seek value converted to a key field's type; raises 94 for Null, 3421 when not convertible.
Variant convertKey(const FieldDef &field, const Variant &value);
// Order of two stored values of one field (numbers numerically, texts by code point); Null first.
int compareValues(const Variant &a, const Variant &b);
// Day number of a civil date; false when the date does not exist.
bool dayNumberFromCivil(int y, int m, int d, qint64 &out);

} // namespace dao::detail
