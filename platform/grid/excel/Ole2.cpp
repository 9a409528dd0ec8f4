// libgsf does the sector chains and the directory; this file adds the size checks and the
// temporary-file write. GLib types stay inside this file.
#include "grid/excel/Ole2.h"

#include "base/Errors.h"
#include "base/FileReplacement.h"

#include <QFile>
#include <QFileInfo>
#include <gsf/gsf-infile-msole.h>
#include <gsf/gsf-infile.h>
#include <gsf/gsf-input-memory.h>
#include <gsf/gsf-output-memory.h>
#include <gsf/gsf-outfile-msole.h>
#include <gsf/gsf-outfile.h>
#include <gsf/gsf-utils.h>
#include <mutex>

namespace grid::excel {

namespace {

void initGsf() {
    static std::once_flag once;
    std::call_once(once, [] { gsf_init(); });
}

QString gerrorText(GError *err, const char *fallback) {
    QString t = err && err->message ? QString::fromUtf8(err->message) : QString::fromUtf8(fallback);
    if (err) g_error_free(err);
    return t;
}

} // namespace

bool readWholeFile(const QString &path, QByteArray &out, QString &reason) {
    QFile f(path);
    if (!QFileInfo(path).isFile() || !f.open(QIODevice::ReadOnly)) {
        reason = QStringLiteral("Não foi possível abrir o arquivo %1").arg(path);
        return false;
    }
    if (f.size() > kMaxInputFileSize) {
        reason = QStringLiteral("Arquivo grande demais para uma planilha: %1").arg(path);
        return false;
    }
    QByteArray data = f.readAll();
    if (data.size() != f.size()) {
        reason = QStringLiteral("Erro ao ler o arquivo %1").arg(path);
        return false;
    }
    out = std::move(data);
    return true;
}

bool hasOle2Signature(const QByteArray &bytes) {
    static const char sig[8] = {'\xD0', '\xCF', '\x11', '\xE0', '\xA1', '\xB1', '\x1A', '\xE1'};
    return bytes.size() >= 512 && std::equal(sig, sig + 8, bytes.constData());
}

Ole2File::~Ole2File() {
    if (infile_) g_object_unref(infile_);
    if (input_) g_object_unref(input_);
}

bool Ole2File::open(QByteArray bytes, QString &reason) {
    initGsf();
    if (!hasOle2Signature(bytes)) {
        reason = QStringLiteral("O arquivo não é um documento OLE2 (XLS)");
        return false;
    }
    bytes_ = std::move(bytes);
    input_ = gsf_input_memory_new(reinterpret_cast<const guint8 *>(bytes_.constData()), bytes_.size(), FALSE);
    if (!input_) {
        reason = QStringLiteral("Sem memória para ler o arquivo");
        return false;
    }
    GError *err = nullptr;
    infile_ = gsf_infile_msole_new(input_, &err);
    if (!infile_) {
        reason = QStringLiteral("Contêiner OLE2 danificado: %1").arg(gerrorText(err, "?"));
        return false;
    }
    return true;
}

QStringList Ole2File::streamNames() const {
    QStringList names;
    if (!infile_) return names;
    const int n = gsf_infile_num_children(infile_);
    for (int i = 0; i < n; ++i)
        if (const char *name = gsf_infile_name_by_index(infile_, i)) names << QString::fromUtf8(name);
    return names;
}

QString Ole2File::findStream(const QString &name) const {
    for (const QString &n : streamNames())
        if (n.compare(name, Qt::CaseInsensitive) == 0) return n;
    return {};
}

bool Ole2File::readStream(const QString &name, QByteArray &out, QString &reason) const {
    if (!infile_) {
        reason = QStringLiteral("Contêiner OLE2 não aberto");
        return false;
    }
    GError *err = nullptr;
    GsfInput *child = gsf_infile_child_by_name(infile_, name.toUtf8().constData());
    if (!child) {
        reason = QStringLiteral("O arquivo não tem o fluxo %1").arg(name);
        return false;
    }
    (void)err;
    const gsf_off_t size = gsf_input_size(child);
    // A stream lives inside the file: a larger claim is damage, not something to allocate for.
    if (size < 0 || size > bytes_.size()) {
        g_object_unref(child);
        reason = QStringLiteral("Fluxo %1 com tamanho inválido").arg(name);
        return false;
    }
    QByteArray data(qsizetype(size), Qt::Uninitialized);
    const bool ok = size == 0 || gsf_input_read(child, size_t(size), reinterpret_cast<guint8 *>(data.data()));
    g_object_unref(child);
    if (!ok) {
        reason = QStringLiteral("Fluxo %1 truncado ou danificado").arg(name);
        return false;
    }
    out = std::move(data);
    return true;
}

bool writeOle2(const QString &path, const std::vector<std::pair<QString, QByteArray>> &streams, QString &reason) {
    initGsf();
    GsfOutput *mem = gsf_output_memory_new();
    GsfOutfile *ole = gsf_outfile_msole_new(mem);
    bool ok = ole != nullptr;
    for (const auto &[name, data] : streams) {
        if (!ok) break;
        GsfOutput *child = gsf_outfile_new_child(ole, name.toUtf8().constData(), FALSE);
        ok = child && gsf_output_write(child, size_t(data.size()), reinterpret_cast<const guint8 *>(data.constData()));
        if (child) {
            ok = gsf_output_close(child) && ok;
            g_object_unref(child);
        }
    }
    if (ole) {
        ok = gsf_output_close(GSF_OUTPUT(ole)) && ok;
        g_object_unref(ole);
    }
    QByteArray bytes;
    if (ok) {
        const guint8 *p = gsf_output_memory_get_bytes(GSF_OUTPUT_MEMORY(mem));
        bytes = QByteArray(reinterpret_cast<const char *>(p), qsizetype(gsf_output_size(mem)));
    }
    if (!gsf_output_is_closed(mem)) gsf_output_close(mem);
    g_object_unref(mem);
    if (!ok) {
        reason = QStringLiteral("Erro ao montar o arquivo %1").arg(path);
        return false;
    }
    try {
        base::FileReplacement out(path);
        out.write(bytes);
        out.commit();
    } catch (const base::RuntimeError &e) {
        reason = QStringLiteral("Não foi possível gravar o arquivo %1: %2").arg(path, e.description());
        return false;
    }
    return true;
}

} // namespace grid::excel
