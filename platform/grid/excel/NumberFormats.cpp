// A format code is read section by section (positive; negative; zero; text) into what the grid
// can show: the kind of value, the digits, and the order of sign, symbol and number, written as
// a short pattern ("S N", "(SN)", "N-") that names the grid's positive and negative styles.
#include "grid/excel/NumberFormats.h"

#include "grid/DisplayText.h"

#include <QStringList>
#include <algorithm>
#include <array>

namespace grid::excel {

namespace {

// The sign/symbol/number orders of the grid's styles: S the symbol, N the number.
constexpr std::array<const char *, 17> kCurrencyNeg = {
    "",      "(SN)",  "-SN",   "S-N",   "SN-",   "(NS)",   "-NS",    "N-S",   "NS-",
    "-N S",  "-S N",  "N S-",  "S N-",  "S -N",  "N- S",   "(S N)",  "(N S)"};
// Patterns are compared as whole strings and a style's number is its place in the table, so the
// order must stay. Place 0 is empty in all three tables and stands for no listed style.
constexpr std::array<const char *, 5> kCurrencyPos = {"", "SN", "NS", "S N", "N S"};
constexpr std::array<const char *, 6> kNumberNeg = {"", "(N)", "-N", "- N", "N-", "N -"};

const std::array<const char *, 50> &builtins() {
    static const std::array<const char *, 50> table = {
        "General", "0", "0.00", "#,##0", "#,##0.00",
        "\"$\"#,##0_);\\(\"$\"#,##0\\)", "\"$\"#,##0_);[Red]\\(\"$\"#,##0\\)",
        "\"$\"#,##0.00_);\\(\"$\"#,##0.00\\)", "\"$\"#,##0.00_);[Red]\\(\"$\"#,##0.00\\)",
        "0%", "0.00%", "0.00E+00", "# ?/?", "# ?\?/?\?",
        "dd/mm/yyyy", "d-mmm-yy", "d-mmm", "mmm-yy", "h:mm AM/PM", "h:mm:ss AM/PM", "h:mm", "h:mm:ss",
        "m/d/yy h:mm", "", "", "", "", "", "", "", "", "", "", "", "", "", "",
        "#,##0 ;(#,##0)", "#,##0 ;[Red](#,##0)", "#,##0.00;(#,##0.00)", "#,##0.00;[Red](#,##0.00)",
        "_(* #,##0_);_(* \\(#,##0\\);_(* \"-\"_);_(@_)",
        "_(\"$\"* #,##0_);_(\"$\"* \\(#,##0\\);_(\"$\"* \"-\"_);_(@_)",
        "_(* #,##0.00_);_(* \\(#,##0.00\\);_(* \"-\"??_);_(@_)",
        "_(\"$\"* #,##0.00_);_(\"$\"* \\(#,##0.00\\);_(\"$\"* \"-\"??_);_(@_)",
        "mm:ss", "[h]:mm:ss", "mmss.0", "##0.0E+0", "@"};
    return table;
}

// One of these marks anywhere in a literal makes it a currency symbol. Others, such as CHF, count
// only in the "[$CHF]" form, which readSection handles by itself.
bool isCurrencyText(const QString &t) {
    static const QString marks = QStringLiteral("$€£¥₩₹₽");
    for (QChar c : t)
        if (marks.contains(c)) return true;
    return false;
}

// Splits at ";" outside quotes, escapes and brackets.
QStringList sections(const QString &code) {
    // Quotes, brackets and backslashes are copied along with their text, since readSection has to
    // interpret them again. The result has at least one entry, even for an empty code, so secs[0]
    // exists for the caller.
    QStringList out;
    QString cur;
    bool quoted = false, bracket = false;
    for (qsizetype i = 0; i < code.size(); ++i) {
        const QChar c = code[i];
        if (quoted) {
            if (c == QLatin1Char('"')) quoted = false;
        } else if (bracket) {
            if (c == QLatin1Char(']')) bracket = false;
        } else if (c == QLatin1Char('"')) {
            quoted = true;
        } else if (c == QLatin1Char('[')) {
            bracket = true;
        } else if (c == QLatin1Char('\\') && i + 1 < code.size()) {
            // The escaped character goes along with its backslash, so an escaped ";" does not
            // split and an escaped quote does not open a quoted run.
            cur += c;
            cur += code[++i];
            continue;
        } else if (c == QLatin1Char(';')) {
            out << cur;
            cur.clear();
            continue;
        }
        cur += c;
    }
    // The last section has no ";" after it. "0;" therefore gives two sections, "0" and an empty
    // one.
    out << cur;
    return out;
}

// What one section shows.
struct Section {
    // Built by addPattern in reading order and compared with the style tables.
    QString pattern;        // S, N, '-', '(', ')', ' '
    QString symbol;
    bool red = false, text = false, general = false, percent = false;
    bool date = false, time = false;
    // intDigits counts every placeholder before the point and intZeros only the "0" ones: "#,##0"
    // gives 4 and 1.
    int intZeros = 0, intDigits = 0, decimals = 0;
    bool thousands = false;
    // Places among the runs of date and time letters, -1 when absent. Only their relative order is
    // used.
    int posD = -1, posM = -1, posY = -1, yearLen = 0;
    QChar dateSep;
};

void addPattern(Section &s, QChar c) {
    // Leading and repeated blanks are dropped, as the tables hold none.
    if (c == QLatin1Char(' ') && (s.pattern.isEmpty() || s.pattern.endsWith(QLatin1Char(' ')))) return;
    // A whole run of digit placeholders is one N, so "#,##0.00" adds a single letter.
    if (c == QLatin1Char('N') && s.pattern.endsWith(QLatin1Char('N'))) return;
    s.pattern += c;
}

void addLiteral(Section &s, const QString &t, bool dateContext) {
    if (isCurrencyText(t)) {
        // A blank inside the quoted symbol is part of the order: 0" €" becomes "N S" with the
        // symbol "€" alone, which is style 4 of the positive table.
        if (t.startsWith(QLatin1Char(' '))) addPattern(s, QLatin1Char(' '));
        if (s.symbol.isEmpty()) s.symbol = t.trimmed();
        addPattern(s, QLatin1Char('S'));
        if (t.endsWith(QLatin1Char(' '))) addPattern(s, QLatin1Char(' '));
        return;
    }
    for (QChar c : t) {
        // The three positions add up to -3 while no day, month or year has been read, so a
        // separator counts only after a date part. The first one found is kept.
        if (dateContext && s.dateSep.isNull() && QStringLiteral("/-. ").contains(c) && s.posD + s.posM + s.posY > -3)
            s.dateSep = c;
        if (c == QLatin1Char('-') || c == QLatin1Char('(') || c == QLatin1Char(')') || c == QLatin1Char(' '))
            addPattern(s, c);
    }
}

Section readSection(const QString &sec) {
    Section s;
    if (sec.trimmed().compare(QLatin1String("General"), Qt::CaseInsensitive) == 0) {
        s.general = true;
        return s;
    }
    // Once set, these hold to the end of the section: digits after an exponent or a fraction bar
    // are not counted, and those after the point count as decimals.
    bool inFraction = false, afterPoint = false, exponent = false;
    int tokenIndex = 0;
    QChar lastDateLetter;
    for (qsizetype i = 0; i < sec.size(); ++i) {
        const QChar c = sec[i];
        const QChar lc = c.toLower();
        const bool dateContext = s.date || s.time;
        if (c == QLatin1Char('"')) {
            const qsizetype end = sec.indexOf(QLatin1Char('"'), i + 1);
            const QString t = sec.mid(i + 1, end < 0 ? -1 : end - i - 1);
            addLiteral(s, t, dateContext);
            // An unclosed quote takes the rest of the section, and the loop then ends. An unclosed
            // bracket below does the same.
            i = end < 0 ? sec.size() : end;
        } else if (c == QLatin1Char('\\') && i + 1 < sec.size()) {
            addLiteral(s, QString(sec[++i]), dateContext);
        } else if (c == QLatin1Char('[')) {
            const qsizetype end = sec.indexOf(QLatin1Char(']'), i + 1);
            const QString b = sec.mid(i + 1, end < 0 ? -1 : end - i - 1);
            i = end < 0 ? sec.size() : end;
            if (b.startsWith(QLatin1Char('$'))) {
                // The symbol lies between "$" and the first "-": "[$€-407]" gives "€", while
                // "[$-409]" names only a locale and gives no symbol.
                const QString sym = b.mid(1).section(QLatin1Char('-'), 0, 0);
                if (!sym.isEmpty()) {
                    if (s.symbol.isEmpty()) s.symbol = sym;
                    addPattern(s, QLatin1Char('S'));
                }
            } else if (b.compare(QLatin1String("Red"), Qt::CaseInsensitive) == 0) {
                s.red = true;
            } else if (!b.isEmpty() && QStringLiteral("hms").contains(b[0].toLower())) {
                s.time = true; // elapsed time
            }
        } else if (c == QLatin1Char('_') || c == QLatin1Char('*')) {
            // Skipping the next character also keeps the ")" of "#,##0_)" out of the pattern,
            // which stays "N" and still matches a style.
            ++i; // a space as wide as the next character, or a fill: nothing of the value
        } else if (c == QLatin1Char('@')) {
            s.text = true;
        } else if (dateContext && (c == QLatin1Char('0')) && afterPoint) {
            // fractions of a second
        } else if (c == QLatin1Char('0') || c == QLatin1Char('#') || c == QLatin1Char('?')) {
            if (exponent || inFraction) continue;
            addPattern(s, QLatin1Char('N'));
            if (afterPoint) ++s.decimals;
            else {
                ++s.intDigits;
                if (c == QLatin1Char('0')) ++s.intZeros;
            }
        } else if (c == QLatin1Char('.') && !dateContext) {
            afterPoint = true;
            // A number may start with its point, as in ".00", so the point also places the N;
            // after a digit this adds nothing.
            addPattern(s, QLatin1Char('N'));
        } else if (c == QLatin1Char('.') && dateContext) {
            afterPoint = true;
            addLiteral(s, QString(c), true);
        } else if (c == QLatin1Char(',') && !dateContext) {
            if (!afterPoint && s.intDigits > 0) s.thousands = true;
        } else if (c == QLatin1Char('%')) {
            s.percent = true;
        } else if (lc == QLatin1Char('e') && i + 1 < sec.size() &&
                   (sec[i + 1] == QLatin1Char('+') || sec[i + 1] == QLatin1Char('-'))) {
            exponent = true;
            // The sign belongs to the exponent. Left in, the "-" of "0.00E-00" would turn the
            // pattern into "N-", a trailing minus.
            ++i;
        } else if (c == QLatin1Char('/') && !dateContext && s.intDigits + s.decimals > 0) {
            inFraction = true;
        } else if (c == QLatin1Char('$')) {
            if (s.symbol.isEmpty()) s.symbol = QStringLiteral("$");
            addPattern(s, QLatin1Char('S'));
        } else if (sec.mid(i, 5).compare(QLatin1String("AM/PM"), Qt::CaseInsensitive) == 0) {
            s.time = true;
            // The whole mark is passed over, or its M would be read as a month and turn a time
            // into a date.
            i += 4;
        } else if (sec.mid(i, 3).compare(QLatin1String("A/P"), Qt::CaseInsensitive) == 0) {
            s.time = true;
            i += 2;
        } else if (lc == QLatin1Char('d') || lc == QLatin1Char('y') || lc == QLatin1Char('m') ||
                   lc == QLatin1Char('h') || lc == QLatin1Char('s')) {
            qsizetype run = 1;
            while (i + run < sec.size() && sec[i + run].toLower() == lc) ++run;
            // "m" is minutes right after an hour ("h:mm") or right before a colon ("mm:ss"), and a
            // month otherwise. In "m/d/yy h:mm" the first is the month and the last the minutes.
            const bool minutes = lc == QLatin1Char('m') &&
                                 (lastDateLetter == QLatin1Char('h') ||
                                  sec.mid(i + run).trimmed().startsWith(QLatin1Char(':')));
            if (lc == QLatin1Char('d')) {
                s.date = true;
                if (s.posD < 0) s.posD = tokenIndex;
            } else if (lc == QLatin1Char('y')) {
                s.date = true;
                if (s.posY < 0) s.posY = tokenIndex, s.yearLen = int(run);
            } else if (lc == QLatin1Char('m') && !minutes) {
                s.date = true;
                if (s.posM < 0) s.posM = tokenIndex;
            } else {
                s.time = true;
            }
            lastDateLetter = lc;
            ++tokenIndex;
            // The loop's own step takes the last letter of the run.
            i += run - 1;
        } else {
            addLiteral(s, QString(c), dateContext);
        }
    }
    while (s.pattern.endsWith(QLatin1Char(' '))) s.pattern.chop(1);
    return s;
}

template <std::size_t N> int styleOf(const std::array<const char *, N> &table, const QString &pattern) {
    // The search starts at 1 so that the empty entry can't match; an empty or unlisted pattern
    // gives -1.
    for (std::size_t i = 1; i < N; ++i)
        if (pattern == QLatin1String(table[i])) return int(i);
    return -1;
}

// A negative section the table does not name: parentheses, else where the minus stands.
int nearestCurrencyNeg(const QString &p) {
    // The numbers returned are places in kCurrencyNeg: 15 is "(S N)" and 1 is "(SN)". Without
    // parentheses blanks are ignored: "- S N" has its minus first and the symbol before the
    // number, so it becomes 2, "-SN"; "N - S" becomes 7, "N-S".
    if (p.contains(QLatin1Char('('))) return p.contains(QLatin1Char(' ')) ? 15 : 1;
    const qsizetype minus = p.indexOf(QLatin1Char('-')), sym = p.indexOf(QLatin1Char('S')),
                    num = p.indexOf(QLatin1Char('N'));
    if (minus < 0) return 0;
    if (minus < sym && minus < num) return sym < num ? 2 : 6;
    if (minus > sym && minus > num) return sym < num ? 4 : 8;
    return sym < num ? 3 : 7;
}

int nearestNumberNeg(const QString &p) {
    if (p.contains(QLatin1Char('('))) return 1;
    const qsizetype minus = p.indexOf(QLatin1Char('-')), num = p.indexOf(QLatin1Char('N'));
    // No minus and no parentheses, as in "0;[Red]0", gives style 0; the colour is carried
    // separately in negRed.
    if (minus < 0) return 0;
    return minus < num ? 2 : 4;
}

// A pattern with the number's code and the symbol's in place; a currency without a symbol also
// loses the blank that would stand between them.
QString fill(const char *pattern, const QString &number, const QString &symbol, bool currency) {
    // "(SN)" with the number "0.00" and a quoted "$" gives ("$"0.00). Excel shows parentheses,
    // minus and blank as they are, so they need no quotes.
    QString out;
    for (const char *p = pattern; *p; ++p) {
        if (*p == 'N') out += number;
        else if (*p == 'S') out += symbol;
        else if (*p == ' ' && currency && symbol.isEmpty()) continue;
        else out += QLatin1Char(*p);
    }
    return out;
}

QString digitsCode(int decimals, bool thousands, bool leadingZero) {
    // "#" leaves out a zero before the point: with two decimals 0.5 shows as ".50", against "0.50"
    // with the leading zero.
    QString out = thousands ? (leadingZero ? QStringLiteral("#,##0") : QStringLiteral("#,###"))
                            : (leadingZero ? QStringLiteral("0") : QStringLiteral("#"));
    // Excel accepts at most 30 decimals.
    if (decimals > 0) out += QLatin1Char('.') + QString(std::clamp(decimals, 0, 30), QLatin1Char('0'));
    return out;
}

} // namespace

QString builtinNumberFormat(int id) {
    if (id < 0 || id >= int(builtins().size())) return {};
    return QString::fromUtf8(builtins()[std::size_t(id)]);
}

int builtinNumberFormatId(const QString &code) {
    // Id 14 is passed over because Excel shows it as the short date of the user's region, so a
    // fixed day-month-year code must not turn into it. The empty entries are passed over too, or
    // an empty code would get id 23.
    for (std::size_t i = 0; i < builtins().size(); ++i)
        if (i != 14 && *builtins()[i] && code == QString::fromUtf8(builtins()[i])) return int(i);
    return -1;
}

void applyNumberFormat(const QString &code, Format &f) {
    if (code.trimmed().isEmpty()) return;
    const QStringList secs = sections(code);
    // Only the first two sections are used, the positive one for the type and digits and the
    // negative one for its style and colour. Fields of f that belong to other cell types keep
    // their values.
    const Section s = readSection(secs[0]);
    if (s.general) return;
    if (s.date) {
        f.cellType = CellTypeDate;
        // An absent part sorts last: "mmm-yy" has month 0, year 1 and day 99, which makes it month
        // first, style 2. "yyyy-mm-dd" has 0, 1, 2 and gives style 3.
        const auto key = [](int p) { return p < 0 ? 99 : p; };
        const int d = key(s.posD), m = key(s.posM), y = key(s.posY);
        f.dateFormat = (y < m && m < d) ? 3 : (m < d ? 2 : 1);
        // The separator is stored as its character code, and a dot is stored as a slash. A date
        // without a separator keeps the one f had.
        if (!s.dateSep.isNull())
            f.dateSeparator = s.dateSep == QLatin1Char('-') ? 45 : s.dateSep == QLatin1Char(' ') ? 32 : 47;
        if (s.yearLen > 0) f.dateCentury = s.yearLen > 2;
        return;
    }
    if (s.text && s.intDigits == 0 && s.decimals == 0) {
        f.cellType = CellTypeEdit;
        return;
    }
    if (s.intDigits == 0 && s.decimals == 0 && !s.time) return; // a code of literals only
    const Section neg = secs.size() > 1 ? readSection(secs[1]) : Section{};
    const bool hasNeg = secs.size() > 1 && !neg.pattern.isEmpty();
    // The grid shows the bare value, so a percentage needs two more decimals: 12.5% under "0.0%"
    // is 0.125, hence 1 + 2 = 3. A time is a fraction of a day and one second is about 0.0000116,
    // so it gets six, the most allowed here.
    const int decimals = std::clamp(s.decimals + (s.percent ? 2 : 0) + (s.time ? 6 : 0), 0, 6);
    // The field is inverted: 0 shows the zero before the point and 1 leaves it out. A time code
    // without digit placeholders shows it.
    const int leadingZero = (s.intZeros > 0 || (s.intDigits == 0 && s.time)) ? 0 : 1;
    // The symbol decides between currency and number. Built-in format 7 has the symbol "$",
    // positive "SN" (style 1), negative "(SN)" (style 1), two decimals and separators.
    if (!s.symbol.isEmpty()) {
        f.cellType = CellTypeCurrency;
        f.currencySymbol = s.symbol.left(4);
        f.currencyShowSymbol = true;
        f.currencyDecPlaces = decimals;
        f.currencyShowSep = s.thousands;
        f.currencyLeadingZero = leadingZero;
        const int pos = styleOf(kCurrencyPos, s.pattern);
        f.currencyPosStyle = pos < 0 ? 0 : pos;
        if (hasNeg) {
            const int n = styleOf(kCurrencyNeg, neg.pattern);
            f.currencyNegStyle = n < 0 ? nearestCurrencyNeg(neg.pattern) : n;
        } else {
            f.currencyNegStyle = 0;
        }
        f.negRed = neg.red;
        return;
    }
    f.cellType = CellTypeNumber;
    f.numberDecPlaces = decimals;
    f.numberShowSep = s.thousands;
    f.numberLeadingZero = leadingZero;
    if (hasNeg) {
        const int n = styleOf(kNumberNeg, neg.pattern);
        f.numberNegStyle = n < 0 ? nearestNumberNeg(neg.pattern) : n;
    } else {
        f.numberNegStyle = 0;
    }
    f.negRed = neg.red;
}

QString numberFormatCode(const Format &f) {
    switch (f.cellType) {
    case CellTypeNumber: {
        const QString n = digitsCode(f.numberDecPlaces, f.numberShowSep, f.numberLeadingZero == 0);
        // With one section Excel puts the minus before a negative number itself, so nothing more
        // is needed.
        if (f.numberNegStyle <= 0 && !f.negRed) return n;
        // A second section shows the number without its sign, so red alone still needs a pattern
        // with a minus: style 2 gives "0;[Red]-0".
        const int style = f.numberNegStyle >= 1 && f.numberNegStyle <= 5 ? f.numberNegStyle : 2;
        return n + QLatin1Char(';') + (f.negRed ? QStringLiteral("[Red]") : QString()) +
               fill(kNumberNeg[std::size_t(style)], n, QString(), false);
    }
    case CellTypeCurrency: {
        const QString n = digitsCode(f.currencyDecPlaces, f.currencyShowSep, f.currencyLeadingZero == 0);
        QString sym = f.currencyShowSymbol ? f.currencySymbol : QString();
        // A quote within the symbol would end the quoted text early. The quotes added next keep
        // letters of the symbol, such as a "d", from being read as codes.
        sym.remove(QLatin1Char('"'));
        const QString s = sym.isEmpty() ? QString() : QLatin1Char('"') + sym + QLatin1Char('"');
        const int pos = f.currencyPosStyle >= 1 && f.currencyPosStyle <= 4 ? f.currencyPosStyle : 1;
        const QString positive = fill(kCurrencyPos[std::size_t(pos)], n, s, true);
        if (f.currencyNegStyle <= 0 && !f.negRed) return positive;
        // Style 1 in red with "$", separators and two decimals writes
        // "$"#,##0.00;[Red]("$"#,##0.00) in full.
        const int neg = f.currencyNegStyle >= 1 && f.currencyNegStyle <= 16 ? f.currencyNegStyle : 2;
        return positive + QLatin1Char(';') + (f.negRed ? QStringLiteral("[Red]") : QString()) +
               fill(kCurrencyNeg[std::size_t(neg)], n, s, true);
    }
    case CellTypeDate: {
        const QString sep = f.dateSeparator == 45 ? QStringLiteral("-")
                            : f.dateSeparator == 32 ? QStringLiteral(" ")
                                                    : QStringLiteral("/");
        const QString y = f.dateCentury ? QStringLiteral("yyyy") : QStringLiteral("yy");
        const QString dd = QStringLiteral("dd"), mm = QStringLiteral("mm");
        switch (f.dateFormat) {
        case 2: return mm + sep + dd + sep + y;
        case 3: return y + sep + mm + sep + dd;
        // Also taken for a dateFormat other than 1, 2 or 3.
        default: return dd + sep + mm + sep + y;
        }
    }
    default: return QStringLiteral("General");
    }
}

styles::Id textCellStyle(styles::Id style, std::string_view utf8) {
    const Format &f = styles::get(style);
    if (f.cellType != CellTypeNumber && f.cellType != CellTypeCurrency && f.cellType != CellTypeDate) return style;
    // The length is passed because a string_view need not end in a zero byte.
    if (!textShowsValue(f, QString::fromUtf8(utf8.data(), qsizetype(utf8.size())))) return style;
    // The style belongs to every cell that holds its id, so a copy is changed and interned, and
    // the others keep theirs.
    Format edit = f;
    edit.cellType = CellTypeEdit;
    return styles::intern(edit);
}

} // namespace grid::excel
