// Jet (Access) files read through libmdb: every table is copied by a child process (the reader
// program, runJetReader) into an SQLite file of its own (in the copy folder), and then read from
// there as any SQLite table, with its indexes. A large table is copied in parts, each by a child
// of its own taking every so many of the table's data pages, and read as one (mergedStore): writing the copy is most of
// its cost, and the parts share it out. It is copied whole beside them too, and read from there
// once that copy is done: a seek in parts costs a seek in each. The copies start when the
// database opens, a few at a time (see Copier); a table waits for its own when first used.
// Memory stays bounded whatever the tables' sizes. The file is never written, and libmdb only
// ever runs in a reader process.
#include "db/Internal.h"

#include "base/Files.h"

#include <QFile>
#include <QFileInfo>
#include <mdbtools.h>

#include <QDataStream>
#include <QDir>
#include <QElapsedTimer>
#include <QThread>
#include <chrono>
#include <functional>
#include <condition_variable>
#include <deque>
#include <future>
#include <mutex>
#include <thread>
#include <poll.h>
#include <csignal>
#include <algorithm>
#include <atomic>
#include <bit>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <map>
#include <optional>
#include <spawn.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace dao::detail {

namespace {

// A copied table's store as the SQLite layer gives it, read only: the source is never written.
class ReadOnlyStore final : public Store {
public:
    explicit ReadOnlyStore(std::unique_ptr<Store> inner) : inner_(std::move(inner)) {}
    void setOrder(const IndexDef *index) override { inner_->setOrder(index); }
    bool first(Row &out) override { return inner_->first(out); }
    bool last(Row &out) override { return inner_->last(out); }
    bool next(const Row &from, Row &out) override { return inner_->next(from, out); }
    bool prev(const Row &from, Row &out) override { return inner_->prev(from, out); }
    bool seek(SeekOp op, const std::vector<Variant> &keys, Row &out) override { return inner_->seek(op, keys, out); }
    bool reload(Row &row) override { return inner_->reload(row); }
    qint64 insert(const std::vector<Variant> &) override { throw Error::make(ErrReadOnly); }
    void update(qint64, const std::vector<Variant> &) override { throw Error::make(ErrReadOnly); }
    void remove(qint64) override { throw Error::make(ErrReadOnly); }
    void close() override { inner_->close(); }

private:
    std::unique_ptr<Store> inner_;
};

DataType daoType(int mdbType)
{
    switch (mdbType) {
    case MDB_BOOL: return DataType::Boolean;
    case MDB_BYTE: return DataType::Byte;
    case MDB_INT: return DataType::Integer;
    case MDB_LONGINT: return DataType::Long;
    case MDB_MONEY: return DataType::Currency;
    case MDB_FLOAT: return DataType::Single;
    case MDB_DOUBLE: return DataType::Double;
    case MDB_DATETIME: return DataType::Date;
    case MDB_BINARY: return DataType::Binary;
    case MDB_TEXT: return DataType::Text;
    case MDB_OLE: return DataType::LongBinary;
    case MDB_MEMO: return DataType::Memo;
    case MDB_REPID: return DataType::Text;
    case MDB_NUMERIC: return DataType::Double;
    default: return DataType::LongBinary;
    }
}

// A Jet 4 text: UCS-2, little-endian, or compressed (0xFF 0xFE first; then a 0x00 byte turns
// between one byte a character, the first mode, and two).
QString jet4Text(const unsigned char *p, int n)
{
    QString out;
    if (n >= 2 && p[0] == 0xff && p[1] == 0xfe) {
        out.reserve(n);
        bool one = true;
        for (int i = 2; i < n;) {
            if (p[i] == 0) {
                one = !one;
                ++i;
            } else if (one) {
                out += QChar(char16_t(p[i++]));
            } else if (i + 1 < n) {
                out += QChar(char16_t(p[i] | (p[i + 1] << 8)));
                i += 2;
            } else {
                break;
            }
        }
        return out;
    }
    out.resize(n / 2);
    for (int i = 0; i < n / 2; ++i) out[i] = QChar(char16_t(p[2 * i] | (p[2 * i + 1] << 8)));
    return out;
}

// ---- libmdb, in a child process ----
// libmdb trusts the file it reads: a damaged one can make it crash or loop for ever. Every
// libmdb call therefore runs in a child process (the reader program, on one request: the
// file's tables, or one table's copy), which reports how far it got through a pipe and
// hands its result back the same way. A child that dies, or that works on for a while without
// reporting anything (a loop inside libmdb), makes the file "damaged" here. No CPU allowance
// bounds a child: a large honest table keeps reporting its rows, however long it takes, and a
// child that waits on the disk is not counted as looping.

std::atomic<int> stallMilliseconds{3000};
// Rows a part of a table's copy takes at least, and the parts a copy takes at most.
std::atomic<qint64> partRows{100000};
constexpr int MostParts = 4;
// A part takes a run of this many data pages in every so many, as many runs as there are parts.
constexpr int PagesARun = 8;
// The parts a table of so many rows is copied in (1: whole only).
int partsOf(qint64 rows) { return int(std::clamp<qint64>(rows / std::max<qint64>(1, partRows.load()), 1, MostParts)); }

struct JetHooks {
    QString copyFolder;
    std::function<void(const QString &, qint64)> progress;
};
JetHooks &hooks()
{
    static JetHooks h;
    return h;
}

bool writeAll(int fd, const QByteArray &bytes)
{
    qsizetype done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.constData() + done, size_t(bytes.size() - done));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += n;
    }
    return true;
}

// What a child sends: frames of a kind ('P' rows read so far, 'R' the result) and a length.
class ChildReport {
public:
    explicit ChildReport(int fd) : fd_(fd) { clock_.start(); }
    // Rows read so far; sent at most every few milliseconds, and always with force.
    void rows(qint64 n, bool force = false)
    {
        // The clock is read every 256 calls only: a call comes with every row.
        if (!force && ((++calls_ & 0xff) != 0 || clock_.elapsed() < 20)) return;
        clock_.restart();
        QByteArray b;
        QDataStream(&b, QIODevice::WriteOnly) << n;
        frame('P', b);
    }
    // What follows runs no libmdb (the copy's own indexing and commit): the parent does not
    // take a long silence for a loop until rows are reported again.
    void unwatched() { frame('W', QByteArray()); }
    bool frame(char kind, const QByteArray &payload)
    {
        QByteArray head(1, kind);
        const quint32 n = quint32(payload.size());
        head.append(reinterpret_cast<const char *>(&n), 4);
        return writeAll(fd_, head + payload);
    }

private:
    int fd_;
    quint32 calls_ = 0;
    QElapsedTimer clock_;
};

