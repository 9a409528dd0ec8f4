// XLSX reading. orcus parses the workbook and its styles into our factory; the shared strings
// (an empty one orcus gives the text before it) and the worksheets' cells are read here as their
// parts inflate, piece by piece, the cells straight into the grid's sheets (each distinct style
// interned once), so neither a sheet's whole XML nor a copy of its cells is ever held beside the
// grid's own. Sizes, panes, merges, notes, page setup,
// wrap and text orientation come from the parts around the cells, read with QXmlStreamReader;
// a part with a DTD is refused, as no OOXML part has one and it is how entity bombs arrive.
#include "grid/excel/Xlsx.h"

#include "grid/Units.h"
#include "grid/excel/ExcelStyles.h"
#include "grid/excel/FormulaText.h"
#include "grid/excel/MarkupCompatibility.h"
#include "grid/excel/NumberFormats.h"
#include "grid/excel/OfficeCrypto.h"
#include "grid/excel/XlsxStrings.h"
#include "grid/excel/ZipPackage.h"

#include <QColor>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QRegularExpression>
#include <QXmlStreamReader>
#include <orcus/exception.hpp>
#include <orcus/orcus_xlsx.hpp>
#include <orcus/parser_base.hpp>
#include <orcus/zip_archive.hpp>
#include <QHashFunctions>
#include <orcus/spreadsheet/import_interface.hpp>
#include <orcus/spreadsheet/import_interface_view.hpp>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace grid::excel {

namespace ss = orcus::spreadsheet;
namespace iface = orcus::spreadsheet::iface;

namespace {

constexpr std::size_t kMaxCells = 60'000'000; // far past a real workbook, well short of memory trouble

struct Refusal {
    QString why;
};

// ---------------------------------------------------------------- styles

struct FontRec {
    QString name = QStringLiteral("Calibri");
    double size = 11;
    bool bold = false, italic = false, underline = false, strike = false;
    std::optional<Color> color;
};
struct FillRec {
    bool solid = false;
    std::optional<Color> fg;
};
struct BorderRec {
    std::array<BorderLine, 4> sides{}; // left, right, top, bottom
};
struct XfRec {
    std::size_t font = 0, fill = 0, border = 0, numFmt = 0;
    ss::hor_alignment_t hor = ss::hor_alignment_t::unknown;
    ss::ver_alignment_t ver = ss::ver_alignment_t::unknown;
};

Color argb(ss::color_elem_t, ss::color_elem_t r, ss::color_elem_t g, ss::color_elem_t b) { return colorFromRgb(r, g, b); }

int sideIndex(ss::border_direction_t d) {
    switch (d) {
    case ss::border_direction_t::left: return 0;
    case ss::border_direction_t::right: return 1;
    case ss::border_direction_t::top: return 2;
    case ss::border_direction_t::bottom: return 3;
    default: return -1;
    }
}

int excelLine(ss::border_style_t s) {
    using B = ss::border_style_t;
    switch (s) {
    case B::thin: return 1;
    case B::medium: return 2;
    case B::dashed: return 3;
    case B::dotted: return 4;
    case B::thick: return 5;
    case B::double_border: return 6;
    case B::hair: return 7;
    case B::medium_dashed: return 8;
    case B::dash_dot: return 9;
    case B::medium_dash_dot: return 10;
    case B::dash_dot_dot: return 11;
    case B::medium_dash_dot_dot: return 12;
    case B::slant_dash_dot: return 13;
    case B::solid: return 1;
    case B::double_thin: return 6;
    case B::fine_dashed: return 3;
    default: return 0;
    }
}

class Styles : public iface::import_styles {
public:
    std::vector<FontRec> fonts;
    std::vector<FillRec> fills;
    std::vector<BorderRec> borders;
    std::vector<XfRec> xfs;
    std::unordered_map<std::size_t, QString> numFmts; // id -> code

    // font
    void set_font_count(size_t) override {}
    void set_font_bold(bool b) override { font_.bold = b; }
    void set_font_italic(bool b) override { font_.italic = b; }
    void set_font_name(std::string_view s) override { font_.name = QString::fromUtf8(s.data(), qsizetype(s.size())); }
    void set_font_size(double p) override { font_.size = p; }
    void set_font_underline(ss::underline_t e) override { font_.underline = e != ss::underline_t::none; }
    void set_font_underline_width(ss::underline_width_t) override {}
    void set_font_underline_mode(ss::underline_mode_t) override {}
    void set_font_underline_type(ss::underline_type_t) override {}
    void set_font_underline_color(ss::color_elem_t, ss::color_elem_t, ss::color_elem_t, ss::color_elem_t) override {}
    void set_font_color(ss::color_elem_t a, ss::color_elem_t r, ss::color_elem_t g, ss::color_elem_t b) override {
        font_.color = argb(a, r, g, b);
    }
    void set_strikethrough_style(ss::strikethrough_style_t s) override { font_.strike = s != ss::strikethrough_style_t::none; }
    void set_strikethrough_type(ss::strikethrough_type_t t) override {
        if (t != ss::strikethrough_type_t::unknown) font_.strike = t != ss::strikethrough_type_t::none;
    }
    void set_strikethrough_width(ss::strikethrough_width_t) override {}
    void set_strikethrough_text(ss::strikethrough_text_t) override {}
    size_t commit_font() override { return push(fonts, font_); }

    // fill
    void set_fill_count(size_t) override {}
    void set_fill_pattern_type(ss::fill_pattern_t fp) override { fill_.solid = fp == ss::fill_pattern_t::solid; }
    void set_fill_fg_color(ss::color_elem_t a, ss::color_elem_t r, ss::color_elem_t g, ss::color_elem_t b) override {
        fill_.fg = argb(a, r, g, b);
    }
    void set_fill_bg_color(ss::color_elem_t, ss::color_elem_t, ss::color_elem_t, ss::color_elem_t) override {}
    size_t commit_fill() override { return push(fills, fill_); }

    // border
    void set_border_count(size_t) override {}
    void set_border_style(ss::border_direction_t dir, ss::border_style_t style) override {
        const int i = sideIndex(dir);
        if (i >= 0) border_.sides[std::size_t(i)].style = LineStyle(borderStyleFromExcel(excelLine(style)));
    }
    void set_border_color(ss::border_direction_t dir, ss::color_elem_t a, ss::color_elem_t r, ss::color_elem_t g,
                          ss::color_elem_t b) override {
        const int i = sideIndex(dir);
        if (i >= 0) border_.sides[std::size_t(i)].color = argb(a, r, g, b);
    }
    void set_border_width(ss::border_direction_t, double, orcus::length_unit_t) override {}
    size_t commit_border() override { return push(borders, border_); }

    // protection: Excel locks every cell by default, which only matters on a protected sheet;
    // the grid's lock refuses typing everywhere, so it is not taken over
    void set_cell_hidden(bool) override {}
    void set_cell_locked(bool) override {}
    void set_cell_print_content(bool) override {}
    void set_cell_formula_hidden(bool) override {}
    size_t commit_cell_protection() override { return protections_++; }

    // number formats
    void set_number_format_count(size_t) override {}
    void set_number_format_identifier(size_t id) override { numFmtId_ = id; }
    void set_number_format_code(std::string_view s) override { numFmtCode_ = QString::fromUtf8(s.data(), qsizetype(s.size())); }
    size_t commit_number_format() override {
        numFmts[numFmtId_] = numFmtCode_;
        numFmtCode_.clear();
        return numFmtId_;
    }

    // cell formats
    void set_cell_xf_count(size_t) override {}
    void set_cell_style_xf_count(size_t) override {}
    void set_dxf_count(size_t) override {}
    void set_xf_font(size_t i) override { xf_.font = i; }
    void set_xf_fill(size_t i) override { xf_.fill = i; }
    void set_xf_border(size_t i) override { xf_.border = i; }
    void set_xf_protection(size_t) override {}
    void set_xf_number_format(size_t i) override { xf_.numFmt = i; }
    void set_xf_style_xf(size_t) override {}
    void set_xf_apply_alignment(bool) override {}
    void set_xf_horizontal_alignment(ss::hor_alignment_t a) override { xf_.hor = a; }
    void set_xf_vertical_alignment(ss::ver_alignment_t a) override { xf_.ver = a; }
    size_t commit_cell_xf() override { return push(xfs, xf_); }
    size_t commit_cell_style_xf() override { return reset(xf_, styleXfs_++); }
    size_t commit_dxf() override { return reset(xf_, dxfs_++); }

    // named cell styles
    void set_cell_style_count(size_t) override {}
    void set_cell_style_name(std::string_view) override {}
    void set_cell_style_xf(size_t) override {}
    void set_cell_style_builtin(size_t) override {}
    void set_cell_style_parent_name(std::string_view) override {}
    size_t commit_cell_style() override { return cellStyles_++; }

