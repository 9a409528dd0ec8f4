#include "sqlite/WriteBehind.h"

#include <sqlite3.h>

#include <algorithm>
#include <cerrno>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace sqlite::writebehind {

namespace {

// Queued bytes a file may have before its writes wait for the writer: only a disk that stopped
// taking writes fills it (SQLite spills its cache a few pages at a time).
constexpr size_t kQueueLimit = 16u << 20;

struct Page {
    sqlite3_int64 offset;
    std::vector<char> bytes;
    sqlite3_int64 end() const { return offset + sqlite3_int64(bytes.size()); }
};
using PagePtr = std::shared_ptr<const Page>;

struct Queue {
    std::mutex m;
    std::condition_variable more; // a page queued, or the file closing
    std::condition_variable less; // a page made (or dropped after a failure)
    std::deque<PagePtr> waiting;  // not yet taken by the writer, oldest first
    // Every page not yet made, the newest of each offset: what the file's reads must see. Pages
    // in it never overlap: a write that would overlap one waits for the queue to empty first.
    std::map<sqlite3_int64, PagePtr> pending;
    sqlite3_int64 longest = 0; // the longest page ever queued, to find the pages a range meets
    size_t bytes = 0;          // of the pages not yet made
    int failure = SQLITE_OK;
    int failureErrno = 0;
    bool closing = false;
    std::thread writer;
};

struct File {
    sqlite3_file base;
    sqlite3_file *real; // the default VFS's file, in the same allocation just after this
    Queue *queue;       // a main database's, once write-behind is on
    File *database;     // a journal's database, when it is one of these files
};

sqlite3_vfs *realVfs = nullptr; // SQLite's default, set as this one is registered
extern const sqlite3_io_methods kMethods;

// The file of the database whose journal SQLite names, when it is one of these.
File *databaseOfJournal(const char *journal)
{
    sqlite3_file *db = sqlite3_database_file_object(journal);
    return db && db->pMethods == &kMethods ? reinterpret_cast<File *>(db) : nullptr;
}

int failed(const Queue &q)
{
    errno = q.failureErrno; // what the default VFS's xGetLastError reports
    return q.failure;
}

// Waits for every queued write to be made; the file's failure, if any.
int drain(Queue &q, std::unique_lock<std::mutex> &lock)
{
    q.less.wait(lock, [&] { return q.bytes == 0; });
    return q.failure;
}

int drain(Queue &q)
{
    std::unique_lock lock(q.m);
    return drain(q, lock) == SQLITE_OK ? SQLITE_OK : failed(q);
}

// Before a journal is let go of: its database's writes made.
int drainDatabase(const File *database) { return database && database->queue ? drain(*database->queue) : SQLITE_OK; }

template <class F> void forPagesMeeting(Queue &q, sqlite3_int64 offset, sqlite3_int64 amount, F &&f)
{
    for (auto it = q.pending.lower_bound(offset - q.longest + 1); it != q.pending.end() && it->first < offset + amount; ++it)
        if (it->second->end() > offset) f(it->second);
}

void writerLoop(File *f)
{
    Queue &q = *f->queue;
    std::unique_lock lock(q.m);
    for (;;) {
        q.more.wait(lock, [&] { return q.closing || !q.waiting.empty(); });
        if (q.waiting.empty()) return;
        PagePtr page = std::move(q.waiting.front());
        q.waiting.pop_front();
        if (q.failure == SQLITE_OK) {
            lock.unlock();
            errno = 0;
            const int rc = f->real->pMethods->xWrite(f->real, page->bytes.data(), int(page->bytes.size()), page->offset);
            const int error = errno;
            lock.lock();
            if (rc != SQLITE_OK && q.failure == SQLITE_OK) {
                q.failure = rc;
                q.failureErrno = error;
            }
        }
        auto it = q.pending.find(page->offset);
        if (it != q.pending.end() && it->second == page) q.pending.erase(it);
        q.bytes -= page->bytes.size();
        q.less.notify_all();
    }
}

// The writer thread starts with the file's first write: many files opened to be written are
// only read (a table's copy).
void enable(File *f)
{
    if (!f->queue) f->queue = new Queue;
}

// ---- The file's methods ----

File *self(sqlite3_file *file) { return reinterpret_cast<File *>(file); }

int xClose(sqlite3_file *file)
{
    File *f = self(file);
    if (Queue *q = f->queue) {
        {
            std::unique_lock lock(q->m);
            drain(*q, lock);
            q->closing = true;
        }
        q->more.notify_all();
        if (q->writer.joinable()) q->writer.join();
        delete q;
        f->queue = nullptr;
    }
    return f->real->pMethods ? f->real->pMethods->xClose(f->real) : SQLITE_OK;
}

int xRead(sqlite3_file *file, void *buffer, int amount, sqlite3_int64 offset)
{
    File *f = self(file);
    if (Queue *q = f->queue) {
        std::unique_lock lock(q->m);
        if (q->failure) return failed(*q);
        PagePtr holding;
        bool other = false;
        forPagesMeeting(*q, offset, amount, [&](const PagePtr &p) {
            if (!holding && p->offset <= offset && p->end() >= offset + amount) holding = p;
            else other = true;
        });
        if (holding && !other) {
            lock.unlock();
            std::memcpy(buffer, holding->bytes.data() + (offset - holding->offset), size_t(amount));
            return SQLITE_OK;
        }
        // A read across pages still queued: rare enough to wait for them.
        if ((holding || other) && drain(*q, lock) != SQLITE_OK) return failed(*q);
    }
    return f->real->pMethods->xRead(f->real, buffer, amount, offset);
}

int xWrite(sqlite3_file *file, const void *buffer, int amount, sqlite3_int64 offset)
{
    File *f = self(file);
    Queue *q = f->queue;
    if (!q) {
        if (f->database && offset == 0) {
            // A journal's header is written as a transaction begins and rewritten as the journal
            // is let go of: then the database's writes must all be made.
            const int rc = drainDatabase(f->database);
            if (rc != SQLITE_OK) return rc;
        }
        return f->real->pMethods->xWrite(f->real, buffer, amount, offset);
    }
    auto page = std::make_shared<Page>(Page{offset, std::vector<char>(static_cast<const char *>(buffer),
                                                                      static_cast<const char *>(buffer) + amount)});
    std::unique_lock lock(q->m);
    if (q->failure) return failed(*q);
    bool overlaps = false;
    forPagesMeeting(*q, offset, amount, [&](const PagePtr &p) {
        if (p->offset != offset || p->bytes.size() != size_t(amount)) overlaps = true;
    });
    if (overlaps && drain(*q, lock) != SQLITE_OK) return failed(*q);
    q->less.wait(lock, [&] { return q->bytes == 0 || q->bytes + size_t(amount) <= kQueueLimit || q->failure; });
    if (q->failure) return failed(*q);
    if (!q->writer.joinable()) q->writer = std::thread(writerLoop, f);
    q->pending[offset] = page;
    q->waiting.push_back(std::move(page));
    q->bytes += size_t(amount);
    q->longest = std::max(q->longest, sqlite3_int64(amount));
    q->more.notify_one();
    return SQLITE_OK;
}

int xTruncate(sqlite3_file *file, sqlite3_int64 size)
{
    File *f = self(file);
    const int rc = f->queue ? drain(*f->queue) : drainDatabase(f->database);
    return rc != SQLITE_OK ? rc : f->real->pMethods->xTruncate(f->real, size);
}

int xSync(sqlite3_file *file, int flags)
{
    File *f = self(file);
    const int rc = f->queue ? drain(*f->queue) : SQLITE_OK;
    return rc != SQLITE_OK ? rc : f->real->pMethods->xSync(f->real, flags);
}

int xFileSize(sqlite3_file *file, sqlite3_int64 *size)
{
    File *f = self(file);
    const int rc = f->real->pMethods->xFileSize(f->real, size);
    if (Queue *q = f->queue; q && rc == SQLITE_OK) {
        std::lock_guard lock(q->m);
        if (q->failure) return failed(*q);
        if (!q->pending.empty()) *size = std::max(*size, std::prev(q->pending.end())->second->end());
    }
    return rc;
}

int xLock(sqlite3_file *file, int level) { return self(file)->real->pMethods->xLock(self(file)->real, level); }

int xUnlock(sqlite3_file *file, int level)
{
    File *f = self(file);
    // Another connection that takes the lock reads the file itself.
    if (f->queue) drain(*f->queue);
    return f->real->pMethods->xUnlock(f->real, level);
}

int xCheckReservedLock(sqlite3_file *file, int *out)
{
    return self(file)->real->pMethods->xCheckReservedLock(self(file)->real, out);
}

int xFileControl(sqlite3_file *file, int op, void *arg)
{
    File *f = self(file);
    switch (op) {
    case kEnable: enable(f); return SQLITE_OK;
    case kFlush: {
        int *out = static_cast<int *>(arg);
        out[0] = SQLITE_OK;
        out[1] = 0;
        if (Queue *q = f->queue) {
            std::unique_lock lock(q->m);
            out[0] = drain(*q, lock);
            out[1] = q->failureErrno;
        }
        return SQLITE_OK;
    }
    case SQLITE_FCNTL_SIZE_HINT:
    case SQLITE_FCNTL_CHUNK_SIZE:
        // Growing the file ahead writes into it, under pages still queued: a hint, not taken.
        if (f->queue) return SQLITE_OK;
        break;
    default: break;
    }
    return f->real->pMethods->xFileControl(f->real, op, arg);
}

int xSectorSize(sqlite3_file *file) { return self(file)->real->pMethods->xSectorSize(self(file)->real); }

int xDeviceCharacteristics(sqlite3_file *file)
{
    // A batch written atomically by the device would be this file's writes in one go: not so here.
    return self(file)->real->pMethods->xDeviceCharacteristics(self(file)->real) & ~SQLITE_IOCAP_BATCH_ATOMIC;
}

int xShmMap(sqlite3_file *file, int region, int size, int extend, void volatile **out)
{
    return self(file)->real->pMethods->xShmMap(self(file)->real, region, size, extend, out);
}
int xShmLock(sqlite3_file *file, int offset, int n, int flags)
{
    return self(file)->real->pMethods->xShmLock(self(file)->real, offset, n, flags);
}
void xShmBarrier(sqlite3_file *file) { self(file)->real->pMethods->xShmBarrier(self(file)->real); }
int xShmUnmap(sqlite3_file *file, int deleteFlag) { return self(file)->real->pMethods->xShmUnmap(self(file)->real, deleteFlag); }

// Version 2: no memory-mapped reads, which would pass by the queued pages.
const sqlite3_io_methods kMethods = {2,         xClose,      xRead,       xWrite,       xTruncate,           xSync,
                                     xFileSize, xLock,       xUnlock,     xCheckReservedLock, xFileControl, xSectorSize,
                                     xDeviceCharacteristics, xShmMap, xShmLock, xShmBarrier, xShmUnmap, nullptr, nullptr};

// ---- The VFS's methods: the default VFS's, the files wrapped ----

int vOpen(sqlite3_vfs *, sqlite3_filename name, sqlite3_file *file, int flags, int *outFlags)
{
    File *f = self(file);
    f->base.pMethods = nullptr;
    f->real = reinterpret_cast<sqlite3_file *>(f + 1);
    f->queue = nullptr;
    f->database = name && (flags & (SQLITE_OPEN_MAIN_JOURNAL | SQLITE_OPEN_WAL)) ? databaseOfJournal(name) : nullptr;
    const int rc = realVfs->xOpen(realVfs, name, f->real, flags, outFlags);
    if (rc != SQLITE_OK) return rc;
    f->base.pMethods = &kMethods;
    return SQLITE_OK;
}

// SQLite names a journal it deletes by the name it opened it with (or would have), which leads
// back to the database; no other file it deletes ends so.
int vDelete(sqlite3_vfs *, const char *name, int syncDir)
{
    const size_t n = std::strlen(name);
    for (const char *suffix : {"-journal", "-wal"}) {
        const size_t len = std::strlen(suffix);
        if (n > len && std::strcmp(name + n - len, suffix) == 0) {
            const int rc = drainDatabase(databaseOfJournal(name));
            if (rc != SQLITE_OK) return rc;
        }
    }
    return realVfs->xDelete(realVfs, name, syncDir);
}

int vAccess(sqlite3_vfs *, const char *name, int flags, int *out) { return realVfs->xAccess(realVfs, name, flags, out); }
int vFullPathname(sqlite3_vfs *, const char *name, int n, char *out)
{
    return realVfs->xFullPathname(realVfs, name, n, out);
}
void *vDlOpen(sqlite3_vfs *, const char *name) { return realVfs->xDlOpen(realVfs, name); }
void vDlError(sqlite3_vfs *, int n, char *out) { realVfs->xDlError(realVfs, n, out); }
void (*vDlSym(sqlite3_vfs *, void *handle, const char *symbol))(void) { return realVfs->xDlSym(realVfs, handle, symbol); }
void vDlClose(sqlite3_vfs *, void *handle) { realVfs->xDlClose(realVfs, handle); }
int vRandomness(sqlite3_vfs *, int n, char *out) { return realVfs->xRandomness(realVfs, n, out); }
int vSleep(sqlite3_vfs *, int micro) { return realVfs->xSleep(realVfs, micro); }
int vCurrentTime(sqlite3_vfs *, double *out) { return realVfs->xCurrentTime(realVfs, out); }
int vGetLastError(sqlite3_vfs *, int n, char *out) { return realVfs->xGetLastError(realVfs, n, out); }
int vCurrentTimeInt64(sqlite3_vfs *, sqlite3_int64 *out) { return realVfs->xCurrentTimeInt64(realVfs, out); }

} // namespace

const char *vfs()
{
    static const char *const name = [] {
        static sqlite3_vfs ours{};
        sqlite3_vfs *real = sqlite3_vfs_find(nullptr);
        realVfs = real;
        ours.iVersion = 2;
        ours.szOsFile = int(sizeof(File)) + real->szOsFile;
        ours.mxPathname = real->mxPathname;
        ours.zName = "qorh-write-behind";
        ours.xOpen = vOpen;
        ours.xDelete = vDelete;
        ours.xAccess = vAccess;
        ours.xFullPathname = vFullPathname;
        ours.xDlOpen = vDlOpen;
        ours.xDlError = vDlError;
        ours.xDlSym = vDlSym;
        ours.xDlClose = vDlClose;
        ours.xRandomness = vRandomness;
        ours.xSleep = vSleep;
        ours.xCurrentTime = vCurrentTime;
        ours.xGetLastError = vGetLastError;
        ours.xCurrentTimeInt64 = vCurrentTimeInt64;
        sqlite3_vfs_register(&ours, 0);
        return ours.zName;
    }();
    return name;
}

} // namespace sqlite::writebehind
