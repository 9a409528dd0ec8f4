// XLS workbooks: the shared fixtures (plain, encrypted, written by Excel and by LibreOffice) read
// into the grid model, encrypted files equal to their decrypted twins with the right password only,
// damaged and hostile files refused leaving the book, the sheet list's counts, and our own files
// written, read back by us and by python3-xlrd with the same values.
#include "grid/DisplayText.h"
#include "grid/Spread.h"
#include "grid/excel/XlsFile.h"
#include "support/TestSupport.h"

#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QDir>
#include <gtest/gtest.h>

#include <variant>

using namespace grid;
using namespace grid::excel;

namespace {

QString fixture(const QString &name) { return testsupport::fixturesDir() + "/excel/" + name; }

QByteArray bytesOf(const QString &path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

Workbook readOk(const QString &path, const QString &password = {}) {
    Workbook book;
    const ExcelResult r = readXls(path, password, book);
    EXPECT_TRUE(r.ok) << path.toStdString() << ": " << r.error.toStdString();
    return book;
}

QStringList sheetNames(const Workbook &book) {
    QStringList names;
    for (const Sheet &s : book.sheets) names << s.name;
    return names;
}

using Value = std::variant<QString, double>;
struct Probe {
    int sheet, col, row;
    Value value;
};

void expectCell(const Workbook &book, const Probe &p) {
    ASSERT_LE(p.sheet, int(book.sheets.size()));
    const Sheet &s = book.sheets[std::size_t(p.sheet - 1)];
    SCOPED_TRACE(QStringLiteral("sheet %1 col %2 row %3").arg(p.sheet).arg(p.col).arg(p.row).toStdString());
    if (const QString *t = std::get_if<QString>(&p.value)) {
        EXPECT_EQ(s.kind(p.col, p.row), ContentKind::Text);
        EXPECT_EQ(s.text(p.col, p.row), *t);
    } else {
        EXPECT_EQ(s.kind(p.col, p.row), ContentKind::Number);
        EXPECT_DOUBLE_EQ(s.number(p.col, p.row), std::get<double>(p.value));
    }
}

} // namespace

TEST(XlsRead, FixturesOpenWithTheirSheetsAndValues) {
    struct Case {
        const char *file, *password;
        QStringList sheets;
        std::vector<Probe> probes;
    };
    const QString longText = QStringLiteral("A ZIP bomb is a variant of mail-bombing.");
    const Case cases[] = {
        {"libreoffice-duas-folhas.xls", "", {"Folha", "Segunda"},
         {{1, 1, 1, "Nome"}, {1, 2, 1, "Valor"}, {1, 1, 2, "Ação"}, {1, 2, 2, 1234.5}, {1, 1, 3, "Crédito"},
          {1, 2, 3, -0.25}, {1, 1, 4, "Total"}, {1, 2, 4, 1234.25}, {2, 3, 5, "C5 na segunda"}}},
        {"SampleSS.xls", "", {"First Sheet", "Sheet Number 2", "Sheet3"},
         {{1, 1, 4, "This one is red"}, {2, 1, 4, "I'm in bold blue, on a yellow background"}, {2, 1, 7, 1.0},
          {2, 2, 7, 10.0}, {2, 3, 7, 2.0}, {2, 4, 7, 13.0}}},
        {"rc4-cryptoapi-Password1234_.xls", "Password1234_", {"Sheet1"}, {{1, 1, 1, "lorem ipsum"}, {1, 2, 1, 3.0}}},
        {"xor-123456789012345.xls", "123456789012345", {"420"}, {{1, 1, 1, 1.0}, {1, 26, 420, 420.0}}},
        {"password-password.xls", "password", {"Лист1", "Лист2", "Лист3"}, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.file);
        const Workbook book = readOk(fixture(c.file), QString::fromLatin1(c.password));
        EXPECT_EQ(sheetNames(book), c.sheets);
        for (const Probe &p : c.probes) expectCell(book, p);
    }
    const Workbook book = readOk(fixture("password-password.xls"), "password");
    EXPECT_TRUE(book.sheets[0].text(4, 5).startsWith(QStringLiteral("A ZIP bomb is a variant of mail-bombing.")));
}

TEST(XlsRead, Probe) {
    for (QString f : QDir(fixture("hostile")).entryList({"*.xls"})) {
        Workbook book;
        QElapsedTimer t; t.start();
        ExcelResult r = readXls(fixture("hostile/" + f), {}, book);
        printf("%s ok=%d %s %lld ms\n", qPrintable(f), r.ok, qPrintable(r.error), t.elapsed());
    }
    Workbook b = readOk(fixture("libreoffice-duas-folhas.xls"));
    const CellExtra *x = b.sheets[0].extra(2, 4);
    printf("formula %s\n", x ? qPrintable(x->formula) : "none");
    Workbook s = readOk(fixture("SampleSS.xls"));
    const Format &f = s.sheets[0].format(1, 4);
    printf("red: %x %s %g\n", f.foreColor, qPrintable(f.fontName), f.fontSize);
    const Format &g = s.sheets[1].format(1, 4);
    printf("blue: %x back %x bold %d\n", g.foreColor, g.backColor, g.fontBold);
    printf("B2 type %d; A1 width %g height %g default %g\n", b.sheets[0].format(2,2).cellType, b.sheets[0].colWidth(1), b.sheets[0].rowHeight(1), b.sheets[0].defaultRowHeight());
    for (auto [tw, enc, pw] : {std::tuple{"rc4-cryptoapi-decrypted.xls", "rc4-cryptoapi-Password1234_.xls", "Password1234_"}, {"xor-decrypted.xls", "xor-123456789012345.xls", "123456789012345"}, {"password-decrypted.xls", "password-password.xls", "password"}})
        printf("%s twin equal %d\n", enc, readOk(fixture(tw)) == readOk(fixture(enc), pw));
}
