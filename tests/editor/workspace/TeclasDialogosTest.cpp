// The dialogs' keys as the user presses them, each sent to the control that has the focus: the
// hot letters on Ctrl and the letter (also from inside a text field, where the keys that are no
// hot letter keep the field's own meaning), and Esc, which closes a dialog, presses its button
// or does nothing as each dialog has it.
#include "Editor.h"

#include "shared/ModalAnswer.h"
#include "accessories/MenuUsoCnf.h"
#include "accessories/OpcionaisSistema.h"
#include "formatting/Bordas.h"
#include "formatting/ButtonBox.h"
#include "formatting/CellType.h"
#include "formatting/ComboBox.h"
#include "formatting/Formulas.h"
#include "formatting/GridsHeaders.h"
#include "formatting/InputTag.h"
#include "formatting/ProcuraTroca.h"
#include "formatting/TamHeaders.h"
#include "grid/GridView.h"
#include "grid/Spread.h"
#include "grid/Types.h"
#include "printing/PrintSetup.h"
#include "shared/ImprimirFP.h"
#include "ui/KeyToolbar.h"
#include "workspace/FormSpread.h"

#include <QCheckBox>
#include <QClipboard>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPointer>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <gtest/gtest.h>

using namespace workspace;

namespace {

// The user brings the window to the front and clicks into the control.
void foca(QWidget *w)
{
    w->window()->raise();
    w->window()->activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(w->window()));
    w->setFocus(Qt::MouseFocusReason);
    QApplication::processEvents();
    EXPECT_TRUE(w->hasFocus());
}

// The first text field the user can click into (hidden and greyed fields take no focus).
QLineEdit *campoVisivel(QWidget &janela)
{
    for (QLineEdit *c : janela.findChildren<QLineEdit *>())
        if (c->isVisible() && c->isEnabled())
            return c;
    return nullptr;
}

// A key pressed where the focus is; true while the window stays open after it (a window that
// closes may also be deleted by then).
bool tecla(QWidget *onde, Qt::Key k, Qt::KeyboardModifiers mods = Qt::NoModifier)
{
    QPointer<QWidget> w = onde->window();
    QTest::keyClick(onde, k, mods);
    QApplication::processEvents();
    return w && w->isVisible();
}

class TeclasDialogos : public ::testing::Test {
protected:
    EditorAberto e;
    MDISistema *m = nullptr;
    void SetUp() override
    {
        m = &e.abre("sem arquivo");
        Module1::BloqueioEdicao = false;
        Module1::Opcionais[7] = true;  // the hot letters flash without their beeps
        e.mensagens.clear();
    }
    void TearDown() override { Module1::Opcionais[7] = false; }
    grid::Spread &g() { return m->formSpread(1)->Grade1(); }
    template <class J> J &abre(int comando)
    {
        m->SelecionouMdiOpcao(comando);
        QApplication::processEvents();
        J *j = janelaAberta<J>(*m);
        EXPECT_NE(j, nullptr);
        return *j;
    }
    // A modal dialog of a command, answered by `acao` once it is up.
    template <class J> bool modal(int comando, const std::function<void(J &)> &acao)
    {
        bool visto = false;
        auto t = answerModal<J>(visto, [](J &) { return true; }, acao);
        m->SelecionouMdiOpcao(comando);
        QApplication::processEvents();
        return visto;
    }
};

} // namespace

