// The main window: its tools, load step, activations, resize, dispatcher, wait window and end.
#include "workspace/MDISistema.h"

#include "grid/GridView.h"
#include "grid/Spread.h"
#include "shared/PadraoDialogo.h"
#include "shared/SobreEditor.h"
#include "ui/Colors.h"
#include "workspace/AreaTransferencia.h"
#include "workspace/CaixaFormula.h"
#include "workspace/Comandos.h"
#include "workspace/Figuras.h"
#include "workspace/FormSpread.h"
#include "workspace/FormatosCelulas.h"
#include "workspace/LayoutPlanilha.h"
#include "workspace/LinhasColunas.h"
#include "workspace/Module1.h"
#include "workspace/MsgWaita.h"
#include "workspace/Planilhas.h"
#include "workspace/TeclasPlanilha.h"
#include "workspace/Vizinhos.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QCursor>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMenu>
#include <QScreen>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QWidgetAction>
#include <algorithm>

namespace workspace {

namespace {

// Runs the main window around two workbook windows and turns menu, toolbar and shortcut actions
// into numbered commands. An action hands its id to SSTB_ToolClick, which passes the number to
// SelecionouMdiOpcao; that one points the shared Module1 state at the active cell, applies the
// command's guard, calls executa and settles the focus. Construction builds the tools and loads
// the settings, while the first workbook waits for the first activation. Closing asks the user,
// lets either workbook refuse, and then unloads the windows in a set order.
Qt::ToolBarArea areaDaDoca(qint32 doca)
{
    switch (doca) {
    case 1: return Qt::LeftToolBarArea;
    case 2: return Qt::RightToolBarArea;
    case 8: return Qt::BottomToolBarArea;
    default: return Qt::TopToolBarArea;
    }
}

} // namespace

// The order of the steps counts. montaBarras recognises a menu by finding it in menus_, so
// montaFerramentas must have filled that first; otherwise a menu id would be taken for a command.
// MDIForm_Load recolours and moves the bars, so it comes last.
MDISistema::MDISistema(const Ambiente &ambiente, QWidget *parent) : QMainWindow(parent)
{
    Module1::JanelaPrincipal = this;
    setWindowTitle(QStringLiteral("Quenvo Zevivoruzud - Duruze8"));
    setObjectName(QStringLiteral("MDISistema"));
    setWindowIcon(IconeFigura(QStringLiteral("planilha")));
    mdi_ = new QMdiArea(this);
    mdi_->setBackground(ui::toQColor(Module1::CorAreaSistema));
    setCentralWidget(mdi_);
    // Qt also signals with a null window when none is active any more; the cast then gives null
    // and nothing is activated.
    connect(mdi_, &QMdiArea::subWindowActivated, this, [](QMdiSubWindow *w) {
        if (auto *f = qobject_cast<FormSpread *>(w))
            f->Form_Activate();
    });
    montaFerramentas();
    montaBarras();
    montaStatus();
    resize(ui::twipsToPixels(15360), ui::twipsToPixels(10800));
    MDIForm_Load(ambiente);
}

MDISistema::~MDISistema()
{
    // The workbook windows go before the frame: they read the shared state as they close.
    delete form2_.data();
    // Either pointer may be empty by now, and deleting null does nothing. Left to the base class,
    // the windows would die after this object's own members.
    delete form1_.data();
    // Cleared only while it still points here, so another main window that has taken the pointer
    // keeps it.
    if (Module1::JanelaPrincipal == this)
        Module1::JanelaPrincipal = nullptr;
}

// ---- tools ----

QAction *MDISistema::acao(const QString &id)
{
    // There is one action per id, shared by the menus and bars that name it. Disabling it,
    // checking it or changing its picture therefore shows in all those places at once.
    auto it = acoes_.find(id);
    if (it != acoes_.end())
        return it->second;
    const int n = NumeroDoId(id);
    // The clamp keeps the table access inside 0..99 for an id whose number is out of range; the
    // action still sends its original id.
    const Comando &c = Comandos()[size_t(std::clamp(n, 0, 99))];
    auto *a = new QAction(c.legenda, this);
    a->setObjectName(id);
    // Without a tip of its own the command shows its caption less the mnemonic marks, so "&Abrir"
    // would read "Abrir".
    if (!c.dica.isEmpty())
        a->setToolTip(c.dica);
    else
        a->setToolTip(QString(c.legenda).remove(QLatin1Char('&')));
    if (!c.figura.isEmpty())
        a->setIcon(IconeFigura(c.figura));
    connect(a, &QAction::triggered, this, [this, id] { SSTB_ToolClick(id); });
    acoes_[id] = a;
    return a;
}

// Looks up without creating, unlike acao, so a caller must be ready for null when no menu or bar
// has asked for the command.
QAction *MDISistema::ferramenta(const QString &id) const
{
    const auto it = acoes_.find(id);
    return it == acoes_.end() ? nullptr : it->second;
}

// The null result is used as an answer too: montaBarras tells menu titles from commands by it.
QMenu *MDISistema::menu(const QString &id) const
{
    const auto it = menus_.find(id);
    return it == menus_.end() ? nullptr : it->second;
}

void MDISistema::montaFerramentas()
{
    for (const Menu &m : Menus()) {
        auto *menu = new QMenu(m.legenda, this);
        menu->setObjectName(m.id);
        for (const QString &item : m.itens) {
            if (item == QLatin1String("|"))
                menu->addSeparator();
            else
                menu->addAction(acao(item));
        }
        menus_[m.id] = menu;
    }
    // Ctrl+B switches the edit lock from anywhere in the window, before the worksheet's keys.
    acao(IdComando(9))->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_B));
    acao(IdComando(9))->setShortcutContext(Qt::WindowShortcut);
    // So does Ctrl+M the marking that message 10 names, and F1 the help on the window in front.
    for (const auto &[n, tecla] : {std::pair{73, QKeySequence(Qt::CTRL | Qt::Key_M)}, std::pair{81, QKeySequence(Qt::Key_F1)}}) {
        QAction *a = acao(IdComando(n));
        a->setShortcut(tecla);
        a->setShortcutContext(Qt::WindowShortcut);
        // Qt matches a shortcut through the widgets its action was added to. With the window
        // itself among them, the key does not depend on a bar being shown.
        addAction(a);
    }

    popUp_ = new QMenu(this);
    popUp_->setObjectName(IdPopUp);
    for (const QString &item : ItensPopUp()) {
        if (item == QLatin1String("|")) {
            popUp_->addSeparator();
        } else if (item == IdRotuloPopUp) {
            auto *rotulo = new QLabel(RotuloPopUp, popUp_);
            rotulo->setObjectName(IdRotuloPopUp);
            rotulo->setAlignment(Qt::AlignCenter);
            rotulo->setContentsMargins(8, 4, 8, 4);
            QFont f = rotulo->font();
            f.setBold(true);
            rotulo->setFont(f);
            // The label becomes a heading inside the menu; its action is connected to no command.
            auto *wa = new QWidgetAction(popUp_);
            wa->setDefaultWidget(rotulo);
            popUp_->addAction(wa);
        } else {
            // The same QMenu objects serve the bar and this menu. The at call throws for an
            // unknown id, so ItensPopUp may only name menus that Menus lists.
            popUp_->addMenu(menus_.at(item));
        }
    }
}

