// Category "Web": URL(address, caption) is the address as text; the caption is for export.
#include "grid/formula/Shared.h"

namespace grid::formula {

namespace {

Value url(const Args &a);

constexpr FunctionSpec kWebFunctions[] = {
    {"URL", 1, 2, false, url},
};

Value url(const Args &a) {
    FORMULA_TEXT(address, 0);
    return Value::text(address);
}

} // namespace

std::span<const FunctionSpec> webFunctions() { return kWebFunctions; }

} // namespace grid::formula