// A child process at work: its pipe, what came through it, and how long it has been quiet.
struct Child {
    QString path;
    pid_t pid = -1;
    int fd = -1;
    QByteArray got, result;
    qint64 rows = -1;   // the last count it reported, -1 before any
    bool watched = true; // a long silence means a loop (libmdb at work)
    qint64 cpuAtQuiet = 0;  // its processor time when it last reported
    bool done = false;  // its result came
    bool closed = false;
    QElapsedTimer quiet;
};

// The reader program, which does one request of this process's (see runJetReader): beside the
// program when it is there, or where the build put it.
QString readerProgram()
{
    const QString beside = QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath();
    const QString there = QFileInfo(beside).dir().filePath(QString::fromLatin1(JetReaderName));
    return QFileInfo(there).isExecutable() ? there : QFile::decodeName(jetReaderBuilt);
}

// The descriptor the reader reports on.
constexpr int ReportDescriptor = 3;

// The thread that starts the readers. posix_spawn returns only once the child has gone on to
// the reader program, and a busy machine can take a good part of a second to give the child its
// turn: the window would stand still all that while. So the spawns are made here, and the caller
// waits in short steps, letting its window turn (the progress hook). The thread never ends: a
// reader is killed when the thread that started it ends (runJetReader's PR_SET_PDEATHSIG).
class Spawner {
public:
    static Spawner &instance()
    {
        static Spawner *s = new Spawner;
        return *s;
    }

    // Runs spawn on the thread and gives what it returned; the progress hook is called every
    // few milliseconds meanwhile.
    int run(std::function<int()> spawn)
    {
        std::packaged_task<int()> task(std::move(spawn));
        std::future<int> done = task.get_future();
        {
            std::lock_guard<std::mutex> lock(mutex_);
            tasks_.push_back(std::move(task));
        }
        wake_.notify_one();
        try {
            while (done.wait_for(std::chrono::milliseconds(5)) != std::future_status::ready)
                if (hooks().progress) hooks().progress(QString(), -1);
        } catch (...) {
            done.wait(); // the spawn uses the caller's words and pid until it has returned
            throw;
        }
        return done.get();
    }

private:
    Spawner()
    {
        std::thread([this] {
            for (;;) {
                std::packaged_task<int()> task;
                {
                    std::unique_lock<std::mutex> lock(mutex_);
                    wake_.wait(lock, [this] { return !tasks_.empty(); });
                    task = std::move(tasks_.front());
                    tasks_.pop_front();
                }
                task();
            }
        }).detach();
    }

    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<std::packaged_task<int()>> tasks_;
};

// Starts the reader program on a request (its words after the parent's pid: what to do and the
// Jet file, then what that needs). It is spawned, not forked: a fork copies this process's page
// tables, which takes longer the larger the process has grown, and the window stands still
// meanwhile. The reader gets its report pipe and no other descriptor of this process (a lock held
// on a file stays this process's own); libmdb's remarks on a damaged file ("sequence error!")
// are for no one, the parent says what is wrong.
std::unique_ptr<Child> launch(const QString &path, const QStringList &request)
{
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0) throw Error::make(ErrCannotOpenFile, path);
    if (fds[1] == ReportDescriptor) {
        // The pipe's end must reach the reader through a dup2 that clears its close-on-exec.
        const int moved = ::fcntl(fds[1], F_DUPFD_CLOEXEC, ReportDescriptor + 1);
        ::close(fds[1]);
        fds[1] = moved;
        if (moved < 0) {
            ::close(fds[0]);
            throw Error::make(ErrCannotOpenFile, path);
        }
    }
    const QString program = readerProgram();
    std::vector<QByteArray> words{QFile::encodeName(program), QByteArray::number(qint64(::getpid()))};
    for (const QString &w : request) words.push_back(w.toUtf8());
    std::vector<char *> argv;
    for (QByteArray &w : words) argv.push_back(w.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], ReportDescriptor);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addclosefrom_np(&actions, ReportDescriptor + 1);
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t none;
    sigemptyset(&none);
    posix_spawnattr_setsigmask(&attributes, &none);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK);
    pid_t pid = -1;
    int failed = 0;
    try {
        failed = Spawner::instance().run(
            [&] { return ::posix_spawn(&pid, argv.front(), &actions, &attributes, argv.data(), environ); });
    } catch (...) {
        // The wait was left by what the window did meanwhile: no reader is left behind.
        if (pid > 0) {
            ::kill(pid, SIGKILL);
            while (::waitpid(pid, nullptr, 0) < 0 && errno == EINTR) {
            }
        }
        posix_spawnattr_destroy(&attributes);
        posix_spawn_file_actions_destroy(&actions);
        ::close(fds[0]);
        ::close(fds[1]);
        throw;
    }
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    ::close(fds[1]);
    if (failed) {
        ::close(fds[0]);
        throw Error::make(failed == ENOENT ? ErrFileNotFound : ErrCannotOpenFile, failed == ENOENT ? program : path);
    }
    auto c = std::make_unique<Child>();
    c->path = path;
    c->pid = pid;
    c->fd = fds[0];
    c->quiet.start();
    return c;
}

// The processor time a child has used, in milliseconds (-1 when it cannot be read).
qint64 cpuMilliseconds(pid_t pid)
{
    QFile f(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!f.open(QIODevice::ReadOnly)) return -1;
    const QByteArray stat = f.readAll();
    // After the command's closing parenthesis: state, then utime and stime as fields 12 and 13.
    const QList<QByteArray> fields = stat.mid(stat.lastIndexOf(')') + 2).split(' ');
    if (fields.size() < 13) return -1;
    static const long ticks = ::sysconf(_SC_CLK_TCK);
    return (fields[11].toLongLong() + fields[12].toLongLong()) * 1000 / std::max(1L, ticks);
}

