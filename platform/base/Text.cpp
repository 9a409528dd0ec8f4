// Text helpers with the original runtime's position and trimming rules.
#include "base/Text.h"

#include "base/Numbers.h"

#include <algorithm>

namespace base {

QString left(QStringView text, qsizetype count)
{
    return count <= 0 ? QString() : text.first(std::min(count, text.size())).toString();
}

QString right(QStringView text, qsizetype count)
{
    return count <= 0 ? QString() : text.last(std::min(count, text.size())).toString();
}

QString mid(QStringView text, qsizetype start, qsizetype count)
{
    const qsizetype from = std::max<qsizetype>(start, 1) - 1;
    // Returning here keeps the position and length given to sliced within the text, as it
    // requires.
    if (from >= text.size() || count == 0 || count < -1)
        return {};
    const qsizetype available = text.size() - from;
    return text.sliced(from, count == -1 ? available : std::min(count, available)).toString();
}

qsizetype inStr(QStringView text, QStringView what, qsizetype start)
{
    start = std::max<qsizetype>(start, 1);
    if (text.isEmpty() || start > text.size())
        return 0;
    if (what.isEmpty())
        return start;
    // indexOf counts from 0, hence the 1 taken off here and added to the result: searching
    // "banana" for "a" from 3 looks from index 2, finds index 3 and returns 4.
    const qsizetype at = text.indexOf(what, start - 1, Qt::CaseSensitive);
    return at < 0 ? 0 : at + 1;
}

QString ltrim(QStringView text)
{
    qsizetype i = 0;
    while (i < text.size() && text[i] == u' ')
        ++i;
    return text.sliced(i).toString();
}

QString rtrim(QStringView text)
{
    qsizetype n = text.size();
    while (n > 0 && text[n - 1] == u' ')
        --n;
    return text.first(n).toString();
}

// The text rtrim returns lives until the whole expression ends, so the view ltrim takes of it
// stays valid.
QString trim(QStringView text) { return ltrim(rtrim(text)); }

QString space(qsizetype count) { return repeated(count, u' '); }

QString repeated(qsizetype count, QChar c) { return count <= 0 ? QString() : QString(count, c); }

QString fitWidth(QStringView text, qsizetype width)
{
    // left makes the cut and leftJustified the padding; a negative width is raised to 0 and gives
    // an empty text.
    return left(text, width).leftJustified(std::max<qsizetype>(width, 0), u' ');
}

QChar chr(int code)
{
    // Codes 128 to 159 are where Windows-1252 differs from Latin-1; the five codes it leaves
    // undefined keep their Latin-1 control characters, so every byte has a character.
    static const char16_t high[32] = {
        0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
        0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
        0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
        0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
    };
    // Only the low byte counts, so 321 gives the same character as 65, and the table index below
    // stays between 0 and 31.
    code &= 0xFF;
    return code >= 0x80 && code < 0xA0 ? QChar(high[code - 0x80]) : QChar(char16_t(code));
}

QStringList terminatedLines(QStringView text, QChar terminator, qsizetype maxLines)
{
    QStringList lines;
    qsizetype from = 0;
    while (maxLines < 0 || lines.size() < maxLines) {
        const qsizetype at = text.indexOf(terminator, from);
        // Text after the last terminator is left out: "a", line feed, "b" gives only "a".
        if (at < 0)
            break;
        lines << text.sliced(from, at - from).toString();
        from = at + 1;
    }
    return lines;
}

// terminatedLines with the same terminator gives the list back as long as no line contains that
// character; an empty list gives an empty text.
QString joinTerminated(const QStringList &lines, QChar terminator)
{
    QString out;
    for (const QString &line : lines)
        out += line + terminator;
    return out;
}

QString replaceChar(QStringView text, QChar from, QChar to)
{
    QString out = text.toString();
    out.replace(from, to);
    return out;
}

QStringList delimitedItems(QStringView text)
{
    QStringList items;
    const qsizetype n = text.size();
    qsizetype i = 0;
    auto isLineEnd = [&](qsizetype k) { return text[k] == u'\r' || text[k] == u'\n'; };
    // Passes one separator at i: a comma, or a line end with CR LF taken as one.
    auto passSeparator = [&] {
        if (i < n && text[i] == u'\r' && i + 1 < n && text[i + 1] == u'\n')
            i += 2;
        else if (i < n)
            ++i;
    };

    // Each pass reads one item and then one separator. Two separators in a row give an empty item,
    // but one at the very end adds nothing: "a,,b," yields "a", "" and "b".
    while (i < n) {
        while (i < n && (text[i] == u' ' || text[i] == u'\t'))
            ++i;
        QString item;
        if (i < n && text[i] == u'"') {
            // The next quote closes the item, and line ends before it belong to the item too.
            // Without a closing quote the item runs to the end of the text.
            const qsizetype close = text.indexOf(u'"', i + 1);
            const qsizetype end = close < 0 ? n : close;
            item = text.sliced(i + 1, end - i - 1).toString();
            i = close < 0 ? n : close + 1;
            // Whatever stands between the closing quote and the next separator is dropped, so that
            // the next item starts in the right place.
            while (i < n && text[i] != u',' && !isLineEnd(i))
                ++i;
        } else {
            const qsizetype from = i;
            while (i < n && text[i] != u',' && !isLineEnd(i))
                ++i;
            qsizetype end = i;
            // Leading blanks were passed before the item began; the trailing ones are cut here,
            // and the from limit stops at an empty item.
            while (end > from && (text[end - 1] == u' ' || text[end - 1] == u'\t'))
                --end;
            item = text.sliced(from, end - from).toString();
        }
        items << item;
        passSeparator();
    }
    return items;
}

double delimitedNumber(QStringView item)
{
    // The words must match exactly, capitals included; any other spelling goes to leadingNumber,
    // which gives 0 for a text that starts with "#".
    if (item == u"#TRUE#")
        return -1;
    if (item == u"#FALSE#")
        return 0;
    return leadingNumber(item);
}

QString quotedItem(QStringView item) { return u'"' + item.toString() + u'"'; }

} // namespace base
