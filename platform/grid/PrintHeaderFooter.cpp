// Parser of the header and footer code language. The font and alignment state runs on across
// lines, as the codes are written once at the start of a text and hold until changed.
#include "grid/PrintHeaderFooter.h"

#include <algorithm>

namespace grid::print {

namespace {

// Ascent and descent of Arial-like faces as fractions of the size, so heights are known
// without a font database or device.
constexpr double kAscent = 0.905, kLineFactor = 1.15;

// Reads a quoted argument ("12") at pos; returns false when there is none.
bool quoted(const QString &s, qsizetype &pos, QString &out) {
    // The quote must stand right at pos. For /fz"12" pos is 3, the closing quote is at 6, out
    // becomes 12 and pos moves to 7. On failure neither pos nor out changes.
    if (pos >= s.size() || s[pos] != QLatin1Char('"')) return false;
    const qsizetype end = s.indexOf(QLatin1Char('"'), pos + 1);
    if (end < 0) return false;
    out = s.mid(pos + 1, end - pos - 1);
    pos = end + 1;
    return true;
}

// An optional 0/1 after a font switch; absent means on.
bool onOff(const QString &s, qsizetype &pos) {
    // Takes the digit only when it is 0 or 1: after /fb2 bold is on and the 2 stays in the text.
    if (pos < s.size() && (s[pos] == QLatin1Char('0') || s[pos] == QLatin1Char('1')))
        return s[pos++] == QLatin1Char('1');
    return true;
}

} // namespace

HeaderText parseHeaderText(const QString &s) {
    HeaderText out;
    // An empty text has no lines and no height; any other text has at least one line.
    if (s.isEmpty()) return out;
    HeaderRun font; // current state; text and field are filled per run
    font.fontName = QStringLiteral("Arial");
    font.fontSize = kHeaderBaseFontSize;
    int align = 0;
    std::vector<HeaderLine> lines(1);
    // Gives the part that new runs go to, opening one when the alignment differs from the last
    // part's. Parts keep the order written: /cA/lB/cC makes three, not two. An alignment code
    // followed by nothing makes none.
    auto part = [&]() -> HeaderPart & {
        HeaderLine &line = lines.back();
        if (line.parts.empty() || line.parts.back().align != align) line.parts.push_back({align, {}});
        return line.parts.back();
    };
    // The loop below hands over ordinary text one character at a time; joining it to the last run
    // of the same font keeps a word in one run. A field always ends the run before it.
    auto addText = [&](const QString &t) {
        HeaderPart &p = part();
        if (!p.runs.empty()) {
            HeaderRun &last = p.runs.back();
            if (last.field == HeaderRun::Field::Text && last.fontName == font.fontName &&
                last.fontSize == font.fontSize && last.bold == font.bold && last.italic == font.italic &&
                last.underline == font.underline) {
                last.text += t;
                return;
            }
        }
        HeaderRun r = font;
        r.text = t;
        p.runs.push_back(r);
    };
    auto addField = [&](HeaderRun::Field f) {
        HeaderRun r = font;
        r.field = f;
        part().runs.push_back(r);
    };
    // Line heights follow the largest font in effect on the line, the one open at its end included.
    std::vector<double> lineSize(1, font.fontSize);

    qsizetype i = 0;
    while (i < s.size()) {
        const QChar ch = s[i];
        // A slash that ends the text has no code after it and is plain text.
        if (ch != QLatin1Char('/') || i + 1 >= s.size()) {
            addText(QString(ch));
            ++i;
            continue;
        }
        // j runs ahead while i stays on the slash, so a code that turns out to be invalid can be
        // given up without losing characters. Letters count in either case, and c2 is null at the
        // end of the text.
        qsizetype j = i + 1;
        const QChar c1 = s[j].toLower();
        const QChar c2 = j + 1 < s.size() ? s[j + 1].toLower() : QChar();
        bool handled = true;
        if (c1 == QLatin1Char('/')) {
            addText(QStringLiteral("/"));
            j += 1;
        } else if (c1 == QLatin1Char('n')) {
            lines.emplace_back();
            // lineSize keeps one entry for each line. The new line starts at the size in force, so
            // a blank line at size 10 is still 11.5 points high.
            lineSize.push_back(font.fontSize);
            j += 1;
        } else if (c1 == QLatin1Char('l') || c1 == QLatin1Char('c') || c1 == QLatin1Char('r')) {
            align = c1 == QLatin1Char('l') ? 0 : c1 == QLatin1Char('c') ? 1 : 2;
            j += 1;
        } else if (c1 == QLatin1Char('p')) {
            // The longer code is tried first: /pcm is the page count followed by m, never the page
            // number followed by cm.
            if (c2 == QLatin1Char('c')) {
                addField(HeaderRun::Field::PageCount);
                j += 2;
            } else {
                addField(HeaderRun::Field::PageNumber);
                j += 1;
            }
        } else if (c1 == QLatin1Char('d')) {
            addField(HeaderRun::Field::Date);
            j += 1;
        } else if (c1 == QLatin1Char('t')) {
            addField(HeaderRun::Field::Time);
            j += 1;
        } else if (c1 == QLatin1Char('f') && !c2.isNull()) {
            // Past both letters, where the optional digit or the quoted argument begins.
            j += 2;
            QString arg;
            switch (c2.unicode()) {
            case 'b': font.bold = onOff(s, j); break;
            case 'i': font.italic = onOff(s, j); break;
            case 'u': font.underline = onOff(s, j); break;
            case 'z': {
                bool ok = false;
                const double v = quoted(s, j, arg) ? arg.trimmed().toDouble(&ok) : 0;
                // A size that is missing, not a number or outside 1 to 400 leaves the font alone,
                // and the code is printed as written.
                if (ok && v >= 1 && v <= 400) font.fontSize = v;
                else handled = false;
                break;
            }
            case 'n':
                if (quoted(s, j, arg) && !arg.trimmed().isEmpty()) font.fontName = arg.trimmed();
                else handled = false;
                break;
            default: handled = false;
            }
            // Only ever grows: a line that begins at 10 and switches to 8 keeps 10, and one that
            // goes to 20 and back keeps 20.
            lineSize.back() = std::max(lineSize.back(), font.fontSize);
        } else {
            handled = false;
        }
        if (!handled) {
            // Only the slash is put out here; reading goes on at the next character, so /x prints
            // as it stands and an invalid /fz"abc" keeps its argument, quotes included. Whatever j
            // had passed over is read again.
            addText(QStringLiteral("/"));
            ++i;
            continue;
        }
        i = j;
    }

    for (std::size_t n = 0; n < lines.size(); ++n) {
        HeaderLine &line = lines[n];
        // For a largest size of 20 the line is 23 points high, with its baseline 18.1 below the
        // top. The heights add up to the height of the whole text.
        double size = lineSize[n];
        for (const HeaderPart &p : line.parts)
            for (const HeaderRun &r : p.runs) size = std::max(size, r.fontSize);
        line.height = size * kLineFactor;
        line.ascent = size * kAscent;
        out.height += line.height;
    }
    out.lines = std::move(lines);
    return out;
}

// Turns one run into the text for a given page. The parsed text is not changed, so one parse
// serves all the pages.
QString expandRun(const HeaderRun &run, const PageFields &f) {
    switch (run.field) {
    case HeaderRun::Field::Text: return run.text;
    case HeaderRun::Field::PageNumber: return QString::number(f.pageNumber);
    case HeaderRun::Field::PageCount: return QString::number(f.pageCount);
    // Date and time have a fixed form whatever the system's language: 5 March 2024 at 9:07 gives
    // 05/03/2024 and 09:07. An unset time gives empty text.
    case HeaderRun::Field::Date: return f.when.date().toString(QStringLiteral("dd/MM/yyyy"));
    case HeaderRun::Field::Time: return f.when.time().toString(QStringLiteral("HH:mm"));
    }
    return {};
}

// Parts are joined by one space in the order written, with no regard to their alignment: /lA/rB
// gives "A B". A line without parts leaves an empty line, so the line count is kept.
QString plainText(const HeaderText &text, const PageFields &fields) {
    QStringList lines;
    for (const HeaderLine &line : text.lines) {
        QStringList parts;
        for (const HeaderPart &p : line.parts) {
            QString t;
            for (const HeaderRun &r : p.runs) t += expandRun(r, fields);
            parts << t;
        }
        lines << parts.join(QLatin1Char(' '));
    }
    return lines.join(QLatin1Char('\n'));
}

} // namespace grid::print
