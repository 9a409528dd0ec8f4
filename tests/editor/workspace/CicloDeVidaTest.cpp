// The main window's life: its load with and without a usage configuration, the command line,
// the first activation, resizing, and the end of the program answered each way, with the
// workbooks' own closing rules and the typed-edit undo level.
#include "Editor.h"

#include "grid/GridView.h"
#include "grid/Spread.h"
#include "shared/SobreEditor.h"
#include "ui/Colors.h"
#include "workspace/Configuracao.h"
#include "workspace/FormSpread.h"
#include "workspace/Vizinhos.h"

#include <QAction>
#include <QFile>
#include <QFileInfo>
#include <QMdiArea>
#include <gtest/gtest.h>

using namespace workspace;

namespace {

// Builds a blank book in a grid of its own, outside the editor, with the text in column 2, row 3,
// where the command-line test reads it back. A failed save is reported with EXPECT, since ASSERT
// needs a function that returns void.
QString salvaLivro(const QString &caminho, const QString &texto)
{
    grid::Spread g;
    MontaLivroEmBranco(g);
    g.SetCol(2);
    g.SetRow(3);
    g.SetText(texto);
    EXPECT_TRUE(g.SaveToFile(caminho, false)) << g.LastFileError().toStdString();
    return caminho;
}

} // namespace

// An empty command line is what brings up the splash; the command-line test starts with text there
// and expects none.
TEST(CicloDeVida, StartWithoutConfigurationKeepsTheDefaultsAndShowsTheSplash)
{
    EditorAberto e;
    MDISistema &m = e.abre();
    EXPECT_EQ(Module1::CorAreaLivre, 0x808080);
    EXPECT_EQ(Module1::CorJanelas, 0x808080);
    // The background is compared with CorAreaSistema, not with the CorAreaLivre checked above:
    // without a configuration file the two are separate values, and the window takes the first.
    EXPECT_EQ(m.areaLivre()->background().color(), ui::toQColor(Module1::CorAreaSistema));
    EXPECT_FALSE(Module1::BloqueioEdicao);
    // The tool tip names what a click would do next, so an unlocked editor offers to lock.
    EXPECT_EQ(m.ferramenta("ID_009")->toolTip(), "Bloquear Edição");
    EXPECT_EQ(Module1::BeepFrequencia[4], 500);
    EXPECT_EQ(Module1::BeepDuracao[5], 100);
    ASSERT_NE(m.formSpread(1), nullptr);
    EXPECT_EQ(Module1::FormAtivo, m.formSpread(1));
    EXPECT_EQ(Module1::NomePasta, "Principal");
    EXPECT_EQ(m.formSpread(1)->windowTitle(), "Pasta Principal = ");
    EXPECT_EQ(m.formSpread(1)->Grade1().SheetName(), "Estrutura");
    EXPECT_TRUE(Module1::SobreAberto);
    ASSERT_NE(m.janelaSobre(), nullptr);
    EXPECT_TRUE(m.janelaSobre()->isVisible());
    EXPECT_EQ(Module1::TopicoAuxilio, 1);
    EXPECT_TRUE(e.mensagens.isEmpty());
}

TEST(CicloDeVida, StartWithConfigurationAppliesItsColoursOptionsAndLock)
{
    // The configuration must be on disk before abre() runs, because the start is what reads it;
    // constructing EditorAberto first only provides the data folder to write into.
    EditorAberto e;
    ConfiguracaoUso cfg;
    cfg.CorAreaLivre = 0x336699;
    cfg.CorJanelas = 0xC0C0C0;
    // The option has the opposite sense to the flag it sets: false in Opcionais[9] gives true in
    // BloqueioEdicao.
    cfg.Opcionais[9] = false;  // editing starts locked
    cfg.Opcionais[7] = true;
    // The leading 0 fills index 0, so the values in use count from 1: BeepFrequencia[5] is 650 and
    // BeepDuracao[3] is 30.
    cfg.BeepFrequencia = {0, 250, 350, 450, 550, 650};
    cfg.BeepDuracao = {0, 10, 20, 30, 40, 50};
    ASSERT_TRUE(GravaConfiguracao(e.dados.file("ConfigUso-QS.Txt"), cfg, nullptr));
    MDISistema &m = e.abre();
    EXPECT_EQ(m.areaLivre()->background().color(), ui::toQColor(0x336699));
    EXPECT_EQ(Module1::CorJanelas, 0xC0C0C0);
    EXPECT_TRUE(Module1::BloqueioEdicao);
    EXPECT_EQ(m.ferramenta("ID_009")->toolTip(), "Desbloquear Edição");
    EXPECT_TRUE(Module1::Opcionais[7]);
    EXPECT_EQ(Module1::BeepFrequencia[5], 650);
    EXPECT_EQ(Module1::BeepDuracao[3], 30);
}

