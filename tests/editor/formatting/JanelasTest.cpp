// The two windows on the running editor: commands 55 and 74 through the dispatcher, the
// formula window's keys, selection, catalogue search and transfer, find and replace on its
// tabs, and screenshots of each.
#include "editor/workspace/Editor.h"
#include "shared/ModalAnswer.h"

#include "formatting/Formulas.h"
#include "formatting/ProcuraTroca.h"
#include "grid/GridView.h"
#include "grid/Spread.h"
#include "shared/MessageBox.h"
#include "ui/KeyToolbar.h"
#include "ui/PictureButton.h"
#include "workspace/FormSpread.h"
#include "workspace/Vizinhos.h"

#include <QCheckBox>
#include <QClipboard>
#include <QLabel>
#include <QGroupBox>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>

using namespace formatting;

namespace {

// Leaves the grid's current cell on the one just written, so a test that reads another cell must
// choose it first.
void escreve(grid::Spread &g, int col, int row, const QString &texto)
{
    g.SetCol(col);
    g.SetRow(row);
    g.SetText(texto);
}

// The catalogue row of a function.
int linhaDe(Formulas &f, const QString &nome)
{
    // Function names stand in the row headers, which are column 0. Rows count from 1, so a result
    // of 0 can mean that the name was not found.
    for (int r = 1; r <= f.Grade1().MaxRows(); ++r)
        if (f.Grade1().GetText(0, r) == nome)
            return r;
    return 0;
}

// Gives null when no such window is open, which is also how the tests check that it was unloaded.
ProcuraTroca *janelaProcura(workspace::MDISistema &m)
{
    const auto todas = m.findChildren<ProcuraTroca *>();
    return todas.isEmpty() ? nullptr : todas.front();
}

} // namespace

TEST(Janelas, Command55ShowsTheActiveCellsFormulaAndOkTransfersTheBox)
{
    EditorAberto e;
    workspace::MDISistema &m = e.abre();
    grid::Spread &g = planilha(m);
    escreve(g, 1, 1, "4");
    escreve(g, 1, 2, "6");
    g.SetCol(2);
    g.SetRow(2);
    // B2 starts as a sum, 4 + 6 = 10, and the window replaces it with a product, 4 * 6 = 24, so
    // the value checked at the end can't come from the old formula.
    g.SetFormula("SUM(A1:A2)");
    g.SetActiveCell(2, 2);
    bool visto = false;
    QString caixa;
    // The handler is armed before the command is sent, because the window is modal and the command
    // doesn't return until it closes. The flag tells afterwards whether the handler ran, without
    // which its checks would be skipped unnoticed.
    auto t = answerModal<Formulas>(visto, [](Formulas &) { return true; }, [&](Formulas &f) {
        caixa = f.TxtFormula()->text();
        EXPECT_EQ(f.windowTitle(), "Fórmulas");
        // The topic is the window's from its activation on, which may come after its showing.
        EXPECT_TRUE(QTest::qWaitFor([&f] { return f.isActiveWindow(); }, 5000));
        EXPECT_EQ(Module1::TopicoAuxilio, 18);
        EXPECT_EQ(f.Grade1().GetText(0, 1), "ABS");
        EXPECT_EQ(f.Grade1().GetText(1, 0), "Tipo");
        testsupport::saveScreenshot(f, "editor_formulas");
        // The equals sign is accepted in the box and dropped on transfer: the cell's formula reads
        // back as A1*A2.
        f.TxtFormula()->setText("=A1*A2");
        // Button 3 is "Ok": it transfers the box to the active cell and closes the window, which
        // lets the command return.
        f.botao(3)->setValue(true);
    });
    m.SelecionouMdiOpcao(55);
    EXPECT_TRUE(visto);
    EXPECT_EQ(caixa, "SUM(A1:A2)");
    g.SetCol(2);
    g.SetRow(2);
    EXPECT_EQ(g.Formula(), "A1*A2");
    EXPECT_EQ(g.Value(), 24);
    // The transfer also sets the cell's type to currency.
    EXPECT_EQ(g.CellType(), grid::CellTypeCurrency);
    EXPECT_TRUE(Module1::PastaAlterada[1]);
    EXPECT_EQ(Module1::TopicoAuxilio, 1) << "the topic comes back";
}

