// The keys of the workbook windows that reach a tool before the worksheet's key handler: Ctrl+M
// marks the selection for the special paste, F1 opens the help on the workbook's topic, Ctrl+F4
// closes the workbook in front under its closing rule. Each is sent to the grid with the focus.
#include "Editor.h"

#include "grid/GridView.h"
#include "grid/Spread.h"
#include "workspace/FormSpread.h"
#include "workspace/Vizinhos.h"

#include <QMdiArea>
#include <QTest>
#include <gtest/gtest.h>

using namespace workspace;

namespace {

class Atalhos : public ::testing::Test {
protected:
    EditorAberto e;
    MDISistema *m = nullptr;
    void SetUp() override
    {
        m = &e.abre("sem arquivo");
        m->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(m));
        e.mensagens.clear();
    }
    // The grid of a workbook window, in front with the focus, as after a click into it.
    QWidget *grade(int pasta)
    {
        FormSpread *f = m->formSpread(pasta);
        m->areaLivre()->setActiveSubWindow(f);
        f->view()->setFocus(Qt::MouseFocusReason);
        QApplication::processEvents();
        return f->view();
    }
};

} // namespace

TEST_F(Atalhos, CtrlMMarksTheSelectionForTheSpecialPaste)
{
    grid::Spread &g = m->formSpread(1)->Grade1();
    g.SetCol(1);
    g.SetRow(1);
    g.SetText("marcado");
    g.SetActiveCell(1, 1);
    m->SelecionouMdiOpcao(78);
    EXPECT_EQ(e.mensagens, QList<qint32>{10}) << "nothing marked yet";
    e.mensagens.clear();
    QTest::keyClick(grade(1), Qt::Key_M, Qt::ControlModifier);
    g.SetActiveCell(3, 4);
    m->SelecionouMdiOpcao(78);
    EXPECT_EQ(e.mensagens, QList<qint32>{});
    g.SetCol(3);
    g.SetRow(4);
    EXPECT_EQ(g.Text(), "marcado") << "Ctrl+M reached the marking tool";
}

TEST_F(Atalhos, F1InTheWorkbookOpensTopic1)
{
    QList<int> topicos;
    auto antes = ServicosVizinhos().JanelaAuxilio;
    ServicosVizinhos().JanelaAuxilio = [&topicos] { topicos << Module1::TopicoAuxilio; };
    QTest::keyClick(grade(1), Qt::Key_F1);
    ServicosVizinhos().JanelaAuxilio = antes;
    EXPECT_EQ(topicos, QList<int>{1});
}

TEST_F(Atalhos, CtrlF4ClosesTheWorkbookInFrontByItsRule)
{
    // Workbook 1 stays: message 34 and nothing else.
    QTest::keyClick(grade(1), Qt::Key_F4, Qt::ControlModifier);
    QApplication::processEvents();
    EXPECT_EQ(e.mensagens, QList<qint32>{34});
    ASSERT_NE(m->formSpread(1), nullptr);

    // Workbook 2 closes as by its window button: message 25 when modified, Cancelar keeps it.
    e.respostas = {6};
    m->SelecionouMdiOpcao(3);
    ASSERT_NE(m->formSpread(2), nullptr);
    e.mensagens.clear();
    Module1::PastaAlterada[2] = true;
    e.respostas = {2};
    QTest::keyClick(grade(2), Qt::Key_F4, Qt::ControlModifier);
    QApplication::processEvents();
    EXPECT_EQ(e.mensagens, QList<qint32>{25});
    ASSERT_NE(m->formSpread(2), nullptr) << "Cancelar keeps it open";
    e.respostas = {7};
    QTest::keyClick(grade(2), Qt::Key_F4, Qt::ControlModifier);
    QApplication::processEvents();
    EXPECT_EQ(e.mensagens, (QList<qint32>{25, 25}));
    EXPECT_EQ(m->formSpread(2), nullptr) << "Não closes it without saving";
}

// A command run on workbook 2 names its grid window; once that workbook is closed, the name is
// gone with it (the preview reads it).
TEST_F(Atalhos, TheGridWindowOfTheLastCommandGoesWithItsWorkbook)
{
    e.respostas = {6};
    m->SelecionouMdiOpcao(3);
    ASSERT_NE(m->formSpread(2), nullptr);
    QWidget *vista = grade(2);
    m->SelecionouMdiOpcao(78);
    EXPECT_EQ(Module1::HwndSpreadAtivo, vista);
    Module1::PastaAlterada[2] = false;
    QTest::keyClick(grade(2), Qt::Key_F4, Qt::ControlModifier);
    QApplication::processEvents();
    ASSERT_EQ(m->formSpread(2), nullptr);
    EXPECT_EQ(Module1::HwndSpreadAtivo, nullptr);
}