void MDISistema::montaBarras()
{
    const auto &barras = Barras();
    for (size_t b = 0; b < barras.size(); ++b) {
        auto *tb = new QToolBar(barras[b].nome, this);
        tb->setObjectName(barras[b].nome);
        // The first bar holds the nine menus, thirteen tools and the formula box: with smaller
        // pictures, narrow separators and the menu titles in the dialogs' face they all fit
        // the window's default width.
        tb->setIconSize(b == 0 ? QSize(16, 16) : QSize(20, 20));
        if (b == 0)
            tb->setStyleSheet(QStringLiteral("QToolBar::separator { width: 4px; }"));
        // An item is tried as a separator, a menu and the formula box, in that order. Whatever is
        // left reaches acao and becomes a command button.
        for (const QString &item : barras[b].itens) {
            if (item == QLatin1String("|")) {
                tb->addSeparator();
            } else if (QMenu *m = menu(item)) {
                auto *botao = new QToolButton(tb);
                botao->setText(m->title());
                botao->setObjectName(item);
                botao->setMenu(m);
                botao->setPopupMode(QToolButton::InstantPopup);
                botao->setToolButtonStyle(Qt::ToolButtonTextOnly);
                botao->setAutoRaise(true);  // flat like the bar's own tools, raised under the mouse
                botao->setFont(ui::fontPoints(QStringLiteral("Arial"), 9));
                botao->setStyleSheet(QStringLiteral("QToolButton::menu-indicator { image: none; width: 0px; }"));
                // The open menu holds the mouse, so the title never hears it leave: once the
                // menu closes the title looks again where the pointer is.
                connect(m, &QMenu::aboutToHide, botao, [botao] {
                    // The signal comes while the menu is still closing, so the check waits for the
                    // next turn of the event loop. With the button as context, the call is dropped
                    // if the button is destroyed first.
                    QTimer::singleShot(0, botao, [botao] {
                        botao->setDown(false);
                        botao->setAttribute(Qt::WA_UnderMouse, botao->rect().contains(botao->mapFromGlobal(QCursor::pos())));
                        botao->update();
                    });
                });
                // A menu title runs no command, but gives the focus to the active grid.
                connect(botao, &QToolButton::pressed, this, [this, item] { SSTB_ToolClick(item); });
                tb->addWidget(botao);
            } else if (item == IdFormula) {
                // Named by the "fx" tool before it and by its own tip, so that the bar keeps
                // its room for the tools.
                formula_ = new QLineEdit(tb);
                formula_->setObjectName(IdFormula);
                formula_->setToolTip(QStringLiteral("Fórmula"));
                formula_->setPlaceholderText(QStringLiteral("Fórmula"));
                formula_->setMinimumWidth(ui::twipsToPixels(1800));
                formula_->setMaximumWidth(ui::twipsToPixels(3600));
                LigaCaixaFormula(*this, *formula_);
                tb->addWidget(formula_);
            } else {
                tb->addAction(acao(item));
            }
        }
        addToolBar(Qt::TopToolBarArea, tb);
        // A break after every bar but the last gives each its own row at the top.
        if (b < barras.size() - 1)
            addToolBarBreak(Qt::TopToolBarArea);
        // The position is kept because aplicaBarras gives the state at index b to the bar at index
        // b; reordering Barras would hand saved places to other bars.
        barras_[b] = tb;
    }
    // The user toolbar: its buttons are the user's, from the user-toolbar database.
    Picture1 = new QToolBar(QStringLiteral("Barra do Usuário"), this);
    // This bar stays out of barras_, so aplicaCores, aplicaBarras and afastaBarrasSoltas do not
    // touch it.
    Picture1->setObjectName(QStringLiteral("Picture1"));
    addToolBar(Qt::RightToolBarArea, Picture1);
    Picture1->hide();
}

void MDISistema::montaStatus()
{
    // Panel 2 (the sheet's name) takes the room left; the others keep one width, wide enough
    // for their longest text, so that nothing shifts when one of them changes.
    const QStringList maisLongos[6] = {
        {}, {QStringLiteral("Pasta Principal"), QStringLiteral("Pasta Auxiliar")}, {},
        {QStringLiteral("XFD1048576")}, {QStringLiteral("Edição Bloqueada"), QStringLiteral("Edição Livre")},
        {QStringLiteral("Bloqueada"), QStringLiteral("Liberada")},
    };
    // Panels are numbered from 1 and index 0 stays unused, so maisLongos has an empty first entry.
    for (int n = 1; n <= 5; ++n) {
        auto *l = new QLabel(this);
        l->setObjectName(QStringLiteral("Painel%1").arg(n));
        l->setContentsMargins(6, 0, 6, 0);
        if (n == 2) {
            l->setMinimumWidth(ui::twipsToPixels(3000));
        } else {
            int largura = ui::twipsToPixels(1500);
            // A text 90 pixels wide needs 90 + 6 + 6 + 2 = 104 pixels. The result never falls
            // below the 1500 twips it starts from.
            for (const QString &t : maisLongos[n])
                largura = std::max(largura, l->fontMetrics().horizontalAdvance(t) + l->contentsMargins().left() +
                                                l->contentsMargins().right() + 2);
            l->setFixedWidth(largura);
        }
        statusBar()->addWidget(l, n == 2 ? 1 : 0);
        paineis_[size_t(n)] = l;
    }
}

