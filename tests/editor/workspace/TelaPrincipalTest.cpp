// The main window's shell as the user sees it: the toolbars at the default size and afloat,
// the status bar's panels, the menu titles, the cascade of the workbooks and the first showing
// without a window manager.
#include "Editor.h"

#include "grid/GridView.h"
#include "grid/Spread.h"
#include "shared/SobreEditor.h"
#include "ui/Colors.h"
#include "workspace/Configuracao.h"
#include "workspace/FormSpread.h"

#include <QAction>
#include <QCursor>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QScreen>
#include <QStatusBar>
#include <QStyle>
#include <QStyleOptionToolBar>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <gtest/gtest.h>

using namespace workspace;

namespace {

// A bar's place on the screen, docked or afloat.
QRect naTela(const QToolBar *tb)
{
    // A docked bar's own geometry is relative to its parent, so its origin is mapped to the
    // screen. An afloat bar is a window, and frameGeometry() is already in screen coordinates and
    // counts its frame. Both forms can then be compared with each other.
    return tb->isFloating() ? tb->frameGeometry() : QRect(tb->mapToGlobal(QPoint(0, 0)), tb->size());
}

// Judged by the top left corner: a bar may run past a screen's far edge and still pass, but one at
// (-20000, -20000) fails on the usual screens. The intersects test turns down a null rectangle,
// whose corner (0, 0) could well lie on a screen.
bool numaTela(const QRect &r)
{
    for (const QScreen *t : QGuiApplication::screens())
        if (t->availableGeometry().contains(r.topLeft()) && t->availableGeometry().intersects(r))
            return true;
    return false;
}

// The main window as it first shows when no window manager hands it the activation.
class SemAtivacao : public QObject {
public:
    int recusadas = 0;
    // Returning true ends the event here, so the window's own handler never hears of the
    // activation. Other event types go through untouched.
    bool eventFilter(QObject *, QEvent *e) override
    {
        if (e->type() != QEvent::WindowActivate)
            return false;
        ++recusadas;
        return true;
    }
};

// Handling one event may post others, such as a layout request after a resize, so one pass may not
// settle the window. The five passes don't sleep: a timer that is not yet due won't fire because
// of them.
void esperaEventos()
{
    for (int i = 0; i < 5; ++i)
        QApplication::processEvents();
}

} // namespace

TEST(TelaPrincipal, FirstShowingNeedsNoActivation)
{
    EditorAberto e;
    SemAtivacao filtro;
    MDISistema &m = e.abre(QString(), false);
    // The filter must be in place before show(), since an activation delivered earlier would
    // already have run its handler and the test would prove nothing.
    m.installEventFilter(&filtro);
    m.show();
    esperaEventos();
    ASSERT_NE(m.formSpread(1), nullptr) << "the workbook came without an activation";
    EXPECT_TRUE(m.formSpread(1)->isVisible());
    EXPECT_TRUE(m.formSpread(1)->view()->isVisible());
    ASSERT_NE(m.janelaSobre(), nullptr);
    EXPECT_TRUE(m.janelaSobre()->isVisible());
    // An activation that comes later is a later one: the first showing is not run twice.
    m.removeEventFilter(&filtro);
    // The pointer is kept to compare after the late activation: a second run of the first showing
    // that replaced workbook 1 would change it, and one that raised a message would leave it in
    // e.mensagens.
    FormSpread *f1 = m.formSpread(1);
    m.MDIForm_Activate();
    EXPECT_EQ(m.formSpread(1), f1);
    EXPECT_TRUE(e.mensagens.isEmpty());
    testsupport::saveScreenshot(m, "editor_sem_ativacao");
}

