// Converters of the reference tables still to be written: each shows its step
// text only.
#include "workflow/Conversao.h"
#include "workflow/Module1.h"

namespace Module1 {

// Supplies fourteen of the functions that ConverteFonte calls through its table. Each body hands a
// fixed step text to InformaEtapa and returns, with no table access of its own. The functions
// neither call one another nor share state here, so their order in this file has no effect on the
// run.
void ConverteEventos() { workflow::InformaEtapa(QStringLiteral("Cadastro: IteRs")); }
void ConverteBancos() { workflow::InformaEtapa(QStringLiteral("Cadastro: BcoRs")); }
void ConverteSindicatos() { workflow::InformaEtapa(QStringLiteral("Cadastro: SndRs")); }
void ConverteDiasUteis() { workflow::InformaEtapa(QStringLiteral("Cadastro: DutRs")); }
void ConverteDepartamentos() { workflow::InformaEtapa(QStringLiteral("Cadastro: DptRs")); }
// The text starts with "Tabela: " here, as for HorRs and TbaRs; the others in this file start with
// "Cadastro: ".
void ConverteHoraExtra() { workflow::InformaEtapa(QStringLiteral("Tabela: HexRs")); }
void ConverteHorarios() { workflow::InformaEtapa(QStringLiteral("Tabela: HorRs")); }
void ConverteMensagens() { workflow::InformaEtapa(QStringLiteral("Cadastro: MsgRs")); }
void ConverteProfissoes() { workflow::InformaEtapa(QStringLiteral("Cadastro: ProRs")); }
void ConverteRetencoes() { workflow::InformaEtapa(QStringLiteral("Cadastro: RetRs")); }
void ConverteTabelaAfa() { workflow::InformaEtapa(QStringLiteral("Tabela: TbaRs")); }
void ConverteTransportes() { workflow::InformaEtapa(QStringLiteral("Cadastro: TdtRs")); }
void ConverteVtran() { workflow::InformaEtapa(QStringLiteral("Cadastro: VtrRs")); }
void ConverteFormulas() { workflow::InformaEtapa(QStringLiteral("Cadastro: FmaRs")); }

} // namespace Module1
