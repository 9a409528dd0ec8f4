// XLSX writing: ours -> XLSX -> ours keeps what the format carries; openpyxl reads the same
// values, formats, merges, notes and layout; the rows written in order keep the spans, notes
// and heights around them; sheet names are made valid and said; a failed write leaves the old file;
// numbers go as the shortest text of their double, empty texts as texts.
#include "ExcelTestSupport.h"

#include "grid/DisplayText.h"
#include "grid/PrintHeaderFooter.h"
#include "grid/Spread.h"
#include "grid/excel/Xlsx.h"
#include "grid/excel/ZipPackage.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <tuple>
#include <vector>

using namespace grid;
using namespace grid::excel;

namespace {

void at(Spread &s, int col, int row) {
    s.SetCol(col);
    s.SetRow(row);
}

// A two-sheet book with every kind of content and setting the format can carry.
void makeBook(Spread &s) {
    s.SetSheetName(QStringLiteral("Dados"));
    s.SetMaxCols(6);
    s.SetMaxRows(8);
    at(s, 1, 1);
    s.SetText(QStringLiteral("Ação"));
    at(s, 1, 2);
    s.SetText(QStringLiteral("Crédito"));
    at(s, 2, 1);
    s.SetValue(1234.5);
    at(s, 2, 2);
    s.SetValue(-0.25);
    at(s, 2, 3); // number: 3 decimals, separator, parentheses, red
    s.SetCellType(CellTypeNumber);
    s.SetTypeNumberDecPlaces(3);
    s.SetTypeNumberShowSep(true);
    s.SetTypeNumberNegStyle(1);
    s.SetTypeNegRed(true);
    s.SetValue(-98765.4321);
    at(s, 3, 1); // currency
    s.SetCellType(CellTypeCurrency);
    s.SetTypeCurrencySymbol(QStringLiteral("R$"));
    s.SetTypeCurrencyPosStyle(3);
    s.SetTypeCurrencyNegStyle(10);
    s.SetTypeCurrencyShowSep(true);
    s.SetValue(-1500.75);
    at(s, 3, 2); // date
    s.SetCellType(CellTypeDate);
    s.SetTypeDateFormat(3);
    s.SetTypeDateSeparator(45);
    s.SetValue(45351); // 29 Feb 2024
    at(s, 2, 4);
    s.SetCellType(CellTypeNumber);
    s.SetFormula(QStringLiteral("SUM(B1:B2)")); // the engine gives 1234.25
    at(s, 1, 4);
    s.SetFormula(QStringLiteral("CONCATENATE(A1,\" \",A2)"));
    at(s, 4, 1); // look
    s.SetText(QStringLiteral("título"));
    s.SetFontName(QStringLiteral("Liberation Serif"));
    s.SetFontSize(14);
    s.SetFontBold(true);
    s.SetFontItalic(true);
    s.SetFontUnderline(true);
    s.SetForeColor(0x0000FF);
    s.SetBackColor(0x00FFFF);
    s.SetTypeHAlign(2);
    s.SetTypeVAlign(0);
    s.SetTypeTextWordWrap(true);
    s.SetBorder(4, 1, 4, 1, BorderLeft, 0xFF0000, 11);
    s.SetBorder(4, 1, 4, 1, BorderBottom, 0, 8);
    at(s, 5, 2);
    s.SetText(QStringLiteral("virado"));
    s.SetTypeTextOrient(3);
    s.AddCellSpan(4, 5, 2, 3);
    at(s, 4, 5);
    s.SetText(QStringLiteral("mesclado"));
    at(s, 6, 8);
    s.SetCellNote(QStringLiteral("Primeira linha\r\nsegunda linha"));
    s.SetColWidth(1, 20);
    s.SetColWidth(3, 0);
    s.SetRowHeight(2, 30);
    s.SetRowHeight(6, 0);
    s.SetRowsFrozen(1);
    s.SetColsFrozen(1);
    s.SetPrintOrientation(2);
    s.SetPrintMarginLeft(1440);
    s.SetPrintMarginTop(720);
    s.SetPrintHeader(QStringLiteral("/c/fb1/fz\"12\"Planilha 1 QS8/n"));
    s.SetPrintFooter(QStringLiteral("/n/c/fb1/fz\"12\"Página Número: /p"));
    s.InsertSheets(2, 1);
    s.SetSheet(2);
    s.SetSheetName(QStringLiteral("Segunda"));
    s.SetMaxCols(3);
    s.SetMaxRows(5);
    at(s, 3, 5);
    s.SetText(QStringLiteral("C5 na segunda"));
    s.SetSheet(1);
}

QString headerPlain(const QString &codes) { return print::plainText(print::parseHeaderText(codes), {7, 9, {}}); }

} // namespace