// ---- load, activation, resize ----

void MDISistema::MDIForm_Load(const Ambiente &ambiente)
{
    using namespace Module1;
    // While this is true, resizing and moving leave the floating bars alone, and the next
    // activation creates workbook 1 instead of just giving back the focus.
    PrimeiraAtivacao = true;
    Encerrando = false;
    TopicoAuxilio = 1;
    // Code 2 of arranja places the workbook windows side by side; every resize repeats the
    // arrangement kept here.
    ArranjoJanelas = 2;

    PastaPrograma = QDir::cleanPath(ambiente.pastaPrograma);
    // Without a data folder of its own the program folder serves for the settings, the toolbar
    // database and the temporary picture.
    PastaDados = QDir::cleanPath(ambiente.pastaDados.isEmpty() ? ambiente.pastaPrograma : ambiente.pastaDados);
    ArquivoConfiguracao = PastaDados + QStringLiteral("/ConfigUso-QS.Txt");
    ArquivoBarra = PastaDados + QStringLiteral("/BarraQO-S8.Mdb");
    ArquivoImagemTemp = PastaDados + QStringLiteral("/BarraQO-S8.Tmp");

    IniciaEstado();

    // The callbacks read the Module1 variables when they are called, so a colour chosen later
    // reaches the dialogs without registering the host again. The index checks return false or 0
    // outside the arrays' used range: asking for beep 6 gives 0.
    shared::MolduraHost moldura;
    moldura.TopicoAuxilio = &TopicoAuxilio;
    moldura.CorJanelas = [] { return long(CorJanelas); };
    moldura.CorAreaLivre = [] { return long(CorAreaLivre); };
    moldura.Opcionais = [](int n) { return n >= 1 && n <= 15 && Opcionais[size_t(n)]; };
    moldura.BeepFrequencia = [](int n) { return n >= 1 && n <= 5 ? int(BeepFrequencia[size_t(n)]) : 0; };
    moldura.BeepDuracao = [](int n) { return n >= 1 && n <= 5 ? int(BeepDuracao[size_t(n)]) : 0; };
    moldura.AbreCalculadora = [] { AbreCalculadora(); };
    moldura.AbreAuxilio = [] { AbreAuxilio(); };
    moldura.FocaFormAtivo = [] { FocaFormAtivo(); };
    shared::DefineMolduraHost(moldura);

    // The user's own file, else the copy the program ships.
    QString arquivo = ArquivoConfiguracao;
    // Only the reading falls back to the shipped copy; ArquivoConfiguracao keeps the user's path.
    if (!QFileInfo::exists(arquivo))
        arquivo = PastaPrograma + QStringLiteral("/ConfigUso-QS.Txt");
    ConfiguracaoUso cfg;
    // The structure starts from the present values, so a setting that LeConfiguracao leaves
    // untouched is copied back unchanged.
    cfg.CorTextoBarras = CorTextoBarras;
    cfg.CorFundoBarras = CorFundoBarras;
    cfg.CorAreaLivre = CorAreaLivre;
    cfg.CorJanelas = CorJanelas;
    for (int n = 1; n <= 3; ++n)
        cfg.barras[size_t(n - 1)] = estadoBarra(n);
    cfg.Opcionais = Opcionais;
    cfg.BeepFrequencia = BeepFrequencia;
    cfg.BeepDuracao = BeepDuracao;
    // The shared state is overwritten only after a successful read; whatever a failed read has put
    // in cfg is dropped.
    if (QFileInfo::exists(arquivo) && LeConfiguracao(arquivo, cfg)) {
        CorTextoBarras = cfg.CorTextoBarras;
        CorFundoBarras = cfg.CorFundoBarras;
        CorAreaLivre = cfg.CorAreaLivre;
        CorJanelas = cfg.CorJanelas;
        aplicaCores();
        mdi_->setBackground(ui::toQColor(CorAreaLivre));
        aplicaBarras(cfg.barras);
        Opcionais = cfg.Opcionais;
        BeepFrequencia = cfg.BeepFrequencia;
        BeepDuracao = cfg.BeepDuracao;
    } else {
        // Black text on the button face; the free area keeps the system's workspace colour.
        CorTextoBarras = 0;
        // The value is above the largest qint32, so the cast makes it negative; its bits, with the
        // high one marking a system colour, stay the same.
        CorFundoBarras = qint32(0x8000000F);
        aplicaCores();
    }

    BloqueioEdicao = Opcionais[9];
    AlternaBloqueio();

    if (const auto &carrega = ServicosVizinhos().CarregaBarraUsuario)
        carrega();

    TextoParametro = ambiente.linhaComando;
    if (!TextoParametro.isEmpty()) {
        // A name in double quotes loses them; a name without them is taken whole.
        const QString &t = TextoParametro;
        // The length test stops a single quote character from counting as both the opening and the
        // closing one. A quoted name of ten characters keeps the eight in the middle.
        const bool entreAspas = t.size() >= 2 && t.startsWith(QLatin1Char('"')) && t.endsWith(QLatin1Char('"'));
        ArquivoPasta[1] = entreAspas ? t.mid(1, t.size() - 2) : t;
    }
    PastaAlterada[1] = PastaAlterada[2] = false;
    PastaAtiva = 1;
    // Qt creates the button for the tools that do not fit and names it itself, so it is found by
    // that name; a bar without one is passed over.
    for (QToolBar *tb : barras_)
        if (auto *mais = tb->findChild<QToolButton *>(QStringLiteral("qt_toolbar_ext_button")))
            mais->setToolTip(QStringLiteral("Mais Opções"));
    FonteDialogo = RegistroFonte();
}