    QString numFmtCode(std::size_t id) const {
        auto it = numFmts.find(id);
        if (it != numFmts.end()) return it->second;
        return builtinNumberFormat(int(id));
    }

private:
    template <class T> static size_t push(std::vector<T> &v, T &cur) {
        if (v.size() >= 1'000'000) throw Refusal{QStringLiteral("Estilos demais")};
        v.push_back(cur);
        cur = T{};
        return v.size() - 1;
    }
    template <class T> static size_t reset(T &cur, size_t id) {
        cur = T{};
        return id;
    }
    FontRec font_;
    FillRec fill_;
    BorderRec border_;
    XfRec xf_;
    std::size_t numFmtId_ = 0, protections_ = 0, styleXfs_ = 0, dxfs_ = 0, cellStyles_ = 0;
    QString numFmtCode_;
};

// ---------------------------------------------------------------- strings

// orcus is handed an empty string table: readSharedStrings reads the strings, as orcus gives an
// item holding the empty text the text of the item before it.
class NoSharedStrings : public iface::import_shared_strings {
public:
    size_t append(std::string_view) override { return 0; }
    size_t add(std::string_view) override { return 0; }
    void set_segment_font(size_t) override {}
    void set_segment_bold(bool) override {}
    void set_segment_italic(bool) override {}
    void set_segment_font_name(std::string_view) override {}
    void set_segment_font_size(double) override {}
    void set_segment_font_color(ss::color_elem_t, ss::color_elem_t, ss::color_elem_t, ss::color_elem_t) override {}
    void append_segment(std::string_view) override {}
    size_t commit_segments() override { return 0; }
};

// ---------------------------------------------------------------- sheets

struct PaneState {
    int rowsFrozen = 0, colsFrozen = 0;
    bool active = false;
};

struct LineSizes {
    std::map<int, double> colWidths, rowHeights; // 0-based, characters / points
    std::vector<std::pair<int, int>> hiddenCols, hiddenRows; // ranges of hidden lines are rare
    std::vector<ss::range_t> merges;
};

// orcus is handed the worksheets without their cells (those are read here as the part
// inflates, straight into the grid's sheet): it names the sheets and gives their order.
class SheetImport : public iface::import_sheet {
public:
    explicit SheetImport(QString name) : name(std::move(name)) {}
    QString name;

    void set_auto(ss::row_t, ss::col_t, std::string_view) override {}
    void set_string(ss::row_t, ss::col_t, ss::string_id_t) override {}
    void set_value(ss::row_t, ss::col_t, double) override {}
    void set_bool(ss::row_t, ss::col_t, bool) override {}
    void set_date_time(ss::row_t, ss::col_t, int, int, int, int, int, double) override {}
    void set_format(ss::row_t, ss::col_t, size_t) override {}
    void set_format(ss::row_t, ss::col_t, ss::row_t, ss::col_t, size_t) override {}
    void fill_down_cells(ss::row_t, ss::col_t, ss::row_t) override {}
    ss::range_size_t get_sheet_size() const override { return {kExcelMaxRows, kExcelMaxCols}; }
};


class GlobalSettings : public iface::import_global_settings {
public:
    // orcus does not report a workbook counted from 1904: readExtras reads its workbookPr
    void set_origin_date(int, int, int) override {}
    void set_default_formula_grammar(ss::formula_grammar_t g) override { grammar_ = g; }
    ss::formula_grammar_t get_default_formula_grammar() const override { return grammar_; }
    void set_character_set(orcus::character_set_t) override {}

private:
    ss::formula_grammar_t grammar_ = ss::formula_grammar_t::xlsx;
};

// A1 addresses and ranges (with or without "$" and a sheet part), as orcus asks to have the
// dimension, merge and shared-formula ranges resolved.
class Resolver : public iface::import_reference_resolver {
public:
    ss::src_address_t resolve_address(std::string_view text) override {
        std::string_view t = text;
        if (const auto bang = t.rfind('!'); bang != std::string_view::npos) t = t.substr(bang + 1);
        std::size_t i = 0;
        if (i < t.size() && t[i] == '$') ++i;
        long col = 0;
        const std::size_t letters = i;
        while (i < t.size() && std::isalpha(static_cast<unsigned char>(t[i])) && col <= kExcelMaxCols)
            col = col * 26 + (std::toupper(static_cast<unsigned char>(t[i++])) - 'A' + 1);
        if (i == letters) throw orcus::invalid_arg_error("not an address");
        if (i < t.size() && t[i] == '$') ++i;
        long row = 0;
        const std::size_t digits = i;
        while (i < t.size() && std::isdigit(static_cast<unsigned char>(t[i])) && row <= kExcelMaxRows) row = row * 10 + (t[i++] - '0');
        if (i == digits || i != t.size() || col < 1 || row < 1 || col > kExcelMaxCols || row > kExcelMaxRows)
            throw orcus::invalid_arg_error("not an address");
        return {0, ss::row_t(row - 1), ss::col_t(col - 1)};
    }
    ss::src_range_t resolve_range(std::string_view text) override {
        const auto colon = text.find(':');
        if (colon == std::string_view::npos) {
            const ss::src_address_t a = resolve_address(text);
            return {a, a};
        }
        return {resolve_address(text.substr(0, colon)), resolve_address(text.substr(colon + 1))};
    }
};

class Factory : public iface::import_factory {
public:
    std::vector<std::unique_ptr<SheetImport>> sheets;
    Styles styles;
    NoSharedStrings strings;
    GlobalSettings settings;

