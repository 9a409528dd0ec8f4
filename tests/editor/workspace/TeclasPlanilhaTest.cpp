// The worksheet's keys and the formula box on the real window: what reaches the grid, the edit
// guard on typing, Delete over several blocks with undo, the case-change keys, Ctrl+Home, the
// lock panel, and formulas typed into the box for numeric and text cells.
#include "Editor.h"

#include "grid/GridView.h"
#include "grid/Spread.h"
#include "grid/Types.h"
#include "workspace/Comandos.h"
#include "workspace/FormSpread.h"
#include "shared/MessageBox.h"

#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <gtest/gtest.h>

using namespace workspace;

namespace {

class Teclas : public ::testing::Test {
protected:
    EditorAberto e;
    MDISistema *m = nullptr;
    void SetUp() override
    {
        m = &e.abre("sem arquivo");
        e.mensagens.clear();
        Module1::BloqueioEdicao = false;
    }
    void TearDown() override { Module1::BloqueioEdicao = false; }
    grid::Spread &g() { return *Module1::SpreadAtivo; }
    QString texto(int c, int r) { return g().workbook().sheets[0].text(c, r); }
    void celula(int c, int r, int tipo, bool trava = false)
    {
        g().SetSheet(1);
        g().SetCol(c);
        g().SetRow(r);
        g().SetCellType(tipo);
        g().SetLock(trava);
    }
    // The key as the grid passes it: true when the handler left it to the grid.
    bool tecla(int key, int shift)
    {
        int k = key, s = shift;
        m->TeclaPlanilha(k, s, 1);
        return k == key && s == shift;
    }
};

} // namespace

// The key table: which keys go to the grid, which are swallowed, with the edit lock on and off.
TEST_F(Teclas, TheKeyTableDecidesWhatReachesTheGrid)
{
    struct Caso {
        int key, shift;
        bool trava;
        bool paraGrade;
        QList<qint32> mensagens;
    } casos[] = {
        {37, 0, true, true, {}},   {40, 1, true, true, {}},  {33, 0, true, true, {}}, {36, 0, true, true, {}},
        {27, 0, true, true, {}},   {9, 1, true, true, {}},   {65, 0, true, false, {55}},
        {13, 0, true, false, {55}}, {113, 1, false, false, {}}, {114, 1, false, false, {}},
        {13, 1, false, false, {}}, {65, 0, false, true, {}}, {113, 0, false, true, {}}, {13, 0, false, true, {}},
        {8, 0, false, true, {}},   {32, 2, false, true, {}}, {34, 2, false, true, {}}, {65, 2, false, false, {}},
        {86, 2, true, false, {}},  {65, 3, true, true, {}},  {65, 4, true, true, {}},  {16, 1, true, true, {}},
        {17, 2, true, true, {}},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(testing::Message() << c.key << " shift " << c.shift << " lock " << c.trava);
        Module1::BloqueioEdicao = c.trava;
        e.mensagens.clear();
        EXPECT_EQ(tecla(c.key, c.shift), c.paraGrade);
        EXPECT_EQ(e.mensagens, c.mensagens);
    }
}

// With the edit lock on a typed letter shows message 55 and leaves the cell; the arrows move.
// With it off, a locked cell refuses typing with message 56.
TEST_F(Teclas, TypingPassesTheEditGuard)
{
    grid::GridView *v = Module1::FormAtivo->view();
    g().SetActiveCell(2, 2);
    Module1::BloqueioEdicao = true;
    QTest::keyClick(v, Qt::Key_X);
    QApplication::processEvents();
    EXPECT_FALSE(g().EditMode());
    EXPECT_EQ(texto(2, 2), "");
    EXPECT_EQ(e.mensagens, QList<qint32>{55});
    QTest::keyClick(v, Qt::Key_Right);
    EXPECT_EQ(g().ActiveCol(), 3);
    e.mensagens.clear();
    const QPoint centro = v->cellRect(3, 2).center();
    QTest::mouseClick(v, Qt::LeftButton, {}, centro);
    QTest::mouseDClick(v, Qt::LeftButton, {}, centro);
    EXPECT_FALSE(g().EditMode()) << "a double click under the lock edits nothing";
    EXPECT_EQ(e.mensagens, QList<qint32>{55});

    Module1::BloqueioEdicao = false;
    celula(3, 2, grid::CellTypeEdit, true);
    e.mensagens.clear();
    QTest::keyClick(v, Qt::Key_Y);
    EXPECT_FALSE(g().EditMode());
    EXPECT_EQ(e.mensagens, QList<qint32>{56});
    QTest::keyClick(v, Qt::Key_Down);
    QTest::keyClick(v, Qt::Key_Z);
    EXPECT_TRUE(g().EditMode()) << "an unlocked cell edits";
}

