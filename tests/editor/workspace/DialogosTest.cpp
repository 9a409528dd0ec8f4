// The colour and font dialogs, the dialog frame every dialog follows, the about window, and the
// screenshots of the main window with both workbooks, its menus, and the two dialogs.
#include "Editor.h"

#include "grid/Spread.h"
#include "shared/ModalAnswer.h"
#include "shared/PadraoDialogo.h"
#include "shared/SobreEditor.h"
#include "ui/Beep.h"
#include "ui/Colors.h"
#include "ui/PictureButton.h"
#include "workspace/FormSpread.h"
#include "workspace/WinCommonDialog.h"

#include <QColorDialog>
#include <QComboBox>
#include <QFontDatabase>
#include <QFontDialog>
#include <QFontInfo>
#include <QListView>
#include <QMdiArea>
#include <QMenu>
#include <QPainter>
#include <QTimer>
#include <gtest/gtest.h>

using namespace workspace;

// EscolheCor blocks in a modal loop, so answerModal is armed before the call and its handler runs
// inside that loop. The handler checks the opening colour, picks another and accepts; visto then
// shows that a dialog really was answered.
TEST(Dialogos, ColourDialogAnswersTheChosenColourOrTheOneGiven)
{
    EditorAberto e;
    e.abre();
    bool visto = false;
    auto t = answerModal<QColorDialog>(visto, [](QColorDialog &) { return true; }, [](QColorDialog &d) {
        EXPECT_EQ(d.currentColor(), ui::toQColor(0x123456));
        testsupport::saveScreenshot(d, "editor_dialogo_cor");
        d.setCurrentColor(QColor(10, 20, 30));
        d.accept();
    });
    // Colours are held as blue, green, red from the high byte down: QColor(10, 20, 30) has blue
    // 0x1E, green 0x14 and red 0x0A, which gives 0x1E140A.
    EXPECT_EQ(Module1::EscolheCor(0x123456), 0x1E140A);
    EXPECT_TRUE(visto);
    EXPECT_TRUE(Module1::DialogoOK);
    t = answerModal<QColorDialog>(visto, [](QColorDialog &) { return true; }, [](QColorDialog &d) { d.reject(); });
    // A cancel hands back the argument, so the return value alone cannot tell it from choosing the
    // same colour again; DialogoOK is what separates the two.
    EXPECT_EQ(Module1::EscolheCor(0x654321), 0x654321);
    EXPECT_TRUE(visto);
    EXPECT_FALSE(Module1::DialogoOK);
}

// FonteDialogo is both input and output: the test fills it, EscolheFonte opens the dialog on it,
// and an accepted choice is written back into the same record.
TEST(Dialogos, FontDialogOpensOnTheRecordAndStoresTheChoice)
{
    EditorAberto e;
    MDISistema &m = e.abre();
    Module1::FonteDialogo.Nome = "Liberation Sans";
    Module1::FonteDialogo.Tamanho = 12;
    Module1::FonteDialogo.Italico = true;
    Module1::FonteDialogo.Cor = 0x0000FF;
    bool visto = false;
    auto t = answerModal<DialogoFonte>(visto, [](DialogoFonte &) { return true; }, [](DialogoFonte &d) {
        EXPECT_EQ(d.fonte().family(), "Liberation Sans");
        EXPECT_EQ(d.fonte().pointSize(), 12);
        EXPECT_TRUE(d.fonte().italic());
        // The low byte is red, so the record's 0x0000FF has to reach the dialog as QColor(255, 0,
        // 0).
        EXPECT_EQ(d.cor(), QColor(255, 0, 0));
        EXPECT_TRUE(d.seletor()->testOption(QFontDialog::ScalableFonts));
        testsupport::saveScreenshot(d, "editor_dialogo_fonte");
        // This is a copy, so the changes reach the dialog only through defineFonte. Bold, italic
        // and underline all end up different from the opening font, which makes a flag that is not
        // stored show up.
        QFont f = d.fonte();
        f.setBold(true);
        f.setItalic(false);
        f.setUnderline(true);
        f.setPointSize(14);
        d.defineFonte(f);
        d.cores()->setCurrentIndex(d.cores()->findText("Verde"));
        d.accept();
    });
    EXPECT_TRUE(Module1::EscolheFonte());
    EXPECT_TRUE(visto);
    EXPECT_TRUE(Module1::FonteDialogo.Negrito);
    EXPECT_FALSE(Module1::FonteDialogo.Italico);
    EXPECT_TRUE(Module1::FonteDialogo.Sublinhado);
    EXPECT_EQ(Module1::FonteDialogo.Tamanho, 14);
    EXPECT_EQ(Module1::FonteDialogo.Cor, 0x008000);
    EXPECT_EQ(Module1::FonteDialogo.CorFundo, 0xDDFFFF) << "the background is not the dialog's";
    // The whole record is copied so that the comparison after the cancel covers every field its
    // equality looks at, not just the ones changed above.
    const Module1::RegistroFonte antes = Module1::FonteDialogo;
    t = answerModal<DialogoFonte>(visto, [](DialogoFonte &) { return true; }, [](DialogoFonte &d) { d.reject(); });
    Module1::MsgOpcao = 0;
    EXPECT_FALSE(Module1::EscolheFonte());
    EXPECT_TRUE(Module1::FonteDialogo == antes);
    (void)m;
}

