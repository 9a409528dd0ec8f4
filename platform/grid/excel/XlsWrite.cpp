// The BIFF8 writer: the globals (fonts, number formats, cell formats, palette, sheet list, shared
// strings) and one substream per sheet, in one memory buffer; the OLE2 container then goes to a
// temporary file renamed into place. What BIFF8 cannot hold (cells past column IV or row 65536,
// texts past 32767 characters, formulas it has no tokens for) is left out or kept as the value,
// and said in the result's notes. Cell notes are Excel's comments: a drawing of one text-box
// shape per note (the OfficeArt records of MSODRAWING, with the workbook's drawing group in the
// globals), each shape's OBJ and TXO records with the text, and the NOTE records tying a cell to
// its object.
#include "grid/DisplayText.h"
#include "grid/excel/ByteReader.h"
#include "grid/excel/ExcelLook.h"
#include "grid/excel/ExcelStyles.h"
#include "grid/excel/FormulaText.h"
#include "grid/excel/NumberFormats.h"
#include "grid/excel/Ole2.h"
#include "grid/excel/XlsFile.h"
#include "grid/excel/XlsFormula.h"

#include <QHash>
#include <cmath>
#include <array>
#include <algorithm>
#include <map>
#include <unordered_map>

namespace grid::excel {

namespace {

constexpr int kMaxRecord = 8224;
constexpr int kMaxCellText = 32767;
constexpr int kFirstCellXf = 16;   // 0..14 style formats, 15 the default cell format
constexpr int kFirstCustomFormat = 164;
constexpr int kAutoColor = 0x7FFF;
constexpr int kMaxNotesPerSheet = 65534; // object ids are 16-bit, 0 and 0xFFFF unused
constexpr int kShapesPerCluster = 1024;  // OfficeArt shape ids come in clusters of this many

class Records {
public:
    ByteWriter out;
    void add(quint16 type, const QByteArray &data) {
        out.u16(type);
        out.u16(unsigned(data.size()));
        out.raw(data);
    }
    // A record whose data may pass the record size: the rest follows in CONTINUE records.
    void addLong(quint16 type, const QByteArray &data) {
        qsizetype at = 0;
        do {
            const qsizetype n = std::min<qsizetype>(kMaxRecord, data.size() - at);
            add(at == 0 ? type : quint16(0x003C), data.mid(at, n));
            at += n;
        } while (at < data.size());
    }
    qsizetype size() const { return out.data.size(); }
};

// An OfficeArt record header: version and instance, type, length of what follows.
void artHeader(ByteWriter &w, unsigned version, unsigned instance, unsigned type, std::uint32_t length) {
    w.u16((version & 0xF) | (instance << 4));
    w.u16(type);
    w.u32(length);
}

void unicodeString(ByteWriter &w, const QString &s, bool longCount) {
    bool wide = false;
    for (QChar c : s) wide = wide || c.unicode() > 0xFF;
    if (longCount) w.u16(unsigned(s.size()));
    else w.u8(unsigned(s.size()));
    w.u8(wide ? 1 : 0);
    for (QChar c : s) {
        if (wide) w.u16(c.unicode());
        else w.u8(c.unicode());
    }
}

struct FontKey {
    QString name;
    int height, color;
    bool bold, italic, underline, strike;
    bool operator<(const FontKey &o) const {
        return std::tie(name, height, color, bold, italic, underline, strike) <
               std::tie(o.name, o.height, o.color, o.bold, o.italic, o.underline, o.strike);
    }
};

class Writer {
public:
    ExcelResult write(const Workbook &book, QByteArray &stream) {
        QStringList original;
        for (const Sheet &s : book.sheets) original << s.name;
        names_ = validSheetNames(original, &notes_);
        collectStyles(book);

        Records g;
        g.add(0x0809, bof(0x0005));
        { ByteWriter w; w.u16(1200); g.add(0x0042, w.data); } // CODEPAGE: UTF-16
        {
            ByteWriter w; // WINDOW1
            w.u16(0); w.u16(0); w.u16(0x4000); w.u16(0x2000); w.u16(0x0038);
            w.u16(unsigned(std::clamp(book.activeSheet - 1, 0, int(book.sheets.size()) - 1)));
            w.u16(0); w.u16(1); w.u16(0x0258);
            g.add(0x003D, w.data);
        }
        { ByteWriter w; w.u16(0); g.add(0x0022, w.data); } // DATEMODE: 1900
        writeFonts(g);
        for (const auto &[code, id] : formatIds_) {
            ByteWriter w;
            w.u16(unsigned(id));
            unicodeString(w, code, true);
            g.add(0x041E, w.data);
        }
        writeXfs(g);
        { ByteWriter w; w.u16(0x8000); w.u8(0); w.u8(0xFF); g.add(0x0293, w.data); } // STYLE "Normal"
        {
            ByteWriter w;
            w.u16(56);
            for (Color c : palette_) w.u32(c & 0xFFFFFF);
            g.add(0x0092, w.data);
        }
        std::vector<qsizetype> sheetOffsetAt;
        for (const QString &n : names_) {
            ByteWriter w;
            w.u32(0); // patched below
            w.u8(0);
            w.u8(0);
            unicodeString(w, n, false);
            sheetOffsetAt.push_back(g.size() + 4);
            g.add(0x0085, w.data);
        }
        // The sheets' records first: their texts fill the shared-string table.
        std::vector<QByteArray> sheets;
        for (std::size_t i = 0; i < book.sheets.size(); ++i) sheets.push_back(sheetStream(book.sheets[i], names_[qsizetype(i)]));
        writeDrawingGroup(g);
        writeSst(g);
        g.add(0x000A, {});

        QByteArray all = g.out.data;
        for (std::size_t i = 0; i < sheets.size(); ++i) {
            const quint32 off = quint32(all.size());
            for (int k = 0; k < 4; ++k) all[sheetOffsetAt[i] + k] = char((off >> (8 * k)) & 0xFF);
            all += sheets[i];
        }
        // Small streams would go to the container's mini-stream, where some readers do not
        // look for a workbook.
        if (all.size() < 4096) all.append(QByteArray(4096 - all.size(), '\0'));
        stream = std::move(all);
        ExcelResult r{true, {}, false, notes_};
        return r;
    }

private:
    static QByteArray bof(unsigned kind) {
        ByteWriter w;
        w.u16(0x0600);
        w.u16(kind);
        w.u16(0x0DBB);
        w.u16(0x07CC);
        w.u32(0);
        w.u32(0x06);
        return w.data;
    }

