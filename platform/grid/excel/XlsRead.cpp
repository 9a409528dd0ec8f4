// The BIFF8 reader: the workbook globals (fonts, number formats, cell formats, palette, sheet
// list, shared strings), then each worksheet's records into a fresh grid sheet. Every record's
// size is checked against the stream before its data is touched, every count inside a record
// against the record, and every index against the table it points into; a failure anywhere
// refuses the whole file, but in a number format's code, which costs that format alone.
// Encrypted streams are decrypted record by record as they are read.
#include "grid/excel/ByteReader.h"
#include "grid/excel/ExcelLook.h"
#include "grid/excel/ExcelStyles.h"
#include "grid/excel/FormulaText.h"
#include "grid/excel/NumberFormats.h"
#include "grid/excel/OfficeCrypto.h"
#include "grid/excel/Ole2.h"
#include "grid/excel/XlsFile.h"
#include "grid/excel/XlsFormula.h"

#include <QHash>
#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <optional>
#include <map>
#include <memory>
#include <unordered_map>

namespace grid::excel {

namespace {

enum RecordType : quint16 {
    rtFormula = 0x0006, rtEof = 0x000A, rtNote = 0x001C, rtDateMode = 0x0022, rtFilePass = 0x002F,
    rtFont = 0x0031, rtContinue = 0x003C, rtPane = 0x0041, rtCodePage = 0x0042, rtDefColWidth = 0x0055,
    rtColInfo = 0x007D, rtBoundSheet = 0x0085, rtPalette = 0x0092, rtStandardWidth = 0x0099,
    rtMulRk = 0x00BD, rtMulBlank = 0x00BE, rtRString = 0x00D6, rtXf = 0x00E0, rtInterfaceHdr = 0x00E1,
    rtMergedCells = 0x00E5, rtSst = 0x00FC, rtLabelSst = 0x00FD, rtRrdHead = 0x0138, rtUsrExcl = 0x0194,
    rtFileLock = 0x0195, rtRrdInfo = 0x0196, rtFormat = 0x041E, rtBlank = 0x0201, rtNumber = 0x0203,
    rtLabel = 0x0204, rtBoolErr = 0x0205, rtString = 0x0207, rtRow = 0x0208, rtBof = 0x0809,
    rtDefaultRowHeight = 0x0225, rtWindow2 = 0x023E, rtRk = 0x027E, rtProtect = 0x0012, rtObj = 0x005D,
    rtMsoDrawing = 0x00EC, rtShrFmla = 0x04BC, rtArray = 0x0221, rtTable = 0x0236,
    rtTxo = 0x01B6, rtHeader = 0x0014, rtFooter = 0x0015, rtLeftMargin = 0x0026, rtRightMargin = 0x0027,
    rtTopMargin = 0x0028, rtBottomMargin = 0x0029, rtWsBool = 0x0081, rtSetup = 0x00A1,
    // the FORMULA record numbers of Excel 3 and 4, which some writers still give BIFF8 formulas
    rtFormula3 = 0x0206, rtFormula4 = 0x0406, rtDimensions = 0x0200,
};

bool isFormula(quint16 type) { return type == rtFormula || type == rtFormula3 || type == rtFormula4; }

constexpr int kMaxRecordSize = 8224;
constexpr double kTwipsPerInch = 1440;

struct Damaged {
    QString why;
};
[[noreturn]] void damaged(const QString &why) { throw Damaged{why}; }
[[noreturn]] void damaged() { damaged(QStringLiteral("Arquivo XLS danificado ou truncado")); }

struct Record {
    quint16 type = 0;
    qsizetype pos = 0; // stream offset of the data
    QByteArray data; // over the stream's bytes, or a decrypted copy whose buffer serves the next record
    std::vector<qsizetype> continues; // offsets in data where a CONTINUE's data starts
};

// The workbook stream, its records read at a position and decrypted when it is encrypted. The
// bytes are the container's: a book of a million formulas is read without a copy of them.
class Stream {
public:
    explicit Stream(QByteArrayView data) : data_(data) {}
    qsizetype size() const { return data_.size(); }
    std::unique_ptr<XlsDecrypter> decrypter;

