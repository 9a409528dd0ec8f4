// Another process for the database layer's tests: it opens a database the test process holds
// and prints what happened, or plays a writer that is killed in the middle of its work.
//
//   db_probe shared|sharedwrite|exclusive PATH TABLE   prints 0 when it opened, read and (for the
//                                                      writing modes) wrote a row; else the error number
//   db_probe shared-as-nobody PATH TABLE                as shared, as the unprivileged user "nobody"
//   db_probe raw PATH                                  plain SQLite reading the schema: its result code
//   db_probe killed-writer PATH TABLE                  writes many rows exclusively, then dies unclosed
#include "db/Database.h"

#include <QString>
#include <cstdio>
#include <cstring>
#include <sqlite3.h>
#include <unistd.h>

using namespace dao;

namespace {

// Writes one row with a key no fixture row uses, so the write itself cannot be refused.
void writeRow(Recordset &rs, int key)
{
    rs.AddNew();
    rs.Fields(0).SetValue(key);
    rs.Update();
}

int openReadWrite(OpenMode mode, const QString &path, const QString &table)
{
    try {
        Database db = OpenDatabase(path, mode);
        Recordset rs = db.OpenRecordset(table);
        if (!rs.Eof()) rs.Fields(0).Value();
        if (mode != OpenMode::Shared) writeRow(rs, 900000 + int(getpid() % 1000));
        db.Close();
        return 0;
    } catch (const Error &e) {
        return e.Number();
    }
}

} // namespace

int main(int argc, char **argv)
{
    if (argc < 3) return 2;
    const QString what = QString::fromUtf8(argv[1]), path = QString::fromUtf8(argv[2]);
    const QString table = argc > 3 ? QString::fromUtf8(argv[3]) : QString();
    if (what == QLatin1String("raw")) {
        sqlite3 *db = nullptr;
        int rc = sqlite3_open_v2(argv[2], &db, SQLITE_OPEN_READWRITE, nullptr);
        if (rc == SQLITE_OK) rc = sqlite3_exec(db, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr);
        sqlite3_close(db);
        std::printf("%d\n", rc);
        return 0;
    }
    if (what == QLatin1String("killed-writer")) {
        Database db = OpenDatabase(path, OpenMode::Exclusive);
        Recordset rs = db.OpenRecordset(table);
        // Enough rows that SQLite writes pages of the unfinished transaction into the file: more
        // than the connection's page cache holds (some 25 MB here).
        const QString obs(600, QLatin1Char('x'));
        for (int i = 0; i < 40000; ++i) {
            rs.AddNew();
            rs.Fields(0).SetValue(100000 + i);
            rs.Fields(1).SetValue(QStringLiteral("linha nunca confirmada %1").arg(i));
            rs.Fields(3).SetValue(obs);
            rs.Update();
        }
        std::printf("0\n");
        std::fflush(stdout);
        _exit(0); // no close, no commit: as if the process had been killed
    }
    if (what == QLatin1String("shared-as-nobody")) {
        if (setgid(65534) != 0 || setuid(65534) != 0) return 3;
        std::printf("%d\n", openReadWrite(OpenMode::Shared, path, table));
        return 0;
    }
    const OpenMode mode = what == QLatin1String("shared")        ? OpenMode::Shared
                          : what == QLatin1String("sharedwrite") ? OpenMode::SharedWrite
                                                                 : OpenMode::Exclusive;
    std::printf("%d\n", openReadWrite(mode, path, table));
    return 0;
}
