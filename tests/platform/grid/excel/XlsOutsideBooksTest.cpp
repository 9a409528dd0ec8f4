// XLS books written by Excel and by other programs (tests/fixtures/excel/outside): each opens,
// every cell holds what python3-xlrd finds in it, mixed references point at the cells they were
// written for (so the engine gives the results the files stored), and the references the grid
// writes read the same in the file's own record layout and, where it is installed, in LibreOffice.
#include "grid/DisplayText.h"
#include "grid/Spread.h"
#include "grid/excel/ByteReader.h"
#include "grid/excel/Ole2.h"
#include "grid/excel/XlsFile.h"
#include "ExcelTestSupport.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonObject>
#include <QStandardPaths>
#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <set>
#include <variant>

using namespace grid;
using namespace grid::excel;
using exceltest::fixture;

namespace {

QStringList outsideBooks() { return QDir(fixture(QStringLiteral("outside"))).entryList({QStringLiteral("*.xls")}); }

// The differences between the grid's sheets and xlrd's cells, one line each ("Sheet1!C4: ...").
QStringList differences(const Workbook &book, const QJsonObject &xlrd) {
    QStringList out;
    const QJsonArray sheets = xlrd.value(QStringLiteral("sheets")).toArray();
    if (sheets.size() != qsizetype(book.sheets.size())) return {QStringLiteral("%1 sheets, xlrd %2").arg(book.sheets.size()).arg(sheets.size())};
    const bool from1904 = xlrd.value(QStringLiteral("datemode")).toInt() == 1;
    for (qsizetype i = 0; i < sheets.size(); ++i) {
        const Sheet &s = book.sheets[std::size_t(i)];
        const QJsonObject theirs = sheets[i].toObject();
        if (s.name != theirs.value(QStringLiteral("name")).toString()) out << QStringLiteral("sheet name %1").arg(s.name);
        std::set<std::pair<int, int>> seen;
        for (const QJsonValue &v : theirs.value(QStringLiteral("cells")).toArray()) {
            const QJsonArray c = v.toArray();
            const int row = c[0].toInt() + 1, col = c[1].toInt() + 1, ctype = c[2].toInt();
            seen.insert({col, row});
            const QString at = s.name + QLatin1Char('!') + exceltest::a1(col, row) + QStringLiteral(": ");
            const ContentKind kind = s.kind(col, row);
            if (ctype == 1) { // text; a formula's empty text result may stand as an empty cell
                const QString t = c[3].toString();
                if (!(kind == ContentKind::Text && s.text(col, row) == t) && !(t.isEmpty() && kind == ContentKind::Empty))
                    out << at + QStringLiteral("\"%1\", xlrd \"%2\"").arg(s.text(col, row), t.left(60));
            } else if (ctype == 5) { // an error value: shown as its text
                if (kind == ContentKind::Empty || kind == ContentKind::Number || (kind == ContentKind::Text && s.text(col, row) != c[3].toString()))
                    out << at + QStringLiteral("\"%1\", xlrd the error %2").arg(s.text(col, row), c[3].toString());
            } else { // numbers, dates and logicals (the grid's True is -1)
                double expected = ctype == 4 ? (c[3].toInt() ? -1 : 0) : c[3].toDouble();
                // a book counted from 1904 has its dates moved to the grid's 1900 day numbers
                if (from1904 && s.format(col, row).cellType == CellTypeDate) expected += 1462;
                if (kind != ContentKind::Number || s.number(col, row) != expected)
                    out << at + QStringLiteral("\"%1\" %2, xlrd %3").arg(s.text(col, row)).arg(s.number(col, row), 0, 'g', 17).arg(expected, 0, 'g', 17);
            }
        }
        s.forEachCell([&](int col, int row) {
            if (col >= 1 && row >= 1 && s.kind(col, row) != ContentKind::Empty && !seen.count({col, row}))
                out << s.name + QLatin1Char('!') + exceltest::a1(col, row) + QStringLiteral(": a cell xlrd does not have");
        });
    }
    return out;
}

QString formulaAt(Spread &s, int col, int row) {
    s.SetCol(col);
    s.SetRow(row);
    return s.Formula();
}

} // namespace

