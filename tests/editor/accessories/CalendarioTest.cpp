// The calendar in the running editor: command 42, the date into cells of every kind, locked
// cells, a date cell whose limits leave the date out, undo, and the keys of the window.
#include "Editor.h"
#include "accessories/Calendario.h"
#include "accessories/InsereData.h"
#include "base/Dates.h"
#include "grid/DisplayText.h"
#include "grid/Spread.h"
#include "shared/ModalAnswer.h"
#include "support/TestSupport.h"
#include "ui/PictureButton.h"
#include "workspace/MDISistema.h"
#include "workspace/Module1.h"

#include <QCalendarWidget>
#include <QKeyEvent>
#include <QTest>
#include <gtest/gtest.h>

using accessories::Calendario;

namespace {

// Day and month differ and each has one digit, so a swapped order or a lost leading zero would
// show in the expected texts.
const QDate Dia(2026, 1, 5);

// Needs an open editor, since it dereferences Module1::SpreadAtivo. It points the active sheet and
// the sheet that cell calls address at sheet 1, and the undo test calls it again after each
// Desfazer instead of keeping its earlier reference.
grid::Spread &grade()
{
    grid::Spread &g = *Module1::SpreadAtivo;
    g.SetActiveSheet(1);
    g.SetSheet(1);
    return g;
}

// What the cell shows.
QString mostra(grid::Spread &g, int col, int row)
{
    return grid::displayText(g.sheetAt(1), col, row);
}

// The type and value calls that follow take no coordinates, so each applies to the cell set here
// last.
void celula(grid::Spread &g, int col, int row)
{
    g.SetCol(col);
    g.SetRow(row);
}

// Runs command 42 and, in the calendar, picks `dia` and presses `botao`.
bool calendario(workspace::MDISistema &m, const QDate &dia, int botao, std::function<void(Calendario &)> olha = {})
{
    bool visto = false;
    // The answer is set up before the command runs, because the command opens a modal window and
    // returns only once that window has closed.
    auto t = answerModal<Calendario>(visto, [](Calendario &) { return true; }, [&](Calendario &c) {
        c.calendario()->setSelectedDate(dia);
        // The help topic is the window's from its activation on, which may come after its showing.
        QTest::qWaitFor([&c] { return c.isActiveWindow(); }, 5000);
        // Runs with `dia` already selected and before the button, so it can check the shown date
        // or press buttons of its own.
        if (olha)
            olha(c);
        // A `botao` of 0 presses nothing and leaves the closing to `olha`, as the undo test does
        // with Esc.
        if (botao)
            c.botao(botao)->setValue(true);
    });
    m.SelecionouMdiOpcao(42);
    return visto;
}

} // namespace

TEST(Calendario, DataEmCelulasDeCadaTipo)
{
    EditorAberto e;
    workspace::MDISistema &m = e.abre();
    grid::Spread &g = grade();
    // B1 a number cell, B2 a text cell, B3 a date cell month/day/year with "-", B4 year first.
    celula(g, 2, 1);
    g.SetCellType(13);
    g.SetValue(42);
    celula(g, 2, 2);
    g.SetCellType(1);
    g.SetText(QStringLiteral("abc"));
    celula(g, 2, 3);
    g.SetCellType(0);
    g.SetTypeDateFormat(2);
    // 45 is the character code of "-", just as the 47 expected for B1 is that of "/".
    g.SetTypeDateSeparator(45);
    celula(g, 2, 4);
    g.SetCellType(0);
    g.SetTypeDateFormat(3);
    g.SetSelection(2, 1, 2, 4);
    ASSERT_TRUE(calendario(m, Dia, 1, [](Calendario &c) {
        EXPECT_EQ(c.data(1), QStringLiteral("05"));
        EXPECT_EQ(c.data(2), QStringLiteral("janeiro"));
        EXPECT_EQ(c.data(3), QStringLiteral("2026"));
        EXPECT_EQ(Module1::TopicoAuxilio, 13);
        testsupport::saveScreenshot(c, QStringLiteral("calendario"));
    }));
    // All four cells must hold this one number; only their formats make them look different.
    const double dia = base::dayNumber(Dia);
    for (int r = 1; r <= 4; ++r) {
        celula(g, 2, r);
        EXPECT_EQ(g.CellType(), 0) << r;
        EXPECT_EQ(g.GetValue(2, r), dia) << r;
    }
    celula(g, 2, 1);
    // B1 was a number cell, so its date settings come from the command: day first, years 1900 to
    // 2100, "/" and a four-digit year.
    EXPECT_EQ(g.TypeDateFormat(), 1);
    EXPECT_EQ(g.TypeDateMin(), QStringLiteral("19000101"));
    EXPECT_EQ(g.TypeDateMax(), QStringLiteral("21001231"));
    EXPECT_EQ(g.TypeDateSeparator(), 47);
    EXPECT_TRUE(g.TypeDateCentury());
    EXPECT_EQ(mostra(g, 2, 1), QStringLiteral("05/01/2026"));
    celula(g, 2, 3);
    EXPECT_EQ(g.TypeDateFormat(), 2);  // kept its own format
    EXPECT_EQ(mostra(g, 2, 3), QStringLiteral("01-05-2026"));
    EXPECT_TRUE(e.mensagens.isEmpty());
    EXPECT_TRUE(Module1::PastaAlterada[1]);
}

