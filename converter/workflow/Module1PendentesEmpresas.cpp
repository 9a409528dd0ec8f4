// Converters of companies, sources and establishments still to be written: each shows its step
// text only.
#include "workflow/Conversao.h"
#include "workflow/Module1.h"

namespace Module1 {

void ConverteLotacoes() { workflow::InformaEtapa(QStringLiteral("Cadastro: LotRs")); }

} // namespace Module1