// The file name contains a space, so the unquoted case passes only if the whole command line is
// taken as one path instead of being cut at the space.
TEST(CicloDeVida, CommandLineNamesTheMainWorkbooksFile)
{
    struct Caso {
        const char *nome;
        bool aspas;
    };
    for (const Caso &c : {Caso{"entre aspas", true}, Caso{"sem aspas", false}}) {
        EditorAberto e;
        // The case's own name is the cell text, so each round shows that its own file was loaded
        // and not one left from the round before.
        const QString arquivo = salvaLivro(e.programa.file("livro um.QS8"), c.nome);
        MDISistema &m = e.abre(c.aspas ? "\"" + arquivo + "\"" : arquivo);
        EXPECT_EQ(Module1::ArquivoPasta[1], arquivo) << c.nome;
        EXPECT_EQ(m.formSpread(1)->Grade1().GetText(2, 3), c.nome) << c.nome;
        EXPECT_EQ(m.formSpread(1)->windowTitle(), "Pasta Principal = " + arquivo);
        EXPECT_FALSE(Module1::SobreAberto) << "no splash when started with a file";
        EXPECT_FALSE(Module1::PastaAlterada[1]);
    }
    // Third start, with a command line that names no existing file: message 4 comes once, and the
    // splash stays away because the command line was not empty.
    EditorAberto e;
    e.abre("x");
    // A file that is not there leaves the blank book without a name, so no save writes over it.
    EXPECT_EQ(Module1::ArquivoPasta[1], "");
    EXPECT_EQ(e.mensagens, QList<qint32>{4});
    EXPECT_FALSE(Module1::SobreAberto);
}

// The arrangement commands store which layout was last used, and a resize lays the windows out
// again from it. Each new size differs from the current one, so that a resize really takes place.
TEST(CicloDeVida, ResizeAppliesTheLastArrangementAgain)
{
    EditorAberto e;
    e.respostas = {6};  // message 12: open the auxiliary workbook
    MDISistema &m = e.abre();
    m.resize(1000, 700);
    m.SelecionouMdiOpcao(3);
    ASSERT_NE(m.formSpread(2), nullptr);
    EXPECT_EQ(e.mensagens, QList<qint32>{12});
    EXPECT_EQ(Module1::PastaAtiva, 2);
    m.SelecionouMdiOpcao(92);  // tile horizontally
    m.resize(1100, 760);
    QApplication::processEvents();
    const QRect g1 = m.formSpread(1)->geometry(), g2 = m.formSpread(2)->geometry();
    // Equal left edges with the first window ending no lower than the second begins can only be a
    // stack; the side-by-side check further down swaps the two axes.
    EXPECT_EQ(g1.left(), g2.left());
    EXPECT_LE(g1.bottom(), g2.top()) << "one above the other";
    m.SelecionouMdiOpcao(94);
    m.resize(1000, 700);
    QApplication::processEvents();
    // The 1 was stored by command 92, and command 94 must leave it alone, otherwise the next
    // resize would arrange icons instead of tiling.
    EXPECT_EQ(m.arranjoJanelas(), 1) << "arranging the icons is not stored";
    m.SelecionouMdiOpcao(91);
    const QRect v1 = m.formSpread(1)->geometry(), v2 = m.formSpread(2)->geometry();
    EXPECT_EQ(v1.top(), v2.top());
    EXPECT_LE(v1.right(), v2.left()) << "side by side";
}