TEST(XlsOutsideBooks, EachOpens) {
    const QStringList books = outsideBooks();
    ASSERT_GE(books.size(), 13);
    for (const QString &name : books) exceltest::readXlsOk(fixture(QStringLiteral("outside/") + name));
}

TEST(XlsOutsideBooks, EveryCellIsWhatXlrdReads) {
    if (exceltest::pythonWithXlrd().isEmpty()) GTEST_SKIP() << "python3-xlrd is not installed";
    int whole = 0;
    const QStringList books = outsideBooks();
    for (const QString &name : books) {
        SCOPED_TRACE(name.toStdString());
        const QString path = fixture(QStringLiteral("outside/") + name);
        Workbook book;
        const ExcelResult r = readXls(path, {}, book);
        EXPECT_TRUE(r.ok) << r.error.toStdString();
        if (!r.ok) continue;
        const QJsonObject theirs = exceltest::xlrdCells(path);
        ASSERT_FALSE(theirs.isEmpty());
        const QStringList diff = differences(book, theirs);
        EXPECT_TRUE(diff.isEmpty()) << diff.size() << " cells differ:\n" << diff.mid(0, 20).join(u'\n').toStdString();
        whole += diff.isEmpty();
    }
    std::printf("%d of %lld books read whole\n", whole, static_cast<long long>(books.size()));
}

// Cells the other readers find where the grid found none or refused the book: formulas stored
// in records of Excel 4's number, a formula's long text result carried on in CONTINUE records,
// a header stored as its count alone, sheets whose next drawing comes in a CONTINUE record
// after a note's text box or after an embedded chart, a shared string whose characters begin in
// the CONTINUE after its header, a BIFF8 book in a stream named "BOOK", and a number format
// whose code is one character shorter than its count.
TEST(XlsOutsideBooks, CellsAndNotesInRecordsOtherReadersTake) {
    struct Probe {
        const char *book;
        int col, row;
        std::variant<const char *, double> value;
        const char *note = nullptr;
        int sheet = 0;
    };
    const Probe probes[] = {
        {"WrongFormulaRecordType.xls", 1, 4, 3.0},
        {"WrongFormulaRecordType.xls", 2, 4, 2.0},
        {"WrongFormulaRecordType.xls", 3, 4, 38353.0 + 1462}, // a date of a book counted from 1904
        {"61287.xls", 1, 1, "资产负债表"},
        {"45129.xls", 1, 2, "FIGURE1: chn_8_via_sub_35v2_0.bmp"},
        {"45129.xls", 1, 6, "DRAWING1: chn_apm_lpadfrm_60v2_0.bmp"},
        {"DrawingAndComments.xls", 2, 4, "", "evgeniy:\r\ndbgdfbtgbfdgb"},
        {"DrawingAndComments.xls", 6, 7, "", "evgeniy:\r\n1sdasdadsas\r\nsdasd"},
        {"46137.xls", 3, 46, "Entity Name"},
        {"47245_test.xls", 2, 502, "MYOCPOP0AQ59", nullptr, 3},
        {"BOOK_in_capitals.xls", 1, 1, "301. Exposures by Counterparty and Agreement Detail"},
        {"61045_govdocs1_626534.xls", 1, 8, " YEAR"},
    };
    for (const Probe &p : probes) {
        SCOPED_TRACE(QStringLiteral("%1 %2").arg(QLatin1String(p.book), exceltest::a1(p.col, p.row)).toStdString());
        const Workbook book = exceltest::readXlsOk(fixture(QStringLiteral("outside/") + QLatin1String(p.book)));
        ASSERT_GT(book.sheets.size(), std::size_t(p.sheet));
        const Sheet &s = book.sheets[std::size_t(p.sheet)];
        if (p.note) {
            const CellExtra *x = s.extra(p.col, p.row);
            ASSERT_NE(x, nullptr);
            EXPECT_EQ(x->note.toStdString(), p.note);
        } else if (const char *const *t = std::get_if<const char *>(&p.value)) {
            EXPECT_EQ(s.kind(p.col, p.row), ContentKind::Text);
            EXPECT_EQ(s.text(p.col, p.row).toStdString(), *t);
        } else {
            EXPECT_EQ(s.kind(p.col, p.row), ContentKind::Number);
            EXPECT_EQ(s.number(p.col, p.row), std::get<double>(p.value));
        }
    }
    // a formula's text of 24,732 characters in its STRING record and three CONTINUE records
    const Workbook tests = exceltest::readXlsOk(fixture(QStringLiteral("outside/StringContinueRecords.xls")));
    ASSERT_FALSE(tests.sheets.empty());
    const QString t = tests.sheets[0].text(41, 143);
    EXPECT_EQ(t.size(), 24732);
    EXPECT_TRUE(t.startsWith(QStringLiteral("\nset pagesize 0\nspool /apps/tibco/"))) << t.left(40).toStdString();
    EXPECT_TRUE(t.endsWith(QStringLiteral("* END OF THE TEST PASK RESULTS ***** ]\n\n"))) << t.right(40).toStdString();
}

