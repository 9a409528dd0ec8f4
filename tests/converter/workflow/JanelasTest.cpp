// The converter's windows, offscreen: the main window (buttons, hover mark, steps 1 and 2, the
// refusal while the run is in progress, the exit rule), the error box, the file-location window
// and the about window with its start-up notice. Each saves a screenshot.
#include "fixtures/Instalacao.h"
#include "shared/MessageBox.h"
#include "shared/ModalAnswer.h"
#include "support/TestSupport.h"
#include "ui/Beep.h"
#include "ui/Colors.h"
#include "ui/PictureButton.h"
#include "workflow/MsgKeyErro.h"
#include "workflow/Principal.h"
#include "workflow/Publicas.h"
#include "workflow/SelDriver.h"
#include "workflow/Sobre.h"
#include "workflow/Tabelas.h"

#include "grid/GridView.h"
#include "base/Files.h"

#include <QApplication>
#include <QCheckBox>
#include <QFrame>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTest>
#include <gtest/gtest.h>

using namespace workflow;

namespace {

bool ativa(QWidget &w)
{
    // Keys are sent to the focus widget, so a window counts as ready once it is active and the
    // focus is inside it. Sending a key earlier could reach another window or a null widget.
    QWidget *f = QApplication::focusWidget();
    return w.isActiveWindow() && f && f->window() == &w;
}

// Answers the next message box with a key and gives its number.
std::unique_ptr<QTimer> respondeMensagem(bool &viu, qint32 &numero, Qt::Key tecla)
{
    // The caller must keep the returned timer until the modal call is over, because destroying it
    // stops the polling. viu and numero are written from inside that call, so they must live as
    // long.
    return answerModal<shared::MsgKeya>(
        viu, [](shared::MsgKeya &w) { return ativa(w); },
        [&numero, tecla](shared::MsgKeya &w) {
            numero = Publicas::MsgNumero;
            QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : &w, tecla);
        });
}

// Answers every message box that comes up, in turn, with the next key of the list, and records
// the message numbers.
class Respostas {
public:
    explicit Respostas(QList<Qt::Key> teclas) : teclas_(std::move(teclas))
    {
        timer_.setInterval(5);
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            auto *w = qobject_cast<shared::MsgKeya *>(QApplication::activeModalWidget());
            // The timer ticks every 5 ms and can find the same box several times. Comparing with
            // ultima_ gives each box one key, and once the keys run out further boxes are left
            // unanswered.
            if (!w || !w->isVisible() || !ativa(*w) || w == ultima_ || teclas_.isEmpty()) return;
            // The box is marked as answered before the key goes out, so a tick that arrives while
            // the key is being handled does not answer it again.
            ultima_ = w;
            numeros << Publicas::MsgNumero;
            QTest::keyClick(QApplication::focusWidget(), teclas_.takeFirst());
        });
        timer_.start();
    }
    QList<qint32> numeros;

private:
    QList<Qt::Key> teclas_;
    QTimer timer_;
    // A QPointer turns null when its box is destroyed, so a later box created at the same address
    // is not mistaken for one already answered.
    QPointer<shared::MsgKeya> ultima_;
};

class Janelas : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The windows pass their answers and paths through the static members of Publicas, which
        // outlive a test. They are reset here so that one test's font number, folders or beeps do
        // not reach the next.
        Publicas::IniciaPublicas();
        Publicas::NumeroFonte = 0;
        Publicas::DirLirvo.clear();
        Publicas::DirQoRH.clear();
        ui::clearRecordedBeeps();
    }
    void TearDown() override { FechaTudo(); }

    // The main window without its modal windows: the notice and the file-location window are
    // counted, the latter answers with `escolha` (empty: cancelled).
    std::unique_ptr<Principal> principal()
    {
        auto p = std::make_unique<Principal>();
        // Both hooks capture the fixture, which outlives the window because each test holds the
        // window in a local variable. Being plain functions they return at once, where a modal
        // window would wait for input.
        p->mostraSobre = [this] { ++sobreMostrado; };
        p->mostraSelDriver = [this] {
            if (escolha.isEmpty()) {
                // The main window reads the outcome from MsgOpcao: 2 means cancelled and 6
                // confirmed. The path is stored along with the 6, as the real file-location window
                // does.
                Publicas::MsgOpcao = 2;
            } else {
                Publicas::ArquivoSelecionado = escolha;
                Publicas::MsgOpcao = 6;
            }
        };
        return p;
    }

    int sobreMostrado = 0;
    QString escolha;
};

