// Text side files: the encoding found on reading is the one written back, atomically.
#include "base/Errors.h"
#include "base/TextFiles.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

namespace {

// Checks that text keeps its bytes through a read and a write. Bytes are classified by
// detectEncoding, decoded and encoded again with that result; the file tests do the same through
// readTextFile and writeTextFile, handing the encoding found on reading to the write. The last
// test takes the failing side, where an error must leave the folder as it was.
TEST(TextEncodings, DetectsWhatTheBytesAre)
{
    using E = base::TextEncoding;
    struct Case { const char *name; QByteArray bytes; E encoding; const char16_t *text; };
    // Bytes that mean the same in both encodings, ASCII or none at all, are reported as
    // Windows-1252. So is broken UTF-8: the lone C3 after "ab" reads as Ã.
    const Case cases[] = {
        {"Windows-1252 accents", QByteArray("Bir\xF4 \x80" "5\r\n"), E::Windows1252, u"Birô €5\r\n"},
        {"UTF-8 accents", QByteArray("Bir\xC3\xB4\r\n"), E::Utf8, u"Birô\r\n"},
        {"UTF-8 with mark", QByteArray("\xEF\xBB\xBF" "abc"), E::Utf8WithBom, u"abc"},
        {"plain ASCII", QByteArray("\"a\",\"b\"\r\n"), E::Windows1252, u"\"a\",\"b\"\r\n"},
        {"truncated UTF-8 sequence", QByteArray("ab\xC3"), E::Windows1252, u"abÃ"},
        {"empty", QByteArray(), E::Windows1252, u""},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(base::detectEncoding(c.bytes), c.encoding) << c.name;
        EXPECT_EQ(base::decodeText(c.bytes, c.encoding), QString::fromUtf16(c.text)) << c.name;
        EXPECT_EQ(base::encodeText(base::decodeText(c.bytes, c.encoding), c.encoding), c.bytes) << c.name;
    }
}

TEST(TextEncodings, EveryWindows1252ByteRoundTrips)
{
    QByteArray all;
    for (int b = 0; b < 256; ++b)
        all += char(b);
    // Windows-1252 leaves a few byte values undefined, 0x81 among them; they must survive too, so
    // decoding may not swap them for a replacement character.
    EXPECT_EQ(base::encodeText(base::decodeText(all, base::TextEncoding::Windows1252), base::TextEncoding::Windows1252), all);
    EXPECT_FALSE(base::encodeText(u"\u0101", base::TextEncoding::Windows1252));
}

TEST(TextSideFiles, AreWrittenBackInTheEncodingRead)
{
    testsupport::TempDir tmp;
    for (const QByteArray &bytes : {QByteArray("M\xE9" "dia\r\n"), QByteArray("M\xC3\xA9" "dia\r\n")}) {
        testsupport::writeBytes(tmp.file("Bir\u00f4.Txt"), bytes);
        // The file was created as Birô.Txt; a backslash and capitals, Ô included, must still find
        // it.
        const base::TextFile read = base::readTextFile(tmp.path() + "\\BIR\u00d4.TXT");
        EXPECT_EQ(read.text, QStringLiteral("Média\r\n"));
        base::writeTextFile(tmp.file("Bir\u00f4.Txt"), read.text + QStringLiteral("Ótimo\r\n"), read.encoding);
        const base::TextFile again = base::readTextFile(tmp.file("Bir\u00f4.Txt"));
        EXPECT_EQ(again.encoding, read.encoding);
        EXPECT_EQ(again.text, QStringLiteral("Média\r\nÓtimo\r\n"));
    }
}

TEST(TextSideFiles, AFailedWriteChangesNothing)
{
    testsupport::TempDir tmp;
    testsupport::writeBytes(tmp.file("a.Txt"), "old");
    try {
        base::writeTextFile(tmp.file("a.Txt"), u"\u4e2d", base::TextEncoding::Windows1252);
        ADD_FAILURE() << "a character outside Windows-1252 was written";
    } catch (const base::RuntimeError &e) {
        EXPECT_EQ(e.number(), base::InvalidCall);
    }
    EXPECT_EQ(testsupport::readBytes(tmp.file("a.Txt")), QByteArray("old"));
    // Hidden entries are listed as well, so a temporary file left by the failed write would show
    // here.
    EXPECT_EQ(QDir(tmp.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"a.Txt"});

    EXPECT_THROW(base::writeTextFile(tmp.file("missing/b.Txt"), u"x", base::TextEncoding::Utf8), base::RuntimeError);
    EXPECT_THROW(base::readTextFile(tmp.file("none.Txt")), base::RuntimeError);
}

} // namespace