TEST(Janelas, Command55OnALockedCellShowsMessage56AndNoWindow)
{
    EditorAberto e;
    workspace::MDISistema &m = e.abre();
    grid::Spread &g = planilha(m);
    g.SetCol(1);
    g.SetRow(1);
    g.SetLock(true);
    g.SetActiveCell(1, 1);
    bool visto = false;
    // The handler is armed even though no window is expected: if one did open, it would set the
    // flag and fail the check below.
    auto t = answerModal<Formulas>(visto, [](Formulas &) { return true; }, [](Formulas &) {});
    e.mensagens.clear();
    m.SelecionouMdiOpcao(55);
    QApplication::processEvents();
    EXPECT_FALSE(visto);
    EXPECT_EQ(e.mensagens, QList<qint32>{56});
}

TEST(Janelas, TheFormulaWindowsKeysSelectionAndEscape)
{
    EditorAberto e;
    workspace::MDISistema &m = e.abre();
    grid::Spread &g = planilha(m);
    // The text in C3 is what makes the transfer at the end ask with message 100.
    escreve(g, 3, 3, "Nome");
    g.SetActiveCell(3, 3);
    bool visto = false;
    auto t = answerModal<Formulas>(visto, [](Formulas &) { return true; }, [&](Formulas &f) {
        EXPECT_TRUE(f.TxtFormula()->text().isEmpty()) << "a cell without a formula shows an empty box";
        const int soma = linhaDe(f, "SUM");
        ASSERT_GT(soma, 0);
        f.Grade1().SetActiveCell(1, soma);
        const QRect r = f.catalogo()->cellRect(1, f.catalogo()->topRow());
        // The row is scrolled into view first, since a row outside the view has an empty rectangle
        // and there would be nowhere to click.
        f.catalogo()->ensureVisible(1, soma);
        QApplication::processEvents();
        const QRect celula = f.catalogo()->cellRect(2, soma);
        ASSERT_FALSE(celula.isEmpty()) << r.width();
        // The double click copies the function's example into the box, replacing what was there,
        // as the next choice shows: "PI()" alone remains.
        QTest::mouseDClick(f.catalogo(), Qt::LeftButton, {}, celula.center());
        EXPECT_EQ(f.TxtFormula()->text(), "SUM(A1:A10)");
        EXPECT_EQ(f.botaoMarcado(), 2) << "the mark moves to Localizar";
        // Enter in the catalogue selects too.
        f.Grade1().SetActiveCell(1, linhaDe(f, "PI"));
        QTest::keyClick(f.catalogo(), Qt::Key_Return);
        EXPECT_EQ(f.TxtFormula()->text(), "PI()");
        // F11 and F12 move the mark with wrapping.
        QTest::keyClick(f.catalogo(), Qt::Key_F12);
        QTest::keyClick(f.catalogo(), Qt::Key_F12);
        QTest::keyClick(f.catalogo(), Qt::Key_F12);
        // The mark stood on 2, so three steps of F12 go 3, 4 and then round to 1. One F11 from
        // there goes back round to 4.
        EXPECT_EQ(f.botaoMarcado(), 1);
        QTest::keyClick(f.catalogo(), Qt::Key_F11);
        EXPECT_EQ(f.botaoMarcado(), 4);
        // Esc in the catalogue presses "Ok": the transfer asks about the text cell (and the
        // answer no leaves it), where "Fechar" would have asked nothing.
        QTest::keyClick(f.catalogo(), Qt::Key_Escape);
    });
    m.SelecionouMdiOpcao(55);
    EXPECT_TRUE(visto);
    EXPECT_EQ(e.mensagens, QList<qint32>{100});
    g.SetSheet(1);
    g.SetCol(3);
    g.SetRow(3);
    EXPECT_EQ(g.Formula(), "");
}