// Takes what the child's pipe holds (it is ready): whole frames of progress and the result.
void take(Child &c)
{
    char buf[65536];
    const ssize_t n = ::read(c.fd, buf, sizeof buf);
    if (n < 0 && errno == EINTR) return;
    if (n <= 0) {
        c.closed = true;
        return;
    }
    c.got.append(buf, qsizetype(n));
    c.quiet.restart();
    c.cpuAtQuiet = cpuMilliseconds(c.pid);
    while (c.got.size() >= 5) {
        quint32 len;
        std::memcpy(&len, c.got.constData() + 1, 4);
        if (c.got.size() < qsizetype(5 + len)) break;
        const char kind = c.got[0];
        const QByteArray payload = c.got.mid(5, qsizetype(len));
        c.got.remove(0, qsizetype(5 + len));
        if (kind == 'P') {
            QDataStream(payload) >> c.rows;
            c.watched = true;
        } else if (kind == 'W') {
            c.watched = false;
        } else if (kind == 'R') {
            c.result = payload;
            c.done = true;
        }
    }
}

// A child that reported nothing for a while although it kept working (half the time at least)
// is caught in a loop. One that waited meanwhile (a disk busy writing out what it wrote) is not.
bool stalled(const Child &c)
{
    if (!c.watched || c.closed || c.quiet.elapsed() <= stallMilliseconds.load()) return false;
    const qint64 cpu = cpuMilliseconds(c.pid);
    return cpu < 0 || cpu - c.cpuAtQuiet > stallMilliseconds.load() / 2;
}

// Ends the child (stopped first when it has not finished) and gives what its work wrote; an
// Error the work raised is raised here again, and a child that died, stalled or left no result
// makes the file damaged.
QByteArray reap(Child &c)
{
    if (c.fd >= 0) ::close(c.fd);
    c.fd = -1;
    if (!c.done || !c.closed) ::kill(c.pid, SIGKILL);
    int status = 0;
    while (::waitpid(c.pid, &status, 0) < 0 && errno == EINTR) {
    }
    c.pid = -1;
    if (!c.done || !WIFEXITED(status) || WEXITSTATUS(status) != 0) throw Error::make(ErrDatabaseDamaged, c.path);
    QDataStream m(c.result);
    qint32 number = 0;
    QString description;
    QByteArray payload;
    m >> number >> description >> payload;
    if (m.status() != QDataStream::Ok) throw Error::make(ErrDatabaseDamaged, c.path);
    if (number) throw Error(number, description);
    return payload;
}

// Takes what the children given sent, waiting up to `wait` milliseconds for something; a
// child caught in a loop counts as closed (reap stops it).
void serve(const std::vector<Child *> &children, int wait)
{
    std::vector<struct pollfd> fds;
    for (Child *c : children) fds.push_back({c->fd, POLLIN, 0});
    const int ready = ::poll(fds.data(), nfds_t(fds.size()), wait);
    for (size_t i = 0; ready > 0 && i < fds.size(); ++i)
        if (fds[i].revents) take(*children[i]);
    for (Child *c : children)
        if (stalled(*c)) c->closed = true;
}

// A short turn (10 ms at most) of waiting for a table: the children served, then the progress
// hook hears of the table and its rows so far, as copied() counts them (-1 when they did not
// change). The hook is the caller's chance to let its window turn: a longer wait here would add
// itself to the time the window already stood still when the wait began.
template <class S> void serveWaiting(const std::vector<Child *> &children, S &&copied, const QString &table)
{
    const qint64 before = copied();
    serve(children, 10);
    const qint64 now = copied();
    if (hooks().progress) hooks().progress(table, now > 0 && now != before ? now : -1);
}

// Runs a request in a child and waits for it, as serve and reap say.
QByteArray inChild(const QString &path, const QString &table, const QStringList &request)
{
    std::unique_ptr<Child> c = launch(path, request);
    while (!c->closed) serveWaiting({c.get()}, [&] { return c->rows; }, table);
    return reap(*c);
}

// What the child does with libmdb: the file opened, its catalogue read, one table read whole.
// libmdb reads a page past the end of a file cut short as empty, or not at all, and goes on
// without a word: the catalogue's rows there, and a table's, would be missing as if they had
// never been. So every page the catalogue and the tables name is first checked to lie within
// the file; a file that fails is a damaged file, never one without those tables.
class MdbReader {
public:
    explicit MdbReader(const QString &path) : path_(path)
    {
        mdb_ = mdb_open(QFile::encodeName(path).constData(), MDB_NOFLAGS);
        if (!mdb_) throw Error::make(ErrUnrecognizedFormat, path);
        try {
            // Jet writes whole pages only: any other size is a file cut short.
            struct stat st {};
            const qint64 pageSize = mdb_->fmt->pg_size;
            if (::fstat(::fileno(mdb_->f->stream), &st) != 0 || st.st_size % pageSize != 0) throw damaged();
            pages_ = st.st_size / pageSize;
            if (!mdb_read_catalog(mdb_, MDB_TABLE)) throw damaged();
            // The catalogue is a table itself, at page 2, read through its own usage map.
            MdbCatalogEntry catalogue{};
            catalogue.mdb = mdb_;
            catalogue.object_type = MDB_TABLE;
            catalogue.table_pg = 2;
            std::strcpy(catalogue.object_name, "MSysObjects");
            requireTablePages(catalogue);
        } catch (...) {
            // no destructor runs for a constructor that throws
            mdb_close(mdb_);
            throw;
        }
    }
    ~MdbReader() { mdb_close(mdb_); }
    MdbReader(const MdbReader &) = delete;
    MdbReader &operator=(const MdbReader &) = delete;

    // The user tables, each with the rows its definition counts.
    std::vector<std::pair<QString, qint64>> tables() const
    {
        std::vector<std::pair<QString, qint64>> out;
        for (unsigned i = 0; i < mdb_->num_catalog; ++i) {
            auto *entry = static_cast<MdbCatalogEntry *>(g_ptr_array_index(mdb_->catalog, i));
            if (entry->object_type != MDB_TABLE) continue;
            if (mdb_is_system_table(entry)) continue;
            // A table without a name is no table a catalogue can hold: the catalogue is damaged.
            if (!entry->object_name[0]) throw damaged();
            out.emplace_back(QString::fromUtf8(entry->object_name), requireTablePages(*entry));
        }
        return out;
    }

