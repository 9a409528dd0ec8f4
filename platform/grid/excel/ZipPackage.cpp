// libzip over a memory buffer; names are looked up case-insensitively, as OOXML part names are.
#include "grid/excel/ZipPackage.h"

#include <zip.h>

namespace grid::excel {

struct ZipPackage::Impl {
    zip_t *zip = nullptr;
    ~Impl() {
        if (zip) zip_discard(zip);
    }
};

ZipPackage::ZipPackage() : d_(std::make_unique<Impl>()) {}
ZipPackage::~ZipPackage() = default;

bool looksLikeZip(const QByteArray &head) { return head.startsWith(QByteArrayLiteral("PK\x03\x04")); }

bool ZipPackage::open(const QByteArray &bytes) {
    zip_error_t err;
    zip_error_init(&err);
    zip_source_t *src = zip_source_buffer_create(bytes.constData(), zip_uint64_t(bytes.size()), 0, &err);
    if (!src) {
        why_ = QStringLiteral("sem memória");
        return false;
    }
    d_->zip = zip_open_from_source(src, ZIP_RDONLY | ZIP_CHECKCONS, &err);
    zip_error_fini(&err);
    if (!d_->zip) {
        zip_source_free(src);
        why_ = QStringLiteral("o arquivo não é um pacote zip válido");
        return false;
    }
    const zip_int64_t n = zip_get_num_entries(d_->zip, 0);
    std::uint64_t total = 0;
    for (zip_int64_t i = 0; i < n; ++i) {
        zip_stat_t st;
        if (zip_stat_index(d_->zip, zip_uint64_t(i), 0, &st) != 0 || !(st.valid & ZIP_STAT_SIZE) ||
            !(st.valid & ZIP_STAT_COMP_SIZE)) {
            why_ = QStringLiteral("o diretório do pacote está danificado");
            return false;
        }
        total += st.size;
        const bool bomb = st.size > kMaxPartSize || total > kMaxTotalSize ||
                          (st.size > (1u << 20) && st.size / std::max<zip_uint64_t>(st.comp_size, 1) > kMaxRatio);
        if (bomb) {
            why_ = QStringLiteral("o pacote declara partes grandes demais (%1 bytes em \"%2\")")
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
    while (got < zip_int64_t(st.size)) {
        const zip_int64_t r = zip_fread(f, out.data() + got, st.size - zip_uint64_t(got));
        if (r <= 0) break;
        got += r;
    }
    // one more byte read must find the end: a part longer than it claimed is damaged
    char extra;
    const bool clean = got == zip_int64_t(st.size) && zip_fread(f, &extra, 1) == 0;
    const bool closed = zip_fclose(f) == 0; // reports a CRC mismatch
    if (!clean || !closed) {
        out.clear();
        return false;
    }
    return true;
}

} // namespace grid::excel
