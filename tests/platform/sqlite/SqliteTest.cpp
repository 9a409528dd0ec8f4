// The SQLite helper: every failing call raises with SQLite's extended code, statements and
// connections end themselves, and a transaction not committed is rolled back.
#include "sqlite/Sqlite.h"
#include "support/TestSupport.h"

#include <QFile>

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <functional>

namespace {

// Provokes errors and ownership changes in the wrapper and checks what comes back. codeOf runs a
// callable and returns the code of a raised sqlite::Error, or SQLITE_OK when nothing is raised, so
// a missing error shows as a wrong number. The first test feeds it a table of failing calls; the
// second covers moves, rollback and a refused close.
int codeOf(const std::function<void()> &f)
{
    try {
        f();
    } catch (const sqlite::Error &e) {
        EXPECT_FALSE(e.message().isEmpty());
        return e.code();
    }
    return SQLITE_OK;
}

TEST(SqliteHelper, EveryFailingCallRaisesWithItsExtendedCode)
{
    testsupport::TempDir dir;
    sqlite::Connection db(dir.file("t.db"), SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
    db.exec("CREATE TABLE t(k INTEGER PRIMARY KEY, v TEXT NOT NULL)");
    sqlite::Statement insert = db.prepare("INSERT INTO t(k, v) VALUES(?1, ?2)");
    // The cases run in this order on one table and one statement, and what they store is counted
    // below. The Null case stores nothing; the duplicate case stores key 2 and is refused the
    // second time.
    struct Case {
        const char *shows;
        std::function<void()> run;
        int code;
    } cases[] = {
        {"a bind past the parameters", [&] { insert.bind(3, qint64(1)); }, SQLITE_RANGE},
        {"a Null where the column refuses it", [&] { insert.bind(1, 1).bindNull(2).run(); }, SQLITE_CONSTRAINT_NOTNULL},
        {"a duplicate key", [&] { insert.bind(1, 2).bind(2, QStringLiteral("a")).run(); insert.bind(1, 2).bind(2, QStringLiteral("b")).run(); },
         SQLITE_CONSTRAINT_PRIMARYKEY},
        {"statement text that is no SQL", [&] { db.prepare("SELEKT 1"); }, SQLITE_ERROR},
        {"a missing table", [&] { db.exec("SELECT * FROM nada"); }, SQLITE_ERROR},
        {"a file that is no database", [&] {
             QFile f(dir.file("x.db"));
             f.open(QIODevice::WriteOnly);
             f.write(QByteArray(4096, 'x'));
             f.close();
             // SQLite does not read the header on opening, so a query has to follow before the bad
             // content is noticed.
             sqlite::Connection other(dir.file("x.db"), SQLITE_OPEN_READONLY);
             other.exec("SELECT * FROM sqlite_master");
         }, SQLITE_NOTADB},
        {"a missing file opened without create", [&] { sqlite::Connection(dir.file("none.db"), SQLITE_OPEN_READWRITE); },
         SQLITE_CANTOPEN},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.shows);
        EXPECT_EQ(codeOf(c.run), c.code);
    }
    // After a failed step the statement is ready again.
    insert.bind(1, 3).bind(2, QStringLiteral("c")).run();
    // Two rows: key 2 from the duplicate case's first run and key 3 from the insert above.
    sqlite::Statement count = db.prepare("SELECT count(*) FROM t");
    ASSERT_TRUE(count.step());
    EXPECT_EQ(count.columnInt64(0), 2);
}

TEST(SqliteHelper, OwnershipMovesAndAnUncommittedTransactionRollsBack)
{
    testsupport::TempDir dir;
    sqlite::Connection first(dir.file("t.db"), SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
    sqlite::Connection db = std::move(first);
    EXPECT_FALSE(first.isOpen());
    db.exec("CREATE TABLE t(v)");
    {
        // Ends without commit(), so leaving the block must undo the insert and end the transaction
        // before the next one begins.
        sqlite::Transaction tx(db);
        db.exec("INSERT INTO t VALUES('dropped')");
    }
    {
        sqlite::Transaction tx(db);
        db.exec("INSERT INTO t VALUES('kept')");
        tx.commit();
    }
    sqlite::Statement st = db.prepare("SELECT v FROM t");
    sqlite::Statement moved = std::move(st);
    EXPECT_FALSE(st.isValid());
    ASSERT_TRUE(moved.step());
    EXPECT_EQ(moved.columnText(0), QStringLiteral("kept"));
    EXPECT_FALSE(moved.step());
    // A connection with a statement still alive refuses to close and says so.
    EXPECT_EQ(codeOf([&] { db.close(); }), SQLITE_BUSY);
    // isOpen() is false even after a refused close, so only the raised error tells a caller that
    // close() failed.
    EXPECT_FALSE(db.isOpen());
}

} // namespace