TEST(XlsxWrite, OursToXlsxToOursKeepsWhatTheFormatCarries) {
    testsupport::TempDir dir;
    Spread spread;
    makeBook(spread);
    const QString path = dir.file(QStringLiteral("livro.xlsx"));
    ASSERT_TRUE(spread.Excel2007Export(path, QString(), 0, QString())) << spread.LastFileError().toStdString();
    EXPECT_TRUE(spread.LastFileNotes().isEmpty());
    const Workbook back = exceltest::readXlsxOk(path);
    const Workbook &orig = spread.workbook();
    ASSERT_EQ(back.sheets.size(), 2u);
    for (std::size_t i = 0; i < 2; ++i) {
        const Sheet &a = orig.sheets[i], &b = back.sheets[i];
        SCOPED_TRACE(a.name.toStdString());
        EXPECT_EQ(b.name, a.name);
        EXPECT_EQ(b.maxCols(), a.maxCols());
        EXPECT_EQ(b.maxRows(), a.maxRows());
        a.forEachCell([&](int col, int row) {
            if (col < 1 || row < 1) return;
            SCOPED_TRACE(exceltest::a1(col, row).toStdString());
            EXPECT_EQ(b.kind(col, row), a.kind(col, row));
            EXPECT_EQ(b.text(col, row), a.text(col, row));
            EXPECT_EQ(displayText(b, col, row), displayText(a, col, row));
            const Format &fa = a.format(col, row), &fb = b.format(col, row);
            EXPECT_EQ(fb.cellType, fa.cellType);
            EXPECT_EQ(fb.negRed, fa.negRed);
            EXPECT_EQ(fb.fontName, fa.fontName);
            EXPECT_EQ(fb.fontSize, fa.fontSize);
            EXPECT_EQ(fb.fontBold, fa.fontBold);
            EXPECT_EQ(fb.fontItalic, fa.fontItalic);
            EXPECT_EQ(fb.fontUnderline, fa.fontUnderline);
            if (!(fa.foreColor & 0x80000000u)) {
                EXPECT_EQ(fb.foreColor, fa.foreColor);
            }
            if (!(fa.backColor & 0x80000000u)) {
                EXPECT_EQ(fb.backColor, fa.backColor);
            }
            EXPECT_EQ(fb.hAlign, fa.hAlign);
            EXPECT_EQ(fb.vAlign, fa.vAlign);
            EXPECT_EQ(fb.wordWrap, fa.wordWrap);
            EXPECT_EQ(fb.textOrient, fa.textOrient);
            for (int side = 0; side < 4; ++side) {
                EXPECT_EQ(fb.borders[std::size_t(side)].style, fa.borders[std::size_t(side)].style) << side;
                EXPECT_EQ(fb.borders[std::size_t(side)].color, fa.borders[std::size_t(side)].color) << side;
            }
            const CellExtra *xa = a.extra(col, row), *xb = b.extra(col, row);
            EXPECT_EQ(b.formula(col, row), a.formula(col, row));
            EXPECT_EQ(xb ? xb->note : QString(), xa ? xa->note : QString());
        });
        EXPECT_EQ(b.spans(), a.spans());
        for (int c = 1; c <= a.maxCols(); ++c) EXPECT_NEAR(b.colWidth(c), a.colWidth(c), 1e-9) << c;
        for (int r = 1; r <= a.maxRows(); ++r) EXPECT_NEAR(b.rowHeight(r), a.rowHeight(r), 1e-9) << r;
        EXPECT_EQ(b.look.rowsFrozen, a.look.rowsFrozen);
        EXPECT_EQ(b.look.colsFrozen, a.look.colsFrozen);
        EXPECT_EQ(b.print.orientation, a.print.orientation);
        EXPECT_NEAR(b.print.marginLeft, a.print.marginLeft, 1e-6);
        EXPECT_NEAR(b.print.marginTop, a.print.marginTop, 1e-6);
        EXPECT_EQ(headerPlain(b.print.header), headerPlain(a.print.header));
        EXPECT_EQ(headerPlain(b.print.footer), headerPlain(a.print.footer));
    }
    // the note written on an empty cell comes back on that cell
    ASSERT_NE(back.sheets[0].extra(6, 8), nullptr);
    EXPECT_EQ(back.sheets[0].extra(6, 8)->note, QStringLiteral("Primeira linha\r\nsegunda linha"));
}

