// Opening databases in each mode and the errors of opening, closed handles, compaction, and
// what an SQLite file holds for other tools (declared types, day numbers).
#include "DbTestSupport.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <csignal>
#include <sys/resource.h>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <thread>

using namespace dao;
using dbtest::addRow;
using dbtest::field;

namespace {

using dbtest::errorOf;

// Drives the database layer and checks what it did by a second route: another handle on the same
// file, the file's raw bytes, or the SQLite library itself. A test builds its file in its own
// temporary folder, opens a handle and then a recordset on it; where that handle is exclusive, it
// must be closed before others can look at the file. errorOf turns a raised error into its number,
// with 0 for none, so refusals can be compared as plain values.
QString makeDatabase(const testsupport::TempDir &dir, const QString &name, int n)
{
    return dbtest::makeDatabase(dir.file(name), n);
}

TEST(DatabaseOpen, ErrorsOfOpening)
{
    testsupport::TempDir dir;
    const QString good = makeDatabase(dir, "Geral.Mdb", 1);
    QFile junk(dir.file("junk.Mdb"));
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    // The file needs content, because SQLite takes an empty file for an empty database and would
    // open it. These bytes do not start with the SQLite header.
    junk.write(QByteArray(4096, 'x'));
    junk.close();
    struct Case {
        const char *shows;
        std::function<void()> run;
        int error;
    };
    // A missing file and a missing folder give different errors, and an empty path counts with the
    // latter. In the missing table case the open itself is expected to work and OpenRecordset to
    // raise.
    const Case cases[] = {
        {"a missing file", [&] { OpenDatabase(dir.file("Falta.Mdb"), OpenMode::Shared); }, ErrFileNotFound},
        {"a missing folder", [&] { OpenDatabase(dir.file("Falta/X.Mdb"), OpenMode::Exclusive); }, ErrInvalidPath},
        {"an empty path", [&] { OpenDatabase("", OpenMode::Shared); }, ErrInvalidPath},
        {"a file that is no database", [&] { OpenDatabase(dir.file("junk.Mdb"), OpenMode::Shared); }, ErrUnrecognizedFormat},
        {"a missing table", [&] { OpenDatabase(good, OpenMode::Shared).OpenRecordset("Bancos"); }, ErrTableNotFound},
        {"creating over an existing file", [&] { CreateDatabase(good); }, ErrDatabaseExists},
        {"a handle that was never opened", [&] { Database().OpenRecordset("Empresas"); }, ErrObjectNotSet},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.shows);
        EXPECT_EQ(errorOf(c.run), c.error);
    }
    try {
        OpenDatabase(dir.file("Falta.Mdb"), OpenMode::Shared);
    } catch (const Error &e) {
        EXPECT_TRUE(e.Description().contains("Falta.Mdb")) << e.Description().toStdString();
    }
}

TEST(DatabaseOpen, SharedOpensReadAndRefuseEveryWrite)
{
    testsupport::TempDir dir;
    const QString path = makeDatabase(dir, "Geral.Mdb", 3);
    // The whole file is kept from before the first open, to be compared byte for byte once both
    // handles are closed.
    const QByteArray before = [&] { QFile f(path); f.open(QIODevice::ReadOnly); return f.readAll(); }();
    Database db = OpenDatabase(path, OpenMode::Shared);
    Database second = OpenDatabase(path, OpenMode::Shared); // others may open it meanwhile
    // The table was created as "Empresas"; the lower case name must find it.
    Recordset rs = db.OpenRecordset("empresas");
    rs.SetIndex("PrimaryKey");
    rs.Seek("=", 2);
    EXPECT_EQ(rs.Value("Nome").toString(), "Empresa 2");
    EXPECT_EQ(errorOf([&] { rs.AddNew(); }), ErrReadOnly);
    EXPECT_EQ(errorOf([&] { rs.Edit(); }), ErrReadOnly);
    EXPECT_EQ(errorOf([&] { rs.Delete(); }), ErrReadOnly);
    EXPECT_EQ(errorOf([&] { db.CreateTable(dbtest::table("X", {field("K", DataType::Long)}, 1)); }), ErrReadOnly);
    // The refused AddNew, Edit and Delete must not have moved the recordset off row 2 or left it
    // holding a half-begun edit.
    EXPECT_EQ(rs.Value("Nome").toString(), "Empresa 2");
    // A shared reader in the middle of a walk keeps an exclusive open out.
    Recordset hold = second.OpenRecordset("Empresas");
    EXPECT_EQ(errorOf([&] { OpenDatabase(path, OpenMode::Exclusive); }), ErrCannotOpenFile);
    db.Close();
    second.Close();
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), before); // a shared open never writes
}