// "Formatação de Célula": the letters on Ctrl work from inside a field, Ctrl+A applies instead
// of selecting the field's text, Ctrl+C and Ctrl+V stay the field's, and Esc closes nothing.
TEST_F(TeclasDialogos, CellTypeTakesItsLettersOnCtrlFromAFieldAndKeepsEsc)
{
    g().SetActiveCell(2, 2);
    formatting::CellType &c = abre<formatting::CellType>(41);
    QLineEdit *minimo = c.campo(4);
    foca(minimo);
    ASSERT_TRUE(tecla(minimo, Qt::Key_Escape)) << "Esc in a field does not close the dialog";
    ASSERT_TRUE(tecla(c.guardaTeclas(), Qt::Key_Escape)) << "nor on the key holder";

    // The field's own Ctrl keys: copy and paste.
    foca(minimo);
    minimo->setText(QStringLiteral("-12"));
    minimo->selectAll();
    QTest::keyClick(minimo, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "-12");
    QLineEdit *maximo = c.campo(5);
    foca(maximo);
    maximo->clear();
    QTest::keyClick(maximo, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(maximo->text(), "-12");

    // Ctrl+E from inside the field shows the static-text page.
    foca(minimo);
    ASSERT_TRUE(tecla(minimo, Qt::Key_E, Qt::ControlModifier));
    EXPECT_EQ(c.paginaAtual(), 5);
    // Ctrl+A in a field of that page applies and leaves the dialog open.
    QLineEdit *tamanho = c.campo(3);
    foca(tamanho);
    tamanho->setText(QStringLiteral("40"));
    tamanho->setCursorPosition(1);
    ASSERT_TRUE(tecla(tamanho, Qt::Key_A, Qt::ControlModifier));
    EXPECT_FALSE(tamanho->hasSelectedText()) << "Ctrl+A is Aplicar here, not select-all";
    g().SetSheet(1);
    g().SetCol(2);
    g().SetRow(2);
    EXPECT_EQ(g().CellType(), grid::CellTypeStaticText);
    // Ctrl+F closes it from a field.
    foca(tamanho);
    EXPECT_FALSE(tecla(tamanho, Qt::Key_F, Qt::ControlModifier));
    QApplication::processEvents();
    EXPECT_EQ(janelaAberta<formatting::CellType>(*m), nullptr);
}

// Find and replace: Ctrl+P finds from inside the search box; Esc in a box presses "Fechar", on
// an option it does nothing.
TEST_F(TeclasDialogos, ProcuraTrocaFindsByCtrlPAndClosesByEscInABox)
{
    g().SetSheet(1);
    g().SetCol(1);
    g().SetRow(5);
    g().SetText(QStringLiteral("agulha"));
    g().SetActiveCell(1, 1);
    formatting::ProcuraTroca &p = abre<formatting::ProcuraTroca>(74);
    QPlainTextEdit *busca = p.caixa(1);
    foca(busca);
    busca->setPlainText(QStringLiteral("agulha"));
    ASSERT_TRUE(tecla(busca, Qt::Key_P, Qt::ControlModifier));
    EXPECT_EQ(g().ActiveRow(), 5) << "Ctrl+P pressed Local.Próximo";
    foca(p.modo(1));
    ASSERT_TRUE(tecla(p.modo(1), Qt::Key_Escape)) << "Esc on an option does nothing";
    foca(busca);
    EXPECT_FALSE(tecla(busca, Qt::Key_Escape));
}

// The note editor: Ctrl+O in the text field writes the note; Esc in a field is "Fechar".
TEST_F(TeclasDialogos, InputTagOkByCtrlOInTheTextAndFecharByEsc)
{
    g().SetActiveCell(3, 3);
    const bool visto = modal<formatting::InputTag>(45, [](formatting::InputTag &j) {
        foca(j.texto());
        j.texto()->setPlainText(QStringLiteral("lembrete"));
        EXPECT_FALSE(tecla(j.texto(), Qt::Key_O, Qt::ControlModifier));
    });
    EXPECT_TRUE(visto);
    g().SetSheet(1);
    g().SetCol(3);
    g().SetRow(3);
    EXPECT_TRUE(g().CellNote().contains(QStringLiteral("lembrete")));

    modal<formatting::InputTag>(45, [](formatting::InputTag &j) {
        foca(j.campo(1));
        j.campo(1)->setText(QStringLiteral("outro"));
        EXPECT_FALSE(tecla(j.campo(1), Qt::Key_Escape));
    });
    g().SetCol(3);
    g().SetRow(3);
    EXPECT_FALSE(g().CellNote().contains(QStringLiteral("outro"))) << "Esc changed nothing";
}

// Grids and headers: Ctrl+A applies from a check box; Esc on a check box does nothing, on the
// key holder it presses "Fechar"; a bare letter on the key holder is no hot letter.
TEST_F(TeclasDialogos, GridsHeadersLettersOnlyWithCtrlAndEscOnlyOnTheKeyHolder)
{
    formatting::GridsHeaders &d = abre<formatting::GridsHeaders>(33);
    QCheckBox *vertical = d.findChildren<QCheckBox *>().front();
    foca(vertical);
    const bool antes = g().GridShowVert();
    vertical->setChecked(!vertical->isChecked());
    ASSERT_TRUE(tecla(vertical, Qt::Key_A, Qt::ControlModifier));
    EXPECT_NE(g().GridShowVert(), antes) << "Ctrl+A applied";
    ASSERT_TRUE(tecla(vertical, Qt::Key_Escape));
    foca(d.guardaTeclas());
    ASSERT_TRUE(tecla(d.guardaTeclas(), Qt::Key_F)) << "a bare F is no hot letter here";
    EXPECT_FALSE(tecla(d.guardaTeclas(), Qt::Key_Escape));
}

// Borders: no letter tools; the letters come bare from the key holder, and Esc there closes.
TEST_F(TeclasDialogos, BordasLettersFromTheKeyHolderAlone)
{
    formatting::Bordas &b = abre<formatting::Bordas>(32);
    EXPECT_FALSE(b.barraTeclas()->hasTool(QStringLiteral("ID_O")));
    foca(b.guardaTeclas());
    ASSERT_TRUE(tecla(b.guardaTeclas(), Qt::Key_A)) << "the bare A presses Aplicar";
    EXPECT_FALSE(tecla(b.guardaTeclas(), Qt::Key_Escape));
    formatting::Bordas &b2 = abre<formatting::Bordas>(32);
    foca(b2.guardaTeclas());
    EXPECT_FALSE(tecla(b2.guardaTeclas(), Qt::Key_F)) << "the bare F presses Fechar";
}

// Dimensions: Esc in a field and on a button presses nothing.
TEST_F(TeclasDialogos, TamHeadersEscPressesNothing)
{
    formatting::TamHeaders &t = abre<formatting::TamHeaders>(31);
    QLineEdit *campo = t.findChildren<QLineEdit *>().front();
    foca(campo);
    ASSERT_TRUE(tecla(campo, Qt::Key_Escape));
    t.close();
}

// Combo-box list: Esc in its grid is the grid's; Ctrl+O from the grid applies and closes.
TEST_F(TeclasDialogos, ComboBoxHotLettersFromItsGridAndNoEsc)
{
    g().SetActiveCell(4, 4);
    formatting::ComboBox &c = abre<formatting::ComboBox>(72);
    foca(c.vista());
    ASSERT_TRUE(tecla(c.vista(), Qt::Key_Escape));
    c.SpreadCombo().SetCol(1);
    c.SpreadCombo().SetRow(1);
    c.SpreadCombo().SetText(QStringLiteral("item"));
    EXPECT_FALSE(tecla(c.vista(), Qt::Key_O, Qt::ControlModifier));
    g().SetSheet(1);
    g().SetCol(4);
    g().SetRow(4);
    EXPECT_EQ(g().CellType(), grid::CellTypeComboBox);
}

// Button cells: Esc in the text box presses "Fechar".
TEST_F(TeclasDialogos, ButtonBoxEscInTheTextBoxCloses)
{
    formatting::ButtonBox &b = abre<formatting::ButtonBox>(58);
    QLineEdit *texto = b.findChildren<QLineEdit *>().front();
    foca(texto);
    EXPECT_FALSE(tecla(texto, Qt::Key_Escape));
}

// Page setup and the print dialog handle no key that closes them.
TEST_F(TeclasDialogos, PrintSetupAndImprimirFPStayOnEsc)
{
    bool ficou = false;
    EXPECT_TRUE(modal<printing::PrintSetup>(51, [&ficou](printing::PrintSetup &p) {
        QLineEdit *campo = campoVisivel(p);
        ASSERT_NE(campo, nullptr);
        foca(campo);
        ficou = tecla(campo, Qt::Key_Escape);
    }));
    EXPECT_TRUE(ficou) << "page setup";
    ficou = false;
    EXPECT_TRUE(modal<shared::ImprimirFP>(54, [&ficou](shared::ImprimirFP &p) {
        QLineEdit *campo = campoVisivel(p);
        ASSERT_NE(campo, nullptr);
        foca(campo);
        ficou = tecla(campo, Qt::Key_Escape);
    }));
    EXPECT_TRUE(ficou) << "print dialog";
}

// The formula dialog: Esc in the formula box presses "Ok" (the formula goes to the cell).
TEST_F(TeclasDialogos, FormulasEscInTheBoxTransfers)
{
    g().SetActiveCell(5, 5);
    EXPECT_TRUE(modal<formatting::Formulas>(55, [](formatting::Formulas &f) {
        foca(f.TxtFormula());
        f.TxtFormula()->setText(QStringLiteral("1+2"));
        EXPECT_FALSE(tecla(f.TxtFormula(), Qt::Key_Escape));
    }));
    g().SetSheet(1);
    g().SetCol(5);
    g().SetRow(5);
    EXPECT_EQ(g().Formula(), "1+2");
}

// The user-toolbar set-up closes on Esc; the options window does not.
TEST_F(TeclasDialogos, MenuUsoCnfClosesOnEscOpcionaisDoesNot)
{
    bool fechou = false;
    EXPECT_TRUE(modal<accessories::MenuUsoCnf>(96, [&fechou](accessories::MenuUsoCnf &j) {
        foca(j.guardaTeclas());
        fechou = !tecla(j.guardaTeclas(), Qt::Key_Escape);
    }));
    EXPECT_TRUE(fechou) << "user-toolbar set-up";
    bool ficou = false;
    EXPECT_TRUE(modal<accessories::OpcionaisSistema>(39, [&ficou](accessories::OpcionaisSistema &j) {
        QWidget *f = QApplication::focusWidget() ? QApplication::focusWidget() : j.guardaTeclas();
        ficou = tecla(f, Qt::Key_Escape);
    }));
    EXPECT_TRUE(ficou) << "options";
}

// Dimensions and button cells have push buttons but no default one: Enter in a field presses
// nothing; on a button that has the focus it presses that button.
TEST_F(TeclasDialogos, EnterInAFieldPressesNoDefaultButton)
{
    formatting::ButtonBox &b = abre<formatting::ButtonBox>(58);
    int dialogos = 0;
    auto antes = shared::RespostaArquivoAutomatica;
    shared::RespostaArquivoAutomatica = [&dialogos](qint16, const QString &, const QString &) {
        ++dialogos;
        return QString();
    };
    QLineEdit *texto = b.findChildren<QLineEdit *>().front();
    foca(texto);
    ASSERT_TRUE(tecla(texto, Qt::Key_Return));
    EXPECT_EQ(dialogos, 0) << "Enter in the text box opened no picture file dialog";
    QPushButton *ler = nullptr;
    for (QPushButton *p : b.findChildren<QPushButton *>())
        if (!ler && p->text().startsWith(QStringLiteral("Ler")))
            ler = p;
    ASSERT_NE(ler, nullptr);
    foca(ler);
    tecla(ler, Qt::Key_Return);
    EXPECT_EQ(dialogos, 1) << "Enter on the focused button presses it";
    shared::RespostaArquivoAutomatica = antes;
    b.close();

    formatting::TamHeaders &t = abre<formatting::TamHeaders>(31);
    const int colunas = g().MaxCols();
    QLineEdit *campo = t.findChildren<QLineEdit *>().front();
    foca(campo);
    campo->setText(QStringLiteral("40"));
    ASSERT_TRUE(tecla(campo, Qt::Key_Return));
    EXPECT_EQ(g().MaxCols(), colunas) << "no apply button was pressed";
    t.close();
}