// Delete asks once and clears every block, keeping the formatting; each block undoes on its
// own; Não clears nothing and records nothing; locked cells are skipped and reported.
TEST_F(Teclas, DeleteClearsEveryBlockWithUndo)
{
    for (int c : {1, 4, 7})
        for (int r = 1; r <= 3; ++r)
            g().setCellText(1, c, r, QStringLiteral("v"));
    celula(4, 2, grid::CellTypeNumber);
    g().setCellText(1, 4, 2, QStringLiteral("5"));
    g().SetSelection(1, 1, 1, 3);
    g().AddSelection(4, 1, 4, 3);
    g().AddSelection(7, 1, 7, 3);
    e.respostas = {7};
    EXPECT_TRUE(tecla(46, 0));
    EXPECT_EQ(texto(1, 1), "v");
    EXPECT_EQ(Module1::DesfazerNivel[1], 0);

    e.respostas = {6};
    e.mensagens.clear();
    tecla(46, 0);
    EXPECT_EQ(e.mensagens, QList<qint32>{49});
    for (int c : {1, 4, 7})
        EXPECT_EQ(texto(c, 2), "") << c;
    g().SetCol(4);
    g().SetRow(2);
    EXPECT_EQ(g().CellType(), grid::CellTypeNumber) << "the formatting stays";
    EXPECT_TRUE(Module1::PastaAlterada[1]);
    EXPECT_EQ(Module1::DesfazerNivel[1], 3);
    m->SelecionouMdiOpcao(18);
    EXPECT_EQ(texto(7, 2), "v");
    EXPECT_EQ(texto(4, 2), "");
    m->SelecionouMdiOpcao(18);
    m->SelecionouMdiOpcao(18);
    EXPECT_EQ(texto(1, 1), "v");
    EXPECT_EQ(texto(4, 2), "5");

    celula(4, 3, grid::CellTypeEdit, true);
    e.respostas = {6};
    e.mensagens.clear();
    tecla(46, 0);
    EXPECT_EQ(e.mensagens, (QList<qint32>{49, 57}));
    EXPECT_EQ(texto(4, 3), "v");
    EXPECT_EQ(texto(4, 1), "");
}

// Ctrl with the keypad's asterisk, plus and minus: proper, upper and lower case of the edit
// cells; number cells and locked cells stay; message 57 once; the edit lock refuses it.
TEST_F(Teclas, TheCaseChangeKeysRewriteTheEditCellsOfTheSelection)
{
    g().setCellText(1, 1, 1, QStringLiteral("JOSÉ DA SILVA"));
    g().setCellText(1, 1, 2, QStringLiteral("ana das dores"));
    celula(1, 3, grid::CellTypeNumber);
    g().setCellText(1, 1, 3, QStringLiteral("12"));
    g().setCellText(1, 2, 1, QStringLiteral("TRAVADA"));
    celula(2, 1, grid::CellTypeEdit, true);
    g().SetSelection(1, 1, 2, 3);
    tecla(106, 2);
    EXPECT_EQ(texto(1, 1), "José da Silva");
    EXPECT_EQ(texto(1, 2), "Ana das Dores");
    EXPECT_EQ(texto(1, 3), "12");
    EXPECT_EQ(texto(2, 1), "TRAVADA");
    EXPECT_EQ(e.mensagens, QList<qint32>{57});
    tecla(107, 2);
    EXPECT_EQ(texto(1, 2), "ANA DAS DORES");
    tecla(109, 2);
    EXPECT_EQ(texto(1, 1), "josé da silva");
    EXPECT_EQ(Module1::DesfazerNivel[1], 3);
    m->SelecionouMdiOpcao(18);
    EXPECT_EQ(texto(1, 1), "JOSÉ DA SILVA");

    Module1::BloqueioEdicao = true;
    e.mensagens.clear();
    tecla(109, 2);
    EXPECT_EQ(e.mensagens, QList<qint32>{55});
    EXPECT_EQ(texto(1, 1), "JOSÉ DA SILVA");
}

