// Snapshots carry formats as their bytes, not as ids, so a block copied in one process pastes
// into another; each format once, however many cells share it.
#include "grid/BlockCodec.h"
#include "grid/FormatCodec.h"

#include <QIODevice>
#include <unordered_map>

namespace grid {

namespace {
// Turns a BlockSnapshot into versioned bytes and back, and a range of a sheet into tab-separated
// text and back. encodeBlock writes a header, a table of formats and a body that names formats by
// their place in that table; decodeBlock reads the same order and gives nullopt when a check
// fails. writeExtra and its two readers share one layout for a cell's formula and extra data. The
// order and width of the fields is the format itself, so a writer and its readers must change
// together.
constexpr quint32 kMagic = 0x51424C4B; // "QBLK"
constexpr quint8 kBlockVersion = 2;
constexpr quint8 kHasExtra = 0x80;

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
    // The cap refuses absurd counts, and the vector grows pair by pair, so a false count below the
    // cap stops when the bytes run out.
    if (n > 100000000u) return false;
    for (quint32 i = 0; i < n && d.status() == QDataStream::Ok; ++i) {
        qint32 k = 0;
        T x{};
        d >> k >> x;
        v.emplace_back(k, x);
    }
    return d.status() == QDataStream::Ok;
}

// Formats travel once each, as their bytes; cells and lines name them by their place in
// that table, as the sheet names them by id.
struct StyleTable {
    std::unordered_map<styles::Id, quint32> index;
    std::vector<styles::Id> ids;
    // Gives an id the next free place when first met: ids 7, 12, 7 return 0, 1, 0. index and ids
    // must grow together, since encodeBlock writes the formats in the order of ids.
    quint32 of(styles::Id id) {
        auto [it, fresh] = index.try_emplace(id, quint32(ids.size()));
        if (fresh) ids.push_back(id);
        return it->second;
    }
};
} // namespace

void writeExtra(QDataStream &d, const QString &formula, const CellExtra &x) {
    d << formula << x.note << x.tag << x.buttonText;
    writePicture(d, x.picture);
    writePicture(d, x.buttonPicture);
    writePicture(d, x.buttonPictureDown);
    d << x.comboItems << qint32(x.comboCurSel);
}
// Reports nothing itself: a short read shows only in d.status(), which the caller has to check.
void readExtra(QDataStream &d, QString &formula, CellExtra &x) {
    d >> formula >> x.note >> x.tag >> x.buttonText;
    readPicture(d, x.picture);
    readPicture(d, x.buttonPicture);
    readPicture(d, x.buttonPictureDown);
    qint32 sel = -1;
    d >> x.comboItems >> sel;
    x.comboCurSel = sel;
}

namespace {
// The stream's forms read straight from bytes: numbers big-endian, a text as its byte count
// (0xFFFFFFFF for none) and UTF-16 big-endian, bytes as their count and themselves.
class ExtraBytes {
public:
    ExtraBytes(const char *p, qsizetype n) : p_(reinterpret_cast<const uchar *>(p)), end_(p_ + n) {}
    bool ok() const { return ok_; }
    quint32 u32() {
        if (end_ - p_ < 4) return fail(), 0;
        const quint32 v = quint32(p_[0]) << 24 | quint32(p_[1]) << 16 | quint32(p_[2]) << 8 | p_[3];
        p_ += 4;
        return v;
    }
    QString text() {
        const quint32 n = u32();
        if (!ok_ || n == 0xFFFFFFFFu) return {};
        // n counts bytes, two to a UTF-16 unit, so an odd count is damage. The check against the
        // bytes left comes before the string is allocated.
        if (n % 2 || quint64(end_ - p_) < n) return fail(), QString();
        QString t(qsizetype(n / 2), Qt::Uninitialized);
        char16_t *out = reinterpret_cast<char16_t *>(t.data());
        for (quint32 i = 0; i < n / 2; ++i) out[i] = char16_t(p_[2 * i] << 8 | p_[2 * i + 1]);
        p_ += n;
        return t;
    }
    QByteArray bytes() {
        const quint32 n = u32();
        if (!ok_ || n == 0xFFFFFFFFu) return {};
        if (quint64(end_ - p_) < n) return fail(), QByteArray();
        QByteArray b(reinterpret_cast<const char *>(p_), qsizetype(n));
        p_ += n;
        return b;
    }
    void picture(Picture &pic) {
        pic.data = bytes();
        pic.type = qint32(u32());
    }

private:
    // Moving p_ to the end makes each later u32() fail and return 0, so a caller may read on and
    // test ok() once at the end.
    void fail() { ok_ = false, p_ = end_; }
    const uchar *p_, *end_;
    bool ok_ = true;
};
} // namespace

