// Readings of a Variant and the engine's text forms of numbers and dates.
#include "db/Variant.h"

#include <cmath>
#include <limits>

namespace dao {

namespace {

qint64 roundHalfEven(double v)
{
    double r = std::nearbyint(v); // the default rounding mode is to nearest, ties to even
    // These bounds lie just inside the qint64 range (2^63 is about 9.223e18), so a huge value
    // saturates instead of overflowing the cast.
    if (r >= 9.2e18) return std::numeric_limits<qint64>::max();
    if (r <= -9.2e18) return std::numeric_limits<qint64>::min();
    return qint64(r);
}

// Civil date of a day number counted from 30 December 1899 (proleptic Gregorian calendar).
void civilFromDays(qint64 dayNumber, int &y, int &m, int &d)
{
    // 25569 is the day number of 1 January 1970. Years starting in March put the leap day last,
    // which keeps it out of the month arithmetic. Day number 0 gives z = 693899, era 4, doe
    // 109511, yoe 299, doy 304 and mp 9, hence 30/12/1899.
    qint64 z = dayNumber - 25569 + 719468; // to days from 1 March of year 0
    // The shift by 146096 makes the division round down for negative z, so doe stays within 0 to
    // 146096, one 400-year cycle.
    qint64 era = (z >= 0 ? z : z - 146096) / 146097;
    qint64 doe = z - era * 146097;
    qint64 yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    qint64 doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    qint64 mp = (5 * doy + 2) / 153;
    d = int(doy - (153 * mp + 2) / 5 + 1);
    m = int(mp < 10 ? mp + 3 : mp - 9);
    y = int(yoe + era * 400 + (m <= 2 ? 1 : 0));
}

} // namespace

Variant::Variant(long long v)
{
    if (v >= std::numeric_limits<qint32>::min() && v <= std::numeric_limits<qint32>::max()) {
        kind_ = Kind::Long;
        int_ = v;
    } else {
        kind_ = Kind::Double;
        real_ = double(v);
    }
}

Variant Variant::byte(quint8 v)
{
    Variant r;
    r.kind_ = Kind::Byte;
    r.int_ = v;
    return r;
}

Variant Variant::date(double dayNumber)
{
    Variant r;
    r.kind_ = Kind::Date;
    r.real_ = dayNumber;
    return r;
}

Variant Variant::currency(double amount)
{
    return currencyScaled(roundHalfEven(amount * 10000.0));
}

Variant Variant::currencyScaled(qint64 tenThousandths)
{
    Variant r;
    r.kind_ = Kind::Currency;
    r.int_ = tenThousandths;
    return r;
}

bool Variant::isNumeric() const
{
    return kind_ != Kind::Null && kind_ != Kind::Text && kind_ != Kind::Binary;
}

bool Variant::toBool() const
{
    switch (kind_) {
    case Kind::Boolean:
    case Kind::Byte:
    case Kind::Integer:
    case Kind::Long:
    case Kind::Currency: return int_ != 0;
    case Kind::Single:
    case Kind::Double:
    case Kind::Date: return real_ != 0;
    default: return false;
    }
}

double Variant::toDouble() const
{
    switch (kind_) {
    // True is stored as 1 but reads as -1, here as in toInt64 and toString.
    case Kind::Boolean: return int_ ? -1.0 : 0.0;
    case Kind::Byte:
    case Kind::Integer:
    case Kind::Long: return double(int_);
    case Kind::Currency: return double(int_) / 10000.0;
    case Kind::Single:
    case Kind::Double:
    case Kind::Date: return real_;
    default: return 0.0;
    }
}

qint64 Variant::toInt64() const
{
    switch (kind_) {
    case Kind::Boolean: return int_ ? -1 : 0;
    case Kind::Byte:
    case Kind::Integer:
    case Kind::Long: return int_;
    case Kind::Currency: {
        // Exactly, half to even, without the double's rounding of large amounts.
        qint64 q = int_ / 10000, r = int_ % 10000;
        // Division truncates towards zero, so a negative remainder is shifted to make q the floor.
        // -15000 (-1.5) gives q = -2, r = 5000, and the tie stays at the even -2; 15000 gives q =
        // 1 and goes up to 2.
        if (r < 0) { --q; r += 10000; }
        if (r > 5000 || (r == 5000 && (q & 1))) ++q;
        return q;
    }
    default: return roundHalfEven(toDouble());
    }
}

QString Variant::toString() const
{
    switch (kind_) {
    case Kind::Null: return QString();
    case Kind::Boolean: return int_ ? QStringLiteral("-1") : QStringLiteral("0");
    case Kind::Byte:
    case Kind::Integer:
    case Kind::Long: return QString::number(int_);
    case Kind::Single: {
        // A single holds about seven significant digits; more would show its binary noise.
        QString t = QString::number(real_, 'g', 7);
        t.replace(QLatin1Char('.'), QLatin1Char(','));
        return t;
    }
    case Kind::Currency: {
        // Every digit the amount has: a double would show only about 15 of them.
        const bool negative = int_ < 0;
        // Unsigned subtraction gives the magnitude even of the smallest qint64, whose negation
        // would overflow.
        const quint64 magnitude = negative ? quint64(0) - quint64(int_) : quint64(int_);
        QString t = QString::number(magnitude / 10000);
        // Padding to four places keeps the fraction's leading zeros: 10500 gives 1 and "0500",
        // hence "1,05".
        QString fraction = QStringLiteral("%1").arg(magnitude % 10000, 4, 10, QLatin1Char('0'));
        while (fraction.endsWith(QLatin1Char('0'))) fraction.chop(1);
        if (!fraction.isEmpty()) t += QLatin1Char(',') + fraction;
        return negative ? QLatin1Char('-') + t : t;
    }
    case Kind::Double: return numberText(toDouble());
    case Kind::Date: return dateText(real_);
    case Kind::Text: return text_;
    case Kind::Binary: return QString::fromUtf8(bytes_);
    }
    return QString();
}

QByteArray Variant::toBytes() const
{
    if (kind_ == Kind::Binary) return bytes_;
    return toString().toUtf8();
}

bool Variant::operator==(const Variant &o) const
{
    // Kinds must match, so a Long 1 differs from a Double 1.0; reals are compared without
    // tolerance.
    if (kind_ != o.kind_) return false;
    switch (kind_) {
    case Kind::Null: return true;
    case Kind::Single:
    case Kind::Double:
    case Kind::Date: return real_ == o.real_;
    case Kind::Text: return text_ == o.text_;
    case Kind::Binary: return bytes_ == o.bytes_;
    default: return int_ == o.int_;
    }
}

QString numberText(double value)
{
    if (std::isnan(value)) return QStringLiteral("NaN");
    // Whole values below 1e15 print as plain digits, negative zero as "0"; from 1e15 on, the form
    // below switches to an exponent.
    if (value == std::floor(value) && std::fabs(value) < 1e15)
        return QString::number(qint64(value));
    QString s = QString::number(value, 'g', 15);
    s.replace(QLatin1Char('.'), QLatin1Char(','));
    return s;
}

QString dateText(double dayNumber)
{
    double whole = std::floor(dayNumber);
    // Negative day numbers count their fraction towards 30 December 1899, as the engine does.
    double fraction = dayNumber < 0 ? std::fabs(dayNumber - std::trunc(dayNumber)) : dayNumber - whole;
    // Truncating keeps a negative day number's day apart from its time: -1.25 gives day -1 and
    // fraction 0.25, printed as 29/12/1899 06:00:00, where floor would give day -2.
    qint64 day = dayNumber < 0 ? qint64(std::trunc(dayNumber)) : qint64(whole);
    int y, m, d;
    civilFromDays(day, y, m, d);
    QString s = QStringLiteral("%1/%2/%3")
                    .arg(d, 2, 10, QLatin1Char('0'))
                    .arg(m, 2, 10, QLatin1Char('0'))
                    .arg(y, 4, 10, QLatin1Char('0'));
    qint64 secs = qint64(std::llround(fraction * 86400.0));
    if (secs > 0 && secs < 86400)
        s += QStringLiteral(" %1:%2:%3")
                 .arg(secs / 3600, 2, 10, QLatin1Char('0'))
                 .arg(secs / 60 % 60, 2, 10, QLatin1Char('0'))
                 .arg(secs % 60, 2, 10, QLatin1Char('0'));
    return s;
}

} // namespace dao