TEST(XlsxWrite, OpenpyxlReadsTheSameValuesAndLayout) {
    testsupport::TempDir dir;
    Spread spread;
    makeBook(spread);
    const QString path = dir.file(QStringLiteral("livro.xlsx"));
    ASSERT_TRUE(spread.Excel2007Export(path));
    const QJsonObject dump = exceltest::openpyxlDump(path);
    const QJsonArray sheets = dump.value(QStringLiteral("sheets")).toArray();
    ASSERT_EQ(sheets.size(), 2);
    const QJsonObject s = sheets[0].toObject();
    EXPECT_EQ(s.value(QStringLiteral("name")).toString(), QStringLiteral("Dados"));
    const QJsonObject cells = s.value(QStringLiteral("cells")).toObject();
    auto cell = [&](const char *ref) { return cells.value(QLatin1String(ref)).toObject(); };
    EXPECT_EQ(cell("A1").value(QStringLiteral("value")).toString(), QStringLiteral("Ação"));
    EXPECT_EQ(cell("B1").value(QStringLiteral("value")).toDouble(), 1234.5);
    EXPECT_EQ(cell("B3").value(QStringLiteral("value")).toDouble(), -98765.4321);
    EXPECT_EQ(cell("B3").value(QStringLiteral("format")).toString(), QStringLiteral("#,##0.000;[Red](#,##0.000)"));
    EXPECT_EQ(cell("C1").value(QStringLiteral("format")).toString(), QStringLiteral("\"R$\" #,##0.00;-\"R$\" #,##0.00"));
    EXPECT_EQ(cell("C2").value(QStringLiteral("value")).toString(), QStringLiteral("2024-02-29T00:00:00"));
    EXPECT_EQ(cell("B4").value(QStringLiteral("value")).toString(), QStringLiteral("=SUM(B1:B2)"));
    EXPECT_EQ(spread.sheetAt(1).number(2, 4), 1234.25);
    EXPECT_EQ(spread.sheetAt(1).text(1, 4), QStringLiteral("Ação Crédito"));
    EXPECT_EQ(cell("A4").value(QStringLiteral("value")).toString(), QStringLiteral("=CONCATENATE(A1,\" \",A2)"));
    EXPECT_TRUE(cell("D1").value(QStringLiteral("bold")).toBool());
    EXPECT_TRUE(cell("D1").value(QStringLiteral("wrap")).toBool());
    EXPECT_EQ(cell("D1").value(QStringLiteral("halign")).toString(), QStringLiteral("center"));
    EXPECT_EQ(cell("D1").value(QStringLiteral("fill")).toString(), QStringLiteral("FFFFFF00"));
    EXPECT_EQ(cell("F8").value(QStringLiteral("comment")).toString(), QStringLiteral("Primeira linha\nsegunda linha"));
    EXPECT_EQ(s.value(QStringLiteral("merges")).toArray(), QJsonArray{QStringLiteral("D5:E7")});
    // openpyxl gives the stored width, which holds the cell's padding: 20 characters shown
    EXPECT_NEAR(s.value(QStringLiteral("widths")).toObject().value(QStringLiteral("A")).toDouble(), 20.7109375, 1e-9);
    EXPECT_EQ(s.value(QStringLiteral("hiddenCols")).toArray(), QJsonArray{QStringLiteral("C")});
    EXPECT_EQ(s.value(QStringLiteral("heights")).toObject().value(QStringLiteral("2")).toDouble(), 30);
    EXPECT_EQ(s.value(QStringLiteral("hiddenRows")).toArray(), QJsonArray{6});
    EXPECT_EQ(s.value(QStringLiteral("freeze")).toString(), QStringLiteral("B2"));
    EXPECT_EQ(s.value(QStringLiteral("orientation")).toString(), QStringLiteral("landscape"));
    EXPECT_EQ(s.value(QStringLiteral("margins")).toArray()[0].toDouble(), 1.0);
    EXPECT_EQ(s.value(QStringLiteral("printTitleRows")).toString(), QStringLiteral("$1:$1"));
    const QJsonObject second = sheets[1].toObject();
    EXPECT_EQ(second.value(QStringLiteral("name")).toString(), QStringLiteral("Segunda"));
    EXPECT_EQ(second.value(QStringLiteral("cells")).toObject().value(QStringLiteral("C5")).toObject().value(QStringLiteral("value")).toString(),
              QStringLiteral("C5 na segunda"));
}

TEST(XlsxWrite, SheetNamesAreMadeValidAndTheChangesSaid) {
    testsupport::TempDir dir;
    Spread spread;
    const QStringList names = {QStringLiteral("Plan[1]"), QString(), QString(40, QLatin1Char('x')),
                               QStringLiteral("Dados"), QStringLiteral("dados"), QStringLiteral("a/b:c*d?e\\f")};
    spread.InsertSheets(2, int(names.size()) - 1);
    for (int i = 0; i < names.size(); ++i) {
        spread.SetSheet(i + 1);
        spread.SetSheetName(names[i]);
        spread.SetCol(1);
        spread.SetRow(1);
        spread.SetValue(i + 1);
    }
    const QString path = dir.file(QStringLiteral("nomes.xlsx"));
    ASSERT_TRUE(spread.Excel2007Export(path)) << spread.LastFileError().toStdString();
    EXPECT_EQ(spread.LastFileNotes().size(), 5); // all but "Dados"
    const QJsonArray sheets = exceltest::openpyxlDump(path).value(QStringLiteral("sheets")).toArray();
    ASSERT_EQ(sheets.size(), names.size());
    QStringList written;
    for (const auto &s : sheets) written << s.toObject().value(QStringLiteral("name")).toString();
    EXPECT_EQ(written, (QStringList{QStringLiteral("Plan_1_"), QStringLiteral("Plan2"), QString(31, QLatin1Char('x')),
                                    QStringLiteral("Dados"), QStringLiteral("dados (2)"), QStringLiteral("a_b_c_d_e_f")}));
    for (int i = 0; i < sheets.size(); ++i)
        EXPECT_EQ(sheets[i].toObject().value(QStringLiteral("cells")).toObject().value(QStringLiteral("A1")).toObject().value(QStringLiteral("value")).toInt(),
                  i + 1);
    // the book itself keeps its names
    EXPECT_EQ(spread.sheetAt(1).name, QStringLiteral("Plan[1]"));
}

