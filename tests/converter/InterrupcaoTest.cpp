// A conversion run killed part-way (SIGKILL, at several of its steps, the copies of the Jet
// tables and the compaction among them) leaves the earlier results byte for byte as they were and its preparation folder unused;
// the next run completes. A run killed between the renames of its completed results has them
// put in place by the next run; one whose placing failed part-way puts the earlier ones back. Nothing in the
// preparation folder changes once the run has marked it complete.
#include "converter/Grande.h"
#include "support/TestSupport.h"
#include "workflow/Conversao.h"
#include "workflow/Publicas.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <gtest/gtest.h>
#include <map>
#include <sys/inotify.h>
#include <unistd.h>

namespace {

struct Execucao {
    bool morta = false;   // killed by a signal
    int codigo = -1;
    QStringList etapas;
};

Execucao roda(const demonstracao::Instalacao &inst, int morreEm = 0)
{
    QProcess p;
    // The entries and the closings are copied in parts, as large tables are, and also whole.
    QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
    ambiente.insert(QStringLiteral("QORH_JET_LINHAS_POR_PARTE"), QStringLiteral("400"));
    p.setProcessEnvironment(ambiente);
    QStringList args{inst.etapa1, inst.etapa2};
    if (morreEm) args << QString::number(morreEm);
    p.start(testsupport::besideTestProgram(QStringLiteral(QORH_CONVERSAO_INTERROMPIDA)), args);
    EXPECT_TRUE(p.waitForFinished(60000));
    Execucao e;
    e.morta = p.exitStatus() == QProcess::CrashExit;
    e.codigo = p.exitCode();
    e.etapas = QString::fromUtf8(p.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
    return e;
}

// Every file of the folders, by path, with the hash of its bytes.
std::map<QString, QByteArray> conteudo(const QStringList &pastas)
{
    std::map<QString, QByteArray> out;
    for (const QString &pasta : pastas)
        for (const QFileInfo &fi : QDir(pasta).entryInfoList(QDir::Files | QDir::Hidden)) {
            QFile f(fi.filePath());
            if (!f.open(QIODevice::ReadOnly)) continue;
            out[fi.filePath()] = QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256).toHex();
        }
    return out;
}

class Interrupcao : public ::testing::Test {
protected:
    void SetUp() override
    {
        grande::Tamanhos t;
        t.funcionarios = 12;
        t.anos = 1;
        t.lancamentosPorMes = 12;
        t.fechamentosPorMes = 10;
        inst = grande::escreve(dir.path(), t).caminhos;
        const QString rh = QDir(dir.path()).filePath("RH");
        // Birô.Txt (in Basico) is rewritten by the run too.
        resultados = {rh + "/Geral", rh + "/Qo-RH/Fonte001", rh + "/Qo-RH/Basico"};
        preparo = rh + "/Qo-RH/.Fonte001.convertendo";
    }

