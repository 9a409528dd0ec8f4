// Payroll databases, the reading alone: any bytes under a Jet file's name go through what the
// reader's children do with libmdb (the catalogue, every table's definition and rows copied into
// SQLite, whole and in a part), here in the fuzzer's own process, where every edge counts and an
// input takes milliseconds. The child processes, the pipes and the copies' reading are the jet
// target's.
#include "FuzzSupport.h"

#include "db/Error.h"
#include "db/Internal.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <dlfcn.h>
#include <mdbtools.h>
#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define QORH_FUZZ_LSAN 1
#endif
#elif defined(__SANITIZE_ADDRESS__)
#define QORH_FUZZ_LSAN 1
#endif
#ifdef QORH_FUZZ_LSAN
#include <sanitizer/lsan_interface.h>
#endif

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace {

std::uint32_t le(const unsigned char *p, int bytes)
{
    std::uint32_t v = 0;
    for (int i = bytes - 1; i >= 0; --i) v = v << 8 | p[i];
    return v;
}

// Whether libmdb's walk of a property block ends: it steps from record to record by each one's
// own length, at the block's level and within each property set, so a record of length zero
// keeps it on one record for ever (the reader's children are stopped for that, after their
// stall limit). A record whose length leads outside the block is taken as such a loop too.
bool propertiesEnd(const unsigned char *block, std::size_t len)
{
    std::size_t pos = 4;
    while (pos < len) {
        if (pos + 6 > len) return false;
        const std::uint32_t recordLen = le(block + pos, 4);
        const std::uint32_t type = le(block + pos + 4, 2);
        if (recordLen == 0 || recordLen > len - pos) return false;
        if ((type == 0 || type == 1) && recordLen > 6) {
            // a property set: a header (its length, its name's length and the name), then its properties
            const unsigned char *set = block + pos + 6;
            const std::size_t setLen = recordLen - 6;
            if (setLen < 6) return false;
            std::size_t at = 6 + le(set + 4, 2);
            while (at < setLen) {
                if (at + 8 > setLen) return false;
                const std::uint32_t propLen = le(set + at, 2);
                if (propLen == 0) return false;
                at += propLen;
            }
        }
        pos += recordLen;
    }
    return true;
}

} // namespace

// The catalogue's property blocks go to libmdb's own reading only when that reading ends: here a
// loop would stop the whole run (the fuzzer sees it as a timeout), where the converter stops one
// child. Every block that ends is read by libmdb as the children read it.
extern "C" GPtrArray *mdb_kkd_to_props(MdbHandle *mdb, void *kkd, size_t len)
{
    using Read = GPtrArray *(*)(MdbHandle *, void *, size_t);
    static const Read libmdb = reinterpret_cast<Read>(::dlsym(RTLD_NEXT, "mdb_kkd_to_props"));
    if (!libmdb) fuzz::broken("libmdb's property reading not found");
    const auto *block = static_cast<const unsigned char *>(kkd);
    // libmdb refuses a block of another kind itself
    const bool properties = kkd && len >= 4 && (std::memcmp(block, "KKD", 4) == 0 || std::memcmp(block, "MR2", 4) == 0);
    if (properties && !propertiesEnd(block, len)) return nullptr;
#ifdef QORH_FUZZ_LSAN
    // A property named twice in a set leaves libmdb's second copy of the name and the value it
    // replaces allocated. A child leaves with what libmdb left allocated; here it would stop the run.
    // (The GCC-built suite's sanitizers still report it: such an input is not kept for its replay.)
    __lsan::ScopedDisabler libmdbKeeps;
#endif
    return libmdb(mdb, kkd, len);
}

