// Grid colours: each colour of a pair judged alone, what the window reads and applies through
// command 33, the edit lock asked again, and a screenshot.
#include "editor/workspace/Editor.h"
#include "Planilha.h"

#include "formatting/GridsHeaders.h"
#include "grid/Spread.h"
#include "ui/PictureButton.h"
#include "workspace/FormSpread.h"

#include <QCheckBox>
#include <QRadioButton>
#include <gtest/gtest.h>

using namespace formatting;

TEST(CoresGrade, WhiteGivesOnlyThatColourTheSystemDefault)
{
    PlanilhaAtiva p;
    AjustesCores a;
    // Slot 0 reaches none of the colours checked here. Slot 1 is the grid line, 2 and 3 the locked
    // text and back, 4 and 5 the odd rows' text and back, 6 and 7 the even rows' text and back.
    // White in slots 3, 4 and 6 becomes the system default, with the other half of each pair
    // untouched.
    a.cores = {0, 0x00FF00, 0x0000FF, 0xFFFFFF, 0xFFFFFF, 0x123456, 0xFFFFFF, 0x654321};
    a.vertical = false;
    a.horizontal = true;
    a.solido = true;
    a.estiloFundo = 2;
    ASSERT_TRUE(AplicaCores(a));
    EXPECT_EQ(p.g.GridColor(), 0x00FF00u);
    EXPECT_EQ(p.g.LockForeColor(), 0x0000FFu) << "the locked text keeps its colour";
    EXPECT_EQ(p.g.LockBackColor(), CorPadraoLinhas) << "the locked back was white";
    grid::Color ob = 0, of = 0, eb = 0, ef = 0;
    // This getter gives the back before the text, the reverse of the order in the settings.
    p.g.GetOddEvenRowColor(ob, of, eb, ef);
    EXPECT_EQ(of, CorPadraoLinhas) << "odd text was white";
    EXPECT_EQ(ob, 0x123456u) << "odd back keeps its colour";
    EXPECT_EQ(ef, CorPadraoLinhas);
    EXPECT_EQ(eb, 0x654321u);
    EXPECT_FALSE(p.g.GridShowVert());
    EXPECT_TRUE(p.g.GridShowHoriz());
    EXPECT_TRUE(p.g.GridSolid());
    EXPECT_EQ(p.g.BackColorStyle(), 2);
    EXPECT_TRUE(Module1::PastaAlterada[1]);
    // The colours mark the workbook as changed but record no undo level.
    EXPECT_EQ(Module1::DesfazerNivel[1], 0);
    // Read back as written; no option chosen leaves the style.
    AjustesCores lido = LeCores(p.g);
    EXPECT_EQ(lido.cores[5], 0x123456u);
    // A style of -1 stands for no option chosen, so the 2 applied before has to survive this
    // apply.
    lido.estiloFundo = -1;
    ASSERT_TRUE(AplicaCores(lido));
    EXPECT_EQ(p.g.BackColorStyle(), 2);
    // The lock is turned on after earlier applies have succeeded, which shows that AplicaCores
    // asks for it at each call.
    Module1::BloqueioEdicao = true;
    EXPECT_FALSE(AplicaCores(a));
    EXPECT_EQ(p.mensagens, QList<qint32>{55});
}

TEST(GridsHeadersJanela, Command33ReadsAndApplies)
{
    EditorAberto e;
    workspace::MDISistema &m = e.abre();
    grid::Spread &g = m.formSpread(1)->Grade1();
    // The colour and style are set before the window opens, because it reads them from the sheet
    // to fill its controls.
    g.SetGridColor(0x808000);
    g.SetBackColorStyle(3);
    m.SelecionouMdiOpcao(33);
    QApplication::processEvents();
    auto todas = m.findChildren<GridsHeaders *>();
    ASSERT_EQ(todas.size(), 1);
    GridsHeaders *j = todas.front();
    EXPECT_EQ(j->windowTitle(), "Grids e Headers - Formatação");
    EXPECT_EQ(Module1::TopicoAuxilio, 26);
    EXPECT_EQ(j->CmdCor[1]->backColor(), 0x808000);
    // The option's index is not the style number: style 3 checks Option1[4], and Option1[2] below
    // gives style 0.
    EXPECT_TRUE(j->Option1[4]->isChecked());
    m.SelecionouMdiOpcao(33);
    EXPECT_EQ(m.findChildren<GridsHeaders *>().size(), 1);
    // The colour buttons use the same indexes as the settings' slots: 5 is the odd rows' back and
    // 4 their text.
    j->CmdCor[5]->setBackColor(0xC0FFC0);
    j->CmdCor[4]->setBackColor(0x000080);
    j->Option1[2]->setChecked(true);
    testsupport::saveScreenshot(*j, "editor_gridsheaders");
    // This button applies and leaves the window open with the mark on it; button 3 below closes
    // it.
    j->botao(2)->setValue(true);
    grid::Color ob = 0, of = 0, eb = 0, ef = 0;
    g.GetOddEvenRowColor(ob, of, eb, ef);
    EXPECT_EQ(ob, 0xC0FFC0u);
    EXPECT_EQ(of, 0x000080u);
    EXPECT_EQ(g.BackColorStyle(), 0);
    EXPECT_EQ(j->botaoMarcado(), 2);
    j->botao(3)->setValue(true);
    QApplication::processEvents();
    EXPECT_TRUE(m.findChildren<GridsHeaders *>().isEmpty());
    m.resize(900, 600);
    QApplication::processEvents();
    testsupport::saveScreenshot(m, "editor_gridsheaders_planilha");
}
