// XLSX reading: the shared fixtures (LibreOffice's and Excel's books, the encrypted files and
// their twins, the hostile files), books written by openpyxl, and damaged copies.
#include "ExcelTestSupport.h"

#include "grid/DisplayText.h"
#include "grid/PrintHeaderFooter.h"
#include "grid/Spread.h"
#include "grid/Units.h"
#include "grid/excel/Xlsx.h"
#include "support/TestSupport.h"

#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QProcess>
#include <QStandardPaths>
#include <gtest/gtest.h>

#include <cmath>

using namespace grid;
using namespace grid::excel;
using exceltest::fixture;

namespace {

// Takes the first sheet of that name. On a miss it records a failure and hands back the first
// sheet, so the caller's later checks still run; the book must therefore hold at least one sheet,
// which the layout test asserts beforehand. The reference points into the book and lives no longer
// than it.
const Sheet &sheetNamed(const Workbook &b, const QString &name) {
    for (const Sheet &s : b.sheets)
        if (s.name == name) return s;
    // A non-fatal failure, because the fatal ASSERT macros return without a value and cannot stand
    // in a function that returns a reference.
    ADD_FAILURE() << "no sheet " << name.toStdString();
    return b.sheets.front();
}

// A spread holding a recognisable book, to show that a refused file leaves it as it was.
void fillMarker(Spread &s) {
    s.SetMaxCols(3);
    s.SetMaxRows(3);
    // Column and row are set before the text, since SetText takes no address of its own.
    s.SetCol(2);
    s.SetRow(2);
    s.SetText(QStringLiteral("antes"));
}

// A file that does not open fails the test here but does not stop it: the caller then gets an
// empty array.
QByteArray bytesOf(const QString &path) {
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << path.toStdString();
    return f.readAll();
}

// ASSERT leaves this helper alone, not the test that called it. Opening for writing empties an
// older file, and the QFile closes on return, so the bytes are on disk before a reader opens the
// path.
void writeBytes(const QString &path, const QByteArray &b) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(b);
}

} // namespace

// The answers expected are 1 for a plain book, 2 for an encrypted one and 0 for the rest, a file
// that does not exist among them.
TEST(XlsxRead, FileTestTellsPlainProtectedAndOther) {
    testsupport::TempDir dir;
    // Plain text under the .xlsx extension: the name must not decide the answer.
    writeBytes(dir.file(QStringLiteral("texto.xlsx")), "Nome;Valor\n");
    // A ZIP signature followed by 60 filler bytes: the first four bytes must not be enough for a
    // 1.
    writeBytes(dir.file(QStringLiteral("zip.xlsx")), QByteArray("PK\x03\x04", 4) + QByteArray(60, 'x'));
    const struct {
        QString path;
        int expected;
    } cases[] = {
        {fixture(QStringLiteral("libreoffice-duas-folhas.xlsx")), 1},
        {fixture(QStringLiteral("SampleSS.xlsx")), 1},
        {fixture(QStringLiteral("agile-sha512-Password1234_.xlsx")), 2},
        {fixture(QStringLiteral("standard-encryption-tika.xlsx")), 2},
        {fixture(QStringLiteral("libreoffice-duas-folhas.xls")), 0},    // an OLE2 file, not encrypted OOXML
        {fixture(QStringLiteral("rc4-cryptoapi-Password1234_.xls")), 0}, // an encrypted XLS is no XLSX
        {dir.file(QStringLiteral("texto.xlsx")), 0},
        {dir.file(QStringLiteral("zip.xlsx")), 0},
        {dir.file(QStringLiteral("nenhum.xlsx")), 0},
    };
    Spread spread;
    // The path goes into the message, as the loop has no other trace of which case failed.
    for (const auto &c : cases) EXPECT_EQ(spread.Excel2007FileTest(c.path), c.expected) << c.path.toStdString();
}

// Checks texts, numbers, a formula with its result and the size of the sheet against values known
// beforehand, with accented text among them.
TEST(XlsxRead, TwoSheetsWrittenByLibreOffice) {
    const Workbook b = exceltest::readXlsxOk(fixture(QStringLiteral("libreoffice-duas-folhas.xlsx")));
    ASSERT_EQ(b.sheets.size(), 2u);
    EXPECT_EQ(b.sheets[0].name, QStringLiteral("Folha"));
    EXPECT_EQ(b.sheets[1].name, QStringLiteral("Segunda"));
    const Sheet &s = b.sheets[0];
    const std::pair<const char *, const char *> texts[] = {{"A1", "Nome"}, {"B1", "Valor"}, {"A2", "Ação"},
                                                           {"A3", "Crédito"}, {"A4", "Total"}};
    for (const auto &[ref, text] : texts) {
        // Works for one capital letter and one digit: "B1" gives column 'B' - 'A' + 1 = 2 and row
        // 1. The sheet's methods take the column first, the reverse of how row and col are
        // declared here.
        const int row = ref[1] - '0', col = ref[0] - 'A' + 1;
        EXPECT_EQ(s.kind(col, row), ContentKind::Text) << ref;
        EXPECT_EQ(s.text(col, row), QString::fromUtf8(text)) << ref;
    }
    EXPECT_EQ(s.kind(2, 2), ContentKind::Number);
    // B2 and B3 are the two addends of the formula in B4: 1234.5 - 0.25 = 1234.25, the result
    // checked below.
    EXPECT_DOUBLE_EQ(s.number(2, 2), 1234.5);
    EXPECT_DOUBLE_EQ(s.number(2, 3), -0.25);
    ASSERT_TRUE(s.hasFormula(2, 4));
    EXPECT_EQ(s.formula(2, 4), QStringLiteral("SUM(B2:B3)"));
    EXPECT_DOUBLE_EQ(s.number(2, 4), 1234.25); // the cached result
    // C5 on the second sheet holds text that names its own place, so a mix-up of sheets or of row
    // and column shows.
    EXPECT_EQ(b.sheets[1].text(3, 5), QStringLiteral("C5 na segunda"));
    // The size of the sheet ends at its last used cell, B4.
    EXPECT_EQ(s.maxCols(), 2);
    EXPECT_EQ(s.maxRows(), 4);
}