bool readExtra(const QByteArray &bytes, QString &formula, CellExtra &x) {
    ExtraBytes in(bytes.constData(), bytes.size());
    formula = in.text();
    x.note = in.text();
    x.tag = in.text();
    x.buttonText = in.text();
    in.picture(x.picture);
    in.picture(x.buttonPicture);
    in.picture(x.buttonPictureDown);
    const quint32 items = in.u32();
    // An item takes at least its four-byte count, so more items than a quarter of the bytes cannot
    // be real; testing this first keeps a damaged count out of reserve(). On false, formula and x
    // may already be partly filled.
    if (items > quint32(bytes.size()) / 4) return false;
    x.comboItems.clear();
    x.comboItems.reserve(qsizetype(items));
    for (quint32 i = 0; i < items && in.ok(); ++i) x.comboItems.append(in.text());
    x.comboCurSel = qint32(in.u32());
    return in.ok();
}

QByteArray encodeBlock(const BlockSnapshot &b) {
    StyleTable table;
    // The body is built first because writing it fills the style table, yet the table has to
    // precede it in the result so that decodeBlock can resolve each place as it reads.
    QByteArray body;
    {
        QDataStream d(&body, QIODevice::WriteOnly);
        d.setVersion(QDataStream::Qt_6_0);
        const Sheet &cells = b.cells;
        d << quint32(cells.cellCount());
        cells.forEachCell([&](int col, int row) {
            const ContentKind kind = cells.kind(col, row);
            const CellExtra *x = cells.extra(col, row);
            const bool formula = cells.hasFormula(col, row);
            // One byte carries the kind in its low seven bits and the extra flag in the top bit,
            // so kinds must stay below 0x80.
            d << qint32(col) << qint32(row) << quint8(quint8(kind) | (x || formula ? kHasExtra : 0))
              << table.of(cells.styleId(col, row));
            if (kind == ContentKind::Number) d << cells.number(col, row);
            else if (kind != ContentKind::Empty) d << cells.text(col, row).toUtf8(); // an error as its token
            if (x || formula) writeExtra(d, formula ? cells.formula(col, row) : QString(), x ? *x : CellExtra{});
        });
        d << quint32(b.spans.size());
        for (const Span &s : b.spans) d << qint32(s.col) << qint32(s.row) << qint32(s.ncols) << qint32(s.nrows);
        writePairs(d, b.colWidths);
        writePairs(d, b.rowHeights);
        for (const auto *formats : {&b.colFormats, &b.rowFormats}) {
            d << quint32(formats->size());
            for (auto &[k, id] : *formats) d << qint32(k) << table.of(id);
        }
        d << quint32(b.pageBreaks.size());
        for (int r : b.pageBreaks) d << qint32(r);
        // This adds a table entry even when the block has no cells, so the table holds at least
        // one format.
        d << table.of(b.defaultFormat);
    }
    QByteArray bytes;
    QDataStream d(&bytes, QIODevice::WriteOnly);
    d.setVersion(QDataStream::Qt_6_0);
    d << kMagic << kBlockVersion << b.valid << qint32(b.ncols) << qint32(b.nrows) << b.wholeRows << b.wholeCols
      << b.headerCol << b.headerRows;
    d << quint32(table.ids.size());
    for (styles::Id id : table.ids) d << encodeFormat(styles::get(id));
    // Appended without a length: the reader goes straight on from the last format to the cell
    // count.
    bytes.append(body);
    return bytes;
}

