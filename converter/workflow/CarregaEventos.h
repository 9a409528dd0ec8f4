// Step 3 of the converter: the event worksheet is reset from its template and filled from the
// payroll system of the chosen source (configuration codes, event descriptions, units, marks
// and eSocial codes, unplaced payroll events), and the relation sheet learns which payroll
// event each row carries. Headless: the main window hands in its grids, the folders of step 1,
// its two check boxes and its message box.
#pragma once

#include "workflow/Mensageiro.h"
#include "grid/Spread.h"

#include <QString>
#include <array>

namespace workflow {

// The main window's three sheet grids.
struct Grades {
    grid::Spread &grade1; // the worksheet, PlanilhaEventos
    grid::Spread &grade2; // the relation sheet, RelacaoCodigos
    grid::Spread &grade3; // the hidden template
};

// What step 3 reads of the main window.
struct EntradaEtapa3 {
    QString dirLirvo;          // DirLirvo of step 1, the payroll folder holding the sources
    qint32 numeroFonte = 0;    // NumeroFonte of step 1
    bool substituiDescricoes = false; // Check1(1): payroll descriptions into column 1
    bool substituiESocial = false;    // Check1(2): payroll eSocial codes into columns 12 to 16
};

// Payroll events 0 to 999 already placed on the worksheet (EventoUsado).
using EventosUsados = std::array<bool, 1000>;

struct ResultadoEtapa3 {
    bool feita = false;                // the load reached its end: EtapaFeita(3) is to be set
    EventosUsados eventoUsado{};
    std::array<QString, 19> codigosConfiguracao; // [1..18]: three-digit codes or empty (TextoAux)
};

// Where the step finds the payroll databases (the catalogue's files below DirLirvo).
QString CaminhoLirvoGER(const QString &dirLirvo, qint32 numeroFonte);
QString CaminhoLirvoDBE(const QString &dirLirvo);

// Rows 2 to 999 hidden by the "hide empty rows" command get the height of a shown row back.
void MostraLinhasOcultas(grid::Spread &grade1);

// Principal.CarregaEventos. Both payroll databases are opened read-only and closed again before
// the step ends. A failure while the payroll events are read shows message 2 with the detail
// "Preenchimento da Planilha de Eventos" and ends the step undone; what was written stays.
ResultadoEtapa3 CarregaEventos(Grades grades, const EntradaEtapa3 &entrada, const Mensageiro &mensagem);

// The step-3 button (SSRibPro(3)) less the grid's visibility, which the window handles: without
// step 1 message 4 and nothing else; otherwise hidden rows are shown again and the load runs.
ResultadoEtapa3 BotaoCarregaEventos(bool etapa1Feita, Grades grades, const EntradaEtapa3 &entrada,
                                    const Mensageiro &mensagem);

// TraduzUnidade: the human-resources unit of a payroll unit. "%" followed by a payroll event
// looks for the first worksheet row mapping that event (column 2 as it stands now).
QString TraduzUnidade(const QString &unidade, const grid::Spread &grade1);

} // namespace workflow
