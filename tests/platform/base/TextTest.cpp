// Positions, trimming, fixed widths, character codes and terminated memo lines.
#include "base/Text.h"

#include <gtest/gtest.h>

namespace {

// Pins the text helpers by small literal cases: cutting and searching by position, trimming and
// padding, character codes, and splitting text into lines or items. Positions count from one, and
// a range outside the text is clamped or gives an empty result instead of an error. The memo tests
// also run joinTerminated and terminatedLines against each other, so a joined list must split into
// the same list.
TEST(TextPieces, PositionsCountFromOneAndClampAtTheEnds)
{
    const QString t = QStringLiteral("abcde");
    EXPECT_EQ(base::left(t, 2), QStringLiteral("ab"));
    EXPECT_EQ(base::left(t, 9), t);
    EXPECT_EQ(base::left(t, -1), QString());
    EXPECT_EQ(base::right(t, 2), QStringLiteral("de"));
    EXPECT_EQ(base::right(t, 9), t);
    EXPECT_EQ(base::mid(t, 2, 3), QStringLiteral("bcd"));
    EXPECT_EQ(base::mid(t, 4), QStringLiteral("de"));
    EXPECT_EQ(base::mid(t, 4, 10), QStringLiteral("de"));
    EXPECT_EQ(base::mid(t, 6), QString());
    // A start of 0 is moved to 1 without shortening the length: the result is "ab", not "a".
    EXPECT_EQ(base::mid(t, 0, 2), QStringLiteral("ab"));
    EXPECT_EQ(base::mid(t, 2, 0), QString());
}

TEST(TextPieces, InStrIsOneBasedAndZeroWhenAbsent)
{
    const QString t = QStringLiteral("a\\FONTE\\b\\FONTE");
    EXPECT_EQ(base::inStr(t, u"\\FONTE"), 2);
    // The answer counts from the start of the whole text, not from the search start: the second
    // match begins at character 10.
    EXPECT_EQ(base::inStr(t, u"\\FONTE", 3), 10);
    EXPECT_EQ(base::inStr(t, u"\\fonte"), 0);
    EXPECT_EQ(base::inStr(t, u"x"), 0);
    EXPECT_EQ(base::inStr(u"", u""), 0);
    // An empty search text is found where the search starts, except in an empty text, which gives
    // 0.
    EXPECT_EQ(base::inStr(u"abc", u"", 2), 2);
    EXPECT_EQ(base::inStr(u"abc", u"c", 4), 0);
}

TEST(TextPieces, TrimRemovesBlanksOnly)
{
    EXPECT_EQ(base::trim(u"  a b  "), QStringLiteral("a b"));
    EXPECT_EQ(base::ltrim(u"  a "), QStringLiteral("a "));
    EXPECT_EQ(base::rtrim(u" a  "), QStringLiteral(" a"));
    EXPECT_EQ(base::trim(u"\ta\n"), QStringLiteral("\ta\n"));
}

TEST(TextPieces, FixedWidthFieldsCutOrPad)
{
    EXPECT_EQ(base::space(3), QStringLiteral("   "));
    EXPECT_EQ(base::repeated(4, u'0'), QStringLiteral("0000"));
    EXPECT_EQ(base::repeated(-1, u'0'), QString());
    EXPECT_EQ(base::fitWidth(u"7", 3), QStringLiteral("7  "));
    EXPECT_EQ(base::fitWidth(u"12345", 3), QStringLiteral("123"));
}

TEST(TextPieces, ChrUsesTheWindowsCodePage)
{
    EXPECT_EQ(base::chr(34), QChar(u'"'));
    EXPECT_EQ(base::chr(3), base::SeparadorLinha);
    EXPECT_EQ(base::chr(254), QChar(u'þ'));
    EXPECT_EQ(base::chr(0x80), QChar(u'€'));
    // 0x81 has no character in Windows-1252 and keeps its own number.
    EXPECT_EQ(base::chr(0x81), QChar(u'\x81'));
}

TEST(MemoLines, OnlyTextFollowedByTheTerminatorIsALine)
{
    const QString memo = QStringLiteral("one\ntwo\r\n\nlast without end");
    // The line feed alone ends a line, so the carriage return stays in "two\r", and the tail
    // without a terminator is dropped.
    EXPECT_EQ(base::terminatedLines(memo),
              (QStringList{QStringLiteral("one"), QStringLiteral("two\r"), QString()}));
    // The third argument caps the number of lines returned.
    EXPECT_EQ(base::terminatedLines(memo, base::LineFeed, 2),
              (QStringList{QStringLiteral("one"), QStringLiteral("two\r")}));
    EXPECT_TRUE(base::terminatedLines(u"no line").isEmpty());
    EXPECT_TRUE(base::terminatedLines(u"").isEmpty());
}

TEST(MemoLines, JoinFollowsEveryLineWithTheSeparator)
{
    const QString joined = base::joinTerminated({QStringLiteral("a"), QString(), QStringLiteral("c")});
    // The literal is split because c is a hex digit and would otherwise be read as part of the
    // \x03 escape.
    EXPECT_EQ(joined, QStringLiteral("a\x03\x03" "c\x03"));
    EXPECT_EQ(base::terminatedLines(joined, base::SeparadorLinha),
              (QStringList{QStringLiteral("a"), QString(), QStringLiteral("c")}));
    EXPECT_EQ(base::joinTerminated(QStringList(3, QString())).size(), 3);
    EXPECT_EQ(base::replaceChar(u"a\r\nb\n", base::LineFeed, base::SeparadorLinha),
              QStringLiteral("a\r\x03" "b\x03"));
}

TEST(DelimitedItems, ReadLikeTheRuntimeSequentialInput)
{
    const QString text = QStringLiteral("\"a, b\",  12 ,#TRUE#\r\n\"\"\r\nlast\n,x");
    // Quotes protect the comma in "a, b", while blanks around the bare 12 are dropped. The line
    // end closes "last", so the comma that follows closes an empty item before x.
    EXPECT_EQ(base::delimitedItems(text),
              (QStringList{QStringLiteral("a, b"), QStringLiteral("12"), QStringLiteral("#TRUE#"),
                           QString(), QStringLiteral("last"), QString(), QStringLiteral("x")}));
    EXPECT_EQ(base::delimitedItems(u"\"x\"\r\n\"y\"\r\n"), (QStringList{QStringLiteral("x"), QStringLiteral("y")}));
    EXPECT_TRUE(base::delimitedItems(u"").isEmpty());
    EXPECT_EQ(base::quotedItem(u""), QStringLiteral("\"\""));
    // True is the number -1 here, not 1.
    EXPECT_EQ(base::delimitedNumber(u"#TRUE#"), -1);
    EXPECT_EQ(base::delimitedNumber(u"#FALSE#"), 0);
    EXPECT_EQ(base::delimitedNumber(u"005"), 5);
}

} // namespace
