// Day numbers and the strict reading of day/month/year pieces.
#include "base/Dates.h"

#include "base/Text.h"

#include <cmath>

namespace base {

namespace {

// Both conversions use this one offset, so a date turned into a number and back is unchanged.
const qint64 dayZeroJulian = QDate(1899, 12, 30).toJulianDay();

std::optional<int> pieceNumber(QStringView written)
{
    const QString piece = trim(written);
    // Nine digits reach at most 999999999, which fits an int; a longer piece could overflow the
    // sum below.
    if (piece.isEmpty() || piece.size() > 9)
        return std::nullopt;
    int value = 0;
    for (QChar c : piece) {
        // Only ASCII digits pass, so a sign, a decimal point or an inner blank rejects the whole
        // piece.
        if (c < u'0' || c > u'9')
            return std::nullopt;
        value = value * 10 + (c.unicode() - u'0');
    }
    return value;
}

} // namespace

std::optional<QDate> dateFromDayNumber(double number)
{
    // The open bounds lie one day outside the range because the fraction is cut afterwards:
    // 2958465.75 still gives 31 December 9999. NaN fails both comparisons, so the negated test
    // rejects it.
    if (!(number > DataVazia - 1 && number < UltimoDiaValido + 1))
        return std::nullopt;
    // Truncation goes toward zero on both sides: -1.25 becomes day -1, 29 December 1899.
    return QDate::fromJulianDay(dayZeroJulian + qint64(std::trunc(number)));
}

int dayNumber(const QDate &date)
{
    return date.isValid() ? int(date.toJulianDay() - dayZeroJulian) : DataVazia;
}

std::optional<QDate> dateFromParts(int year, int month, int day)
{
    if (year < 100 || year > 9999 || !QDate::isValid(year, month, day))
        return std::nullopt;
    return QDate(year, month, day);
}

std::optional<QDate> dateFromTexts(QStringView day, QStringView month, QStringView year)
{
    const auto d = pieceNumber(day), m = pieceNumber(month), y = pieceNumber(year);
    if (!d || !m || !y)
        return std::nullopt;
    return dateFromParts(*y, *m, *d);
}

QString dayMonthYearText(const QDate &date)
{
    return QStringLiteral("%1/%2/%3")
        .arg(date.day(), 2, 10, QLatin1Char('0'))
        .arg(date.month(), 2, 10, QLatin1Char('0'))
        .arg(date.year(), 4, 10, QLatin1Char('0'));
}

} // namespace base