    testsupport::TempDir dir;
    demonstracao::Instalacao inst;
    QStringList resultados;
    QString preparo;
};

TEST_F(Interrupcao, AKilledRunLeavesTheEarlierResultsAndTheNextRunCompletes)
{
    const Execucao primeira = roda(inst);
    ASSERT_FALSE(primeira.morta);
    ASSERT_EQ(primeira.codigo, 0) << primeira.etapas.join('\n').toStdString();
    const auto antes = conteudo(resultados);
    ASSERT_GE(antes.size(), 6u);
    EXPECT_FALSE(QDir(preparo).exists());
    // A bureau that changes Birô.Txt: the killed runs must still leave it as it was.
    QFile bureaux(QDir(dir.path()).filePath("Folha/Lirvo/Basico/Bureaux.Txt"));
    ASSERT_TRUE(bureaux.open(QIODevice::ReadOnly));
    QByteArray texto = bureaux.readAll();
    bureaux.close();
    ASSERT_TRUE(texto.startsWith("\""));
    texto.insert(1, "Outro ");
    ASSERT_TRUE(bureaux.open(QIODevice::WriteOnly | QIODevice::Truncate));
    bureaux.write(texto);
    bureaux.close();

    // A few converters of the driver, then each compaction.
    const int n = int(primeira.etapas.size());
    std::vector<int> pontos{1, n / 4, n / 2, 3 * n / 4};
    int copias = 0;
    for (int k = 0; k < n; ++k) {
        if (primeira.etapas[k].startsWith("Compactando")) pontos.push_back(k + 1);
        // While a Jet table of the payroll is being copied, the first ones and the largest (in parts).
        if (primeira.etapas[k].startsWith("Lendo ") && (++copias <= 2 || primeira.etapas[k] == "Lendo Lançamentos"))
            pontos.push_back(k + 1);
    }
    ASSERT_GE(pontos.size(), 11u) << primeira.etapas.join('\n').toStdString();
    for (int k : pontos) {
        SCOPED_TRACE(QString("killed at step %1 \"%2\"").arg(k).arg(primeira.etapas[k - 1]).toStdString());
        const Execucao morta = roda(inst, k);
        ASSERT_TRUE(morta.morta);
        EXPECT_EQ(morta.etapas.size(), k);
        EXPECT_EQ(conteudo(resultados), antes) << "the earlier results are as they were";
        // What the killed run left is no result: unmarked, and the next run discards it.
        EXPECT_FALSE(QFile::exists(preparo + "/.completa"));
    }

    const Execucao seguinte = roda(inst);
    ASSERT_FALSE(seguinte.morta);
    EXPECT_EQ(seguinte.codigo, 0);
    EXPECT_EQ(seguinte.etapas, primeira.etapas) << "the same steps (this installation is too small for row counts)";
    EXPECT_FALSE(QDir(preparo).exists());
    QFile biro(resultados[2] + "/Birô.Txt");
    ASSERT_TRUE(biro.open(QIODevice::ReadOnly));
    EXPECT_TRUE(biro.readAll().startsWith("\"Outro ")) << "the completed run placed the new Birô.Txt";
    EXPECT_FALSE(QDir(preparo + ".jet").exists()) << "the copies of the Jet tables, the killed runs' among them";
    // The new results are whole databases of the run.
    dao::Database fun = dao::OpenDatabase(resultados[1] + "/Qo-RH-FUN.Mdb", dao::OpenMode::Shared);
    dao::Recordset rs = fun.OpenRecordset("Funcionários");
    int funcionarios = 0;
    for (rs.SetIndex("PrimaryKey"); !rs.Eof(); rs.MoveNext()) ++funcionarios;
    fun.Close();
    EXPECT_EQ(funcionarios, 12);
}

TEST_F(Interrupcao, APlacingCutOffBetweenItsRenamesIsFinishedByTheNextRun)
{
    ASSERT_EQ(roda(inst).codigo, 0);
    const auto antes = conteudo(resultados);
    Publicas::IniciaPublicas();
    workflow::Etapas e{};
    ASSERT_TRUE(workflow::SelecionaFonte(e, inst.etapa1));
    ASSERT_TRUE(workflow::SelecionaQoRH(e, inst.etapa2));
    const QString lan = resultados[1] + "/Qo-RH-LAN.Mdb", fch = resultados[1] + "/Qo-RH-FCH.Mdb";

    // Unmarked: a run that did not complete, never taken for a result.
    ASSERT_TRUE(QDir().mkpath(preparo));
    ASSERT_TRUE(QFile::copy(resultados[1] + "/Qo-RH-EMP.Mdb", preparo + "/Qo-RH-LAN.Mdb"));
    workflow::RetomaColocacao();
    EXPECT_EQ(conteudo(resultados), antes);

    // Marked complete, with the first renames already made: the rest take their places.
    QFile marca(preparo + "/.completa");
    ASSERT_TRUE(marca.open(QIODevice::WriteOnly));
    marca.close();
    ASSERT_TRUE(QFile::copy(resultados[1] + "/Qo-RH-FUN.Mdb", preparo + "/Qo-RH-FCH.Mdb"));
    auto esperado = antes;
    esperado[lan] = antes.at(resultados[1] + "/Qo-RH-EMP.Mdb");
    esperado[fch] = antes.at(resultados[1] + "/Qo-RH-FUN.Mdb");
    workflow::RetomaColocacao();
    EXPECT_EQ(conteudo(resultados), esperado);
    EXPECT_FALSE(QDir(preparo).exists());
}

// A rename that fails after others were made (a folder stands where a result goes) puts the
// results it replaced back: the run did not complete and nothing of it stays. (When even that
// cannot be done, the marked folder keeps what was not placed: FalhasDisco's tests.)
TEST_F(Interrupcao, APlacingThatFailsPartWayPutsTheEarlierResultsBack)
{
    ASSERT_EQ(roda(inst).codigo, 0);
    const QString lan = resultados[1] + "/Qo-RH-LAN.Mdb";
    ASSERT_TRUE(QFile::remove(lan));
    ASSERT_TRUE(QDir().mkpath(lan + "/ocupada"));
    const auto antes = conteudo(resultados);
    Publicas::CarregaPrincipal();
    workflow::Etapas e{};
    ASSERT_TRUE(workflow::SelecionaFonte(e, inst.etapa1));
    ASSERT_TRUE(workflow::SelecionaQoRH(e, inst.etapa2));
    e[3] = true;
    workflow::Processa(e);
    EXPECT_FALSE(e[4]);
    EXPECT_EQ(conteudo(resultados), antes);
    EXPECT_TRUE(QFileInfo(lan + "/ocupada").isDir());
    EXPECT_FALSE(QDir(preparo).exists());

    // With the folder gone, the next run completes.
    ASSERT_TRUE(QDir(lan).removeRecursively());
    workflow::Processa(e);
    EXPECT_TRUE(e[4]);
    EXPECT_TRUE(QFileInfo(lan).isFile());
    EXPECT_FALSE(QDir(preparo).exists());
}

// What happens in one folder, in order, as the file system tells it (inotify).
class Vigia {
public:
    explicit Vigia(const QString &pasta)
    {
        fd_ = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
        if (fd_ >= 0)
            inotify_add_watch(fd_, QFile::encodeName(pasta).constData(),
                              IN_MODIFY | IN_CLOSE_WRITE | IN_CREATE | IN_MOVED_TO | IN_MOVED_FROM | IN_DELETE | IN_ATTRIB);
    }
    ~Vigia()
    {
        if (fd_ >= 0) ::close(fd_);
    }
    bool ativa() const { return fd_ >= 0; }
    // Takes in what the file system has told so far.
    void le()
    {
        alignas(inotify_event) char buf[64 * 1024];
        for (;;) {
            const ssize_t n = ::read(fd_, buf, sizeof buf);
            if (n <= 0) return;
            for (ssize_t at = 0; at < n;) {
                const auto *e = reinterpret_cast<const inotify_event *>(buf + at);
                if (e->mask & IN_Q_OVERFLOW) transbordou = true;
                eventos.push_back({e->mask, e->len ? QString::fromLocal8Bit(e->name) : QString()});
                at += ssize_t(sizeof(inotify_event) + e->len);
            }
        }
    }

