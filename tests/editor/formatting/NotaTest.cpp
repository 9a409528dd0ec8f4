// Notes: their parts and tags without the window, and command 45 with the note editor on the
// running editor (Ok writes note, tag, tip mode and look with an undo level; Fechar, Esc and the
// close box write nothing; the field checks; a locked cell refused with message 56).
#include "editor/workspace/Editor.h"
#include "shared/ModalAnswer.h"

#include "formatting/InputTag.h"
#include "formatting/Nota.h"
#include "grid/Spread.h"
#include "ui/Beep.h"
#include "ui/KeyToolbar.h"
#include "ui/PictureButton.h"
#include "workspace/FormSpread.h"

#include <QClipboard>
#include <QLineEdit>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QTest>
#include <gtest/gtest.h>

using namespace formatting;

TEST(Nota, PartsOfANoteAndItsTag)
{
    const struct {
        const char *nome;
        QString nota;
        QString titulo, separador;
        int quantidade;
        QString texto, tag;
    } casos[] = {
        {"empty", "", "", "=", 20, "", ""},
        {"one line", "só texto", "", "=", 20, "só texto", ""},
        {"titled", "Título\r\n=====\r\nO texto", "Título", "=", 5, "O texto", "Título\r\n=====\r\n"},
        {"titled, text with breaks", "T\r\n--\r\na\r\nb", "T", "-", 2, "a\r\nb", "T\r\n--\r\n"},
        {"two breaks, second line no separator", "a\r\nbc\r\nd", "", "=", 20, "a\r\nbc\r\nd", ""},
        {"one break", "a\r\nb", "", "=", 20, "a\r\nb", ""},
        {"empty second line", "a\r\n\r\nb", "", "=", 20, "a\r\n\r\nb", ""},
    };
    for (const auto &c : casos) {
        const PartesNota p = SeparaNota(c.nota);
        EXPECT_EQ(p.titulo, c.titulo) << c.nome;
        EXPECT_EQ(p.separador, c.separador) << c.nome;
        EXPECT_EQ(p.quantidade, c.quantidade) << c.nome;
        EXPECT_EQ(p.texto, c.texto) << c.nome;
        EXPECT_EQ(TagDaNota(c.nota), c.tag) << c.nome;
        // Built again, the note is the one it came from.
        QString nota;
        ASSERT_TRUE(MontaNota(p, nota)) << c.nome;
        EXPECT_EQ(nota, c.nota) << c.nome;
    }
    PartesNota p;
    p.titulo = "T";
    p.texto = "x";
    QString nota = "antes";
    for (int ruim : {0, -3, 100}) {
        p.quantidade = ruim;
        EXPECT_FALSE(MontaNota(p, nota)) << ruim;
        EXPECT_EQ(nota, "antes");
    }
    p.quantidade = 3;
    p.separador.clear();
    EXPECT_FALSE(MontaNota(p, nota));
    p.separador = "*";
    ASSERT_TRUE(MontaNota(p, nota));
    EXPECT_EQ(nota, "T\r\n***\r\nx");
}

TEST(NotaJanela, Command45OkWritesNoteTagAndLookWithUndo)
{
    EditorAberto e;
    workspace::MDISistema &m = e.abre();
    grid::Spread &g = m.formSpread(1)->Grade1();
    g.SetActiveCell(2, 3);
    bool visto = false;
    auto t = answerModal<InputTag>(visto, [](InputTag &) { return true; }, [](InputTag &j) {
        EXPECT_EQ(j.windowTitle(), "ToolTipText - Título e Texto");
        // The topic is the window's from its activation on, which may come after its showing.
        EXPECT_TRUE(QTest::qWaitFor([&j] { return j.isActiveWindow(); }, 5000));
        EXPECT_EQ(Module1::TopicoAuxilio, 29);
        EXPECT_EQ(j.campo(2)->text(), "=");
        EXPECT_EQ(j.campo(3)->text(), "20");
        EXPECT_EQ(j.botaoMarcado(), 3);
        j.campo(1)->setText("Aviso");
        j.campo(3)->setText("05");
        j.texto()->setPlainText("Linha um\nLinha dois");
        testsupport::saveScreenshot(j, "editor_inputtag");
        j.botao(3)->setValue(true);
    });
    m.SelecionouMdiOpcao(45);
    ASSERT_TRUE(visto);
    g.SetCol(2);
    g.SetRow(3);
    EXPECT_EQ(g.CellNote(), "Aviso\r\n=====\r\nLinha um\r\nLinha dois");
    EXPECT_EQ(g.CellTag(), "Aviso\r\n=====\r\n");
    EXPECT_EQ(g.TextTip(), 3);
    EXPECT_EQ(Module1::DesfazerNivel[1], 1);
    EXPECT_TRUE(Module1::PastaAlterada[1]);
    QApplication::processEvents();
    testsupport::saveScreenshot(m, "editor_inputtag_planilha");

    // Reopened, the note comes back in its parts; Fechar, Esc in a field and the close box
    // write nothing.
    for (int modo = 0; modo < 3; ++modo) {
        auto t2 = answerModal<InputTag>(visto, [](InputTag &) { return true; }, [modo](InputTag &j) {
            EXPECT_EQ(j.campo(1)->text(), "Aviso");
            EXPECT_EQ(j.campo(3)->text(), "05");
            EXPECT_EQ(j.texto()->toPlainText(), "Linha um\nLinha dois");
            j.campo(1)->setText("Outro");
            if (modo == 0)
                j.botao(4)->setValue(true);
            else if (modo == 1)
                QTest::keyClick(j.texto(), Qt::Key_Escape);
            else
                j.close();
        });
        m.SelecionouMdiOpcao(45);
        ASSERT_TRUE(visto) << modo;
        g.SetCol(2);
        g.SetRow(3);
        EXPECT_EQ(g.CellNote(), "Aviso\r\n=====\r\nLinha um\r\nLinha dois") << modo;
        EXPECT_EQ(Module1::DesfazerNivel[1], 1) << modo;
    }
    Module1::Desfazer();
    g.SetCol(2);
    g.SetRow(3);
    EXPECT_EQ(g.CellNote(), "");
}

