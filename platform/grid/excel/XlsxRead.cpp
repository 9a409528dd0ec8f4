// XLSX reading. orcus parses the package and calls our factory, which only collects: cells as
// compact records, shared strings, styles, sizes, merges and panes. The grid's sheets are built
// at the end, cells in column order (the order the sheet stores them), each distinct style
// interned once. Notes, page setup, wrap and text orientation come from the package's parts
// that orcus does not hand on, read with QXmlStreamReader; a part with a DTD is refused, as no
// OOXML part has one and it is how entity bombs arrive.
#include "grid/excel/Xlsx.h"

#include "grid/Units.h"
#include "grid/excel/ExcelStyles.h"
#include "grid/excel/FormulaText.h"
#include "grid/excel/NumberFormats.h"
#include "grid/excel/OfficeCrypto.h"
#include "grid/excel/ZipPackage.h"

#include <QColor>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QXmlStreamReader>
#include <orcus/exception.hpp>
#include <orcus/orcus_xlsx.hpp>
#include <QHashFunctions>
#include <orcus/spreadsheet/import_interface.hpp>
#include <orcus/spreadsheet/import_interface_view.hpp>

#include <algorithm>
#include <cctype>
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

constexpr int kExcelMaxRows = 1048576, kExcelMaxCols = 16384;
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

class SharedStrings : public iface::import_shared_strings {
public:
    std::vector<std::string> strings;
    size_t append(std::string_view s) override {
        check();
        strings.emplace_back(s);
        return strings.size() - 1;
    }
    size_t add(std::string_view s) override {
        if (index_.empty() && !strings.empty())
            for (std::size_t i = 0; i < strings.size(); ++i) index_.emplace(strings[i], i);
        auto it = index_.find(std::string(s));
        if (it != index_.end()) return it->second;
        const size_t id = append(s);
        index_.emplace(strings.back(), id);
        return id;
    }
    void set_segment_font(size_t) override {}
    void set_segment_bold(bool) override {}
    void set_segment_italic(bool) override {}
    void set_segment_font_name(std::string_view) override {}
    void set_segment_font_size(double) override {}
    void set_segment_font_color(ss::color_elem_t, ss::color_elem_t, ss::color_elem_t, ss::color_elem_t) override {}
    void append_segment(std::string_view s) override { segments_.append(s); }
    size_t commit_segments() override {
        const size_t id = append(segments_);
        segments_.clear();
        if (!index_.empty()) index_.emplace(strings.back(), id);
        return id;
    }

private:
    void check() const {
        if (strings.size() >= kMaxCells) throw Refusal{QStringLiteral("Textos demais")};
    }
    std::string segments_;
    std::unordered_map<std::string, std::size_t> index_;
};

// ---------------------------------------------------------------- sheets

enum class Kind : std::uint8_t { FormatOnly, Number, Shared, Local, Bool };

struct CellRec {
    std::int32_t col, row; // 0-based, as orcus gives them
    std::uint32_t xf;
    Kind kind;
    union {
        std::uint32_t str; // string index (shared or sheet-local)
        double num;
    };
    CellRec(std::int32_t c, std::int32_t r, std::uint32_t x, Kind k, std::uint32_t s, double n)
        : col(c), row(r), xf(x), kind(k), num(n) {
        if (k != Kind::Number) str = s;
    }
};
static_assert(sizeof(CellRec) == 24);

struct FormulaRec {
    std::int32_t col, row;
    std::string text;
    long sharedIndex = -1;
    Kind kind = Kind::FormatOnly;
    double num = 0;
    std::string str;
};

class SheetImport;

