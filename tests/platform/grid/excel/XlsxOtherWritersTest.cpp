// XLSX books as other writers make them: outside books (tests/fixtures/excel/outside) read as
// openpyxl or LibreOffice reads them, and small packages built here in forms the format allows
// (a workbook part under another name, CDATA sections, ISO dates and times, a macro sheet).
#include "ExcelTestSupport.h"

#include "grid/Spread.h"
#include "grid/excel/Xlsx.h"
#include "grid/excel/ZipPackage.h"
#include "support/TestSupport.h"

#include <QDate>
#include <QDateTime>
#include <QJsonArray>
#include <QStandardPaths>
#include <gtest/gtest.h>

using namespace grid;
using namespace grid::excel;
using exceltest::fixture;

namespace {

// Every cell openpyxl reads in each sheet holds the same value here (a formula's stored result
// is not in openpyxl's dump, so formulas are left out), and no other cell holds a value.
void expectSameCells(const Workbook &book, const QJsonObject &dump) {
    const QJsonArray sheets = dump[QStringLiteral("sheets")].toArray();
    // A count mismatch ends only this helper, since a gtest ASSERT returns from the function it
    // stands in. The test that called it runs on, already marked as failed.
    ASSERT_EQ(std::size_t(sheets.size()), book.sheets.size());
    for (qsizetype i = 0; i < sheets.size(); ++i) {
        const Sheet &s = book.sheets[std::size_t(i)];
        const QJsonObject cells = sheets[i].toObject()[QStringLiteral("cells")].toObject();
        SCOPED_TRACE(s.name.toStdString());
        // Counts the cells that hold something here, formulas included. The loops visit only cells
        // inside maxRows and maxCols, so a cell openpyxl has beyond them would go unseen without
        // the comparison of this count with the dump's size at the end.
        int filled = 0;
        for (int row = 1; row <= s.maxRows(); ++row)
            for (int col = 1; col <= s.maxCols(); ++col) {
                const QString at = exceltest::a1(col, row);
                SCOPED_TRACE(at.toStdString());
                // Empty cells are checked in the other direction: the dump must not name them. The
                // loop then moves on, so they never enter the count.
                if (s.kind(col, row) == ContentKind::Empty) {
                    EXPECT_FALSE(cells.contains(at));
                    continue;
                }
                ++filled;
                // An ASSERT, because the lines below read the cell's type and value from the dump.
                // With the cell absent they would compare against empty JSON values and report
                // misleading differences.
                ASSERT_TRUE(cells.contains(at));
                const QJsonObject c = cells[at].toObject();
                const QString type = c[QStringLiteral("type")].toString();
                // The cell is skipped only after it was counted and found in the dump, so a
                // formula's presence is still checked and only its value is left out.
                if (type == QLatin1String("f")) continue;
                if (type == QLatin1String("s")) {
                    EXPECT_EQ(s.text(col, row), c[QStringLiteral("value")].toString());
                } else if (type == QLatin1String("d")) {
                    // openpyxl gives dates as ISO text, turned here into a day number: whole days
                    // since 30 December 1899, plus the milliseconds of the day over the 86,400,000
                    // a day has. 2024-02-29T12:30:00 gives 45351 + 45000000 / 86400000, about
                    // 45351.5208.
                    const QDateTime d = QDateTime::fromString(c[QStringLiteral("value")].toString(), Qt::ISODateWithMs);
                    EXPECT_DOUBLE_EQ(s.number(col, row), double(QDate(1899, 12, 30).daysTo(d.date())) +
                                                             d.time().msecsSinceStartOfDay() / 86400000.0);
                } else if (type == QLatin1String("b")) {
                    // The grid stores True as -1, so openpyxl's true is mapped before comparing. A
                    // cell holding 1 would fail here.
                    EXPECT_EQ(s.number(col, row), c[QStringLiteral("value")].toBool() ? -1 : 0);
                } else {
                    // Whatever is left must be a plain number. A type this helper does not know,
                    // such as an error value, fails on this line and is named in the message,
                    // whatever the value comparison below then says.
                    EXPECT_EQ(type, QStringLiteral("n"));
                    EXPECT_DOUBLE_EQ(s.number(col, row), c[QStringLiteral("value")].toDouble());
                }
            }
        // Every filled cell was found in the dump by its own address, so equal counts mean the
        // dump has no further cell, either outside the grid's range or dropped by the reader.
        EXPECT_EQ(filled, cells.size());
    }
}

// The parts every package below shares: the content types, and the root relationship naming
// the workbook part.
std::vector<std::pair<QString, QByteArray>> packageRoot(const QString &workbookPart, const QByteArray &overrides = {}) {
    // The content types come first and the root relationships second. The macro sheet test edits
    // the first entry by its index, so this order has to stay. The part name is passed without a
    // leading slash: the Override adds one, while the relationship's target is resolved from the
    // package's root and works without it.
    return {
        {QStringLiteral("[Content_Types].xml"),
         "<?xml version=\"1.0\" encoding=\"UTF-8\"?><Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
         "<Default Extension=\"rels\" ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
         "<Default Extension=\"xml\" ContentType=\"application/xml\"/>"
         "<Override PartName=\"/" + workbookPart.toUtf8() +
             "\" ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml\"/>" + overrides + "</Types>"},
        {QStringLiteral("_rels/.rels"),
         "<?xml version=\"1.0\" encoding=\"UTF-8\"?><Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
         "<Relationship Id=\"rId1\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument\" Target=\"" +
             workbookPart.toUtf8() + "\"/></Relationships>"},
    };
}

// Takes the Relationship elements ready made, because the tests vary their ids, types and targets.
// The result has to be stored in the _rels folder beside the part it belongs to, under that part's
// name with .rels added.
QByteArray relationships(const QByteArray &inside) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?><Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">" +
           inside + "</Relationships>";
}