void MDISistema::MDIForm_Activate()
{
    using namespace Module1;
    // The clipboard is left as it is: it holds the user's copies, also from other programs.
    TopicoAuxilio = 1;
    if (PrimeiraAtivacao) {
        // Cleared before anything else, because the event processing below can deliver another
        // activation. That one must take the short path and not create a second window for
        // workbook 1.
        PrimeiraAtivacao = false;
        afastaBarrasSoltas();
        MdiTopo = ui::pixelsToTwips(y());
        MdiEsquerda = ui::pixelsToTwips(x());
        MdiLargura = ui::pixelsToTwips(width());
        MdiAltura = ui::pixelsToTwips(height());
        QCoreApplication::processEvents();
        form1_ = new FormSpread(1);
        mdi_->addSubWindow(form1_);
        LimpaDesfazer();
        form1_->show();
        mdi_->setActiveSubWindow(form1_);
        // Activating the subwindow can already have run Form_Activate through the signal connected
        // in the constructor; the flag keeps it from running twice.
        if (form1_->primeiraAtivacao())
            form1_->Form_Activate();
        QCoreApplication::processEvents();
        // The events just processed may have asked for the program's end or closed the workbook,
        // hence the null test. Setting encerrado_ first lets closeEvent accept without asking
        // anything.
        if (Encerrando) {
            if (form1_)
                form1_->fechaSemPerguntar();
            encerrado_ = true;
            close();
            return;
        }
        if (TextoParametro.isEmpty())
            MostraAbertura();
        if (form1_)
            form1_->view()->setVisible(true);
    } else {
        FocaFormAtivo();
    }
    TopicoAuxilio = 1;
}

// The opening window comes through the dispatcher as command 83, so its usual refusals apply and
// sobre_ can still be null afterwards. The repaint draws it at once.
void MDISistema::MostraAbertura()
{
    if (!Module1::TextoParametro.isEmpty())
        return;
    SelecionouMdiOpcao(83);
    if (sobre_)
        sobre_->repaint();
    QCoreApplication::processEvents();
}

void MDISistema::MDIForm_Resize()
{
    // The place and size are recorded here only for a maximized window; after any other resize the
    // Mdi values stay as they were, though the workbooks are laid out again.
    if (isMaximized()) {
        Module1::MdiTopo = ui::pixelsToTwips(y());
        Module1::MdiEsquerda = ui::pixelsToTwips(x());
        Module1::MdiLargura = ui::pixelsToTwips(width());
        Module1::MdiAltura = ui::pixelsToTwips(height());
    }
    arranja(ArranjoJanelas);
}

bool MDISistema::event(QEvent *e)
{
    // Qt handles the event first, so the window is already active when the first activation builds
    // the workbook in it.
    const bool r = QMainWindow::event(e);
    if (e->type() == QEvent::WindowActivate) {
        MDIForm_Activate();
    } else if (e->type() == QEvent::Show && PrimeiraAtivacao) {
        // Without a window manager no activation may ever come: the first showing runs the
        // first activation itself, once the window is up, unless an activation came first.
        QTimer::singleShot(0, this, [this] {
            if (PrimeiraAtivacao && isVisible())
                MDIForm_Activate();
        });
    }
    return r;
}

void MDISistema::resizeEvent(QResizeEvent *e)
{
    QMainWindow::resizeEvent(e);
    MDIForm_Resize();
    if (!PrimeiraAtivacao)
        afastaBarrasSoltas();
}

void MDISistema::moveEvent(QMoveEvent *e)
{
    QMainWindow::moveEvent(e);
    if (!PrimeiraAtivacao)
        afastaBarrasSoltas();
}

// Code 0 cascades, 1 stacks the windows one above the other, 2 sets them side by side and 3 moves
// only minimized ones. Hidden windows are skipped. Minimized windows are lined up along the bottom
// whatever the code, and the other layouts leave them 30 pixels of height.
void MDISistema::arranja(int codigo)
{
    QList<QMdiSubWindow *> normais, minimizadas;
    for (QMdiSubWindow *w : mdi_->subWindowList(QMdiArea::CreationOrder)) {
        if (!w->isVisible())
            continue;
        (w->isMinimized() ? minimizadas : normais) << w;
    }
    const QRect area = mdi_->viewport()->rect();
    if (codigo == 0 && !normais.isEmpty()) {
        // Each window one title bar lower and to the right of the one before, the active one
        // last and in front, and stacked in that order: every title bar stays in sight.
        QMdiSubWindow *ativa = mdi_->activeSubWindow();
        if (ativa && normais.removeOne(ativa))
            normais << ativa;
        const int n = int(normais.size());
        for (int i = 0; i < n; ++i) {
            QMdiSubWindow *w = normais[i];
            // A maximized window fills the area by its state, so it is made normal before it gets
            // a rectangle.
            if (w->isMaximized())
                w->showNormal();
            // The step is the height of the title bar, read from where the inner widget begins.
            // With three windows, a step of 24 and an area 800 wide, each is 752 wide and the
            // last, at 48, ends exactly at 800.
            const int passo = w->widget() ? std::max(w->widget()->geometry().top(), 1) : 24;
            const int livre = minimizadas.isEmpty() ? 0 : 30;
            w->setGeometry(i * passo, i * passo, std::max(area.width() - (n - 1) * passo, 100),
                           std::max(area.height() - livre - (n - 1) * passo, 100));
            w->raise();
        }
    } else if ((codigo == 1 || codigo == 2) && !normais.isEmpty()) {
        const int n = int(normais.size());
        const int livre = minimizadas.isEmpty() ? 0 : 30;
        for (int i = 0; i < n; ++i) {
            QMdiSubWindow *w = normais[i];
            if (w->isMaximized())
                w->showNormal();
            if (codigo == 2) { // side by side
                // The last window takes the pixels lost in the division: 1000 across three windows
                // gives 333, 333 and 334.
                const int l = area.width() / n;
                w->setGeometry(i * l, 0, i == n - 1 ? area.width() - i * l : l, area.height() - livre);
            } else { // one above the other
                const int h = (area.height() - livre) / n;
                w->setGeometry(0, i * h, area.width(), i == n - 1 ? area.height() - livre - i * h : h);
            }
        }
    }
    if (codigo == 3 || !minimizadas.isEmpty()) {
        int x = 0;
        for (QMdiSubWindow *w : minimizadas) {
            // The windows are placed from the left, each starting where the one before ends, with
            // their bottoms on the area's edge.
            w->move(x, area.height() - w->height());
            x += w->width();
        }
    }
}