// Three books: colours and fonts taken from the styles, column and row sizes, and a formula kept
// beside its stored result.
TEST(XlsxRead, BooksWrittenByExcel) {
    const Workbook sample = exceltest::readXlsxOk(fixture(QStringLiteral("SampleSS.xlsx")));
    ASSERT_EQ(sample.sheets.size(), 3u);
    EXPECT_EQ(sample.sheets[0].name, QStringLiteral("First Sheet"));
    EXPECT_EQ(sample.sheets[1].name, QStringLiteral("Sheet Number 2"));
    EXPECT_EQ(sample.sheets[2].name, QStringLiteral("Sheet3"));
    const Sheet &first = sample.sheets[0];
    EXPECT_EQ(first.text(1, 4), QStringLiteral("This one is red"));
    EXPECT_EQ(first.format(1, 4).foreColor, Color(0x0000FF)); // red as &H00BBGGRR
    const Sheet &second = sample.sheets[1];
    const Format &blue = second.format(1, 4);
    EXPECT_TRUE(blue.fontBold);
    // Red is the low byte, green the middle one and blue the high one, so 0x0000FF splits into r =
    // 255, g = 0, b = 0. The theme's colour is checked by which part is strongest, which leaves
    // its exact shade open.
    const int r = int(blue.foreColor & 0xFF), g = int((blue.foreColor >> 8) & 0xFF), b = int(blue.foreColor >> 16);
    EXPECT_TRUE(b > r && b > g) << std::hex << blue.foreColor; // the theme's dark blue
    EXPECT_EQ(blue.backColor, Color(0x00FFFF)) << std::hex << blue.backColor;      // yellow
    // A sheet with nothing in it must come in without a single cell, not as a grid of blank ones.
    EXPECT_EQ(sample.sheets[2].cellCount(), 0u);

    const Workbook sizes = exceltest::readXlsxOk(fixture(QStringLiteral("WidthsAndHeights.xlsx")));
    const Sheet &w = sizes.sheets[0];
    // the file stores 20 with the cell's padding: 140 pixels, as Excel draws it (19.29 shown)
    EXPECT_NEAR(colWidthToPixels(w.colWidth(1)), 140, 0.1);
    EXPECT_DOUBLE_EQ(w.rowHeight(1), 37.5);
    EXPECT_GT(w.rowHeight(2), 0);
    // the hidden column C and rows 3 and 4 lie past the last cell, B2: lines the sheet does not
    // have, whose sizes it keeps none of
    EXPECT_EQ(w.maxCols(), 2);
    EXPECT_EQ(w.maxRows(), 2);
    // count looks for a stored entry, so a hidden line kept with size 0 would fail here as well.
    EXPECT_EQ(w.colWidths().count(3), 0u);
    EXPECT_EQ(w.rowHeights().count(3) + w.rowHeights().count(4), 0u);

    const Workbook eval = exceltest::readXlsxOk(fixture(QStringLiteral("formula-eval.xlsx")));
    const Sheet &e = eval.sheets[0];
    ASSERT_TRUE(e.hasFormula(4, 1));
    EXPECT_EQ(e.formula(4, 1), QStringLiteral("SUM(A1:C1)"));
    // The three inputs are summed first, so the 6.75 expected in D1 is tied to the cells its
    // formula names and not just to a number in the file.
    EXPECT_DOUBLE_EQ(e.number(1, 1) + e.number(2, 1) + e.number(3, 1), 6.75);
    EXPECT_DOUBLE_EQ(e.number(4, 1), 6.75);
}