TEST(Janelas, TheCatalogueSearchFindsACategoryWordFindOnlyAndLendsTheCatalogue)
{
    EditorAberto e;
    workspace::MDISistema &m = e.abre();
    grid::Spread &g = planilha(m);
    g.SetActiveCell(1, 1);
    // The workbook's grid is remembered so that the lending of the active grid and its return can
    // both be checked.
    grid::Spread *daPasta = Module1::SpreadAtivo;
    bool visto = false, vistoBusca = false;
    QString legenda;
    // Starts as true, the opposite of what is expected, so the check fails if the handler does not
    // run.
    bool abaSubstituir = true;
    grid::Spread *durante = nullptr;
    int achada = 0, esperada = 0;
    bool visivel = false;
    QList<qint32> mensagensNome;
    QString exemplo;
    auto t = answerModal<Formulas>(visto, [](Formulas &) { return true; }, [&](Formulas &f) {
        // The first function of the category after the active cell (AVERAGE, row 12).
        f.Grade1().SetActiveCell(1, linhaDe(f, "AVERAGE"));
        // The expected row is looked up by name and not written as a number, so the test holds if
        // rows are added to the catalogue.
        esperada = linhaDe(f, "CRITBINOM");
        // This handler is nested because the search window opens on top of the formula window,
        // from the press of button 2 further down. Arming it has to come before that press, which
        // returns once the search window is closed.
        auto tb = answerModal<ProcuraTroca>(vistoBusca, [](ProcuraTroca &) { return true; }, [&](ProcuraTroca &p) {
            legenda = p.windowTitle();
            abaSubstituir = p.aba(2)->isVisible();
            durante = Module1::SpreadAtivo;
            testsupport::saveScreenshot(p, "editor_procuratroca_apenas_localizar");
            p.caixa(1)->setPlainText("Financeira");
            // With this box off the search goes on from the active row, AVERAGE. With it on, an
            // earlier function of the category could be found first.
            p.doTopo()->setChecked(false);
            // The replace actions have neither keys nor buttons here.
            p.barraTeclas()->clickTool("ID_T");
            p.barraTeclas()->clickTool("ID_S");
            p.botao(1)->setValue(true);
            p.botao(3)->setValue(true);
            // The row is read while the window is open, when the active grid is still the
            // catalogue; after closing, the same pointer leads to the workbook.
            achada = Module1::SpreadAtivo->ActiveRow();
            QApplication::processEvents();
            // A cell has an empty rectangle when its row is not in view, so this tells whether the
            // find scrolled to it.
            visivel = !f.catalogo()->cellRect(1, achada).isEmpty();
            testsupport::saveScreenshot(f, "editor_formulas_catalogo_achado");
            // The names stand in the row headers: a whole-text search for one finds nothing.
            p.modo(1)->setChecked(true);
            p.caixa(1)->setPlainText("SUM");
            p.doTopo()->setChecked(true);
            // The messages are cleared so that the list copied below holds what this one search
            // gives: message 30 for nothing found.
            e.mensagens.clear();
            p.botao(3)->setValue(true);
            mensagensNome = e.mensagens;
            // The choices are put back to partial text and the category word before the window
            // closes.
            p.modo(2)->setChecked(true);
            p.caixa(1)->setPlainText("Financeira");
            p.doTopo()->setChecked(false);
            p.botao(4)->setValue(true);
        });
        f.botao(2)->setValue(true);
        // Button 1 takes the example of the active catalogue row. It gives CRITBINOM, so the find
        // moved the active row and the failed search for "SUM" did not move it again.
        f.botao(1)->setValue(true);
        exemplo = f.TxtFormula()->text();
        // Button 4 closes the window without a transfer, so the active cell A1 is left alone.
        f.botao(4)->setValue(true);
    });
    m.SelecionouMdiOpcao(55);
    ASSERT_TRUE(visto);
    ASSERT_TRUE(vistoBusca);
    EXPECT_EQ(legenda, "Apenas Localizar - Principal");
    EXPECT_FALSE(abaSubstituir);
    EXPECT_NE(durante, daPasta) << "the catalogue was lent as the active grid";
    EXPECT_EQ(Module1::SpreadAtivo, daPasta) << "and given back";
    EXPECT_EQ(Module1::FormAtivo, m.formSpread(1));
    EXPECT_EQ(achada, esperada);
    EXPECT_TRUE(visivel) << "the found row is scrolled into view";
    EXPECT_EQ(mensagensNome, QList<qint32>{30});
    EXPECT_EQ(exemplo, "CRITBINOM(A1, 0.5, 0.75)");
    EXPECT_FALSE(Module1::PermiteSubstituir);
}