// The workbook is marked as modified on purpose: the refusal comes before any save question, so 34
// is the only message and the cell keeps its text.
TEST(CicloDeVida, MainWorkbookRefusesToCloseWhileTheProgramRuns)
{
    EditorAberto e;
    MDISistema &m = e.abre();
    m.formSpread(1)->Grade1().setCellText(1, 1, 1, "guardado");
    Module1::PastaAlterada[1] = true;
    m.formSpread(1)->close();
    QApplication::processEvents();
    EXPECT_EQ(e.mensagens, QList<qint32>{34});
    ASSERT_NE(m.formSpread(1), nullptr);
    EXPECT_EQ(m.formSpread(1)->Grade1().GetText(1, 1), "guardado");
}

TEST(CicloDeVida, AuxiliaryWorkbookClosesWithItsSaveQuestion)
{
    EditorAberto e;
    e.respostas = {6};
    MDISistema &m = e.abre();
    m.SelecionouMdiOpcao(3);
    FormSpread *f2 = m.formSpread(2);
    ASSERT_NE(f2, nullptr);
    // An undo level of workbook 2, then workbook 1 in front: closing 2 clears 2's own store.
    Module1::DesfazerNivel[2] = Module1::DesfazerTopo[2] = 3;
    // The two workbooks get different counts, 3 and 2, so that clearing the wrong store shows up
    // in the checks at the end.
    Module1::DesfazerNivel[1] = Module1::DesfazerTopo[1] = 2;
    Module1::PastaAlterada[2] = true;
    // Workbook 1 is brought to the front so that the close below acts on a window that is not the
    // active one.
    m.SelecionouMdiOpcao(2);
    e.respostas = {2};  // Cancelar
    f2->close();
    QApplication::processEvents();
    EXPECT_EQ(m.formSpread(2), f2) << "Cancelar keeps the window";
    e.respostas = {7};  // Não
    f2->close();
    QApplication::processEvents();
    EXPECT_EQ(m.formSpread(2), nullptr);
    EXPECT_FALSE(Module1::PastaAberta2);
    EXPECT_EQ(Module1::PastaAtiva, 1);
    EXPECT_EQ(Module1::FormAtivo, m.formSpread(1));
    EXPECT_EQ(Module1::DesfazerNivel[2], 0);
    EXPECT_EQ(Module1::DesfazerTopo[2], 0);
    EXPECT_EQ(Module1::DesfazerNivel[1], 2) << "workbook 1 keeps its history";
    // The list is not cleared in this test: 12 comes from opening the workbook, then 25 once for
    // each of the two attempts to close it.
    EXPECT_EQ(e.mensagens, (QList<qint32>{12, 25, 25}));
}