TEST_F(Janelas, MainWindowLooksAsDesignedAndShowsTheNoticeOnce)
{
    auto p = principal();
    p->show();
    // The notice depends on the window's activation, which arrives as an event, so the queue must
    // be run before the counter is checked.
    QApplication::processEvents();
    EXPECT_EQ(sobreMostrado, 1);
    EXPECT_FALSE(p->primeiraAtivacao());
    p->activateWindow();
    QApplication::processEvents();
    EXPECT_EQ(sobreMostrado, 1) << "later activations show nothing";

    EXPECT_EQ(p->windowTitle(), "Dadiduvuz de Arquivos : Sistema Lirvo => Sistema Qo-RH");
    EXPECT_EQ(p->ssRibPro(4)->toolTip(), "Converte do Lirvo para Qo-RH");
    EXPECT_EQ(p->ssRibSel(1)->toolTip(), "Seleciona \"...FonteNNN\\LirvoFUN.Mdb\"");
    EXPECT_TRUE(p->label1(12)->text().startsWith(" Etapa 2) Qo-RH Diretório \"Criador\""));
    EXPECT_TRUE(p->grade1()->isVisible());
    EXPECT_FALSE(p->grade2()->isVisible());
    EXPECT_FALSE(p->frameInfo()->isVisible());
    EXPECT_EQ(p->lblInfo(2)->text(), "( Por favor, aguarde o final do processo. Pode demorar um pouco )");
    EXPECT_EQ(Publicas::GradesDaJanela().Grade1.ActiveRow(), 2);
    for (int i = 0; i <= 8; ++i) EXPECT_EQ(p->ssRibPro(i)->backColor(), ui::CorFaceBotao) << i;
    p->lblDir(1)->setText("/srv/Lirvo/Fonte001/LirvoFUN.Mdb");
    EXPECT_FALSE(testsupport::saveScreenshot(*p, "converter_principal").isEmpty());

    p->frameInfo()->show();
    p->lblInfo(3)->setText("Cadastro: EmpRs");
    EXPECT_FALSE(testsupport::saveScreenshot(*p, "converter_principal_conversao").isEmpty());
    p->frameInfo()->hide();
}

TEST_F(Janelas, HoverMarkStaysOnTheLastButton)
{
    auto p = principal();
    p->SSRibPro_MouseMove(3);
    p->SSRibPro_MouseMove(5);
    EXPECT_EQ(p->ssRibPro(3)->backColor(), ui::CorFaceBotao);
    EXPECT_EQ(p->ssRibPro(5)->backColor(), ui::CorMarca);
    // A second move over the marked button must leave its mark in place and not treat it as a
    // button just left.
    p->SSRibPro_MouseMove(5);
    EXPECT_EQ(p->botaoMarcadoPro(), 5);
    p->SSRibSel_MouseMove(2);
    EXPECT_EQ(p->ssRibSel(2)->backColor(), ui::CorMarca);
    EXPECT_EQ(p->ssRibPro(5)->backColor(), ui::CorMarca) << "the two groups keep their own marks";
}

