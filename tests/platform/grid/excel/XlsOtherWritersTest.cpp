// XLS books laid out as writers other than Excel lay them out, which the other readers open: a
// shared string whose characters begin in the CONTINUE after its header, a sheet's drawing that
// goes on after an embedded chart, a BIFF8 book in a stream named "Book", and a number format
// whose code is cut short. Each is built here record by record, so the layout is the one shown.
#include "grid/DisplayText.h"
#include "grid/excel/ByteReader.h"
#include "grid/excel/Ole2.h"
#include "grid/excel/XlsFile.h"
#include "ExcelTestSupport.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

using namespace grid;
using namespace grid::excel;

namespace {

QByteArray biffRecord(unsigned type, const QByteArray &data) {
    ByteWriter w;
    w.u16(type);
    w.u16(unsigned(data.size()));
    w.raw(data);
    return w.data;
}

QByteArray biffBof(unsigned version, unsigned kind) {
    ByteWriter b;
    b.u16(version);
    b.u16(kind);
    b.zeros(12);
    return biffRecord(0x0809, b.data);
}

// A cell format of the number format id, in the default font.
QByteArray cellFormatRecord(unsigned formatId) {
    ByteWriter b;
    b.u16(0);
    b.u16(formatId);
    b.zeros(16);
    return biffRecord(0x00E0, b.data);
}

QByteArray numberCell(int col, int row, int ixfe, double v) {
    ByteWriter b;
    b.u16(unsigned(row));
    b.u16(unsigned(col));
    b.u16(unsigned(ixfe));
    b.f64(v);
    return biffRecord(0x0203, b.data);
}

// A workbook stream of one worksheet "S": the globals' own records (after the cell formats,
// the first of them in General), then the sheet's. version is the BOF records'.
QByteArray builtBook(const QByteArray &globals, const QByteArray &sheet, const std::vector<unsigned> &xfFormats = {},
                    unsigned version = 0x0600) {
    QByteArray head = biffBof(version, 0x0005) + cellFormatRecord(0);
    for (unsigned f : xfFormats) head += cellFormatRecord(f);
    head += globals;
    auto entry = [](quint32 sheetAt) { // a visible worksheet "S"
        ByteWriter e;
        e.u32(sheetAt);
        e.u16(0);
        e.u8(1);
        e.u8(0);
        e.u8('S');
        return biffRecord(0x0085, e.data);
    };
    const quint32 sheetAt = quint32(head.size() + entry(0).size() + 4); // past the entry and the globals' EOF
    return head + entry(sheetAt) + biffRecord(0x000A, {}) + biffBof(version, 0x0010) + sheet + biffRecord(0x000A, {});
}

// The stream written as the "Workbook" stream of a compound file, and the file read.
ExcelResult readBuiltStream(const QByteArray &stream, Workbook &book) {
    testsupport::TempDir dir;
    const QString path = dir.file(QStringLiteral("livro.xls"));
    QString reason;
    if (!writeOle2(path, {{QStringLiteral("Workbook"), stream}}, reason)) return ExcelResult::failure(reason);
    return readXls(path, {}, book);
}

// A string of the shared-string table: its count, option byte and Latin-1 characters.
QByteArray sstString(const QByteArray &latin1) {
    ByteWriter b;
    b.u16(unsigned(latin1.size()));
    b.u8(0);
    b.raw(latin1);
    return b.data;
}

QByteArray utf16Bytes(const QString &s) {
    ByteWriter b;
    for (QChar c : s) b.u16(c.unicode());
    return b.data;
}

} // namespace

// At a CONTINUE boundary a string's characters go on after one option byte (0 Latin-1, 1
// UTF-16), also when the string's header filled the record before; a string whose header
// itself begins the CONTINUE has no such byte.
TEST(XlsOtherWriters, SharedStringsCarriedOnInContinueRecords) {
    ByteWriter counts;
    counts.u32(3);
    counts.u32(3);
    const QByteArray helloHeader = QByteArray::fromHex("050000"); // five characters, Latin-1
    struct Case {
        const char *layout;
        std::vector<QByteArray> parts; // the SST record's data, then each CONTINUE's
        QString second;
    };
    const Case cases[] = {
        {"header at the end, Latin-1 after", {counts.data + sstString("abc") + helloHeader, QByteArray(1, '\0') + "hello" + sstString("fim")}, "hello"},
        {"header at the end, UTF-16 after",
         {counts.data + sstString("abc") + QByteArray::fromHex("040000"), "\x01" + utf16Bytes(QStringLiteral("ação")) + sstString("fim")},
         QStringLiteral("ação")},
        {"characters cut in the middle", {counts.data + sstString("abc") + helloHeader + "he", QByteArray(1, '\0') + "llo" + sstString("fim")}, "hello"},
        {"header at the start of the CONTINUE", {counts.data + sstString("abc"), helloHeader + "hello" + sstString("fim")}, "hello"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.layout);
        QByteArray sst = biffRecord(0x00FC, c.parts[0]);
        for (std::size_t i = 1; i < c.parts.size(); ++i) sst += biffRecord(0x003C, c.parts[i]);
        QByteArray cells;
        for (int i = 0; i < 3; ++i) {
            ByteWriter b;
            b.u16(unsigned(i));
            b.u16(0);
            b.u16(0);
            b.u32(quint32(i));
            cells += biffRecord(0x00FD, b.data);
        }
        Workbook book;
        const ExcelResult r = readBuiltStream(builtBook(sst, cells), book);
        ASSERT_TRUE(r.ok) << r.error.toStdString();
        const Sheet &s = book.sheets[0];
        EXPECT_EQ(s.text(1, 1), QStringLiteral("abc"));
        EXPECT_EQ(s.text(1, 2), c.second);
        EXPECT_EQ(s.text(1, 3), QStringLiteral("fim"));
    }
}

