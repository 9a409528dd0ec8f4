// XLSX writing through libxlsxwriter. Each distinct grid style becomes one Excel format, made
// once; cells go out with their type's number format, row by row (the writer holds one row at a
// time), spans as merged ranges, notes as comments, and the page setup where Excel has the same
// setting. libxlsxwriter writes the temporary file of the one file-writing path
// (base::FileReplacement), which takes the target's place only when the whole book was written
// and synced. A sheet holding what the writer cannot write (XlsxSheetMend.h) has its part
// streamed through the mend into the package again before that.
#include "grid/excel/Xlsx.h"

#include "base/Errors.h"
#include "base/FileReplacement.h"
#include "grid/DisplayText.h"
#include "grid/SaveReasons.h"
#include "grid/excel/ExcelStyles.h"
#include "grid/excel/FormulaText.h"
#include "grid/excel/NumberFormats.h"
#include "grid/excel/XlsxSheetMend.h"
#include "grid/excel/XlsxStrings.h"
#include "ui/Colors.h"

#include <QFile>
#include <QFileInfo>
#include <xlsxwriter.h>
#include <zip.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <climits>
#include <cstdint>
#include <deque>
#include <optional>
#include <unordered_map>

namespace grid::excel {

namespace {

constexpr int kMaxTextLength = 32767;
constexpr double kExcelDefaultColWidth = 8.43, kExcelDefaultRowHeight = 15;

struct WriteError {
    QString why;
};

bool hasOwnColor(Color c) { return !ui::isSystemColor(long(c)); }

class FormatCache {
public:
    explicit FormatCache(lxw_workbook *wb) : wb_(wb) {}

    lxw_format *get(styles::Id id) {
        auto it = cache_.find(id);
        if (it != cache_.end()) return it->second;
        return cache_[id] = make(styles::get(id));
    }

private:
    lxw_format *make(const Format &f) {
        lxw_format *x = workbook_add_format(wb_);
        if (!x) throw WriteError{QStringLiteral("Sem memória para os formatos")};
        const QByteArray font = f.fontName.toUtf8();
        format_set_font_name(x, font.constData());
        format_set_font_size(x, f.fontSize > 0 ? f.fontSize : 9);
        if (f.fontBold) format_set_bold(x);
        if (f.fontItalic) format_set_italic(x);
        if (f.fontUnderline) format_set_underline(x, LXW_UNDERLINE_SINGLE);
        if (f.fontStrikethru) format_set_font_strikeout(x);
        if (hasOwnColor(f.foreColor)) format_set_font_color(x, lxw_color_t(rgbFromColor(f.foreColor)));
        if (hasOwnColor(f.backColor)) {
            format_set_pattern(x, LXW_PATTERN_SOLID);
            format_set_bg_color(x, lxw_color_t(rgbFromColor(f.backColor)));
        }
        format_set_align(x, f.hAlign == HAlign::Right ? LXW_ALIGN_RIGHT : f.hAlign == HAlign::Center ? LXW_ALIGN_CENTER : LXW_ALIGN_LEFT);
        format_set_align(x, f.vAlign == VAlign::Top ? LXW_ALIGN_VERTICAL_TOP
                            : f.vAlign == VAlign::Bottom ? LXW_ALIGN_VERTICAL_BOTTOM
                                            : LXW_ALIGN_VERTICAL_CENTER);
        if (f.wordWrap || f.editMultiLine) format_set_text_wrap(x);
        switch (int(f.textOrient)) {
        case 1:
        case 5: format_set_rotation(x, 270); break; // stacked
        case 2: format_set_rotation(x, -90); break;
        case 3: format_set_rotation(x, 90); break;
        default: break;
        }
        using SideFn = void (*)(lxw_format *, uint8_t);
        using ColorFn = void (*)(lxw_format *, lxw_color_t);
        static const SideFn sides[] = {format_set_left, format_set_right, format_set_top, format_set_bottom};
        static const ColorFn colors[] = {format_set_left_color, format_set_right_color, format_set_top_color,
                                         format_set_bottom_color};
        for (int i = 0; i < 4; ++i) {
            const BorderLine &b = f.borders[std::size_t(i)];
            const int line = borderStyleToExcel(int(b.style));
            if (line == 0) continue;
            sides[i](x, uint8_t(line));
            if (hasOwnColor(b.color)) colors[i](x, lxw_color_t(rgbFromColor(b.color)));
        }
        const QString code = numberFormatCode(f);
        if (code != QLatin1String("General")) {
            const QByteArray c = code.toUtf8();
            format_set_num_format(x, c.constData());
        }
        return x;
    }

