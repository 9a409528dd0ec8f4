// Dates as the original runtime counts them: whole days from 30 December 1899 (day 0),
// negative before it, valid from 1 January 100 to 31 December 9999 in the Gregorian calendar.
#pragma once

#include <QDate>
#include <QString>
#include <QStringView>
#include <optional>

namespace base {

// The day number that stands for a missing date in both systems: 1 January 100.
inline constexpr int DataVazia = -657434;
// The last day the runtime can hold: 31 December 9999.
inline constexpr int UltimoDiaValido = 2958465;

// The date of a day number; its fraction (the time of day) is dropped toward zero, as the
// runtime's date part is. No date outside DataVazia..UltimoDiaValido or for NaN.
std::optional<QDate> dateFromDayNumber(double dayNumber);

// The day number of a valid date (an invalid QDate gives DataVazia).
int dayNumber(const QDate &date);

// The date of year, month and day when it exists between 1 January 100 and 31 December 9999
// (31 April, 29 February of a common year, day 0, month 13 are no date).
std::optional<QDate> dateFromParts(int year, int month, int day);

// The runtime's reading of a date written as day, month and year pieces (each as written,
// blanks around it allowed): every piece must be decimal digits and the three must make a
// date by dateFromParts. A year written below 100 is no date.
std::optional<QDate> dateFromTexts(QStringView day, QStringView month, QStringView year);

// "dd/mm/yyyy".
QString dayMonthYearText(const QDate &date);

} // namespace base