// The r prefix is declared on the root because each sheet element passed in names its part with an
// r:id attribute. Without the declaration the XML would not be well formed as far as namespaces
// go.
QByteArray workbookOf(const QByteArray &sheets) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?><workbook xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
           "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\"><sheets>" +
           sheets + "</sheets></workbook>";
}

// Only the default namespace is declared, so the rows passed in cannot use prefixed names unless
// they declare them. A test that needs a prefix on the worksheet's root writes the whole part
// itself.
QByteArray worksheetOf(const QByteArray &rows) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?><worksheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\"><sheetData>" +
           rows + "</sheetData></worksheet>";
}

// A one-sheet book at xl/workbook.xml of the given rows and shared strings.
QByteArray oneSheetBook(const QByteArray &rows, const QByteArray &sharedStrings = {}) {
    // The result is the package's bytes in memory. Callers that need a file on disk, to hand its
    // path to openpyxl or to Spread, have to write it themselves.
    auto parts = packageRoot(QStringLiteral("xl/workbook.xml"));
    parts.emplace_back(QStringLiteral("xl/workbook.xml"), workbookOf("<sheet name=\"Folha\" sheetId=\"1\" r:id=\"rId1\"/>"));
    // The target is relative to the folder of the workbook part, so "worksheets/sheet1.xml" means
    // xl/worksheets/sheet1.xml, the name the sheet is stored under below.
    QByteArray rels = "<Relationship Id=\"rId1\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet\" "
                      "Target=\"worksheets/sheet1.xml\"/>";
    // The relationship and the part are added together or not at all, so a book without shared
    // strings has no relationship that points at an absent part.
    if (!sharedStrings.isEmpty()) {
        rels += "<Relationship Id=\"rId2\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/sharedStrings\" "
                "Target=\"sharedStrings.xml\"/>";
        parts.emplace_back(QStringLiteral("xl/sharedStrings.xml"),
                           "<?xml version=\"1.0\" encoding=\"UTF-8\"?><sst xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">" +
                               sharedStrings + "</sst>");
    }
    parts.emplace_back(QStringLiteral("xl/_rels/workbook.xml.rels"), relationships(rels));
    parts.emplace_back(QStringLiteral("xl/worksheets/sheet1.xml"), worksheetOf(rows));
    return storedZip(parts);
}

// Uses EXPECT and not ASSERT because the function returns a value, and gtest's ASSERT macros
// compile only in functions returning void. After a failed read the book is still returned, with
// the failure recorded against the running test.
Workbook readPackageOk(const QByteArray &zip) {
    Workbook b;
    const ExcelResult r = readXlsxPackage(zip, b);
    EXPECT_TRUE(r.ok) << r.error.toStdString();
    return b;
}

} // namespace

