// Number, currency and date display. The negative and positive styles are the orders of
// sign, symbol and number that the cell-type settings name.
#include "grid/DisplayText.h"

#include "grid/Units.h"

#include <QDate>
#include <cmath>

namespace grid {

namespace {

// A negative that rounds to zero shows without its sign.
bool hasNonZeroDigit(const QString &s) {
    // Looking at the finished text rather than at the value makes the test follow the rounding
    // shown: -0.004 at two places gives "0,00", which has no digit from 1 to 9, so the callers
    // drop the sign.
    for (QChar c : s)
        if (c >= QLatin1Char('1') && c <= QLatin1Char('9')) return true;
    return false;
}

// The decimal separator of a number cell's text.
QString decimalOf(const QString &decimal) { return decimal.isEmpty() ? QStringLiteral(",") : decimal; }

// Digits with the cell's separators; the sign is placed by the caller.
QString digits(double magnitude, int decPlaces, const QString &decimal, const QString &thousands, bool showSep,
               bool leadingZero) {
    // QString::number writes a point whatever the locale, so the split below can look for "." and
    // leave the cell's own separators to be put in afterwards.
    QString plain = QString::number(magnitude, 'f', decPlaces); // "1234.50"
    const qsizetype dot = plain.indexOf(QLatin1Char('.'));
    QString whole = dot < 0 ? plain : plain.left(dot);
    const QString frac = dot < 0 ? QString() : plain.mid(dot + 1);
    // Going from the right keeps the positions still to come unshifted by earlier inserts:
    // "1234567" takes a separator at 4, then at 1, giving "1.234.567". Stopping above 0 keeps
    // "123456" from starting with one.
    if (showSep && !thousands.isEmpty())
        for (qsizetype i = whole.size() - 3; i > 0; i -= 3) whole.insert(i, thousands);
    // The zero goes only when decimals follow it, so 0.5 may show as ",50" while a zero without
    // decimal places still shows "0" and not an empty text.
    if (!leadingZero && whole == QLatin1String("0") && !frac.isEmpty()) whole.clear();
    if (frac.isEmpty()) return whole;
    return whole + decimalOf(decimal) + frac;
}

QString currency(const Format &f, double v) {
    // Only the magnitude is formatted; the sign comes from the style chosen below. A leading-zero
    // setting of 0 means the zero is kept.
    const QString n = digits(std::fabs(v), f.currencyDecPlaces, f.currencyDecimal, f.currencySeparator,
                             f.currencyShowSep, f.currencyLeadingZero == 0);
    const QString s = f.currencyShowSymbol ? f.currencySymbol : QString();
    // A negative whose digits all round to zero takes the positive style too, so no style puts
    // brackets or a minus around "0,00".
    if (v >= 0 || !hasNonZeroDigit(n)) {
        switch (f.currencyPosStyle) {
        case 2: return n + s;
        case 3: return s.isEmpty() ? n : s + QLatin1Char(' ') + n;
        case 4: return s.isEmpty() ? n : n + QLatin1Char(' ') + s;
        default: return s + n; // 0 and 1
        }
    }
    // The gap belongs to the symbol: when the symbol is hidden or empty the space goes with it.
    // For -5 with "R$", style 9 gives "-5,00 R$" and style 15 "(R$ 5,00)"; without a symbol they
    // give "-5,00" and "(5,00)".
    const QString sp = s.isEmpty() ? QString() : QStringLiteral(" ");
    switch (f.currencyNegStyle) {
    case 1: return QLatin1Char('(') + s + n + QLatin1Char(')');
    case 3: return s + QLatin1Char('-') + n;
    case 4: return s + n + QLatin1Char('-');
    case 5: return QLatin1Char('(') + n + s + QLatin1Char(')');
    case 6: return QLatin1Char('-') + n + s;
    case 7: return n + QLatin1Char('-') + s;
    case 8: return n + s + QLatin1Char('-');
    case 9: return QLatin1Char('-') + n + sp + s;
    case 11: return n + sp + s + QLatin1Char('-');
    case 12: return s + sp + n + QLatin1Char('-');
    case 13: return s + sp + QLatin1Char('-') + n;
    case 14: return n + QLatin1Char('-') + sp + s;
    case 15: return QLatin1Char('(') + s + sp + n + QLatin1Char(')');
    case 16: return QLatin1Char('(') + n + sp + s + QLatin1Char(')');
    case 10: return QLatin1Char('-') + s + sp + n;
    default: return QLatin1Char('-') + s + n; // 0 and 2
    }
}

QString number(const Format &f, double v) {
    const QString n = digits(std::fabs(v), f.numberDecPlaces, f.numberDecimal, f.numberSeparator, f.numberShowSep,
                             f.numberLeadingZero == 0);
    if (v >= 0 || !hasNonZeroDigit(n)) return n;
    switch (f.numberNegStyle) {
    case 1: return QLatin1Char('(') + n + QLatin1Char(')');
    case 3: return QStringLiteral("- ") + n;
    case 4: return n + QLatin1Char('-');
    case 5: return n + QStringLiteral(" -");
    default: return QLatin1Char('-') + n; // 0 and 2
    }
}

} // namespace

QString formatNumber(const Format &format, double value) {
    // Each cell type but currency is formatted with the number settings, so a caller must pick out
    // dates and other types beforehand.
    return format.cellType == CellTypeCurrency ? currency(format, value) : number(format, value);
}

QString generalNumber(const Format &f, double value, int maxDecimals) {
    if (!std::isfinite(value)) return QString::number(value);
    const double a = std::fabs(value);
    // the number rounded to 15 significant digits tells where its last digit stands
    const QString e = QString::number(a, 'e', 14); // "d.dddddddddddddde+XX"
    const qsizetype at = e.indexOf(QLatin1Char('e'));
    // The exponent is read after rounding, so a carry is already in it: 999999999999999.9 rounds
    // to 1.00000000000000e+15 and counts as 15, not 14.
    const int exponent = a == 0 ? 0 : e.mid(at + 1).toInt();
    QString plain;
    if (exponent >= 15) { // past the digits a double holds: zeros, as Excel shows them
        // The mantissa without its point is 15 digits, and zeros fill the rest:
        // 1234567890123456789 has exponent 18, so "123456789012346" is followed by four zeros.
        plain = e.left(1) + e.mid(2, at - 2) + QString(exponent - 14, QLatin1Char('0'));
    } else {
        // Decimals are what remains of 15 significant digits after the whole part: 123.4 has
        // exponent 2 and gets 12. Below one the count grows; 0.1 + 0.2 has exponent -1, gets 15
        // and is trimmed to "0.3".
        int decimals = std::max(0, 14 - exponent);
        if (maxDecimals >= 0) decimals = std::min(decimals, maxDecimals);
        plain = QString::number(a, 'f', decimals);
        // Trimming is limited to texts with a point, since the zeros at the end of a whole number
        // such as "100" are part of its value.
        if (plain.contains(QLatin1Char('.'))) {
            while (plain.endsWith(QLatin1Char('0'))) plain.chop(1);
            if (plain.endsWith(QLatin1Char('.'))) plain.chop(1);
        }
    }
    plain.replace(QLatin1Char('.'), decimalOf(f.numberDecimal));
    // The sign is decided on the rounded text, so -0.4 with no decimals allowed shows "0" and not
    // "-0".
    return value < 0 && hasNonZeroDigit(plain) ? QLatin1Char('-') + plain : plain;
}

QString fitGeneralNumber(const Format &f, double value, const std::function<bool(const QString &)> &fits) {
    // The text without decimals is the fallback and is tested first. The empty result tells
    // fitValueText to draw the "#" fill.
    QString best = generalNumber(f, value, 0);
    if (!fits(best)) return {};
    // more decimals never make the text narrower: the most that fit, found by halving
    const QString full = generalNumber(f, value);
    const qsizetype sep = full.indexOf(decimalOf(f.numberDecimal));
    // The upper bound is the number of decimals in the full text: "3,14159" has 7 characters, less
    // 1 before the separator and 1 for it, so 5. A whole number gives 0 and the search is skipped.
    int lo = 0, hi = sep < 0 ? 0 : int(full.size() - sep - decimalOf(f.numberDecimal).size());
    while (lo < hi) {
        // The middle is rounded up so that each step shrinks the range: with lo 0 and hi 1 it
        // tries 1. Rounded down it would try 0 again, and a fitting text would leave lo unchanged
        // for ever.
        const int mid = (lo + hi + 1) / 2;
        QString t = generalNumber(f, value, mid);
        if (fits(t)) {
            lo = mid;
            best = std::move(t);
        } else {
            hi = mid - 1;
        }
    }
    return best;
}

QString formatDate(const Format &f, double dayNumber) {
    // The floor drops a time of day in the same direction on both sides of day 0: 45292.75 is
    // still 2024-01-01, and -0.5 belongs to 1899-12-29, where a plain cast would give 1899-12-30.
    const QDate d = QDate(1899, 12, 30).addDays(qint64(std::floor(dayNumber)));
    // The separator is stored as a character code; the default 47 is "/".
    const QString sep = QString(QChar(f.dateSeparator));
    const QString yyyy = f.dateCentury ? QStringLiteral("yyyy") : QStringLiteral("yy");
    switch (f.dateFormat) {
    case 2: return d.toString(QStringLiteral("MM") + sep + QStringLiteral("dd") + sep + yyyy);
    case 3: return d.toString(yyyy + sep + QStringLiteral("MM") + sep + QStringLiteral("dd"));
    default: return d.toString(QStringLiteral("dd") + sep + QStringLiteral("MM") + sep + yyyy);
    }
}

std::optional<double> readShownNumber(const Format &f, QStringView text) {
    const bool currency = f.cellType == CellTypeCurrency;
    if (!currency && f.cellType != CellTypeNumber) return std::nullopt;
    const QString &dec = currency ? f.currencyDecimal : f.numberDecimal;
    const QString &sep = currency ? f.currencySeparator : f.numberSeparator;
    const QString symbol = currency ? f.currencySymbol.trimmed() : QString();
    const QChar d = dec.isEmpty() ? QChar() : dec.at(0);
    // A thousands separator equal to the decimal one is ignored, because the character could not
    // be told apart; the null character stands for having none.
    const QChar s = (sep.isEmpty() || sep.at(0) == d) ? QChar() : sep.at(0);
    QStringView t = text.trimmed();
    bool negative = false;
    if (t.size() >= 2 && t.front() == QLatin1Char('(') && t.back() == QLatin1Char(')')) {
        negative = true;
        t = t.mid(1, t.size() - 2).trimmed();
    }
    // sign and symbol in either order, before or after the digits, each at most once
    bool signed_ = false, withSymbol = false;
    // Removing one mark can uncover another, so the passes repeat until nothing changes: "R$
    // -5,00" loses its symbol in the first pass and its minus in the second. The two flags bound
    // the loop, and a second sign is left to be refused among the digits.
    for (bool changed = true; changed;) {
        changed = false;
        if (!signed_ && !t.isEmpty() && (t.front() == QLatin1Char('-') || t.front() == QLatin1Char('+'))) {
            // A minus flips what the brackets have set, so "(-5)" reads as 5; a plus leaves it as
            // it is.
            negative = negative != (t.front() == QLatin1Char('-'));
            signed_ = changed = true;
            t = t.mid(1).trimmed();
        }
        if (!signed_ && !t.isEmpty() && t.back() == QLatin1Char('-')) {
            negative = !negative;
            signed_ = changed = true;
            t.chop(1);
            t = t.trimmed();
        }
        if (!withSymbol && !symbol.isEmpty() && t.startsWith(symbol)) {
            withSymbol = changed = true;
            t = t.mid(symbol.size()).trimmed();
        } else if (!withSymbol && !symbol.isEmpty() && t.endsWith(symbol)) {
            withSymbol = changed = true;
            t.chop(symbol.size());
            t = t.trimmed();
        }
    }
    QString plain;
    int group = 0, digits = 0;
    bool grouped = false;
    qsizetype i = 0;
    for (; i < t.size() && t.at(i) != d; ++i) {
        const QChar ch = t.at(i);
        // isDigit also takes digits of other scripts, so the code limit narrows it to the ASCII
        // ones.
        if (ch.isDigit() && ch.unicode() < 128) {
            plain += ch;
            ++group;
            ++digits;
        } else if (!s.isNull() && ch == s) {
            // The first group may have one to three digits and each later one exactly three, so
            // "1.234.567" passes and "1234.567" does not.
            if (group == 0 || (grouped ? group != 3 : group > 3)) return std::nullopt;
            grouped = true;
            group = 0;
        } else {
            return std::nullopt;
        }
    }
    // The last group has no separator after it to trigger the check above. This refuses "2.50"
    // where the point marks thousands, instead of reading it as 250.
    if (grouped && group != 3) return std::nullopt;
    if (i < t.size()) { // the decimal separator, then digits only
        plain += QLatin1Char('.');
        for (++i; i < t.size(); ++i) {
            const QChar ch = t.at(i);
            if (!ch.isDigit() || ch.unicode() >= 128) return std::nullopt;
            plain += ch;
            ++digits;
        }
    }
    // Marks without digits, such as "-", "," or a lone symbol, are no number; ",5" and "5," have
    // one digit and pass.
    if (digits == 0) return std::nullopt;
    bool ok = false;
    const double v = plain.toDouble(&ok);
    if (!ok || !std::isfinite(v)) return std::nullopt;
    return negative ? -v : v;
}

std::optional<double> numberOfText(const Format &f, const QString &text) {
    if (f.cellType != CellTypeCurrency && f.cellType != CellTypeNumber) return std::nullopt;
    bool ok = false;
    // The kept form must come first: "1.234" is 1.234 here even in a cell whose thousands
    // separator is the point. "2,50" fails this reading and goes on to the shown form.
    const double v = text.trimmed().toDouble(&ok);
    if (ok) return v;
    return readShownNumber(f, text);
}

std::optional<double> readDate(const Format &f, const QString &text) {
    const QString t = text.trimmed();
    int parts[3] = {}, widths[3] = {}, n = 0;
    auto isSeparator = [&](QChar ch) {
        return ch == QChar(f.dateSeparator) || ch == QLatin1Char('/') || ch == QLatin1Char('-') || ch == QLatin1Char('.');
    };
    // The loop runs one step past the end, so the end of the text closes the last part just as a
    // separator does.
    for (qsizetype i = 0; i <= t.size(); ++i) {
        if (i < t.size() && t.at(i).isDigit()) {
            // The test on n comes first because it guards the array index; the limit of four
            // digits also keeps the parts far from overflowing.
            if (n == 3 || widths[n] == 4) return std::nullopt;
            parts[n] = parts[n] * 10 + t.at(i).digitValue();
            ++widths[n];
            continue;
        }
        // An empty part is refused here, which covers an empty text, "1//2024" and a separator at
        // either end.
        if (n == 3 || widths[n] == 0 || (i < t.size() && !isSeparator(t.at(i)))) return std::nullopt;
        ++n;
    }
    if (n != 3) return std::nullopt;
    // where the year stands, and the day and month around it
    const int yi = f.dateFormat == 3 ? 0 : 2;
    const int di = f.dateFormat == 2 ? 1 : f.dateFormat == 3 ? 2 : 0;
    const int mi = f.dateFormat == 2 ? 0 : 1;
    int y = parts[yi];
    // The digits typed decide, not the value: "24" becomes 2024 and "30" becomes 1930, while
    // "0024" stays the year 24.
    if (widths[yi] <= 2) y += y < 30 ? 2000 : 1900;
    const QDate date(y, parts[mi], parts[di]);
    // The parts are not range-checked before this; QDate refuses a month 13 or a 30 February.
    if (!date.isValid()) return std::nullopt;
    // This is the same day zero as in formatDate, so a date read here and formatted there comes
    // back as the same day.
    return double(QDate(1899, 12, 30).daysTo(date));
}

double rowHeaderWidth(const Sheet &sheet) {
    const double own = sheet.colWidth(0);
    const int mode = sheet.look.rowHeaderDisplay, last = sheet.maxRows();
    // A width of zero or less is returned untouched so that the widening below cannot bring a
    // hidden column back; without automatic labels or rows there is nothing to make room for.
    if (own <= 0 || mode == 0 || last < 1) return own;
    // Digits are 0.556 em wide in Arial and its metric twins, capitals at most about 0.72 em;
    // the label keeps the cell's side paddings and frame, as a column of that width would.
    const Format &f = sheet.format(0, last);
    // Points become pixels at 96 to the inch, so 9 points are 12 pixels. With 1000 rows, numeric
    // labels then need 4 * 0.556 * 12, about 26.7 pixels, before the 8 for paddings and frame.
    const double em = f.fontSize * 96.0 / 72.0;
    const double label = mode == 1 ? QString::number(last).size() * 0.556 * em : columnLetters(last).size() * 0.72 * em;
    return std::max(own, pixelsToColWidth(label + 8));
}

QString displayText(const Sheet &sheet, int col, int row) {
    const Format &f = sheet.format(col, row);
    const ContentKind kind = sheet.kind(col, row);
    // This comes before the switch because edit and static-text cells have no number format there.
    // A password cell is excluded by showsGeneralNumber and so still reaches its mask.
    if (showsGeneralNumber(sheet, col, row)) return generalNumber(f, sheet.number(col, row));
    switch (f.cellType) {
    case CellTypeCurrency:
    case CellTypeNumber:
        if (kind == ContentKind::Number) return formatNumber(f, sheet.number(col, row));
        if (kind == ContentKind::Text)
            if (auto v = numberOfText(f, sheet.text(col, row))) return formatNumber(f, *v);
        // A text that does not read as a number is shown as it stands, through the return at the
        // end.
        break;
    case CellTypeDate:
        if (kind == ContentKind::Number) return formatDate(f, sheet.number(col, row));
        if (kind == ContentKind::Text)
            if (auto day = readDate(f, sheet.text(col, row))) return formatDate(f, *day);
        break;
    case CellTypeEdit:
        if (f.editPassword) return QString(sheet.text(col, row).size(), QLatin1Char('*'));
        break;
    case CellTypeButton:
        if (const CellExtra *x = sheet.extra(col, row)) return x->buttonText;
        return {};
    case CellTypeCheckBox: return f.checkText;
    case CellTypePicture: return {};
    default: break;
    }
    return sheet.text(col, row);
}

Qt::Alignment cellAlignment(const Format &f) {
    Qt::Alignment a = f.hAlign == HAlign::Right ? Qt::AlignRight : f.hAlign == HAlign::Center ? Qt::AlignHCenter : Qt::AlignLeft;
    a |= f.vAlign == VAlign::Top ? Qt::AlignTop : f.vAlign == VAlign::Bottom ? Qt::AlignBottom : Qt::AlignVCenter;
    return a;
}

bool showsFormattedValue(const Sheet &sheet, int col, int row) {
    const Format &f = sheet.format(col, row);
    const ContentKind kind = sheet.kind(col, row);
    if (kind == ContentKind::Number)
        return f.cellType == CellTypeNumber || f.cellType == CellTypeCurrency || f.cellType == CellTypeDate ||
               showsGeneralNumber(sheet, col, row);
    return kind == ContentKind::Text && textShowsValue(f, sheet.text(col, row));
}

bool showsGeneralNumber(const Sheet &sheet, int col, int row) {
    const Format &f = sheet.format(col, row);
    if (sheet.kind(col, row) != ContentKind::Number) return false;
    // The password test keeps a number typed into a masked cell from being shown in digits.
    return (f.cellType == CellTypeEdit && !f.editPassword) || f.cellType == CellTypeStaticText;
}

bool textShowsValue(const Format &f, const QString &text) {
    if (f.cellType == CellTypeDate) return readDate(f, text).has_value();
    return numberOfText(f, text).has_value();
}

// The text is read with the same functions displayText uses, so what is accepted here is also what
// shows as a value. Both limits are inclusive.
bool typeTakes(const Format &f, const QString &text) {
    if (text.isEmpty()) return true;
    switch (f.cellType) {
    case CellTypeCurrency:
    case CellTypeNumber: {
        const std::optional<double> v = numberOfText(f, text);
        const bool currency = f.cellType == CellTypeCurrency;
        return v && *v >= (currency ? f.currencyMin : f.numberMin) && *v <= (currency ? f.currencyMax : f.numberMax);
    }
    case CellTypeDate: {
        const std::optional<double> day = readDate(f, text);
        if (!day) return false;
        // the limits are year-month-day texts of eight digits, which compare as the dates do
        const QString ymd = QDate(1899, 12, 30).addDays(qint64(*day)).toString(QStringLiteral("yyyyMMdd"));
        return ymd >= f.dateMin && ymd <= f.dateMax;
    }
    default: return true;
    }
}

QString numberFill(double available, double hashWidth) {
    // The division is cut to whole characters, so 50 units at 7 each give 7. A width of zero or
    // less skips it and gives one.
    const int n = hashWidth > 0 ? int(available / hashWidth) : 1;
    return QString(std::max(n, 1), QLatin1Char('#'));
}

QString columnLetters(int col) {
    QString out;
    // There is no letter for zero, so 1 is taken off before each division: 28 gives "B" and leaves
    // 1, which gives "A", so "AB"; 26 gives "Z" and leaves 0. Numbers below 1 give an empty text.
    for (int n = col; n > 0; n = (n - 1) / 26) out.prepend(QChar(u'A' + (n - 1) % 26));
    return out;
}

QString headerText(const Sheet &sheet, int col, int row) {
    const QString own = displayText(sheet, col, row);
    // A header's own text wins over the automatic label; the kHeader2 row and the corner cell get
    // no label even when empty.
    if (!own.isEmpty() || row == kHeader2 || (row == 0 && col == 0)) return own;
    auto label = [](int mode, int n) {
        return mode == 1 ? QString::number(n) : mode == 2 ? columnLetters(n) : QString();
    };
    if (row == 0) return label(sheet.look.colHeaderDisplay, col);
    if (col == 0) return label(sheet.look.rowHeaderDisplay, row);
    return own;
}

Overflow overflowOf(const Sheet &sheet, int col, int row) {
    // Numbers stop here by their content kind, whatever the cell type; the types listed below also
    // keep their texts in.
    if (col < 1 || row < 1 || sheet.kind(col, row) != ContentKind::Text) return Overflow::None;
    const Format &f = sheet.format(col, row);
    switch (f.cellType) {
    case CellTypeDate:
    case CellTypeNumber:
    case CellTypeCurrency:
    case CellTypeCheckBox:
    case CellTypeButton:
    case CellTypeComboBox:
    case CellTypePicture: return Overflow::None;
    default: break;
    }
    if (f.wordWrap || f.editMultiLine || f.ellipses || f.textOrient != TextOrient::Horizontal) return Overflow::None;
    // The empty test spares a sheet without spans the lookup for each cell.
    if (!sheet.spans().empty() && sheet.spanAt(col, row)) return Overflow::None;
    if (sheet.text(col, row).contains(QLatin1Char('\n'))) return Overflow::None;
    // The text flows away from the edge it is aligned to.
    return f.hAlign == HAlign::Right ? Overflow::Left : f.hAlign == HAlign::Center ? Overflow::Both : Overflow::Right;
}

bool overflowFree(const Sheet &sheet, int col, int row) {
    if (col < 1 || row < 1 || sheet.kind(col, row) != ContentKind::Empty) return false;
    const int t = sheet.format(col, row).cellType;
    // Having no content does not mean showing nothing: a check box shows its checkText and a
    // button its buttonText, which a neighbour's text would run over.
    if (t == CellTypeCheckBox || t == CellTypeButton || t == CellTypeComboBox || t == CellTypePicture) return false;
    return sheet.spans().empty() || !sheet.spanAt(col, row);
}

} // namespace grid
