// The memory game played whole on a fake clock and a fixed draw, its tones read back.
#include "accessories/Genius.h"
#include "support/TestSupport.h"
#include "ui/Beep.h"
#include "ui/PictureButton.h"
#include "workspace/Module1.h"

#include <QApplication>
#include <QKeyEvent>
#include <QScrollBar>
#include <QTest>
#include <deque>
#include <gtest/gtest.h>

using accessories::Genius;
using ui::Tone;

namespace {

// A clock that moves 10 ms at each reading, and the colours drawn in turn.
class JogoFalso {
public:
    // Time in seconds. Since each reading moves it, a wait in the game ends after a number of
    // readings and not after real time.
    double t = 0;
    // Must hold a colour for every round the game will start, because front() on an empty deque is
    // undefined behaviour.
    std::deque<int> cores;
    explicit JogoFalso(std::deque<int> c) : cores(std::move(c))
    {
        // Both hooks capture `this`, so this object must outlive the game. The tests declare it
        // before the Genius, which is therefore destroyed first.
        accessories::RelogioGenius = [this] { return t += 0.01; };
        accessories::SorteioGenius = [this] {
            const int c = cores.front();
            cores.pop_front();
            return c;
        };
        // The record is shared by the whole program, and tests compare the full list.
        ui::clearRecordedBeeps();
        Module1::Opcionais[7] = true;  // no hot-key beeps among the game's tones
    }
    ~JogoFalso()
    {
        // The hooks are global and would otherwise keep pointing at a destroyed object.
        accessories::RelogioGenius = nullptr;
        accessories::SorteioGenius = nullptr;
        Module1::Opcionais[7] = false;
    }
};

// Colours 1 to 4 sound at 500, 565, 630 and 695 Hz; colour 3, for example, is 3 * 65 + 435 = 630.
Tone tom(int cor, int ms)
{
    return Tone{cor * 65 + 435, ms};
}

} // namespace

TEST(Genius, NivelDoisGanhoComAsSetas)
{
    JogoFalso falso({1, 3});
    Genius g(nullptr);
    g.show();
    QApplication::processEvents();
    EXPECT_EQ(g.nivel(), QStringLiteral("06"));
    // The bar runs backwards: the level is 25 less its value, so 23 gives level 2 and 22 gives
    // level 3.
    g.barraNivel()->setValue(23);
    EXPECT_EQ(g.nivel(), QStringLiteral("02"));
    g.barraNivel()->setValue(22);  // level 3; the bar's bottom stays at 2
    EXPECT_EQ(g.nivel(), QStringLiteral("03"));
    g.barraNivel()->setValue(23);
    g.botao(1)->setValue(true);  // Jogar
    EXPECT_EQ(g.rodada(), 1);
    // State 2 is the player's turn; the game has already played round 1 by the time the button
    // call returns.
    EXPECT_EQ(g.estado(), 2);
    EXPECT_EQ(g.status(), QStringLiteral("Você Joga..."));
    EXPECT_FALSE(g.botao(1)->isEnabled());
    // The arrow keys play on the play target only.
    QKeyEvent cima(QEvent::KeyPress, Qt::Key_Up, Qt::NoModifier);
    QApplication::sendEvent(g.alvo(), &cima);
    EXPECT_EQ(g.rodada(), 2);
    testsupport::saveScreenshot(g, QStringLiteral("genius"));
    // Round 2 is due to begin with colour 1. Had this Down counted as colour 3, the game would be
    // lost and the state would no longer be 2.
    QKeyEvent baixoNoTabuleiro(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier);
    QApplication::sendEvent(g.tabuleiro(), &baixoNoTabuleiro);
    EXPECT_EQ(g.estado(), 2);
    g.alvo()->setFocus();
    QApplication::sendEvent(g.alvo(), &cima);
    QKeyEvent baixo(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier);
    QApplication::sendEvent(g.alvo(), &baixo);
    EXPECT_EQ(g.status(), QStringLiteral("Ganhou Nível 02"));
    EXPECT_EQ(g.estado(), 0);
    EXPECT_TRUE(g.botao(1)->isEnabled());
    // Round 1 is played and repeated (1, 1), then round 2 is played (1, 3) and repeated (1, 3).
    QList<Tone> esperado{tom(1, 250), tom(1, 250), tom(1, 250), tom(3, 250), tom(1, 250), tom(3, 250)};
    // Winning adds three quick laps of the four colours and one longer closing tone, 19 tones in
    // all.
    for (int volta = 0; volta < 3; ++volta)
        for (int c : {4, 1, 2, 3})
            esperado << tom(c, 100);
    esperado << tom(3, 400);
    EXPECT_EQ(ui::recordedBeeps(), esperado);
    // Presses after the game do nothing.
    g.JogadaJogador(1);
    EXPECT_EQ(ui::recordedBeeps().size(), esperado.size());
}

