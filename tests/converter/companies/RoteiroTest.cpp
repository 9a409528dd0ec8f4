// The README's converter walk-through, followed in the real windows on the demonstration
// installation: the start-up notice, steps 1 and 2 through the file-location window and the file
// dialog, "Eventos", "Converter", every box answered as a user would. The README names the
// buttons in the order the walk-through presses them.
#include "converter/Demonstracao.h"
#include "shared/MessageBox.h"
#include "support/TestSupport.h"
#include "ui/PictureButton.h"
#include "workflow/MsgKeyErro.h"
#include "workflow/Principal.h"
#include "workflow/Publicas.h"
#include "workflow/SelDriver.h"
#include "workflow/Sobre.h"
#include "workflow/Tabelas.h"

#include "base/Files.h"
#include "grid/Spread.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

using namespace workflow;

namespace {

// Answers whatever window the walk-through brings up, as the README says: the notice closed, the
// file-location window browsing to `arquivo` and confirming it, every numbered box answered Sim
// (or OK), the error box noted and closed.
class Usuario {
public:
    Usuario()
    {
        timer_.setInterval(5);
        QObject::connect(&timer_, &QTimer::timeout, [this] { responde(); });
        timer_.start();
    }
    QString arquivo;        // what the file dialog picks
    bool viuAviso = false;  // the start-up notice
    QList<qint32> mensagens;
    QStringList extras, erros;
    QString imagemLocalizacao;

private:
    void responde()
    {
        QWidget *w = QApplication::activeModalWidget();
        if (!w || !w->isVisible() || ocupado_ || w == ultima_) return;
        if (auto *sobre = qobject_cast<About *>(w)) {
            viuAviso = true;
            depois(w, [sobre] { sobre->botaoFechar()->setValue(true); });
        } else if (auto *local = qobject_cast<SelDriver *>(w)) {
            // "Procurar..." once, then OK once the band shows the file the dialog gave.
            if (!procurou_) {
                procurou_ = true;
                depois(nullptr, [local] { local->botao(1)->setValue(true); });
            } else if (local->lblBem()->text() == arquivo) {
                procurou_ = false;
                imagemLocalizacao = testsupport::saveScreenshot(*local, "converter_roteiro_localizacao");
                depois(w, [local] { local->botao(2)->setValue(true); });
            }
        } else if (auto *dialogo = qobject_cast<QFileDialog *>(w)) {
            depois(w, [this, dialogo] {
                // The path typed into "Nome do arquivo", then "Abrir".
                auto *nome = dialogo->findChild<QLineEdit *>("fileNameEdit");
                nome->setText(arquivo);
                QPushButton *abrir = dialogo->findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Open);
                EXPECT_TRUE(QTest::qWaitFor([&] { return abrir->isEnabled(); }, 3000));
                abrir->click();
            });
        } else if (auto *caixa = qobject_cast<shared::MsgKeya *>(w)) {
            QWidget *foco = QApplication::focusWidget();
            if (!caixa->isActiveWindow() || !foco || foco->window() != caixa) return;
            mensagens << Publicas::MsgNumero;
            extras << Publicas::MsgExtra;
            if (Publicas::MsgNumero == 6) testsupport::saveScreenshot(*caixa, "converter_roteiro_mensagem6");
            const Qt::Key tecla = Publicas::MsgNumero == 12 ? Qt::Key_S : Qt::Key_Return;
            depois(w, [foco, tecla] { QTest::keyClick(foco, tecla); });
        } else if (auto *erro = qobject_cast<MsgKeyErro *>(w)) {
            erros << erro->windowTitle();
            depois(w, [erro] { erro->close(); });
        }
    }
    // Acts once the timer's turn is over: the action may open a window of its own.
    void depois(QWidget *janela, std::function<void()> acao)
    {
        ocupado_ = true;
        ultima_ = janela;
        QTimer::singleShot(0, [this, acao] {
            ocupado_ = false;
            acao();
        });
    }