// Message 29 asks whether to end, 25 whether to save the auxiliary workbook and 24 whether to save
// the main one. An unmodified workbook is not asked about, and the first refusal or failure stops
// the sequence with the program still running.
TEST(CicloDeVida, EndOfTheProgramAnsweredEachWay)
{
    struct Caso {
        const char *nome;
        bool alterada1, alterada2;
        bool falhaGravacao1;
        std::deque<qint16> respostas;
        QList<qint32> mensagens;
        bool termina;
        bool salvo1, salvo2;
    };
    // Answers are used in the order of the questions. In "auxiliary not saved", 6 accepts the end,
    // 7 skips saving workbook 2 and 6 saves workbook 1, so only um.QS8 exists afterwards. In
    // "question box closed by its title bar", the 2 given to message 25 cancels everything and 24
    // is not asked.
    const Caso casos[] = {
        {"Não to message 29", true, true, false, {7}, {29}, false, false, false},
        {"nothing changed", false, false, false, {6}, {29}, true, false, false},
        {"both saved, auxiliary first", true, true, false, {6, 6, 6}, {29, 25, 24}, true, true, true},
        {"auxiliary not saved", true, true, false, {6, 7, 6}, {29, 25, 24}, true, true, false},
        {"neither saved", true, true, false, {6, 7, 7}, {29, 25, 24}, true, false, false},
        {"question box closed by its title bar", true, true, false, {6, 2}, {29, 25}, false, false, false},
        {"main workbook's save fails", true, false, true, {6, 6}, {29, 24, 71}, false, false, false},
    };
    for (const Caso &c : casos) {
        EditorAberto e;
        // This answer is for message 12, which opens the auxiliary workbook; the case's own
        // answers replace it just before the close.
        e.respostas = {6};
        MDISistema &m = e.abre();
        m.SelecionouMdiOpcao(3);
        // The failing case saves into a folder this test does not create, so the file cannot be
        // written and message 71 follows.
        const QString a1 = c.falhaGravacao1 ? e.dados.file("não existe/um.QS8") : e.dados.file("um.QS8");
        const QString a2 = e.dados.file("dois.QS8");
        Module1::ArquivoPasta[1] = a1;
        Module1::ArquivoPasta[2] = a2;
        m.formSpread(1)->Grade1().setCellText(1, 1, 1, "um");
        m.formSpread(2)->Grade1().setCellText(1, 1, 1, "dois");
        // The flags are set after the cells are filled, so they hold the case's values whatever
        // filling the cells did to them.
        Module1::PastaAlterada[1] = c.alterada1;
        Module1::PastaAlterada[2] = c.alterada2;
        e.mensagens.clear();
        e.respostas = c.respostas;
        const bool fechou = m.close();
        QApplication::processEvents();
        EXPECT_EQ(e.mensagens, c.mensagens) << c.nome;
        EXPECT_EQ(fechou, c.termina) << c.nome;
        // Encerrando has to agree with the result of close(): an end that was refused midway must
        // not leave the program marked as ending.
        EXPECT_EQ(Module1::Encerrando, c.termina) << c.nome;
        EXPECT_EQ(QFileInfo::exists(a1), c.salvo1) << c.nome;
        EXPECT_EQ(QFileInfo::exists(a2), c.salvo2) << c.nome;
        if (!c.termina) {
            EXPECT_NE(m.formSpread(1), nullptr) << c.nome;
            EXPECT_NE(m.formSpread(2), nullptr) << c.nome << ": every window stays";
            EXPECT_EQ(m.formSpread(2)->Grade1().GetText(1, 1), "dois") << c.nome;
        }
    }
}

// The edit handler is called directly: its third argument is 1 on entering the edit and 0 on
// leaving, and the last one tells whether the cell changed. Entering opens a level at once, and
// leaving either completes it or takes it back.
TEST(CicloDeVida, TypedEditRecordsOneUndoLevelOnlyWhenTheCellChanged)
{
    EditorAberto e;
    MDISistema &m = e.abre();
    FormSpread &f = *m.formSpread(1);
    grid::Spread &g = f.Grade1();
    g.SetActiveCell(2, 2);
    // Entering and leaving the edit with the cell unchanged leaves the history as it was.
    f.Grade1_EditMode(2, 2, 1, false);
    EXPECT_EQ(Module1::DesfazerNivel[1], 1);
    f.Grade1_EditMode(2, 2, 0, false);
    // The level opened on entry is withdrawn from both counters, so an edit without a change
    // leaves nothing to undo.
    EXPECT_EQ(Module1::DesfazerNivel[1], 0);
    EXPECT_EQ(Module1::DesfazerTopo[1], 0);
    EXPECT_FALSE(Module1::PastaAlterada[1]);
    // A changed cell completes the level and marks the workbook.
    f.Grade1_EditMode(2, 2, 1, false);
    // The text changes between entering and leaving, which is what makes the level's before and
    // after contents differ.
    g.setCellText(1, 2, 2, "novo");
    f.Grade1_EditMode(2, 2, 0, true);
    EXPECT_EQ(Module1::DesfazerNivel[1], 1);
    EXPECT_TRUE(Module1::PastaAlterada[1]);
    const auto &nivel = Module1::NiveisDesfazer[1][1];
    EXPECT_EQ(nivel.ColIni, 2);
    EXPECT_EQ(nivel.LinFim, 2);
    EXPECT_NE(nivel.ConteudoAntes, nivel.ConteudoDepois);
    // On sheet 2 the change marks the workbook but records nothing.
    g.SetActiveSheet(2);
    // The sheet handler is called by hand with the old and the new sheet number.
    f.Grade1_SheetChanged(1, 2);
    EXPECT_FALSE(m.ferramenta("ID_018")->isEnabled());
    // Cleared so that the flag found set below can only come from the edit on sheet 2; the level
    // count stays at 1, left by the edit on sheet 1.
    Module1::PastaAlterada[1] = false;
    f.Grade1_EditMode(1, 1, 1, false);
    g.setCellText(2, 1, 1, "folha 2");
    f.Grade1_EditMode(1, 1, 0, true);
    EXPECT_EQ(Module1::DesfazerNivel[1], 1);
    EXPECT_TRUE(Module1::PastaAlterada[1]);
    g.SetActiveSheet(1);
    f.Grade1_SheetChanged(2, 1);
    EXPECT_TRUE(m.ferramenta("ID_019")->isEnabled());
}