// Books other readers open whole: a shared-string cell of no value (`<v/>`) is an empty cell,
// packages written with data descriptors (as streaming writers write them) open, and an array
// formula keeps the result the file stored. Each reads as openpyxl reads it (openpyxl cannot
// read Strict Open XML books and leaves "_xHHHH_" escapes as they stand: those are tested apart).
TEST(XlsxOtherWriters, OutsideBooksReadAsOpenpyxlReadsThem) {
    const struct {
        const char *book, *a1;
    } books[] = {
        {"64508.xlsx", "Partner ID ( ID za DDV )"},
        {"64667.xlsx", "Partner ID ( ID za DDV )"},
        {"MalformedSSTCount.xlsx", "sdgf"},
        {"66365.xlsx", "Alice"},
        {"rich_string12.xlsx", "Foo"},
    };
    for (const auto &b : books) {
        SCOPED_TRACE(b.book);
        const QString path = fixture(QStringLiteral("outside/") + QLatin1String(b.book));
        // The file test runs on a fresh Spread that has opened no book, so its answer depends on
        // the file alone.
        EXPECT_EQ(Spread().Excel2007FileTest(path), 1);
        const Workbook book = exceltest::readXlsxOk(path);
        ASSERT_FALSE(book.sheets.empty());
        // A1 is compared with a literal before the full comparison, so the test does not rest on
        // openpyxl's dump alone for what the book says.
        EXPECT_EQ(book.sheets[0].text(1, 1), QString::fromUtf8(b.a1));
        expectSameCells(book, exceltest::openpyxlDump(path));
    }
    // E2 is a shared-string cell with an empty index. Read as index 0 it would show the first
    // shared string, so the kind is checked as well as the comparison with openpyxl above.
    const Workbook empties = exceltest::readXlsxOk(fixture(QStringLiteral("outside/64508.xlsx")));
    EXPECT_EQ(empties.sheets[0].kind(5, 2), ContentKind::Empty) << "<c t=\"s\"><v/></c>";

    // The sheet is copied out, not bound to a reference: the workbook it sits in is a temporary
    // that is destroyed at the end of this statement.
    const Sheet array = exceltest::readXlsxOk(fixture(QStringLiteral("outside/66365.xlsx"))).sheets[0];
    EXPECT_EQ(array.kind(2, 1), ContentKind::Text);
    EXPECT_EQ(array.text(2, 1), QStringLiteral("Alice")) << "the array formula's stored result";
    EXPECT_FALSE(array.hasFormula(2, 1)) << "kept as its value, as an XLS book's array formula is";
    EXPECT_EQ(array.text(2, 2), QStringLiteral("Bob"));

    // opened in the grid, the array formula's cell still shows what the file stored
    Spread spread;
    // The reader alone was checked above. Here the book passes through Spread, where a
    // recalculation could replace the stored result, and the cell must still show it.
    ASSERT_TRUE(spread.Excel2007Open(fixture(QStringLiteral("outside/66365.xlsx")), {})) << spread.LastFileError().toStdString();
    EXPECT_EQ(spread.GetText(2, 1), QStringLiteral("Alice"));
}

// A data-descriptor package damaged inside a part, or cut, is still refused, and leaves the
// book as it was.
TEST(XlsxOtherWriters, DamagedDataDescriptorPackagesAreRefused) {
    testsupport::TempDir dir;
    const QByteArray b = testsupport::readBytes(fixture(QStringLiteral("outside/MalformedSSTCount.xlsx")));
    QByteArray flipped = b;
    // indexOf finds the first place the name stands, and the name is 24 characters long, so the
    // sum moves past the name and on into the data behind it. The offset fits this fixture's
    // layout, so another fixture needs its own.
    const qsizetype sheet = b.indexOf("xl/worksheets/sheet1.xml") + 24 + 32 + 100; // inside the sheet's deflated data
    // Inverting all eight bits makes the byte differ whatever it was. The package keeps its length
    // and the place of every part, so only the contents are wrong.
    flipped[sheet] = char(~flipped[sheet]);
    const struct {
        const char *name;
        QByteArray bytes;
    } cases[] = {{"trocado.xlsx", flipped}, {"cortado.xlsx", b.left(b.size() - 30)}, {"metade.xlsx", b.left(b.size() / 2)}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = dir.file(QLatin1String(c.name));
        testsupport::writeBytes(path, c.bytes);
        // The Spread is given a column count and a text before the open, so a refused open that
        // cleared or partly replaced the book would show in the comparison. A new Spread could
        // look the same after being cleared.
        Spread spread;
        spread.SetMaxCols(2);
        spread.SetText(QStringLiteral("antes"));
        // A copy, taken after the text is set and before the open. Holding only a reference would
        // compare the workbook with itself.
        const Workbook before = spread.workbook();
        EXPECT_FALSE(spread.Excel2007Open(path, {}));
        EXPECT_FALSE(spread.LastFileError().isEmpty());
        EXPECT_TRUE(spread.workbook() == before);
    }
}