TEST(DatabaseOpen, ExclusiveOpenHoldsTheFileUntilClose)
{
    testsupport::TempDir dir;
    const QString path = makeDatabase(dir, "Qo-RH-EMP.Mdb", 1);
    Database db = OpenDatabase(path, OpenMode::Exclusive);
    Recordset rs = db.OpenRecordset("Empresas");
    addRow(rs, {2, "Nova"});
    EXPECT_EQ(errorOf([&] { OpenDatabase(path, OpenMode::Exclusive); }), ErrCannotOpenFile);
    // The open and the first recordset run as one step, since the lock may be met at either of
    // them; the error number has to be the same.
    EXPECT_EQ(errorOf([&] { OpenDatabase(path, OpenMode::Shared).OpenRecordset("Empresas"); }), ErrCannotOpenFile);
    db.Close();
    Database again = OpenDatabase(path, OpenMode::Shared);
    Recordset back = again.OpenRecordset("Empresas");
    back.SetIndex("PrimaryKey");
    back.Seek("=", 2);
    EXPECT_EQ(back.Value("Nome").toString(), "Nova"); // committed at close
}

TEST(DatabaseOpen, CommitsLeftForTheCallerToSyncStillCommit)
{
    testsupport::TempDir dir;
    // Both writing modes are run, each on a file named after the mode's number, so that the second
    // round does not meet the file of the first.
    for (OpenMode mode : {OpenMode::Exclusive, OpenMode::SharedWrite}) {
        SCOPED_TRACE(int(mode));
        const QString path = makeDatabase(dir, QStringLiteral("Qo-RH-LAN-%1.Mdb").arg(int(mode)), 1);
        Database db = OpenDatabase(path, mode, CommitSync::ByCaller);
        Recordset rs = db.OpenRecordset("Empresas");
        addRow(rs, {2, "Nova"});
        rs.SetIndex("PrimaryKey");
        rs.Seek("=", 1);
        // Row 2 was added and row 1 is deleted, so two separate updates have to reach the file; a
        // single row with key 2 must remain.
        rs.Delete();
        db.Close();
        Database again = OpenDatabase(path, OpenMode::Shared, CommitSync::ByCaller);
        Recordset back = again.OpenRecordset("Empresas");
        back.SetIndex("PrimaryKey");
        // There is no Seek here: after SetIndex the recordset stands on the first row in key
        // order, which is 2 now that 1 is gone.
        EXPECT_EQ(back.Value("Código").toInt64(), 2);
        back.MoveNext();
        EXPECT_TRUE(back.Eof());
        again.Close();
        // The emptied journal left beside the file is no hot journal: nothing is rolled back.
        EXPECT_TRUE(QFile::exists(path + "-journal"));
        // A writing open is able to roll back a hot journal, so finding "Nova" through it shows
        // that the commit was not undone.
        Database third = OpenDatabase(path, OpenMode::SharedWrite);
        EXPECT_EQ(third.OpenRecordset("Empresas").Value("Nome").toString(), "Nova");
    }
}

TEST(DatabaseOpen, SharedWriteStoresEachUpdateAtOnce)
{
    testsupport::TempDir dir;
    const QString path = makeDatabase(dir, "BarraQO-S8.Mdb", 1);
    Database db = OpenDatabase(path, OpenMode::SharedWrite);
    Recordset rs = db.OpenRecordset("Empresas");
    addRow(rs, {2, "Dois"});
    // The writer is still open at this point. The reader can see row 2 only if Update committed
    // it, and can read at all only if the writer did not keep its lock.
    Database reader = OpenDatabase(path, OpenMode::Shared);
    Recordset other = reader.OpenRecordset("Empresas");
    other.SetIndex("PrimaryKey");
    other.Seek("=", 2);
    EXPECT_FALSE(other.NoMatch());
}

