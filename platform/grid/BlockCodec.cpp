// Snapshots carry formats as their bytes, not as ids, so a block copied in one process pastes
// into another.
#include "grid/BlockCodec.h"
#include "grid/FormatCodec.h"

#include <QIODevice>

namespace grid {

namespace {
constexpr quint32 kMagic = 0x51424C4B; // "QBLK"
constexpr quint8 kVersion = 1;

void writeFormat(QDataStream &d, styles::Id id) { d << encodeFormat(styles::get(id)); }
bool readFormat(QDataStream &d, styles::Id &id) {
    QByteArray bytes;
    d >> bytes;
    auto f = decodeFormat(bytes);
    if (!f) return false;
    id = styles::intern(*f);
    return true;
}
void writePicture(QDataStream &d, const Picture &p) { d << p.data << qint32(p.type); }
void readPicture(QDataStream &d, Picture &p) {
    qint32 t = 0;
    d >> p.data >> t;
    p.type = t;
}
template <class T> void writePairs(QDataStream &d, const std::vector<std::pair<int, T>> &v) {
    d << quint32(v.size());
    for (auto &[k, x] : v) d << qint32(k) << x;
}
template <class T> bool readPairs(QDataStream &d, std::vector<std::pair<int, T>> &v) {
    quint32 n = 0;
    d >> n;
    if (n > 100000000u) return false;
    for (quint32 i = 0; i < n && d.status() == QDataStream::Ok; ++i) {
        qint32 k = 0;
        T x{};
        d >> k >> x;
        v.emplace_back(k, x);
    }
    return d.status() == QDataStream::Ok;
}
} // namespace

void writeExtra(QDataStream &d, const CellExtra &x) {
    d << x.formula << x.note << x.tag << x.buttonText;
    writePicture(d, x.picture);
    writePicture(d, x.buttonPicture);
    writePicture(d, x.buttonPictureDown);
    d << x.comboItems << qint32(x.comboCurSel);
}
void readExtra(QDataStream &d, CellExtra &x) {
    d >> x.formula >> x.note >> x.tag >> x.buttonText;
    readPicture(d, x.picture);
    readPicture(d, x.buttonPicture);
    readPicture(d, x.buttonPictureDown);
    qint32 sel = -1;
    d >> x.comboItems >> sel;
    x.comboCurSel = sel;
}

QByteArray encodeBlock(const BlockSnapshot &b) {
    QByteArray bytes;
    QDataStream d(&bytes, QIODevice::WriteOnly);
    d.setVersion(QDataStream::Qt_6_0);
    d << kMagic << kVersion << b.valid << qint32(b.ncols) << qint32(b.nrows) << b.wholeRows << b.wholeCols;
    d << quint32(b.cells.size());
    for (const auto &item : b.cells) {
        d << qint32(item.dc) << qint32(item.dr) << quint8(item.data.kind) << item.data.text << item.data.number;
        writeFormat(d, item.data.style);
        writeExtra(d, item.data.extra);
    }
    d << quint32(b.spans.size());
    for (const Span &s : b.spans) d << qint32(s.col) << qint32(s.row) << qint32(s.ncols) << qint32(s.nrows);
    writePairs(d, b.colWidths);
    writePairs(d, b.rowHeights);
    for (const auto *formats : {&b.colFormats, &b.rowFormats}) {
        d << quint32(formats->size());
        for (auto &[k, id] : *formats) {
            d << qint32(k);
            writeFormat(d, id);
        }
    }
    writeFormat(d, b.defaultFormat);
    return bytes;
}

std::optional<BlockSnapshot> decodeBlock(const QByteArray &bytes) {
    QDataStream d(bytes);
    d.setVersion(QDataStream::Qt_6_0);
    quint32 magic = 0;
    quint8 version = 0;
    d >> magic >> version;
    if (magic != kMagic || version != kVersion) return std::nullopt;
    BlockSnapshot b;
    qint32 nc = 0, nr = 0;
    d >> b.valid >> nc >> nr >> b.wholeRows >> b.wholeCols;
    b.ncols = nc;
    b.nrows = nr;
    quint32 n = 0;
    d >> n;
    for (quint32 i = 0; i < n; ++i) {
        if (d.status() != QDataStream::Ok) return std::nullopt;
        BlockSnapshot::Item item{};
        qint32 dc = 0, dr = 0;
        quint8 kind = 0;
        d >> dc >> dr >> kind >> item.data.text >> item.data.number;
        if (kind > 2 || !readFormat(d, item.data.style)) return std::nullopt;
        item.dc = dc;
        item.dr = dr;
        item.data.kind = ContentKind(kind);
        readExtra(d, item.data.extra);
        b.cells.push_back(std::move(item));
    }
    d >> n;
    for (quint32 i = 0; i < n && d.status() == QDataStream::Ok; ++i) {
        qint32 c = 0, r = 0, w = 0, h = 0;
        d >> c >> r >> w >> h;
        b.spans.push_back({c, r, w, h});
    }
    if (!readPairs(d, b.colWidths) || !readPairs(d, b.rowHeights)) return std::nullopt;
    for (auto *formats : {&b.colFormats, &b.rowFormats}) {
        d >> n;
        for (quint32 i = 0; i < n; ++i) {
            qint32 k = 0;
            styles::Id id = 0;
            d >> k;
            if (!readFormat(d, id)) return std::nullopt;
            formats->emplace_back(k, id);
        }
    }
    if (!readFormat(d, b.defaultFormat) || d.status() != QDataStream::Ok) return std::nullopt;
    return b;
}

QString blockToText(const Sheet &sheet, int col, int row, int col2, int row2) {
    QString out;
    for (int r = row; r <= row2; ++r) {
        for (int c = col; c <= col2; ++c) {
            if (c > col) out += QLatin1Char('\t');
            out += sheet.text(c, r);
        }
        out += QLatin1Char('\n');
    }
    return out;
}

} // namespace grid