    // The table's definition and rows into a new SQLite file at copy, row by row: memory stays
    // bounded whatever the table's size. Part `part` of `parts` takes its runs of data pages
    // only (see copyRows); every part's rows keep the identities a whole copy gives them.
    void copyTable(const QString &name, const QString &copy, int part, int parts, ChildReport &report)
    {
        // The table's entry in the catalogue read at the opening: libmdb's lookup by name would
        // read the whole catalogue again for every table.
        const QByteArray utf8 = name.toUtf8();
        MdbTableDef *td = nullptr;
        for (unsigned i = 0; i < mdb_->num_catalog && !td; ++i) {
            auto *entry = static_cast<MdbCatalogEntry *>(g_ptr_array_index(mdb_->catalog, i));
            if (entry->object_type == MDB_TABLE && g_ascii_strcasecmp(entry->object_name, utf8.constData()) == 0)
                td = mdb_read_table(entry);
        }
        if (!td) throw Error::make(ErrDatabaseDamaged, path_);
        try {
            TableDef def;
            std::vector<MdbColumn *> cols;
            readDef(td, name, def, cols);
            // The copy holds what the file holds: a required mark that rows written before it
            // do not meet refuses none of them.
            // The rows go in with the primary key alone; the other indexes are built after
            // them, which is much quicker than keeping them along.
            TableDef loose = def;
            for (FieldDef &f : loose.fields) f.required = false;
            loose.indexes.erase(std::remove_if(loose.indexes.begin(), loose.indexes.end(), [](const IndexDef &ix) { return !ix.primary; }),
                                loose.indexes.end());
            try {
                std::shared_ptr<DatabaseImpl> db = openSqlite(copy, OpenMode::Exclusive, true, CommitSync::ByCaller);
                db->createTable(loose);
                {
                    RowLoader loader(*db, def);
                    qint64 rows = 0;
                    copyRows(td, def, cols, part, parts, [&](qint64 id, const std::vector<Variant> &values) {
                        loader.insert(id, values);
                        report.rows(++rows);
                    }, [&] { report.rows(rows); });
                    report.rows(rows, true);
                }
                report.unwatched();
                addSqliteIndexes(*db, def);
                db->closeStorage();
            } catch (const Error &e) {
                // The disk the copy goes to says so; anything else the copy refuses (two rows of
                // one key, a value its field cannot hold) is a damaged table.
                if (e.Number() == ErrDiskFull || e.Number() == ErrDiskIO || e.Number() == ErrCannotOpenFile) throw;
                throw Error::make(ErrDatabaseDamaged, path_);
            }
        } catch (...) {
            mdb_free_tabledef(td);
            throw;
        }
        mdb_free_tabledef(td);
    }

private:
    Error damaged() const { return Error::make(ErrDatabaseDamaged, path_); }

    void requirePage(qint64 page) const
    {
        if (page < 0 || page >= pages_) throw damaged();
    }

    // The table's definition, read, and every page its usage map names (its rows' pages) within
    // the file; the rows its definition counts. The map is inline (the number of its first page,
    // then a bit a page) or a list of map pages (each a page's own bit for its stretch of the file);
    // only the last page it names, and the map pages, need looking at.
    qint64 requireTablePages(MdbCatalogEntry &entry) const
    {
        requirePage(qint64(entry.table_pg));
        // The usage map is a row of another page, which libmdb reads without looking whether it
        // could (a map it could not read names no page at all).
        if (mdb_read_alt_pg(mdb_, entry.table_pg) != mdb_->fmt->pg_size) throw damaged();
        requirePage(qint64(quint32(mdb_get_int32(mdb_->alt_pg_buf, mdb_->fmt->tab_usage_map_offset))) >> 8);
        MdbTableDef *td = mdb_read_table(&entry);
        if (!td) throw damaged();
        const qint64 rows = td->num_rows;
        const std::vector<unsigned char> map(td->usage_map, td->usage_map + (td->usage_map ? td->map_sz : 0));
        mdb_free_tabledef(td);
        const auto highestBit = [](unsigned char byte) { return 7 - std::countl_zero(byte); };
        if (map.size() >= 5 && map[0] == 0) {
            const qint64 first = qint64(quint32(mdb_get_int32(const_cast<unsigned char *>(map.data()), 1)));
            for (size_t i = map.size(); i-- > 5;)
                if (map[i]) {
                    requirePage(first + qint64(i - 5) * 8 + highestBit(map[i]));
                    break;
                }
        } else if (!map.empty() && map[0] == 1) {
            std::vector<std::pair<qint64, qint64>> mapPages; // each stretch's number and its map page
            for (size_t k = 0; 1 + 4 * k + 4 <= map.size(); ++k)
                if (const qint64 page = qint64(quint32(mdb_get_int32(const_cast<unsigned char *>(map.data()), int(1 + 4 * k)))))
                    mapPages.emplace_back(qint64(k), page);
            for (const auto &[stretch, page] : mapPages) requirePage(page);
            const qint64 bits = qint64(mdb_->fmt->pg_size - 4) * 8;
            for (auto it = mapPages.rbegin(); it != mapPages.rend(); ++it) {
                if (mdb_read_alt_pg(mdb_, gulong(it->second)) != mdb_->fmt->pg_size) throw damaged();
                const unsigned char *bitmap = mdb_->alt_pg_buf + 4;
                qint64 i = bits / 8;
                while (i-- > 0 && !bitmap[i]) {
                }
                if (i >= 0) {
                    requirePage(it->first * bits + i * 8 + highestBit(bitmap[i]));
                    break;
                }
            }
        } else {
            throw damaged();
        }
        return rows;
    }

    void readDef(MdbTableDef *td, const QString &name, TableDef &def, std::vector<MdbColumn *> &cols)
    {
        // A damaged table definition leaves the lists unread while their counts stand.
        mdb_read_columns(td);
        if (td->num_cols && !td->columns) throw Error::make(ErrDatabaseDamaged, path_);
        mdb_read_indices(td);
        if (td->num_idxs && !td->indices) throw Error::make(ErrDatabaseDamaged, path_);
        def.name = name;
        for (unsigned i = 0; i < td->num_cols; ++i) {
            auto *col = static_cast<MdbColumn *>(g_ptr_array_index(td->columns, i));
            cols.push_back(col);
            FieldDef f;
            f.name = QString::fromUtf8(col->name);
            f.type = daoType(col->col_type);
            // Jet 4 and later keep a text's size in bytes of UCS-2.
            f.size = f.type == DataType::Text
                         ? (col->col_type == MDB_REPID ? 38 : (mdb_->f->jet_version == MDB_VER_JET3 ? col->col_size : col->col_size / 2))
                         : (f.type == DataType::Binary ? col->col_size : fixedSize(f.type));
            // The field's properties as Access keeps them; a default that is an expression
            // ("=Date()") gives no value here.
            if (const char *required = mdb_col_get_prop(col, "Required"))
                f.required = QString::fromUtf8(required).compare(QLatin1String("yes"), Qt::CaseInsensitive) == 0;
            if (const char *value = mdb_col_get_prop(col, "DefaultValue"))
                f.defaultValue = defaultFromLiteral(QString::fromUtf8(value), f, false);
            def.fields.push_back(f);
        }
        for (unsigned i = 0; i < td->num_idxs; ++i) {
            auto *idx = static_cast<MdbIndex *>(g_ptr_array_index(td->indices, i));
            if (idx->index_type == 2) continue; // a relationship's foreign-key index
            IndexDef ix;
            ix.name = QString::fromUtf8(idx->name);
            ix.primary = idx->index_type == 1;
            ix.unique = ix.primary || (idx->flags & MDB_IDX_UNIQUE);
            bool usable = true;
            for (unsigned k = 0; k < idx->num_keys; ++k) {
                const int colNum = idx->key_col_num[k] - 1;
                if (colNum < 0 || colNum >= int(cols.size())) usable = false;
                ix.fields.push_back(colNum);
            }
            if (usable && !ix.fields.empty()) def.indexes.push_back(ix);
        }
    }