TEST(TelaPrincipal, EveryToolOfTheFirstBarShowsAtTheDefaultSize)
{
    EditorAberto e;
    MDISistema &m = e.abre("sem splash");
    esperaEventos();
    // Which tools fit depends on the width, so the checks below mean something only at exactly
    // this size.
    ASSERT_EQ(m.size(), QSize(1024, 720));
    QToolBar *tb = m.barra(1);
    // Qt gives its overflow button this object name and QToolBar has no public call for it, hence
    // the search among the children.
    const auto *mais = tb->findChild<QToolButton *>(QStringLiteral("qt_toolbar_ext_button"));
    ASSERT_NE(mais, nullptr);
    EXPECT_FALSE(mais->isVisible()) << "nothing behind the overflow button";
    int ferramentas = 0;
    for (QAction *a : tb->actions()) {
        if (a->isSeparator())
            continue;
        QWidget *w = tb->widgetForAction(a);
        ASSERT_NE(w, nullptr);
        EXPECT_TRUE(w->isVisible()) << w->objectName().toStdString() << a->objectName().toStdString();
        // The tool's widget is a child of the bar, so its geometry is in the bar's coordinates and
        // compares directly with rect(). A tool cut off at the edge fails here even though it
        // counts as visible.
        EXPECT_TRUE(tb->rect().contains(w->geometry())) << w->objectName().toStdString() << a->objectName().toStdString();
        ++ferramentas;
    }
    // The total of 23 leaves separators out, and keeps the loop from passing on a bar that has
    // lost some of its tools.
    EXPECT_EQ(ferramentas, 9 + 13 + 1) << "nine menus, thirteen tools and the formula box";
    EXPECT_TRUE(m.caixaFormula()->isVisible());
    EXPECT_GE(m.caixaFormula()->width(), 100);
    for (const char *id : {"ID_042", "ID_083", "ID_081"})
        EXPECT_TRUE(tb->widgetForAction(m.ferramenta(QString::fromLatin1(id)))->isVisible()) << id;
    testsupport::saveScreenshot(m, "editor_tamanho_inicial");
}

TEST(TelaPrincipal, AToolbarAfloatIsAMovableBarOnTheScreenOverNoOther)
{
    struct Caso {
        const char *nome;
        bool sobreBarra3;  // the place is the one bar 3 holds docked
        QPoint lugar;      // else this place, in pixels
    };
    const Caso casos[] = {
        {"over toolbar 3", true, {}},
        {"off every screen", false, {-20000, -20000}},
        {"past the screen's far corner", false, {30000, 30000}},
        {"in the free area", false, {100, 400}},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        // Where bar 3 lies is known only from a running window, so a first editor is opened to
        // measure it. The inner block closes that editor before the one under test is created;
        // only the rectangle outlives it.
        QRect barra3;
        {
            EditorAberto antes;
            MDISistema &m = antes.abre("sem splash");
            esperaEventos();
            barra3 = naTela(m.barra(3));
        }
        EditorAberto e;
        ConfiguracaoUso cfg;
        // Bar n sits at index n - 1, and its place is left, top, width and height in twips. The
        // tops are 0, 40 and 80 pixels, with a new row from bar 2 on. Bar 2's dock and place are
        // overwritten below.
        for (int n = 1; n <= 3; ++n) {
            cfg.barras[size_t(n - 1)].doca = 4;
            cfg.barras[size_t(n - 1)].lugar = {0, ui::pixelsToTwips((n - 1) * 40), ui::pixelsToTwips(1000), ui::pixelsToTwips(35)};
            cfg.barras[size_t(n - 1)].novaLinha = n > 1;
        }
        const QRect pedido = c.sobreBarra3 ? barra3 : QRect(c.lugar, QSize(600, 35));
        cfg.barras[1].doca = 16;
        cfg.barras[1].lugar = {ui::pixelsToTwips(pedido.left()), ui::pixelsToTwips(pedido.top()),
                               ui::pixelsToTwips(pedido.width()), ui::pixelsToTwips(pedido.height())};
        cfg.Opcionais[9] = true;
        // Saved after e exists, because e owns the data folder, and before abre(), so that the
        // opening finds these places.
        ASSERT_TRUE(GravaConfiguracao(e.dados.file("ConfigUso-QS.Txt"), cfg, nullptr));
        MDISistema &m = e.abre("sem splash");
        esperaEventos();
        QToolBar *solta = m.barra(2);
        ASSERT_TRUE(solta->isFloating());
        ASSERT_TRUE(solta->isVisible());
        EXPECT_FALSE(solta->windowFlags().testFlag(Qt::X11BypassWindowManagerHint))
            << "a window the window manager keeps, not one laid over everything";
        EXPECT_TRUE(solta->isMovable());
        // initFrom() takes only the general widget state. The style gives a handle rectangle just
        // for a bar marked movable, so that feature and the orientation are set by hand.
        QStyleOptionToolBar opcao;
        opcao.initFrom(solta);
        opcao.features = QStyleOptionToolBar::Movable;
        opcao.state |= QStyle::State_Horizontal;
        EXPECT_FALSE(solta->style()->subElementRect(QStyle::SE_ToolBarHandle, &opcao, solta).isEmpty())
            << "it has a handle to drag it by";
        const QRect r = naTela(solta);
        EXPECT_TRUE(numaTela(r)) << r.x() << "," << r.y();
        for (int outra : {1, 3})
            EXPECT_FALSE(r.intersects(naTela(m.barra(outra)))) << "covers toolbar " << outra;
        // Only this place, (100, 400), has to be kept to the pixel. The other cases ask for a spot
        // the bar can't stay in, so for them it is enough to be on a screen and clear of the other
        // bars.
        if (!c.sobreBarra3 && QString::fromLatin1(c.nome) == QLatin1String("in the free area"))
            EXPECT_EQ(r.topLeft(), c.lugar) << "a free place is kept";
        // The window moved: the bar still covers none of its bars.
        m.move(m.pos() + QPoint(0, 40));
        // The docked bars travel 40 pixels down with the window while the afloat one is a window
        // of its own, so a place that was clear before the move may now be covered.
        esperaEventos();
        for (int outra : {1, 3})
            EXPECT_FALSE(naTela(solta).intersects(naTela(m.barra(outra)))) << "after the move, covers " << outra;
        // Saved afloat, where it is now.
        EXPECT_EQ(m.estadoBarra(2).doca, 16);
        EXPECT_EQ(m.estadoBarra(2).lugar[0], ui::pixelsToTwips(naTela(solta).left()));
        if (c.sobreBarra3)
            testsupport::saveScreenshot(m, "editor_barra_solta");
    }
}

