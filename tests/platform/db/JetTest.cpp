// Jet files read through the Jet reader, checked against mdb-export (mdbtools) as an outside
// oracle: every table, every row and field, in stored order; then the PrimaryKey order and
// the refusal to open a Jet file for writing. The checked-in files are copied, never opened
// in place, so no test can alter them.
#include "DbTestSupport.h"
#include "support/TestSupport.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <gtest/gtest.h>

#include <cmath>
#include <unistd.h>

using namespace dao;

namespace {

const QString kNull = QStringLiteral("\x01NULL\x01");

QString jetFixture(const testsupport::TempDir &dir, const QString &name)
{
    const QString copy = dir.file(name);
    QFile::copy(testsupport::fixturesDir() + "/jet/" + name, copy);
    QFile::setPermissions(copy, QFile::ReadOwner | QFile::WriteOwner);
    return copy;
}

// mdb-export's text for a value: the formats it uses for numbers, money, dates and booleans.
QString exportText(const Variant &v)
{
    switch (v.kind()) {
    case Variant::Kind::Null: return kNull;
    case Variant::Kind::Boolean: return v.toBool() ? "1" : "0";
    case Variant::Kind::Single: return QString::asprintf("%.8g", v.toDouble());
    case Variant::Kind::Double: return QString::asprintf("%.16g", v.toDouble());
    case Variant::Kind::Currency: return QString::asprintf("%.4f", v.toDouble());
    case Variant::Kind::Date: {
        // Before 30 December 1899 the whole part counts days back and the fraction is still the time.
        const double d = v.toDouble();
        const qint64 day = qint64(d < 0 ? std::trunc(d) : std::floor(d));
        const int secs = int(std::lround(std::fabs(d - double(day)) * 86400));
        return QDate(1899, 12, 30).addDays(day).toString("yyyy-MM-dd") +
               QString::asprintf(" %02d:%02d:%02d", secs / 3600, secs / 60 % 60, secs % 60);
    }
    case Variant::Kind::Binary: return QString::fromLatin1(v.toBytes().toHex().toUpper());
    default: return v.toString();
    }
}

QList<QStringList> mdbExport(const QString &file, const QString &table)
{
    QProcess p;
    // Separators no fixture text holds (one of them holds every control character).
    const QString field = QStringLiteral("<%FIELD%>"), row = QStringLiteral("<%ROW%>");
    p.start("mdb-export", {"-H", "-Q", "-d", field, "-R", row, "-0", kNull, "-T", "%Y-%m-%d %H:%M:%S", "-b", "hex", file, table});
    EXPECT_TRUE(p.waitForFinished(30000));
    const QString out = QString::fromUtf8(p.readAllStandardOutput());
    QList<QStringList> rows;
    for (const QString &line : out.split(row, Qt::SkipEmptyParts)) rows << line.split(field);
    return rows;
}

TEST(JetReader, EveryTableMatchesMdbExport)
{
    if (QStandardPaths::findExecutable("mdb-export").isEmpty()) GTEST_SKIP() << "mdb-export is not installed";
    testsupport::TempDir dir;
    int tablesChecked = 0;
    // mdb-export cannot format dates before 1900: for these the fixtures' README gives what
    // Access shows (file, table, field, the values in stored order).
    struct Known {
        const char *file, *table;
        int field;
        QStringList values;
    };
    const Known known[] = {{"oldDatesV2007.accdb", "Table1", 1,
                            {"1582-10-15 00:00:00", "1582-10-14 00:00:00", "1492-01-10 00:00:00", "1392-01-10 00:00:00"}}};
    for (const char *file : {"testV1997.mdb", "indexTestV2000.mdb", "testUnicodeCompV2003.mdb", "test2V2003.mdb",
                             "overflowTestV2000.mdb", "oldDatesV2007.accdb"}) {
        const QString name = QString::fromLatin1(file);
        const QString path = jetFixture(dir, name);
        Database db = OpenDatabase(path, OpenMode::Shared);
        EXPECT_TRUE(db.IsJet());
        for (const QString &table : db.TableNames()) {
            SCOPED_TRACE((name + " " + table).toStdString());
            QList<QStringList> expected = mdbExport(path, table);
            for (const Known &k : known) {
                if (name != QLatin1String(k.file) || table != QLatin1String(k.table)) continue;
                ASSERT_EQ(expected.size(), k.values.size());
                for (int r = 0; r < expected.size(); ++r) expected[r][k.field] = k.values[r];
            }
            Recordset rs = db.OpenRecordset(table); // no index: stored order, as mdb-export reads
            int row = 0;
            for (; !rs.Eof(); rs.MoveNext(), ++row) {
                ASSERT_LT(row, expected.size());
                ASSERT_EQ(expected[row].size(), rs.FieldCount());
                for (int i = 0; i < rs.FieldCount(); ++i)
                    EXPECT_EQ(exportText(rs.Fields(i).Value()), expected[row][i]) << "row " << row << " field " << i;
            }
            EXPECT_EQ(row, expected.size());
            ++tablesChecked;
        }
    }
    EXPECT_EQ(tablesChecked, 11);
}

TEST(JetReader, TypesSizesAndValuesOfAJet3Table)
{
    testsupport::TempDir dir;
    Database db = OpenDatabase(jetFixture(dir, "testV1997.mdb"), OpenMode::Shared);
    Recordset rs = db.OpenRecordset("table1"); // names match without regard to case
    const int types[] = {10, 10, 2, 3, 4, 7, 8, 5, 1};
    ASSERT_EQ(rs.FieldCount(), 9);
    for (int i = 0; i < 9; ++i) EXPECT_EQ(int(rs.Fields(i).Type()), types[i]) << i;
    EXPECT_EQ(rs.Fields("A").Size(), 50);
    EXPECT_EQ(rs.Fields("B").Size(), 100);
    // Defaults as Access keeps them (the numbers' 0), none for the texts and the date; no field
    // of this file is required.
    const Variant defaults[] = {Variant(), Variant(), Variant::byte(0), Variant(short(0)), Variant(0), Variant(0.0),
                                Variant(), Variant::currency(0), Variant()};
    for (int i = 0; i < 9; ++i) {
        EXPECT_EQ(rs.Fields(i).DefaultValue(), defaults[i]) << i;
        EXPECT_FALSE(rs.Fields(i).Required()) << i;
    }
    // A default that is an expression gives no value.
    EXPECT_TRUE(db.OpenRecordset("Table4").Fields("data").DefaultValue().isNull());
    rs.SetIndex("PrimaryKey");
    rs.Seek("=", "abcdefg");
    ASSERT_FALSE(rs.NoMatch());
    EXPECT_EQ(rs.Value("E"), Variant(333333333));
    EXPECT_EQ(rs.Value("H"), Variant::currency(3.5));
    EXPECT_EQ(rs.Value("I"), Variant(true));
    EXPECT_EQ(rs.Value("G").toString(), "21/09/1974");
    try { rs.Edit(); ADD_FAILURE(); } catch (const Error &e) { EXPECT_EQ(e.Number(), ErrReadOnly); }
    try { rs.AddNew(); ADD_FAILURE(); } catch (const Error &e) { EXPECT_EQ(e.Number(), ErrReadOnly); }
}

TEST(JetReader, PrimaryKeyOrdersTheRecordsetAndSeeksWork)
{
    testsupport::TempDir dir;
    Database db = OpenDatabase(jetFixture(dir, "indexTestV2000.mdb"), OpenMode::Shared);
    for (const QString &table : db.TableNames()) {
        SCOPED_TRACE(table.toStdString());
        Recordset rs = db.OpenRecordset(table);
        rs.SetIndex("PrimaryKey");
        qint64 last = std::numeric_limits<qint64>::min();
        int rows = 0;
        for (; !rs.Eof(); rs.MoveNext(), ++rows) {
            const qint64 id = rs.Value("id").toInt64();
            EXPECT_GT(id, last);
            last = id;
        }
        EXPECT_GT(rows, 0);
        rs.Seek("<=", last);
        EXPECT_EQ(rs.Value("id").toInt64(), last);
        rs.Seek(">", last);
        EXPECT_TRUE(rs.NoMatch());
        EXPECT_TRUE(rs.Eof());
    }
}

TEST(JetReader, CompressedUnicodeTextsAreRead)
{
    testsupport::TempDir dir;
    Database db = OpenDatabase(jetFixture(dir, "testUnicodeCompV2003.mdb"), OpenMode::Shared);
    Recordset rs = db.OpenRecordset("Table");
    rs.SetIndex("PrimaryKey");
    rs.Seek("=", 3);
    EXPECT_EQ(rs.Value("Unicode").toString(), QStringLiteral("Мир"));
    rs.Seek("=", 2);
    EXPECT_EQ(rs.Value("Unicode").toString(), QStringLiteral("ääkkösiä"));
}

TEST(JetReader, OpeningAJetFileForWritingFailsClearly)
{
    testsupport::TempDir dir;
    const QString path = jetFixture(dir, "testV1997.mdb");
    const QByteArray before = [&] { QFile f(path); f.open(QIODevice::ReadOnly); return f.readAll(); }();
    for (OpenMode mode : {OpenMode::Exclusive, OpenMode::SharedWrite}) {
        try {
            OpenDatabase(path, mode);
            ADD_FAILURE() << "opened";
        } catch (const Error &e) {
            EXPECT_EQ(e.Number(), ErrCannotOpenFile);
            EXPECT_TRUE(e.Description().contains("Jet")) << e.Description().toStdString();
        }
    }
    try {
        CompactDatabase(path, dir.file("R.mdb"));
        ADD_FAILURE();
    } catch (const Error &e) {
        EXPECT_EQ(e.Number(), ErrNotSupported);
    }
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), before);
}