    iface::import_global_settings *get_global_settings() override { return &settings; }
    iface::import_shared_strings *get_shared_strings() override { return &strings; }
    iface::import_styles *get_styles() override { return &styles; }
    iface::import_reference_resolver *get_reference_resolver(ss::formula_ref_context_t) override { return &resolver_; }
    iface::import_sheet *append_sheet(ss::sheet_t, std::string_view name) override {
        if (sheets.size() >= 10000) throw Refusal{QStringLiteral("Planilhas demais")};
        sheets.push_back(std::make_unique<SheetImport>(QString::fromUtf8(name.data(), qsizetype(name.size()))));
        return sheets.back().get();
    }
    iface::import_sheet *get_sheet(std::string_view name) override {
        const QString n = QString::fromUtf8(name.data(), qsizetype(name.size()));
        for (auto &s : sheets)
            if (s->name == n) return s.get();
        return nullptr;
    }
    iface::import_sheet *get_sheet(ss::sheet_t index) override {
        return index >= 0 && std::size_t(index) < sheets.size() ? sheets[std::size_t(index)].get() : nullptr;
    }
    void finalize() override {}

private:
    Resolver resolver_;
};

// ---------------------------------------------------------------- parts orcus leaves out

struct XfExtra {
    bool wrap = false;
    int rotation = 0;
};

struct SheetExtras {
    QString part; // the worksheet's part in the package
    std::vector<std::tuple<int, int, QString>> notes; // col, row (1-based), text
    std::optional<double> marginLeft, marginRight, marginTop, marginBottom; // inches
    int orientation = 0;
    std::optional<int> scale, fitWidth, fitHeight;
    bool fitToPage = false;
    QString header, footer;
    std::optional<double> defaultRowHeight, defaultColWidth;
};

// A part read with the reader set up for it; a DTD anywhere refuses the whole file.
class PartReader {
public:
    explicit PartReader(const QByteArray &xml) : r_(withoutAlternateContent(xml)) { r_.setNamespaceProcessing(false); }
    bool next() {
        while (!r_.atEnd()) {
            const auto t = r_.readNext();
            if (t == QXmlStreamReader::DTD || t == QXmlStreamReader::EntityReference)
                throw Refusal{QStringLiteral("Uma parte do pacote traz uma DTD")};
            if (t == QXmlStreamReader::StartElement) return true;
        }
        return false;
    }
    QStringView name() const { return local(r_.qualifiedName()); }
    QString attr(const char *n) const {
        for (const auto &a : r_.attributes())
            if (local(a.qualifiedName()) == QLatin1String(n)) return a.value().toString();
        return {};
    }
    QString text() {
        QString out;
        while (!r_.atEnd()) {
            const auto t = r_.readNext();
            if (t == QXmlStreamReader::DTD || t == QXmlStreamReader::EntityReference)
                throw Refusal{QStringLiteral("Uma parte do pacote traz uma DTD")};
            if (t == QXmlStreamReader::Characters) out += r_.text();
            else if (t == QXmlStreamReader::EndElement) break;
            else if (t == QXmlStreamReader::StartElement) out += text();
        }
        return out;
    }
    QXmlStreamReader &raw() { return r_; }

private:
    static QStringView local(QStringView q) {
        const qsizetype colon = q.indexOf(QLatin1Char(':'));
        return colon < 0 ? q : q.mid(colon + 1);
    }
    QXmlStreamReader r_;
};

// The package's parts, checked once; small ones are kept inflated, large ones (big sheets, a
// large string table) are inflated again when asked for, so they are never held for nothing.
// Names are looked up case-insensitively, as OOXML part names are.
class Parts {
public:
    static constexpr qsizetype kKeep = 4 << 20;
    explicit Parts(ZipPackage &zip) : zip_(zip) {}
    void add(const QString &name, QByteArray data, bool whole) {
        order_.push_back(name);
        if (whole) data_.emplace(name.toLower(), std::move(data));
    }
    bool read(const QString &name, QByteArray &out) const {
        auto it = data_.find(name.toLower());
        if (it != data_.end()) {
            out = it->second; // shared, not copied
            return true;
        }
        return zip_.read(name, out);
    }
    const std::vector<QString> &names() const { return order_; }

private:
    ZipPackage &zip_;
    std::vector<QString> order_;
    std::unordered_map<QString, QByteArray> data_;
};

QString resolveTarget(const QString &base, const QString &target) {
    if (target.startsWith(QLatin1Char('/'))) return QDir::cleanPath(target.mid(1));
    const QString folder = base.left(base.lastIndexOf(QLatin1Char('/')) + 1);
    return QDir::cleanPath(folder + target);
}

QString relsOf(const QString &part) {
    const qsizetype slash = part.lastIndexOf(QLatin1Char('/'));
    return part.left(slash + 1) + QStringLiteral("_rels/") + part.mid(slash + 1) + QStringLiteral(".rels");
}

// Id -> (type, resolved target) of a part's relationships.
std::map<QString, std::pair<QString, QString>> relationships(const Parts &zip, const QString &part) {
    std::map<QString, std::pair<QString, QString>> out;
    QByteArray xml;
    if (!zip.read(relsOf(part), xml)) return out;
    PartReader r(xml);
    while (r.next())
        if (r.name() == QLatin1String("Relationship") && r.attr("TargetMode") != QLatin1String("External"))
            out[r.attr("Id")] = {r.attr("Type"), resolveTarget(part, r.attr("Target"))};
    return out;
}

std::pair<int, int> cellAddress(const QString &ref) {
    int col = 0, i = 0;
    while (i < ref.size() && ref[i].isLetter()) col = col * 26 + (ref[i++].toUpper().unicode() - 'A' + 1);
    const int row = ref.mid(i).toInt();
    return {col, row};
}

std::optional<double> number(const QString &s) {
    bool ok = false;
    const double v = s.toDouble(&ok);
    return ok ? std::optional<double>(v) : std::nullopt;
}

// The XML entities a part may hold in text, and character references.
std::string unescapeXml(std::string_view in) {
    std::string out;
    out.reserve(in.size());
    for (std::size_t i = 0; i < in.size(); ++i) {
        if (in[i] != '&') {
            out += in[i];
            continue;
        }
        const std::size_t semi = in.find(';', i);
        if (semi == std::string_view::npos || semi - i > 10) {
            out += in[i];
            continue;
        }
        const std::string_view e = in.substr(i + 1, semi - i - 1);
        if (e == "amp") out += '&';
        else if (e == "lt") out += '<';
        else if (e == "gt") out += '>';
        else if (e == "quot") out += '"';
        else if (e == "apos") out += '\'';
        else if (!e.empty() && e[0] == '#') {
            const bool hex = e.size() > 1 && (e[1] == 'x' || e[1] == 'X');
            const unsigned long cp = std::strtoul(std::string(e.substr(hex ? 2 : 1)).c_str(), nullptr, hex ? 16 : 10);
            const char32_t c = char32_t(cp);
            out += QString::fromUcs4(&c, 1).toStdString();
        } else {
            out.append(in.substr(i, semi - i + 1));
        }
        i = semi;
    }
    return out;
}

void readComments(const Parts &zip, const QString &part, SheetExtras &x) {
    QByteArray xml;
    if (!zip.read(part, xml)) return;
    PartReader r(xml);
    while (r.next()) {
        if (r.name() != QLatin1String("comment")) continue;
        const auto [col, row] = cellAddress(r.attr("ref"));
        // the note's text: every run of its <text>, line breaks as the grid keeps them
        QString text;
        int depth = 1;
        while (depth > 0 && !r.raw().atEnd()) {
            const auto t = r.raw().readNext();
            if (t == QXmlStreamReader::DTD || t == QXmlStreamReader::EntityReference)
                throw Refusal{QStringLiteral("Uma parte do pacote traz uma DTD")};
            if (t == QXmlStreamReader::StartElement) {
                ++depth;
                const QStringView n = r.name();
                if (n == QLatin1String("t")) {
                    text += xlsxUnescaped(r.raw().readElementText(QXmlStreamReader::IncludeChildElements));
                    --depth;
                } else if (n == QLatin1String("rPh")) {
                    r.raw().skipCurrentElement(); // phonetic runs are not text
                    --depth;
                }
            } else if (t == QXmlStreamReader::EndElement) {
                --depth;
            }
        }
        if (col >= 1 && row >= 1 && col <= kExcelMaxCols && row <= kExcelMaxRows) {
            text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
            text.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
            x.notes.emplace_back(col, row, text);
        }
    }
}

struct Extras {
    std::vector<SheetExtras> sheets;
    std::vector<XfExtra> xfs;
    // colours given by the theme, by font and by fill (in file order), which orcus leaves out
    std::vector<std::optional<Color>> fontColors, fillColors;
    std::vector<bool> fontUnderlines; // <u/> without a value, which orcus misses
    QString sharedStrings;            // the shared-string table's part, read by readSharedStrings
    bool date1904 = false;            // dates counted from 1904-01-01 (Excel for the Mac's), not 1899-12-30
};

// The theme's colours in the order Excel numbers them (light 1, dark 1, light 2, dark 2, the
// accents, the links); the scheme lists each pair dark first.
std::vector<Color> themeColors(const Parts &zip, const QString &part) {
    std::vector<Color> out;
    QByteArray xml;
    if (!zip.read(part, xml)) return out;
    PartReader r(xml);
    bool inScheme = false;
    while (r.next()) {
        const QStringView n = r.name();
        if (n == QLatin1String("clrScheme")) inScheme = true;
        else if (inScheme && (n == QLatin1String("srgbClr") || n == QLatin1String("sysClr"))) {
            const QString hex = n == QLatin1String("srgbClr") ? r.attr("val") : r.attr("lastClr");
            const uint v = hex.toUInt(nullptr, 16);
            out.push_back(colorFromRgb(int(v >> 16), int(v >> 8), int(v)));
            if (out.size() == 12) break;
        }
    }
    if (out.size() >= 4) {
        std::swap(out[0], out[1]);
        std::swap(out[2], out[3]);
    }
    return out;
}

// A colour element (<color>, <fgColor>) that names a theme colour, with its tint applied.
std::optional<Color> themeColor(PartReader &r, const std::vector<Color> &theme) {
    bool ok = false;
    const int index = r.attr("theme").toInt(&ok);
    if (!ok || index < 0 || index >= int(theme.size())) return std::nullopt;
    const Color c = theme[std::size_t(index)];
    const double tint = r.attr("tint").toDouble();
    if (tint == 0) return c;
    QColor q(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF));
    float h, sat, l;
    q.getHslF(&h, &sat, &l);
    l = float(tint < 0 ? l * (1 + tint) : l * (1 - tint) + tint);
    q.setHslF(h, sat, std::clamp(l, 0.0f, 1.0f));
    return colorFromRgb(q.red(), q.green(), q.blue());
}

// The workbook part, as the package's root relationship names it (whatever its name).
QString workbookPart(const Parts &zip) {
    QString workbook = QStringLiteral("xl/workbook.xml");
    for (const auto &[id, rel] : relationships(zip, QString()))
        if (rel.first.endsWith(QLatin1String("/officeDocument"))) workbook = rel.second;
    return workbook;
}

Extras readExtras(const Parts &zip) {
    Extras out;
    const QString workbook = workbookPart(zip);
    const auto wbRels = relationships(zip, workbook);
    QByteArray xml;
    if (zip.read(workbook, xml)) {
        PartReader r(xml);
        while (r.next()) {
            if (r.name() == QLatin1String("workbookPr")) {
                const QString d = r.attr("date1904");
                out.date1904 = d == QLatin1String("1") || d == QLatin1String("true");
            }
            if (r.name() != QLatin1String("sheet")) continue;
            SheetExtras x;
            auto it = wbRels.find(r.attr("id"));
            if (it != wbRels.end()) {
                const QString part = it->second.second;
                // a worksheet, or an Excel 4.0 macro sheet (of an .xlsm), which holds its cells as
                // one does; not a chart sheet
                const QString &type = it->second.first;
                if (type.endsWith(QLatin1String("/worksheet")) || type.endsWith(QLatin1String("/xlMacrosheet")) ||
                    type.endsWith(QLatin1String("/xlIntlMacrosheet")))
                    x.part = part;
                for (const auto &[id, rel] : relationships(zip, part))
                    if (rel.first.endsWith(QLatin1String("/comments"))) readComments(zip, rel.second, x);
            }
            out.sheets.push_back(std::move(x));
        }
    }
    std::vector<Color> theme;
    for (const auto &[id, rel] : wbRels) {
        if (rel.first.endsWith(QLatin1String("/theme"))) theme = themeColors(zip, rel.second);
        if (rel.first.endsWith(QLatin1String("/sharedStrings"))) out.sharedStrings = rel.second;
    }
    for (const auto &[id, rel] : wbRels) {
        if (!rel.first.endsWith(QLatin1String("/styles")) || !zip.read(rel.second, xml)) continue;
        PartReader r(xml);
        enum { None, Fonts, Fills, CellXfs } in = None;
        bool inCellXfs = false;
        while (r.next()) {
            const QStringView n = r.name();
            if (n == QLatin1String("fonts")) in = Fonts;
            else if (n == QLatin1String("fills")) in = Fills;
            else if (n == QLatin1String("borders") || n == QLatin1String("numFmts")) in = None;
            else if (in == Fonts && n == QLatin1String("font")) {
                out.fontColors.push_back(std::nullopt);
                out.fontUnderlines.push_back(false);
            } else if (in == Fonts && n == QLatin1String("u") && !out.fontUnderlines.empty())
                out.fontUnderlines.back() = r.attr("val") != QLatin1String("none");
            else if (in == Fonts && n == QLatin1String("color") && !out.fontColors.empty()) out.fontColors.back() = themeColor(r, theme);
            else if (in == Fills && n == QLatin1String("fill")) out.fillColors.push_back(std::nullopt);
            else if (in == Fills && n == QLatin1String("fgColor") && !out.fillColors.empty()) out.fillColors.back() = themeColor(r, theme);
            if (n == QLatin1String("cellXfs")) inCellXfs = true, in = CellXfs;
            else if (n == QLatin1String("cellStyleXfs") || n == QLatin1String("dxfs") || n == QLatin1String("cellStyles"))
                inCellXfs = false, in = None;
            else if (inCellXfs && n == QLatin1String("xf")) out.xfs.push_back({});
            else if (inCellXfs && n == QLatin1String("alignment") && !out.xfs.empty()) {
                const QString w = r.attr("wrapText");
                out.xfs.back().wrap = w == QLatin1String("1") || w == QLatin1String("true");
                out.xfs.back().rotation = r.attr("textRotation").toInt();
            }
        }
    }
    return out;
}

// ---------------------------------------------------------------- building the grid's sheets

class StyleBuilder {
public:
    StyleBuilder(const Styles &s, const Extras &e) : s_(s), x_(e.xfs), e_(e) {}

