// Payroll databases: any bytes under a Jet file's name open read-only and give every table,
// walked row by row in stored order and along each index, or are refused with the engine's error.
#include "FuzzSupport.h"

#include "db/Database.h"
#include "db/Error.h"
#include "db/Internal.h"

// The reader does its libmdb work in the Jet reader program, a process of its own that the fuzzer
// does not see into: here the copies' path is fuzzed (the reader's reports, its failures and
// stalls, the parts read as one), not libmdb's coverage.

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    fuzz::init();
    // libmdb loops for ever on some damaged files; its child is stopped well within the
    // fuzzer's time per input.
    dao::detail::setJetStallLimit(500);
    // Tables of four rows or more are copied in parts and whole, as large ones are.
    dao::detail::setJetPartRows(2);
    return 0;
}

namespace {

void walk(dao::Recordset &rs)
{
    const int n = rs.FieldCount();
    int rows = 0;
    for (rs.MoveFirst(); !rs.Eof() && rows < 100000; rs.MoveNext(), ++rows)
        for (int i = 0; i < n; ++i) {
            const dao::Field f = rs.Fields(i);
            (void)f.Value();
            if (f.Type() == dao::DataType::LongBinary || f.Type() == dao::DataType::Memo)
                (void)f.GetChunk(0, f.FieldSize());
        }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QString path = fuzz::writeScratch(QStringLiteral("LirvoFUN.Mdb"), fuzz::bytes(data, size));
    try {
        dao::Database db = dao::OpenDatabase(path, dao::OpenMode::Shared);
        for (const QString &name : db.TableNames()) {
            try {
                const dao::TableDef def = db.Table(name);
                dao::Recordset rs = db.OpenRecordset(name);
                walk(rs);
                for (const dao::IndexDef &ix : def.indexes) {
                    rs.SetIndex(ix.name);
                    walk(rs);
                }
                rs.Close();
            } catch (const dao::Error &) {
                // this table is refused; the others are still read
            }
        }
        db.Close();
    } catch (const dao::Error &) {
    }
    return 0;
}
