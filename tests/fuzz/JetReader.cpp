// Payroll databases, the reading alone: any bytes under a Jet file's name go through what the
// reader's children do with libmdb (the catalogue, every table's definition and rows copied into
// SQLite, in parts and whole), here in the fuzzer's own process, where every edge counts and an
// input takes milliseconds. The child processes, the pipes and the copies' reading are the jet
// target's.
#include "FuzzSupport.h"

#include "db/Error.h"
#include "db/Internal.h"

#include <QDir>

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    fuzz::init();
    // Tables of four rows or more are copied in parts and whole, as large ones are.
    dao::detail::setJetPartRows(2);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QString path = fuzz::writeScratch(QStringLiteral("LirvoFUN.Mdb"), fuzz::bytes(data, size));
    const QString copies = QDir(fuzz::scratchDir()).filePath(QStringLiteral("copias"));
    QDir().mkpath(copies);
    try {
        dao::detail::copyJetInProcess(path, copies);
    } catch (const dao::Error &) {
        // refused, as the database's opening refuses it
    }
    fuzz::check(QDir(copies).isEmpty(), "a copy stayed behind", QDir(copies).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot).join(u' '));
    return 0;
}
