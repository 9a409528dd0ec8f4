// Converters of companies, sources and establishments still to be written: each shows its step
// text only.
#include "workflow/Conversao.h"
#include "workflow/Module1.h"

namespace Module1 {

void ConverteProcessos() { workflow::InformaEtapa(QStringLiteral("Cadastro: PrcRs")); }
void ConverteEmpresas() { workflow::InformaEtapa(QStringLiteral("Cadastro: EmpRs")); }
void ConverteFontes() { workflow::InformaEtapa(QStringLiteral("Cadastro: FteRs")); }
void ConverteTomadores() { workflow::InformaEtapa(QStringLiteral("Cadastro: TsvRs")); }
void ConverteLotacoes() { workflow::InformaEtapa(QStringLiteral("Cadastro: LotRs")); }

} // namespace Module1
