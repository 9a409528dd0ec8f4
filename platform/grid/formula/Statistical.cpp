// Category "Estatística": aggregates over numbers, counting, and the distributions with their
// inverses (Boost.Math, every domain error a #NUM!).
#include "grid/formula/Shared.h"

#include <boost/math/distributions/beta.hpp>
#include <boost/math/distributions/binomial.hpp>
#include <boost/math/distributions/chi_squared.hpp>
#include <boost/math/distributions/fisher_f.hpp>
#include <boost/math/distributions/gamma.hpp>
#include <boost/math/distributions/normal.hpp>
#include <boost/math/distributions/poisson.hpp>
#include <boost/math/distributions/students_t.hpp>
#include <boost/math/special_functions/binomial.hpp>
#include <boost/math/special_functions/gamma.hpp>
#include <algorithm>
#include <cmath>

namespace grid::formula {

namespace {

// Computes the statistical functions from an argument list and offers them as a table of name,
// argument limits and implementation. A call reads and converts its arguments, refuses values
// outside the function's domain, and then computes with a direct formula or a Boost distribution.
// Results that may overflow or be undefined go through numberOrNum. The functions keep no state
// between calls; the averages, deviations and variances rest on the shared mean and variance
// helpers.
#define STAT_FUNCTIONS(X)                                                                                    \
    X(avedev) X(betadist) X(betainv) X(binomdist) X(chidist) X(chiinv) X(confidence) X(count) X(counta)      \
    X(countif) X(devsq) X(expondist) X(fdist) X(finv) X(fisher) X(fisherinv) X(gammadist) X(gammainv)       \
    X(gammaln) X(hypgeomdist) X(max) X(median) X(min) X(mode) X(negbinomdist) X(normdist) X(norminv)        \
    X(normsdist) X(normsinv) X(permut) X(poisson) X(rank) X(skew) X(standardize) X(stdev) X(stdevp)         \
    X(tdist) X(tinv) X(var) X(varp) X(weibull)
// Declares the listed names ahead of the table, which takes their addresses before they are
// defined. A new function needs its name in the list, a row in the table and a definition.
#define DECLARE(f) Value f(const Args &a);
STAT_FUNCTIONS(DECLARE)
#undef DECLARE

constexpr FunctionSpec kStatisticalFunctions[] = {
    {"AVEDEV", 1, -1, true, avedev},        {"BETADIST", 3, 5, false, betadist},
    {"BETAINV", 3, 5, false, betainv},      {"BINOMDIST", 4, 4, false, binomdist},
    {"CHIDIST", 2, 2, false, chidist},      {"CHIINV", 2, 2, false, chiinv},
    {"CONFIDENCE", 3, 3, false, confidence}, {"COUNT", 1, -1, true, count},
    {"COUNTA", 1, -1, true, counta},        {"COUNTIF", 2, 2, true, countif},
    {"DEVSQ", 1, -1, true, devsq},          {"EXPONDIST", 3, 3, false, expondist},
    {"FDIST", 3, 3, false, fdist},          {"FINV", 3, 3, false, finv},
    {"FISHER", 1, 1, false, fisher},        {"FISHERINV", 1, 1, false, fisherinv},
    {"GAMMADIST", 4, 4, false, gammadist},  {"GAMMAINV", 3, 3, false, gammainv},
    {"GAMMALN", 1, 1, false, gammaln},      {"HYPGEOMDIST", 4, 4, false, hypgeomdist},
    {"MAX", 1, -1, true, max},              {"MEDIAN", 1, -1, true, median},
    {"MIN", 1, -1, true, min},              {"MODE", 1, -1, true, mode},
    {"NEGBINOMDIST", 3, 3, false, negbinomdist}, {"NORMDIST", 4, 4, false, normdist},
    {"NORMINV", 3, 3, false, norminv},      {"NORMSDIST", 1, 1, false, normsdist},
    {"NORMSINV", 1, 1, false, normsinv},    {"PERMUT", 2, 2, false, permut},
    {"POISSON", 3, 3, false, poisson},      {"RANK", 2, 3, true, rank},
    {"SKEW", 1, -1, true, skew},            {"STANDARDIZE", 3, 3, false, standardize},
    {"STDEV", 1, -1, true, stdev},          {"STDEVP", 1, -1, true, stdevp},
    {"TDIST", 3, 3, false, tdist},          {"TINV", 2, 2, false, tinv},
    {"VAR", 1, -1, true, var},              {"VARP", 1, -1, true, varp},
    {"WEIBULL", 4, 4, false, weibull},
};

using boost::math::cdf;
using boost::math::complement;
using boost::math::pdf;
using boost::math::quantile;

// Written as what is accepted, so that a NaN fails both comparisons and !prob(p) refuses it.
bool prob(double p) { return p >= 0 && p <= 1; }
bool openProb(double p) { return p > 0 && p < 1; }

// The mean distance from the mean: {1, 2, 6} has mean 3 and distances 2, 1 and 3, giving 2.
Value avedev(const Args &a) {
    FORMULA_NUMBERS(v);
    if (v.empty()) return numError();
    const double m = mean(v);
    double s = 0;
    for (double x : v) s += std::fabs(x - m);
    return Value::number(s / double(v.size()));
}

Value betadist(const Args &a) {
    double x = 0, alpha = 0, beta = 0, lo = 0, hi = 1;
    FORMULA_TRY(a.numbersFrom(0, {x, alpha, beta, lo, hi}));
    // lo must be strictly below hi, since their difference is the divisor that follows.
    if (alpha <= 0 || beta <= 0 || lo >= hi || x < lo || x > hi) return numError();
    // The distribution lives on 0..1, so x is scaled to it: 3 between 1 and 5 becomes 0.5.
    return numberOrNum(cdf(boost::math::beta_distribution<double, MathPolicy>(alpha, beta), (x - lo) / (hi - lo)));
}

Value betainv(const Args &a) {
    double p = 0, alpha = 0, beta = 0, lo = 0, hi = 1;
    FORMULA_TRY(a.numbersFrom(0, {p, alpha, beta, lo, hi}));
    if (p <= 0 || p > 1 || alpha <= 0 || beta <= 0 || lo >= hi) return numError();
    const double q = quantile(boost::math::beta_distribution<double, MathPolicy>(alpha, beta), p);
    // The quantile lies in 0..1 and is stretched back to lo..hi, the reverse of the scaling in
    // betadist.
    return numberOrNum(lo + q * (hi - lo));
}

Value binomdist(const Args &a) {
    FORMULA_INT(k, 0);
    FORMULA_INT(n, 1);
    FORMULA_NUM(p, 2);
    FORMULA_BOOL(cumulative, 3);
    if (k < 0 || n < 0 || k > n || !prob(p)) return numError();
    const boost::math::binomial_distribution<double, MathPolicy> d(n, p);
    // At most k successes, or exactly k: for k = 1, n = 2 and p = 0.5 that is 0.75 or 0.5.
    return numberOrNum(cumulative ? cdf(d, k) : pdf(d, k));
}

Value chidist(const Args &a) {
    FORMULA_NUM(x, 0);
    FORMULA_INT(df, 1);
    if (x < 0 || df < 1 || df > 1e10) return numError();
    // The right tail. Asking for the complement keeps the digits of a very small tail, which 1 -
    // cdf would lose by cancellation.
    return numberOrNum(cdf(complement(boost::math::chi_squared_distribution<double, MathPolicy>(df), x)));
}

Value chiinv(const Args &a) {
    FORMULA_NUM(p, 0);
    FORMULA_INT(df, 1);
    if (p <= 0 || p > 1 || df < 1 || df > 1e10) return numError();
    // The complement makes p a right-tail probability, so this undoes chidist.
    return numberOrNum(quantile(complement(boost::math::chi_squared_distribution<double, MathPolicy>(df), p)));
}

Value confidence(const Args &a) {
    double alpha = 0, sd = 0;
    FORMULA_TRY(a.numbersFrom(0, {alpha, sd}));
    FORMULA_INT(n, 2);
    if (!openProb(alpha) || sd <= 0 || n < 1) return numError();
    // Half of alpha goes to each tail: 0.05 takes the quantile at 0.975, about 1.96, and with sd
    // 2.5 and n 50 gives about 0.693. The qualified name is needed because the function of the
    // same name in this namespace, which takes Args, hides the one for a double.
    return numberOrNum(grid::formula::normsinv(1 - alpha / 2) * sd / std::sqrt(n));
}

Value count(const Args &a) {
    double n = 0;
    for (int i = 0; i < a.size(); ++i) {
        const Arg &x = a[i];
        if (x.kind == Arg::Kind::Value) {
            double d = 0;
            // A value written as an argument counts if it converts to a number, while a cell must
            // already hold one. An empty argument is left out before the conversion is tried.
            if (!x.v.isEmpty() && toNumber(x.v, d) == Err::None) ++n;
        } else if (x.isReference()) {
            a.cells(i, [&](int, int, const Value &v) {
                if (v.isNumber()) ++n;
                return true;
            });
        }
    }
    return Value::number(n);
}

// Counts without looking at the contents: a value argument counts even when it is empty or an
// error, and so does each cell the walk visits.
Value counta(const Args &a) {
    double n = 0;
    for (int i = 0; i < a.size(); ++i) {
        const Arg &x = a[i];
        if (x.kind == Arg::Kind::Value) ++n;
        else if (x.isReference())
            a.cells(i, [&](int, int, const Value &) {
                ++n;
                return true;
            });
    }
    return Value::number(n);
}

Value countif(const Args &a) {
    if (!a[0].isReference()) return valueError();
    const Criterion crit(a.value(1));
    double n = 0, seen = 0;
    a.cells(0, [&](int, int, const Value &v) {
        ++seen;
        if (crit.matches(v)) ++n;
        return true;
    });
    // Cells the walk did not visit are counted as empty by subtraction: with 1000 cells in the
    // range and 10 visited, 990 remain. They are alike, so one test on an empty value decides for
    // them together, and a criterion such as "<>5" adds them all.
    const double empties = double(a[0].range.cells()) - seen;
    if (empties > 0 && crit.matches(Value{})) n += empties;
    return Value::number(n);
}

// The sum of squares is not divided by the count: {1, 3} gives 2.
Value devsq(const Args &a) {
    FORMULA_NUMBERS(v);
    if (v.empty()) return numError();
    const double m = mean(v);
    double s = 0;
    for (double x : v) s += (x - m) * (x - m);
    return Value::number(s);
}

Value expondist(const Args &a) {
    double x = 0, lambda = 0;
    FORMULA_TRY(a.numbersFrom(0, {x, lambda}));
    FORMULA_BOOL(cumulative, 2);
    if (lambda <= 0 || x < 0) return numError();
    // expm1 keeps small results: when lambda * x is 1e-17, 1 - exp would round to 0. The other
    // branch is the density.
    return numberOrNum(cumulative ? -std::expm1(-lambda * x) : lambda * std::exp(-lambda * x));
}

Value fdist(const Args &a) {
    FORMULA_NUM(x, 0);
    FORMULA_INT(d1, 1);
    FORMULA_INT(d2, 2);
    if (x < 0 || d1 < 1 || d2 < 1 || d1 >= 1e10 || d2 >= 1e10) return numError();
    // Right tail, by the complement for the same precision as in chidist.
    return numberOrNum(cdf(complement(boost::math::fisher_f_distribution<double, MathPolicy>(d1, d2), x)));
}

Value finv(const Args &a) {
    FORMULA_NUM(p, 0);
    FORMULA_INT(d1, 1);
    FORMULA_INT(d2, 2);
    if (p <= 0 || p > 1 || d1 < 1 || d2 < 1 || d1 >= 1e10 || d2 >= 1e10) return numError();
    // Undoes fdist, so p is the right-tail probability and a larger p gives a smaller result.
    return numberOrNum(quantile(complement(boost::math::fisher_f_distribution<double, MathPolicy>(d1, d2), p)));
}

Value fisher(const Args &a) {
    FORMULA_NUM(x, 0);
    // The inverse hyperbolic tangent is infinite at -1 and 1, so both ends are refused.
    if (x <= -1 || x >= 1) return numError();
    return Value::number(std::atanh(x));
}

Value fisherinv(const Args &a) {
    FORMULA_NUM(y, 0);
    return Value::number(std::tanh(y));
}

Value gammadist(const Args &a) {
    double x = 0, alpha = 0, beta = 0;
    FORMULA_TRY(a.numbersFrom(0, {x, alpha, beta}));
    FORMULA_BOOL(cumulative, 3);
    if (x < 0 || alpha <= 0 || beta <= 0) return numError();
    // beta is the scale and not the rate: with alpha 1, beta 2 and x 2 the cumulative value is 1 -
    // 1/e, about 0.632.
    const boost::math::gamma_distribution<double, MathPolicy> d(alpha, beta);
    return numberOrNum(cumulative ? cdf(d, x) : pdf(d, x));
}

Value gammainv(const Args &a) {
    double p = 0, alpha = 0, beta = 0;
    FORMULA_TRY(a.numbersFrom(0, {p, alpha, beta}));
    // p = 0 is allowed and gives 0, while p = 1 is refused because its quantile is infinite.
    if (p < 0 || p >= 1 || alpha <= 0 || beta <= 0) return numError();
    return numberOrNum(quantile(boost::math::gamma_distribution<double, MathPolicy>(alpha, beta), p));
}

Value gammaln(const Args &a) {
    FORMULA_NUM(x, 0);
    // lgamma gives the logarithm of the absolute value, so it would return a number for many
    // negative x; the check keeps those out.
    if (x <= 0) return numError();
    return numberOrNum(std::lgamma(x));
}

Value hypgeomdist(const Args &a) {
    FORMULA_INT(x, 0);
    FORMULA_INT(n, 1);
    FORMULA_INT(m, 2);
    FORMULA_INT(pop, 3);
    // The test on n - x refuses samples needing more failures than exist: with pop 10, m 8, n 5
    // and x 2, three failures are needed and there are two.
    if (x < 0 || n < 0 || m < 0 || pop <= 0 || n > pop || m > pop || x > n || x > m || n - x > pop - m || pop > 1e9)
        return numError();
    // The logarithm of a binomial coefficient, for populations whose coefficients would overflow a
    // double.
    auto lchoose = [](double nn, double kk) { return std::lgamma(nn + 1) - std::lgamma(kk + 1) - std::lgamma(nn - kk + 1); };
    if (pop <= 1000) {
        using boost::math::binomial_coefficient;
        // Ways to draw x of the m and n - x of the others, over all ways to draw n: for x 1, n 4,
        // m 8 and pop 20 it is 8 * 220 / 4845, about 0.363. Small populations take this path to
        // avoid the rounding of logarithms; a result that is not finite falls through to them.
        const double r = binomial_coefficient<double>(unsigned(m), unsigned(x), MathPolicy()) *
                         binomial_coefficient<double>(unsigned(pop - m), unsigned(n - x), MathPolicy()) /
                         binomial_coefficient<double>(unsigned(pop), unsigned(n), MathPolicy());
        if (std::isfinite(r)) return Value::number(r);
    }
    return numberOrNum(std::exp(lchoose(m, x) + lchoose(pop - m, n - x) - lchoose(pop, n)));
}

Value max(const Args &a) {
    FORMULA_NUMBERS(v);
    // No numbers at all gives 0 and not an error, unlike median; min does the same.
    return Value::number(v.empty() ? 0 : *std::max_element(v.begin(), v.end()));
}

Value min(const Args &a) {
    FORMULA_NUMBERS(v);
    return Value::number(v.empty() ? 0 : *std::min_element(v.begin(), v.end()));
}

Value median(const Args &a) {
    FORMULA_NUMBERS(v);
    if (v.empty()) return numError();
    std::sort(v.begin(), v.end());
    const std::size_t n = v.size();
    // An even count averages the two middle numbers: {1, 2, 3, 10} gives 2.5.
    return Value::number(n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2);
}

// The most frequent value; between equally frequent ones the first met.
Value mode(const Args &a) {
    FORMULA_NUMBERS(v);
    // The copy is sorted for counting runs, while v keeps the order of the arguments, which
    // decides between ties: {5, 3, 3, 5} gives 5.
    std::vector<double> sorted = v;
    std::sort(sorted.begin(), sorted.end());
    std::size_t best = 1;
    for (std::size_t i = 0; i < sorted.size();) {
        std::size_t j = i;
        while (j < sorted.size() && sorted[j] == sorted[i]) ++j;
        // j - i is the length of the run of equal numbers starting at i.
        best = std::max(best, j - i);
        i = j;
    }
    // No number occurs twice, which covers the empty list too.
    if (best < 2) return Value::error(Err::NA);
    for (double x : v) {
        auto [lo, hi] = std::equal_range(sorted.begin(), sorted.end(), x);
        if (std::size_t(hi - lo) == best) return Value::number(x);
    }
    return Value::error(Err::NA);
}

Value negbinomdist(const Args &a) {
    FORMULA_INT(f, 0);
    FORMULA_INT(s, 1);
    FORMULA_NUM(p, 2);
    if (f < 0 || s < 1 || !prob(p)) return numError();
    // The logarithm of the number of ways to place f failures before the last of s successes: f =
    // 2 and s = 3 give ln 6, and with p = 0.5 the result is 6/32, or 0.1875.
    const double lc = std::lgamma(f + s) - std::lgamma(s) - std::lgamma(f + 1);
    // The two ends are answered here because the formula below would take the logarithm of 0, and
    // at p = 1 with f = 0 would multiply it by 0 into NaN.
    if (p == 0) return Value::number(0);
    if (p == 1) return Value::number(f == 0 ? 1 : 0);
    return numberOrNum(std::exp(lc + s * std::log(p) + f * std::log1p(-p)));
}

Value normdist(const Args &a) {
    double x = 0, mu = 0, sd = 0;
    FORMULA_TRY(a.numbersFrom(0, {x, mu, sd}));
    FORMULA_BOOL(cumulative, 3);
    if (sd <= 0) return numError();
    const boost::math::normal_distribution<double, MathPolicy> d(mu, sd);
    return numberOrNum(cumulative ? cdf(d, x) : pdf(d, x));
}

Value norminv(const Args &a) {
    double p = 0, mu = 0, sd = 0;
    FORMULA_TRY(a.numbersFrom(0, {p, mu, sd}));
    // Both ends are refused, as the quantile is infinite at 0 and 1.
    if (!openProb(p) || sd <= 0) return numError();
    return numberOrNum(quantile(boost::math::normal_distribution<double, MathPolicy>(mu, sd), p));
}

Value normsdist(const Args &a) {
    FORMULA_NUM(z, 0);
    // Qualified to reach the helper that takes a double; the plain name would find this function
    // itself.
    return numberOrNum(grid::formula::normsdist(z));
}

Value normsinv(const Args &a) {
    FORMULA_NUM(p, 0);
    if (!openProb(p)) return numError();
    return numberOrNum(grid::formula::normsinv(p));
}

Value permut(const Args &a) {
    FORMULA_INT(n, 0);
    FORMULA_INT(k, 1);
    if (n < 0 || k < 0 || k > n) return numError();
    double r = 1;
    // Multiplies the k largest factors: n = 5 and k = 2 give 4 * 5 = 20, and k = 0 leaves 1.
    // Stopping at infinity keeps a huge k from running on after the overflow.
    for (double i = n - k + 1; i <= n && std::isfinite(r); ++i) r *= i;
    return numberOrNum(r);
}

Value poisson(const Args &a) {
    FORMULA_INT(x, 0);
    FORMULA_NUM(mean, 1);
    FORMULA_BOOL(cumulative, 2);
    if (x < 0 || mean < 0) return numError();
    // With mean 0 all the probability is at 0, so the cumulative value is 1 for any x and the
    // single one is 1 at x = 0 alone.
    if (mean == 0) return Value::number(cumulative || x == 0 ? 1 : 0);
    const boost::math::poisson_distribution<double, MathPolicy> d(mean);
    return numberOrNum(cumulative ? cdf(d, x) : pdf(d, x));
}

// The place of x among the numbers of the list: descending unless order is non-zero.
Value rank(const Args &a) {
    FORMULA_NUM(x, 0);
    // The list has to be a reference; a number written in its place is a value error.
    if (!a[1].isReference()) return valueError();
    FORMULA_NUM_OR(order, 2, 0);
    std::vector<double> v;
    FORMULA_TRY(a.numbers(v, 1, 2));
    // Counts the numbers strictly ahead of x, so equal ones share a place: in {7, 7, 5} both 7s
    // are 1 and 5 is 3.
    double above = 0;
    bool found = false;
    for (double y : v) {
        if (y == x) found = true;
        else if (order == 0 ? y > x : y < x) ++above;
    }
    return found ? Value::number(above + 1) : Value::error(Err::NA);
}

Value skew(const Args &a) {
    FORMULA_NUMBERS(v);
    const double n = double(v.size());
    double var = 0;
    // n - 2 and the deviation are divisors below. The order matters: variance fills var before it
    // is compared with 0.
    if (n < 3 || !variance(v, true, var) || var == 0) return div0Error();
    const double m = mean(v), sd = std::sqrt(var);
    double s = 0;
    for (double x : v) s += std::pow((x - m) / sd, 3);
    // The factor corrects for the sample size: {1, 1, 4} has cubes adding up to about 1.155, times
    // 3/2 gives about 1.732.
    return Value::number(n / ((n - 1) * (n - 2)) * s);
}

Value standardize(const Args &a) {
    double x = 0, mu = 0, sd = 0;
    FORMULA_TRY(a.numbersFrom(0, {x, mu, sd}));
    if (sd <= 0) return numError();
    return Value::number((x - mu) / sd);
}

// The common body of the four functions below: sample selects the divisor n - 1 over n, root the
// deviation over the variance. A single number is an error for the sample forms and 0 for the
// others.
Value spread(const Args &a, bool sample, bool root) {
    FORMULA_NUMBERS(v);
    double r = 0;
    if (!variance(v, sample, r)) return div0Error();
    return Value::number(root ? std::sqrt(r) : r);
}
Value stdev(const Args &a) { return spread(a, true, true); }
Value stdevp(const Args &a) { return spread(a, false, true); }
Value var(const Args &a) { return spread(a, true, false); }
Value varp(const Args &a) { return spread(a, false, false); }

Value tdist(const Args &a) {
    FORMULA_NUM(x, 0);
    FORMULA_INT(df, 1);
    FORMULA_INT(tails, 2);
    if (x < 0 || df < 1 || (tails != 1 && tails != 2)) return numError();
    // x is not negative, so by symmetry the two-tailed value is twice the right tail: x = 1 with
    // df 1 gives 0.25 or 0.5.
    return numberOrNum(tails * cdf(complement(boost::math::students_t_distribution<double, MathPolicy>(df), x)));
}

Value tinv(const Args &a) {
    FORMULA_NUM(p, 0);
    FORMULA_INT(df, 1);
    if (p <= 0 || p > 1 || df < 1) return numError();
    // p covers both tails, so half of it is looked up: p = 0.5 with df 1 gives 1. This undoes
    // tdist with two tails.
    return numberOrNum(quantile(complement(boost::math::students_t_distribution<double, MathPolicy>(df), p / 2)));
}

Value weibull(const Args &a) {
    double x = 0, alpha = 0, beta = 0;
    FORMULA_TRY(a.numbersFrom(0, {x, alpha, beta}));
    FORMULA_BOOL(cumulative, 3);
    if (x < 0 || alpha <= 0 || beta <= 0) return numError();
    // alpha is the shape and beta the scale; with alpha 1 this is the exponential distribution of
    // rate 1 / beta.
    const double t = std::pow(x / beta, alpha);
    // At x = 0 with alpha below 1 the density is infinite, which numberOrNum has to catch.
    return numberOrNum(cumulative ? -std::expm1(-t) : alpha / std::pow(beta, alpha) * std::pow(x, alpha - 1) * std::exp(-t));
}

} // namespace

// The table has static storage, so the span and pointers to its rows, which the registry keeps,
// stay valid while the program runs.
std::span<const FunctionSpec> statisticalFunctions() { return kStatisticalFunctions; }

} // namespace grid::formula