class Formula : public iface::import_formula {
public:
    explicit Formula(SheetImport &s) : sheet_(s) {}
    void set_position(ss::row_t row, ss::col_t col) override {
        cur_ = FormulaRec{};
        cur_.row = row;
        cur_.col = col;
    }
    void set_formula(ss::formula_grammar_t, std::string_view f) override { cur_.text.assign(f); }
    void set_shared_formula_index(size_t index) override { cur_.sharedIndex = long(index); }
    void set_result_string(std::string_view v) override {
        cur_.kind = Kind::Local;
        cur_.str.assign(v);
    }
    void set_result_value(double v) override {
        cur_.kind = std::isfinite(v) ? Kind::Number : Kind::FormatOnly; // an empty <v> reads as NaN
        cur_.num = v;
    }
    void set_result_bool(bool v) override {
        cur_.kind = Kind::Number;
        cur_.num = v ? -1 : 0;
    }
    void set_result_empty() override { cur_.kind = Kind::FormatOnly; }
    void commit() override;

private:
    SheetImport &sheet_;
    FormulaRec cur_;
};

struct PaneState {
    int rowsFrozen = 0, colsFrozen = 0;
    bool active = false;
};

class View : public iface::import_sheet_view {
public:
    explicit View(PaneState &p) : p_(p) {}
    void set_sheet_active() override { p_.active = true; }
    void set_split_pane(double, double, const ss::address_t &, ss::sheet_pane_t) override {}
    void set_frozen_pane(ss::col_t cols, ss::row_t rows, const ss::address_t &, ss::sheet_pane_t) override {
        p_.colsFrozen = std::clamp(int(cols), 0, kExcelMaxCols);
        p_.rowsFrozen = std::clamp(int(rows), 0, kExcelMaxRows);
    }
    void set_selected_range(ss::sheet_pane_t, ss::range_t) override {}

private:
    PaneState &p_;
};

struct LineSizes {
    std::map<int, double> colWidths, rowHeights; // 0-based, characters / points
    std::vector<std::pair<int, int>> hiddenCols, hiddenRows; // ranges of hidden lines are rare
    std::vector<ss::range_t> merges;
};

class Properties : public iface::import_sheet_properties {
public:
    explicit Properties(LineSizes &s) : s_(s) {}
    void set_column_width(ss::col_t col, double width, orcus::length_unit_t) override {
        if (col >= 0 && col < kExcelMaxCols) s_.colWidths[col] = width;
    }
    void set_column_hidden(ss::col_t col, bool hidden) override {
        if (hidden && col >= 0 && col < kExcelMaxCols) s_.hiddenCols.push_back({col, col});
    }
    void set_row_height(ss::row_t row, double height, orcus::length_unit_t) override {
        if (row >= 0 && row < kExcelMaxRows) s_.rowHeights[row] = height;
    }
    void set_row_hidden(ss::row_t row, bool hidden) override {
        if (hidden && row >= 0 && row < kExcelMaxRows) s_.hiddenRows.push_back({row, row});
    }
    void set_merge_cell_range(const ss::range_t &r) override {
        if (r.first.row < 0 || r.first.column < 0 || r.last.row >= kExcelMaxRows || r.last.column >= kExcelMaxCols ||
            r.last.row < r.first.row || r.last.column < r.first.column)
            return;
        if (s_.merges.size() >= 1'000'000) throw Refusal{QStringLiteral("Células mescladas demais")};
        s_.merges.push_back(r);
    }

private:
    LineSizes &s_;
};

class SheetImport : public iface::import_sheet {
public:
    SheetImport(QString name, std::size_t &cellBudget) : name(std::move(name)), budget_(cellBudget) {}

    QString name;
    std::vector<CellRec> cells;
    std::vector<FormulaRec> formulas;
    std::vector<std::string> local; // cached formula texts and other sheet-local strings
    LineSizes sizes;
    PaneState panes;

    iface::import_sheet_view *get_sheet_view() override { return &view_; }
    iface::import_sheet_properties *get_sheet_properties() override { return &props_; }
    iface::import_formula *get_formula() override { return &formula_; }

