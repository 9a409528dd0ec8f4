// Commands 43 and 44 and the moves they allow: with the moving on, a row (column) dragged by
// its header onto another goes there with its content, format, height and note, the formulas
// following; the tool shows the state; the edit lock and locked cells refuse the move; a move
// is one undo level. With the moving off the drag selects as before.
#include "Editor.h"

#include "grid/GridView.h"
#include "grid/Spread.h"
#include "workspace/Comandos.h"
#include "workspace/Desfazer.h"
#include "workspace/FormSpread.h"

#include <QAction>
#include <QTest>
#include <gtest/gtest.h>

using namespace workspace;

namespace {

class Mover : public ::testing::Test {
protected:
    EditorAberto e;
    MDISistema *m = nullptr;
    grid::GridView *vista = nullptr;
    void SetUp() override
    {
        m = &e.abre("sem arquivo");
        Module1::BloqueioEdicao = false;
        vista = m->formSpread(1)->view();
        grid::Spread &s = g();
        s.SetSheet(1);
        for (int r = 1; r <= 5; ++r) {
            s.SetCol(1);
            s.SetRow(r);
            s.SetText(QStringLiteral("L%1").arg(r));
        }
        // Row 2: its own height, a bold line format, a note; a formula below reads it.
        s.SetRowHeight(2, 20);
        s.SetCol(-1);
        s.SetRow(2);
        s.SetFontBold(true);
        s.SetCol(2);
        s.SetRow(2);
        s.SetCellNote(QStringLiteral("nota"));
        s.SetCol(3);
        s.SetRow(8);
        s.SetFormula(QStringLiteral("CONCATENATE(LEN(A2),A2)"));
        Module1::LimpaDesfazer(1);
        Module1::PastaAlterada[1] = false;
        e.mensagens.clear();
    }
    void TearDown() override { Module1::BloqueioEdicao = false; }
    grid::Spread &g() { return m->formSpread(1)->Grade1(); }
    QString texto(int c, int r) { return g().workbook().sheets[0].text(c, r); }
    // The user drags the header of row (or column) `de` onto `para`.
    void arrasta(bool colunas, int de, int para)
    {
        const QPoint a = colunas ? vista->cellRect(de, 0).center() : vista->cellRect(0, de).center();
        const QPoint b = colunas ? vista->cellRect(para, 0).center() : vista->cellRect(0, para).center();
        QTest::mousePress(vista, Qt::LeftButton, {}, a);
        QTest::mouseMove(vista, (a + b) / 2);
        QTest::mouseMove(vista, b);
        QTest::mouseRelease(vista, Qt::LeftButton, {}, b);
        QApplication::processEvents();
    }
    QStringList coluna1()
    {
        QStringList l;
        for (int r = 1; r <= 5; ++r)
            l << texto(1, r);
        return l;
    }
};

} // namespace

TEST_F(Mover, Command43LetsARowBeDraggedToAnotherWithEverythingItHolds)
{
    QAction *ferramenta = m->ferramenta(IdComando(43));
    ASSERT_NE(ferramenta, nullptr);
    arrasta(false, 2, 4);
    EXPECT_EQ(coluna1(), (QStringList{"L1", "L2", "L3", "L4", "L5"})) << "with the moving off a drag selects";
    int c, r, c2, r2;
    ASSERT_EQ(g().SelectionCount(), 1);
    g().GetSelection(0, c, r, c2, r2);
    EXPECT_EQ(std::make_pair(r, r2), std::make_pair(2, 4));

    m->SelecionouMdiOpcao(43);
    EXPECT_TRUE(g().UserMoveRows());
    EXPECT_TRUE(ferramenta->isChecked()) << "the tool shows its on picture";
    arrasta(false, 2, 4);
    EXPECT_EQ(coluna1(), (QStringList{"L1", "L3", "L4", "L2", "L5"}));
    EXPECT_DOUBLE_EQ(g().RowHeight(4), 20);
    EXPECT_NE(g().RowHeight(2), 20);
    g().SetCol(5);
    g().SetRow(4);
    EXPECT_TRUE(g().FontBold()) << "the row's own format went along";
    g().SetRow(2);
    EXPECT_FALSE(g().FontBold());
    g().SetCol(2);
    g().SetRow(4);
    EXPECT_EQ(g().CellNote(), "nota");
    g().SetCol(3);
    g().SetRow(8);
    EXPECT_EQ(g().Formula(), "CONCATENATE(LEN(A4),A4)") << "the formula follows the row";
    EXPECT_EQ(g().Text(), "2L2");
    EXPECT_EQ(g().ActiveRow(), 4) << "the active cell goes with the row";
    EXPECT_TRUE(Module1::PastaAlterada[1]);
    EXPECT_EQ(e.mensagens, QList<qint32>{});

    // One undo level brings everything back.
    EXPECT_EQ(Module1::DesfazerNivel[1], 1);
    Module1::ComandoDesfazer();
    EXPECT_EQ(coluna1(), (QStringList{"L1", "L2", "L3", "L4", "L5"}));
    EXPECT_DOUBLE_EQ(g().RowHeight(2), 20);
    g().SetCol(3);
    g().SetRow(8);
    EXPECT_EQ(g().Formula(), "CONCATENATE(LEN(A2),A2)");

    m->SelecionouMdiOpcao(43);
    EXPECT_FALSE(g().UserMoveRows());
    EXPECT_FALSE(ferramenta->isChecked()) << "and its off picture again";
}

TEST_F(Mover, TheEditLockAndLockedCellsRefuseTheMove)
{
    m->SelecionouMdiOpcao(43);
    Module1::BloqueioEdicao = true;
    arrasta(false, 1, 3);
    EXPECT_EQ(e.mensagens, QList<qint32>{55});
    Module1::BloqueioEdicao = false;
    // A locked cell in a row between: that row would change place too.
    g().SetCol(4);
    g().SetRow(2);
    g().SetLock(true);
    e.mensagens.clear();
    arrasta(false, 1, 3);
    EXPECT_EQ(e.mensagens, QList<qint32>{56});
    EXPECT_EQ(coluna1(), (QStringList{"L1", "L2", "L3", "L4", "L5"}));
    EXPECT_EQ(Module1::DesfazerNivel[1], 0);
    EXPECT_FALSE(Module1::PastaAlterada[1]);
    // Beyond the locked row the move goes.
    arrasta(false, 3, 5);
    EXPECT_EQ(coluna1(), (QStringList{"L1", "L2", "L4", "L5", "L3"}));
}

TEST_F(Mover, Command44MovesColumns)
{
    g().SetCol(2);
    g().SetRow(1);
    g().SetText(QStringLiteral("B1"));
    m->SelecionouMdiOpcao(44);
    EXPECT_TRUE(m->ferramenta(IdComando(44))->isChecked());
    arrasta(true, 1, 3);
    EXPECT_EQ(texto(3, 1), "L1");
    EXPECT_EQ(texto(1, 1), "B1");
    g().SetCol(2);
    g().SetRow(8);
    EXPECT_EQ(g().Formula(), "CONCATENATE(LEN(C2),C2)") << "the formula moved from C8 to B8 and reads the moved column";
    EXPECT_EQ(g().Text(), "2L2");
}