TEST(XlsxWrite, AFailedWriteLeavesTheOldFile) {
    testsupport::TempDir dir;
    const QString path = dir.file(QStringLiteral("velho.xlsx"));
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("o arquivo de antes");
    }
    Spread spread;
    spread.SetMaxRows(1048577); // one row more than Excel holds
    spread.SetCol(1);
    spread.SetRow(1048577);
    spread.SetText(QStringLiteral("fundo"));
    EXPECT_FALSE(spread.Excel2007Export(path));
    EXPECT_FALSE(spread.LastFileError().isEmpty());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("o arquivo de antes"));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 1); // no temporary file left
    Spread small;
    EXPECT_FALSE(small.Excel2007Export(dir.file(QStringLiteral("não existe/livro.xlsx"))));
    EXPECT_FALSE(small.LastFileError().isEmpty());
}

// A number or currency cell holding its number as text ("2,50" made currency, "10" typed)
// goes as that number; a text cell keeps its text.
TEST(XlsxWrite, NumberCellsHoldingTextGoAsNumbers) {
    testsupport::TempDir dir;
    Spread s;
    s.SetMaxCols(3);
    s.SetMaxRows(1);
    const struct {
        int type;
        const char *text;
    } cells[] = {{CellTypeCurrency, "2,50"}, {CellTypeNumber, "10"}, {CellTypeEdit, "2,50"}};
    for (int c = 1; c <= 3; ++c) {
        at(s, c, 1);
        s.SetText(QString::fromUtf8(cells[c - 1].text));
        s.SetCellType(cells[c - 1].type);
    }
    const QString path = dir.file(QStringLiteral("numeros.xlsx"));
    ASSERT_TRUE(s.Excel2007Export(path, QString(), 0, QString())) << s.LastFileError().toStdString();
    const Workbook back = exceltest::readXlsxOk(path);
    const Sheet &b = back.sheets[0];
    EXPECT_EQ(b.kind(1, 1), ContentKind::Number);
    EXPECT_EQ(b.number(1, 1), 2.5);
    EXPECT_EQ(b.kind(2, 1), ContentKind::Number);
    EXPECT_EQ(b.number(2, 1), 10);
    EXPECT_EQ(b.kind(3, 1), ContentKind::Text);
    EXPECT_EQ(b.text(3, 1), QStringLiteral("2,50"));
}

// The writer takes the rows in order, one at a time: spans over several rows with entries of
// their own under them, two spans ending on one row and one beside them on a single row, notes
// above, inside and below the spans and on rows with nothing else, heights on rows without
// cells, texts with spaces at their ends and a line break. Everything comes back, through ours
// and through openpyxl.
TEST(XlsxWrite, RowsWrittenInOrderKeepSpansNotesHeightsAndTexts) {
    testsupport::TempDir dir;
    Spread spread;
    spread.SetMaxCols(8);
    spread.SetMaxRows(12);
    at(spread, 1, 1);
    spread.SetText(QStringLiteral("  dois espaços  "));
    at(spread, 2, 1);
    spread.SetCellNote(QStringLiteral("acima"));
    spread.AddCellSpan(2, 2, 3, 3); // B2:D4
    at(spread, 2, 2);
    spread.SetText(QStringLiteral("âncora"));
    spread.SetFontBold(true);
    at(spread, 3, 3); // under the span, an entry of its own
    spread.SetValue(7);
    spread.SetCellNote(QStringLiteral("dentro"));
    at(spread, 4, 4);
    spread.SetBackColor(0x00FF00);
    spread.AddCellSpan(6, 3, 2, 2); // F3:G4, ending on the row B2:D4 ends on
    at(spread, 6, 3);
    spread.SetValue(3.5);
    at(spread, 8, 4);
    spread.SetText(QStringLiteral("ao lado"));
    spread.AddCellSpan(1, 6, 8, 1); // A6:H6
    at(spread, 1, 6);
    spread.SetText(QStringLiteral("linha"));
    at(spread, 1, 8);
    spread.SetText(QStringLiteral("uma\nduas"));
    spread.SetRowHeight(9, 25);
    spread.SetRowHeight(10, 0);
    at(spread, 1, 12);
    spread.SetCellNote(QStringLiteral("abaixo"));

    const QString path = dir.file(QStringLiteral("ordem.xlsx"));
    ASSERT_TRUE(spread.Excel2007Export(path)) << spread.LastFileError().toStdString();
    const Workbook back = exceltest::readXlsxOk(path);
    const Sheet &a = spread.workbook().sheets.front(), &b = back.sheets.front();
    a.forEachCell([&](int col, int row) {
        if (col < 1 || row < 1) return;
        SCOPED_TRACE(exceltest::a1(col, row).toStdString());
        EXPECT_EQ(b.kind(col, row), a.kind(col, row));
        EXPECT_EQ(b.text(col, row), a.text(col, row));
        EXPECT_EQ(b.format(col, row).fontBold, a.format(col, row).fontBold);
        EXPECT_EQ(b.format(col, row).backColor, a.format(col, row).backColor);
        const CellExtra *xa = a.extra(col, row), *xb = b.extra(col, row);
        EXPECT_EQ(xb ? xb->note : QString(), xa ? xa->note : QString());
    });
    EXPECT_EQ(b.number(3, 3), 7);
    ASSERT_NE(b.extra(1, 12), nullptr);
    EXPECT_EQ(b.extra(1, 12)->note, QStringLiteral("abaixo"));
    auto sorted = [](std::vector<Span> v) {
        std::sort(v.begin(), v.end(), [](const Span &x, const Span &y) { return std::pair(x.row, x.col) < std::pair(y.row, y.col); });
        return v;
    };
    EXPECT_EQ(sorted(b.spans()), sorted(a.spans()));
    for (int r = 1; r <= a.maxRows(); ++r) EXPECT_NEAR(b.rowHeight(r), a.rowHeight(r), 1e-9) << r;

    const QJsonObject s = exceltest::openpyxlDump(path).value(QStringLiteral("sheets")).toArray()[0].toObject();
    EXPECT_EQ(s.value(QStringLiteral("merges")).toArray(),
              (QJsonArray{QStringLiteral("A6:H6"), QStringLiteral("B2:D4"), QStringLiteral("F3:G4")}));
    const QJsonObject cells = s.value(QStringLiteral("cells")).toObject();
    auto cell = [&](const char *ref) { return cells.value(QLatin1String(ref)).toObject(); };
    EXPECT_EQ(cell("A1").value(QStringLiteral("value")).toString(), QStringLiteral("  dois espaços  "));
    EXPECT_EQ(cell("A8").value(QStringLiteral("value")).toString(), QStringLiteral("uma\nduas"));
    EXPECT_EQ(cell("B2").value(QStringLiteral("value")).toString(), QStringLiteral("âncora"));
    EXPECT_TRUE(cell("B2").value(QStringLiteral("bold")).toBool());
    EXPECT_EQ(cell("F3").value(QStringLiteral("value")).toDouble(), 3.5);
    EXPECT_EQ(cell("H4").value(QStringLiteral("value")).toString(), QStringLiteral("ao lado"));
    EXPECT_EQ(cell("B1").value(QStringLiteral("comment")).toString(), QStringLiteral("acima"));
    // (openpyxl gives a cell under a span neither value nor note: ours above reads both back)
    EXPECT_EQ(cell("A12").value(QStringLiteral("comment")).toString(), QStringLiteral("abaixo"));
    EXPECT_EQ(s.value(QStringLiteral("heights")).toObject().value(QStringLiteral("9")).toDouble(), 25);
    EXPECT_EQ(s.value(QStringLiteral("hiddenRows")).toArray(), QJsonArray{10});
}