    // The record at pos (pos moves past it); false at the end of the stream.
    bool next(qsizetype &pos, Record &rec) {
        if (pos >= data_.size()) return false;
        if (data_.size() - pos < 4) damaged();
        ByteReader h(data_.data() + pos, 4);
        rec.type = h.u16();
        const int size = h.u16();
        if (size > kMaxRecordSize || size > data_.size() - pos - 4) damaged();
        // BIFF8's record numbers stay below 0x2000 (charts end near 0x1070): a larger one is
        // a stream that has lost its record boundaries.
        if (rec.type >= 0x2000) damaged();
        rec.pos = pos + 4;
        rec.continues.clear();
        pos = rec.pos + size;
        if (!decrypter) { // the stream's own bytes, which outlive the reading
            rec.data = QByteArray::fromRawData(data_.data() + rec.pos, size);
            return true;
        }
        rec.data.resize(size);
        if (size > 0) std::memcpy(rec.data.data(), data_.data() + rec.pos, std::size_t(size));
        decrypt(rec.type, rec.pos, rec.data.data(), size);
        return true;
    }
    // The type of the record at pos, 0 at the end.
    quint16 peekType(qsizetype pos) const {
        return pos + 4 <= data_.size() ? ByteReader(data_.data() + pos, 2).u16() : 0;
    }
    // The record at pos with the CONTINUE records that follow it joined to its data.
    bool nextJoined(qsizetype &pos, Record &rec) {
        if (!next(pos, rec)) return false;
        joinContinues(pos, rec);
        return true;
    }
    // The CONTINUE records at pos joined to rec's data, each one's start kept in rec.continues.
    void joinContinues(qsizetype &pos, Record &rec) {
        Record more;
        while (peekType(pos) == rtContinue) {
            next(pos, more);
            rec.continues.push_back(rec.data.size());
            rec.data += more.data;
        }
    }

private:
    void decrypt(quint16 type, qsizetype pos, char *data, int size) {
        if (!decrypter) return;
        switch (type) {
        case rtBof: case rtFilePass: case rtUsrExcl: case rtFileLock: case rtInterfaceHdr: case rtRrdInfo:
        case rtRrdHead:
            return;
        case rtBoundSheet: // its stream offset stays in clear
            if (size > 4) decrypter->decrypt(pos + 4, size, data + 4, size - 4);
            return;
        default:
            decrypter->decrypt(pos, size, data, size);
        }
    }
    QByteArrayView data_;
};

// Unicode strings: compressed (Latin-1) or UTF-16, with optional rich-text runs and phonetic
// data; inside a record with CONTINUEs a string's characters may carry on past a boundary,
// where one option byte says how the rest is stored. That byte also stands where the characters
// begin at a boundary, the string's header having filled the record before.
QString readChars(ByteReader &r, int cch, bool wide, const std::vector<qsizetype> *bounds) {
    QString s;
    s.reserve(std::min<qsizetype>(cch, r.remaining()));
    while (cch > 0) {
        qsizetype limit = r.remaining();
        if (bounds) {
            auto next = std::lower_bound(bounds->begin(), bounds->end(), r.pos());
            if (next != bounds->end() && *next == r.pos()) {
                wide = r.u8() & 1; // a CONTINUE's option byte
                ++next;
            }
            if (next != bounds->end()) limit = std::min(r.remaining(), *next - r.pos());
        }
        const int fit = int(std::min<qsizetype>(cch, wide ? limit / 2 : limit));
        if (fit <= 0) damaged();
        if (wide) {
            const QByteArray raw = r.bytes(qsizetype(fit) * 2);
            s += QString::fromUtf16(reinterpret_cast<const char16_t *>(raw.constData()), fit);
        } else {
            s += QString::fromLatin1(r.bytes(fit));
        }
        cch -= fit;
        if (!r.ok()) damaged();
    }
    return s;
}

QString readString(ByteReader &r, bool longCount, const std::vector<qsizetype> *bounds = nullptr) {
    const int cch = longCount ? r.u16() : r.u8();
    const int flags = r.u8();
    const int runs = (flags & 0x08) ? r.u16() : 0;
    const quint32 ext = (flags & 0x04) ? r.u32() : 0;
    if (!r.ok()) damaged();
    QString s = readChars(r, cch, flags & 1, bounds);
    r.skip(qsizetype(runs) * 4);
    r.skip(qsizetype(ext));
    if (!r.ok()) damaged();
    return s;
}

// Whether the drawing records in data[from, to) can be followed: each has its 8-byte header
// (version and instance, a record number from 0xF000, a size within its container), and a
// container (version 0xF) holds records that fill it.
bool officeArtFollows(const QByteArray &data, qsizetype from, qsizetype to, int depth) {
    if (depth > 32) return false; // drawings nest a few levels; more is a loop of headers
    while (from < to) {
        if (to - from < 8) return false;
        ByteReader h(data.constData() + from, 8);
        const int verInstance = h.u16(), type = h.u16();
        const quint32 size = h.u32();
        if (type < 0xF000 || size > quint64(to - from - 8)) return false;
        if ((verInstance & 0xF) == 0xF && !officeArtFollows(data, from + 8, from + 8 + qsizetype(size), depth + 1))
            return false;
        from += 8 + qsizetype(size);
    }
    return true;
}

double rkValue(quint32 rk) {
    double v;
    if (rk & 2) {
        v = double(std::int32_t(rk) >> 2);
    } else {
        const std::uint64_t bits = std::uint64_t(rk & 0xFFFFFFFCu) << 32;
        std::memcpy(&v, &bits, 8);
    }
    return (rk & 1) ? v / 100 : v;
}

struct Font {
    QString name = QStringLiteral("Arial");
    double size = 10;
    bool bold = false, italic = false, underline = false, strike = false;
    int color = 0x7FFF;
};

struct Xf {
    int font = 0, format = 0;
    bool locked = true;
    int hAlign = 0, vAlign = 2, rotation = 0;
    bool wrap = false;
    int borderStyle[4] = {0, 0, 0, 0}; // left, right, top, bottom
    int borderColor[4] = {0, 0, 0, 0};
    int pattern = 0, patternColor = 64;
};

struct SheetEntry {
    QString name;
    quint32 offset = 0;
    int kind = 0;
};

class Reader {
public:
    Reader(Stream &s, const QString &password) : s_(s), password_(password) {}