// The names (as the system keeps them, 15 characters at most) of this process's children,
// those still running and those that ended and were not waited for yet.
QStringList childNames()
{
    QStringList out;
    for (const QString &entry : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
        QFile f(QStringLiteral("/proc/%1/stat").arg(entry));
        if (!f.open(QIODevice::ReadOnly)) continue;
        const QByteArray stat = f.readAll();
        const qsizetype open = stat.indexOf('('), close = stat.lastIndexOf(')');
        if (open < 0 || close < open) continue;
        const QList<QByteArray> after = stat.mid(close + 2).split(' ');
        if (after.size() > 1 && after[1].toLongLong() == ::getpid())
            out << QString::fromUtf8(stat.mid(open + 1, close - open - 1));
    }
    return out;
}

// The tables are copied by the Jet reader, a small program of its own that is started for
// them: not by copies of this process, which take the longer to make the larger it has grown
// (the window stands still meanwhile). The copies started when the database opened are this
// process's children when the first table is asked for, running or ended.
TEST(JetReader, TheTablesAreCopiedByTheReaderProgram)
{
    testsupport::TempDir dir;
    Database db = OpenDatabase(jetFixture(dir, "test2V2003.mdb"), OpenMode::Shared);
    QStringList children;
    SetJetProgress([&](const QString &, qint64) {
        if (children.isEmpty()) children = childNames();
    });
    Recordset rs = db.OpenRecordset(db.TableNames().front());
    SetJetProgress({});
    ASSERT_FALSE(children.isEmpty());
    for (const QString &name : children) EXPECT_EQ(name.toStdString(), "qorh-jet-reader");
    db.Close();
}

} // namespace