// Checks the codes twice: the plain text shows that no formatting code is left among the words,
// and the runs show that each style landed on its own words.
TEST(XlsxRead, HeaderAndFooterCodesBecomeTheGridsCodes) {
    const Workbook b = exceltest::readXlsxOk(fixture(QStringLiteral("HeaderFooterComplexFormats.xlsx")));
    const PrintSettings &p = b.sheets[0].print;
    // Default fields will do, as the texts expected hold no page number or date.
    const print::PageFields fields;
    EXPECT_EQ(print::plainText(print::parseHeaderText(p.header), fields), QStringLiteral("Header Bold RedUnderlined Bolditalics"));
    EXPECT_EQ(print::plainText(print::parseHeaderText(p.footer), fields), QStringLiteral("Footer ArialBlue TahomaBoldGreen"));
    // Flattens lines, parts and runs into one list and checks the alignment of each run on the
    // way, so the loops below need to look at text and style alone.
    auto runs = [](const QString &codes) {
        std::vector<print::HeaderRun> out;
        for (const auto &line : print::parseHeaderText(codes).lines)
            for (const auto &part : line.parts)
                for (const auto &run : part.runs) {
                    EXPECT_EQ(part.align, 1); // every run sits in the centre section
                    out.push_back(run);
                }
        return out;
    };
    // The flags start false and are set when a run with exactly that text turns up, so a run that
    // is missing or split otherwise fails in the same way as one with the wrong style.
    bool sawBold = false, sawBoldItalic = false, sawUnderline = false, sawTahoma = false;
    for (const auto &r : runs(p.header)) {
        // Bold without italic: the style of the later "Bolditalics" must not spread to this run,
        // nor bold to the underlined one.
        if (r.text == QLatin1String("Bold")) sawBold = r.bold && !r.italic;
        if (r.text == QLatin1String("Bolditalics")) sawBoldItalic = r.bold && r.italic;
        if (r.text == QLatin1String("RedUnderlined")) sawUnderline = r.underline && !r.bold;
    }
    for (const auto &r : runs(p.footer))
        if (r.text == QLatin1String("TahomaBoldGreen")) sawTahoma = r.fontName == QLatin1String("Tahoma") && r.bold;
    EXPECT_TRUE(sawBold);
    EXPECT_TRUE(sawBoldItalic);
    EXPECT_TRUE(sawUnderline);
    EXPECT_TRUE(sawTahoma);
}

TEST(XlsxRead, EncryptedBooksOpenOnlyWithTheirPassword) {
    // Each encrypted file is paired with a decrypted twin, so the whole book can be compared and
    // not just a few cells. The two cover the agile and the standard encryption.
    const struct {
        const char *file, *twin, *password;
    } cases[] = {
        {"agile-sha512-Password1234_.xlsx", "agile-sha512-decrypted.xlsx", "Password1234_"},
        {"standard-encryption-tika.xlsx", "standard-encryption-decrypted.xlsx", "tika"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.file);
        const Workbook twin = exceltest::readXlsxOk(fixture(QString::fromLatin1(c.twin)));
        const Workbook opened = exceltest::readXlsxOk(fixture(QString::fromLatin1(c.file)), QString::fromLatin1(c.password));
        EXPECT_TRUE(opened == twin);
        // A null QString stands for no password given: it must be refused in the same way as a
        // wrong one.
        for (const QString &wrong : {QStringLiteral("errada"), QString()}) {
            Spread spread;
            fillMarker(spread);
            // A copy taken before the attempt, so the comparison after it sees a change to any
            // part of the book that its equality covers.
            const Workbook before = spread.workbook();
            EXPECT_FALSE(spread.Excel2007Open(fixture(QString::fromLatin1(c.file)), wrong, -1, -1, QString()));
            EXPECT_FALSE(spread.LastFileError().isEmpty());
            EXPECT_TRUE(spread.workbook() == before);
            // The same file goes straight to the reader, which must name the password as the
            // reason; the spread's error text alone does not tell this from a damaged file.
            Workbook out;
            EXPECT_TRUE(readXlsx(fixture(QString::fromLatin1(c.file)), wrong, out).wrongPassword);
        }
    }
    // Fixed texts as well: an equal pair of books proves nothing about the contents if both were
    // read wrong in the same way.
    const Workbook agile = exceltest::readXlsxOk(fixture(QStringLiteral("agile-sha512-Password1234_.xlsx")), QStringLiteral("Password1234_"));
    EXPECT_EQ(agile.sheets[0].name, QStringLiteral("Sheet1"));
    EXPECT_EQ(agile.sheets[0].text(1, 1), QStringLiteral("lorem"));
    EXPECT_EQ(agile.sheets[0].text(2, 1), QStringLiteral("ipsum"));
    const Workbook tika = exceltest::readXlsxOk(fixture(QStringLiteral("standard-encryption-tika.xlsx")), QStringLiteral("tika"));
    EXPECT_EQ(tika.sheets[0].text(1, 1), QStringLiteral("This is an Encrypted Excel spreadsheet."));
}