// mc:AlternateContent (here around fonts in the styles, as another office suite writes them)
// gives the fallback; the book reads whole, as LibreOffice reads it.
TEST(XlsxOtherWriters, AlternateContentGivesItsFallback) {
    const QString path = fixture(QStringLiteral("outside/style-alternate-content.xlsx"));
    const Workbook book = exceltest::readXlsxOk(path);
    ASSERT_EQ(book.sheets.size(), 1u);
    const Sheet &s = book.sheets[0];
    EXPECT_EQ(s.text(1, 2), QString::fromUtf8("사이버서당 무상 콘텐츠 이용 신청서"));
    // Cell formats pick their font by its position in the list. Fonts read from both the Choice
    // and the Fallback would shift the later positions and give this cell another font's size.
    EXPECT_EQ(s.format(1, 2).fontSize, 18) << "the fallback's fonts and formats, each once";
    EXPECT_TRUE(s.format(1, 2).fontBold);
    EXPECT_EQ(s.format(1, 4).fontSize, 11);
    // The skip comes after the checks that need no other program, so those run on every machine.
    // Only the comparison with LibreOffice is left out.
    if (QStandardPaths::findExecutable(QStringLiteral("soffice")).isEmpty()) GTEST_SKIP() << "LibreOffice is not installed";
    testsupport::TempDir dir;
    // LibreOffice first writes the book anew as a plain XLSX, and openpyxl dumps that copy. The
    // values compared are therefore the ones LibreOffice read from the fixture.
    const QString converted = exceltest::libreOfficeToXlsx(path, dir.path());
    ASSERT_FALSE(converted.isEmpty());
    expectSameCells(book, exceltest::openpyxlDump(converted));
}

// The workbook is the part the package's root relationship names, and its sheets the parts its
// own relationships name (relative to it or from the package's root), whatever they are called.
TEST(XlsxOtherWriters, WorkbookFoundThroughTheRelationships) {
    auto parts = packageRoot(QStringLiteral("livro/principal.xml"));
    parts.emplace_back(QStringLiteral("livro/principal.xml"),
                       workbookOf("<sheet name=\"Um\" sheetId=\"1\" r:id=\"f1\"/><sheet name=\"Dois\" sheetId=\"2\" r:id=\"f2\"/>"));
    // The first target is relative to the workbook's folder and gives livro/abas/um.xml. The
    // second begins with a slash and counts from the package's root, giving livro/abas/dois.xml.
    // Joining the second to the workbook's folder would look for livro/livro/abas/dois.xml and
    // miss it.
    parts.emplace_back(QStringLiteral("livro/_rels/principal.xml.rels"),
                       relationships("<Relationship Id=\"f1\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet\" "
                                     "Target=\"abas/um.xml\"/>"
                                     "<Relationship Id=\"f2\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet\" "
                                     "Target=\"/livro/abas/dois.xml\"/>"));
    parts.emplace_back(QStringLiteral("livro/abas/um.xml"),
                       worksheetOf("<row r=\"1\"><c r=\"A1\" t=\"inlineStr\"><is><t>primeira</t></is></c><c r=\"B1\"><v>7</v></c></row>"));
    // The only cell is C2, with no row 1 and no cells before it in its row. Its place has to come
    // from the r attributes, since counting elements would put it at A1.
    parts.emplace_back(QStringLiteral("livro/abas/dois.xml"), worksheetOf("<row r=\"2\"><c r=\"C2\"><v>2.5</v></c></row>"));
    testsupport::TempDir dir;
    const QString path = dir.file(QStringLiteral("movido.xlsx"));
    testsupport::writeBytes(path, storedZip(parts));
    Spread spread;
    EXPECT_EQ(spread.Excel2007FileTest(path), 1);
    const Workbook book = exceltest::readXlsxOk(path);
    ASSERT_EQ(book.sheets.size(), 2u);
    EXPECT_EQ(book.sheets[0].name, QStringLiteral("Um"));
    EXPECT_EQ(book.sheets[0].text(1, 1), QStringLiteral("primeira"));
    EXPECT_EQ(book.sheets[0].number(2, 1), 7);
    EXPECT_EQ(book.sheets[1].name, QStringLiteral("Dois"));
    EXPECT_EQ(book.sheets[1].number(3, 2), 2.5);
    expectSameCells(book, exceltest::openpyxlDump(path));
}