TEST(Janelas, Command74OpensOneModelessWindowWithBothTabsAndHighlightsTheFoundCell)
{
    EditorAberto e;
    workspace::MDISistema &m = e.abre();
    m.resize(900, 600);
    grid::Spread &g = planilha(m);
    // The three cells fix the order of the search: B3, B6 and then D2 means down each column in
    // turn. Going row by row would reach D2 first. "LUZ" also shows that case is ignored.
    escreve(g, 2, 3, "Conta de luz");
    escreve(g, 2, 6, "luz e água");
    escreve(g, 4, 2, "LUZ");
    // The window fills its boxes from these two globals when it opens, so they are set before the
    // command.
    Module1::TextoLocalizar = "luz";
    Module1::TextoSubstituir = "";
    m.SelecionouMdiOpcao(74);
    ProcuraTroca *p = janelaProcura(m);
    ASSERT_NE(p, nullptr);
    QApplication::processEvents();
    EXPECT_FALSE(p->isModal());
    EXPECT_EQ(p->windowTitle(), "Localizar e Substituir - Principal");
    EXPECT_EQ(p->caixa(1)->toPlainText(), "luz") << "the last search text comes back";
    EXPECT_TRUE(p->modo(2)->isChecked());
    EXPECT_TRUE(p->alcance(2)->isChecked());
    EXPECT_TRUE(p->doTopo()->isChecked());
    EXPECT_EQ(p->botaoMarcado(), 3);
    EXPECT_FALSE(p->quadroSubstituir()->isVisible());
    EXPECT_FALSE(p->botao(1)->isVisible());
    testsupport::saveScreenshot(*p, "editor_procuratroca_localizar");
    m.SelecionouMdiOpcao(74);
    EXPECT_EQ(m.findChildren<ProcuraTroca *>().size(), 1) << "a second command only brings it forward";

    // The find starts from the top, stops at B3 and turns that option off, so the next find goes
    // on from there and does not stop at B3 again.
    p->botao(3)->setValue(true);
    EXPECT_EQ(g.ActiveCol(), 2);
    EXPECT_EQ(g.ActiveRow(), 3);
    EXPECT_FALSE(p->doTopo()->isChecked());
    g.SetCol(2);
    g.SetRow(3);
    // The highlight shows as a change of the cell's own back colour to the window text colour, so
    // it must be taken off again before the cell's real colours count.
    EXPECT_EQ(g.BackColor(), grid::kColorWindowText);
    QApplication::processEvents();
    testsupport::saveScreenshot(m, "editor_planilha_destaque");
    EXPECT_EQ(m.painelStatus(3)->text(), "B3") << "the active-cell display follows the find";
    // The key holder losing the focus (the user turns to the workbook) ends the highlight.
    QFocusEvent saida(QEvent::FocusOut, Qt::ActiveWindowFocusReason);
    // sendEvent delivers the event at once, so the highlight is already gone when the colour is
    // read below.
    QApplication::sendEvent(p->guardaTeclas(), &saida);
    g.SetCol(2);
    g.SetRow(3);
    EXPECT_EQ(g.BackColor(), grid::kColorWindow);
    // The hot letter of "Local.Próximo", and Enter in the search box, find the next ones.
    p->barraTeclas()->clickTool("ID_P");
    EXPECT_EQ(g.ActiveRow(), 6);
    // D2 comes after B6 although its row number is lower, since the search has moved on to a later
    // column.
    QTest::keyClick(p->caixa(1), Qt::Key_Return);
    EXPECT_EQ(g.ActiveCol(), 4);
    EXPECT_EQ(g.ActiveRow(), 2);
    EXPECT_EQ(p->caixa(1)->toPlainText(), "luz") << "Enter is no line break in the box";
    // The last find left D2 as the found cell, and its highlight is ended here before the tab is
    // changed.
    p->busca().TerminaDestaque();

    p->SSRibTit_Click(2);
    EXPECT_EQ(p->abaAtual(), 2);
    EXPECT_TRUE(p->quadroSubstituir()->isVisible());
    EXPECT_TRUE(p->botao(1)->isVisible());
    p->caixa(2)->setPlainText("força");
    testsupport::saveScreenshot(*p, "editor_procuratroca_substituir");
    e.mensagens.clear();
    // Replace all handles B3, B6 and D2, hence the 3 in the report. The new text goes in as typed:
    // "LUZ" becomes "força", with its capitals not carried over.
    p->botao(1)->setValue(true);
    g.SetCol(2);
    g.SetRow(3);
    EXPECT_EQ(g.BackColor(), grid::kColorWindow) << "the highlight ended before replacing";
    EXPECT_EQ(g.GetText(2, 3), "Conta de força");
    EXPECT_EQ(g.GetText(2, 6), "força e água");
    EXPECT_EQ(g.GetText(4, 2), "força");
    EXPECT_EQ(e.mensagens, QList<qint32>{39});
    // The scope's name closes the sentence: the active sheet here, the active column in the test
    // under the edit lock.
    EXPECT_EQ(e.extras.value(0), "Foram realizadas 3 substituições na Planilha Ativa!!!");
    EXPECT_EQ(Module1::TextoSubstituir, "força");
    EXPECT_EQ(p->botaoMarcado(), 1);

    // Back to tab 1 with the mark on a hidden button: the mark goes to "Local.Próximo".
    p->SSRibTit_Click(1);
    // Button 1 is hidden on the first tab; a mark left there would sit on a button that the user
    // can't see.
    EXPECT_EQ(p->botaoMarcado(), 3);
    EXPECT_FALSE(p->botao(1)->isVisible());
    // The end of the program unloads it.
    workspace::DescargaRegistrada(workspace::Janela::ProcuraTroca)();
    QApplication::processEvents();
    // The registered unload closes the window, and it is no longer found once the pending events
    // have run.
    EXPECT_EQ(janelaProcura(m), nullptr);
}