// Books of other programs opened and exported keep their texts as texts, however the cell is
// formatted ("065041" in a currency cell keeps its zero and shows it, "$0" stays a text), and a
// formula's empty result goes as the empty text, not as 0: every text cell xlrd reads in the
// book is the same text in the export, as openpyxl reads the values it stores.
TEST(XlsxWrite, TextsAndEmptyResultsOfOutsideBooksStayTexts) {
    if (exceltest::pythonWithXlrd().isEmpty()) GTEST_SKIP() << "python3-xlrd is not installed";
    testsupport::TempDir dir;
    const struct {
        const char *book, *sheet;
        int col, row;
        const char *text;
        bool formula;
    } books[] = {{"florida_data.ashx.xls", "AllStateCharterData07", 4, 33, "065041", false},
                 {"45672.xls", "Forecast", 21, 1, "$0", false},
                 {"54206.xls", "QuadroDB", 4, 46, "", true}};
    for (const auto &b : books) {
        SCOPED_TRACE(b.book);
        const QString xls = exceltest::fixture(QStringLiteral("outside/") + QLatin1String(b.book));
        Spread spread;
        ASSERT_TRUE(spread.ExcelImport(xls)) << spread.LastFileError().toStdString();
        const Sheet *s = nullptr;
        for (const Sheet &each : spread.workbook().sheets)
            if (each.name == QLatin1String(b.sheet)) s = &each;
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(s->text(b.col, b.row), QString::fromUtf8(b.text));
        EXPECT_EQ(s->hasFormula(b.col, b.row), b.formula);
        if (!b.formula) {
            EXPECT_EQ(displayText(*s, b.col, b.row), QString::fromUtf8(b.text));
        }
        const QString path = dir.file(QStringLiteral("exportado.xlsx"));
        ASSERT_TRUE(spread.Excel2007Export(path)) << spread.LastFileError().toStdString();
        const QJsonObject texts = exceltest::xlsTextsNotInXlsx(xls, path);
        EXPECT_GT(texts.value(QStringLiteral("compared")).toInt(), 0);
        const QJsonArray differ = texts.value(QStringLiteral("differ")).toArray();
        EXPECT_TRUE(differ.isEmpty()) << differ.size() << " cells, the first "
                                      << QJsonDocument(differ.isEmpty() ? QJsonArray() : differ[0].toArray()).toJson().toStdString();
        // and ours reads the same texts back
        const Workbook back = exceltest::readXlsxOk(path);
        for (const Sheet &r : back.sheets)
            if (r.name == QLatin1String(b.sheet)) {
                EXPECT_EQ(r.kind(b.col, b.row), ContentKind::Text) << "the empty text is a text too";
                EXPECT_EQ(r.text(b.col, b.row), QString::fromUtf8(b.text));
            }
    }
}

