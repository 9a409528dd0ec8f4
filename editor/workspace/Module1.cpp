// The shared procedures of the editor's windows.
#include "workspace/Module1.h"

#include "grid/GridView.h"
#include "grid/Spread.h"
#include "shared/FileDialog.h"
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
#include <cmath>

namespace Module1 {

namespace {

QString extensao(const QString &nome)
{
    const int p = nome.lastIndexOf(QLatin1Char('.'));
    return p < 0 ? QString() : nome.mid(p + 1).toUpper();
}

} // namespace

void IniciaEstado()
{
    CorTextoBarras = 0;
    CorFundoBarras = qint32(0x8000000F);
    CorAreaLivre = 0x808080;
    CorJanelas = 0x808080;
    for (int n = 0; n <= 10; ++n)
        Zeros[size_t(n)] = QString(n, QLatin1Char('0'));
    Opcionais.fill(false);
    Opcionais[9] = true;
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
    SobreAberto = CalculadoraAberta = CalculadoraMenuAberta = AuxilioAberto = MenuUsoAberto = WebCamAberta = false;
}

// ---- the message box ----

qint16 ExibeMensagem(qint32 numero, const QString &textoExtra, qint16 opcao, QString &texto)
{
    if (RespostaAutomatica)
        return RespostaAutomatica(numero, textoExtra);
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
    if (FormAtivo->isMaximized())
        FormAtivo->showNormal();
    FormAtivo->setGeometry(0, 0, area.width() - (PastaAberta2 ? 1 : 0), area.height());
}

// ---- selection blocks ----

void ContaBlocos()
{
    if (!SpreadAtivo)
        return;
    const grid::Spread &g = *SpreadAtivo;
    QtdBlocos = g.SelectionCount();
    if (QtdBlocos >= 1) {
        int c, l, c2, l2;
        g.GetSelection(0, c, l, c2, l2);
        BlocoCol = c, BlocoLin = l, BlocoCol2 = c2, BlocoLin2 = l2;
        if (BlocoCol < 0 && BlocoLin < 0)
            QtdBlocos = 1;
    }
    if (QtdBlocos == 0)
        QtdBlocos = 1;
    UltimoBloco = QtdBlocos - 1;
}

void PegaBloco(qint32 i)
{
    if (!SpreadAtivo)
        return;
    const grid::Spread &g = *SpreadAtivo;
    BlocoPlanilhaToda = false;
    int c, l, c2, l2;
    g.GetSelection(int(i), c, l, c2, l2);
    BlocoCol = c, BlocoLin = l, BlocoCol2 = c2, BlocoLin2 = l2;
    if (BlocoCol < 0 && BlocoLin < 0) {
        if (g.SelectionCount() == 0) {
            BlocoCol = BlocoCol2 = g.ActiveCol();
            BlocoLin = BlocoLin2 = g.ActiveRow();
        } else {
            BlocoPlanilhaToda = true;
            BlocoCol = 1;
            BlocoCol2 = g.MaxCols();
            BlocoLin = 1;
            BlocoLin2 = g.MaxRows();
        }
    } else if (BlocoLin < 0) {
        BlocoLin = 1;
        BlocoLin2 = g.MaxRows();
    } else if (BlocoCol < 0) {
        BlocoCol = 1;
        BlocoCol2 = g.MaxCols();
    }
}

// ---- undo store ----

void GravaDesfazer(qint32 col, qint32 lin, qint32 col2, qint32 lin2, bool antes, qint16 tipo)
{
    if (!SpreadAtivo || SpreadAtivo->Sheet() > 1)
        return;
    grid::Spread &g = *SpreadAtivo;
    const size_t p = size_t(PastaAtiva);
    auto &niveis = NiveisDesfazer[p];
    if (col == col2 && lin == lin2) {
        int ac, al, nc, nl;
        if (g.GetCellSpan(col, lin, ac, al, nc, nl)) {
            col = ac, lin = al, col2 = ac + nc - 1, lin2 = al + nl - 1;
        }
    }
    auto ativa = [&](NivelDesfazer &n) {
        n.ColAtiva = col > 1 ? col : g.ActiveCol();
        n.LinAtiva = lin > 1 ? lin : g.ActiveRow();
    };
    if (antes) {
        if (DesfazerNivel[p] >= NiveisMaximos) {
            for (int k = 1; k <= 40; ++k)
                niveis[size_t(k)] = niveis[size_t(k + 10)];
            DesfazerNivel[p] = 40;
        }
        const int n = DesfazerNivel[p] + 1;
        DesfazerNivel[p] = qint16(n);
        if (DesfazerTopo[p] > n)
            for (int k = n + 1; k <= NiveisMaximos; ++k) {
                niveis[size_t(k)].ConteudoAntes = {};
                niveis[size_t(k)].ConteudoDepois = {};
            }
        DesfazerTopo[p] = qint16(n);
        NivelDesfazer &nv = niveis[size_t(n)];
        nv.ColIni = col, nv.LinIni = lin, nv.ColFim = col2, nv.LinFim = lin2;
        nv.MaxColsAntes = g.MaxCols();
        nv.MaxRowsAntes = g.MaxRows();
        ativa(nv);
        if (n == 1) {
            niveis[0].ColAtiva = nv.ColAtiva;
            niveis[0].LinAtiva = nv.LinAtiva;
        }
        grid::skipIfRefused([&] { nv.ConteudoAntes = g.ReadBlock(col, lin, col2, lin2); });
        nv.Tipo = tipo;
        return;
    }
    const int n = DesfazerNivel[p];
    NivelDesfazer &nv = niveis[size_t(n)];
    if (n == 0)
        ativa(nv);
    nv.MaxColsDepois = g.MaxCols();
    nv.MaxRowsDepois = g.MaxRows();
    grid::skipIfRefused([&] { nv.ConteudoDepois = g.ReadBlock(col, lin, col2, lin2); });
    nv.Tipo = tipo;
}

void LimpaDesfazer(qint16 pasta)
{
    // Asked for the active workbook, the store is emptied only while its sheet 1 is addressed;
    // asked for a workbook by number, always.
    if (pasta == 0) {
        if (SpreadAtivo && SpreadAtivo->Sheet() > 1)
            return;
        pasta = PastaAtiva;
    }
    if (pasta < 1 || pasta > 2)
        return;
    const size_t p = size_t(pasta);
    DesfazerNivel[p] = 0;
    DesfazerTopo[p] = 0;
    for (int k = 1; k <= NiveisMaximos; ++k) {
        NivelDesfazer &n = NiveisDesfazer[p][size_t(k)];
        n.MaxColsAntes = n.MaxRowsAntes = n.MaxColsDepois = n.MaxRowsDepois = 0;
        n.ColAtiva = n.LinAtiva = 1;
        n.ConteudoAntes = {};
        n.ConteudoDepois = {};
        n.Tipo = 0;
    }
}

// ---- the active-cell display ----

void ExibeCelulaAtiva(qint32 col, qint32 lin)
{
    if (!SpreadAtivo)
        return;
    grid::Spread &g = *SpreadAtivo;
    grid::skipIfRefused([&] { g.SetSheet(g.ActiveSheet()); });
    if (col < 1 || lin < 1) {
        col = g.ActiveCol();
        lin = g.ActiveRow();
    }
    grid::skipIfRefused([&] { g.SetCol(col); });
    grid::skipIfRefused([&] { g.SetRow(lin); });
    if (JanelaPrincipal)
        JanelaPrincipal->mostraCelula(g.Formula(), g.Lock());
}

// ---- saving and loading in the grid's own format ----

namespace {

// Writes the active workbook under `nome` by its kind; false (with the reason shown) when the
// file was not written.
bool grava(const QString &nome)
{
    const QString tipo = extensao(nome);
    if (tipo != QLatin1String("QS8") && tipo != QLatin1String("DO8")) {
        ExibeMensagem(71, QStringLiteral("Arquivo: ") + nome + QStringLiteral(" (tipo ") + tipo +
                              QStringLiteral(" não gravado por esta versão)"));
        return false;
    }
    Aguarde(2);
    const bool ok = SpreadAtivo && SpreadAtivo->SaveToFile(nome, false);
    const QString motivo = SpreadAtivo ? SpreadAtivo->LastFileError() : QString();
    Aguarde(0);
    if (!ok)
        ExibeMensagem(71, QStringLiteral("Arquivo: ") + nome + QStringLiteral(" (") + motivo + QStringLiteral(")"));
    return ok;
}

} // namespace

bool SalvaPasta()
{
    const size_t p = size_t(PastaAtiva);
    if (ArquivoPasta[p].isEmpty())
        return SalvaPastaComo();
    const QString nome = ArquivoPasta[p];
    if (extensao(nome).isEmpty())
        return false;
    if (!grava(nome))
        return false;
    PastaAlterada[p] = false;
    QCoreApplication::processEvents();
    return true;
}

bool SalvaPastaComo()
{
    const size_t p = size_t(PastaAtiva);
    const QString nome = shared::DialogoArquivo(shared::Programa::Editor, JanelaPrincipal, shared::AcaoSalvar,
                                                ArquivoPasta[p], QStringLiteral("QS8"));
    if (nome.isEmpty() || extensao(nome).isEmpty())
        return false;
    if (QFileInfo::exists(nome) && ExibeMensagem(47, nome) != 6)
        return false;
    if (!grava(nome))
        return false;
    ArquivoPasta[p] = nome;
    TituloPasta(false);
    return true;
}

void CarregaArquivo(const QString &nome)
{
    const QString tipo = extensao(nome);
    if (tipo.isEmpty() || !QFileInfo::exists(nome) || !SpreadAtivo || !FormAtivo)
        return;
    if (tipo != QLatin1String("QS8") && tipo != QLatin1String("DO8")) {
        ExibeMensagem(4);
        return;
    }
    grid::Spread &g = *SpreadAtivo;
    const size_t p = size_t(PastaAtiva);
    QString caminho = nome;
    Aguarde(1);
    FormAtivo->view()->setVisible(false);
    for (;;) {
        const bool ok = g.LoadFromFile(caminho);
        grid::skipIfRefused([&] { g.SetSheet(1); });
        if (ok && (g.MaxCols() > 1 || g.MaxRows() > 1))
            break;
        Aguarde(0);
        const qint16 r = ExibeMensagem(40, caminho);
        Aguarde(1);
        if (r == 6)
            continue;
        if (r != 7) {
            const QString anterior = ArquivoPasta[p];
            if (!anterior.isEmpty() && QFileInfo::exists(anterior) && anterior.right(3).toUpper() == tipo) {
                caminho = anterior;
                g.LoadFromFile(caminho);
            }
        }
        break;
    }
    FormAtivo->view()->setVisible(true);
    ArquivoPasta[p] = caminho;
    TituloPasta(true);
}

void TituloPasta(bool limpaDesfazer)
{
    PastaAlterada[size_t(PastaAtiva)] = false;
    if (limpaDesfazer) {
        if (SpreadAtivo)
            grid::skipIfRefused([] { SpreadAtivo->SetSheet(1); });
        LimpaDesfazer();
    }
    if (FormAtivo)
        FormAtivo->setWindowTitle(FormAtivo->legenda());
    QCoreApplication::processEvents();
    Aguarde(0);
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
    QDir().mkpath(QFileInfo(ArquivoConfiguracao).absolutePath());
    if (!workspace::GravaConfiguracao(ArquivoConfiguracao, cfg, &erro)) {
        ExibeMensagem(70, QStringLiteral("Arquivo: ") + ArquivoConfiguracao + QStringLiteral(" (") + erro +
                              QStringLiteral(")"));
        return;
    }
    ExibeMensagem(5, QStringLiteral("Arquivo: ") + ArquivoConfiguracao);
}

} // namespace Module1
