// The preview window: its controls, load, page count, screens, layouts, keys and buttons.
#include "printing/FpPreview.h"

#include "grid/GridView.h"
#include "grid/PreviewWidget.h"
#include "grid/Spread.h"
#include "printing/ComandosImpressao.h"
#include "printing/ConfiguracaoPagina.h"
#include "printing/EstadoImpressao.h"
#include "printing/Paginacao.h"
#include "printing/PrintSetup.h"
#include "grid/Types.h"
#include "ui/Colors.h"
#include "ui/Keys.h"
#include "ui/PictureButton.h"
#include "ui/SelecionaAoEntrar.h"
#include "workspace/MDISistema.h"
#include "workspace/Module1.h"

#include <QApplication>
#include <QFocusEvent>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>
#include <cmath>

namespace printing {

using grid::skipIfRefused;

namespace {

// White marks the chosen button of the layout strip and grey the others; montaJanela sets the
// first colours and SSRibColunas_Click moves them.
constexpr long Branco = 0xFFFFFF, Cinza = 0xC0C0C0;
// A letter's position plus one is its button's number: F is 1, C is 2, Z is 6. The order must
// therefore follow the captions in montaJanela, or TeclaBotoes presses the wrong button.
const QString LetrasVisualizador = QStringLiteral("FCIASZ");

// A button of the top bar: the form's width while the window has room, narrowing to its caption
// on a screen too narrow for the whole bar, so that no control of the bar covers another.
class BotaoBarra : public ui::PictureButton {
public:
    using ui::PictureButton::PictureButton;
    // The preferred width is never below the minimum, so a caption wider than 1200 twips still
    // fits.
    QSize sizeHint() const override
    {
        return QSize(qMax(ui::twipsToPixels(1200), minimumSizeHint().width()), ui::twipsToPixels(480));
    }
    // Asks the base class for its sizeHint, not this class's own: that one calls minimumSizeHint,
    // and the two would call each other without end.
    QSize minimumSizeHint() const override
    {
        return QSize(ui::PictureButton::sizeHint().width(), ui::twipsToPixels(480));
    }
};

QLineEdit *caixaPagina(QWidget *pai)
{
    auto *t = new ui::CampoTexto(pai);
    t->setAlignment(Qt::AlignCenter);
    t->setFixedWidth(56);
    return t;
}

} // namespace

// The controls must exist before Liga, which fills GradePreview1, and Liga must come before
// TotalPaginas, which counts the pages of the sheet it linked.
FpPreview::FpPreview(QWidget *parent) : PadraoDialogo(parent, TopicoVisualizador, Topico::Carga, Fundo::AreaLivre)
{
    setObjectName(QStringLiteral("FpPreview"));
    QCoreApplication::processEvents();
    montaJanela();
    // The letters come through the preview and the key holder only, not as tools.
    defineTeclasAtalho(LetrasVisualizador, false, false);
    defineBotaoFechar(1);
    defineGiro(Giro::PulaOcultos);
    Marca();
    // From here the page setup sees an open preview: its Visualizar button then refreshes this
    // window through VisualizadorAtivo and opens no second one. Form_Unload takes both back.
    VisualizadorAberto = true;
    VisualizadorAtivo = this;
    PaginasLargura = 1;
    PaginasAltura = 1;
    Liga();
    // The name stays empty when no grid is linked, and the title then ends at the dash.
    QString folha;
    if (grid::Spread *g = GradePreview1->spread())
        skipIfRefused([&] { folha = g->sheetAt(g->ActiveSheet()).name; });
    setWindowTitle(QStringLiteral("Visualizador de Impressão: Pasta ") + Module1::NomePasta + QStringLiteral(" - ") +
                   folha);
    TotalPaginas();
    // TotalPaginas has just lowered this flag. It is raised again so that page changes reported
    // before the window is first shown do nothing; showEvent lowers it.
    ContagemEmCurso = true;
}

// Covers a window destroyed without passing through done(); after done() the call does nothing.
FpPreview::~FpPreview()
{
    Form_Unload();
}

// The arrays leave index 0 unused, so that a button's index is the same number that the click
// handlers receive.
void FpPreview::montaJanela()
{
    auto *raiz = new QVBoxLayout(this);
    raiz->setContentsMargins(4, 4, 4, 4);
    auto *topo = new QHBoxLayout;
    // The position is the button number in SSRib_Click, and the empty entry fills the unused index
    // 0.
    const char *botoes[7] = {"", "&Fechar", "&Configurar", "&Imprimir", "&Anterior", "&Seguinte", "&Zoom -"};
    std::array<ui::PictureButton *, 7> b{};
    for (int i = 1; i <= 6; ++i) {
        b[size_t(i)] = new BotaoBarra(this);
        b[size_t(i)]->setCaption(QString::fromUtf8(botoes[i]));
        // A button that hides keeps its place, so that the controls after it do not move
        // under the pointer ("Anterior" shows from the second screen on).
        QSizePolicy politica(QSizePolicy::Preferred, QSizePolicy::Fixed);
        politica.setRetainSizeWhenHidden(true);
        b[size_t(i)]->setSizePolicy(politica);
        adicionaBotao(b[size_t(i)]);
    }
    // Button 6 is left out here: it is added after the stretch below and so stands at the right
    // end of the bar.
    for (int i = 1; i <= 5; ++i)
        topo->addWidget(b[size_t(i)]);

    auto *Frame1 = new QGroupBox(QStringLiteral("Páginação Horizontal  e  Vertical"), this);
    auto *lf = new QHBoxLayout(Frame1);
    lf->setContentsMargins(6, 2, 6, 4);
    lf->setSpacing(2);
    // Buttons 1 to 5 choose the pages across; 6 and 7 choose 1 or 2 pages down, which is the index
    // less 5.
    const char *faixas[8] = {"", "1", "2", "3", "4", "5", "1", "2"};
    for (int k = 1; k <= 7; ++k) {
        auto *f = new ui::PictureButton(Frame1);
        f->setCaption(QString::fromUtf8(faixas[k]));
        f->setFixedSize(22, 20);
        // The white pair must match the starting values of PaginasLargura and PaginasAltura, both
        // 1, because the click handler finds the button to turn grey from those values.
        f->setBackColor(k == 1 || k == 6 ? Branco : Cinza);
        // Reacts to the press alone; the setValue(false) that ends SSRibColunas_Click is not taken
        // as another choice.
        connect(f, &ui::PictureButton::Click, this, [this, k](bool v) {
            if (v)
                SSRibColunas_Click(k);
        });
        if (k == 6)
            lf->addSpacing(10);
        lf->addWidget(f);
        SSRibColunas[size_t(k)] = f;
    }
    // Keeps the frame at least as wide as its title plus 28 pixels, since the seven small buttons
    // alone may need less than the title.
    Frame1->setMinimumWidth(Frame1->fontMetrics().horizontalAdvance(Frame1->title()) + 28);
    topo->addWidget(Frame1);

    auto *paginas = new QGridLayout;
    paginas->setVerticalSpacing(1);
    LblPagina = new QLabel(QStringLiteral("De            Até          Total"), this);
    QPalette claro = LblPagina->palette();
    claro.setColor(QPalette::WindowText, Qt::white);
    LblPagina->setPalette(claro);
    Frame1->setPalette(claro);
    paginas->addWidget(LblPagina, 0, 0, 1, 3, Qt::AlignCenter);
    Text1 = caixaPagina(this);
    Text1->setMaxLength(5);
    Text2 = caixaPagina(this);
    // The last page and the total are results: these two boxes take neither typing nor the focus,
    // and Text1 is the one the user can fill in.
    Text2->setReadOnly(true);
    Text2->setFocusPolicy(Qt::NoFocus);
    Text3 = caixaPagina(this);
    Text3->setReadOnly(true);
    Text3->setFocusPolicy(Qt::NoFocus);
    paginas->addWidget(Text1, 1, 0);
    paginas->addWidget(Text2, 1, 1);
    paginas->addWidget(Text3, 1, 2);
    topo->addLayout(paginas);
    topo->addStretch(1);
    topo->addWidget(b[6]);
    raiz->addLayout(topo);

    GradePreview1 = new grid::GridPreview(this);
    GradePreview1->setObjectName(QStringLiteral("GradePreview1"));
    raiz->addWidget(GradePreview1, 1);
    connect(GradePreview1, &grid::GridPreview::PageChange, this, [this](int p) { GradePreview1_PageChange(p); });
    // Both arguments are references. Setting them to 0 withdraws from the control a key that
    // TeclaBotoes has already used.
    connect(GradePreview1, &grid::GridPreview::KeyDown, this, [this](int &code, int &shift) {
        if (TeclaBotoes(code))
            code = shift = 0;
    });
    Text1->installEventFilter(this);
    // Enter just moves the focus away. Leaving the box is what starts Text1_LostFocus, so a typed
    // page is handled in one place however the user leaves.
    connect(Text1, &QLineEdit::returnPressed, this, [this] { GradePreview1->setFocus(Qt::OtherFocusReason); });

    // The panel is a child of the window but in no layout, so it can lie over the preview where
    // posicionaInfo puts it.
    FrameInfo = new QFrame(this);
    FrameInfo->setObjectName(QStringLiteral("FrameInfo"));
    FrameInfo->setFrameShape(QFrame::Box);
    FrameInfo->setLineWidth(2);
    FrameInfo->setAutoFillBackground(true);
    QPalette info = FrameInfo->palette();
    info.setColor(QPalette::Window, QColor(0xFF, 0xFF, 0xE1));
    info.setColor(QPalette::WindowText, Qt::black);
    FrameInfo->setPalette(info);
    auto *li = new QVBoxLayout(FrameInfo);
    Label1 = new QLabel(QStringLiteral("Processando / Emitindo Páginas...\n"
                                       "( Por favor, aguarde o final do Processo de Emissão )"),
                        FrameInfo);
    Label1->setAlignment(Qt::AlignCenter);
    Label1->setFont(ui::fontPoints(QStringLiteral("Arial"), 10, true));
    li->addWidget(Label1);
    li->setContentsMargins(24, 16, 24, 16);
    // Hidden until a print: it takes its size when it is shown (posicionaInfo).
    FrameInfo->hide();
}

// Takes back the shared state the constructor set. It is reached from done() and again from the
// destructor.
void FpPreview::Form_Unload()
{
    // A second run could lower VisualizadorAberto while a newer preview is open, so it stops here.
    if (descarregada_)
        return;
    descarregada_ = true;
    Module1::ImprimeDoVisualizador = false;
    VisualizadorAberto = false;
    if (VisualizadorAtivo == this)
        VisualizadorAtivo = nullptr;
}

// The shared flags go down before the base class ends the dialog, so code that runs after the
// close already finds the preview closed.
void FpPreview::done(int result)
{
    Form_Unload();
    PadraoDialogo::done(result);
}

void FpPreview::showEvent(QShowEvent *e)
{
    PadraoDialogo::showEvent(e);
    // The first showing ends the quiet time set up by the constructor, and from then on page
    // changes update the range. Later showings just give the focus to the preview.
    if (primeiraAtivacao_) {
        primeiraAtivacao_ = false;
        ContagemEmCurso = false;
        setWindowState(windowState() | Qt::WindowMaximized);
        update();
    }
    GradePreview1->setFocus(Qt::OtherFocusReason);
}

// Links printer, paper and grid but counts nothing, so its callers run TotalPaginas right after it
// to bring the count and the range up to date.
void FpPreview::Liga()
{
    // The grid window of HwndSpreadAtivo designates SpreadAtivo; when a window lends another
    // grid as SpreadAtivo (the help viewer its page), that grid is the one previewed.
    grid::Spread *g = Module1::SpreadAtivo;
    // SpreadAtivo has precedence; the grid of the window is used when it is null. With neither, a
    // null grid goes to the control.
    if (auto *vista = qobject_cast<grid::GridView *>(Module1::HwndSpreadAtivo); vista && !g)
        g = &vista->spread();
    // The pages are laid on the paper the print will take, the one chosen in the printer's
    // properties included.
    const ImpressoraCorrente impressora = Corrente();
    if (GradePreview1->PrinterName() != impressora.nome)
        GradePreview1->SetPrinterName(impressora.nome);
    GradePreview1->SetPaper(PapelDe(impressora));
    GradePreview1->SetSpread(g);
}

void FpPreview::TotalPaginas()
{
    // The jump to page 1 below would otherwise run GradePreview1_PageChange in the middle of the
    // count, with the screen range not yet settled.
    ContagemEmCurso = true;
    GradePreview1->hide();
    // The control counts exactly, whatever the number of pages.
    QtdPaginas = GradePreview1->PageCount();
    Text3->setText(QString::number(QtdPaginas));
    skipIfRefused([&] { GradePreview1->SetPageCurrent(1); });
    GradePreview1->show();
    ContagemEmCurso = false;
    // The order matters: MostraIntervalo writes the first page into Text1, and AtualizaBotoes
    // reads it back from there.
    MostraIntervalo();
    AtualizaBotoes();
}

// Works from the layout the control really has. With 3 across and 2 down a screen holds 6 pages:
// page 8 of 14 lies in the group 7 to 12, so the boxes show 7 and 12. Without a current page both
// show 0.
void FpPreview::MostraIntervalo()
{
    const int n = GradePreview1->PagesAcross() * GradePreview1->PagesDown();
    PrimeiraPaginaTela = PrimeiraDaTela(GradePreview1->PageCurrent(), n);
    UltimaPaginaTela = UltimaDaTela(PrimeiraPaginaTela, n, QtdPaginas);
    Text1->setText(QString::number(PrimeiraPaginaTela));
    Text2->setText(QString::number(UltimaPaginaTela));
}

// Takes the first page from the text of Text1, so MostraIntervalo must have run before. With 2
// pages a screen and 5 in total, a first page of 3 ends at 4 and shows both paging buttons; a
// first page of 5 ends at 5 and hides "Seguinte".
void FpPreview::AtualizaBotoes()
{
    const int n = PaginasLargura * PaginasAltura;
    PrimeiraPaginaTela = qint32(std::nearbyint(ValorNumerico(Text1->text())));
    UltimaPaginaTela = UltimaDaTela(PrimeiraPaginaTela, n, QtdPaginas);
    botao(4)->setVisible(PrimeiraPaginaTela >= 2);
    botao(5)->setVisible(UltimaPaginaTela < QtdPaginas);
}

// Hands the chosen layout to the control, then reads the range back. If page 3 started a screen of
// 2 and the layout becomes 5 across, the range turns into 1 to 5, the group that holds page 3.
void FpPreview::AjustaLayout()
{
    // Compares the control's old layout as well as the new choice, so it must be worked out before
    // the calls below change the control. Going from 2 across back to 1 still gives type 5; a
    // further call, as by the Zoom button, then gives type 0.
    const bool umaPagina = GradePreview1->PagesAcross() == 1 && GradePreview1->PagesDown() == 1 &&
                           PaginasLargura == 1 && PaginasAltura == 1;
    skipIfRefused([&] { GradePreview1->SetPageCurrent(PrimeiraPaginaTela); });
    skipIfRefused([&] { GradePreview1->SetPageViewType(umaPagina ? 0 : 5); });
    skipIfRefused([&] { GradePreview1->SetPagesAcross(PaginasLargura); });
    skipIfRefused([&] { GradePreview1->SetPagesDown(PaginasAltura); });
    GradePreview1->setFocus(Qt::OtherFocusReason);
    MostraIntervalo();
    AtualizaBotoes();
}

// The control reports its moves here, and this is how the range and buttons follow the paging
// methods, which do not update them themselves.
void FpPreview::GradePreview1_PageChange(int pagina)
{
    if (ContagemEmCurso)
        return;
    // Goes back to the first page last recorded. This must happen before MostraIntervalo below
    // replaces PrimeiraPaginaTela.
    if (pagina > QtdPaginas)
        AjustaLayout();
    MostraIntervalo();
    AtualizaBotoes();
}

// Steps back by one screen and stops at page 1: from page 3 with 4 pages a screen it goes to 1,
// not to -1.
void FpPreview::PaginaAnterior()
{
    const int n = GradePreview1->PagesAcross() * GradePreview1->PagesDown();
    skipIfRefused([&] { GradePreview1->SetPageCurrent(TelaAnterior(GradePreview1->PageCurrent(), n)); });
    GradePreview1->setFocus(Qt::OtherFocusReason);
}

// Steps on by one screen but not past the last page. From page 5 of 6 with 4 a screen the target
// is 9, cut to 6, which still lies in the screen that starts at 5.
void FpPreview::PaginaSeguinte()
{
    const int n = GradePreview1->PagesAcross() * GradePreview1->PagesDown();
    skipIfRefused([&] { GradePreview1->SetPageCurrent(TelaSeguinte(GradePreview1->PageCurrent(), n, QtdPaginas)); });
    GradePreview1->setFocus(Qt::OtherFocusReason);
}

void FpPreview::Configurar()
{
    // With the page setup already open no second one is started; the method just returns the
    // focus.
    if (!ConfigImpressaoAberta) {
        MostraConfiguracao();
        // The setup is modal and leaves 1 in MsgResposta when closed with Ok. After another close
        // nothing is recounted here, as its Aplicar button has already refreshed this window
        // itself.
        if (Module1::MsgResposta == 1) {
            Liga();
            TotalPaginas();
        }
    }
    GradePreview1->setFocus(Qt::OtherFocusReason);
}

// Prints through command 54, the same way as the main window, or directly through Comando54 when
// there is no main window.
void FpPreview::Imprimir()
{
    // Taken before the command, because the printer or its paper can be different afterwards.
    const ImpressoraCorrente antes = Corrente();
    Module1::ImprimeDoVisualizador = true;
    if (Module1::JanelaPrincipal)
        Module1::JanelaPrincipal->SelecionouMdiOpcao(54);
    else
        Comando54();
    Module1::ImprimeDoVisualizador = false;
    // Another printer or paper can break the sheet into pages differently, so the pages are linked
    // and counted anew.
    if (Corrente() != antes) {
        Liga();
        TotalPaginas();
    }
    GradePreview1->setFocus(Qt::OtherFocusReason);
}

void FpPreview::MostraInfo(bool visivel)
{
    if (visivel) {
        posicionaInfo();
        FrameInfo->raise();
    }
    // The repaint and the event round draw the change at once; a long print that follows would
    // otherwise keep the event loop from doing it.
    FrameInfo->setVisible(visivel);
    FrameInfo->repaint();
    QCoreApplication::processEvents();
}

void FpPreview::posicionaInfo()
{
    // The size must be settled first, because centring uses it: for a centre at 500, 400 and a
    // panel of 300 by 80, the corner goes to 350, 360.
    FrameInfo->adjustSize();
    const QRect area = GradePreview1->geometry();
    FrameInfo->move(area.center() - QPoint(FrameInfo->width() / 2, FrameInfo->height() / 2));
}

// Buttons 1 to 5 set the width and 6 to 7 the height, each leaving the other value alone. Pressing
// the button already chosen changes no layout but still releases it at the end.
void FpPreview::SSRibColunas_Click(int k)
{
    bool mudou = false;
    if (k >= 1 && k <= 5 && k != PaginasLargura) {
        SSRibColunas[size_t(PaginasLargura)]->setBackColor(Cinza);
        SSRibColunas[size_t(k)]->setBackColor(Branco);
        PaginasLargura = qint16(k);
        mudou = true;
    } else if (k >= 6 && k <= 7 && k - 5 != PaginasAltura) {
        // The old button is turned grey while PaginasAltura still holds the old value: going from
        // 1 to 2 down greys button 6 and whitens button 7.
        SSRibColunas[size_t(PaginasAltura + 5)]->setBackColor(Cinza);
        SSRibColunas[size_t(k)]->setBackColor(Branco);
        PaginasAltura = qint16(k - 5);
        mudou = true;
    }
    if (mudou)
        AjustaLayout();
    if (k >= 1 && k <= 7)
        SSRibColunas[size_t(k)]->setValue(false);
}

// Compares the number with the one found on entering the box, so leaving it unchanged moves
// nothing. Typing 7 with 4 pages a screen and 10 in total goes to page 7, and the box then shows
// 5, the start of that screen.
void FpPreview::Text1_LostFocus()
{
    const long long v = std::llround(ValorNumerico(Text1->text()));
    const long long antes = std::llround(ValorNumerico(textoEntrada_));
    if (v != antes && QtdPaginas > 0) {
        // A page past the last is not taken: the screen stays and its first page comes back
        // into the box (MostraIntervalo). One below the first is taken as the first.
        if (v <= QtdPaginas)
            skipIfRefused([&] { GradePreview1->SetPageCurrent(PaginaDigitada(v, QtdPaginas)); });
    }
    MostraIntervalo();
    AtualizaBotoes();
    // The focus goes to the preview, whichever control the user went to on leaving the box.
    GradePreview1->setFocus(Qt::OtherFocusReason);
}

void FpPreview::SSRib_Click(int k, bool value)
{
    // A false value is the release done at the end of this method, not a press.
    if (!value)
        return;
    if (k == 2 && ConfigImpressaoAberta)
        k = 1; // opened from the page setup: back to it
    switch (k) {
    case 1:
        reject();
        return;
    case 2: Configurar(); break;
    case 3: Imprimir(); break;
    case 4: PaginaAnterior(); break;
    case 5: PaginaSeguinte(); break;
    case 6: AjustaLayout(); break;
    default: return;
    }
    // The button stays down until it is released here. By now k may be changed only to 1, which
    // has returned above, so this is the button that was pressed.
    botao(k)->setValue(false);
    marcaBotao(k);
}

// Works on virtual key codes: Enter and space press the marked button, Esc presses button 1, and
// the left and right arrows, or F11 and F12, move the mark.
bool FpPreview::TeclaBotoes(int keyCode)
{
    switch (keyCode) {
    case 13:
    case 32:
        botao(botaoMarcado())->setValue(true);
        return true;
    case 27:
        botao(1)->setValue(true);
        return true;
    case 122:
    case 37:
        MarcaAnterior();
        return true;
    case 123:
    case 39:
        MarcaProximo();
        return true;
    default:
        break;
    }
    // A code outside this range does not fit in one QChar and could turn into a wrong letter.
    if (keyCode <= 0 || keyCode > 0xFFFF)
        return false;
    // indexOf gives -1 for a letter that is not in the list, so k becomes 0 and the key is left to
    // others.
    int k = int(LetrasVisualizador.indexOf(QChar(keyCode).toUpper())) + 1;
    if (k == 0)
        return false;
    // Matches SSRib_Click: while the page setup is open, C acts as F and leads back to it.
    if (ConfigImpressaoAberta && k == 2)
        k = 1;
    TeclaAtalho(LetrasVisualizador.at(k - 1).unicode());
    return true;
}

bool FpPreview::eventFilter(QObject *watched, QEvent *e)
{
    if (watched == guardaTeclas()) {
        // The key holder passes the focus on to the preview control at once.
        if (e->type() == QEvent::FocusIn) {
            // Queued, so that the focus change in progress ends before the next one starts.
            QMetaObject::invokeMethod(GradePreview1, [this] { GradePreview1->setFocus(Qt::OtherFocusReason); },
                                      Qt::QueuedConnection);
            return true;
        }
        if (e->type() == QEvent::FocusOut)
            return true;
        if (e->type() == QEvent::KeyPress) {
            auto *k = static_cast<QKeyEvent *>(e);
            int code = ui::virtualKeyCode(k->key(), k->modifiers());
            // Upper case matters here: a small z has code 122, which TeclaBotoes would take for
            // F11.
            if (code == 0 && !k->text().isEmpty())
                code = k->text().at(0).toUpper().unicode();
            TeclaBotoes(code);
            return true;
        }
    } else if (watched == Text1) {
        if (e->type() == QEvent::FocusIn) {
            // Kept for Text1_LostFocus, which tells a typed page from an untouched one by it.
            textoEntrada_ = Text1->text();
        } else if (e->type() == QEvent::FocusOut) {
            const auto razao = static_cast<QFocusEvent *>(e)->reason();
            // Switching to another window or opening a popup does not end the typing. The call is
            // queued because it moves the focus itself, which must wait until this change is
            // complete.
            if (razao != Qt::ActiveWindowFocusReason && razao != Qt::PopupFocusReason)
                QMetaObject::invokeMethod(this, [this] { Text1_LostFocus(); }, Qt::QueuedConnection);
        }
    }
    return PadraoDialogo::eventFilter(watched, e);
}

// The window lives on the stack and exec() blocks, so the caller goes on only when the preview is
// closed and its shared flags are cleared.
void MostraVisualizador()
{
    FpPreview janela;
    janela.exec();
}

} // namespace printing
