// Delimited text added to a sheet at a cell: line ends, separators, encodings, growth, and the
// grid's limits refusing a file before anything is written.
#include "grid/Spread.h"
#include "grid/TextImport.h"
#include "support/TestSupport.h"

#include <QFile>
#include <gtest/gtest.h>

using namespace grid;

namespace {

// The name is fixed, so a second call on the same folder replaces the earlier file. The check is
// EXPECT because ASSERT needs a function returning void. The file closes on return, which flushes
// the bytes before the caller imports them.
QString writeFile(const testsupport::TempDir &dir, const QByteArray &bytes) {
    const QString path = dir.file(QStringLiteral("texto.txt"));
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
    return path;
}

// Reads the current sheet's stored text by coordinates, leaving the active cell where it is.
QString at(const Spread &s, int col, int row) { return s.sheetAt(s.Sheet()).text(col, row); }

} // namespace

TEST(DelimitedText, FieldsGoFromTheCellOnAndTheSheetOnlyGrows) {
    testsupport::TempDir dir;
    Spread s;
    s.SetMaxCols(3);
    s.SetMaxRows(20);
    s.SetCol(4);
    s.SetRow(6);
    s.SetMaxCols(4);
    s.SetText(QStringLiteral("apagado")); // an empty field writes an empty text
    // Rows 5 to 9 come from CRLF, LF, an empty line, a lone CR and a last line with no end at all:
    // five lines.
    const QString path = writeFile(dir, "a;b;c\r\nd;;f;\n\ng\rh;i");
    const TextImportResult r = importDelimitedText(s, path, textImportSeparator(QStringLiteral(";")), 3, 5);
    ASSERT_TRUE(r.ok) << r.error.toStdString();
    EXPECT_EQ(r.lines, 5);
    const std::tuple<int, int, const char *> cells[] = {
        {3, 5, "a"}, {4, 5, "b"}, {5, 5, "c"}, {3, 6, "d"}, {4, 6, ""}, {5, 6, "f"}, {6, 6, ""},
        {3, 7, ""},  {3, 8, "g"}, {3, 9, "h"}, {4, 9, "i"}, {1, 5, ""},
    };
    for (const auto &[c, row, text] : cells) EXPECT_EQ(at(s, c, row), QString::fromUtf8(text)) << c << "," << row;
    EXPECT_EQ(s.MaxCols(), 5);  // grown to the widest line
    EXPECT_EQ(s.MaxRows(), 20); // never shrunk
    // An absolute column, not a width: three fields from column 3 end at 5. The separator closing
    // "d;;f;" opens no sixth column.
    EXPECT_EQ(r.lastCol, 5);
}

TEST(DelimitedText, SeparatorAnswers) {
    testsupport::TempDir dir;
    const QString path = writeFile(dir, "um\tdois;tres\n\nquatro t cinco\n");
    // Only the capital T means a tab. A small t is the letter itself and is consumed where it
    // splits, so "tres" leaves "res", and an empty answer keeps each line whole in one cell.
    const struct {
        const char *answer;
        std::vector<std::vector<const char *>> rows; // rows 1..3 from column 1
    } cases[] = {
        {"T", {{"um", "dois;tres"}, {}, {"quatro t cinco"}}},
        {"t", {{"um\tdois;", "res"}, {}, {"qua", "ro ", " cinco"}}},
        {"", {{"um\tdois;tres"}, {}, {"quatro t cinco"}}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.answer);
        Spread s;
        ASSERT_TRUE(importDelimitedText(s, path, textImportSeparator(QString::fromUtf8(c.answer)), 1, 1).ok);
        for (std::size_t r = 0; r < c.rows.size(); ++r)
            for (std::size_t k = 0; k < 3; ++k)
                EXPECT_EQ(at(s, int(k) + 1, int(r) + 1), QString::fromUtf8(k < c.rows[r].size() ? c.rows[r][k] : ""))
                    << r << "," << k;
        // The empty second line takes a row, but the final line end opens no fourth.
        EXPECT_EQ(s.MaxRows(), 3);
    }
}

TEST(DelimitedText, Windows1252UnlessValidUtf8) {
    testsupport::TempDir dir;
    // E7 followed by E3 is not valid UTF-8, so the first file falls back to Windows-1252, where 80
    // is the euro sign. The space after \x80 also keeps the 5 out of the escape.
    for (const QByteArray &bytes : {QByteArray("A\xe7\xe3o;\x80 5\n"), QByteArray("Ação;€ 5\n")}) {
        Spread s;
        ASSERT_TRUE(importDelimitedText(s, writeFile(dir, bytes), QStringLiteral(";"), 1, 1).ok);
        EXPECT_EQ(at(s, 1, 1), QStringLiteral("Ação"));
        EXPECT_EQ(at(s, 2, 1), QStringLiteral("€ 5"));
    }
}

TEST(DelimitedText, RefusedFilesChangeNothing) {
    testsupport::TempDir dir;
    const QString three = writeFile(dir, "a\nb\nc\n");
    Spread s;
    s.SetCol(1);
    s.SetRow(1);
    s.SetText(QStringLiteral("antes"));
    const Workbook before = s.workbook();
    // past the last row, past the last column, and a file that is not there
    TextImportResult r = importDelimitedText(s, three, QStringLiteral(";"), 1, kMaxRowsLimit - 1);
    // Three lines from kMaxRowsLimit - 1 would end one row past the limit.
    EXPECT_FALSE(r.ok);
    EXPECT_FALSE(r.error.isEmpty());
    const QString wide = dir.file(QStringLiteral("largo.txt"));
    {
        // The inner block closes the file, so its bytes are on disk before the import reads it.
        QFile f(wide);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray("x;").repeated(20));
    }
    // Only 11 columns remain from kMaxColsLimit - 10, and the line has 20 fields.
    EXPECT_FALSE(importDelimitedText(s, wide, QStringLiteral(";"), kMaxColsLimit - 10, 1).ok);
    EXPECT_FALSE(importDelimitedText(s, dir.file(QStringLiteral("nenhum.txt")), QStringLiteral(";"), 1, 1).ok);
    // Comparing whole workbooks also catches a partial write.
    EXPECT_TRUE(s.workbook() == before);
    // right at the limits it fits
    r = importDelimitedText(s, three, QStringLiteral(";"), kMaxColsLimit, kMaxRowsLimit - 2);
    ASSERT_TRUE(r.ok) << r.error.toStdString();
    EXPECT_EQ(at(s, kMaxColsLimit, kMaxRowsLimit), QStringLiteral("c"));
}