// ---- what the workbook windows and Module1 use ----

FormSpread *MDISistema::abreFormSpread2()
{
    // The second workbook's window is made on first use and reused until form2_ is empty again.
    if (!form2_) {
        form2_ = new FormSpread(2);
        mdi_->addSubWindow(form2_);
    }
    form2_->show();
    mdi_->setActiveSubWindow(form2_);
    if (form2_->primeiraAtivacao())
        form2_->Form_Activate();
    return form2_;
}

// Forgets the window without deleting it, so later passes over form1_ and form2_ skip it and
// abreFormSpread2 can make a new one.
void MDISistema::esquece(FormSpread *janela)
{
    if (form2_ == janela)
        form2_ = nullptr;
    if (form1_ == janela)
        form1_ = nullptr;
}

void MDISistema::ferramentasDesfazer(bool habilitadas)
{
    for (int n : {18, 19})
        if (QAction *a = ferramenta(IdComando(n)))
            a->setEnabled(habilitadas);
}

void MDISistema::mostraBloqueio(bool bloqueado)
{
    QAction *a = ferramenta(IdComando(9));
    if (!a)
        return;
    // The tip names what a click will do, while the picture and the check mark show the present
    // state.
    a->setToolTip(bloqueado ? QStringLiteral("Desbloquear Edição") : QStringLiteral("Bloquear Edição"));
    a->setIcon(IconeFigura(bloqueado ? QStringLiteral("cadeado") : QStringLiteral("cadeado-aberto")));
    // Qt ignores setChecked on an action that is not checkable, so this comes first.
    a->setCheckable(true);
    a->setChecked(bloqueado);
}

void MDISistema::mostraMover(bool colunas, bool ligado)
{
    QAction *a = ferramenta(IdComando(colunas ? 44 : 43));
    if (!a)
        return;
    a->setIcon(IconeFigura(FiguraMover(colunas, ligado)));
    a->setCheckable(true);
    // A click on a checkable action flips its mark before the command runs, so the mark is set
    // again from the real state.
    a->setChecked(ligado);
}

void MDISistema::mostraCelula(const QString &formula, bool bloqueada)
{
    if (formula_)
        formula_->setText(formula);
    using namespace Module1;
    paineis_[1]->setText(PastaAtiva == 2 ? QStringLiteral("Pasta Auxiliar") : QStringLiteral("Pasta Principal"));
    // Without an active grid panels 2 and 3 keep their last texts; the other three are refreshed
    // anyway.
    if (SpreadAtivo) {
        const grid::Spread &g = *SpreadAtivo;
        QString coluna;
        // Column letters count in base 26 without a zero, hence the c - 1. Column 28 gives B from
        // 27 % 26 = 1, then 27 / 26 = 1 gives A, making AB. Column 26 stops at Z.
        for (int c = g.Col(); c > 0; c = (c - 1) / 26)
            coluna.prepend(QChar('A' + (c - 1) % 26));
        paineis_[2]->setText(g.SheetName());
        paineis_[3]->setText(coluna + QString::number(g.Row()));
    }
    paineis_[4]->setText(BloqueioEdicao ? QStringLiteral("Edição Bloqueada") : QStringLiteral("Edição Livre"));
    paineis_[5]->setText(bloqueada ? QStringLiteral("Bloqueada") : QStringLiteral("Liberada"));
}

void MDISistema::mostraPopUp()
{
    if (!popUp_->isVisible())
        popUp_->popup(QCursor::pos());
}

void MDISistema::TeclaPlanilha(int &keyCode, int &shift, int indice)
{
    // The qualifier is needed: the bare name would find this method and call it without end. The
    // key and shift state go by reference, so the caller sees any change to them.
    Module1::TeclaPlanilha(keyCode, shift, indice);
}

void MDISistema::aplicaCores()
{
    // Starting from the window's palette keeps the roles that are not set below.
    QPalette pal = palette();
    const QColor texto = ui::toQColor(Module1::CorTextoBarras);
    const QColor fundo = ui::toQColor(Module1::CorFundoBarras);
    pal.setColor(QPalette::WindowText, texto);
    pal.setColor(QPalette::ButtonText, texto);
    pal.setColor(QPalette::Window, fundo);
    pal.setColor(QPalette::Button, fundo);
    for (QToolBar *tb : barras_) {
        tb->setPalette(pal);
        // Without this a bar need not paint its own background, and the new window colour might
        // not show.
        tb->setAutoFillBackground(true);
    }
    for (auto &[id, m] : menus_)
        m->setPalette(pal);
}

EstadoBarra MDISistema::estadoBarra(int numero) const
{
    EstadoBarra e;
    QToolBar *tb = barra(numero);
    // A bar that does not exist gives the default state.
    if (!tb)
        return e;
    // A docked bar gives Qt's area value, 1 left, 2 right, 4 top or 8 bottom, and 16 stands for
    // floating. areaDaDoca reads the same values back, with 4 and 16 both falling to the top.
    e.doca = tb->isFloating() ? 16 : qint32(toolBarArea(tb));
    const QRect g = tb->isFloating() ? tb->frameGeometry() : tb->geometry();
    e.lugar = {ui::pixelsToTwips(g.left()), ui::pixelsToTwips(g.top()), ui::pixelsToTwips(g.width()),
               ui::pixelsToTwips(g.height())};
    // A bar in a window not yet shown is not visible, though nobody hid it. isHidden tells the two
    // apart, which matters because MDIForm_Load asks before the first showing.
    e.visivel = !tb->isHidden();
    e.novaLinha = toolBarBreak(tb) ? 1 : 0;
    return e;
}

