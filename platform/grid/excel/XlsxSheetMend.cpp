// The cells libxlsxwriter cannot write, mended while the sheet part streams (XlsxSheetMend.h).
// The writer gives each cell as one element that opens with `<c r="REF"`; texts and formulas are
// escaped, so that sequence and a cell's end ("/>" or "</c>") occur nowhere else.
#include "grid/excel/XlsxSheetMend.h"

#include "grid/excel/Xlsx.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace grid::excel {

namespace {

constexpr std::string_view kCellStart = "<c r=\"";
constexpr qsizetype kMendChunk = 64 * 1024;

// The value of attribute name (as ` t="`) in a cell's start tag; empty when it has none.
std::string_view tagAttribute(std::string_view tag, std::string_view name) {
    const std::size_t at = tag.find(name);
    if (at == std::string_view::npos) return {};
    const std::size_t from = at + name.size(), to = tag.find('"', from);
    return to == std::string_view::npos ? std::string_view() : tag.substr(from, to - from);
}

// "AB12" as column 28, row 12; false when the reference is not one.
bool mendedCellAddress(std::string_view ref, int &col, int &row) {
    std::size_t i = 0;
    col = row = 0;
    for (; i < ref.size() && ref[i] >= 'A' && ref[i] <= 'Z' && col <= kExcelMaxCols; ++i) col = col * 26 + (ref[i] - 'A' + 1);
    if (col == 0 || i == ref.size()) return false;
    for (; i < ref.size(); ++i) {
        if (ref[i] < '0' || ref[i] > '9' || row > kExcelMaxRows) return false;
        row = row * 10 + (ref[i] - '0');
    }
    return row >= 1;
}

} // namespace

bool writerDigitsKeep(double v) {
    char text[32];
    const auto shortest = std::to_chars(text, text + sizeof text, v, std::chars_format::scientific);
    int digits = 0;
    for (const char *p = text; p < shortest.ptr && *p != 'e'; ++p) digits += *p >= '0' && *p <= '9';
    if (digits > 16) return false;
    // Any 16-digit text at least as near as the shortest one reads back as v, but where v is a
    // power of two the doubles below it lie closer than those above: there the text is read back.
    std::uint64_t bits;
    std::memcpy(&bits, &v, sizeof bits);
    const bool powerOfTwo = (bits & ((std::uint64_t(1) << 52) - 1)) == 0 && ((bits >> 52) & 0x7FF) != 0;
    if (!powerOfTwo) return true;
    const auto sixteen = std::to_chars(text, text + sizeof text, v, std::chars_format::general, 16);
    double back = 0;
    std::from_chars(text, sixteen.ptr, back);
    return back == v;
}

SheetPartMend::SheetPartMend(const Sheet &sheet, Read read) : sheet_(sheet), read_(std::move(read)) {}

bool SheetPartMend::fill() {
    const std::size_t had = in_.size();
    in_.resize(had + std::size_t(kMendChunk));
    const qsizetype got = read_(in_.data() + had, kMendChunk);
    in_.resize(had + std::size_t(std::max<qsizetype>(got, 0)));
    if (got < 0) failed_ = true;
    if (got == 0) ended_ = true;
    return got >= 0;
}

qsizetype SheetPartMend::read(char *to, qsizetype n) {
    while (outAt_ == out_.size()) {
        out_.clear();
        outAt_ = 0;
        if (failed_) return -1;
        if (ended_ && inAt_ == in_.size()) return 0;
        // every whole cell of the input goes out mended, up to one not whole yet (or the last
        // bytes, which may begin one)
        const std::string_view in(in_);
        for (;;) {
            const std::size_t at = in.find(kCellStart, inAt_);
            std::size_t end = std::string_view::npos;
            if (at != std::string_view::npos) {
                const std::size_t gt = in.find('>', at + kCellStart.size());
                if (gt != std::string_view::npos && in[gt - 1] == '/') end = gt + 1;
                else if (const std::size_t close = gt == std::string_view::npos ? gt : in.find("</c>", gt); close != std::string_view::npos)
                    end = close + 4;
            }
            if (end == std::string_view::npos) {
                const std::size_t tail = kCellStart.size() - 1;
                const std::size_t rest = at != std::string_view::npos ? at
                                         : ended_                     ? in.size()
                                                                      : std::max(inAt_, in.size() > tail ? in.size() - tail : 0);
                out_.append(in.substr(inAt_, rest - inAt_));
                inAt_ = rest;
                break;
            }
            out_.append(in.substr(inAt_, at - inAt_));
            mendCell(in.substr(at, end - at));
            inAt_ = end;
        }
        if (out_.empty()) {
            if (ended_) { // the part breaks off inside a cell
                failed_ = true;
                return -1;
            }
            in_.erase(0, inAt_);
            inAt_ = 0;
            if (!fill()) return -1;
        }
    }
    const qsizetype given = std::min(n, qsizetype(out_.size() - outAt_));
    std::memcpy(to, out_.data() + outAt_, std::size_t(given));
    outAt_ += std::size_t(given);
    return given;
}

void SheetPartMend::mendCell(std::string_view cell) {
    const std::string_view tag = cell.substr(0, cell.find('>') + 1);
    const std::string_view ref = tagAttribute(tag, kCellStart);
    int col = 0, row = 0;
    if (!mendedCellAddress(ref, col, row)) {
        out_.append(cell);
        return;
    }
    const std::string_view type = tagAttribute(tag, " t=\"");
    const ContentKind kind = sheet_.kind(col, row);
    auto retyped = [&](std::string_view to) { // the start tag with its type changed, open
        const std::size_t at = tag.find(" t=\"");
        out_.append(tag.substr(0, at)).append(" t=\"").append(to).append("\"");
        out_.append(tag.substr(at + 4 + type.size() + 1));
    };
    if (type == "str" && kind == ContentKind::Error) { // a formula's error: its token stays the result
        retyped("e");
        out_.append(cell.substr(tag.size()));
    } else if (type == "inlineStr" && kind == ContentKind::Error) {
        retyped("e");
        out_.append("<v>").append(sheet_.text(col, row).toLatin1().constData()).append("</v></c>");
    } else if (type.empty() && tag.ends_with("/>")) {
        if (kind == ContentKind::Text && sheet_.text(col, row).isEmpty()) {
            out_.append(tag.substr(0, tag.size() - 2)).append(" t=\"inlineStr\"><is><t></t></is></c>");
        } else {
            out_.append(cell);
        }
    } else if (const std::size_t v = cell.find("<v>"), endV = cell.find("</v>"); type.empty() && v != std::string_view::npos &&
                                                                                   endV != std::string_view::npos) {
        // a number (a constant, a formula's result, a text shown as its value): its shortest
        // text that reads back as the same double
        const double number = sheet_.number(col, row);
        if (!std::isfinite(number)) {
            out_.append(cell);
            return;
        }
        char text[32];
        const auto written = std::to_chars(text, text + sizeof text, number);
        out_.append(cell.substr(0, v + 3)).append(text, std::size_t(written.ptr - text)).append(cell.substr(endV));
    } else {
        out_.append(cell);
    }
}

} // namespace grid::excel
