// The catalogue: the fourteen category tables joined into one lookup by name.
#include "grid/formula/Function.h"

#include <algorithm>
#include <cstring>

namespace grid::formula {

namespace {
struct Registry {
    std::vector<const FunctionSpec *> all;
    std::vector<const FunctionSpec *> byName; // sorted by name, for a lookup that allocates nothing
    Registry() {
        for (auto table : {statisticalFunctions(), mathFunctions(), financialFunctions(), trigonometryFunctions(),
                           stringFunctions(), dateFunctions(), informationFunctions(), timeFunctions(),
                           logarithmFunctions(), conditionFunctions(), booleanFunctions(), lookupFunctions(),
                           constantFunctions(), webFunctions()})
            for (const FunctionSpec &f : table) all.push_back(&f);
        byName = all;
        std::sort(byName.begin(), byName.end(), [](auto *a, auto *b) { return std::strcmp(a->name, b->name) < 0; });
    }
};
const Registry &registry() {
    static const Registry r;
    return r;
}
} // namespace

// Every name of the catalogue is upper-case ASCII of a few letters: a name is put in upper case
// on the stack and looked up by halves (a formula's compile looks up each of its calls).
const FunctionSpec *findFunction(QStringView name) {
    char upper[32];
    if (name.size() >= qsizetype(sizeof upper)) return nullptr;
    for (qsizetype i = 0; i < name.size(); ++i) {
        const char16_t c = name[i].unicode();
        if (c >= 128) return nullptr;
        upper[i] = char(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
    }
    upper[name.size()] = 0;
    const auto &v = registry().byName;
    const auto it = std::lower_bound(v.begin(), v.end(), upper, [](auto *f, const char *n) { return std::strcmp(f->name, n) < 0; });
    return it != v.end() && std::strcmp((*it)->name, upper) == 0 ? *it : nullptr;
}

bool isCatalogueFunction(const QString &name) { return findFunction(name) != nullptr; }

const std::vector<const FunctionSpec *> &allFunctions() { return registry().all; }

} // namespace grid::formula
