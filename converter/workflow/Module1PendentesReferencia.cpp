// Converters of the reference tables and side files still to be written: each shows its step
// text only.
#include "workflow/Conversao.h"
#include "workflow/Module1.h"

namespace Module1 {

void ConverteHoraExtra() { workflow::InformaEtapa(QStringLiteral("Tabela: HexRs")); }
void ConverteFormulas() { workflow::InformaEtapa(QStringLiteral("Cadastro: FmaRs")); }

} // namespace Module1

namespace workflow {

void ConvertePlanosSaude() { InformaEtapa(QStringLiteral("PsaRs")); }
void ConverteDatasPagamento() { InformaEtapa(QStringLiteral("DtpRs")); }
void ConverteMedias() { InformaEtapa(QStringLiteral("MedRs")); }
void ConverteBureau() { InformaEtapa(QStringLiteral("Birô!")); }

} // namespace workflow