TEST_F(Janelas, StepButtonsTakeTheChosenPaths)
{
    auto p = principal();
    escolha = "/srv/Lirvo/Fonte004/LirvoFUN.Mdb";
    // setValue(true) stands for a press and runs the whole step before it returns, so the results
    // can be checked on the next lines.
    p->ssRibSel(1)->setValue(true);
    EXPECT_FALSE(p->ssRibSel(1)->value()) << "the button is put back up";
    EXPECT_TRUE(p->etapaFeita()[1]);
    EXPECT_EQ(p->lblDir(1)->text(), escolha);
    // The number comes from the folder in the chosen path: "Fonte004" gives 4.
    EXPECT_EQ(Publicas::NumeroFonte, 4);

    escolha.clear(); // cancelled: nothing changes
    p->ssRibSel(2)->setValue(true);
    EXPECT_FALSE(p->etapaFeita()[2]);
    EXPECT_EQ(p->lblDir(2)->text(), "");

    escolha = "/srv/RH/Criador/Qo-RH-FUN.Mdb";
    p->ssRibSel(2)->setValue(true);
    EXPECT_TRUE(p->etapaFeita()[2]);
    // The destination is the Qo-RH folder beside Criador, not the folder of the chosen file:
    // /srv/RH/Criador/Qo-RH-FUN.Mdb gives /srv/RH/Qo-RH.
    EXPECT_EQ(Publicas::DirQoRH, "/srv/RH/Qo-RH");
}

TEST_F(Janelas, WhileTheRunIsInProgressEveryButtonOnlyBeeps)
{
    auto p = principal();
    p->show();
    QApplication::processEvents();
    // A visible frameInfo is what marks a run in progress, so showing it is enough to lock the
    // window without converting anything.
    p->frameInfo()->show();
    ui::clearRecordedBeeps();
    for (int i : {0, 4, 7}) {
        p->ssRibPro(i)->setValue(true);
        EXPECT_FALSE(p->ssRibPro(i)->value());
    }
    // A valid path is offered on purpose: had the press gone through, step 1 would be marked as
    // done.
    escolha = "/srv/Lirvo/Fonte004/LirvoFUN.Mdb";
    p->ssRibSel(1)->setValue(true);
    EXPECT_FALSE(p->etapaFeita()[1]);
    EXPECT_FALSE(p->close()) << "closing underneath the run is refused";
    EXPECT_TRUE(p->isVisible());
    EXPECT_EQ(sobreMostrado, 1);
    // Five refusals give five equal tones: three from the ssRibPro buttons, one from ssRibSel and
    // one from the close request.
    EXPECT_EQ(ui::recordedBeeps(), (QList<ui::Tone>{{500, 200}, {500, 200}, {500, 200}, {500, 200}, {500, 200}}));
    p->frameInfo()->hide();
}

TEST_F(Janelas, ExitAsksOnlyWithStepsOneToThreeDoneAndFourNot)
{
    auto p = principal();
    p->show();
    QApplication::processEvents();
    // Index 0 is unused, so the positions match the step numbers: steps 1 to 3 are done and 4 is
    // not.
    p->etapaFeita() = {false, true, true, true, false};
    bool viu = false;
    qint32 numero = 0;
    {
        // The inner block keeps the timer alive through the press, which does not return until the
        // question has been answered.
        auto t = respondeMensagem(viu, numero, Qt::Key_N);
        p->ssRibPro(0)->setValue(true);
    }
    EXPECT_TRUE(viu);
    EXPECT_EQ(numero, 7);
    EXPECT_TRUE(p->isVisible()) << "Não leaves the program running";
    EXPECT_FALSE(p->ssRibPro(0)->value());

    p->etapaFeita()[4] = true; // after a run: no question
    p->ssRibPro(0)->setValue(true);
    EXPECT_FALSE(p->isVisible());
}