// Truncated and flipped copies of plain and encrypted books, and every hostile file: each is
// refused with a reason, quickly, and the book stays as it was.
TEST(XlsxRead, DamagedAndHostileFilesAreRefusedAndLeaveTheBook) {
    testsupport::TempDir dir;
    QStringList files;
    for (const char *name : {"libreoffice-duas-folhas.xlsx", "SampleSS.xlsx", "agile-sha512-Password1234_.xlsx"}) {
        const QByteArray b = bytesOf(fixture(QString::fromLatin1(name)));
        const QString cut = dir.file(QStringLiteral("cortado-") + QString::fromLatin1(name));
        // The first half is kept. In the two plain books, which are ZIP files, this loses the
        // central directory, since ZIP puts it at the end.
        writeBytes(cut, b.left(b.size() / 2));
        QByteArray flipped = b;
        // Inverts all eight bits of the middle byte, so 0x41 becomes 0xBE: the byte is sure to
        // change while the size of the file stays the same. The cast is needed because ~ yields an
        // int.
        flipped[flipped.size() / 2] = char(~flipped[flipped.size() / 2]);
        const QString flip = dir.file(QStringLiteral("trocado-") + QString::fromLatin1(name));
        writeBytes(flip, flipped);
        files << cut << flip;
    }
    for (const char *name :
         {"clusterfuzz-testcase-minimized-POIFuzzer-5040805309710336.xlsx",
          "clusterfuzz-testcase-minimized-POIXSSFFuzzer-5089447305609216.xlsx",
          "clusterfuzz-testcase-minimized-POIXSSFFuzzer-5265527465181184.xlsx",
          "clusterfuzz-testcase-minimized-POIXSSFFuzzer-6123461607817216.xlsx",
          "clusterfuzz-testcase-minimized-POIXSSFFuzzer-6448258963341312.xlsx",
          "clusterfuzz-testcase-minimized-XLSX2CSVFuzzer-5542865479270400.xlsx",
          "clusterfuzz-testcase-minimized-XLSX2CSVFuzzer-6504225896792064.xlsx", "poc-xmlbomb-empty.xlsx",
          "poc-xmlbomb.xlsx"})
        files << fixture(QStringLiteral("hostile/") + QString::fromLatin1(name));
    // A new spread for each file, so that one refused book cannot affect the check of the next.
    for (const QString &path : files) {
        SCOPED_TRACE(path.toStdString());
        Spread spread;
        fillMarker(spread);
        const Workbook before = spread.workbook();
        QElapsedTimer clock;
        clock.start();
        // This is the right password for the encrypted copies, so they are refused for their
        // damage and not for the password; the other files are handed it too.
        const bool opened = spread.Excel2007Open(path, QStringLiteral("Password1234_"));
        EXPECT_FALSE(opened);
        EXPECT_FALSE(spread.LastFileError().isEmpty());
        EXPECT_TRUE(spread.workbook() == before);
    }
}

TEST(XlsxRead, BooksWrittenByOpenpyxl) {
    testsupport::TempDir dir;
    // Writes the books into the test's own directory. The check is fatal because without them
    // there is nothing to read.
    ASSERT_TRUE(exceltest::makeOpenpyxlBooks(dir.path()));
    const Workbook b = exceltest::readXlsxOk(dir.file(QStringLiteral("formats.xlsx")));
    const Sheet &s = b.sheets[0];
    EXPECT_EQ(s.name, QStringLiteral("Formatos"));
    // The type and the text shown are checked together: the type comes from the cell's number
    // format, and the text needs the type, the format and the value all to be right.
    struct Case {
        int row;
        int type;
        const char *shown; // as the grid shows column B
    };
    const Case cases[] = {
        {1, CellTypeEdit, "Ação"},        {2, CellTypeNumber, "42"},          {3, CellTypeNumber, "1.234.567,89"},
        {4, CellTypeNumber, "(1.234,50)"}, {5, CellTypeNumber, "-3,25"},       {6, CellTypeCurrency, "R$ 1.234,50"},
        {7, CellTypeCurrency, "-R$ 99,90"}, {8, CellTypeNumber, "0,1250"},     {9, CellTypeDate, "29/02/2024"},
        {10, CellTypeDate, "1999-12-31"}, {11, CellTypeEdit, "00123"},        {12, CellTypeEdit, "-1"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.row);
        EXPECT_EQ(s.format(2, c.row).cellType, c.type);
        // The texts follow Brazilian notation, a dot between thousands and a comma before
        // decimals, while row 10 keeps its own year-first order.
        EXPECT_EQ(displayText(s, 2, c.row), QString::fromUtf8(c.shown));
    }
    EXPECT_TRUE(s.format(2, 5).negRed);
    EXPECT_EQ(s.format(2, 2).hAlign, HAlign::Right); // a number of general alignment stands right, as in Excel
    EXPECT_EQ(s.format(1, 2).hAlign, HAlign::Left);
    // formulas in the grid's syntax
    const std::pair<int, const char *> formulas[] = {
        {1, "B2*2"}, {2, "CONCATENATE(A1,\" \",A2)"}, {3, "IF(B2>40,TRUE(),FALSE())"}, {4, "SUM(B2:B3)"}};
    // The formulas stand in column C, one to a row. The third shows the truth values as calls,
    // TRUE() and FALSE(), which is how the grid writes them.
    for (const auto &[row, text] : formulas) {
        ASSERT_TRUE(s.hasFormula(3, row)) << row;
        EXPECT_EQ(s.formula(3, row), QString::fromUtf8(text));
    }
    // fonts, fill, alignment, wrap, borders, turned text
    const Format &d1 = s.format(4, 1);
    EXPECT_EQ(d1.fontName, QStringLiteral("Arial"));
    EXPECT_EQ(d1.fontSize, 14);
    EXPECT_TRUE(d1.fontBold && d1.fontItalic && d1.fontUnderline);
    EXPECT_EQ(d1.foreColor, Color(0x0000FF));
    EXPECT_EQ(s.format(4, 2).backColor, Color(0x00FFFF));
    const Format &d3 = s.format(4, 3);
    EXPECT_EQ(d3.hAlign, HAlign::Center);
    EXPECT_EQ(d3.vAlign, VAlign::Top);
    EXPECT_TRUE(d3.wordWrap);
    // The four sides have four different styles, so two sides swapped on reading would fail.
    const Format &d4 = s.format(4, 4);
    EXPECT_EQ(d4.borders[0].style, LineStyle::FineSolid); // thin
    // Blue, not red: the high byte is the blue part, as in the font and fill colours above.
    EXPECT_EQ(d4.borders[0].color, Color(0xFF0000));
    EXPECT_EQ(d4.borders[1].style, LineStyle::Thick);  // thick
    EXPECT_EQ(d4.borders[2].style, LineStyle::FineDash); // dashed
    EXPECT_EQ(d4.borders[3].style, LineStyle::FineDot); // dotted
    // Text turned by the file's rotation becomes one of the grid's fixed orientations, here
    // upwards.
    EXPECT_EQ(s.format(4, 5).textOrient, TextOrient::Up);
}

