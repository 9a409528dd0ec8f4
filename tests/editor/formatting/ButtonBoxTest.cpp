// Button cells: the settings over the selection with undo and locked cells, read back by the
// window that command 58 opens; picture files by their names; a screenshot.
#include "editor/workspace/Editor.h"
#include "Planilha.h"

#include "formatting/BotaoCelula.h"
#include "formatting/ButtonBox.h"
#include "grid/Spread.h"
#include "ui/PictureButton.h"
#include "workspace/Desfazer.h"
#include "workspace/FormSpread.h"

#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <gtest/gtest.h>

using namespace formatting;

// The selection is two blocks, the square 2,2 to 3,3 and the lone cell 5,1. Of those five cells
// 3,3 is locked, which leaves the four in the loop to become buttons.
TEST(BotaoCelula, EveryCellOfTheSelectionBecomesTheButtonAndLockedOnesStay)
{
    PlanilhaAtiva p;
    p.g.SetCol(3);
    p.g.SetRow(3);
    p.g.SetLock(true);
    p.g.SetSelection(2, 2, 3, 3);
    p.g.AddSelection(5, 1, 5, 1);
    AjustesBotao a;
    a.posicao = 2;
    a.tipo = 1;
    a.texto = "Clique";
    a.cor = 0x0000FF;
    a.fonte = "Courier New";
    a.tamanho = 10;
    a.negrito = true;
    // These bytes need not decode as an image: the test only compares the picture read back with
    // the one that was set.
    a.acima.data = QByteArray("BM-fake");
    a.acima.type = 1;
    ASSERT_TRUE(AplicaBotao(a));
    for (auto [c, r] : {std::pair{2, 2}, {2, 3}, {3, 2}, {5, 1}}) {
        p.g.SetCol(c);
        p.g.SetRow(r);
        EXPECT_EQ(p.g.CellType(), grid::CellTypeButton) << c << "," << r;
        AjustesBotao lido;
        // LeBotao takes no coordinates and reads the cell that SetCol and SetRow made current, so
        // both calls have to come first.
        LeBotao(p.g, lido);
        EXPECT_EQ(lido.posicao, 2);
        EXPECT_EQ(lido.tipo, 1);
        EXPECT_EQ(lido.texto, "Clique");
        EXPECT_EQ(lido.cor, 0x0000FFu);
        EXPECT_EQ(lido.fonte, "Courier New");
        EXPECT_EQ(lido.tamanho, 10);
        EXPECT_TRUE(lido.negrito);
        EXPECT_EQ(lido.acima, a.acima);
        EXPECT_TRUE(lido.abaixo.isNull());
    }
    p.g.SetCol(3);
    p.g.SetRow(3);
    EXPECT_NE(p.g.CellType(), grid::CellTypeButton);
    EXPECT_EQ(p.mensagens, QList<qint32>{57});
    EXPECT_EQ(Module1::DesfazerNivel[1], 2);
    EXPECT_TRUE(FiguraAceita("figura.ico"));
    EXPECT_TRUE(FiguraAceita("C:/x/FIGURA.Bmp"));
    EXPECT_FALSE(FiguraAceita("figura.png"));
    // This comes last because AplicaBotao returns false while the edit lock is on, and any apply
    // after it would be refused too.
    Module1::BloqueioEdicao = true;
    EXPECT_FALSE(AplicaBotao(a));
}

// A whole column keeps the button's type and font in its line format; the text goes to its
// cells down to the last row in use, a locked one left (message 57); undo gives the sheet back.
TEST(BotaoCelula, AWholeColumnIsAButtonLineWithItsTextOnTheRowsInUse)
{
    PlanilhaAtiva p(5, 1000);
    // The text is in column 1 and the button goes to column 2, so the last row in use, 6, is that
    // of the sheet and not of the selected column.
    p.escreve("A6", "dado");
    p.g.SetCol(2);
    p.g.SetRow(3);
    p.g.SetLock(true);
    // Row -1 at both ends selects the whole column.
    p.g.SetSelection(2, -1, 2, -1);
    // This is a copy, to be compared after the undo; the reference s taken below follows the live
    // sheet instead.
    const grid::Sheet antes = p.g.workbook().sheets[0];
    AjustesBotao a;
    a.texto = "Clique";
    a.negrito = true;
    ASSERT_TRUE(AplicaBotao(a));
    const grid::Sheet &s = p.g.workbook().sheets[0];
    // Row 900 is far below the rows in use, so its type and font can only come from the column's
    // format.
    EXPECT_EQ(s.format(2, 900).cellType, grid::CellTypeButton);
    EXPECT_TRUE(s.format(2, 900).fontBold);
    EXPECT_NE(s.format(2, 3).cellType, grid::CellTypeButton);
    for (int r : {1, 2, 4, 6}) {
        p.g.SetCol(2);
        p.g.SetRow(r);
        EXPECT_EQ(p.g.TypeButtonText(), "Clique") << r;
    }
    p.g.SetRow(3);
    EXPECT_EQ(p.g.TypeButtonText(), "");
    p.g.SetRow(7);
    EXPECT_EQ(p.g.TypeButtonText(), "") << "past the rows in use";
    // Six rows of column 2 and A6 make 7 cells at most. The limit of 10 fails if the apply stores
    // a cell for each of the 1000 rows.
    EXPECT_LE(s.cellCount(), 10u);
    EXPECT_EQ(p.mensagens, QList<qint32>{57});
    Module1::Desfazer();
    grid::Sheet desfeita = p.g.workbook().sheets[0];
    // The active cell is copied over so that the comparison covers the sheet's contents and not
    // where the cursor ended up.
    desfeita.activeCol = antes.activeCol;
    desfeita.activeRow = antes.activeRow;
    EXPECT_TRUE(desfeita == antes);
}