TEST_F(Janelas, StepsThreeAndFourFromTheWindow)
{
    testsupport::TempDir dir;
    fixtures::InstalacaoFolha folha(dir.file("Folha"), 2);
    fixtures::InstalacaoRH rh(dir.file("RH"));
    auto p = principal();
    p->show();
    QApplication::processEvents();
    escolha = folha.caminho(catalogo::Banco::OrgFUN);
    p->ssRibSel(1)->setValue(true);
    escolha = rh.modelo(catalogo::Banco::DestFUN);
    p->ssRibSel(2)->setValue(true);
    ASSERT_TRUE(p->etapaFeita()[1] && p->etapaFeita()[2]);

    p->ssRibPro(3)->setValue(true);
    ASSERT_TRUE(p->etapaFeita()[3]);
    EXPECT_TRUE(p->grade1()->isVisible());

    // While the run converts, a button press and a close request only beep.
    bool painelDuranteConversao = false;
    // The window's own stage handler is kept and called first by the replacement. Without that
    // call lblInfo(3) would not yet show the stage when it is compared with t.
    const auto etapa = ligacoes().etapa;
    ligacoes().etapa = [&](const QString &t) {
        etapa(t);
        // One stage in the middle of the run is picked, so the press and the close request are
        // tried once, from inside the conversion.
        if (t != "Cadastro: BcoRs") return;
        painelDuranteConversao = p->frameInfo()->isVisible() && !p->grade1()->isEnabled() &&
                                 p->lblInfo(3)->text() == t;
        ui::clearRecordedBeeps();
        // Button 8 would switch the grids. The later check that grade1 is still visible shows that
        // this press had no effect.
        p->ssRibPro(8)->setValue(true);
        p->close();
    };
    // The payroll has no closings: the entry converter asks message 10, answered Sim.
    Respostas respostas({Qt::Key_S, Qt::Key_S, Qt::Key_Return});
    p->ssRibPro(4)->setValue(true);
    // The keys pair up with the boxes in order: S accepts 12, S accepts 10, and Return closes the
    // end message 6. An extra or missing box would shift the pairs and change this list.
    EXPECT_EQ(respostas.numeros, (QList<qint32>{12, 10, 6}));
    EXPECT_TRUE(painelDuranteConversao);
    EXPECT_TRUE(p->etapaFeita()[4]);
    EXPECT_FALSE(p->frameInfo()->isVisible());
    EXPECT_TRUE(p->grade1()->isEnabled());
    EXPECT_TRUE(p->grade1()->isVisible()) << "the switch was refused";
    EXPECT_EQ(p->lblInfo(3)->text(), "");
    EXPECT_EQ(p->lblInfo(1)->text(), "Convertendo todos os dados desta FONTE para o Qo-RH.");
    EXPECT_TRUE(base::fileExists(rh.destino(catalogo::Banco::DestFCH, 2)));
    // The close refused during the run is carried out later through the event queue, so the window
    // goes away once the events are processed.
    QApplication::processEvents();
    EXPECT_FALSE(p->isVisible()) << "the refused close happens after the run";
}

TEST_F(Janelas, ErrorBoxShowsNumberPathTableAndDescription)
{
    // The font size depends on the length of the description: the text of exactly 40 characters
    // still gets 9 points, the longer one 8. In the title a minus sign takes the place of the
    // space before the number. With no description, pontos is not used.
    const struct {
        int numero;
        const char *descricao;
        const char *titulo;
        double pontos;
    } casos[] = {
        {3078, "O mecanismo de banco de dados não encontrou a tabela 'Vínculos'.", "ERRO NÚMERO 3078", 8},
        {-5, "Curta: quarenta caracteres ou menos.....", "ERRO NÚMERO-5", 9},
        {3024, "", "ERRO NÚMERO 3024", 0},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.titulo);
        Publicas::ErroNumero = c.numero;
        // The lines must be filled before the box is built, because its constructor reads them.
        // Slots 1 to 3 match the labels of the same number.
        Publicas::ErroLinhas[1] = ".../Qo-RH/Fonte007/Qo-RH-FUN.Mdb";
        Publicas::ErroLinhas[2] = "Tabela = \"Vínculos\"";
        Publicas::ErroLinhas[3] = QString::fromUtf8(c.descricao);
        MsgKeyErro caixa;
        EXPECT_EQ(caixa.windowTitle(), QString::fromUtf8(c.titulo));
        EXPECT_EQ(caixa.lblMsg(1)->text(), ".../Qo-RH/Fonte007/Qo-RH-FUN.Mdb");
        EXPECT_EQ(caixa.lblMsg(2)->text(), "Tabela = \"Vínculos\"");
        if (*c.descricao) {
            EXPECT_EQ(caixa.lblMsg(3)->text(), QString::fromUtf8(c.descricao));
            EXPECT_EQ(caixa.lblMsg(3)->font().pixelSize(), ui::fontPoints("Arial", c.pontos).pixelSize());
        } else {
            EXPECT_FALSE(caixa.lblMsg(3)->text().isEmpty()) << "the standard text of the number";
        }
        // Building the box also empties the three lines, so the next error cannot show text left
        // from this one.
        for (int n = 1; n <= 3; ++n) EXPECT_TRUE(Publicas::ErroLinhas[size_t(n)].isEmpty());
        if (c.numero == 3078) {
            caixa.show();
            QApplication::processEvents();
            EXPECT_FALSE(testsupport::saveScreenshot(caixa, "converter_msgkeyerro").isEmpty());
        }
    }
    // Empty lines keep the design-time texts.
    Publicas::ErroNumero = 0;
    MsgKeyErro vazia;
    EXPECT_EQ(vazia.lblMsg(1)->text(), "Erro Inesperado no processo!            ( Comunique-o à Quenvo )");
}