// Drives the game through its methods, without buttons or keys. The level stays at the initial 6,
// so the right answer to round 1 only opens round 2.
TEST(Genius, CorErradaPerde)
{
    JogoFalso falso({2, 4});
    Genius g(nullptr);
    g.show();
    g.Joga();
    g.JogadaJogador(2);
    ASSERT_EQ(g.rodada(), 2);
    // Leaves just the losing tone to compare. It is the tone of the colour that was due, 2, and
    // not of the pressed 1.
    ui::clearRecordedBeeps();
    g.JogadaJogador(1);  // due: 2
    EXPECT_EQ(g.status(), QStringLiteral("Perdeu Nível 06"));
    EXPECT_EQ(ui::recordedBeeps(), QList<Tone>{tom(2, 1250)});
    EXPECT_EQ(g.estado(), 0);
    EXPECT_TRUE(g.barraNivel()->isEnabled());
}

TEST(Genius, FecharNoMeioZeraOJogo)
{
    JogoFalso falso({3});
    // A known topic to return to: the window sets 32 when it is built, and 14 must be back after
    // it is gone.
    Module1::TopicoAuxilio = 14;
    {
        // The inner block destroys the window before the last check, while the fake clock and draw
        // are still in place.
        Genius g(nullptr);
        EXPECT_EQ(Module1::TopicoAuxilio, 32);
        g.show();
        g.Joga();
        EXPECT_EQ(g.estado(), 2);
        QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QApplication::sendEvent(g.alvo(), &esc);
        EXPECT_FALSE(g.isVisible());
        EXPECT_EQ(g.estado(), 0);
        EXPECT_EQ(g.rodada(), 0);
        EXPECT_EQ(g.sequencia(1), 0);
    }
    EXPECT_EQ(Module1::TopicoAuxilio, 14);
}

// Upper-case J and lower-case f both work, and J acts from the board too, where the arrows do not.
// F closes the window even in the middle of a game.
TEST(Genius, LetrasJogamEFecham)
{
    JogoFalso falso({4, 4});
    Genius g(nullptr);
    g.show();
    QKeyEvent j(QEvent::KeyPress, Qt::Key_J, Qt::ShiftModifier, QStringLiteral("J"));
    QApplication::sendEvent(g.tabuleiro(), &j);
    EXPECT_EQ(g.estado(), 2);
    EXPECT_EQ(g.rodada(), 1);
    // While a game runs Jogar is disabled: J again starts nothing.
    QApplication::sendEvent(g.alvo(), &j);
    EXPECT_EQ(g.rodada(), 1);
    QKeyEvent f(QEvent::KeyPress, Qt::Key_F, Qt::NoModifier, QStringLiteral("f"));
    QApplication::sendEvent(g.alvo(), &f);
    EXPECT_FALSE(g.isVisible());
}

TEST(Genius, ORatoJogaNosBotoesDeCor)
{
    // Round 1 is green (1), round 2 adds red (2); level 2 is won by the mouse alone.
    JogoFalso falso({1, 2});
    Genius g(nullptr);
    g.show();
    g.activateWindow();
    // A widget has focus only in the active window, so the focus check below depends on this wait.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&g));
    g.barraNivel()->setValue(23);
    QTest::mouseClick(g.botao(1), Qt::LeftButton);  // Jogar
    ASSERT_EQ(g.estado(), 2);
    QTest::mouseClick(g.cor(1), Qt::LeftButton);
    EXPECT_EQ(g.rodada(), 2) << "the click repeated the first round";
    EXPECT_TRUE(g.alvo()->hasFocus()) << "the press on a colour leaves the play target its focus";
    QTest::mouseClick(g.cor(1), Qt::LeftButton);
    QTest::mouseClick(g.cor(2), Qt::LeftButton);
    EXPECT_EQ(g.status(), QStringLiteral("Ganhou Nível 02"));
    EXPECT_EQ(g.estado(), 0);
    // Outside the player's turn a click plays nothing.
    QTest::mouseClick(g.cor(3), Qt::LeftButton);
    EXPECT_EQ(g.status(), QStringLiteral("Ganhou Nível 02"));
}