    void set_auto(ss::row_t row, ss::col_t col, std::string_view s) override {
        bool ok = false;
        const double v = QString::fromUtf8(s.data(), qsizetype(s.size())).toDouble(&ok);
        if (ok) {
            set_value(row, col, v);
            return;
        }
        local.emplace_back(s);
        add(row, col, Kind::Local, std::uint32_t(local.size() - 1), 0);
    }
    void set_string(ss::row_t row, ss::col_t col, ss::string_id_t id) override { add(row, col, Kind::Shared, id, 0); }
    void set_value(ss::row_t row, ss::col_t col, double v) override { add(row, col, Kind::Number, 0, v); }
    void set_bool(ss::row_t row, ss::col_t col, bool v) override { add(row, col, Kind::Number, 0, v ? -1 : 0); }
    void set_date_time(ss::row_t row, ss::col_t col, int y, int m, int d, int hh, int mm, double sec) override {
        const QDate date(y, m, d);
        const double day = date.isValid() ? double(QDate(1899, 12, 30).daysTo(date)) : 0;
        add(row, col, Kind::Number, 0, day + (hh * 3600 + mm * 60 + sec) / 86400.0);
    }
    void set_format(ss::row_t row, ss::col_t col, size_t xf) override {
        check(row, col);
        if (!cells.empty() && cells.back().row == row && cells.back().col == col) {
            cells.back().xf = std::uint32_t(xf);
            return;
        }
        pendingXf_[key(row, col)] = std::uint32_t(xf);
    }
    void set_format(ss::row_t r1, ss::col_t c1, ss::row_t r2, ss::col_t c2, size_t xf) override {
        if (std::int64_t(r2 - r1 + 1) * (c2 - c1 + 1) > 100000) return; // whole-line formats are not kept
        for (ss::row_t r = r1; r <= r2; ++r)
            for (ss::col_t c = c1; c <= c2; ++c) set_format(r, c, xf);
    }
    void fill_down_cells(ss::row_t, ss::col_t, ss::row_t) override {}
    ss::range_size_t get_sheet_size() const override { return {kExcelMaxRows, kExcelMaxCols}; }

    void addFormula(FormulaRec &&f) {
        check(f.row, f.col);
        if (formulas.size() >= kMaxCells) throw Refusal{QStringLiteral("Fórmulas demais")};
        formulas.push_back(std::move(f));
    }

    // The xf of a cell whose format came before or apart from its value.
    std::uint32_t takePendingXf(std::int32_t row, std::int32_t col) {
        if (pendingXf_.empty()) return 0;
        auto it = pendingXf_.find(key(row, col));
        if (it == pendingXf_.end()) return 0;
        const std::uint32_t xf = it->second;
        pendingXf_.erase(it);
        return xf;
    }
    const std::unordered_map<std::uint64_t, std::uint32_t> &pendingXf() const { return pendingXf_; }
    static std::uint64_t key(std::int32_t row, std::int32_t col) { return (std::uint64_t(std::uint32_t(row)) << 16) | std::uint32_t(col); }

private:
    void check(ss::row_t row, ss::col_t col) const {
        if (row < 0 || col < 0 || row >= kExcelMaxRows || col >= kExcelMaxCols)
            throw Refusal{QStringLiteral("Uma célula fora dos limites de uma planilha")};
    }
    void add(ss::row_t row, ss::col_t col, Kind kind, std::uint32_t str, double num) {
        check(row, col);
        if (++budget_ > kMaxCells) throw Refusal{QStringLiteral("Células demais")};
        cells.push_back({col, row, takePendingXf(row, col), kind, str, num});
    }

    std::size_t &budget_;
    View view_{panes};
    Properties props_{sizes};
    Formula formula_{*this};
    std::unordered_map<std::uint64_t, std::uint32_t> pendingXf_;
};

void Formula::commit() { sheet_.addFormula(std::move(cur_)); }

class GlobalSettings : public iface::import_global_settings {
public:
    double dateOffset = 0; // added to date values of a workbook counted from 1904
    void set_origin_date(int y, int m, int d) override {
        const QDate origin(y, m, d);
        if (origin.isValid()) dateOffset = double(QDate(1899, 12, 30).daysTo(origin));
    }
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
    SharedStrings strings;
    GlobalSettings settings;

