// Reading and writing date texts through the runtime's date rules.
#include "shared/DateText.h"

#include "base/Dates.h"

#include <gtest/gtest.h>

namespace {

// A date is a day count in which 30/12/1899 is 0, so 5 February 2024 is 45327 and 29 February, 24
// days later, is 45351.
TEST(ValorData, BothShapesAndTheTextsThatAreNoDate)
{
    // The text's length picks the shape: 8 characters are read as year, month, day and 10 as day,
    // month, year, by position. That is why "5/2/2024", with 8 characters, is cut into "5/2/",
    // "20" and "24" and refused.
    struct Case { const char *name; const char *texto; qint32 dia; };
    // Expected for each refused text, and also for 01/01/0100, whose real day number is this same
    // value.
    const qint32 vazia = base::DataVazia;
    const Case cases[] = {
        {"year-month-day", "20240205", 45327},
        {"day/month/year", "05/02/2024", 45327},
        {"separators are not examined (dash)", "05-02-2024", 45327},
        {"separators are not examined (dot)", "05.02.2024", 45327},
        {"29 February of a leap year", "29/02/2024", 45351},
        {"leap year, 8 characters", "20240229", 45351},
        {"29 February of a common year", "29/02/2023", vazia},
        {"31 April", "31/04/2024", vazia},
        {"month 13", "15/13/2024", vazia},
        {"month 00", "15/00/2024", vazia},
        {"day 00", "00/02/2024", vazia},
        {"day 00, 8 characters", "20240200", vazia},
        {"letters in the day", "0a/02/2024", vazia},
        {"letters in the year", "05/02/20x4", vazia},
        {"letters in the month", "05/0x/2024", vazia},
        {"short form is 8 characters: year 5/2/, month 20", "5/2/2024", vazia},
        {"dashes in 8 characters", "2024-2-5", vazia},
        {"empty", "", vazia},
        {"9 characters", "2024/02/5", vazia},
        {"11 characters", "05/02/20245", vazia},
        {"day zero of the count", "30/12/1899", 0},
        {"1 January 100 is the empty date's own day", "01/01/0100", vazia},
        {"last day of the range", "31/12/9999", base::UltimoDiaValido},
    };
    for (const Case &c : cases)
        EXPECT_EQ(shared::ValorData(QString::fromUtf8(c.texto)), c.dia) << c.name;
}

// Day numbers outside the range, below on one side and above on the other, give an empty text, as
// the empty date does.
TEST(DataParaTexto, DayNumbersAsDayMonthYear)
{
    struct Case { qint32 dia; const char *texto; };
    const Case cases[] = {
        {base::DataVazia, ""},
        {0, "30/12/1899"},
        {1, "31/12/1899"},
        {-1, "29/12/1899"},
        {45327, "05/02/2024"},
        {base::UltimoDiaValido, "31/12/9999"},
        {base::UltimoDiaValido + 1, ""},
        {base::DataVazia - 1, ""},
    };
    // The std::string on the left makes the comparison one of contents, not of pointers.
    for (const Case &c : cases)
        EXPECT_EQ(shared::DataParaTexto(c.dia).toStdString(), c.texto) << c.dia;
    // Written and read back, a day keeps its number.
    for (qint32 dia : {-657433, -1, 0, 2, 45351, 2958465})
        EXPECT_EQ(shared::ValorData(shared::DataParaTexto(dia)), dia) << dia;
}

} // namespace