    // Walks the table's data pages row by row: each row is cracked into its fields, so a null
    // field and a zero-length text stay apart. Each row goes to `row` with its identity, which
    // grows with the row's place in the table (its data page's number in the walk, then its
    // number in the page); `page` is called at every data page, so that a long stretch of pages
    // without rows still shows the read going on. Part `part` of `parts` cracks the rows of
    // every parts-th run of PagesARun pages only, starting with run `part`: the parts' shares
    // of a table stay even wherever its rows lie. More rows than the file's size allows are a
    // damaged file (pages that lead back).
    template <class R, class P>
    void copyRows(MdbTableDef *td, const TableDef &def, const std::vector<MdbColumn *> &cols, int part, int parts, R &&row,
                  P &&page)
    {
        const size_t n = cols.size();
        std::vector<MdbField> fields(n + 1);
        std::vector<Variant> values;
        const qint64 most = QFileInfo(path_).size() / 4 + 1;
        qint64 seen = 0;
        qint64 pageNumber = -1;
        mdb_rewind_table(td);
        while (mdb_read_next_dpg(td)) {
            page();
            if ((++pageNumber / PagesARun) % parts != part) continue;
            // At most 65,535 rows a page: the row count is 16 bits.
            const int count = mdb_get_int16(mdb_->pg_buf, mdb_->fmt->row_count_offset) & 0xffff;
            for (int r = 0; r < count; ++r) {
                int start = 0;
                size_t size = 0;
                if (mdb_find_row(mdb_, r, &start, &size) != 0 || size == 0) continue;
                if (start & 0x4000) continue; // deleted
                start &= 0x1fff;
                const int cracked = mdb_crack_row(td, start, size, fields.data());
                if (cracked < 0) continue;
                if (++seen > most) throw Error::make(ErrDatabaseDamaged, path_);
                values.assign(n, Variant());
                for (int i = 0; i < int(n) && i < cracked; ++i) {
                    const MdbField &fld = fields[size_t(i)];
                    const int c = fld.colnum;
                    if (c < 0 || c >= int(n)) continue;
                    values[size_t(c)] = value(cols[size_t(c)], def.fields[size_t(c)], fld);
                }
                row(pageNumber << 16 | r, values);
            }
        }
    }

    Variant value(MdbColumn *col, const FieldDef &f, const MdbField &fld)
    {
        const unsigned char *pg = mdb_->pg_buf;
        if (col->col_type == MDB_BOOL) return Variant(!fld.is_null);
        if (fld.is_null) return Variant();
        const int s = fld.start;
        switch (col->col_type) {
        case MDB_BYTE: return Variant::byte(pg[s]);
        case MDB_INT: return Variant(short(mdb_get_int16(mdb_->pg_buf, s)));
        case MDB_LONGINT: return Variant(int(mdb_get_int32(mdb_->pg_buf, s)));
        case MDB_FLOAT: return Variant(mdb_get_single(mdb_->pg_buf, s));
        case MDB_DOUBLE: return Variant(mdb_get_double(mdb_->pg_buf, s));
        case MDB_DATETIME: return Variant::date(mdb_get_double(mdb_->pg_buf, s));
        case MDB_MONEY: {
            qint64 v;
            std::memcpy(&v, pg + s, 8); // little-endian, as the file and this machine keep it
            return Variant::currencyScaled(v);
        }
        case MDB_BINARY: return Variant(QByteArray(reinterpret_cast<const char *>(pg + s), fld.siz));
        case MDB_OLE: return blob(col, s, fld.siz);
        case MDB_TEXT:
            // Jet 4 keeps a text in the row as UCS-2 or compressed: read here, it costs no
            // character-set conversion and no buffer of the bind size for every field.
            if (mdb_->f->jet_version != MDB_VER_JET3 && fld.siz > 0 && s + fld.siz <= int(mdb_->fmt->pg_size))
                return Variant(jet4Text(pg + s, fld.siz));
            [[fallthrough]];
        case MDB_MEMO:
        case MDB_REPID:
        case MDB_NUMERIC: {
            if (fld.siz == 0) return Variant(QString());
            if (col->col_type == MDB_MEMO && fld.siz >= 4) {
                // The text converter writes into a buffer of the bind size: make room for this memo.
                const guint32 len = guint32(mdb_get_int32(mdb_->pg_buf, s)) & 0x3fffffff;
                mdb_set_bind_size(mdb_, std::max<size_t>(MDB_BIND_SIZE, size_t(len) * 4 + 16));
            }
            char *text = mdb_col_to_string(mdb_, mdb_->pg_buf, s, col->col_type, fld.siz);
            QString str = QString::fromUtf8(text ? text : "");
            g_free(text);
            mdb_set_bind_size(mdb_, MDB_BIND_SIZE);
            if (f.type == DataType::Double) return Variant(str.toDouble());
            return Variant(str);
        }
        default: return Variant();
        }
    }