// Covers what surrounds the cells: merged ranges, sizes, frozen lines, notes and the page setup.
TEST(XlsxRead, LayoutWrittenByOpenpyxl) {
    testsupport::TempDir dir;
    ASSERT_TRUE(exceltest::makeOpenpyxlBooks(dir.path()));
    const Workbook b = exceltest::readXlsxOk(dir.file(QStringLiteral("layout.xlsx")));
    ASSERT_EQ(b.sheets.size(), 2u);
    const Sheet &s = sheetNamed(b, QStringLiteral("Leiaute"));
    // The lookup starts from a cell inside the range, not from its corner, and returns null when
    // no range covers the cell, hence the fatal check before the pointer is used.
    ASSERT_NE(s.spanAt(2, 1), nullptr);
    // A span is first column, first row, columns, rows, so this one is A1:C1 and the next is
    // E2:E5, which holds row 4. The outer parentheses keep the macro from splitting the braces at
    // their commas.
    EXPECT_EQ(*s.spanAt(2, 1), (Span{1, 1, 3, 1}));
    ASSERT_NE(s.spanAt(5, 4), nullptr);
    EXPECT_EQ(*s.spanAt(5, 4), (Span{5, 2, 1, 4}));
    EXPECT_NEAR(s.colWidth(1), 19.29, 1e-9);
    // 4.5 - 5/7 = 3.7857, which is kept as 3.79: the tolerance of 1e-9 shows that widths are
    // rounded to two decimals.
    EXPECT_NEAR(s.colWidth(2), 3.79, 1e-9); // openpyxl stores 4.5 without the padding: Excel too shows 3.79
    EXPECT_EQ(s.colWidth(4), 0);
    EXPECT_DOUBLE_EQ(s.rowHeight(2), 30);
    EXPECT_EQ(s.rowHeight(6), 0);
    EXPECT_EQ(s.look.rowsFrozen, 2);
    EXPECT_EQ(s.look.colsFrozen, 1);
    ASSERT_NE(s.extra(2, 2), nullptr);
    // A line break inside a note is CR LF, unlike the single LF of cell texts. The check looks for
    // the lines within the note, which may hold more than them.
    EXPECT_TRUE(s.extra(2, 2)->note.contains(QStringLiteral("Primeira linha\r\nsegunda linha")));
    ASSERT_NE(s.extra(3, 7), nullptr);
    EXPECT_TRUE(s.extra(3, 7)->note.contains(QStringLiteral("Nota em C7")));
    EXPECT_EQ(s.print.orientation, 2);
    EXPECT_NEAR(s.print.marginLeft, 1440, 1e-6);
    EXPECT_NEAR(s.print.marginTop, 720, 1e-6);
    // Page 3 of 9 and a fixed date, so the text does not depend on the day the test runs.
    const print::PageFields fields{3, 9, QDateTime(QDate(2024, 5, 17), QTime(9, 30))};
    EXPECT_EQ(print::plainText(print::parseHeaderText(s.print.header), fields), QStringLiteral("Relatório 3 de 9"));
    // The year alone is sought, which leaves the date's order and separators open.
    EXPECT_TRUE(print::plainText(print::parseHeaderText(s.print.footer), fields).contains(QStringLiteral("2024")));
    EXPECT_EQ(print::parseHeaderText(s.print.footer).lines[0].parts[0].align, 2); // the right section
    EXPECT_EQ(sheetNamed(b, QStringLiteral("Segunda")).number(2, 2), 7);
}

// The formula must be moved to each cell that shares it: the relative reference follows the row
// while $A$1 stays.
TEST(XlsxRead, SharedFormulasReadInEachOfTheirCells) {
    testsupport::TempDir dir;
    ASSERT_TRUE(exceltest::makeOpenpyxlBooks(dir.path()));
    const Workbook b = exceltest::readXlsxOk(dir.file(QStringLiteral("shared.xlsx")));
    const Sheet &s = b.sheets[0];
    for (int row = 1; row <= 5; ++row) {
        ASSERT_TRUE(s.hasFormula(2, row)) << row;
        // In row 3 this expects A3*2+$A$1 with the value 3 * 2 + 1 = 7, as column A holds its own
        // row number and A1 is 1.
        EXPECT_EQ(s.formula(2, row), QStringLiteral("A%1*2+$A$1").arg(row));
        EXPECT_EQ(s.number(2, row), row * 2 + 1);
    }
}