    // The grid style of an xf; a number in a cell of general alignment stands right, as in Excel.
    styles::Id id(std::uint32_t xf, bool number) {
        // every format the file does not have shares one slot: a cell's number cannot size the cache
        xf = std::uint32_t(std::min<std::size_t>(xf, std::max(s_.xfs.size(), x_.size())));
        const std::size_t slot = std::size_t(xf) * 2 + (number ? 1 : 0);
        if (slot < cache_.size() && cache_[slot]) return *cache_[slot];
        if (slot >= cache_.size()) cache_.resize(slot + 2);
        Format f;
        if (xf < s_.xfs.size()) {
            const XfRec &x = s_.xfs[xf];
            if (x.font < s_.fonts.size()) {
                const FontRec &fo = s_.fonts[x.font];
                f.fontName = fo.name;
                f.fontSize = fo.size > 0 && fo.size < 410 ? fo.size : 11;
                f.fontBold = fo.bold;
                f.fontItalic = fo.italic;
                f.fontUnderline = fo.underline || (x.font < e_.fontUnderlines.size() && e_.fontUnderlines[x.font]);
                f.fontStrikethru = fo.strike;
                if (fo.color) f.foreColor = *fo.color;
                else if (x.font < e_.fontColors.size() && e_.fontColors[x.font]) f.foreColor = *e_.fontColors[x.font];
            }
            if (x.fill < s_.fills.size() && s_.fills[x.fill].solid) {
                if (s_.fills[x.fill].fg) f.backColor = *s_.fills[x.fill].fg;
                else if (x.fill < e_.fillColors.size() && e_.fillColors[x.fill]) f.backColor = *e_.fillColors[x.fill];
            }
            if (x.border < s_.borders.size()) f.borders = s_.borders[x.border].sides;
            applyNumberFormat(s_.numFmtCode(x.numFmt), f);
            using H = ss::hor_alignment_t;
            using V = ss::ver_alignment_t;
            f.hAlign = HAlign(x.hor == H::right ? 1 : (x.hor == H::center || x.hor == H::distributed) ? 2
                              : x.hor == H::unknown && number                                       ? 1
                                                                                                    : 0);
            f.vAlign = VAlign(x.ver == V::top ? 0 : (x.ver == V::middle || x.ver == V::distributed || x.ver == V::justified) ? 2 : 1);
            if (xf < x_.size()) {
                f.wordWrap = x_[xf].wrap;
                const int rot = x_[xf].rotation;
                f.textOrient = TextOrient(rot == 255 ? 1 : (rot > 0 && rot <= 90) ? 3 : (rot > 90 && rot <= 180) ? 2 : 0);
            }
        } else if (number) {
            f.hAlign = HAlign::Right;
        }
        const styles::Id id = styles::intern(f);
        cache_[slot] = id;
        return id;
    }
    bool isDate(std::uint32_t xf) {
        return styles::get(id(xf, true)).cellType == CellTypeDate;
    }

private:
    const Styles &s_;
    const std::vector<XfExtra> &x_;
    const Extras &e_;
    std::vector<std::optional<styles::Id>> cache_;
};

// A width as the file stores it includes the cell's padding of 5 pixels over a digit width of 7
// (Excel's standard font); the grid's width, like the one Excel shows, is the characters alone.
double charactersOfWidth(double stored) {
    const double chars = (std::clamp(stored, 0.0, 255.0) * kPixelsPerChar - kCellMarginPixels) / kPixelsPerChar;
    return std::max(0.0, std::round(chars * 100) / 100);
}

// A part's XML taken as it inflates, in pieces: what has been dealt with is dropped, so a large
// worksheet is never held whole. Indexes are into buf(), and stay valid until drop().
class XmlStream {
public:
    XmlStream(ZipPackage::Stream &in, QString part) : in_(in), part_(std::move(part)) {}
    const std::string &buf() const { return buf_; }
    std::string_view view(std::size_t from, std::size_t to) const { return std::string_view(buf_).substr(from, to - from); }
    // Where what next stands at or after from, reading on as needed; npos when the part ends first.
    std::size_t find(std::string_view what, std::size_t from) {
        for (;;) {
            const std::size_t at = buf_.find(what, from);
            if (at != std::string::npos) return at;
            if (buf_.size() >= what.size()) from = std::max(from, buf_.size() - what.size() + 1);
            if (!more()) return std::string::npos;
        }
    }
    std::size_t find(char c, std::size_t from) { return find(std::string_view(&c, 1), from); }
    // The next tag at or after from, comments passed over: where its '<' and '>' stand; the
    // first is npos when the part ends before, the second when the tag or a comment is left open.
    std::pair<std::size_t, std::size_t> nextTag(std::size_t from) {
        for (;;) {
            const std::size_t lt = find('<', from);
            if (lt == std::string::npos) return {lt, lt};
            if (buf_.compare(lt, 4, "<!--") != 0) return {lt, find('>', lt)};
            const std::size_t end = find(std::string_view("-->"), lt + 4);
            if (end == std::string::npos) return {lt, end};
            from = end + 3;
        }
    }
    // Drops what stands before at once that is a megabyte or more; returns at's new index.
    std::size_t drop(std::size_t at) {
        if (at < kKeep) return at;
        buf_.erase(0, at);
        return 0;
    }
    // Reads the rest of the part.
    void readAll() {
        while (more()) {
        }
    }

private:
    static constexpr std::size_t kChunk = 256 * 1024, kKeep = 1 << 20;
    bool more() {
        if (end_) return false;
        const std::size_t old = buf_.size();
        buf_.resize(old + kChunk);
        const qsizetype n = in_.read(buf_.data() + old, qsizetype(kChunk));
        buf_.resize(old + std::size_t(std::max<qsizetype>(n, 0)));
        if (n < 0) throw Refusal{QStringLiteral("A parte \"%1\" do pacote está danificada").arg(part_)};
        if (n == 0) end_ = true;
        return n > 0;
    }
    ZipPackage::Stream &in_;
    QString part_;
    std::string buf_;
    bool end_ = false;
};

// The value of an attribute inside one start tag (any white space before its name).
std::string_view tagAttr(std::string_view tag, std::string_view name) {
    for (std::size_t p = tag.find(name); p != std::string_view::npos; p = tag.find(name, p + 1)) {
        if (p == 0 || !std::isspace(static_cast<unsigned char>(tag[p - 1]))) continue;
        std::size_t q = p + name.size();
        while (q < tag.size() && std::isspace(static_cast<unsigned char>(tag[q]))) ++q;
        if (q >= tag.size() || tag[q] != '=') continue;
        ++q;
        while (q < tag.size() && std::isspace(static_cast<unsigned char>(tag[q]))) ++q;
        if (q >= tag.size() || (tag[q] != '"' && tag[q] != '\'')) continue;
        const char quote = tag[q];
        const std::size_t end = tag.find(quote, q + 1);
        if (end == std::string_view::npos) return {};
        return tag.substr(q + 1, end - q - 1);
    }
    return {};
}

// The local name of the element whose tag starts at tag[0] == '<' (after "</" for an end tag).
std::string_view localName(std::string_view tag) {
    std::size_t i = tag.size() > 1 && tag[1] == '/' ? 2 : 1, j = i;
    while (j < tag.size() && !std::isspace(static_cast<unsigned char>(tag[j])) && tag[j] != '>' && tag[j] != '/') ++j;
    std::string_view n = tag.substr(i, j - i);
    if (const std::size_t colon = n.find(':'); colon != std::string_view::npos) n = n.substr(colon + 1);
    return n;
}

// Raw character data with its line ends made one LF each (a CR written as "&#13;" stays).
std::string oneLineFeed(std::string_view raw) {
    if (raw.find('\r') == std::string_view::npos) return std::string(raw);
    std::string lines;
    lines.reserve(raw.size());
    for (std::size_t i = 0; i < raw.size(); ++i) {
        if (raw[i] != '\r') lines += raw[i];
        else if (i + 1 == raw.size() || raw[i + 1] != '\n') lines += '\n';
    }
    return lines;
}

// The text an XML parser gives for raw character data: its line ends made one LF each, its
// entities and character references read, and a CDATA section's characters as they stand.
std::string textOf(std::string_view raw) {
    std::string out;
    for (;;) {
        const std::size_t open = raw.find("<![CDATA[");
        const std::string lines = oneLineFeed(raw.substr(0, open));
        out += lines.find('&') == std::string::npos ? lines : unescapeXml(lines);
        if (open == std::string_view::npos) return out;
        const std::size_t close = raw.find("]]>", open + 9);
        out += oneLineFeed(raw.substr(open + 9, close == std::string_view::npos ? close : close - open - 9));
        if (close == std::string_view::npos) return out;
        raw.remove_prefix(close + 3);
    }
}

// Where the next tag at or after from starts, CDATA sections (which may hold '<') passed over;
// npos when there is none.
std::size_t nextTagStart(std::string_view body, std::size_t from) {
    for (std::size_t p = body.find('<', from);; p = body.find('<', p)) {
        if (p == std::string_view::npos || body.compare(p, 9, "<![CDATA[") != 0) return p;
        const std::size_t end = body.find("]]>", p + 9);
        if (end == std::string_view::npos) return end;
        p = end + 3;
    }
}

// The character data of the element whose start tag ends at body[gt].
std::string_view contentAfter(std::string_view body, std::size_t gt) {
    const std::size_t end = nextTagStart(body, gt + 1);
    return body.substr(gt + 1, end == std::string_view::npos ? end : end - gt - 1);
}

// A string's text (a shared string's, an inline string's, a formula's text result), its
// "_xHHHH_" escapes read.
std::string stringOf(std::string_view raw) {
    std::string t = textOf(raw);
    if (t.find("_x") == std::string::npos) return t;
    return xlsxUnescaped(QString::fromStdString(t)).toStdString();
}