    Variant blob(MdbColumn *col, int start, int size)
    {
        if (size < MDB_MEMO_OVERHEAD) return Variant(QByteArray());
        std::vector<char> bind(size_t(MDB_BIND_SIZE) * 64 + 4096);
        std::memcpy(bind.data(), mdb_->pg_buf + start, MDB_MEMO_OVERHEAD);
        col->bind_ptr = bind.data();
        col->cur_value_start = start;
        col->cur_value_len = size;
        size_t got = 0;
        void *data = mdb_ole_read_full(mdb_, col, &got);
        col->bind_ptr = nullptr;
        QByteArray bytes(static_cast<const char *>(data), qsizetype(got));
        free(data);
        return Variant(bytes);
    }

    QString path_;
    MdbHandle *mdb_ = nullptr;
    qint64 pages_ = 0; // the file's whole pages
};

// Where the copies of one database's tables go: a folder of its own under the copy folder
// (the one set, or the system's temporary folder), named by the process, so that what a killed
// process left there is known for a leftover and removed by the next process that copies.
// A folder of this process's own under base, whose parent must exist (nothing above the copy
// folder is ever created); empty when it cannot be made. Leftovers of dead processes go first.
QString copyFolderUnder(const QString &base)
{
    static std::atomic<int> serial{0};
    if (!QFileInfo(QFileInfo(base).path()).isDir()) return QString();
    QDir dir(base);
    if (dir.exists()) {
        for (const QString &entry : dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden)) {
            const pid_t owner = pid_t(entry.section(QLatin1Char('-'), 0, 0).toLong());
            if (owner > 0 && owner != ::getpid() && ::kill(owner, 0) != 0 && errno == ESRCH)
                QDir(dir.filePath(entry)).removeRecursively();
        }
    }
    const QString mine = dir.filePath(QStringLiteral("%1-%2").arg(::getpid()).arg(++serial));
    return QDir().mkpath(mine) ? mine : QString();
}

// Where one database's copies go: under the copy folder set, or the system's temporary folder
// when none is set or it cannot be written (the run then says what is wrong with its folders).
QString makeCopyFolder()
{
    QString mine;
    if (!hooks().copyFolder.isEmpty()) mine = copyFolderUnder(hooks().copyFolder);
    if (mine.isEmpty()) mine = copyFolderUnder(QDir(QDir::tempPath()).filePath(QStringLiteral("qorh-jet")));
    if (mine.isEmpty()) throw Error::make(ErrCannotOpenFile, QDir::tempPath());
    return mine;
}

// Removes a database's copies, and the copy folder once nothing else is in it. The file system
// can take a good part of a second to free a large copy's blocks: that is done on a thread of
// its own, and the window keeps turning meanwhile (the progress hook, as while a copy is waited for).
void removeCopies(const QString &folder)
{
    auto removed = std::async(std::launch::async, [folder] {
        QDir(folder).removeRecursively();
        QDir().rmdir(QFileInfo(folder).path());
    });
    while (removed.wait_for(std::chrono::milliseconds(10)) != std::future_status::ready)
        if (hooks().progress) hooks().progress(QString(), -1);
    removed.get();
}

// One part of a table's copy (or all of it), from the moment its database opened until it closes.
// A table copied in parts is also copied whole, beside the parts (see Copier::startSome): read
// in parts at first, it is read whole once that copy is done (a seek in parts costs a seek in each).
struct CopyJob {
    QString path, table, file;
    int part = 0, parts = 1;
    bool besideParts = false; // the whole copy of a table copied in parts
    qint64 rows = 0;   // its share of the rows the table's definition counts: the larger are started first
    qint64 copied = 0; // the rows it has copied so far, as its child reported them
    std::unique_ptr<Child> child;
    bool finished = false;
    std::optional<Error> failure;
};
using CopyJobs = std::vector<std::shared_ptr<CopyJob>>;

// The copies of every Jet database of the process: a few run at once, the largest waiting one
// first, so that a run's large tables are being copied while its small ones are opened. A copy
// that is waited for starts at once. Children are served, and new ones started, while some copy
// is waited for, and while a table read in parts waits for its whole copy (poll).
class Copier {
public:
    // Never destroyed: a database left open until the process ends still closes through it.
    static Copier &instance()
    {
        static Copier *c = new Copier;
        return *c;
    }

    void add(const std::shared_ptr<CopyJob> &j)
    {
        pending_.push_back(j);
        startSome();
    }

    // Until every part of a table's copy has finished, serving every running copy; the progress
    // hook hears of this table, its parts' rows added up.
    void waitFor(const CopyJobs &parts)
    {
        const auto finished = [&] { return std::all_of(parts.begin(), parts.end(), [](const auto &j) { return j->finished; }); };
        if (finished()) return;
        // The parts waited for go first, as many as run at once, and one of them at least at once.
        for (const auto &j : parts)
            if (!j->finished && !j->child && running_.size() < limit()) start(j);
        if (std::none_of(parts.begin(), parts.end(), [](const auto &j) { return bool(j->child); }))
            start(*std::find_if(parts.begin(), parts.end(), [](const auto &j) { return !j->finished; }));
        for (const auto &r : running_) {
            r->child->quiet.restart();
            r->child->cpuAtQuiet = cpuMilliseconds(r->child->pid);
        }
        const auto copied = [&] {
            qint64 n = 0;
            for (const auto &j : parts) n += j->child ? std::max<qint64>(0, j->child->rows) : j->copied;
            return n;
        };
        while (!finished()) {
            serveWaiting(children(), copied, parts.front()->table);
            finishClosed();
            startSome(parts);
        }
    }

    // Takes what the running copies sent, without waiting, and starts waiting ones as others end:
    // copies nobody waits for go on (and their pipes do not fill up) while the tables are read.
    void poll()
    {
        if (running_.empty()) return;
        serve(children(), 0);
        finishClosed();
        startSome();
    }

    // The copy is not needed any more: stopped when it runs (its file goes with its folder).
    void cancel(const std::shared_ptr<CopyJob> &j)
    {
        pending_.erase(std::remove(pending_.begin(), pending_.end(), j), pending_.end());
        if (j->child) {
            j->child->closed = true;
            finish(j);
        }
        j->finished = true;
    }

private:
    static size_t limit() { return size_t(std::clamp(QThread::idealThreadCount() / 2, 1, 4)); }

    void start(std::shared_ptr<CopyJob> j) // by value: it may be an element of pending_
    {
        pending_.erase(std::remove(pending_.begin(), pending_.end(), j), pending_.end());
        QFile::remove(j->file);
        const QString path = j->path, table = j->table, file = j->file;
        try {
            j->child = launch(path, {QStringLiteral("copy"), path, table, file, QString::number(j->part), QString::number(j->parts)});
        } catch (const Error &e) {
            j->failure = e;
            j->finished = true;
            return;
        }
        running_.push_back(j);
    }

