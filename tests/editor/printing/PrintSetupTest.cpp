// The page-setup window on the active sheet: what it shows at opening, the margin bars with
// their labels and page pictures, the checks of the number fields (message 37, the previous
// text back), the buttons' results and what each writes, the direct print, and a screenshot
// with each margin bar focused.
#include "Impressao.h"

#include "printing/PrintSetup.h"
#include "ui/Colors.h"
#include "ui/PictureButton.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QRadioButton>
#include <QScrollBar>
#include <QTest>
#include <gtest/gtest.h>

using namespace impressao;
using printing::PrintSetup;

namespace {

// Builds and shows the window modelessly, so the test body runs on while it is open. A test
// declares it after the sheet's settings are in place, because they are what the window is
// expected to show, and after the EditorImpressao, so that it is destroyed before the editor.
struct Janela {
    PrintSetup s;
    Janela()
    {
        s.show();
        // The tests ask for hasFocus() and the focus widget, which Qt grants only within an active
        // window.
        s.activateWindow();
        QApplication::processEvents();
    }
};

// Types into a number field and leaves it for the next field.
void digita(PrintSetup &s, int campo, const QString &texto)
{
    // The focus goes in first and on to the header afterwards, since the check under test belongs
    // to leaving the field; setText alone moves no focus.
    s.campo(campo)->setFocus();
    QApplication::processEvents();
    s.campo(campo)->setText(texto);
    s.cabecalho()->setFocus();
    QApplication::processEvents();
}

} // namespace

TEST(PrintSetup, OpensWithTheSheetsSettings)
{
    EditorImpressao e;
    grid::Spread &g = grade();
    g.SetPrintMarginTop(1417);
    g.SetPrintMarginLeft(720);
    g.SetPrintMarginBottom(8000);
    g.SetPrintPageOrder(2);
    g.SetPrintScalingMethod(2);
    g.SetPrintZoomFactor(1);
    g.SetPrintGrid(false);
    g.SetPrintHeader("/c/fb1Relatório/n");
    Janela j;
    PrintSetup &s = j.s;
    EXPECT_EQ(s.windowTitle(), "Configuração de Impressão");
    EXPECT_TRUE(printing::ConfigImpressaoAberta);
    // 2 is the answer until Ok is pressed, so a window that is merely closed reads as not
    // confirmed; Ok turns it into 1.
    EXPECT_EQ(Module1::MsgResposta, 2);
    EXPECT_EQ(s.metodo()->currentText(), "Zoom");
    EXPECT_EQ(s.campo(4)->text(), "100");
    EXPECT_TRUE(s.ordem(2)->isChecked());
    EXPECT_TRUE(s.orientacao(1)->isChecked()) << "orientation 0 shows as Retrato";
    EXPECT_FALSE(s.opcao(5)->isChecked());
    EXPECT_TRUE(s.opcao(6)->isChecked());
    EXPECT_EQ(s.cabecalho()->text(), "/c/fb1Relatório/n");
    // The bar runs backwards in tenths of a centimetre, as 99 minus the margin. 1417 twips are 2.5
    // cm, or 25 tenths, and 99 - 25 = 74; 720 twips are 1.27 cm, shown as 1.3, and 99 - 13 = 86.
    EXPECT_EQ(s.barraMargem(1)->value(), 74);
    EXPECT_EQ(s.rotuloMargem(1)->text(), cm("2.5"));
    EXPECT_EQ(s.barraMargem(2)->value(), 86);
    EXPECT_EQ(s.rotuloMargem(2)->text(), cm("1.3"));
    // 8000 twips are 14.1 cm, beyond the 9.9 cm the bar can express, so it stops at 0 while the
    // label still tells the real margin.
    EXPECT_EQ(s.barraMargem(4)->value(), 0) << "wider than the bar";
    EXPECT_EQ(s.rotuloMargem(4)->text(), cm("14.1"));
    EXPECT_EQ(s.figuraMostrada(), 0);
    EXPECT_EQ(s.botaoMarcado(), 1);
    EXPECT_EQ(s.botao(1)->backColor(), ui::CorFaceBotao) << "marked, not highlighted";
    // The help topic is global: 19 while the window is open, and closing has to put it back to 1.
    EXPECT_EQ(Module1::TopicoAuxilio, 19);
    s.close();
    EXPECT_FALSE(printing::ConfigImpressaoAberta);
    EXPECT_EQ(Module1::TopicoAuxilio, 1);
}

