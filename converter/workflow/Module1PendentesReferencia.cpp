// The side-file converters still to be written: each shows its step text only.
#include "workflow/Conversao.h"
#include "workflow/Module1.h"

namespace workflow {

void ConvertePlanosSaude() { InformaEtapa(QStringLiteral("PsaRs")); }
void ConverteDatasPagamento() { InformaEtapa(QStringLiteral("DtpRs")); }
void ConverteMedias() { InformaEtapa(QStringLiteral("MedRs")); }
void ConverteBureau() { InformaEtapa(QStringLiteral("Birô!")); }

} // namespace workflow
