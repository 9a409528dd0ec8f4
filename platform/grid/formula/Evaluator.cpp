// Postfix evaluation over a value stack, the operators, and the argument readers the
// functions share.
#include "grid/formula/Program.h"

#include <QDateTime>
#include <cmath>
#include <random>

namespace grid::formula {

// Local wall-clock time as a day serial counted from 30 December 1899, so the next day is 1. The
// time of day becomes the fraction: noon is 43200000 ms / 86400000 = 0.5.
double CellSource::now() const {
    const QDateTime t = QDateTime::currentDateTime();
    const double day = double(QDate(1899, 12, 30).daysTo(t.date()));
    return day + double(t.time().msecsSinceStartOfDay()) / 86400000.0;
}

// One generator per thread, seeded on that thread's first call, so threads need no lock here. The
// result is at least 0 and below 1.
double CellSource::random() const {
    thread_local std::mt19937_64 gen{std::random_device{}()};
    return std::uniform_real_distribution<double>(0.0, 1.0)(gen);
}

// ---- arguments --------------------------------------------------------------------------

Value Args::value(int i) const {
    // An argument past the end reads as empty, just like one left blank between separators.
    if (i >= n_) return {};
    const Arg &x = a_[i];
    switch (x.kind) {
    case Arg::Kind::Value:
    case Arg::Kind::Ref: return x.v;
    case Arg::Kind::Missing: return {};
    case Arg::Kind::Range:
        // A one-cell range such as A1:A1 stands for its cell; a larger one has no single value.
        if (x.range.cells() == 1) return src_.cell(x.range.sheet, x.range.col, x.range.row);
        return Value::error(Err::Value);
    }
    return {};
}

// Reads consecutive arguments into the given variables. One that was not given leaves its variable
// untouched, so callers set the defaults beforehand.
Err Args::numbersFrom(int from, std::initializer_list<std::reference_wrapper<double>> out) const {
    int i = from;
    for (double &x : out) {
        if (given(i))
            if (Err e = number(i, x); e != Err::None) return e;
        // Counts skipped arguments too, so that later variables keep their positions.
        ++i;
    }
    return Err::None;
}

// Truncates towards zero: 2.7 gives 2 and -2.7 gives -2. After an error `out` is not truncated and
// should not be used.
Err Args::integer(int i, double &out) const {
    const Err e = number(i, out);
    if (e == Err::None) out = std::trunc(out);
    return e;
}

Err Args::integer(int i, double &out, double def) const {
    if (!given(i)) {
        out = def;
        return Err::None;
    }
    return integer(i, out);
}

// Index i must be a real argument, as there is no bounds check. Plain values are not visited,
// since they have no position to report; an empty single cell is skipped.
void Args::cells(int i, FnRef<bool(int, int, const Value &)> f) const {
    const Arg &x = a_[i];
    if (x.kind == Arg::Kind::Ref) {
        if (!x.v.isEmpty()) f(x.range.col, x.range.row, x.v);
    } else if (x.kind == Arg::Kind::Range) {
        src_.forEach(x.range, f);
    }
}

// Appends to `out`; a negative `to` means through the last argument. Values written in the formula
// are converted, and a failed conversion is an error, whereas cells that hold neither a number nor
// an error are passed over.
Err Args::numbers(std::vector<double> &out, int from, int to) const {
    if (to < 0) to = n_;
    for (int i = from; i < to; ++i) {
        const Arg &x = a_[i];
        switch (x.kind) {
        case Arg::Kind::Missing: break;
        case Arg::Kind::Value: {
            if (x.v.isEmpty()) break;
            double d = 0;
            if (Err e = toNumber(x.v, d); e != Err::None) return e;
            out.push_back(d);
            break;
        }
        case Arg::Kind::Ref:
        case Arg::Kind::Range: {
            Err err = Err::None;
            cells(i, [&](int, int, const Value &v) {
                if (v.isNumber()) out.push_back(v.num);
                else if (v.isError()) {
                    // Returning false stops the walk over the range, so the first error met is the
                    // one reported. `out` still holds the numbers gathered before it.
                    err = v.err;
                    return false;
                }
                return true;
            });
            if (err != Err::None) return err;
            break;
        }
        }
    }
    return Err::None;
}

// ---- evaluation -------------------------------------------------------------------------

namespace {

// An operand as an operator reads it: a reference is its cell; a range of several cells is #VALUE!.
Value deref(const Arg &x, const CellSource &src) {
    switch (x.kind) {
    case Arg::Kind::Value:
    case Arg::Kind::Ref: return x.v;
    case Arg::Kind::Missing: return {};
    case Arg::Kind::Range:
        if (x.range.cells() == 1) return src.cell(x.range.sheet, x.range.col, x.range.row);
        return Value::error(Err::Value);
    }
    return {};
}

Value power(double x, double y) {
    // Zero to the power zero is #NUM!, and zero to a negative power is #DIV/0! because it is a
    // division by zero.
    if (x == 0 && y <= 0) return Value::error(y == 0 ? Err::Num : Err::Div0);
    // A negative base has a real result for whole exponents: (-8)^2 is 64, but (-8)^0.5 is #NUM!.
    if (x < 0 && y != std::floor(y)) return Value::error(Err::Num);
    return numberOrNum(std::pow(x, y));
}

Value arithmetic(Op op, const Value &a, const Value &b) {
    double x = 0, y = 0;
    // The left operand is converted first, so when both sides fail its error is the one shown.
    if (Err e = toNumber(a, x); e != Err::None) return Value::error(e);
    if (Err e = toNumber(b, y); e != Err::None) return Value::error(e);
    switch (op) {
    case Op::Add: return numberOrNum(x + y);
    case Op::Sub: return numberOrNum(x - y);
    case Op::Mul: return numberOrNum(x * y);
    case Op::Div: return y == 0 ? Value::error(Err::Div0) : numberOrNum(x / y);
    case Op::Pow: return power(x, y);
    default: return Value::error(Err::Value);
    }
}

Value comparison(Op op, const Value &a, const Value &b) {
    // Errors are handed on before comparing, the left one first, so even = and <> never turn an
    // error into a truth value.
    if (a.isError()) return a;
    if (b.isError()) return b;
    const int c = compare(a, b);
    switch (op) {
    case Op::Eq: return Value::number(logical(c == 0));
    case Op::Ne: return Value::number(logical(c != 0));
    case Op::Lt: return Value::number(logical(c < 0));
    case Op::Gt: return Value::number(logical(c > 0));
    case Op::Le: return Value::number(logical(c <= 0));
    case Op::Ge: return Value::number(logical(c >= 0));
    default: return Value::error(Err::Value);
    }
}

} // namespace

// Runs the postfix code of a program at a cell shifted by dCol, dRow from where it was compiled. A
// form compiled in A2 as A1+1 reads A2 when run for A3 with dRow 1.
Value evaluate(const Program &p, int ownSheet, const CellSource &src, int dCol, int dRow) {
    if (!p.ok()) return Value::error(p.error);
    thread_local std::vector<Arg> stack;
    const std::size_t base = stack.size(); // re-entry safe: each call works above what it found
    auto push = [&]() -> Arg & {
        stack.emplace_back();
        return stack.back();
    };
    for (const Instr &in : p.code) {
        switch (in.op) {
        case Op::Num: push().v = Value::number(p.nums[std::size_t(in.index)]); break;
        case Op::Str: push().v = Value::text(p.strs[std::size_t(in.index)]); break;
        case Op::Error: push().v = Value::error(Err(in.index)); break;
        case Op::Missing: push().kind = Arg::Kind::Missing; break;
        case Op::Ref: {
            const RefToken &r = p.refs[std::size_t(in.index)];
            RangeRef rr;
            Arg &x = push();
            // A reference that does not resolve becomes an error operand and evaluation goes on,
            // so the function or operator that takes it decides the outcome.
            if (!resolveRange(r, ownSheet, rr, dCol, dRow)) {
                x.v = Value::error(Err::Ref);
                break;
            }
            x.range = rr;
            // A range is pushed as its rectangle, unread, and its cells are visited when a
            // function asks for them. A single reference is read now but keeps its rectangle,
            // which Args::cells needs for the position.
            if (r.isRange) {
                x.kind = Arg::Kind::Range;
            } else {
                x.kind = Arg::Kind::Ref;
                x.v = src.cell(rr.sheet, rr.col, rr.row);
            }
            break;
        }
        case Op::Neg: {
            Arg &x = stack.back();
            Value v = deref(x, src);
            double d = 0;
            const Err e = toNumber(v, d);
            x = Arg{};
            x.v = e == Err::None ? Value::number(-d) : Value::error(e);
            break;
        }
        case Op::Add: case Op::Sub: case Op::Mul: case Op::Div: case Op::Pow:
        case Op::Eq: case Op::Ne: case Op::Lt: case Op::Gt: case Op::Le: case Op::Ge: {
            // The right operand was pushed last, so it comes off first: for 7-2 the stack holds 7,
            // 2, giving b = 2 and a = 7.
            const Value b = deref(stack.back(), src);
            stack.pop_back();
            Arg &x = stack.back();
            const Value a = deref(x, src);
            // Relies on the order of Op: the comparisons come from Eq onwards and the arithmetic
            // operators before it.
            Value r = (in.op >= Op::Eq) ? comparison(in.op, a, b) : arithmetic(in.op, a, b);
            x = Arg{};
            x.v = std::move(r);
            break;
        }
        case Op::Call: {
            const FunctionSpec *spec = p.fns[std::size_t(in.index)];
            // The arguments are the top argc entries, in written order, and the result replaces
            // the first. With no arguments `first` is the stack size, and the resize below adds
            // the slot for the result.
            const std::size_t first = stack.size() - in.argc;
            Value r;
            bool refused = false;
            // A function not marked as taking ranges is not called when an argument spans several
            // cells; the call yields #VALUE!. One-cell ranges pass, because Args::value reads them
            // as a cell.
            if (!spec->ranges)
                for (std::size_t k = first; k < stack.size(); ++k)
                    if (stack[k].kind == Arg::Kind::Range && stack[k].range.cells() != 1) refused = true;
            if (refused) r = Value::error(Err::Value);
            else r = spec->fn(Args(stack.data() + first, int(in.argc), src));
            stack.resize(first + 1);
            stack[first] = Arg{};
            stack[first].v = std::move(r);
            break;
        }
        }
    }
    // The result is copied out before the stack shrinks back to `base`. A range of several cells
    // left as the final operand gives #VALUE!.
    Value result = stack.size() > base ? deref(stack.back(), src) : Value::error(Err::Value);
    stack.resize(base);
    if (result.isEmpty()) result = Value::number(0); // a formula showing an empty cell shows 0
    return result;
}

} // namespace grid::formula