// A formula's result goes as the result the cell has: a number, a text, the empty text (a
// "str" cell with an empty value, which every reader takes as a text).
TEST(XlsxWrite, FormulaResultsGoAsTheirKind) {
    testsupport::TempDir dir;
    Spread s;
    s.SetMaxCols(3);
    s.SetMaxRows(1);
    const char *formulas[] = {"IF(1=1,\"\",\"x\")", "1+2", "CONCATENATE(\"a\",\"b\")"};
    for (int c = 1; c <= 3; ++c) {
        at(s, c, 1);
        s.SetFormula(QString::fromUtf8(formulas[c - 1]));
    }
    ASSERT_EQ(s.sheetAt(1).kind(1, 1), ContentKind::Text);
    ASSERT_EQ(s.sheetAt(1).text(1, 1), QString());
    const QString path = dir.file(QStringLiteral("resultados.xlsx"));
    ASSERT_TRUE(s.Excel2007Export(path)) << s.LastFileError().toStdString();
    ZipPackage zip;
    QByteArray bytes, sheet;
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        bytes = f.readAll();
    }
    ASSERT_TRUE(zip.open(bytes));
    ASSERT_TRUE(zip.read(QStringLiteral("xl/worksheets/sheet1.xml"), sheet));
    EXPECT_TRUE(sheet.contains(R"(s="1" t="str"><f>IF(1=1,"","x")</f><v></v></c>)")) << sheet.toStdString();
    EXPECT_TRUE(sheet.contains(R"(<c r="B1" s="1"><f>1+2</f><v>3</v></c>)")) << sheet.toStdString();
    EXPECT_TRUE(sheet.contains(R"(s="1" t="str"><f>CONCATENATE("a","b")</f><v>ab</v></c>)")) << sheet.toStdString();
    const Workbook back = exceltest::readXlsxOk(path);
    EXPECT_EQ(back.sheets[0].kind(1, 1), ContentKind::Text);
    EXPECT_EQ(back.sheets[0].formula(1, 1), s.sheetAt(1).formula(1, 1));
}

// A date cell holding its date as a text (typed, or set as text) goes as its day number in the
// cell's date format, which other programs read as a date; ours reads it back as the same date
// cell showing the same. A text that is no date stays a text.
TEST(XlsxWrite, DateCellsGoAsDates) {
    testsupport::TempDir dir;
    Spread s;
    s.SetMaxCols(4);
    s.SetMaxRows(1);
    const struct {
        const char *text;
        int order, separator;
    } dates[] = {{"01/01/3000", 1, 47}, {"12-31-1999", 2, 45}, {"2024/02/29", 3, 47}, {"amanhã", 1, 47}};
    for (int c = 1; c <= 4; ++c) {
        at(s, c, 1);
        s.SetCellType(CellTypeDate);
        s.SetTypeDateFormat(dates[c - 1].order);
        s.SetTypeDateSeparator(dates[c - 1].separator);
        s.SetTypeDateCentury(true);
        s.SetText(QString::fromUtf8(dates[c - 1].text));
    }
    const QString path = dir.file(QStringLiteral("datas.xlsx"));
    ASSERT_TRUE(s.Excel2007Export(path)) << s.LastFileError().toStdString();
    const QJsonObject cells = exceltest::openpyxlDump(path).value(QStringLiteral("sheets")).toArray()[0].toObject().value(QStringLiteral("cells")).toObject();
    auto cell = [&](const char *ref) { return cells.value(QLatin1String(ref)).toObject(); };
    EXPECT_EQ(cell("A1").value(QStringLiteral("value")).toString(), QStringLiteral("3000-01-01T00:00:00"));
    EXPECT_EQ(cell("A1").value(QStringLiteral("format")).toString(), QStringLiteral("dd/mm/yyyy"));
    EXPECT_EQ(cell("B1").value(QStringLiteral("value")).toString(), QStringLiteral("1999-12-31T00:00:00"));
    EXPECT_EQ(cell("B1").value(QStringLiteral("format")).toString(), QStringLiteral("mm-dd-yyyy"));
    EXPECT_EQ(cell("C1").value(QStringLiteral("value")).toString(), QStringLiteral("2024-02-29T00:00:00"));
    EXPECT_EQ(cell("D1").value(QStringLiteral("type")).toString(), QStringLiteral("s"));
    EXPECT_EQ(cell("D1").value(QStringLiteral("value")).toString(), QStringLiteral("amanhã"));
    const Workbook back = exceltest::readXlsxOk(path);
    for (int c = 1; c <= 4; ++c) {
        SCOPED_TRACE(c);
        EXPECT_EQ(back.sheets[0].format(c, 1).cellType, CellTypeDate);
        EXPECT_EQ(displayText(back.sheets[0], c, 1), displayText(s.sheetAt(1), c, 1));
        EXPECT_EQ(back.sheets[0].number(c, 1), s.sheetAt(1).number(c, 1));
    }
}