// The case change opens the cancellable wait window on 9001 cells, not on 9000.
TEST_F(Teclas, TheCaseChangeWaitsAbove9000Cells)
{
    g().SetMaxRows(1000);
    for (int celulas : {9000, 9001}) {
        SCOPED_TRACE(celulas);
        g().SetSelection(1, 1, 9, 1000);
        if (celulas == 9001)
            g().AddSelection(20, 5, 20, 5);
        bool aguarde = false;
        int vistas = 0;
        QObject sonda;
        QObject::connect(&g(), &grid::Spread::cellsChanged, &sonda, [&] {
            if (++vistas == 1)
                aguarde = Module1::AguardeVisivel;
        });
        g().setCellText(1, 1, 1, QStringLiteral("a"));
        vistas = 0;
        tecla(107, 2);
        EXPECT_EQ(aguarde, celulas == 9001);
        EXPECT_EQ(texto(1, 1), "A");
    }
}

// Ctrl+Home makes the first cell active; the fifth status panel follows the cell's lock.
TEST_F(Teclas, CtrlHomeAndTheLockPanel)
{
    g().SetActiveCell(5, 9);
    tecla(36, 2);
    EXPECT_EQ(g().ActiveCol(), 1);
    EXPECT_EQ(g().ActiveRow(), 1);
    celula(2, 2, grid::CellTypeEdit, true);
    bool cancel = false;
    m->formSpread(1)->Grade1_LeaveCell(1, 1, 2, 2, cancel);
    EXPECT_EQ(m->painelStatus(5)->text(), "Bloqueada");
    m->formSpread(1)->Grade1_LeaveCell(2, 2, 3, 3, cancel);
    EXPECT_EQ(m->painelStatus(5)->text(), "Liberada");
}

// A formula typed into the box: without its "=" into a number or currency cell; refused with
// message 58 for a text cell (the box shows the old formula again); the edit guard refuses it
// under the lock (55) and on a locked cell (56).
TEST_F(Teclas, TheFormulaBoxTakesFormulasForNumericCells)
{
    QLineEdit *caixa = m->caixaFormula();
    g().setCellText(1, 1, 1, QStringLiteral("2"));
    celula(2, 1, grid::CellTypeNumber);
    celula(3, 1, grid::CellTypeCurrency);
    celula(4, 1, grid::CellTypeEdit);
    celula(5, 1, grid::CellTypeNumber, true);
    struct Caso {
        int col;
        bool trava;
        const char *digitado;
        const char *formula;
        QList<qint32> mensagens;
        bool alterada;
    } casos[] = {
        {2, false, "=A1*3", "A1*3", {}, true},
        {3, false, "A1+1", "A1+1", {}, true},
        {4, false, "=A1*3", "", {58}, false},
        {2, true, "=A1*4", "A1*3", {55}, false},
        {5, false, "=A1", "", {56}, false},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.digitado);
        Module1::BloqueioEdicao = c.trava;
        Module1::PastaAlterada[1] = false;
        e.mensagens.clear();
        g().SetActiveCell(c.col, 1);
        Module1::ExibeCelulaAtiva(0, 0);
        m->SSTB_FormulaEntra(IdFormula);
        caixa->setText(QString::fromLatin1(c.digitado));
        m->SSTB_FormulaSai(IdFormula);
        g().SetCol(c.col);
        g().SetRow(1);
        EXPECT_EQ(g().Formula(), QString::fromLatin1(c.formula));
        EXPECT_EQ(caixa->text(), QString::fromLatin1(c.formula));
        EXPECT_EQ(e.mensagens, c.mensagens);
        EXPECT_EQ(Module1::PastaAlterada[1], c.alterada);
    }
    Module1::BloqueioEdicao = false;
    // The real box: entered by the focus, committed by Enter.
    g().SetActiveCell(3, 1);
    Module1::ExibeCelulaAtiva(0, 0);
    caixa->setFocus();
    QApplication::processEvents();
    caixa->selectAll();
    QTest::keyClicks(caixa, "=A1-1");
    QTest::keyClick(caixa, Qt::Key_Return);
    g().SetCol(3);
    g().SetRow(1);
    EXPECT_EQ(g().Formula(), "A1-1");
}

