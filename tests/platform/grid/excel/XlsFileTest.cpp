// XLS workbooks: the shared fixtures (plain, encrypted, written by Excel and by LibreOffice) read
// into the grid model, encrypted files equal to their decrypted twins with the right password only,
// damaged and hostile files refused leaving the book, the sheet list's counts, the workbook stream
// read where it lies in the file or whole when scattered, and our own files written, read back by
// us and by python3-xlrd with the same values.
#include "grid/DisplayText.h"
#include "grid/Spread.h"
#include "grid/excel/ByteReader.h"
#include "grid/excel/Ole2.h"
#include "grid/excel/XlsFile.h"
#include "ExcelTestSupport.h"
#include "support/TestSupport.h"

#include <QDate>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QDir>
#include <QJsonArray>
#include <QStandardPaths>
#include <QtEndian>
#include <gtest/gtest.h>

#include <random>
#include <variant>

using namespace grid;
using namespace grid::excel;

namespace {

using exceltest::fixture;

QStringList sheetNames(const Workbook &book) {
    QStringList names;
    for (const Sheet &s : book.sheets) names << s.name;
    return names;
}

using Value = std::variant<QString, double>;
// One expected cell. Sheet, column and row count from 1, and expectCell takes one off the sheet to
// index the list.
struct Probe {
    int sheet, col, row;
    Value value;
};

// The ASSERT leaves only this helper, so the calling test goes on with its next probe. The check
// is needed before the sheet is fetched.
void expectCell(const Workbook &book, const Probe &p) {
    ASSERT_LE(p.sheet, int(book.sheets.size()));
    const Sheet &s = book.sheets[std::size_t(p.sheet - 1)];
    SCOPED_TRACE(QStringLiteral("sheet %1 col %2 row %3").arg(p.sheet).arg(p.col).arg(p.row).toStdString());
    // The type held in the probe also says which kind the cell must have, so a number stored as
    // its text fails even when it looks the same.
    if (const QString *t = std::get_if<QString>(&p.value)) {
        EXPECT_EQ(s.kind(p.col, p.row), ContentKind::Text);
        EXPECT_EQ(s.text(p.col, p.row), *t);
    } else {
        EXPECT_EQ(s.kind(p.col, p.row), ContentKind::Number);
        EXPECT_DOUBLE_EQ(s.number(p.col, p.row), std::get<double>(p.value));
    }
}

// The file with the second sector of its stream `name` moved past its end, the chain mended:
// the stream's sectors no longer follow one another in the file, as in a book saved over and over
// in place. The stream's entry is looked for in the directory's first sector.
QByteArray scatterStream(QByteArray f, const QString &name) {
    // The readers and writers fetch the data pointer anew on each call. That matters because the
    // append further down may move the bytes.
    auto u32 = [&](qsizetype at) { return qFromLittleEndian<quint32>(f.constData() + at); };
    auto put = [&](qsizetype at, quint32 v) { qToLittleEndian(v, f.data() + at); };
    // The header holds the sector size as a power of two: 9 stands for 512 bytes.
    const qsizetype sector = qsizetype(1) << qFromLittleEndian<quint16>(f.constData() + 0x1E);
    const qsizetype perFatSector = sector / 4;
    // Sector 0 begins after the header, which takes 512 bytes or one whole sector if that is
    // larger. With 512-byte sectors, sector 3 begins at 512 + 3 * 512 = 2048.
    auto offset = [&](quint32 s) { return std::max<qsizetype>(512, sector) + qsizetype(s) * sector; };
    // Finds where a sector's link is stored. A 512-byte table sector holds 128 links of four
    // bytes, so sector 200 is entry 72 of the second table sector, 288 bytes into it.
    auto fatAt = [&](quint32 s) { return offset(u32(0x4C + 4 * qsizetype(s / perFatSector))) + 4 * qsizetype(s % perFatSector); };
    quint32 first = 0xFFFFFFFFu;
    // Directory entries are 128 bytes long, begin with the name in UTF-16, and hold the stream's
    // first sector at 0x74.
    for (qsizetype e = offset(u32(0x30)); e < offset(u32(0x30)) + sector; e += 128)
        if (QString::fromUtf16(reinterpret_cast<const char16_t *>(f.constData() + e), name.size()) == name) first = u32(e + 0x74);
    if (first == 0xFFFFFFFFu) return {};
    const quint32 second = u32(fatAt(first));
    // The copy gets the number after the last sector in the file: at 10,752 bytes with 512-byte
    // sectors that is (10752 - 512) / 512 = 20, as 0 to 19 are taken.
    const quint32 moved = quint32((f.size() - std::max<qsizetype>(512, sector)) / sector);
    // Values this high are markers, such as the end of a chain, and not sector numbers.
    if (second >= 0xFFFFFFFAu || moved / perFatSector >= u32(0x2C)) return {}; // no room in the table
    f.append(f.mid(offset(second), sector));
    // The copy takes over the link of the old sector before that link is overwritten as free; the
    // other way round the rest of the chain would be lost.
    put(fatAt(moved), u32(fatAt(second)));
    put(fatAt(first), moved);
    put(fatAt(second), 0xFFFFFFFFu); // free
    return f;
}

} // namespace