    int colorIndex(Color c) {
        const std::uint32_t v = rgbFromColor(c); // system colours as they show
        const Color rgb = colorFromRgb(int(v >> 16), int((v >> 8) & 0xFF), int(v & 0xFF));
        for (int i = 0; i < 56; ++i)
            if (palette_[std::size_t(i)] == rgb) return i + 8;
        if (nextFree_ >= 8) { // replace default entries from the end, those least used by hand
            palette_[std::size_t(nextFree_)] = rgb;
            return (nextFree_--) + 8;
        }
        int best = 8;
        long bestD = -1;
        for (int i = 0; i < 56; ++i) {
            const Color p = palette_[std::size_t(i)];
            const long dr = long(p & 0xFF) - long(rgb & 0xFF), dg = long((p >> 8) & 0xFF) - long((rgb >> 8) & 0xFF),
                       db = long((p >> 16) & 0xFF) - long((rgb >> 16) & 0xFF);
            const long d = dr * dr + dg * dg + db * db;
            if (bestD < 0 || d < bestD) { bestD = d; best = i + 8; }
        }
        return best;
    }

    void collectStyles(const Workbook &book) {
        for (const Sheet &s : book.sheets)
            s.forEachCell([&](int col, int row) {
                if (col >= 1 && row >= 1 && col <= kXlsCols && row <= kXlsRows) xfFor(s.styleId(col, row));
            });
    }