    std::vector<Child *> children() const
    {
        std::vector<Child *> out;
        for (const auto &r : running_) out.push_back(r->child.get());
        return out;
    }

    void finishClosed()
    {
        for (const auto &r : CopyJobs(running_))
            if (r->child->closed) finish(r);
    }

    void finish(std::shared_ptr<CopyJob> j)
    {
        j->copied = std::max<qint64>(0, j->child->rows);
        try {
            reap(*j->child);
        } catch (const Error &e) {
            j->failure = e;
            QFile::remove(j->file);
        }
        j->child.reset();
        j->finished = true;
        running_.erase(std::remove(running_.begin(), running_.end(), j), running_.end());
    }

    // Starts waiting copies while fewer than the limit run: the parts of the table waited for
    // (first) first, then the largest. The whole copies beside parts have a few places of their
    // own besides (half the limit), so that the tables read in parts are soon read whole; beyond
    // them they wait for every other copy.
    void startSome(const CopyJobs &first = {})
    {
        const auto largest = [&](bool besideParts) {
            auto best = pending_.end();
            for (auto it = pending_.begin(); it != pending_.end(); ++it)
                if ((*it)->besideParts == besideParts && (best == pending_.end() || (*it)->rows > (*best)->rows)) best = it;
            return best;
        };
        for (;;) {
            const size_t wholes = size_t(std::count_if(running_.begin(), running_.end(), [](const auto &j) { return j->besideParts; }));
            const size_t own = std::min(wholes, limit() / 2), others = running_.size() - own;
            auto next = std::find_if(pending_.begin(), pending_.end(),
                                     [&](const auto &j) { return std::find(first.begin(), first.end(), j) != first.end(); });
            if (next == pending_.end()) next = largest(false);
            if (next != pending_.end() && others < limit()) {
                start(*next);
                continue;
            }
            next = largest(true);
            if (next != pending_.end() && (wholes < limit() / 2 || (others < limit() && largest(false) == pending_.end()))) {
                start(*next);
                continue;
            }
            return;
        }
    }

    CopyJobs pending_, running_;
};

class JetDatabase final : public DatabaseImpl {
public:
    ~JetDatabase() override
    {
        try {
            closeStorage();
        } catch (const Error &) {
        }
    }

    void open(const QString &p)
    {
        path = p;
        mode = OpenMode::Shared;
        QByteArray bytes = inChild(p, QString(), {QStringLiteral("tables"), p});
        QDataStream in(bytes);
        std::vector<std::pair<QString, qint64>> tables;
        while (!in.atEnd()) {
            QString name;
            qint64 rows = 0;
            in >> name >> rows;
            if (in.status() != QDataStream::Ok) throw Error::make(ErrDatabaseDamaged, p);
            names_ << name;
            tables.emplace_back(name, rows);
        }
        if (tables.empty()) return;
        folder_ = makeCopyFolder();
        for (const auto &[name, rows] : tables) {
            const int parts = partsOf(rows);
            if (jobs_.count(fold(name))) continue;
            CopyJobs &jobs = jobs_[fold(name)];
            for (int part = 0; part < parts; ++part) {
                auto j = std::make_shared<CopyJob>();
                j->path = p;
                j->table = name;
                j->part = part;
                j->parts = parts;
                j->rows = rows / parts;
                j->file = QDir(folder_).filePath(QStringLiteral("%1-%2.sqlite").arg(jobs_.size()).arg(part + 1));
                jobs.push_back(j);
            }
            for (const auto &j : jobs) Copier::instance().add(j);
            if (parts > 1) {
                auto w = std::make_shared<CopyJob>();
                w->path = p;
                w->table = name;
                w->rows = rows;
                w->besideParts = true;
                w->file = QDir(folder_).filePath(QStringLiteral("%1.sqlite").arg(jobs_.size()));
                wholes_.emplace(fold(name), w);
                Copier::instance().add(w);
            }
        }
    }

    bool jet() const override { return true; }
    QStringList tableNames() const override { return names_; }

    std::shared_ptr<TableShared> table(const QString &name) override
    {
        const QString folded = fold(name);
        auto it = copies_.find(folded);
        if (it == copies_.end()) {
            auto job = jobs_.find(folded);
            if (job == jobs_.end()) return nullptr;
            const CopyJobs &parts = job->second;
            // The table is named at once, whether its copy is still under way or not.
            if (hooks().progress) hooks().progress(parts.front()->table, 0);
            Copier::instance().waitFor(parts);
            for (const auto &j : parts)
                if (j->failure) throw copyFailure(*j->failure);
            std::vector<std::shared_ptr<DatabaseImpl>> opened;
            for (const auto &j : parts) {
                opened.push_back(openSqlite(j->file, OpenMode::Exclusive, false, CommitSync::ByCaller));
                if (parts.size() > 1) setSqliteCache(*opened.back(), CacheKibibytes / int(parts.size()));
            }
            it = copies_.emplace(folded, Copies{std::move(opened), nullptr}).first;
        }
        return it->second.parts.front()->table(name);
    }

    std::unique_ptr<Store> makeStore(const std::shared_ptr<TableShared> &t) override
    {
        const QString folded = fold(t->def.name), name = t->def.name;
        const auto &parts = copies_.at(folded).parts;
        if (parts.size() == 1) return std::make_unique<ReadOnlyStore>(parts.front()->makeStore(t));
        const auto wholeStore = [this, folded, name]() -> std::unique_ptr<Store> {
            DatabaseImpl *w = whole(folded);
            return w ? w->makeStore(w->table(name)) : nullptr;
        };
        if (std::unique_ptr<Store> w = wholeStore()) return std::make_unique<ReadOnlyStore>(std::move(w));
        std::vector<std::unique_ptr<Store>> stores;
        stores.push_back(parts.front()->makeStore(t));
        for (size_t i = 1; i < parts.size(); ++i) stores.push_back(parts[i]->makeStore(parts[i]->table(name)));
        return std::make_unique<ReadOnlyStore>(mergedStore(std::move(stores), wholeStore));
    }

    void createTable(const TableDef &) override { throw Error::make(ErrReadOnly); }