TEST(Janelas, TheBoxesKeepFortyCharactersLoseTheFirstLineBreakAndComeBackNextTime)
{
    EditorAberto e;
    workspace::MDISistema &m = e.abre();
    // The search text is a global that outlives a test, so it is emptied to keep an earlier test's
    // text out of the box.
    Module1::TextoLocalizar.clear();
    m.SelecionouMdiOpcao(74);
    ProcuraTroca *p = janelaProcura(m);
    ASSERT_NE(p, nullptr);
    // Fifty characters go in at once, so the limit of forty holds for text set as a whole and not
    // just for typing.
    p->caixa(1)->setPlainText(QString(50, 'x'));
    EXPECT_EQ(p->caixa(1)->toPlainText().size(), 40);
    p->caixa(1)->setFocus();
    // Just the first of the two line breaks is taken out: "um" and "dois" join, and "tres" stays
    // on its own line.
    p->caixa(1)->setPlainText("um\ndois\ntres");
    p->botao(3)->setValue(true);  // every action stores the boxes
    EXPECT_EQ(Module1::TextoLocalizar, "umdois\ntres");
    p->close();
    QApplication::processEvents();
    m.SelecionouMdiOpcao(74);
    // The old window was closed, so the pointer is fetched again and must not be used across the
    // reopening.
    p = janelaProcura(m);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->caixa(1)->toPlainText(), "umdois\ntres");
    p->close();
}

TEST(Janelas, TheReplaceReportFitsTheMessageBox)
{
    bool visto = false;
    QString extra;
    auto t = answerModal<shared::MsgKeya>(visto, [](shared::MsgKeya &) { return true; }, [](shared::MsgKeya &w) {
        testsupport::saveScreenshot(w, "editor_mensagem_39_relatorio");
    });
    // With no automatic answer set, the message opens its real window, which the handler armed
    // above then finds and captures.
    Module1::RespostaAutomatica = nullptr;
    ResultadoSubstituicao r;
    // Counts for replaced, locked and formula cells are all filled in, so that the report has
    // something to say on each of them and the box is tested with a long text.
    r.substituicoes = 1250;
    r.bloqueadas = 12;
    r.formulas = 3;
    Module1::ExibeMensagem(39, TextoRelatorio(r, Alcance::Planilha));
    EXPECT_TRUE(visto);
}

// Replace all under the edit lock: message 55 once, then the report of what was replaced,
// nothing, in the scope chosen.
TEST(Janelas, ReplaceAllUnderTheLockReportsNothingReplaced)
{
    EditorAberto e;
    workspace::MDISistema &m = e.abre();
    grid::Spread &g = planilha(m);
    escreve(g, 2, 3, "luz");
    // The active cell is B1, so the active column scope chosen below takes in B3, and the 0 in the
    // report is due to the lock.
    g.SetActiveCell(2, 1);
    Module1::TextoLocalizar = "luz";
    Module1::TextoSubstituir = "sol";
    m.SelecionouMdiOpcao(74);
    ProcuraTroca *p = janelaProcura(m);
    ASSERT_NE(p, nullptr);
    QApplication::processEvents();
    QTest::mouseClick(p->aba(2), Qt::LeftButton);
    ASSERT_EQ(p->abaAtual(), 2);
    QTest::mouseClick(p->alcance(1), Qt::LeftButton);
    ASSERT_TRUE(p->alcance(1)->isChecked());
    // The lock is turned on through the toolbar command, as a user would, and the flag is checked
    // before the replace is tried.
    m.ferramenta("ID_009")->trigger();
    ASSERT_TRUE(Module1::BloqueioEdicao);
    e.mensagens.clear();
    e.extras.clear();
    QTest::mouseClick(p->botao(1), Qt::LeftButton);
    QApplication::processEvents();
    // The order matters: the refusal comes first and once, then the report.
    EXPECT_EQ(e.mensagens, (QList<qint32>{55, 39}));
    // The extra texts run in step with the messages, so index 1 belongs to message 39, the second
    // one shown.
    EXPECT_EQ(e.extras.value(1), "Foram realizadas 0 substituições na Coluna Ativa!!!");
    EXPECT_EQ(g.GetText(2, 3), "luz");
    // The lock is a global flag and would stay on for the tests that run after this one.
    Module1::BloqueioEdicao = false;
    p->close();
}

