// The calling convention of the formula functions: one signature for all, arguments as the
// function sees them (values, cell references, ranges, missing ones), and the catalogue's
// registration entries. Every function returns its result, errors included, as a Value.
#pragma once

#include "grid/formula/Value.h"

#include <QString>
#include <QStringView>
#include <cmath>
#include <functional>
#include <initializer_list>
#include <span>
#include <type_traits>
#include <utility>
#include <vector>

namespace grid::formula {

// A rectangle of cells on one sheet (numbered from 1); a single reference is 1 x 1.
struct RangeRef {
    int sheet = 1, col = 1, row = 1, col2 = 1, row2 = 1;
    long long cells() const { return (long long)(col2 - col + 1) * (row2 - row + 1); }
};

// A non-owning callable reference: cheap to pass, called once per cell of a range.
template <class Sig> class FnRef;
template <class R, class... A> class FnRef<R(A...)> {
public:
    template <class F, class = std::enable_if_t<!std::is_same_v<std::decay_t<F>, FnRef>>>
    FnRef(F &&f) : obj_(const_cast<void *>(static_cast<const void *>(&f))) {
        call_ = [](void *o, A... a) -> R { return (*static_cast<std::remove_reference_t<F> *>(o))(std::forward<A>(a)...); };
    }
    R operator()(A... a) const { return call_(obj_, std::forward<A>(a)...); }

private:
    void *obj_;
    R (*call_)(void *, A...);
};

// Where formulas read cells from: the workbook, with formula cells giving their results.
class CellSource {
public:
    virtual ~CellSource() = default;
    virtual Value cell(int sheet, int col, int row) const = 0;
    // The non-empty cells of the range, row by row and left to right within a row (the order of
    // a block's cash flows, of MODE's ties, of the first error met), until f gives false.
    virtual void forEach(const RangeRef &r, FnRef<bool(int col, int row, const Value &v)> f) const = 0;
    // Whether the cell holds a formula that calls SUBTOTAL (SUBTOTAL leaves those out).
    virtual bool holdsSubtotal(int sheet, int col, int row) const = 0;
    virtual double now() const;    // the current local date and time as a day number
    virtual double random() const; // uniform in [0, 1)
};

struct Arg {
    enum class Kind : std::uint8_t { Value, Ref, Range, Missing };
    Kind kind = Kind::Value;
    Value v;        // Value: the value; Ref: the cell's value
    RangeRef range; // Ref and Range
    bool isReference() const { return kind == Kind::Ref || kind == Kind::Range; }
};

class Args {
public:
    Args(const Arg *args, int count, const CellSource &source) : a_(args), n_(count), src_(source) {}
    int size() const { return n_; }
    const Arg &operator[](int i) const { return a_[i]; }
    bool given(int i) const { return i < n_ && a_[i].kind != Arg::Kind::Missing; }
    const CellSource &source() const { return src_; }

    // Argument i as one value: a reference gives its cell, a one-cell range too; a larger range
    // is #VALUE!; a missing argument is empty.
    Value value(int i) const;
    Err number(int i, double &out) const { return toNumber(value(i), out); }
    // A number that may be left out: def when missing.
    Err number(int i, double &out, double def) const {
        if (!given(i)) {
            out = def;
            return Err::None;
        }
        return number(i, out);
    }
    // Arguments from, from + 1, ... as numbers, one a variable; an argument left out keeps the
    // value its variable holds (its default): `double r = 0, n = 0, fv = 0; a.numbersFrom(0, {r, n, fv})`.
    Err numbersFrom(int from, std::initializer_list<std::reference_wrapper<double>> out) const;
    Err integer(int i, double &out) const; // truncated towards zero
    Err integer(int i, double &out, double def) const;
    Err text(int i, QString &out) const { return toText(value(i), out); }
    Err boolean(int i, bool &out) const { return toBool(value(i), out); }

    // The numbers of arguments from..to-1 as the aggregate functions read them: a number given
    // as a value counts, a text given as a value counts when it reads as a number and is
    // #VALUE! otherwise; in references and ranges only numbers count, texts and empty cells are
    // skipped. The first error met is the result.
    Err numbers(std::vector<double> &out, int from = 0, int to = -1) const;
    // Every non-empty cell of a reference or range argument.
    void cells(int i, FnRef<bool(int col, int row, const Value &v)> f) const;

private:
    const Arg *a_;
    int n_;
    const CellSource &src_;
};

using Function = Value (*)(const Args &);

// One registration entry: the name, the argument counts (max -1: any number) and whether an
// argument may be a range of more than one cell (otherwise such an argument is #VALUE!).
struct FunctionSpec {
    const char *name;
    int minArgs, maxArgs;
    bool ranges;
    Function fn;
};

// The catalogue's fourteen categories, one source file each.
std::span<const FunctionSpec> statisticalFunctions();
std::span<const FunctionSpec> mathFunctions();
std::span<const FunctionSpec> financialFunctions();
std::span<const FunctionSpec> trigonometryFunctions();
std::span<const FunctionSpec> stringFunctions();
std::span<const FunctionSpec> dateFunctions();
std::span<const FunctionSpec> informationFunctions();
std::span<const FunctionSpec> timeFunctions();
std::span<const FunctionSpec> logarithmFunctions();
std::span<const FunctionSpec> conditionFunctions();
std::span<const FunctionSpec> booleanFunctions();
std::span<const FunctionSpec> lookupFunctions();
std::span<const FunctionSpec> constantFunctions();
std::span<const FunctionSpec> webFunctions();

// The function of the catalogue with this name (any case), or null.
const FunctionSpec *findFunction(QStringView name);
// Whether the name (any case) is one of the catalogue's functions.
bool isCatalogueFunction(const QString &name);
// Every function of the catalogue.
const std::vector<const FunctionSpec *> &allFunctions();

// Shorthands for the function files: take an argument or return its error.
#define FORMULA_TRY(expr)                                                                                    \
    do {                                                                                                     \
        if (::grid::formula::Err e_ = (expr); e_ != ::grid::formula::Err::None)                              \
            return ::grid::formula::Value::error(e_);                                                        \
    } while (0)
#define FORMULA_NUM(var, i)                                                                                  \
    double var = 0;                                                                                          \
    FORMULA_TRY(a.number(i, var))
#define FORMULA_NUM_OR(var, i, def)                                                                          \
    double var = 0;                                                                                          \
    FORMULA_TRY(a.number(i, var, def))
#define FORMULA_INT(var, i)                                                                                  \
    double var = 0;                                                                                          \
    FORMULA_TRY(a.integer(i, var))
#define FORMULA_INT_OR(var, i, def)                                                                          \
    double var = 0;                                                                                          \
    FORMULA_TRY(a.integer(i, var, def))
#define FORMULA_NUMBERS(var)                                                                                 \
    std::vector<double> var;                                                                                 \
    FORMULA_TRY(a.numbers(var))
#define FORMULA_BOOL(var, i)                                                                                 \
    bool var = false;                                                                                        \
    FORMULA_TRY(a.boolean(i, var))
#define FORMULA_TEXT(var, i)                                                                                 \
    QString var;                                                                                             \
    FORMULA_TRY(a.text(i, var))

// A finite number, or #NUM! for an overflow or an undefined result.
inline Value numberOrNum(double v) { return std::isfinite(v) ? Value::number(v) : Value::error(Err::Num); }
inline Value numError() { return Value::error(Err::Num); }
inline Value valueError() { return Value::error(Err::Value); }
inline Value div0Error() { return Value::error(Err::Div0); }

} // namespace grid::formula
