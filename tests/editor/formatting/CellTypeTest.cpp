// The cell type window on the running editor: command 41 through the dispatcher, the page the
// active cell opens on, the pages and hot letters, the field checks with their messages, the
// enabling rules, applying from the window, and screenshots of every page and of the sheet.
#include "editor/workspace/Editor.h"

#include "formatting/CellType.h"
#include "grid/DisplayText.h"
#include "grid/GridView.h"
#include "grid/Spread.h"
#include "ui/KeyToolbar.h"
#include "ui/PictureButton.h"
#include "workspace/FormSpread.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QRadioButton>
#include <QScrollBar>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

using namespace formatting;

namespace {

CellType &abre(workspace::MDISistema &m)
{
    m.SelecionouMdiOpcao(41);
    QApplication::processEvents();
    CellType *c = janelaAberta<CellType>(m);
    EXPECT_NE(c, nullptr);
    return *c;
}

// The user enters a field, types, and leaves it for another.
void digita(CellType &c, QLineEdit *campo, const QString &texto, QWidget *depois)
{
    campo->setFocus(Qt::OtherFocusReason);
    QApplication::processEvents();
    campo->selectAll();
    QTest::keyClicks(campo, texto);
    depois->setFocus(Qt::OtherFocusReason);
    QApplication::processEvents();
    Q_UNUSED(c);
}

} // namespace

// "Aplicar" and then "Fechar" pressed while the apply still turns the event loop: the window
// goes once the apply is done, and the apply's end touches no window that is gone.
TEST(CellTypeJanela, ClosedWhileItsApplyRunsGoesOnceTheApplyEnds)
{
    EditorAberto e;
    workspace::MDISistema &m = e.abre();
    CellType &c = abre(m);
    const QPointer<CellType> viva(&c);
    bool fechou = false, vivaAoFechar = false;
    QTimer::singleShot(0, &c, [&] {
        QTest::mouseClick(c.botao(3), Qt::LeftButton);
        fechou = true;
        QApplication::processEvents();
        vivaAoFechar = !viva.isNull();
    });
    QTest::mouseClick(c.botao(2), Qt::LeftButton);
    EXPECT_TRUE(fechou);
    EXPECT_TRUE(vivaAoFechar) << "not deleted under its own apply";
    testsupport::runDeferredDeletes(viva);
    EXPECT_TRUE(viva.isNull()) << "closed, it goes once the apply has returned";
}

TEST(CellTypeJanela, Command41OpensOneModelessWindowOnTheActiveCellsType)
{
    EditorAberto e;
    workspace::MDISistema &m = e.abre();
    grid::Spread &g = planilha(m);
    g.SetCol(2);
    g.SetRow(2);
    g.SetCellType(grid::CellTypeCurrency);
    g.SetTypeCurrencyDecPlaces(4);
    g.SetTypeCurrencyNegStyle(7);
    g.SetActiveCell(2, 2);
    CellType &c = abre(m);
    EXPECT_FALSE(c.isModal());
    EXPECT_EQ(c.windowTitle(), "Formatação de Célula");
    EXPECT_EQ(c.paginaAtual(), 1);
    EXPECT_EQ(c.lista(8)->currentText(), "04");
    EXPECT_EQ(c.lista(6)->currentIndex(), 7);
    EXPECT_EQ(Module1::TopicoAuxilio, 24);
    EXPECT_EQ(c.botaoMarcado(), 1);
    m.SelecionouMdiOpcao(41);
    EXPECT_EQ(m.findChildren<CellType *>().size(), 1) << "a second command only brings it forward";

    // Number page from a number cell: its negative list, no currency rows.
    c.close();
    QApplication::processEvents();
    g.SetCol(3);
    g.SetRow(3);
    g.SetCellType(grid::CellTypeNumber);
    g.SetActiveCell(3, 3);
    CellType &n = abre(m);
    EXPECT_EQ(n.paginaAtual(), 2);
    EXPECT_TRUE(n.lista(4)->isVisible());
    EXPECT_FALSE(n.lista(7)->isVisible());
    EXPECT_FALSE(n.caixa(9)->isVisible());
    n.close();
    QApplication::processEvents();

    // A text cell with 60 characters at most.
    g.SetCol(4);
    g.SetRow(4);
    g.SetCellType(grid::CellTypeEdit);
    g.SetTypeMaxEditLen(60);
    g.SetActiveCell(4, 4);
    CellType &t = abre(m);
    EXPECT_EQ(t.paginaAtual(), 4);
    EXPECT_EQ(t.campo(3)->text(), "60");
    EXPECT_EQ(t.rotacao()->value(), 32767 - 60);
    t.close();
}