    struct Evento {
        uint32_t mascara;
        QString nome;
    };
    std::vector<Evento> eventos;
    bool transbordou = false;

private:
    int fd_ = -1;
};

TEST_F(Interrupcao, NothingInThePreparationFolderChangesOnceItIsMarkedComplete)
{
    Publicas::CarregaPrincipal();
    workflow::Etapas e{};
    ASSERT_TRUE(workflow::SelecionaFonte(e, inst.etapa1));
    ASSERT_TRUE(workflow::SelecionaQoRH(e, inst.etapa2));
    e[3] = true;
    // The folder exists from the moment the panel shows: the run has laid out its copies.
    std::unique_ptr<Vigia> vigia;
    workflow::ligacoes().painel = [&](workflow::FasePainel fase) {
        if (fase == workflow::FasePainel::Mostra && !vigia) vigia = std::make_unique<Vigia>(preparo);
    };
    workflow::ligacoes().processaEventos = [&] {
        if (vigia) vigia->le();
    };
    workflow::Processa(e);
    workflow::ligacoes().painel = nullptr;
    workflow::ligacoes().processaEventos = nullptr;
    ASSERT_TRUE(e[4]);
    ASSERT_TRUE(vigia && vigia->ativa());
    vigia->le();
    ASSERT_FALSE(vigia->transbordou);

    const auto &ev = vigia->eventos;
    const auto marca = std::find_if(ev.begin(), ev.end(), [](const Vigia::Evento &x) {
        return x.nome == ".completa" && (x.mascara & (IN_MOVED_TO | IN_CREATE));
    });
    ASSERT_NE(marca, ev.end()) << "the folder was never marked complete";
    // Before the mark the databases were written and the compacted copies put in their places.
    EXPECT_TRUE(std::any_of(ev.begin(), marca, [](const Vigia::Evento &x) {
        return x.nome == "Qo-RH-FCH.Mdb" && (x.mascara & IN_MOVED_TO);
    }));
    // After it, the databases (and their journals) only leave the folder, each for its place,
    // and the folder goes; the mark's own file may still be closed.
    QStringList saidas;
    for (auto it = marca + 1; it != ev.end(); ++it) {
        if (!it->nome.contains(".Mdb")) continue;
        EXPECT_EQ(it->mascara & ~uint32_t(IN_MOVED_FROM | IN_DELETE), 0u)
            << "event " << std::hex << it->mascara << " on \"" << it->nome.toStdString() << "\" after the mark";
        if (it->mascara & IN_MOVED_FROM) saidas << it->nome;
    }
    saidas.sort();
    EXPECT_EQ(saidas, QStringList({"Qo-RH-DBE.Mdb", "Qo-RH-EMP.Mdb", "Qo-RH-FCH.Mdb", "Qo-RH-FUN.Mdb", "Qo-RH-LAN.Mdb"}));
    EXPECT_FALSE(QDir(preparo).exists());
}

} // namespace
