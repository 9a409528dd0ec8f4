// Pieces several function files use: criteria of COUNTIF and SUMIF, the statistics behind
// STDEV/VAR (also reached through SUBTOTAL), the rounding helpers, and the Boost.Math policy
// that turns every domain error into NaN (then #NUM!) instead of an exception.
#pragma once

#include "grid/formula/Function.h"

#include <boost/math/policies/policy.hpp>

#include <optional>
#include <vector>

namespace grid::formula {

using MathPolicy = boost::math::policies::policy<
    boost::math::policies::domain_error<boost::math::policies::ignore_error>,
    boost::math::policies::pole_error<boost::math::policies::ignore_error>,
    boost::math::policies::overflow_error<boost::math::policies::ignore_error>,
    boost::math::policies::underflow_error<boost::math::policies::ignore_error>,
    boost::math::policies::denorm_error<boost::math::policies::ignore_error>,
    boost::math::policies::evaluation_error<boost::math::policies::ignore_error>,
    boost::math::policies::rounding_error<boost::math::policies::ignore_error>,
    boost::math::policies::indeterminate_result_error<boost::math::policies::ignore_error>,
    boost::math::policies::promote_double<false>,
    boost::math::policies::discrete_quantile<boost::math::policies::integer_round_up>>;

// A COUNTIF/SUMIF criterion, read as the spreadsheet programs read one. A text may open with an
// operator ("=", "<>", "<", ">", "<=", ">="); what follows it is a number, a logical (TRUE,
// FALSE), an error token or a text, and it is matched so:
// - a number: number cells compare with it; for equality ("<>" is its opposite) so do texts
//   that read as that number; an empty criterion cell is the number 0;
// - a logical: the grid's logicals are numbers, so the cells holding -1 (TRUE) and 0 (FALSE)
//   compare, FALSE before TRUE;
// - an error token, or an error itself (a constant, an expression's result, a cell's value):
//   cells holding that error are equal to it;
// - a text: text cells compare without case; for equality * stands for any characters, ? for
//   any one, ~ takes the next of them as itself;
// - nothing: "" matches empty cells and empty texts, "=" empty cells alone, "<>" every cell
//   that is not empty, the others nothing.
// A cell of another kind than the criterion's is unequal to it and neither before nor after it.
class Criterion {
public:
    explicit Criterion(const Value &criterion);
    bool matches(const Value &cell) const;

private:
    enum class Rel { Eq, Ne, Lt, Gt, Le, Ge } rel_ = Rel::Eq;
    enum class Kind { Nothing, Number, Logical, Error, Text } kind_ = Kind::Number;
    struct Piece {
        enum { Char, One, Any } kind;
        QChar ch;
    };
    bool holds(int order) const; // whether the relation holds for cell <=> criterion (-1, 0, 1)
    bool like(QStringView text) const;
    bool plain_ = true; // no operator written
    double num_ = 0;
    Err err_ = Err::None;
    QString text_;
    std::vector<Piece> pattern_; // the text's wildcards, empty when it has none
};

// Statistics over numbers; false when there are too few of them.
double mean(const std::vector<double> &v);
bool variance(const std::vector<double> &v, bool sample, double &out);

double normsdist(double z);
double normsinv(double p); // p in (0, 1)

// Decimal rounding with the 15-digit view of the number (ROUND(2.15, 1) is 2.2).
enum class RoundMode { Nearest, Down, Up };
double roundDecimal(double x, double digits, RoundMode mode);

// Windows-1252 byte of a character (0 when it has none) and the character of a byte.
int cp1252Code(QChar c);
QChar cp1252Char(int code);

// Day numbers.
std::optional<double> dateSerial(double year, double month, double day);

} // namespace grid::formula