TEST(CellTypeJanela, TheEditLockRefusesTheCommandWithMessage55)
{
    EditorAberto e;
    workspace::MDISistema &m = e.abre();
    Module1::BloqueioEdicao = true;
    m.SelecionouMdiOpcao(41);
    EXPECT_EQ(janelaAberta<CellType>(m), nullptr);
    EXPECT_EQ(e.mensagens, QList<qint32>{55});
    Module1::BloqueioEdicao = false;
}

TEST(CellTypeJanela, PagesTurnByTabF11F12AndHotLetters)
{
    EditorAberto e;
    workspace::MDISistema &m = e.abre();
    planilha(m).SetActiveCell(1, 1);
    CellType &c = abre(m);
    c.aba(3)->setValue(true);
    EXPECT_EQ(c.paginaAtual(), 3);
    EXPECT_TRUE(c.quadro(3)->isVisible());
    EXPECT_FALSE(c.quadro(1)->isVisible());
    EXPECT_FALSE(c.aba(3)->value()) << "tabs work as push buttons";
    c.TeclaPagina(123);
    EXPECT_EQ(c.paginaAtual(), 4);
    c.TeclaPagina(123);
    c.TeclaPagina(123);
    EXPECT_EQ(c.paginaAtual(), 1) << "F12 on page 5 wraps to page 1";
    c.TeclaPagina(122);
    EXPECT_EQ(c.paginaAtual(), 5);
    c.barraTeclas()->clickTool("ID_N");
    EXPECT_EQ(c.paginaAtual(), 2);
    EXPECT_TRUE(c.lista(4)->isVisible());
    c.barraTeclas()->clickTool("ID_E");
    EXPECT_EQ(c.paginaAtual(), 5);
    // Esc presses nothing: the window stays.
    QTest::keyClick(c.guardaTeclas(), Qt::Key_Escape);
    EXPECT_TRUE(c.isVisible());
    // Fechar closes without changing the grid.
    grid::Spread &g = planilha(m);
    g.SetCol(1);
    g.SetRow(1);
    const int antes = g.CellType();
    c.barraTeclas()->clickTool("ID_F");
    QApplication::processEvents();
    EXPECT_EQ(janelaAberta<CellType>(m), nullptr);
    g.SetCol(1);
    g.SetRow(1);
    EXPECT_EQ(g.CellType(), antes);
}