    iface::import_global_settings *get_global_settings() override { return &settings; }
    iface::import_shared_strings *get_shared_strings() override { return &strings; }
    iface::import_styles *get_styles() override { return &styles; }
    iface::import_reference_resolver *get_reference_resolver(ss::formula_ref_context_t) override { return &resolver_; }
    iface::import_sheet *append_sheet(ss::sheet_t, std::string_view name) override {
        if (sheets.size() >= 10000) throw Refusal{QStringLiteral("Planilhas demais")};
        sheets.push_back(std::make_unique<SheetImport>(QString::fromUtf8(name.data(), qsizetype(name.size())), budget_));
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
    std::size_t budget_ = 0;
    Resolver resolver_;
};

// ---------------------------------------------------------------- parts orcus leaves out

struct XfExtra {
    bool wrap = false;
    int rotation = 0;
};

struct InlineCell {
    std::int32_t col, row; // 0-based
    std::uint32_t xf;
    std::string text;
};

struct SheetExtras {
    std::vector<std::tuple<int, int, QString>> notes; // col, row (1-based), text
    std::vector<InlineCell> inlineCells; // strings written in the cell, which orcus leaves out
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
    explicit PartReader(const QByteArray &xml) : r_(xml) { r_.setNamespaceProcessing(false); }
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

// The package's parts, checked once; small ones are kept inflated, large ones (the cell data of
// big sheets) are inflated again when asked for, so they are not held twice beside orcus's own.
// Names are looked up case-insensitively, as OOXML part names are.
class Parts {
public:
    static constexpr qsizetype kKeep = 4 << 20;
    explicit Parts(ZipPackage &zip) : zip_(zip) {}
    void add(const QString &name, QByteArray data) {
        order_.push_back(name);
        if (data.size() <= kKeep) data_.emplace(name.toLower(), std::move(data));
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

// The value of attribute name inside one start tag.
std::string_view tagAttr(std::string_view tag, std::string_view name) {
    for (std::size_t p = tag.find(name); p != std::string_view::npos; p = tag.find(name, p + 1)) {
        if (p == 0 || tag[p - 1] != ' ') continue;
        std::size_t q = p + name.size();
        if (q + 1 >= tag.size() || tag[q] != '=' || (tag[q + 1] != '"' && tag[q + 1] != '\'')) continue;
        const char quote = tag[q + 1];
        const std::size_t end = tag.find(quote, q + 2);
        if (end == std::string_view::npos) return {};
        return tag.substr(q + 2, end - q - 2);
    }
    return {};
}

// Cells with t="inlineStr": their address, style and the text of every <t> of their <is>.
void readInlineStrings(const QByteArray &xml, std::vector<InlineCell> &out) {
    const std::string_view x(xml.constData(), std::size_t(xml.size()));
    for (std::size_t p = x.find("t=\"inlineStr\""); p != std::string_view::npos; p = x.find("t=\"inlineStr\"", p + 1)) {
        const std::size_t start = x.rfind("<c ", p);
        const std::size_t tagEnd = x.find('>', p);
        if (start == std::string_view::npos || tagEnd == std::string_view::npos) break;
        const std::string_view tag = x.substr(start, tagEnd - start);
        const std::size_t close = x.find("</c>", tagEnd);
        if (close == std::string_view::npos || x[tagEnd - 1] == '/') continue;
        const std::string_view body = x.substr(tagEnd + 1, close - tagEnd - 1);
        std::string text;
        for (std::size_t t = body.find("<t"); t != std::string_view::npos; t = body.find("<t", t + 1)) {
            if (t + 2 >= body.size() || (body[t + 2] != '>' && body[t + 2] != ' ')) continue;
            const std::size_t open = body.find('>', t);
            const std::size_t end = body.find("</t>", open);
            if (open == std::string_view::npos || end == std::string_view::npos) break;
            if (body[open - 1] != '/') text += unescapeXml(body.substr(open + 1, end - open - 1));
        }
        const QString ref = QString::fromLatin1(tagAttr(tag, "r").data(), qsizetype(tagAttr(tag, "r").size()));
        int col = 0, i = 0;
        while (i < ref.size() && ref[i].isLetter()) col = col * 26 + (ref[i++].toUpper().unicode() - 'A' + 1);
        const int row = ref.mid(i).toInt();
        if (col < 1 || row < 1 || col > kExcelMaxCols || row > kExcelMaxRows) continue;
        if (out.size() >= kMaxCells) throw Refusal{QStringLiteral("Células demais")};
        const std::string_view xf = tagAttr(tag, "s");
        out.push_back({col - 1, row - 1, std::uint32_t(std::strtoul(std::string(xf).c_str(), nullptr, 10)), std::move(text)});
    }
}

void readSheetPart(const Parts &zip, const QString &part, SheetExtras &x) {
    QByteArray xml;
    if (!zip.read(part, xml)) return;
    if (xml.contains("t=\"inlineStr\"")) readInlineStrings(xml, x.inlineCells);
    // sheetFormatPr stands before the cells, page setup after them: only those ends are read
    const qsizetype dataStart = xml.indexOf("<sheetData");
    const qsizetype dataEnd = xml.lastIndexOf("</sheetData>");
    auto scan = [&](const QByteArray &piece) {
        PartReader r(piece);
        while (r.next()) {
                const QStringView n = r.name();
                if (n == QLatin1String("sheetFormatPr")) {
                    x.defaultRowHeight = number(r.attr("defaultRowHeight"));
                    x.defaultColWidth = number(r.attr("defaultColWidth"));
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
    };
    if (dataStart < 0) return;
    scan(xml.left(dataStart)); // ends inside the root element: the reader stops there
    const qsizetype tail = dataEnd >= 0 ? dataEnd + 12 : xml.indexOf('>', dataStart) + 1;
    if (tail > 0) scan(QByteArrayLiteral("<t>") + xml.mid(tail));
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
                    text += r.raw().readElementText(QXmlStreamReader::IncludeChildElements);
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

Extras readExtras(const Parts &zip) {
    Extras out;
    // the workbook part, through the package's root relationships
    QString workbook = QStringLiteral("xl/workbook.xml");
    for (const auto &[id, rel] : relationships(zip, QString()))
        if (rel.first.endsWith(QLatin1String("/officeDocument"))) workbook = rel.second;
    const auto wbRels = relationships(zip, workbook);
    QByteArray xml;
    if (zip.read(workbook, xml)) {
        PartReader r(xml);
        while (r.next()) {
            if (r.name() != QLatin1String("sheet")) continue;
            SheetExtras x;
            auto it = wbRels.find(r.attr("id"));
            if (it != wbRels.end()) {
                const QString part = it->second.second;
                readSheetPart(zip, part, x);
                for (const auto &[id, rel] : relationships(zip, part))
                    if (rel.first.endsWith(QLatin1String("/comments"))) readComments(zip, rel.second, x);
            }
            out.sheets.push_back(std::move(x));
        }
    }
    std::vector<Color> theme;
    for (const auto &[id, rel] : wbRels)
        if (rel.first.endsWith(QLatin1String("/theme"))) theme = themeColors(zip, rel.second);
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

void buildSheet(SheetImport &in, const SheetExtras *extra, Factory &f, StyleBuilder &styles, Sheet &out) {
    out.name = in.name;
    // formulas: text and cached value, shared ones moved to their own cell
    std::unordered_map<long, const FormulaRec *> masters;
    for (const FormulaRec &fr : in.formulas)
        if (fr.sharedIndex >= 0 && !fr.text.empty()) masters.emplace(fr.sharedIndex, &fr);
    std::unordered_map<std::uint64_t, std::size_t> formulaAt; // cell -> index into in.formulas
    for (std::size_t i = 0; i < in.formulas.size(); ++i) formulaAt[SheetImport::key(in.formulas[i].row, in.formulas[i].col)] = i;
    // a formula cell's value record (orcus may give the cell a format before or without it)
    std::vector<CellRec> cells = std::move(in.cells);
    if (extra)
        for (const InlineCell &ic : extra->inlineCells) {
            in.local.push_back(ic.text);
            cells.push_back({ic.col, ic.row, ic.xf, Kind::Local, std::uint32_t(in.local.size() - 1), 0});
        }
    for (const auto &[k, xf] : in.pendingXf())
        cells.push_back({std::int32_t(k & 0xFFFF), std::int32_t(k >> 16), xf, Kind::FormatOnly, 0, 0});
    {
        std::unordered_map<std::uint64_t, bool> present;
        if (!in.formulas.empty())
            for (const CellRec &c : cells) present[SheetImport::key(c.row, c.col)] = true;
        for (const FormulaRec &fr : in.formulas)
            if (!present.count(SheetImport::key(fr.row, fr.col))) cells.push_back({fr.col, fr.row, 0, Kind::FormatOnly, 0, 0});
    }
    std::stable_sort(cells.begin(), cells.end(), [](const CellRec &a, const CellRec &b) {
        return a.col != b.col ? a.col < b.col : a.row < b.row;
    });
    int maxCol = 0, maxRow = 0;
    const double dateOffset = f.settings.dateOffset;
    for (std::size_t i = 0; i < cells.size(); ++i) {
        CellRec c = cells[i];
        // several records of one cell (a format apart from its value): the content of the last
        // that has one, the last style given
        while (i + 1 < cells.size() && cells[i + 1].col == c.col && cells[i + 1].row == c.row) {
            const CellRec &n = cells[++i];
            if (n.kind != Kind::FormatOnly) {
                c.kind = n.kind;
                c.num = n.num; // the whole value, text index or number
            }
            if (n.xf != 0) c.xf = n.xf;
        }
        const FormulaRec *fr = nullptr;
        if (!formulaAt.empty())
            if (auto it = formulaAt.find(SheetImport::key(c.row, c.col)); it != formulaAt.end()) fr = &in.formulas[it->second];
        Kind kind = c.kind;
        double num = c.num;
        const std::string *text = nullptr;
        if (fr) {
            kind = fr->kind;
            num = fr->num;
            if (kind == Kind::Local) text = &fr->str;
        } else if (kind == Kind::Shared) {
            if (c.str >= f.strings.strings.size()) throw Refusal{QStringLiteral("Um texto compartilhado que não existe")};
            text = &f.strings.strings[c.str];
        } else if (kind == Kind::Local) {
            text = &in.local[c.str];
        }
        const bool isNumber = kind == Kind::Number;
        const styles::Id style = styles.id(c.xf, isNumber);
        if (isNumber && dateOffset != 0 && styles.isDate(c.xf)) num += dateOffset;
        const int col = c.col + 1, row = c.row + 1;
        if (text) out.loadCell(col, row, style, ContentKind::Text, 0, text->data(), int(text->size()));
        else if (isNumber) out.loadCell(col, row, style, ContentKind::Number, num, nullptr, 0);
        else out.loadCell(col, row, style, ContentKind::Empty, 0, nullptr, 0);
        if (fr) {
            QString excel = QString::fromStdString(fr->text);
            if (excel.isEmpty() && fr->sharedIndex >= 0) {
                if (auto m = masters.find(fr->sharedIndex); m != masters.end())
                    excel = shiftExcelFormula(QString::fromStdString(m->second->text), fr->col - m->second->col,
                                              fr->row - m->second->row);
            }
            if (!excel.isEmpty()) out.extraRef(col, row).formula = formulaFromExcel(excel);
        }
        maxCol = std::max(maxCol, col);
        maxRow = std::max(maxRow, row);
    }
    // spans, then the sizes (widths in characters, heights in points, hidden lines at 0)
    for (const ss::range_t &m : in.sizes.merges) {
        maxCol = std::max(maxCol, m.last.column + 1);
        maxRow = std::max(maxRow, m.last.row + 1);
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
    for (const auto &[col, row, text] : extra->notes) {
        if (col > out.maxCols()) out.setMaxCols(col);
        if (row > out.maxRows()) out.setMaxRows(row);
        out.extraRef(col, row).note = text;
    }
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

// Whether the bytes are one well-formed XML document (namespaces are orcus's business).
bool wellFormed(const QByteArray &xml) {
    QXmlStreamReader x(xml);
    x.setNamespaceProcessing(false);
    while (!x.atEnd()) x.readNext();
    return !x.hasError();
}

// The package with every root-based relationship target written relative to its source part
// (stored, without compression): orcus finds parts only through relative targets, and some
// writers name them from the package's root.
QByteArray packageForOrcus(const Parts &parts) {
    std::vector<std::pair<QString, QByteArray>> out;
    for (const QString &name : parts.names()) {
        QByteArray data;
        parts.read(name, data);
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

} // namespace

int excel2007FileTest(const QString &path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return 0;
    const QByteArray head = f.read(8);
    f.close();
    if (looksLikeZip(head)) {
        // a zip is an Excel 2007 workbook when its directory names a workbook part
        if (QFileInfo(path).size() > kMaxXlsxFileSize) return 0;
        QFile whole(path);
        if (!whole.open(QIODevice::ReadOnly)) return 0;
        const QByteArray bytes = whole.readAll();
        ZipPackage zip;
        if (!zip.open(bytes)) return 0;
        return zip.contains(QStringLiteral("[Content_Types].xml")) &&
                       (zip.contains(QStringLiteral("xl/workbook.xml")) || zip.contains(QStringLiteral("xl/workbook.bin")))
                   ? 1
                   : 0;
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
        // may bring a DTD (no OOXML part has one; entity bombs do)
        Parts parts(zip);
        bool absoluteTargets = false;
        for (const QString &name : zip.names()) {
            if (name.endsWith(QLatin1Char('/'))) continue;
            QByteArray part;
            if (!zip.read(name, part))
                return ExcelResult::failure(QStringLiteral("A parte \"%1\" do pacote está danificada").arg(name));
            const QByteArray prolog = part.left(64 * 1024);
            if (prolog.contains("<!DOCTYPE") || prolog.contains("<!ENTITY"))
                return ExcelResult::failure(QStringLiteral("A parte \"%1\" do pacote traz uma DTD").arg(name));
            // orcus's parser reads past the end of an unterminated construct (its assertions
            // stop the program), so it is handed well-formed XML only
            if ((name.endsWith(QLatin1String(".xml")) || name.endsWith(QLatin1String(".rels"))) && !wellFormed(part))
                return ExcelResult::failure(QStringLiteral("A parte \"%1\" do pacote não é XML bem formado").arg(name));
            if (name.endsWith(QLatin1String(".rels")) && part.contains("Target=\"/")) absoluteTargets = true;
            parts.add(name, std::move(part));
        }
        const Extras extras = readExtras(parts);
        Factory factory;
        {
            const QByteArray mended = absoluteTargets ? packageForOrcus(parts) : QByteArray();
            const QByteArray &package = absoluteTargets ? mended : bytes;
            orcus::orcus_xlsx reader(&factory);
            reader.read_stream(std::string_view(package.constData(), std::size_t(package.size())));
        }
        if (factory.sheets.empty()) return ExcelResult::failure(QStringLiteral("A pasta de trabalho não tem planilhas"));
        StyleBuilder styles(factory.styles, extras);
        Workbook book;
        book.sheets.clear();
        book.sheets.reserve(factory.sheets.size());
        for (std::size_t i = 0; i < factory.sheets.size(); ++i) {
            book.sheets.emplace_back();
            buildSheet(*factory.sheets[i], i < extras.sheets.size() ? &extras.sheets[i] : nullptr, factory, styles,
                       book.sheets.back());
            if (factory.sheets[i]->panes.active) book.activeSheet = int(i) + 1; // shown as Excel showed it
            factory.sheets[i].reset(); // its records are no longer needed
        }
        out = std::move(book);
        return {true, {}, false, {}};
    } catch (const Refusal &r) {
        return ExcelResult::failure(r.why);
    } catch (const std::bad_alloc &) {
        return ExcelResult::failure(QStringLiteral("Memória insuficiente para ler o arquivo"));
    } catch (const std::exception &e) {
        return ExcelResult::failure(QStringLiteral("O arquivo está danificado (%1)").arg(QString::fromUtf8(e.what())));
    }
}

ExcelResult readXlsx(const QString &path, const QString &password, Workbook &out) {
    const QFileInfo info(path);
    if (!info.isFile()) return ExcelResult::failure(QStringLiteral("O arquivo não existe"));
    if (info.size() > kMaxXlsxFileSize) return ExcelResult::failure(QStringLiteral("O arquivo é grande demais"));
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return ExcelResult::failure(f.errorString());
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
