// Category "Booleano": the two constants, TRUE() being -1.
#include "grid/formula/Shared.h"

namespace grid::formula {

namespace {

Value false_(const Args &) { return Value::number(kFalse); }
Value true_(const Args &) { return Value::number(kTrue); }

constexpr FunctionSpec kBooleanFunctions[] = {
    {"FALSE", 0, 0, false, false_},
    {"TRUE", 0, 0, false, true_},
};

} // namespace

std::span<const FunctionSpec> booleanFunctions() { return kBooleanFunctions; }

} // namespace grid::formula
