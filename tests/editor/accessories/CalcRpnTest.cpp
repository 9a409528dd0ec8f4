// The calculator's window in the running editor: command 71 (twice), F10 through the frame,
// the keyboard, the copy, the registers' labels and messages, the two instances' numbers, and
// the help page's word on the order of the operands.
#include "Editor.h"
#include "accessories/Abertura.h"
#include "accessories/CalcRpn.h"
#include "accessories/Genius.h"
#include "accessories/IndiceAuxilio.h"
#include "grid/Spread.h"
#include "shared/ModalAnswer.h"
#include "shared/PadraoDialogo.h"
#include "support/TestSupport.h"
#include "ui/Beep.h"
#include "ui/KeyToolbar.h"
#include "ui/PictureButton.h"
#include "workspace/MDISistema.h"
#include "workspace/Module1.h"

#include <QClipboard>
#include <QKeyEvent>
#include <QLocale>
#include <gtest/gtest.h>

using accessories::CalcRpn;
using accessories::Calculadora;
using accessories::JanelaCalculadora;

namespace {

void digita(CalcRpn &c, const QString &texto)
{
    for (QChar ch : texto) {
        QKeyEvent e(QEvent::KeyPress, 0, Qt::NoModifier, QString(ch));
        QApplication::sendEvent(c.txtAux(), &e);
    }
}

void tecla(CalcRpn &c, int key, Qt::KeyboardModifiers mods = Qt::NoModifier)
{
    QKeyEvent e(QEvent::KeyPress, key, mods);
    QApplication::sendEvent(c.txtAux(), &e);
}

QString mostra(double v, int casas = 2)
{
    return QLocale().toString(v, 'f', casas) + QLatin1Char(' ');
}

// Each test starts both instances from nothing.
void zeraCalculadoras()
{
    Calculadora(0) = {};
    Calculadora(1) = {};
}

} // namespace

TEST(CalcRpn, Comando71AbreEDepoisFoca)
{
    zeraCalculadoras();
    EditorAberto e;
    workspace::MDISistema &m = e.abre();
    m.SelecionouMdiOpcao(71);
    QApplication::processEvents();
    CalcRpn *c = JanelaCalculadora(0);
    ASSERT_NE(c, nullptr);
    EXPECT_TRUE(c->isVisible());
    EXPECT_FALSE(c->isModal());
    EXPECT_TRUE(Module1::CalculadoraMenuAberta);
    EXPECT_EQ(c->parentWidget(), &m);
    digita(*c, QStringLiteral("12"));
    // The second time only gives the keyboard back to the same window, entry and all.
    m.SelecionouMdiOpcao(71);
    QApplication::processEvents();
    EXPECT_EQ(JanelaCalculadora(0), c);
    EXPECT_EQ(c->maquina().Digitacao, QStringLiteral("12"));
    digita(*c, QStringLiteral("3"));
    EXPECT_EQ(c->display(), mostra(123));
    testsupport::saveScreenshot(*c, QStringLiteral("calculadora-menu"));
    tecla(*c, Qt::Key_Escape);
    QApplication::processEvents();
    EXPECT_FALSE(Module1::CalculadoraMenuAberta);
    // Reopened, the instance shows the same numbers.
    m.SelecionouMdiOpcao(71);
    QApplication::processEvents();
    c = JanelaCalculadora(0);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->display(), mostra(123));
    c->close();
}

TEST(CalcRpn, F10PeloQuadroAbreASegundaModal)
{
    zeraCalculadoras();
    EditorAberto e;
    e.abre();
    Calculadora(0).ValorDisplay = 5;
    Calculadora(0).Pilha[1] = 5;
    bool visto = false;
    auto t = answerModal<CalcRpn>(visto, [](CalcRpn &c) { return c.isActiveWindow(); }, [](CalcRpn &c) {
        EXPECT_EQ(c.elemento(), 1);
        EXPECT_TRUE(Module1::CalculadoraAberta);
        EXPECT_EQ(Module1::TopicoAuxilio, 14);
        // Its own numbers, not the menu calculator's.
        EXPECT_EQ(c.display(), mostra(0));
        digita(c, QStringLiteral("6"));
        tecla(c, Qt::Key_Return);
        digita(c, QStringLiteral("3/"));
        EXPECT_EQ(c.display(), mostra(2));
        // F10 inside the calculator opens nothing.
        tecla(c, Qt::Key_F10);
        EXPECT_EQ(QApplication::activeModalWidget(), &c);
        testsupport::saveScreenshot(c, QStringLiteral("calculadora-f10"));
        c.barraTeclas()->clickTool(QStringLiteral("ID_Q"));
    });
    // The F10 tool of any dialog of the frame.
    shared::PadraoDialogo d(nullptr, 3);
    d.SSTB_ToolClick(QStringLiteral("ID_F10"));
    EXPECT_TRUE(visto);
    EXPECT_FALSE(Module1::CalculadoraAberta);
    EXPECT_EQ(Calculadora(1).ValorDisplay, 2);
    EXPECT_EQ(Calculadora(0).ValorDisplay, 5);
}

