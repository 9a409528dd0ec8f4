// The converter's shared state: the process-wide variables and constants through which the main
// window, its dialogs and every converter exchange what they share (nothing is passed as an
// argument between a window and a converter), and the handles of the ten databases and of every
// table slot. Integer is 16-bit, Long 32-bit, as the converter's code has always counted.
#pragma once

#include "db/Database.h"
#include "grid/Spread.h"

#include <QChar>
#include <QString>
#include <QStringView>
#include <array>

namespace Publicas {

// The payroll source being converted (the NNN of its folder FonteNNN), the payroll folder that
// holds the source folders, and the human-resources data folder beside "Criador".
inline qint32 NumeroFonte = 0;
inline QString DirLirvo;
inline QString DirQoRH;
// The employee being converted by the employee and entry converters.
inline qint32 CodigoFuncionario = 0;

// Zeros(n) is n characters "0", n = 1 to 10 (element 0 unused).
inline std::array<QString, 11> Zeros;
// Scratch texts of the converters, and the recoded eSocial fields of a memo being rewritten.
inline std::array<QString, 81> TextoAux;
inline std::array<QString, 81> CamposDestino;
// Table name of each source and destination slot, 0 to 60; "" for a number without a table.
inline std::array<QString, 61> TabelaOrigem;
inline std::array<QString, 61> TabelaDestino;

// Beep tone (Hz) and length (ms) by kind, 1 to 5: information, warning, question, error, hot key.
inline std::array<qint16, 6> BeepFrequencia{};
inline std::array<qint16, 6> BeepDuracao{};
// Option flags 1 to 99; the converter never sets one.
inline std::array<bool, 100> Opcionais{};

// Exchange variables of the message box; MsgOpcao also carries the mode and the answer of the
// file-location window.
inline qint32 MsgNumero = 0;
inline QString MsgExtra;
inline qint16 MsgOpcao = 0;
inline QString MsgEntrada;
inline qint16 MsgResposta = 0;
inline bool MsgSelecionaTexto = false;
// Exchange variables of the error box (lines 1 to 3; element 0 unused).
inline qint32 ErroNumero = 0;
inline std::array<QString, 4> ErroLinhas;
// The path confirmed in the file-location window.
inline QString ArquivoSelecionado;
// The print dialog's printers and its answer (True: nothing to print).
inline QString ImpressoraAtual;
inline QString ImpressoraEscolhida;
inline qint16 ImpressaoCancelada = 0;
// Payroll events 0 to 999 already placed on the worksheet (or never to be placed).
inline std::array<bool, 1000> EventoUsado{};
// The file-type code handed to the workbook control that reads the payroll side workbooks.
inline qint16 TipoArquivoF1 = 0;

// The ten databases.
inline dao::Database DbOrgGeral, DbOrgDBE, DbOrgGER, DbOrgFUN, DbOrgLAN;
inline dao::Database DbDestDBE, DbDestEMP, DbDestFUN, DbDestLAN, DbDestFCH;

// Destination slots D1 to D48.
inline dao::Recordset DstEmpresas, DstBancos, DstUsuarios, DstFteParametros, DstFtePeriodicos, DstPlanoSaude,
    DstSindicatos, DstTabelaIrInSf, DstDiasUteis, DstDatasPaga, DstMagPgto;                 // D1-D11
inline dao::Recordset DstDepartamentos, DstEventos, DstFormulas, DstHoraExtra, DstHorarios, DstMensagens,
    DstProfissoes, DstRetencoes, DstTabelaAfa, DstTransportes, DstVtran, DstTomadores, DstMedias, DstProcessos,
    DstLotacoes;                                                                             // D15-D29
inline dao::Recordset DstAfastamentos, DstCustos, DstDependentes, DstDstDep, DstFuncionarios, DstPeriodicos,
    DstLivres, DstFerias, DstVinculos;                                                       // D35-D43
inline dao::Recordset DstLancaMensal, DstLancaFerias;                                        // D45-D46
inline dao::Recordset DstFechaMensal;                                                        // D48

// Source slots S11 to S52.
inline dao::Recordset OrgEmpresas, OrgBancos, OrgeSocialP;                                   // S11-S13
inline dao::Recordset OrgEventos, OrgMensagens, OrgFormulas, OrgFontes, OrgTransporte, OrgHorarios,
    OrgProfissoes, OrgVtran, OrgSindicatos, OrgDiasUteis;                                    // S21-S30
inline dao::Recordset OrgCentros, OrgHoraExtra, OrgHoraFixa, OrgPercFixa, OrgConfiguracao, OrgTabelaAfa,
    OrgRetencoes;                                                                            // S31-S37
inline dao::Recordset OrgFuncionarios, OrgDependentes, OrgFerias, OrgLanFerias, OrgPeriodicos, OrgCustos,
    OrgAfastamentos, OrgDstDep;                                                              // S41-S48
inline dao::Recordset OrgLancamentos, OrgFechamentos;                                        // S51-S52

// The period (year and month) of the default rows of the human-resources tables.
inline const QString BasePeriodo = QStringLiteral("195001");
// The upper bound when the latest period of a key is sought.
inline const QString PeriodoMaximo = QStringLiteral("999999");
// The period of standing payroll entries, valid in every month.
inline const QString PeriodoPermanente = QStringLiteral("000000");
// The line separator inside the human-resources system's text fields (payroll memos end lines
// with the line feed).
inline constexpr QChar SeparadorLinha = QChar(3);
// A missing date: the day number of 1 January 100.
inline constexpr qint32 DataVazia = -657434;

// The source folder's name: "Fonte" and NumeroFonte with three digits ("Fonte001").
QString PastaFonte();

// The date of a day number as "dd/mm/yyyy"; "" for DataVazia and for a day outside the
// calendar (before 1 January 100, after 31 December 9999).
QString DataParaTexto(const qint32 &dia);

// The part of the window's load step that fills the shared state: Zeros, the beep tables and
// the slots' table names.
void IniciaPublicas();

// The main window's grids as models, one set for the process, so that the converters read the
// worksheet and the relation sheet and sort with GradeSort whether a window shows them or not.
struct GradesPrincipal {
    grid::Spread Grade1;     // the event conversion worksheet, PlanilhaEventos
    grid::Spread Grade2;     // the code relation sheet, RelacaoCodigos
    grid::Spread Grade3;     // the worksheet template
    grid::Spread GradeSort;  // the sorter of period texts
};
GradesPrincipal &GradesDaJanela();

// The main window's load step without the window: the shared state, the three sheets laid out
// and filled (active cells on column 1, row 2), and the worksheet reset from its template.
void CarregaPrincipal();

// The numbered message box of the converter's catalogue, with the shared exchange variables.
// opcao and textoEntrada as the box takes them; the answer (1 Ok, 2 Cancelar, 6 Sim, 7 Não).
qint16 ExibeMensagem(qint32 numero, const QString &textoExtra, qint16 opcao, QString &textoEntrada);

} // namespace Publicas
