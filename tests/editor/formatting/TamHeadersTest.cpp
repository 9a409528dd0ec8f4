// The dimensions window on the running editor: command 31 through the dispatcher, what it
// reads of the sheet, the size and colour boxes refusing bad entries, the sections applied from
// their buttons, the header bars' tracks, and screenshots.
#include "editor/workspace/Editor.h"

#include "formatting/TamHeaders.h"
#include "grid/Spread.h"
#include "ui/Beep.h"
#include "workspace/FormSpread.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QTest>
#include <gtest/gtest.h>

using namespace formatting;

namespace {

// Command 31 as the menu gives it: the window it opens.
TamHeaders *abre(workspace::MDISistema &m)
{
    m.SelecionouMdiOpcao(31);
    QApplication::processEvents();
    return janelaAberta<TamHeaders>(m);
}

void digita(QLineEdit *campo, const QString &texto, QWidget *depois)
{
    campo->setFocus(Qt::OtherFocusReason);
    QApplication::processEvents();
    campo->selectAll();
    QTest::keyClicks(campo, texto);
    depois->setFocus(Qt::OtherFocusReason);
    QApplication::processEvents();
}

} // namespace

TEST(TamHeadersJanela, Command31ReadsTheSheetAndAppliesItsSections)
{
    EditorAberto e;
    workspace::MDISistema &m = e.abre();
    grid::Spread &g = m.formSpread(1)->Grade1();
    g.SetMaxCols(5);
    g.SetRowHeight(-1000, 75);
    g.SetColWidth(3, 8.4);
    g.SetActiveCell(3, 2);
    m.SelecionouMdiOpcao(31);
    QApplication::processEvents();
    TamHeaders *t = janelaAberta<TamHeaders>(m);
    ASSERT_NE(t, nullptr);
    EXPECT_FALSE(t->isModal());
    EXPECT_EQ(t->windowTitle(), "Dimensionamentos");
    EXPECT_EQ(Module1::TopicoAuxilio, 23);
    EXPECT_EQ(t->Text1[1]->text(), "05");
    EXPECT_EQ(t->VSCol->value(), 46) << "a height of 75 puts the bar at 15";
    EXPECT_EQ(t->LblCol[1]->text(), "75");
    EXPECT_EQ(t->LblSel[1]->text(), "008.500");
    m.SelecionouMdiOpcao(31);
    EXPECT_EQ(m.findChildren<TamHeaders *>().size(), 1);
    t->activateWindow();
    QApplication::setActiveWindow(t);
    testsupport::saveScreenshot(*t, "editor_tamheaders");

    // The size boxes: letters never reach them; 0 and too many are refused with the old value.
    digita(t->Text1[1], "0", t->Text1[2]);
    EXPECT_EQ(e.mensagens.last(), 37);
    EXPECT_EQ(t->Text1[1]->text(), "05");
    digita(t->Text1[1], "1a2", t->Text1[2]);
    EXPECT_EQ(t->Text1[1]->text(), "12");
    // A colour out of range beeps, says so and keeps the old number.
    const QString antes = t->TxtCor[1]->text();
    ui::clearRecordedBeeps();
    digita(t->TxtCor[1], "-1", t->Text1[2]);
    EXPECT_EQ(t->TxtCor[1]->text(), antes);
    ASSERT_FALSE(ui::recordedBeeps().isEmpty());
    EXPECT_EQ(ui::recordedBeeps().front(), (ui::Tone{800, 200}));
    digita(t->TxtCor[1], "65535", t->Text1[2]);
    EXPECT_EQ(t->Estilo[1].corFundo, 65535);

    // Static excludes the background colour.
    t->ChkCol[0]->click();
    EXPECT_FALSE(t->ChkCol[5]->isEnabled());
    t->ChkCol[0]->click();
    EXPECT_TRUE(t->ChkCol[5]->isEnabled());

    // Section 1 grows the sheet; section 2 keeps the height read (75) without moving the bar.
    t->CmdAplicar[1]->click();
    EXPECT_EQ(g.MaxCols(), 12);
    t->ChkCol[5]->click();
    t->CmdAplicar[2]->click();
    EXPECT_EQ(g.RowHeight(-1000), 75);
    g.SetRow(-1000);
    g.SetCol(2);
    EXPECT_EQ(g.BackColor(), 65535u);
    // Width 8.375 from the bars, on the active column.
    t->HSSel[1]->setValue(8);
    t->HSSel[2]->setValue(3);
    EXPECT_EQ(t->LblSel[1]->text(), "008.375");
    t->CmdAplicar[4]->click();
    EXPECT_EQ(g.ColWidth(3), 8.375);
    // Up on the width's bar raises it.
    t->HSSel[1]->setFocus();
    QTest::keyClick(t->HSSel[1], Qt::Key_Up);
    EXPECT_EQ(t->LblSel[1]->text(), "009.375");
    t->ChkScroll[1]->setChecked(true);
    t->ChkScroll[2]->setChecked(true);
    t->ChkScroll[3]->setChecked(false);
    t->CmdAplicar[6]->click();
    EXPECT_EQ(g.ScrollBars(), 2);
    QApplication::processEvents();
    testsupport::saveScreenshot(*t, "editor_tamheaders_aplicado");
    t->CmdFechar->click();
    QApplication::processEvents();
    EXPECT_EQ(janelaAberta<TamHeaders>(m), nullptr);
}