// An embedded chart's substream sits inside the sheet's drawing, after the chart's object: the
// CONTINUE after its EOF carries on the drawing. Without that CONTINUE the drawing is cut short.
TEST(XlsOtherWriters, DrawingGoesOnAfterAnEmbeddedChart) {
    auto art = [](unsigned verInstance, unsigned type, quint32 size) {
        ByteWriter b;
        b.u16(verInstance);
        b.u16(type);
        b.u32(size);
        return b.data;
    };
    // a drawing container holding two records, the second in the CONTINUE
    const QByteArray first = art(0x000F, 0xF002, 16 + 12) + art(0x0010, 0xF008, 8) + QByteArray(8, '\0');
    const QByteArray rest = art(0x0000, 0xF011, 4) + QByteArray(4, '\0');
    ByteWriter obj; // a chart's object: its common part, then the end
    obj.u16(0x15);
    obj.u16(0x12);
    obj.u16(0x05);
    obj.u16(1);
    obj.zeros(14);
    obj.u32(0);
    const QByteArray chart = biffBof(0x0600, 0x0020) + biffRecord(0x1001, QByteArray(2, '\0')) + biffRecord(0x000A, {});
    const QByteArray drawingStart = biffRecord(0x00EC, first) + biffRecord(0x005D, obj.data) + chart;
    struct Case {
        const char *layout;
        QByteArray sheet;
        bool reads;
    };
    const Case cases[] = {
        {"the drawing's CONTINUE after the chart", drawingStart + biffRecord(0x003C, rest) + numberCell(0, 0, 0, 7), true},
        {"no CONTINUE after the chart", drawingStart + numberCell(0, 0, 0, 7), false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.layout);
        Workbook book;
        const ExcelResult r = readBuiltStream(builtBook({}, c.sheet), book);
        EXPECT_EQ(r.ok, c.reads) << r.error.toStdString();
        if (r.ok) {
            EXPECT_EQ(book.sheets[0].number(1, 1), 7);
        } else {
            EXPECT_EQ(r.error.toStdString(), "Desenhos da planilha danificados");
        }
    }
}

// Excel 5/95 names its stream "Book", Excel 97 "Workbook", but some writers store a BIFF8 book
// under "Book": the version is the BOF record's, in either stream.
TEST(XlsOtherWriters, VersionIsToldByTheBofRecordNotTheStreamName) {
    const QString excel5 = QStringLiteral("Pasta do Excel 5/95 não suportada (só Excel 97 ou posterior)");
    struct Case {
        const char *stream;
        unsigned version;
        QString refusal; // empty: read
    };
    const Case cases[] = {
        {"BOOK", 0x0600, {}}, {"Book", 0x0600, {}}, {"book", 0x0600, {}}, {"Workbook", 0x0600, {}},
        {"Book", 0x0500, excel5}, {"Workbook", 0x0500, excel5},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(QStringLiteral("%1 %2").arg(QLatin1String(c.stream)).arg(c.version, 0, 16).toStdString());
        testsupport::TempDir dir;
        const QString path = dir.file(QStringLiteral("livro.xls"));
        QString reason;
        ASSERT_TRUE(writeOle2(path, {{QLatin1String(c.stream), builtBook({}, numberCell(1, 0, 0, 42), {}, c.version)}}, reason));
        Workbook book;
        const ExcelResult r = readXls(path, {}, book);
        EXPECT_EQ(r.error, c.refusal);
        EXPECT_EQ(xlsSheetList(path), c.refusal.isEmpty() ? 1 : 0);
        if (r.ok) {
            EXPECT_EQ(book.sheets[0].number(2, 1), 42);
        }
    }
}

// A FORMAT record whose code is shorter than its count costs that format alone: its cells take
// what the format's number means without the record (one of Excel's built-in formats, else
// General), and the formats after it read as written.
TEST(XlsOtherWriters, NumberFormatCutShortCostsThatFormatOnly) {
    auto format = [](unsigned id, const QByteArray &code, int missing) {
        ByteWriter b;
        b.u16(id);
        b.u16(unsigned(code.size() + missing));
        b.u8(0);
        b.raw(code);
        return biffRecord(0x041E, b.data);
    };
    const QByteArray globals = format(164, "dd/mm/yyyy", 0) + format(165, "dd/mm/yyyy", 1) + format(14, "0.00", 1) +
                               format(166, "0.00", 0);
    QByteArray cells;
    for (int i = 0; i < 4; ++i) cells += numberCell(i, 0, i + 1, 45351);
    Workbook book;
    const ExcelResult r = readBuiltStream(builtBook(globals, cells, {164, 165, 14, 166}), book);
    ASSERT_TRUE(r.ok) << r.error.toStdString();
    const Sheet &s = book.sheets[0];
    struct Expected {
        int col;
        bool date;
        const char *shown;
    };
    const Expected expected[] = {
        {1, true, "29/02/2024"}, // its own date format
        {2, false, "45351"},     // cut short: General
        {3, true, "29/02/2024"}, // cut short: the built-in date format of its number
        {4, false, "45351,00"},  // read past the damaged ones
    };
    for (const Expected &e : expected) {
        SCOPED_TRACE(e.col);
        EXPECT_EQ(s.number(e.col, 1), 45351);
        EXPECT_EQ(s.format(e.col, 1).cellType == CellTypeDate, e.date);
        EXPECT_EQ(displayText(s, e.col, 1).toStdString(), e.shown);
    }
}