    int xfFor(styles::Id id) {
        if (auto it = xfIds_.find(id); it != xfIds_.end()) return it->second;
        const Format &f = styles::get(id);
        FontKey fk{f.fontName, int(std::lround(f.fontSize * 20)),
                   f.foreColor == kColorWindowText ? kAutoColor : colorIndex(f.foreColor), f.fontBold, f.fontItalic,
                   f.fontUnderline, f.fontStrikethru};
        auto fit = fontIds_.find(fk);
        if (fit == fontIds_.end()) fit = fontIds_.emplace(fk, int(fontIds_.size()) + 5).first; // 4 does not exist
        const QString code = numberFormatCode(f);
        int fmt = builtinNumberFormatId(code);
        if (fmt < 0) {
            auto c = formatIds_.find(code);
            if (c == formatIds_.end()) c = formatIds_.emplace(code, kFirstCustomFormat + int(formatIds_.size())).first;
            fmt = c->second;
        }
        ByteWriter w;
        w.u16(unsigned(fit->second));
        w.u16(unsigned(fmt));
        w.u16(f.lock ? 1 : 0); // a cell format whose parent is the Normal style
        const int h = f.hAlign == HAlign::Right ? 3 : f.hAlign == HAlign::Center ? 2 : 1;
        const int v = f.vAlign == VAlign::Top ? 0 : f.vAlign == VAlign::Center ? 1 : 2;
        w.u8(unsigned(h | (f.wordWrap ? 8 : 0) | (v << 4)));
        const TextOrient o = f.textOrient;
        w.u8(o == TextOrient::Up     ? 90
             : o == TextOrient::Down ? 180
             : (o == TextOrient::VerticalLeftToRight || o == TextOrient::VerticalRightToLeft) ? 255
                                     : 0);
        w.u8(0);
        w.u8(0xFC); // number, font, alignment, border, fill and protection all its own
        int style[4], color[4];
        for (int i = 0; i < 4; ++i) {
            const BorderLine &b = f.borders[std::size_t(i)];
            style[i] = b.style != LineStyle::None ? borderStyleToExcel(int(b.style)) : 0;
            color[i] = style[i] ? colorIndex(b.color) : 0;
        }
        w.u32(quint32(style[0]) | quint32(style[1]) << 4 | quint32(style[2]) << 8 | quint32(style[3]) << 12 |
              quint32(color[0]) << 16 | quint32(color[1]) << 23);
        const bool fill = f.backColor != kColorWindow;
        w.u32(quint32(color[2]) | quint32(color[3]) << 7 | (fill ? 1u << 26 : 0));
        w.u16(unsigned(fill ? colorIndex(f.backColor) : 64) | (65u << 7));
        xfData_.push_back(w.data);
        const int index = kFirstCellXf + int(xfData_.size()) - 1;
        xfIds_[id] = index;
        return index;
    }

    void writeFonts(Records &g) {
        auto font = [&](const FontKey &k) {
            ByteWriter w;
            w.u16(unsigned(k.height));
            w.u16((k.italic ? 0x02 : 0) | (k.strike ? 0x08 : 0));
            w.u16(unsigned(k.color));
            w.u16(k.bold ? 700 : 400);
            w.u16(0);
            w.u8(k.underline ? 1 : 0);
            w.u8(0);
            w.u8(0);
            w.u8(0);
            unicodeString(w, k.name.left(255), false);
            g.add(0x0031, w.data);
        };
        const FontKey normal{QStringLiteral("Arial"), 200, kAutoColor, false, false, false, false};
        for (int i = 0; i < 4; ++i) font(normal);
        std::vector<const FontKey *> byIndex(fontIds_.size());
        for (const auto &[k, id] : fontIds_) byIndex[std::size_t(id - 5)] = &k;
        for (const FontKey *k : byIndex) font(*k);
    }

    void writeXfs(Records &g) {
        auto xf = [&](bool style) {
            ByteWriter w;
            w.u16(0);
            w.u16(0);
            // The default cell format is unlocked: in a sheet the grid's locks protect, only
            // the cells the grid locked are to refuse typing.
            w.u16(style ? 0xFFF5 : 0x0000);
            w.u8(0x20); // bottom, as Excel's own default
            w.u8(0);
            w.u8(0);
            w.u8(style ? 0 : 0xF8);
            w.u32(0);
            w.u32(0);
            w.u16(64 | (65 << 7));
            g.add(0x00E0, w.data);
        };
        for (int i = 0; i < 15; ++i) xf(true);
        xf(false);
        for (const QByteArray &d : xfData_) g.add(0x00E0, d);
    }

    int sstIndex(const QString &s) {
        auto it = sstIds_.constFind(s);
        if (it != sstIds_.cend()) {
            ++sstTotal_;
            return it.value();
        }
        const int id = int(sst_.size());
        sst_.push_back(s);
        sstIds_.emplace(s, id);
        ++sstTotal_;
        return id;
    }

