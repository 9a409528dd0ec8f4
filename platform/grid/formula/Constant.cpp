// Category "Constante": PI.
#include "grid/formula/Shared.h"

#include <cmath>

namespace grid::formula {

namespace {

// Supplies pi as a function without arguments; the table pairs its name with the code and is
// returned as a span.
Value pi(const Args &) { return Value::number(M_PI); }

constexpr FunctionSpec kConstantFunctions[] = {
    {"PI", 0, 0, false, pi},
};

} // namespace

std::span<const FunctionSpec> constantFunctions() { return kConstantFunctions; }

} // namespace grid::formula
