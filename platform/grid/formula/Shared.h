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

// A COUNTIF/SUMIF criterion: "=x", "<>x", "<x", ">x", "<=x", ">=x" or plain x (equality).
// A number compares with number cells only; a text compares whole cells without case.
class Criterion {
public:
    explicit Criterion(const Value &criterion);
    bool matches(const Value &cell) const;

private:
    enum class Rel { Eq, Ne, Lt, Gt, Le, Ge } rel_ = Rel::Eq;
    bool numeric_ = false;
    double num_ = 0;
    QString text_;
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