TEST_F(Janelas, ErrorBoxKeys)
{
    const struct {
        Qt::Key tecla;
        QList<ui::Tone> tons; // after the two error tones of the activation
        bool fecha;
    } casos[] = {{Qt::Key_O, {{200, 100}, {200, 100}}, true},
                 {Qt::Key_Return, {}, true},
                 {Qt::Key_Escape, {}, true},
                 {Qt::Key_Space, {}, true},
                 {Qt::Key_X, {}, false}};
    for (const auto &c : casos) {
        SCOPED_TRACE(int(c.tecla));
        ui::clearRecordedBeeps();
        bool viu = false;
        bool fechou = false;
        QList<ui::Tone> tons;
        // Activation sounds two tones of its own. The key waits until both are recorded, so they
        // can be cleared and tons holds just what the key caused.
        auto t = answerModal<MsgKeyErro>(
            viu, [](MsgKeyErro &w) { return ativa(w) && ui::recordedBeeps().size() >= 2; },
            [&](MsgKeyErro &w) {
                ui::clearRecordedBeeps();
                QTest::keyClick(QApplication::focusWidget(), c.tecla);
                tons = ui::recordedBeeps();
                // Visibility is read inside the handler, right after the key, since after Mostra
                // returns the box is gone whichever key was sent. O closes with two more tones,
                // Return closes silently, and X leaves the box open.
                fechou = !w.isVisible();
            });
        MsgKeyErro::Mostra(nullptr);
        EXPECT_TRUE(viu);
        EXPECT_EQ(tons, c.tons);
        EXPECT_EQ(fechou, c.fecha);
    }
}

