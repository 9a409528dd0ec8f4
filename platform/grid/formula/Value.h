// What a formula computes with: a number, a text, nothing (an empty cell or argument) or an
// error. Logical results are numbers, -1 for true and 0 for false; a value is true when it is
// a non-zero number. Errors travel as values: nothing in the engine throws.
#pragma once

#include <QString>
#include <QStringView>
#include <cstdint>

namespace grid::formula {

// Null (#NULL!, an empty intersection) comes only from a book's cells: no formula here makes it.
enum class Err : std::uint8_t { None, Div0, Value, Num, Name, Ref, NA, Null };

// "#DIV/0!", "#VALUE!", ... and back (Err::None when the text is no error token).
QString errorToken(Err e);
Err errorFromToken(QStringView text);

inline constexpr double kTrue = -1, kFalse = 0;
inline double logical(bool b) { return b ? kTrue : kFalse; }

struct Value {
    enum class Kind : std::uint8_t { Empty, Number, Text, Error };
    Kind kind = Kind::Empty;
    Err err = Err::None;
    double num = 0;
    QString str;

    static Value empty() { return {}; }
    static Value number(double v) {
        Value x;
        x.kind = Kind::Number;
        x.num = v;
        return x;
    }
    static Value text(QString s) {
        Value x;
        x.kind = Kind::Text;
        x.str = std::move(s);
        return x;
    }
    static Value error(Err e) {
        Value x;
        x.kind = Kind::Error;
        x.err = e;
        return x;
    }
    bool isEmpty() const { return kind == Kind::Empty; }
    bool isNumber() const { return kind == Kind::Number; }
    bool isText() const { return kind == Kind::Text; }
    bool isError() const { return kind == Kind::Error; }
    bool operator==(const Value &) const = default;
};

// A number as formulas turn it into text: "." decimal point, up to 15 significant digits.
QString numberText(double v);
// A text read as a number: the whole text (blanks around it allowed) must be one decimal number.
bool parseNumber(QStringView text, double &out);
// [first, last) whole as a number in the C locale's form, whatever the process's locale; false when
// it is none or too large.
bool readNumber(const char *first, const char *last, double &out);
// A result rounded to 15 significant digits, as a decimal rounding function gives it back.
double round15(double v);

// Scalar conversions with the engine's rules: an empty value is 0 or "", a text that reads as
// a number is that number, otherwise #VALUE!; an error is passed on. Return Err::None on success.
Err toNumber(const Value &v, double &out);
Err toText(const Value &v, QString &out);
// A condition: non-zero number true; empty false; a text is #VALUE!.
Err toBool(const Value &v, bool &out);

// Comparison as the operators do it: numbers before texts, texts without case; an empty value
// is 0 against a number and "" against a text. Returns -1, 0 or 1.
int compare(const Value &a, const Value &b);

} // namespace grid::formula