    void globals(Workbook &out) {
        qsizetype pos = 0;
        Record rec;
        if (!s_.next(pos, rec) || rec.type != rtBof || rec.data.size() < 4) damaged(notXls());
        ByteReader bof(rec.data);
        const int version = bof.u16(), kind = bof.u16();
        if (version == 0x0500) damaged(QStringLiteral("Pasta do Excel 5/95 não suportada (só Excel 97 ou posterior)"));
        if (version != 0x0600 || kind != 0x0005) damaged(notXls());
        bool done = false;
        while (!done && s_.nextJoined(pos, rec)) {
            ByteReader r(rec.data);
            switch (rec.type) {
            case rtFilePass: filePass(rec.data); break;
            case rtDateMode: date1904_ = r.u16() == 1; break;
            case rtFont: font(r); break;
            case rtFormat: numberFormat(rec); break;
            case rtXf: xf(r); break;
            case rtPalette: {
                const int n = r.u16();
                if (n > 56 || !r.has(qsizetype(n) * 4)) damaged();
                for (int i = 0; i < n; ++i) {
                    const quint32 v = r.u32();
                    palette_[std::size_t(i)] = v & 0xFFFFFF; // R, G, B bytes: already &H00BBGGRR
                }
                break;
            }
            case rtBoundSheet: {
                SheetEntry e;
                e.offset = r.u32();
                r.u8(); // visibility: hidden sheets are read like the others
                e.kind = r.u8();
                e.name = readString(r, false);
                sheets_.push_back(e);
                break;
            }
            case rtSst: sst(rec); break;
            case rtEof: done = true; break;
            default: break;
            }
            if (!r.ok()) damaged();
        }
        if (!done) damaged();
        out.sheets.clear();
        for (const SheetEntry &e : sheets_) {
            if (e.kind != 0) continue; // charts, macro and module sheets have no cells for the grid
            out.sheets.emplace_back();
            Sheet &sheet = out.sheets.back();
            sheet.name = e.name;
            worksheet(e, sheet);
        }
        if (out.sheets.empty()) damaged(QStringLiteral("A pasta XLS não tem planilhas"));
        out.activeSheet = 1;
    }

    bool wrongPassword = false;

private:
    static QString notXls() { return QStringLiteral("O arquivo não é uma pasta do Excel 97-2003 (BIFF8)"); }

    void filePass(const QByteArray &data) {
        QString reason;
        XlsDecrypter::Failure failure;
        if (password_.isEmpty()) {
            s_.decrypter = XlsDecrypter::create(data, QString::fromLatin1(kXlsDefaultPassword), reason, failure);
            if (s_.decrypter) return;
        }
        s_.decrypter = XlsDecrypter::create(data, password_, reason, failure);
        if (!s_.decrypter) {
            wrongPassword = failure == XlsDecrypter::Failure::WrongPassword;
            if (wrongPassword && password_.isEmpty()) reason = QStringLiteral("A pasta XLS é protegida por senha");
            damaged(reason);
        }
    }

    // A format whose code does not fit its record (some writers count one character more than
    // they write) costs that format alone: its cells take what its number means without the
    // record, one of Excel's built-in formats or else General.
    void numberFormat(const Record &rec) {
        ByteReader r(rec.data);
        const int id = r.u16();
        if (!r.ok()) damaged();
        try {
            formats_[id] = readString(r, true, &rec.continues);
        } catch (const Damaged &) {
            formats_.erase(id);
        }
    }

    void font(ByteReader &r) {
        Font f;
        f.size = r.u16() / 20.0;
        const int flags = r.u16();
        f.italic = flags & 0x02;
        f.strike = flags & 0x08;
        f.color = r.u16();
        f.bold = r.u16() >= 700;
        r.u16();
        f.underline = r.u8() != 0;
        r.skip(3);
        f.name = readString(r, false);
        fonts_.push_back(f);
    }

    void xf(ByteReader &r) {
        Xf x;
        x.font = r.u16();
        x.format = r.u16();
        x.locked = r.u16() & 1;
        const int align = r.u8();
        x.hAlign = align & 7;
        x.wrap = align & 8;
        x.vAlign = (align >> 4) & 7;
        x.rotation = r.u8();
        r.skip(2);
        const quint32 b1 = r.u32(), b2 = r.u32();
        const int colors = r.u16();
        x.borderStyle[0] = b1 & 0xF;
        x.borderStyle[1] = (b1 >> 4) & 0xF;
        x.borderStyle[2] = (b1 >> 8) & 0xF;
        x.borderStyle[3] = (b1 >> 12) & 0xF;
        x.borderColor[0] = (b1 >> 16) & 0x7F;
        x.borderColor[1] = (b1 >> 23) & 0x7F;
        x.borderColor[2] = b2 & 0x7F;
        x.borderColor[3] = (b2 >> 7) & 0x7F;
        x.pattern = (b2 >> 26) & 0x3F;
        x.patternColor = colors & 0x7F;
        xfs_.push_back(x);
    }

