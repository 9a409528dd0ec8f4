// Reading, rounding, converting and writing numbers by the runtime's rules.
#include "base/Errors.h"
#include "base/Numbers.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Reading goes as far as the text makes sense and never fails on rubbish: what follows the number
// is ignored, and no number at all gives 0. Blanks, tabs and line feeds are skipped even between
// digits, so " - 1 . 2 5 x" becomes -1.25 and stops at the x. An exponent letter counts only when
// digits follow, so "12E" is 12. A value too small for a double becomes 0 without an error.
TEST(LeadingNumber, ReadsTheNumberTheTextBeginsWith)
{
    struct Case { const char *name; const char16_t *text; double expected; };
    const Case cases[] = {
        {"empty", u"", 0},
        {"letters", u"abc", 0},
        {"plain", u"42", 42},
        {"leading zeros", u"007", 7},
        {"decimal point", u"1.5", 1.5},
        {"second point stops", u"1.5.3", 1.5},
        {"inner blanks skipped", u" 12 3", 123},
        {"blanks around sign and point", u" - 1 . 2 5 x", -1.25},
        {"tab and line feed are blanks", u"\t1\n2", 12},
        {"carriage return stops", u"1\r2", 1},
        {"negative fraction without zero", u"-.5", -0.5},
        {"plus sign", u"+8", 8},
        {"sign alone", u"-", 0},
        {"point alone", u".", 0},
        {"two signs", u"+-5", 0},
        {"comma is no separator", u"1,5", 1},
        {"stops at a letter", u"12x", 12},
        {"exponent", u"1.5E3", 1500},
        {"negative exponent", u"25e-1", 2.5},
        {"exponent without digits stops", u"12E", 12},
        {"exponent letter then word", u"3Ex", 3},
        {"exponent sign without digits", u"4E+", 4},
        {"hex form is not read", u"&H10", 0},
        {"payroll token", u"I005", 0},
        {"no-event text", u"( não tem )", 0},
        {"far below the double range", u"1E-9999", 0},
    };
    for (const Case &c : cases)
        EXPECT_EQ(base::leadingNumber(QStringView(c.text)), c.expected) << c.name;
}

TEST(LeadingNumber, ReadsBackWhatNumberTextWrites)
{
    // These values have at most 15 significant digits, which is what numberText writes, so the
    // round trip is exact. One third would not come back the same.
    for (double v : {0.1, -123456.789, 1e20, 1.5e-7, -0.125})
        EXPECT_EQ(base::leadingNumber(base::numberText(v)), v) << v;
}

TEST(LeadingNumber, BeyondTheDoubleRangeOverflows)
{
    EXPECT_THROW(base::leadingNumber(u"1E400"), base::Overflow);
    // Overflow must be catchable as a RuntimeError, with the number and the text that callers
    // report.
    try {
        base::leadingNumber(u"9E999");
    } catch (const base::RuntimeError &e) {
        EXPECT_EQ(e.number(), 6);
        EXPECT_EQ(e.description(), QStringLiteral("Estouro"));
    }
}

TEST(Rounding, HalvesGoToTheEvenNeighbour)
{
    struct Case { double value, expected; };
    // Only exact halves look at the even neighbour: 2.5 goes to 2 and 3.5 to 4, while 2.5001 goes
    // to 3. For -0.5 a negative zero would pass too, since it compares equal to 0.
    const Case cases[] = {{0.5, 0}, {1.5, 2}, {2.5, 2}, {3.5, 4}, {-0.5, 0}, {-1.5, -2}, {-2.5, -2},
                          {2.4999, 2}, {2.5001, 3}, {-2.6, -3}, {7, 7}};
    for (const Case &c : cases)
        EXPECT_EQ(base::roundHalfEven(c.value), c.expected) << c.value;
}

TEST(WholeNumbers, IntegerAndLongOverflowAtTheirEdges)
{
    // Rounding comes before the range check, and halves go to even. So 32767.4 becomes 32767 and
    // fits, 32767.5 becomes 32768 and overflows, and -32768.5 becomes -32768 and fits. A value
    // that is no number overflows as well.
    EXPECT_EQ(base::toInteger(32767.4), 32767);
    EXPECT_EQ(base::toInteger(32766.5), 32766);
    EXPECT_EQ(base::toInteger(-32768.5), -32768);
    EXPECT_THROW(base::toInteger(32767.5), base::Overflow);
    EXPECT_THROW(base::toInteger(-32769), base::Overflow);
    EXPECT_THROW(base::toInteger(std::nan("")), base::Overflow);

    EXPECT_EQ(base::toLong(2147483647.4), 2147483647);
    // The lowest value is written as a subtraction because 2147483648 does not fit an int, and its
    // negation would have a wider type.
    EXPECT_EQ(base::toLong(-2147483648.5), -2147483647 - 1);
    EXPECT_EQ(base::toLong(12.5), 12);
    EXPECT_THROW(base::toLong(2147483647.5), base::Overflow);
    EXPECT_THROW(base::toLong(-2147483649.0), base::Overflow);
}

