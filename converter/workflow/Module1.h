// The converters the conversion run calls, and the driver that calls the table converters in
// their fixed order. Each takes no arguments and returns nothing, works only on the open slots
// and the shared state (Publicas.h), never opens or closes a table, writes its step text through
// InformaEtapa, and runs every statement through the helpers of Conversao.h. A converter lives
// in the folder of its subsystem; the ones not written yet only show their step text.
#pragma once

namespace Module1 {

// The driver: the 23 table converters below, in this order, each guarded so that an error that
// escapes one is passed over and the next one runs.
void ConverteFonte();

void ConverteEventos();        // 1   "Cadastro: IteRs"
void ConverteProcessos();      // 2   "Cadastro: PrcRs"
void ConverteEmpresas();       // 3   "Cadastro: EmpRs"
void ConverteBancos();         // 4   "Cadastro: BcoRs"
void ConverteFontes();         // 5   "Cadastro: FteRs"
void ConverteSindicatos();     // 6   "Cadastro: SndRs"
void ConverteDiasUteis();      // 7   "Cadastro: DutRs"
void ConverteDepartamentos();  // 8   "Cadastro: DptRs"
void ConverteHoraExtra();      // 9   "Tabela: HexRs"
void ConverteHorarios();       // 10  "Tabela: HorRs"
void ConverteMensagens();      // 11  "Cadastro: MsgRs"
void ConverteProfissoes();     // 12  "Cadastro: ProRs"
void ConverteRetencoes();      // 13  "Cadastro: RetRs"
void ConverteTabelaAfa();      // 14  "Tabela: TbaRs"
void ConverteTransportes();    // 15  "Cadastro: TdtRs"
void ConverteVtran();          // 16  "Cadastro: VtrRs"
void ConverteTomadores();      // 17  "Cadastro: TsvRs"
void ConverteLotacoes();       // 18  "Cadastro: LotRs"
void ConverteFormulas();       // 19  "Cadastro: FmaRs"
void ConverteCustos();         // 20  "Cadastro: DccRs"
void ConverteFerias();         // 21  "Cadastro: FerRs"
void ConverteFuncionarios();   // 22  "Cadastros: Fun/Dep/Afa/Per/Liv => " and the employee code
void ConverteLancamentos();    // 23  "FchRs/LanRS-P1/4 => Fun=" ... and the employee code

// The per-employee converters, run by ConverteFuncionarios for the employee CodigoFuncionario
// in this order, with OrgFuncionarios on the employee's row; they show no step text.
void ConverteDependentes();
void ConverteAfastamentos();
void ConvertePeriodicos();
void ConverteLivres();

} // namespace Module1

namespace workflow {

// The side-file converters of the main window, run before the driver in this order.
void ConvertePlanosSaude();    // "PsaRs"
void ConverteDatasPagamento(); // "DtpRs"
void ConverteMedias();         // "MedRs"
void ConverteBureau();         // "Birô!"

} // namespace workflow
