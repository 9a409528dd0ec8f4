// The user toolbar on the running editor: the pop-up's choice (a command, an empty slot,
// command 10, Esc, a disabled tool), the strip beside the toolbars on a press and on hover,
// the configuration window through command 96 with a drop made on it, and screenshots.
#include "editor/workspace/Editor.h"
#include "shared/ModalAnswer.h"

#include "accessories/Auxilio.h"
#include "accessories/BarraUsuario.h"
#include "accessories/EdicaoBarra.h"
#include "accessories/FaixaBarra.h"
#include "accessories/MenuUsoCnf.h"
#include "accessories/MenuUsoUso.h"
#include "ui/PictureButton.h"
#include "support/TestSupport.h"

#include <QAction>
#include <QMouseEvent>
#include <QTest>
#include <QToolBar>
#include <gtest/gtest.h>

using namespace accessories;

namespace {

// Fills slots through the configuration logic, as the user would with the window.
void enche(std::initializer_list<std::pair<int, int>> quais)
{
    EdicaoBarra e;
    // Slot buttons are numbered 100 plus the slot, so {83, 1} drops command 83 on button 101. A
    // failed ASSERT_TRUE leaves only this helper; the calling test goes on with the remaining
    // slots unfilled.
    for (auto [comando, slot] : quais)
        ASSERT_TRUE(e.Solta(comando, 100 + slot));
}

} // namespace

TEST(MenuUso, TheStartLoadsTheToolbarWithoutAMessageAndPutsTheStripBesideTheBars)
{
    EditorAberto ed;
    ed.abre();
    EXPECT_FALSE(ed.mensagens.contains(51));
    EXPECT_NE(ed.janela->findChild<FaixaBarra *>(), nullptr);
}

TEST(MenuUso, ThePopUpHandsTheChosenCommandBackAndChoosesNothingOnEmptySlotsOrCommand10)
{
    EditorAberto ed;
    ed.abre();
    enche({{83, 1}, {10, 2}});
    // Slot 1 holds command 83 and hands it back. Slot 2 holds command 10 and slot 3 was never
    // filled; both must give 0, the value for no choice.
    const struct {
        int slot;
        qint16 opcao;
    } casos[] = {{1, 83}, {2, 0}, {3, 0}};
    for (const auto &c : casos) {
        // Each case needs its own pop-up, since the click ends it. The open flag is already set by
        // the constructor, without show(), and is down again once the click returns.
        MenuUsoUso p;
        EXPECT_TRUE(Module1::MenuUsoAberto);
        EXPECT_EQ(p.slot(1)->caption(), QStringLiteral("Sobre o Aplicativo"));
        QTest::mouseClick(p.slot(c.slot), Qt::LeftButton);
        EXPECT_EQ(Module1::OpcaoUsuario, c.opcao) << c.slot;
        EXPECT_FALSE(Module1::MenuUsoAberto);
    }
    {
        MenuUsoUso p;
        p.show();
        QApplication::processEvents();
        // The key handler is called directly, so the result does not depend on which widget has
        // the focus.
        p.Picture1_KeyDown(Qt::Key_Escape);
        EXPECT_FALSE(Module1::MenuUsoAberto);
        EXPECT_EQ(Module1::OpcaoUsuario, 0);
    }
}

TEST(MenuUso, ASlotWhoseToolIsDisabledIsDisabledInThePopUp)
{
    EditorAberto ed;
    ed.abre();
    enche({{18, 1}, {11, 2}});
    // The tool is disabled before the pop-up is built. Slot 1 holds command 18, whose tool is
    // ID_018; slot 2, with command 11, shows that the other slots stay enabled.
    ed.janela->ferramenta(QStringLiteral("ID_018"))->setEnabled(false);
    MenuUsoUso p;
    EXPECT_FALSE(p.slot(1)->isEnabled());
    EXPECT_TRUE(p.slot(2)->isEnabled());
    // No slot was clicked, so the pop-up is ended by hand.
    p.done(0);
}