TEST(CellTypeJanela, FieldChecksPutThePreviousTextBackWithTheirMessages)
{
    EditorAberto e;
    workspace::MDISistema &m = e.abre();
    planilha(m).SetActiveCell(1, 1);
    CellType &c = abre(m);
    c.activateWindow();
    QApplication::setActiveWindow(&c);
    QWidget *outro = c.lista(5);

    // A comma typed in a number field becomes a point; leaving shows two decimals.
    digita(c, c.campo(4), "12,5", outro);
    EXPECT_EQ(c.campo(4)->text(), TextoNumero(12.5));
    // Letters are dropped from the number fields.
    digita(c, c.campo(5), "7a8", outro);
    EXPECT_EQ(c.campo(5)->text(), TextoNumero(78));

    // The increment out of range: message 36 with the rewritten value, the entry text back.
    c.caixa(8)->setChecked(true);
    EXPECT_TRUE(c.campo(8)->isEnabled());
    EXPECT_TRUE(c.rotulo(8)->isEnabled());
    digita(c, c.campo(8), "150", outro);
    EXPECT_EQ(e.mensagens.last(), 36);
    EXPECT_EQ(e.extras.last(), "Valor fornecido = " + TextoNumero(150));
    EXPECT_EQ(c.campo(8)->text(), "1,10");
    c.caixa(8)->setChecked(false);
    EXPECT_FALSE(c.campo(8)->isEnabled());

    // Dates: completed on leaving; one that makes no date is refused and the text kept.
    c.aba(3)->setValue(true);
    QWidget *outroData = c.lista(0);
    digita(c, c.campo(0), "311299", outroData);
    EXPECT_EQ(c.campo(0)->text(), "31/12/1999");
    digita(c, c.campo(1), "310299", outroData);
    EXPECT_EQ(e.mensagens.last(), 91);
    EXPECT_EQ(c.campo(1)->text(), "31/12/2100");

    // The length: a letter does nothing, 40000 gives message 35 and the previous text back.
    c.aba(4)->setValue(true);
    QWidget *outroTexto = c.lista(3);
    digita(c, c.campo(3), "4x0", outroTexto);
    EXPECT_EQ(c.campo(3)->text(), "40");
    EXPECT_EQ(c.rotacao()->value(), 32767 - 40);
    digita(c, c.campo(3), "40000", outroTexto);
    EXPECT_EQ(e.mensagens.last(), 35);
    EXPECT_EQ(e.extras.last(), "Valor fornecido = 40000");
    EXPECT_EQ(c.campo(3)->text(), "40");
    // The spinner: up lengthens, down shortens.
    c.rotacao()->triggerAction(QAbstractSlider::SliderSingleStepSub);
    c.rotacao()->triggerAction(QAbstractSlider::SliderSingleStepSub);
    EXPECT_EQ(c.campo(3)->text(), "41") << "the first click after typing only brings the spinner to the text";
    c.rotacao()->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    EXPECT_EQ(c.campo(3)->text(), "40");

    // Several lines and the password exclude each other.
    c.caixa(4)->setChecked(true);
    EXPECT_FALSE(c.caixa(5)->isEnabled());
    c.caixa(4)->setChecked(false);
    EXPECT_TRUE(c.caixa(5)->isEnabled());
    c.close();
}

// A field gets the focus with its text selected however it gets it, the mouse included, so that
// typing replaces it; an emptied length counts as 0; an emptied date limit is no limit on its
// side: the widest the grid takes, shown again as an empty field.
TEST(CellTypeJanela, AClickSelectsTheFieldAnEmptyLengthIsZeroAndAnEmptyDateLimitIsNone)
{
    EditorAberto e;
    workspace::MDISistema &m = e.abre();
    grid::Spread &g = planilha(m);
    g.SetActiveCell(2, 2);
    CellType &c = abre(m);
    c.activateWindow();
    QApplication::setActiveWindow(&c);
    auto clica = [](QWidget *w) {
        QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(w->width() - 4, w->height() / 2));
        QApplication::processEvents();
    };
    auto tecla = [](Qt::Key k) {
        QTest::keyClick(QApplication::focusWidget(), k);
        QApplication::processEvents();
    };

    clica(c.campo(4));
    ASSERT_EQ(QApplication::focusWidget(), c.campo(4));
    EXPECT_EQ(c.campo(4)->selectedText(), c.campo(4)->text());
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("12,5"));
    tecla(Qt::Key_Tab);
    EXPECT_EQ(c.campo(4)->text(), TextoNumero(12.5));
    clica(c.campo(5));
    EXPECT_EQ(c.campo(5)->selectedText(), c.campo(5)->text());
    // A click in the field that has the focus places the cursor, as in any field.
    clica(c.campo(5));
    EXPECT_TRUE(c.campo(5)->selectedText().isEmpty());

    // "Tamanho :" emptied counts as 0, which is in range.
    c.aba(4)->setValue(true);
    QApplication::processEvents();
    clica(c.campo(3));
    EXPECT_EQ(c.campo(3)->selectedText(), QStringLiteral("999"));
    tecla(Qt::Key_Backspace);
    EXPECT_TRUE(c.campo(3)->text().isEmpty());
    tecla(Qt::Key_Tab);
    EXPECT_NE(QApplication::focusWidget(), c.campo(3));
    EXPECT_TRUE(e.mensagens.isEmpty()) << e.mensagens.value(0);
    EXPECT_EQ(c.campo(3)->text(), QStringLiteral("0"));
    EXPECT_EQ(c.rotacao()->value(), 32767);

    // "Data Máxima :" emptied: ten blanks and no message; applied, the grid's widest maximum.
    c.aba(3)->setValue(true);
    QApplication::processEvents();
    clica(c.campo(1));
    EXPECT_EQ(c.campo(1)->selectedText(), QStringLiteral("31/12/2100"));
    tecla(Qt::Key_Backspace);
    clica(c.campo(0));
    EXPECT_TRUE(e.mensagens.isEmpty()) << e.mensagens.value(0);
    EXPECT_EQ(c.campo(1)->text(), QString(10, QLatin1Char(' ')));
    c.botao(1)->setValue(true);
    QApplication::processEvents();
    EXPECT_TRUE(e.mensagens.isEmpty()) << e.mensagens.value(0);
    g.SetCol(2);
    g.SetRow(2);
    EXPECT_EQ(g.CellType(), grid::CellTypeDate);
    EXPECT_EQ(g.TypeDateMin(), QStringLiteral("19000101"));
    EXPECT_EQ(g.TypeDateMax(), QStringLiteral("99991231"));
    // Opened again on that cell, the maximum is an empty field and the minimum its date.
    CellType &d = abre(m);
    EXPECT_EQ(d.campo(0)->text(), QStringLiteral("01/01/1900"));
    EXPECT_TRUE(d.campo(1)->text().trimmed().isEmpty());
    // A text that makes no date is still refused and the field keeps what it held.
    d.activateWindow();
    QApplication::setActiveWindow(&d);
    clica(d.campo(0));
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("310299"));
    clica(d.campo(1));
    EXPECT_EQ(e.mensagens, QList<qint32>{91});
    EXPECT_EQ(d.campo(0)->text(), QStringLiteral("01/01/1900"));
    d.close();
}