TEST(PrintSetup, MarginBarsShowTheirPictureAndWriteOnlyWhenMoved)
{
    EditorImpressao e;
    grid::Spread &g = grade();
    g.SetPrintMarginTop(720);
    g.SetPrintMarginLeft(720);
    g.SetPrintMarginRight(720);
    g.SetPrintMarginBottom(8000);
    Janela j;
    PrintSetup &s = j.s;
    s.resize(s.sizeHint());
    // Entry 0 is a filler, so that the names line up with the bars, which count from 1.
    const char *nomes[5] = {"", "sup", "esq", "dir", "inf"};
    for (int i = 1; i <= 4; ++i) {
        // A click on the caption or the value gives the bar the focus, and its picture shows.
        QTest::mouseClick(i % 2 ? static_cast<QWidget *>(s.legendaMargem(i)) : s.rotuloMargem(i), Qt::LeftButton);
        QApplication::processEvents();
        EXPECT_TRUE(s.barraMargem(i)->hasFocus()) << i;
        EXPECT_EQ(s.figuraMostrada(), i);
        EXPECT_FALSE(testsupport::saveScreenshot(s, QStringLiteral("editor_configuracao_margem_%1").arg(nomes[i])).isEmpty());
    }
    // Leaving the bars for a field that has no picture brings back picture 0, the one shown at
    // opening.
    s.cabecalho()->setFocus();
    QApplication::processEvents();
    EXPECT_EQ(s.figuraMostrada(), 0);

    // 99 - 74 = 25 tenths, so the right margin becomes 2.5 cm; below, 99 on the bottom bar means
    // no margin at all.
    s.barraMargem(3)->setValue(74);
    EXPECT_EQ(s.rotuloMargem(3)->text(), cm("2.5"));
    s.barraMargem(4)->setValue(99);
    EXPECT_EQ(s.rotuloMargem(4)->text(), cm("0.0"));
    s.AplicaConfiguracao();
    // Writing this margin back from its bar would change it: 720 twips show as 1.3 cm, which is
    // about 737 twips. Hence only moved bars are written.
    EXPECT_EQ(g.PrintMarginTop(), 720) << "an untouched margin stays as it was";
    EXPECT_EQ(g.PrintMarginLeft(), 720);
    // The converted margin is kept with its fraction, not rounded to 1417, so it is compared as a
    // float with tolerance.
    EXPECT_FLOAT_EQ(float(g.PrintMarginRight()), 1417.314f);
    EXPECT_EQ(g.PrintMarginBottom(), 0);
    EXPECT_TRUE(Module1::PastaAlterada[1]);
}

