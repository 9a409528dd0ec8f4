// Databases between processes: an exclusive hold keeps every other process out however this
// process touches the file meanwhile, an open handle keeps another process's exclusive open out,
// and a writer killed mid-transaction leaves a file that a shared open still reads as it was.
// The other process is the db_probe program.
#include "DbTestSupport.h"
#include "support/TestSupport.h"

#include "base/Files.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

using namespace dao;
using dbtest::addRow;
using dbtest::errorOf;

namespace {

// What db_probe printed for one run.
int probe(const QString &what, const QString &path, const QString &table = QStringLiteral("Empresas"))
{
    QProcess p;
    p.start(testsupport::besideTestProgram(QStringLiteral(QORH_DB_PROBE)), {what, path, table});
    EXPECT_TRUE(p.waitForFinished(15000)) << what.toStdString();
    bool ok = false;
    const int result = QString::fromUtf8(p.readAllStandardOutput()).trimmed().toInt(&ok);
    EXPECT_TRUE(ok) << what.toStdString() << ": " << p.readAllStandardError().toStdString();
    return result;
}

int rows(const QString &path)
{
    Database db = OpenDatabase(path, OpenMode::Shared);
    Recordset rs = db.OpenRecordset("Empresas");
    int n = 0;
    for (; !rs.Eof(); rs.MoveNext()) ++n;
    return n;
}

const char *const kModes[] = {"shared", "sharedwrite", "exclusive"};

TEST(ExclusiveHold, SurvivesEveryTouchOfTheFileInThisProcess)
{
    testsupport::TempDir dir;
    const QString path = dbtest::makeDatabase(dir.file("Qo-RH-DBE.Mdb"), 2);
    Database held = OpenDatabase(path, OpenMode::Exclusive);
    Recordset rs = held.OpenRecordset("Empresas");
    addRow(rs, {3, "gravada sob a posse exclusiva"});

    // This process touches the held file every way the programs do.
    for (OpenMode mode : {OpenMode::Shared, OpenMode::SharedWrite, OpenMode::Exclusive})
        EXPECT_EQ(errorOf([&] { OpenDatabase(path, mode); }), ErrCannotOpenFile);
    EXPECT_EQ(errorOf([&] { CompactDatabase(path, dir.file("Qo-RH-DBE-R.Mdb")); }), ErrCannotOpenFile);
    base::copyFile(path, dir.file("copia.Mdb"));
    EXPECT_FALSE(base::readFile(path).isEmpty());
    base::syncFile(path);
    EXPECT_TRUE(base::fileExists(path));

    for (const char *mode : kModes) {
        SCOPED_TRACE(mode);
        EXPECT_EQ(probe(mode, path), ErrCannotOpenFile);
    }
    // SQLite's own locks are intact too: a plain SQLite program finds the file busy.
    EXPECT_EQ(probe("raw", path), SQLITE_BUSY);

    // Even a descriptor the layer knows nothing of, opened and closed, leaves the hold in place.
    {
        QFile foreign(path);
        ASSERT_TRUE(foreign.open(QIODevice::ReadOnly));
        foreign.read(100);
    }
    for (const char *mode : kModes) {
        SCOPED_TRACE(mode);
        EXPECT_EQ(probe(mode, path), ErrCannotOpenFile);
    }

    held.Close();
    EXPECT_EQ(rows(path), 3); // the row written under the hold is committed, nothing else came in
    EXPECT_EQ(probe("sharedwrite", path), 0);
    EXPECT_EQ(rows(path), 4);
}

TEST(ExclusiveHold, AnOpenHandleKeepsAnotherProcessFromHoldingTheFile)
{
    testsupport::TempDir dir;
    const QString path = dbtest::makeDatabase(dir.file("BarraQO-S8.Mdb"), 1);
    for (OpenMode mode : {OpenMode::Shared, OpenMode::SharedWrite}) {
        Database open = OpenDatabase(path, mode);
        EXPECT_EQ(probe("exclusive", path), ErrCannotOpenFile);
        EXPECT_EQ(probe("shared", path), 0); // sharing goes on
        open.Close();
    }
    EXPECT_EQ(probe("exclusive", path), 0);
}

TEST(KilledWriter, ASharedOpenReadsTheLastCommittedState)
{
    testsupport::TempDir dir;
    const QString path = dbtest::makeDatabase(dir.file("Qo-RH-FUN.Mdb"), 3);
    const QByteArray committed = base::readFile(path);
    probe("killed-writer", path);
    const QString journal = path + "-journal";
    ASSERT_TRUE(QFileInfo(journal).size() > 0) << "the writer left no journal";
    ASSERT_NE(base::readFile(path), committed) << "the writer wrote no page of its transaction into the file";

    Database db = OpenDatabase(path, OpenMode::Shared);
    Recordset rs = db.OpenRecordset("Empresas");
    rs.SetIndex("PrimaryKey");
    int n = 0;
    for (; !rs.Eof(); rs.MoveNext()) {
        ++n;
        EXPECT_EQ(rs.Value("Nome").toString(), QStringLiteral("Empresa %1").arg(n));
    }
    EXPECT_EQ(n, 3);
    db.Close();
    EXPECT_FALSE(QFile::exists(journal));
    EXPECT_EQ(base::readFile(path), committed);
}

TEST(KilledWriter, WithoutWriteAccessTheOpenSaysTheFileNeedsRecovery)
{
    testsupport::TempDir dir;
    const QString path = dbtest::makeDatabase(dir.file("Qo-RH-FUN.Mdb"), 3);
    probe("killed-writer", path);
    const QString journal = path + "-journal";
    ASSERT_TRUE(QFileInfo(journal).size() > 0);
    const QByteArray left = base::readFile(path);
    if (geteuid() == 0) {
        // Root may write anywhere: the reader is another process that runs as nobody.
        ASSERT_TRUE(QFile::setPermissions(dir.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner |
                                                          QFileDevice::ReadOther | QFileDevice::ExeOther));
        EXPECT_EQ(probe("shared-as-nobody", path), ErrDatabaseDamaged);
    } else {
        ASSERT_TRUE(QFile::setPermissions(dir.path(), QFileDevice::ReadOwner | QFileDevice::ExeOwner));
        try {
            OpenDatabase(path, OpenMode::Shared);
            ADD_FAILURE() << "read a file that needs recovery";
        } catch (const Error &e) {
            EXPECT_EQ(e.Number(), ErrDatabaseDamaged);
            EXPECT_TRUE(e.Description().contains("recuperado")) << e.Description().toStdString();
        }
        QFile::setPermissions(dir.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }
    EXPECT_TRUE(QFileInfo(journal).size() > 0) << "the journal that recovers the file is kept";
    EXPECT_EQ(base::readFile(path), left);
}

} // namespace