TEST(ButtonBoxJanela, Command58OpensOnTheButtonAndApplies)
{
    EditorAberto e;
    workspace::MDISistema &m = e.abre();
    grid::Spread &g = m.formSpread(1)->Grade1();
    testsupport::TempDir pasta;
    const QString bmp = pasta.path() + "/figura.bmp";
    QImage img(24, 24, QImage::Format_RGB32);
    img.fill(QColor(0x20, 0xA0, 0x20));
    ASSERT_TRUE(img.save(bmp, "BMP"));
    g.SetActiveCell(2, 2);
    m.SelecionouMdiOpcao(58);
    QApplication::processEvents();
    auto todas = m.findChildren<ButtonBox *>();
    ASSERT_EQ(todas.size(), 1);
    ButtonBox *b = todas.front();
    EXPECT_EQ(b->windowTitle(), "Botão de Seleção (Button Box)");
    EXPECT_EQ(Module1::TopicoAuxilio, 27);
    EXPECT_TRUE(b->Option1[1]->isChecked());
    EXPECT_TRUE(b->Option2[4]->isChecked());
    EXPECT_TRUE(b->TxtGer->text().isEmpty());
    m.SelecionouMdiOpcao(58);
    EXPECT_EQ(m.findChildren<ButtonBox *>().size(), 1);
    // One answer for each of the three picture clicks below, in order: the BMP, the PNG and the
    // cancelled dialog.
    e.arquivos = {bmp, pasta.path() + "/figura.png", ""};
    b->CmdPic[1]->click();
    EXPECT_FALSE(b->Picture1[1]->pixmap().isNull());
    b->CmdPic[3]->click();
    EXPECT_TRUE(b->Picture1[2]->pixmap().isNull()) << "a PNG is not taken";
    b->CmdPic[1]->click();
    EXPECT_FALSE(b->Picture1[1]->pixmap().isNull()) << "a cancelled dialog keeps the picture";
    // The 19 characters are cut to 15.
    b->TxtGer->setText("Enviar agora já!!!!");
    EXPECT_EQ(b->TxtGer->text().size(), 15);
    b->TxtGer->setText("Enviar");
    // Both choices differ from those the window opened with, 4 and 1, so the type 1 and alignment
    // 2 read from the cell below must come from these clicks.
    b->Option2[1]->click();
    b->Option1[2]->setChecked(true);
    testsupport::saveScreenshot(*b, "editor_buttonbox");
    // The button applies and closes the window, which is gone once the events are processed. The
    // screenshot has to be taken before this, and b must not be used again until it is looked up
    // anew.
    b->botao(1)->setValue(true);
    QApplication::processEvents();
    EXPECT_TRUE(m.findChildren<ButtonBox *>().isEmpty());
    g.SetCol(2);
    g.SetRow(2);
    EXPECT_EQ(g.CellType(), grid::CellTypeButton);
    EXPECT_EQ(g.TypeButtonText(), "Enviar");
    EXPECT_EQ(g.TypeButtonAlign(), 2);
    EXPECT_EQ(g.TypeButtonType(), 1);
    EXPECT_FALSE(g.TypeButtonPicture().isNull());
    m.resize(900, 600);
    g.SetColWidth(2, 14);
    g.SetRowHeight(2, 30);
    QApplication::processEvents();
    testsupport::saveScreenshot(m, "editor_buttonbox_planilha");

    // Reopened on the button, the window shows it.
    m.SelecionouMdiOpcao(58);
    QApplication::processEvents();
    b = m.findChildren<ButtonBox *>().front();
    EXPECT_EQ(b->TxtGer->text(), "Enviar");
    EXPECT_TRUE(b->Option2[1]->isChecked());
    EXPECT_TRUE(b->Option1[2]->isChecked());
    EXPECT_FALSE(b->Picture1[1]->pixmap().isNull());
    QTest::keyClick(b->TxtGer, Qt::Key_Escape);
    QApplication::processEvents();
    EXPECT_TRUE(m.findChildren<ButtonBox *>().isEmpty());
}