    lxw_workbook *wb_;
    std::unordered_map<styles::Id, lxw_format *> cache_;
};

void check(lxw_error e, const char *what) {
    if (e != LXW_NO_ERROR)
        throw WriteError{QStringLiteral("%1: %2").arg(QString::fromUtf8(what), QString::fromUtf8(lxw_strerror(e)))};
}

// The text as the string written for it (escaped): cut where Excel's length would be passed, the
// escapes counted as the writer counts them.
QByteArray utf8Text(QString t, int col, int row, const QString &sheet, QStringList &notes) {
    QString written = xlsxEscaped(t);
    if (written.size() > kMaxTextLength) {
        while (written.size() > kMaxTextLength) {
            t.truncate(std::min(t.size() - 1, qsizetype(double(t.size()) * kMaxTextLength / double(written.size()))));
            written = xlsxEscaped(t);
        }
        notes << QStringLiteral("O texto da célula %1%2 de \"%3\" foi cortado em %4 caracteres")
                     .arg(columnLetters(col))
                     .arg(row)
                     .arg(sheet)
                     .arg(kMaxTextLength);
    }
    return written.toUtf8();
}

// One stored cell of the sheet, with its type's format; mend is set when the cell needs the
// sheet part mended (an error, the empty text, a number the writer's digits do not keep).
void writeCell(lxw_worksheet *ws, FormatCache &formats, const Sheet &s, int col, int row, QStringList &notes, bool &mend) {
    const styles::Id sid = s.styleId(col, row);
    lxw_format *fmt = formats.get(sid);
    const lxw_row_t r = lxw_row_t(row - 1);
    const lxw_col_t c = lxw_col_t(col - 1);
    const QString formula = s.formula(col, row);
    const ContentKind kind = s.kind(col, row);
    if (!formula.isEmpty()) {
        bool ok = false;
        const QString excel = formulaToExcel(formula, &ok);
        if (ok) {
            const QByteArray f = excel.toUtf8();
            if (kind == ContentKind::Number) {
                const double v = s.number(col, row);
                mend = mend || (std::isfinite(v) && !writerDigitsKeep(v));
                check(worksheet_write_formula_num(ws, r, c, f.constData(), fmt, std::isfinite(v) ? v : 0), "fórmula");
            } else { // a text result (also the empty text), or an error as its token, mended
                mend = mend || kind == ContentKind::Error;
                const QByteArray v = utf8Text(s.text(col, row), col, row, s.name, notes);
                check(worksheet_write_formula_str(ws, r, c, f.constData(), fmt, v.constData()), "fórmula");
            }
            return;
        }
        notes << QStringLiteral("A fórmula da célula %1%2 de \"%3\" não foi entendida; gravado só o valor")
                     .arg(columnLetters(col))
                     .arg(row)
                     .arg(s.name);
    }
    // a text the cell shows as a value (a number typed in a number or currency cell, a date in a
    // date cell) goes as that value, under the cell's number format
    const bool shownValue = kind == ContentKind::Text && showsFormattedValue(s, col, row);
    if (kind == ContentKind::Number || shownValue) {
        const double v = s.number(col, row);
        mend = mend || (std::isfinite(v) && !writerDigitsKeep(v));
        if (std::isfinite(v)) check(worksheet_write_number(ws, r, c, v, fmt), "número");
        else check(worksheet_write_blank(ws, r, c, fmt), "célula");
    } else if (kind == ContentKind::Text || kind == ContentKind::Error) {
        // an error goes as its token and the empty text as a blank, both mended
        const QByteArray v = utf8Text(s.text(col, row), col, row, s.name, notes);
        mend = mend || kind == ContentKind::Error || v.isEmpty();
        if (v.isEmpty()) check(worksheet_write_blank(ws, r, c, fmt), "célula");
        else check(worksheet_write_string(ws, r, c, v.constData(), fmt), "texto");
    } else if (sid != styles::defaultCell()) {
        worksheet_write_blank(ws, r, c, fmt);
    }
}

// The sheet's stored cells (headers left out) row by row, left to right within a row: the
// writer keeps one row at a time and takes the rows in order. Two bytes a cell and four a row.
class CellsByRow {
public:
    explicit CellsByRow(const Sheet &s) {
        std::vector<std::uint32_t> count;
        s.forEachCell([&](int col, int row) {
            if (col < 1 || row < 1) return;
            if (row > kExcelMaxRows || col > kExcelMaxCols)
                throw WriteError{QStringLiteral("célula: %1").arg(QString::fromUtf8(lxw_strerror(LXW_ERROR_WORKSHEET_INDEX_OUT_OF_RANGE)))};
            if (std::size_t(row) >= count.size()) count.resize(std::size_t(row) + 1, 0);
            ++count[std::size_t(row)];
        });
        first_.assign(count.size() + 1, 0);
        for (std::size_t r = 0; r < count.size(); ++r) first_[r + 1] = first_[r] + count[r];
        cols_.resize(first_.back());
        count.assign(first_.begin(), first_.end() - 1); // where each row's next cell goes
        // Column by column, rows ascending: each row's cells come left to right.
        s.forEachCell([&](int col, int row) {
            if (col >= 1 && row >= 1) cols_[count[std::size_t(row)]++] = std::uint16_t(col);
        });
    }
    int lastRow() const { return int(first_.size()) - 2; }
    template <class F> void forEachInRow(int row, F &&f) const {
        if (row > lastRow()) return;
        for (std::uint32_t i = first_[std::size_t(row)]; i < first_[std::size_t(row) + 1]; ++i) f(int(cols_[i]));
    }

private:
    std::vector<std::uint32_t> first_; // where each row's cells begin in cols_, and the end
    std::vector<std::uint16_t> cols_;
};

// The rows, in order (the writer's constant-memory mode holds one row at a time): a row's own
// height first, then its cells, then its notes. A span's cells take the anchor's format as
// blanks (the anchor's content and the cells' own entries are written over them), and the span
// is declared at its last row, when the writer has reached it: a declaration writes blanks over
// its whole range, which the writer keeps for that row only, and the row's entries come after it.
void writeRows(lxw_worksheet *ws, FormatCache &formats, const Sheet &s, QStringList &notes, bool &mend) {
    const int maxRows = s.maxRows();
    const double defRow = s.defaultRowHeight();
    const CellsByRow cells(s);
    std::vector<Span> spans;
    for (const Span &sp : s.spans())
        if (sp.col >= 1 && sp.row >= 1 && sp.ncols * sp.nrows >= 2) spans.push_back(sp);
    std::sort(spans.begin(), spans.end(), [](const Span &a, const Span &b) { return a.row < b.row; });
    std::vector<std::pair<int, int>> noted; // (row, col)
    s.forEachExtra([&](int col, int row, const CellExtra &x) {
        if (col >= 1 && row >= 1 && !x.note.isEmpty()) noted.emplace_back(row, col);
    });
    std::sort(noted.begin(), noted.end());
    auto height = s.rowHeights().lower_bound(1);
    const auto heightsEnd = s.rowHeights().upper_bound(maxRows);
    int last = cells.lastRow();
    if (height != heightsEnd) last = std::max(last, std::prev(heightsEnd)->first);
    for (const Span &sp : spans) last = std::max(last, sp.row + sp.nrows - 1);
    if (!noted.empty()) last = std::max(last, noted.back().first);

    std::vector<Span> open; // the spans over the row
    std::size_t nextSpan = 0, nextNote = 0;
    for (int row = 1; row <= last; ++row) {
        const lxw_row_t r = lxw_row_t(row - 1);
        if (height != heightsEnd && height->first == row) {
            const double h = height->second;
            lxw_row_col_options hidden{};
            hidden.hidden = 1;
            check(worksheet_set_row_opt(ws, r, h <= 0 ? defRow : h, nullptr, h <= 0 ? &hidden : nullptr), "altura de linha");
            ++height;
        }
        std::erase_if(open, [&](const Span &sp) { return sp.row + sp.nrows <= row; });
        while (nextSpan < spans.size() && spans[nextSpan].row == row) open.push_back(spans[nextSpan++]);
        for (const Span &sp : open) {
            lxw_format *fmt = formats.get(s.styleId(sp.col, sp.row));
            for (int c = sp.col; c < sp.col + sp.ncols; ++c) check(worksheet_write_blank(ws, r, lxw_col_t(c - 1), fmt), "células mescladas");
            if (sp.row + sp.nrows - 1 == row)
                check(worksheet_merge_range(ws, lxw_row_t(sp.row - 1), lxw_col_t(sp.col - 1), r, lxw_col_t(sp.col + sp.ncols - 2), "", fmt),
                      "células mescladas");
        }
        cells.forEachInRow(row, [&](int col) { writeCell(ws, formats, s, col, row, notes, mend); });
        for (; nextNote < noted.size() && noted[nextNote].first == row; ++nextNote) {
            const int col = noted[nextNote].second;
            QString t = s.extra(col, row)->note;
            t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
            const QByteArray v = utf8Text(t, col, row, s.name, notes);
            check(worksheet_write_comment(ws, r, lxw_col_t(col - 1), v.constData()), "nota");
        }
    }
}

// The sheet, as a part of the book; true when its part needs mending once written.
bool writeSheet(lxw_workbook *wb, FormatCache &formats, const Sheet &s, const QString &name, QStringList &notes) {
    const QByteArray n = name.toUtf8();
    lxw_worksheet *ws = workbook_add_worksheet(wb, n.constData());
    if (!ws) throw WriteError{QStringLiteral("A planilha \"%1\" não pôde ser criada").arg(name)};
    const int maxCols = s.maxCols();

    // column widths, grouped into runs of equal width, and the rows' default height: before any row
    const double defCol = s.defaultColWidth();
    if (!s.colWidths().empty() || std::fabs(defCol - kExcelDefaultColWidth) > 0.01) {
        int start = 1;
        for (int c = 1; c <= maxCols + 1; ++c) {
            if (c <= maxCols && s.colWidth(c) == s.colWidth(start)) continue;
            const double w = s.colWidth(start);
            lxw_row_col_options hidden{};
            hidden.hidden = w <= 0 ? 1 : 0;
            check(worksheet_set_column_opt(ws, lxw_col_t(start - 1), lxw_col_t(c - 2), w <= 0 ? defCol : w, nullptr,
                                           hidden.hidden ? &hidden : nullptr),
                  "largura de coluna");
            start = c;
        }
    }
    const double defRow = s.defaultRowHeight();
    if (std::fabs(defRow - kExcelDefaultRowHeight) > 0.01) worksheet_set_default_row(ws, defRow, LXW_FALSE);
    bool mend = false;
    writeRows(ws, formats, s, notes, mend);

    const SheetLook &look = s.look;
    if (look.rowsFrozen > 0 || look.colsFrozen > 0)
        worksheet_freeze_panes(ws, lxw_row_t(std::min(look.rowsFrozen, kExcelMaxRows - 1)),
                               lxw_col_t(std::min(look.colsFrozen, kExcelMaxCols - 1)));

    // page setup: the grid prints frozen lines on every page, as Excel's print titles do
    const PrintSettings &p = s.print;
    if (p.orientation == 2) worksheet_set_landscape(ws);
    else if (p.orientation == 1) worksheet_set_portrait(ws);
    constexpr double kTwipsPerInch = 1440;
    worksheet_set_margins(ws, p.marginLeft / kTwipsPerInch, p.marginRight / kTwipsPerInch, p.marginTop / kTwipsPerInch,
                          p.marginBottom / kTwipsPerInch);
    auto headerFooter = [&](const QString &codes, bool header) {
        if (codes.isEmpty()) return;
        const QByteArray h = headerFooterToExcel(codes).toUtf8();
        if (h.isEmpty()) return;
        const lxw_error e = header ? worksheet_set_header(ws, h.constData()) : worksheet_set_footer(ws, h.constData());
        if (e != LXW_NO_ERROR)
            notes << QStringLiteral("O %1 de \"%2\" não cabe numa pasta Excel e não foi gravado")
                         .arg(header ? QStringLiteral("cabeçalho") : QStringLiteral("rodapé"), s.name);
    };
    headerFooter(p.header, true);
    headerFooter(p.footer, false);
    if (look.rowsFrozen > 0) worksheet_repeat_rows(ws, 0, lxw_row_t(std::min(look.rowsFrozen, kExcelMaxRows) - 1));
    if (look.colsFrozen > 0) worksheet_repeat_columns(ws, 0, lxw_col_t(std::min(look.colsFrozen, kExcelMaxCols) - 1));
    if (p.scalingMethod == 2) worksheet_set_print_scale(ws, uint16_t(std::clamp(qRound(p.zoomFactor * 100), 10, 400)));
    else if (p.scalingMethod == 3)
        worksheet_fit_to_pages(ws, uint16_t(std::clamp(qRound(p.bestFitPagesWide), 1, 100)),
                               uint16_t(std::clamp(qRound(p.bestFitPagesTall), 1, 100)));
    return mend;
}

// Why writing the package failed: the zip writers say only that a file operation failed, the
// system's error says why when the disk is full or failed.
QString writeFailure(int systemError, const QString &library) {
    const bool disk = systemError == ENOSPC || systemError == EDQUOT || systemError == EIO;
    return disk ? base::errorDescription(base::errorNumberOfSystemError(systemError)) : library;
}

// A sheet part streamed from the written package, mended, into the package's rewrite: libzip
// pulls it through this source when it closes the package. The part's mended size is told
// first, counted by a pass of its own: with the size unknown libzip would give the entry the
// Zip64 form.
struct MendedPart {
    MendedPart(zip_t *from, zip_uint64_t at, const Sheet &of) : written(from), index(at), sheet(of) { zip_error_init(&error); }
    ~MendedPart() { zip_error_fini(&error); }
    MendedPart(const MendedPart &) = delete;
    MendedPart &operator=(const MendedPart &) = delete;