// One refused cell does not stop the others: in A1:A4 the locked A2 gives message 57, A3 gives the
// limits message, and A1 and A4 still take the date.
TEST(Calendario, CelulasBloqueadasEForaDosLimites)
{
    EditorAberto e;
    workspace::MDISistema &m = e.abre();
    grid::Spread &g = grade();
    celula(g, 1, 2);
    g.SetLock(true);
    celula(g, 1, 3);
    g.SetCellType(0);
    g.SetTypeDateMin(QStringLiteral("20300101"));
    // A3 starts with a date inside its own limits, so a refused write that blanked the cell would
    // be noticed.
    g.SetValue(base::dayNumber(QDate(2031, 2, 3)));
    g.SetSelection(1, 1, 1, 4);
    ASSERT_TRUE(calendario(m, Dia, 1));
    EXPECT_EQ(e.mensagens, (QList<qint32>{57, accessories::MsgDataForaDosLimites}));
    EXPECT_EQ(mostra(g, 1, 1), QStringLiteral("05/01/2026"));
    EXPECT_EQ(mostra(g, 1, 2), QString());
    EXPECT_EQ(mostra(g, 1, 3), QStringLiteral("03/02/2031"));
    EXPECT_EQ(mostra(g, 1, 4), QStringLiteral("05/01/2026"));
}

// Button 2 applies the date and keeps the window open, so one window writes twice. Each write is
// an undo step of its own: the first Desfazer goes from 10 March back to 5 January, the second to
// the empty cell.
TEST(Calendario, AplicarDuasVezesEDesfazerCadaUma)
{
    EditorAberto e;
    workspace::MDISistema &m = e.abre();
    grid::Spread &g = grade();
    g.SetSelection(3, 3, 3, 3);
    g.SetActiveCell(3, 3);
    ASSERT_TRUE(calendario(m, Dia, 0, [](Calendario &c) {
        c.botao(2)->setValue(true);
        EXPECT_TRUE(c.isVisible());
        EXPECT_EQ(c.botaoMarcado(), 2);
        c.calendario()->setSelectedDate(QDate(2026, 3, 10));
        EXPECT_EQ(c.data(2), QStringLiteral("março"));
        c.botao(2)->setValue(true);
        // Esc presses Fechar.
        QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        // Sent to the calendar widget and not to the window, so the window has to act on keys its
        // child receives.
        QApplication::sendEvent(c.calendario(), &esc);
        EXPECT_FALSE(c.isVisible());
    }));
    EXPECT_EQ(mostra(g, 3, 3), QStringLiteral("10/03/2026"));
    Module1::Desfazer();
    EXPECT_EQ(mostra(grade(), 3, 3), QStringLiteral("05/01/2026"));
    Module1::Desfazer();
    EXPECT_EQ(mostra(grade(), 3, 3), QString());
}

TEST(Calendario, LimitesDoCalendarioENomesDosMeses)
{
    // Needs no editor: the window is built alone, without a parent.
    Calendario c(nullptr);
    c.calendario()->setSelectedDate(QDate(1850, 5, 1));
    EXPECT_GE(c.calendario()->selectedDate(), QDate(1900, 1, 1));
    c.calendario()->setSelectedDate(QDate(2200, 5, 1));
    EXPECT_LE(c.calendario()->selectedDate(), QDate(2100, 12, 31));
    // Read as UTF-8 below because of the "ç" in "março".
    const char *nomes[] = {"janeiro", "fevereiro", "março", "abril", "maio", "junho", "julho", "agosto", "setembro", "outubro",
                           "novembro", "dezembro"};
    for (int mes = 1; mes <= 12; ++mes)
        EXPECT_EQ(accessories::NomeMes(mes), QString::fromUtf8(nomes[mes - 1]));
}