// A menu opened from its title while the box holds a changed formula: the edit stays open while
// the menu is up (its messages wait), and the title hands the focus to the grid once the menu
// closes, which ends the edit (refused under the lock).
TEST_F(Teclas, AMenuOpenedOverTheFormulaBoxLeavesItsEditOpen)
{
    QLineEdit *caixa = m->caixaFormula();
    celula(2, 1, grid::CellTypeNumber);
    g().SetActiveCell(2, 1);
    Module1::ExibeCelulaAtiva(0, 0);
    Module1::BloqueioEdicao = true;
    QTest::mouseClick(caixa, Qt::LeftButton);
    ASSERT_TRUE(caixa->hasFocus());
    QTest::keyClicks(caixa, "=1+1");
    e.mensagens.clear();
    auto *titulo = m->barra(1)->findChild<QToolButton *>(QStringLiteral("ID_Planilha"));
    ASSERT_NE(titulo, nullptr);
    QMenu *menu = m->menu(QStringLiteral("ID_Planilha"));
    bool abriu = false;
    QList<qint32> comMenuAberto{-1};
    QTimer::singleShot(50, menu, [&] {
        abriu = menu->isVisible();
        comMenuAberto = e.mensagens;
        QTest::keyClick(menu, Qt::Key_Escape);
    });
    QTest::mousePress(titulo, Qt::LeftButton);
    QTest::mouseRelease(titulo, Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_TRUE(abriu);
    EXPECT_EQ(comMenuAberto, QList<qint32>{});
    EXPECT_EQ(e.mensagens, QList<qint32>{55});
    g().SetCol(2);
    g().SetRow(1);
    EXPECT_EQ(g().Formula(), "");
}

// Enter under the lock, answered in the real message box: the box's opening takes the focus from
// the formula box, which is the same end of the edit, so the user answers one message 55.
TEST_F(Teclas, EnterInTheFormulaBoxUnderTheLockShowsOneMessage)
{
    QLineEdit *caixa = m->caixaFormula();
    celula(2, 1, grid::CellTypeNumber);
    g().SetActiveCell(2, 1);
    Module1::ExibeCelulaAtiva(0, 0);
    Module1::BloqueioEdicao = true;
    m->activateWindow();
    QApplication::processEvents();
    QTest::mouseClick(caixa, Qt::LeftButton);
    ASSERT_TRUE(caixa->hasFocus());
    QTest::keyClicks(caixa, "=1+1");
    const auto roteiro = Module1::RespostaAutomatica;
    Module1::RespostaAutomatica = nullptr;
    // Every box that shows is counted and closed, so that a second one cannot keep the run waiting.
    int vistas = 0;
    QTimer respondente;
    QObject::connect(&respondente, &QTimer::timeout, [&] {
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *b = qobject_cast<shared::MsgKeya *>(w); b && b->isVisible() && b->property("contada").isNull()) {
                b->setProperty("contada", true);
                ++vistas;
                QTimer::singleShot(0, b, &QWidget::close);
            }
    });
    respondente.start(10);
    QTest::keyClick(caixa, Qt::Key_Return);
    for (int i = 0; i < 20; ++i)
        QTest::qWait(10);
    Module1::RespostaAutomatica = roteiro;
    EXPECT_EQ(vistas, 1);
    EXPECT_EQ(Module1::MsgNumero, 55);
}

// Leaving the box for another window: its refusal waits until Qt has given that window the focus,
// so a window closed while the message is up was no longer being handed the focus.
TEST_F(Teclas, TheFormulaBoxsRefusalOnLeavingForAnotherWindowWaitsForTheFocusToArrive)
{
    QLineEdit *caixa = m->caixaFormula();
    celula(2, 1, grid::CellTypeNumber);
    g().SetActiveCell(2, 1);
    Module1::ExibeCelulaAtiva(0, 0);
    QPointer<QWidget> outra = new QWidget;
    outra->resize(200, 80);
    auto *campo = new QLineEdit(outra);
    outra->show();
    campo->setFocus();
    m->activateWindow();
    QApplication::processEvents();
    Module1::BloqueioEdicao = true;
    QTest::mouseClick(caixa, Qt::LeftButton);
    ASSERT_TRUE(caixa->hasFocus());
    QTest::keyClicks(caixa, "=1+1");
    const auto roteiro = Module1::RespostaAutomatica;
    Module1::RespostaAutomatica = [&](qint32 numero, const QString &extra) -> qint16 {
        if (numero == 55)
            delete outra.data();
        return roteiro(numero, extra);
    };
    outra->activateWindow();
    for (int i = 0; i < 5; ++i)
        QApplication::processEvents();
    Module1::RespostaAutomatica = roteiro;
    EXPECT_TRUE(outra.isNull());
    EXPECT_EQ(e.mensagens, QList<qint32>{55});
    g().SetCol(2);
    g().SetRow(1);
    EXPECT_EQ(g().Formula(), "");
}