// In a reference's column field bit 14 marks the column relative and bit 15 the row: "$C2"
// taken the other way round is "C$2", and a shared formula moved by it points elsewhere.
TEST(XlsOutsideBooks, MixedReferencesPointWhereTheyWereWritten) {
    Spread fractions;
    ASSERT_TRUE(fractions.ExcelImport(fixture(QStringLiteral("outside/54686_fraction_formats.xls")))) << qPrintable(fractions.LastFileError());
    EXPECT_EQ(formulaAt(fractions, 4, 2).toStdString(), "$C2");
    EXPECT_NEAR(fractions.GetValue(4, 2), 0.000463, 5e-7);

    Spread analysis;
    ASSERT_TRUE(analysis.ExcelImport(fixture(QStringLiteral("outside/60460.xls")))) << qPrintable(analysis.LastFileError());
    analysis.SetSheet(2);
    ASSERT_EQ(analysis.SheetName(), QStringLiteral("Analysis"));
    EXPECT_EQ(formulaAt(analysis, 4, 29).toStdString(), "COUNTIF(D$4:D$15,\"\")");
    EXPECT_EQ(formulaAt(analysis, 4, 31).toStdString(), "SUM(D24:D29)");
    EXPECT_EQ(analysis.GetValue(4, 29), 0);
    EXPECT_EQ(analysis.GetValue(4, 31), 19);

    Spread shared;
    ASSERT_TRUE(shared.ExcelImport(fixture(QStringLiteral("outside/SharedFormulaTest.xls")))) << qPrintable(shared.LastFileError());
    EXPECT_EQ(formulaAt(shared, 6, 12).toStdString(), "$A11*2"); // one row up, its column held
    EXPECT_EQ(shared.GetValue(6, 12), 2);
}

namespace {

// The references of each FORMULA record in the workbook stream of path, by "C1", decoded from
// the tokens' bytes as BIFF8 lays them out: a reference is its row, then its column field
// (column in the low byte, bit 14 the column relative, bit 15 the row); an area both rows, then
// both column fields.
std::map<QString, QStringList> formulaReferences(const QString &path) {
    QByteArray file, stream;
    QString reason;
    Ole2File ole;
    if (!readWholeFile(path, file, reason) || !ole.open(file, reason) || !ole.readStream(ole.findStream(QStringLiteral("Workbook")), stream, reason)) {
        ADD_FAILURE() << reason.toStdString();
        return {};
    }
    auto address = [](unsigned row, unsigned field) {
        return (field & 0x4000 ? QString() : QStringLiteral("$")) + columnLetters(int(field & 0xFF) + 1) +
               (field & 0x8000 ? QString() : QStringLiteral("$")) + QString::number(row + 1);
    };
    std::map<QString, QStringList> out;
    ByteReader records(stream);
    while (records.remaining() >= 4) {
        const unsigned type = records.u16(), size = records.u16();
        const QByteArray data = records.bytes(size);
        if (type != 0x0006) continue;
        ByteReader r(data);
        const unsigned row = r.u16(), col = r.u16();
        r.skip(2 + 8 + 2 + 4);
        const QByteArray rgce = r.bytes(r.u16());
        ByteReader tokens(rgce);
        QStringList &refs = out[exceltest::a1(int(col) + 1, int(row) + 1)];
        while (tokens.remaining() > 0) {
            const unsigned ptg = tokens.u8();
            if (ptg >= 0x03 && ptg <= 0x15) continue; // operators and parentheses
            switch (ptg) {
            case 0x24: case 0x44: case 0x64: {
                const unsigned r1 = tokens.u16(), c1 = tokens.u16();
                refs << address(r1, c1);
                break;
            }
            case 0x25: case 0x45: case 0x65: {
                const unsigned r1 = tokens.u16(), r2 = tokens.u16(), c1 = tokens.u16(), c2 = tokens.u16();
                refs << address(r1, c1) + QLatin1Char(':') + address(r2, c2);
                break;
            }
            case 0x1E: case 0x41: case 0x61: tokens.skip(2); break;
            case 0x19: case 0x42: case 0x62: tokens.skip(3); break;
            case 0x1F: tokens.skip(8); break;
            default: refs << QStringLiteral("token %1").arg(ptg, 2, 16); return out;
            }
        }
    }
    return out;
}

} // namespace

