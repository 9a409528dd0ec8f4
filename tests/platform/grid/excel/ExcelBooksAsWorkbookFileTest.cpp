// Excel books kept in the grid's own file: every fixture book, read as the editor reads it, saved
// as a workbook file and opened again, comes back equal, cell for cell and with every sheet
// setting.
#include "grid/WorkbookFile.h"
#include "grid/excel/XlsFile.h"
#include "grid/excel/Xlsx.h"
#include "ExcelTestSupport.h"
#include "support/TestSupport.h"

#include <QDir>
#include <gtest/gtest.h>

#include <algorithm>
#include <map>

using namespace grid;
using exceltest::fixture;

namespace {

// What differs between a sheet as read and as loaded back, part by part ("widths", "C4", ...).
QStringList differences(const Sheet &a, const Sheet &b) {
    // The list gathers setting names first and then the addresses of unequal cells, so an empty
    // list means no difference was found.
    QStringList out;
    // Each setting group is judged by one comparison made by the caller, so a failure names the
    // group but not which member of it differs.
    auto part = [&](bool same, const char *what) {
        if (!same) out << QLatin1String(what);
    };
    part(a.name == b.name, "name");
    part(a.maxCols() == b.maxCols() && a.maxRows() == b.maxRows(), "size");
    part(a.look == b.look, "look");
    part(a.print == b.print, "print settings");
    part(a.activeCol == b.activeCol && a.activeRow == b.activeRow && a.selection == b.selection, "active cell or selection");
    part(a.rowPageBreaks == b.rowPageBreaks, "page breaks");
    part(a.defaultFormat() == b.defaultFormat() && a.colFormats() == b.colFormats() && a.rowFormats() == b.rowFormats(),
         "line formats");
    part(a.defaultColWidth() == b.defaultColWidth() && a.colWidths() == b.colWidths(), "widths");
    part(a.defaultRowHeight() == b.defaultRowHeight() && a.rowHeights() == b.rowHeights(), "heights");
    part(a.spans().size() == b.spans().size(), "spans");
    part(a.cellCount() == b.cellCount(), "cell count");
    a.forEachCell([&](int col, int row) {
        // The limit of 20 counts the setting names too, so three of those leave room for 17
        // addresses. Only cells visited in a are looked at; one that b has beyond them can show
        // here just through the cell count above.
        if (out.size() < 20 && !(a.cell(col, row) == b.cell(col, row))) out << exceltest::a1(col, row);
    });
    return out;
}

// Every Excel book of the fixtures, the outside ones among them, by its path under the fixtures.
QStringList fixtureBooks() {
    const QStringList kinds{QStringLiteral("*.xls"), QStringLiteral("*.xlsx")};
    QStringList books;
    // The names are relative to the fixtures folder, since readFixtureBook passes them to
    // fixture(), which puts the folder in front again.
    for (const QString &name : QDir(fixture(QString())).entryList(kinds, QDir::Files)) books << name;
    for (const QString &name : QDir(fixture(QStringLiteral("outside"))).entryList(kinds, QDir::Files))
        books << QStringLiteral("outside/") + name;
    return books;
}

// The fixture book read as the editor reads it, with its password where it has one.
excel::ExcelResult readFixtureBook(const QString &name, Workbook &out) {
    // The keys are bare file names, so the lookup works the same for a book under outside/. A new
    // fixture with a password needs its entry here, or it is opened with an empty one.
    static const std::map<QString, QString> passwords = {
        {QStringLiteral("agile-sha512-Password1234_.xlsx"), QStringLiteral("Password1234_")},
        {QStringLiteral("standard-encryption-tika.xlsx"), QStringLiteral("tika")},
        {QStringLiteral("rc4-cryptoapi-Password1234_.xls"), QStringLiteral("Password1234_")},
        {QStringLiteral("xor-123456789012345.xls"), QStringLiteral("123456789012345")},
        {QStringLiteral("password-password.xls"), QStringLiteral("password")},
    };
    const auto pw = passwords.find(QFileInfo(name).fileName());
    const QString password = pw == passwords.end() ? QString() : pw->second;
    const QString path = fixture(name);
    // The reader is chosen by the ending alone, and the match is case-sensitive. A name that does
    // not end in ".xlsx" goes to the XLS reader.
    return name.endsWith(QLatin1String(".xlsx")) ? excel::readXlsx(path, password, out) : excel::readXls(path, password, out);
}

} // namespace

