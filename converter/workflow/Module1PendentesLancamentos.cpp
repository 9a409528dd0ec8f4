// Converters of vacations, cost distribution and payroll entries still to be written: each shows
// its step text only.
#include "workflow/Conversao.h"
#include "workflow/Module1.h"

namespace Module1 {

void ConverteCustos() { workflow::InformaEtapa(QStringLiteral("Cadastro: DccRs")); }
void ConverteFerias() { workflow::InformaEtapa(QStringLiteral("Cadastro: FerRs")); }
void ConverteLancamentos() { workflow::InformaEtapa(QStringLiteral("FchRs/LanRS-P1/4 => Fun=")); }

} // namespace Module1
