// The command model: every number's guard and focus exit as the design gives them, the menus
// and toolbars, and the dispatcher's guard, lock and exits run on the real window.
#include "Editor.h"

#include "grid/GridView.h"
#include "grid/Spread.h"
#include "workspace/Comandos.h"
#include "workspace/FormSpread.h"
#include "workspace/Vizinhos.h"

#include <QAction>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QTest>
#include <QToolBar>
#include <gtest/gtest.h>
#include <map>

using namespace workspace;

namespace {

// The design's table: guard F (Livre), T (Celula), callee F (Chamado), T when the row's page
// break changes (QuebraPagina), – (Nenhuma); exit with or without the focus back to the grid.
struct Esperado {
    Guarda guarda;
    Saida saida;
};

std::map<int, Esperado> tabelaDoProjeto()
{
    std::map<int, Esperado> t;
    for (int n = 1; n <= 99; ++n)
        t[n] = {Guarda::Nenhuma, Saida::Foco};
    for (int n : {6, 23, 24, 25, 26, 27, 28, 29, 30, 31, 32, 33, 41, 42, 43, 44, 46, 47, 48, 49, 50, 56, 57, 58, 88, 89})
        t[n].guarda = Guarda::Livre;
    for (int n : {14, 15, 16, 21, 45, 55, 72, 77, 78})
        t[n].guarda = Guarda::Celula;
    for (int n : {4, 5, 61, 62, 65, 66})
        t[n].guarda = Guarda::Chamado;
    for (int n : {86, 87})
        t[n].guarda = Guarda::QuebraPagina;
    for (int n : {2, 31, 32, 33, 41, 58, 71, 72, 74, 42, 76, 83, 85})
        t[n].saida = Saida::SemFoco;
    for (int n : {1, 3, 84})
        t[n].saida = Saida::Condicional;
    return t;
}

} // namespace

TEST(Despacho, EveryCommandHasTheGuardAndExitOfTheDesign)
{
    const auto esperado = tabelaDoProjeto();
    const QList<int> semTool = {20, 22, 40, 59, 60, 75, 80, 82, 90};
    for (int n = 1; n <= 99; ++n) {
        const Comando &c = Comandos()[size_t(n)];
        EXPECT_EQ(c.numero, n);
        EXPECT_EQ(c.guarda, esperado.at(n).guarda) << "command " << n;
        EXPECT_EQ(c.saida, esperado.at(n).saida) << "command " << n;
        EXPECT_EQ(c.temTool, !semTool.contains(n)) << "command " << n;
        EXPECT_EQ(IdComando(n), QStringLiteral("ID_%1").arg(n, 3, 10, QLatin1Char('0')));
        EXPECT_EQ(NumeroDoId(IdComando(n)), n);
    }
    EXPECT_EQ(NumeroDoId("ID_Planilha"), 0);
    EXPECT_EQ(NumeroDoId("ID_Fórmula"), 0);
    EXPECT_EQ(Comandos()[9].dica, "Bloquear Edição");
    EXPECT_EQ(Comandos()[54].legenda, "&Imprimir Planilha Ativa");
}