TEST(NumberText, WritesTheRuntimeDecimalForm)
{
    struct Case { double value; const char *text; };
    // At most 15 significant digits are written, with no zero before the point and no sign on a
    // zero. 123456789012345 has 15 digits and stays plain; 1e15 needs 16 and takes an exponent,
    // which has a sign and at least two digits.
    const Case cases[] = {
        {0, "0"}, {-0.0, "0"}, {7, "7"}, {-7, "-7"}, {0.5, ".5"}, {-0.5, "-.5"}, {0.3, ".3"},
        {1.5, "1.5"}, {12.125, "12.125"}, {1.0 / 3, ".333333333333333"},
        {123456789012345, "123456789012345"}, {1e15, "1E+15"}, {1.5e-5, "1.5E-05"},
        {0.0001, ".0001"}, {-2.5e20, "-2.5E+20"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(base::numberText(c.value), QString::fromLatin1(c.text)) << c.value;
}

TEST(NumberText, StrPutsABlankBeforeNonNegativeNumbers)
{
    // The blank holds the place of the minus sign, so zero gets it too.
    EXPECT_EQ(base::str(10), QStringLiteral(" 10"));
    EXPECT_EQ(base::str(0), QStringLiteral(" 0"));
    EXPECT_EQ(base::str(0.25), QStringLiteral(" .25"));
    EXPECT_EQ(base::str(-3), QStringLiteral("-3"));
}

TEST(Format, MasksOfTheProgramsRoundHalfAwayFromZero)
{
    const QLocale c(QLocale::C);
    const QLocale br(QLocale::Portuguese, QLocale::Brazil);
    // The locale is held by reference, so c and br must outlive the table.
    struct Case { double value; const char *mask; const QLocale &locale; const char16_t *text; };
    // Halves go away from zero here, unlike in roundHalfEven: 2.5 gives 03, not 02. A result that
    // rounds to zero loses its minus, as -0.4 does. With an exponent mask, rounding can carry into
    // a new power: 9.999 becomes 10.00 and is written 1.00E+01. The E- form writes no plus before
    // a positive exponent.
    const Case cases[] = {
        {7, "000", c, u"007"},
        {12, "00000", c, u"00012"},
        {123456, "00000", c, u"123456"},          // the mask sets a minimum only
        {0, "000", c, u"000"},
        {-5, "000", c, u"-005"},
        {2.5, "00", c, u"03"},
        {3.5, "0", c, u"4"},
        {-2.5, "0", c, u"-3"},
        {-0.4, "0", c, u"0"},
        {2.675, "0.00", c, u"2.68"},             // the 15-digit decimal form, not the binary one
        {0.006, "0.00", c, u"0.01"},
        {9.5, "0.00", br, u"9,50"},
        {1.25, "0.0", br, u"1,3"},
        {5, "0,0", c, u"05"},
        {1234567, "0,0", br, u"1.234.567"},
        {12345.678, "0,0.00", br, u"12.345,68"},
        {999.999, "0,0.00", c, u"1,000.00"},
        {12345, "0.00E+00", c, u"1.23E+04"},
        {0.000123456, "0.00E+00", br, u"1,23E-04"},
        {9.999, "0.00E+00", c, u"1.00E+01"},
        {0, "0.00E+00", c, u"0.00E+00"},
        {-4.5e20, "0.00E-00", c, u"-4.50E20"},
    };
    for (const Case &t : cases)
        EXPECT_EQ(base::format(t.value, QString::fromLatin1(t.mask), t.locale), QString::fromUtf16(t.text))
            << t.value << " " << t.mask;
    // A mask outside the supported forms is refused and not guessed at.
    EXPECT_THROW(base::format(1, u"#.##"), std::invalid_argument);
}

TEST(Format, ZeroMasksHoldNZeros)
{
    // The index is the number of zeros, so an entry can serve directly as a mask with that minimum
    // width.
    const auto &z = base::zeros();
    EXPECT_EQ(z[0], QString());
    EXPECT_EQ(z[3], QStringLiteral("000"));
    EXPECT_EQ(z[10], QStringLiteral("0000000000"));
    EXPECT_EQ(base::format(1, z[3]), QStringLiteral("001"));
}

} // namespace