TEST(DatabaseOpen, AWriteMetByAReaderIsLockedNotUnopenable)
{
    testsupport::TempDir dir;
    const QString path = makeDatabase(dir, "BarraQO-S8.Mdb", 3);
    Database reader = OpenDatabase(path, OpenMode::SharedWrite);
    Recordset walk = reader.OpenRecordset("Empresas"); // its walk keeps a read going
    Database writer = OpenDatabase(path, OpenMode::SharedWrite);
    Recordset rs = writer.OpenRecordset("Empresas");
    try {
        // The same recordset is used again further down, so this failure must not leave it stuck
        // in an edit.
        addRow(rs, {9, "Nove"});
        ADD_FAILURE() << "written under a reader";
    } catch (const Error &e) {
        EXPECT_EQ(e.Number(), ErrLocked) << e.Description().toStdString();
        // SQLite's extended codes carry the primary code in their low byte. The mask lets any
        // variant of SQLITE_BUSY pass.
        EXPECT_EQ(e.SqliteCode() & 0xff, SQLITE_BUSY);
    }
    // Opening it exclusively is another matter: the file is in use.
    try {
        OpenDatabase(path, OpenMode::Exclusive);
        ADD_FAILURE() << "opened exclusively";
    } catch (const Error &e) {
        EXPECT_EQ(e.Number(), ErrCannotOpenFile);
    }
    // Closing the recordset is enough to end the read; its database handle stays open.
    walk.Close();
    addRow(rs, {9, "Nove"}); // once the reader is done, the write goes through
}

TEST(DatabaseOpen, ClosingADatabaseClosesItsRecordsets)
{
    testsupport::TempDir dir;
    Database db = OpenDatabase(makeDatabase(dir, "G.Mdb", 2), OpenMode::Exclusive);
    Recordset rs = db.OpenRecordset("Empresas");
    // The field is taken while the recordset is open, to show that it too becomes invalid when the
    // database closes.
    Field f = rs.Fields("Nome");
    db.Close();
    EXPECT_FALSE(db.IsOpen());
    EXPECT_FALSE(rs.IsOpen());
    // On a closed recordset the three state questions answer true instead of raising, so a loop on
    // !Eof() simply ends. Calls that move, read or close raise ErrObjectInvalid.
    EXPECT_TRUE(rs.Eof());
    EXPECT_TRUE(rs.Bof());
    EXPECT_TRUE(rs.NoMatch());
    EXPECT_EQ(errorOf([&] { rs.MoveNext(); }), ErrObjectInvalid);
    EXPECT_EQ(errorOf([&] { rs.Close(); }), ErrObjectInvalid);
    EXPECT_EQ(errorOf([&] { f.Value(); }), ErrObjectInvalid);
    EXPECT_EQ(errorOf([&] { db.Close(); }), ErrObjectInvalid);
    // A handle that was never opened has an error of its own, ErrObjectNotSet, distinct from one
    // that was opened and then closed.
    Recordset never;
    EXPECT_TRUE(never.Eof());
    EXPECT_EQ(errorOf([&] { never.Close(); }), ErrObjectNotSet);
}