TEST(NotaJanela, TheCountAndSeparatorChecksAndALockedCell)
{
    EditorAberto e;
    workspace::MDISistema &m = e.abre();
    grid::Spread &g = m.formSpread(1)->Grade1();
    g.SetActiveCell(1, 1);
    bool visto = false;
    auto t = answerModal<InputTag>(visto, [](InputTag &) { return true; }, [](InputTag &j) {
        j.activateWindow();
        QApplication::setActiveWindow(&j);
        for (const char *ruim : {"0", "x", "-1"}) {
            j.campo(3)->setFocus();
            QApplication::processEvents();
            j.campo(3)->setText(ruim);
            ui::clearRecordedBeeps();
            j.campo(1)->setFocus();
            QApplication::processEvents();
            EXPECT_EQ(j.campo(3)->text(), "20") << ruim;
            EXPECT_EQ(ui::recordedBeeps(), (QList<ui::Tone>{{800, 100}})) << ruim;
        }
        j.campo(2)->setFocus();
        QApplication::processEvents();
        j.campo(2)->clear();
        j.campo(1)->setFocus();
        QApplication::processEvents();
        EXPECT_EQ(j.campo(2)->text(), "=");
        j.botao(4)->setValue(true);
    });
    m.SelecionouMdiOpcao(45);
    EXPECT_TRUE(visto);

    g.SetCol(1);
    g.SetRow(1);
    g.SetLock(true);
    m.SelecionouMdiOpcao(45);
    EXPECT_EQ(e.mensagens.last(), 56);
}

// A click into any field selects its text, so that what is typed replaces it: a 5 typed into the
// count after a click is the count 05.
TEST(NotaJanela, AClickIntoAFieldSelectsItsText)
{
    EditorAberto e;
    workspace::MDISistema &m = e.abre();
    m.formSpread(1)->Grade1().SetActiveCell(1, 1);
    bool visto = false;
    auto t = answerModal<InputTag>(visto, [](InputTag &) { return true; }, [](InputTag &j) {
        j.campo(1)->setText(QStringLiteral("Título"));
        j.texto()->setPlainText(QStringLiteral("Um texto"));
        for (int i = 1; i <= 3; ++i) {
            SCOPED_TRACE(i);
            QLineEdit *c = j.campo(i);
            const QString antes = c->text();
            testsupport::clicaNoCampo(*c);
            ASSERT_EQ(QApplication::focusWidget(), c);
            EXPECT_EQ(c->selectedText(), antes);
            QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("5"));
            EXPECT_EQ(c->text(), QStringLiteral("5"));
        }
        testsupport::clicaNoCampo(*j.texto());
        ASSERT_EQ(QApplication::focusWidget(), j.texto());
        EXPECT_EQ(j.campo(3)->text(), QStringLiteral("05"));
        EXPECT_EQ(j.texto()->textCursor().selectedText(), QStringLiteral("Um texto"));
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("novo"));
        EXPECT_EQ(j.texto()->toPlainText(), QStringLiteral("novo"));
        testsupport::saveScreenshot(j, QStringLiteral("editor_nota_campos"));
        j.botao(4)->setValue(true);
    });
    m.SelecionouMdiOpcao(45);
    EXPECT_TRUE(visto);
}