[[noreturn]] void damagedCells() { throw Refusal{QStringLiteral("A tabela de células de uma planilha está danificada")}; }

// The text of a rich string (a cell's <is>, an item of the shared strings) from body[from]:
// every <t> but those of its phonetic runs, appended to out, up to the end tag of element (or
// the body's end); returns where that end tag starts, npos when the body ends first.
std::size_t richText(std::string_view body, std::size_t from, std::string_view element, std::string &out) {
    int phonetic = 0;
    std::size_t q = nextTagStart(body, from);
    for (; q != std::string_view::npos; q = nextTagStart(body, q + 1)) {
        const std::size_t e = body.find('>', q);
        if (e == std::string_view::npos) damagedCells();
        const std::string_view u = body.substr(q, e - q + 1);
        const std::string_view un = localName(u);
        if (u[1] == '/') {
            if (un == element) break;
            if (un == "rPh") --phonetic;
            continue;
        }
        if (un == "rPh" && body[e - 1] != '/') ++phonetic;
        else if (un == "t" && body[e - 1] != '/' && phonetic == 0) out += stringOf(contentAfter(body, e));
    }
    return q;
}

// The shared-string table, item by item as its part inflates: an item without text (<si/>, an
// empty <t>, <t/>, runs all empty) is the empty text, and keeps its place.
std::vector<std::string> readSharedStrings(ZipPackage &zip, const QString &part) {
    std::vector<std::string> out;
    const std::unique_ptr<ZipPackage::Stream> in = part.isEmpty() ? nullptr : zip.stream(part);
    if (!in) return out;
    XmlStream xs(*in, part);
    const auto damaged = [] { throw Refusal{QStringLiteral("A tabela de textos compartilhados está danificada")}; };
    std::string closeItem = "</si>";
    for (std::size_t p = 0;;) {
        const auto [lt, gt] = xs.nextTag(xs.drop(p));
        if (lt == std::string::npos) return out;
        if (gt == std::string::npos) damaged();
        const std::string_view tag = xs.view(lt, gt + 1);
        p = gt + 1;
        if (tag[1] == '/' || tag[1] == '?' || tag[1] == '!') continue;
        const std::string_view name = localName(tag);
        if (name == "sst") { // the root's prefix is its items' prefix
            const std::size_t colon = tag.find(':'), end = tag.find_first_of(" \t\r\n/>");
            if (colon < end) closeItem = "</" + std::string(tag.substr(1, colon)) + "si>";
        } else if (name == "si") {
            if (out.size() >= kMaxCells) throw Refusal{QStringLiteral("Textos demais")};
            out.emplace_back();
            if (tag[tag.size() - 2] == '/') continue;
            const std::size_t end = xs.find(closeItem, gt + 1);
            if (end == std::string::npos) damaged();
            richText(xs.view(gt + 1, end), 0, {}, out.back());
            p = end + closeItem.size();
        }
    }
}

// A1 address (0-based); false when it is none.
bool parseAddress(std::string_view r, int &col, int &row) {
    std::size_t i = 0;
    long c = 0, n = 0;
    while (i < r.size() && std::isalpha(static_cast<unsigned char>(r[i])) && c <= kExcelMaxCols)
        c = c * 26 + (std::toupper(static_cast<unsigned char>(r[i++])) - 'A' + 1);
    const std::size_t digits = i;
    while (i < r.size() && std::isdigit(static_cast<unsigned char>(r[i])) && n <= kExcelMaxRows) n = n * 10 + (r[i++] - '0');
    if (c < 1 || i == digits || i != r.size() || n < 1) return false;
    col = int(c - 1);
    row = int(n - 1);
    return true;
}

long parseLong(std::string_view s, long fallback) {
    long v = 0;
    const auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    return ec == std::errc() && p == s.data() + s.size() ? v : fallback;
}

bool isTrue(std::string_view s) { return s == "1" || s == "true"; }