// The record names Arial, which no installed font is called: the dialog opens on the family
// that draws it (fontconfig's stand-in) with that family's styles, and stores that name.
TEST(Dialogos, FontDialogOpensOnTheFamilyThatStandsForAMissingOne)
{
    EditorAberto e;
    e.abre();
    // QFont::family() only repeats the name asked for; QFontInfo tells which family is really used
    // to draw it.
    const QString usada = QFontInfo(QFont(QStringLiteral("Arial"))).family();
    // With Arial installed there is no substitution to observe, so the test is skipped rather than
    // passed without proving anything.
    if (QFontDatabase::families().contains(QStringLiteral("Arial")))
        GTEST_SKIP() << "Arial itself is installed here";
    ASSERT_TRUE(QFontDatabase::families().contains(usada));
    Module1::FonteDialogo = Module1::RegistroFonte();
    ASSERT_EQ(Module1::FonteDialogo.Nome, "Arial");
    Module1::FonteDialogo.Negrito = true;
    bool visto = false;
    // These are filled inside the modal handler and compared after EscolheFonte returns, so they
    // must live outside the lambda.
    QString familiaLista, estiloLista;
    auto t = answerModal<DialogoFonte>(visto, [](DialogoFonte &) { return true; }, [&](DialogoFonte &d) {
        EXPECT_EQ(d.fonte().family(), usada);
        EXPECT_TRUE(d.fonte().bold());
        // What the user reads in the dialog's lists.
        const QList<QListView *> listas = d.seletor()->findChildren<QListView *>();
        // Guards the two indexes below. The lists are told apart only by their position among the
        // selector's children: family first, style second.
        ASSERT_GE(listas.size(), 2);
        familiaLista = listas[0]->currentIndex().data().toString();
        estiloLista = listas[1]->currentIndex().data().toString();
        testsupport::saveScreenshot(d, "editor_dialogo_fonte_arial");
        d.accept();
    });
    EXPECT_TRUE(Module1::EscolheFonte());
    EXPECT_TRUE(visto);
    EXPECT_EQ(familiaLista, usada);
    // The expected style name comes from the font database, because families differ in what they
    // call their bold style.
    EXPECT_EQ(estiloLista, QFontDatabase::styleString(QFont(usada, 8, QFont::Bold)));
    EXPECT_EQ(Module1::FonteDialogo.Nome, usada) << "the family actually used is stored";
    EXPECT_TRUE(Module1::FonteDialogo.Negrito);
}

// The two halves rule out the simpler methods: rounding halves up would turn 10.5 into 11, and
// cutting the fraction would turn 11.5 into 11. 9.4 and 8.6 check that other fractions still go to
// the nearest point.
TEST(Dialogos, FontSizesRoundHalvesToTheEvenPoint)
{
    const std::pair<double, int> casos[] = {{10.5, 10}, {11.5, 12}, {9.4, 9}, {8.6, 9}, {12, 12}};
    for (const auto &[pontos, inteiro] : casos)
        EXPECT_EQ(Module1::TamanhoInteiro(pontos), inteiro) << pontos;
}