// A long value read whole (the catalogue's property blocks, an OLE field): libmdb's own steps, the
// value's first piece and then piece after piece, each left by libmdb in the column's bound
// buffer, but gathered in a buffer of about the size read. libmdb's own takes a megabyte from the
// start, for every catalogue entry; under ASan each such block is mapped, its shadow poisoned and
// unpoisoned and unmapped again, a large part of an input's time. libmdb's property reading
// trusts the 16-bit lengths of the names in a block, and so reads up to 64 KB past its end, inside
// the megabyte it took, harmless in a child: that much is kept after the value here too, zeroed,
// so that such a read stops no run and finds the same bytes every time an input is read.
// A value longer than the file is a chain of pieces that leads back into itself, which libmdb
// follows for ever (a child is stopped for it): here the value ends where it outgrows the file.
namespace {
std::size_t inputSize = 0;
} // namespace

extern "C" void *mdb_ole_read_full(MdbHandle *mdb, MdbColumn *col, size_t *size)
{
    // What libmdb offers the first piece: an inline value no longer than this is read.
    constexpr size_t FirstChunk = size_t(MDB_BIND_SIZE) * 64;
    constexpr size_t Beyond = 0x10000 + 64;
    char ole[MDB_MEMO_OVERHEAD];
    std::memcpy(ole, col->bind_ptr, MDB_MEMO_OVERHEAD);
    size_t len = mdb_ole_read(mdb, col, ole, FirstChunk), pos = 0, capacity = 0;
    char *result = nullptr;
    do {
        if (pos + len > inputSize) break;
        if (pos + len + Beyond > capacity) {
            capacity = std::max(capacity * 2, pos + len + Beyond);
            auto *grown = static_cast<char *>(std::realloc(result, capacity));
            if (!grown) {
                std::free(result);
                return nullptr;
            }
            result = grown;
        }
        std::memcpy(result + pos, col->bind_ptr, len);
        pos += len;
    } while ((len = mdb_ole_read_next(mdb, col, ole)) != 0);
    if (!result && !(result = static_cast<char *>(std::malloc(capacity = Beyond)))) return nullptr;
    std::memset(result + pos, 0, capacity - pos);
    if (size) *size = pos;
    return result;
}

namespace {

// Where the input and its copies go: a folder in memory when the system has one, so that the
// copies' files cost no disk.
std::unique_ptr<QTemporaryDir> folder;
QString input, copies;

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    fuzz::init();
    // libmdb writes a remark to stderr for every field it cannot convert, unbuffered: on a damaged
    // file that is hundreds of thousands of writes, which is where an input's time went. They go
    // nowhere, in memory (the sanitizers and the fuzzer write through descriptors of their own).
    static cookie_io_functions_t nothing{nullptr, [](void *, const char *, size_t n) -> ssize_t { return ssize_t(n); },
                                         nullptr, nullptr};
    if (FILE *sink = ::fopencookie(nullptr, "w", nothing)) {
        std::setvbuf(sink, nullptr, _IOFBF, 1 << 16);
        stderr = sink;
    }
    if (QFileInfo(QStringLiteral("/dev/shm")).isWritable())
        folder = std::make_unique<QTemporaryDir>(QStringLiteral("/dev/shm/fuzz-jet-reader-XXXXXX"));
    const QString base = folder && folder->isValid() ? folder->path() : fuzz::scratchDir();
    input = QDir(base).filePath(QStringLiteral("LirvoFUN.Mdb"));
    copies = QDir(base).filePath(QStringLiteral("copias"));
    QDir().mkpath(copies);
    // Tables of four rows or more are copied in a part besides whole, as large ones are in parts.
    dao::detail::setJetPartRows(2);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    inputSize = size;
    {
        QFile f(input);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(reinterpret_cast<const char *>(data), qint64(size)) != qint64(size))
            fuzz::broken("cannot write the input", input);
    }
    try {
        dao::detail::copyJetInProcess(input, copies);
    } catch (const dao::Error &) {
        // refused, as the database's opening refuses it
    }
    fuzz::check(QDir(copies).isEmpty(), "a copy stayed behind", QDir(copies).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot).join(u' '));
    return 0;
}