void MDISistema::aplicaBarras(const std::array<EstadoBarra, 3> &estados)
{
    // Docked toolbars go back to their areas in the order of their places; a floating one comes
    // back floating where it was.
    std::array<int, 3> ordem{0, 1, 2};
    // Sorted by top, then by left. Bars at left 0, top 400; left 5000, top 0; and left 0, top 0 go
    // back third, second, first. Equal places keep the bars' own order.
    std::stable_sort(ordem.begin(), ordem.end(), [&](int a, int b) {
        const EstadoBarra &x = estados[size_t(a)], &y = estados[size_t(b)];
        return std::pair(x.lugar[1], x.lugar[0]) < std::pair(y.lugar[1], y.lugar[0]);
    });
    for (int i : ordem) {
        const EstadoBarra &e = estados[size_t(i)];
        QToolBar *tb = barras_[size_t(i)];
        // Removing a bar also hides it, so its visibility has to be set again below.
        removeToolBar(tb);
        if (e.novaLinha)
            addToolBarBreak(areaDaDoca(e.doca));
        // A floating bar is added to the top area as well, so that the main window manages it and
        // can dock it again.
        addToolBar(areaDaDoca(e.doca), tb);
        // Marks a floating bar that should be seen but may have to wait for the main window;
        // afastaBarrasSoltas shows it and clears the mark.
        soltas_[size_t(i)] = e.doca == 16 && e.visivel;
        if (e.doca == 16) {
            // Afloat as the bar's own drag leaves it: a tool window of the main window that its
            // handle drags and docks again. It shows with the main window, over it, where
            // afastaBarrasSoltas lets it be.
            tb->setWindowFlags(Qt::Tool | Qt::FramelessWindowHint);
            tb->move(ui::twipsToPixels(e.lugar[0]), ui::twipsToPixels(e.lugar[1]));
            tb->setVisible(e.visivel && isVisible());
        } else {
            tb->setVisible(e.visivel);
        }
    }
}

// Keeps the floating bars at their natural size, on a screen and off the other bars. It runs on
// the first activation and on later moves and resizes, since the main window's docked bars move
// with it.
void MDISistema::afastaBarrasSoltas()
{
    for (size_t i = 0; i < barras_.size(); ++i) {
        QToolBar *tb = barras_[i];
        if (!tb->isFloating())
            continue;
        // The mark is cleared as it is read, so the bar is shown for it once; if the user hides
        // the bar later, it stays hidden.
        if (std::exchange(soltas_[i], false))
            tb->show();
        if (tb->isHidden())
            continue;
        tb->resize(tb->sizeHint());
        QRect r(tb->pos(), tb->size());
        // On the screen that holds most of it; a place off every screen comes back onto the
        // main window's.
        const QScreen *tela = nullptr;
        qint64 melhor = 0;
        for (const QScreen *t : QGuiApplication::screens()) {
            const QRect comum = t->availableGeometry().intersected(r);
            // A screen that does not touch the bar gives area 0, which does not exceed the
            // starting value, so tela stays null when the bar is off every screen. The area is
            // computed in 64 bits to avoid overflow.
            if (qint64(comum.width()) * comum.height() > melhor) {
                melhor = qint64(comum.width()) * comum.height();
                tela = t;
            }
        }
        const QPoint livre = mdi_->mapToGlobal(QPoint(8, 8));  // the free area's corner
        if (!tela) {
            tela = screen();
            r.moveTopLeft(livre);
        }
        const auto dentro = [&r, area = tela ? tela->availableGeometry() : QRect()] {
            if (area.isEmpty())
                return;
            // QRect's right is the last pixel inside, hence the + 1. On an area from 0 to 1919 a
            // bar 300 wide at 1800 moves to 1620. The outer max wins when the bar is wider than
            // the screen, keeping its left end in sight.
            r.moveLeft(std::max(area.left(), std::min(r.left(), area.right() + 1 - r.width())));
            r.moveTop(std::max(area.top(), std::min(r.top(), area.bottom() + 1 - r.height())));
        };
        dentro();
        // Over no other bar: else in the free area's corner, below any bar already there.
        const auto cobre = [&]() -> QRect {
            for (QToolBar *outra : barras_) {
                if (outra == tb || outra->isHidden())
                    continue;
                // A docked bar's own geometry is relative to the main window, so it is mapped to
                // screen coordinates before the comparison.
                const QRect g = outra->isFloating() ? outra->frameGeometry()
                                                    : QRect(outra->mapToGlobal(QPoint(0, 0)), outra->size());
                if (g.intersects(r))
                    return g;
            }
            return QRect();
        };
        if (!cobre().isNull()) {
            r.moveTopLeft(livre);
            // Each turn drops the bar under the one it covers: a bottom at 100 puts its top at
            // 105. The loop ends when nothing is covered, or when the same rectangle comes up
            // twice running.
            for (QRect g = cobre(), antes; !g.isNull() && g != antes; antes = g, g = cobre())
                r.moveTop(g.bottom() + 5);
            // Staying on the screen comes before staying clear of other bars, so the limits are
            // applied last.
            dentro();
        }
        tb->setGeometry(r);
        tb->raise();
    }
}

// ---- the wait window ----