// Texts that hold what an XLSX string writes as an escape ("_x0041_"), or characters XML cannot
// hold, go escaped, so that they read back as they were: in cells, in a formula's text result
// and in notes.
TEST(XlsxWrite, TextsLikeEscapesReadBackAsTheyWere) {
    testsupport::TempDir dir;
    const QString texts[] = {QStringLiteral("_x0041_"), QStringLiteral("a_x005F_b"), QStringLiteral("__x0000__"),
                             QStringLiteral("_x00"), QStringLiteral("_X0041_"), QStringLiteral("esc\x1b[1m"),
                             QStringLiteral("cr\r\nlf"), QStringLiteral("tab\tand\nline")};
    Spread s;
    s.SetMaxCols(2);
    s.SetMaxRows(int(std::size(texts)) + 1);
    for (int row = 1; row <= int(std::size(texts)); ++row) {
        at(s, 1, row);
        s.SetText(texts[row - 1]);
        at(s, 2, row);
        s.SetCellNote(texts[row - 1]);
    }
    at(s, 1, int(std::size(texts)) + 1);
    s.SetFormula(QStringLiteral("CONCATENATE(\"_x00\",\"41_\")"));
    // a text within Excel's length whose escapes would pass it is cut where they keep within it
    const QString longText = QString(1000, QChar(0x1b)) + QString(31000, QLatin1Char('a'));
    at(s, 2, int(std::size(texts)) + 1);
    s.SetText(longText);
    const QString path = dir.file(QStringLiteral("escapes.xlsx"));
    ASSERT_TRUE(s.Excel2007Export(path)) << s.LastFileError().toStdString();
    ASSERT_EQ(s.LastFileNotes().size(), 1);
    EXPECT_TRUE(s.LastFileNotes()[0].contains(QStringLiteral("B9"))) << s.LastFileNotes()[0].toStdString();
    const Workbook back = exceltest::readXlsxOk(path);
    const Sheet &b = back.sheets[0];
    for (int row = 1; row <= int(std::size(texts)); ++row) {
        SCOPED_TRACE(row);
        EXPECT_EQ(b.text(1, row), texts[row - 1]);
        ASSERT_NE(b.extra(2, row), nullptr);
        QString note = texts[row - 1];
        note.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
        EXPECT_EQ(b.extra(2, row)->note, note);
    }
    EXPECT_EQ(b.text(1, int(std::size(texts)) + 1), QStringLiteral("_x0041_"));
    const QString cut = b.text(2, int(std::size(texts)) + 1);
    EXPECT_TRUE(longText.startsWith(cut));
    EXPECT_EQ(cut.size(), 1000 + (32767 - 7 * 1000)) << "each escape is seven characters long";
}

// A number goes as the shortest text that reads back as the same double, as a constant and as a
// formula's result: openpyxl and ours read each back as that double, also where 16 significant
// digits give another one (0.1 + 0.2, a seventh, the largest double, a power of two near the
// smallest).
TEST(XlsxWrite, NumbersGoAsTheShortestTextOfTheSameDouble) {
    testsupport::TempDir dir;
    const double numbers[] = {0.1 + 0.2, 1.0 / 7, 3.8421052631578947, 1.7976931348623157e308, std::ldexp(1.0, -1017),
                              5e-324, 123456789012345678.0, 1e21, -2.5, 0.00046296333332685726};
    Spread s;
    s.SetMaxCols(2);
    s.SetMaxRows(int(std::size(numbers)));
    for (int row = 1; row <= int(std::size(numbers)); ++row) {
        at(s, 1, row);
        s.SetValue(numbers[row - 1]);
        at(s, 2, row);
        s.SetFormula(QStringLiteral("A%1*1").arg(row));
    }
    const QString path = dir.file(QStringLiteral("numeros.xlsx"));
    ASSERT_TRUE(s.Excel2007Export(path)) << s.LastFileError().toStdString();
    const QJsonArray sheets = exceltest::openpyxlNumbers(path).value(QStringLiteral("sheets")).toArray();
    ASSERT_EQ(sheets.size(), 1);
    const QJsonObject written = sheets[0].toObject().value(QStringLiteral("numbers")).toObject();
    const Workbook back = exceltest::readXlsxOk(path);
    for (int row = 1; row <= int(std::size(numbers)); ++row)
        for (int col = 1; col <= 2; ++col) {
            SCOPED_TRACE(exceltest::a1(col, row).toStdString());
            ASSERT_EQ(s.sheetAt(1).number(col, row), numbers[row - 1]);
            EXPECT_EQ(written.value(exceltest::a1(col, row)).toDouble(), numbers[row - 1]);
            EXPECT_EQ(back.sheets[0].number(col, row), numbers[row - 1]);
        }
}

