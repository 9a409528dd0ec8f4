// Reading, rounding and writing numbers by the original runtime's rules. Every conversion
// between text and double goes through <charconv>, so the process locale never changes a
// separator; only format() asks the given locale for its separators.
#include "base/Numbers.h"

#include "base/Errors.h"

#include <charconv>
#include <clocale>
#include <cmath>
#include <limits>
#include <stdexcept>
#include <string>

namespace base {

namespace {

bool isBlank(QChar c) { return c == u' ' || c == u'\t' || c == u'\n'; }
bool isDigit(QChar c) { return c >= u'0' && c <= u'9'; }

// A decimal number: value = 0.digits x 10^exponent, digits without leading or trailing zeros;
// no digits is zero.
struct Decimal {
    bool negative = false;
    std::string digits;
    int exponent = 0;
};

void trimTrailingZeros(Decimal &d)
{
    while (!d.digits.empty() && d.digits.back() == '0')
        d.digits.pop_back();
    // Zero has a single form, with no digits and exponent 0; only the sign survives, and format()
    // drops it when no digits are left.
    if (d.digits.empty())
        d = Decimal{d.negative, {}, 0};
}

// The double as its 15 significant digits, the precision the runtime writes and formats with.
Decimal decimal15(double value)
{
    Decimal d;
    d.negative = std::signbit(value);
    if (value == 0)
        return d;
    char buf[64];
    // One digit before the point and 14 after it make the 15 significant digits.
    const auto res = std::to_chars(buf, buf + sizeof buf, std::fabs(value), std::chars_format::scientific, 14);
    const std::string text(buf, res.ptr);   // d.dddddddddddddde+XX
    const auto e = text.find('e');
    d.digits = text.substr(0, 1) + text.substr(2, e - 2);
    // The written exponent counts from after the first digit, Decimal's from before it, hence the
    // 1 added: 1234.5 is written 1.23450000000000e+03 and becomes digits 12345 with exponent 4.
    d.exponent = std::stoi(text.substr(e + 1)) + 1;
    trimTrailingZeros(d);
    return d;
}

// Keeps the first `keep` significant digits, rounding the rest half away from zero.
void roundToDigits(Decimal &d, int keep)
{
    if (d.digits.empty() || keep >= int(d.digits.size()))
        return;
    // A negative count means that the first significant digit lies at least one place below the
    // first dropped one, so the value rounds to zero: 0.004 with one decimal has exponent -2 and
    // keep -1. A count of 0 goes on, because 0.5 without decimals must still round up to 1.
    if (keep < 0) {
        d = Decimal{d.negative, {}, 0};
        return;
    }
    const bool up = d.digits[keep] >= '5';
    d.digits.resize(keep);
    if (up) {
        // The carry runs left through the nines. When it passes the first digit, a new 1 goes in
        // front and the exponent grows: 9.96 kept to two digits goes from 99 to 00, then to 100
        // with exponent 2, which is 10.
        int i = keep - 1;
        while (i >= 0 && d.digits[i] == '9')
            d.digits[i--] = '0';
        if (i < 0) {
            d.digits.insert(d.digits.begin(), '1');
            ++d.exponent;
        } else {
            ++d.digits[i];
        }
    }
    trimTrailingZeros(d);
}

// Digit at position i counted from the first significant one (zeros outside the digits).
char digitAt(const Decimal &d, int i)
{
    // Positions outside the digits read as zero, so format() can ask for places before the first
    // digit or past the last one without checking.
    return i >= 0 && i < int(d.digits.size()) ? d.digits[i] : '0';
}

struct Mask {
    int integerZeros = 0;
    bool grouped = false;
    int decimals = 0;
    bool exponential = false;
    bool exponentPlus = false;
    int exponentZeros = 0;
};

Mask parseMask(QStringView mask)
{
    Mask m;
    qsizetype i = 0;
    const auto n = mask.size();
    // A comma only switches grouping on; where it stands is not kept, and the groups are always of
    // three.
    for (; i < n && (mask[i] == u'0' || mask[i] == u','); ++i) {
        if (mask[i] == u'0')
            ++m.integerZeros;
        else
            m.grouped = true;
    }
    if (i < n && mask[i] == u'.') {
        for (++i; i < n && mask[i] == u'0'; ++i)
            ++m.decimals;
    }
    if (i + 1 < n && (mask[i] == u'E' || mask[i] == u'e') && (mask[i + 1] == u'+' || mask[i + 1] == u'-')) {
        m.exponential = true;
        m.exponentPlus = mask[i + 1] == u'+';
        for (i += 2; i < n && mask[i] == u'0'; ++i)
            ++m.exponentZeros;
    }
    // The mask must be used up to its last character and have at least one integer zero, and an
    // exponent part needs at least one zero of its own.
    if (i != n || m.integerZeros == 0 || (m.exponential && m.exponentZeros == 0))
        throw std::invalid_argument("unsupported format mask: " + mask.toString().toStdString());
    return m;
}

QString groupDigits(const QString &digits, const QString &separator)
{
    QString out;
    const auto n = digits.size();
    for (qsizetype i = 0; i < n; ++i) {
        // A separator goes wherever the number of digits still to come is a multiple of three, so
        // 1234567 is split before the 2 and before the 5.
        if (i > 0 && (n - i) % 3 == 0)
            out += separator;
        out += digits[i];
    }
    return out;
}

} // namespace

double leadingNumber(QStringView text)
{
    const auto n = text.size();
    auto skipBlanks = [&](qsizetype &k) {
        while (k < n && isBlank(text[k]))
            ++k;
    };
    // Passes blanks, a sign and blanks again; true for a minus.
    auto readSign = [&](qsizetype &k) {
        skipBlanks(k);
        const bool minus = k < n && text[k] == u'-';
        if (k < n && (text[k] == u'-' || text[k] == u'+'))
            ++k;
        skipBlanks(k);
        return minus;
    };

    qsizetype i = 0;
    const bool negative = readSign(i);

    // Mantissa: significant digits and the decimal exponent of the point.
    std::string digits;
    int pointExponent = 0;      // value = 0.digits x 10^pointExponent (before the E part)
    bool anyDigit = false, afterPoint = false;
    // Blanks are skipped after each character taken, so "1 234.5" reads as 1234.5.
    for (; i < n; skipBlanks(i)) {
        const QChar c = text[i];
        if (isDigit(c)) {
            anyDigit = true;
            // Leading zeros are not stored. Before the point they count for nothing; after it each
            // one lowers the exponent, so "0.05" becomes digits 5 with exponent -1, which is 0.5 x
            // 10^-1.
            if (c == u'0' && digits.empty()) {
                if (afterPoint)
                    --pointExponent;
            } else {
                // Digits past the 800th are dropped from the text to convert, but those before the
                // point still raise the exponent, so the magnitude stays right.
                if (digits.size() < 800)
                    digits += char(c.unicode());
                if (!afterPoint)
                    ++pointExponent;
            }
        } else if (c == u'.' && !afterPoint) {
            afterPoint = true;
        } else {
            break;
        }
        ++i;
    }
    if (!anyDigit)
        return 0;

    // Exponent, taken only when digits follow the letter and its sign.
    long long exponent = 0;
    if (i < n && (text[i] == u'E' || text[i] == u'e')) {
        // A separate index tries the exponent; if no digit follows, exponent stays 0 and "12E"
        // gives 12.
        qsizetype j = i + 1;
        const bool expNegative = readSign(j);
        for (; j < n && isDigit(text[j]); skipBlanks(j)) {
            // Further digits are passed over once the exponent reaches a million, which prevents
            // overflow and is still far outside the limits tested below.
            if (exponent < 1000000)
                exponent = exponent * 10 + (text[j].unicode() - u'0');
            ++j;
        }
        if (expNegative)
            exponent = -exponent;
    }

    // Tested before the range checks, so that a zero with a huge exponent, such as "0E999", is 0
    // and not an overflow.
    if (digits.empty())
        return 0;
    const long long decimalExponent = pointExponent + exponent;
    // The first stored digit is not zero, so an exponent above 400 is beyond the largest double
    // and one below -400 is under the smallest. These limits also keep the text built below short.
    if (decimalExponent > 400)
        throw Overflow(text.toString());
    if (decimalExponent < -400)
        return 0;

    const std::string plain = "0." + digits + "e" + std::to_string(decimalExponent);
    double value = 0;
    const auto res = std::from_chars(plain.data(), plain.data() + plain.size(), value);
    // from_chars reports too large and too small with the same error; the sign of the exponent
    // tells which one it is.
    if (res.ec == std::errc::result_out_of_range) {
        if (decimalExponent > 0)
            throw Overflow(text.toString());
        return 0;
    }
    return negative ? -value : value;
}

double roundHalfEven(double value)
{
    const double nearest = std::round(value);          // halves away from zero
    // For an exact half, rounding value / 2 and doubling gives the even neighbour: 2.5 goes
    // through 1.25 to 1 and then 2, 3.5 through 1.75 to 2 and then 4.
    if (std::fabs(value - std::trunc(value)) == 0.5)
        return 2 * std::round(value / 2);
    return nearest;
}

std::int16_t toInteger(double value)
{
    const double r = roundHalfEven(value);
    // Written as a negated range test so that a NaN, which fails both comparisons, throws too. The
    // test follows the rounding: 32767.4 passes as 32767, while 32767.5 becomes 32768 and throws.
    if (!(r >= -32768 && r <= 32767))
        throw Overflow(numberText(value));
    return std::int16_t(r);
}

std::int32_t toLong(double value)
{
    const double r = roundHalfEven(value);
    // Both limits are exact as doubles, and the negated form catches NaN as in toInteger.
    if (!(r >= -2147483648.0 && r <= 2147483647.0))
        throw Overflow(numberText(value));
    return std::int32_t(r);
}

QString numberText(double value)
{
    // Also catches negative zero, which would otherwise be written "-0".
    if (value == 0)
        return QStringLiteral("0");
    char buf[64];
    // The general form switches to an exponent by itself, when the decimal exponent is below -4 or
    // at least 15; toUpper then turns its "e" into "E".
    const auto res = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::general, 15);
    QString text = QString::fromLatin1(buf, res.ptr - buf).toUpper();
    if (text.startsWith(QLatin1String("0.")))
        text.remove(0, 1);
    else if (text.startsWith(QLatin1String("-0.")))
        text.remove(1, 1);
    return text;
}