// A date typed into a cell made a date cell shows whole in the column of default width, as the
// same text typed into the edit cell above it does (that one from the pad on).
TEST(CellTypeJanela, ADateCellShowsItsDateWhereTheSameTextShows)
{
    EditorAberto e;
    workspace::MDISistema &m = e.abre();
    m.resize(900, 600);
    grid::GridView *vista = m.formSpread(1)->view();
    auto clica = [&](int col, int row) {
        QTest::mouseClick(vista, Qt::LeftButton, {}, vista->cellRect(col, row).center());
        QApplication::processEvents();
    };
    auto digita = [](const QString &texto) {
        for (QChar ch : texto)
            QTest::keyClicks(QApplication::focusWidget(), QString(ch));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QApplication::processEvents();
    };
    QApplication::setActiveWindow(&m);
    clica(8, 7);
    m.ferramenta("ID_041")->trigger();
    QApplication::processEvents();
    CellType *c = janelaAberta<CellType>(m);
    ASSERT_NE(c, nullptr);
    QApplication::setActiveWindow(c);
    QApplication::processEvents();
    ASSERT_NE(QApplication::focusWidget(), nullptr);
    for (Qt::Key k : {Qt::Key_D, Qt::Key_O}) {
        QTest::keyClick(QApplication::focusWidget(), k, Qt::ControlModifier);
        QApplication::processEvents();
    }
    QApplication::processEvents();
    ASSERT_EQ(janelaAberta<CellType>(m), nullptr) << "Ok closed the window";
    QApplication::setActiveWindow(&m);
    clica(8, 7);
    digita(QStringLiteral("15/06/2026"));
    clica(8, 6);
    digita(QStringLiteral("15/06/2026"));
    clica(1, 1);
    const grid::Sheet &s = planilha(m).workbook().sheets[0];
    ASSERT_EQ(s.format(8, 7).cellType, grid::CellTypeDate);
    ASSERT_EQ(s.format(8, 6).cellType, grid::CellTypeEdit);
    testsupport::saveScreenshot(m, "editor_celltype_data_cabe");
    const QImage img = vista->grab().toImage();
    const QRect data = vista->cellRect(8, 7), texto = vista->cellRect(8, 6);
    ASSERT_EQ(data.width(), 61);
    const int largura = data.width() - 1;
    EXPECT_EQ(img.copy(data.left(), data.top(), largura, data.height() - 1),
              img.copy(texto.left() + 2, texto.top(), largura, texto.height() - 1));
}

