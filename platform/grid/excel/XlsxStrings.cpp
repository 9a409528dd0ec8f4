/*
 * Escaping and unescaping each make one pass over the UTF-16 units and share escapeAt as the test
 * for a pattern, so what one protects is what the other would decode.
 */
#include "grid/excel/XlsxStrings.h"

namespace grid::excel {

namespace {

bool isHexDigit(QChar c) {
    const char16_t u = c.unicode();
    return (u >= '0' && u <= '9') || (u >= 'a' && u <= 'f') || (u >= 'A' && u <= 'F');
}

// The code of an escape "_xHHHH_" at text[i], or -1.
int escapeAt(const QString &text, qsizetype i) {
    // The length test comes first: it keeps the fixed offsets up to i + 6 inside the text.
    if (i + 7 > text.size() || text[i] != QLatin1Char('_') || text[i + 1] != QLatin1Char('x') || text[i + 6] != QLatin1Char('_'))
        return -1;
    for (qsizetype j = i + 2; j < i + 6; ++j)
        if (!isHexDigit(text[j])) return -1;
    return text.mid(i + 2, 4).toInt(nullptr, 16);
}

QString escape(char16_t code) { return QStringLiteral("_x") + QString::number(code, 16).toUpper().rightJustified(4, QLatin1Char('0')) + QLatin1Char('_'); }

} // namespace

QString xlsxEscaped(const QString &text) {
    QString out;
    out.reserve(text.size());
    // Patterns may share a "_": "_x0041_x0042_" becomes "_x005F_x0041_x005F_x0042_", since each
    // unit is tested in turn.
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        const bool pair = c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate();
        if (pair) {
            out += c;
            // Steps over the low half, which would otherwise be escaped as a lone surrogate.
            out += text[++i];
        } else if ((c.unicode() < 0x20 && c != QLatin1Char('\t') && c != QLatin1Char('\n')) || c.isSurrogate() ||
                   c.unicode() == 0xFFFE || c.unicode() == 0xFFFF || escapeAt(text, i) >= 0) {
            out += escape(c.unicode()); // of a pattern, its "_" alone: the rest goes as it is
        } else {
            out += c;
        }
    }
    return out;
}

QString xlsxUnescaped(const QString &text) {
    if (!text.contains(QLatin1String("_x"))) return text;
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const int code = escapeAt(text, i);
        if (code < 0) {
            out += text[i];
            continue;
        }
        out += QChar(char16_t(code));
        // With the loop's own step this passes all seven units; the decoded character is never
        // rescanned, so a decoded "_" starts no new escape.
        i += 6;
    }
    return out;
}

} // namespace grid::excel