TEST(ExcelBooksAsWorkbookFile, EveryFixtureBookSavedAndOpenedAgainIsTheSame) {
    const QStringList books = fixtureBooks();
    // QDir lists nothing for a folder that is missing, and the loop below would then pass without
    // reading a book. The floor of 40 makes that a failure.
    ASSERT_GE(books.size(), 40);
    testsupport::TempDir dir;
    for (const QString &name : books) {
        SCOPED_TRACE(name.toStdString());
        Workbook read;
        const excel::ExcelResult r = readFixtureBook(name, read);
        EXPECT_TRUE(r.ok) << r.error.toStdString();
        // The failure is already recorded by the EXPECT above; going on to the next book lets one
        // run report every book that fails.
        if (!r.ok) continue;
        // The name keeps all but the last ending, so two fixtures that differ only in .xls and
        // .xlsx share this path. That works because each book is loaded back before the next one
        // is saved.
        const QString saved = dir.file(QFileInfo(name).completeBaseName() + QStringLiteral(".QS8"));
        const FileResult s = saveWorkbook(read, saved);
        EXPECT_TRUE(s.ok) << s.error.toStdString();
        Workbook loaded;
        const FileResult l = loadWorkbook(saved, loaded);
        EXPECT_TRUE(l.ok) << l.error.toStdString();
        if (!s.ok || !l.ok) continue;
        EXPECT_EQ(loaded.activeSheet, read.activeSheet);
        EXPECT_EQ(loaded.sheets.size(), read.sheets.size());
        // The smaller count bounds the loop, so a lost or added sheet is reported by the size
        // check above and does not make this index past the end of either list.
        for (std::size_t i = 0; i < std::min(read.sheets.size(), loaded.sheets.size()); ++i)
            EXPECT_EQ(differences(read.sheets[i], loaded.sheets[i]).join(QStringLiteral(", ")).toStdString(), "")
                << read.sheets[i].name.toStdString();
        // The whole books are compared as well, which catches a difference that differences() has
        // no name for.
        EXPECT_TRUE(loaded == read);
    }
}

// The same books saved as XLSX and as XLS, the two Excel kinds the editor writes, and read back:
// each opens with its sheets and every cell's value.
TEST(ExcelBooksAsWorkbookFile, EveryFixtureBookSavedAsExcelOpensAgainWithItsValues) {
    const QStringList books = fixtureBooks();
    testsupport::TempDir dir;
    for (const QString &name : books) {
        SCOPED_TRACE(name.toStdString());
        Workbook read;
        const excel::ExcelResult r = readFixtureBook(name, read);
        // Unlike in the test above, a book that cannot be read ends this test at once, since there
        // would be nothing to write.
        ASSERT_TRUE(r.ok) << r.error.toStdString();
        for (const bool xlsx : {true, false}) {
            SCOPED_TRACE(xlsx ? "XLSX" : "XLS");
            // The ending follows the kind being written, so the XLSX and the XLS copy of one book
            // stand side by side in the folder.
            const QString saved = dir.file(QFileInfo(name).completeBaseName() + (xlsx ? QStringLiteral(".xlsx") : QStringLiteral(".xls")));
            const excel::ExcelResult w = xlsx ? excel::writeXlsx(read, saved) : excel::writeXls(read, saved);
            EXPECT_TRUE(w.ok) << w.error.toStdString();
            Workbook back;
            // The copies are read with an empty password even when the fixture had one, because
            // the writers are given none.
            const excel::ExcelResult b = xlsx ? excel::readXlsx(saved, QString(), back) : excel::readXls(saved, QString(), back);
            EXPECT_TRUE(b.ok) << b.error.toStdString();
            if (!w.ok || !b.ok) continue;
            // This must stop the test on a mismatch: the loop below indexes both sheet lists with
            // the count of the book as read.
            ASSERT_EQ(back.sheets.size(), read.sheets.size());
            for (std::size_t i = 0; i < read.sheets.size(); ++i) {
                const Sheet &a = read.sheets[i], &c = back.sheets[i];
                // A name of 40 characters, for instance, is expected back as its first 31.
                EXPECT_EQ(c.name, a.name.left(31)) << "an Excel sheet's name has 31 characters at most";
                int differ = 0;
                a.forEachCell([&](int col, int row) {
                    // Cells count from 1, so index 0 is passed over. After five differences the
                    // return only ends the call for this cell; the walk goes on but reports
                    // nothing more, which keeps a broken sheet from flooding the log.
                    if (col < 1 || row < 1 || differ >= 5) return;
                    // Kinds are compared first, so a number that came back as its text counts as
                    // different. Numbers must be exactly equal, and the other kinds are compared
                    // by text. Formulas and formats are not looked at here.
                    const bool same = a.kind(col, row) == c.kind(col, row) &&
                                      (a.kind(col, row) == ContentKind::Number ? a.number(col, row) == c.number(col, row)
                                                                                : a.text(col, row) == c.text(col, row));
                    if (!same) {
                        ++differ;
                        ADD_FAILURE() << a.name.toStdString() << "!" << exceltest::a1(col, row).toStdString() << ": "
                                      << a.text(col, row).toStdString() << " / " << c.text(col, row).toStdString();
                    }
                });
            }
        }
    }
}