TEST(PrintSetup, NumberFieldsOutOfRangeBringMessage37AndTheirTextBack)
{
    EditorImpressao e;
    grid::Spread &g = grade();
    g.SetPrintZoomFactor(0.75);
    g.SetPrintFirstPageNumber(3);
    Janela j;
    PrintSetup &s = j.s;
    struct Caso {
        int campo;
        const char *digitado;
        const char *fica;
        const char *extra; // "" when no message
    };
    // The cases share one window and build on each other: field 2 takes 7 and shows 007, so the
    // refused 101 falls back to 007 and not to the opening text. Fields 2 to 4 are padded to three
    // digits, field 1 is not.
    for (const Caso &c : {Caso{4, "5", "075", "Fator de Zoom (%) : 10 até 500"}, Caso{4, "abc", "075", "Fator de Zoom (%) : 10 até 500"},
                          Caso{4, "75", "075", ""}, Caso{4, "250", "250", ""},
                          Caso{1, "0", "3", "Página Inicial No. : 1 até 9999"},
                          Caso{1, "abc", "3", "Página Inicial No. : 1 até 9999"}, Caso{1, "12", "12", ""},
                          Caso{2, "7", "007", ""}, Caso{2, "101", "007", "Página(s) de Largura : 1 até 100"},
                          Caso{3, "", "001", "Página(s) de Altura : 1 até 100"}}) {
        e.mensagens.clear();
        e.extras.clear();
        digita(s, c.campo, QString::fromUtf8(c.digitado));
        EXPECT_EQ(s.campo(c.campo)->text(), QString::fromUtf8(c.fica)) << c.campo << " " << c.digitado;
        if (*c.extra) {
            EXPECT_EQ(e.mensagens, QList<qint32>{37}) << c.digitado;
            EXPECT_EQ(e.extras.value(0), QString::fromUtf8(c.extra));
            EXPECT_TRUE(s.campo(c.campo)->hasFocus()) << "the focus goes back to the field";
        } else {
            EXPECT_TRUE(e.mensagens.isEmpty()) << c.digitado;
        }
    }
    // Nothing was written while typing; Ok writes the checked values.
    EXPECT_DOUBLE_EQ(g.PrintZoomFactor(), 0.75);
    // The last refused case left 001 in field 3, a valid number, so Ok finds nothing to complain
    // about. What it writes is the last accepted text of each field: 250 % as 2.5, first page 12,
    // 7 pages wide.
    s.botao(1)->setValue(true);
    EXPECT_FALSE(s.isVisible());
    EXPECT_EQ(Module1::MsgResposta, 1);
    EXPECT_DOUBLE_EQ(g.PrintZoomFactor(), 2.5);
    EXPECT_EQ(g.PrintFirstPageNumber(), 12);
    EXPECT_EQ(g.PrintBestFitPagesWide(), 7);
}

// A click into a number field selects its text, so that what is typed replaces it.
TEST(PrintSetup, AClickIntoAFieldSelectsItsText)
{
    EditorImpressao e;
    grade().SetPrintZoomFactor(0.75);
    Janela j;
    PrintSetup &s = j.s;
    struct Caso {
        int campo;
        const char *digitado, *fica;
    };
    // For the zoom, 075 is selected by the click, 50 replaces it, and leaving the field pads it to
    // 050. Without the selection the typed digits would join the old ones.
    for (const Caso &c : {Caso{1, "3", "3"}, Caso{2, "2", "002"}, Caso{3, "4", "004"}, Caso{4, "50", "050"}}) {
        SCOPED_TRACE(c.campo);
        QLineEdit *campo = s.campo(c.campo);
        const QString antes = campo->text();
        testsupport::clicaNoCampo(*campo);
        // The keys below go to whatever has the focus, so the test stops here if that is not the
        // field.
        ASSERT_EQ(QApplication::focusWidget(), campo);
        EXPECT_EQ(campo->selectedText(), antes);
        QTest::keyClicks(QApplication::focusWidget(), QString::fromLatin1(c.digitado));
        EXPECT_EQ(campo->text(), QString::fromLatin1(c.digitado));
        // The field is left for another number field: 4 when it is field 1 itself, otherwise 1.
        s.campo(c.campo == 1 ? 4 : 1)->setFocus(Qt::TabFocusReason);
        QApplication::processEvents();
        EXPECT_EQ(campo->text(), QString::fromLatin1(c.fica));
    }
    EXPECT_TRUE(e.mensagens.isEmpty());
}