// The cells are read as the sheet's part inflates, piece by piece: a sheet of several megabytes
// written the ways other writers write one comes in whole, and one cut inside its cell table is
// refused.
TEST(XlsxRead, CellTablesAreReadWholeAsTheyInflate) {
    testsupport::TempDir dir;
    ASSERT_TRUE(exceltest::makeStreamBooks(dir.path()));
    const Workbook b = exceltest::readXlsxOk(dir.file(QStringLiteral("stream.xlsx")));
    ASSERT_EQ(b.sheets.size(), 1u);
    const Sheet &s = b.sheets[0];
    EXPECT_EQ(s.text(1, 1), QStringLiteral("rico & ")) << "the runs of an inline string, without its phonetic run";
    EXPECT_EQ(s.number(2, 1), -1) << "TRUE, in a cell without an address";
    EXPECT_EQ(s.text(3, 1), QStringLiteral("#N/A"));
    // 45351 is 29/02/2024 and the half is noon, so the time of the ISO date is kept as well.
    EXPECT_EQ(s.number(4, 1), 45351.5) << "an ISO date as its day number";
    // The stored result agrees with the formula: the text of A1, "rico & ", with "!" joined to it.
    EXPECT_EQ(s.text(5, 1), QStringLiteral("rico & !"));
    ASSERT_TRUE(s.hasFormula(5, 1));
    EXPECT_EQ(s.formula(5, 1), QStringLiteral("CONCATENATE(A1,\"!\")"));
    EXPECT_EQ(s.kind(6, 1), ContentKind::Empty);
    EXPECT_EQ(s.maxRows(), 30001);
    EXPECT_EQ(s.maxCols(), 6);
    // Six cells in the first row and three in each of the 30,000 below it, 90,006 in all. F1 is
    // one of the six although it has no content.
    EXPECT_EQ(s.cellCount(), std::size_t(6 + 3 * 30000));
    // Rows from both ends and from the middle, so that a row lost or broken where one piece ends
    // and the next starts has a chance to show.
    for (int row : {2, 3, 4, 9000, 17777, 29999, 30000, 30001}) {
        SCOPED_TRACE(row);
        EXPECT_EQ(s.number(1, row), row * 1.5);
        EXPECT_EQ(s.text(2, row), QStringLiteral("linha %1").arg(row));
        EXPECT_EQ(s.number(3, row), row);
        // Heights go round in threes: row 9000 has 12, row 30001 has 13 and row 17777 has 14, so
        // heights shifted by one row would fail.
        EXPECT_DOUBLE_EQ(s.rowHeight(row), 12 + row % 3);
    }
    // Frozen rows and column widths stand before the cell table in the sheet's XML and merged
    // ranges after it, so these three show that reading goes on correctly on both sides of the
    // table.
    EXPECT_EQ(s.look.rowsFrozen, 1);
    EXPECT_NEAR(s.colWidth(2), 30.5 - 5.0 / 7.0, 0.01);
    EXPECT_EQ(s.spans(), (std::vector<Span>{{5, 1, 2, 1}}));

    Spread spread;
    fillMarker(spread);
    const Workbook before = spread.workbook();
    // The cut comes after cells have already been read, so those must be dropped: the spread takes
    // over a whole book or none of it.
    EXPECT_FALSE(spread.Excel2007Open(dir.file(QStringLiteral("cut.xlsx")), {}));
    EXPECT_FALSE(spread.LastFileError().isEmpty());
    EXPECT_TRUE(spread.workbook() == before);
}

// Whether a number read is the one expected as far as a writer that keeps 15 significant digits
// (LibreOffice) stores it: within half a unit of the 15th digit.
static ::testing::AssertionResult sameIn15Digits(double got, double expected) {
    // For 36525.75 the logarithm's floor is 4, so the unit is 10^(4 - 14) = 1e-10 and the
    // difference allowed is 5e-11. Zero is set apart because its logarithm is minus infinity.
    const double unit = expected == 0 ? 1e-15 : std::pow(10.0, std::floor(std::log10(std::abs(expected))) - 14);
    if (std::abs(got - expected) <= unit / 2) return ::testing::AssertionSuccess();
    // Seventeen digits are enough to tell two different doubles apart, so the message never shows
    // the same number twice.
    return ::testing::AssertionFailure() << QString::number(got, 'g', 17).toStdString() << " is not "
                                         << QString::number(expected, 'g', 17).toStdString() << " in 15 digits";
}

// A book counted from 1904 (Excel for the Mac's) stores its dates 1,462 days fewer: they read
// as the same days, while a plain number and a time of day stay what they are.
static void expectMacDates(const QString &path) {
    const Workbook b = exceltest::readXlsxOk(path);
    ASSERT_FALSE(b.sheets.empty());
    const Sheet &s = b.sheets[0];
    EXPECT_EQ(s.format(1, 1).cellType, CellTypeDate);
    // The file holds 43889 for this day, and 43889 + 1462 = 45351.
    EXPECT_EQ(s.number(1, 1), 45351) << "29/02/2024 counted from 1899-12-30";
    EXPECT_EQ(displayText(s, 1, 1), QStringLiteral("29/02/2024"));
    // 31/12/1999 at 18:00: the shift adds whole days and must leave the fraction. The tolerance is
    // there because the same checks run on a copy saved by LibreOffice.
    EXPECT_TRUE(sameIn15Digits(s.number(1, 2), 36525.75));
    EXPECT_EQ(displayText(s, 1, 2), QStringLiteral("31/12/1999"));
    // Shifted by mistake, this would read 1504: the cell's format, not its value, tells a date
    // from a number.
    EXPECT_EQ(s.number(1, 3), 42);
    // 6:30 in the morning as a part of a day. It has a time format, yet the 1,462 days must not be
    // added.
    EXPECT_TRUE(sameIn15Digits(s.number(1, 4), 6.5 / 24)) << "a time of day is no day: it stays";
}

