// Category "Financeira": annuities and depreciation in closed form; IRR through one capped root
// finder (Newton's method, falling back to bisection on a bracket).
#include "grid/formula/Shared.h"

#include <boost/math/distributions/binomial.hpp>
#include <algorithm>
#include <cmath>
#include <optional>

namespace grid::formula {

namespace {

// Every function is declared before the table so that the table can point at definitions further
// down. A new function needs a name here, a row in the table and a definition in this same unnamed
// namespace.
#define FINANCIAL_FUNCTIONS(X)                                                                               \
    X(critbinom) X(db) X(ddb) X(fv) X(ipmt) X(irr) X(ispmt) X(mirr) X(nper) X(npv) X(pmt) X(pmtxl) X(ppmt)   \
    X(pv) X(sln) X(syd) X(vdb)
#define DECLARE(f) Value f(const Args &a);
FINANCIAL_FUNCTIONS(DECLARE)
#undef DECLARE

constexpr FunctionSpec kFinancialFunctions[] = {
    {"CRITBINOM", 3, 3, false, critbinom}, {"DB", 4, 5, false, db},       {"DDB", 4, 5, false, ddb},
    {"FV", 3, 5, false, fv},               {"IPMT", 4, 6, false, ipmt},   {"IRR", 1, 2, true, irr},
    {"ISPMT", 4, 4, false, ispmt},         {"MIRR", 3, 3, true, mirr},    {"NPER", 3, 5, false, nper},
    {"NPV", 2, -1, true, npv},             {"PMT", 3, 5, false, pmt},     {"PMTXL", 3, 5, false, pmtxl},
    {"PPMT", 4, 6, false, ppmt},           {"PV", 3, 5, false, pv},       {"SLN", 3, 3, false, sln},
    {"SYD", 4, 4, false, syd},             {"VDB", 5, 7, false, vdb},
};

// ---- annuity formulas (type 1: payments at the start of each period) ----

// The payment type as the formulas take it: any non-zero type is 1.
double timing(double type) { return type != 0 ? 1 : 0; }

// Future value with money paid out negative. Paying 100 for 2 periods at 10% gives g = 1.21 and
// 100 * 0.21 / 0.1 = 210, or 231 with type 1. A zero rate has its own branch because the general
// form divides by r.
double fvOf(double r, double n, double pmt, double pv, double type) {
    if (r == 0) return -(pv + pmt * n);
    const double g = std::pow(1 + r, n);
    return -(pv * g + pmt * (1 + r * type) * (g - 1) / r);
}

// The equation of fvOf solved for the payment; n must not be 0, which callers check. Borrowing
// 1000 at 10% over 2 periods gives -0.1 * 1210 / 0.21 = -576.19.
double pmtOf(double r, double n, double pv, double fv, double type) {
    if (r == 0) return -(pv + fv) / n;
    const double g = std::pow(1 + r, n);
    return -r * (fv + pv * g) / ((1 + r * type) * (g - 1));
}

// Interest is the rate times the balance it accrues on, taken from fvOf and therefore negative for
// a loan. For 1000 at 10% over 2 periods it is -100, then -523.81 * 0.1 = -52.38.
double ipmtOf(double r, double per, double n, double pv, double fv, double type) {
    const double p = pmtOf(r, n, pv, fv, type);
    double base = 0;
    // With payments at the start, the first one falls before any interest has accrued. Later ones
    // carry the interest of the period before, so the balance is taken after per - 2 periods and
    // then adjusted by the payment made at that point.
    if (per == 1) base = type > 0 ? 0 : -pv;
    else base = type > 0 ? fvOf(r, per - 2, p, pv, 1) - p : fvOf(r, per - 1, p, pv, 0);
    return base * r;
}

Value fv(const Args &a) {
    double r = 0, n = 0, p = 0, pv = 0, type = 0;
    // The order of this list is the order of the arguments; pv and type stay 0 when left out.
    FORMULA_TRY(a.numbersFrom(0, {r, n, p, pv, type}));
    return numberOrNum(fvOf(r, n, p, pv, timing(type)));
}

Value pmt(const Args &a) {
    double r = 0, n = 0, pv = 0, fv = 0, type = 0;
    FORMULA_TRY(a.numbersFrom(0, {r, n, pv, fv, type}));
    // With no periods pmtOf would divide by zero at any rate.
    if (n == 0) return numError();
    return numberOrNum(pmtOf(r, n, pv, fv, timing(type)));
}

// The catalogue's spreadsheet-compatible payment: the same arguments and signs as PMT.
Value pmtxl(const Args &a) { return pmt(a); }

// IPMT and PPMT: the interest and the principal of one period's payment.
Value periodPart(const Args &a, bool principal) {
    double r = 0, per = 0, n = 0, pv = 0, fv = 0, type = 0;
    FORMULA_TRY(a.numbersFrom(0, {r, per, n, pv, fv, type}));
    if (per < 1 || per > n || n <= 0) return numError();
    const double t = timing(type), interest = ipmtOf(r, per, n, pv, fv, t);
    // The principal is the payment less its interest, so IPMT and PPMT of a period add up to PMT.
    return numberOrNum(principal ? pmtOf(r, n, pv, fv, t) - interest : interest);
}
Value ipmt(const Args &a) { return periodPart(a, false); }
Value ppmt(const Args &a) { return periodPart(a, true); }

// The equation of fvOf solved for the present value: paying 100 for 2 periods at 10% is worth 210
// / 1.21 = 173.55 now.
Value pv(const Args &a) {
    double r = 0, n = 0, p = 0, fv = 0, type = 0;
    FORMULA_TRY(a.numbersFrom(0, {r, n, p, fv, type}));
    const double t = timing(type);
    if (r == 0) return numberOrNum(-(fv + p * n));
    const double g = std::pow(1 + r, n);
    return numberOrNum(-(fv + p * (1 + r * t) * (g - 1) / r) / g);
}

// Solves the annuity equation for n, where (1 + r)^n = num / den. Saving 100 a period at 10%
// towards 210 gives -121 / -100 = 1.21, which is 2 periods.
Value nper(const Args &a) {
    double r = 0, p = 0, pv = 0, fv = 0, type = 0;
    FORMULA_TRY(a.numbersFrom(0, {r, p, pv, fv, type}));
    const double t = timing(type);
    if (r == 0) {
        if (p == 0) return div0Error();
        return numberOrNum(-(pv + fv) / p);
    }
    const double num = p * (1 + r * t) - fv * r, den = p * (1 + r * t) + pv * r;
    if (den == 0) return div0Error();
    // The logarithms need a positive ratio and a rate above -1; otherwise no number of periods
    // reaches the target.
    if (num / den <= 0 || r <= -1) return numError();
    return numberOrNum(std::log(num / den) / std::log1p(r));
}

Value npv(const Args &a) {
    FORMULA_NUM(r, 0);
    if (r == -1) return div0Error();
    std::vector<double> v;
    // Blank and text cells inside a range are dropped, so they do not take up a period.
    FORMULA_TRY(a.numbers(v, 1));
    double s = 0, f = 1;
    for (double x : v) {
        // The factor grows before it is used, so the first amount is already discounted by one
        // period: 110 and 121 at 10% give 100 + 100 = 200. IRR leaves its first amount
        // undiscounted.
        f *= 1 + r;
        s += x / f;
    }
    return numberOrNum(s);
}

Value ispmt(const Args &a) {
    double r = 0, per = 0, n = 0, pv = 0;
    FORMULA_TRY(a.numbersFrom(0, {r, per, n, pv}));
    if (n == 0) return div0Error();
    // Interest falls in a straight line from the whole amount at period 0 to nothing at period n:
    // for 1000 at 10% over 4 periods, period 1 gives 100 * (0.25 - 1) = -75.
    return numberOrNum(pv * r * (per / n - 1));
}

// A root of f, from a first guess: Newton's method while it stays sane, then bisection on a
// bracket of sign change. Capped in iterations either way; nothing when no root is found.
template <class F, class D> std::optional<double> findRoot(F &&f, D &&df, double guess, double lo, double hi) {
    double x = guess;
    for (int i = 0; i < 100; ++i) {
        const double y = f(x), d = df(x);
        if (!std::isfinite(y)) break;
        if (std::fabs(y) < 1e-12) return x;
        if (d == 0 || !std::isfinite(d)) break;
        const double nx = x - y / d;
        // A step to `lo` or below leaves the domain (for IRR a rate of -1 makes the discount
        // factor zero), so Newton is given up for the bracket.
        if (!std::isfinite(nx) || nx <= lo) break;
        // A step too small to matter also counts as converged, since with large amounts rounding
        // can keep |y| above 1e-12.
        if (std::fabs(nx - x) <= 1e-14 * std::max(1.0, std::fabs(x))) return nx;
        x = nx;
    }
    // Bracket: scan outwards from the guess for a sign change.
    double a = std::max(lo + 1e-9, std::min(guess, 0.0) - 0.5), b = std::max(guess, 0.0) + 0.5;
    double fa = f(a), fb = f(b);
    // The test is written as a negation so that a NaN product counts as no bracket. Each round
    // halves the distance from a to `lo` and roughly doubles b up to `hi`: from -0.5 and 0.6 with
    // lo = -1 to -0.75 and 2.2.
    for (int i = 0; i < 60 && (!(fa * fb <= 0) || !std::isfinite(fa) || !std::isfinite(fb)); ++i) {
        a = lo + (a - lo) / 2;
        b = b * 2 + 1;
        if (b > hi) b = hi;
        fa = f(a);
        fb = f(b);
    }
    if (!(fa * fb <= 0)) return std::nullopt;
    for (int i = 0; i < 300; ++i) {
        const double m = (a + b) / 2, fm = f(m);
        // The tolerance is relative above 1 and absolute below. A bracket a million wide around a
        // small root needs about 70 halvings, well under the cap.
        if (fm == 0 || (b - a) / 2 < 1e-15 * std::max(1.0, std::fabs(m))) return m;
        if ((fm < 0) == (fa < 0)) a = m, fa = fm;
        else b = m;
    }
    return (a + b) / 2;
}

Value irr(const Args &a) {
    std::vector<double> v;
    FORMULA_TRY(a.numbers(v, 0, 1));
    FORMULA_NUM_OR(guess, 1, 0.1);
    const bool pos = std::any_of(v.begin(), v.end(), [](double x) { return x > 0; });
    const bool neg = std::any_of(v.begin(), v.end(), [](double x) { return x < 0; });
    // Amounts all of one sign have no rate that brings them to zero, and an empty list is refused
    // here as well.
    if (!pos || !neg || guess <= -1) return numError();
    // Net present value at rate r, with the first amount at time zero. For -100 and 120 it is zero
    // at r = 0.2.
    auto f = [&](double r) {
        double s = 0, g = 1;
        for (double x : v) {
            s += x / g;
            g *= 1 + r;
        }
        return s;
    };
    // Derivative of f by the rate, which supplies Newton's slope. It starts at the second amount
    // because the first does not depend on r.
    auto df = [&](double r) {
        double s = 0, g = 1 + r;
        for (std::size_t i = 1; i < v.size(); ++i) {
            s -= double(i) * v[i] / (g * std::pow(1 + r, double(i)));
        }
        return s;
    };
    const auto root = findRoot(f, df, guess, -1.0, 1e6);
    if (!root) return numError();
    return numberOrNum(*root);
}

Value mirr(const Args &a) {
    std::vector<double> v;
    FORMULA_TRY(a.numbers(v, 0, 1));
    double fr = 0, rr = 0;
    FORMULA_TRY(a.numbersFrom(1, {fr, rr}));
    const double n = double(v.size());
    if (n < 2 || fr <= -1 || rr <= -1) return div0Error();
    // Gains are compounded to the last period at rr and costs discounted to the first at fr. For
    // -100, 60, 60 with both at 10% that is 126 against -100, and the square root of 1.26 less 1
    // gives 12.25%.
    double fvPos = 0, pvNeg = 0;
    for (std::size_t i = 0; i < v.size(); ++i) {
        if (v[i] > 0) fvPos += v[i] * std::pow(1 + rr, n - 1 - double(i));
        else pvNeg += v[i] / std::pow(1 + fr, double(i));
    }
    // Without both a gain and a cost there is no ratio to take a root of.
    if (fvPos == 0 || pvNeg == 0) return div0Error();
    return numberOrNum(std::pow(-fvPos / pvNeg, 1 / (n - 1)) - 1);
}

Value sln(const Args &a) {
    double cost = 0, salvage = 0, life = 0;
    FORMULA_TRY(a.numbersFrom(0, {cost, salvage, life}));
    if (life == 0) return div0Error();
    return numberOrNum((cost - salvage) / life);
}

Value syd(const Args &a) {
    double cost = 0, salvage = 0, life = 0, per = 0;
    FORMULA_TRY(a.numbersFrom(0, {cost, salvage, life, per}));
    if (life <= 0 || per <= 0 || per > life) return numError();
    // Each year's share is its remaining life over the sum of the years: 900 to write off over 5
    // years gives 900 * 5 / 15 = 300 in the first.
    return numberOrNum((cost - salvage) * (life - per + 1) * 2 / (life * (life + 1)));
}

// Fixed-declining balance with the rate rounded to three decimals; the first and the extra
// last year count only the months of use.
Value db(const Args &a) {
    double cost = 0, salvage = 0, life = 0, per = 0, month = 12;
    FORMULA_TRY(a.numbersFrom(0, {cost, salvage, life, per, month}));
    month = std::trunc(month);
    // A first year of fewer than 12 months pushes the rest into one extra year, so per may then
    // reach life + 1.
    if (cost < 0 || salvage < 0 || life <= 0 || per < 1 || month < 1 || month > 12 || per > life + (month < 12 ? 1 : 0) ||
        per != std::trunc(per))
        return numError();
    if (cost == 0) return Value::number(0);
    // From 1000 down to 100 in 5 years the rate is 1 - 0.1^0.2 = 0.36904, rounded to 0.369. A zero
    // cost has returned already, as it would divide by zero here.
    const double rate = std::round((1 - std::pow(salvage / cost, 1 / life)) * 1000) / 1000;
    // Starts as the first year's share and then accumulates: with 6 months, 1000 * 0.369 * 6 / 12
    // = 184.5. The second year takes 0.369 of the remaining 815.5.
    double total = cost * rate * month / 12;
    if (per == 1) return numberOrNum(total);
    double dep = 0;
    for (int p = 2; p <= int(per); ++p) {
        dep = (cost - total) * rate;
        if (p == int(life) + 1) dep = (cost - total) * rate * (12 - month) / 12;
        total += dep;
    }
    return numberOrNum(dep);
}

// Double-declining balance for one period, never below the salvage value.
double ddbOf(double cost, double salvage, double life, double per, double factor) {
    double rate = factor / life, oldValue = 0;
    // A rate of 1 or more writes everything off in the first period, and capping it keeps the base
    // of the powers from going negative.
    if (rate >= 1) {
        rate = 1;
        oldValue = per == 1 ? cost : 0;
    } else {
        oldValue = cost * std::pow(1 - rate, per - 1);
    }
    const double newValue = cost * std::pow(1 - rate, per);
    // The last step stops at the salvage value. For 1000 down to 100 over 5 periods at factor 2,
    // period 5 starts at 129.6 and would end at 77.76, so it yields 29.6. Once the value is below
    // salvage the difference is negative and becomes 0.
    const double d = newValue < salvage ? oldValue - salvage : oldValue - newValue;
    return d < 0 ? 0 : d;
}

Value ddb(const Args &a) {
    double cost = 0, salvage = 0, life = 0, per = 0, factor = 2;
    FORMULA_TRY(a.numbersFrom(0, {cost, salvage, life, per, factor}));
    if (cost < 0 || salvage < 0 || life <= 0 || per <= 0 || per > life || factor <= 0) return numError();
    return numberOrNum(ddbOf(cost, salvage, life, per, factor));
}

// Declining balance from the first period to `period`, switching to straight line once that
// gives more (over the remaining life1 periods).
double interVdb(double cost, double salvage, double life, double life1, double period, double factor) {
    // `cost` may be a book value partway through: life sets the declining rate, while life1 is the
    // number of periods left to spread over. A period of 0 gives 0.
    double vdb = 0, sln = 0, rest = cost - salvage;
    const double intEnd = std::ceil(period);
    bool straight = false;
    for (int i = 1; i <= int(intEnd); ++i) {
        double term = 0;
        if (!straight) {
            const double d = ddbOf(cost, salvage, life, i, factor);
            sln = rest / (life1 - (i - 1));
            // For 1000 with no salvage over 5 periods at factor 2, declining gives 400, 240, 144;
            // period 4 would give 86.4 against 216 / 2 = 108, so it switches and 108 is repeated
            // from there.
            if (sln > d) {
                term = sln;
                straight = true;
            } else {
                term = d;
                rest -= d;
            }
        } else {
            term = sln;
        }
        // A fractional end counts part of the last period: 2.5 gives 2.5 + 1 - 3 = 0.5, and a
        // whole one gives 1.
        if (i == int(intEnd)) term *= period + 1 - intEnd;
        vdb += term;
    }
    return vdb;
}

Value vdb(const Args &a) {
    double cost = 0, salvage = 0, life = 0, start = 0, end = 0, factor = 2;
    FORMULA_TRY(a.numbersFrom(0, {cost, salvage, life, start, end, factor}));
    bool noSwitch = false;
    if (a.given(6)) FORMULA_TRY(a.boolean(6, noSwitch));
    // The limit on life also bounds the loops, since end may not exceed it.
    if (start < 0 || end < start || end > life || cost < 0 || salvage > cost || factor <= 0 || life > 1e6)
        return numError();
    const double intStart = std::floor(start), intEnd = std::ceil(end);
    double v = 0;
    if (noSwitch) {
        for (int i = int(intStart) + 1; i <= int(intEnd); ++i) {
            double term = ddbOf(cost, salvage, life, i, factor);
            // Each period weighs by how much of it lies between start and end: 0.5 to 2.25 gives
            // 0.5, 1 and 0.25. The min covers a start and end within the same period.
            if (i == int(intStart) + 1) term *= std::min(end, intStart + 1) - start;
            else if (i == int(intEnd)) term *= end + 1 - intEnd;
            v += term;
        }
        return numberOrNum(v);
    }
    // With the switch, whole periods are totalled and the parts outside start to end taken off.
    // For 1000, no salvage, life 5, from 0.5 to 2.25, that is 784 - 0.5 * 400 - 0.75 * 144 = 476.
    double part = 0;
    if (start != intStart) {
        const double value = cost - interVdb(cost, salvage, life, life, intStart, factor);
        part += (start - intStart) * interVdb(value, salvage, life, life - intStart, 1, factor);
    }
    if (end != intEnd) {
        const double from = intEnd - 1;
        const double value = cost - interVdb(cost, salvage, life, life, from, factor);
        part += (intEnd - end) * interVdb(value, salvage, life, life - from, 1, factor);
    }
    // Restarting from the book value keeps the schedule even after the switch, because what is
    // left over the remaining periods is the same straight-line amount.
    const double rest = cost - interVdb(cost, salvage, life, life, intStart, factor);
    v = interVdb(rest, salvage, life, life - intStart, intEnd - intStart, factor) - part;
    return numberOrNum(v);
}

// The smallest number of successes whose cumulative binomial probability reaches alpha.
Value critbinom(const Args &a) {
    FORMULA_INT(n, 0);
    double p = 0, alpha = 0;
    FORMULA_TRY(a.numbersFrom(1, {p, alpha}));
    // Alpha of exactly 0 or 1 is refused, and the limit on n bounds the summing loop.
    if (n < 0 || p < 0 || p > 1 || alpha <= 0 || alpha >= 1 || n > 1e9) return numError();
    const boost::math::binomial_distribution<double, MathPolicy> d(n, p);
    double k = 0, c = boost::math::pdf(d, 0.0);
    // Adds one probability at a time until the sum reaches alpha: n = 2, p = 0.5, alpha = 0.6 goes
    // 0.25, 0.75 and gives 1. The test on n ends the loop if rounding keeps the sum short.
    for (; c < alpha && k < n; ++k) c += boost::math::pdf(d, k + 1);
    return Value::number(k);
}

} // namespace

std::span<const FunctionSpec> financialFunctions() { return kFinancialFunctions; }

} // namespace grid::formula
