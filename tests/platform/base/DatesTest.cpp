// Day numbers, their edges and the strict reading of date pieces.
#include "base/Dates.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Each row runs both ways, so the two conversions must be exact inverses over the whole range. Day
// 0 is 30 December 1899, which puts 1 January 1900 at 2, and numbers before day 0 are negative.
TEST(DayNumbers, CountFromThirtiethOfDecember1899)
{
    struct Case { int number; int year, month, day; };
    const Case cases[] = {
        {0, 1899, 12, 30}, {1, 1899, 12, 31}, {-1, 1899, 12, 29}, {2, 1900, 1, 1},
        {45327, 2024, 2, 5}, {45351, 2024, 2, 29}, {base::DataVazia, 100, 1, 1},
        {base::UltimoDiaValido, 9999, 12, 31}, {36585, 2000, 2, 29},
    };
    for (const Case &c : cases) {
        const QDate date(c.year, c.month, c.day);
        EXPECT_EQ(base::dayNumber(date), c.number) << c.number;
        EXPECT_EQ(base::dateFromDayNumber(c.number), date) << c.number;
    }
}

TEST(DayNumbers, OutsideTheRuntimeRangeIsNoDate)
{
    // One step past either edge, or a value that is no number, gives an empty result instead of a
    // clamped date.
    EXPECT_FALSE(base::dateFromDayNumber(base::DataVazia - 1));
    EXPECT_FALSE(base::dateFromDayNumber(base::UltimoDiaValido + 1));
    EXPECT_FALSE(base::dateFromDayNumber(std::nan("")));
    // An invalid QDate shares its number with 1 January 100, so the way back from DataVazia gives
    // that day and not an invalid date.
    EXPECT_EQ(base::dayNumber(QDate()), base::DataVazia);
}

TEST(DayNumbers, TheTimeOfDayIsDroppedTowardZero)
{
    EXPECT_EQ(base::dateFromDayNumber(45327.75), QDate(2024, 2, 5));
    // Cutting -1.5 toward zero gives -1, 29 December; rounding down would give -2, the 28th.
    EXPECT_EQ(base::dateFromDayNumber(-1.5), QDate(1899, 12, 29));
    // The fraction goes before the range check, so any hour of the last day still belongs to it.
    EXPECT_EQ(base::dateFromDayNumber(base::UltimoDiaValido + 0.99), QDate(9999, 12, 31));
}

TEST(DateParts, OnlyExistingDatesOfTheRangeAreDates)
{
    struct Case { const char *name; int year, month, day; bool valid; };
    const Case cases[] = {
        {"leap day of 2000", 2000, 2, 29, true},
        {"1900 is no leap year", 1900, 2, 29, false},
        {"leap day of a common year", 2023, 2, 29, false},
        {"31 April", 2024, 4, 31, false},
        {"day 0", 2024, 1, 0, false},
        {"month 13", 2024, 13, 1, false},
        {"first day", 100, 1, 1, true},
        {"last day", 9999, 12, 31, true},
        {"year 99", 99, 12, 31, false},
        {"year 10000", 10000, 1, 1, false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(base::dateFromParts(c.year, c.month, c.day).has_value(), c.valid) << c.name;
}

TEST(DateParts, PiecesMustBeDigits)
{
    // Blanks around a piece are ignored, but a sign, a slash or an empty piece refuses the whole
    // date. Digits alone are not enough either: 31/04 reads well and fails because April has 30
    // days.
    EXPECT_EQ(base::dateFromTexts(u"05", u"02", u"2024"), QDate(2024, 2, 5));
    EXPECT_EQ(base::dateFromTexts(u" 5", u"2 ", u"2024"), QDate(2024, 2, 5));
    EXPECT_FALSE(base::dateFromTexts(u"5/", u"02", u"2024"));
    EXPECT_FALSE(base::dateFromTexts(u"05", u"02", u"20x4"));
    EXPECT_FALSE(base::dateFromTexts(u"", u"02", u"2024"));
    EXPECT_FALSE(base::dateFromTexts(u"31", u"04", u"2024"));
    EXPECT_FALSE(base::dateFromTexts(u"-1", u"02", u"2024"));
}

TEST(DateText, IsDayMonthYearWithLeadingZeros)
{
    EXPECT_EQ(base::dayMonthYearText(QDate(2024, 2, 5)), QStringLiteral("05/02/2024"));
    EXPECT_EQ(base::dayMonthYearText(QDate(100, 1, 1)), QStringLiteral("01/01/0100"));
}

} // namespace
