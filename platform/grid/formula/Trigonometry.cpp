// Category "Trigonometria": angles in radians, the inverse and hyperbolic functions, COMBIN.
#include "grid/formula/Shared.h"

#include <cmath>

namespace grid::formula {

namespace {

// Wraps the C++ math library as formula functions and publishes them through one static table.
// Most one-argument functions go through the unary template, which reads the number, applies the
// math function and hands the result to numberOrNum. Those with a domain check, a second argument
// or their own arithmetic are written out.
#define TRIG_FUNCTIONS(X)                                                                                    \
    X(acos_) X(acosh_) X(asin_) X(asinh_) X(atan_) X(atan2_) X(atanh_) X(combin) X(cos_) X(cosh_) X(degrees) \
    X(radians) X(sin_) X(sinh_) X(tan_) X(tanh_)
#define DECLARE(f) Value f(const Args &a);
TRIG_FUNCTIONS(DECLARE)
#undef DECLARE

constexpr FunctionSpec kTrigonometryFunctions[] = {
    {"ACOS", 1, 1, false, acos_},   {"ACOSH", 1, 1, false, acosh_},   {"ASIN", 1, 1, false, asin_},
    {"ASINH", 1, 1, false, asinh_}, {"ATAN", 1, 1, false, atan_},     {"ATAN2", 2, 2, false, atan2_},
    {"ATANH", 1, 1, false, atanh_}, {"COMBIN", 2, 2, false, combin},  {"COS", 1, 1, false, cos_},
    {"COSH", 1, 1, false, cosh_},   {"DEGREES", 1, 1, false, degrees}, {"RADIANS", 1, 1, false, radians},
    {"SIN", 1, 1, false, sin_},     {"SINH", 1, 1, false, sinh_},     {"TAN", 1, 1, false, tan_},
    {"TANH", 1, 1, false, tanh_},
};

template <double (*F)(double)> Value unary(const Args &a) {
    FORMULA_NUM(x, 0);
    return numberOrNum(F(x));
}
// The std functions are overloaded, so these wrappers give unary one plain double(double) function
// each to take as its template argument.
double dacos(double x) { return std::acos(x); }
double dacosh(double x) { return std::acosh(x); }
double dasin(double x) { return std::asin(x); }
double dasinh(double x) { return std::asinh(x); }
double datan(double x) { return std::atan(x); }
double datanh(double x) { return std::atanh(x); }
double dcos(double x) { return std::cos(x); }
double dcosh(double x) { return std::cosh(x); }
double dsin(double x) { return std::sin(x); }
double dsinh(double x) { return std::sinh(x); }
double dtan(double x) { return std::tan(x); }
double dtanh(double x) { return std::tanh(x); }

Value acos_(const Args &a) { return unary<dacos>(a); }
Value acosh_(const Args &a) { return unary<dacosh>(a); }
Value asin_(const Args &a) { return unary<dasin>(a); }
Value asinh_(const Args &a) { return unary<dasinh>(a); }
Value atan_(const Args &a) { return unary<datan>(a); }
Value atanh_(const Args &a) {
    FORMULA_NUM(x, 0);
    // At -1 and 1 the result would be infinite and beyond them NaN, so both ends are refused
    // before the call.
    if (x <= -1 || x >= 1) return numError();
    return Value::number(std::atanh(x));
}
Value cos_(const Args &a) { return unary<dcos>(a); }
Value cosh_(const Args &a) { return unary<dcosh>(a); }
Value sin_(const Args &a) { return unary<dsin>(a); }
Value sinh_(const Args &a) { return unary<dsinh>(a); }
Value tan_(const Args &a) { return unary<dtan>(a); }
Value tanh_(const Args &a) { return unary<dtanh>(a); }

// ATAN2(x, y): the angle of the point (x, y); the origin has none.
Value atan2_(const Args &a) {
    FORMULA_NUM(x, 0);
    FORMULA_NUM(y, 1);
    if (x == 0 && y == 0) return div0Error();
    // The formula takes x first, std::atan2 takes y first: ATAN2(0, 1) calls std::atan2(1, 0), a
    // quarter turn. The origin is caught above because std::atan2 would return a number for it.
    return Value::number(std::atan2(y, x));
}

Value combin(const Args &a) {
    FORMULA_INT(n, 0);
    FORMULA_INT(k, 1);
    if (n < 0 || k < 0 || k > n) return numError();
    // Choosing k or n - k items gives the same count, so the smaller one keeps the loop short.
    k = std::min(k, n - k);
    double r = 1;
    // Multiplying before dividing makes each step a whole binomial while the products are exact:
    // COMBIN(5, 3) runs with k = 2, giving 1 * 4 / 1 = 4, then 4 * 5 / 2 = 10. The loop stops once
    // r overflows.
    for (double i = 1; i <= k && std::isfinite(r); ++i) r = r * (n - k + i) / i;
    // Rounding clears a fraction that an inexact division may have left.
    return numberOrNum(r < 9e15 ? std::round(r) : r);
}

Value degrees(const Args &a) {
    FORMULA_NUM(x, 0);
    return numberOrNum(x * 180 / M_PI);
}

Value radians(const Args &a) {
    FORMULA_NUM(x, 0);
    return numberOrNum(x * M_PI / 180);
}

} // namespace

std::span<const FunctionSpec> trigonometryFunctions() { return kTrigonometryFunctions; }

} // namespace grid::formula