// Every number of outside books, formulas' results among them, reads back in openpyxl as the
// double the grid holds (60460.xls 3.8421052631578947, which 16 digits make 3.842105263157895).
TEST(XlsxWrite, TheNumbersOfOutsideBooksReadBackInOpenpyxlAsTheSameDoubles) {
    testsupport::TempDir dir;
    const struct {
        const char *book;
        std::vector<std::tuple<const char *, const char *, double>> cells; // sheet, cell, value
    } books[] = {{"60460.xls", {{"Questionnaire", "B8", 3.8421052631578947}, {"Analysis", "D30", 3.8421052631578947}}},
                 {"54686_fraction_formats.xls", {}},
                 {"florida_data.ashx.xls", {}}};
    for (const auto &book : books) {
        SCOPED_TRACE(book.book);
        Spread spread;
        ASSERT_TRUE(spread.ExcelImport(exceltest::fixture(QStringLiteral("outside/") + QLatin1String(book.book))))
            << spread.LastFileError().toStdString();
        const QString path = dir.file(QStringLiteral("exportado.xlsx"));
        ASSERT_TRUE(spread.Excel2007Export(path)) << spread.LastFileError().toStdString();
        const QJsonArray sheets = exceltest::openpyxlNumbers(path).value(QStringLiteral("sheets")).toArray();
        ASSERT_EQ(sheets.size(), spread.SheetCount());
        int compared = 0;
        for (int i = 0; i < spread.SheetCount(); ++i) {
            const Sheet &s = spread.sheetAt(i + 1);
            const QJsonObject written = sheets[i].toObject().value(QStringLiteral("numbers")).toObject();
            s.forEachCell([&](int col, int row) {
                // a date's number openpyxl gives as a date
                if (col < 1 || row < 1 || s.kind(col, row) != ContentKind::Number || s.format(col, row).cellType == CellTypeDate) return;
                const QString ref = exceltest::a1(col, row);
                ++compared;
                EXPECT_EQ(written.value(ref).toDouble(), s.number(col, row)) << s.name.toStdString() << " " << ref.toStdString();
            });
            for (const auto &[sheet, ref, value] : book.cells)
                if (s.name == QLatin1String(sheet)) {
                    EXPECT_EQ(written.value(QLatin1String(ref)).toDouble(), value) << sheet << " " << ref;
                }
        }
        EXPECT_GT(compared, 100);
    }
}

// An empty text goes as a text of no characters, not as a blank: the formulas of an outside book
// that count blanks and texts (countifExamples.xls "POI Tests": COUNTIF over empty texts,
// ISBLANK) give the same results once the export is opened again and recalculated, and
// openpyxl reads an empty text.
TEST(XlsxWrite, EmptyTextsStayTextsAndTheFormulasOverThemKeepTheirResults) {
    testsupport::TempDir dir;
    Spread before;
    ASSERT_TRUE(before.ExcelImport(exceltest::fixture(QStringLiteral("outside/countifExamples.xls")))) << before.LastFileError().toStdString();
    int poi = 0;
    for (int i = 1; i <= before.SheetCount(); ++i)
        if (before.sheetAt(i).name == QLatin1String("POI Tests")) poi = i;
    ASSERT_GT(poi, 0);
    const QString path = dir.file(QStringLiteral("contase.xlsx"));
    ASSERT_TRUE(before.Excel2007Export(path)) << before.LastFileError().toStdString();
    Spread after;
    ASSERT_TRUE(after.Excel2007Open(path, {})) << after.LastFileError().toStdString();
    before.SetSheet(poi);
    before.Recalc();
    after.SetSheet(poi);
    after.Recalc();
    const Sheet &a = before.sheetAt(poi), &b = after.sheetAt(poi);
    int emptyTexts = 0;
    a.forEachCell([&](int col, int row) {
        if (col < 1 || row < 1) return;
        SCOPED_TRACE(exceltest::a1(col, row).toStdString());
        EXPECT_EQ(b.kind(col, row), a.kind(col, row));
        EXPECT_EQ(b.text(col, row), a.text(col, row));
        EXPECT_EQ(b.number(col, row), a.number(col, row));
        emptyTexts += a.kind(col, row) == ContentKind::Text && a.text(col, row).isEmpty() && !a.hasFormula(col, row);
    });
    EXPECT_GT(emptyTexts, 0);
    QString firstEmpty; // openpyxl reads the empty text as one too
    a.forEachCell([&](int col, int row) {
        if (firstEmpty.isEmpty() && col >= 1 && row >= 1 && a.kind(col, row) == ContentKind::Text && a.text(col, row).isEmpty() &&
            !a.hasFormula(col, row))
            firstEmpty = exceltest::a1(col, row);
    });
    const QJsonObject cell = exceltest::openpyxlDump(path)
                                 .value(QStringLiteral("sheets"))
                                 .toArray()[poi - 1]
                                 .toObject()
                                 .value(QStringLiteral("cells"))
                                 .toObject()
                                 .value(firstEmpty)
                                 .toObject();
    EXPECT_EQ(cell.value(QStringLiteral("type")).toString(), QStringLiteral("s")) << firstEmpty.toStdString();
    EXPECT_EQ(cell.value(QStringLiteral("value")).toString(QStringLiteral("<none>")), QString());
    for (const auto &[col, row, value] : {std::tuple{3, 16, 1.0}, std::tuple{3, 17, 1.0}, std::tuple{3, 19, 0.0}}) {
        EXPECT_EQ(b.number(col, row), value) << exceltest::a1(col, row).toStdString();
    }
}