TEST(Despacho, MenusToolbarsAndPopUpHoldTheirToolsInOrder)
{
    EditorAberto e;
    MDISistema &m = e.abre();
    QStringList titulos;
    for (const Menu &menu : Menus())
        titulos << menu.legenda;
    EXPECT_EQ(titulos, (QStringList{"&Pasta", "&Colunas", "&Linhas", "&Formatação", "&Impressão", "&Outros",
                                    "&Usuário", "&Ajuda", "&Janelas"}));
    QStringList pasta;
    for (QAction *a : m.menu("ID_Planilha")->actions())
        pasta << (a->isSeparator() ? "|" : a->objectName());
    EXPECT_EQ(pasta, (QStringList{"ID_001", "|", "ID_011", "ID_014", "ID_017", "|", "ID_012", "ID_013", "|",
                                  "ID_004", "ID_005", "ID_006", "|", "ID_099"}));
    EXPECT_EQ(m.barra(1)->windowTitle(), "Barra 1 Menu");
    EXPECT_EQ(m.barra(2)->windowTitle(), "Barra 2 Ícones A");
    EXPECT_EQ(m.barra(3)->windowTitle(), "Barra 3 Ícones B");
    QStringList b3;
    for (QAction *a : m.barra(3)->actions())
        if (!a->isSeparator())
            b3 << a->objectName();
    EXPECT_EQ(b3, (QStringList{"ID_023", "ID_024", "ID_025", "ID_026", "ID_027", "ID_028", "ID_031", "ID_041",
                               "ID_029", "ID_030", "ID_032", "ID_021", "ID_036", "ID_037", "ID_038", "ID_084"}));
    for (int n : {7, 8, 10, 85, 97, 98})
        for (QToolBar *tb : {m.barra(1), m.barra(2), m.barra(3)})
            EXPECT_FALSE(tb->actions().contains(m.ferramenta(IdComando(n)))) << n;
    EXPECT_EQ(m.popUp()->actions().size(), 16);
    EXPECT_TRUE(m.ferramenta("ID_009")->shortcut() == QKeySequence(Qt::CTRL | Qt::Key_B));
}

TEST(Despacho, LockOnRefusesEveryGuardedCommandWithMessage55)
{
    EditorAberto e;
    MDISistema &m = e.abre();
    Module1::BloqueioEdicao = true;
    for (int n = 1; n <= 99; ++n) {
        const Guarda g = Comandos()[size_t(n)].guarda;
        if (g != Guarda::Livre && g != Guarda::Celula && g != Guarda::QuebraPagina)
            continue;
        e.mensagens.clear();
        m.SelecionouMdiOpcao(n);
        // 87 changes nothing on a row without a page break, so it does not ask the guard.
        const QList<qint32> esperado = n == 87 ? QList<qint32>{} : QList<qint32>{55};
        EXPECT_EQ(e.mensagens, esperado) << "command " << n;
    }
    // The row with a page break: 87 asks the guard, 86 does not.
    m.formSpread(1)->Grade1().SetRowPageBreak(1, true);
    e.mensagens.clear();
    m.SelecionouMdiOpcao(87);
    m.SelecionouMdiOpcao(86);
    EXPECT_EQ(e.mensagens, QList<qint32>{55});
    // Unguarded commands still run: the lock itself switches off.
    e.mensagens.clear();
    m.SelecionouMdiOpcao(9);
    EXPECT_FALSE(Module1::BloqueioEdicao);
    EXPECT_TRUE(e.mensagens.isEmpty());
}