TEST(PrintSetup, OkWithAFieldStillWrongWritesNothing)
{
    EditorImpressao e;
    grid::Spread &g = grade();
    g.SetPrintZoomFactor(0.75);
    // A copy of all the print settings, so that a partial write of any of them shows in the
    // comparisons below.
    const grid::PrintSettings antes = g.printSettings();
    // The flag is global and may still be set from earlier work, so it is cleared before the
    // window opens.
    Module1::PastaAlterada[1] = false;
    Janela j;
    PrintSetup &s = j.s;
    // A valid change left pending beside the wrong zoom: it must not reach the sheet either,
    // neither through the three refused buttons nor through Fechar.
    s.orientacao(2)->setChecked(true);
    s.campo(4)->setFocus();
    s.campo(4)->setText("9"); // still in the field when Ok is pressed
    for (int botao : {1, 2, 4}) {
        e.mensagens.clear();
        // Each refusal puts 075 back, so the wrong text has to be entered again for the next
        // button.
        s.campo(4)->setText("9");
        s.botao(botao)->setValue(true);
        EXPECT_EQ(e.mensagens, QList<qint32>{37}) << botao;
        EXPECT_TRUE(s.isVisible());
        EXPECT_EQ(s.campo(4)->text(), "075");
        EXPECT_EQ(g.printSettings(), antes) << "the settings as they were";
        EXPECT_FALSE(Module1::PastaAlterada[1]);
    }
    s.botao(5)->setValue(true);
    EXPECT_EQ(Module1::MsgResposta, 2);
    EXPECT_EQ(g.printSettings(), antes) << "Fechar writes nothing";
}

TEST(PrintSetup, ApplyKeepsTheWindowOpenAndOkCloses)
{
    EditorImpressao e;
    grid::Spread &g = grade();
    // Orientation and page order start at 0, which the window shows as its first choice; applying
    // stores that choice as 1.
    g.SetPrintOrientation(0);
    g.SetPrintPageOrder(0);
    Janela j;
    PrintSetup &s = j.s;
    s.botao(2)->setValue(true);
    EXPECT_TRUE(s.isVisible());
    EXPECT_FALSE(s.botao(2)->value()) << "released";
    EXPECT_EQ(s.botaoMarcado(), 2);
    EXPECT_EQ(g.PrintOrientation(), 1) << "0 is written as 1";
    EXPECT_EQ(g.PrintPageOrder(), 1);
    s.ordem(2)->setChecked(true);
    s.centro(2)->setChecked(true);
    s.opcao(1)->setChecked(false);
    s.rodape()->setText("/c/p");
    // Ok writes a second time from the same window, so the changes made after the first apply must
    // arrive too.
    s.botao(1)->setValue(true);
    EXPECT_FALSE(s.isVisible());
    EXPECT_EQ(Module1::MsgResposta, 1);
    EXPECT_EQ(g.PrintPageOrder(), 2);
    EXPECT_TRUE(g.PrintCenterOnPageV());
    EXPECT_FALSE(g.PrintColHeaders());
    EXPECT_EQ(g.PrintFooter(), "/c/p");
}

TEST(PrintSetup, ImprimirPrintsAtOnceIntoAPdfWhenThereIsNoPrinter)
{
    EditorImpressao e;
    grid::Spread &g = grade();
    // Two filled rows with a page break between them, hence the two pages expected of the PDF.
    folhaDePaginas(g, 2);
    // The job name also names the proposed PDF, in the temporary folder the fixture set as the
    // last one used.
    g.SetPrintJobName("Relatorio");
    Janela j;
    // Only the window knows of this choice when the print button is pressed. A4 is 595 x 842
    // points upright, so 842 x 595 in the PDF proves that the settings were applied before
    // printing.
    j.s.orientacao(2)->setChecked(true);
    j.s.botao(4)->setValue(true);
    const QString pdf = e.pdfs.file("Relatorio.pdf");
    ASSERT_TRUE(QFileInfo::exists(pdf));
    EXPECT_EQ(campoPdf(pdf, "Pages"), "2");
    EXPECT_TRUE(campoPdf(pdf, "Page size").contains("842 x 595")) << "applied first: landscape";
    // Message 111 carries the path of the written PDF as its extra text.
    EXPECT_EQ(e.mensagens, QList<qint32>{111});
    EXPECT_EQ(e.extras.value(0), pdf);
    EXPECT_TRUE(j.s.isVisible());
    EXPECT_EQ(g.PrintJobName(), "Relatorio") << "no job name of its own";
}