// The workbook stream is read where it lies in the file's bytes, not copied, when its sectors
// follow one another; a stream scattered through the file is read whole all the same.
TEST(XlsRead, TheWorkbookStreamIsReadInPlaceOrWholeWhenScattered) {
    // 2000 rows of a number and a formula make the stream long enough to have sectors of its own;
    // the short streams of a compound file share a common one and could not be scattered this way.
    testsupport::TempDir dir;
    Workbook book;
    Sheet &s = book.sheets.front();
    s.setMaxCols(2);
    s.setMaxRows(2000);
    // The halves make each value a true fraction, and each row's formula names its own row, so a
    // misplaced sector would show in the values.
    for (int r = 1; r <= 2000; ++r) s.setNumber(1, r, r + 0.5), s.setFormula(2, r, QStringLiteral("A%1*2").arg(r));
    const QString path = dir.file(QStringLiteral("book.xls"));
    ASSERT_TRUE(writeXls(book, path).ok);
    const QByteArray file = testsupport::readBytes(path);
    QString reason;
    QByteArray inOrder;
    {
        Ole2File ole;
        QByteArrayView view;
        ASSERT_TRUE(ole.open(file, reason) && ole.streamView(QStringLiteral("Workbook"), view, reason)) << reason.toStdString();
        ASSERT_GT(view.size(), 8192); // past the small streams, in the file's own sectors
        // The view has to begin and end inside the bytes that were handed in, which proves that
        // nothing was copied. It also means those bytes must outlive the view.
        EXPECT_TRUE(view.data() >= file.constData() && view.data() + view.size() <= file.constData() + file.size());
        // The bytes are copied here because the view and its file object end with this block,
        // while the comparison comes later.
        inOrder = view.toByteArray();
    }
    const QByteArray scattered = scatterStream(file, QStringLiteral("Workbook"));
    // An empty result means that the helper could not move a sector, and the rest would then prove
    // nothing.
    ASSERT_FALSE(scattered.isEmpty());
    Ole2File ole;
    QByteArrayView view;
    ASSERT_TRUE(ole.open(scattered, reason) && ole.streamView(QStringLiteral("Workbook"), view, reason)) << reason.toStdString();
    // A view is one unbroken run of bytes, so a scattered stream has to be gathered into a buffer
    // outside the file's bytes.
    EXPECT_FALSE(view.data() >= scattered.constData() && view.data() < scattered.constData() + scattered.size());
    EXPECT_EQ(view.toByteArray(), inOrder);
    Workbook back;
    ASSERT_TRUE(readXlsBytes(scattered, {}, back).ok);
    // The last row lies far behind the moved second sector, so reading it right shows that the
    // chain was followed to its end.
    EXPECT_EQ(back.sheets[0].number(1, 2000), 2000.5);
    EXPECT_EQ(back.sheets[0].formula(2, 2000), QStringLiteral("A2000*2"));
}

// The cases mix writers, scripts and kinds of encryption. Sheet names are compared in order, and
// the probes pick texts, numbers and the far cell Z420, given as column 26 and row 420.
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
        const Workbook book = exceltest::readXlsOk(fixture(c.file), QString::fromLatin1(c.password));
        EXPECT_EQ(sheetNames(book), c.sheets);
        for (const Probe &p : c.probes) expectCell(book, p);
    }
    // This book has no probes in the table, because its long text is checked here by its beginning
    // alone.
    const Workbook book = exceltest::readXlsOk(fixture("password-password.xls"), "password");
    EXPECT_TRUE(book.sheets[0].text(4, 5).startsWith(QStringLiteral("A ZIP bomb is a variant of mail-bombing.")));
}

// The twin is the same book without encryption, so equality of the whole workbooks checks the
// decryption over all the records that the reader uses.
TEST(XlsRead, EncryptedFilesEqualTheirDecryptedTwinsOnlyWithTheRightPassword) {
    struct Case {
        const char *encrypted, *password, *twin;
    };
    const Case cases[] = {
        {"rc4-cryptoapi-Password1234_.xls", "Password1234_", "rc4-cryptoapi-decrypted.xls"},
        {"xor-123456789012345.xls", "123456789012345", "xor-decrypted.xls"},
        {"password-password.xls", "password", "password-decrypted.xls"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.encrypted);
        const QString path = fixture(c.encrypted);
        EXPECT_TRUE(Spread().ExcelNeedsPassword(path));
        EXPECT_FALSE(Spread().ExcelNeedsPassword(fixture(c.twin)));
        EXPECT_TRUE(exceltest::readXlsOk(path, QString::fromLatin1(c.password)) == exceltest::readXlsOk(fixture(c.twin)));
        // The wrong passwords are none at all, an unrelated one, and the right one with its last
        // character replaced: "password" becomes "passwor#". The near miss would pass if only part
        // of the password were checked.
        for (const QString &wrong : {QString(), QStringLiteral("wrong"), QString::fromLatin1(c.password).chopped(1) + "#"}) {
            Spread spread;
            // The text makes the grid's book differ from an empty one, so a refused import that
            // cleared or replaced it would be noticed.
            spread.SetText(QStringLiteral("kept"));
            const Workbook before = spread.workbook();
            EXPECT_FALSE(spread.ExcelImport(path, {}, wrong));
            EXPECT_FALSE(spread.LastFileError().isEmpty());
            Workbook scratch;
            // The flag tells a wrong password apart from a damaged file, which the error text
            // alone would leave to the reader.
            EXPECT_TRUE(readXls(path, wrong, scratch).wrongPassword);
            EXPECT_TRUE(spread.workbook() == before);
        }
    }
}

// Truncations cut records or the container's sectors; a byte flipped in the middle may land in
// a text (no format can tell), so it must either be refused or read without harm.
TEST(XlsRead, DamagedCopiesAreRefusedLeavingTheBook) {
    testsupport::TempDir dir;
    for (const char *name : {"libreoffice-duas-folhas.xls", "SampleSS.xls", "rc4-cryptoapi-Password1234_.xls"}) {
        SCOPED_TRACE(name);
        const QByteArray whole = testsupport::readBytes(fixture(QString::fromLatin1(name)));
        const QString password = QByteArray(name).startsWith("rc4") ? QStringLiteral("Password1234_") : QString();
        QByteArray flipped = whole;
        // XOR with 0xFF turns over all eight bits, so the byte is certain to change.
        flipped[flipped.size() / 2] = char(flipped[flipped.size() / 2] ^ 0xFF);
        struct Copy {
            QByteArray bytes;
            bool mustFail;
        };
        // Half the file loses sectors, 300 bytes are fewer than the 512 of the container's header,
        // and 4096 times x has no signature. These must fail, while the flipped copy may go either
        // way.
        const Copy copies[] = {{whole.left(whole.size() / 2), true},
                               {whole.left(300), true}, {QByteArray(4096, 'x'), true}, {flipped, false}};
        for (const Copy &c : copies) {
            const QString path = dir.file(QStringLiteral("damaged.xls"));
            QFile f(path);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write(c.bytes);
            f.close();
            Spread spread;
            spread.SetText(QStringLiteral("kept"));
            const Workbook before = spread.workbook();
            const bool ok = spread.ExcelImport(path, {}, password);
            // When the flipped copy is accepted nothing more is asked of it. When it is refused,
            // the same rules hold as for the others: a reason is given and the book is left alone.
            if (c.mustFail || !ok) {
                EXPECT_FALSE(ok) << c.bytes.size();
                EXPECT_FALSE(spread.LastFileError().isEmpty());
                EXPECT_TRUE(spread.workbook() == before);
            }
        }
    }
    Spread spread;
    EXPECT_FALSE(spread.ExcelImport(dir.file(QStringLiteral("missing.xls"))));
    // This is a sound XLSX book, refused because the import takes the XLS kind only.
    EXPECT_FALSE(spread.ExcelImport(fixture("agile-sha512-decrypted.xlsx")));
    // and the right password through the grid's operation
    ASSERT_TRUE(spread.ExcelImport(fixture("rc4-cryptoapi-Password1234_.xls"), {}, QStringLiteral("Password1234_")));
    EXPECT_EQ(spread.SheetCount(), 1);
    EXPECT_EQ(spread.GetText(1, 1), QStringLiteral("lorem ipsum"));
}

