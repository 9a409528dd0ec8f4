// The shared procedures of the editor's windows.
#include "workspace/Module1.h"

#include "grid/GridView.h"
#include "grid/Spread.h"
#include "shared/MessageBox.h"
#include "workspace/Configuracao.h"
#include "workspace/FormSpread.h"
#include "workspace/MDISistema.h"
#include "workspace/Vizinhos.h"
#include "workspace/WinCommonDialog.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QStatusBar>
#include <QTimer>
#include <cmath>

namespace Module1 {

// Only the undo counters go back to zero here. The entries in NiveisDesfazer keep their contents.
void IniciaEstado()
{
    CorTextoBarras = 0;
    CorFundoBarras = qint32(0x8000000F);
    CorAreaLivre = 0x808080;
    CorJanelas = 0x808080;
    // Zeros[n] is a run of n zeros: Zeros[0] is empty and Zeros[3] is "000".
    for (int n = 0; n <= 10; ++n)
        Zeros[size_t(n)] = QString(n, QLatin1Char('0'));
    Opcionais.fill(false);
    Opcionais[9] = true;
    // Tones 1 to 4 come out as 200, 300, 400 and 500, each with duration 200. Tone 5 is set apart
    // below with half that duration. Slot 0 is not used.
    for (int n = 1; n <= 4; ++n) {
        BeepFrequencia[size_t(n)] = qint16(100 * n + 100);
        BeepDuracao[size_t(n)] = 200;
    }
    BeepFrequencia[5] = 200;
    BeepDuracao[5] = 100;
    FonteDialogo = RegistroFonte();
    ArquivoPasta.fill(QString());
    PastaAlterada.fill(false);
    PastaAtiva = 1;
    PastaAberta2 = false;
    DesfazerNivel.fill(0);
    DesfazerTopo.fill(0);
    AguardeVisivel = false;
    AguardeCancelado = false;
    ValorCopiado = 0;
    UltimaCopia = Copia::Nenhuma;
    SobreAberto = CalculadoraAberta = CalculadoraMenuAberta = AuxilioAberto = MenuUsoAberto = WebCamAberta = false;
}

// ---- the message box ----

qint16 ExibeMensagem(qint32 numero, const QString &textoExtra, qint16 opcao, QString &texto)
{
    // Only a message that needs no text back can wait, since the caller gets 1 at once. The lambda
    // copies the number and the extra text because the caller's references may be gone when the
    // timer fires. If a guard is still alive then, the message is put off again.
    if (AvisosAdiados::ativos() && opcao < 1 && texto.isEmpty()) {
        QTimer::singleShot(0, qApp, [numero, textoExtra] { ExibeMensagem(numero, textoExtra); });
        return 1;
    }
    // Tested after the deferral, so a delayed notice reaches the scripted answer only when its
    // timer fires.
    if (RespostaAutomatica) {
        // The scripted answer finds the proposed input in MsgEntrada and types its own there.
        const bool pedeEntrada = opcao >= 1 || !texto.isEmpty();
        if (pedeEntrada)
            MsgEntrada = texto;
        const qint16 r = RespostaAutomatica(numero, textoExtra);
        // Only answers 1 and 6 hand the typed text back. With any other answer the caller's texto
        // stays as it was.
        if (pedeEntrada && (r == 1 || r == 6))
            texto = MsgEntrada;
        return r;
    }
    // The host points at this namespace's own exchange variables, and its lambdas read the state
    // when called, not now. The range tests keep an index from outside off the arrays: an option
    // beyond 1 to 15 reads as off, a tone beyond 1 to 5 as 0.
    shared::MensagemHost host;
    host.programa = shared::Programa::Editor;
    host.catalogo = &shared::CatalogoMensagens();
    host.MsgNumero = &MsgNumero;
    host.MsgExtra = &MsgExtra;
    host.MsgOpcao = &MsgOpcao;
    host.MsgEntrada = &MsgEntrada;
    host.MsgResposta = &MsgResposta;
    host.SelecionaTexto = &DialogoOK;
    host.Encerrando = [] { return Encerrando; };
    host.NomePasta = [] { return NomePasta; };
    host.Opcionais = [](int n) { return n >= 1 && n <= 15 && Opcionais[size_t(n)]; };
    host.BeepFrequencia = [](int n) { return n >= 1 && n <= 5 ? int(BeepFrequencia[size_t(n)]) : 0; };
    host.BeepDuracao = [](int n) { return n >= 1 && n <= 5 ? int(BeepDuracao[size_t(n)]) : 0; };
    return shared::ExibeMensagem(host, numero, textoExtra, opcao, texto);
}

qint16 ExibeMensagem(qint32 numero, const QString &textoExtra)
{
    QString texto;
    return ExibeMensagem(numero, textoExtra, 0, texto);
}

// ---- edit lock and guard ----

void AlternaBloqueio()
{
    BloqueioEdicao = !BloqueioEdicao;
    if (JanelaPrincipal)
        JanelaPrincipal->mostraBloqueio(BloqueioEdicao);
}

// The general lock is tested first, so one refusal shows one message: 55 even when the cell is
// locked too.
bool EdicaoLiberada(bool verificaCelula)
{
    if (BloqueioEdicao) {
        ExibeMensagem(55);
        return false;
    }
    if (verificaCelula && CelulaBloqueada) {
        ExibeMensagem(56);
        return false;
    }
    return true;
}

// ---- wait window ----

void Aguarde(qint16 codigo)
{
    if (JanelaPrincipal)
        JanelaPrincipal->MsgWaitMDI(codigo);
}

// ---- colour and font dialogs ----

qint32 EscolheCor(qint32 cor)
{
    // MsgNumero carries the colour in and the choice out, so a dialog that leaves it alone returns
    // cor. The message box shares these variables, so set them right before the call and read them
    // right after.
    MsgOpcao = 1;
    MsgNumero = cor;
    workspace::WinCommonDialog::Form_Activate();
    return MsgNumero;
}

bool EscolheFonte()
{
    MsgOpcao = 2;
    workspace::WinCommonDialog::Form_Activate();
    return DialogoOK;
}

// 8.5 gives 8, 9.5 gives 10 and 0.3 gives 1. The clamp comes before the cast so that a huge size
// stops at 32767 instead of overflowing qint16.
qint16 TamanhoInteiro(double pontos)
{
    // nearbyint rounds halves to the even number under the default rounding mode.
    return qint16(std::clamp(std::nearbyint(pontos), 1.0, 32767.0));
}

// ---- the dialog frame's services ----

void FocaFormAtivo()
{
    if (!JanelaPrincipal)
        return;
    if (auto *f = qobject_cast<workspace::FormSpread *>(JanelaPrincipal->areaLivre()->activeSubWindow()))
        f->view()->setFocus(Qt::OtherFocusReason);
}

void AbreCalculadora()
{
    if (CalculadoraAberta)
        return;
    // Tested before the flag is raised: with no window function set, a raised flag would block
    // every later call. Raising it ahead of janela() also stops a second call made while the first
    // is still running.
    const auto &janela = workspace::ServicosVizinhos().JanelaCalculadora;
    if (!janela)
        return;
    CalculadoraAberta = true;
    janela();
}

void AbreAuxilio()
{
    if (AuxilioAberto) {
        ExibeMensagem(8);
        return;
    }
    if (const auto &janela = workspace::ServicosVizinhos().JanelaAuxilio)
        janela();
}

// ---- windows ----

void RestauraJanela(QWidget *janela)
{
    if (janela && janela->isMinimized())
        janela->showNormal();
}

void AjustaJanelaAtiva()
{
    if (!FormAtivo || FormAtivo->isMinimized() || !JanelaPrincipal)
        return;
    JanelaPrincipal->StatusBar1()->repaint();
    // The free area as a whole, one pixel less while the auxiliary workbook is open so that
    // its frame stays in reach.
    const QRect area = JanelaPrincipal->areaLivre()->viewport()->rect();
    // A maximized window is restored first, so that the geometry below applies to its normal
    // state. With an area of 1000 by 600 and workbook 2 open, it becomes 999 by 600.
    if (FormAtivo->isMaximized())
        FormAtivo->showNormal();
    FormAtivo->setGeometry(0, 0, area.width() - (PastaAberta2 ? 1 : 0), area.height());
}

// ---- the active-cell display ----

void ExibeCelulaAtiva(qint32 col, qint32 lin)
{
    if (!SpreadAtivo)
        return;
    grid::Spread &g = *SpreadAtivo;
    grid::skipIfRefused([&] { g.SetSheet(g.ActiveSheet()); });
    // One coordinate below 1 replaces both: (0, 5) shows the active cell, not row 5.
    if (col < 1 || lin < 1) {
        col = g.ActiveCol();
        lin = g.ActiveRow();
    }
    // The position must be set before Formula and Lock are read. It is not put back afterwards, so
    // a caller working through the grid's current column and row has to set its own again.
    grid::skipIfRefused([&] { g.SetCol(col); });
    grid::skipIfRefused([&] { g.SetRow(lin); });
    if (JanelaPrincipal)
        JanelaPrincipal->mostraCelula(g.Formula(), g.Lock());
}

bool SegueAtiva(const QPointer<grid::Spread> &grade)
{
    // The QPointer turns null when the sheet is deleted. The null test comes first because a null
    // grade would otherwise equal a null SpreadAtivo and pass as active.
    return grade && grade == SpreadAtivo;
}

// ---- usage configuration ----

void SalvaConfiguracao()
{
    workspace::ConfiguracaoUso cfg;
    cfg.CorTextoBarras = CorTextoBarras;
    cfg.CorFundoBarras = CorFundoBarras;
    cfg.CorAreaLivre = CorAreaLivre;
    cfg.CorJanelas = CorJanelas;
    if (JanelaPrincipal)
        for (int n = 1; n <= 3; ++n)
            cfg.barras[size_t(n - 1)] = JanelaPrincipal->estadoBarra(n);
    cfg.Opcionais = Opcionais;
    cfg.BeepFrequencia = BeepFrequencia;
    cfg.BeepDuracao = BeepDuracao;
    QString erro;
    // The folder may not exist at the first save. The result of mkpath is not tested here; a
    // failure to write is reported through GravaConfiguracao.
    QDir().mkpath(QFileInfo(ArquivoConfiguracao).absolutePath());
    if (!workspace::GravaConfiguracao(ArquivoConfiguracao, cfg, &erro)) {
        ExibeMensagem(70, QStringLiteral("Arquivo: ") + ArquivoConfiguracao + QStringLiteral(" (") + erro +
                              QStringLiteral(")"));
        return;
    }
    ExibeMensagem(5, QStringLiteral("Arquivo: ") + ArquivoConfiguracao);
}

} // namespace Module1
