// The main window's controls, their handlers and its connection to the conversion run.
#include "workflow/Principal.h"

#include "grid/GridView.h"
#include "ui/Beep.h"
#include "ui/Colors.h"
#include "ui/PictureButton.h"
#include "workflow/CarregaEventos.h"
#include "workflow/ComandosPlanilha.h"
#include "workflow/MsgKeyErro.h"
#include "workflow/Publicas.h"
#include "workflow/SelDriver.h"
#include "workflow/Sobre.h"
#include "workflow/Tabelas.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QFrame>
#include <QLabel>
#include <QScreen>
#include <QStyle>
#include <QTimer>

namespace workflow {

using namespace Publicas;

namespace {

// Builds the converter's window and routes its clicks. A step button asks for a path through a
// modal dialog and hands it to the selection step; a command button starts the conversion or goes
// on to comandoPlanilha for the sheet commands. EtapaFeita records which steps are done, and the
// Publicas globals carry dialog answers between the window and the headless code. The conversion
// runs inside a click handler and reaches back through the callbacks set in ligaConversao. As long
// as the progress panel is visible, clicks and closing are refused.
Principal *unica = nullptr;

// Position matters: Label1 counts from 11, so Titulos[0] to Titulos[3] become Label1[11] to
// Label1[14].
const char *const Titulos[4] = {
    " Etapa 1) LIRVO Diretório \" FonteNNN\" => Selecione ...FonteNNN\\LirvoFUN.Mdb no servidor do Sistema LIRVO :",
    " Etapa 2) Qo-RH Diretório \"Criador\" => Selecione ...Criador\\Qo-RH-FUN.Mdb, no servidor do Sistema Qo-RH :",
    " Etapa 3) Carregar os Eventos definidos no LIRVO na Planilha de Correlação abaixo :",
    " Etapa 4) Processar => Lê arquivos do Sistema LIRVO, convertendo para o Sistema Qo-RH :",
};

struct Comando {
    const char *legenda;
    const char *dica;
};
// The order is the command number: entry i becomes SSRibPro[i], whose click is matched by number
// in SSRibPro_Click and comandoPlanilha. Moving "&Converter" away from 4 would make its button run
// another command.
const Comando Comandos[9] = {
    {"&Sair", "Finaliza o Programa de Conversão"},
    {"&Imprimir", "Imprime a Planilha de Conversão de Eventos"},
    {"Sal&var", "Salva a Planilha de Conversão de Eventos"},
    {"&Eventos", "Carrega Eventos do LIRVO"},
    {"&Converter", "Converte do Lirvo para Qo-RH"},
    {"&Ocultar", "Oculta Linhas Vazias"},
    {"&Mostrar", "Mostra Linhas Vazias"},
    {"So&bre", "Sobre o Qo-RH-Dadiduvuz"},
    {"&Alternar", "Alterna Planilhas Eventos / Relação Códigos"},
};

// Used twice: when the panel is built, and when painel(Oculta) puts it back after the closing
// message has replaced it.
const char *const TextoInfo1 = "Convertendo todos os dados desta FONTE para o Qo-RH.";
const char *const TextoInfo2 = "( Por favor, aguarde o final do processo. Pode demorar um pouco )";

// The label belongs to pai, which deletes it; callers keep only a plain pointer.
QLabel *rotulo(QWidget *pai, const QString &texto, const QRect &lugar, const QFont &fonte)
{
    auto *l = new QLabel(texto, pai);
    l->setGeometry(lugar);
    l->setFont(fonte);
    return l;
}

} // namespace

Principal::Principal(QWidget *parent) : QWidget(parent)
{
    // The latest window built becomes the instance; the destructor allows for an older one going
    // away later.
    unica = this;
    setWindowTitle(QStringLiteral("Dadiduvuz de Arquivos : Sistema Lirvo => Sistema Qo-RH"));
    // Positions and sizes are in twips, 1440 to the inch. At 96 dpi a pixel is 15 twips, which
    // makes this 1000 x 724 pixels.
    setFixedSize(ui::twipsToPixels(15000), ui::twipsToPixels(10860));
    const QFont normal = ui::fontPoints(QStringLiteral("Arial"), 8);
    const QFont titulo = ui::fontPoints(QStringLiteral("Arial"), 9, true);

    // Steps 1 and 2: heading, step button, the chosen path.
    for (int n = 0; n < 2; ++n) {
        // Step 1 starts at 120 and step 2 at 1020. The second button ends at 1020 + 330 + 390 =
        // 1740, clear of the step 3 heading at 1920.
        const int topo = 120 + n * 900;
        Label1.add(rotulo(this, QString::fromUtf8(Titulos[n]), ui::twipsRect(120, topo, 14760, 300), titulo));
        auto *b = new ui::PictureButton(this);
        b->setCaption(QStringLiteral("..."));
        b->setGeometry(ui::twipsRect(120, topo + 330, 600, 390));
        b->setToolTip(n == 0 ? QStringLiteral("Seleciona \"...FonteNNN\\LirvoFUN.Mdb\"")
                             : QStringLiteral("Seleciona \"...Criador\\Qo-RH-FUN.Mdb\""));
        // SSRibSel counts from 1 while n counts from 0, so the handlers capture the index that add
        // returns.
        const int indice = SSRibSel.add(b);
        connect(b, &ui::PictureButton::Click, this, [this, indice](bool v) { SSRibSel_Click(indice, v); });
        connect(b, &ui::PictureButton::MouseMove, this, [this, indice] { SSRibSel_MouseMove(indice); });
        auto *d = rotulo(this, QString(), ui::twipsRect(780, topo + 345, 14100, 360), normal);
        d->setFrameShape(QFrame::Panel);
        d->setFrameShadow(QFrame::Sunken);
        d->setAutoFillBackground(true);
        d->setStyleSheet(QStringLiteral("QLabel { background: white; padding-left: 4px; }"));
        // Added in step with SSRibSel, so LblDir[indice] is the path shown beside button indice.
        LblDir.add(d);
    }
    // Step 3 with its options, step 4 with its note.
    Label1.add(rotulo(this, QString::fromUtf8(Titulos[2]), ui::twipsRect(120, 1920, 14760, 300), titulo));
    const char *opcoes[] = {"Substituir Descrições dos Eventos Qo-RH pelas Descrições dos Eventos LIRVO, se existirem!!!",
                            "Substituir Códigos eSocial dos Eventos do Qo-RH pelos Códigos eSocial do LIRVO!!!"};
    for (int n = 0; n < 2; ++n) {
        auto *c = new QCheckBox(QString::fromUtf8(opcoes[n]), this);
        c->setFont(normal);
        c->setGeometry(ui::twipsRect(240 + n * 7380, 2220, 7260, 300));
        // Check1[1] is the descriptions option and Check1[2] the eSocial codes option; step 3
        // reads both when it is run.
        Check1.add(c);
    }
    Label1.add(rotulo(this, QString::fromUtf8(Titulos[3]), ui::twipsRect(120, 2580, 14760, 300), titulo));
    Label3 = rotulo(this,
                    QStringLiteral("Os arquivos LIRVO da FonteNNN selecionada na Etapa 1 serão \"Apenas Lidos\" e Convertidos "
                                   "para o Sistema Qo-RH, na respectiva FonteNNN do diretório de instalação do Qo-RH, "
                                   "definido na Etapa 2."),
                    ui::twipsRect(240, 2880, 14640, 450), normal);
    Label3->setWordWrap(true);

    // The command bar.
    for (int i = 0; i < 9; ++i) {
        auto *b = new ui::PictureButton(this);
        b->setCaption(QString::fromUtf8(Comandos[i].legenda));
        b->setToolTip(QString::fromUtf8(Comandos[i].dica));
        // The ninth button starts at 120 + 8 * 1650 = 13320 and ends at 14880, the right edge of
        // the headings and of the sheets.
        b->setGeometry(ui::twipsRect(120 + i * 1650, 3420, 1560, 480));
        const int indice = SSRibPro.add(b);
        connect(b, &ui::PictureButton::Click, this, [this, indice](bool v) { SSRibPro_Click(indice, v); });
        connect(b, &ui::PictureButton::MouseMove, this, [this, indice] { SSRibPro_MouseMove(indice); });
    }

    // Fills the shared grids before the views over them are created. It also sets the beep values
    // that recusa uses.
    Form_Load();

    // The two sheets over the same place, the worksheet visible.
    GradesPrincipal &g = GradesDaJanela();
    // The grids live in a static object, not in the window, so they outlast it. Grade3, the
    // template, gets no view.
    Grade1 = new grid::GridView(g.Grade1, this);
    Grade2 = new grid::GridView(g.Grade2, this);
    // Load step 3: the relation sheet takes the worksheet's place.
    const QRect lugarGrades = ui::twipsRect(120, 4020, 14760, 6720);
    Grade1->setGeometry(lugarGrades);
    Grade2->setGeometry(lugarGrades);
    Grade2->hide();

    // The progress panel of step 4, over the sheets.
    FrameInfo = new QFrame(this);
    FrameInfo->setFrameShape(QFrame::Panel);
    FrameInfo->setFrameShadow(QFrame::Raised);
    FrameInfo->setLineWidth(3);
    FrameInfo->setAutoFillBackground(true);
    FrameInfo->setGeometry(ui::twipsRect(2700, 5700, 9600, 2400));
    const QStyle::StandardPixmap figuras[] = {QStyle::SP_DriveHDIcon, QStyle::SP_DriveNetIcon};
    for (int i = 0; i < 2; ++i) {
        auto *p = new QLabel(FrameInfo);
        p->setGeometry(ui::twipsRect(240 + i * 8520, 240, 600, 600));
        p->setPixmap(style()->standardIcon(figuras[i]).pixmap(36, 36));
        PicInfo.add(p);
    }
    const char *textos[] = {TextoInfo1, TextoInfo2, ""};
    for (int i = 0; i < 3; ++i) {
        auto *l = rotulo(FrameInfo, QString::fromUtf8(textos[i]), ui::twipsRect(960, 240 + i * 600, 7680, 420),
                         i == 1 ? normal : titulo);
        l->setAlignment(Qt::AlignCenter);
        LblInfo.add(l);
    }
    // The third line starts empty and shows the current stage of the run, set through the etapa
    // callback.
    LblInfo[3]->setStyleSheet(QStringLiteral("color: #000080;"));
    FrameInfo->hide();

    // The first two callbacks read the step flag and the check box at the moment of the edit, so
    // later changes count without rebuilding this object.
    edicao_ = std::make_unique<EdicaoPlanilha>(
        g.Grade1, g.Grade3,
        EdicaoPlanilha::Ligacoes{[this] { return EtapaFeita[3]; }, [this] { return Check1[1]->isChecked(); },
                                 [](qint32 numero, const QString &extra) { return ExibeMensagem(numero, extra); }});
    // Passing this as context ends the connection with the window; Grade1 lives on and would
    // otherwise call into a destroyed object.
    connect(&g.Grade1, &grid::Spread::EditModeEvent, this, [this](int col, int row, int mode, bool changeMade) {
        Passa([&] { edicao_->Grade1_EditMode(col, row, mode, changeMade); });
    });

    mostraImpressao = DialogoImpressaoModal(this);
    dialogoSalvar = DialogoSalvarQS8(this);
    mostraSobre = [this] {
        About sobre(this);
        sobre.exec();
    };
    mostraSelDriver = [this] {
        SelDriver janela(this);
        janela.exec();
    };
    // Comes last because the callbacks use the labels, the panel and the worksheet view created
    // above.
    ligaConversao();
}

Principal::~Principal()
{
    // The callbacks capture this window, so they must go with it. If a newer window has taken
    // over, they are its callbacks and stay.
    if (unica == this) {
        unica = nullptr;
        ligacoes() = Ligacoes{};
    }
}

Principal *Principal::instancia() { return unica; }

void Principal::Form_Load()
{
    BotaoMarcadoPro = 0;
    // SSRibSel has no element 0, and the first mouse move reads the button at this index, so the
    // start value must be 1.
    BotaoMarcadoSel = 1;
    PrimeiraAtivacao = true;
    EtapaFeita.fill(false);
    Passa([] { CarregaPrincipal(); });
}

// Gives the headless conversion its way to the window: messages, error box, stage text, panel
// phases and event handling. The destructor clears these connections.
void Principal::ligaConversao()
{
    Ligacoes &l = ligacoes();
    l.mensagem = [](qint32 numero, const QString &extra) {
        // The run needs only the answer code; text typed into the message box is dropped.
        QString entrada;
        return Publicas::ExibeMensagem(numero, extra, 0, entrada);
    };
    l.mostraErro = [this] { MsgKeyErro::Mostra(this); };
    l.etapa = [this](const QString &texto) {
        LblInfo[3]->setText(texto);
        // The run occupies the interface thread, so setText alone would show only once events are
        // next handled; repaint draws at once.
        LblInfo[3]->repaint();
    };
    l.painel = [this](FasePainel fase) { painel(fase); };
    // Clicks and close requests can arrive here in the middle of a run, which is why the handlers
    // ask convertendo() first.
    l.processaEventos = [] { QApplication::processEvents(); };
}

// Moves the panel through the phases of a run. Concluido changes the texts but leaves the panel
// up, so the window still counts as converting until Oculta, which also restores the texts for the
// next run.
void Principal::painel(FasePainel fase)
{
    switch (fase) {
    case FasePainel::Mostra:
        FrameInfo->show();
        FrameInfo->raise();
        FrameInfo->repaint();
        // Events are handled during the run, so the worksheet is disabled to keep the user from
        // editing it meanwhile.
        Grade1->setEnabled(false);
        break;
    case FasePainel::Concluido:
        LblInfo[1]->setText(QStringLiteral("Processo Concluído..."));
        LblInfo[2]->hide();
        LblInfo[3]->setText(QStringLiteral("Ebaaa!!! Esta Fonte Terminou..."));
        FrameInfo->repaint();
        break;
    case FasePainel::Oculta:
        FrameInfo->hide();
        Grade1->setEnabled(true);
        LblInfo[1]->setText(QString::fromUtf8(TextoInfo1));
        LblInfo[2]->show();
        LblInfo[3]->clear();
        break;
    }
}

// The panel's visibility is the only running flag; hiding the panel for another reason would let
// commands in during a run.
bool Principal::convertendo() const { return FrameInfo->isVisible(); }

// Beeps at 500 for 200, the fourth pair set by IniciaPublicas, and releases the button so that it
// can be pressed again.
void Principal::recusa(ui::PictureButton *botao)
{
    ui::Beep(BeepFrequencia[4], BeepDuracao[4]);
    botao->setValue(false);
}

void Principal::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // A desktop without a window manager may never activate the window: the first showing
    // counts as its first activation then.
    if (PrimeiraAtivacao) QTimer::singleShot(0, this, [this] { Form_Activate(); });
}

