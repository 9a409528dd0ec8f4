// The engine's text forms of values, which is what a number or date assigned to a text field
// becomes, and the whole-number rounding of values.
#include "db/Variant.h"

#include <gtest/gtest.h>

using dao::Variant;

TEST(Variant, TextForms)
{
    struct Case {
        const char *shows;
        Variant value;
        const char *text;
    };
    // Dates count days from 30/12/1899, and a time is shown when there is a fraction. In -1.5 the
    // whole part goes one day back and the half is still read as noon, not subtracted. A single is
    // written to its own precision, since 0.1f widened to a double would show extra digits.
    const Case cases[] = {
        {"a date", Variant::date(18294), "31/01/1950"},
        {"the empty date", Variant::date(-657434), "01/01/0100"},
        {"a date with a time", Variant::date(18294.5), "31/01/1950 12:00:00"},
        {"a negative date counts its time towards 1899", Variant::date(-1.5), "29/12/1899 12:00:00"},
        {"a whole double", Variant(40.0), "40"},
        {"a fraction with a decimal comma", Variant(0.3), "0,3"},
        {"a single without its binary noise", Variant(0.1f), "0,1"},
        {"currency", Variant::currency(3.5), "3,5"},
        {"True", Variant(true), "-1"},
        {"a 16-bit number", Variant(short(-5)), "-5"},
        {"Null", Variant(), ""},
    };
    for (const Case &c : cases) EXPECT_EQ(c.value.toString(), QString::fromUtf8(c.text)) << c.shows;
}

TEST(Variant, WholeNumbersRoundHalfToEvenAndWideOnesStayExact)
{
    // A tie goes to the even neighbour, so 2.5 gives 2 but 3.5 gives 4.
    EXPECT_EQ(Variant(2.5).toInt64(), 2);
    EXPECT_EQ(Variant(-2.5).toInt64(), -2);
    EXPECT_EQ(Variant(3.5).toInt64(), 4);
    EXPECT_EQ(Variant(true).toInt64(), -1);
    EXPECT_EQ(Variant(qint64(5)).kind(), Variant::Kind::Long);
    // 2^40 does not fit a 32-bit Long, and a Double holds it exactly.
    EXPECT_EQ(Variant(qint64(1) << 40).kind(), Variant::Kind::Double);
    // Currency is kept in ten-thousandths: 1.23456 becomes 12345.6 and rounds to 12346.
    EXPECT_EQ(Variant::currency(1.23456).currencyScaledValue(), 12346);
}
