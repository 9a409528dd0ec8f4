// The payroll entries of closed and open months, still to be written: shows its step text only.
#include "workflow/Conversao.h"
#include "workflow/Module1.h"

namespace Module1 {

void ConverteLancamentos() { workflow::InformaEtapa(QStringLiteral("FchRs/LanRS-P1/4 => Fun=")); }

} // namespace Module1