    zip_t *written;
    zip_uint64_t index;
    const Sheet &sheet;
    zip_error_t error;
    zip_file_t *file = nullptr;
    std::optional<SheetPartMend> mend;
    std::optional<zip_uint64_t> size;
};

bool openMendedPart(MendedPart &p) {
    p.file = zip_fopen_index(p.written, p.index, 0);
    if (!p.file) {
        zip_error_set(&p.error, ZIP_ER_READ, 0);
        return false;
    }
    p.mend.emplace(p.sheet, [file = p.file](char *to, qsizetype n) { return qsizetype(zip_fread(file, to, zip_uint64_t(n))); });
    return true;
}

void closeMendedPart(MendedPart &p) {
    p.mend.reset();
    if (p.file) zip_fclose(p.file);
    p.file = nullptr;
}

zip_int64_t mendedPartSource(void *state, void *data, zip_uint64_t len, zip_source_cmd_t cmd) {
    MendedPart &p = *static_cast<MendedPart *>(state);
    switch (cmd) {
    case ZIP_SOURCE_OPEN: return openMendedPart(p) ? 0 : -1;
    case ZIP_SOURCE_READ: {
        const qsizetype n = p.mend->read(static_cast<char *>(data), qsizetype(std::min<zip_uint64_t>(len, INT_MAX)));
        if (n < 0) zip_error_set(&p.error, ZIP_ER_READ, 0);
        return n;
    }
    case ZIP_SOURCE_CLOSE: closeMendedPart(p); return 0;
    case ZIP_SOURCE_STAT: {
        if (!p.size) {
            MendedPart counted(p.written, p.index, p.sheet);
            if (!openMendedPart(counted)) return zip_error_set(&p.error, ZIP_ER_READ, 0), -1;
            std::vector<char> scratch(64 * 1024);
            zip_uint64_t total = 0;
            qsizetype n = 0;
            while ((n = counted.mend->read(scratch.data(), qsizetype(scratch.size()))) > 0) total += zip_uint64_t(n);
            closeMendedPart(counted);
            if (n < 0) return zip_error_set(&p.error, ZIP_ER_READ, 0), -1;
            p.size = total;
        }
        zip_stat_t *st = ZIP_SOURCE_GET_ARGS(zip_stat_t, data, len, &p.error);
        if (!st) return -1;
        zip_stat_init(st);
        st->size = *p.size;
        st->valid |= ZIP_STAT_SIZE;
        return sizeof(zip_stat_t);
    }
    case ZIP_SOURCE_ERROR: return zip_error_to_data(&p.error, data, len);
    case ZIP_SOURCE_FREE: return 0;
    case ZIP_SOURCE_SUPPORTS:
        return zip_source_make_command_bitmap(ZIP_SOURCE_OPEN, ZIP_SOURCE_READ, ZIP_SOURCE_CLOSE, ZIP_SOURCE_STAT,
                                              ZIP_SOURCE_ERROR, ZIP_SOURCE_FREE, -1);
    default: zip_error_set(&p.error, ZIP_ER_OPNOTSUPP, 0); return -1;
    }
}

// The written package again, with the part of each sheet marked in mend streamed through the
// mend: libzip writes it beside the package and renames it over it. The parts are read from a
// second handle on the written package, which stays open on it meanwhile.
void mendSheetParts(const QString &path, const Workbook &book, const std::vector<char> &mend) {
    if (std::find(mend.begin(), mend.end(), 1) == mend.end()) return;
    const QByteArray name = QFile::encodeName(path);
    int code = 0;
    zip_t *written = zip_open(name.constData(), ZIP_RDONLY, &code);
    if (!written) throw WriteError{QStringLiteral("pacote (%1)").arg(code)};
    zip_t *zip = zip_open(name.constData(), 0, &code);
    if (!zip) {
        zip_discard(written);
        throw WriteError{QStringLiteral("pacote (%1)").arg(code)};
    }
    std::deque<MendedPart> parts; // read by libzip until the package is closed
    auto fail = [&](const QString &why) {
        zip_discard(zip);
        zip_discard(written);
        throw WriteError{why};
    };
    for (std::size_t i = 0; i < mend.size(); ++i) {
        if (!mend[i]) continue;
        // the writer names each sheet's part by its place
        const QByteArray part = QByteArrayLiteral("xl/worksheets/sheet") + QByteArray::number(qulonglong(i + 1)) + ".xml";
        const zip_int64_t from = zip_name_locate(written, part.constData(), 0), to = zip_name_locate(zip, part.constData(), 0);
        if (from < 0 || to < 0) fail(QString::fromLatin1(part));
        parts.emplace_back(written, zip_uint64_t(from), book.sheets[i]);
        zip_source_t *source = zip_source_function(zip, mendedPartSource, &parts.back());
        if (!source) fail(QString::fromLatin1(part));
        if (zip_file_replace(zip, zip_uint64_t(to), source, 0) != 0) {
            zip_source_free(source);
            fail(QString::fromLatin1(part));
        }
        // deflated at the level the writer gives the other parts (libzip's own, the slowest,
        // took three times as long); libzip drops a level given with the method the entry has
        // already, so it goes with the default method, which is deflate
        if (zip_set_file_compression(zip, zip_uint64_t(to), ZIP_CM_DEFAULT, 6) != 0) fail(QString::fromLatin1(part));
    }
    if (zip_close(zip) != 0) fail(writeFailure(zip_error_code_system(zip_get_error(zip)), QString::fromUtf8(zip_strerror(zip))));
    zip_discard(written);
}

} // namespace

ExcelResult writeXlsx(const Workbook &book, const QString &path) {
    for (const Sheet &s : book.sheets)
        if (s.maxRows() > kExcelMaxRows || s.maxCols() > kExcelMaxCols)
            return ExcelResult::failure(
                QStringLiteral("A planilha \"%1\" tem mais linhas ou colunas do que uma pasta Excel comporta (%2 × %3)")
                    .arg(s.name)
                    .arg(kExcelMaxCols)
                    .arg(kExcelMaxRows));
    const QFileInfo target(path);
    if (const QString folder = folderInTheWay(path); !folder.isEmpty()) return ExcelResult::failure(folder);
    std::optional<base::FileReplacement> file;
    try {
        file.emplace(path);
    } catch (const base::RuntimeError &e) {
        return ExcelResult::failure(QStringLiteral("Não foi possível gravar em %1: %2").arg(target.absolutePath(), e.description()));
    }
    ExcelResult result{true, {}, false, {}};
    QStringList names;
    for (const Sheet &s : book.sheets) names << s.name;
    const QStringList valid = validSheetNames(names, &result.notes);

    const QByteArray tempName = QFile::encodeName(file->temporaryPath());
    lxw_workbook_options options{};
    options.constant_memory = LXW_TRUE; // one row in memory at a time: the rows go in order (writeRows)
    lxw_workbook *wb = workbook_new_opt(tempName.constData(), &options);
    std::vector<char> mend(book.sheets.size(), 0);
    if (!wb) return ExcelResult::failure(QStringLiteral("Não foi possível gravar em %1").arg(target.absolutePath()));
    try {
        FormatCache formats(wb);
        for (std::size_t i = 0; i < book.sheets.size(); ++i)
            mend[i] = writeSheet(wb, formats, book.sheets[i], valid[qsizetype(i)], result.notes);
        if (book.activeSheet >= 1 && book.activeSheet <= int(book.sheets.size())) {
            lxw_worksheet *ws = workbook_get_worksheet_by_name(wb, valid[book.activeSheet - 1].toUtf8().constData());
            if (ws) worksheet_activate(ws);
        }
    } catch (const WriteError &e) {
        workbook_close(wb); // frees it; the temporary file goes with `file`
        return ExcelResult::failure(QStringLiteral("Falha ao gravar %1: %2").arg(path, e.why));
    }
    errno = 0;
    const lxw_error e = workbook_close(wb);
    if (e != LXW_NO_ERROR) {
        return ExcelResult::failure(QStringLiteral("Falha ao gravar %1: %2").arg(path, writeFailure(errno, QString::fromUtf8(lxw_strerror(e)))));
    }
    try {
        mendSheetParts(file->temporaryPath(), book, mend);
    } catch (const WriteError &e) {
        return ExcelResult::failure(QStringLiteral("Falha ao gravar %1: %2").arg(path, e.why));
    }
    try {
        file->commit();
    } catch (const base::RuntimeError &e) {
        return ExcelResult::failure(QStringLiteral("Falha ao gravar %1: %2").arg(path, e.description()));
    }
    return result;
}

} // namespace grid::excel