// The find box pastes what the clipboard offers as text, and nothing from an offer without
// any: X11's clipboard when no program owns it (a cut in the grid cuts nothing there), on which
// the text box's own paste crashed. The user's keys: Ctrl+X in the grid, the right button's
// menu closed, Ctrl+V in the find box, "0" and Enter.
TEST(Janelas, TheFindBoxPastesTextOnlyAndNothingFromAnEmptyClipboard)
{
    EditorAberto e;
    workspace::MDISistema &m = e.abre();
    // The test depends on which window has the focus, so this one is closed first if it is there.
    if (m.janelaSobre())
        m.janelaSobre()->close();
    Module1::TextoLocalizar.clear();
    m.SelecionouMdiOpcao(74);
    ProcuraTroca *p = janelaProcura(m);
    ASSERT_NE(p, nullptr);
    grid::GridView *grade = m.formSpread(1)->view();
    // The offer is a function and not an object, since the clipboard takes ownership of the data
    // it is given and each case needs a new one.
    struct Caso {
        const char *nome;
        std::function<QMimeData *()> oferta;
        QString esperado;
    };
    // The expected text is what the paste leaves plus the typed "0". With no format offered the
    // paste adds nothing, so "0" stands alone; with markup offered beside plain text, the plain
    // "y" is taken.
    const Caso casos[] = {
        {"an offer of no format", [] { return new QMimeData; }, "0"},
        {"plain text", [] { auto *d = new QMimeData; d->setText("luz"); return d; }, "luz0"},
        {"text with markup", [] { auto *d = new QMimeData; d->setHtml("<b>x</b>"); d->setText("y"); return d; }, "y0"},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        p->caixa(1)->clear();
        QApplication::clipboard()->setMimeData(c.oferta());
        // The user turns to a window and clicks into it: the focus lands where the click went.
        const auto clica = [](QWidget *w, QPoint ponto) {
            w->window()->activateWindow();
            QTest::qWaitForWindowActive(w->window());
            QTest::mouseClick(w, Qt::LeftButton, {}, ponto);
            // The click's focus change may arrive late, so it is waited for, up to five seconds.
            // Keys sent before that could miss the state the test wants.
            return QTest::qWaitFor([w] { return QApplication::focusWidget() == w; }, 5000);
        };
        ASSERT_TRUE(clica(grade, QPoint(120, 60)));
        // The cut must leave the clipboard as it was offered: the later paste still expects this
        // case's text.
        QTest::keyClick(grade, Qt::Key_X, Qt::ControlModifier);
        QTest::mouseClick(grade, Qt::RightButton, {}, QPoint(120, 60));
        QWidget *menu = QApplication::activePopupWidget();
        // The popup must be the main window's own menu, since the Escape that follows is sent to
        // whatever popup was found.
        ASSERT_EQ(menu, static_cast<QWidget *>(m.popUp()));
        QTest::keyClick(menu, Qt::Key_Escape);
        // The menu gives the focus back to the sheet once it has closed.
        QApplication::processEvents();
        ASSERT_TRUE(clica(p->caixa(1), p->caixa(1)->rect().center()));
        QTest::keyClick(p->caixa(1), Qt::Key_V, Qt::ControlModifier);
        QTest::keyClick(p->caixa(1), '0');
        EXPECT_EQ(p->caixa(1)->toPlainText(), c.esperado);
        // Enter starts the find, which stores the box in the global, so the pasted text is checked
        // there as well as on screen.
        QTest::keyClick(p->caixa(1), Qt::Key_Return);
        EXPECT_EQ(Module1::TextoLocalizar, c.esperado);
    }
    p->close();
    // The clipboard is shared beyond this test, so the last case's data is not left on it.
    QApplication::clipboard()->clear();
}
