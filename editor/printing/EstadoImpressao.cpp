// The editor's printer state, job names and the print of a sheet.
#include "printing/EstadoImpressao.h"

#include "grid/Spread.h"
#include "workspace/Module1.h"

#include <QDir>
#include <QFileInfo>

namespace printing {

shared::Impressoras &Impressoras()
{
    // A printer list set in ImpressorasEditor takes the place of the system's for every caller
    // here.
    return ImpressorasEditor ? *ImpressorasEditor : shared::Impressoras::sistema();
}

QDateTime Agora()
{
    return Relogio ? Relogio() : QDateTime::currentDateTime();
}

QString NomeTrabalho(const QDateTime &quando)
{
    // The quoted letters are literal text; unquoted, h, m and s would be read as time fields.
    // 14:07:09 ends the name as "14h07m09s".
    return QStringLiteral("Qo-S8 ") + quando.toString(QStringLiteral("dd-MM-yyyy HH'h'mm'm'ss's'"));
}

QString PdfProposto(const QString &trabalho)
{
    const QString arquivo = grid::print::fallbackPdfPath(trabalho);
    // The last folder is used only while it still exists; the file name stays the one derived from
    // the job name.
    if (!UltimaPastaPdf.isEmpty() && QFileInfo(UltimaPastaPdf).isDir())
        return QDir(UltimaPastaPdf).filePath(QFileInfo(arquivo).fileName());
    return arquivo;
}

bool PodeGravarPdf(const QString &arquivo)
{
    // The question is asked only when the file already exists, and only the answer 6 allows
    // replacing it.
    return !QFileInfo(arquivo).isFile() || Module1::ExibeMensagem(MsgPdfExiste, arquivo) == 6;
}

shared::ImpressaoHost HostImpressao(grid::Spread *grade, const QString &trabalho)
{
    using namespace Module1;
    shared::ImpressaoHost h;
    h.programa = shared::Programa::Editor;
    h.grade = grade;
    // These are addresses of the editor's own variables, so what the dialog stores is there when
    // Comando54 and ImprimeFolha read it after the dialog closes.
    h.AguardeCancelado = &AguardeCancelado;
    h.ImpressoraAtual = &ImpressoraAtual;
    h.ImpressoraEscolhida = &ImpressoraEscolhida;
    h.ImpressoraPrograma = &ImpressoraPrograma;
    h.ArquivoPdf = &ArquivoPdf;
    h.pdfProposto = PdfProposto(trabalho);
    h.SubstituiPdf = PodeGravarPdf;
    h.TopicoAuxilio = &TopicoAuxilio;
    h.NomePasta = [] { return NomePasta; };
    h.ExibeMensagem = [](qint32 numero) { return ExibeMensagem(numero); };
    h.AbreCalculadora = [] { AbreCalculadora(); };
    h.AbreAuxilio = [] { AbreAuxilio(); };
    h.impressoras = &Impressoras();
    return h;
}

namespace {

QString nomeImpressora()
{
    const shared::Impressoras &i = Impressoras();
    return ImpressoraPrograma.isEmpty() ? i.padrao() : ImpressoraPrograma;
}

} // namespace

ImpressoraCorrente Corrente()
{
    ImpressoraCorrente c;
    c.nome = nomeImpressora();
    // Without a printer name no configuration is looked up, and papel keeps its initial value.
    if (const auto cfg = c.nome.isEmpty() ? std::nullopt : Impressoras().configuracao(c.nome))
        c.papel = cfg->papel;
    return c;
}

QPageSize PapelDe(const ImpressoraCorrente &impressora)
{
    if (impressora.papel <= 0)
        return QPageSize(QPageSize::A4);
    // The paper number is looked up as a Windows paper size, where 9 is A4. A number Qt does not
    // know gives an invalid page size, not A4.
    const QPageSize::PageSizeId id = QPageSize::id(impressora.papel);
    return id == QPageSize::Custom ? QPageSize() : QPageSize(id);
}

grid::print::PrintResult ImprimeFolha(grid::Spread &grade, int flag, const QString &pdf)
{
    grid::print::PrintTarget alvo;
    alvo.when = Agora();
    alvo.pdfPath = pdf;
    const shared::Impressoras &impressoras = Impressoras();
    // The printer the dialog showed, by name, whose settings go with the print below: one that
    // is gone fails the print with its name rather than printing elsewhere.
    alvo.printerName = nomeImpressora();
    // With no file chosen and no printer installed, the sheet goes to a proposed PDF, named after
    // the job or, without one, after the sheet.
    if (alvo.pdfPath.isEmpty() && impressoras.nomes().isEmpty()) {
        const QString trabalho = grade.PrintJobName().isEmpty() ? grade.SheetName() : grade.PrintJobName();
        alvo.pdfPath = PdfProposto(trabalho);
        // The question turns the event loop, in which the sheet's window may go.
        const QPointer<grid::Spread> aberta(&grade);
        if (!PodeGravarPdf(alvo.pdfPath) || !Module1::SegueAtiva(aberta)) {
            // Declining the file, or losing the sheet during the question, counts as ok with
            // nothing printed, so Comando54 shows no failure message.
            grid::print::PrintResult nada;
            nada.ok = true;
            return nada;
        }
    }
    shared::AplicaImpressora(impressoras, nomeImpressora(), alvo);
    grid::print::PrintResult r;
    try {
        // A grid error becomes a failed result carrying its text, which Comando54 shows once the
        // progress is down.
        r = grid::print::PrintSheet(grade, flag, alvo);
    } catch (const grid::Error &e) {
        r.ok = false;
        r.error = e.text();
    }
    // Only a completed PDF changes the folder that PdfProposto offers next.
    if (r.ok && !r.pdfPath.isEmpty())
        UltimaPastaPdf = QFileInfo(r.pdfPath).absolutePath();
    return r;
}

} // namespace printing
