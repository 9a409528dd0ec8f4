// The workbook file: everything the model holds comes back equal; a failed save keeps the old
// file; a missing, foreign or damaged file is refused and the workbook in memory stays.
#include "grid/Spread.h"
#include "grid/WorkbookFile.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <csignal>
#include <sys/resource.h>
#include <functional>
#include <gtest/gtest.h>
#include <sqlite3.h>

using namespace grid;

namespace {

// Takes the grid as an argument because these tests work with two or three grids at a time.
void at(Spread &s, int col, int row) {
    s.SetCol(col);
    s.SetRow(row);
}

// A workbook that uses every part of the model.
void fill(Spread &s) {
    s.SetMaxCols(20);
    s.SetMaxRows(30);
    s.SetSheetName(QStringLiteral("Estrutura"));
    at(s, 1, 1);
    s.SetText(QStringLiteral("texto com acentuação çãé"));
    at(s, 2, 1);
    s.SetValue(3.25);
    at(s, 3, 1);
    // One cell gets a type, a number and a formula. The tests that load the file read this cell
    // again to see that the formula comes back, with its type or without.
    s.SetCellType(CellTypeCurrency);
    s.SetValue(10);
    s.SetFormula(QStringLiteral("SUM(B1:B2)"));
    at(s, 4, 1);
    s.SetText(QStringLiteral("漢字 outside Latin-1"));
    s.sheetForEdit(1).setError(6, 1, u"#DIV/0!"); // an error value and an empty text, as books hold them
    s.sheetForEdit(1).setEmptyText(7, 1);
    at(s, 1, -1000);
    s.SetText(QStringLiteral("Descrição"));
    // The second header row gets text here, before the number of header rows is raised to 2
    // further down.
    at(s, 2, -999);
    s.SetText(QStringLiteral("second"));
    at(s, -1000, 2);
    s.SetText(QStringLiteral("row title"));
    at(s, 5, 5);
    s.SetCellNote(QStringLiteral("line 1\r\nline 2"));
    s.SetCellTag(QStringLiteral("line 1\r\n"));
    s.SetLock(true);
    s.SetBorder(5, 5, 5, 5, BorderAll, 0x000000FF, 11);
    // The spans cover both areas: one lies among the data cells and one in the column-header row.
    s.AddCellSpan(1, 10, 3, 2);
    s.AddCellSpan(1, -1000, 4, 1);
    // A width of 0 hides the column. It has to be stored as a size in its own right, since a
    // column with no stored size would come back at the default width.
    s.SetColWidth(2, 0);
    s.SetColWidth(-1000, 5);
    s.SetRowHeight(3, 0);
    s.SetRowHeight(-1, 11.76);
    s.SetRowPageBreak(12, true);
    s.SetRowsFrozen(2);
    s.SetColsFrozen(1);
    s.SetGridColor(0x00808080);
    s.SetOddEvenRowColor(0x00FFFFFF, 0, 0x00EEEEEE, kColorDefault);
    s.SetBackColorStyle(2);
    s.SetScrollBars(1);
    s.SetScrollBarsOnlyWhenNeeded(true);
    s.SetUserResize(0);
    s.SetUserMoveCols(true);
    s.SetDisplayRowHeaders(false);
    s.SetColHeaderRows(2);
    s.SetTextTipAppearance(QStringLiteral("Courier"), 10, true, false, 0x00C0FFFF, 0);
    s.SetActiveCell(3, 4);
    s.SetSelection(2, 2, 4, 6);
    // -1 as the column stands for all columns, so this second selection takes in the whole of rows
    // 8 and 9.
    s.AddSelection(-1, 8, -1, 9);
    at(s, 1, 1);
    s.SetCol2(3);
    s.SetRow2(4);
    s.SetPrintType(1);
    s.SetPrintOrientation(2);
    s.SetPrintMarginTop(566.9256 * 3);
    s.SetPrintScalingMethod(3);
    s.SetPrintZoomFactor(0.5);
    s.SetPrintBestFitPagesWide(2);
    s.SetPrintBestFitPagesTall(3);
    s.SetPrintPageOrder(2);
    s.SetPrintFirstPageNumber(7);
    s.SetPrintCenterOnPageH(true);
    s.SetPrintGrid(false);
    s.SetPrintHeader(QStringLiteral("/c/fb1/fz\"12\"Planilha 1 QS8/n"));
    s.SetPrintFooter(QStringLiteral("/n/c/fb1/fz\"12\"Página Número: /p"));
    s.SetPrintJobName(QStringLiteral("Qo-S8 15-12-2026 23h10m00s"));
    // Adds one sheet at position 2. The calls after SetSheet(2) give it a name, print settings and
    // text different from those of the first sheet, so a file that mixed up the two would not
    // compare equal.
    s.InsertSheets(2, 1);
    s.SetSheet(2);
    s.SetSheetName(QStringLiteral("Relatório"));
    s.SetPrintType(3);
    s.SetPrintPageStart(2);
    s.SetPrintPageEnd(4);
    at(s, 1, 1);
    s.SetText(QStringLiteral("second sheet"));
    // The shown sheet ends as 2 and the addressed sheet as 1. Keeping them different reveals a
    // save that stores one in place of the other.
    s.SetActiveSheet(2);
    s.SetSheet(1);
}

// Each test gets a directory of its own, so file names may repeat between tests, and a test may
// count the files left in it.
struct FileTest : ::testing::Test {
    testsupport::TempDir dir;
};

TEST_F(FileTest, SaveThenLoadGivesAnEqualWorkbook) {
    Spread a;
    fill(a);
    const QString path = dir.file(QStringLiteral("book.QS8"));
    // The second argument asks for the data alone; false saves the formatting as well.
    ASSERT_TRUE(a.SaveToFile(path, false)) << a.LastFileError().toStdString();
    Spread b;
    ASSERT_TRUE(b.LoadFromFile(path)) << b.LastFileError().toStdString();
    EXPECT_TRUE(a.workbook() == b.workbook());
    // The comparison above is only as good as the model's equality operator, so a few values are
    // also read back one by one.
    EXPECT_EQ(b.SheetCount(), 2);
    EXPECT_EQ(b.ActiveSheet(), 2);
    // The loaded workbook shows sheet 2, so the sheet to read from is chosen explicitly before the
    // cursor is placed.
    b.SetSheet(1);
    at(b, 3, 1);
    EXPECT_EQ(b.Formula(), QStringLiteral("SUM(B1:B2)"));
    EXPECT_EQ(b.CellType(), CellTypeCurrency);
    EXPECT_EQ(b.sheetAt(1).kind(6, 1), ContentKind::Error);
    EXPECT_EQ(b.sheetAt(1).text(6, 1), QStringLiteral("#DIV/0!"));
    // An empty text is still text: it must not come back as a cell without content.
    EXPECT_EQ(b.sheetAt(1).kind(7, 1), ContentKind::Text);

    // DO8 is the same format
    const QString other = dir.file(QStringLiteral("book.DO8"));
    // It is the loaded copy that is saved again, so the last comparison with the first workbook
    // covers two rounds of saving and loading.
    ASSERT_TRUE(b.SaveToFile(other, false));
    Spread c;
    ASSERT_TRUE(c.LoadFromFile(other));
    EXPECT_TRUE(c.workbook() == a.workbook());
}

// Each type's settings, written as the dialogs write them, survive a save and a load.
TEST_F(FileTest, EveryCellTypesSettingsSurvive) {
    // Each case formats cell 2,2 of a small grid with settings that belong to one cell type, so a
    // lost setting is reported under the name of its type.
    struct Case {
        const char *type;
        std::function<void(Spread &)> write;
    } cases[] = {
        {"date", [](Spread &s) {
             s.SetCellType(CellTypeDate); s.SetTypeDateFormat(3); s.SetTypeDateMin(QStringLiteral("19500101"));
             s.SetTypeDateMax(QStringLiteral("20991231")); s.SetTypeSpin(true); s.SetTypeDateCentury(false);
             s.SetTypeDateSeparator(45); s.SetTypeEllipses(true); s.SetText(QStringLiteral("15/03/2018"));
         }},
        {"edit", [](Spread &s) {
             s.SetCellType(CellTypeEdit); s.SetTypeEditCharSet(2); s.SetTypeTextOrient(3);
             s.SetTypeEditMultiLine(true); s.SetTypeEditPassword(true); s.SetTypeEditCharCase(2);
             s.SetTypeMaxEditLen(32767);
         }},
        {"static text", [](Spread &s) {
             s.SetCellType(CellTypeStaticText); s.SetTypeTextWordWrap(true); s.SetTypeVAlign(1);
         }},
        {"button", [](Spread &s) {
             s.SetCellType(CellTypeButton); s.SetTypeButtonAlign(3); s.SetTypeButtonText(QStringLiteral("012 Índice"));
             s.SetTypeButtonTextColor(kColorButtonText); s.SetTypeButtonType(1);
             // The button holds two pictures, raised and pressed, with different bytes. Had the
             // file swapped them or kept one for both, the comparison would fail.
             s.SetTypeButtonPicture(Picture{QByteArray("BM raised", 9), 1});
             s.SetTypeButtonPictureDown(Picture{QByteArray("BM down", 7), 1});
             s.SetFontName(QStringLiteral("Times")); s.SetFontSize(12); s.SetFontStrikethru(true);
         }},
        {"combo box", [](Spread &s) {
             // -1 makes the strings that follow add to the list instead of replacing an item.
             s.SetCellType(CellTypeComboBox); s.SetTypeComboBoxCurSel(-1);
             s.SetTypeComboBoxString(QStringLiteral("um")); s.SetTypeComboBoxString(QStringLiteral("dois"));
         }},
        {"picture", [](Spread &s) {
             // The length must be given because the bytes contain a zero: without it the array
             // would end after 4 bytes, and the test would no longer show that a picture is stored
             // whole past a zero byte.
             s.SetCellType(CellTypePicture); s.SetTypePictPicture(Picture{QByteArray("\x89PNG\0data", 9), 4});
         }},
        {"check box", [](Spread &s) {
             s.SetCellType(CellTypeCheckBox); s.SetTypeCheckType(0); s.SetTypeCheckCenter(true);
             s.SetTypeCheckText(QStringLiteral("ativo")); s.SetTypeCheckTextAlign(1); s.SetText(QStringLiteral("1"));
         }},
        {"currency", [](Spread &s) {
             s.SetCellType(CellTypeCurrency); s.SetTypeCurrencyNegStyle(16); s.SetTypeCurrencyPosStyle(4);
             s.SetTypeCurrencyMin(-9999999999.99); s.SetTypeCurrencyMax(9999999999.99);
             s.SetTypeCurrencyDecPlaces(6); s.SetTypeCurrencyDecimal(QString()); s.SetTypeCurrencySeparator(QStringLiteral(" "));
             s.SetTypeSpinInc(-99.99); s.SetTypeNegRed(true); s.SetTypeCurrencyLeadingZero(1);
             s.SetTypeCurrencyShowSymbol(false); s.SetTypeCurrencySymbol(QStringLiteral("US$")); s.SetTypeCurrencyShowSep(true);
         }},
        {"number", [](Spread &s) {
             s.SetCellType(CellTypeNumber); s.SetTypeNumberNegStyle(5); s.SetTypeNumberMin(-5); s.SetTypeNumberMax(5);
             s.SetTypeNumberDecPlaces(0); s.SetTypeNumberDecimal(QStringLiteral(".")); s.SetTypeNumberSeparator(QStringLiteral(","));
             s.SetTypeNumberLeadingZero(1); s.SetTypeNumberShowSep(true); s.SetTypeCurrencyShowSymbol(false);
             s.SetTypeCurrencySymbol(QString()); s.SetValue(-1.5);
         }},
        {"header picture", [](Spread &s) {
             // Only the row changes, so the cursor moves from 2,2 to column 2 of the header row.
             // This shows that header cells keep type settings as data cells do.
             s.SetRow(-1000);
             s.SetCellType(CellTypePicture); s.SetTypePictPicture(Picture{QByteArray("GIF89a", 6), 2});
             s.SetTypeHAlign(2); s.SetForeColor(0);
         }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.type);
        Spread a;
        a.SetMaxCols(3);
        a.SetMaxRows(3);
        at(a, 2, 2);
        c.write(a);
        // A copy, made before the save, so the comparison would also fail if saving changed the
        // workbook in memory and then wrote the changed state.
        const Workbook written = a.workbook();
        // The name is the same for all cases, so every save after the first also has to replace an
        // existing workbook file.
        const QString path = dir.file(QStringLiteral("type.QS8"));
        ASSERT_TRUE(a.SaveToFile(path, false));
        Spread b;
        ASSERT_TRUE(b.LoadFromFile(path));
        EXPECT_TRUE(b.workbook() == written);
    }
}

// Content means text, values and formulas. The currency cell keeps its formula but falls back to
// the edit type, and column 2, hidden with width 0 in the source, returns to the default width of
// 8.
TEST_F(FileTest, DataOnlySaveKeepsContentWithoutFormatting) {
    Spread a;
    fill(a);
    const QString path = dir.file(QStringLiteral("data.QS8"));
    ASSERT_TRUE(a.SaveToFile(path, true));
    Spread b;
    ASSERT_TRUE(b.LoadFromFile(path));
    at(b, 1, 1);
    EXPECT_EQ(b.Text(), QStringLiteral("texto com acentuação çãé"));
    at(b, 3, 1);
    EXPECT_EQ(b.Formula(), QStringLiteral("SUM(B1:B2)"));
    EXPECT_EQ(b.CellType(), CellTypeEdit);
    EXPECT_EQ(b.ColWidth(2), 8);
}

// A load that fails leaves the workbook as it was, and says why.
TEST_F(FileTest, BadFilesAreRefusedAndTheWorkbookStays) {
    // One good file is the source of the damaged ones made with SQL. It comes from the full
    // workbook so that the tables those statements change have rows in them.
    const QString good = dir.file(QStringLiteral("good.QS8"));
    {
        Spread w;
        fill(w);
        ASSERT_TRUE(w.SaveToFile(good, false));
    }
    // Returning destroys the QFile, which flushes and closes it, so the bytes are on disk before
    // the path is used for a load.
    auto writeBytes = [&](const QString &name, const QByteArray &bytes) {
        QFile f(dir.file(name));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return f.fileName();
    };
    // Works on a fresh copy, so each file has one defect only. Every name must be used once,
    // because QFile::copy does not overwrite an existing file.
    auto sqlOn = [&](const QString &name, const char *sql) {
        const QString path = dir.file(name);
        QFile::copy(good, path);
        sqlite3 *db = nullptr;
        sqlite3_open(path.toUtf8().constData(), &db);
        // This shows that the statement ran, not that it changed anything: an UPDATE that matches
        // no row also returns SQLITE_OK. The rows it is aimed at have to come from fill().
        EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sql;
        sqlite3_close(db);
        return path;
    };
    QByteArray truncated;
    {
        QFile f(good);
        f.open(QIODevice::ReadOnly);
        truncated = f.readAll();
        truncated.truncate(truncated.size() / 2);
        // Bytes 200 to 299 are overwritten and the length stays the same. The first 100 bytes,
        // SQLite's file header, are untouched, so the file still looks like a database and must be
        // reported as damaged, not as something foreign.
        truncated.replace(200, 100, QByteArray(100, '\xff'));
    }
    // A sound SQLite database with a table of its own. Being readable is not enough: the loader
    // has to tell that it is no workbook and give the same answer as for a text file.
    sqlite3 *foreignDb = nullptr;
    const QString foreign = dir.file(QStringLiteral("foreign.QS8"));
    sqlite3_open(foreign.toUtf8().constData(), &foreignDb);
    sqlite3_exec(foreignDb, "CREATE TABLE t(x); INSERT INTO t VALUES(1);", nullptr, nullptr, nullptr);
    sqlite3_close(foreignDb);

    // A folder with a workbook's extension, to show that the name alone does not get a path
    // accepted.
    QDir().mkdir(dir.file(QStringLiteral("pasta.QS8")));

    // Each failure says why in the program's words; no text of the storage engine shows through.
    struct Case {
        // Three things make a case: the label for the report, the path to load, and the words that
        // must appear in the error, in UTF-8.
        const char *what;
        QString path;
        const char *reason;
    } cases[] = {
        {"missing file", dir.file(QStringLiteral("none.QS8")), "Arquivo não encontrado"},
        {"a folder", dir.file(QStringLiteral("pasta.QS8")), "é uma pasta, não um arquivo de planilha"},
        {"text file", writeBytes(QStringLiteral("text.QS8"), "not a workbook\r\n"), "Não é um arquivo de planilha"},
        {"empty file", writeBytes(QStringLiteral("empty.QS8"), QByteArray()), "Não é um arquivo de planilha"},
        {"another program's SQLite file", foreign, "Não é um arquivo de planilha"},
        {"truncated and overwritten", writeBytes(QStringLiteral("cut.QS8"), truncated), "Arquivo danificado"},
        {"newer schema", sqlOn(QStringLiteral("newer.QS8"), "PRAGMA user_version = 99"), "Versão de arquivo desconhecida"},
        {"cell far outside its sheet", sqlOn(QStringLiteral("far.QS8"), "UPDATE cells SET col = 2000000000 WHERE rowid = 1"),
         "Arquivo danificado"},
        {"error value that is no error", sqlOn(QStringLiteral("error.QS8"), "UPDATE cells SET value = x'2341' WHERE rowid = 1"),
         "Arquivo danificado"},
        {"style that does not exist", sqlOn(QStringLiteral("style.QS8"), "UPDATE cells SET style = 999 WHERE rowid = 1"),
         "Arquivo danificado"},
        {"damaged style record", sqlOn(QStringLiteral("blob.QS8"), "UPDATE styles SET data = x'0102'"), "Arquivo danificado"},
        {"negative row height", sqlOn(QStringLiteral("size.QS8"), "UPDATE lines SET size = -4 WHERE axis = 'rh'"),
         "Arquivo danificado"},
        {"three column-header rows",
         sqlOn(QStringLiteral("hdr.QS8"), "UPDATE settings SET value = 3 WHERE key = 'look.colHeaderRows'"), "Arquivo danificado"},
        {"no sheets", sqlOn(QStringLiteral("nosheet.QS8"), "DELETE FROM sheets"), "Arquivo danificado"},
        {"missing table", sqlOn(QStringLiteral("notable.QS8"), "DROP TABLE spans"), "Arquivo danificado"},
        {"cell data cut short", sqlOn(QStringLiteral("extra.QS8"), "UPDATE extras SET data = substr(data, 1, 6)"), "Arquivo danificado"},
        {"cell data claiming more than it holds",
         sqlOn(QStringLiteral("extralen.QS8"), "UPDATE extras SET data = x'7FFFFFF0' || data"), "Arquivo danificado"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        Spread s;
        // The grid in memory differs from the good file in size and content, so even a load that
        // stopped halfway would show in the comparison at the end.
        s.SetMaxCols(4);
        s.SetMaxRows(4);
        at(s, 2, 2);
        s.SetText(QStringLiteral("kept"));
        // Copied before the load; a reference would follow whatever changes the load made.
        const Workbook before = s.workbook();
        EXPECT_FALSE(s.LoadFromFile(c.path));
        const QString why = s.LastFileError();
        EXPECT_TRUE(why.startsWith(QString::fromUtf8(c.reason)) || why.contains(QString::fromUtf8(c.reason))) << why.toStdString();
        // Words typical of SQLite's own English messages, looked for without regard to case.
        for (const char *english : {"database", "malformed", "no such", "is not a"})
            EXPECT_FALSE(why.contains(QLatin1String(english), Qt::CaseInsensitive)) << why.toStdString();
        EXPECT_TRUE(s.workbook() == before);
    }
}

TEST_F(FileTest, FailedSaveLeavesTheOldFile) {
    const QString path = dir.file(QStringLiteral("old.QS8"));
    Spread a;
    at(a, 1, 1);
    a.SetText(QStringLiteral("old"));
    ASSERT_TRUE(a.SaveToFile(path, false));
    QFile f(path);
    f.open(QIODevice::ReadOnly);
    // The whole file is kept as bytes, so the check at the end needs no loader and would notice a
    // change in a single byte.
    const QByteArray before = f.readAll();
    f.close();

    Spread b;
    b.SetMaxRows(5000);
    // Each text has at least 23 characters, so 5000 rows make over 115,000 bytes. That is far
    // beyond the 16,384 allowed below, and the save is sure to hit the limit.
    for (int r = 1; r <= 5000; ++r) b.setCellText(1, 1, r, QStringLiteral("a longer text for row %1").arg(r));
    // Here the folder does not exist, so the save fails before there is anything to write into; it
    // must still give a reason.
    EXPECT_FALSE(b.SaveToFile(dir.file(QStringLiteral("no/such/folder/x.QS8")), false));
    EXPECT_FALSE(b.LastFileError().isEmpty());
    {
        // The disk "fills up" halfway through the write: writes past 16 KiB fail.
        struct rlimit old {};
        getrlimit(RLIMIT_FSIZE, &old);
        struct rlimit small = old;
        // Only the soft limit is lowered. The hard limit stays as it was, so the process may raise
        // the soft one again afterwards.
        small.rlim_cur = 16 * 1024;
        // Going over the file size limit sends SIGXFSZ, which by default ends the process. With
        // the signal ignored the write call fails with an error instead, which is what the save
        // has to handle.
        auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        setrlimit(RLIMIT_FSIZE, &small);
        // The result is kept and checked only after the limit and the handler are restored. The
        // limit holds for the whole process, so a failure report written to a log file could run
        // into it as well.
        const bool saved = b.SaveToFile(path, false);
        setrlimit(RLIMIT_FSIZE, &old);
        std::signal(SIGXFSZ, oldHandler);
        EXPECT_FALSE(saved);
        EXPECT_FALSE(b.LastFileError().isEmpty());
    }
    QDir().mkdir(dir.file(QStringLiteral("folder.QS8")));
    EXPECT_FALSE(b.SaveToFile(dir.file(QStringLiteral("folder.QS8")), false)) << "a folder is not replaced";
    // The file is opened again by its path, so this reads whatever now stands under that name,
    // also if a save had put a new file in its place.
    f.open(QIODevice::ReadOnly);
    EXPECT_EQ(f.readAll(), before);
    // Only old.QS8 may be counted. The folder made above is no file, and hidden files are included
    // so that a leftover with a leading dot is found too.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 1) << "no temporary file left behind";
}

// Sizes and formats of lines past the sheet's last column or row are settings of nothing: a
// sheet given them (as a book's reader gives the widths of columns it never filled) keeps none,
// so its file opens again; a file that holds them opens as the sheet without them.
TEST_F(FileTest, LinesPastTheSheetAreSettingsOfNothing) {
    Workbook book;
    Sheet &s = book.sheets[0];
    s.setMaxCols(3);
    s.setMaxRows(4);
    s.setText(2, 2, QStringLiteral("B2"));
    // The format is stored once and named by its id; the column and row formats below all refer to
    // that one id.
    const styles::Id bold = styles::intern([] {
        Format f;
        f.fontBold = true;
        return f;
    }());
    // The sheet has 3 columns and 4 rows. Of the widths, 0 (the row header) and 2 stay while 4 and
    // 256 go; of the heights, both header rows and 3 stay while 5 goes.
    s.setSizes(8, 12.75, {{0, 6}, {2, 11}, {4, 20}, {256, 20}}, {{0, 15}, {kHeader2, 15}, {3, 30}, {5, 40}});
    // Column 3 and row 4 are the last lines of the sheet and so still valid. Column 9 and row
    // 65536 lie past it and must not be kept.
    s.setLineFormats(styles::defaultCell(), {{3, bold}, {9, bold}}, {{4, bold}, {65536, bold}});
    EXPECT_EQ(s.colWidths(), (std::map<int, double>{{0, 6}, {2, 11}}));
    EXPECT_EQ(s.rowHeights(), (std::map<int, double>{{kHeader2, 15}, {0, 15}, {3, 30}}));
    EXPECT_EQ(s.colFormats().count(9), 0u);
    EXPECT_EQ(s.rowFormats().count(65536), 0u);
    const QString path = dir.file(QStringLiteral("lines.QS8"));
    ASSERT_TRUE(saveWorkbook(book, path).ok);
    Workbook loaded;
    const FileResult r = loadWorkbook(path, loaded);
    ASSERT_TRUE(r.ok) << r.error.toStdString();
    // The formats kept for column 3 and row 4 are covered here, by comparing the whole workbook.
    EXPECT_TRUE(loaded == book);

    // The extra lines are added with SQL because the sheet drops them itself, so saving a workbook
    // could not produce such a file.
    auto withLines = [&](const char *name, const char *sql) {
        const QString copy = dir.file(QString::fromLatin1(name));
        QFile::copy(path, copy);
        sqlite3 *db = nullptr;
        sqlite3_open(copy.toUtf8().constData(), &db);
        EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sql;
        sqlite3_close(db);
        return copy;
    };
    // One line past the end for each kind: column width, row height, column format and row format.
    // Row 5000000000 is also larger than a 32-bit integer can hold, and the reader has to drop it
    // like the others.
    const QString old = withLines("old.QS8", "INSERT INTO lines VALUES(1, 'cw', 9, NULL, 30), (1, 'rh', 99, NULL, 30), "
                                             "(1, 'cf', 4, 0, NULL), (1, 'rf', 5000000000, 0, NULL)");
    Workbook reopened;
    const FileResult o = loadWorkbook(old, reopened);
    ASSERT_TRUE(o.ok) << o.error.toStdString();
    // Equal to the workbook without the extra lines: they are left out on loading, and nothing
    // else in the sheet changes.
    EXPECT_TRUE(reopened == book);
    // a line before the first is no line at all
    Workbook refused;
    const FileResult bad = loadWorkbook(withLines("bad.QS8", "INSERT INTO lines VALUES(1, 'cw', -5, NULL, 30)"), refused);
    // The two ends are treated differently: a line past the last one is dropped and the file
    // opens, while column -5 makes the whole file count as damaged.
    EXPECT_FALSE(bad.ok);
    EXPECT_TRUE(bad.error.startsWith(QStringLiteral("Arquivo danificado"))) << bad.error.toStdString();
}

} // namespace