// The day number (counted from 1899-12-30) of an ISO 8601 date, date and time, or time alone
// (its fraction of a day), as a t="d" cell holds it; a zone after the time is passed over.
std::optional<double> isoDayNumber(std::string_view v) {
    static const QRegularExpression iso(QStringLiteral(
        R"(^(?:(\d{4})-(\d{2})-(\d{2}))?(?:[T ]?(\d{2}):(\d{2})(?::(\d{2})(?:[.,](\d+))?)?)?(?:Z|[+-]\d{2}(?::?\d{2})?)?$)"));
    const QRegularExpressionMatch m = iso.match(QString::fromLatin1(v.data(), qsizetype(v.size())).trimmed());
    if (!m.hasMatch() || (!m.hasCaptured(1) && !m.hasCaptured(4))) return std::nullopt;
    double day = 0;
    if (m.hasCaptured(1)) {
        const QDate d(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
        if (!d.isValid()) return std::nullopt;
        day = double(QDate(1899, 12, 30).daysTo(d));
    }
    if (m.hasCaptured(4)) {
        const int h = m.captured(4).toInt(), min = m.captured(5).toInt(), sec = m.captured(6).toInt();
        if (h > 23 || min > 59 || sec > 59) return std::nullopt;
        const double fraction = m.hasCaptured(7) ? (QStringLiteral("0.") + m.captured(7)).toDouble() : 0;
        day += (h * 3600 + min * 60 + sec + fraction) / 86400;
    }
    return day;
}

// What a worksheet gives besides its cells.
struct SheetRead {
    LineSizes sizes;
    PaneState panes;
    int maxCol = 0, maxRow = 0; // 1-based extent of the cells read
};

// Where the cells' texts and styles come from, shared by the workbook's sheets.
struct CellSources {
    const std::vector<std::string> &strings;
    StyleBuilder &styles;
    double dateOffset;
    std::size_t &budget;
    std::uint64_t partSize = 0; // the inflated size of the worksheet being read
};

// The parts of a worksheet around its cells: sizes, panes, merges and the page setup.
void scanSheetPiece(const QByteArray &piece, SheetRead &sr, SheetExtras &x) {
    PartReader r(piece);
    int cols = 0;
    while (r.next()) {
        const QStringView n = r.name();
        if (n == QLatin1String("sheetFormatPr")) {
            x.defaultRowHeight = number(r.attr("defaultRowHeight"));
            x.defaultColWidth = number(r.attr("defaultColWidth"));
        } else if (n == QLatin1String("sheetView")) {
            const QString t = r.attr("tabSelected");
            if (t == QLatin1String("1") || t == QLatin1String("true")) sr.panes.active = true;
        } else if (n == QLatin1String("pane")) {
            const QString state = r.attr("state");
            if (state == QLatin1String("frozen") || state == QLatin1String("frozenSplit")) {
                sr.panes.colsFrozen = std::clamp(int(number(r.attr("xSplit")).value_or(0)), 0, kExcelMaxCols);
                sr.panes.rowsFrozen = std::clamp(int(number(r.attr("ySplit")).value_or(0)), 0, kExcelMaxRows);
            }
        } else if (n == QLatin1String("col")) {
            if (++cols > kExcelMaxCols) throw Refusal{QStringLiteral("Colunas demais")};
            const int a = std::max(1, int(number(r.attr("min")).value_or(0))) - 1;
            const int b = std::min(kExcelMaxCols, int(number(r.attr("max")).value_or(0))) - 1;
            const std::optional<double> width = number(r.attr("width"));
            const QString hidden = r.attr("hidden");
            for (int c = a; c <= b; ++c)
                if (width) sr.sizes.colWidths[c] = *width;
            if ((hidden == QLatin1String("1") || hidden == QLatin1String("true")) && a <= b) sr.sizes.hiddenCols.push_back({a, b});
        } else if (n == QLatin1String("mergeCell")) {
            const QString ref = r.attr("ref");
            const qsizetype colon = ref.indexOf(QLatin1Char(':'));
            int c1, r1, c2, r2;
            const QByteArray a = ref.left(colon).toLatin1(), b = ref.mid(colon + 1).toLatin1();
            if (colon < 0 || !parseAddress({a.constData(), std::size_t(a.size())}, c1, r1) ||
                !parseAddress({b.constData(), std::size_t(b.size())}, c2, r2) || c2 < c1 || r2 < r1 ||
                c2 >= kExcelMaxCols || r2 >= kExcelMaxRows)
                continue;
            if (sr.sizes.merges.size() >= 1'000'000) throw Refusal{QStringLiteral("Células mescladas demais")};
            ss::range_t m;
            m.first.column = c1;
            m.first.row = r1;
            m.last.column = c2;
            m.last.row = r2;
            sr.sizes.merges.push_back(m);
        } else if (n == QLatin1String("pageSetUpPr")) {
            x.fitToPage = r.attr("fitToPage") == QLatin1String("1") || r.attr("fitToPage") == QLatin1String("true");
        } else if (n == QLatin1String("pageMargins")) {
            x.marginLeft = number(r.attr("left"));
            x.marginRight = number(r.attr("right"));
            x.marginTop = number(r.attr("top"));
            x.marginBottom = number(r.attr("bottom"));
        } else if (n == QLatin1String("pageSetup")) {
            const QString o = r.attr("orientation");
            x.orientation = o == QLatin1String("landscape") ? 2 : o == QLatin1String("portrait") ? 1 : 0;
            if (auto v = number(r.attr("scale"))) x.scale = int(*v);
            if (auto v = number(r.attr("fitToWidth"))) x.fitWidth = int(*v);
            if (auto v = number(r.attr("fitToHeight"))) x.fitHeight = int(*v);
        } else if (n == QLatin1String("oddHeader")) {
            x.header = r.text();
        } else if (n == QLatin1String("oddFooter")) {
            x.footer = r.text();
        }
    }
}

// One worksheet part, read as it inflates: the cells go straight into the grid's sheet (in the
// part's order, row by row, which the sheet's columns take as appends), formulas with the
// results the file stored; the parts before and after the cells are scanned for the rest.
class WorksheetReader {
public:
    WorksheetReader(XmlStream &xs, CellSources &src, Sheet &out, SheetRead &sr) : xs_(xs), src_(src), out_(out), sr_(sr) {}

    void read(SheetExtras &x) {
        // the head, up to the cell table's start tag
        std::size_t p = 0, open = std::string::npos;
        while ((p = xs_.find(std::string_view("sheetData"), p)) != std::string::npos) {
            const std::size_t lt = xs_.buf().rfind('<', p);
            const std::string_view between = lt == std::string::npos ? std::string_view() : xs_.view(lt + 1, p);
            if (lt != std::string::npos && (between.empty() || (between.back() == ':' && between.find_first_of("<>/ ") == std::string_view::npos))) {
                prefix_ = std::string(between);
                open = lt;
                break;
            }
            p += 9;
        }
        if (open == std::string::npos) { // no cells at all
            xs_.readAll();
            scanSheetPiece(QByteArray::fromStdString(xs_.buf()), sr_, x);
            return;
        }
        scanSheetPiece(QByteArray(xs_.buf().data(), qsizetype(open)), sr_, x); // ends inside the root element
        for (std::size_t lt = xs_.buf().find('<'); lt < open; lt = xs_.buf().find('<', lt + 1))
            if (xs_.buf()[lt + 1] != '?' && xs_.buf()[lt + 1] != '!') {
                root_ = xs_.buf().substr(lt, xs_.buf().find('>', lt) + 1 - lt);
                break;
            }
        reserve(xs_.view(0, open));
        const std::size_t gt = xs_.find('>', open);
        if (gt == std::string::npos) damaged();
        std::size_t at = gt + 1;
        if (xs_.buf()[gt - 1] != '/') at = cells(gt + 1);
        xs_.readAll();
        scanSheetPiece(QByteArrayLiteral("<t>") + QByteArray(xs_.buf().data() + at, qsizetype(xs_.buf().size() - at)), sr_, x);
        resolvePendingFormulas();
    }

private:
    // The extent the sheet claims (<dimension ref="A1:J100000"/>) reserves its columns, as far
    // as the part is large enough to hold that many cells.
    void reserve(std::string_view head) {
        const std::size_t at = head.find("dimension");
        if (at == std::string_view::npos || at == 0 || (head[at - 1] != '<' && head[at - 1] != ':')) return;
        const std::string_view tag = head.substr(at, head.find('>', at) - at);
        const std::string_view ref = tagAttr(tag, "ref");
        const std::size_t colon = ref.find(':');
        int c1, r1, c2, r2;
        if (colon == std::string_view::npos || !parseAddress(ref.substr(0, colon), c1, r1) ||
            !parseAddress(ref.substr(colon + 1), c2, r2) || c1 != 0 || r1 != 0)
            return;
        constexpr std::uint64_t kLeastBytesPerCell = 12; // <c><v>1</v></c> and more
        if (std::uint64_t(c2 + 1) * std::uint64_t(r2 + 1) * kLeastBytesPerCell <= src_.partSize)
            out_.reserveCells(c2 + 1, r2 + 1);
    }

    [[noreturn]] static void damaged() { damagedCells(); }

    // The cell table from p; returns the index just past its end tag.
    std::size_t cells(std::size_t p) {
        const std::string closeCell = "</" + prefix_ + "c>";
        for (;;) {
            const auto [lt, gt] = xs_.nextTag(xs_.drop(p));
            if (lt == std::string::npos || gt == std::string::npos) damaged();
            const bool endTag = xs_.buf()[lt + 1] == '/', empty = xs_.buf()[gt - 1] == '/';
            const std::string_view name = localName(xs_.view(lt, gt + 1));
            if (endTag) {
                if (name == "sheetData") return gt + 1;
                if (name == "AlternateContent" && !alternates_.empty()) alternates_.pop_back();
                p = gt + 1;
                continue;
            }
            if (name == "AlternateContent" && !empty) {
                alternates_.push_back({std::string(xs_.view(lt, gt + 1)), false});
                p = gt + 1;
            } else if ((name == "Choice" || name == "Fallback") && !empty && !alternates_.empty()) {
                // the branch taken is read as the rest of the table, the others passed over
                Alternate &a = alternates_.back();
                const bool take = !a.taken && (name == "Fallback" || baseChoice(xs_.view(lt, gt + 1), a.tag));
                a.taken = a.taken || take;
                p = take ? gt + 1 : pastElement(std::string(name), gt + 1);
            } else if (name == "row") {
                row(xs_.view(lt, gt + 1));
                p = gt + 1;
            } else if (name == "c") {
                std::size_t end = gt + 1;
                if (!empty) {
                    end = xs_.find(closeCell, gt + 1);
                    if (end == std::string::npos) damaged();
                    end += closeCell.size();
                }
                cell(xs_.view(lt, gt + 1), empty ? std::string_view() : xs_.view(gt + 1, end - closeCell.size()));
                p = end;
            } else {
                p = gt + 1; // anything else in the table (extensions) is passed over
            }
        }
    }

    // Whether a Choice of alternate content requires the base format's namespaces alone (each
    // declared on the Choice, on its AlternateContent or on the worksheet).
    bool baseChoice(std::string_view choice, std::string_view alternate) const {
        return baseFormatChoice(QString::fromUtf8(tagAttr(choice, "Requires")), [&](const QString &prefix) {
            const std::string xmlns = "xmlns:" + prefix.toStdString();
            for (std::string_view tag : {choice, alternate, std::string_view(root_)})
                if (const std::string_view uri = tagAttr(tag, xmlns); !uri.empty()) return QString::fromUtf8(uri);
            return QString();
        });
    }

    // The index just past the end tag of the element (of that local name) whose start tag ends
    // before from.
    std::size_t pastElement(const std::string &name, std::size_t from) {
        for (int depth = 1;;) {
            const auto [lt, gt] = xs_.nextTag(xs_.drop(from));
            if (lt == std::string::npos || gt == std::string::npos) damaged();
            from = gt + 1;
            if (localName(xs_.view(lt, gt + 1)) != name || xs_.buf()[gt - 1] == '/') continue;
            depth += xs_.buf()[lt + 1] == '/' ? -1 : 1;
            if (depth == 0) return from;
        }
    }

    void row(std::string_view tag) {
        const long r = parseLong(tagAttr(tag, "r"), 0);
        row_ = r >= 1 ? int(r - 1) : row_ + 1;
        if (row_ >= kExcelMaxRows) throw Refusal{QStringLiteral("Uma célula fora dos limites de uma planilha")};
        nextCol_ = 0;
        const std::string_view ht = tagAttr(tag, "ht");
        double h = 0;
        if (!ht.empty() && std::from_chars(ht.data(), ht.data() + ht.size(), h).ec == std::errc())
            sr_.sizes.rowHeights[row_] = h;
        if (isTrue(tagAttr(tag, "hidden"))) sr_.sizes.hiddenRows.push_back({row_, row_});
    }

    // One <c>: its start tag and what stands between it and its end tag.
    void cell(std::string_view tag, std::string_view body) {
        int col = nextCol_, row = std::max(row_, 0);
        const std::string_view ref = tagAttr(tag, "r");
        if (!ref.empty() && !parseAddress(ref, col, row)) throw Refusal{QStringLiteral("Uma célula fora dos limites de uma planilha")};
        if (col >= kExcelMaxCols || row >= kExcelMaxRows) throw Refusal{QStringLiteral("Uma célula fora dos limites de uma planilha")};
        if (++src_.budget > kMaxCells) throw Refusal{QStringLiteral("Células demais")};
        nextCol_ = col + 1;
        const std::uint32_t xf = std::uint32_t(std::clamp(parseLong(tagAttr(tag, "s"), 0), 0l, long(UINT32_MAX >> 4)));
        const std::string_view type = tagAttr(tag, "t");

        std::string_view value, formulaTag, formulaRaw;
        bool hasValue = false, hasFormula = false;
        std::string inlineText;
        bool hasInline = false;
        for (std::size_t p = nextTagStart(body, 0); p != std::string_view::npos; p = nextTagStart(body, p + 1)) {
            const std::size_t gt = body.find('>', p);
            if (gt == std::string_view::npos) damaged();
            const std::string_view t = body.substr(p, gt - p + 1);
            if (t[1] == '/' || t[1] == '!' || t[1] == '?') continue;
            const std::string_view name = localName(t);
            const bool empty = body[gt - 1] == '/';
            if (name == "v") {
                hasValue = true;
                if (!empty) value = contentAfter(body, gt);
            } else if (name == "f") {
                hasFormula = true;
                formulaTag = t;
                if (!empty) formulaRaw = contentAfter(body, gt);
            } else if (name == "is") {
                hasInline = true;
                const std::size_t q = richText(body, gt, "is", inlineText);
                if (q == std::string_view::npos) break;
                p = q;
            }
        }

        ContentKind kind = ContentKind::Empty;
        double num = 0;
        bool isoDate = false; // a t="d" value, which names its day itself
        std::string local;
        const std::string *text = nullptr;
        if (hasInline && (type == "inlineStr" || !hasValue)) {
            local = std::move(inlineText);
            text = &local;
            kind = ContentKind::Text;
        } else if (hasValue) {
            // a value in a CDATA section is the section's characters
            const bool cdata = value.find("<![CDATA[") != std::string_view::npos;
            const std::string unwrapped = cdata ? textOf(value) : std::string();
            const std::string_view scalar = cdata ? std::string_view(unwrapped) : value;
            const auto asText = [&](ContentKind k) {
                local = stringOf(value);
                text = &local;
                kind = k;
            };
            if (type == "s" && scalar.empty()) {
                // <v/>: no string, an empty cell, as other readers take it
            } else if (type == "s") {
                const long i = parseLong(scalar, -1);
                if (i < 0 || std::size_t(i) >= src_.strings.size()) throw Refusal{QStringLiteral("Um texto compartilhado que não existe")};
                text = &src_.strings[std::size_t(i)];
                kind = ContentKind::Text;
            } else if (type == "b") {
                num = isTrue(scalar) ? -1 : 0;
                kind = ContentKind::Number;
            } else if (type == "str" || type == "e" || type == "inlineStr") {
                asText(type == "e" ? ContentKind::Error : ContentKind::Text);
            } else if (type == "d") {
                if (const std::optional<double> day = isoDayNumber(scalar)) {
                    num = *day;
                    kind = ContentKind::Number;
                    isoDate = true;
                } else if (!scalar.empty()) { // no date: kept as the text it is
                    asText(ContentKind::Text);
                }
            } else {
                std::string_view v = scalar;
                while (!v.empty() && std::isspace(static_cast<unsigned char>(v.front()))) v.remove_prefix(1);
                while (!v.empty() && std::isspace(static_cast<unsigned char>(v.back()))) v.remove_suffix(1);
                if (!v.empty() && v.front() == '+') v.remove_prefix(1);
                const auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), num);
                if (ec == std::errc() && end == v.data() + v.size() && std::isfinite(num)) kind = ContentKind::Number;
                else if (!v.empty()) asText(ContentKind::Text); // not a number: kept as the text it is
            }
        }
        const bool isNumber = kind == ContentKind::Number;
        styles::Id style = src_.styles.id(xf, isNumber);
        if (text && !hasFormula) style = textCellStyle(style, *text);
        // An ISO date names its day whatever the book counts from; only a day number moves.
        if (isNumber && !isoDate && src_.dateOffset != 0 && src_.styles.isDate(xf)) num += src_.dateOffset;
        if (text) out_.loadCell(col + 1, row + 1, style, kind, 0, text->data(), int(text->size()));
        else out_.loadCell(col + 1, row + 1, style, kind, num, nullptr, 0);
        sr_.maxCol = std::max(sr_.maxCol, col + 1);
        sr_.maxRow = std::max(sr_.maxRow, row + 1);
        if (hasFormula) formula(col, row, formulaTag, formulaRaw);
    }

    // A formula's text in the grid's syntax; a cell sharing another's formula reads it moved.
    void formula(int col, int row, std::string_view tag, std::string_view raw) {
        const std::string_view kind = tagAttr(tag, "t");
        // the grid has no array formulas: the cell keeps the value the file stored, as an XLS
        // book's does
        if (kind == "array") return;
        const std::string text = textOf(raw);
        const bool shared = kind == "shared";
        const long si = shared ? parseLong(tagAttr(tag, "si"), -1) : -1;
        if (shared && si >= 0) {
            if (!text.empty()) {
                masters_[si] = {QString::fromStdString(text), col, row};
            } else {
                if (auto m = masters_.find(si); m != masters_.end()) setFormula(col, row, shiftExcelFormula(m->second.text, col - m->second.col, row - m->second.row));
                else pending_.push_back({col, row, si});
                return;
            }
        }
        if (!text.empty()) setFormula(col, row, QString::fromStdString(text));
    }
    void setFormula(int col, int row, const QString &excel) {
        if (!excel.isEmpty()) out_.setFormula(col + 1, row + 1, formulaFromExcel(excel));
    }
    // cells that named a shared formula before the cell that holds its text
    void resolvePendingFormulas() {
        for (const Pending &f : pending_)
            if (auto m = masters_.find(f.si); m != masters_.end())
                setFormula(f.col, f.row, shiftExcelFormula(m->second.text, f.col - m->second.col, f.row - m->second.row));
    }

    struct Master {
        QString text;
        int col, row;
    };
    struct Pending {
        int col, row;
        long si;
    };
    XmlStream &xs_;
    CellSources &src_;
    Sheet &out_;
    SheetRead &sr_;
    struct Alternate {
        std::string tag; // the AlternateContent's start tag
        bool taken;      // whether one of its branches was read
    };
    std::string prefix_, root_; // the cell table's prefix, the worksheet's start tag
    std::vector<Alternate> alternates_;
    int row_ = -1, nextCol_ = 0;
    std::unordered_map<long, Master> masters_;
    std::vector<Pending> pending_;
};

