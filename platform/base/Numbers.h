// Numbers as the original runtime reads, rounds, converts and writes them: the leading number
// of a text, halves to the even neighbour, 16- and 32-bit whole numbers that overflow with
// error 6, the Str and decimal-text forms and the Format masks the programs use.
#pragma once

#include <QLocale>
#include <QString>
#include <QStringView>
#include <array>
#include <cstdint>

namespace base {

// The leading number of a text ("Val"): blanks (space, tab, line feed) are skipped wherever
// they stand, an optional sign, digits with "." as the decimal separator, and an exponent
// ("E" or "e", optional sign, digits) when digits follow it; the reading stops at the first
// character that cannot continue the number. A text without a leading number gives 0.
// A number beyond the double range throws Overflow.
double leadingNumber(QStringView text);

// A whole number nearest to value, a half going to the even neighbour (2.5 -> 2, 3.5 -> 4).
double roundHalfEven(double value);

// Integer (16-bit) and Long (32-bit) conversions: rounded half to even, then range-checked;
// out of range (or not a number) throws Overflow.
std::int16_t toInteger(double value);
std::int32_t toLong(double value);

// The runtime's decimal text of a number ("CStr"): at most 15 significant digits, "." as the
// separator, no leading zero before the point (.5, -.5), no trailing zeros, exponent form
// (1E+15, 1.5E-05) where the plain form needs more digits.
QString numberText(double value);

// The Str form: numberText with one leading blank for a value that is not negative.
QString str(double value);

// The locale the programs write numbers, dates and sizes in whatever the system's: Brazilian
// Portuguese (the decimal comma, "." between thousands). Each program makes it the default
// locale at its start, so Format below and Qt's own texts follow it.
QLocale programLocale();

// Qt's application object sets the C library's locale from the environment; the libraries under
// the programs (the XLSX writer among them) write numbers through the C library, and files need
// their decimal point whatever the user's locale. Called right after the application is made.
void keepCNumericLocale();

// Format(value, mask) for the masks the programs use: zeros for the minimum digits ("000"),
// "," among them for grouped thousands ("0,0"), "." and zeros for decimals ("0.00"), and
// "E+00" / "E-00" for the exponent form ("0.00E+00"). Rounds half away from zero on the
// value's 15-digit decimal form; separators come from the locale. A mask of another shape
// is a programming error (std::invalid_argument).
QString format(double value, QStringView mask, const QLocale &locale = QLocale());

// The zero masks: element n holds n zeros, element 0 is empty (the programs' Zeros table).
const std::array<QString, 11> &zeros();

} // namespace base