    void sst(const Record &rec) {
        ByteReader r(rec.data);
        r.u32();
        const quint32 unique = r.u32();
        if (!r.ok()) damaged();
        // The count is a claim; the strings present are what is read.
        strings_.reserve(std::min<quint32>(unique, quint32(rec.data.size() / 3)));
        for (quint32 i = 0; i < unique && r.remaining() > 0; ++i) strings_.push_back(readString(r, true, &rec.continues));
    }

    // A colour index as the grid's colour; def for the automatic and system ones.
    Color color(int icv, Color def) const {
        if (icv >= 8 && icv < 64) return palette_[std::size_t(icv - 8)];
        if (icv >= 0 && icv < 8) return defaultPalette()[std::size_t(icv)];
        return def;
    }

    styles::Id style(int ixfe, bool number) {
        const int key = ixfe * 2 + (number ? 1 : 0);
        if (auto it = styleCache_.find(key); it != styleCache_.end()) return it->second;
        if (ixfe < 0 || ixfe >= int(xfs_.size())) damaged();
        const Xf &x = xfs_[std::size_t(ixfe)];
        Format f = styles::get(styles::defaultCell());
        // Font index 4 does not exist in the file: indexes past it count one less.
        const int fi = x.font >= 4 ? x.font - 1 : x.font;
        if (fi >= 0 && fi < int(fonts_.size())) {
            const Font &fo = fonts_[std::size_t(fi)];
            f.fontName = fo.name;
            f.fontSize = fo.size;
            f.fontBold = fo.bold;
            f.fontItalic = fo.italic;
            f.fontUnderline = fo.underline;
            f.fontStrikethru = fo.strike;
            f.foreColor = color(fo.color, f.foreColor);
        }
        switch (x.hAlign) {
        case 1: f.hAlign = HAlign::Left; break;
        case 2: case 6: f.hAlign = HAlign::Center; break;
        case 3: f.hAlign = HAlign::Right; break;
        default: f.hAlign = number ? HAlign::Right : HAlign::Left; break; // "general": numbers to the right, as Excel shows them
        }
        f.vAlign = x.vAlign == 0 ? VAlign::Top : x.vAlign == 1 ? VAlign::Center : VAlign::Bottom;
        f.wordWrap = x.wrap;
        f.textOrient = x.rotation == 90    ? TextOrient::Up
                       : x.rotation == 180 ? TextOrient::Down
                       : x.rotation == 255 ? TextOrient::VerticalLeftToRight
                                           : TextOrient::Horizontal;
        f.lock = x.locked && protected_;
        if (x.pattern != 0) f.backColor = color(x.patternColor, f.backColor);
        for (int i = 0; i < 4; ++i)
            if (x.borderStyle[i])
                f.borders[std::size_t(i)] = {color(x.borderColor[i], 0), LineStyle(borderStyleFromExcel(x.borderStyle[i]))};
        const auto fmt = formats_.find(x.format);
        applyNumberFormat(fmt != formats_.end() ? fmt->second : builtinNumberFormat(x.format), f);
        const styles::Id id = styles::intern(f);
        styleCache_[key] = id;
        return id;
    }

    struct Cell {
        int col, row;
    };
    Cell cellAt(ByteReader &r) {
        const int row = r.u16(), col = r.u16();
        if (!r.ok()) damaged();
        return {col, row};
    }

    void number(Sheet &sheet, int col, int row, int ixfe, double v) {
        if (col >= kXlsCols || !std::isfinite(v)) return;
        const styles::Id id = style(ixfe, true);
        if (date1904_ && styles::get(id).cellType == CellTypeDate) v += 1462;
        sheet.loadCell(col + 1, row + 1, id, ContentKind::Number, v, nullptr, 0);
        grow(col, row);
    }
    // kind: a text, or an error's token; constant: a text cell's own text, not a formula's result
    void text(Sheet &sheet, int col, int row, int ixfe, const QString &t, ContentKind kind = ContentKind::Text,
              bool constant = false) {
        if (col >= kXlsCols) return;
        const QByteArray u = t.toUtf8();
        styles::Id id = style(ixfe, false);
        if (constant) id = textCellStyle(id, {u.constData(), std::size_t(u.size())});
        sheet.loadCell(col + 1, row + 1, id, kind, 0, u.constData(), int(u.size()));
        grow(col, row);
    }
    void blank(Sheet &sheet, int col, int row, int ixfe) {
        if (col >= kXlsCols) return;
        const styles::Id id = style(ixfe, false);
        if (id == styles::defaultCell()) return;
        sheet.loadCell(col + 1, row + 1, id, ContentKind::Empty, 0, nullptr, 0);
        grow(col, row);
    }
    void grow(int col, int row) {
        maxCol_ = std::max(maxCol_, col + 1);
        maxRow_ = std::max(maxRow_, row + 1);
    }

    // The extent a sheet claims (first row and column, then one past the last) reserves its
    // columns, as far as the stream, less what the sheets before took, can hold that many cells.
    // A claim the record does not hold, or one that does not start at the first cell, is passed by.
    void reserve(Sheet &sheet, const QByteArray &data) {
        ByteReader r(data);
        const quint32 row1 = r.u32(), rowEnd = r.u32();
        const int col1 = r.u16(), colEnd = std::min<int>(r.u16(), kXlsCols);
        if (!r.ok() || row1 != 0 || col1 != 0 || rowEnd < 1 || rowEnd > quint32(kXlsRows) || colEnd < 1) return;
        constexpr qsizetype kLeastBytesPerCell = 6; // a number in a MULRK record
        const qsizetype cells = qsizetype(colEnd) * qsizetype(rowEnd);
        if (cells * kLeastBytesPerCell > s_.size() - reservedCells_ * kLeastBytesPerCell) return;
        reservedCells_ += cells;
        sheet.reserveCells(colEnd, int(rowEnd));
    }