// A CDATA section holds its text as it stands (no entities, '<' and '&' as they are), in an
// inline string, a shared string, a formula's text result, and beside plain text.
TEST(XlsxOtherWriters, CdataSectionsHoldTheirText) {
    // C1 joins two runs: "a &amp;amp; " outside CDATA decodes to "a & ", the section adds "<b> & "
    // untouched, and an empty section followed by "c" ends the text. D1's stored result differs
    // from what its formula would give, which shows that the stored one is read.
    const Workbook book = readPackageOk(oneSheetBook(
        "<row r=\"1\"><c r=\"A1\" t=\"inlineStr\"><is><t><![CDATA[Hello CDATA]]></t></is></c>"
        "<c r=\"B1\" t=\"s\"><v>0</v></c>"
        "<c r=\"C1\" t=\"inlineStr\"><is><r><t>a &amp; <![CDATA[<b> & ]]></t></r><r><t><![CDATA[]]>c</t></r></is></c>"
        "<c r=\"D1\" t=\"str\"><f>\"x\"</f><v><![CDATA[1 < 2]]></v></c>"
        "<c r=\"E1\"><v><![CDATA[42]]></v></c></row>",
        "<si><t><![CDATA[compartilhado &amp; <i>]]></t></si>"));
    const Sheet &s = book.sheets[0];
    // The second text keeps its five characters "&amp;amp;" because they stood inside a CDATA
    // section. Decoding them to a lone ampersand would be an error here, while the third text
    // needs exactly that decoding for its plain part.
    const std::pair<int, const char *> texts[] = {
        {1, "Hello CDATA"}, {2, "compartilhado &amp; <i>"}, {3, "a & <b> & c"}, {4, "1 < 2"}};
    for (const auto &[col, text] : texts) EXPECT_EQ(s.text(col, 1), QString::fromUtf8(text)) << col;
    // The digits in E1 stand in a CDATA section too, and the cell has no type, so the section's
    // text must still be turned into a number.
    EXPECT_EQ(s.number(5, 1), 42);
}

// A t="d" cell holds an ISO 8601 date, date and time, or time alone: each reads as its day
// number counted as Excel counts (a time alone its fraction of a day).
TEST(XlsxOtherWriters, IsoDateCellsReadAsDayNumbers) {
    // The expected values are written as sums to show where they come from: 12:30 is 12.5 / 24 of
    // a day, and the quarter second in the third case adds 0.25 / 86400. The Z at its end moves
    // nothing, and a time without a date stays below 1.
    const struct {
        const char *iso;
        double day;
    } cases[] = {
        {"2024-02-29", 45351},
        {"2024-02-29T12:30:00", 45351 + 12.5 / 24},
        {"2024-02-29T06:00:00.250Z", 45351 + 0.25 + 0.25 / 86400},
        {"2024-02-29T18:00", 45351.75},
        {"10:10:10", (10 * 3600 + 10 * 60 + 10) / 86400.0},
        {"18:00", 0.75},
        {"T06:00:30.5", (6 * 3600 + 30.5) / 86400},
    };
    QByteArray rows;
    int row = 0;
    for (const auto &c : cases) {
        // Each case takes the next row, starting at 1. The checking loop below resets the counter
        // and walks the same table in the same order, so row and case stay matched when cases are
        // added.
        const QByteArray r = QByteArray::number(++row);
        rows += "<row r=\"" + r + "\"><c r=\"A" + r + "\" t=\"d\"><v>" + c.iso + "</v></c></row>";
    }
    // Placed at row 20, well past the table's rows, so the table can grow to 19 cases before it
    // meets this one.
    rows += "<row r=\"20\"><c r=\"A20\" t=\"d\"><v>ontem</v></c></row>";
    const Workbook book = readPackageOk(oneSheetBook(rows));
    const Sheet &s = book.sheets[0];
    row = 0;
    for (const auto &c : cases) {
        ++row;
        EXPECT_EQ(s.kind(1, row), ContentKind::Number) << c.iso;
        EXPECT_DOUBLE_EQ(s.number(1, row), c.day) << c.iso;
    }
    EXPECT_EQ(s.text(1, 20), QStringLiteral("ontem")) << "what is no date stays the text it is";
}