TEST(MenuUso, TheStripOpensThePopUpOnAPressAndOnHoverOnlyWithOption1)
{
    EditorAberto ed;
    ed.abre();
    enche({{83, 1}});
    FaixaBarra *faixa = ed.janela->findChild<FaixaBarra *>();
    ASSERT_NE(faixa, nullptr);
    {
        bool visto = false;
        // The answer is armed before the press because the pop-up runs modally inside it. Slot 2
        // was not filled here, so the click closes the pop-up without a command to run.
        auto t = answerModal<MenuUsoUso>(visto, [](MenuUsoUso &) { return true; },
                                         [](MenuUsoUso &p) { QTest::mouseClick(p.slot(2), Qt::LeftButton); });
        QTest::mousePress(faixa, Qt::LeftButton);
        EXPECT_TRUE(visto);
    }
    {
        Module1::Opcionais[1] = false;
        bool visto = false;
        // Nothing should open here, so the answer has nothing to close; visto would only turn true
        // if the pop-up appeared.
        auto t = answerModal<MenuUsoUso>(visto, [](MenuUsoUso &) { return true; }, [](MenuUsoUso &) {});
        faixa->AreaBarraPassagem();
        EXPECT_FALSE(visto);
    }
    {
        Module1::Opcionais[1] = true;
        bool visto = false;
        auto t = answerModal<MenuUsoUso>(visto, [](MenuUsoUso &) { return true; },
                                         [](MenuUsoUso &p) { QTest::mouseClick(p.slot(3), Qt::LeftButton); });
        // A move with no button held is a hover. It is sent straight to the strip, so neither the
        // real pointer's position nor mouse tracking matters, and visto is settled when sendEvent
        // returns.
        QMouseEvent passagem(QEvent::MouseMove, QPointF(3, 5), faixa->mapToGlobal(QPointF(3, 5)), Qt::NoButton,
                             Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(faixa, &passagem);
        EXPECT_TRUE(visto);
        // The options are global state, so the flag is put back to off.
        Module1::Opcionais[1] = false;
    }
}

TEST(MenuUso, ThePopUpsCommandRunsAfterItClosesThroughTheMainWindow)
{
    EditorAberto ed;
    ed.abre();
    enche({{96, 1}});
    bool vistoPopUp = false, vistoCnf = false;
    // Both answers are armed before MenuDoUsuario(), since that one call runs the pop-up and then
    // the window its command opens. The condition of the second accepts the configuration only
    // once MenuUsoAberto is false, which proves the order.
    auto t1 = answerModal<MenuUsoUso>(vistoPopUp, [](MenuUsoUso &) { return true; },
                                      [](MenuUsoUso &p) { QTest::mouseClick(p.slot(1), Qt::LeftButton); });
    // Command 96 from the pop-up: the configuration window, where "Abrir" goes to slot 2.
    auto t2 = answerModal<MenuUsoCnf>(vistoCnf, [](MenuUsoCnf &) { return !Module1::MenuUsoAberto; },
                                      [](MenuUsoCnf &c) {
                                          // A drag is two calls: the mouse-down picks command 11
                                          // and the drop on button 102 puts it in slot 2. Setting
                                          // button 38 then ends the modal window, without which
                                          // MenuDoUsuario() would not return.
                                          c.SSRibbon1_MouseDown(11);
                                          c.SSRibbon1_DragDrop(102);
                                          c.botaoIndice(38)->setValue(true);
                                      });
    ed.janela->MenuDoUsuario();
    EXPECT_TRUE(vistoPopUp);
    EXPECT_TRUE(vistoCnf);
    // The store keeps the tool's id, the command padded to three digits: 11 becomes ID_011.
    EXPECT_EQ(SSRib()[2].id, QStringLiteral("ID_011"));
    EXPECT_FALSE(ed.mensagens.contains(51));
}

TEST(MenuUso, Command96OpensTheConfigurationAndReloadsTheStoreAfterwards)
{
    EditorAberto ed;
    ed.abre();
    // Slot 3 is left empty for the refused drop below, and 24 is the last slot, which must come
    // through the reload unchanged.
    enche({{11, 1}, {12, 2}, {53, 4}, {99, 24}});
    bool visto = false;
    auto t = answerModal<MenuUsoCnf>(visto, [](MenuUsoCnf &) { return true; }, [](MenuUsoCnf &c) {
        // The topic is the window's from its activation on, which may come after its showing.
        EXPECT_TRUE(QTest::qWaitFor([&c] { return c.isActiveWindow(); }, 5000));
        EXPECT_EQ(Module1::TopicoAuxilio, 15);
        EXPECT_EQ(c.botaoIndice(101)->caption(), QStringLiteral("Abrir"));
        EXPECT_EQ(c.botaoIndice(124)->caption(), QStringLiteral("Fechar Aplicativo"));
        // The text brush's colour from the colour dialog is left as it was here; the eraser.
        c.SSRibbon1_MouseDown(97);
        // Dropping 97 on button 102 empties slot 2, which held command 12; the store is checked
        // for this after the window closes.
        c.SSRibbon1_DragDrop(102);
        // Mouse-down on a tool starts no drag: the drop after it does nothing.
        c.SSRibbon1_MouseDown(38);
        c.SSRibbon1_DragDrop(103);
        EXPECT_TRUE(c.botaoIndice(103)->caption().isEmpty());
        c.botaoIndice(38)->setValue(true);
    });
    ed.janela->SelecionouMdiOpcao(96);
    EXPECT_TRUE(visto);
    EXPECT_TRUE(SSRib()[2].vazio());
    EXPECT_EQ(SSRib()[24].id, QStringLiteral("ID_099"));
    // Topic 15 belongs to the configuration only while it is open.
    EXPECT_NE(Module1::TopicoAuxilio, 15);
}

TEST(MenuUso, ScreenshotsOfTheConfigurationWithAFilledToolbarAndOfThePopUp)
{
    EditorAberto ed;
    ed.abre();
    const int comandos[] = {11, 12, 13, 76, 77, 18, 19, 55, 74, 53, 54, 51, 41, 32, 29, 30, 81, 83, 71, 42, 96, 39, 99, 10};
    {
        EdicaoBarra e;
        // The array counts from 0 and the slots from 1: n = 1 drops comandos[0], command 11, on
        // button 101, and n = 24 drops comandos[23], command 10, on button 124.
        for (int n = 1; n <= 24; ++n)
            ASSERT_TRUE(e.Solta(comandos[n - 1], 100 + n));
        // The colour must be set before the drop, because dropping 8 paints slot 1 with the
        // background brush as it stands then.
        e.corPincelFundo = 0xC0FFC0;
        ASSERT_TRUE(e.Solta(8, 101));
    }
    {
        MenuUsoCnf c;
        c.show();
        QApplication::processEvents();
        EXPECT_FALSE(testsupport::saveScreenshot(c, QStringLiteral("accessories_menuusocnf")).isEmpty());
        c.reject();
    }
    {
        MenuUsoUso p;
        p.show();
        QApplication::processEvents();
        EXPECT_FALSE(testsupport::saveScreenshot(p, QStringLiteral("accessories_menuusouso")).isEmpty());
        p.done(0);
    }
}

TEST(MenuUso, EscClosesTheConfigurationAndItsBrushesStartAgainAtBlackAndTheButtonFace)
{
    EditorAberto ed;
    ed.abre();
    {
        // The block destroys the first window before the second is built, so a brush colour found
        // later could only have been kept outside the window.
        MenuUsoCnf c;
        c.edicao().corPincelTexto = 0xFF;
        c.show();
        QApplication::processEvents();
        // The window has no marked buttons: the frame's keys for them do nothing.
        for (Qt::Key k : {Qt::Key_F11, Qt::Key_F12, Qt::Key_Left, Qt::Key_Return, Qt::Key_Space})
            QTest::keyClick(&c, k);
        EXPECT_TRUE(c.isVisible());
        QTest::keyClick(&c, Qt::Key_Escape);
        EXPECT_FALSE(c.isVisible());
    }
    // The brushes belong to each window's own edit: the 0xFF given to the first one is gone, and
    // buttons 7 and 8 show the starting colours of the text and background brushes.
    MenuUsoCnf c;
    EXPECT_EQ(c.edicao().corPincelTexto, 0);
    EXPECT_EQ(c.edicao().corPincelFundo, CorFaceBotao);
    EXPECT_EQ(c.botaoIndice(7)->backColor(), 0);
    EXPECT_EQ(c.botaoIndice(8)->backColor(), CorFaceBotao);
}

TEST(MenuUso, F1OnThePopUpOpensTheHelpOnTopic16AndThePopUpStays)
{
    EditorAberto ed;
    ed.abre();
    Module1::PastaPrograma = testsupport::besideTestProgram(QStringLiteral(QORH_PROGRAMA_EDITOR));
    MenuUsoUso p;
    p.show();
    QApplication::processEvents();
    p.activateWindow();
    QApplication::processEvents();
    // activateWindow() is only a request to the window system, which may be late or refuse it, so
    // the activation event is also sent by hand.
    QEvent ativa(QEvent::WindowActivate);
    QApplication::sendEvent(&p, &ativa);
    bool visto = false;
    int topico = 0;
    // The help is answered only once its history holds a topic; front() on an empty list would be
    // invalid.
    auto t = answerModal<accessories::Auxilio>(visto, [](accessories::Auxilio &a) { return a.historico().quantidade() > 0; },
                                               [&](accessories::Auxilio &a) {
                                                   topico = a.historico().topicos().front();
                                                   a.botao(1)->setValue(true);
                                               });
    // This call returns only after the help has been closed by the answer above. The pop-up must
    // still be open then, and Esc must still close it.
    p.Picture1_KeyDown(Qt::Key_F1);
    EXPECT_TRUE(visto);
    EXPECT_EQ(topico, 16);
    EXPECT_TRUE(Module1::MenuUsoAberto);
    p.Picture1_KeyDown(Qt::Key_Escape);
    EXPECT_FALSE(Module1::MenuUsoAberto);
}