TEST(DatabaseCompact, TheCopyKeepsEveryRowAndIsNoLarger)
{
    testsupport::TempDir dir;
    const QString d = makeDatabase(dir, "Qo-RH-FUN.Mdb", 2000);
    {
        Database db = OpenDatabase(d, OpenMode::Exclusive);
        Recordset rs = db.OpenRecordset("Empresas");
        rs.SetIndex("PrimaryKey");
        // Lands on key 1001, the first one above 1000. The loop then deletes up to key 2000 and
        // leaves 1000 rows.
        rs.Seek(">", 1000);
        while (!rs.Eof()) {
            rs.Delete();
            // Delete does not step on by itself: MoveNext goes from the deleted row to its
            // successor. Without this call the loop would ask to delete the same row again.
            rs.MoveNext();
        }
        db.Close();
    }
    const QString r = dir.file("Qo-RH-FUN-R.Mdb");
    // The copy runs beside this thread; what keeps a window alive meanwhile runs on this one.
    const std::thread::id caller = std::this_thread::get_id();
    bool elsewhere = false;
    // The flag can change to true but never back, so one call on another thread is enough to fail
    // the check after the copy.
    CompactDatabase(d, r, [&] { elsewhere = elsewhere || std::this_thread::get_id() != caller; });
    EXPECT_FALSE(elsewhere);
    // Deleting rows leaves free pages inside an SQLite file without shrinking it. The copy takes
    // over the live rows, which makes it strictly smaller here.
    EXPECT_LT(QFileInfo(r).size(), QFileInfo(d).size());
    Database a = OpenDatabase(d, OpenMode::Shared), b = OpenDatabase(r, OpenMode::Shared);
    Recordset ra = a.OpenRecordset("Empresas"), rb = b.OpenRecordset("Empresas");
    ra.SetIndex("PrimaryKey");
    rb.SetIndex("PrimaryKey");
    int rows = 0;
    // Both recordsets are walked in step by primary key, so row n of one is compared with row n of
    // the other. The inner ASSERT stops the test if the copy runs out first, and the check after
    // the loop catches a copy with rows too many.
    for (; !ra.Eof(); ra.MoveNext(), rb.MoveNext(), ++rows) {
        ASSERT_FALSE(rb.Eof());
        for (int i = 0; i < ra.FieldCount(); ++i) EXPECT_EQ(ra.Fields(i).Value(), rb.Fields(i).Value());
    }
    EXPECT_TRUE(rb.Eof());
    EXPECT_EQ(rows, 1000);
    // The table definition has to travel as well as the rows: Código, Nome, Data and Obs.
    EXPECT_EQ(b.Table("Empresas").fields.size(), 4u);
    a.Close();
    b.Close();
    // Failures leave the destination alone, and tell.
    EXPECT_EQ(errorOf([&] { CompactDatabase(d, r); }), ErrDatabaseExists);
    EXPECT_EQ(errorOf([&] { CompactDatabase(dir.file("Falta.Mdb"), dir.file("Z.Mdb")); }), ErrFileNotFound);
    EXPECT_FALSE(QFile::exists(dir.file("Z.Mdb")));
    // With the source held exclusively the copy cannot read it, and must give up without creating
    // the destination.
    Database busy = OpenDatabase(d, OpenMode::Exclusive);
    EXPECT_EQ(errorOf([&] { CompactDatabase(d, dir.file("Y.Mdb")); }), ErrCannotOpenFile);
    EXPECT_FALSE(QFile::exists(dir.file("Y.Mdb")));
}

TEST(DatabaseCompact, AFullDiskIsReportedAsSuchAndTheSourceStaysIntact)
{
    testsupport::TempDir dir;
    // The names and memos of 3000 rows alone come to about 44,000 bytes, more than the 32,768
    // allowed below, so the copy is bound to reach the limit.
    const QString d = makeDatabase(dir, "Qo-RH-LAN.Mdb", 3000);
    QFile in(d);
    ASSERT_TRUE(in.open(QIODevice::ReadOnly));
    const QByteArray source = in.readAll();
    in.close();
    // The disk "fills up" during the copy: writes past 32 KiB fail.
    struct rlimit old {};
    getrlimit(RLIMIT_FSIZE, &old);
    struct rlimit small = old;
    // Only the soft limit is lowered. The hard limit stays, which lets the process raise the soft
    // one again afterwards without special rights.
    small.rlim_cur = 32 * 1024;
    // A write past RLIMIT_FSIZE sends SIGXFSZ, which ends the process by default. With the signal
    // ignored, the write call fails with an error that the copy can report.
    auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    setrlimit(RLIMIT_FSIZE, &small);
    int number = 0;
    QString description;
    try {
        CompactDatabase(d, dir.file("Qo-RH-LAN-R.Mdb"));
    } catch (const Error &e) {
        number = e.Number();
        description = e.Description();
    }
    // The limit and the signal handler belong to the whole process, so both are put back before
    // anything is asserted. An ASSERT that returned earlier would leave the limit in force for the
    // tests that follow.
    setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldHandler);
    EXPECT_EQ(number, ErrDiskFull) << description.toStdString();
    // The message must not call the file damaged ("danificado") when the disk was merely full.
    EXPECT_FALSE(description.contains("danificado")) << description.toStdString();
    // The source must be the sole entry, hidden ones included: neither a partial copy nor a
    // journal may stay behind.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"Qo-RH-LAN.Mdb"}) << "no partial copy left";
    ASSERT_TRUE(in.open(QIODevice::ReadOnly));
    EXPECT_EQ(in.readAll(), source);
    Database db = OpenDatabase(d, OpenMode::Shared);
    EXPECT_FALSE(db.OpenRecordset("Empresas").Eof());
}