void Principal::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && isActiveWindow()) Form_Activate();
}

void Principal::Form_Activate()
{
    if (!PrimeiraAtivacao) return;
    // Cleared before the modal window opens: closing it activates this window again, which would
    // otherwise show it a second time.
    PrimeiraAtivacao = false;
    if (mostraSobre) mostraSobre();
    if (QScreen *tela = screen()) {
        const QRect area = tela->geometry();
        const QRect moldura = frameGeometry();
        // Centres the window with its frame: on a screen 1920 wide, a frame of 1006 leaves 457 on
        // each side.
        move(area.x() + (area.width() - moldura.width()) / 2, area.y() + (area.height() - moldura.height()) / 2);
    }
}

void Principal::closeEvent(QCloseEvent *event)
{
    if (convertendo()) {
        // Closing underneath the run would close its databases: refused, and done after the run.
        ui::Beep(BeepFrequencia[4], BeepDuracao[4]);
        fecharAposConversao_ = true;
        event->ignore();
        return;
    }
    // The "&Sair" command has already called FechaTudo and set encerrado_; a close from the title
    // bar has not.
    if (!encerrado_) Form_Unload();
    event->accept();
}

void Principal::Form_Unload()
{
    FechaTudo();
}

void Principal::SSRibPro_Click(int indice, bool value)
{
    // A button reports release as well as press; only the press runs a command.
    if (!value) return;
    ui::PictureButton *botao = SSRibPro[indice];
    if (convertendo()) {
        recusa(botao);
        return;
    }
    switch (indice) {
    case 0: {
        // Asks only when steps 1 to 3 are done and step 4 is not. Any answer but 6 keeps the
        // window open.
        if (EtapaFeita[1] && EtapaFeita[2] && EtapaFeita[3] && !EtapaFeita[4]) {
            QString entrada;
            if (Publicas::ExibeMensagem(7, QString(), 0, entrada) != 6) break;
        }
        FechaTudo();
        // Must be set before close(), whose closeEvent would otherwise call FechaTudo again.
        encerrado_ = true;
        botao->setValue(false);
        close();
        return;
    }
    case 4:
        Processa(EtapaFeita);
        break;
    case 7:
        if (mostraSobre) mostraSobre();
        break;
    default:
        comandoPlanilha(indice);
        break;
    }
    botao->setValue(false);
    Grade1->setFocus();
    // Carries out a close that was refused during the run. It is queued, so this handler returns
    // before the window closes.
    if (fecharAposConversao_ && !convertendo()) {
        fecharAposConversao_ = false;
        QTimer::singleShot(0, this, &QWidget::close);
    }
}

