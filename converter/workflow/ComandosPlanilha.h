// The main window's commands on its two sheets: print and save the visible sheet, hide or show
// the worksheet's empty rows, and switch between the worksheet and the relation sheet.
// Headless: the window hands in its grids (and for the switch its two grid views), the print
// dialog's state, its message box and, where a window is shown, how to show it.
#pragma once

#include "workflow/CarregaEventos.h"
#include "workflow/Mensageiro.h"
#include "shared/ImprimirFP.h"

#include <QString>
#include <functional>

class QWidget;

namespace workflow {

// The print dialog's values in the converter: the three process-wide ones (Publicas) and two
// the main window keeps, bound by reference.
struct EstadoImpressao {
    QString &ImpressoraAtual;
    QString &ImpressoraEscolhida;
    qint16 &ImpressaoCancelada;  // -1 do not print, 0 print
    QString &ImpressoraPrograma; // the printer the converter prints on; "" the system's default
    QString &ArquivoPdf;         // with no printer installed: the PDF the print writes
    shared::Impressoras *impressoras = nullptr; // null: the system's printers
};

// Where the sheets were last saved, and the last PDF printed, in this process ("" before).
QString &UltimaPastaSalva();
QString &UltimaPastaPdf();
// Whether a folder belongs to the payroll installation of step 1 (the payroll folder with its
// sources, or the common folder beside it), which the converter only reads.
bool PastaDaFolha(const QString &pasta);
// The folder the save dialog proposes: the last one saved to, else the user's documents
// folder, else the home folder; never one of the payroll installation.
QString PastaParaSalvar();
// The folder proposed for a PDF when there is no printer: the last one printed to while it
// exists, else the home folder. Neither is ever created.
QString PastaParaPdf();

// The dialog's host for the converter: the worksheet's orientation, the state above, message 8
// through the message box, and the PDF proposed for the sheet's job name in PastaParaPdf().
shared::ImpressaoHost HostImpressao(const EstadoImpressao &estado, grid::Spread &grade1, const QString &trabalho,
                                    const Mensageiro &mensagem);

// Shows the print dialog modal over a window; a test may show and answer it its own way.
using MostraDialogoImpressao = std::function<void(const shared::ImpressaoHost &)>;
MostraDialogoImpressao DialogoImpressaoModal(QWidget *dono);

// SSRibPro(1): the print dialog; when it answers print, the visible sheet gets its job name
// and is printed with its page header and footer, on the converter's printer or, with none
// installed, into the PDF the dialog named. A print that fails says why (message 2).
void BotaoImprimir(Grades grades, bool relacaoVisivel, const EstadoImpressao &estado, const MostraDialogoImpressao &mostra,
                   const Mensageiro &mensagem);

// The save dialog: given the proposed path, gives the chosen path or "" when cancelled.
using DialogoSalvar = std::function<QString(const QString &proposto)>;
DialogoSalvar DialogoSalvarQS8(QWidget *dono);

// SSRibPro(2): proposes the sheet's file name in PastaParaSalvar(), saves the visible sheet,
// contents and formatting, as a QS8 workbook (its folder is the next proposal), then shows
// message 9 (worksheet) or 13 (relation sheet) with the path. A save that fails leaves the old
// file and says so with message 2, naming the file and the reason. Returns whether it saved.
bool BotaoSalvar(Grades grades, bool relacaoVisivel, const DialogoSalvar &dialogo, const Mensageiro &mensagem);

// SSRibPro(5) and (6): rows 2 to 999 whose column 1 is empty get the height 0 or that of a shown
// row; nothing happens while the relation sheet is the visible one.
void OcultaLinhasVazias(grid::Spread &grade1, bool relacaoVisivel);
void MostraLinhasVazias(grid::Spread &grade1, bool relacaoVisivel);

// SSRibPro(8): the visible one of the two grid views is hidden, the other shown and focused.
void AlternaPlanilhas(QWidget *vistaGrade1, QWidget *vistaGrade2);

} // namespace workflow