// The sheet's extent, spans, line sizes, panes, notes and page setup, once its cells are in.
void finishSheet(const SheetRead &in, const SheetExtras *extra, Sheet &out) {
    int maxCol = in.maxCol, maxRow = in.maxRow;
    // spans, then the sizes (widths in characters, heights in points, hidden lines at 0)
    for (const ss::range_t &m : in.sizes.merges) {
        maxCol = std::max(maxCol, m.last.column + 1);
        maxRow = std::max(maxRow, m.last.row + 1);
    }
    // a note's cell is part of the sheet, and so is the width of its column
    if (extra)
        for (const auto &[col, row, text] : extra->notes) {
            maxCol = std::max(maxCol, col);
            maxRow = std::max(maxRow, row);
        }
    out.setMaxCols(std::max(1, maxCol));
    out.setMaxRows(std::max(1, maxRow));
    for (const ss::range_t &m : in.sizes.merges)
        if (m.last.column > m.first.column || m.last.row > m.first.row)
            out.addSpan({m.first.column + 1, m.first.row + 1, m.last.column - m.first.column + 1, m.last.row - m.first.row + 1});
    std::map<int, double> widths, heights;
    widths[0] = out.colWidth(0);
    heights[0] = out.rowHeight(0);
    heights[kHeader2] = out.rowHeight(kHeader2);
    for (const auto &[c, w] : in.sizes.colWidths) widths[c + 1] = charactersOfWidth(w);
    for (const auto &[r, h] : in.sizes.rowHeights) heights[r + 1] = std::clamp(h, 0.0, 409.5);
    for (const auto &[a, b] : in.sizes.hiddenCols)
        for (int c = a; c <= b; ++c) widths[c + 1] = 0;
    for (const auto &[a, b] : in.sizes.hiddenRows)
        for (int r = a; r <= b; ++r) heights[r + 1] = 0;
    double defCol = out.defaultColWidth(), defRow = out.defaultRowHeight();
    if (extra && extra->defaultColWidth && *extra->defaultColWidth > 0 && *extra->defaultColWidth < 256)
        defCol = charactersOfWidth(*extra->defaultColWidth);
    if (extra && extra->defaultRowHeight && *extra->defaultRowHeight > 0 && *extra->defaultRowHeight < 410)
        defRow = *extra->defaultRowHeight;
    out.setSizes(defCol, defRow, std::move(widths), std::move(heights));
    out.look.rowsFrozen = std::min(in.panes.rowsFrozen, out.maxRows());
    out.look.colsFrozen = std::min(in.panes.colsFrozen, out.maxCols());
    if (!extra) return;
    for (const auto &[col, row, text] : extra->notes) out.extraRef(col, row).note = text;
    PrintSettings &p = out.print;
    constexpr double kTwipsPerInch = 1440;
    if (extra->marginLeft) p.marginLeft = std::clamp(*extra->marginLeft, 0.0, 20.0) * kTwipsPerInch;
    if (extra->marginRight) p.marginRight = std::clamp(*extra->marginRight, 0.0, 20.0) * kTwipsPerInch;
    if (extra->marginTop) p.marginTop = std::clamp(*extra->marginTop, 0.0, 20.0) * kTwipsPerInch;
    if (extra->marginBottom) p.marginBottom = std::clamp(*extra->marginBottom, 0.0, 20.0) * kTwipsPerInch;
    p.orientation = extra->orientation;
    if (extra->fitToPage) {
        p.scalingMethod = 3;
        p.bestFitPagesWide = std::clamp(extra->fitWidth.value_or(1), 1, 100);
        p.bestFitPagesTall = std::clamp(extra->fitHeight.value_or(1), 1, 100);
    } else if (extra->scale && *extra->scale != 100) {
        p.scalingMethod = 2;
        p.zoomFactor = std::clamp(*extra->scale / 100.0, 0.10, 5.0);
    }
    p.header = headerFooterFromExcel(extra->header, out.name);
    p.footer = headerFooterFromExcel(extra->footer, out.name);
}

// The package as orcus is to read it (stored, without compression): the worksheets without
// their cells and an empty shared-string table (both are read apart as they inflate), and every
// root-based relationship target written relative to its source part, as orcus finds parts only
// through relative targets and some writers name them from the package's root.
// Whether the bytes are one well-formed XML document (namespaces are orcus's business).
bool wellFormed(const QByteArray &xml) {
    QXmlStreamReader x(xml);
    x.setNamespaceProcessing(false);
    while (!x.atEnd()) x.readNext();
    return !x.hasError();
}

// A Strict Open XML book (Excel saves one on request) holds the parts of any other under other
// names for their namespaces and relationship types (under purl.oclc.org): they are given to
// orcus under the names it knows. The readers of our own go by local names and by the last
// part of a relationship's type, which both forms share.
void transitionalNames(QByteArray &xml) {
    static constexpr std::pair<const char *, const char *> kNames[] = {
        {"http://purl.oclc.org/ooxml/spreadsheetml/main", "http://schemas.openxmlformats.org/spreadsheetml/2006/main"},
        {"http://purl.oclc.org/ooxml/officeDocument/relationships", "http://schemas.openxmlformats.org/officeDocument/2006/relationships"},
        {"http://purl.oclc.org/ooxml/drawingml/main", "http://schemas.openxmlformats.org/drawingml/2006/main"},
    };
    if (!xml.contains("http://purl.oclc.org/ooxml/")) return;
    for (const auto &[strict, transitional] : kNames) xml.replace(strict, transitional);
}