TEST(DatabaseStorage, AnySqliteToolReadsTypesAndDayNumbers)
{
    testsupport::TempDir dir;
    Database db = CreateDatabase(dir.file("T.Mdb"));
    // The first two fields form the primary key. The second index lists positions 1 and 0, so it
    // sorts by AnoMês first and Código second.
    db.CreateTable(dbtest::table("Férias", {field("Código", DataType::Long), field("AnoMês", DataType::Text, 6),
                                            field("Memo", DataType::Memo), field("Sim", DataType::Boolean),
                                            field("Data", DataType::Date), field("Val", DataType::Double),
                                            field("N", DataType::Integer, 0, false, short(3))},
                                   2, {{"CodAMI", {1, 0}}}));
    Recordset rs = db.OpenRecordset("Férias");
    // Six values for seven fields: N is not assigned and must take its default of 3, which the raw
    // query below reads from the file.
    addRow(rs, {1, "201901", "x", true, "31/01/1950", 1.5});
    db.Close();

    sqlite3 *raw = nullptr;
    ASSERT_EQ(sqlite3_open_v2(dir.file("T.Mdb").toUtf8().constData(), &raw, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    sqlite3_stmt *st = nullptr;
    sqlite3_prepare_v2(raw, "SELECT name, type, \"notnull\", dflt_value FROM pragma_table_info('Férias')", -1, &st, nullptr);
    QStringList columns;
    while (sqlite3_step(st) == SQLITE_ROW)
        columns << QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st, 0))) + " " +
                       QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st, 1)));
    sqlite3_finalize(st);
    EXPECT_EQ(columns, QStringList({"Código LONG", "AnoMês TEXT(6)", "Memo LONGTEXT", "Sim BOOLEAN", "Data DATETIME",
                                    "Val DOUBLE", "N SHORT"}));
    sqlite3_prepare_v2(raw, "SELECT typeof(\"Data\"), \"Data\", \"N\" FROM \"Férias\"", -1, &st, nullptr);
    ASSERT_EQ(sqlite3_step(st), SQLITE_ROW);
    // A whole day is kept as an integer by SQLite's numeric affinity; it reads back the same.
    EXPECT_NE(sqlite3_column_type(st, 1), SQLITE_TEXT);
    // Days count from 30/12/1899 as day 0, which makes 31/01/1950 day 18294.
    EXPECT_EQ(sqlite3_column_double(st, 1), 18294.0);
    EXPECT_EQ(sqlite3_column_int(st, 2), 3);
    sqlite3_finalize(st);
    sqlite3_close(raw);

    // Read back through the layer: the same types, key and second index.
    Database again = OpenDatabase(dir.file("T.Mdb"), OpenMode::Shared);
    const TableDef t = again.Table("férias");
    ASSERT_EQ(t.indexes.size(), 2u);
    EXPECT_EQ(t.indexes[0].name, "PrimaryKey");
    EXPECT_EQ(t.indexes[0].fields, std::vector<int>({0, 1}));
    EXPECT_EQ(t.indexes[1].name, "CodAMI");
    EXPECT_EQ(t.indexes[1].fields, std::vector<int>({1, 0}));
    // A key field is not "required" unless declared so; the file still refuses it Null, also
    // to other tools.
    EXPECT_FALSE(t.fields[0].required);
    ASSERT_EQ(sqlite3_open_v2(dir.file("T.Mdb").toUtf8().constData(), &raw, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
    // Without extended codes the insert would report the general SQLITE_CONSTRAINT, and the
    // comparison with SQLITE_CONSTRAINT_CHECK would fail.
    sqlite3_extended_result_codes(raw, 1);
    // Código is left out and so is Null. The expected code shows that a CHECK in the table refuses
    // it, not a NOT NULL column.
    EXPECT_EQ(sqlite3_exec(raw, "INSERT INTO \"Férias\" (\"AnoMês\") VALUES ('201902')", nullptr, nullptr, nullptr),
              SQLITE_CONSTRAINT_CHECK);
    sqlite3_close(raw);
    EXPECT_EQ(t.fields[6].defaultValue, Variant(short(3)));
}

TEST(DatabaseStorage, NamesWithQuotesAndAccentsAreIdentifiersNotSql)
{
    testsupport::TempDir dir;
    Database db = CreateDatabase(dir.file("Q.Mdb"));
    // The name holds both kinds of quote and a complete statement. Put into SQL without doubling
    // its double quote, it would end the identifier after Tab and turn the rest into SQL.
    const QString odd = QStringLiteral("Tab\"ela'; DROP TABLE x; --");
    db.CreateTable(dbtest::table(odd, {field("Có\"digo", DataType::Long), field("Nome'", DataType::Text, 20)}, 1));
    Recordset rs = db.OpenRecordset(odd);
    addRow(rs, {1, "O'Brien \"x\""});
    rs.SetIndex("PrimaryKey");
    rs.Seek("=", 1);
    EXPECT_EQ(rs.Value("nome'").toString(), "O'Brien \"x\"");
    // The name must come back unchanged and be the only one listed.
    EXPECT_EQ(db.TableNames(), QStringList({odd}));
}

} // namespace