std::optional<BlockSnapshot> decodeBlock(const QByteArray &bytes) {
    QDataStream d(bytes);
    d.setVersion(QDataStream::Qt_6_0);
    quint32 magic = 0;
    quint8 version = 0;
    d >> magic >> version;
    if (magic != kMagic || version != kBlockVersion) return std::nullopt;
    BlockSnapshot b;
    qint32 nc = 0, nr = 0;
    d >> b.valid >> nc >> nr >> b.wholeRows >> b.wholeCols >> b.headerCol >> b.headerRows;
    if (nc < 0 || nr < 0 || nc > kMaxColsLimit || nr > kMaxRowsLimit) return std::nullopt;
    b.ncols = nc;
    b.nrows = nr;
    quint32 n = 0;
    d >> n;
    std::vector<styles::Id> ids;
    for (quint32 i = 0; i < n; ++i) {
        QByteArray f;
        d >> f;
        auto format = decodeFormat(f);
        if (!format || d.status() != QDataStream::Ok) return std::nullopt;
        // intern gives an id valid in this process, so ids[i] is the local name for place i of the
        // table.
        ids.push_back(styles::intern(*format));
    }
    auto style = [&](quint32 i, styles::Id &id) {
        if (i >= ids.size()) return false;
        id = ids[i];
        return true;
    };
    auto validLine = [](qint32 line, int limit) { return line == 0 || line == kHeader2 || (line >= 1 && line <= limit); };
    d >> n;
    QByteArray utf8;
    for (quint32 i = 0; i < n; ++i) {
        qint32 col = 0, row = 0;
        quint8 tag = 0;
        quint32 si = 0;
        styles::Id id = 0;
        d >> col >> row >> tag >> si;
        const quint8 kind = tag & ~kHasExtra;
        if (d.status() != QDataStream::Ok || kind > quint8(ContentKind::Error) || !style(si, id) ||
            !(col == 0 || (col >= 1 && col <= nc)) || !validLine(row, nr))
            return std::nullopt;
        double number = 0;
        // The buffer is shared by the cells; clearing it keeps an empty or numeric cell from
        // loading the previous cell's text.
        utf8.clear();
        if (kind == quint8(ContentKind::Number)) d >> number;
        else if (kind != quint8(ContentKind::Empty)) d >> utf8;
        b.cells.loadCell(col, row, id, ContentKind(kind), number, utf8.constData(), int(utf8.size()));
        if (tag & kHasExtra) {
            CellExtra x;
            QString formula;
            readExtra(d, formula, x);
            if (!formula.isEmpty()) b.cells.setFormula(col, row, formula);
            // The record may have been written for the formula alone, so empty extra data is not
            // stored.
            if (!x.isEmpty()) b.cells.extraRef(col, row) = std::move(x);
        }
    }
    d >> n;
    // A failed stream ends the loop early instead of letting it run to a false count; readPairs
    // then returns false and the block is refused.
    for (quint32 i = 0; i < n && d.status() == QDataStream::Ok; ++i) {
        qint32 c = 0, r = 0, w = 0, h = 0;
        d >> c >> r >> w >> h;
        if (w < 1 || h < 1) return std::nullopt;
        b.spans.push_back({c, r, w, h});
    }
    if (!readPairs(d, b.colWidths) || !readPairs(d, b.rowHeights)) return std::nullopt;
    for (auto *formats : {&b.colFormats, &b.rowFormats}) {
        d >> n;
        for (quint32 i = 0; i < n && d.status() == QDataStream::Ok; ++i) {
            qint32 k = 0;
            quint32 si = 0;
            styles::Id id = 0;
            d >> k >> si;
            if (!style(si, id)) return std::nullopt;
            formats->emplace_back(k, id);
        }
    }
    d >> n;
    for (quint32 i = 0; i < n && d.status() == QDataStream::Ok; ++i) {
        qint32 r = 0;
        d >> r;
        b.pageBreaks.push_back(r);
    }
    quint32 si = 0;
    d >> si;
    // This last status check also covers the page breaks, so a stream that ran out gives nullopt
    // and not a partial block.
    if (!style(si, b.defaultFormat) || d.status() != QDataStream::Ok) return std::nullopt;
    return b;
}