namespace {

// A dialog of three buttons Ok, Aplicar, Fechar with the hot letters "OAF".
class TresBotoes : public shared::PadraoDialogo {
public:
    // Buttons are numbered from 1 in the order they are added, and the hot letters follow the same
    // order: O is 1, A is 2 and F is 3, which is also the close button. Changing the order of the
    // captions would change the numbers the tests below expect.
    explicit TresBotoes(Giro giro = Giro::Fixo) : PadraoDialogo(nullptr, 25)
    {
        for (const char *t : {"&Ok", "&Aplicar", "&Fechar"}) {
            auto *b = new ui::PictureButton(this);
            b->setCaption(QString::fromUtf8(t));
            adicionaBotao(b);
        }
        defineTeclasAtalho("OAF");
        defineBotaoFechar(3);
        defineGiro(giro);
    }
    QList<int> pressionados;

protected:
    // Only a call with value true is recorded, so a release never counts as a press. The button is
    // then released again, which lets the same one be pressed twice in a test.
    void SSRib_Click(int indice, bool value) override
    {
        if (value) {
            pressionados << indice;
            botao(indice)->setValue(false);
        }
    }
};

} // namespace

TEST(Dialogos, FrameMovesTheMarkWrapsAndPressesButtons)
{
    EditorAberto e;
    e.abre();
    // Must be set before the dialog is built: the frame remembers the topic it finds then and puts
    // it back on closing.
    Module1::TopicoAuxilio = 4;
    {
        TresBotoes d;
        EXPECT_EQ(d.topicoSalvo(), 4);
        EXPECT_EQ(d.botaoMarcado(), 1);
        // Going back from the first button wraps to the last; going forward from the last wraps to
        // the first.
        d.TeclaBotoes(122, 0);  // F11 from button 1
        EXPECT_EQ(d.botaoMarcado(), 3);
        EXPECT_EQ(d.botao(3)->backColor(), ui::CorMarca);
        EXPECT_EQ(d.botao(1)->backColor(), ui::CorFaceBotao);
        d.TeclaBotoes(123, 0);  // F12 from button 3
        EXPECT_EQ(d.botaoMarcado(), 1);
        // Key 39 moves the mark from 1 to 2, so Enter presses 2. Esc presses 3 without moving the
        // mark, which is why key 32 presses 2 again and the list reads 2, 3, 2.
        d.TeclaBotoes(39, 0);
        d.TeclaBotoes(13, 0);  // Enter presses the marked button
        d.TeclaBotoes(27, 0);  // Esc the close button
        d.TeclaBotoes(32, 0);
        EXPECT_EQ(d.pressionados, (QList<int>{2, 3, 2}));
        EXPECT_EQ(d.palette().color(QPalette::Window), ui::toQColor(Module1::CorJanelas));
        d.show();
        d.activateWindow();
        QApplication::processEvents();
        // Assigned by hand so that the check after close does not depend on the window system
        // having activated the dialog.
        Module1::TopicoAuxilio = 25;  // what its activation sets
        d.close();
        EXPECT_EQ(Module1::TopicoAuxilio, 4) << "the topic in force before comes back";
    }
    {
        TresBotoes d(shared::PadraoDialogo::Giro::PulaOcultos);
        d.botao(2)->hide();
        // One step forward from button 1 would land on 2; with that one hidden it has to reach 3.
        d.TeclaBotoes(123, 0);
        EXPECT_EQ(d.botaoMarcado(), 3) << "hidden buttons are skipped";
    }
}

// A letter typed in lower case and a tool named after a letter must end in the same press. The
// whole sequence runs once with sound and once with Opcionais[7] silencing it, and the presses
// must not differ.
TEST(Dialogos, HotLettersFlashBeepAndPressTheSameByToolAndKey)
{
    EditorAberto e;
    e.abre();
    for (bool silencio : {false, true}) {
        Module1::Opcionais[7] = silencio;
        // The recorded tones outlast a dialog, so they are cleared for each round.
        ui::clearRecordedBeeps();
        TresBotoes d;
        d.TeclaBotoes('a', 0);
        d.SSTB_ToolClick("ID_F");
        d.TeclaBotoes('X', 0);
        EXPECT_EQ(d.pressionados, (QList<int>{2, 3}));
        EXPECT_EQ(d.botaoMarcado(), 1) << "a hot letter does not move the keyboard mark";
        // Four tones are two for each of the two presses; 'X' is no hot letter and adds neither a
        // tone nor a press.
        const QList<ui::Tone> esperado =
            silencio ? QList<ui::Tone>{} : QList<ui::Tone>(4, ui::Tone{Module1::BeepFrequencia[5], Module1::BeepDuracao[5]});
        EXPECT_EQ(ui::recordedBeeps(), esperado) << silencio;
    }
}