// A book counted from 1904 moves its day numbers to the grid's count; an ISO date names its day
// itself and stays that day.
TEST(XlsxOtherWriters, IsoDatesOfABookCountedFrom1904KeepTheirDay) {
    // The workbook part is written out here because workbookOf has no place for the workbookPr
    // element that sets the 1904 count.
    auto parts = packageRoot(QStringLiteral("xl/workbook.xml"));
    parts.emplace_back(QStringLiteral("xl/workbook.xml"),
                       "<?xml version=\"1.0\" encoding=\"UTF-8\"?><workbook xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
                       "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\"><workbookPr date1904=\"1\"/>"
                       "<sheets><sheet name=\"Folha\" sheetId=\"1\" r:id=\"rId1\"/></sheets></workbook>");
    parts.emplace_back(QStringLiteral("xl/_rels/workbook.xml.rels"),
                       relationships("<Relationship Id=\"rId1\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet\" "
                                     "Target=\"worksheets/sheet1.xml\"/>"
                                     "<Relationship Id=\"rId2\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/styles\" "
                                     "Target=\"styles.xml\"/>"));
    // The second cell format, index 1, uses number format 14, one of Excel's built-in date
    // formats. Both cells select it with s="1", so they differ only in how their day is stored.
    parts.emplace_back(QStringLiteral("xl/styles.xml"),
                       "<?xml version=\"1.0\" encoding=\"UTF-8\"?><styleSheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">"
                       "<fonts count=\"1\"><font><sz val=\"11\"/><name val=\"Calibri\"/></font></fonts>"
                       "<fills count=\"1\"><fill><patternFill patternType=\"none\"/></fill></fills>"
                       "<borders count=\"1\"><border/></borders>"
                       "<cellStyleXfs count=\"1\"><xf numFmtId=\"0\" fontId=\"0\" fillId=\"0\" borderId=\"0\"/></cellStyleXfs>"
                       "<cellXfs count=\"2\"><xf numFmtId=\"0\" fontId=\"0\" fillId=\"0\" borderId=\"0\" xfId=\"0\"/>"
                       "<xf numFmtId=\"14\" fontId=\"0\" fillId=\"0\" borderId=\"0\" xfId=\"0\" applyNumberFormat=\"1\"/></cellXfs>"
                       "</styleSheet>");
    parts.emplace_back(QStringLiteral("xl/worksheets/sheet1.xml"),
                       worksheetOf("<row r=\"1\"><c r=\"A1\" s=\"1\" t=\"d\"><v>2024-02-29</v></c>"
                                   "<c r=\"B1\" s=\"1\"><v>43889</v></c></row>"));
    const Workbook book = readPackageOk(storedZip(parts));
    const Sheet &s = book.sheets[0];
    // The two counts lie 1462 days apart. Adding them to the ISO date as well would give 46813,
    // while B1 needs them: 43889 + 1462 = 45351.
    EXPECT_DOUBLE_EQ(s.number(1, 1), 45351) << "the ISO date 2024-02-29";
    EXPECT_DOUBLE_EQ(s.number(2, 1), 45351) << "day 43889 counted from 1904 is 2024-02-29";
}