    // The shared strings, split over CONTINUE records where a record fills up: a string's
    // header and first character stay together, and a string cut in the middle starts the next
    // record with its option byte again.
    void writeSst(Records &g) {
        ByteWriter rec;
        rec.u32(quint32(sstTotal_));
        rec.u32(quint32(sst_.size()));
        quint16 type = 0x00FC;
        auto flush = [&] {
            g.add(type, rec.data);
            rec.data.clear();
            type = 0x003C;
        };
        for (const QString &s : sst_) {
            bool wide = false;
            for (QChar c : s) wide = wide || c.unicode() > 0xFF;
            const int cs = wide ? 2 : 1;
            if (rec.data.size() + 3 + cs > kMaxRecord) flush();
            rec.u16(unsigned(s.size()));
            rec.u8(wide ? 1 : 0);
            for (qsizetype i = 0; i < s.size(); ++i) {
                if (rec.data.size() + cs > kMaxRecord) {
                    flush();
                    rec.u8(wide ? 1 : 0);
                }
                if (wide) rec.u16(s[i].unicode());
                else rec.u8(s[i].unicode());
            }
        }
        flush();
    }

    QByteArray sheetStream(const Sheet &s, const QString &name) {
        Records r;
        r.add(0x0809, bof(0x0010));
        int lastCol = 0, lastRow = 0;
        bool dropped = false, anyLocked = false;
        // cells row by row, as BIFF8 stores them (the sheet keeps them column by column)
        std::vector<std::pair<int, int>> cells; // (row, col)
        cells.reserve(s.cellCount());
        s.forEachCell([&](int col, int row) {
            if (col < 1 || row < 1) return; // the headers have no place in Excel
            if (col > kXlsCols || row > kXlsRows) {
                dropped = dropped || s.kind(col, row) != ContentKind::Empty;
                return;
            }
            cells.emplace_back(row, col);
            lastCol = std::max(lastCol, col);
            lastRow = std::max(lastRow, row);
            anyLocked = anyLocked || styles::get(s.styleId(col, row)).lock;
        });
        std::sort(cells.begin(), cells.end());
        std::vector<std::tuple<int, int, QString>> notes; // (row, col, text), in cell order
        s.forEachExtra([&](int col, int row, const CellExtra &x) {
            if (x.note.isEmpty() || col < 1 || row < 1) return;
            if (col > kXlsCols || row > kXlsRows) dropped = true;
            else notes.emplace_back(row, col, x.note);
        });
        std::sort(notes.begin(), notes.end());
        if (dropped) notes_ << QStringLiteral("Planilha \"%1\": células além da coluna IV ou da linha 65536 não foram gravadas").arg(name);
        writePageSetup(r, s.print);
        if (anyLocked) { ByteWriter w; w.u16(1); r.add(0x0012, w.data); } // PROTECT: the grid's locks hold

        { ByteWriter w; w.u16(unsigned(std::clamp<long>(std::lround(s.defaultColWidth()), 0, 255))); r.add(0x0055, w.data); }
        {
            ByteWriter w;
            w.u16(unsigned(std::clamp<long>(std::lround(excelColWidth(s.defaultColWidth()) * 256), 0, 0xFFFF)));
            r.add(0x0099, w.data);
        }
        for (const auto &[col, width] : s.colWidths()) {
            if (col < 1 || col > kXlsCols || width == s.defaultColWidth()) continue;
            ByteWriter w;
            w.u16(unsigned(col - 1));
            w.u16(unsigned(col - 1));
            const double shown = width > 0 ? width : s.defaultColWidth();
            w.u16(unsigned(std::clamp<long>(std::lround(excelColWidth(shown) * 256), 0, 0xFFFF)));
            w.u16(15);
            w.u16(width > 0 ? 0 : 1);
            w.u16(0);
            r.add(0x007D, w.data);
        }
        const int defTwips = int(std::clamp<long>(std::lround(s.defaultRowHeight() * 20), 1, 0x7FFF));
        { ByteWriter w; w.u16(0); w.u16(unsigned(defTwips)); r.add(0x0225, w.data); }
        {
            ByteWriter w; // DIMENSIONS
            w.u32(0);
            w.u32(quint32(lastRow));
            w.u16(0);
            w.u16(unsigned(lastCol));
            w.u16(0);
            r.add(0x0200, w.data);
        }
        std::map<int, double> heights;
        for (const auto &[row, h] : s.rowHeights())
            if (row >= 1 && row <= kXlsRows && h != s.defaultRowHeight()) heights[row] = h;
        // a ROW record for every row with cells or its own height, then the cells
        std::map<int, std::pair<int, int>> rowSpan; // row: first column - 1, last column
        for (const auto &[row, col] : cells) {
            auto [it, fresh] = rowSpan.try_emplace(row, col - 1, col);
            if (!fresh) it->second.second = col;
        }
        for (const auto &[row, h] : heights) rowSpan.try_emplace(row, 0, 0);
        for (const auto &[row, span] : rowSpan) {
            ByteWriter w;
            w.u16(unsigned(row - 1));
            w.u16(unsigned(span.first));
            w.u16(unsigned(span.second));
            auto h = heights.find(row);
            const double height = h == heights.end() ? s.defaultRowHeight() : h->second;
            const int twips = height > 0 ? int(std::clamp<long>(std::lround(height * 20), 1, 0x7FFF)) : defTwips;
            w.u16(unsigned(twips));
            w.u16(0);
            w.u16(0);
            w.u16(0x0100 | (height <= 0 ? 0x20 : 0) | (h != heights.end() ? 0x40 : 0));
            w.u16(15);
            r.add(0x0208, w.data);
        }
        for (const auto &[row, col] : cells) r.out.raw(cellRecord(s, col, row, name));
        writeNotes(r, notes, name);

        std::vector<Span> spans;
        for (const Span &sp : s.spans())
            if (sp.col >= 1 && sp.row >= 1 && sp.col + sp.ncols - 1 <= kXlsCols && sp.row + sp.nrows - 1 <= kXlsRows)
                spans.push_back(sp);
        for (std::size_t i = 0; i < spans.size(); i += 1026) {
            ByteWriter w;
            const std::size_t n = std::min<std::size_t>(1026, spans.size() - i);
            w.u16(unsigned(n));
            for (std::size_t k = i; k < i + n; ++k) {
                const Span &sp = spans[k];
                w.u16(unsigned(sp.row - 1));
                w.u16(unsigned(sp.row + sp.nrows - 2));
                w.u16(unsigned(sp.col - 1));
                w.u16(unsigned(sp.col + sp.ncols - 2));
            }
            r.add(0x00E5, w.data);
        }
        const int fc = std::clamp(s.look.colsFrozen, 0, kXlsCols - 1), fr = std::clamp(s.look.rowsFrozen, 0, kXlsRows - 1);
        const bool frozen = fc > 0 || fr > 0;
        {
            ByteWriter w; // WINDOW2
            unsigned flags = 0x10 | 0x20 | 0x80; // zeros shown, default header colour, outline symbols
            if (s.look.gridShowHoriz || s.look.gridShowVert) flags |= 0x02;
            if (s.look.displayRowHeaders || s.look.displayColHeaders) flags |= 0x04;
            if (frozen) flags |= 0x08 | 0x100;
            if (&s == activeSheet_) flags |= 0x200 | 0x400;
            w.u16(flags);
            w.u16(0);
            w.u16(0);
            w.u16(64);
            w.u16(0);
            w.u16(0);
            w.u16(0);
            w.u16(0);
            w.u16(0);
            r.add(0x023E, w.data);
        }
        if (frozen) {
            ByteWriter w;
            w.u16(unsigned(fc));
            w.u16(unsigned(fr));
            w.u16(unsigned(fr));
            w.u16(unsigned(fc));
            w.u8(fc > 0 && fr > 0 ? 0 : fr > 0 ? 2 : 1);
            w.u8(0);
            r.add(0x0041, w.data);
        }
        r.add(0x000A, {});
        return r.out.data;
    }

