// The workbook files through the commands, as a user runs them: new book (1), open (11), save
// (12), save as (13) and import text (17), each kind written and read back, every question
// answered each way, and every bad input (foreign, damaged, wrong password, missing or
// read-only folder, full disk, text beyond the grid) leaving the book, its name and its flag.
#include "../../shared/ModalAnswer.h"
#include "support/TestSupport.h"
#include "Editor.h"

#include "grid/GridView.h"
#include "grid/Spread.h"
#include "shared/MessageBox.h"
#include "workspace/Comandos.h"
#include "workspace/FormSpread.h"

#include <QAbstractItemView>
#include <QCompleter>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QLineEdit>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <gtest/gtest.h>
#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <unistd.h>

using namespace workspace;

namespace {

constexpr qint16 Ok = 1, Sim = 6, Nao = 7, Cancelar = 2;

QString excel(const char *nome)
{
    return testsupport::fixturesDir() + QStringLiteral("/excel/") + QString::fromUtf8(nome);
}

void escreve(const QString &caminho, const QByteArray &bytes)
{
    QFile f(caminho);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// A book saved by the grid itself, with `texto` in B3 of its first sheet.
QString salvaLivro(const QString &caminho, const QString &texto)
{
    grid::Spread g;
    MontaLivroEmBranco(g);
    g.setCellText(1, 2, 3, texto);
    EXPECT_TRUE(g.SaveToFile(caminho, false)) << g.LastFileError().toStdString();
    return caminho;
}

class Arquivos : public ::testing::Test {
protected:
    EditorAberto e;
    MDISistema *m = nullptr;

    void SetUp() override
    {
        m = &e.abre("sem arquivo"); // no splash
        e.mensagens.clear();
        e.extras.clear();
        e.propostas.clear();
    }
    grid::Spread &g() { return *Module1::SpreadAtivo; }
    QString titulo() { return Module1::FormAtivo->windowTitle(); }
    // A typed change: the workbook is modified with an undo level.
    void altera(const QString &texto)
    {
        g().SetSheet(1);
        Module1::GravaDesfazer(1, 1, 1, 1, true, 0);
        g().setCellText(1, 1, 1, texto);
        Module1::GravaDesfazer(1, 1, 1, 1, false, 0);
        Module1::PastaAlterada[1] = true;
    }
    // The workbook's state that a failed operation must keep.
    struct Estado {
        QString a1, nome, titulo;
        bool alterada;
        int nivel;
        bool operator==(const Estado &) const = default;
    };
    Estado estado()
    {
        return {g().workbook().sheets[0].text(1, 1), Module1::ArquivoPasta[1], titulo(), Module1::PastaAlterada[1],
                int(Module1::DesfazerNivel[1])};
    }
    void respostas(std::initializer_list<qint16> r) { e.respostas.assign(r.begin(), r.end()); }
    void arquivos(std::initializer_list<QString> a) { e.arquivos.assign(a.begin(), a.end()); }
};

std::ostream &operator<<(std::ostream &os, const QList<qint32> &l)
{
    for (qint32 n : l)
        os << n << ' ';
    return os;
}

} // namespace

// Every kind the editor writes goes out through save as and comes back through open with its
// content, the name in the caption, no unsaved changes and no undo levels.
TEST_F(Arquivos, EveryWritableKindRoundTripsThroughSaveAsAndOpen)
{
    QDir(e.dados.path()).mkpath("dados.2024");
    for (const char *tipo : {"QS8", "DO8", "XLSX", "XLS"}) {
        SCOPED_TRACE(tipo);
        const QString caminho =
            e.dados.file(QStringLiteral("dados.2024/planilha.") + QString::fromLatin1(tipo).toLower());
        altera(QStringLiteral("Ação ") + QString::fromLatin1(tipo));
        g().setCellText(1, 3, 7, QStringLiteral("C7"));
        arquivos({caminho});
        e.mensagens.clear();
        m->SelecionouMdiOpcao(13);
        EXPECT_TRUE(QFileInfo::exists(caminho));
        EXPECT_EQ(Module1::ArquivoPasta[1], caminho);
        EXPECT_EQ(titulo(), "Pasta Principal = " + caminho);
        EXPECT_FALSE(Module1::PastaAlterada[1]);
        EXPECT_EQ(Module1::DesfazerNivel[1], 1) << "save as keeps the undo levels";
        EXPECT_EQ(e.mensagens, QList<qint32>{});

        // Saved again under its name (command 12), then replaced and opened back.
        g().setCellText(1, 4, 2, QStringLiteral("D2"));
        Module1::PastaAlterada[1] = true;
        m->SelecionouMdiOpcao(12);
        EXPECT_FALSE(Module1::PastaAlterada[1]);
        g().setCellText(1, 1, 1, QStringLiteral("mudou"));
        g().setCellText(1, 4, 2, QString());
        Module1::PastaAlterada[1] = true;
        respostas({Nao});
        arquivos({caminho});
        m->SelecionouMdiOpcao(11);
        EXPECT_EQ(e.mensagens, QList<qint32>{24});
        EXPECT_EQ(g().workbook().sheets[0].text(1, 1), QStringLiteral("Ação ") + QString::fromLatin1(tipo));
        EXPECT_EQ(g().workbook().sheets[0].text(3, 7), "C7");
        EXPECT_EQ(g().workbook().sheets[0].text(4, 2), "D2");
        EXPECT_EQ(Module1::ArquivoPasta[1], caminho);
        EXPECT_EQ(titulo(), "Pasta Principal = " + caminho);
        EXPECT_FALSE(Module1::PastaAlterada[1]);
        EXPECT_EQ(Module1::DesfazerNivel[1], 0);
        EXPECT_TRUE(Module1::FormAtivo->view()->isVisible());
        EXPECT_FALSE(Module1::AguardeVisivel);
    }
}

// Save as through the real file dialog, as typed: the folder's path and Enter, which opens it,
// and, as soon as the dialog has read it, the name and Enter. What the dialog still had to do
// for that folder when it closed must go with it, not run after it on the closed dialog.
// The dialog's own timing (its folder reader runs in a thread, its completer may pop up and take
// the first Enter) decides when each step can be taken, so the user's steps are taken when the
// dialog shows it is ready for them, and a deadline ends the test instead of a wait for ever.
TEST_F(Arquivos, SaveAsThroughTheFileDialogWithThePathTyped)
{
    shared::RespostaArquivoAutomatica = nullptr;
    QDir(e.dados.path()).mkpath("digitada");
    const QString pasta = e.dados.file("digitada");
    altera(QStringLiteral("digitado"));
    enum class Passo { Pasta, Nome, Feito } passo = Passo::Pasta;
    bool venceu = false;
    int esperas = 0; // polls since the last step, for a repeat of a lost key
    QElapsedTimer relogio;
    relogio.start();
    const auto digitaNome = [&](QLineEdit *campo) {
        passo = Passo::Feito;
        QTest::keyClick(campo, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(campo, QStringLiteral("digitado.QS8"));
        QTest::keyClick(campo, Qt::Key_Return);
    };
    const auto naPasta = [&pasta](QFileDialog *d) { return QDir(d->directory()) == QDir(pasta); };
    QTimer vigia;
    QObject::connect(&vigia, &QTimer::timeout, [&] {
        auto *d = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
        if (!d || passo == Passo::Feito)
            return;
        if (relogio.elapsed() > 30000) {
            venceu = true;
            passo = Passo::Feito;
            d->reject();
            return;
        }
        auto *campo = d->findChild<QLineEdit *>("fileNameEdit");
        auto *modelo = d->findChild<QFileSystemModel *>();
        ASSERT_TRUE(campo && modelo);
        const auto *completa = campo->completer();
        const bool sugestoes = completa && completa->popup() && completa->popup()->isVisible();
        if (passo == Passo::Pasta) {
            passo = Passo::Nome;
            // The name goes in the moment the typed folder has been read: the case that once
            // left a queued call behind on the closed dialog.
            QObject::connect(modelo, &QFileSystemModel::directoryLoaded, campo, [&, campo, d](const QString &lida) {
                if (passo == Passo::Nome && QDir(lida) == QDir(pasta) && naPasta(d))
                    digitaNome(campo);
            });
            campo->setFocus();
            QTest::keyClick(campo, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClicks(campo, pasta);
            QTest::keyClick(campo, Qt::Key_Return);
            esperas = 0;
            return;
        }
        ++esperas;
        if (!naPasta(d)) {
            // An Enter that only closed the completer's list: the user presses it again.
            if (esperas % 20 == 0 && !sugestoes && campo->text() == pasta)
                QTest::keyClick(campo, Qt::Key_Return);
            else if (sugestoes)
                QTest::keyClick(completa->popup(), Qt::Key_Escape);
            return;
        }
        // The folder had been read before the dialog went into it: no more reading to wait for.
        if (esperas > 40)
            digitaNome(campo);
    });
    vigia.start(5);
    QToolBar *barra = m->barra(2);
    QWidget *ferramenta = barra->widgetForAction(m->ferramenta(IdComando(13)));
    ASSERT_TRUE(ferramenta);
    QTest::mouseClick(ferramenta, Qt::LeftButton);
    vigia.stop();
    for (int i = 0; i < 5; ++i)
        QApplication::processEvents();
    ASSERT_FALSE(venceu) << "the dialog never went into the typed folder";
    EXPECT_EQ(passo, Passo::Feito);
    EXPECT_TRUE(QFileInfo::exists(pasta + "/digitado.QS8"));
    EXPECT_EQ(Module1::ArquivoPasta[1], pasta + "/digitado.QS8");
    EXPECT_FALSE(Module1::PastaAlterada[1]);
}

// The save question before a book is replaced: Cancelar stops, Não goes on, Sim goes on only
// once the save completed (a save-as dialog cancelled there stops the open).
TEST_F(Arquivos, OpenAsksTheSaveQuestionAndGoesOnOnlyAfterACompletedSave)
{
    const QString outro = salvaLivro(e.dados.file("outro.QS8"), "outro");
    const QString meu = e.dados.file("meu.QS8");
    struct Caso {
        const char *nome;
        QList<qint16> respostas;
        QList<QString> arquivos;
        bool abriu;
        bool salvou;
    } casos[] = {
        {"Cancelar", {Cancelar}, {outro}, false, false},
        {"Não", {Nao}, {outro}, true, false},
        {"Sim, save as cancelled", {Sim}, {QString(), outro}, false, false},
        {"Sim, saved", {Sim}, {meu, outro}, true, true},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        QFile::remove(meu);
        MontaLivroEmBranco(g());
        Module1::ArquivoPasta[1].clear();
        altera("meu");
        e.respostas.assign(c.respostas.begin(), c.respostas.end());
        e.arquivos.assign(c.arquivos.begin(), c.arquivos.end());
        e.mensagens.clear();
        m->SelecionouMdiOpcao(11);
        EXPECT_EQ(e.mensagens.value(0), 24);
        EXPECT_EQ(g().workbook().sheets[0].text(2, 3), c.abriu ? "outro" : "");
        EXPECT_EQ(Module1::ArquivoPasta[1], c.abriu ? outro : "");
        EXPECT_EQ(QFileInfo::exists(meu), c.salvou);
        if (c.salvou) {
            grid::Spread lido;
            ASSERT_TRUE(lido.LoadFromFile(meu));
            EXPECT_EQ(lido.workbook().sheets[0].text(1, 1), "meu");
        }
    }
}

// The auxiliary workbook asks its own question (25) and keeps its own name.
TEST_F(Arquivos, TheAuxiliaryWorkbookAsksMessage25)
{
    const QString outro = salvaLivro(e.dados.file("outro.QS8"), "outro");
    respostas({Sim});
    m->SelecionouMdiOpcao(3);
    ASSERT_EQ(Module1::PastaAtiva, 2);
    Module1::PastaAlterada[2] = true;
    e.mensagens.clear();
    respostas({Nao});
    arquivos({outro});
    m->SelecionouMdiOpcao(11);
    EXPECT_EQ(e.mensagens, QList<qint32>{25});
    EXPECT_EQ(Module1::ArquivoPasta[2], outro);
    EXPECT_EQ(Module1::ArquivoPasta[1], "");
    EXPECT_EQ(titulo(), "Pasta Auxiliar = " + outro);
    EXPECT_EQ(m->formSpread(1)->windowTitle(), "Pasta Principal = ");
}

// Save as onto an existing file asks message 47: Não writes nothing and keeps the name.
TEST_F(Arquivos, SaveAsOverAnExistingFileAsks47)
{
    const QString alvo = salvaLivro(e.dados.file("alvo.QS8"), "antigo");
    const QByteArray antes = testsupport::readBytes(alvo);
    altera("novo");
    for (qint16 r : {Nao, Cancelar, Sim}) {
        SCOPED_TRACE(r);
        respostas({r});
        arquivos({alvo});
        e.mensagens.clear();
        e.extras.clear();
        m->SelecionouMdiOpcao(13);
        EXPECT_EQ(e.mensagens, QList<qint32>{47});
        EXPECT_EQ(e.extras.value(0), alvo);
        if (r != Sim) {
            EXPECT_EQ(testsupport::readBytes(alvo), antes);
            EXPECT_EQ(Module1::ArquivoPasta[1], "");
            EXPECT_TRUE(Module1::PastaAlterada[1]);
        }
    }
    grid::Spread lido;
    ASSERT_TRUE(lido.LoadFromFile(alvo));
    EXPECT_EQ(lido.workbook().sheets[0].text(1, 1), "novo");
    EXPECT_EQ(Module1::ArquivoPasta[1], alvo);
    EXPECT_FALSE(Module1::PastaAlterada[1]);
}

// Save on a workbook without a name opens the save-as dialog, proposing the grid's type.
TEST_F(Arquivos, SaveWithoutANameAsksForOne)
{
    altera("x");
    arquivos({QString()});
    m->SelecionouMdiOpcao(12);
    EXPECT_EQ(e.dialogos, QStringList{"2  QS8"});
    EXPECT_TRUE(Module1::PastaAlterada[1]);
}

// A name the editor cannot write is refused with message 71 before anything is written and
// before the name changes.
TEST_F(Arquivos, AKindTheEditorCannotWriteIsRefusedBeforeAnythingIsWritten)
{
    altera("x");
    const Estado antes = estado();
    for (const char *nome : {"texto.txt", "semextensao", "tabela.csv"}) {
        SCOPED_TRACE(nome);
        const QString caminho = e.dados.file(QString::fromLatin1(nome));
        arquivos({caminho});
        e.mensagens.clear();
        m->SelecionouMdiOpcao(13);
        EXPECT_EQ(e.mensagens, QList<qint32>{71});
        EXPECT_FALSE(QFileInfo::exists(caminho));
        EXPECT_EQ(estado(), antes);
    }
    // Also a workbook already named so (command 12).
    Module1::ArquivoPasta[1] = e.dados.file("nome.txt");
    e.mensagens.clear();
    m->SelecionouMdiOpcao(12);
    EXPECT_EQ(e.mensagens, QList<qint32>{71});
    EXPECT_FALSE(QFileInfo::exists(Module1::ArquivoPasta[1]));
    EXPECT_TRUE(Module1::PastaAlterada[1]);
}

// A save that cannot complete (missing folder, read-only folder, full disk) says why with
// message 71, leaves the old file whole and keeps the name and the unsaved-changes flag.
TEST_F(Arquivos, AFailedSaveKeepsTheOldFileTheNameAndTheFlag)
{
    // Missing folder, by save as: the name does not change.
    altera("x");
    const Estado antes = estado();
    const QString longe = e.dados.file("não existe/livro.QS8");
    arquivos({longe});
    m->SelecionouMdiOpcao(13);
    EXPECT_EQ(e.mensagens, QList<qint32>{71});
    EXPECT_FALSE(e.extras.value(0).isEmpty());
    EXPECT_EQ(estado(), antes);

    // A read-only folder holding the workbook's file, by save.
    QDir(e.dados.path()).mkpath("protegida");
    const QString arquivo = salvaLivro(e.dados.file("protegida/livro.QS8"), "antigo");
    const QByteArray velho = testsupport::readBytes(arquivo);
    Module1::ArquivoPasta[1] = arquivo;
    QFile::setPermissions(e.dados.file("protegida"), QFile::ReadOwner | QFile::ExeOwner);
    // Root writes through permissions: the folder is then made immutable, where the file
    // system allows it.
    int fd = ::open(QFile::encodeName(e.dados.file("protegida")).constData(), O_RDONLY | O_DIRECTORY);
    int flags = 0;
    const bool imutavel = getuid() == 0 && fd >= 0 && ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0 &&
                          (flags |= FS_IMMUTABLE_FL, ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0);
    if (getuid() != 0 || imutavel) {
        e.mensagens.clear();
        m->SelecionouMdiOpcao(12);
        EXPECT_EQ(e.mensagens, QList<qint32>{71});
        EXPECT_EQ(testsupport::readBytes(arquivo), velho);
        EXPECT_TRUE(Module1::PastaAlterada[1]);
        EXPECT_EQ(Module1::ArquivoPasta[1], arquivo);
    }
    if (imutavel) {
        flags &= ~FS_IMMUTABLE_FL;
        ::ioctl(fd, FS_IOC_SETFLAGS, &flags);
    }
    if (fd >= 0)
        ::close(fd);
    QFile::setPermissions(e.dados.file("protegida"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

    // A full disk: a small file system of its own, where one can be mounted.
    const QString disco = e.dados.file("disco");
    testsupport::MountedDisk montado(disco, "64k");
    if (!montado.mounted())
        GTEST_SKIP() << "no small file system can be mounted here";
    const QString cheio = salvaLivro(disco + "/livro.QS8", "antigo");
    const QByteArray guardado = testsupport::readBytes(cheio);
    {
        QFile enche(disco + "/enche");
        ASSERT_TRUE(enche.open(QIODevice::WriteOnly));
        const QByteArray bloco(4096, 'x');
        while (enche.write(bloco) == bloco.size() && enche.flush()) {
        }
    }
    Module1::ArquivoPasta[1] = cheio;
    for (int r = 1; r <= 100; ++r)
        g().setCellText(1, 1, r, QStringLiteral("linha %1 que ocupa o disco").arg(r));
    Module1::PastaAlterada[1] = true;
    e.mensagens.clear();
    m->SelecionouMdiOpcao(12);
    EXPECT_EQ(e.mensagens, QList<qint32>{71});
    EXPECT_EQ(testsupport::readBytes(cheio), guardado);
    EXPECT_TRUE(Module1::PastaAlterada[1]);
    EXPECT_EQ(Module1::ArquivoPasta[1], cheio);
}

// A damaged file of the grid's own format asks message 40 with its path and the reason; Sim
// tries again; Não or Cancelar keep the previous book with its name and its unsaved change.
TEST_F(Arquivos, ADamagedQs8KeepsThePreviousBookItsNameAndItsChange)
{
    const QString anterior = salvaLivro(e.dados.file("anterior.QS8"), "anterior");
    arquivos({anterior});
    m->SelecionouMdiOpcao(11);
    altera("mudança por salvar");
    const QString ruim = e.dados.file("ruim.QS8");
    escreve(ruim, "isto não é uma pasta do Qo-S8");
    for (QList<qint16> r : {QList<qint16>{Nao}, QList<qint16>{Cancelar}, QList<qint16>{Sim, Nao}}) {
        const Estado antes = estado();
        e.respostas.assign(r.begin(), r.end());
        e.respostas.push_front(Nao); // message 24
        arquivos({ruim});
        e.mensagens.clear();
        e.extras.clear();
        m->SelecionouMdiOpcao(11);
        QList<qint32> esperadas{24};
        for (int i = 0; i < r.size(); ++i)
            esperadas << 40;
        EXPECT_EQ(e.mensagens, esperadas);
        EXPECT_TRUE(e.extras.value(1).startsWith(ruim + " (")) << e.extras.value(1).toStdString();
        EXPECT_GT(e.extras.value(1).size(), ruim.size() + 3) << "the reason is given";
        EXPECT_EQ(estado(), antes);
        EXPECT_TRUE(Module1::FormAtivo->view()->isVisible());
        EXPECT_FALSE(Module1::AguardeVisivel);
    }
}

// A valid book whose first sheet is one cell opens as any other: no message 40.
TEST_F(Arquivos, ABookOfOneCellIsNotDamaged)
{
    grid::Spread um;
    um.SetMaxCols(1);
    um.SetMaxRows(1);
    um.setCellText(1, 1, 1, "só");
    const QString caminho = e.dados.file("um.QS8");
    ASSERT_TRUE(um.SaveToFile(caminho, false));
    arquivos({caminho});
    m->SelecionouMdiOpcao(11);
    EXPECT_EQ(e.mensagens, QList<qint32>{});
    EXPECT_EQ(Module1::ArquivoPasta[1], caminho);
    EXPECT_EQ(g().MaxCols(), 1);
}

// A foreign file, a damaged XLSX and an XLS under the XLSX name: message 4 with the reason, the
// book as it was, and the wait window gone before the box shows.
TEST_F(Arquivos, ForeignAndDamagedFilesShowMessage4AndChangeNothing)
{
    QList<bool> aguardeNaMensagem;
    const auto responde = Module1::RespostaAutomatica;
    Module1::RespostaAutomatica = [&](qint32 numero, const QString &extra) {
        const MsgWaita *w = janelaAberta<MsgWaita>(*m);
        aguardeNaMensagem << (w && w->isVisible());
        return responde(numero, extra);
    };
    altera("meu");
    const QString estranho = e.dados.file("notas.abc");
    escreve(estranho, "nada");
    const QString xlsxRuim = e.dados.file("ruim.xlsx");
    escreve(xlsxRuim, QByteArray("PK\x03\x04", 4) + QByteArray(200, '\x07'));
    const QString disfarcado = e.dados.file("disfarcado.xlsx");
    QFile::copy(excel("libreoffice-duas-folhas.xls"), disfarcado);
    const Estado antes = estado();
    for (const QString &caminho : {estranho, xlsxRuim, disfarcado}) {
        SCOPED_TRACE(caminho.toStdString());
        respostas({Nao});
        arquivos({caminho});
        e.mensagens.clear();
        e.extras.clear();
        aguardeNaMensagem.clear();
        m->SelecionouMdiOpcao(11);
        EXPECT_EQ(e.mensagens, (QList<qint32>{24, 4}));
        EXPECT_EQ(aguardeNaMensagem, (QList<bool>{false, false}));
        EXPECT_FALSE(e.extras.value(1).isEmpty());
        EXPECT_EQ(estado(), antes);
        EXPECT_TRUE(Module1::FormAtivo->view()->isVisible());
        EXPECT_FALSE(Module1::AguardeVisivel);
    }
    Module1::RespostaAutomatica = responde;
}

// Protected workbooks ask message 45 (XLSX and encrypted XLS alike): the right password opens
// the book, a wrong one says so and leaves the book, Cancelar changes nothing.
TEST_F(Arquivos, ProtectedWorkbooksAskTheirPassword)
{
    struct Caso {
        const char *arquivo;
        const char *senha;
        const char *folha; // the first sheet's name
        const char *a1;    // nullptr: not checked
    } casos[] = {{"agile-sha512-Password1234_.xlsx", "Password1234_", "Sheet1", "lorem"},
                 {"standard-encryption-tika.xlsx", "tika", "Sheet1", "This is an Encrypted Excel spreadsheet."},
                 {"rc4-cryptoapi-Password1234_.xls", "Password1234_", "Sheet1", "lorem ipsum"},
                 {"xor-123456789012345.xls", "123456789012345", "420", "1"},
                 {"password-password.xls", "password", "Лист1", nullptr}};
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.arquivo);
        MontaLivroEmBranco(g());
        Module1::ArquivoPasta[1].clear();
        altera("meu");
        Module1::PastaAlterada[1] = false;
        const Estado antes = estado();
        const QString caminho = excel(c.arquivo);

        respostas({Cancelar});
        arquivos({caminho});
        e.mensagens.clear();
        m->SelecionouMdiOpcao(11);
        EXPECT_EQ(e.mensagens, QList<qint32>{45});
        EXPECT_EQ(estado(), antes);

        respostas({Ok, Ok});
        e.entradas[45] = {QStringLiteral("errada")};
        arquivos({caminho});
        e.mensagens.clear();
        e.extras.clear();
        m->SelecionouMdiOpcao(11);
        EXPECT_EQ(e.mensagens, (QList<qint32>{45, 4}));
        EXPECT_EQ(e.extras.value(0), caminho);
        EXPECT_FALSE(e.extras.value(1).isEmpty()) << "the grid's reason";
        EXPECT_EQ(estado(), antes);

        respostas({Ok});
        e.entradas[45] = {QString::fromLatin1(c.senha)};
        arquivos({caminho});
        e.mensagens.clear();
        m->SelecionouMdiOpcao(11);
        EXPECT_EQ(e.mensagens, QList<qint32>{45});
        EXPECT_EQ(g().workbook().sheets[0].name, QString::fromUtf8(c.folha));
        if (c.a1)
            EXPECT_EQ(g().workbook().sheets[0].text(1, 1), QString::fromUtf8(c.a1));
        EXPECT_EQ(Module1::ArquivoPasta[1], caminho);
        EXPECT_EQ(titulo(), "Pasta Principal = " + caminho);
        EXPECT_FALSE(Module1::PastaAlterada[1]);
        EXPECT_EQ(Module1::DesfazerNivel[1], 0);
    }
}

// Text import: the separator asked with "|" proposed; the fields from the active cell on; the
// sheet grows; the workbook is modified and keeps its name; one undo step restores the sheet.
TEST_F(Arquivos, TextImportAddsTheFileAtTheActiveCellWithOneUndoLevel)
{
    const QString nome = e.dados.file("dados.txt");
    escreve(nome, "a;b;c\r\n\r\nd;;e;\nf\n");
    const QString livro = salvaLivro(e.dados.file("livro.QS8"), "livro");
    arquivos({livro});
    m->SelecionouMdiOpcao(11);
    g().SetMaxCols(4);
    g().SetMaxRows(5);
    g().SetRowsFrozen(1);
    g().SetActiveCell(3, 5);
    const auto sheetAntes = g().workbook().sheets[0];

    respostas({Cancelar});
    arquivos({nome});
    e.mensagens.clear();
    m->SelecionouMdiOpcao(17);
    EXPECT_EQ(e.mensagens, QList<qint32>{60});
    EXPECT_EQ(e.propostas, QStringList{"|"});
    EXPECT_EQ(e.dialogos.last(), "1  TXT");
    EXPECT_EQ(g().MaxRows(), 5);
    EXPECT_FALSE(Module1::PastaAlterada[1]);

    respostas({Ok});
    e.entradas[60] = {";"};
    arquivos({nome});
    m->SelecionouMdiOpcao(17);
    const grid::Sheet &s = g().workbook().sheets[0];
    EXPECT_EQ(s.text(3, 5), "a");
    EXPECT_EQ(s.text(5, 5), "c");
    EXPECT_EQ(s.text(3, 7), "d");
    EXPECT_EQ(s.text(4, 7), "");
    EXPECT_EQ(s.text(5, 7), "e");
    EXPECT_EQ(s.text(3, 8), "f");
    EXPECT_EQ(g().MaxCols(), 5);
    EXPECT_EQ(g().MaxRows(), 8);
    EXPECT_TRUE(Module1::PastaAlterada[1]);
    EXPECT_EQ(Module1::ArquivoPasta[1], livro);
    EXPECT_EQ(titulo(), "Pasta Principal = " + livro);
    EXPECT_EQ(Module1::DesfazerNivel[1], 1);

    g().SetRowsFrozen(3);
    m->SelecionouMdiOpcao(18);
    EXPECT_EQ(g().MaxCols(), 4);
    EXPECT_EQ(g().MaxRows(), 5);
    EXPECT_EQ(g().RowsFrozen(), 1) << "a whole-sheet level restores the frozen rows";
    EXPECT_EQ(g().workbook().sheets[0].text(3, 5), "");
    EXPECT_EQ(g().workbook().sheets[0].text(2, 3), "livro");
    m->SelecionouMdiOpcao(19);
    EXPECT_EQ(g().workbook().sheets[0].text(5, 7), "e");
    EXPECT_EQ(g().MaxRows(), 8);
    EXPECT_EQ(g().RowsFrozen(), 1) << "as they were right after the import";
}

// The separator answers: "T" a Tab, "t" the letter, empty one cell per line.
TEST_F(Arquivos, TheSeparatorAnswerTIsATabAndEmptyIsOneCellPerLine)
{
    const QString nome = e.dados.file("sep.txt");
    escreve(nome, "xtAy\tz\n\nfim\n");
    struct Caso {
        const char *resposta;
        QStringList linha1;
    } casos[] = {{"T", {"xtAy", "z"}}, {"t", {"x", "Ay\tz"}}, {"", {"xtAy\tz"}}};
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.resposta);
        MontaLivroEmBranco(g());
        respostas({Ok});
        e.entradas[60] = {QString::fromLatin1(c.resposta)};
        arquivos({nome});
        m->SelecionouMdiOpcao(17);
        const grid::Sheet &s = g().workbook().sheets[0];
        for (int i = 0; i < c.linha1.size(); ++i)
            EXPECT_EQ(s.text(1 + i, 1), c.linha1[i]);
        EXPECT_EQ(s.text(int(c.linha1.size()) + 1, 1), "");
        EXPECT_EQ(s.text(1, 3), "fim");
    }
}

// A text file beyond the grid's limits is refused with the reason: nothing written, no undo
// level left open, the flag as it was.
TEST_F(Arquivos, ATextFileBeyondTheGridIsRefusedWithNothingChanged)
{
    const QString nome = e.dados.file("largo.txt");
    escreve(nome, QByteArray("a;").repeated(grid::kMaxColsLimit + 1));
    altera("meu");
    const Estado antes = estado();
    const int topo = Module1::DesfazerTopo[1];
    respostas({Ok, Ok});
    e.entradas[60] = {";"};
    arquivos({nome});
    m->SelecionouMdiOpcao(17);
    EXPECT_EQ(e.mensagens, (QList<qint32>{60, 73}));
    EXPECT_TRUE(e.extras.value(1).contains("16384")) << e.extras.value(1).toStdString();
    EXPECT_EQ(estado(), antes);
    EXPECT_EQ(Module1::DesfazerTopo[1], topo);
    EXPECT_EQ(g().MaxCols(), 26);
    EXPECT_TRUE(Module1::FormAtivo->view()->isVisible());
}

// Command 17 choosing a workbook of another kind loads it in place of the book, after the
// save question.
TEST_F(Arquivos, ImportingAWorkbookAsksTheSaveQuestionFirst)
{
    const QString livro = salvaLivro(e.dados.file("livro.QS8"), "livro");
    altera("meu");
    respostas({Cancelar});
    arquivos({livro});
    m->SelecionouMdiOpcao(17);
    EXPECT_EQ(e.mensagens, QList<qint32>{24});
    EXPECT_EQ(Module1::ArquivoPasta[1], "");
    respostas({Nao});
    arquivos({livro});
    m->SelecionouMdiOpcao(17);
    EXPECT_EQ(Module1::ArquivoPasta[1], livro);
    EXPECT_EQ(g().workbook().sheets[0].text(2, 3), "livro");
}

// Opening works while the edit lock is on.
TEST_F(Arquivos, OpeningWorksUnderTheEditLock)
{
    const QString livro = salvaLivro(e.dados.file("livro.QS8"), "livro");
    Module1::BloqueioEdicao = true;
    arquivos({livro});
    m->SelecionouMdiOpcao(11);
    EXPECT_EQ(e.mensagens, QList<qint32>{});
    EXPECT_EQ(Module1::ArquivoPasta[1], livro);
    Module1::BloqueioEdicao = false;
}

// A book opens showing its first cell, whatever the previous book was scrolled to: Excel's
// and the grid's own kinds alike.
TEST_F(Arquivos, AnOpenedBookShowsA1)
{
    const QString proprio = e.dados.file("livro.QS8");
    {
        grid::Spread livro;
        MontaLivroEmBranco(livro);
        livro.setCellText(1, 26, 100, "Z100");
        ASSERT_TRUE(livro.SaveToFile(proprio, false));
    }
    const QString xls = excel("outside/60460.xls");
    for (const QString &seguinte : {proprio, xls}) {
        SCOPED_TRACE(seguinte.toStdString());
        arquivos({seguinte == xls ? proprio : xls});
        m->SelecionouMdiOpcao(11);
        grid::GridView *v = Module1::FormAtivo->view();
        QTest::keyClick(v, Qt::Key_End, Qt::ControlModifier);
        ASSERT_GT(v->topRow() + v->leftCol(), 2) << "the end of the book is out of the first screen";
        arquivos({seguinte});
        m->SelecionouMdiOpcao(11);
        EXPECT_EQ(e.mensagens, QList<qint32>{});
        v = Module1::FormAtivo->view();
        EXPECT_EQ(v->topRow(), 1);
        EXPECT_EQ(v->leftCol(), 1);
        EXPECT_EQ(g().ActiveCol(), 1);
        EXPECT_EQ(g().ActiveRow(), 1);
    }
}

// The new book: Não to message 11 changes nothing; Sim on a modified book asks 24, whose
// Cancelar leaves the book; afterwards the two blank sheets, no undo levels, no unsaved change,
// the old name and caption.
TEST_F(Arquivos, NewBookReplacesTheSheetsAfterItsQuestions)
{
    const QString livro = salvaLivro(e.dados.file("livro.QS8"), "livro");
    arquivos({livro});
    m->SelecionouMdiOpcao(11);
    g().InsertSheets(3, 1);
    altera("meu");
    const Estado antes = estado();
    respostas({Nao});
    e.mensagens.clear();
    m->SelecionouMdiOpcao(1);
    EXPECT_EQ(e.mensagens, QList<qint32>{11});
    EXPECT_EQ(estado(), antes);
    respostas({Sim, Cancelar});
    e.mensagens.clear();
    m->SelecionouMdiOpcao(1);
    EXPECT_EQ(e.mensagens, (QList<qint32>{11, 24}));
    EXPECT_EQ(estado(), antes);
    EXPECT_EQ(g().SheetCount(), 3);
    respostas({Sim, Nao});
    m->SelecionouMdiOpcao(1);
    EXPECT_EQ(g().SheetCount(), 2);
    g().SetSheet(1);
    EXPECT_EQ(g().SheetName(), "Estrutura");
    EXPECT_EQ(g().MaxCols(), 26);
    g().SetSheet(2);
    EXPECT_EQ(g().SheetName(), "Relatório");
    EXPECT_EQ(Module1::DesfazerNivel[1], 0);
    EXPECT_FALSE(Module1::PastaAlterada[1]);
    EXPECT_EQ(Module1::ArquivoPasta[1], livro);
    EXPECT_EQ(titulo(), "Pasta Principal = " + livro);
    EXPECT_FALSE(QFileInfo::exists(e.programa.file("QoBcoQS8.Tmp")));
    // Sim to the save question saves first.
    altera("salvo");
    respostas({Sim, Sim});
    m->SelecionouMdiOpcao(1);
    grid::Spread lido;
    ASSERT_TRUE(lido.LoadFromFile(livro));
    EXPECT_EQ(lido.workbook().sheets[0].text(1, 1), "salvo");
    EXPECT_EQ(g().workbook().sheets[0].text(1, 1), "");
}

// After an Excel save, what the format had to change is shown (message 74).
TEST_F(Arquivos, AnExcelSaveShowsWhatTheFormatHadToChange)
{
    g().SetSheet(2);
    g().SetSheetName("Mês [1]");
    g().SetSheet(1);
    const QString caminho = e.dados.file("ajustes.xlsx");
    arquivos({caminho});
    m->SelecionouMdiOpcao(13);
    EXPECT_TRUE(QFileInfo::exists(caminho));
    EXPECT_EQ(e.mensagens, QList<qint32>{74});
    EXPECT_TRUE(e.extras.value(0).contains("Mês")) << e.extras.value(0).toStdString();
}

// A command-line workbook that cannot be read leaves the blank book without a name.
TEST(ArquivosLinhaDeComando, ADamagedCommandLineWorkbookLeavesTheBlankBook)
{
    EditorAberto e;
    const QString ruim = e.dados.file("ruim.QS8");
    escreve(ruim, "lixo");
    e.respostas = {Nao};
    e.abre(ruim);
    EXPECT_EQ(e.mensagens, QList<qint32>{40});
    EXPECT_EQ(Module1::ArquivoPasta[1], "");
    EXPECT_EQ(Module1::FormAtivo->windowTitle(), "Pasta Principal = ");
    EXPECT_EQ(Module1::SpreadAtivo->SheetCount(), 2);
}

// The two-sheet fixture opened with its formula in the formula box, as the user sees it.
TEST_F(Arquivos, ScreenshotOfTheTwoSheetWorkbookWithItsFormula)
{
    const QString caminho = excel("libreoffice-duas-folhas.xlsx");
    arquivos({caminho});
    m->SelecionouMdiOpcao(11);
    ASSERT_EQ(Module1::ArquivoPasta[1], caminho);
    g().SetActiveCell(2, 4);
    Module1::ExibeCelulaAtiva(0, 0);
    EXPECT_EQ(m->caixaFormula()->text(), "SUM(B2:B3)");
    QApplication::processEvents();
    EXPECT_TRUE(m->caixaFormula()->isVisible());
    EXPECT_FALSE(m->caixaFormula()->visibleRegion().isEmpty()) << "the formula box is in sight";
    ASSERT_FALSE(testsupport::saveScreenshot(*m, "editor_pasta_duas_folhas").isEmpty());
}

// The real boxes: message 45 with the password typed masked, message 60 with its "|" proposed.
TEST_F(Arquivos, ScreenshotsOfThePasswordAndSeparatorQuestions)
{
    auto roteiro = Module1::RespostaAutomatica;
    Module1::RespostaAutomatica = nullptr;
    // Typed into once the box's input line has the focus.
    auto pronta = [](shared::MsgKeya &w) {
        QWidget *f = QApplication::focusWidget();
        return w.comEntrada() && f && f->window() == &w;
    };
    // Any other box (a failure's message) is closed, so that a failing run cannot hang.
    QTimer rede;
    QObject::connect(&rede, &QTimer::timeout, [] {
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *b = qobject_cast<shared::MsgKeya *>(w); b && b->isVisible() && !b->comEntrada())
                b->close();
    });
    rede.start(50);
    const QString caminho = excel("agile-sha512-Password1234_.xlsx");
    bool visto = false;
    auto t = answerModal<shared::MsgKeya>(visto, pronta, [](shared::MsgKeya &w) {
        QTest::keyClicks(QApplication::focusWidget(), "Password1234_");
        QApplication::processEvents();
        EXPECT_EQ(w.textoEntrada(), "Password1234_");
        testsupport::saveScreenshot(w, "editor_mensagem45_senha");
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    });
    arquivos({caminho});
    m->SelecionouMdiOpcao(11);
    EXPECT_TRUE(visto);
    EXPECT_EQ(Module1::ArquivoPasta[1], caminho);
    EXPECT_EQ(g().workbook().sheets[0].text(1, 1), "lorem");

    const QString nome = e.dados.file("barras.txt");
    escreve(nome, "um|dois\n");
    auto t2 = answerModal<shared::MsgKeya>(visto, pronta, [](shared::MsgKeya &w) {
        EXPECT_EQ(w.textoEntrada(), "|");
        testsupport::saveScreenshot(w, "editor_mensagem60_separador");
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    });
    g().SetActiveCell(1, 3);
    arquivos({nome});
    m->SelecionouMdiOpcao(17);
    EXPECT_TRUE(visto);
    EXPECT_EQ(g().workbook().sheets[0].text(2, 3), "dois");
    Module1::RespostaAutomatica = roteiro;
}