// Alternate content in the styles, the workbook, around the worksheet's cells and beside them:
// a Choice that needs an extension is passed over, one that needs the base format alone is taken
// (with the namespaces it declares), the Fallback otherwise, nested ones alike.
TEST(XlsxOtherWriters, AlternateContentInAnyPart) {
    // The two declarations are spliced in at different depths below: on a part's root, on the
    // AlternateContent element, or on the Choice whose Requires uses the prefix. The reader has to
    // resolve the prefix from whatever is in scope there.
    const QByteArray mc = "xmlns:mc=\"http://schemas.openxmlformats.org/markup-compatibility/2006\"";
    const QByteArray ext = "xmlns:ext=\"http://schemas.example.com/office/extension\"";
    auto parts = packageRoot(QStringLiteral("xl/workbook.xml"));
    // This block has a Choice that is passed over and no Fallback, so it yields no content at all.
    // The sheets element after it must still be read.
    parts.emplace_back(QStringLiteral("xl/workbook.xml"),
                       "<?xml version=\"1.0\" encoding=\"UTF-8\"?><workbook xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
                       "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\" " + mc + " " + ext +
                           "><mc:AlternateContent><mc:Choice Requires=\"ext\"><ext:absPath url=\"C:\\\"/></mc:Choice></mc:AlternateContent>"
                           "<sheets><sheet name=\"Alternativas\" sheetId=\"1\" r:id=\"rId1\"/></sheets></workbook>");
    parts.emplace_back(QStringLiteral("xl/_rels/workbook.xml.rels"),
                       relationships("<Relationship Id=\"rId1\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet\" "
                                     "Target=\"worksheets/sheet1.xml\"/>"
                                     "<Relationship Id=\"rId2\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/styles\" "
                                     "Target=\"styles.xml\"/>"));
    // Format 1 uses font 1, which must be the nested Choice's font of size 20. Its prefix y is
    // bound to the spreadsheet namespace itself, so y:font counts as an ordinary font. If the
    // outer Choice were taken too, its font of size 30 would hold position 1.
    parts.emplace_back(
        QStringLiteral("xl/styles.xml"),
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?><styleSheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">"
        "<fonts count=\"2\"><font><sz val=\"11\"/><name val=\"Calibri\"/></font>"
        "<mc:AlternateContent " + mc + "><mc:Choice " + ext + " Requires=\"ext\"><font><sz val=\"30\"/><name val=\"Calibri\"/></font></mc:Choice>"
        "<mc:Fallback><mc:AlternateContent><mc:Choice xmlns:y=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" Requires=\"y\">"
        "<y:font><y:b/><y:sz val=\"20\"/><y:name val=\"Arial\"/></y:font></mc:Choice>"
        "<mc:Fallback><font><sz val=\"8\"/><name val=\"Calibri\"/></font></mc:Fallback></mc:AlternateContent></mc:Fallback></mc:AlternateContent>"
        "</fonts><fills count=\"1\"><fill><patternFill patternType=\"none\"/></fill></fills><borders count=\"1\"><border/></borders>"
        "<cellStyleXfs count=\"1\"><xf numFmtId=\"0\" fontId=\"0\" fillId=\"0\" borderId=\"0\"/></cellStyleXfs>"
        "<cellXfs count=\"2\"><xf numFmtId=\"0\" fontId=\"0\" fillId=\"0\" borderId=\"0\" xfId=\"0\"/>"
        "<xf numFmtId=\"0\" fontId=\"1\" fillId=\"0\" borderId=\"0\" xfId=\"0\" applyFont=\"1\"/></cellXfs></styleSheet>");
    // Each alternative carries a different value, so the result tells which was read: height 40 or
    // 25, A2 as 1 or 2, A3 as 3 or -3, margins of 3 or 1. C3 follows a block inside its row and
    // shows that reading goes on after the block closes.
    parts.emplace_back(
        QStringLiteral("xl/worksheets/sheet1.xml"),
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?><worksheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" " + mc + " " + ext +
            "><mc:AlternateContent><mc:Choice Requires=\"ext\"><sheetFormatPr defaultRowHeight=\"40\"/></mc:Choice>"
            "<mc:Fallback><sheetFormatPr defaultRowHeight=\"25\"/></mc:Fallback></mc:AlternateContent><sheetData>"
            "<row r=\"1\"><c r=\"A1\" s=\"1\" t=\"inlineStr\"><is><t>fonte</t></is></c></row>"
            "<mc:AlternateContent><mc:Choice Requires=\"ext\"><row r=\"2\"><c r=\"A2\"><v>1</v></c></row></mc:Choice>"
            "<mc:Fallback><row r=\"2\"><c r=\"A2\"><v>2</v></c></row></mc:Fallback></mc:AlternateContent>"
            "<row r=\"3\"><mc:AlternateContent><mc:Choice xmlns:m=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" Requires=\"m\">"
            "<c r=\"A3\"><v>3</v></c></mc:Choice><mc:Fallback><c r=\"A3\"><v>-3</v></c><c r=\"B3\"><v>-3</v></c></mc:Fallback>"
            "</mc:AlternateContent><c r=\"C3\"><v>4</v></c></row></sheetData>"
            "<mc:AlternateContent><mc:Choice Requires=\"ext\"><pageMargins left=\"3\" right=\"3\" top=\"3\" bottom=\"3\" header=\"0\" footer=\"0\"/></mc:Choice>"
            "<mc:Fallback><pageMargins left=\"1\" right=\"1\" top=\"1\" bottom=\"1\" header=\"0\" footer=\"0\"/></mc:Fallback></mc:AlternateContent>"
            "</worksheet>");
    const Workbook book = readPackageOk(storedZip(parts));
    ASSERT_EQ(book.sheets.size(), 1u);
    const Sheet &s = book.sheets[0];
    EXPECT_EQ(s.name, QStringLiteral("Alternativas"));
    EXPECT_EQ(s.format(1, 1).fontSize, 20) << "the nested Choice of the base format";
    EXPECT_TRUE(s.format(1, 1).fontBold);
    EXPECT_EQ(s.format(1, 1).fontName, QStringLiteral("Arial"));
    EXPECT_EQ(s.defaultRowHeight(), 25);
    EXPECT_EQ(s.number(1, 2), 2);
    EXPECT_EQ(s.number(1, 3), 3);
    // B3 stands only in the Fallback of row 3. Had the Fallback been read after the Choice was
    // taken, this cell would hold -3.
    EXPECT_EQ(s.kind(2, 3), ContentKind::Empty);
    EXPECT_EQ(s.number(3, 3), 4);
    // The file gives margins in inches and the sheet holds them in twips, 1440 to the inch. The
    // passed-over Choice would have given 3 * 1440 = 4320.
    EXPECT_EQ(s.print.marginLeft, 1440);
}