    void worksheet(const SheetEntry &e, Sheet &sheet) {
        qsizetype pos = qsizetype(e.offset);
        Record rec;
        if (pos >= s_.size() || !s_.next(pos, rec) || rec.type != rtBof) damaged();
        maxCol_ = maxRow_ = 0;
        protected_ = false;
        styleCache_.clear();
        double defWidth = 8, defHeight = 12.75;
        std::map<int, double> widths{{0, sheet.colWidth(0)}};
        std::map<int, double> heights{{0, sheet.rowHeight(0)}, {kHeader2, sheet.rowHeight(kHeader2)}};
        std::vector<Span> spans;
        bool frozen = false;
        int frozenCols = 0, frozenRows = 0;
        // A FORMULA whose value is a text is followed by a STRING record holding it.
        struct Pending {
            int col, row, ixfe;
            QString formula;
        };
        std::optional<Pending> pendingString;
        QString header, footer;
        bool fitToPage = false;
        int scale = 100, fitWide = 1, fitTall = 1;
        int noteObject = -1;                // the note object whose text box comes next
        std::map<int, QString> noteTexts;   // note texts by object id, for the NOTE records
        std::map<std::pair<int, int>, QByteArray> shared;         // shared formulas by their first cell
        std::map<std::pair<int, int>, std::vector<Cell>> waiting; // cells read before their shared formula
        auto setFormula = [&](int col, int row, const QString &f) {
            if (!f.isEmpty()) sheet.setFormula(col + 1, row + 1, f);
        };
        bool done = false;
        // The grid reads no drawings, but their records must be followed: the sheet's drawing
        // comes in MSODRAWING records and in the CONTINUE records after one, after an object,
        // after a text box's own ones and after an embedded chart's substream (BOF to EOF), which
        // stands inside the drawing after the chart's object.
        QByteArray drawing;
        bool drawingGoesOn = false;
        while (!done && s_.next(pos, rec)) {
            // A formula's text result may carry on in CONTINUE records, as a shared string does.
            if (rec.type == rtString) s_.joinContinues(pos, rec);
            // Sheets are apart in the stream: more bytes read for them than it holds means two
            // sheet entries point into one another, and reading on would repeat the same records.
            sheetBytes_ += 4 * qsizetype(1 + rec.continues.size()) + rec.data.size();
            if (sheetBytes_ > s_.size()) damaged(QStringLiteral("Planilhas sobrepostas no arquivo XLS"));
            ByteReader r(rec.data);
            if (rec.type == rtMsoDrawing || (rec.type == rtContinue && drawingGoesOn)) drawing += rec.data;
            if (rec.type != rtContinue && rec.type != rtBof)
                drawingGoesOn = rec.type == rtMsoDrawing || rec.type == rtObj || rec.type == rtTxo;
            switch (rec.type) {
            case rtBof: { // an embedded chart's substream: passed over to its own EOF
                int depth = 1;
                Record inner;
                while (depth > 0) {
                    if (!s_.next(pos, inner)) damaged();
                    sheetBytes_ += 4 + inner.data.size();
                    if (inner.type == rtBof) ++depth;
                    else if (inner.type == rtEof) --depth;
                }
                break;
            }
            case rtEof: done = true; break;
            case rtProtect: protected_ = r.u16() == 1; styleCache_.clear(); break;
            case rtDefColWidth: defWidth = r.u16(); break;
            case rtDimensions: reserve(sheet, rec.data); break;
            case rtStandardWidth: defWidth = gridColWidth(r.u16() / 256.0); break;
            case rtDefaultRowHeight: r.u16(); defHeight = r.u16() / 20.0; break;
            case rtColInfo: {
                const int first = r.u16(), last = r.u16(), dx = r.u16();
                r.u16();
                const bool hidden = r.u16() & 1;
                if (!r.ok()) damaged();
                for (int c = first; c <= std::min(last, kXlsCols - 1); ++c)
                    widths[c + 1] = hidden ? 0 : gridColWidth(dx / 256.0);
                break;
            }
            case rtRow: {
                const int row = r.u16();
                r.skip(4);
                const int height = r.u16() & 0x7FFF;
                r.skip(4);
                const int flags = r.u16();
                if (!r.ok()) damaged();
                if (flags & 0x20) heights[row + 1] = 0;
                else if ((flags & 0x40) || std::abs(height / 20.0 - defHeight) > 1e-9) heights[row + 1] = height / 20.0;
                break;
            }
            case rtNumber: {
                const Cell c = cellAt(r);
                const int ixfe = r.u16();
                const double v = r.f64();
                if (!r.ok()) damaged();
                number(sheet, c.col, c.row, ixfe, v);
                break;
            }
            case rtRk: {
                const Cell c = cellAt(r);
                const int ixfe = r.u16();
                const quint32 rk = r.u32();
                if (!r.ok()) damaged();
                number(sheet, c.col, c.row, ixfe, rkValue(rk));
                break;
            }
            case rtMulRk: {
                const Cell c = cellAt(r);
                const qsizetype n = (rec.data.size() - 6) / 6;
                if (n < 1 || rec.data.size() != 6 + n * 6) damaged();
                ByteReader last(rec.data.constData() + rec.data.size() - 2, 2);
                if (last.u16() != c.col + n - 1) damaged();
                for (qsizetype i = 0; i < n; ++i) {
                    const int ixfe = r.u16();
                    number(sheet, c.col + int(i), c.row, ixfe, rkValue(r.u32()));
                }
                break;
            }
            case rtLabelSst: {
                const Cell c = cellAt(r);
                const int ixfe = r.u16();
                const quint32 index = r.u32();
                if (!r.ok() || index >= strings_.size()) damaged();
                text(sheet, c.col, c.row, ixfe, strings_[index], ContentKind::Text, true);
                break;
            }
            case rtLabel: case rtRString: {
                const Cell c = cellAt(r);
                const int ixfe = r.u16();
                const int cch = r.u16();
                const int flags = r.u8();
                if (!r.ok()) damaged();
                text(sheet, c.col, c.row, ixfe, readChars(r, cch, flags & 1, nullptr), ContentKind::Text, true);
                break;
            }
            case rtBoolErr: {
                const Cell c = cellAt(r);
                const int ixfe = r.u16();
                const int value = r.u8(), isError = r.u8();
                if (!r.ok()) damaged();
                if (isError) text(sheet, c.col, c.row, ixfe, errorText(value), ContentKind::Error);
                else number(sheet, c.col, c.row, ixfe, value ? -1 : 0); // the grid's True
                break;
            }
            case rtBlank: {
                const Cell c = cellAt(r);
                const int ixfe = r.u16();
                if (!r.ok()) damaged();
                blank(sheet, c.col, c.row, ixfe);
                break;
            }
            case rtMulBlank: {
                const Cell c = cellAt(r);
                const qsizetype n = (rec.data.size() - 6) / 2;
                if (n < 1 || rec.data.size() != 6 + n * 2) damaged();
                for (qsizetype i = 0; i < n; ++i) blank(sheet, c.col + int(i), c.row, r.u16());
                break;
            }
            case rtFormula: case rtFormula3: case rtFormula4: {
                const Cell c = cellAt(r);
                const int ixfe = r.u16();
                const QByteArray result = r.raw(8); // both over the record's bytes, not copied
                r.skip(6); // flags, cache
                const int cce = r.u16();
                const QByteArray rgce = r.raw(cce);
                if (!r.ok()) damaged();
                QString formula;
                if (rgce.size() == 5 && rgce[0] == 0x01) { // part of a shared formula
                    ByteReader e(rgce);
                    e.u8();
                    const int anchorRow = e.u16(), anchorCol = e.u16();
                    const auto key = std::pair{anchorRow, anchorCol};
                    if (auto it = shared.find(key); it != shared.end()) formula = gridFormula(it->second, c.row, c.col);
                    else waiting[key].push_back({c.col, c.row});
                } else {
                    formula = gridFormula(rgce, -1, -1);
                }
                ByteReader v(result);
                if (quint8(result[6]) == 0xFF && quint8(result[7]) == 0xFF) {
                    const int kind = quint8(result[0]), value = quint8(result[2]);
                    if (kind == 0) {
                        pendingString = Pending{c.col, c.row, ixfe, formula};
                        break;
                    }
                    if (kind == 1) number(sheet, c.col, c.row, ixfe, value ? -1 : 0);
                    else if (kind == 2) text(sheet, c.col, c.row, ixfe, errorText(value), ContentKind::Error);
                    else text(sheet, c.col, c.row, ixfe, QString());
                } else {
                    number(sheet, c.col, c.row, ixfe, v.f64());
                }
                if (c.col < kXlsCols) setFormula(c.col, c.row, formula);
                break;
            }
            case rtString: {
                if (!pendingString) break;
                const QString t = readString(r, true, &rec.continues);
                const Pending p = *pendingString;
                pendingString.reset();
                text(sheet, p.col, p.row, p.ixfe, t);
                if (p.col < kXlsCols) setFormula(p.col, p.row, p.formula);
                break;
            }
            case rtShrFmla: {
                const int row = r.u16();
                r.u16();
                const int col = r.u8();
                r.skip(3);
                const int cce = r.u16();
                const QByteArray rgce = r.bytes(cce);
                if (!r.ok()) damaged();
                const auto key = std::pair{row, col};
                shared[key] = rgce;
                for (const Cell &w : waiting[key])
                    if (w.col < kXlsCols) setFormula(w.col, w.row, gridFormula(rgce, w.row, w.col));
                waiting.erase(key);
                break;
            }
            case rtObj: { // its first part says what the object is; notes are kept for NOTE
                const int ft = r.u16();
                r.u16();
                const int kind = r.u16(), id = r.u16();
                noteObject = (r.ok() && ft == 0x15 && kind == 0x19) ? id : -1;
                break;
            }
            case rtTxo: { // a text box: its characters follow in CONTINUE records, each with an option byte,
                          // then its formatting runs in more
                r.skip(10);
                int cch = r.u16();
                int runBytes = r.u16();
                if (!r.ok()) damaged();
                QString t;
                Record more;
                while (cch > 0 && s_.peekType(pos) == rtContinue) {
                    s_.next(pos, more);
                    sheetBytes_ += 4 + more.data.size();
                    ByteReader c(more.data);
                    const bool wide = c.u8() & 1;
                    const int n = std::min(cch, int(wide ? c.remaining() / 2 : c.remaining()));
                    t += readChars(c, n, wide, nullptr);
                    cch -= n;
                    if (n == 0) break;
                }
                while (runBytes > 0 && s_.peekType(pos) == rtContinue) {
                    s_.next(pos, more);
                    sheetBytes_ += 4 + more.data.size();
                    runBytes -= int(more.data.size());
                }
                if (noteObject >= 0) { // Excel ends a note's lines with LF, the grid with CR LF
                    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
                    t.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
                    noteTexts[noteObject] = t;
                }
                noteObject = -1;
                break;
            }
            case rtNote: {
                const Cell c = cellAt(r);
                r.u16();
                const int id = r.u16();
                if (!r.ok()) damaged();
                if (auto it = noteTexts.find(id); it != noteTexts.end() && c.col < kXlsCols && !it->second.isEmpty()) {
                    sheet.extraRef(c.col + 1, c.row + 1).note = it->second;
                    grow(c.col, c.row);
                }
                break;
            }
            // page setup, as far as the grid's print settings go
            case rtHeader: case rtFooter: {
                // an empty one is stored as nothing or as its character count alone
                const bool none = rec.data.size() <= 2 && ByteReader(rec.data).u16() == 0;
                const QString codes = none ? QString() : readString(r, true);
                (rec.type == rtHeader ? header : footer) = codes;
                break;
            }
            case rtLeftMargin: sheet.print.marginLeft = std::clamp(r.f64(), 0.0, 20.0) * kTwipsPerInch; break;
            case rtRightMargin: sheet.print.marginRight = std::clamp(r.f64(), 0.0, 20.0) * kTwipsPerInch; break;
            case rtTopMargin: sheet.print.marginTop = std::clamp(r.f64(), 0.0, 20.0) * kTwipsPerInch; break;
            case rtBottomMargin: sheet.print.marginBottom = std::clamp(r.f64(), 0.0, 20.0) * kTwipsPerInch; break;
            case rtWsBool: fitToPage = r.u16() & 0x0100; break;
            case rtSetup: {
                r.u16(); // paper: the printer's choice here
                scale = r.u16();
                const int firstPage = r.u16();
                fitWide = r.u16();
                fitTall = r.u16();
                const int flags = r.u16();
                if (!r.ok()) damaged();
                if (!(flags & 0x04) && !(flags & 0x40)) sheet.print.orientation = (flags & 0x02) ? 1 : 2;
                if (flags & 0x80) sheet.print.firstPageNumber = std::int16_t(firstPage);
                break;
            }
            case rtMergedCells: {
                const int n = r.u16();
                if (!r.has(qsizetype(n) * 8)) damaged();
                for (int i = 0; i < n; ++i) {
                    const int r1 = r.u16(), r2 = r.u16(), c1 = r.u16(), c2 = r.u16();
                    if (r2 < r1 || c2 < c1 || c2 >= kXlsCols) continue;
                    spans.push_back({c1 + 1, r1 + 1, c2 - c1 + 1, r2 - r1 + 1});
                    grow(c2, r2);
                }
                break;
            }
            case rtWindow2: {
                const int flags = r.u16();
                sheet.look.gridShowHoriz = sheet.look.gridShowVert = flags & 0x02;
                sheet.look.displayRowHeaders = sheet.look.displayColHeaders = flags & 0x04;
                frozen = flags & 0x08;
                break;
            }
            case rtPane: frozenCols = r.u16(); frozenRows = r.u16(); break;
            default: break;
            }
            // Only the formula's own records (shared, array, table) may stand between it and its text.
            if (!isFormula(rec.type) && rec.type != rtString && rec.type != rtShrFmla && rec.type != rtArray &&
                rec.type != rtTable && pendingString)
                pendingString.reset();
            if (!r.ok()) damaged();
        }
        if (!done) damaged();
        if (!officeArtFollows(drawing, 0, drawing.size(), 0)) damaged(QStringLiteral("Desenhos da planilha danificados"));
        sheet.setMaxCols(std::max(1, maxCol_));
        sheet.setMaxRows(std::max(1, maxRow_));
        for (const Span &sp : spans) sheet.addSpan(sp);
        if (frozen) {
            sheet.look.colsFrozen = std::min(frozenCols, kXlsCols);
            sheet.look.rowsFrozen = std::min(frozenRows, kXlsRows);
        }
        sheet.setSizes(defWidth, defHeight, std::move(widths), std::move(heights));
        PrintSettings &p = sheet.print;
        if (fitToPage) {
            p.scalingMethod = 3;
            p.bestFitPagesWide = std::clamp(fitWide, 1, 100);
            p.bestFitPagesTall = std::clamp(fitTall, 1, 100);
        } else if (scale != 100 && scale > 0) {
            p.scalingMethod = 2;
            p.zoomFactor = std::clamp(scale / 100.0, 0.10, 5.0);
        }
        p.header = headerFooterFromExcel(header, sheet.name);
        p.footer = headerFooterFromExcel(footer, sheet.name);
    }