void Principal::comandoPlanilha(int indice)
{
    GradesPrincipal &g = GradesDaJanela();
    const Grades grades{g.Grade1, g.Grade2, g.Grade3};
    const Mensageiro mensagem = [](qint32 numero, const QString &extra) { return ExibeMensagem(numero, extra); };
    // No separate flag tells which sheet is up. This is read before the commands below hide
    // Grade1, after which it would name the wrong sheet.
    const bool relacaoVisivel = !Grade1->isVisible();
    switch (indice) {
    case 1: {
        const EstadoImpressao estado{ImpressoraAtual, ImpressoraEscolhida, ImpressaoCancelada, impressoraPrograma_,
                                     arquivoPdf_};
        BotaoImprimir(grades, relacaoVisivel, estado, mostraImpressao, mensagem);
        break;
    }
    case 2:
        BotaoSalvar(grades, relacaoVisivel, dialogoSalvar, mensagem);
        break;
    case 3: {
        // The worksheet is hidden while it loads; the sheet that was visible stays the one shown.
        const bool ocultar = EtapaFeita[1] && !relacaoVisivel;
        if (ocultar) Grade1->hide();
        const EntradaEtapa3 entrada{DirLirvo, NumeroFonte, Check1[1]->isChecked(), Check1[2]->isChecked()};
        const ResultadoEtapa3 r = BotaoCarregaEventos(EtapaFeita[1], grades, entrada, mensagem);
        if (ocultar) Grade1->show();
        if (r.feita) {
            // Only a successful load marks the step and replaces the shared values; a failed one
            // leaves those of the last load.
            EtapaFeita[3] = true;
            EventoUsado = r.eventoUsado;
            for (int n = 1; n <= 18; ++n) TextoAux[size_t(n)] = r.codigosConfiguracao[size_t(n)];
        }
        break;
    }
    case 5:
    case 6:
        // Hiding and showing empty rows applies to the worksheet alone; with the relation sheet
        // up, both commands do nothing.
        if (relacaoVisivel) break;
        Grade1->hide();
        if (indice == 5)
            OcultaLinhasVazias(g.Grade1, relacaoVisivel);
        else
            MostraLinhasVazias(g.Grade1, relacaoVisivel);
        Grade1->show();
        break;
    case 8:
        AlternaPlanilhas(Grade1, Grade2);
        break;
    }
}