// "$A1+A$1" written by the grid reads so in another program: each reference's relative flags sit
// where BIFF8 puts them, checked in the file's bytes and, where it is installed, by LibreOffice.
TEST(XlsOutsideBooks, ReferencesTheGridWritesReadTheSameOutside) {
    const std::pair<const char *, QStringList> formulas[] = {
        {"A1+$A1+A$1+$A$1", {"A1", "$A1", "A$1", "$A$1"}},
        {"SUM(A1:B2)+SUM($A$1:$B$2)+SUM($A1:B$2)+SUM(A$1:$B2)", {"A1:B2", "$A$1:$B$2", "$A1:B$2", "A$1:$B2"}},
    };
    Spread sp;
    sp.SetMaxCols(3);
    sp.SetMaxRows(2);
    for (int col = 1; col <= 2; ++col)
        for (int row = 1; row <= 2; ++row) {
            sp.SetCol(col);
            sp.SetRow(row);
            sp.SetValue(col * 10 + row);
        }
    for (int i = 0; i < 2; ++i) {
        sp.SetCol(3);
        sp.SetRow(i + 1);
        sp.SetFormula(QString::fromLatin1(formulas[i].first));
    }
    testsupport::TempDir dir;
    const QString path = dir.file(QStringLiteral("referencias.xls"));
    ASSERT_TRUE(sp.ExcelExport(path)) << qPrintable(sp.LastFileError());

    const std::map<QString, QStringList> refs = formulaReferences(path);
    Spread back;
    ASSERT_TRUE(back.ExcelImport(path)) << qPrintable(back.LastFileError());
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(formulas[i].first);
        const QString cell = exceltest::a1(3, i + 1);
        ASSERT_TRUE(refs.count(cell));
        EXPECT_EQ(refs.at(cell).join(u' ').toStdString(), formulas[i].second.join(u' ').toStdString());
        EXPECT_EQ(formulaAt(back, 3, i + 1).toStdString(), formulas[i].first);
    }

    if (QStandardPaths::findExecutable(QStringLiteral("soffice")).isEmpty()) return; // the bytes have said it
    const QString converted = exceltest::libreOfficeToXlsx(path, dir.path());
    ASSERT_FALSE(converted.isEmpty());
    const QJsonArray sheets = exceltest::openpyxlDump(converted).value(QStringLiteral("sheets")).toArray();
    ASSERT_FALSE(sheets.isEmpty());
    const QJsonObject cells = sheets[0].toObject().value(QStringLiteral("cells")).toObject();
    for (int i = 0; i < 2; ++i) {
        const QString formula = cells.value(exceltest::a1(3, i + 1)).toObject().value(QStringLiteral("value")).toString();
        EXPECT_EQ(formula.toStdString(), std::string("=") + formulas[i].first);
    }
}

// A fuzzer's copy of 45129.xls whose drawing holds a record header of no drawing record: the
// records cannot be followed, and the book is refused saying where.
TEST(XlsOutsideBooks, ADrawingWhoseRecordsCannotBeFollowedIsRefused) {
    Workbook book;
    const Workbook before = book;
    const ExcelResult r = readXls(fixture(QStringLiteral("hostile/clusterfuzz-testcase-minimized-POIHSSFFuzzer-5285517825277952.xls")), {}, book);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.error.toStdString(), "Desenhos da planilha danificados");
    EXPECT_TRUE(book == before);
}