// Bytes changed at random (seeded) across whole files: each copy is read or refused with a
// reason, never crashes; run under the sanitizers this checks every size against its buffer.
TEST(XlsRead, MutatedCopiesAreReadOrRefusedNeverCrash) {
    // The generator's raw output is used without a distribution. The standard fixes that sequence
    // for a given seed, so a failing round comes back the same on another platform.
    std::mt19937 random(20261216);
    for (const char *name : {"SampleSS.xls", "formulas-merges.xls", "rc4-cryptoapi-Password1234_.xls"}) {
        SCOPED_TRACE(name);
        const QByteArray whole = testsupport::readBytes(fixture(QString::fromLatin1(name)));
        const QString password = QByteArray(name).startsWith("rc4") ? QStringLiteral("Password1234_") : QString();
        for (int round = 0; round < 150; ++round) {
            QByteArray copy = whole;
            // One to four bytes are changed in each copy. The same place may be drawn twice, or a
            // byte may get the value it had, so a copy can also end up unchanged.
            const int changes = 1 + int(random() % 4);
            for (int k = 0; k < changes; ++k)
                copy[qsizetype(random() % quint32(copy.size()))] = char(random() & 0xFF);
            Workbook book;
            const ExcelResult r = readXlsBytes(copy, password, book);
            // Both outcomes are allowed, but each has its duty: a refusal gives a reason, and a
            // success gives at least one sheet.
            if (!r.ok) EXPECT_FALSE(r.error.isEmpty());
            else EXPECT_FALSE(book.sheets.empty());
        }
    }
}

// Many sheet entries pointing at one sheet would have it read again for each: refused, so the
// work stays bounded by the file's size.
TEST(XlsRead, SheetEntriesPointingAtOneSheetAreRefused) {
    ByteWriter globals, sheet;
    // A record is a two-byte type, a two-byte size and its data, so each one takes four bytes more
    // than its data.
    auto record = [](ByteWriter &w, unsigned type, const QByteArray &data) {
        w.u16(type);
        w.u16(unsigned(data.size()));
        w.raw(data);
    };
    // Opens a part of the stream: 0x0600 is the version of the XLS format, and the kind is 0x0005
    // for the globals or 0x0010 for a worksheet. The data is 16 bytes long, 20 with the record's
    // header.
    auto bof = [](unsigned kind) {
        ByteWriter b;
        b.u16(0x0600);
        b.u16(kind);
        b.zeros(12);
        return b.data;
    };
    const int entries = 200;
    // The place of the sheet has to be known before the entries that hold it are written. It is
    // the sum of the opening record (20), the cell format (24), 200 entries of 14 bytes and the
    // closing record (4), which is 2848.
    const quint32 sheetAt = 20 + 24 + entries * 14 + 4;
    record(globals, 0x0809, bof(0x0005));
    record(globals, 0x00E0, QByteArray(20, '\0')); // one cell format
    for (int i = 0; i < entries; ++i) {
        ByteWriter b;
        // Every entry gets the same place, and this is what the reader has to refuse.
        b.u32(sheetAt);
        b.u16(0);     // visible worksheet
        b.u8(2);      // a two-character name
        b.u8(0);
        b.u8('S');
        // The last digit runs from 1 to 9 and starts over, so names repeat; the expected error is
        // nonetheless the one about overlapping sheets.
        b.u8('1' + i % 9);
        record(globals, 0x0085, b.data);
    }
    record(globals, 0x000A, {});
    // Guards the sum above: if a record changes its size, the entries would no longer point at the
    // sheet and the refusal would have another cause.
    ASSERT_EQ(globals.data.size(), qsizetype(sheetAt));
    record(sheet, 0x0809, bof(0x0010));
    // Each number record holds the row, the column, the format and the value. The 300 rows give
    // the sheet real content that would be read again for each entry.
    for (int row = 0; row < 300; ++row) {
        ByteWriter b;
        b.u16(unsigned(row));
        b.u16(0);
        b.u16(0);
        b.f64(row);
        record(sheet, 0x0203, b.data);
    }
    record(sheet, 0x000A, {});
    testsupport::TempDir dir;
    const QString path = dir.file(QStringLiteral("repetida.xls"));
    QString reason;
    ASSERT_TRUE(writeOle2(path, {{QStringLiteral("Workbook"), globals.data + sheet.data}}, reason));
    Workbook book;
    const ExcelResult r = readXls(path, {}, book);
    EXPECT_FALSE(r.ok);
    // The exact text is compared, because a refusal for another reason would not prove that the
    // overlap was found.
    EXPECT_EQ(r.error.toStdString(), "Planilhas sobrepostas no arquivo XLS");
}

TEST(XlsRead, HostileFilesAreRefusedQuickly) {
    const QStringList files = QDir(fixture("hostile")).entryList({QStringLiteral("*.xls")});
    // An empty or missing folder would otherwise let the loop pass without trying a file.
    ASSERT_FALSE(files.isEmpty());
    for (const QString &f : files) {
        SCOPED_TRACE(f.toStdString());
        Workbook book;
        const Workbook before = book;
        const ExcelResult r = readXls(fixture("hostile/" + f), {}, book);
        EXPECT_FALSE(r.ok);
        EXPECT_FALSE(r.error.isEmpty());
        EXPECT_TRUE(book == before);
        // The sheet list reads the same file by itself, so it has to come through as well; any
        // count from 0 up will do.
        EXPECT_EQ(xlsSheetList(fixture("hostile/" + f)) >= 0, true);
    }
}