// The grid follows the window state both ways: disabled once minimised, and usable again when
// command 2 brings the workbook back.
TEST(CicloDeVida, MinimisingAWorkbookWindowDisablesItsGrid)
{
    EditorAberto e;
    MDISistema &m = e.abre();
    FormSpread &f = *m.formSpread(1);
    f.showMinimized();
    QApplication::processEvents();
    EXPECT_FALSE(f.view()->isEnabled());
    m.SelecionouMdiOpcao(2);  // restores workbook 1
    QApplication::processEvents();
    EXPECT_TRUE(f.view()->isEnabled());
}

// A window to unload is named by its key: a name given as text, misspelt or not, is refused by
// the compiler instead of leaving the window loaded at the end.
template <typename Nome>
concept RegistraPorNome = requires(Nome nome) { RegistraDescarga(nome, std::function<void()>()); };
// The positive case keeps the two below meaningful: if the call stopped compiling for every type,
// they would pass without proving anything.
static_assert(RegistraPorNome<Janela>);
static_assert(!RegistraPorNome<const char *>);
static_assert(!RegistraPorNome<QString>);

TEST(CicloDeVida, EndOfTheProgramUnloadsTheRegisteredWindowsInOrder)
{
    QStringList descarregadas;
    // Registered in an order that is neither the expected one nor its reverse, so the sequence
    // checked at the end must come from the program's own unloading order.
    const std::pair<Janela, const char *> registradas[] = {
        {Janela::WebCam, "WebCam"}, {Janela::Calendario, "Calendario"}, {Janela::Calculadoras0, "Calculadoras(0)"},
        {Janela::Bordas, "Bordas"},
    };
    {
        EditorAberto e;
        // After the editor's own registrations, which these stand in for.
        for (const auto &[janela, nome] : registradas)
            RegistraDescarga(janela, [&descarregadas, nome = QString::fromUtf8(nome)] { descarregadas << nome; });
        MDISistema &m = e.abre();
        e.respostas = {6};
        EXPECT_TRUE(m.close());
        QApplication::processEvents();
        // Either no about window or a hidden one is accepted; this start had no command line, so
        // the splash had been shown.
        EXPECT_FALSE(m.janelaSobre() && m.janelaSobre()->isVisible()) << "the about window is unloaded too";
    }
    // EXPECT and not ASSERT, so that the loop below still runs when the order is wrong.
    EXPECT_EQ(descarregadas, (QStringList{"Bordas", "Calendario", "Calculadoras(0)", "WebCam"}));
    // The registered functions hold a reference to this test's local list, so empty ones replace
    // them before the list goes out of scope.
    for (const auto &[janela, nome] : registradas)
        RegistraDescarga(janela, nullptr);
}