    static void writePageSetup(Records &r, const PrintSettings &p) {
        {
            ByteWriter w; // WSBOOL: outline symbols below and right, and fit to pages when asked
            w.u16(0x04C1 | (p.scalingMethod == 3 ? 0x0100 : 0));
            r.add(0x0081, w.data);
        }
        for (auto [type, codes] : {std::pair{0x0014, &p.header}, std::pair{0x0015, &p.footer}}) {
            const QString excel = headerFooterToExcel(*codes).left(255);
            ByteWriter w;
            if (!excel.isEmpty()) unicodeString(w, excel, true);
            r.add(quint16(type), w.data);
        }
        const std::pair<int, double> margins[] = {{0x0026, p.marginLeft}, {0x0027, p.marginRight},
                                                  {0x0028, p.marginTop}, {0x0029, p.marginBottom}};
        for (const auto &[type, twips] : margins) {
            ByteWriter w;
            w.f64(twips / 1440.0);
            r.add(quint16(type), w.data);
        }
        ByteWriter w; // SETUP
        w.u16(9); // A4
        w.u16(p.scalingMethod == 2 ? unsigned(std::clamp<long>(std::lround(p.zoomFactor * 100), 10, 400)) : 100);
        w.u16(unsigned(std::uint16_t(std::int16_t(std::clamp(p.firstPageNumber, -32768, 32767)))));
        w.u16(unsigned(std::clamp<long>(std::lround(p.bestFitPagesWide), 0, 32767)));
        w.u16(unsigned(std::clamp<long>(std::lround(p.bestFitPagesTall), 0, 32767)));
        w.u16((p.orientation == 2 ? 0 : 0x02) | (p.orientation == 0 ? 0x40 : 0) | (p.firstPageNumber != 1 ? 0x80 : 0));
        w.u16(600);
        w.u16(600);
        w.f64(0.5);
        w.f64(0.5);
        w.u16(1);
        r.add(0x00A1, w.data);
    }

