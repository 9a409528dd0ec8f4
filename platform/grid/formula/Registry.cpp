// The catalogue: the fourteen category tables joined into one lookup by name.
#include "grid/formula/Function.h"

#include <QHash>

namespace grid::formula {

namespace {
struct Registry {
    std::vector<const FunctionSpec *> all;
    QHash<QString, const FunctionSpec *> byName;
    Registry() {
        for (auto table : {statisticalFunctions(), mathFunctions(), financialFunctions(), trigonometryFunctions(),
                           stringFunctions(), dateFunctions(), informationFunctions(), timeFunctions(),
                           logarithmFunctions(), conditionFunctions(), booleanFunctions(), lookupFunctions(),
                           constantFunctions(), webFunctions()})
            for (const FunctionSpec &f : table) {
                all.push_back(&f);
                byName.insert(QLatin1String(f.name), &f);
            }
    }
};
const Registry &registry() {
    static const Registry r;
    return r;
}
} // namespace

const FunctionSpec *findFunction(QStringView name) {
    const Registry &r = registry();
    auto it = r.byName.constFind(name.toString().toUpper());
    return it == r.byName.constEnd() ? nullptr : *it;
}

bool isCatalogueFunction(const QString &name) { return findFunction(name) != nullptr; }

const std::vector<const FunctionSpec *> &allFunctions() { return registry().all; }

} // namespace grid::formula