TEST_F(Janelas, FileLocationWindowConfirmsTheBandsPath)
{
    for (qint16 modo : {qint16(1), qint16(2)}) {
        // MsgOpcao works in both directions: before construction it carries the mode, 1 for the
        // Lirvo file and 2 for the Qo-RH one, and afterwards the user's answer. It must be set
        // again before each new window.
        Publicas::MsgOpcao = modo;
        SelDriver janela;
        EXPECT_EQ(janela.windowTitle(), "Localização do Diretório de Instalação do LIRVO e Qo-RH");
        EXPECT_EQ(janela.lblBem()->text(), modo == 1 ? "LIRVO: Localize no Servidor: ...FonteNNN\\LirvoFUN.Mdb"
                                                     : "Qo-RH: Localize no Servidor: ...Criador\\Qo-RH-FUN.Mdb");
        EXPECT_EQ(janela.arquivoPadrao(), modo == 1 ? "LirvoFUN.Mdb" : "Qo-RH-FUN.Mdb");
        EXPECT_EQ(janela.texto()->toPlainText().split('\n').size(), 12);
        if (modo == 1) {
            janela.show();
            QApplication::processEvents();
            EXPECT_FALSE(testsupport::saveScreenshot(janela, "converter_seldriver").isEmpty());
        }
    }
    Publicas::MsgOpcao = 1;
    SelDriver janela;
    // The dialog's replies in turn: a chosen path, then an empty text, which stands for a
    // cancelled dialog.
    QStringList respostas = {"/srv/Lirvo/Fonte001/LirvoFUN.Mdb", ""};
    janela.dialogoArquivo = [&](qint16 acao, const QString &caminho, const QString &ext) {
        EXPECT_EQ(acao, 1);
        EXPECT_EQ(caminho, "LirvoFUN.Mdb");
        EXPECT_EQ(ext, "Mdb");
        return respostas.takeFirst();
    };
    janela.botao(1)->setValue(true);
    EXPECT_EQ(janela.lblBem()->text(), "/srv/Lirvo/Fonte001/LirvoFUN.Mdb");
    janela.botao(1)->setValue(true); // cancelled dialog: the band keeps the path
    EXPECT_EQ(janela.lblBem()->text(), "/srv/Lirvo/Fonte001/LirvoFUN.Mdb");
    janela.botao(2)->setValue(true);
    // Confirming takes the path from the band, so the path must still be there after the cancelled
    // second dialog.
    EXPECT_EQ(Publicas::MsgOpcao, 6);
    EXPECT_EQ(Publicas::ArquivoSelecionado, "/srv/Lirvo/Fonte001/LirvoFUN.Mdb");

    Publicas::MsgOpcao = 2;
    SelDriver cancela;
    cancela.botao(3)->setValue(true);
    EXPECT_EQ(Publicas::MsgOpcao, 2);
}

TEST_F(Janelas, AboutWindowIsTheStartUpNotice)
{
    About sobre;
    EXPECT_EQ(sobre.windowTitle(), "POR FAVOR, LEIA TUDO => Dadiduvuz de Dados do Sistema \"LIRVO\" para o Sistema \"Qo-RH\"");
    EXPECT_EQ(sobre.label1(6)->text(), "Para Usar o Dadiduvuz :");
    EXPECT_TRUE(sobre.label1(4)->text().contains("tenha  produtos"));
    EXPECT_EQ(sobre.lblQuenvo(3)->text(), "Versão 1.01.0002");
    sobre.show();
    QApplication::processEvents();
    EXPECT_FALSE(testsupport::saveScreenshot(sobre, "converter_sobre").isEmpty());
    // These include O, Return, Escape and Space, which do close the error box; here the user has
    // to use the button.
    for (Qt::Key tecla : {Qt::Key_Escape, Qt::Key_Return, Qt::Key_Space, Qt::Key_O, Qt::Key_F1, Qt::Key_F10})
        QTest::keyClick(&sobre, tecla);
    EXPECT_TRUE(sobre.isVisible()) << "no key closes the notice";
    EXPECT_FALSE(sobre.botaoFechar()->caption().contains('&')) << "and its button shows no hot letter";

    QStringList abertos;
    bool aceita = true;
    // aceita is captured by reference, so setting it to false later makes this same hook report
    // that the address could not be opened.
    sobre.abreEndereco = [&](const QString &e) {
        abertos << e;
        return aceita;
    };
    for (int i : {1, 3, 6}) sobre.LblQuenvo_Click(i);
    EXPECT_TRUE(abertos.isEmpty()) << "only the address is a link";
    sobre.LblQuenvo_Click(4);
    EXPECT_EQ(abertos, QStringList{EnderecoSite});

    aceita = false;
    bool viu = false;
    qint32 numero = 0;
    {
        auto t = respondeMensagem(viu, numero, Qt::Key_Return);
        sobre.LblQuenvo_Click(4);
    }
    EXPECT_TRUE(viu);
    // When the opener returns false the window reports it with message 11 instead of failing
    // silently.
    EXPECT_EQ(numero, 11);
    EXPECT_TRUE(sobre.isVisible()) << "the window stays open";
    sobre.botaoFechar()->setValue(true);
    EXPECT_FALSE(sobre.isVisible());
}

} // namespace