// The number fields show the decimal comma at the first opening and on a currency cell alike,
// whatever the system's locale, and Ok writes what they show.
TEST(CellTypeJanela, NumberFieldsShowTheDecimalCommaAndOkWritesWhatTheyShow)
{
    EditorAberto e;
    workspace::MDISistema &m = e.abre();
    grid::Spread &g = planilha(m);
    g.SetActiveCell(2, 2);
    auto pressiona = [](QWidget *w) {
        QTest::mouseClick(w, Qt::LeftButton);
        QApplication::processEvents();
    };
    CellType *c = &abre(m);
    pressiona(c->aba(1));
    auto mostrados = [&] {
        return QStringList{c->campo(4)->text(), c->campo(5)->text(), c->campo(8)->text()};
    };
    EXPECT_EQ(mostrados(), (QStringList{"-99999999,99", "99999999,99", "1,10"})) << "the first opening";
    pressiona(c->botao(1));
    g.SetCol(2);
    g.SetRow(2);
    ASSERT_EQ(g.CellType(), grid::CellTypeCurrency);
    EXPECT_DOUBLE_EQ(g.TypeCurrencyMin(), -99999999.99);
    EXPECT_DOUBLE_EQ(g.TypeCurrencyMax(), 99999999.99);
    EXPECT_DOUBLE_EQ(g.TypeSpinInc(), 1.1);

    c = &abre(m);
    EXPECT_EQ(mostrados(), (QStringList{"-99999999,99", "99999999,99", "1,10"})) << "opened on the currency cell";
    testsupport::saveScreenshot(*c, "editor_celltype_moeda_virgula");
    testsupport::clicaNoCampo(*c->campo(4));
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("12,5"));
    testsupport::clicaNoCampo(*c->campo(5));
    EXPECT_EQ(c->campo(4)->text(), QStringLiteral("12,50"));
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("1234,5"));
    pressiona(c->caixa(8));
    testsupport::clicaNoCampo(*c->campo(8));
    EXPECT_EQ(c->campo(5)->text(), QStringLiteral("1234,50"));
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("0,25"));
    pressiona(c->botao(1));
    g.SetCol(2);
    g.SetRow(2);
    EXPECT_DOUBLE_EQ(g.TypeCurrencyMin(), 12.5);
    EXPECT_DOUBLE_EQ(g.TypeCurrencyMax(), 1234.5);
    EXPECT_DOUBLE_EQ(g.TypeSpinInc(), 0.25);
    EXPECT_TRUE(e.mensagens.isEmpty()) << e.mensagens.value(0);
}

// "<= Fixos <=" shows whole and ends before the thousands-separator check box, on the currency
// and the number page alike.
TEST(CellTypeJanela, FixosEndsBeforeTheSeparatorsCheckBox)
{
    EditorAberto e;
    workspace::MDISistema &m = e.abre();
    CellType &c = abre(m);
    for (int pagina : {1, 2}) {
        c.aba(pagina)->setValue(true);
        QApplication::processEvents();
        QLabel *fixos = c.rotulo(9);
        ASSERT_TRUE(fixos->isVisible());
        EXPECT_EQ(fixos->text(), QStringLiteral("<= Fixos <="));
        EXPECT_LE(fixos->fontMetrics().horizontalAdvance(fixos->text()), fixos->width()) << pagina;
        EXPECT_EQ(fixos->parentWidget(), c.caixa(10)->parentWidget());
        EXPECT_FALSE(fixos->geometry().intersects(c.caixa(10)->geometry())) << pagina;
        EXPECT_FALSE(fixos->geometry().intersects(c.campo(7)->geometry())) << pagina;
    }
    c.close();
}