void Principal::SSRibSel_Click(int indice, bool value)
{
    if (!value) return;
    ui::PictureButton *botao = SSRibSel[indice];
    if (convertendo()) {
        recusa(botao);
        return;
    }
    // MsgOpcao carries the step number in and the answer out. It goes in as 1 or 2, so a dialog
    // closed without an answer cannot pass for the 6 that means accepted.
    MsgOpcao = qint16(indice);
    if (mostraSelDriver) mostraSelDriver();
    if (MsgOpcao == 6) {
        const QString caminho = ArquivoSelecionado;
        const bool aceito = indice == 1 ? SelecionaFonte(EtapaFeita, caminho) : SelecionaQoRH(EtapaFeita, caminho);
        // A refused path leaves the label showing the last accepted one.
        if (aceito) LblDir[indice]->setText(caminho);
    }
    botao->setValue(false);
}

// Marks the button under the mouse and unmarks the previous one. The mark stays when the mouse
// leaves, until another command button is entered.
void Principal::SSRibPro_MouseMove(int indice)
{
    if (indice == BotaoMarcadoPro) return;
    SSRibPro[BotaoMarcadoPro]->setBackColor(ui::CorFaceBotao);
    BotaoMarcadoPro = indice;
    SSRibPro[indice]->setBackColor(ui::CorMarca);
}

// Works like SSRibPro_MouseMove but remembers its own button, so each group keeps one mark.
void Principal::SSRibSel_MouseMove(int indice)
{
    if (indice == BotaoMarcadoSel) return;
    SSRibSel[BotaoMarcadoSel]->setBackColor(ui::CorFaceBotao);
    BotaoMarcadoSel = indice;
    SSRibSel[indice]->setBackColor(ui::CorMarca);
}

} // namespace workflow
