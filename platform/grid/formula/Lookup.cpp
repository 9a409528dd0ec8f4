// Category "Procura": finding and replacing inside a text (case respected).
#include "grid/formula/Shared.h"

namespace grid::formula {

namespace {

Value find(const Args &a);
Value replace(const Args &a);

constexpr FunctionSpec kLookupFunctions[] = {
    {"FIND", 2, 3, false, find},
    {"REPLACE", 4, 4, false, replace},
};

// FIND(what, text[, start]): the 1-based place of what in text from start; the empty text is
// found at start.
Value find(const Args &a) {
    FORMULA_TEXT(what, 0);
    FORMULA_TEXT(text, 1);
    FORMULA_INT_OR(start, 2, 1);
    if (start < 1 || start > double(text.size()) + (what.isEmpty() ? 1 : 0)) return valueError();
    if (what.isEmpty()) return Value::number(start);
    const qsizetype at = text.indexOf(what, qsizetype(start - 1), Qt::CaseSensitive);
    return at < 0 ? valueError() : Value::number(double(at + 1));
}

// REPLACE(text, start, count, new): count characters from start give way to new.
Value replace(const Args &a) {
    FORMULA_TEXT(text, 0);
    FORMULA_INT(start, 1);
    FORMULA_INT(n, 2);
    FORMULA_TEXT(with, 3);
    if (start < 1 || n < 0) return valueError();
    const qsizetype from = qsizetype(std::min<double>(start - 1, double(text.size())));
    const qsizetype count = qsizetype(std::min<double>(n, double(text.size() - from)));
    return Value::text(text.left(from) + with + text.mid(from + count));
}

} // namespace

std::span<const FunctionSpec> lookupFunctions() { return kLookupFunctions; }

} // namespace grid::formula