TEST(CellTypeJanela, OkAndAplicarApplyThePageShownAndScreenshots)
{
    EditorAberto e;
    workspace::MDISistema &m = e.abre();
    m.resize(900, 600);
    grid::Spread &g = planilha(m);
    const char *valores[] = {"1234.5", "-42.125", "15/08/2024", "Texto longo de exemplo", "Estático"};
    for (int col = 1; col <= 5; ++col) {
        g.SetCol(col);
        g.SetRow(2);
        g.SetText(QString::fromUtf8(valores[col - 1]));
        g.SetColWidth(col, 18);
    }
    g.SetActiveCell(1, 2);
    CellType &c = abre(m);
    const char *nomes[] = {"moeda", "numero", "data", "texto", "estatico"};
    for (int pagina = 1; pagina <= 5; ++pagina) {
        c.aba(pagina)->setValue(true);
        QApplication::processEvents();
        testsupport::saveScreenshot(c, QStringLiteral("editor_celltype_%1").arg(nomes[pagina - 1]));
        g.SetActiveCell(pagina, 2);
        g.ClearSelection();
        if (pagina == 1)
            c.caixa(9)->setChecked(true);
        c.botao(2)->setValue(true);
        EXPECT_FALSE(c.botao(2)->value());
        EXPECT_EQ(c.botaoMarcado(), 2);
        g.SetCol(pagina);
        g.SetRow(2);
        const int tipos[] = {grid::CellTypeCurrency, grid::CellTypeNumber, grid::CellTypeDate, grid::CellTypeEdit,
                             grid::CellTypeStaticText};
        EXPECT_EQ(g.CellType(), tipos[pagina - 1]) << nomes[pagina - 1];
    }
    EXPECT_TRUE(e.mensagens.isEmpty());
    // A lock switched on while the window is open stops the next apply.
    Module1::BloqueioEdicao = true;
    c.botao(1)->setValue(true);
    EXPECT_EQ(e.mensagens, QList<qint32>{55});
    Module1::BloqueioEdicao = false;
    QApplication::processEvents();
    EXPECT_EQ(janelaAberta<CellType>(m), nullptr) << "Ok closes the window";
    QApplication::processEvents();
    testsupport::saveScreenshot(m, "editor_celltype_planilha");
}

// Whole columns from the window: every row of them shows currency, the rows past the sheet's
// end too once it grows; a screenshot of the sheet.
TEST(CellTypeJanela, WholeColumnsTakeTheTypeAndShowIt)
{
    EditorAberto e;
    workspace::MDISistema &m = e.abre();
    m.resize(900, 600);
    grid::Spread &g = planilha(m);
    for (int r = 1; r <= 30; ++r)
        for (int col = 2; col <= 4; ++col)
            g.setCellText(1, col, r, QString::number(r * 1234.5 * (col == 3 ? -1 : 1), 'f', 2));
    for (int col = 2; col <= 3; ++col)
        g.SetColWidth(col, 16);
    g.SetSelection(2, -1, 3, -1);
    g.SetActiveCell(2, 1);
    CellType &c = abre(m);
    c.aba(1)->setValue(true);
    c.caixa(9)->setChecked(true); // the symbol
    c.botao(2)->setValue(true);
    c.close();
    QApplication::processEvents();
    const grid::Sheet &s = g.workbook().sheets[0];
    EXPECT_EQ(s.colFormats().count(2), 1u);
    EXPECT_EQ(s.format(3, s.maxRows()).cellType, grid::CellTypeCurrency);
    EXPECT_NE(s.format(4, 5).cellType, grid::CellTypeCurrency);
    EXPECT_TRUE(e.mensagens.isEmpty());
    g.ClearSelection();
    QApplication::processEvents();
    testsupport::saveScreenshot(m, "editor_celltype_colunas");
}