    void closeStorage() override
    {
        for (auto &[name, copies] : copies_) {
            if (copies.whole) copies.parts.push_back(copies.whole);
            for (auto &db : copies.parts) {
                try {
                    db->closeStorage();
                } catch (const Error &) {
                }
            }
        }
        copies_.clear();
        for (auto &[name, parts] : jobs_)
            for (auto &j : parts) Copier::instance().cancel(j);
        jobs_.clear();
        for (auto &[name, j] : wholes_) Copier::instance().cancel(j);
        wholes_.clear();
        if (!folder_.isEmpty()) removeCopies(folder_);
        folder_.clear();
    }

private:
    static QString fold(const QString &s) { return s.normalized(QString::NormalizationForm_C).toCaseFolded(); }

    // A copy the disk refused says so about the folder the copies go to: that disk is full or
    // failing, whichever table was being copied, and the file read is not at fault.
    Error copyFailure(const Error &e) const
    {
        if (e.Number() != ErrDiskFull && e.Number() != ErrDiskIO) return e;
        return Error(e.Number(), e.Description(), e.SqliteCode(), QFileInfo(folder_).path());
    }

    // The whole copy of a table read in parts, once it is there (nullptr until then, and when
    // it failed: the parts stay). Until then the running copies are served at every call, but
    // not more often than every 20 ms: a call comes with every seek in the parts.
    DatabaseImpl *whole(const QString &folded)
    {
        Copies &copies = copies_.at(folded);
        if (copies.whole) return copies.whole.get();
        auto job = wholes_.find(folded);
        if (job == wholes_.end()) return nullptr;
        if (!job->second->finished && (!looked_.isValid() || looked_.elapsed() >= 20)) {
            Copier::instance().poll();
            looked_.restart();
        }
        if (!job->second->finished || job->second->failure) return nullptr;
        try {
            copies.whole = openSqlite(job->second->file, OpenMode::Exclusive, false, CommitSync::ByCaller);
        } catch (const Error &) {
            wholes_.erase(job);
            return nullptr;
        }
        // The parts are read no more but for a move or two: their pages make room for the whole's.
        for (const auto &part : copies.parts) setSqliteCache(*part, 0);
        return copies.whole.get();
    }

    struct Copies {
        std::vector<std::shared_ptr<DatabaseImpl>> parts; // one, for a table copied whole
        std::shared_ptr<DatabaseImpl> whole;              // beside the parts, once opened
    };
    QStringList names_;
    QString folder_;
    std::map<QString, CopyJobs> jobs_;
    std::map<QString, std::shared_ptr<CopyJob>> wholes_;
    std::map<QString, Copies> copies_;
    QElapsedTimer looked_;
};

} // namespace

bool isJetFile(const QString &path)
{
    QByteArray head;
    const int held = base::heldDescriptor(path);
    if (held >= 0) {
        // A file this process holds is read through the held descriptor: closing one of our
        // own would drop the process's locks on it.
        head.resize(32);
        const ssize_t got = ::pread(held, head.data(), size_t(head.size()), 0);
        head.resize(got > 0 ? qsizetype(got) : 0);
    } else {
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly)) return false;
        head = f.read(32);
    }
    if (head.size() < 20) return false;
    return head.mid(4, 15) == "Standard Jet DB" || head.mid(4, 15) == "Standard ACE DB";
}

[[noreturn]] void runJetReader(int argc, char **argv)
{
    // A reader outlives no parent: killed, the parent takes its readers with it.
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (argc < 4 || ::getppid() != pid_t(std::atoll(argv[1]))) ::_exit(1);
    const QByteArray request = argv[2];
    const QString path = QString::fromUtf8(argv[3]);
    ChildReport report(ReportDescriptor);
    qint32 number = 0;
    QString description;
    QByteArray payload;
    try {
        QDataStream out(&payload, QIODevice::WriteOnly);
        if (request == "tables" && argc == 4) {
            for (const auto &[name, rows] : MdbReader(path).tables()) out << name << rows;
        } else if (request == "copy" && argc == 8) {
            MdbReader(path).copyTable(QString::fromUtf8(argv[4]), QString::fromUtf8(argv[5]), std::atoi(argv[6]),
                                      std::atoi(argv[7]), report);
        } else {
            ::_exit(1);
        }
    } catch (const Error &e) {
        number = e.Number();
        description = e.Description();
    } catch (...) {
        const Error e = Error::make(ErrDatabaseDamaged, path);
        number = e.Number();
        description = e.Description();
    }
    QByteArray message;
    {
        QDataStream m(&message, QIODevice::WriteOnly);
        m << number << description << payload;
    }
    // Through _exit, as a child process leaves: what libmdb left allocated goes with the process.
    ::_exit(report.frame('R', message) ? 0 : 1);
}

void setJetStallLimit(int milliseconds) { stallMilliseconds = std::max(100, milliseconds); }
void setJetPartRows(qint64 rows) { partRows = std::max<qint64>(1, rows); }

void copyJetInProcess(const QString &path, const QString &folder)
{
    // One reader for every copy: a child opens the file for itself, here each opening would
    // only read the catalogue again.
    MdbReader reader(path);
    const std::vector<std::pair<QString, qint64>> tables = reader.tables();
    const int sink = ::open("/dev/null", O_WRONLY | O_CLOEXEC); // the progress nobody reads
    ChildReport report(sink);
    int n = 0;
    for (const auto &table : tables) {
        const QString &name = table.first;
        const int parts = partsOf(table.second);
        // The parts run the whole copy's code but for the runs of pages each passes over: the
        // last, which starts furthest in (a small table's is empty), stands for them all. The
        // table is copied twice, not once for each part and again whole.
        const auto copy = [&](int part, int of) {
            const QString file = QDir(folder).filePath(QStringLiteral("%1.sqlite").arg(++n));
            try {
                reader.copyTable(name, file, part, of, report);
            } catch (const Error &) {
            }
            for (const char *companion : {"", "-journal", "-wal", "-shm"}) QFile::remove(file + QLatin1String(companion));
        };
        copy(0, 1);
        if (parts > 1) copy(parts - 1, parts);
    }
    if (sink >= 0) ::close(sink);
}

std::shared_ptr<DatabaseImpl> openJet(const QString &path)
{
    auto db = std::make_shared<JetDatabase>();
    db->open(path);
    return db;
}

} // namespace dao::detail

namespace dao {

void SetJetCopyFolder(const QString &folder) { detail::hooks().copyFolder = folder; }
void SetJetProgress(std::function<void(const QString &, qint64)> progress) { detail::hooks().progress = std::move(progress); }

} // namespace dao