TEST(XlsRead, FormatsFormulasAndSizesOfTheFixtures) {
    const Workbook lo = exceltest::readXlsOk(fixture("libreoffice-duas-folhas.xls"));
    EXPECT_EQ(lo.sheets[0].formula(2, 4), QStringLiteral("SUM(B2:B3)"));
    // The file stores widths in 1/256 of a character with the cell's padding included. 2581 / 256
    // is about 10.08, and 5/7 of a character comes off for the padding, which leaves about 9.37.
    EXPECT_NEAR(lo.sheets[0].colWidth(1), 2581 / 256.0 - 5.0 / 7.0, 1.0 / 256);
    EXPECT_DOUBLE_EQ(lo.sheets[0].rowHeight(1), 12.8);

    const Workbook ss = exceltest::readXlsOk(fixture("SampleSS.xls"));
    const Format &red = ss.sheets[0].format(1, 4);
    // Colours are held with blue in the high byte and red in the low one, so 0x0000FF is pure red.
    EXPECT_EQ(red.foreColor, Color(0x0000FF));
    const Format &blue = ss.sheets[1].format(1, 4);
    EXPECT_TRUE(blue.fontBold);
    EXPECT_EQ(blue.backColor, Color(0x00FFFF)); // yellow
    // The mask keeps the blue byte alone, so the green and red parts of the colour are not
    // checked.
    EXPECT_EQ(blue.foreColor & 0xFF0000, Color(0x660000)); // a dark blue of the palette
    EXPECT_EQ(ss.sheets[2].maxCols(), 1); // the empty third sheet
}

// Made by make-formulas-xls.py: openpyxl's workbook converted by LibreOffice, whose filled-down
// columns are shared formulas.
TEST(XlsRead, SharedAndPlainFormulasNotesAndLookOfAnOutsideFile) {
    const Workbook book = exceltest::readXlsOk(fixture("formulas-merges.xls"));
    // This stops the test on a mismatch, as the first sheet is fetched right after it.
    ASSERT_EQ(sheetNames(book), (QStringList{QStringLiteral("Fórmulas"), QStringLiteral("Outra")}));
    const Sheet &s = book.sheets[0];
    auto formula = [&](int col, int row) { return s.formula(col, row); };
    // Column A counts up from 1 in row 2, so for row 5 column B is 4 * 2 = 8 and column C is 1 + 2
    // + 3 + 4 = 10, which is (5 - 1) * 5 / 2. Each row must get the shared formula moved to its
    // own place, with $A$2 staying.
    for (int row = 2; row <= 21; ++row) {
        SCOPED_TRACE(row);
        EXPECT_EQ(formula(2, row), QStringLiteral("A%1*2").arg(row));
        EXPECT_DOUBLE_EQ(s.number(2, row), 2.0 * (row - 1));
        EXPECT_EQ(formula(3, row), QStringLiteral("SUM($A$2:A%1)").arg(row));
        EXPECT_DOUBLE_EQ(s.number(3, row), (row - 1) * row / 2.0);
    }
    EXPECT_EQ(s.text(5, 4), QStringLiteral("sim"));
    EXPECT_FALSE(formula(5, 4).isEmpty());
    EXPECT_EQ(formula(5, 5), QStringLiteral("ROUND(A3/3,2)"));
    // A3 holds 2, and 2/3 rounded to two places is 0.67. This is the result stored in the file.
    EXPECT_DOUBLE_EQ(s.number(5, 5), 0.67);
    EXPECT_EQ(formula(5, 6), QString()); // another sheet's cell: the value stays, the formula goes
    EXPECT_DOUBLE_EQ(s.number(5, 6), 11);
    // A span is given as column, row, number of columns and number of rows, so this one covers
    // E1:G2.
    EXPECT_EQ(s.spans(), (std::vector<Span>{{5, 1, 3, 2}}));
    const Format &e1 = s.format(5, 1);
    EXPECT_TRUE(e1.fontBold);
    EXPECT_EQ(e1.foreColor, Color(0x0000FF));
    EXPECT_EQ(e1.backColor, Color(0x00FFFF));
    EXPECT_EQ(e1.hAlign, HAlign::Center);
    EXPECT_EQ(e1.vAlign, VAlign::Center);
    const CellExtra *note = s.extra(1, 1);
    // The pointer is null for a cell without extras, so the test has to stop before the note is
    // read.
    ASSERT_NE(note, nullptr);
    EXPECT_EQ(note->note, QStringLiteral("Nota da célula A1\r\nsegunda linha"));
    // openpyxl stores the width as given, padding included; the grid's width leaves it out
    EXPECT_NEAR(s.colWidth(1), 20 - 5.0 / 7.0, 1.0 / 256);
    EXPECT_DOUBLE_EQ(s.rowHeight(3), 30);
}

// Files that are not XLS, or not there, count as 0. The encrypted book still gives its count of
// three, though its names cannot be read.
TEST(XlsSheetList, CountsTheWorksheetsOfXlsFilesOnly) {
    struct Case {
        const char *file;
        int count;
        QStringList names;
    };
    const Case cases[] = {
        {"libreoffice-duas-folhas.xls", 2, {"Folha", "Segunda"}},
        {"SampleSS.xls", 3, {"First Sheet", "Sheet Number 2", "Sheet3"}},
        {"password-password.xls", 3, {}}, // names are encrypted
        {"agile-sha512-decrypted.xlsx", 0, {}},
        {"agile-sha512-Password1234_.xlsx", 0, {}},
        {"no-such-file.xls", 0, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.file);
        // The list starts with a name in it, so for the encrypted book the empty list expected
        // below proves that it was cleared.
        QStringList names{QStringLiteral("before")};
        EXPECT_EQ(Spread().ExcelSheetList(fixture(QString::fromLatin1(c.file)), &names), c.count);
        // For a count of 0 the state of the list is left open.
        if (c.count) EXPECT_EQ(names, c.names);
    }
}

