// Category "Condição": IF and the logical connectives; true is -1, false 0.
#include "grid/formula/Shared.h"

namespace grid::formula {

namespace {

#define CONDITION_FUNCTIONS(X) X(and_) X(if_) X(not_) X(or_)
#define DECLARE(f) Value f(const Args &a);
CONDITION_FUNCTIONS(DECLARE)
#undef DECLARE

constexpr FunctionSpec kConditionFunctions[] = {
    {"AND", 1, -1, true, and_}, {"IF", 2, 3, false, if_}, {"NOT", 1, 1, false, not_}, {"OR", 1, -1, true, or_},
};

// The logical values of the arguments as the aggregates read numbers; none at all is #VALUE!.
Value connective(const Args &a, bool all) {
    FORMULA_NUMBERS(v);
    if (v.empty()) return valueError();
    bool r = all;
    for (double d : v) r = all ? (r && d != 0) : (r || d != 0);
    return Value::number(logical(r));
}
Value and_(const Args &a) { return connective(a, true); }
Value or_(const Args &a) { return connective(a, false); }

Value not_(const Args &a) {
    bool b = false;
    FORMULA_TRY(a.boolean(0, b));
    return Value::number(logical(!b));
}

// IF(condition, then[, else]): without an else the false result is FALSE (0).
Value if_(const Args &a) {
    bool b = false;
    FORMULA_TRY(a.boolean(0, b));
    if (b) return a.value(1);
    if (a.size() < 3) return Value::number(kFalse);
    return a.value(2);
}

} // namespace

std::span<const FunctionSpec> conditionFunctions() { return kConditionFunctions; }

} // namespace grid::formula