TEST(Dialogos, AboutOpensOnceAndClosesWithItsKeys)
{
    EditorAberto e;
    MDISistema &m = e.abre("sem splash");
    EXPECT_FALSE(Module1::SobreAberto);
    e.mensagens.clear(); // the command line's file does not exist (message 4)
    m.SelecionouMdiOpcao(83);
    QApplication::processEvents();
    shared::SobreEditor *s = m.janelaSobre();
    ASSERT_NE(s, nullptr);
    // Asking again while the window is open must not build a second one.
    m.SelecionouMdiOpcao(83);
    EXPECT_EQ(m.findChildren<shared::SobreEditor *>().size(), 1);
    s->abreEndereco = [](const QString &) { return false; };
    s->LblQuenvo_Click(5);
    EXPECT_EQ(e.mensagens, QList<qint32>{3});
    s->LblQuenvo_Click(3);
    EXPECT_EQ(e.mensagens.size(), 1) << "the version opens nothing";
    testsupport::saveScreenshot(*s, "editor_sobre");
    // Silences the hot letter's beep before the key that closes the window.
    Module1::Opcionais[7] = true;
    s->TeclaBotoes('o', 0);
    QApplication::processEvents();
    EXPECT_FALSE(Module1::SobreAberto);
}

TEST(Dialogos, MainWindowWithBothWorkbooksAndItsMenus)
{
    EditorAberto e;
    // The script has to be in place before abre, since loading the window can already raise
    // messages. The first one gets 6 and later ones the default 1.
    e.respostas = {6};
    MDISistema &m = e.abre("sem splash");
    m.resize(1280, 800);
    QApplication::processEvents();
    m.SelecionouMdiOpcao(3);
    m.SelecionouMdiOpcao(91);
    grid::Spread &g1 = m.formSpread(1)->Grade1();
    const char *titulos[] = {"Código", "Descrição", "Quantidade", "Valor"};
    for (int c = 1; c <= 4; ++c)
        g1.setCellText(1, c, 1, titulos[c - 1]);
    // Row 2 becomes 102, "Item 1", 6 and 25.00; row 8 becomes 108, "Item 7", 24 and 100.00.
    for (int r = 2; r <= 8; ++r) {
        g1.setCellText(1, 1, r, QString::number(100 + r));
        g1.setCellText(1, 2, r, QStringLiteral("Item %1").arg(r - 1));
        g1.setCellText(1, 3, r, QString::number(r * 3));
        g1.setCellText(1, 4, r, QString::number(r * 12.5, 'f', 2));
    }
    m.formSpread(2)->Grade1().setCellText(1, 1, 1, "Pasta Auxiliar");
    QApplication::processEvents();
    ASSERT_FALSE(testsupport::saveScreenshot(m, "editor_principal").isEmpty());

    // Each menu opened below its title, painted over the window as the user sees it.
    for (const char *id : {"ID_Planilha", "ID_Formatação", "ID_Janelas"}) {
        // The menu and its title widget are looked up under the same id, read as UTF-8 because of
        // the accented letters.
        QMenu *menu = m.menu(QString::fromUtf8(id));
        QWidget *titulo = m.findChild<QWidget *>(QString::fromUtf8(id));
        ASSERT_TRUE(menu && titulo) << id;
        // The point below the title, in window coordinates: popup needs it converted to the
        // screen, while the painting below uses it as it is.
        const QPoint lugar = titulo->mapTo(&m, QPoint(0, titulo->height()));
        menu->popup(m.mapToGlobal(lugar));
        QApplication::processEvents();
        // Grabbing the window leaves out the menu, which is a window of its own, so its picture is
        // drawn on top at the same point.
        QPixmap tela = m.grab();
        QPainter p(&tela);
        p.drawPixmap(lugar, menu->grab());
        // The painter must let go of the pixmap before it is saved.
        p.end();
        // saveScreenshot first writes the menu alone and returns its path; the composed picture
        // then replaces it there. mid(3) drops "ID_", so "ID_Janelas" gives "editor_menu_Janelas".
        tela.save(testsupport::saveScreenshot(*menu, QStringLiteral("editor_menu_") + QString::fromUtf8(id).mid(3)));
        menu->hide();
    }
    m.popUp()->popup(m.mapToGlobal(QPoint(400, 300)));
    QApplication::processEvents();
    testsupport::saveScreenshot(*m.popUp(), "editor_popup");
    m.popUp()->hide();
}