TEST(TelaPrincipal, AToolbarAfloatDocksAgainWhenDraggedOntoTheWindow)
{
    EditorAberto e;
    ConfiguracaoUso cfg;
    cfg.barras[0].doca = 4;
    cfg.barras[1].doca = 16;
    cfg.barras[1].lugar = {ui::pixelsToTwips(200), ui::pixelsToTwips(400), ui::pixelsToTwips(600), ui::pixelsToTwips(35)};
    cfg.barras[2].doca = 4;
    cfg.barras[2].novaLinha = 1;
    cfg.barras[2].lugar = {0, ui::pixelsToTwips(40), ui::pixelsToTwips(1000), ui::pixelsToTwips(35)};
    cfg.Opcionais[9] = true;
    ASSERT_TRUE(GravaConfiguracao(e.dados.file("ConfigUso-QS.Txt"), cfg, nullptr));
    MDISistema &m = e.abre("sem splash");
    esperaEventos();
    m.setAnimated(false);  // the bar docks at once, not at the end of a slide
    QToolBar *solta = m.barra(2);
    ASSERT_TRUE(solta->isFloating());
    QStyleOptionToolBar opcao;
    opcao.initFrom(solta);
    opcao.features = QStyleOptionToolBar::Movable;
    opcao.state |= QStyle::State_Horizontal;
    // The handle's centre is in the bar's own coordinates, so it stays valid as the bar moves and
    // is mapped to the screen anew at each use.
    const QPoint alca = solta->style()->subElementRect(QStyle::SE_ToolBarHandle, &opcao, solta).center();
    // Drag by the handle up onto the bottom dock area of the window and let go.
    QTest::mousePress(solta, Qt::LeftButton, Qt::NoModifier, alca);
    const QPoint destino = m.mapToGlobal(QPoint(m.width() / 2, m.height() - m.statusBar()->height() - 4));
    for (int passo = 1; passo <= 10; ++passo) {
        // Each step covers passo tenths of what is still left, measured from where the bar is now.
        // With 1000 pixels to go and the bar following the pointer, step 1 moves 100, step 2 moves
        // 180 of the remaining 900, and step 10 lands on destino exactly.
        const QPoint global = solta->mapToGlobal(alca) + (destino - solta->mapToGlobal(alca)) * passo / 10;
        // A move is caused by no button, but the left one must be listed as held or the bar would
        // not take it as a drag.
        QMouseEvent mover(QEvent::MouseMove, solta->mapFromGlobal(global), global, Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(solta, &mover);
        // Lets the bar take its new place before the next step measures it.
        QApplication::processEvents();
    }
    QTest::mouseRelease(solta, Qt::LeftButton, Qt::NoModifier, solta->mapFromGlobal(destino));
    esperaEventos();
    EXPECT_FALSE(solta->isFloating()) << "docked again";
    EXPECT_NE(m.estadoBarra(2).doca, 16);
}

TEST(TelaPrincipal, StatusPanelsKeepTheirPlacesWhenATextChanges)
{
    EditorAberto e;
    MDISistema &m = e.abre("sem splash");
    esperaEventos();
    // Reads the geometry afresh at each call, so the same lambda serves before and after.
    // Comparing the lists checks position and size of the five panels at once.
    const auto lugares = [&m] {
        QList<QRect> r;
        for (int n = 1; n <= 5; ++n)
            r << m.painelStatus(n)->geometry();
        return r;
    };
    // The panels are refreshed once before the first reading, so both readings follow the same
    // kind of update and differ only in the texts.
    Module1::ExibeCelulaAtiva(0, 0);
    esperaEventos();
    const QList<QRect> antes = lugares();
    m.SelecionouMdiOpcao(9);  // the lock: panel 4 reads "Edição Bloqueada"
    m.formSpread(1)->Grade1().SetActiveCell(30, 9999);
    Module1::ExibeCelulaAtiva(0, 0);
    esperaEventos();
    EXPECT_EQ(m.painelStatus(4)->text(), "Edição Bloqueada");
    EXPECT_EQ(lugares(), antes);
    for (int n = 1; n <= 5; ++n) {
        QLabel *p = m.painelStatus(n);
        // A label cuts a text that is too wide without changing its geometry, so equal places
        // alone would not show it. The contents rectangle leaves out the label's frame.
        EXPECT_LE(p->fontMetrics().horizontalAdvance(p->text()), p->contentsRect().width()) << "panel " << n << " shows whole";
    }
    testsupport::saveScreenshot(*m.statusBar(), "editor_status");
}

TEST(TelaPrincipal, AMenuTitleLooksReleasedOnceItsMenuCloses)
{
    EditorAberto e;
    MDISistema &m = e.abre("sem splash");
    esperaEventos();
    auto *titulo = m.barra(1)->findChild<QToolButton *>(QStringLiteral("ID_Planilha"));
    ASSERT_NE(titulo, nullptr);
    EXPECT_TRUE(titulo->autoRaise()) << "flat like the bar's tools";
    QMenu *menu = m.menu(QStringLiteral("ID_Planilha"));
    bool abriu = false;
    // The pointer comes over the title, opens the menu, and the menu closes with the pointer
    // elsewhere (a click outside it): under X the title hears no leave, the menu held the mouse.
    QTest::mouseMove(titulo);
    esperaEventos();
    ASSERT_TRUE(titulo->testAttribute(Qt::WA_UnderMouse));
    // Armed before the click because an open menu runs its own event loop: mouseClick() returns
    // only after the menu closes, and this timer is what closes it. The locals captured by
    // reference are still alive then. abriu shows that the timer ran with the menu really open.
    QTimer::singleShot(50, menu, [&] {
        abriu = menu->isVisible();
        // The pointer leaves before the menu hides, so at closing time the real position and the
        // hover mark set below disagree.
        QCursor::setPos(m.mapToGlobal(QPoint(600, 400)));
        QApplication::processEvents();
        // As the X server leaves it: the title still marked as under the pointer.
        titulo->setAttribute(Qt::WA_UnderMouse, true);
        menu->hide();
    });
    QTest::mouseClick(titulo, Qt::LeftButton);
    esperaEventos();
    EXPECT_TRUE(abriu);
    EXPECT_FALSE(titulo->isDown());
    EXPECT_FALSE(titulo->testAttribute(Qt::WA_UnderMouse)) << "the pointer is no longer over it";
    testsupport::saveScreenshot(*m.barra(1), "editor_barra1_menu_fechado");
}

TEST(TelaPrincipal, CascadeLeavesEveryTitleBarInSight)
{
    for (int ativa : {1, 2}) {
        SCOPED_TRACE(ativa);
        EditorAberto e;
        e.respostas = {6};
        MDISistema &m = e.abre("sem splash");
        m.SelecionouMdiOpcao(3);
        m.SelecionouMdiOpcao(ativa == 1 ? 2 : 3);  // brings that workbook forward
        m.SelecionouMdiOpcao(93);
        esperaEventos();
        // Stacking order runs from back to front: last() is the topmost window, and the windows
        // after index i are those that can cover window i.
        const QList<QMdiSubWindow *> pilha = m.areaLivre()->subWindowList(QMdiArea::StackingOrder);
        ASSERT_EQ(pilha.size(), 2);
        EXPECT_EQ(pilha.last(), m.formSpread(ativa)) << "the active workbook in front";
        EXPECT_EQ(m.areaLivre()->activeSubWindow(), m.formSpread(ativa));
        for (int i = 0; i < pilha.size(); ++i) {
            QMdiSubWindow *w = pilha[i];
            // The title bar is the strip above the inner widget: if that widget starts 30 pixels
            // down, the strip is 30 high and as wide as the window. It shares the coordinates of
            // the other windows' geometry, so the rectangles can be intersected directly.
            const QRect titulo(w->geometry().topLeft(), QSize(w->width(), w->widget()->geometry().top()));
            for (int j = i + 1; j < pilha.size(); ++j)
                EXPECT_FALSE(titulo.intersects(pilha[j]->geometry())) << w->windowTitle().toStdString();
        }
        if (ativa == 1)
            testsupport::saveScreenshot(m, "editor_cascata");
    }
}