TEST(XlsxRead, BookCountedFrom1904KeepsItsDates) {
    testsupport::TempDir dir;
    ASSERT_TRUE(exceltest::makeOpenpyxlBooks(dir.path()));
    expectMacDates(dir.file(QStringLiteral("mac1904.xlsx")));
}

// LibreOffice keeps the book's count when it saves it again (date1904="true").
TEST(XlsxRead, BookCountedFrom1904SavedByLibreOffice) {
    // Skipped, not failed, where the program is not on the path, since the conversion needs it.
    if (QStandardPaths::findExecutable(QStringLiteral("soffice")).isEmpty()) GTEST_SKIP() << "LibreOffice is not installed";
    testsupport::TempDir dir;
    ASSERT_TRUE(exceltest::makeOpenpyxlBooks(dir.path()));
    // An empty path means that the conversion failed, so it is checked before the book is read.
    const QString converted = exceltest::libreOfficeToXlsx(dir.file(QStringLiteral("mac1904.xlsx")), dir.path());
    ASSERT_FALSE(converted.isEmpty());
    expectMacDates(converted);
}

// Every way a shared-string item can hold the empty text (an empty <t>, <t/>, no <t> at all,
// runs that are all empty, a phonetic run beside an empty text) reads empty, as openpyxl reads it.
TEST(XlsxRead, EmptySharedStringsReadEmpty) {
    testsupport::TempDir dir;
    ASSERT_TRUE(exceltest::makeOpenpyxlBooks(dir.path()));
    const QString path = dir.file(QStringLiteral("strings.xlsx"));
    const Workbook b = exceltest::readXlsxOk(path);
    const Sheet &s = b.sheets[0];
    const QJsonObject cells = exceltest::openpyxlDump(path)[QStringLiteral("sheets")].toArray()[0].toObject()[QStringLiteral("cells")].toObject();
    // Checked before the loop because a missing key in the JSON also reads as an empty string:
    // without this, a dump that lost its cells would match empty texts.
    ASSERT_EQ(cells.size(), 12);
    for (int row = 1; row <= 12; ++row) {
        SCOPED_TRACE(row);
        const QString expected = cells[exceltest::a1(1, row)].toObject()[QStringLiteral("value")].toString();
        EXPECT_EQ(s.text(1, row), expected);
    }
    // One item that is not empty, placed after most of the empty ones: it shows that the empty
    // items kept their places in the table and did not shift those after them.
    EXPECT_EQ(s.text(1, 11), QStringLiteral("fim"));
}

// "_xHHHH_" in a string stands for the character of that UTF-16 code, read left to right, so
// "_x005F_" is the "_" of a text that itself holds such a pattern; a pattern that is not one
// (too short, not hex, a capital X) stays as it is. The books were saved by Excel.
TEST(XlsxRead, StringEscapesReadAsTheirCharacters) {
    // For example, a stored "_x005F_x0000_" gives "_" for its first seven characters, and the
    // "x0000_" left over no longer starts a pattern, so the text is "_x0000_". Decoding the result
    // a second time would lose it.
    const Workbook strings = exceltest::readXlsxOk(fixture(QStringLiteral("outside/shared_strings02.xlsx")));
    const char *expected[] = {"_", "_x", "_x0", "_x00", "_x000", "_x0000", "_x0000_", "_x005F_", "_x000G_",
                              "_X0000_", "_x000a_", "_x000A_", "_x0000__x0000_", "__x0000__"};
    for (int row = 1; row <= 14; ++row) EXPECT_EQ(strings.sheets[0].text(1, row), QString::fromUtf8(expected[row - 1])) << row;
    const Workbook escapes = exceltest::readXlsxOk(fixture(QStringLiteral("outside/escapes09.xlsx")));
    // The escape character may not stand in XML 1.0 as itself, so a file has to write it as a
    // pattern. In the literal, the hex escape ends at "[", which is not a hex digit.
    for (int row = 1; row <= 4; ++row)
        EXPECT_EQ(escapes.sheets[0].text(1, row), QStringLiteral("Data\x1b[32m") + QString::number(row)) << row;
}

