// libgsf does the sector chains and the directory; this file adds the size checks and the
// temporary-file write. GLib types stay inside this file.
#include "grid/excel/Ole2.h"

#include "base/Errors.h"
#include "base/FileReplacement.h"
#include "base/LargeBlocks.h"
#include "grid/SaveReasons.h"

#include <QFile>
#include <QFileInfo>
#include <QtEndian>
#include <algorithm>
#include <cstring>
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

// Why libgsf refused a container, in the program's words: its own texts are English, and each it
// gives on opening has its reading here; one it may give in a later version reads as plain damage.
QString containerDamage(GError *err) {
    const QByteArray said = err && err->message ? QByteArray(err->message) : QByteArray();
    if (err) g_error_free(err);
    static const struct {
        const char *library;
        const char *ours;
    } readings[] = {
        {"No OLE2 signature", "falta a assinatura do contêiner"},
        {"Unreasonable block sizes", "tamanhos de bloco impossíveis"},
        {"Inconsistent block allocation table", "tabela de alocação de blocos inconsistente"},
        {"Problems making block allocation table", "a tabela de alocação não leva ao diretório"},
        {"Problems reading directory", "diretório ilegível"},
        {"Root directory is not marked as such", "a raiz do diretório não está marcada como tal"},
        {"This OLE2 file is invalid", "cadeia de blocos sem fim"},
    };
    for (const auto &r : readings)
        if (said.startsWith(r.library)) return QStringLiteral("Contêiner OLE2 danificado: %1").arg(QString::fromUtf8(r.ours));
    return QStringLiteral("Contêiner OLE2 danificado");
}

// libgsf reads the directory's tree from the root entry down, and takes the root's own siblings
// along, which no tree holds (a sound file's root has none): what it makes of them it never
// frees. They are cleared from our copy of the file first, so a sound file reads as before and
// a damaged one leaves nothing behind. The root is the first entry of the directory's first
// sector, where libgsf finds it too (the header's sector is as large as the others).
void forgetRootSiblings(QByteArray &bytes) {
    const unsigned shift = qFromLittleEndian<quint16>(bytes.constData() + 0x1E);
    if (shift < 6 || shift >= 31) return; // sizes libgsf refuses itself
    const quint32 first = qFromLittleEndian<quint32>(bytes.constData() + 0x30);
    if (first >= 0xFFFFFFFAu) return;
    const qint64 root = std::max<qint64>(512, qint64(1) << shift) + (qint64(first) << shift);
    if (root + 128 > bytes.size()) return;
    static const char none[8] = {'\xFF', '\xFF', '\xFF', '\xFF', '\xFF', '\xFF', '\xFF', '\xFF'};
    // A sound file's bytes stay as they are, shared with the caller's rather than copied.
    if (std::memcmp(bytes.constData() + root + 0x44, none, 8) == 0) return;
    std::memcpy(bytes.data() + root + 0x44, none, 8); // left and right sibling: none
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
    // a large file's bytes are a block met for the first time: huge pages before the read
    QByteArray data(f.size(), Qt::Uninitialized);
    base::adviseHugePages(data.constData(), std::size_t(data.size()));
    qint64 got = 0;
    for (qint64 n = 0; got < data.size() && (n = f.read(data.data() + got, data.size() - got)) > 0;) got += n;
    if (got != data.size() || !f.atEnd()) {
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
    for (GsfInput *child : viewed_) g_object_unref(child);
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
    forgetRootSiblings(bytes_);
    input_ = gsf_input_memory_new(reinterpret_cast<const guint8 *>(bytes_.constData()), bytes_.size(), FALSE);
    if (!input_) {
        reason = QStringLiteral("Sem memória para ler o arquivo");
        return false;
    }
    GError *err = nullptr;
    infile_ = gsf_infile_msole_new(input_, &err);
    if (!infile_) {
        reason = containerDamage(err);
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
    QByteArrayView view;
    GsfInput *child = stream(name, view, reason);
    if (!child) return false;
    out = view.toByteArray();
    g_object_unref(child);
    return true;
}

bool Ole2File::streamView(const QString &name, QByteArrayView &out, QString &reason) {
    GsfInput *child = stream(name, out, reason);
    if (child) viewed_.push_back(child);
    return child != nullptr;
}

GsfInput *Ole2File::stream(const QString &name, QByteArrayView &out, QString &reason) const {
    if (!infile_) {
        reason = QStringLiteral("Contêiner OLE2 não aberto");
        return nullptr;
    }
    GsfInput *child = gsf_infile_child_by_name(infile_, name.toUtf8().constData());
    if (!child) {
        reason = QStringLiteral("O arquivo não tem o fluxo %1").arg(name);
        return nullptr;
    }
    const gsf_off_t size = gsf_input_size(child);
    // A stream lives inside the file: a larger claim is damage, not something to allocate for.
    if (size < 0 || size > bytes_.size()) {
        g_object_unref(child);
        reason = QStringLiteral("Fluxo %1 com tamanho inválido").arg(name);
        return nullptr;
    }
    // Without a buffer of ours libgsf hands out the file's own bytes when the sectors are in
    // order, and else its copy, which lives as long as the stream's object.
    const guint8 *data = size == 0 ? nullptr : gsf_input_read(child, size_t(size), nullptr);
    if (size != 0 && !data) {
        g_object_unref(child);
        reason = QStringLiteral("Fluxo %1 truncado ou danificado").arg(name);
        return nullptr;
    }
    out = QByteArrayView(reinterpret_cast<const char *>(data), qsizetype(size));
    return child;
}

bool writeOle2(const QString &path, const std::vector<std::pair<QString, QByteArray>> &streams, QString &reason) {
    if (const QString folder = folderInTheWay(path); !folder.isEmpty()) {
        reason = folder;
        return false;
    }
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
        reason = QStringLiteral("Falha ao gravar %1: %2").arg(path, e.description());
        return false;
    }
    return true;
}

} // namespace grid::excel