// Texts typed into text cells and then made currency read as the numbers they show: the sheet
// shows them as currency, and a sum of them typed into the formula box adds them.
TEST(CellTypeJanela, TextCellsMadeCurrencyHoldTheirNumbers)
{
    EditorAberto e;
    workspace::MDISistema &m = e.abre();
    grid::Spread &g = planilha(m);
    grid::GridView *v = m.formSpread(1)->view();
    g.SetActiveCell(4, 8);
    QApplication::processEvents();
    auto clica = [&](int c, int r, Qt::KeyboardModifiers mod = {}) {
        v->ensureVisible(c, r);
        QTest::mouseClick(v, Qt::LeftButton, mod, v->cellRect(c, r).center());
        QApplication::processEvents();
    };
    const char *valores[] = {"2,50", "12,90", "0,75"};
    for (int i = 0; i < 3; ++i) {
        clica(4, 11 + i);
        for (QChar ch : QString::fromLatin1(valores[i]))
            QTest::keyClicks(v->editor() ? static_cast<QWidget *>(v->editor()) : v, QString(ch));
        QTest::keyClick(v->editor(), Qt::Key_Return);
    }
    ASSERT_EQ(g.GetText(4, 12), "12,90");
    clica(4, 11);
    clica(4, 14, Qt::ShiftModifier);
    m.ferramenta("ID_041")->trigger();
    QApplication::processEvents();
    CellType *c = janelaAberta<CellType>(m);
    ASSERT_NE(c, nullptr);
    QTest::mouseClick(c->aba(1), Qt::LeftButton);
    ASSERT_EQ(c->paginaAtual(), 1);
    QTest::mouseClick(c->botao(1), Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_EQ(janelaAberta<CellType>(m), nullptr) << "Ok closes the window";

    clica(4, 14);
    QLineEdit *caixa = m.caixaFormula();
    caixa->setFocus();
    QApplication::processEvents();
    caixa->selectAll();
    QTest::keyClicks(caixa, "=SUM(D11:D13)");
    QTest::keyClick(caixa, Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_TRUE(e.mensagens.isEmpty());
    EXPECT_NEAR(g.GetValue(4, 14), 16.15, 1e-9);
    const grid::Sheet &s = g.workbook().sheets[0];
    EXPECT_NEAR(s.number(4, 12), 12.9, 1e-12);
    EXPECT_TRUE(grid::showsFormattedValue(s, 4, 11)) << "shown as currency, not as a text";
    EXPECT_EQ(grid::displayText(s, 4, 14), grid::formatNumber(s.format(4, 14), g.GetValue(4, 14)));
}

// The user presses a hot letter and, while its button or tab still flashes, the hot letter that
// closes the window: the window goes, the first key presses nothing and nothing touches the
// deleted window. Both keys reach the focus as the keyboard sends them, the second one queued
// while the first one runs.
TEST(CellTypeJanela, AWindowClosedWhileAHotLetterFlashesPressesNothing)
{
    struct Caso {
        Qt::Key primeira;
        const char *oQueFaz;
    };
    const Caso casos[] = {{Qt::Key_O, "Ok's button"}, {Qt::Key_A, "Aplicar's button"}, {Qt::Key_N, "the Número tab"}};
    for (const Caso &caso : casos) {
        EditorAberto e;
        workspace::MDISistema &m = e.abre();
        grid::Spread &g = planilha(m);
        g.SetActiveCell(2, 2);
        QApplication::processEvents();
        m.ferramenta("ID_041")->trigger();
        QApplication::processEvents();
        CellType *c = janelaAberta<CellType>(m);
        ASSERT_NE(c, nullptr);
        // The page of numbers, so that Ok or Aplicar would change the cell's type.
        QTest::mouseClick(c->aba(2), Qt::LeftButton);
        QApplication::processEvents();
        ASSERT_EQ(c->paginaAtual(), 2);
        g.SetCol(2);
        g.SetRow(2);
        const int antes = g.CellType();
        QWidget *foco = QApplication::focusWidget();
        ASSERT_NE(foco, nullptr);
        ASSERT_EQ(foco->window(), c);
        QCoreApplication::postEvent(foco, new QKeyEvent(QEvent::KeyPress, Qt::Key_F, Qt::AltModifier, "f"));
        QCoreApplication::postEvent(foco, new QKeyEvent(QEvent::KeyRelease, Qt::Key_F, Qt::AltModifier, "f"));
        QTest::keyClick(foco, caso.primeira, Qt::AltModifier);
        QApplication::processEvents();
        QApplication::processEvents();
        EXPECT_EQ(janelaAberta<CellType>(m), nullptr) << caso.oQueFaz << ": Fechar closed the window";
        g.SetCol(2);
        g.SetRow(2);
        EXPECT_EQ(g.CellType(), antes) << caso.oQueFaz << " pressed nothing after the window closed";
        EXPECT_TRUE(e.mensagens.isEmpty());
    }
}