// The lock's message turns its own loop, in which the workbook the command started on can close
// (its close key typed as the message came up): the command's end leaves the window that went.
TEST(Despacho, TheWorkbookClosedWhileTheLockMessageWaitsIsLeftAlone)
{
    EditorAberto e;
    e.respostas = {6};
    MDISistema &m = e.abre();
    m.SelecionouMdiOpcao(3);
    const QPointer<FormSpread> f2 = m.formSpread(2);
    ASSERT_TRUE(f2);
    ASSERT_EQ(Module1::FormAtivo, f2.data());
    Module1::BloqueioEdicao = true;
    const auto responde = Module1::RespostaAutomatica;
    Module1::RespostaAutomatica = [&](qint32 numero, const QString &extra) -> qint16 {
        if (numero == 55 && f2) {
            f2->close();
            QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
        return responde(numero, extra);
    };
    QWidget *ferramenta = m.barra(1)->widgetForAction(m.ferramenta(IdComando(55)));
    ASSERT_TRUE(ferramenta);
    QTest::mouseClick(ferramenta, Qt::LeftButton);
    Module1::RespostaAutomatica = responde;
    EXPECT_TRUE(f2.isNull());
    EXPECT_TRUE(e.mensagens.contains(55));
    EXPECT_EQ(Module1::FormAtivo, m.formSpread(1));
}

TEST(Despacho, LockedActiveCellRefusesTheCellCommandsWithMessage56)
{
    EditorAberto e;
    MDISistema &m = e.abre();
    grid::Spread &g = m.formSpread(1)->Grade1();
    g.SetCol(1);
    g.SetRow(1);
    g.SetLock(true);
    g.SetActiveCell(1, 1);
    int trabalhos = 0;
    for (int n : {45, 31, 55, 72})
        RegistraComando(n, [&trabalhos] { ++trabalhos; return true; });
    for (int n : {45, 55, 72, 31}) {
        e.mensagens.clear();
        m.SelecionouMdiOpcao(n);
        EXPECT_EQ(e.mensagens, n == 31 ? QList<qint32>{} : QList<qint32>{56}) << n;
    }
    EXPECT_EQ(trabalhos, 1) << "only the command marked F ran";
    EXPECT_TRUE(Module1::CelulaBloqueada);
    for (int n : {45, 31, 55, 72})
        RegistraComando(n, nullptr);
}

TEST(Despacho, ExitsGiveTheFocusBackOnlyAfterCommandsThatLeaveNoWindowInFront)
{
    EditorAberto e;
    MDISistema &m = e.abre();
    m.activateWindow();
    QApplication::processEvents();
    QWidget *grade = m.formSpread(1)->view();
    // Somewhere else to hold the focus before each command.
    auto *outro = new QLineEdit(&m);
    outro->setGeometry(0, 0, 80, 20);
    outro->show();
    // A number without a command, and a window command, end with the focus on the grid.
    for (int n : {20, 91, 95}) {
        outro->setFocus();
        QApplication::processEvents();
        m.SelecionouMdiOpcao(n);
        QApplication::processEvents();
        EXPECT_TRUE(grade->hasFocus()) << n;
    }
    // A command whose work is another's, registered as leaving its window in front.
    RegistraComando(31, [] { return false; });
    outro->setFocus();
    QApplication::processEvents();
    ASSERT_TRUE(outro->hasFocus());
    m.SelecionouMdiOpcao(31);
    EXPECT_FALSE(grade->hasFocus());
    RegistraComando(31, nullptr);
    // Command 3 answered Não takes the common exit.
    e.respostas = {7};
    outro->setFocus();
    m.SelecionouMdiOpcao(3);
    QApplication::processEvents();
    EXPECT_EQ(m.formSpread(2), nullptr);
    EXPECT_TRUE(grade->hasFocus());
}

TEST(Despacho, ToolClickRunsTheCommandAndRefreshesTheActiveCell)
{
    EditorAberto e;
    MDISistema &m = e.abre();
    grid::Spread &g = m.formSpread(1)->Grade1();
    g.SetActiveCell(3, 4);
    m.ferramenta("ID_009")->trigger();
    EXPECT_TRUE(Module1::BloqueioEdicao);
    EXPECT_EQ(m.ferramenta("ID_009")->toolTip(), "Desbloquear Edição");
    EXPECT_EQ(m.painelStatus(3)->text(), "C4");
    EXPECT_EQ(m.painelStatus(5)->text(), "Liberada");
    m.SSTB_ToolClick("ID_009");
    EXPECT_FALSE(Module1::BloqueioEdicao);
    EXPECT_EQ(m.ferramenta("ID_009")->toolTip(), "Bloquear Edição");
    // Menu titles and the pop-up's own identifier run no command.
    e.mensagens.clear();
    m.SSTB_ToolClick("ID_Planilha");
    m.SSTB_ToolClick("ID_menuPopUp");
    m.SSTB_ToolClick("ID_Fórmula");
    EXPECT_TRUE(e.mensagens.isEmpty());
    // Command 99 answered Não leaves everything running.
    e.respostas = {7};
    m.SSTB_ToolClick("ID_099");
    EXPECT_EQ(e.mensagens, QList<qint32>{29});
    EXPECT_TRUE(m.isVisible());
}