// The damaged files the fuzzer found: libmdb loops for ever on the first one's catalogue and
// on the second one's indexes. Each is refused as a damaged file (the child reading it stops
// reporting progress and is stopped), never taken for a missing table.
TEST(JetReader, DamagedFilesAreRefusedAsDamaged)
{
    testsupport::TempDir dir;
    for (const char *name : {"catalogo-sem-fim.mdb", "indices-nao-lidos.mdb"}) {
        SCOPED_TRACE(name);
        const QString copy = dir.file(QString::fromLatin1(name));
        ASSERT_TRUE(QFile::copy(testsupport::fixturesDir() + "/../fuzz/regression/jet/" + name, copy));
        int number = 0;
        try {
            Database db = OpenDatabase(copy, OpenMode::Shared);
            for (const QString &t : db.TableNames()) {
                Recordset rs = db.OpenRecordset(t);
                for (; !rs.Eof(); rs.MoveNext()) {
                }
            }
        } catch (const Error &e) {
            number = e.Number();
            EXPECT_TRUE(e.Description().contains(copy)) << e.Description().toStdString();
        }
        EXPECT_EQ(number, ErrDatabaseDamaged);
    }
}

// A Jet file cut short: where the cut leaves the catalogue whole (test2V2003.mdb's first sixteen
// pages hold it, and one of its table's seventeen rows), libmdb reads the pages past the end as
// none and gives fewer rows; elsewhere it loses tables. Either way the file is damaged, said at
// the opening with its path.
TEST(JetReader, AFileCutShortIsDamaged)
{
    testsupport::TempDir dir;
    const struct {
        const char *fixture;
        qint64 size;
    } cases[] = {
        {"test2V2003.mdb", 16 * 4096},
        {"test2V2003.mdb", 16 * 4096 + 1000},
        {"testV1997.mdb", 40 * 2048},
        {"testV1997.mdb", 2048 + 7},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.fixture) + " " + std::to_string(c.size));
        const QString copy = jetFixture(dir, c.fixture);
        ASSERT_TRUE(QFile::resize(copy, c.size));
        int number = 0;
        try {
            Database db = OpenDatabase(copy, OpenMode::Shared);
            db.Close();
        } catch (const Error &e) {
            number = e.Number();
            EXPECT_TRUE(e.Description().contains(copy)) << e.Description().toStdString();
        }
        EXPECT_EQ(number, ErrDatabaseDamaged);
        QFile::remove(copy);
    }
}
