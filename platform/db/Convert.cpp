// What a field takes when a value is assigned to it, as the engine converts between types:
// texts that hold a number or a date become numbers and dates, numbers become texts, and a
// value the field cannot hold is refused with the engine's error.
#include "db/Internal.h"

#include <QRegularExpression>
#include <cmath>

namespace dao::detail {

namespace {

// Both limits are day numbers counted from 30 December 1899, the scale dayNumberFromCivil returns;
// the fraction is the time of day.
constexpr double kFirstDay = -657434.0;    // 1 January 100
constexpr double kLastDay = 2958465.99999; // 31 December 9999, end of day

// Being noreturn, it can end a branch of a value-returning function without a return after it.
[[noreturn]] void raise(int number) { throw Error::make(number); }

// A text holding a number: blanks around it, an optional sign, digits with one decimal
// separator ("," or "."), an optional exponent.
bool parseNumber(const QString &text, double &out)
{
    QString t = text.trimmed();
    if (t.isEmpty()) return false;
    // Only one separator is accepted, so a text with grouped thousands such as "1.234,56" is no
    // number here, while "1234,56", ",5" and "5," are.
    static const QRegularExpression re(QStringLiteral("^[+-]?(\\d+([.,]\\d*)?|[.,]\\d+)([eE][+-]?\\d+)?$"));
    if (!re.match(t).hasMatch()) return false;
    t.replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    out = t.toDouble(&ok);
    // A text of the right form can still be too large for a double, such as "1e999"; it is refused
    // too.
    return ok && std::isfinite(out);
}

// A date text: "dd/mm/yyyy" (day and month may have one digit), "yyyy-mm-dd", each with an
// optional time "hh:mm" or "hh:mm:ss".
bool parseDate(const QString &text, double &out)
{
    // Day comes before month, so "03/04/2024" is 3 April. The groups are numbered alike from 4 on
    // in both patterns, which lets the time be read below without knowing which one matched.
    static const QRegularExpression dmy(
        QStringLiteral("^(\\d{1,2})/(\\d{1,2})/(\\d{4})(?:\\s+(\\d{1,2}):(\\d{2})(?::(\\d{2}))?)?$"));
    static const QRegularExpression ymd(
        QStringLiteral("^(\\d{4})-(\\d{1,2})-(\\d{1,2})(?:[ T](\\d{1,2}):(\\d{2})(?::(\\d{2}))?)?$"));
    const QString t = text.trimmed();
    int y, m, d;
    QRegularExpressionMatch mt = dmy.match(t);
    if (mt.hasMatch()) {
        d = mt.captured(1).toInt();
        m = mt.captured(2).toInt();
        y = mt.captured(3).toInt();
    } else {
        mt = ymd.match(t);
        if (!mt.hasMatch()) return false;
        y = mt.captured(1).toInt();
        m = mt.captured(2).toInt();
        d = mt.captured(3).toInt();
    }
    qint64 day;
    // The patterns check only the shape; this refuses dates that do not exist, such as 31/02/2024,
    // and four-digit years below 100, such as "0099".
    if (y < 100 || !dayNumberFromCivil(y, m, d, day)) return false;
    double fraction = 0;
    if (!mt.captured(4).isEmpty()) {
        // Without seconds group 6 is empty and toInt gives 0. "12:00" becomes 43200 / 86400 = 0.5.
        int hh = mt.captured(4).toInt(), mm = mt.captured(5).toInt(), ss = mt.captured(6).toInt();
        if (hh > 23 || mm > 59 || ss > 59) return false;
        fraction = (hh * 3600 + mm * 60 + ss) / 86400.0;
    }
    // In a date number the fraction always counts forward in time, even when the day is negative,
    // so it is taken away there: 29 December 1899 at 06:00 is day -1 with 0.25, stored as -1.25.
    out = day >= 0 ? double(day) + fraction : double(day) - fraction;
    return true;
}

// A decimal text as ten-thousandths, exactly, rounded half to even past the fourth decimal;
// false for a text that is no plain decimal number or does not fit the currency range.
bool parseScaled(const QString &text, qint64 &out)
{
    // Every part of the pattern is optional, so "", "+" and "," match it as well; the test below
    // asks for at least one digit. An exponent does not match.
    static const QRegularExpression re(QStringLiteral("^([+-]?)(\\d*)(?:[.,](\\d*))?$"));
    const QRegularExpressionMatch m = re.match(text.trimmed());
    if (!m.hasMatch() || (m.captured(2).isEmpty() && m.captured(3).isEmpty())) return false;
    const QString whole = m.captured(2), fraction = m.captured(3);
    // 922,337,203,685,477.5807 is the largest amount: 15 whole digits at most.
    QString digits = whole;
    while (digits.size() > 1 && digits.front() == QLatin1Char('0')) digits.remove(0, 1);
    // Leading zeros are gone by now, so they do not count towards the limit.
    if (digits.size() > 15) return false;
    // Fifteen whole digits and four decimals can reach almost 10^19, more than a qint64 holds; the
    // wider type lets the range be tested after the sum is built.
    unsigned __int128 v = 0;
    for (QChar c : digits) v = v * 10 + unsigned(c.unicode() - '0');
    // Missing decimals count as zeros: "12,5" gives 12, then 125, 1250, 12500 and 125000
    // ten-thousandths.
    for (int i = 0; i < 4; ++i) v = v * 10 + (i < fraction.size() ? unsigned(fraction[i].unicode() - '0') : 0u);
    if (fraction.size() > 4) {
        const int next = fraction[4].unicode() - '0';
        bool beyond = false;
        for (int i = 5; i < fraction.size(); ++i) beyond = beyond || fraction[i] != QLatin1Char('0');
        // An exact half goes to the even neighbour: "0,00005" stays 0 and "0,00015" goes from 1 to
        // 2. Any nonzero digit after the 5 makes it more than half, so "0,000051" becomes 1.
        if (next > 5 || (next == 5 && (beyond || (v & 1)))) ++v;
    }
    const bool negative = m.captured(1) == QLatin1String("-");
    // The negative side reaches one unit further, as in any 64-bit signed integer.
    if (v > (unsigned __int128)(negative ? 9223372036854775808ull : 9223372036854775807ull)) return false;
    // Negated while still 128 bits wide, since the lowest amount has no positive counterpart in a
    // qint64.
    out = negative ? qint64(-(__int128)v) : qint64(v);
    return true;
}

// Accepts whole words in Portuguese or English, in any case and with blanks around them, and then
// any number, where nonzero is true. Leaves out untouched when it returns false.
bool parseBool(const QString &text, bool &out)
{
    const QString t = text.trimmed().toLower();
    static const QStringList yes{QStringLiteral("true"), QStringLiteral("verdadeiro"), QStringLiteral("sim"),
                                 QStringLiteral("yes"), QStringLiteral("on")};
    static const QStringList no{QStringLiteral("false"), QStringLiteral("falso"), QStringLiteral("não"),
                                QStringLiteral("no"), QStringLiteral("off")};
    if (yes.contains(t)) { out = true; return true; }
    if (no.contains(t)) { out = false; return true; }
    double n;
    if (parseNumber(t, n)) { out = n != 0; return true; }
    return false;
}

// The number a value stands for, as a field of a numeric, yes/no or date type reads it.
double numberOf(const Variant &v)
{
    switch (v.kind()) {
    case Variant::Kind::Text: {
        double n;
        // The order of attempts decides the meaning: a number first, then a date, which gives its
        // day number ("02/01/1900" is 3), and last a yes/no word, where yes is -1. A numeric text
        // never reaches parseBool.
        if (parseNumber(v.toString(), n)) return n;
        if (parseDate(v.toString(), n)) return n;
        bool b;
        if (parseBool(v.toString(), b)) return b ? -1 : 0;
        raise(ErrTypeConversion);
    }
    case Variant::Kind::Binary: raise(ErrTypeConversion);
    default: return v.toDouble();
    }
}

// Rounds before testing the range, so 255.4 fits a byte as 255 while 255.5 rounds to 256 and
// overflows. Halves go to the even number: 2.5 gives 2 and 3.5 gives 4.
qint64 wholeNumber(double n, double lo, double hi)
{
    double r = std::nearbyint(n); // half to even
    // Written as a negated condition so that NaN, for which each comparison is false, is refused
    // before the cast.
    if (!(r >= lo && r <= hi)) raise(ErrNumericOverflow);
    return qint64(r);
}

// The conversion shared by field values and seek keys. Null must be dealt with by the caller:
// convertForField returns or refuses it and convertKey raises. With forKey, text length is not
// checked, so an overlong key can be looked up without an error.
Variant convertValue(const FieldDef &field, const Variant &value, bool forKey)
{
    switch (field.type) {
    case DataType::Text:
    case DataType::Memo: {
        if (value.kind() == Variant::Kind::Binary) raise(ErrTypeConversion);
        QString s = value.toString();
        // A Text field with no declared size holds 255 characters; Memo has no limit here.
        if (!forKey && field.type == DataType::Text && s.size() > (field.size > 0 ? field.size : 255))
            raise(ErrFieldTooSmall);
        return Variant(s);
    }
    case DataType::Boolean: {
        if (value.kind() == Variant::Kind::Text) {
            // Texts go through parseBool so that "sim" or "0" is understood and other text raises.
            bool b;
            if (!parseBool(value.toString(), b)) raise(ErrTypeConversion);
            return Variant(b);
        }
        if (value.kind() == Variant::Kind::Binary) raise(ErrTypeConversion);
        return Variant(value.toBool());
    }
    case DataType::Byte: return Variant::byte(quint8(wholeNumber(numberOf(value), 0, 255)));
    case DataType::Integer: return Variant(short(wholeNumber(numberOf(value), -32768, 32767)));
    case DataType::Long: return Variant(int(wholeNumber(numberOf(value), -2147483648.0, 2147483647.0)));
    case DataType::Currency: {
        if (value.kind() == Variant::Kind::Currency) return value;
        // Texts and whole numbers convert exactly: a double would lose digits past about 15.
        qint64 scaled;
        // When parseScaled refuses the text, for instance because of an exponent or a yes/no word,
        // the double path below still gets its chance; an amount that is too large then raises the
        // overflow there.
        if (value.kind() == Variant::Kind::Text && parseScaled(value.toString(), scaled)) return Variant::currencyScaled(scaled);
        if (value.kind() == Variant::Kind::Byte || value.kind() == Variant::Kind::Integer || value.kind() == Variant::Kind::Long)
            return Variant::currencyScaled(value.toInt64() * 10000);
        double n = numberOf(value);
        if (std::fabs(n) > 922337203685477.0) raise(ErrNumericOverflow);
        return Variant::currency(n);
    }
    case DataType::Single: {
        double n = numberOf(value);
        // Tested before narrowing, because converting a double outside the range of float is
        // undefined.
        if (std::fabs(n) > 3.402823466e38) raise(ErrNumericOverflow);
        return Variant(float(n));
    }
    case DataType::Double: return Variant(numberOf(value));
    case DataType::Date: {
        double n;
        if (value.kind() == Variant::Kind::Text) {
            // The date is tried first, then a plain number taken as a day number. Yes/no words are
            // refused here, unlike in numberOf.
            if (!parseDate(value.toString(), n) && !parseNumber(value.toString(), n)) raise(ErrTypeConversion);
        } else {
            n = numberOf(value);
        }
        if (n < kFirstDay || n > kLastDay) raise(ErrTypeConversion);
        return Variant::date(n);
    }
    case DataType::Binary:
    case DataType::LongBinary: {
        if (value.kind() != Variant::Kind::Binary) raise(ErrTypeConversion);
        // A Binary field with size 0 has no limit, and LongBinary is not measured at all.
        if (field.type == DataType::Binary && field.size > 0 && value.toBytes().size() > field.size)
            raise(ErrFieldTooSmall);
        return value;
    }
    }
    raise(ErrTypeConversion);
}

} // namespace

// Turns a calendar date into a day number with 30 December 1899 as 0. Returns false, leaving out
// as it was, when the month or day does not exist.
bool dayNumberFromCivil(int y, int m, int d, qint64 &out)
{
    static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (m < 1 || m > 12 || d < 1) return false;
    bool leap = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
    if (d > days[m - 1] + (m == 2 && leap ? 1 : 0)) return false;
    // The year is taken to start in March, so January and February belong to the year before and
    // the leap day comes last, where it shifts no other month.
    qint64 yy = m <= 2 ? y - 1 : y;
    // Rounds towards minus infinity, which keeps the year within the 400-year cycle between 0 and
    // 399 for early years too.
    qint64 era = (yy >= 0 ? yy : yy - 399) / 400;
    qint64 yoe = yy - era * 400;
    // Days since 1 March. For 1 January 1970 the month index is 10, giving 1532 / 5 = 306; with
    // year 369 of cycle 4 the sum comes to 719468, and the result is 25569.
    qint64 doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    qint64 doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    out = era * 146097 + doe - 719468 + 25569; // days from 1970-01-01, then from 1899-12-30
    return true;
}

// Null is never converted: it passes through unchanged, or raises with the field's name when the
// field is required.
Variant convertForField(const FieldDef &field, const Variant &value)
{
    if (value.isNull()) {
        if (field.required) throw Error::make(ErrRequiredField, field.name);
        return value;
    }
    return convertValue(field, value, false);
}

// Reads the default written in a table definition, such as 0, 'abc' or ((5)), into a value of the
// field's type. Null is the answer for whatever cannot be used, so an odd default raises no
// conversion error.
Variant defaultFromLiteral(const QString &literal, const FieldDef &field, bool scaledCurrency)
{
    QString s = literal.trimmed();
    while (s.startsWith(QLatin1Char('(')) && s.endsWith(QLatin1Char(')'))) s = s.mid(1, s.size() - 2).trimmed();
    if (s.isEmpty() || s.compare(QLatin1String("NULL"), Qt::CaseInsensitive) == 0) return Variant();
    Variant v;
    const QChar q = s.front();
    if (s.size() >= 2 && (q == QLatin1Char('\'') || q == QLatin1Char('"')) && s.endsWith(q)) {
        // Inside quotes a doubled quote stands for one: 'd''água' gives d'água.
        v = Variant(s.mid(1, s.size() - 2).replace(QString(2, q), QString(q)));
    } else {
        double n;
        bool b;
        if (parseNumber(s, n)) {
            static const QRegularExpression whole(QStringLiteral("^[+-]?\\d+$"));
            // With scaledCurrency a whole number is already in ten-thousandths, so 12500 means
            // 1.25; a literal with a decimal separator is still read as the amount itself.
            if (scaledCurrency && field.type == DataType::Currency && whole.match(s).hasMatch())
                return Variant::currencyScaled(s.toLongLong());
            v = Variant(n);
        } else if (parseBool(s, b)) {
            v = Variant(b);
        } else {
            return Variant(); // an expression: not a value a new row can be given here
        }
    }
    try {
        FieldDef loose = field;
        loose.required = false;
        return convertForField(loose, v);
    } catch (const Error &) {
        return Variant();
    }
}

// A Null key cannot be compared with an index entry, so it raises instead of passing through as in
// convertForField.
Variant convertKey(const FieldDef &field, const Variant &value)
{
    if (value.isNull()) raise(ErrInvalidUseOfNull);
    return convertValue(field, value, true);
}

// Returns -1, 0 or 1. Null comes before every other value and equals another Null, which gives a
// complete order for sorting and seeking.
int compareValues(const Variant &a, const Variant &b)
{
    if (a.isNull() || b.isNull()) return a.isNull() == b.isNull() ? 0 : (a.isNull() ? -1 : 1);
    const bool at = a.kind() == Variant::Kind::Text, bt = b.kind() == Variant::Kind::Text;
    if (at && bt) {
        // Code-point order, the order SQLite's binary collation gives UTF-8 texts.
        const QString sa = a.toString(), sb = b.toString();
        const int n = std::min(sa.size(), sb.size());
        for (int i = 0; i < n; ++i) {
            char32_t ca = sa[i].unicode(), cb = sb[i].unicode();
            if (ca == cb) continue;
            // Surrogates (beyond the basic plane) sort above every other code unit.
            auto key = [](char32_t c) { return (c >= 0xD800 && c <= 0xDFFF) ? c + 0x10000 : c; };
            // In UTF-16 a pair such as D83D DE00 would sort before FF5E, though its character has
            // the higher code point; lifting D83D to 1D83D puts it after.
            return key(ca) < key(cb) ? -1 : 1;
        }
        // When one text begins with the other, the shorter comes first.
        return sa.size() == sb.size() ? 0 : (sa.size() < sb.size() ? -1 : 1);
    }
    if (at != bt) return at ? 1 : -1; // as SQLite: numbers before texts
    if (a.kind() == Variant::Kind::Currency && b.kind() == Variant::Kind::Currency) {
        // Compared as integers, since large amounts that differ only in the fourth decimal can
        // become equal as doubles.
        const qint64 x = a.currencyScaledValue(), y = b.currencyScaledValue();
        return x < y ? -1 : (x > y ? 1 : 0);
    }
    if (a.kind() == Variant::Kind::Binary || b.kind() == Variant::Kind::Binary) {
        QByteArray x = a.toBytes(), y = b.toBytes();
        return x < y ? -1 : (x == y ? 0 : 1);
    }
    const double x = a.toDouble(), y = b.toDouble();
    return x < y ? -1 : (x > y ? 1 : 0);
}

} // namespace dao::detail
