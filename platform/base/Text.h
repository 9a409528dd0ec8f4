// Text rules of the original runtime where Qt's differ: 1-based positions that clamp at the
// ends, blanks-only trimming, fixed-width fields, the ANSI character codes, and the memo
// lines that end with a terminator (line feed in the payroll system, Chr(3) in the HR one).
#pragma once

#include <QChar>
#include <QString>
#include <QStringList>
#include <QStringView>

namespace base {

// The line separator inside the human-resources system's text fields (character 3).
inline constexpr QChar SeparadorLinha{u'\x03'};
// The line end of the payroll system's memo texts (character 10).
inline constexpr QChar LineFeed{u'\n'};

// Left / Right / Mid with 1-based positions: a count past the end takes what there is; a
// start past the end gives the empty text; Mid's count -1 (the default) takes the rest. A
// start below 1 counts from 1 and any other negative count takes nothing (the runtime raises
// error 5 there; these never throw).
QString left(QStringView text, qsizetype count);
QString right(QStringView text, qsizetype count);
QString mid(QStringView text, qsizetype start, qsizetype count = -1);

// InStr: 1-based position of the first occurrence of what at or after start, exact
// comparison; 0 when absent, when text is empty or when start is past the end. An empty
// `what` is found at start.
qsizetype inStr(QStringView text, QStringView what, qsizetype start = 1);

// Trim, LTrim, RTrim: only the blank (space) is removed, never tabs or line ends.
QString trim(QStringView text);
QString ltrim(QStringView text);
QString rtrim(QStringView text);

// Space(n) and String(n, c); a negative n gives the empty text.
QString space(qsizetype count);
QString repeated(qsizetype count, QChar c);

// The text cut or padded with blanks on the right to exactly width characters.
QString fitWidth(QStringView text, qsizetype width);

// Chr(code) for 0 to 255: the character of that code in the Windows-1252 code page.
QChar chr(int code);

// The lines of a terminated text: line n is the text between the (n-1)-th and n-th
// terminator; text after the last terminator is no line, and every other character (a
// carriage return included) stays in its line. maxLines < 0 takes every line.
QStringList terminatedLines(QStringView text, QChar terminator = LineFeed, qsizetype maxLines = -1);

// The inverse: every element followed by the terminator.
QString joinTerminated(const QStringList &lines, QChar terminator = SeparadorLinha);

// Every occurrence of one character replaced by another (a memo's line feeds by
// SeparadorLinha keeps its length and its carriage returns).
QString replaceChar(QStringView text, QChar from, QChar to);

// The items of a delimited text as the runtime's sequential input reads them: items are
// separated by commas or line ends (CR, LF or CR LF); blanks around an item are dropped; an
// item in double quotes is taken without them, commas and blanks inside kept. #TRUE# and
// #FALSE# stay as written (the caller reads them as -1 and 0 where it wants a number).
QStringList delimitedItems(QStringView text);

// An item read into a number variable: #TRUE# is -1, #FALSE# is 0, any other item its
// leading number (Numbers.h).
double delimitedNumber(QStringView item);

// One item as a quoted line of such a file: the text between double quotes.
QString quotedItem(QStringView item);

} // namespace base