// A book with macros (.xlsm) keeps its Excel 4.0 macro sheets among its sheets: their cells are
// read as a worksheet's, each formula with the result the file stored.
TEST(XlsxOtherWriters, MacroSheetsOfAnXlsmReadTheirCells) {
    auto parts = packageRoot(QStringLiteral("xl/workbook.xml"),
                             "<Override PartName=\"/xl/macrosheets/sheet1.xml\" ContentType=\"application/vnd.ms-excel.macrosheet+xml\"/>");
    // Entry 0 is the content types part from packageRoot. The replacement turns the workbook's
    // type into the macro-enabled one. QByteArray::replace changes nothing when the text is not
    // found, so this string has to match the one in packageRoot exactly.
    parts[0].second.replace("application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml",
                            "application/vnd.ms-excel.sheet.macroEnabled.main+xml");
    parts.emplace_back(QStringLiteral("xl/workbook.xml"),
                       workbookOf("<sheet name=\"Dados\" sheetId=\"1\" r:id=\"rId1\"/><sheet name=\"Macro1\" sheetId=\"2\" r:id=\"rId2\"/>"));
    // Both parts are called sheet1.xml and differ only in their folder, and the second
    // relationship has the macro sheet type. The reader must go by the full target and accept that
    // type beside the worksheet one.
    parts.emplace_back(QStringLiteral("xl/_rels/workbook.xml.rels"),
                       relationships("<Relationship Id=\"rId1\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet\" "
                                     "Target=\"worksheets/sheet1.xml\"/>"
                                     "<Relationship Id=\"rId2\" Type=\"http://schemas.microsoft.com/office/2006/relationships/xlMacrosheet\" "
                                     "Target=\"macrosheets/sheet1.xml\"/>"));
    parts.emplace_back(QStringLiteral("xl/worksheets/sheet1.xml"), worksheetOf("<row r=\"1\"><c r=\"A1\"><v>5</v></c></row>"));
    // The root element belongs to another namespace than its contents: macrosheet has the xm
    // prefix, while sheetData and the cells use the default spreadsheet namespace, as in a
    // worksheet.
    parts.emplace_back(QStringLiteral("xl/macrosheets/sheet1.xml"),
                       "<?xml version=\"1.0\" encoding=\"UTF-8\"?><xm:macrosheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
                       "xmlns:xm=\"http://schemas.microsoft.com/office/excel/2006/main\"><sheetData>"
                       "<row r=\"1\"><c r=\"A1\" t=\"inlineStr\"><is><t>Auto_Open</t></is></c></row>"
                       "<row r=\"2\"><c r=\"A2\" t=\"b\"><f>ALERT(\"Olá\")</f><v>1</v></c></row>"
                       "<row r=\"3\"><c r=\"A3\"><f>2*21</f><v>42</v></c></row>"
                       "<row r=\"4\"><c r=\"A4\" t=\"b\"><f>RETURN()</f><v>1</v></c></row></sheetData></xm:macrosheet>");
    testsupport::TempDir dir;
    const QString path = dir.file(QStringLiteral("macros.xlsm"));
    testsupport::writeBytes(path, storedZip(parts));
    Spread spread;
    EXPECT_EQ(spread.Excel2007FileTest(path), 1);
    const Workbook book = exceltest::readXlsxOk(path);
    ASSERT_EQ(book.sheets.size(), 2u);
    EXPECT_EQ(book.sheets[0].number(1, 1), 5);
    const Sheet &macro = book.sheets[1];
    EXPECT_EQ(macro.name, QStringLiteral("Macro1"));
    EXPECT_EQ(macro.text(1, 1), QStringLiteral("Auto_Open"));
    // The logical 1 stored beside the ALERT formula arrives as the grid's True, -1. The value
    // comes from the file.
    EXPECT_EQ(macro.number(1, 2), -1);
    EXPECT_EQ(macro.number(1, 3), 42);
    // The formula is kept next to its stored result and has no leading equals sign, as in the
    // file.
    EXPECT_EQ(macro.formula(1, 3), QStringLiteral("2*21"));
    // The last row holds only a formula with a logical result, and it still counts toward the
    // sheet's size.
    EXPECT_EQ(macro.maxRows(), 4);
}
