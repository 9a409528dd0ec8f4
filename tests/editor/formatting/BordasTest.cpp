// The borders window on the running editor: command 32 through the dispatcher, the choices
// and their colours, applying, bare hot letters and Esc, the choices kept for the next opening,
// and screenshots of the window and the sheet.
#include "editor/workspace/Editor.h"
#include "shared/ModalAnswer.h"

#include "formatting/Bordas.h"
#include "grid/Spread.h"
#include "ui/Colors.h"
#include "ui/PictureButton.h"
#include "workspace/FormSpread.h"

#include <QColorDialog>
#include <QPointer>
#include <QTest>
#include <gtest/gtest.h>

using namespace formatting;

TEST(BordasJanela, Command32OpensOnceAppliesAndKeepsTheChoices)
{
    EditorAberto e;
    workspace::MDISistema &m = e.abre();
    m.resize(900, 600);
    grid::Spread &g = m.formSpread(1)->Grade1();
    g.SetBorder(2, 2, 2, 2, 16, 0x0000C0, 11);
    g.SetActiveCell(2, 2);
    m.SelecionouMdiOpcao(32);
    QApplication::processEvents();
    Bordas *b = janelaAberta<Bordas>(m);
    ASSERT_NE(b, nullptr);
    EXPECT_FALSE(b->isModal());
    EXPECT_EQ(b->windowTitle(), "Bordas das Células");
    EXPECT_EQ(Module1::TopicoAuxilio, 25);
    EXPECT_EQ(b->cor()->backColor(), 0x0000C0);
    EXPECT_EQ(b->estilo(7)->backColor(), 0x00FFFF) << "the cell's style, Sólido Fino, is chosen";
    EXPECT_EQ(b->lado(0)->backColor(), 0x0000FF) << "all four sides";
    EXPECT_EQ(b->modo(1)->backColor(), 0xFF0000) << "the outline at every opening";
    m.SelecionouMdiOpcao(32);
    EXPECT_EQ(m.findChildren<Bordas *>().size(), 1);
    testsupport::saveScreenshot(*b, "editor_bordas");

    // Every cell, top side, dashed, over B4:D6.
    b->estilo(3)->setValue(true);
    b->lado(1)->setValue(true);
    b->modo(0)->setValue(true);
    EXPECT_EQ(b->estilo(7)->backColor(), ui::CorFaceBotao);
    EXPECT_EQ(b->estilo(3)->backColor(), 0x00FFFF);
    EXPECT_FALSE(b->estilo(3)->value());
    g.SetSelection(2, 4, 4, 6);
    b->botao(2)->setValue(true);
    EXPECT_FALSE(b->botao(2)->value());
    for (int c = 2; c <= 4; ++c)
        for (int r = 4; r <= 6; ++r) {
            grid::Color cor = 0;
            int estilo = 0;
            g.GetBorder(c, r, 4, cor, estilo);
            EXPECT_EQ(estilo, 2) << c << "," << r;
        }
    // The outline of F4:H8, all sides.
    b->lado(0)->setValue(true);
    b->modo(1)->setValue(true);
    b->estilo(2)->setValue(true);
    g.SetSelection(6, 4, 8, 8);
    b->botao(2)->setValue(true);
    g.ClearSelection();
    QApplication::processEvents();
    testsupport::saveScreenshot(m, "editor_bordas_planilha");

    // The bare letter F closes; the style and side come back at the next opening, and Esc closes.
    QTest::keyClick(b->guardaTeclas(), Qt::Key_F);
    QApplication::processEvents();
    EXPECT_EQ(janelaAberta<Bordas>(m), nullptr);
    g.SetActiveCell(10, 10);
    m.SelecionouMdiOpcao(32);
    QApplication::processEvents();
    b = janelaAberta<Bordas>(m);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->estilo(0)->backColor(), 0x00FFFF) << "a cell without border reads the default style";
    EXPECT_EQ(b->lado(0)->backColor(), 0x0000FF);
    QTest::keyClick(b->guardaTeclas(), Qt::Key_Escape);
    QApplication::processEvents();
    EXPECT_EQ(janelaAberta<Bordas>(m), nullptr);
    EXPECT_TRUE(e.mensagens.isEmpty());
}

// Whole columns from the window: every cell of B:C and the outline of E:F, down every row;
// a screenshot of the sheet.
TEST(BordasJanela, WholeColumnsTakeTheBordersAndShowThem)
{
    EditorAberto e;
    workspace::MDISistema &m = e.abre();
    m.resize(900, 600);
    grid::Spread &g = m.formSpread(1)->Grade1();
    g.SetActiveCell(2, 1);
    m.SelecionouMdiOpcao(32);
    QApplication::processEvents();
    Bordas *b = janelaAberta<Bordas>(m);
    ASSERT_NE(b, nullptr);
    b->estilo(2)->setValue(true);
    b->lado(0)->setValue(true);
    b->modo(0)->setValue(true);
    g.SetSelection(2, -1, 3, -1);
    b->botao(2)->setValue(true);
    b->modo(1)->setValue(true);
    b->estilo(8)->setValue(true);
    g.SetSelection(5, -1, 6, -1);
    b->botao(2)->setValue(true);
    b->close();
    QApplication::processEvents();
    const grid::Sheet &s = g.workbook().sheets[0];
    EXPECT_EQ(s.colFormats().count(2), 1u);
    EXPECT_EQ(s.colFormats().count(5), 1u);
    grid::Color cor = 0;
    int estilo = 0;
    EXPECT_TRUE(g.GetBorder(3, s.maxRows() - 1, 8, cor, estilo) && estilo != 0);
    EXPECT_TRUE(g.GetBorder(5, 40, 1, cor, estilo) && estilo != 0);
    EXPECT_FALSE(g.GetBorder(5, 40, 2, cor, estilo) && estilo != 0) << "inside the outline";
    EXPECT_TRUE(e.mensagens.isEmpty());
    g.ClearSelection();
    QApplication::processEvents();
    testsupport::saveScreenshot(m, "editor_bordas_colunas");
}

// The colour button opens the colour dialog over the window; the window closed meanwhile (its
// close button) goes, with the dialog, once the colour button's action has returned.
TEST(BordasJanela, ClosedWhileItsColourDialogIsOpenGoesOnceTheColourIsChosen)
{
    EditorAberto e;
    workspace::MDISistema &m = e.abre();
    m.SelecionouMdiOpcao(32);
    QApplication::processEvents();
    Bordas *b = janelaAberta<Bordas>(m);
    ASSERT_NE(b, nullptr);
    b->activateWindow();
    QApplication::processEvents();
    const QPointer<Bordas> viva(b);
    bool visto = false, vivaNoFim = false;
    auto t = answerModal<QColorDialog>(visto, [](QColorDialog &) { return true; }, [&](QColorDialog &d) {
        QTest::mouseClick(b->botao(3), Qt::LeftButton);
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        vivaNoFim = !viva.isNull();
        d.setCurrentColor(Qt::red);
        d.accept();
    });
    QTest::mouseClick(b->cor(), Qt::LeftButton);
    EXPECT_TRUE(visto);
    EXPECT_TRUE(vivaNoFim) << "not deleted under its colour button's action";
    testsupport::runDeferredDeletes(viva);
    EXPECT_TRUE(viva.isNull());
}
