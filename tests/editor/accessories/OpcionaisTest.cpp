// The options window on the running editor: the flags and tones shown, toggled, saved into the
// usage configuration and read back; cancel changes nothing; a stored tone outside a bar's
// range; a configuration that cannot be written; the tone test; command 39; a screenshot.
#include "editor/workspace/Editor.h"
#include "shared/ModalAnswer.h"

#include "accessories/MenuUsoUso.h"
#include "accessories/OpcionaisSistema.h"
#include "grid/GridView.h"
#include "grid/Spread.h"
#include "ui/Beep.h"
#include "ui/PictureButton.h"
#include "workspace/Configuracao.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QScrollBar>
#include <QTest>
#include <gtest/gtest.h>

using namespace accessories;

namespace {

// Column 1 holds the tick as text: "1" ticked, "0" unticked, and empty on a title row.
QString caixa(OpcionaisSistema &o, int linha) { return o.grade().GetText(1, linha); }

// AlternaOpcao takes a key code but no row and acts on the active cell, so the row has to be
// chosen first.
void ativa(OpcionaisSistema &o, int linha)
{
    o.grade().SetActiveCell(1, linha);
}

} // namespace

TEST(Opcionais, TheToneOfAStoredValueIsInTensHalvesToEvenAndClampedIntoTheRange)
{
    // The position is the value divided by ten, then held within the bar: 205 gives 20.5 and goes
    // to the even 20, 215 gives 21.5 and goes to 22, 5000 gives 500 and stops at 300, 90 gives 9
    // and is raised to 10.
    const struct {
        int valor, minimo, maximo, posicao;
    } casos[] = {{205, 20, 300, 20}, {215, 20, 300, 22}, {199, 20, 300, 20}, {0, 20, 300, 20},
                 {5000, 20, 300, 300}, {90, 10, 50, 10}, {520, 10, 50, 50}, {250, 10, 50, 25}};
    for (const auto &c : casos)
        EXPECT_EQ(PosicaoTom(c.valor, c.minimo, c.maximo), c.posicao) << c.valor;
}

TEST(Opcionais, TogglingAndSavingStoresFlagsAndTonesInTheConfigurationAndReadsThemBack)
{
    EditorAberto ed;
    ed.abre();
    // Set after the start, so that the flags do not depend on what the editor loaded.
    Module1::Opcionais.fill(false);
    Module1::Opcionais[2] = true;  // a title row's flag stays as the file gave it
    Module1::BeepFrequencia[1] = 205;
    Module1::BeepDuracao[4] = 90;  // outside the bar: the nearest end, 100 ms
    {
        OpcionaisSistema o;
        EXPECT_EQ(Module1::TopicoAuxilio, 31);
        EXPECT_EQ(caixa(o, 3), QStringLiteral("0"));
        // 205 shows as position 20, and the label is the position times ten, 200.
        EXPECT_EQ(o.flatF(1)->value(), 20);
        EXPECT_EQ(o.lblF(1)->text(), QStringLiteral("200"));
        EXPECT_EQ(o.flatD(4)->value(), 10);
        ativa(o, 3);
        // Enter (13) and Space (32) both tick an unticked row.
        o.AlternaOpcao(13);
        ativa(o, 9);
        o.AlternaOpcao(32);
        ativa(o, 10);
        o.AlternaOpcao(13);
        o.AlternaOpcao(8);  // Backspace unticks
        o.AlternaOpcao(8);  // and leaves it unticked
        ativa(o, 2);
        o.AlternaOpcao(13);  // a title row: nothing
        EXPECT_EQ(caixa(o, 2), QString());
        o.flatF(5)->setValue(150);
        EXPECT_EQ(o.lblF(5)->text(), QStringLiteral("1500"));
        o.botao(1)->setValue(true);
        EXPECT_FALSE(o.isVisible());
    }
    EXPECT_EQ(ed.mensagens.last(), 5);
    EXPECT_TRUE(Module1::Opcionais[3]);
    EXPECT_TRUE(Module1::Opcionais[9]);
    EXPECT_FALSE(Module1::Opcionais[10]);
    EXPECT_TRUE(Module1::Opcionais[2]);
    // Saving writes back what the bars show, even for a bar nobody moved: the 205 set above
    // becomes 200.
    EXPECT_EQ(Module1::BeepFrequencia[1], 200);
    EXPECT_EQ(Module1::BeepFrequencia[5], 1500);
    EXPECT_EQ(Module1::BeepDuracao[4], 100);
    // Read from disk into a fresh structure, so these checks cannot pass on the values in memory
    // alone.
    workspace::ConfiguracaoUso lida;
    ASSERT_TRUE(workspace::LeConfiguracao(Module1::ArquivoConfiguracao, lida));
    EXPECT_TRUE(lida.Opcionais[3]);
    EXPECT_TRUE(lida.Opcionais[9]);
    EXPECT_FALSE(lida.Opcionais[4]);
    EXPECT_EQ(lida.BeepFrequencia[5], 1500);
    EXPECT_EQ(lida.BeepDuracao[4], 100);
}

