// Print, save, empty rows and the sheet switch of the converter's main window.
#include "workflow/ComandosPlanilha.h"
#include "workflow/Planilhas.h"

#include "base/Paths.h"
#include "grid/PrintJob.h"
#include "shared/FileDialog.h"
#include "workflow/Conversao.h"
#include "workflow/Publicas.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QWidget>

namespace workflow {

namespace {

// Carries out the window's print, save, row-hiding and sheet-switch commands, with the dialogs
// passed in as functions. Print and save act on the sheet now visible, and a successful save or
// PDF remembers its folder in a process-wide variable that feeds the next proposal. The print
// dialog answers through pointers into the caller's state, which the print command reads once the
// dialog has returned. Hiding and showing empty rows are one loop run with different heights.
void alturaLinhasVazias(grid::Spread &grade1, bool relacaoVisivel, double altura) {
    if (relacaoVisivel) return;
    for (int row = 2; row <= LinhasPlanilhaEventos; ++row) {
        grid::skipIfRefused([&] {
            if (grade1.GetText(ColDescricaoQoRH, row).isEmpty()) grade1.SetRowHeight(row, altura);
        });
    }
}

// Whether a folder lies inside another (or is it); both made absolute and clean, names compared
// as the file system compares them.
bool dentroDe(const QString &pasta, const QString &raiz) {
    if (pasta.isEmpty() || raiz.isEmpty()) return false;
    const QString p = QDir::cleanPath(QFileInfo(pasta).absoluteFilePath());
    const QString r = QDir::cleanPath(QFileInfo(base::resolvePath(raiz)).absoluteFilePath());
    // The added slash keeps out a neighbour whose name merely starts the same: with the root
    // /dados/folha, /dados/folha/x is inside and /dados/folha2 is not.
    return p == r || p.startsWith(r + QLatin1Char('/'));
}

bool pastaExiste(const QString &pasta) { return !pasta.isEmpty() && QFileInfo(pasta).isDir(); }

QString pastaPessoal() { return QDir::homePath(); }

} // namespace

QString &UltimaPastaSalva() {
    static QString pasta;
    return pasta;
}

QString &UltimaPastaPdf() {
    static QString pasta;
    return pasta;
}

// While DirLirvo is empty no folder counts as belonging to the payroll.
bool PastaDaFolha(const QString &pasta) {
    // The payroll folder with its sources and Basico, and the common folder Geral beside it.
    return !Publicas::DirLirvo.isEmpty() && (dentroDe(pasta, Publicas::DirLirvo) || dentroDe(pasta, PastaComumFolha()));
}

QString PastaParaSalvar() {
    const QString ultima = UltimaPastaSalva();
    // Tested on each call, since the folder may have been removed, or DirLirvo changed, after the
    // last save.
    if (pastaExiste(ultima) && !PastaDaFolha(ultima)) return ultima;
    const QString documentos = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (pastaExiste(documentos) && !PastaDaFolha(documentos)) return documentos;
    return pastaPessoal();
}

QString PastaParaPdf() {
    const QString ultima = UltimaPastaPdf();
    return pastaExiste(ultima) ? ultima : pastaPessoal();
}

shared::ImpressaoHost HostImpressao(const EstadoImpressao &estado, grid::Spread &grade1, const QString &trabalho,
                                    const Mensageiro &mensagem) {
    shared::ImpressaoHost h;
    h.programa = shared::Programa::Conversor;
    h.grade = &grade1;
    // The host receives the addresses of the variables that estado refers to, not copies, so they
    // must outlive the dialog, and what it stores there is seen by the caller.
    h.ImpressaoCancelada = &estado.ImpressaoCancelada;
    h.ImpressoraAtual = &estado.ImpressoraAtual;
    h.ImpressoraEscolhida = &estado.ImpressoraEscolhida;
    h.ImpressoraPrograma = &estado.ImpressoraPrograma;
    h.ArquivoPdf = &estado.ArquivoPdf;
    // Only the file name of the fallback path is kept; the folder comes from PastaParaPdf.
    h.pdfProposto = QDir(PastaParaPdf()).filePath(QFileInfo(grid::print::fallbackPdfPath(trabalho)).fileName());
    h.impressoras = estado.impressoras;
    // The callback holds its own copy of mensagem, and without a message box it stays unset.
    if (mensagem) h.ExibeMensagem = [mensagem](qint32 n) { return mensagem(n, QString()); };
    return h;
}

MostraDialogoImpressao DialogoImpressaoModal(QWidget *dono) {
    return [dono](const shared::ImpressaoHost &host) {
        shared::ImprimirFP dialogo(host, dono);
        // exec blocks until the dialog is closed, so BotaoImprimir can read the answer as soon as
        // this function returns.
        dialogo.exec();
    };
}

void BotaoImprimir(Grades grades, bool relacaoVisivel, const EstadoImpressao &estado, const MostraDialogoImpressao &mostra,
                   const Mensageiro &mensagem) {
    grid::Spread &visivel = relacaoVisivel ? grades.grade2 : grades.grade1;
    const QString trabalho = (relacaoVisivel ? TrabalhoRelacaoCodigos : TrabalhoPlanilhaEventos).toString();
    // Cleared before the dialog so that the PDF path of an earlier print is not taken for this
    // one's.
    estado.ArquivoPdf.clear();
    mostra(HostImpressao(estado, grades.grade1, trabalho, mensagem));
    if (estado.ImpressaoCancelada != 0) return;
    grid::print::PrintResult r;
    try {
        visivel.SetPrintJobName(trabalho);
        grid::print::PrintTarget alvo;
        alvo.printerName = estado.ImpressoraPrograma;
        alvo.pdfPath = estado.ArquivoPdf;
        const shared::Impressoras &impressoras = estado.impressoras ? *estado.impressoras : shared::Impressoras::sistema();
        // An empty ImpressoraPrograma stands for the default printer, whose name is looked up here
        // for AplicaImpressora.
        const QString nome = estado.ImpressoraPrograma.isEmpty() ? impressoras.padrao() : estado.ImpressoraPrograma;
        shared::AplicaImpressora(impressoras, nome, alvo);
        r = grid::print::PrintSheet(visivel, 0, alvo);
    } catch (const grid::Error &e) {
        // Turned into a result so that a thrown grid error and a print that reports failure share
        // the message below.
        r.error = e.text();
    }
    // A print without a PDF path leaves the remembered folder unchanged.
    if (r.ok && !r.pdfPath.isEmpty()) UltimaPastaPdf() = QFileInfo(r.pdfPath).absolutePath();
    if (!r.ok && mensagem) mensagem(MsgAlgoDeuErrado, QStringLiteral("Impressão: ") + r.error);
}

DialogoSalvar DialogoSalvarQS8(QWidget *dono) {
    return [dono](const QString &proposto) {
        return shared::DialogoArquivo(shared::Programa::Conversor, dono, shared::AcaoSalvar, proposto, QStringLiteral("QS8"));
    };
}

bool BotaoSalvar(Grades grades, bool relacaoVisivel, const DialogoSalvar &dialogo, const Mensageiro &mensagem) {
    grid::Spread &visivel = relacaoVisivel ? grades.grade2 : grades.grade1;
    const QString nome = (relacaoVisivel ? ArquivoRelacaoCodigos : ArquivoPlanilhaEventos).toString();
    const QString caminho = dialogo(QDir(PastaParaSalvar()).filePath(nome));
    // Cancelling ends here, with no message and the remembered folder unchanged.
    if (caminho.isEmpty()) return false;
    const bool ok = visivel.SaveToFile(caminho, false);
    if (ok) UltimaPastaSalva() = QFileInfo(caminho).absolutePath();
    if (mensagem) {
        if (ok)
            mensagem(relacaoVisivel ? MsgRelacaoSalva : MsgPlanilhaSalva, caminho);
        else
            mensagem(MsgAlgoDeuErrado,
                     QStringLiteral("Não foi possível salvar \"%1\": %2").arg(caminho, visivel.LastFileError()));
    }
    return ok;
}

void OcultaLinhasVazias(grid::Spread &grade1, bool relacaoVisivel) { alturaLinhasVazias(grade1, relacaoVisivel, 0); }

void MostraLinhasVazias(grid::Spread &grade1, bool relacaoVisivel) {
    alturaLinhasVazias(grade1, relacaoVisivel, AlturaLinhaVisivel);
}

void AlternaPlanilhas(QWidget *vistaGrade1, QWidget *vistaGrade2) {
    // isHidden tells whether the view itself was hidden, not whether it is on screen, so the
    // choice does not depend on the window being shown. If neither view is hidden, vistaGrade2 is
    // the one shown and vistaGrade1 is hidden.
    QWidget *mostra = vistaGrade1->isHidden() ? vistaGrade1 : vistaGrade2;
    QWidget *esconde = mostra == vistaGrade1 ? vistaGrade2 : vistaGrade1;
    esconde->hide();
    mostra->show();
    mostra->setFocus();
}

} // namespace workflow
