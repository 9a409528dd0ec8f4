// Damaged, cut and hostile Excel books opened as the editor opens them (the grid's XLS import and
// XLSX open): each is refused, and the reason the user reads in the message box is the program's
// Portuguese, never a text of the libraries underneath (libgsf, libzip, orcus, Qt) passed on.
#include "grid/Spread.h"
#include "ExcelTestSupport.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <cstdio>
#include <gtest/gtest.h>

namespace {

using exceltest::fixture;

void writeBytes(const QString &path, const QByteArray &bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// The English words of the libraries' messages ("Inconsistent block allocation table",
// "Premature end of document", "No such file or directory", "invalid zip header", ...) that no
// Portuguese text of the program holds. Words the two languages share ("data", "XML", "zip",
// "no") are left out.
const QSet<QString> &englishWords() {
    static const QSet<QString> words = [] {
        QSet<QString> w;
        for (const char *s :
             {"the", "of", "and", "is", "are", "was", "not", "with", "without", "for", "from", "to", "in", "at", "on", "by",
              "this", "that", "error", "errors", "invalid", "failed", "failure", "unable", "cannot", "unexpected",
              "inconsistent", "table", "block", "blocks", "header", "directory", "stream", "file", "such", "reading",
              "read", "missing", "expected", "found", "element", "attribute", "end", "document", "premature", "parse",
              "parsing", "signature", "problems", "making", "corrupt", "corrupted", "bad", "size", "sizes",
              "unreasonable", "encountered", "character", "name", "value", "unknown", "allocation", "insufficient",
              "string", "number", "entry", "archive", "offset", "length", "wrong", "mismatch", "open", "seek", "too",
              "large", "memory", "out", "range", "index", "key", "type", "format", "encrypted", "closing", "opening",
              "declaration", "whitespace", "comment", "permission", "denied", "unsupported", "supported", "root",
              "marked", "cycle", "tree", "sector", "chain", "truncated", "empty", "unterminated", "quote", "equal",
              "sign", "token", "content", "structure", "expecting", "null", "operation", "internal"})
            w.insert(QString::fromLatin1(s));
        return w;
    }();
    return words;
}

// The English words of a reason, its paths and quoted names left out (a path or a part's name
// is the file's own).
QStringList englishIn(QString reason) {
    reason.remove(QRegularExpression(QStringLiteral("\\S*/\\S*|\"[^\"]*\"")));
    QStringList found;
    for (const QString &word : reason.split(QRegularExpression(QStringLiteral("[^\\p{L}']+")), Qt::SkipEmptyParts))
        if (englishWords().contains(word.toLower())) found << word;
    return found;
}

TEST(DamagedBookReasons, TheWordListFindsTheLibrariesTexts) {
    EXPECT_FALSE(englishIn(QStringLiteral("Contêiner OLE2 danificado: Inconsistent block allocation table")).isEmpty());
    EXPECT_FALSE(englishIn(QStringLiteral("O arquivo está danificado (Premature end of document)")).isEmpty());
    EXPECT_FALSE(englishIn(QStringLiteral("No such file or directory")).isEmpty());
    EXPECT_TRUE(englishIn(QStringLiteral("A parte \"xl/workbook.xml\" do pacote não é XML bem formado")).isEmpty());
    EXPECT_TRUE(englishIn(QStringLiteral("Não foi possível abrir o arquivo /tmp/the/table.xls")).isEmpty());
    EXPECT_TRUE(englishIn(QStringLiteral("A parte \"[Content_Types].xml\" do pacote está danificada")).isEmpty());
}

// Each book cut at fifteen places and with a run of bytes spoiled at eight, the hostile
// fixtures, and the readers' kept fuzz findings and seeds.
TEST(DamagedBookReasons, EveryReasonTheUserReadsIsPortuguese) {
    testsupport::TempDir dir;
    struct Book {
        QString path;
        bool xls;
    };
    std::vector<Book> books;
    auto spoil = [&](const char *name) {
        const QString source = fixture(QString::fromLatin1(name));
        const bool xls = source.endsWith(QLatin1String(".xls"));
        const QByteArray b = testsupport::readBytes(source);
        ASSERT_GT(b.size(), 1024) << name;
        const QString ext = xls ? QStringLiteral(".xls") : QStringLiteral(".xlsx");
        for (int k = 1; k < 16; ++k) {
            const QString cut = dir.file(QStringLiteral("cortado-%1-%2%3").arg(books.size()).arg(k).arg(ext));
            writeBytes(cut, b.left(b.size() * k / 16));
            books.push_back({cut, xls});
        }
        // The OLE2 header's counts and first sectors, its allocation table and directory, and
        // places further in; in a zip, local headers, data and the central directory.
        for (const qsizetype at : {qsizetype(0x2C), qsizetype(0x40), qsizetype(512), qsizetype(1024), b.size() / 4,
                                   b.size() / 2, b.size() - 200, b.size() - 40}) {
            QByteArray spoilt = b;
            for (qsizetype i = at; i < std::min(at + 16, spoilt.size()); ++i) spoilt[i] = char(0xFF ^ (i * 37));
            const QString path = dir.file(QStringLiteral("estragado-%1-%2%3").arg(books.size()).arg(at).arg(ext));
            writeBytes(path, spoilt);
            books.push_back({path, xls});
        }
    };
    for (const char *name : {"libreoffice-duas-folhas.xls", "SampleSS.xls", "formulas-merges.xls", "password-password.xls",
                             "rc4-cryptoapi-Password1234_.xls", "xor-123456789012345.xls", "libreoffice-duas-folhas.xlsx",
                             "SampleSS.xlsx", "formula-eval.xlsx", "agile-sha512-Password1234_.xlsx",
                             "standard-encryption-tika.xlsx"})
        spoil(name);
    const QString fuzz = qEnvironmentVariable("QORH_SOURCE_DIR") + QStringLiteral("/tests/fuzz/");
    for (const QString &folder : {fixture(QStringLiteral("hostile")), fuzz + QStringLiteral("regression/xls"),
                                  fuzz + QStringLiteral("regression/xlsx"), fuzz + QStringLiteral("corpus/xlsx")})
        for (const QFileInfo &f : QDir(folder).entryInfoList(QDir::Files))
            books.push_back({f.absoluteFilePath(), f.suffix().compare(QLatin1String("xls"), Qt::CaseInsensitive) == 0});
    ASSERT_GT(books.size(), 250u);

    int refused = 0;
    QSet<QString> reasons;
    for (const Book &b : books) {
        SCOPED_TRACE(b.path.toStdString());
        grid::Spread spread;
        // The passwords of the encrypted fixtures, so that their damage, not the password, is met.
        const QString password = b.path.contains(QLatin1String("password-password")) ? QStringLiteral("password")
                                 : b.path.contains(QLatin1String("xor-")) ? QStringLiteral("123456789012345")
                                 : b.path.contains(QLatin1String("tika")) ? QStringLiteral("tika")
                                                                          : QStringLiteral("Password1234_");
        const bool opened = b.xls ? spread.ExcelImport(b.path, {}, password) : spread.Excel2007Open(b.path, password);
        if (opened) continue; // damage the format tolerates
        ++refused;
        const QString reason = spread.LastFileError();
        EXPECT_FALSE(reason.isEmpty());
        const QStringList english = englishIn(reason);
        EXPECT_TRUE(english.isEmpty()) << reason.toStdString() << " (" << english.join(u' ').toStdString() << ")";
        reasons.insert(QString(reason).remove(QRegularExpression(QStringLiteral("\\S*/\\S*"))));
        if (qEnvironmentVariableIsSet("QORH_MOTIVOS")) std::printf("motivo: %s\n", qPrintable(reason));
    }
    EXPECT_GT(refused, 150);
    EXPECT_GT(reasons.size(), 10) << "the reasons say what is damaged, not one word for all";
}

} // namespace
