// libzip over a memory buffer; names are looked up case-insensitively, as OOXML part names are.
#include "grid/excel/ZipPackage.h"

#include <QtEndian>
#include <zip.h>
#include <zlib.h>

namespace grid::excel {

// Reads zip packages held in memory through libzip and writes uncompressed ones by hand. Opening
// checks the sizes in the directory, and lookups, whole reads and streams then work on the archive
// handle held here, so a successful open must come first. Whole reads and streams compare the
// inflated data with the directory's size and treat a mismatch as damage. The writer shares
// nothing with the reader and builds its bytes directly.
struct ZipPackage::Impl {
    zip_t *zip = nullptr;
    // Discarding closes the archive without writing anything back and releases the source it took
    // over in open().
    ~Impl() {
        if (zip) zip_discard(zip);
    }
};

// Impl exists from construction on, so the other methods test only its zip handle for null.
ZipPackage::ZipPackage() : d_(std::make_unique<Impl>()) {}
// Defined here because unique_ptr needs the complete Impl to delete it.
ZipPackage::~ZipPackage() = default;

// Builds local headers with data in out and the matching directory records in dir, then joins
// them. There are no zip64 records, so the part count must fit 16 bits, and sizes and offsets 32.
QByteArray storedZip(const std::vector<std::pair<QString, QByteArray>> &parts) {
    QByteArray out, dir;
    auto u16 = [](QByteArray &b, quint16 v) {
        char x[2];
        qToLittleEndian(v, x);
        b.append(x, 2);
    };
    auto u32 = [](QByteArray &b, quint32 v) {
        char x[4];
        qToLittleEndian(v, x);
        b.append(x, 4);
    };
    for (const auto &[name, data] : parts) {
        const QByteArray n = name.toUtf8();
        const quint32 crc = quint32(crc32(0, reinterpret_cast<const Bytef *>(data.constData()), uInt(data.size())));
        // Taken before the header is appended, as the directory must point at its start. With a
        // 5-byte name and 10 data bytes, the first part fills 30 + 5 + 10 bytes, so the second
        // starts at 45.
        const quint32 offset = quint32(out.size());
        u32(out, 0x04034b50);
        // Flag 0x0800 marks the name as UTF-8, and the method 0 after it means stored, which is
        // why both size fields below are equal.
        u16(out, 20); u16(out, 0x0800); u16(out, 0); u16(out, 0); u16(out, 0x21);
        u32(out, crc); u32(out, quint32(data.size())); u32(out, quint32(data.size()));
        u16(out, quint16(n.size())); u16(out, 0);
        out += n;
        out += data;
        u32(dir, 0x02014b50);
        u16(dir, 20); u16(dir, 20); u16(dir, 0x0800); u16(dir, 0); u16(dir, 0); u16(dir, 0x21);
        u32(dir, crc); u32(dir, quint32(data.size())); u32(dir, quint32(data.size()));
        u16(dir, quint16(n.size())); u16(dir, 0); u16(dir, 0); u16(dir, 0); u16(dir, 0);
        u32(dir, 0); u32(dir, offset);
        dir += n;
    }
    const quint32 dirOffset = quint32(out.size());
    out += dir;
    u32(out, 0x06054b50);
    u16(out, 0); u16(out, 0); u16(out, quint16(parts.size())); u16(out, quint16(parts.size()));
    u32(out, quint32(dir.size())); u32(out, dirOffset); u16(out, 0);
    return out;
}

bool looksLikeZip(const QByteArray &head) { return head.startsWith(QByteArrayLiteral("PK\x03\x04")); }

bool ZipPackage::open(const QByteArray &bytes) {
    zip_error_t err;
    zip_error_init(&err);
    // The 0 keeps ownership of the buffer with the caller: libzip will not free it.
    zip_source_t *src = zip_source_buffer_create(bytes.constData(), zip_uint64_t(bytes.size()), 0, &err);
    if (!src) {
        why_ = QStringLiteral("Sem memória");
        return false;
    }
    // Without libzip's consistency check: it refuses a package whose local headers leave the
    // sizes and CRC to a data descriptor after the data (as streaming writers write them), which
    // other readers open. The directory's sizes are bounded below, and each part is checked
    // against the directory's size and CRC as it is read.
    d_->zip = zip_open_from_source(src, ZIP_RDONLY, &err);
    zip_error_fini(&err);
    if (!d_->zip) {
        // The archive owns the source only once opening succeeds, so a failed open must free it
        // here.
        zip_source_free(src);
        why_ = QStringLiteral("O arquivo não é um pacote zip válido");
        return false;
    }
    const zip_int64_t n = zip_get_num_entries(d_->zip, 0);
    std::uint64_t total = 0;
    for (zip_int64_t i = 0; i < n; ++i) {
        zip_stat_t st;
        // A size is usable only when its valid bit is set, so an entry without both sizes is
        // refused before the bounds use them.
        if (zip_stat_index(d_->zip, zip_uint64_t(i), 0, &st) != 0 || !(st.valid & ZIP_STAT_SIZE) ||
            !(st.valid & ZIP_STAT_COMP_SIZE)) {
            why_ = QStringLiteral("O diretório do pacote está danificado");
            return false;
        }
        total += st.size;
        // The ratio counts only above 1 MiB, so small, very compressible parts pass. 2 MiB from 1
        // KiB gives 2048 and is refused. The max avoids dividing by a compressed size of 0.
        const bool bomb = st.size > kMaxPartSize || total > kMaxTotalSize ||
                          (st.size > (1u << 20) && st.size / std::max<zip_uint64_t>(st.comp_size, 1) > kMaxRatio);
        if (bomb) {
            why_ = QStringLiteral("O pacote declara partes grandes demais (%1 bytes em \"%2\")")
                       .arg(st.size)
                       .arg(QString::fromUtf8(st.name ? st.name : ""));
            return false;
        }
    }
    return true;
}

bool ZipPackage::contains(const QString &name) const {
    return d_->zip && zip_name_locate(d_->zip, name.toUtf8().constData(), ZIP_FL_NOCASE) >= 0;
}

QStringList ZipPackage::names() const {
    QStringList out;
    if (!d_->zip) return out;
    const zip_int64_t n = zip_get_num_entries(d_->zip, 0);
    for (zip_int64_t i = 0; i < n; ++i)
        if (const char *s = zip_get_name(d_->zip, zip_uint64_t(i), 0)) out << QString::fromUtf8(s);
    return out;
}

bool ZipPackage::read(const QString &name, QByteArray &out) {
    out.clear();
    if (!d_->zip) return false;
    const zip_int64_t idx = zip_name_locate(d_->zip, name.toUtf8().constData(), ZIP_FL_NOCASE);
    if (idx < 0) return false;
    zip_stat_t st;
    if (zip_stat_index(d_->zip, zip_uint64_t(idx), 0, &st) != 0 || st.size > kMaxPartSize) return false;
    zip_file_t *f = zip_fopen_index(d_->zip, zip_uint64_t(idx), 0);
    if (!f) return false;
    out.resize(qsizetype(st.size));
    zip_int64_t got = 0;
    // zip_fread may return less than asked, so it repeats until the claimed size, an early end or
    // an error. An empty part skips the loop.
    while (got < zip_int64_t(st.size)) {
        const zip_int64_t r = zip_fread(f, out.data() + got, st.size - zip_uint64_t(got));
        if (r <= 0) break;
        got += r;
    }
    // one more byte read must find the end: a part longer than it claimed is damaged
    char extra;
    const bool clean = got == zip_int64_t(st.size) && zip_fread(f, &extra, 1) == 0;
    // Closed even after a bad read, so the handle is released on both outcomes.
    const bool closed = zip_fclose(f) == 0; // reports a CRC mismatch
    if (!clean || !closed) {
        out.clear();
        return false;
    }
    return true;
}

// An empty part also gives 0, so use contains() to tell it from a missing one.
std::uint64_t ZipPackage::claimedSize(const QString &name) const {
    if (!d_->zip) return 0;
    const zip_int64_t idx = zip_name_locate(d_->zip, name.toUtf8().constData(), ZIP_FL_NOCASE);
    zip_stat_t st;
    if (idx < 0 || zip_stat_index(d_->zip, zip_uint64_t(idx), 0, &st) != 0) return 0;
    return st.size;
}

// The stream reads through this package's archive, so the package must stay alive while it is in
// use.
std::unique_ptr<ZipPackage::Stream> ZipPackage::stream(const QString &name) {
    if (!d_->zip) return nullptr;
    const zip_int64_t idx = zip_name_locate(d_->zip, name.toUtf8().constData(), ZIP_FL_NOCASE);
    if (idx < 0) return nullptr;
    zip_stat_t st;
    if (zip_stat_index(d_->zip, zip_uint64_t(idx), 0, &st) != 0 || st.size > kMaxPartSize) return nullptr;
    zip_file_t *f = zip_fopen_index(d_->zip, zip_uint64_t(idx), 0);
    if (!f) return nullptr;
    std::unique_ptr<Stream> s(new Stream);
    s->file_ = f;
    s->claimed_ = st.size;
    return s;
}

ZipPackage::Stream::~Stream() {
    // Only a stream not read to its end, or one that failed in zip_fread, still holds a handle
    // here.
    if (file_) zip_fclose(static_cast<zip_file_t *>(file_));
}

// Pass n above 0, since a read of zero bytes is taken as the end. With 10 bytes claimed and n of
// 4, calls return 4, 4, 2 and then 0. A failure is remembered, so later calls keep returning -1.
qsizetype ZipPackage::Stream::read(char *to, qsizetype n) {
    if (failed_) return -1;
    if (!file_) return 0;
    auto *f = static_cast<zip_file_t *>(file_);
    // never past the claimed size: one byte more than claimed makes the part damaged
    const std::uint64_t left = claimed_ - got_;
    const zip_int64_t r = zip_fread(f, to, zip_uint64_t(std::min<std::uint64_t>(std::uint64_t(n), left)));
    if (r < 0) {
        failed_ = true;
        return -1;
    }
    got_ += std::uint64_t(r);
    if (r > 0) return qsizetype(r);
    char extra;
    const bool clean = got_ == claimed_ && (left > 0 || zip_fread(f, &extra, 1) == 0);
    // Cleared before closing so the destructor cannot close it again, and later calls return 0
    // after a good end.
    file_ = nullptr;
    const bool closed = zip_fclose(f) == 0; // reports a CRC mismatch
    if (!clean || !closed) {
        failed_ = true;
        return -1;
    }
    return 0;
}

} // namespace grid::excel