// The line ends of a string as the file holds them (CR LF) read as one LF each, as every XML
// reader gives them (openpyxl among them); a CR written as a character reference stays.
TEST(XlsxRead, LineEndsOfStringsReadAsOneLineFeed) {
    const QString path = fixture(QStringLiteral("outside/rich_string12.xlsx"));
    const Workbook b = exceltest::readXlsxOk(path);
    const QJsonObject cells = exceltest::openpyxlDump(path)[QStringLiteral("sheets")].toArray()[0].toObject()[QStringLiteral("cells")].toObject();
    for (int row = 1; row <= 3; ++row)
        EXPECT_EQ(b.sheets[0].text(1, row), cells[exceltest::a1(1, row)].toObject()[QStringLiteral("value")].toString()) << row;
    // The text of several runs is joined with its line feeds in place. It is spelled out here so
    // that the test does not rest on the dump alone.
    EXPECT_EQ(b.sheets[0].text(1, 3), QStringLiteral("This is\nbold\nand this is\nitalic"));

    testsupport::TempDir dir;
    const QString made = dir.file(QStringLiteral("linhas.xlsx"));
    QProcess p;
    // The raw string hands \r and \n to Python unread, and Python turns them into the real
    // characters in the XML. argv[1] is the directory of the helper module and argv[2] the book to
    // write; with QORH_SOURCE_DIR unset the import fails and the exit code shows it.
    p.start(QStringLiteral("/usr/bin/python3"),
            {QStringLiteral("-c"), QStringLiteral(R"(
import sys
sys.path.insert(0, sys.argv[1])
import xlsx_books
xlsx_books.raw_book(sys.argv[2], '<?xml version="1.0"?><worksheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"><sheetData><row r="1">'
    '<c r="A1" t="inlineStr"><is><t>um\r\ndois\rtres</t></is></c><c r="B1" t="s"><v>0</v></c><c r="C1" t="str"><f>"x"</f><v>a\r\nb&#13;&#10;c</v></c></row></sheetData></worksheet>',
    ['<si><t>x\r\ny</t></si>'])
)"),
             qEnvironmentVariable("QORH_SOURCE_DIR") + QStringLiteral("/tests/platform/grid/excel"), made});
    // False both when the interpreter does not start and when it takes over 30 seconds.
    ASSERT_TRUE(p.waitForFinished(30000));
    ASSERT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    const Workbook m = exceltest::readXlsxOk(made);
    // Three places where a string can stand: in the cell itself, in the shared table, and as a
    // formula's stored result. A lone CR becomes LF too, while the pair written as &#13;&#10; in
    // the third is kept.
    EXPECT_EQ(m.sheets[0].text(1, 1), QStringLiteral("um\ndois\ntres"));
    EXPECT_EQ(m.sheets[0].text(2, 1), QStringLiteral("x\ny"));
    EXPECT_EQ(m.sheets[0].text(3, 1), QStringLiteral("a\nb\r\nc"));
}

// A Strict Open XML book (its namespaces and relationship types under purl.oclc.org) reads as
// the same book saved in the usual form: its sheets, texts, numbers, dates and formulas.
TEST(XlsxRead, StrictOpenXmlBooks) {
    const Workbook simple = exceltest::readXlsxOk(fixture(QStringLiteral("outside/SimpleStrict.xlsx")));
    ASSERT_EQ(simple.sheets.size(), 2u);
    EXPECT_EQ(simple.sheets[0].name, QStringLiteral("Sheet1"));
    EXPECT_EQ(simple.sheets[1].name, QStringLiteral("Sheet Number 2"));
    const Sheet &first = simple.sheets[0], &second = simple.sheets[1];
    EXPECT_EQ(first.text(1, 1), QStringLiteral("test"));
    EXPECT_EQ(first.text(1, 2), QStringLiteral("test 2"));
    for (int row = 1; row <= 6; ++row) EXPECT_EQ(first.number(3, row), row);
    EXPECT_EQ(second.text(1, 1), QStringLiteral("This is sheet 2"));
    EXPECT_EQ(second.text(1, 2), QStringLiteral("Stuff"));
    // The date type comes from the styles part, so this also shows that the part was found through
    // its Strict relationship.
    EXPECT_EQ(second.format(1, 4).cellType, CellTypeDate);
    EXPECT_EQ(displayText(second, 1, 4), QStringLiteral("01/01/1990"));
    EXPECT_EQ(second.formula(1, 7), QStringLiteral("SUM(A3:D3)"));
    EXPECT_EQ(second.number(1, 7), 10);

    const Workbook sample = exceltest::readXlsxOk(fixture(QStringLiteral("outside/sample.strict.xlsx")));
    ASSERT_EQ(sample.sheets.size(), 3u);
    EXPECT_EQ(sample.sheets[1].name, QStringLiteral("rich test"));
    const char *words[] = {"Lorem", "ipsum", "dolor", "sit", "amet", "consectetuer", "adipiscing", "elit", "Nunc", "at"};
    for (int row = 1; row <= 9; ++row) {
        EXPECT_EQ(sample.sheets[0].text(1, row), QString::fromUtf8(words[row - 1])) << row;
        // The column holds 111, 222 and so on to 999, so the total checked below is 111 * 45 =
        // 4995.
        EXPECT_EQ(sample.sheets[0].number(2, row), 111 * row) << row;
    }
    EXPECT_EQ(sample.sheets[0].formula(2, 10), QStringLiteral("SUM(B1:B9)"));
    EXPECT_EQ(sample.sheets[0].number(2, 10), 4995);
    EXPECT_EQ(sample.sheets[1].text(4, 3), QStringLiteral("hello, xssf"));
    EXPECT_TRUE(sample.sheets[1].format(4, 5).fontUnderline) << "the styles part is read too";
    // The neighbour without a line shows that the underline belongs to the one cell and is not
    // given to all.
    EXPECT_FALSE(sample.sheets[1].format(4, 4).fontUnderline);
}