void MDISistema::MsgWaitMDI(qint16 codigo)
{
    using namespace Module1;
    // An earlier wait window is removed whatever the new code, so at most one is open. Code 0
    // stops after that and clears MsgExtra.
    if (AguardeVisivel) {
        delete aguarde_.data();
        AguardeVisivel = false;
        QCoreApplication::processEvents();
    }
    if (codigo == 0) {
        MsgExtra.clear();
    } else {
        // A cancel left from an earlier process must not stop the new one.
        AguardeCancelado = false;
        AguardeTitulo = QStringLiteral("Processando...");
        AguardeLinha2 = QStringLiteral("( Aguarde o final do processo )");
        AguardeCancelavel = false;
        switch (codigo) {
        case 1: AguardeLinha1 = QStringLiteral("=> Lendo arquivo Tipo Planilha do disco!!!"); break;
        case 2: AguardeLinha1 = QStringLiteral("=> Salvando arquivo Tipo Planilha no disco!!!"); break;
        case 4: AguardeLinha1 = QStringLiteral("=> Salvando Arquivo XLS ou XLSX no disco!"); break;
        case 5: AguardeLinha1 = QStringLiteral("=> Criando e Definindo Nova Planilha!"); break;
        case 6:
            AguardeLinha1 = QStringLiteral("=> Aplicando Definições na Planilha!");
            AguardeCancelavel = true;
            // The first 29 characters end at "processo", which drops the closing space and
            // bracket: the line becomes "( Aguarde o final do processo, ou clique Cancelar )".
            AguardeLinha2 = AguardeLinha2.left(29) + QStringLiteral(", ou clique Cancelar )");
            break;
        // The caller must fill MsgExtra before asking for code 8; the text stays until a call with
        // code 0.
        case 8: AguardeLinha1 = QStringLiteral("=> ") + MsgExtra; break;
        case 9:
            AguardeTitulo = QStringLiteral("Imprimindo...");
            AguardeLinha1 = QStringLiteral("=> Emitindo Páginas do Relatório");
            AguardeLinha2 = QStringLiteral("( Aguarde o final da emissão, ou Cancele )");
            break;
        default: break;
        }
        aguarde_ = new MsgWaita(this);
        aguarde_->setAttribute(Qt::WA_DeleteOnClose);
        aguarde_->show();
    }
    // The window is shown without waiting for an answer, so its events are processed here for it
    // to be painted before the caller's work occupies the thread.
    QCoreApplication::processEvents();
}

// ---- the dispatcher ----

void MDISistema::SSTB_ToolClick(const QString &id)
{
    if (id == IdPopUp)
        return;
    if (Module1::FormAtivo)
        Module1::FormAtivo->view()->setFocus();
    const int n = NumeroDoId(id);
    // An id without a positive number only moves the focus.
    if (n > 0) {
        SelecionouMdiOpcao(n);
        // Command 99 closes the program, so there may be no active cell left to show.
        if (n != 99)
            Module1::ExibeCelulaAtiva(0, 0);
    }
}

void MDISistema::MenuDoUsuario()
{
    // The menu window leaves its choice in OpcaoUsuario, where a value below 1 means that no
    // command is to run. When the service is not set, the value already there decides.
    if (const auto &janela = ServicosVizinhos().JanelaMenuUsuario)
        janela();
    QCoreApplication::processEvents();
    if (Module1::OpcaoUsuario < 1)
        return;
    SelecionouMdiOpcao(Module1::OpcaoUsuario);
    Module1::ExibeCelulaAtiva(0, 0);
    QCoreApplication::processEvents();
}

void MDISistema::SelecionouMdiOpcao(int opcao)
{
    using namespace Module1;
    if (RecusaDuranteMudanca())
        return;
    grid::Spread *g = SpreadAtivo;
    // A command's messages and windows turn the event loop, in which its workbook can close.
    const QPointer<QWidget> vista = FormAtivo ? static_cast<QWidget *>(FormAtivo->view()) : nullptr;
    if (g) {
        // The grid's working sheet, column and row may have been left elsewhere by earlier code.
        // They are set to the active cell first, because the Lock read below, the page break guard
        // and the commands work on them.
        grid::skipIfRefused([&] { g->SetSheet(g->ActiveSheet()); });
        const int col = g->ActiveCol(), lin = g->ActiveRow();
        // Remembers the view on which the command started.
        HwndSpreadAtivo = vista;
        grid::skipIfRefused([&] { g->SetCol(col); });
        grid::skipIfRefused([&] { g->SetRow(lin); });
        CelulaBloqueada = g->Lock();
        ContaBlocos();
        PegaBloco(0);
    }

    bool foco = true;
    // The clamp only protects the table access; a number outside 1..99 runs nothing because of the
    // next test.
    const Comando &c = Comandos()[size_t(std::clamp(opcao, 0, 99))];
    if (opcao >= 1 && opcao <= 99) {
        bool liberado = true;
        switch (c.guarda) {
        case Guarda::Livre: liberado = EdicaoLiberada(false); break;
        case Guarda::Celula: liberado = EdicaoLiberada(true); break;
        case Guarda::QuebraPagina: {
            // The edit lock is asked about only when something would change: 86 on a row without a
            // break, or 87 on a row with one. The other two pairings go straight to executa.
            const bool temQuebra = g && g->RowPageBreak(g->Row());
            if ((opcao == 86 && !temQuebra) || (opcao == 87 && temQuebra))
                liberado = EdicaoLiberada(true);
            break;
        }
        default: break;
        }
        if (liberado) {
            const bool resultado = executa(opcao);
            // A command with another kind of exit leaves the focus where it put it. A refused
            // command never gets here, so foco stays true and the grid gets the focus back.
            foco = c.saida == Saida::Foco || (c.saida == Saida::Condicional && resultado);
        }
    }
    // The common exit: the focus back to the grid the command started on.
    if (foco && vista && FormAtivo && vista->isVisible())
        vista->setFocus(Qt::OtherFocusReason);
}

