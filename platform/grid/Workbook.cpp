// Workbook construction and the default sheet names.
#include "grid/Workbook.h"

namespace grid {

QString defaultSheetName(int number) { return QStringLiteral("Plan%1").arg(number); }

Workbook::Workbook() {
    sheets.emplace_back();
    sheets.back().name = defaultSheetName(1);
}

} // namespace grid
