// Vacations and their entry markers, still to be written: shows its step text only.
#include "workflow/Conversao.h"
#include "workflow/Module1.h"

namespace Module1 {

void ConverteFerias() { workflow::InformaEtapa(QStringLiteral("Cadastro: FerRs")); }

} // namespace Module1