// A click into a size or colour box selects its text, as Tab does, so that what is typed
// replaces it; leaving the box shows the number as the window writes it.
TEST(TamHeadersJanela, AClickIntoABoxSelectsItsText)
{
    EditorAberto e;
    workspace::MDISistema &m = e.abre();
    grid::Spread &g = m.formSpread(1)->Grade1();
    g.SetMaxCols(10);
    g.SetMaxRows(1002);
    TamHeaders *t = abre(m);
    ASSERT_NE(t, nullptr);
    struct Caso {
        const char *nome;
        QLineEdit *campo;
        const char *selecionado, *tecla, *fica;
    };
    const Caso casos[] = {{"Colunas", t->Text1[1], "10", "7", "07"},
                          {"Linhas", t->Text1[2], "1002", "9", "09"},
                          {"cor de fundo", t->TxtCor[1], nullptr, "255", "255"},
                          {"cor do texto", t->TxtFte[2], nullptr, "0", "0"}};
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        const QString antes = c.campo->text();
        testsupport::clicaNoCampo(*c.campo);
        ASSERT_EQ(QApplication::focusWidget(), c.campo);
        EXPECT_EQ(c.campo->selectedText(), c.selecionado ? QString::fromLatin1(c.selecionado) : antes);
        if (c.campo == t->Text1[2])
            testsupport::saveScreenshot(*t, "editor_tamheaders_linhas_clicadas");
        QTest::keyClicks(QApplication::focusWidget(), QString::fromLatin1(c.tecla));
        EXPECT_EQ(c.campo->text(), QString::fromLatin1(c.tecla));
        t->VSSel[1]->setFocus(Qt::TabFocusReason);
        QApplication::processEvents();
        EXPECT_EQ(c.campo->text(), QString::fromLatin1(c.fica));
    }
    EXPECT_TRUE(e.mensagens.isEmpty());
    t->CmdFechar->click();
}

// The rows box groups thousands with the program's ".", whatever the system's locale, and
// "Aplicar" writes the number it shows: 1.000 rows are a thousand, typed 2000 shows 2.000.
TEST(TamHeadersJanela, TheRowsBoxGroupsThousandsAndAplicarWritesWhatItShows)
{
    EditorAberto e;
    workspace::MDISistema &m = e.abre();
    grid::Spread &g = m.formSpread(1)->Grade1();
    g.SetMaxRows(1000);
    TamHeaders *t = abre(m);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->Text1[2]->text(), QStringLiteral("1.000"));
    t->CmdAplicar[1]->click();
    EXPECT_EQ(g.MaxRows(), 1000);
    testsupport::clicaNoCampo(*t->Text1[2]);
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("2000"));
    testsupport::clicaNoCampo(*t->Text1[1]);
    EXPECT_EQ(t->Text1[2]->text(), QStringLiteral("2.000"));
    testsupport::saveScreenshot(*t, "editor_tamheaders_milhares");
    QTest::mouseClick(t->CmdAplicar[1], Qt::LeftButton);
    EXPECT_EQ(g.MaxRows(), 2000);
    EXPECT_TRUE(e.mensagens.isEmpty()) << e.mensagens.value(0);
    t->CmdFechar->click();
}

