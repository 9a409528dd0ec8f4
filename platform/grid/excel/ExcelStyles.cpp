// Colours, border styles, header/footer codes and sheet names between Excel and the grid.
#include "grid/excel/ExcelStyles.h"

#include "grid/PrintHeaderFooter.h"
#include "ui/Colors.h"

#include <QColor>
#include <QSet>
#include <algorithm>
#include <array>

namespace grid::excel {

// Red sits in the lowest byte and blue in the third, so 255, 128, 0 gives 0x0080FF. Each channel
// is masked to its low eight bits rather than clamped: 256 becomes 0.
Color colorFromRgb(int red, int green, int blue) {
    return Color(red & 0xFF) | (Color(green & 0xFF) << 8) | (Color(blue & 0xFF) << 16);
}

// Returns red in the high byte (0xRRGGBB), the reverse of the grid's order: 0x0080FF comes back as
// 0xFF8000.
std::uint32_t rgbFromColor(Color c) {
    // plain colours by their bits: a file can be written with no GUI application running
    if (!ui::isSystemColor(long(c))) return ((c & 0xFF) << 16) | (c & 0xFF00) | ((c >> 16) & 0xFF);
    // A system colour holds no red, green and blue of its own, so it is resolved to a concrete
    // colour here and the file gets that fixed value.
    const QColor q = ui::toQColor(long(c));
    return (std::uint32_t(q.red()) << 16) | (std::uint32_t(q.green()) << 8) | std::uint32_t(q.blue());
}

// The table is indexed by Excel's line number, and a number outside 0..13 gives 0, no particular
// style. Several Excel lines share a grid style, so a round trip can simplify them: double (6)
// becomes 8 and is written back as thick (5), and hair (7) returns as dotted (4).
int borderStyleFromExcel(int line) {
    // none thin medium dashed dotted thick double hair mDashed dashDot mDashDot dashDotDot mDashDotDot slant
    static constexpr std::array<int, 14> grid = {0, 11, 1, 12, 13, 8, 8, 13, 2, 14, 4, 15, 5, 4};
    return line >= 0 && line < int(grid.size()) ? grid[std::size_t(line)] : 0;
}

// The two tables must be changed together: apart from double, hair and slant, each Excel line read
// through borderStyleFromExcel must come back as itself here, as thin does (1 to 11 to 1).
int borderStyleToExcel(int style) {
    // the grid's 0..15: default solid dash dot dashDot dashDotDot blank medium thick mDash mDot
    // fine, fine dash, fine dot, fine dashDot, fine dashDotDot
    static constexpr std::array<int, 16> excel = {0, 2, 8, 4, 10, 12, 0, 2, 5, 8, 4, 1, 3, 4, 9, 11};
    return style >= 0 && style < int(excel.size()) ? excel[std::size_t(style)] : 0;
}

namespace {

// A slash starts a code in the grid's text, so a literal one is doubled: "1/2" becomes "1//2".
QString slashes(const QString &text) {
    QString t = text;
    t.replace(QLatin1Char('/'), QStringLiteral("//"));
    return t;
}

// One &L/&C/&R section, line by line, in grid codes.
QStringList sectionLines(const QString &s, const QString &sheetName) {
    // Starts with one empty line so that lines.last() below is valid from the first character.
    QStringList lines{QString()};
    // Excel's style codes toggle while the grid's state on or off outright, so the current state
    // is tracked here. It carries across line breaks within the section.
    bool bold = false, italic = false, underline = false;
    for (qsizetype i = 0; i < s.size(); ++i) {
        const QChar c = s[i];
        if (c == QLatin1Char('\n')) {
            lines << QString();
            continue;
        }
        if (c == QLatin1Char('\r')) continue;
        QString &out = lines.last();
        // An ampersand that ends the text has no code letter after it and is kept as a plain
        // character.
        if (c != QLatin1Char('&') || i + 1 >= s.size()) {
            out += c == QLatin1Char('/') ? QStringLiteral("//") : QString(c);
            continue;
        }
        const QChar k = s[++i];
        switch (k.toUpper().toLatin1()) {
        case '&': out += QLatin1Char('&'); break;
        case 'P': out += QStringLiteral("/p"); break;
        case 'N': out += QStringLiteral("/pc"); break;
        case 'D': out += QStringLiteral("/d"); break;
        case 'T': out += QStringLiteral("/t"); break;
        case 'A': out += slashes(sheetName); break;
        case 'B': bold = !bold; out += bold ? QStringLiteral("/fb1") : QStringLiteral("/fb0"); break;
        case 'I': italic = !italic; out += italic ? QStringLiteral("/fi1") : QStringLiteral("/fi0"); break;
        case 'U':
        case 'E': underline = !underline; out += underline ? QStringLiteral("/fu1") : QStringLiteral("/fu0"); break;
        case '"': {
            const qsizetype end = s.indexOf(QLatin1Char('"'), i + 1);
            // With no closing quote the rest of the section is taken as the font spec, and setting
            // i to the size then ends the loop.
            const QString spec = s.mid(i + 1, end < 0 ? -1 : end - i - 1);
            i = end < 0 ? s.size() : end;
            const QString name = spec.section(QLatin1Char(','), 0, 0).trimmed();
            const QString style = spec.section(QLatin1Char(','), 1).toLower();
            // A name of "-" means the current font stays, so only the style part is used.
            if (!name.isEmpty() && name != QLatin1String("-")) out += QStringLiteral("/fn\"%1\"").arg(name);
            if (!style.isEmpty()) {
                // A named style sets both flags instead of toggling them: "Arial,Bold" gives
                // /fn"Arial"/fb1/fi0, and "Regular" turns both off.
                bold = style.contains(QLatin1String("bold"));
                italic = style.contains(QLatin1String("italic"));
                out += bold ? QStringLiteral("/fb1") : QStringLiteral("/fb0");
                out += italic ? QStringLiteral("/fi1") : QStringLiteral("/fi0");
            }
            break;
        }
        default:
            if (k.isDigit()) {
                qsizetype j = i;
                while (j < s.size() && s[j].isDigit()) ++j;
                out += QStringLiteral("/fz\"%1\"").arg(s.mid(i, j - i));
                // Stops on the last digit, because the loop's own ++i moves past it.
                i = j - 1;
            } else if (k == QLatin1Char('K')) {
                i += 6; // a colour: &Krrggbb, not kept
            }
            // &F (file), &Z (path), &G (picture), &S &X &Y (strike, super, subscript): not kept
            break;
        }
    }
    return lines;
}

} // namespace

// Excel stores each section whole with its own line breaks, while the grid stores line by line
// with the alignments inside each. "&LA&RB\nC" therefore becomes "/lA/rB/n/rC".
QString headerFooterFromExcel(const QString &excel, const QString &sheetName) {
    // split into sections; text before any section code is centred, as Excel shows it
    std::array<QString, 3> sec; // left, centre, right
    int cur = 1;
    for (qsizetype i = 0; i < excel.size(); ++i) {
        if (excel[i] == QLatin1Char('&') && i + 1 < excel.size()) {
            const QChar k = excel[i + 1].toUpper();
            if (k == QLatin1Char('L') || k == QLatin1Char('C') || k == QLatin1Char('R')) {
                cur = k == QLatin1Char('L') ? 0 : k == QLatin1Char('C') ? 1 : 2;
                ++i;
                continue;
            }
            // Other codes are copied as a pair, so in "&&L" the second ampersand is not taken for
            // the start of a left section.
            sec[std::size_t(cur)] += excel[i];
            sec[std::size_t(cur)] += excel[++i];
            continue;
        }
        sec[std::size_t(cur)] += excel[i];
    }
    std::array<QStringList, 3> lines;
    qsizetype count = 0;
    for (int k = 0; k < 3; ++k) {
        // An absent section keeps an empty list and adds nothing to the line count.
        if (!sec[std::size_t(k)].isEmpty()) lines[std::size_t(k)] = sectionLines(sec[std::size_t(k)], sheetName);
        count = std::max(count, lines[std::size_t(k)].size());
    }
    static const char *codes[] = {"/l", "/c", "/r"};
    QString out;
    for (qsizetype l = 0; l < count; ++l) {
        if (l) out += QStringLiteral("/n");
        for (int k = 0; k < 3; ++k)
            if (l < lines[std::size_t(k)].size() && !lines[std::size_t(k)][l].isEmpty())
                out += QLatin1String(codes[k]) + lines[std::size_t(k)][l];
    }
    return out;
}

QString headerFooterToExcel(const QString &grid) {
    const print::HeaderText parsed = print::parseHeaderText(grid);
    std::array<QStringList, 3> sections; // lines per alignment
    for (std::size_t l = 0; l < parsed.lines.size(); ++l) {
        std::array<QString, 3> line;
        for (const print::HeaderPart &part : parsed.lines[l].parts) {
            QString &out = line[std::size_t(std::clamp(part.align, 0, 2))];
            for (const print::HeaderRun &run : part.runs) {
                switch (run.field) {
                case print::HeaderRun::Field::PageNumber: out += QStringLiteral("&P"); break;
                case print::HeaderRun::Field::PageCount: out += QStringLiteral("&N"); break;
                case print::HeaderRun::Field::Date: out += QStringLiteral("&D"); break;
                case print::HeaderRun::Field::Time: out += QStringLiteral("&T"); break;
                case print::HeaderRun::Field::Text: {
                    QString t = run.text;
                    // A lone ampersand would be read as a code by Excel.
                    t.replace(QLatin1Char('&'), QStringLiteral("&&"));
                    QString style;
                    if (run.bold) style += QStringLiteral(" Bold");
                    if (run.italic) style += QStringLiteral(" Italic");
                    out += QStringLiteral("&\"%1,%2\"").arg(run.fontName, style.isEmpty() ? QStringLiteral("Regular") : style.trimmed());
                    if (run.fontSize != print::kHeaderBaseFontSize) out += QStringLiteral("&%1").arg(qRound(run.fontSize));
                    // The code toggles, so it is written again after the text to keep the
                    // underline from running into the next run.
                    if (run.underline) out += QStringLiteral("&U");
                    // a size code followed by a digit would run into it
                    if (!t.isEmpty() && t[0].isDigit() && run.fontSize != print::kHeaderBaseFontSize) out += QLatin1Char(' ');
                    out += t;
                    if (run.underline) out += QStringLiteral("&U");
                    break;
                }
                }
            }
        }
        // Every section gets an entry for each line, even an empty one, so text on the second line
        // stays there: right-aligned "B" gives "&R\nB".
        for (int k = 0; k < 3; ++k) sections[std::size_t(k)] << line[std::size_t(k)];
    }
    QString out;
    static const char *codes[] = {"&L", "&C", "&R"};
    for (int k = 0; k < 3; ++k) {
        // empty lines stay (they give the header its height), sections with no text go
        const QStringList &ls = sections[std::size_t(k)];
        if (std::any_of(ls.begin(), ls.end(), [](const QString &l) { return !l.isEmpty(); }))
            out += QLatin1String(codes[k]) + ls.join(QLatin1Char('\n'));
    }
    return out;
}

// Returns one name per input in the same order, so positions still match the sheets. Earlier names
// win: "Data", "data" becomes "Data", "data (2)".
QStringList validSheetNames(const QStringList &names, QStringList *notes) {
    QStringList out;
    QSet<QString> taken;
    static const QString bad = QStringLiteral("[]:*?/\\");
    for (qsizetype i = 0; i < names.size(); ++i) {
        QString n = names[i];
        for (QChar &c : n)
            if (bad.contains(c) || c.unicode() < 0x20) c = QLatin1Char('_');
        while (n.startsWith(QLatin1Char('\''))) n.remove(0, 1);
        while (n.endsWith(QLatin1Char('\''))) n.chop(1);
        n = n.left(31);
        if (n.trimmed().isEmpty()) n = QStringLiteral("Plan%1").arg(i + 1);
        // Compared in lower case because Excel treats names differing only in case as the same.
        if (taken.contains(n.toLower())) {
            const QString base = n;
            for (int k = 2;; ++k) {
                const QString suffix = QStringLiteral(" (%1)").arg(k);
                // The suffix is always added to the original base, shortened so the whole fits 31
                // characters: " (2)" leaves 27 for the base.
                n = base.left(31 - suffix.size()) + suffix;
                if (!taken.contains(n.toLower())) break;
            }
        }
        taken.insert(n.toLower());
        // The notes list is optional. Both names go into one arg call, so a "%2" inside a sheet
        // name is not substituted.
        if (n != names[i] && notes)
            *notes << QStringLiteral("A planilha \"%1\" foi gravada como \"%2\"").arg(names[i], n);
        out << n;
    }
    return out;
}

} // namespace grid::excel
