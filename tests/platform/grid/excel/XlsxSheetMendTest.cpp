// The mend of a written sheet part, headless: each kind of cell the writer cannot write comes out
// as the format says it, whatever pieces the part arrives in and is taken in; the rest of the
// part passes as it was; a part cut inside a cell, or that cannot be read, fails.
#include "grid/Sheet.h"
#include "grid/excel/XlsxSheetMend.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>

using namespace grid;
using namespace grid::excel;

namespace {

// The part given through read pieces of `in` bytes and taken in pieces of `out` bytes; "<failed>"
// when the mend fails.
std::string mended(const Sheet &s, const std::string &part, qsizetype in, qsizetype out) {
    std::size_t at = 0;
    SheetPartMend mend(s, [&](char *to, qsizetype n) {
        const std::size_t given = std::min({std::size_t(n), std::size_t(in), part.size() - at});
        std::memcpy(to, part.data() + at, given);
        at += given;
        return qsizetype(given);
    });
    std::string result(std::size_t(out), '\0'), all;
    for (qsizetype n; (n = mend.read(result.data(), out)) != 0;) {
        if (n < 0) return "<failed>";
        all.append(result.data(), std::size_t(n));
    }
    return all;
}

} // namespace

TEST(XlsxSheetMend, EachCellTheWriterCannotWriteIsMendedInAnyPieces) {
    Sheet s;
    s.setMaxCols(30);
    s.setMaxRows(20);
    s.setError(1, 1, u"#N/A");
    s.setFormula(2, 1, QStringLiteral("1/0"));
    s.setError(2, 1, u"#DIV/0!");
    s.setEmptyText(3, 1);
    s.setNumber(4, 1, 0.1 + 0.2);
    s.setFormula(5, 1, QStringLiteral("D1*1"));
    s.setNumber(5, 1, 0.1 + 0.2);
    s.setText(6, 1, QStringLiteral("<c r=\"Z9\"/>"));
    s.setNumber(7, 1, 1.5);
    s.setError(28, 12, u"#REF!");
    s.setNumber(1, 2, std::ldexp(1.0, -1017));
    const struct {
        const char *written, *mended;
    } cells[] = {
        {R"(<c r="A1" s="1" t="inlineStr"><is><t>#N/A</t></is></c>)", R"(<c r="A1" s="1" t="e"><v>#N/A</v></c>)"},
        {R"(<c r="B1" s="1" t="str"><f>1/0</f><v>#DIV/0!</v></c>)", R"(<c r="B1" s="1" t="e"><f>1/0</f><v>#DIV/0!</v></c>)"},
        {R"(<c r="C1" s="1"/>)", R"(<c r="C1" s="1" t="inlineStr"><is><t></t></is></c>)"},
        {R"(<c r="D1" s="1"><v>0.3</v></c>)", R"(<c r="D1" s="1"><v>0.30000000000000004</v></c>)"},
        {R"(<c r="E1" s="1"><f>D1*1</f><v>0.3</v></c>)", R"(<c r="E1" s="1"><f>D1*1</f><v>0.30000000000000004</v></c>)"},
        {R"(<c r="F1" s="1" t="inlineStr"><is><t>&lt;c r="Z9"/&gt;</t></is></c>)",
         R"(<c r="F1" s="1" t="inlineStr"><is><t>&lt;c r="Z9"/&gt;</t></is></c>)"},
        {R"(<c r="G1" s="1"><v>1.5</v></c>)", R"(<c r="G1" s="1"><v>1.5</v></c>)"},
        {R"(<c r="H1" s="2"/>)", R"(<c r="H1" s="2"/>)"}, // a blank of a format alone stays one
        {R"(<c r="AB12" t="inlineStr"><is><t>#REF!</t></is></c>)", R"(<c r="AB12" t="e"><v>#REF!</v></c>)"},
        {R"(<c r="A2" s="1"><v>7.120236347223044E-307</v></c>)", R"(<c r="A2" s="1"><v>7.120236347223045e-307</v></c>)"},
    };
    const std::string head = R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)"
                             "\n<worksheet><cols><col min=\"1\" max=\"2\" width=\"9\"/></cols><sheetData><row r=\"1\">";
    const std::string tail = "</row></sheetData><mergeCells count=\"1\"><mergeCell ref=\"A1:B1\"/></mergeCells></worksheet>\n";
    std::string written = head, expected = head;
    for (const auto &c : cells) {
        written += c.written;
        expected += c.mended;
    }
    written += tail;
    expected += tail;
    for (const qsizetype in : {1, 2, 5, 13, 64 * 1024})
        for (const qsizetype out : {1, 3, 64 * 1024}) {
            SCOPED_TRACE(std::to_string(in) + " in, " + std::to_string(out) + " out");
            EXPECT_EQ(mended(s, written, in, out), expected);
        }

    // a part that breaks off inside a cell, or whose reading fails, fails the mend
    EXPECT_EQ(mended(s, written.substr(0, head.size() + 20), 7, 64), "<failed>");
    SheetPartMend unreadable(s, [](char *, qsizetype) { return qsizetype(-1); });
    char byte;
    EXPECT_EQ(unreadable.read(&byte, 1), -1);
}

// The writer's 16 significant digits keep most doubles; those they do not keep are the ones the
// mend writes again.
TEST(XlsxSheetMend, TheWritersDigitsKeepANumberOnlyWhenTheyReadBackAsIt) {
    const struct {
        double v;
        bool keeps;
    } numbers[] = {{1.5, true}, {0.1, true}, {1234567.891, true}, {-0.0, true}, {1e300, true},
                   {0.1 + 0.2, false}, {1.0 / 3, true}, {1.0 / 7, false}, {3.8421052631578947, false}, {5e-324, true},
                   {std::ldexp(1.0, -1017), false}, {std::ldexp(1.0, -1016), true}, {1.7976931348623157e308, false}};
    for (const auto &n : numbers) EXPECT_EQ(writerDigitsKeep(n.v), n.keeps) << n.v;
}
