// Combo lists: read and written without the window (order, gaps closed up, long lists kept
// whole, the lock and the edit lock asked at each apply, undo), and command 72 with its window.
#include "editor/workspace/Editor.h"
#include "Planilha.h"

#include "formatting/ComboBox.h"
#include "formatting/ListaCombo.h"
#include "grid/GridView.h"
#include "grid/Spread.h"
#include "ui/PictureButton.h"
#include "workspace/Desfazer.h"
#include "workspace/FormSpread.h"

#include <QScrollBar>
#include <gtest/gtest.h>

using namespace formatting;

// AplicaLista writes to the active cell set by ativa, while LeLista reads the grid's current
// column and row, so SetCol and SetRow must come before each read here.
TEST(ListaCombo, ItemsCloseUpAndComeBackInOrderWithUndo)
{
    PlanilhaAtiva p;
    p.ativa("B2");
    // Six entries go in, three of them empty. The gaps close up, so the read below gives "um",
    // "dois" and "três" in that order.
    ASSERT_TRUE(AplicaLista({"um", "", "", "dois", "", "três"}));
    p.g.SetCol(2);
    p.g.SetRow(2);
    EXPECT_EQ(p.g.CellType(), grid::CellTypeComboBox);
    EXPECT_EQ(LeLista(p.g), (QStringList{"um", "dois", "três"}));
    // One apply records one undo level, whatever the number of items.
    EXPECT_EQ(Module1::DesfazerNivel[1], 1);
    EXPECT_TRUE(Module1::PastaAlterada[1]);
    // Another active cell takes the same list; undo puts the first back as it was.
    p.ativa("C5");
    // An empty list is a valid apply and no refusal: the call returns true and C5 becomes a combo
    // box that has no items.
    ASSERT_TRUE(AplicaLista({}));
    p.g.SetCol(3);
    p.g.SetRow(5);
    EXPECT_EQ(p.g.CellType(), grid::CellTypeComboBox);
    EXPECT_TRUE(LeLista(p.g).isEmpty());
    // Undo runs newest first. The first call takes back C5 and the second B2, so both are needed
    // before B2 is read.
    Module1::Desfazer();
    Module1::Desfazer();
    p.g.SetCol(2);
    p.g.SetRow(2);
    EXPECT_NE(p.g.CellType(), grid::CellTypeComboBox);
    // A cell that is no combo box has no items.
    EXPECT_TRUE(LeLista(p.g).isEmpty());
}

TEST(ListaCombo, ALockedActiveCellOrTheEditLockRefuseTheApply)
{
    PlanilhaAtiva p;
    p.ativa("A1");
    p.g.SetCol(1);
    p.g.SetRow(1);
    p.g.SetLock(true);
    EXPECT_FALSE(AplicaLista({"x"}));
    EXPECT_EQ(p.mensagens, QList<qint32>{56});
    p.g.SetCol(1);
    p.g.SetRow(1);
    // The refusal comes before any write: the cell keeps the type it had.
    EXPECT_NE(p.g.CellType(), grid::CellTypeComboBox);
    p.ativa("A2");
    // A2 itself was not locked by this test, so the refusal that follows comes from the edit lock
    // alone.
    Module1::BloqueioEdicao = true;
    EXPECT_FALSE(AplicaLista({"x"}));
    EXPECT_EQ(p.mensagens, (QList<qint32>{56, 55}));
    // Neither refused apply leaves an undo level behind.
    EXPECT_EQ(Module1::DesfazerNivel[1], 0);
}

TEST(ComboBoxJanela, Command72ShowsTheItemsAndALongListIsKeptWhole)
{
    EditorAberto e;
    workspace::MDISistema &m = e.abre();
    grid::Spread &g = m.formSpread(1)->Grade1();
    g.SetActiveCell(2, 2);
    // AplicaLista takes no grid argument, so the active grid is pointed at this sheet before the
    // list is applied.
    Module1::SpreadAtivo = &g;
    QStringList longa;
    for (int i = 1; i <= 60; ++i)
        longa << QStringLiteral("Item %1").arg(i);
    ASSERT_TRUE(AplicaLista(longa));
    m.SelecionouMdiOpcao(72);
    QApplication::processEvents();
    auto todas = m.findChildren<ComboBox *>();
    ASSERT_EQ(todas.size(), 1);
    ComboBox *c = todas.front();
    EXPECT_EQ(c->windowTitle(), "Quadro de Seleção (Combo Box)");
    EXPECT_EQ(Module1::TopicoAuxilio, 28);
    // The window's row count follows the list: 60 items give 60 rows, with the title in header row
    // 0.
    EXPECT_EQ(c->SpreadCombo().MaxRows(), 60);
    EXPECT_EQ(c->SpreadCombo().GetText(1, 0), "Textos da Combo Box");
    EXPECT_EQ(c->SpreadCombo().GetText(1, 60), "Item 60");
    m.SelecionouMdiOpcao(72);
    EXPECT_EQ(m.findChildren<ComboBox *>().size(), 1);
    c->SpreadCombo().SetCol(1);
    c->SpreadCombo().SetRow(2);
    // Blanking row 2 takes out "Item 2". After the apply the list closes up to 59 items, and index
    // 1 holds "Item 3".
    c->SpreadCombo().SetText("");
    testsupport::saveScreenshot(*c, "editor_combobox");
    EXPECT_FALSE(c->vista()->horizontalBar()->isVisible()) << "the one column fits";
    EXPECT_TRUE(c->vista()->verticalBar()->isVisible());
    // This button applies the rows to the cell and closes the window, which is gone once the
    // pending events have run.
    c->botao(1)->setValue(true);
    QApplication::processEvents();
    EXPECT_TRUE(m.findChildren<ComboBox *>().isEmpty());
    g.SetCol(2);
    g.SetRow(2);
    const QStringList lida = LeLista(g);
    ASSERT_EQ(lida.size(), 59);
    EXPECT_EQ(lida[1], "Item 3");
    EXPECT_EQ(lida.last(), "Item 60");
}