// The result matters only for commands whose exit is Condicional: true gives the focus back to the
// grid, false means that the command has placed it elsewhere.
bool MDISistema::executa(int opcao)
{
    using namespace Module1;
    switch (opcao) {
    case 1:
        return NovaPasta();
    case 2:
        // Once workbook 1's window is gone, the command does nothing.
        if (form1_) {
            RestauraJanela(form1_);
            mdi_->setActiveSubWindow(form1_);
            form1_->view()->setFocus();
        }
        return false;
    case 3: {
        if (!PastaAberta2) {
            // Answer 7 gives up before the second window is made or its file name cleared.
            if (ExibeMensagem(12) == 7)
                return true;
            ArquivoPasta[2].clear();
        }
        FormSpread *f = abreFormSpread2();
        RestauraJanela(f);
        f->view()->setFocus();
        return false;
    }
    case 4: InserePlanilha(); return true;
    case 5: RemovePlanilha(); return true;
    case 6: TituloPlanilha(); return true;
    case 9:
        AlternaBloqueio();
        return true;
    case 11:
        AbrePasta();
        return true;
    case 12:
        SalvaPasta();
        return true;
    case 13:
        SalvaPastaComo();
        return true;
    case 17:
        ImportaTexto();
        return true;
    case 18:
        ComandoDesfazer();
        return true;
    case 19:
        ComandoRefazer();
        return true;
    case 14: case 15: case 16: FiguraNaCelula(opcao); return true;
    case 21: ExpandeCelulas(); return true;
    case 23: case 24: case 25: case 26: case 27: case 28: AlinhaCelulas(opcao); return true;
    case 29: FonteCelulas(); return true;
    case 30: CorCelulas(); return true;
    case 43: case 44: AlternaMoverLinhas(opcao == 44); return true;
    case 46: case 47: BloqueiaCelulas(opcao == 46); return true;
    case 48: case 49: CongelaAtiva(opcao == 49); return true;
    case 50: CaixasDeVerificacao(); return true;
    case 56: case 57: OrdenaPelaAtiva(opcao == 56); return true;
    case 61: InsereDeletaLinhasColunas(1, 1); return true;
    case 62: InsereDeletaLinhasColunas(1, 2); return true;
    case 65: InsereDeletaLinhasColunas(2, 1); return true;
    case 66: InsereDeletaLinhasColunas(2, 2); return true;
    case 63: case 64: ExibeOcultaLinhas(false, opcao == 63); return true;
    case 67: case 68: ExibeOcultaLinhas(true, opcao == 67); return true;
    case 69: case 70: AlternaCabecalhos(opcao == 70); return true;
    case 73: MarcaECopia(); return true;
    case 76: CopiaCelulas(); return true;
    case 77: ColaCelulas(); return true;
    case 78: ColaEspecial(); return true;
    case 79: RecalculaPlanilha(); return true;
    case 86: case 87: QuebraPagina(opcao == 86); return true;
    case 88: case 89: TituloDoCabecalho(opcao == 89); return true;
    case 34:
        // Nothing is repainted here: the dialogs ask for this colour through the callback
        // registered in MDIForm_Load.
        CorJanelas = EscolheCor(CorJanelas);
        return true;
    case 35:
        CorAreaLivre = EscolheCor(CorAreaLivre);
        if (DialogoOK)
            mdi_->setBackground(ui::toQColor(CorAreaLivre));
        return true;
    case 36:
        CorTextoBarras = EscolheCor(CorTextoBarras);
        if (DialogoOK)
            aplicaCores();
        return true;
    case 37:
        CorFundoBarras = EscolheCor(CorFundoBarras);
        if (DialogoOK)
            aplicaCores();
        return true;
    case 38:
        SalvaConfiguracao();
        return true;
    case 81:
        AbreAuxilio();
        return true;
    case 83:
        // An open window is brought forward instead of duplicated. Both tests are needed because
        // the pointer empties when the window deletes itself on closing.
        if (SobreAberto && sobre_) {
            sobre_->raise();
            sobre_->activateWindow();
            sobre_->guardaTeclas()->setFocus();
        } else {
            shared::SobreHost h;
            h.SobreAberto = &SobreAberto;
            h.FalhaConexao = [] { ExibeMensagem(3); };
            sobre_ = new shared::SobreEditor(h, this);
            sobre_->setAttribute(Qt::WA_DeleteOnClose);
            sobre_->show();
        }
        return false;
    case 85:
        mostraPopUp();
        return false;
    case 91:
    case 92:
    case 93:
        // Command 91 gives code 2, 92 gives 1 and 93 gives 0. The code is kept so that resizing
        // repeats it, whereas 94 lines up minimized windows once and leaves the kept code alone.
        ArranjoJanelas = opcao == 91 ? 2 : opcao == 92 ? 1 : 0;
        arranja(ArranjoJanelas);
        return true;
    case 94:
        arranja(3);
        return true;
    case 95:
        AjustaJanelaAtiva();
        return true;
    case 99:
        // This only asks for the closing; closeEvent can still refuse it.
        close();
        return true;
    default:
        // A number without a case of its own goes to the job registered for it, whose result is
        // passed on; with none registered the command has no effect.
        if (const Trabalho *t = TrabalhoRegistrado(opcao))
            return (*t)();
        return true;
    }
}

// ---- the end ----

bool MDISistema::MDIForm_QueryUnload()
{
    using namespace Module1;
    if (ExibeMensagem(29) != 6)
        return false;
    // Set before the unloading so that code run by the closing windows can see that the program is
    // ending; a refusal sets it back.
    Encerrando = true;
    if (!DescarregaForms()) {
        // A save that did not complete, or a question left unanswered, keeps the program.
        Encerrando = false;
        return false;
    }
    return true;
}

bool MDISistema::DescarregaForms()
{
    // The workbooks' questions come first, so that an exit given up leaves every window open.
    if (form2_ && !form2_->Form_QueryUnload())
        return false;
    if (form1_ && !form1_->Form_QueryUnload())
        return false;
    // The order comes from OrdemDescarga, and a window with no registered unloading is passed
    // over.
    for (const Janela janela : OrdemDescarga) {
        if (janela == Janela::About) {
            if (sobre_)
                sobre_->close();
        } else if (const auto descarrega = DescargaRegistrada(janela)) {
            descarrega();
        }
    }
    QCoreApplication::processEvents();
    arranja(2);
    // Its question was answered above, so it closes without asking again. The pointer is tested
    // anew because the events just processed may have closed the window.
    if (form2_)
        form2_->fechaSemPerguntar();
    if (form1_)
        form1_->fechaSemPerguntar();
    return true;
}

void MDISistema::closeEvent(QCloseEvent *event)
{
    // With encerrado_ set, neither the refusal during a change nor the questions are repeated, so
    // a second close passes straight through.
    if (!encerrado_ && (Module1::RecusaDuranteMudanca() || !MDIForm_QueryUnload())) {
        event->ignore();
        return;
    }
    encerrado_ = true;
    // A wait window still open is removed before the main window goes.
    if (Module1::AguardeVisivel)
        MsgWaitMDI(0);
    event->accept();
    QMainWindow::closeEvent(event);
}

} // namespace workspace
