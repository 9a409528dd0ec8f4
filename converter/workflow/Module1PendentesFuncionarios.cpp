// The employee record converter still to be written: it shows its step text only.
#include "workflow/Conversao.h"
#include "workflow/Module1.h"

namespace Module1 {

void ConverteFuncionarios() { workflow::InformaEtapa(QStringLiteral("Cadastros: Fun/Dep/Afa/Per/Liv => ")); }

} // namespace Module1