namespace {

// A book with what the format carries: texts (accented, long, shared), numbers, dates,
// currency, a formula, spans, widths, heights, hidden lines, fonts, colours, borders, panes and
// notes (of several lines, on an empty cell, wide characters, past one record, on both sheets).
Workbook sampleBook() {
    // The book is built through the grid's own operations where they exist, and through the sheet
    // itself for spans, sizes, print settings and notes. Other tests count on its contents: the
    // four notes, the renamed first sheet and the last cell in column 6, row 300.
    Spread sp;
    sp.InsertSheets(2, 1);
    sp.SetSheet(1);
    sp.SetSheetName(QStringLiteral("Relação/2024")); // not a valid Excel name
    sp.SetMaxCols(6);
    sp.SetMaxRows(300);
    // Moves the active cell before setting the text, so later calls that act on the active cell
    // apply to the last one put.
    auto put = [&](int col, int row, const QString &t) { sp.SetCol(col); sp.SetRow(row); sp.SetText(t); };
    put(1, 1, QStringLiteral("Ação"));
    put(2, 1, QStringLiteral("Ação")); // the same shared string
    // A record holds 8224 bytes of data at most, so 9000 characters cannot fit in one even at a
    // byte each.
    put(3, 1, QString(9000, QChar(u'é'))); // crosses a CONTINUE of the string table
    sp.SetCol(1); sp.SetRow(2); sp.SetCellType(13); sp.SetValue(1234.5);
    sp.SetCol(1); sp.SetRow(3); sp.SetCellType(13); sp.SetValue(-0.25);
    // The value set after the formula is its stored result, 1234.5 - 0.25 = 1234.25, which has to
    // travel along with the formula.
    sp.SetCol(1); sp.SetRow(4); sp.SetCellType(13); sp.SetFormula(QStringLiteral("SUM(A2:A3)")); sp.SetValue(1234.25);
    sp.SetCol(2); sp.SetRow(2); sp.SetCellType(0); sp.SetValue(45000); // a date
    sp.SetCol(3); sp.SetRow(2); sp.SetCellType(12); sp.SetValue(99.9);
    sp.SetCol(4); sp.SetRow(4);
    sp.SetText(QStringLiteral("negrito"));
    sp.SetFontBold(true);
    sp.SetFontName(QStringLiteral("Courier New"));
    sp.SetFontSize(14);
    sp.SetForeColor(0x0000FF);
    sp.SetBackColor(0x00CCFF);
    sp.SetTypeHAlign(2);
    sp.SetTypeTextWordWrap(true);
    sp.SetLock(true);
    sp.sheetForEdit(1).addSpan({1, 10, 3, 2});
    sp.sheetForEdit(1).setColWidth(1, 20.5);
    // Width 0 is a hidden column, and the height 0 below is a hidden row. Both must come back as 0
    // and not as the default size.
    sp.sheetForEdit(1).setColWidth(5, 0);
    sp.sheetForEdit(1).setRowHeight(2, 30);
    sp.sheetForEdit(1).setRowHeight(3, 0);
    sp.sheetForEdit(1).look.rowsFrozen = 1;
    PrintSettings &print = sp.sheetForEdit(1).print;
    print.orientation = 2;
    print.marginLeft = 1440;
    print.marginTop = 720;
    print.firstPageNumber = 3;
    print.scalingMethod = 2;
    print.zoomFactor = 0.8;
    print.header = QStringLiteral("/c/fb1Relatório");
    print.footer = QStringLiteral("/rPágina /p");
    // This fills the far corner of the 6 by 300 sheet, so a reader that loses the end of the sheet
    // is noticed.
    put(6, 300, QStringLiteral("fim"));
    sp.sheetForEdit(1).extraRef(1, 1).note = QStringLiteral("Primeira linha\r\nsegunda linha");
    // No content is put in column 3, row 5, so this note has no cell record to lean on. Its
    // Cyrillic letters do not fit in one byte each.
    sp.sheetForEdit(1).extraRef(3, 5).note = QStringLiteral("Примечание на пустой ячейке");
    sp.sheetForEdit(1).extraRef(6, 300).note = QString(9000, QChar(u'n')) + QStringLiteral("ção");
    sp.SetSheet(2);
    sp.SetSheetName(QStringLiteral("Кириллица"));
    put(1, 1, QStringLiteral("segunda"));
    sp.sheetForEdit(2).extraRef(1, 1).note = QStringLiteral("nota da segunda");
    return sp.workbook();
}

// What must survive a round trip in one cell. The generated comparison takes the members in turn,
// so numbers have to be exactly equal.
struct CellValue {
    ContentKind kind;
    QString text;
    double number;
    QString formula;
    bool operator==(const CellValue &) const = default;
};

// Maps sheet (from 0), column and row (from 1) to the cell's value. Empty cells are left out, so
// cells that have only a format do not make two books differ. The field that does not belong to
// the kind is set to a neutral value, so it cannot cause a difference either.
std::map<std::tuple<int, int, int>, CellValue> contents(const Workbook &book) {
    std::map<std::tuple<int, int, int>, CellValue> out;
    for (std::size_t i = 0; i < book.sheets.size(); ++i) {
        const Sheet &s = book.sheets[i];
        s.forEachCell([&](int col, int row) {
            if (col < 1 || row < 1 || s.kind(col, row) == ContentKind::Empty) return;
            out[{int(i), col, row}] = {s.kind(col, row), s.kind(col, row) == ContentKind::Text ? s.text(col, row) : QString(),
                                       s.kind(col, row) == ContentKind::Number ? s.number(col, row) : 0,
                                       s.formula(col, row)};
        });
    }
    return out;
}

// The notes of every sheet: (sheet, col, row) -> text.
std::map<std::tuple<int, int, int>, QString> notesOf(const Workbook &book) {
    // Notes are collected from the extras and not from the cells, so one on an empty cell is found
    // too. Extras without a note are passed over.
    std::map<std::tuple<int, int, int>, QString> out;
    for (std::size_t i = 0; i < book.sheets.size(); ++i)
        book.sheets[i].forEachExtra([&](int col, int row, const CellExtra &x) {
            if (!x.note.isEmpty()) out[{int(i), col, row}] = x.note;
        });
    return out;
}

// "B12" as (column, row), counted from 1.
std::pair<int, int> cellOf(const QString &a1) {
    // The letters are read as digits in base 26 with A as 1: in "AB12", A gives 1 and B gives 1 *
    // 26 + 2 = 28, so the result is (28, 12). The letters have to be upper case.
    int col = 0, i = 0;
    while (i < a1.size() && a1[i].isLetter()) col = col * 26 + (a1[i++].unicode() - u'A' + 1);
    return {col, a1.mid(i).toInt()};
}

} // namespace