// The two header bars have a track between their arrows: a click on it moves the bar one step,
// as on the other bars of the window.
TEST(TamHeadersJanela, TheHeaderBarsHaveATrackToClick)
{
    EditorAberto e;
    workspace::MDISistema &m = e.abre();
    m.SelecionouMdiOpcao(31);
    QApplication::processEvents();
    TamHeaders *t = janelaAberta<TamHeaders>(m);
    ASSERT_NE(t, nullptr);
    t->activateWindow();
    QApplication::processEvents();
    for (QScrollBar *b : {t->VSCol, t->HSRow, t->HSSel[1], t->VSSel[1]}) {
        QStyleOptionSlider o;
        o.initFrom(b);
        o.subControls = QStyle::SC_All;
        o.orientation = b->orientation();
        o.minimum = b->minimum();
        o.maximum = b->maximum();
        o.sliderPosition = o.sliderValue = b->value();
        o.singleStep = b->singleStep();
        o.pageStep = b->pageStep();
        if (b->orientation() == Qt::Horizontal)
            o.state |= QStyle::State_Horizontal;
        const QRect pista = b->style()->subControlRect(QStyle::CC_ScrollBar, &o, QStyle::SC_ScrollBarGroove, b);
        const QRect cursor = b->style()->subControlRect(QStyle::CC_ScrollBar, &o, QStyle::SC_ScrollBarSlider, b);
        const bool vertical = b->orientation() == Qt::Vertical;
        const int folga = vertical ? pista.height() - cursor.height() : pista.width() - cursor.width();
        ASSERT_GT(folga, 4) << b->objectName().toStdString() << " track " << pista.width() << "x" << pista.height();
        // A click on the track past the slider (towards the end that is farther away).
        const bool paraFim = vertical ? pista.bottom() - cursor.bottom() > cursor.top() - pista.top()
                                      : pista.right() - cursor.right() > cursor.left() - pista.left();
        QPoint ponto = pista.center();
        if (vertical)
            ponto.setY(paraFim ? (cursor.bottom() + pista.bottom()) / 2 + 1 : (pista.top() + cursor.top()) / 2);
        else
            ponto.setX(paraFim ? (cursor.right() + pista.right()) / 2 + 1 : (pista.left() + cursor.left()) / 2);
        const int antes = b->value();
        QTest::mousePress(b, Qt::LeftButton, {}, ponto);
        QTest::mouseRelease(b, Qt::LeftButton, {}, ponto);
        EXPECT_EQ(b->value(), antes + (paraFim ? 1 : -1));
    }
    testsupport::saveScreenshot(*t, "editor_tamheaders_barras");
    t->close();
}

// The window stays open while the user works: a lock switched on meanwhile stops every one of
// its applies with message 55, and the sheet and its history stay as they were.
TEST(TamHeadersJanela, EachApplyAsksTheEditLockAgain)
{
    EditorAberto e;
    workspace::MDISistema &m = e.abre();
    grid::Spread &g = m.formSpread(1)->Grade1();
    g.SetActiveCell(3, 2);
    m.SelecionouMdiOpcao(31);
    QApplication::processEvents();
    TamHeaders *t = janelaAberta<TamHeaders>(m);
    ASSERT_NE(t, nullptr);
    t->HSSel[1]->setValue(20);
    t->VSSel[1]->setValue(999 - 30);
    t->Text1[1]->setText("40");
    t->ChkCol[5]->setChecked(true);
    t->ChkScroll[2]->setChecked(false);
    Module1::PastaAlterada[1] = false;
    const grid::Workbook antes = g.workbook();
    m.ferramenta("ID_009")->trigger();
    ASSERT_TRUE(Module1::BloqueioEdicao);
    for (int i = 1; i <= 6; ++i) {
        SCOPED_TRACE(i);
        e.mensagens.clear();
        QTest::mouseClick(t->CmdAplicar[i], Qt::LeftButton);
        EXPECT_EQ(e.mensagens, QList<qint32>{55});
        EXPECT_TRUE(g.workbook() == antes);
        EXPECT_EQ(Module1::DesfazerNivel[1], 0);
        EXPECT_FALSE(Module1::PastaAlterada[1]);
    }
    m.ferramenta("ID_009")->trigger();
    QTest::mouseClick(t->CmdAplicar[4], Qt::LeftButton);
    EXPECT_EQ(g.ColWidth(3), 20) << "free again, the apply works";
    t->close();
    Module1::BloqueioEdicao = false;
}