QString str(double value)
{
    const QString text = numberText(value);
    return text.startsWith(u'-') ? text : QLatin1Char(' ') + text;
}

QLocale programLocale()
{
    return QLocale(QLocale::Portuguese, QLocale::Brazil);
}

void keepCNumericLocale() { std::setlocale(LC_NUMERIC, "C"); }

QString format(double value, QStringView maskText, const QLocale &locale)
{
    const Mask mask = parseMask(maskText);
    Decimal d = decimal15(value);
    QString out;

    if (mask.exponential) {
        roundToDigits(d, mask.integerZeros + mask.decimals);
        // Taken after the rounding, which may have raised d.exponent by a carry. With "0.00E+00",
        // 12345 keeps the digits 123, and 5 - 1 gives 1.23E+04.
        const int exponent = d.digits.empty() ? 0 : d.exponent - mask.integerZeros;
        QString integer, fraction;
        for (int i = 0; i < mask.integerZeros; ++i)
            integer += QLatin1Char(digitAt(d, i));
        for (int i = 0; i < mask.decimals; ++i)
            fraction += QLatin1Char(digitAt(d, mask.integerZeros + i));
        out = mask.grouped ? groupDigits(integer, locale.groupSeparator()) : integer;
        if (mask.decimals > 0)
            out += locale.decimalPoint() + fraction;
        out += QLatin1Char('E');
        if (exponent < 0)
            out += QLatin1Char('-');
        else if (mask.exponentPlus)
            out += QLatin1Char('+');
        out += QString::number(std::abs(exponent)).rightJustified(mask.exponentZeros, u'0');
    } else {
        // The digits to keep are those before the point plus the decimals: 1234.565 with two
        // decimals has exponent 4 and keeps 6 digits, 123457.
        roundToDigits(d, d.exponent + mask.decimals);
        QString integer, fraction;
        for (int i = 0; i < d.exponent; ++i)
            integer += QLatin1Char(digitAt(d, i));
        // For a value below 0.1 the index starts negative and digitAt supplies the zeros: 0.05 has
        // exponent -1, so two decimals read positions -1 and 0, giving "05".
        for (int i = 0; i < mask.decimals; ++i)
            fraction += QLatin1Char(digitAt(d, d.exponent + i));
        // Padding comes before grouping so that the added zeros are grouped too: 7 with the mask
        // "0,000" becomes 0007 and then 0, separator, 007.
        integer = integer.rightJustified(mask.integerZeros, u'0');
        out = mask.grouped ? groupDigits(integer, locale.groupSeparator()) : integer;
        if (mask.decimals > 0)
            out += locale.decimalPoint() + fraction;
    }
    // A negative value that rounded to zero has no digits left and gets no minus sign.
    if (d.negative && !d.digits.empty())
        out.prepend(QLatin1Char('-'));
    return out;
}

const std::array<QString, 11> &zeros()
{
    // Built once, on the first call; later calls return a reference to the same table.
    static const std::array<QString, 11> table = [] {
        std::array<QString, 11> t;
        for (int n = 0; n <= 10; ++n)
            t[n] = QString(n, u'0');
        return t;
    }();
    return table;
}

} // namespace base