TEST(Opcionais, CancelChangesNothingInMemoryOrOnDisk)
{
    EditorAberto ed;
    ed.abre();
    Module1::Opcionais.fill(false);
    // A copy, not a reference, so it still holds the tones from before the window.
    const auto tons = Module1::BeepFrequencia;
    {
        OpcionaisSistema o;
        ativa(o, 3);
        o.AlternaOpcao(13);
        o.flatF(1)->setValue(100);
        o.botao(2)->setValue(true);
    }
    EXPECT_FALSE(Module1::Opcionais[3]);
    EXPECT_EQ(Module1::BeepFrequencia, tons);
    // The file is absent altogether: neither the start nor the cancelled window creates it.
    EXPECT_FALSE(QFile::exists(Module1::ArquivoConfiguracao));
    EXPECT_FALSE(ed.mensagens.contains(5));
}

TEST(Opcionais, AConfigurationThatCannotBeWrittenIsMessage70)
{
    EditorAberto ed;
    ed.abre();
    // A folder under the configuration's name: the file cannot be written.
    ASSERT_TRUE(QDir().mkpath(Module1::ArquivoConfiguracao));
    OpcionaisSistema o;
    o.botao(1)->setValue(true);
    EXPECT_TRUE(ed.mensagens.contains(70));
    EXPECT_FALSE(ed.mensagens.contains(5));
    // The failed save must leave the folder in place, not replace it with a file.
    EXPECT_TRUE(QFileInfo(Module1::ArquivoConfiguracao).isDir());
}

TEST(Opcionais, TheToneTestBeepsOnceAndTwiceForTheErrorAndHotKeyTones)
{
    EditorAberto ed;
    ed.abre();
    Module1::Opcionais.fill(true);
    OpcionaisSistema o;
    for (int i = 1; i <= 5; ++i) {
        // Cleared for each tone, so the count covers a single test: one beep for tones 1 to 3, two
        // for 4 and 5. The frequency comes from the bar's position times ten.
        ui::clearRecordedBeeps();
        o.TestaTom(i);
        EXPECT_EQ(ui::recordedBeeps().size(), i >= 4 ? 2 : 1) << i;
        EXPECT_EQ(ui::recordedBeeps().first().frequency, o.flatF(i)->value() * 10);
    }
    o.botao(2)->setValue(true);
}

TEST(Opcionais, EscInTheGridNeitherClosesNorToggles)
{
    EditorAberto ed;
    ed.abre();
    Module1::Opcionais.fill(false);
    OpcionaisSistema o;
    o.show();
    QApplication::processEvents();
    ativa(o, 3);
    o.vista()->setFocus();
    // Esc goes first to the grid and then to the window itself, since a QDialog closes on Esc by
    // default. The Space afterwards shows that keys do reach the grid and that the unchanged "0"
    // was no accident.
    QTest::keyClick(o.vista(), Qt::Key_Escape);
    QTest::keyClick(&o, Qt::Key_Escape);
    EXPECT_TRUE(o.isVisible());
    EXPECT_EQ(caixa(o, 3), QStringLiteral("0"));
    QTest::keyClick(o.vista(), Qt::Key_Space);
    EXPECT_EQ(caixa(o, 3), QStringLiteral("1"));
    EXPECT_FALSE(testsupport::saveScreenshot(o, QStringLiteral("accessories_opcionais")).isEmpty());
    o.botao(2)->setValue(true);
}

TEST(Opcionais, Command39OpensTheOptionsThroughTheDispatcher)
{
    EditorAberto ed;
    ed.abre();
    bool visto = false;
    // Armed before the command, which runs the window modally; button 2 cancels it and lets the
    // dispatcher return.
    auto t = answerModal<OpcionaisSistema>(visto, [](OpcionaisSistema &) { return true; },
                                           [](OpcionaisSistema &o) { o.botao(2)->setValue(true); });
    ed.janela->SelecionouMdiOpcao(39);
    EXPECT_TRUE(visto);
    EXPECT_FALSE(Module1::MenuUsoAberto);
}

TEST(Opcionais, TonesOutOfRangeInTheConfigurationFileShowAtTheBarsEndsAndAreSavedThere)
{
    EditorAberto ed;
    workspace::ConfiguracaoUso cfg;
    for (int i = 1; i <= 5; ++i) {
        // Only three values are out of range: frequency 2 (9000), frequency 3 (-40) and duration 4
        // (30000). All of them fit a qint16.
        cfg.BeepFrequencia[size_t(i)] = qint16(i == 2 ? 9000 : i == 3 ? -40 : 400);
        cfg.BeepDuracao[size_t(i)] = qint16(i == 4 ? 30000 : 200);
    }
    // Written before abre(), because the start is what reads the file.
    ASSERT_TRUE(workspace::GravaConfiguracao(ed.dados.file(QStringLiteral("ConfigUso-QS.Txt")), cfg, nullptr));
    ed.abre();
    // Loading keeps the value as stored; the limit is applied only by the window. There 9000
    // becomes position 900, held at 300 and shown as 3000, while -40 rises to 20, shown as 200.
    ASSERT_EQ(Module1::BeepFrequencia[2], 9000);
    OpcionaisSistema o;
    EXPECT_EQ(o.lblF(2)->text(), QStringLiteral("3000"));
    EXPECT_EQ(o.lblF(3)->text(), QStringLiteral("200"));
    EXPECT_EQ(o.lblD(4)->text(), QStringLiteral("500"));
    o.botao(1)->setValue(true);
    workspace::ConfiguracaoUso lida;
    ASSERT_TRUE(workspace::LeConfiguracao(Module1::ArquivoConfiguracao, lida));
    EXPECT_EQ(lida.BeepFrequencia[2], 3000);
    EXPECT_EQ(lida.BeepFrequencia[3], 200);
    EXPECT_EQ(lida.BeepDuracao[4], 500);
}