TEST(CalcRpn, TecladoCasasECopia)
{
    zeraCalculadoras();
    EditorAberto e;
    workspace::MDISistema &m = e.abre();
    m.SelecionouMdiOpcao(71);
    CalcRpn *c = JanelaCalculadora(0);
    ASSERT_NE(c, nullptr);
    digita(*c, QStringLiteral("2,5"));
    EXPECT_EQ(c->maquina().Digitacao, QStringLiteral("2.5"));
    tecla(*c, Qt::Key_Down);  // one place fewer
    EXPECT_EQ(c->maquina().CasasDecimais, 1);
    EXPECT_EQ(c->display(), mostra(2.5, 1));
    tecla(*c, Qt::Key_Up);
    tecla(*c, Qt::Key_Up);
    EXPECT_EQ(c->maquina().CasasDecimais, 3);
    for (int i = 0; i < 3; ++i)
        tecla(*c, Qt::Key_Down);
    EXPECT_EQ(c->maquina().CasasDecimais, 0);
    tecla(*c, Qt::Key_Down);  // from 0 places to 9
    EXPECT_EQ(c->maquina().CasasDecimais, 9);
    tecla(*c, Qt::Key_Up);  // from 9 to 0
    EXPECT_EQ(c->maquina().CasasDecimais, 0);
    tecla(*c, Qt::Key_Up);
    tecla(*c, Qt::Key_Up);
    // Letters: Q square root, S store, R recall, H change sign, Backspace.
    digita(*c, QStringLiteral("q"));
    EXPECT_NEAR(c->maquina().ValorDisplay, std::sqrt(2.5), 1e-12);
    digita(*c, QStringLiteral("s"));
    EXPECT_NEAR(c->maquina().Memoria, std::sqrt(2.5), 1e-12);
    digita(*c, QStringLiteral("1234567890123456"));
    EXPECT_EQ(c->maquina().Digitacao.size(), 15);
    EXPECT_EQ(ui::recordedBeeps().back(), (ui::Tone{800, 100}));
    tecla(*c, Qt::Key_Backspace);
    EXPECT_EQ(c->maquina().Digitacao, QStringLiteral("12345678901234"));
    // Copy: the plain text to the clipboard and the value to the paste command.
    digita(*c, QStringLiteral("c"));
    digita(*c, QStringLiteral("7.25h"));
    c->barraTeclas()->clickTool(QStringLiteral("ID_C"));
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("-7.25"));
    EXPECT_EQ(Module1::ValorCopiado, -7.25);
    c->close();
    // The sheet's paste (77) then writes the calculator's number into the active cell.
    grid::Spread &g = *Module1::SpreadAtivo;
    g.SetActiveCell(2, 3);
    m.SelecionouMdiOpcao(77);
    g.SetCol(2);
    g.SetRow(3);
    EXPECT_EQ(g.Value(), -7.25);
}

TEST(CalcRpn, RegistrosNaJanelaEMensagens)
{
    zeraCalculadoras();
    EditorAberto e;
    workspace::MDISistema &m = e.abre();
    m.SelecionouMdiOpcao(71);
    CalcRpn *c = JanelaCalculadora(0);
    ASSERT_NE(c, nullptr);
    digita(*c, QStringLiteral("1000"));
    c->Pressiona(30);
    digita(*c, QStringLiteral("1"));
    c->Pressiona(33);
    digita(*c, QStringLiteral("12"));
    c->Pressiona(34);
    c->Pressiona(37);  // compute Pr
    EXPECT_EQ(c->registro(3), mostra(88.85));
    EXPECT_EQ(c->registro(1), QLocale().toString(1000.0, 'f', 2) + QLatin1Char(' '));
    c->Pressiona(11);
    EXPECT_EQ(c->registro(6), QStringLiteral("Dias"));
    c->Pressiona(11);
    EXPECT_EQ(c->registro(6), QStringLiteral("Meses"));
    EXPECT_TRUE(e.mensagens.isEmpty());
    // Missing data: message 1, the register 0.
    c->Pressiona(36);  // Vf from Va and N: fine
    c->maquina().Registros = {};
    c->maquina().Registros[5] = 12;
    c->Pressiona(35);
    EXPECT_EQ(e.mensagens, QList<qint32>{1});
    EXPECT_EQ(c->registro(1), mostra(0));
    // A rate of 0: message 1 and the labels as they were.
    c->maquina().Registros[1] = 1000;
    c->MostraRegistro(1);
    c->Pressiona(37);
    EXPECT_EQ(e.mensagens, (QList<qint32>{1, 1}));
    EXPECT_EQ(c->maquina().Registros[1], 1000);
    EXPECT_EQ(c->maquina().Registros[3], 0);
    // A key that fails: message 2 with the error and the stack cleared.
    c->maquina().Memoria = 4;
    digita(*c, QStringLiteral("5"));
    tecla(*c, Qt::Key_Return);
    digita(*c, QStringLiteral("0/"));
    EXPECT_EQ(e.mensagens, (QList<qint32>{1, 1, 2}));
    EXPECT_EQ(e.extras.back(), QStringLiteral("Erro Número: 11 - Divisão por zero"));
    EXPECT_EQ(c->display(), mostra(0));
    EXPECT_EQ(c->maquina().Memoria, 4);
    testsupport::saveScreenshot(*c, QStringLiteral("calculadora-registros"));
    c->close();
}

