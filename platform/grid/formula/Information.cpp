// Category "Informação": what kind of value an argument holds. None of these passes an error
// on except ISEVEN and ISODD, which read a number.
#include "grid/formula/Shared.h"

#include <cmath>

namespace grid::formula {

namespace {

#define INFO_FUNCTIONS(X) X(isblank) X(iseven) X(isnontext) X(isnumber) X(isodd) X(isref) X(istext)
#define DECLARE(f) Value f(const Args &a);
INFO_FUNCTIONS(DECLARE)
#undef DECLARE

constexpr FunctionSpec kInformationFunctions[] = {
    {"ISBLANK", 1, 1, false, isblank},   {"ISEVEN", 1, 1, false, iseven}, {"ISNONTEXT", 1, 1, false, isnontext},
    {"ISNUMBER", 1, 1, false, isnumber}, {"ISODD", 1, 1, false, isodd},   {"ISREF", 1, 1, true, isref},
    {"ISTEXT", 1, 1, false, istext},
};

// Only a reference to an empty cell is blank; the empty text is not.
Value isblank(const Args &a) { return Value::number(logical(a[0].isReference() && a.value(0).isEmpty())); }

Value parity(const Args &a, bool even) {
    FORMULA_INT(x, 0);
    const bool isEven = std::fmod(x, 2) == 0;
    return Value::number(logical(isEven == even));
}
Value iseven(const Args &a) { return parity(a, true); }
Value isodd(const Args &a) { return parity(a, false); }

Value isnontext(const Args &a) { return Value::number(logical(!a.value(0).isText())); }
Value isnumber(const Args &a) { return Value::number(logical(a.value(0).isNumber())); }
Value istext(const Args &a) { return Value::number(logical(a.value(0).isText())); }
Value isref(const Args &a) { return Value::number(logical(a[0].isReference())); }

} // namespace

std::span<const FunctionSpec> informationFunctions() { return kInformationFunctions; }

} // namespace grid::formula