// The book goes through the writer and our own reader. Cell values and notes must match exactly,
// sizes to the precision of the file format, and the header and footer by their main parts.
TEST(XlsWrite, RoundTripKeepsValuesTypesSpansSizesLookAndPageSetup) {
    testsupport::TempDir dir;
    const Workbook book = sampleBook();
    const QString path = dir.file(QStringLiteral("ida e volta.xls"));
    const ExcelResult w = writeXls(book, path);
    ASSERT_TRUE(w.ok) << w.error.toStdString();
    // The slash is not allowed in an Excel sheet name and is replaced by an underscore; the writer
    // has to report the new name.
    EXPECT_TRUE(w.notes.join('\n').contains(QStringLiteral("Relação_2024"))) << w.notes.join('\n').toStdString();

    const Workbook back = exceltest::readXlsOk(path);
    ASSERT_EQ(back.sheets.size(), 2u);
    EXPECT_EQ(sheetNames(back), (QStringList{QStringLiteral("Relação_2024"), QStringLiteral("Кириллица")}));
    EXPECT_EQ(contents(back), contents(book));
    EXPECT_EQ(notesOf(back), notesOf(book));
    // Without this count the comparison above would also hold if neither book had any notes.
    EXPECT_EQ(notesOf(book).size(), 4u);

    const Sheet &a = book.sheets[0], &b = back.sheets[0];
    EXPECT_EQ(b.maxCols(), 6);
    EXPECT_EQ(b.maxRows(), 300);
    EXPECT_EQ(b.spans(), a.spans());
    // The tolerances are one step of the file's units: 1/256 of a character for widths and 1/20 of
    // a point, which is 0.05, for heights.
    for (int col = 1; col <= 6; ++col) EXPECT_NEAR(b.colWidth(col), a.colWidth(col), 1.0 / 256) << col;
    for (int row = 1; row <= 5; ++row) EXPECT_NEAR(b.rowHeight(row), a.rowHeight(row), 0.05) << row;
    EXPECT_EQ(b.look.rowsFrozen, 1);
    // the header and footer codes come back with the font they are printed in said outright
    for (const char *part : {"/c", "/fb1", "Relatório"}) EXPECT_TRUE(b.print.header.contains(QString::fromUtf8(part))) << part;
    EXPECT_TRUE(b.print.footer.startsWith(QStringLiteral("/r")));
    EXPECT_TRUE(b.print.footer.endsWith(QStringLiteral("Página /p")));
    // Header and footer are set equal on a copy, since they were checked by their parts above; the
    // comparison then covers all the other print settings at once.
    PrintSettings rest = b.print;
    rest.header = a.print.header;
    rest.footer = a.print.footer;
    EXPECT_EQ(rest, a.print);
    // The cells are a number, a date, a currency and a formula's result. Each type reaches the
    // file as a number format code and has to be recognised from it.
    for (auto [col, row] : {std::pair{1, 2}, {2, 2}, {3, 2}, {1, 4}}) {
        EXPECT_EQ(b.format(col, row).cellType, a.format(col, row).cellType) << col << "," << row;
    }
    const Format &f = b.format(4, 4), &g = a.format(4, 4);
    EXPECT_EQ(f.fontName, g.fontName);
    EXPECT_EQ(f.fontSize, g.fontSize);
    EXPECT_EQ(f.fontBold, g.fontBold);
    EXPECT_EQ(f.foreColor, g.foreColor);
    EXPECT_EQ(f.backColor, g.backColor);
    EXPECT_EQ(f.hAlign, g.hAlign);
    EXPECT_EQ(f.wordWrap, g.wordWrap);
    EXPECT_TRUE(f.lock);
    // The lock was set on the bold cell alone, so a lock spread over the whole sheet would fail
    // here.
    EXPECT_FALSE(b.format(1, 1).lock);

    // a second round changes nothing more
    const QString again = dir.file(QStringLiteral("de novo.xls"));
    ASSERT_TRUE(writeXls(back, again).ok);
    // What the first round had to adapt, such as the sheet name and the header codes, must now be
    // stable: reading the second file gives an equal book.
    EXPECT_TRUE(exceltest::readXlsOk(again) == back);
}

