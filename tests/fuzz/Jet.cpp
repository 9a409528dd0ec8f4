// Payroll databases: any bytes under a Jet file's name open read-only and give every table,
// walked row by row in stored order and along each index, or are refused with the engine's error.
#include "FuzzSupport.h"

#include "db/Database.h"
#include "db/Error.h"
#include "db/Internal.h"

#include <QFile>
#include <algorithm>
#include <cstring>
#include <elf.h>
#include <link.h>
#include <sys/mman.h>
#include <sys/syscall.h>
#include <unistd.h>

// The reader does its libmdb work in forked children, whose edge counts would die with them:
// each child hands the engine's counters to the parent through a shared mapping on its way out,
// and the parent takes them into its own before the engine reads them, so the fuzzer is guided by
// the code that runs there too. The counters are found by their section in the program's own
// file (the plain replay build has none, and then nothing is handed over).
namespace {

std::uint8_t *edgeCounters = nullptr;
std::size_t edgeCount = 0;
std::uint8_t *childCounts = nullptr;
pid_t fuzzerPid = 0;

void findEdgeCounters()
{
    QFile self(QStringLiteral("/proc/self/exe"));
    if (!self.open(QIODevice::ReadOnly)) return;
    const QByteArray elf = self.readAll();
    if (elf.size() < qsizetype(sizeof(Elf64_Ehdr))) return;
    Elf64_Ehdr eh;
    std::memcpy(&eh, elf.constData(), sizeof eh);
    if (std::memcmp(eh.e_ident, ELFMAG, SELFMAG) != 0 || eh.e_shentsize != sizeof(Elf64_Shdr)) return;
    auto section = [&](unsigned i, Elf64_Shdr &sh) {
        const std::uint64_t at = eh.e_shoff + std::uint64_t(i) * sizeof sh;
        if (at + sizeof sh > std::uint64_t(elf.size())) return false;
        std::memcpy(&sh, elf.constData() + at, sizeof sh);
        return true;
    };
    Elf64_Shdr names;
    if (!section(eh.e_shstrndx, names)) return;
    for (unsigned i = 0; i < eh.e_shnum; ++i) {
        Elf64_Shdr sh;
        if (!section(i, sh) || names.sh_offset + sh.sh_name >= std::uint64_t(elf.size())) return;
        if (std::strcmp(elf.constData() + names.sh_offset + sh.sh_name, "__sancov_cntrs") != 0) continue;
        std::uintptr_t bias = 0;
        dl_iterate_phdr([](dl_phdr_info *info, std::size_t, void *out) {
            *static_cast<std::uintptr_t *>(out) = info->dlpi_addr; // the program comes first
            return 1;
        }, &bias);
        edgeCounters = reinterpret_cast<std::uint8_t *>(bias + sh.sh_addr);
        edgeCount = sh.sh_size;
        return;
    }
}

void takeChildCounts()
{
    if (!childCounts) return;
    for (std::size_t i = 0; i < edgeCount; ++i) {
        edgeCounters[i] = std::max(edgeCounters[i], childCounts[i]);
        childCounts[i] = 0;
    }
}

} // namespace

// The reader's children leave through _exit; this one first hands their counters over.
extern "C" void _exit(int status)
{
    if (childCounts && ::getpid() != fuzzerPid)
        for (std::size_t i = 0; i < edgeCount; ++i) childCounts[i] = std::max(childCounts[i], edgeCounters[i]);
    ::syscall(SYS_exit_group, status);
    __builtin_unreachable();
}

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    fuzz::init();
    // libmdb loops for ever on some damaged files; its child is stopped well within the
    // fuzzer's time per input.
    dao::detail::setJetStallLimit(500);
    // Tables of four rows or more are copied in parts and whole, as large ones are.
    dao::detail::setJetPartRows(2);
    fuzzerPid = ::getpid();
    findEdgeCounters();
    if (edgeCount) {
        void *shared = ::mmap(nullptr, edgeCount, PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
        if (shared != MAP_FAILED) childCounts = static_cast<std::uint8_t *>(shared);
    }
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
    takeChildCounts();
    return 0;
}