// orcus's parser reads past the end of an unterminated construct (its assertions stop the
// program), so it is handed well-formed XML only: a part that is not names itself in bad and the
// package comes back empty.
QByteArray packageForOrcus(const Parts &parts, const std::vector<QString> &worksheets, const QString &sharedStrings, QString &bad) {
    static const QByteArray kBareSheet = QByteArrayLiteral(
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?><worksheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\"><sheetData/></worksheet>");
    static const QByteArray kNoStrings = QByteArrayLiteral(
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?><sst xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\"/>");
    std::vector<std::pair<QString, QByteArray>> out;
    for (const QString &name : parts.names()) {
        if (std::any_of(worksheets.begin(), worksheets.end(), [&](const QString &w) { return w.compare(name, Qt::CaseInsensitive) == 0; })) {
            out.emplace_back(name, kBareSheet);
            continue;
        }
        if (name.compare(sharedStrings, Qt::CaseInsensitive) == 0) {
            out.emplace_back(name, kNoStrings);
            continue;
        }
        QByteArray data;
        parts.read(name, data);
        if (name.endsWith(QLatin1String(".xml")) || name.endsWith(QLatin1String(".rels"))) {
            if (!wellFormed(data)) {
                bad = name;
                return {};
            }
            data = withoutAlternateContent(data);
            transitionalNames(data);
        }
        if (name.endsWith(QLatin1String(".rels")) && data.contains("Target=\"/")) {
            // "xl/_rels/workbook.xml.rels" speaks for the folder "xl/"
            const QString folder = QStringLiteral("/") + name.left(name.lastIndexOf(QStringLiteral("_rels/")));
            QString text = QString::fromUtf8(data);
            qsizetype p = 0;
            while ((p = text.indexOf(QStringLiteral("Target=\"/"), p)) >= 0) {
                const qsizetype start = p + 8, end = text.indexOf(QLatin1Char('"'), start);
                if (end < 0) break;
                const QString rel = QDir(folder).relativeFilePath(text.mid(start, end - start));
                text.replace(start, end - start, rel);
                p = start + rel.size();
            }
            data = text.toUtf8();
        }
        out.emplace_back(name, std::move(data));
    }
    return storedZip(out);
}

// Inflates a part once to check it: it must inflate to what it claims and bring no DTD (no
// OOXML part has one; entity bombs do). A small part is kept.
bool checkPart(ZipPackage &zip, const QString &name, QByteArray &kept, bool &whole, QString &why) {
    why = QStringLiteral("A parte \"%1\" do pacote está danificada").arg(name);
    const std::unique_ptr<ZipPackage::Stream> in = zip.stream(name);
    if (!in) return false;
    whole = zip.claimedSize(name) <= std::uint64_t(Parts::kKeep);
    if (whole) kept.reserve(qsizetype(zip.claimedSize(name)));
    constexpr qsizetype kProlog = 64 * 1024;
    QByteArray prolog, chunk(256 * 1024, Qt::Uninitialized);
    for (;;) {
        const qsizetype n = in->read(chunk.data(), chunk.size());
        if (n < 0) return false;
        if (n == 0) break;
        if (prolog.size() < kProlog) prolog.append(chunk.constData(), std::min(n, kProlog - prolog.size()));
        if (whole) kept.append(chunk.constData(), n);
    }
    if (prolog.contains("<!DOCTYPE") || prolog.contains("<!ENTITY")) {
        why = QStringLiteral("A parte \"%1\" do pacote traz uma DTD").arg(name);
        return false;
    }
    return true;
}

} // namespace

int excel2007FileTest(const QString &path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return 0;
    const QByteArray head = f.read(8);
    f.close();
    if (looksLikeZip(head)) {
        // a zip is an Excel 2007 workbook when it holds the workbook part its root relationship names
        if (QFileInfo(path).size() > kMaxXlsxFileSize) return 0;
        QFile whole(path);
        if (!whole.open(QIODevice::ReadOnly)) return 0;
        const QByteArray bytes = whole.readAll();
        ZipPackage zip;
        if (!zip.open(bytes) || !zip.contains(QStringLiteral("[Content_Types].xml"))) return 0;
        try {
            return zip.contains(workbookPart(Parts(zip))) || zip.contains(QStringLiteral("xl/workbook.bin")) ? 1 : 0;
        } catch (const Refusal &) {
            return 0;
        }
    }
    return isEncryptedOoxml(path) ? 2 : 0;
}

ExcelResult readXlsxPackage(const QByteArray &bytes, Workbook &out) {
    if (!looksLikeZip(bytes.left(4))) return ExcelResult::failure(QStringLiteral("O arquivo não é uma pasta de trabalho XLSX"));
    ZipPackage zip;
    if (!zip.open(bytes)) return ExcelResult::failure(zip.why());
    if (!zip.contains(QStringLiteral("xl/workbook.xml")) && !zip.contains(QStringLiteral("[Content_Types].xml")))
        return ExcelResult::failure(QStringLiteral("O pacote não traz uma pasta de trabalho"));
    try {
        // every part must inflate to what it claims before orcus sees the package, and no part
        // may bring a DTD
        Parts parts(zip);
        for (const QString &name : zip.names()) {
            if (name.endsWith(QLatin1Char('/'))) continue;
            QByteArray part;
            bool whole = false;
            QString why;
            if (!checkPart(zip, name, part, whole, why)) return ExcelResult::failure(why);
            parts.add(name, std::move(part), whole);
        }
        Extras extras = readExtras(parts);
        std::vector<QString> worksheets;
        for (const SheetExtras &x : extras.sheets)
            if (!x.part.isEmpty()) worksheets.push_back(x.part);
        Factory factory;
        {
            QString bad;
            const QByteArray package = packageForOrcus(parts, worksheets, extras.sharedStrings, bad);
            if (!bad.isEmpty())
                return ExcelResult::failure(QStringLiteral("A parte \"%1\" do pacote não é XML bem formado").arg(bad));
            orcus::orcus_xlsx reader(&factory);
            reader.read_stream(std::string_view(package.constData(), std::size_t(package.size())));
        }
        if (factory.sheets.empty()) return ExcelResult::failure(QStringLiteral("A pasta de trabalho não tem planilhas"));
        StyleBuilder styles(factory.styles, extras);
        std::size_t budget = 0;
        const std::vector<std::string> strings = readSharedStrings(zip, extras.sharedStrings);
        CellSources sources{strings, styles, extras.date1904 ? 1462.0 : 0.0, budget};
        Workbook book;
        book.sheets.clear();
        book.sheets.reserve(factory.sheets.size());
        for (std::size_t i = 0; i < factory.sheets.size(); ++i) {
            book.sheets.emplace_back();
            Sheet &out = book.sheets.back();
            out.name = factory.sheets[i]->name;
            SheetExtras none;
            SheetExtras &x = i < extras.sheets.size() ? extras.sheets[i] : none;
            SheetRead read;
            if (!x.part.isEmpty())
                if (const std::unique_ptr<ZipPackage::Stream> in = zip.stream(x.part)) {
                    sources.partSize = zip.claimedSize(x.part);
                    XmlStream xml(*in, x.part);
                    WorksheetReader(xml, sources, out, read).read(x);
                }
            finishSheet(read, &x, out);
            if (read.panes.active) book.activeSheet = int(i) + 1; // shown as Excel showed it
        }
        out = std::move(book);
        return {true, {}, false, {}};
    } catch (const Refusal &r) {
        return ExcelResult::failure(r.why);
    } catch (const std::bad_alloc &) {
        return ExcelResult::failure(QStringLiteral("Memória insuficiente para ler o arquivo"));
    } catch (const orcus::parse_error &) {
        // orcus's own texts (English, with offsets into its buffers) are for no one here
        return ExcelResult::failure(QStringLiteral("O arquivo está danificado (uma parte do pacote não é XML bem formado)"));
    } catch (const orcus::xml_structure_error &) {
        return ExcelResult::failure(QStringLiteral("O arquivo está danificado (uma parte do pacote não tem a estrutura de uma pasta de trabalho)"));
    } catch (const orcus::zip_error &) {
        return ExcelResult::failure(QStringLiteral("O arquivo está danificado (o pacote zip não pôde ser lido)"));
    } catch (const std::exception &) {
        return ExcelResult::failure(QStringLiteral("O arquivo está danificado"));
    }
}

ExcelResult readXlsx(const QString &path, const QString &password, Workbook &out) {
    const QFileInfo info(path);
    if (!info.isFile()) return ExcelResult::failure(QStringLiteral("O arquivo não existe"));
    if (info.size() > kMaxXlsxFileSize) return ExcelResult::failure(QStringLiteral("O arquivo é grande demais"));
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return ExcelResult::failure(QStringLiteral("Não foi possível abrir o arquivo"));
    const QByteArray bytes = f.readAll();
    f.close();
    if (looksLikeZip(bytes.left(4))) return readXlsxPackage(bytes, out);
    if (!isEncryptedOoxml(path)) return ExcelResult::failure(QStringLiteral("O arquivo não é uma pasta de trabalho XLSX"));
    QByteArray zip;
    QString reason;
    if (!decryptOoxmlBytes(bytes, password, zip, reason)) {
        ExcelResult r = ExcelResult::failure(reason);
        r.wrongPassword = reason == QStringLiteral("Senha incorreta");
        return r;
    }
    return readXlsxPackage(zip, out);
}

} // namespace grid::excel