    QTimer timer_;
    bool ocupado_ = false;
    bool procurou_ = false;
    QPointer<QWidget> ultima_;
};

// The walk-through's paragraph of the README: from the converter's command to the editor's.
QString roteiroDoReadme()
{
    QFile f(qEnvironmentVariable("QORH_SOURCE_DIR") + "/README.md");
    if (!f.open(QIODevice::ReadOnly)) return QString();
    const QString texto = QString::fromUtf8(f.readAll());
    const qsizetype inicio = texto.indexOf("./scripts/converter.sh");
    const qsizetype fim = texto.indexOf("./scripts/editor.sh", inicio);
    return inicio < 0 || fim < 0 ? QString() : texto.mid(inicio, fim - inicio);
}

TEST(Roteiro, TheReadmeNamesEveryStepsButtonInOrder)
{
    const QString roteiro = roteiroDoReadme();
    ASSERT_FALSE(roteiro.isEmpty()) << "README.md under QORH_SOURCE_DIR";
    qsizetype antes = -1;
    for (const char *botao : {"\"...\"", "\"Procurar...\"", "LirvoFUN.Mdb", "Qo-RH-FUN.Mdb", "\"Eventos\"", "\"Converter\""}) {
        const qsizetype onde = roteiro.indexOf(QString::fromUtf8(botao), antes + 1);
        EXPECT_GT(onde, antes) << botao << " after the one before it";
        if (onde > antes) antes = onde;
    }
}

TEST(Roteiro, TheReadmeWalkThroughConvertsTheDemonstration)
{
    testsupport::TempDir dir;
    const demonstracao::Instalacao instalacao = demonstracao::escreve(dir.file("demo"), 3);
    Publicas::IniciaPublicas();
    Usuario usuario;
    Principal janela;
    janela.show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return usuario.viuAviso && !QApplication::activeModalWidget(); }, 5000));

    usuario.arquivo = instalacao.etapa1;
    janela.ssRibSel(1)->setValue(true);
    EXPECT_EQ(janela.lblDir(1)->text(), instalacao.etapa1);
    EXPECT_FALSE(usuario.imagemLocalizacao.isEmpty()) << "the band showed the file picked";
    usuario.arquivo = instalacao.etapa2;
    janela.ssRibSel(2)->setValue(true);
    EXPECT_EQ(janela.lblDir(2)->text(), instalacao.etapa2);
    ASSERT_TRUE(janela.etapaFeita()[1] && janela.etapaFeita()[2]);

    // "Eventos": the worksheet fills with the payroll's events, the template's mapping kept.
    janela.ssRibPro(3)->setValue(true);
    ASSERT_TRUE(janela.etapaFeita()[3]) << usuario.mensagens.size();
    EXPECT_TRUE(usuario.mensagens.isEmpty()) << "step 3 asks nothing";
    const grid::Spread &planilha = Publicas::GradesDaJanela().Grade1;
    int mapeados = 0;
    for (int r = 2; r <= 999; ++r)
        if (!planilha.GetText(2, r).trimmed().isEmpty()) ++mapeados;
    EXPECT_GT(mapeados, 0) << "payroll events in column 2";
    EXPECT_FALSE(testsupport::saveScreenshot(janela, "converter_roteiro_eventos").isEmpty());

    janela.ssRibPro(4)->setValue(true);
    EXPECT_EQ(usuario.mensagens, (QList<qint32>{12, 6})) << usuario.extras.join('|').toStdString();
    EXPECT_TRUE(usuario.erros.isEmpty()) << usuario.erros.join('\n').toStdString();
    EXPECT_TRUE(janela.etapaFeita()[4]);
    EXPECT_TRUE(base::fileExists(dir.file("demo/RH/Geral/Qo-RH-DBE.Mdb")));
    EXPECT_TRUE(base::fileExists(dir.file("demo/RH/Qo-RH/Fonte001/Qo-RH-FUN.Mdb")));
    janela.close();
}

} // namespace