namespace {

TEST(DatabaseStorage, CurrencyKeepsEveryDigitAsTenThousandthsInAnInteger)
{
    testsupport::TempDir dir;
    {
        Database db = CreateDatabase(dir.file("M.Mdb"));
        db.CreateTable(dbtest::table("Valores", {field("Código", DataType::Long),
                                                 field("Moeda", DataType::Currency, 0, false, Variant::currency(1.5))},
                                     1));
        Recordset rs = db.OpenRecordset("Valores");
        // Texts and whole numbers arrive exactly; the last digits are those a double drops.
        addRow(rs, {1, "922337203685477,5807"});
        // A point is taken as the decimal sign just like the comma above. This value is the lowest
        // that fits: in ten-thousandths it is the minimum of a signed 64-bit integer.
        addRow(rs, {2, "-922337203685477.5808"});
        addRow(rs, {3, "12345678901234,56785"}); // half to even at the fifth decimal: stays ...5678
        addRow(rs, {4, 2147483647});
        rs.AddNew();
        rs.SetValue("Código", 5);
        // One ten-thousandth above the largest value: scaled it would be 9223372036854775808, one
        // more than a qint64 holds. The refusal leaves the field at its default, so the row stores
        // 1.5 as 15000.
        EXPECT_EQ(errorOf([&] { rs.SetValue("Moeda", "922337203685477,5808"); }), ErrNumericOverflow);
        rs.Update(); // the default
        db.Close();
    }
    sqlite3 *raw = nullptr;
    ASSERT_EQ(sqlite3_open_v2(dir.file("M.Mdb").toUtf8().constData(), &raw, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    sqlite3_stmt *st = nullptr;
    // The order matters, as the values are collected into a vector and compared by position, here
    // and again in the loop at the end.
    sqlite3_prepare_v2(raw, "SELECT typeof(\"Moeda\"), \"Moeda\" FROM \"Valores\" ORDER BY \"Código\"", -1, &st, nullptr);
    std::vector<qint64> stored;
    while (sqlite3_step(st) == SQLITE_ROW) {
        // A value kept as real would have about 15 to 17 significant digits, too few for the 19 of
        // the first two rows.
        EXPECT_STREQ(reinterpret_cast<const char *>(sqlite3_column_text(st, 0)), "integer");
        stored.push_back(sqlite3_column_int64(st, 1));
    }
    sqlite3_finalize(st);
    sqlite3_close(raw);
    // The whole number 2147483647 becomes 21474836470000, so the scaling has to happen in 64 bits.
    EXPECT_EQ(stored, (std::vector<qint64>{std::numeric_limits<qint64>::max(), std::numeric_limits<qint64>::min(),
                                           123456789012345678, 21474836470000, 15000}));

    Database db = OpenDatabase(dir.file("M.Mdb"), OpenMode::Shared);
    Recordset rs = db.OpenRecordset("Valores");
    rs.SetIndex("PrimaryKey");
    const char *texts[] = {"922337203685477,5807", "-922337203685477,5808", "12345678901234,5678", "2147483647", "1,5"};
    for (int i = 0; i < 5; ++i, rs.MoveNext()) {
        EXPECT_EQ(rs.Value("Moeda").currencyScaledValue(), stored[size_t(i)]);
        // The text uses a decimal comma and drops trailing zeros: 15000 reads "1,5", and a whole
        // amount has no comma at all.
        EXPECT_EQ(rs.Value("Moeda").toString(), texts[i]);
    }
    EXPECT_EQ(db.Table("Valores").fields[1].defaultValue, Variant::currency(1.5));
}

} // namespace