    // A formula of the grid's syntax for the tokens, or empty when they are not of the kinds the
    // grid takes (the cell then keeps its value alone).
    static QString gridFormula(const QByteArray &rgce, int baseRow, int baseCol) {
        QString excelText;
        if (!xlsFormulaText(rgce, excelText, baseRow, baseCol)) return {};
        bool ok = false;
        const QString f = formulaFromExcel(excelText, &ok);
        return ok ? f : QString();
    }

    // a code that is none reads as #N/A
    static QString errorText(int code) {
        const QString t = xlsErrorText(code);
        return t.isEmpty() ? QStringLiteral("#N/A") : t;
    }

    Stream &s_;
    QString password_;
    bool date1904_ = false, protected_ = false;
    std::vector<Font> fonts_;
    std::vector<Xf> xfs_;
    std::map<int, QString> formats_;
    std::array<Color, 56> palette_ = defaultPalette();
    std::vector<SheetEntry> sheets_;
    std::vector<QString> strings_;
    std::unordered_map<int, styles::Id> styleCache_;
    int maxCol_ = 0, maxRow_ = 0;
    qsizetype sheetBytes_ = 0;
    qsizetype reservedCells_ = 0; // cells reserved for the sheets read so far
};

// The workbook stream of an XLS file, or a reason. Excel 97 names it "Workbook" and Excel 5/95
// "Book", but some writers put a BIFF8 book in a "Book" stream: the version is the BOF record's.
// The stream's bytes live as long as the container.
bool workbookStream(const QByteArray &file, Ole2File &ole, QByteArrayView &stream, QString &reason) {
    if (!ole.open(file, reason)) return false;
    QString name = ole.findStream(QStringLiteral("Workbook"));
    if (name.isEmpty()) name = ole.findStream(QStringLiteral("Book"));
    if (name.isEmpty()) {
        reason = QStringLiteral("O arquivo não é uma pasta do Excel");
        return false;
    }
    return ole.streamView(name, stream, reason);
}

} // namespace

ExcelResult readXlsBytes(const QByteArray &file, const QString &password, Workbook &out) {
    Ole2File ole;
    QByteArrayView data;
    QString reason;
    if (!workbookStream(file, ole, data, reason)) return ExcelResult::failure(reason);
    Stream stream(data);
    Reader reader(stream, password);
    Workbook book;
    try {
        reader.globals(book);
    } catch (const Damaged &d) {
        ExcelResult r = ExcelResult::failure(d.why);
        r.wrongPassword = reader.wrongPassword;
        return r;
    }
    out = std::move(book);
    return {true, {}, false, {}};
}

ExcelResult readXls(const QString &path, const QString &password, Workbook &out) {
    QByteArray file;
    QString reason;
    if (!readWholeFile(path, file, reason)) return ExcelResult::failure(reason);
    return readXlsBytes(file, password, out);
}

// Only the globals are walked: the password record comes before any sheet.
bool xlsNeedsPassword(const QString &path) {
    QByteArray file;
    Ole2File ole;
    QByteArrayView data;
    QString reason;
    if (!readWholeFile(path, file, reason) || !workbookStream(file, ole, data, reason)) return false;
    Stream stream(data);
    qsizetype pos = 0;
    Record rec;
    try {
        while (stream.next(pos, rec) && rec.type != rtEof) {
            if (rec.type != rtFilePass) continue;
            XlsDecrypter::Failure failure;
            return !XlsDecrypter::create(rec.data, QString::fromLatin1(kXlsDefaultPassword), reason, failure) &&
                   failure == XlsDecrypter::Failure::WrongPassword;
        }
    } catch (const Damaged &) {
    }
    return false;
}

int xlsSheetList(const QString &path, QStringList *names) {
    QByteArray file;
    Ole2File ole;
    QByteArrayView data;
    QString reason;
    if (!readWholeFile(path, file, reason) || !workbookStream(file, ole, data, reason)) return 0;
    Stream stream(data);
    qsizetype pos = 0;
    Record rec;
    int count = 0;
    bool encrypted = false;
    QStringList found;
    try {
        if (!stream.next(pos, rec) || rec.type != rtBof || ByteReader(rec.data).u16() != 0x0600) return 0;
        while (stream.next(pos, rec) && rec.type != rtEof) {
            if (rec.type == rtFilePass) encrypted = true;
            if (rec.type != rtBoundSheet || rec.data.size() < 8) continue;
            // Worksheets only; past an encryption all but the offset is ciphered, so every sheet counts.
            if (!encrypted && quint8(rec.data[5]) != 0) continue;
            ++count;
            if (!encrypted) {
                ByteReader r(rec.data);
                r.skip(6);
                found << readString(r, false);
            }
        }
    } catch (const Damaged &) {
        return 0;
    }
    if (names) *names = encrypted ? QStringList() : found;
    return count;
}

} // namespace grid::excel
