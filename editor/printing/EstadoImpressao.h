// What the print windows and the printing commands share: the open flags of the page setup and
// the preview, the print dialog's printer state in the editor, the clock that names print jobs,
// and the one way a sheet goes to the printer (or, with none installed, into a PDF file).
#pragma once

#include "grid/PrintJob.h"
#include "shared/ImprimirFP.h"

#include <QDateTime>
#include <QString>
#include <functional>

namespace grid {
class Spread;
}

namespace printing {

class FpPreview;

// The messages of printing: a print that did not complete (the reason as the second line), and
// a print that went into a PDF file because no printer is installed (the file as second line).
inline constexpr qint32 MsgImpressaoFalhou = 110;
inline constexpr qint32 MsgImpressaoEmPdf = 111;
// The question before a print replaces a PDF file that exists (the file as second line).
inline constexpr qint32 MsgPdfExiste = 112;

inline bool ConfigImpressaoAberta = false; // the page setup is loaded
inline bool VisualizadorAberto = false;    // the preview is loaded
inline FpPreview *VisualizadorAtivo = nullptr; // the loaded preview, whose panel command 54 shows

// The print dialog's state in the editor: the printer it shows first, the one picked, the one
// this program prints on ("" the system's default) and, with no printer, the PDF to write.
inline QString ImpressoraAtual;
inline QString ImpressoraEscolhida;
inline QString ImpressoraPrograma;
inline QString ArquivoPdf;
// The folder of the last PDF written in this run ("" before): the next PDF is proposed there.
inline QString UltimaPastaPdf;
// The printers the dialog and the prints see; null: the system's.
inline shared::Impressoras *ImpressorasEditor = nullptr;
// The clock of job names and of the date codes of headers; empty: the local time now.
inline std::function<QDateTime()> Relogio;

shared::Impressoras &Impressoras();
QDateTime Agora();

// "Qo-S8 dd-mm-yyyy HHhMMmSSs" for that moment.
QString NomeTrabalho(const QDateTime &quando);

// The file a print goes to when there is no printer: the job's name in the folder of the last
// PDF (while it exists), else in the user's documents folder (else the home folder).
QString PdfProposto(const QString &trabalho);

// Whether a print may write the PDF file `arquivo`: yes where there is none; over one that
// exists only when the user answers "Sim" to message 112, as a save over a workbook asks first.
bool PodeGravarPdf(const QString &arquivo);

// The print dialog's host over SpreadAtivo and the state above, proposing the PDF of `trabalho`.
shared::ImpressaoHost HostImpressao(grid::Spread *grade, const QString &trabalho);

// Prints the active sheet of a grid with the grid's sheet-print method (`flag` 0 or 1) on this
// program's printer, with the copies, duplex and paper the dialog showed for it; into `pdf` when
// one is given, into PdfProposto() when no printer is installed (once PodeGravarPdf lets it:
// otherwise nothing is printed and the result is ok, with no PDF).
grid::print::PrintResult ImprimeFolha(grid::Spread &grade, int flag, const QString &pdf);

// The device name and paper the preview compares before and after a print.
struct ImpressoraCorrente {
    QString nome;
    int papel = 0;
    bool operator==(const ImpressoraCorrente &) const = default;
};
ImpressoraCorrente Corrente();
// The paper a print on that printer is laid on: the one its settings hold (as the properties
// dialog left them), A4 when there is no printer (the print goes into a PDF on A4); invalid when
// the settings name no standard paper (the printer's own then).
QPageSize PapelDe(const ImpressoraCorrente &impressora);

} // namespace printing