    QByteArray cellRecord(const Sheet &s, int col, int row, const QString &sheetName) {
        Records r;
        ByteWriter w;
        w.u16(unsigned(row - 1));
        w.u16(unsigned(col - 1));
        w.u16(unsigned(xfFor(s.styleId(col, row))));
        const ContentKind kind = s.kind(col, row);
        const unsigned errorCode = kind == ContentKind::Error ? unsigned(std::max(xlsErrorCode(s.text(col, row)), 0)) : 0;
        const QString formula = s.formula(col, row);
        QByteArray rgce;
        if (!formula.isEmpty()) {
            bool ok = false;
            const QString excel = formulaToExcel(formula, &ok);
            if (ok && xlsFormulaTokens(excel, rgce)) {
                const bool text = kind == ContentKind::Text;
                if (kind == ContentKind::Number) {
                    w.f64(s.number(col, row));
                } else if (kind == ContentKind::Error) {
                    w.u8(2);
                    w.u8(0); w.u8(errorCode); w.u8(0); w.u16(0);
                    w.u16(0xFFFF);
                } else { // a text result comes in a STRING record after; none is an empty text
                    w.u8(text ? 0 : 3);
                    w.u8(0); w.u16(0); w.u16(0);
                    w.u16(0xFFFF);
                }
                w.u16(0x0001); // always recalculated on load
                w.u32(0);
                w.u16(unsigned(rgce.size()));
                w.raw(rgce);
                r.add(0x0006, w.data);
                if (text) {
                    ByteWriter t;
                    unicodeString(t, s.text(col, row).left(kMaxCellText / 4), true);
                    r.add(0x0207, t.data);
                }
                return r.out.data;
            }
            notes_ << QStringLiteral("Planilha \"%1\", %2%3: fórmula gravada só com o valor")
                          .arg(sheetName, columnName(col)).arg(row);
        }
        // a text the cell shows as a value (a number typed in a number or currency cell, a date
        // in a date cell) goes as that value, under the cell's number format
        const bool shownValue = kind == ContentKind::Text && showsFormattedValue(s, col, row);
        if (kind == ContentKind::Number || (shownValue && std::isfinite(s.number(col, row)))) {
            w.f64(s.number(col, row));
            r.add(0x0203, w.data);
        } else if (kind == ContentKind::Error) { // BOOLERR, as an error value
            w.u8(errorCode);
            w.u8(1);
            r.add(0x0205, w.data);
        } else if (kind == ContentKind::Text) {
            QString t = s.text(col, row);
            if (t.size() > kMaxCellText) {
                t.truncate(kMaxCellText);
                notes_ << QStringLiteral("Planilha \"%1\", %2%3: texto cortado em 32767 caracteres")
                              .arg(sheetName, columnName(col)).arg(row);
            }
            w.u32(quint32(sstIndex(t)));
            r.add(0x00FD, w.data);
        } else {
            r.add(0x0201, w.data);
        }
        return r.out.data;
    }