TEST(XlsWrite, XlrdReadsTheSameValues) {
    const QString python = exceltest::pythonWithXlrd();
    if (python.isEmpty()) GTEST_SKIP() << "python3-xlrd is not installed";
    testsupport::TempDir dir;
    const Workbook book = sampleBook();
    const QString path = dir.file(QStringLiteral("xlrd.xls"));
    ASSERT_TRUE(writeXls(book, path).ok);
    QProcess p;
    // The script prints one line for each sheet (S), cell, merged range (M) and note (N), with
    // tabs between the fields. xlrd counts from 0 and its ranges end one past the last cell, hence
    // the + 1 and the differences. Cell types 1, 2 and 3 are text, number and date. Line breaks in
    // notes become "|" so that a note stays on one line.
    p.start(python, {QStringLiteral("-c"), QStringLiteral(R"(
import sys, xlrd
b = xlrd.open_workbook(sys.argv[1], formatting_info=True)
for i, s in enumerate(b.sheets()):
    print('S', i, s.name, s.nrows, s.ncols, sep='\t')
    for r in range(s.nrows):
        for c in range(s.ncols):
            v = s.cell(r, c)
            if v.ctype in (1, 2, 3): print(i, c + 1, r + 1, v.ctype, repr(v.value), sep='\t')
    for (r1, r2, c1, c2) in s.merged_cells: print('M', i, c1 + 1, r1 + 1, c2 - c1, r2 - r1, sep='\t')
    for (r, c) in sorted(s.cell_note_map): print('N', i, c + 1, r + 1, s.cell_note_map[r, c].text.replace('\n', '|'), sep='\t')
)"), path});
    ASSERT_TRUE(p.waitForFinished(30000));
    ASSERT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    QStringList expected;
    for (std::size_t i = 0; i < book.sheets.size(); ++i) {
        const Sheet &s = book.sheets[i];
        // The last cell with data must match the size that xlrd reports, so cells that hold only a
        // format or a note may not widen the sheet.
        const auto [lastCol, lastRow] = s.lastDataCell();
        expected << QStringLiteral("S\t%1\t%2\t%3\t%4").arg(i).arg(i == 0 ? "Relação_2024" : s.name).arg(lastRow).arg(lastCol);
        // Rows are the outer loop, as in the script, since the two lists are compared line by
        // line.
        for (int row = 1; row <= lastRow; ++row)
            for (int col = 1; col <= lastCol; ++col) {
                if (s.kind(col, row) == ContentKind::Empty) continue;
                const bool date = s.format(col, row).cellType == CellTypeDate;
                // Texts are put in single quotes because the script prints Python's repr of them.
                // The quotes also keep a text of digits from being compared as a number.
                const QString v = s.kind(col, row) == ContentKind::Text
                                      ? QStringLiteral("'%1'").arg(s.text(col, row))
                                      : QString::fromStdString([&] {
                                            char buf[64];
                                            // 17 significant digits are enough to give back the
                                            // same double when the text is read again.
                                            std::snprintf(buf, sizeof buf, "%.17g", s.number(col, row));
                                            return std::string(buf);
                                        }());
                expected << QStringLiteral("%1\t%2\t%3\t%4\t%5").arg(i).arg(col).arg(row)
                                .arg(s.kind(col, row) == ContentKind::Text ? 1 : date ? 3 : 2).arg(v);
            }
        for (const Span &sp : s.spans())
            expected << QStringLiteral("M\t%1\t%2\t%3\t%4\t%5").arg(i).arg(sp.col).arg(sp.row).arg(sp.ncols).arg(sp.nrows);
        // The key is the row and then the column, so the map's own order is the same as that of
        // sorted() in the script.
        std::map<std::pair<int, int>, QString> notes; // in xlrd's order: row, then column
        s.forEachExtra([&](int col, int row, const CellExtra &x) {
            if (!x.note.isEmpty()) notes[{row, col}] = x.note;
        });
        for (const auto &[at, text] : notes)
            expected << QStringLiteral("N\t%1\t%2\t%3\t%4").arg(i).arg(at.second).arg(at.first)
                            .arg(QString(text).replace(QStringLiteral("\r\n"), QStringLiteral("|")));
    }
    // Dropping empty parts removes the one after the last line break, which would upset the count
    // below.
    QStringList got = QString::fromUtf8(p.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
    // Python prints floats by repr: compare numbers as numbers
    ASSERT_EQ(got.size(), expected.size()) << got.join('\n').toStdString();
    for (qsizetype i = 0; i < got.size(); ++i) {
        const QStringList g = got[i].split('\t'), e = expected[i].split('\t');
        ASSERT_EQ(g.size(), e.size()) << got[i].toStdString();
        // A field is compared as a number only if both sides read as one, so 45000.0 and 45000 are
        // equal. The other fields have to match as texts.
        for (qsizetype k = 0; k < g.size(); ++k) {
            bool gn = false, en = false;
            const double gv = g[k].toDouble(&gn), ev = e[k].toDouble(&en);
            if (gn && en) EXPECT_DOUBLE_EQ(gv, ev) << got[i].toStdString();
            else EXPECT_EQ(g[k], e[k]) << got[i].toStdString();
        }
    }
}

// xlrd reads NOTE and TXO records but not the drawing the notes stand in; LibreOffice builds
// its comments from that drawing, so its conversion shows whether the notes are whole.
TEST(XlsWrite, LibreOfficeReadsTheNotes) {
    if (QStandardPaths::findExecutable(QStringLiteral("soffice")).isEmpty()) GTEST_SKIP() << "LibreOffice is not installed";
    testsupport::TempDir dir;
    const Workbook book = sampleBook();
    const QString path = dir.file(QStringLiteral("notas.xls"));
    ASSERT_TRUE(writeXls(book, path).ok);
    const QString converted = exceltest::libreOfficeToXlsx(path, dir.path());
    ASSERT_FALSE(converted.isEmpty());
    const QJsonArray sheets = exceltest::openpyxlDump(converted).value(QStringLiteral("sheets")).toArray();
    // This has to hold before the sheet's index is used as part of the key.
    ASSERT_EQ(sheets.size(), 2);
    std::map<std::tuple<int, int, int>, QString> seen;
    for (qsizetype i = 0; i < sheets.size(); ++i) {
        const QJsonObject cells = sheets[i].toObject().value(QStringLiteral("cells")).toObject();
        // The dump maps addresses to cells, so cellOf turns each "C5" back into column 3 and row 5
        // to match the keys of notesOf.
        for (auto it = cells.begin(); it != cells.end(); ++it) {
            const QString comment = it.value().toObject().value(QStringLiteral("comment")).toString();
            if (comment.isEmpty()) continue;
            const auto [col, row] = cellOf(it.key());
            // The grid keeps line breaks in notes as CR LF while the dump has a bare LF, so they
            // are put in the grid's form before comparing.
            seen[{int(i), col, row}] = QString(comment).replace(QStringLiteral("\n"), QStringLiteral("\r\n"));
        }
    }
    // Comparing the whole maps also catches a note that landed on the wrong cell or was added.
    EXPECT_EQ(seen, notesOf(book));
}

TEST(XlsWrite, AFailedWriteLeavesTheOldFile) {
    testsupport::TempDir dir;
    const QString path = dir.file(QStringLiteral("old.xls"));
    QFile::copy(fixture("libreoffice-duas-folhas.xls"), path);
    // A copied file takes over the permissions of its source, and fixtures may be read-only. The
    // owner's write permission is set so that the last export can replace the file.
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
    const QByteArray before = testsupport::readBytes(path);
    // A folder with the name of the target makes the write fail without relying on permissions,
    // which would not stop a test run as root.
    QDir(dir.path()).mkdir(QStringLiteral("blocked.xls"));
    Spread spread;
    EXPECT_FALSE(spread.ExcelExport(dir.file(QStringLiteral("blocked.xls")))); // a folder stands there
    EXPECT_FALSE(spread.LastFileError().isEmpty());
    EXPECT_FALSE(spread.ExcelExport(dir.file(QStringLiteral("no/such/folder.xls"))));
    EXPECT_EQ(testsupport::readBytes(path), before);
    ASSERT_TRUE(spread.ExcelExport(path));
    // The successful export shows that the old file can be replaced, so its staying the same above
    // was due to the failures.
    EXPECT_NE(testsupport::readBytes(path), before);
    // The listing takes files only, so the blocked.xls folder is not counted and old.xls is the
    // one left.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), 1); // no temporary file left behind
}

// A date cell holding its date as a text goes as its day number in the cell's date format,
// which xlrd reads as a date; ours reads it back as the same date cell. A text that is no date
// stays a text.
TEST(XlsWrite, DateCellsGoAsDates) {
    // Both cells have the date type and hold a text; the first can be read as a date and the
    // second cannot.
    testsupport::TempDir dir;
    Spread s;
    s.SetMaxCols(2);
    s.SetMaxRows(1);
    const char *texts[] = {"01/01/3000", "amanhã"};
    for (int c = 1; c <= 2; ++c) {
        s.SetCol(c);
        s.SetRow(1);
        s.SetCellType(CellTypeDate);
        // The century is switched on so that the year is shown in four digits; with two, the year
        // 3000 would look like 2000.
        s.SetTypeDateCentury(true);
        s.SetText(QString::fromUtf8(texts[c - 1]));
    }
    const QString path = dir.file(QStringLiteral("datas.xls"));
    ASSERT_TRUE(s.ExcelExport(path)) << s.LastFileError().toStdString();
    const Workbook back = exceltest::readXlsOk(path);
    for (int c = 1; c <= 2; ++c) {
        EXPECT_EQ(back.sheets[0].format(c, 1).cellType, CellTypeDate) << c;
        // The display is compared because the stored kind changes: the first cell goes out as a
        // text and comes back as a number.
        EXPECT_EQ(displayText(back.sheets[0], c, 1), displayText(s.sheetAt(1), c, 1)) << c;
    }
    EXPECT_EQ(back.sheets[0].kind(1, 1), ContentKind::Number);
    // Day numbers count from 30/12/1899, which makes 01/01/3000 day 401769.
    EXPECT_EQ(back.sheets[0].number(1, 1), double(QDate(1899, 12, 30).daysTo(QDate(3000, 1, 1))));
    const QString python = exceltest::pythonWithXlrd();
    // The skip comes after our own checks, so those count even on a machine without xlrd.
    if (python.isEmpty()) GTEST_SKIP() << "python3-xlrd is not installed";
    QProcess p;
    p.start(python, {QStringLiteral("-c"), QStringLiteral(R"(
import sys, xlrd
b = xlrd.open_workbook(sys.argv[1], formatting_info=True)
s = b.sheet_by_index(0)
print(s.cell(0, 0).ctype, xlrd.xldate_as_datetime(s.cell(0, 0).value, b.datemode).date(), s.cell(0, 1).ctype, s.cell(0, 1).value)
)"), path});
    ASSERT_TRUE(p.waitForFinished(30000));
    ASSERT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    // The cell types are 3 for a date and 1 for a text, so the second cell stays a text in spite
    // of its date format.
    EXPECT_EQ(QString::fromUtf8(p.readAllStandardOutput()).trimmed(), QStringLiteral("3 3000-01-01 1 amanhã"));
}

// A book counted from 1904 (Excel for the Mac's DATEMODE 1) stores its dates 1,462 days fewer:
// each date cell reads as the grid's day number of the same date, while plain numbers stay. The
// book is one of ours with its DATEMODE record set to 1; xlrd reads the same dates in it.
TEST(XlsRead, BookCountedFrom1904KeepsItsDates) {
    testsupport::TempDir dir;
    Workbook book;
    Sheet &s = book.sheets.front();
    s.setMaxCols(2);
    s.setMaxRows(1);
    Format date = styles::get(styles::defaultCell());
    date.cellType = CellTypeDate;
    date.dateCentury = true;
    // The number is 45351 - 1462 = 43889. In a book counted from 1900 it would be a day four years
    // earlier; once the book is marked as counted from 1904 it stands for 29/02/2024.
    s.loadCell(1, 1, styles::intern(date), ContentKind::Number, 45351 - 1462, nullptr, 0); // 29/02/2024 from 1904
    // 42 has no date format, so the reader may not add the 1,462 days to it.
    s.setNumber(2, 1, 42);
    const QString ours = dir.file(QStringLiteral("1900.xls"));
    ASSERT_TRUE(writeXls(book, ours).ok);
    Ole2File ole;
    QString reason;
    QByteArray stream;
    // The stream is taken out of its container to be changed and is put into a new one below, so
    // no place in the container has to be worked out.
    ASSERT_TRUE(ole.open(testsupport::readBytes(ours), reason)) << reason.toStdString();
    ASSERT_TRUE(ole.readStream(QStringLiteral("Workbook"), stream, reason)) << reason.toStdString();
    int patched = 0;
    for (qsizetype at = 0; at + 4 <= stream.size();) { // the records of the globals, up to their EOF
        // The type and the size are two bytes each, low byte first. The casts to quint8 are needed
        // because a char may be signed, and a byte from 0x80 up would turn negative.
        const int type = quint8(stream[at]) | quint8(stream[at + 1]) << 8, size = quint8(stream[at + 2]) | quint8(stream[at + 3]) << 8;
        // The data begins after the four-byte header, and its low byte is the flag: 0 counts from
        // 1900 and 1 from 1904.
        if (type == 0x0022 && size == 2) stream[at + 4] = 1, ++patched;
        if (type == 0x000A) break;
        // Goes on by the header and the data. This happens even for a record without data, so the
        // walk always moves forward.
        at += 4 + size;
    }
    // With no record patched the file would still count from 1900, and the checks below would fail
    // for a reason that is hard to see.
    ASSERT_EQ(patched, 1);
    const QString mac = dir.file(QStringLiteral("1904.xls"));
    ASSERT_TRUE(writeOle2(mac, {{QStringLiteral("Workbook"), stream}}, reason)) << reason.toStdString();
    const Workbook back = exceltest::readXlsOk(mac);
    // The reader adds the 1,462 days back: 43889 + 1462 = 45351.
    EXPECT_EQ(back.sheets[0].number(1, 1), 45351);
    EXPECT_EQ(displayText(back.sheets[0], 1, 1), QStringLiteral("29/02/2024"));
    EXPECT_EQ(back.sheets[0].number(2, 1), 42);
    const QString python = exceltest::pythonWithXlrd();
    if (python.isEmpty()) GTEST_SKIP() << "python3-xlrd is not installed";
    QProcess p;
    p.start(python, {QStringLiteral("-c"), QStringLiteral(R"(
import sys, xlrd
b = xlrd.open_workbook(sys.argv[1])
print(b.datemode, xlrd.xldate_as_datetime(b.sheet_by_index(0).cell(0, 0).value, b.datemode).date())
)"), mac});
    ASSERT_TRUE(p.waitForFinished(30000));
    ASSERT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    // The leading 1 is the datemode as xlrd sees it, which shows that the patched record is
    // understood outside our own reader too.
    EXPECT_EQ(QString::fromUtf8(p.readAllStandardOutput()).trimmed(), QStringLiteral("1 2024-02-29"));
}
