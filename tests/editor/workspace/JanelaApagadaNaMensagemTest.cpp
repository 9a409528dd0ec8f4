// A sheet window deleted while a message is up: the message's event loop runs a deletion that
// was waiting, and the command that asked stops without touching the grid it started on. Under
// the sanitizers a grid read after its window went is a test failure.
#include "Editor.h"

#include "grid/Spread.h"
#include "grid/Types.h"
#include "shared/MessageBox.h"
#include "workspace/Comandos.h"
#include "workspace/FormSpread.h"

#include <QEventLoop>
#include <QLineEdit>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

using namespace workspace;

// The formula box's refusal of a formula for a text cell, answered in the real message box,
// whose loop deletes the workbook's window.
TEST(JanelaApagadaNaMensagem, TheFormulaBoxsRefusalLetsTheDeletedSheetGo)
{
    EditorAberto e;
    MDISistema &m = e.abre(QStringLiteral("sem arquivo"));
    grid::Spread &g = planilha(m);
    g.SetSheet(1);
    g.SetCol(4);
    g.SetRow(1);
    g.SetCellType(grid::CellTypeEdit);
    g.SetActiveCell(4, 1);
    Module1::ExibeCelulaAtiva(0, 0);
    m.activateWindow();
    QApplication::processEvents();
    QLineEdit *caixa = m.caixaFormula();
    QTest::mouseClick(caixa, Qt::LeftButton);
    ASSERT_TRUE(caixa->hasFocus());
    QTest::keyClicks(caixa, "3,14159");

    const QPointer<FormSpread> janela = m.formSpread(1);
    const auto roteiro = Module1::RespostaAutomatica;
    Module1::RespostaAutomatica = nullptr;
    int vistas = 0;
    QTimer respondente;
    QObject::connect(&respondente, &QTimer::timeout, [&] {
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *b = qobject_cast<shared::MsgKeya *>(w); b && b->isVisible() && b->property("vista").isNull()) {
                b->setProperty("vista", true);
                ++vistas;
                if (janela)
                    janela->deleteLater();
                QTimer::singleShot(30, b, &QWidget::close);
            }
    });
    respondente.start(10);
    QTest::keyClick(caixa, Qt::Key_Return);
    for (int i = 0; i < 10; ++i)
        QTest::qWait(10);
    Module1::RespostaAutomatica = roteiro;

    EXPECT_EQ(vistas, 1);
    EXPECT_EQ(Module1::MsgNumero, 58);
    EXPECT_TRUE(janela.isNull());
    EXPECT_EQ(Module1::SpreadAtivo, nullptr);
    EXPECT_EQ(m.formSpread(1), nullptr);
}

// Commands that ask before they change the sheet, each answered "go on" from inside an event
// loop that deletes the workbook's window first, as the message box's loop would.
TEST(JanelaApagadaNaMensagem, ACommandWhoseSheetWentDuringItsQuestionChangesNothing)
{
    struct Caso {
        const char *nome;
        int comando;
        qint32 mensagem;
        qint16 resposta;
    } casos[] = {
        {"sort ascending", 56, 15, 6},
        {"insert sheet", 4, 13, 6},
        {"remove sheet", 5, 14, 6},
        {"sheet title", 6, 41, 1},
        {"insert rows", 61, 18, 6},
        {"delete columns", 66, 23, 6},
        {"page break", 86, 20, 6},
        {"row header title", 88, 42, 1},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        EditorAberto e;
        MDISistema &m = e.abre(QStringLiteral("sem arquivo"));
        grid::Spread &g = planilha(m);
        g.SetSheet(1);
        g.InsertSheets(2, 1);
        g.setCellText(1, 1, 1, QStringLiteral("b"));
        g.setCellText(1, 1, 2, QStringLiteral("a"));
        g.SetActiveCell(1, 1);
        const QPointer<FormSpread> janela = m.formSpread(1);
        QList<qint32> mensagens;
        Module1::RespostaAutomatica = [&](qint32 numero, const QString &) -> qint16 {
            mensagens << numero;
            if (numero != c.mensagem)
                return 1;
            janela->deleteLater();
            QEventLoop laco;
            QTimer::singleShot(0, &laco, &QEventLoop::quit);
            laco.exec();
            Module1::MsgEntrada = QStringLiteral("Outro");
            return c.resposta;
        };
        m.SelecionouMdiOpcao(c.comando);
        EXPECT_EQ(mensagens, QList<qint32>{c.mensagem});
        EXPECT_TRUE(janela.isNull());
        EXPECT_EQ(Module1::SpreadAtivo, nullptr);
        EXPECT_FALSE(Module1::PastaAlterada[1]);
    }
}