    // The sheet's notes: its drawing (a patriarch group shape and one text box per note, hidden
    // until the cell is pointed at, as Excel shows comments), each box's OBJ and TXO with the
    // text, then the NOTE records.
    void writeNotes(Records &r, std::vector<std::tuple<int, int, QString>> &notes, const QString &sheetName) {
        if (notes.empty()) return;
        if (int(notes.size()) > kMaxNotesPerSheet) {
            notes.resize(kMaxNotesPerSheet);
            notes_ << QStringLiteral("Planilha \"%1\": só as primeiras %2 notas foram gravadas").arg(sheetName).arg(kMaxNotesPerSheet);
        }
        const std::uint32_t n = std::uint32_t(notes.size());
        const int dgid = int(drawings_.size()) + 1;
        const std::uint32_t base = nextSpid_;
        const std::uint32_t clusters = (n + 1 + kShapesPerCluster - 1) / kShapesPerCluster;
        nextSpid_ = base + clusters * kShapesPerCluster;
        drawings_.push_back({dgid, base, n + 1, clusters});

        constexpr std::uint32_t kNoteShape = 16 + 62 + 26 + 8 + 8; // FSP, FOPT, anchor, client data, text box
        constexpr std::uint32_t kGroupShape = 8 + 24 + 16;
        const std::uint32_t groupLength = kGroupShape + (8 + kNoteShape) * n;
        ByteWriter head;
        artHeader(head, 0xF, 0, 0xF002, 16 + 8 + groupLength); // the drawing
        artHeader(head, 0, unsigned(dgid), 0xF008, 8);
        head.u32(n + 1);      // shapes, the group's among them
        head.u32(base + n);   // the last shape id
        artHeader(head, 0xF, 0, 0xF003, groupLength);
        artHeader(head, 0xF, 0, 0xF004, kGroupShape - 8);
        artHeader(head, 1, 0, 0xF009, 16);
        head.zeros(16);
        artHeader(head, 2, 0, 0xF00A, 8);
        head.u32(base);
        head.u32(0x0005); // the group that is the patriarch of the drawing
        for (std::uint32_t i = 0; i < n; ++i) {
            const auto &[row, col, note] = notes[i];
            ByteWriter art = i == 0 ? head : ByteWriter{};
            artHeader(art, 0xF, 0, 0xF004, kNoteShape);
            artHeader(art, 2, 202, 0xF00A, 8); // a text box
            art.u32(base + 1 + i);
            art.u32(0x0A00); // it has an anchor and a shape type
            artHeader(art, 3, 9, 0xF00B, 54);
            const std::pair<unsigned, std::uint32_t> props[] = {
                {0x0080, 0},          // the text id: the text comes in the TXO record
                {0x00BF, 0x00080008}, // the box fits its text
                {0x0158, 0},
                {0x0181, 0x08000050}, // filled with the tooltip colour of the palette
                {0x0183, 0x08000050},
                {0x01BF, 0x00110010},
                {0x0201, 0},          // a black shadow
                {0x023F, 0x00030003},
                {0x03BF, 0x000A0002}, // hidden until the cell is pointed at
            };
            for (const auto &[id, value] : props) {
                art.u16(id);
                art.u32(value);
            }
            // to the right of the cell, two columns wide and four rows tall
            const unsigned c1 = unsigned(std::min(col, kXlsCols - 3)), r1 = unsigned(std::clamp(row - 2, 0, kXlsRows - 5));
            artHeader(art, 0, 0, 0xF010, 18);
            art.u16(0x0003);
            for (unsigned v : {c1, 192u, r1, 30u, c1 + 2, 544u, r1 + 4, 54u}) art.u16(v);
            artHeader(art, 0, 0, 0xF011, 0);
            r.add(0x00EC, art.data);

            ByteWriter obj;
            obj.u16(0x0015); // common object data: a note, its id, locked and printed
            obj.u16(18);
            obj.u16(0x0019);
            obj.u16(i + 1);
            obj.u16(0x4011);
            obj.zeros(12);
            obj.u16(0x000D); // the note's own part
            obj.u16(22);
            obj.zeros(22);
            obj.u32(0); // end
            r.add(0x005D, obj.data);

            ByteWriter box;
            artHeader(box, 0, 0, 0xF00D, 0);
            r.add(0x00EC, box.data);

            QString text = note;
            text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
            text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
            if (text.size() > kMaxCellText) {
                text.truncate(kMaxCellText);
                notes_ << QStringLiteral("Planilha \"%1\", %2%3: nota cortada em 32767 caracteres")
                              .arg(sheetName, columnName(col)).arg(row);
            }
            bool wide = false;
            for (QChar ch : text) wide = wide || ch.unicode() > 0xFF;
            ByteWriter txo;
            txo.u16(0x0212); // left, top, text locked
            txo.u16(0);
            txo.zeros(6);
            txo.u16(unsigned(text.size()));
            txo.u16(16); // two formatting runs
            txo.u16(0);
            txo.u16(0);
            r.add(0x01B6, txo.data);
            // the characters, each CONTINUE starting with its own option byte
            const qsizetype perRecord = wide ? (kMaxRecord - 1) / 2 : kMaxRecord - 1;
            for (qsizetype at = 0; at < text.size(); at += perRecord) {
                ByteWriter c;
                c.u8(wide ? 1 : 0);
                for (QChar ch : QStringView(text).mid(at, perRecord)) {
                    if (wide) c.u16(ch.unicode());
                    else c.u8(ch.unicode());
                }
                r.add(0x003C, c.data);
            }
            ByteWriter runs; // the whole text in the first font, the second run closing it
            runs.u16(0);
            runs.u16(0);
            runs.u32(0);
            runs.u16(unsigned(text.size()));
            runs.u16(0);
            runs.u32(0);
            r.add(0x003C, runs.data);
        }
        for (std::uint32_t i = 0; i < n; ++i) {
            const auto &[row, col, note] = notes[i];
            ByteWriter w;
            w.u16(unsigned(row - 1));
            w.u16(unsigned(col - 1));
            w.u16(0); // hidden until pointed at
            w.u16(i + 1);
            w.u16(0); // no author: the grid keeps none
            w.u8(0);
            w.u8(0);
            r.add(0x001C, w.data);
        }
    }

