// The per-employee converters still to be written: they leave the employee's dependants, leaves,
// periodic rows and free fields as the template and the new-employee skeleton have them.
#include "workflow/Module1.h"

namespace Module1 {

void ConverteDependentes() {}
void ConverteAfastamentos() {}
void ConvertePeriodicos() {}
void ConverteLivres() {}

} // namespace Module1
