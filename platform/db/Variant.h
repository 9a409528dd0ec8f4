// The value of one field as the table layer hands it over: Null or one value of a DAO field type.
// Dates are day numbers (days from 30 December 1899, fractions for the time of day).
#pragma once

#include <QByteArray>
#include <QString>
#include <QtGlobal>

namespace dao {

// DAO field type codes, as Fields(i).Type reports them.
enum class DataType : int {
    Boolean = 1,
    Byte = 2,
    Integer = 3,   // 16-bit
    Long = 4,      // 32-bit
    Currency = 5,  // scaled by 10,000
    Single = 6,
    Double = 7,
    Date = 8,
    Binary = 9,
    Text = 10,
    LongBinary = 11,
    Memo = 12,
};

class Variant {
public:
    enum class Kind { Null, Boolean, Byte, Integer, Long, Currency, Single, Double, Date, Text, Binary };

    Variant() = default;
    Variant(bool v) : kind_(Kind::Boolean), int_(v ? 1 : 0) {}
    Variant(short v) : kind_(Kind::Integer), int_(v) {}
    Variant(int v) : kind_(Kind::Long), int_(v) {}
    // A 64-bit whole number: a Long when it fits in 32 bits, otherwise a Double.
    Variant(long v) : Variant((long long)v) {}
    Variant(long long v);
    Variant(float v) : kind_(Kind::Single), real_(v) {}
    Variant(double v) : kind_(Kind::Double), real_(v) {}
    Variant(const QString &v) : kind_(Kind::Text), text_(v) {}
    Variant(const char *utf8) : kind_(Kind::Text), text_(QString::fromUtf8(utf8)) {}
    Variant(const QByteArray &v) : kind_(Kind::Binary), bytes_(v) {}

    static Variant null() { return Variant(); }
    static Variant byte(quint8 v);
    static Variant date(double dayNumber);
    static Variant currency(double amount);            // rounded to 4 decimals
    static Variant currencyScaled(qint64 tenThousandths);

    Kind kind() const { return kind_; }
    bool isNull() const { return kind_ == Kind::Null; }
    bool isText() const { return kind_ == Kind::Text; }
    bool isNumeric() const; // every kind but Null, Text and Binary

    // Plain readings for callers that have checked the kind; Null reads as false, 0, "".
    bool toBool() const;
    double toDouble() const;           // currency in units, a date as its day number
    qint64 toInt64() const;            // a fraction rounded half to even
    QString toString() const;          // the engine's text form of the value
    QByteArray toBytes() const;
    qint64 currencyScaledValue() const { return kind_ == Kind::Currency ? int_ : qint64(toDouble() * 10000.0); }

    // Same kind and same value (Null equals Null).
    bool operator==(const Variant &other) const;
    bool operator!=(const Variant &other) const { return !(*this == other); }

private:
    Kind kind_ = Kind::Null;
    qint64 int_ = 0;   // Boolean, Byte, Integer, Long; Currency in ten-thousandths
    double real_ = 0;  // Single, Double, Date
    QString text_;
    QByteArray bytes_;
};

// The engine's text for a number (decimal comma, up to 15 significant digits) and for a day
// number ("dd/mm/yyyy", with " hh:mm:ss" when it holds a time of day).
QString numberText(double value);
QString dateText(double dayNumber);

} // namespace dao