// Ok hands the tip look on in points: the sheet's tips keep their size, and the fields open
// again in it.
TEST(NotaJanela, OkKeepsTheTipSizeInPoints)
{
    EditorAberto e;
    workspace::MDISistema &m = e.abre();
    grid::Spread &g = m.formSpread(1)->Grade1();
    g.SetActiveCell(2, 5);
    QString nome;
    double tamanho = 0;
    bool negrito = false, italico = false;
    grid::Color fundo = 0, cor = 0;
    g.GetTextTipAppearance(nome, tamanho, negrito, italico, fundo, cor);
    ASSERT_EQ(tamanho, 8);
    bool visto = false;
    auto t = answerModal<InputTag>(visto, [](InputTag &) { return true; }, [](InputTag &j) {
        QTest::keyClicks(j.texto(), "Nota de teste");
        QTest::mouseClick(j.botao(3), Qt::LeftButton);
    });
    m.ferramenta("ID_045")->trigger();
    ASSERT_TRUE(visto);
    g.SetCol(2);
    g.SetRow(5);
    EXPECT_EQ(g.CellNote(), "Nota de teste");
    g.GetTextTipAppearance(nome, tamanho, negrito, italico, fundo, cor);
    EXPECT_EQ(tamanho, 8) << "not 1 point";

    double reaberto = 0;
    auto t2 = answerModal<InputTag>(visto, [](InputTag &) { return true; }, [&](InputTag &j) {
        reaberto = j.texto()->font().pointSizeF();
        QTest::mouseClick(j.botao(4), Qt::LeftButton);
    });
    m.ferramenta("ID_045")->trigger();
    ASSERT_TRUE(visto);
    EXPECT_EQ(reaberto, 8) << "the fields open in the tip's size";
}

// Ok pressed while the count field still holds a count it refuses (its hot key, or the mouse,
// with the focus in the field): the field's check runs first, with its beep and the previous
// count, and the note is built with that count instead of being dropped.
TEST(NotaJanela, OkChecksTheFieldItIsPressedFrom)
{
    for (bool teclaAtalho : {true, false}) {
        SCOPED_TRACE(teclaAtalho ? "Ctrl+O" : "the mouse on Ok");
        EditorAberto e;
        workspace::MDISistema &m = e.abre();
        grid::Spread &g = m.formSpread(1)->Grade1();
        g.SetActiveCell(1, 1);
        bool visto = false;
        QList<ui::Tone> bipes;
        auto t = answerModal<InputTag>(visto, [](InputTag &) { return true; }, [&](InputTag &j) {
            j.activateWindow();
            QApplication::setActiveWindow(&j);
            j.campo(1)->setFocus();
            QApplication::processEvents();
            QTest::keyClicks(j.campo(1), "Aviso");
            j.texto()->setFocus();
            QApplication::processEvents();
            QTest::keyClicks(j.texto(), "x");
            j.campo(3)->setFocus();
            QApplication::processEvents();
            QTest::keyClicks(j.campo(3), "0");
            ASSERT_EQ(j.campo(3)->text(), "0");
            ui::clearRecordedBeeps();
            if (teclaAtalho)  // the tool Ctrl+O presses, the focus staying in the field
                j.barraTeclas()->clickTool("ID_O");
            else
                QTest::mouseClick(j.botao(3), Qt::LeftButton);
            bipes = ui::recordedBeeps();
        });
        m.ferramenta("ID_045")->trigger();
        ASSERT_TRUE(visto);
        g.SetCol(1);
        g.SetRow(1);
        EXPECT_EQ(g.CellNote(), "Aviso\r\n" + QString(20, '=') + "\r\nx");
        // the field's refusal (the hot key's own flash beeps at its tone besides)
        EXPECT_EQ(bipes.count(ui::Tone{800, 100}), 1);
    }
}

// The note's text box pastes text only: a clipboard offering no format (X11's when no program
// owns it) pastes nothing, where the box's own paste crashed.
TEST(NotaJanela, TheTextBoxPastesNothingFromAnEmptyClipboard)
{
    EditorAberto e;
    workspace::MDISistema &m = e.abre();
    m.formSpread(1)->Grade1().SetActiveCell(2, 5);
    bool visto = false;
    QString depois;
    auto t = answerModal<InputTag>(visto, [](InputTag &j) { return j.isActiveWindow(); }, [&](InputTag &j) {
        QPlainTextEdit *texto = j.texto();
        QApplication::clipboard()->setMimeData(new QMimeData);
        QTest::mouseClick(texto, Qt::LeftButton, {}, texto->rect().center());
        QTest::qWaitFor([texto] { return QApplication::focusWidget() == texto; }, 5000);
        QTest::keyClick(texto, Qt::Key_V, Qt::ControlModifier);
        QTest::keyClick(texto, '0');
        depois = texto->toPlainText();
        QTest::keyClick(texto, Qt::Key_Escape);
    });
    m.SelecionouMdiOpcao(45);
    EXPECT_TRUE(visto);
    EXPECT_EQ(depois, "0");
    QApplication::clipboard()->clear();
}
