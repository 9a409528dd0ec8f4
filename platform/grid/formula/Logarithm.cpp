// Category "Logarítimo": logarithms and the lognormal distribution.
#include "grid/formula/Shared.h"

#include <cmath>

namespace grid::formula {

namespace {

// Gives logarithms to base e, 10 or a chosen base and the lognormal distribution with its inverse,
// each function taking its numbers first, so that an argument's error wins over the domain checks
// that follow.
#define LOG_FUNCTIONS(X) X(ln) X(log_) X(log10_) X(loginv) X(lognormdist)
#define DECLARE(f) Value f(const Args &a);
LOG_FUNCTIONS(DECLARE)
#undef DECLARE

constexpr FunctionSpec kLogarithmFunctions[] = {
    {"LN", 1, 1, false, ln},           {"LOG", 1, 2, false, log_}, {"LOG10", 1, 1, false, log10_},
    {"LOGINV", 3, 3, false, loginv},   {"LOGNORMDIST", 3, 3, false, lognormdist},
};

Value ln(const Args &a) {
    FORMULA_NUM(x, 0);
    if (x <= 0) return numError();
    return Value::number(std::log(x));
}

Value log_(const Args &a) {
    FORMULA_NUM(x, 0);
    FORMULA_NUM_OR(b, 1, 10);
    if (x <= 0 || b <= 0) return numError();
    if (b == 1) return div0Error();
    // Bases 10 and 2 have library functions of their own, because the quotient below can miss a
    // whole result: log(1000) / log(10) comes out as 2.9999999999999996.
    if (b == 10) return Value::number(std::log10(x));
    if (b == 2) return Value::number(std::log2(x));
    return numberOrNum(std::log(x) / std::log(b));
}

Value log10_(const Args &a) {
    FORMULA_NUM(x, 0);
    if (x <= 0) return numError();
    return Value::number(std::log10(x));
}

Value loginv(const Args &a) {
    FORMULA_NUM(p, 0);
    FORMULA_NUM(mu, 1);
    FORMULA_NUM(sd, 2);
    if (p <= 0 || p >= 1 || sd <= 0) return numError();
    // The lognormal quantile is e raised to the normal one; p = 0 and p = 1 are refused above
    // because that quantile is infinite there.
    return numberOrNum(std::exp(mu + sd * normsinv(p)));
}

Value lognormdist(const Args &a) {
    FORMULA_NUM(x, 0);
    FORMULA_NUM(mu, 1);
    FORMULA_NUM(sd, 2);
    if (x <= 0 || sd <= 0) return numError();
    return numberOrNum(normsdist((std::log(x) - mu) / sd));
}

} // namespace

std::span<const FunctionSpec> logarithmFunctions() { return kLogarithmFunctions; }

} // namespace grid::formula
