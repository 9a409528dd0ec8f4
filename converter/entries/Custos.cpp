// The cost-centre distribution, still to be written: shows its step text only.
#include "workflow/Conversao.h"
#include "workflow/Module1.h"

namespace Module1 {

void ConverteCustos() { workflow::InformaEtapa(QStringLiteral("Cadastro: DccRs")); }

} // namespace Module1