    // The workbook's drawing group: the shape-id clusters of every sheet's drawing, with the
    // default look of shapes Excel writes.
    void writeDrawingGroup(Records &g) const {
        if (drawings_.empty()) return;
        std::uint32_t clusters = 0, shapes = 0;
        for (const Drawing &d : drawings_) {
            clusters += d.clusters;
            shapes += d.shapes;
        }
        const std::uint32_t dggLength = 16 + 8 * clusters;
        ByteWriter w;
        artHeader(w, 0xF, 0, 0xF000, 8 + dggLength + 8 + 18 + 8 + 16);
        artHeader(w, 0, 0, 0xF006, dggLength);
        const Drawing &last = drawings_.back();
        w.u32(last.firstSpid + last.shapes); // one past the largest shape id in use
        w.u32(clusters + 1);
        w.u32(shapes);
        w.u32(std::uint32_t(drawings_.size()));
        for (const Drawing &d : drawings_)
            for (std::uint32_t c = 0; c < d.clusters; ++c) {
                w.u32(std::uint32_t(d.id));
                w.u32(std::min<std::uint32_t>(kShapesPerCluster, d.shapes - c * kShapesPerCluster));
            }
        artHeader(w, 3, 3, 0xF00B, 18);
        for (const auto &[id, value] : {std::pair{0x00BFu, 0x00080008u}, {0x0181u, 0x08000041u}, {0x01C0u, 0x08000040u}}) {
            w.u16(id);
            w.u32(value);
        }
        artHeader(w, 0, 4, 0xF11E, 16);
        for (std::uint32_t c : {0x0800000Du, 0x0800000Cu, 0x08000017u, 0x100000F7u}) w.u32(c);
        g.addLong(0x00EB, w.data);
    }

    static QString columnName(int col) {
        QString n;
        for (int c = col; c > 0; c = (c - 1) / 26) n.prepend(QChar(u'A' + (c - 1) % 26));
        return n;
    }

public:
    const Sheet *activeSheet_ = nullptr;

private:
    struct Drawing {
        int id;
        std::uint32_t firstSpid, shapes, clusters;
    };
    std::vector<Drawing> drawings_;
    std::uint32_t nextSpid_ = kShapesPerCluster;
    QStringList names_, notes_;
    std::array<Color, 56> palette_ = defaultPalette();
    int nextFree_ = 55;
    std::map<FontKey, int> fontIds_;
    std::map<QString, int> formatIds_;
    std::unordered_map<styles::Id, int> xfIds_;
    std::vector<QByteArray> xfData_;
    std::vector<QString> sst_;
    QHash<QString, int> sstIds_;
    long sstTotal_ = 0;
};

} // namespace

ExcelResult writeXls(const Workbook &book, const QString &path) {
    if (book.sheets.empty()) return ExcelResult::failure(QStringLiteral("A pasta não tem planilhas"));
    Writer w;
    w.activeSheet_ = &book.sheets[std::size_t(std::clamp(book.activeSheet, 1, int(book.sheets.size())) - 1)];
    QByteArray stream;
    ExcelResult r = w.write(book, stream);
    QString reason;
    if (!writeOle2(path, {{QStringLiteral("Workbook"), stream}}, reason)) return ExcelResult::failure(reason);
    return r;
}

} // namespace grid::excel
