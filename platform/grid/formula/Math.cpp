// Category "Matemática": arithmetic, rounding, sums and products, SUBTOTAL.
#include "grid/formula/Shared.h"

#include <algorithm>
#include <cmath>

namespace grid::formula {

namespace {

// Computes the arithmetic, rounding and aggregate functions and publishes them through one table.
// The scalar functions take their arguments with the FORMULA_ macros, which return an argument's
// error at once, then check the domain and compute. The aggregates either collect a list of
// numbers first or walk the cells with a callback that stops at the first error. Results that can
// overflow mostly go through numberOrNum, so an infinity or NaN becomes #NUM!. No state is kept
// between calls.
#define MATH_FUNCTIONS(X)                                                                                    \
    X(abs_) X(add) X(average) X(ceiling) X(even) X(exp_) X(fact) X(floor_) X(int_) X(inverse) X(mod) X(neg)  \
    X(odd) X(power) X(product) X(rand_) X(round_) X(rounddown) X(roundup) X(sign) X(sqrt_) X(square)         \
    X(subtotal) X(sum) X(sumif) X(sumproduct) X(sumsq) X(trunc_) X(xroot)
#define DECLARE(f) Value f(const Args &a);
// The table below takes the address of each function before its definition, so a new function
// needs its name in the list above as well as a table row.
MATH_FUNCTIONS(DECLARE)
#undef DECLARE

constexpr FunctionSpec kMathFunctions[] = {
    {"ABS", 1, 1, false, abs_},           {"ADD", 1, -1, true, add},
    {"AVERAGE", 1, -1, true, average},    {"CEILING", 2, 2, false, ceiling},
    {"EVEN", 1, 1, false, even},          {"EXP", 1, 1, false, exp_},
    {"FACT", 1, 1, false, fact},          {"FLOOR", 2, 2, false, floor_},
    {"INT", 1, 1, false, int_},           {"INVERSE", 1, 1, false, inverse},
    {"MOD", 2, 2, false, mod},            {"NEG", 1, 1, false, neg},
    {"ODD", 1, 1, false, odd},            {"POWER", 2, 2, false, power},
    {"PRODUCT", 1, -1, true, product},    {"RAND", 0, 0, false, rand_},
    {"ROUND", 2, 2, false, round_},       {"ROUNDDOWN", 2, 2, false, rounddown},
    {"ROUNDUP", 2, 2, false, roundup},    {"SIGN", 1, 1, false, sign},
    {"SQRT", 1, 1, false, sqrt_},         {"SQUARE", 1, 1, false, square},
    {"SUBTOTAL", 2, -1, true, subtotal},  {"SUM", 1, -1, true, sum},
    {"SUMIF", 2, 3, true, sumif},         {"SUMPRODUCT", 1, -1, true, sumproduct},
    {"SUMSQ", 1, -1, true, sumsq},        {"TRUNC", 1, 2, false, trunc_},
    {"XROOT", 2, 2, false, xroot},
};

Value abs_(const Args &a) {
    FORMULA_NUM(x, 0);
    return Value::number(std::fabs(x));
}

Value sum(const Args &a) {
    double s = 0;
    for (int i = 0; i < a.size(); ++i) {
        const Arg &x = a[i];
        if (x.kind == Arg::Kind::Range) { // the common wide case, without a list of numbers
            Err err = Err::None;
            // The callback gives false to end the walk at the first error, which is returned after
            // it; texts are passed over without effect.
            a.cells(i, [&](int, int, const Value &v) {
                if (v.isNumber()) s += v.num;
                else if (v.isError()) {
                    err = v.err;
                    return false;
                }
                return true;
            });
            FORMULA_TRY(err);
        } else {
            // Single values and one-cell references go through numbers(), which holds the rule
            // that a text given as a value may count while a text in a cell is skipped.
            std::vector<double> v;
            FORMULA_TRY(a.numbers(v, i, i + 1));
            for (double d : v) s += d;
        }
    }
    return numberOrNum(s);
}

Value add(const Args &a) { return sum(a); }

Value average(const Args &a) {
    FORMULA_NUMBERS(v);
    if (v.empty()) return div0Error();
    return Value::number(mean(v));
}

// Rounding to a multiple with the xlsx-compatible signs: a negative number with a positive
// multiple goes towards zero for CEILING and away from it for FLOOR; a positive number with a
// negative multiple is #NUM!.
double quotient(double x, double sig) {
    // A quotient within rounding error of a whole number is taken as that number. 0.3 / 0.1 is
    // 2.9999999999999996 in doubles, so without this FLOOR(0.3, 0.1) would give 0.2 instead of
    // 0.3.
    const double q = x / sig, r = std::round(q);
    return std::fabs(q - r) <= 1e-12 * std::max(1.0, std::fabs(q)) ? r : q;
}
Value ceiling(const Args &a) {
    FORMULA_NUM(x, 0);
    FORMULA_NUM(sig, 1);
    if (x > 0 && sig < 0) return numError();
    // A multiple of 0 gives 0 here but a division error in FLOOR. With both signs negative the
    // result goes away from zero: CEILING(-2.5, -2) has the quotient 1.25, which rounds up to 2
    // and gives -4.
    if (sig == 0 || x == 0) return Value::number(0);
    return numberOrNum(round15(std::ceil(quotient(x, sig)) * sig));
}
Value floor_(const Args &a) {
    FORMULA_NUM(x, 0);
    FORMULA_NUM(sig, 1);
    if (x > 0 && sig < 0) return numError();
    // Tested before the multiple, so FLOOR(0, 0) is 0 and not an error.
    if (x == 0) return Value::number(0);
    if (sig == 0) return div0Error();
    return numberOrNum(round15(std::floor(quotient(x, sig)) * sig));
}

Value even(const Args &a) {
    FORMULA_NUM(x, 0);
    // Works on the size and puts the sign back, so it rounds away from zero: 3 gives 1.5, then 2,
    // then 4, and -3 gives -4. The small subtraction absorbs a rounding excess just above a whole
    // half.
    const double r = std::ceil(std::fabs(x) / 2 - 1e-15) * 2;
    // Adding 0.0 turns a negative zero into plain zero.
    return Value::number(std::copysign(r, x) + 0.0);
}

Value odd(const Args &a) {
    FORMULA_NUM(x, 0);
    double r = std::ceil(std::fabs(x));
    // An even size moves on to the next odd one, so ODD(2) is 3, ODD(0) is 1 and ODD(-1.5) is -3.
    if (std::fmod(r, 2) == 0) r += 1;
    return Value::number(x < 0 ? -r : r);
}

Value exp_(const Args &a) {
    FORMULA_NUM(x, 0);
    return numberOrNum(std::exp(x));
}

Value fact(const Args &a) {
    FORMULA_INT(n, 0);
    // 170! is the largest factorial a double can hold; the bound also keeps the conversion to int
    // below in range.
    if (n < 0 || n > 170) return numError();
    double r = 1;
    for (int i = 2; i <= int(n); ++i) r *= i;
    return Value::number(r);
}

Value int_(const Args &a) {
    FORMULA_NUM(x, 0);
    // Rounds down, not towards zero: INT(-2.5) is -3.
    return Value::number(std::floor(x));
}

Value inverse(const Args &a) {
    FORMULA_NUM(x, 0);
    if (x == 0) return div0Error();
    return numberOrNum(1 / x);
}

Value mod(const Args &a) {
    FORMULA_NUM(x, 0);
    FORMULA_NUM(d, 1);
    if (d == 0) return div0Error();
    // The floor gives the result the sign of the divisor, unlike std::fmod: MOD(-7, 3) is -7 - 3 *
    // -3 = 2.
    const double r = x - d * std::floor(x / d);
    return numberOrNum(round15(r));
}

Value neg(const Args &a) {
    FORMULA_NUM(x, 0);
    return Value::number(-x + 0.0);
}

Value power(const Args &a) {
    FORMULA_NUM(x, 0);
    FORMULA_NUM(y, 1);
    // std::pow would give 1 for 0 to the power 0 and infinity for 0 to a negative power, so both
    // are caught before the call.
    if (x == 0 && y == 0) return numError();
    if (x == 0 && y < 0) return div0Error();
    if (x < 0 && y != std::floor(y)) return numError();
    return numberOrNum(std::pow(x, y));
}

Value product(const Args &a) {
    FORMULA_NUMBERS(v);
    // Without any number the result is 0, not the 1 that an empty product would leave.
    if (v.empty()) return Value::number(0);
    double p = 1;
    for (double d : v) p *= d;
    return numberOrNum(p);
}

Value rand_(const Args &a) { return Value::number(a.source().random()); }

Value rounding(const Args &a, RoundMode mode) {
    FORMULA_NUM(x, 0);
    // The digits default to 0, which is what lets TRUNC be called with one argument.
    FORMULA_NUM_OR(d, 1, 0);
    return numberOrNum(roundDecimal(x, d, mode));
}
Value round_(const Args &a) { return rounding(a, RoundMode::Nearest); }
Value rounddown(const Args &a) { return rounding(a, RoundMode::Down); }
Value roundup(const Args &a) { return rounding(a, RoundMode::Up); }
Value trunc_(const Args &a) { return rounding(a, RoundMode::Down); }

Value sign(const Args &a) {
    FORMULA_NUM(x, 0);
    return Value::number(x > 0 ? 1 : x < 0 ? -1 : 0);
}

Value sqrt_(const Args &a) {
    FORMULA_NUM(x, 0);
    if (x < 0) return numError();
    return Value::number(std::sqrt(x));
}

Value square(const Args &a) {
    FORMULA_NUM(x, 0);
    return numberOrNum(x * x);
}

// SUBTOTAL(code, ranges...): 1 AVERAGE, 2 COUNT, 3 COUNTA, 4 MAX, 5 MIN, 6 PRODUCT, 7 STDEV,
// 8 STDEVP, 9 SUM, 10 VAR, 11 VARP (101..111 alike); cells holding SUBTOTAL are left out.
Value subtotal(const Args &a) {
    FORMULA_INT(code, 0);
    // 109 becomes 9, while 100 itself stays as it is and fails the range check.
    if (code > 100) code -= 100;
    if (code < 1 || code > 11) return valueError();
    std::vector<double> v;
    double nonEmpty = 0;
    for (int i = 1; i < a.size(); ++i) {
        const Arg &x = a[i];
        if (!x.isReference()) {
            if (x.kind == Arg::Kind::Missing) continue;
            // Counted before the conversion, so a value that does not read as a number still
            // counts for COUNTA; COUNT leaves it out and the other codes return its error.
            ++nonEmpty;
            double d = 0;
            if (Err e = toNumber(x.v, d); e != Err::None) {
                if (code != 2 && code != 3) return Value::error(e);
                continue;
            }
            v.push_back(d);
            continue;
        }
        Err err = Err::None;
        a.cells(i, [&](int col, int row, const Value &c) {
            // Skipped before anything is counted, so a grand total over a column with subtotals in
            // it does not add the same cells twice.
            if (a.source().holdsSubtotal(x.range.sheet, col, row)) return true;
            ++nonEmpty;
            if (c.isNumber()) v.push_back(c.num);
            else if (c.isError() && code != 2 && code != 3) {
                err = c.err;
                return false;
            }
            return true;
        });
        FORMULA_TRY(err);
    }
    double r = 0;
    switch (int(code)) {
    case 1: return v.empty() ? div0Error() : Value::number(mean(v));
    case 2: return Value::number(double(v.size()));
    case 3: return Value::number(nonEmpty);
    case 4: return Value::number(v.empty() ? 0 : *std::max_element(v.begin(), v.end()));
    case 5: return Value::number(v.empty() ? 0 : *std::min_element(v.begin(), v.end()));
    case 6: {
        if (v.empty()) return Value::number(0);
        double p = 1;
        for (double d : v) p *= d;
        return numberOrNum(p);
    }
    case 7: case 8: case 10: case 11:
        // Codes 7 and 10 share one kind of variance, 8 and 11 the other. Codes 7 and 8 then take
        // its square root, hence the test for code <= 8.
        if (!variance(v, code == 7 || code == 10, r)) return div0Error();
        return Value::number(code <= 8 ? std::sqrt(r) : r);
    default: {
        double s = 0;
        for (double d : v) s += d;
        return numberOrNum(s);
    }
    }
}

// SUMIF(range, criterion[, sum range]): the sum range is as large as the range, from its first cell.
Value sumif(const Args &a) {
    if (!a[0].isReference()) return valueError();
    const Criterion crit(a.value(1));
    const RangeRef &r = a[0].range;
    const bool other = a.given(2);
    if (other && !a[2].isReference()) return valueError();
    const RangeRef *s = other ? &a[2].range : nullptr;
    double total = 0;
    Err err = Err::None;
    // Only the first error is kept and the walk goes on; it is returned once both passes are done.
    // Errors in cells that the criterion does not match have no effect.
    auto add = [&](const Value &v) {
        if (v.isNumber()) total += v.num;
        else if (v.isError() && err == Err::None) err = v.err;
    };
    a.cells(0, [&](int col, int row, const Value &v) {
        if (!crit.matches(v)) return true;
        // The cell at the same offset from the sum range's first cell: with the range B2:B9 and
        // the sum range starting at D5, a match in B4 adds D7.
        add(s ? a.source().cell(s->sheet, s->col + col - r.col, s->row + row - r.row) : v);
        return true;
    });
    // The walk above visits non-empty cells only, so the empty ones need a pass of their own when
    // the criterion accepts them. Without a sum range they would add nothing, and the pass is left
    // out.
    if (s && crit.matches(Value{})) { // empty criteria cells may match too
        for (int col = r.col; col <= r.col2; ++col)
            for (int row = r.row; row <= r.row2; ++row)
                if (a.source().cell(r.sheet, col, row).isEmpty())
                    add(a.source().cell(s->sheet, s->col + col - r.col, s->row + row - r.row));
    }
    FORMULA_TRY(err);
    return numberOrNum(total);
}

// SUMPRODUCT(ranges...): ranges of one size, texts and empty cells counting as 0.
Value sumproduct(const Args &a) {
    std::vector<std::vector<double>> arrays;
    long long rows = 0, cols = 0;
    for (int i = 0; i < a.size(); ++i) {
        const Arg &x = a[i];
        std::vector<double> vals;
        long long nr = 1, nc = 1;
        if (x.isReference()) {
            nr = x.range.row2 - x.range.row + 1;
            nc = x.range.col2 - x.range.col + 1;
            // Checked before the allocation, since the list below has room for every cell of the
            // range, empty ones included.
            if (nr * nc > 10000000) return valueError();
            vals.assign(std::size_t(nr * nc), 0.0);
            Err err = Err::None;
            a.cells(i, [&](int col, int row, const Value &v) {
                // Stored row by row: in B2:C4, which has nc = 2, cell C3 goes to (3 - 2) * 2 + 1 =
                // 3. Cells that are never written keep their 0.
                if (v.isNumber()) vals[std::size_t((row - x.range.row) * nc + (col - x.range.col))] = v.num;
                else if (v.isError()) {
                    err = v.err;
                    return false;
                }
                return true;
            });
            FORMULA_TRY(err);
        } else {
            double d = 0;
            FORMULA_TRY(toNumber(x.v, d));
            vals.push_back(d);
        }
        // The first argument sets the shape. Both sides must agree, so 1 x 3 against 3 x 1 is
        // refused although the number of cells is the same; a plain value is 1 x 1.
        if (i == 0) rows = nr, cols = nc;
        else if (nr != rows || nc != cols) return valueError();
        arrays.push_back(std::move(vals));
    }
    double s = 0;
    // Reading the first array relies on the table's minimum of one argument.
    for (std::size_t k = 0; k < arrays.front().size(); ++k) {
        double p = 1;
        for (const auto &v : arrays) p *= v[k];
        s += p;
    }
    return numberOrNum(s);
}

Value sumsq(const Args &a) {
    FORMULA_NUMBERS(v);
    double s = 0;
    for (double d : v) s += d * d;
    return numberOrNum(s);
}

// The n-th root; a negative number has one only for an odd whole n.
Value xroot(const Args &a) {
    FORMULA_NUM(x, 0);
    FORMULA_NUM(n, 1);
    if (n == 0) return div0Error();
    if (x >= 0) return numberOrNum(std::pow(x, 1 / n));
    // std::pow gives NaN for a negative base with a fractional exponent, so the root is taken of
    // -x and the sign put back: XROOT(-8, 3) is -2.
    if (n != std::floor(n) || std::fmod(std::fabs(n), 2) != 1) return numError();
    return numberOrNum(-std::pow(-x, 1 / n));
}

} // namespace

std::span<const FunctionSpec> mathFunctions() { return kMathFunctions; }

} // namespace grid::formula