TEST(CalcRpn, ReaberturaVoltaMesesDegEDuasCasas)
{
    zeraCalculadoras();
    EditorAberto e;
    workspace::MDISistema &m = e.abre();
    m.SelecionouMdiOpcao(71);
    CalcRpn *c = JanelaCalculadora(0);
    c->Pressiona(11);
    c->Pressiona(20);
    EXPECT_EQ(c->tecla(20)->caption(), QStringLiteral("Rad"));
    for (int i = 0; i < 2; ++i)
        tecla(*c, Qt::Key_Down);
    EXPECT_EQ(c->maquina().CasasDecimais, 0);
    c->Pressiona(40);
    QApplication::processEvents();
    EXPECT_FALSE(Module1::CalculadoraMenuAberta);
    m.SelecionouMdiOpcao(71);
    c = JanelaCalculadora(0);
    EXPECT_EQ(c->registro(6), QStringLiteral("Meses"));
    EXPECT_EQ(c->tecla(20)->caption(), QStringLiteral("Deg"));
    EXPECT_EQ(c->maquina().CasasDecimais, 2);
    c->close();
}

TEST(CalcRpn, CtrlGAbreOJogoModal)
{
    zeraCalculadoras();
    EditorAberto e;
    workspace::MDISistema &m = e.abre();
    m.SelecionouMdiOpcao(71);
    CalcRpn *c = JanelaCalculadora(0);
    ASSERT_NE(c, nullptr);
    bool visto = false;
    auto t = answerModal<accessories::Genius>(visto, [](accessories::Genius &) { return true; }, [](accessories::Genius &g) {
        EXPECT_TRUE(g.isModal());
        EXPECT_EQ(g.parentWidget(), nullptr);
        g.close();
    });
    QApplication::processEvents();  // the calculator's own activation first
    c->barraTeclas()->clickTool(QStringLiteral("ID_G"));
    EXPECT_TRUE(visto);
    EXPECT_TRUE(c->isVisible());
    c->close();
}

// The calculator's help page tells the two orders the calculator has: the operation right after
// the second number, and an Enter after it that reverses the operands.
TEST(CalcRpn, TheHelpPageSaysEnterAfterTheSecondNumberReversesTheOperands)
{
    zeraCalculadoras();
    EditorAberto e;
    workspace::MDISistema &m = e.abre();
    m.SelecionouMdiOpcao(71);
    CalcRpn *c = JanelaCalculadora(0);
    ASSERT_NE(c, nullptr);
    digita(*c, QStringLiteral("6"));
    tecla(*c, Qt::Key_Return);
    digita(*c, QStringLiteral("3/"));
    EXPECT_EQ(c->maquina().ValorDisplay, 2.0);
    digita(*c, QStringLiteral("6"));
    tecla(*c, Qt::Key_Return);
    digita(*c, QStringLiteral("3"));
    tecla(*c, Qt::Key_Return);
    digita(*c, QStringLiteral("/"));
    EXPECT_EQ(c->maquina().ValorDisplay, 0.5);
    EXPECT_EQ(c->display(), mostra(0.5));
    c->close();

    grid::Spread pagina;
    ASSERT_TRUE(pagina.LoadFromFile(accessories::ArquivoTopico(testsupport::besideTestProgram(QStringLiteral(QORH_PROGRAMA_EDITOR)), 14)));
    QString texto;
    for (int s = 1; s <= pagina.SheetCount(); ++s) {
        pagina.SetSheet(s);
        for (int r = 1; r <= pagina.MaxRows(); ++r)
            for (int col = 1; col <= pagina.MaxCols(); ++col)
                texto += pagina.GetText(col, r) + QLatin1Char(' ');
    }
    // The page breaks its paragraphs into lines of cells: read it as running text.
    texto = texto.simplified();
    EXPECT_TRUE(texto.contains(QStringLiteral("6 Enter 3 / dá 2,00"))) << texto.toStdString();
    EXPECT_TRUE(texto.contains(QStringLiteral("6 Enter 3 Enter / dá 0,50"))) << texto.toStdString();
}
