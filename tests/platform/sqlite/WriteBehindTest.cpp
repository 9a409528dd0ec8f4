// Writes made by the file's own thread: the file ends byte for byte as direct writes leave it,
// the connection reads its own queued pages, and another connection finds a commit made.
// (What a failed write does is the sessions' fault sweep's: tests/platform/db/SessionFaultTest.)
#include "sqlite/Sqlite.h"
#include "support/TestSupport.h"

#include <QFile>

#include <gtest/gtest.h>
#include <sqlite3.h>

namespace {

qint64 scalar(sqlite::Connection &db, const char *sql)
{
    sqlite::Statement st = db.prepare(sql);
    EXPECT_TRUE(st.step());
    return st.columnInt64(0);
}

// A run as the converter makes one: one exclusive transaction far larger than the page cache,
// rows updated and deleted as they come, read back while their pages are still being written,
// a part undone, and a second transaction undone whole.
void workload(sqlite::Connection &db)
{
    db.exec("PRAGMA cache_size=20");
    db.exec("PRAGMA synchronous=OFF");
    db.exec("PRAGMA journal_mode=PERSIST");
    db.exec("PRAGMA locking_mode=EXCLUSIVE");
    db.exec("CREATE TABLE t(k INTEGER PRIMARY KEY, grupo INTEGER, v BLOB)");
    db.exec("CREATE INDEX t_grupo ON t(grupo)");
    db.exec("BEGIN EXCLUSIVE");
    sqlite::Statement insert = db.prepare("INSERT INTO t(k, grupo, v) VALUES(?1, ?2, printf('%0*d', ?3, ?1))");
    for (int i = 1; i <= 6000; ++i) {
        insert.bind(1, qint64(i)).bind(2, qint64(i * 7919 % 97)).bind(3, qint64(50 + i * 31 % 900)).run();
        if (i % 500 == 0) {
            db.exec(QStringLiteral("UPDATE t SET v = zeroblob(1200) WHERE grupo = %1").arg(i % 97));
            db.exec(QStringLiteral("DELETE FROM t WHERE k % 13 = %1 AND k < %2").arg(i % 13).arg(i - 100));
            // Read back what was just written out of the cache.
            EXPECT_EQ(scalar(db, "SELECT count(*) FROM t"), scalar(db, "SELECT count(*) FROM t INDEXED BY t_grupo WHERE grupo >= 0"));
        }
        if (i == 3000) {
            db.exec("SAVEPOINT parte");
            db.exec("DELETE FROM t WHERE k > 100");
            db.exec("ROLLBACK TO parte");
            db.exec("RELEASE parte");
        }
    }
    db.exec("COMMIT");
    db.exec("BEGIN");
    db.exec("UPDATE t SET v = zeroblob(3000)");
    db.exec("ROLLBACK");
    EXPECT_EQ(scalar(db, "SELECT count(*) FROM t WHERE length(v) = 3000"), 0);
}

TEST(WriteBehind, TheFileEndsAsDirectWritesLeaveItAndReadsSeeTheQueuedPages)
{
    testsupport::TempDir dir;
    QByteArray files[2];
    for (int behind = 0; behind < 2; ++behind) {
        const QString path = dir.file(behind ? "behind.db" : "direct.db");
        sqlite::Connection db(path, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                              behind ? sqlite::Writes::Behind : sqlite::Writes::Direct);
        workload(db);
        EXPECT_EQ(scalar(db, "SELECT count(*) FROM pragma_integrity_check WHERE integrity_check <> 'ok'"), 0);
        db.flushWrites();
        db.close();
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        files[behind] = f.readAll();
    }
    ASSERT_GT(files[0].size(), 1 << 20) << "the run outgrew the cache";
    EXPECT_TRUE(files[0] == files[1]) << "the files differ";
}

// A connection that shares the file (no exclusive lock) lets it go after each commit: the next
// connection to lock it reads the file itself and must find the whole commit there.
TEST(WriteBehind, AnotherConnectionFindsACommitMade)
{
    testsupport::TempDir dir;
    const QString path = dir.file("partilhado.db");
    sqlite::Connection escreve(path, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, sqlite::Writes::Behind);
    escreve.exec("PRAGMA synchronous=OFF");
    escreve.exec("PRAGMA journal_mode=MEMORY"); // no journal file let go of at the commit: only the lock
    escreve.exec("PRAGMA cache_size=10");
    escreve.exec("CREATE TABLE t(k INTEGER PRIMARY KEY, v BLOB)");
    sqlite::Connection le(path, SQLITE_OPEN_READONLY);
    for (int rodada = 1; rodada <= 5; ++rodada) {
        escreve.exec("BEGIN");
        escreve.exec("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 1000) "
                     "INSERT INTO t(v) SELECT printf('%0*d', 2000, i) FROM n");
        escreve.exec("COMMIT");
        EXPECT_EQ(scalar(le, "SELECT count(*) FROM t"), rodada * 1000);
        EXPECT_EQ(scalar(le, "SELECT count(*) FROM pragma_integrity_check WHERE integrity_check <> 'ok'"), 0);
    }
}

} // namespace