namespace {
// A cell other programs would split, or read as quoted, travels in double quotes.
bool needsQuotes(const QString &t) {
    // A quote further inside needs no quoting, since textToRows takes a quote as opening only
    // while the field is empty: a"b travels as it is, while "a becomes """a".
    return t.startsWith(QLatin1Char('"')) || t.contains(QLatin1Char('\t')) || t.contains(QLatin1Char('\n')) ||
           t.contains(QLatin1Char('\r'));
}
} // namespace

// Both corners are included and the last row gets its line feed too: two rows of two empty cells
// give tab, LF, tab, LF.
QString blockToText(const Sheet &sheet, int col, int row, int col2, int row2) {
    QString out;
    for (int r = row; r <= row2; ++r) {
        for (int c = col; c <= col2; ++c) {
            if (c > col) out += QLatin1Char('\t');
            const QString t = sheet.text(c, r);
            if (needsQuotes(t)) out += QLatin1Char('"') + QString(t).replace(QLatin1String("\""), QLatin1String("\"\"")) + QLatin1Char('"');
            else out += t;
        }
        out += QLatin1Char('\n');
    }
    return out;
}

// Characters gather in field, fields in a row, rows in the result. Empty text gives no rows, a
// blank line gives a row with one empty field, and a line break at the very end starts no further
// row.
std::vector<QStringList> textToRows(const QString &text) {
    std::vector<QStringList> rows;
    QStringList fields;
    QString field;
    const qsizetype n = text.size();
    qsizetype i = 0;
    bool pending = false; // a row has begun
    auto endField = [&] {
        fields.append(field);
        field.clear();
    };
    auto endRow = [&] {
        endField();
        rows.push_back(fields);
        fields.clear();
        pending = false;
    };
    while (i < n) {
        pending = true;
        if (field.isEmpty() && text.at(i) == QLatin1Char('"')) {
            // a quoted field runs to the quote not doubled; one left open is taken as it stands
            QString quoted;
            qsizetype j = i + 1;
            bool closed = false;
            while (j < n) {
                if (text.at(j) == QLatin1Char('"')) {
                    // A doubled quote stands for one, so "a""b" reads as a"b. Tabs and line breaks
                    // inside the quotes are kept as content.
                    if (j + 1 < n && text.at(j + 1) == QLatin1Char('"')) {
                        quoted += QLatin1Char('"');
                        j += 2;
                        continue;
                    }
                    closed = true;
                    break;
                }
                quoted += text.at(j++);
            }
            if (closed) {
                field = quoted;
                // Text behind the closing quote joins the field: "ab"cd reads as abcd. i then
                // rests on a separator, handled below, or at the end.
                i = j + 1;
                // anything up to the next separator belongs to the field as it stands
                while (i < n && text.at(i) != QLatin1Char('\t') && text.at(i) != QLatin1Char('\n') &&
                       text.at(i) != QLatin1Char('\r'))
                    field += text.at(i++);
                if (i >= n) break;
            } else {
                // i still stands on the opening quote, so the quote is kept: "ab, a tab and c give
                // the fields "ab and c.
                while (i < n && text.at(i) != QLatin1Char('\t') && text.at(i) != QLatin1Char('\n') &&
                       text.at(i) != QLatin1Char('\r'))
                    field += text.at(i++);
                if (i >= n) break;
            }
        }
        const QChar ch = text.at(i);
        if (ch == QLatin1Char('\t')) {
            endField();
            ++i;
        } else if (ch == QLatin1Char('\n') || ch == QLatin1Char('\r')) {
            endRow();
            // CR LF is one break; a step of one would add an empty row for the LF.
            i += (ch == QLatin1Char('\r') && i + 1 < n && text.at(i + 1) == QLatin1Char('\n')) ? 2 : 1;
        } else {
            field += ch;
            ++i;
        }
    }
    // pending, not field, decides: text ending in a tab leaves field empty, yet its row still
    // needs that last empty field.
    if (pending) endRow(); // a last row without its line break
    return rows;
}

} // namespace grid
