// Step 4 on the demonstration under disk faults: at every write, pwrite, sync, rename and close
// of the HR installation chosen to fail (a full disk that stays full, a single I/O error), the
// run either says so and leaves every file of the installation byte for byte as it was, or it
// completes with the rows of a clean run. In CI a sample of the fault points runs (the first,
// each phase's first and last, some in between); QORH_VARREDURA_COMPLETA=1 runs every point
// (scripts/varredura-falhas.sh). Beside it: one conversion at a time per installation, a marked
// folder never thrown away, Birô.Txt and the failure list placed with the databases, the error
// box naming the file that failed.
#include "converter/companies/RodadaDemonstracao.h"
#include "base/Errors.h"
#include "base/TextFiles.h"
#include "falhas/FalhasDisco.h"
#include "workflow/CarregaEventos.h"
#include "support/TestSupport.h"

#include <QCryptographicHash>
#include <QDirIterator>
#include <QProcess>
#include <cerrno>
#include <cstring>
#include <set>

namespace {

using falhas::Operacao;

class FalhasDisco : public bancada::RodadaDemonstracao {
protected:
    void SetUp() override
    {
        RodadaDemonstracao::SetUp();
        rh = dir.path() + "/RH";
        fonte001 = rh + "/Qo-RH/Fonte001";
        preparo = rh + "/Qo-RH/.Fonte001.convertendo";
        prefixo = QFile::encodeName(rh).toStdString();
    }
    void TearDown() override
    {
        falhas::desarma();
        falhas::desarmaFilhos();
        RodadaDemonstracao::TearDown();
    }

    // Every file of the HR installation (hidden ones and those of the preparation folder too),
    // by path, with the hash of its bytes.
    // semCopiasJet leaves out the Jet tables' scratch copies of a run still going, which its
    // copying children may go on writing while the run itself stands still.
    std::map<QString, QByteArray> bytes(bool semCopiasJet = false) const
    {
        std::map<QString, QByteArray> out;
        QDirIterator it(rh, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            QFile f(it.next());
            if (semCopiasJet && f.fileName().contains(QLatin1String(".convertendo.jet/"))) continue;
            out[f.fileName()] = f.open(QIODevice::ReadOnly)
                                    ? QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256).toHex()
                                    : QByteArray("<unreadable>");
        }
        return out;
    }

    // The rows of every table of the five results, as text.
    QString linhas() const
    {
        QString out;
        for (const QString &arquivo : {rh + "/Geral/Qo-RH-DBE.Mdb", fonte001 + "/Qo-RH-EMP.Mdb", fonte001 + "/Qo-RH-FUN.Mdb",
                                       fonte001 + "/Qo-RH-LAN.Mdb", fonte001 + "/Qo-RH-FCH.Mdb"}) {
            QStringList tabelas;
            {
                dao::Database db = dao::OpenDatabase(arquivo, dao::OpenMode::Shared);
                tabelas = db.TableNames();
                db.Close();
            }
            for (const QString &t : tabelas) {
                out += arquivo + " " + t + "\n";
                for (const bancada::Linha &l : bancada::leLinhas(arquivo, t)) {
                    for (const auto &[campo, valor] : l) out += campo + "=" + bancada::txt(valor) + ";";
                    out += "\n";
                }
            }
        }
        return out;
    }

    struct Rodada {
        bool concluida = false;
        QStringList mensagens, erros;
    };
    // Step 4 on a source to its end, whatever comes.
    Rodada roda(const QString &fonte)
    {
        workflow::Etapas e{};
        Rodada r;
        if (!workflow::SelecionaFonte(e, fonte) || !workflow::SelecionaQoRH(e, instalacao.etapa2)) return r;
        e[3] = true;
        mensagens.clear();
        erros.clear();
        workflow::Processa(e);
        r.concluida = e[4];
        r.mensagens = mensagens;
        r.erros = erros;
        return r;
    }

    // After a run with a fault: a failure said and nothing changed, or the clean run's rows.
    void confere(const Rodada &r, const std::map<QString, QByteArray> &antes, const QString &limpo)
    {
        if (!r.concluida) {
            EXPECT_FALSE(r.erros.isEmpty()) << "a run that stops says why";
            EXPECT_EQ(r.mensagens, QStringList{"12 "}) << "no message 6";
            EXPECT_EQ(bytes(), antes) << r.erros.join('\n').toStdString();
        } else {
            EXPECT_EQ(r.mensagens.value(1).left(2), "6 ");
            EXPECT_FALSE(QFileInfo::exists(preparo));
            EXPECT_TRUE(linhas() == limpo) << "the results are a clean run's";
        }
    }

    QString rh, fonte001, preparo;
    std::string prefixo;
};

struct Ponto {
    Operacao op;
    long n;
    int erro;
    bool persistente;
};

TEST_F(FalhasDisco, AtEveryFaultPointStep4FailsLeavingEverythingOrCompletes)
{
    converteFonte(instalacao.etapa1, "the first conversion");
    const QString limpo = linhas();

    // A clean run counted, with where its phases begin: the copies before the first step text,
    // the conversion, and from the first compaction on the compactions and the placing.
    std::vector<falhas::Contagem> fases;
    workflow::ligacoes().etapa = [&](const QString &texto) {
        if (fases.empty() || (fases.size() == 1 && texto.startsWith("Compactando"))) fases.push_back(falhas::contagem());
    };
    falhas::conta(prefixo);
    const Rodada clean = roda(instalacao.etapa1);
    const falhas::Contagem total = falhas::contagem();
    falhas::desarma();
    workflow::ligacoes().etapa = nullptr;
    ASSERT_TRUE(clean.concluida) << clean.erros.join('\n').toStdString();
    ASSERT_EQ(fases.size(), 2u);
    ASSERT_TRUE(linhas() == limpo);

    const bool completa = qEnvironmentVariableIntValue("QORH_VARREDURA_COMPLETA") == 1;
    std::vector<Ponto> pontos;
    for (int o = 0; o < falhas::NumeroOperacoes; ++o) {
        const Operacao op = Operacao(o);
        const long fim = total[op];
        std::set<long> ns;
        if (completa) {
            for (long n = 1; n <= fim; ++n) ns.insert(n);
        } else {
            long inicio = 0;
            for (const falhas::Contagem &c : fases) {
                ns.insert({inicio + 1, (inicio + c[op]) / 2, c[op]});
                inicio = c[op];
            }
            ns.insert({inicio + 1, (inicio + fim) / 2, (inicio + 3 * fim) / 4, fim});
        }
        for (long n : ns) {
            if (n < 1 || n > fim) continue;
            // A disk that fills up fails the writes from then on; a device error comes once.
            if (op == Operacao::Write || op == Operacao::Pwrite) pontos.push_back({op, n, ENOSPC, true});
            if (completa || (op != Operacao::Write && op != Operacao::Pwrite) || n % 2 == 0) pontos.push_back({op, n, EIO, false});
        }
    }
    std::map<std::string, std::pair<int, int>> resumo; // per kind: failed, completed
    for (const Ponto &p : pontos) {
        SCOPED_TRACE(std::string(falhas::nome(p.op)) + " " + std::to_string(p.n) + " " + std::strerror(p.erro));
        const auto antes = bytes();
        falhas::arma(prefixo, p.op, p.n, p.erro, p.persistente);
        const Rodada r = roda(instalacao.etapa1);
        falhas::desarma();
        EXPECT_GE(falhas::falhas(), 1) << "the fault was met";
        confere(r, antes, limpo);
        auto &c = resumo[std::string(falhas::nome(p.op)) + (p.erro == ENOSPC ? " ENOSPC" : " EIO")];
        (r.concluida ? c.second : c.first)++;
        if (HasFailure()) break;
    }
    for (const auto &[tipo, c] : resumo)
        std::printf("varredura: %s: %d falharam sem mudar nada, %d concluíram\n", tipo.c_str(), c.first, c.second);
    std::printf("varredura: %zu pontos; contagem write %ld pwrite %ld fsync %ld rename %ld close %ld\n", pontos.size(),
                total[Operacao::Write], total[Operacao::Pwrite], total[Operacao::Fsync], total[Operacao::Rename],
                total[Operacao::Close]);
}

// A full disk at the commit of one prepared database (the whole run goes into it at its close):
// the run stops, names that database and the disk's reason, and places nothing.
TEST_F(FalhasDisco, AFullDiskAtTheCommitOfAPreparedDatabasePlacesNothing)
{
    converteFonte(instalacao.etapa1, "the first conversion");
    const auto antes = bytes();
    falhas::arma(QFile::encodeName(preparo + "/Qo-RH-FUN.Mdb").toStdString(), Operacao::Pwrite, 1, ENOSPC, true);
    const Rodada r = roda(instalacao.etapa1);
    falhas::desarma();
    ASSERT_GE(falhas::falhas(), 1);
    EXPECT_FALSE(r.concluida);
    ASSERT_EQ(r.erros.size(), 1);
    EXPECT_EQ(r.erros[0], fonte001 + "/Qo-RH-FUN.Mdb Disco cheio");
    EXPECT_EQ(Publicas::ErroNumero, base::DiskFull);
    EXPECT_EQ(bytes(), antes);
}

// A disk that fills up while the templates are copied into the preparation folder (at the first
// copy, the second, the third) stops the run at the copy it refuses, with one box, and changes
// nothing.
TEST_F(FalhasDisco, AFullDiskWhileTheTemplatesAreCopiedStopsTheRunOnce)
{
    converteFonte(instalacao.etapa1, "the first conversion");
    for (const long n : {1, 2, 3}) {
        SCOPED_TRACE(n);
        const auto antes = bytes();
        falhas::arma(QFile::encodeName(preparo + "/").toStdString(), Operacao::Write, n, ENOSPC, true);
        const Rodada r = roda(instalacao.etapa1);
        falhas::desarma();
        EXPECT_FALSE(r.concluida);
        ASSERT_EQ(r.erros.size(), 1) << r.erros.join('\n').toStdString();
        EXPECT_TRUE(r.erros[0].startsWith(preparo + "/Qo-RH-")) << r.erros[0].toStdString();
        EXPECT_TRUE(r.erros[0].endsWith(".Mdb Disco cheio")) << r.erros[0].toStdString();
        EXPECT_EQ(Publicas::ErroNumero, base::DiskFull);
        EXPECT_EQ(r.mensagens, QStringList{"12 "});
        EXPECT_EQ(bytes(), antes);
    }
}

// A full or failing disk under the copies of the payroll's Jet tables, which a run makes in the
// HR installation (the payroll's disk is sound): the run stops at the first table it opens, with
// one box naming the folder of the copies, and changes nothing. The copies are written by the
// Jet reader's child processes, into which the fault library is preloaded.
TEST_F(FalhasDisco, AFaultyDiskUnderTheJetTablesCopiesStopsTheRunOnce)
{
    converteFonte(instalacao.etapa1, "the first conversion");
    const QString copias = preparo + ".jet";
    const struct {
        int erro;
        int numero;
        QString texto;
    } casos[] = {
        {ENOSPC, base::DiskFull, "Disco cheio"},
        {EIO, dao::ErrDiskIO, "Erro de disco ao ler ou gravar o arquivo '" + copias + "/"},
    };
    for (const auto &caso : casos) {
        SCOPED_TRACE(std::strerror(caso.erro));
        const auto antes = bytes();
        falhas::armaFilhos(QFile::encodeName(copias).toStdString(), Operacao::Pwrite, 1, caso.erro, true);
        const Rodada r = roda(instalacao.etapa1);
        falhas::desarmaFilhos();
        EXPECT_FALSE(r.concluida);
        ASSERT_EQ(r.erros.size(), 1) << r.erros.join('\n').toStdString();
        EXPECT_TRUE(r.erros[0].startsWith(copias + " " + caso.texto)) << r.erros[0].toStdString();
        EXPECT_EQ(Publicas::ErroNumero, caso.numero);
        EXPECT_EQ(Publicas::ErroLinhas[2], "Tabela = \"0\"");
        EXPECT_EQ(r.mensagens, QStringList{"12 "});
        EXPECT_EQ(bytes(), antes);
    }
}

// A run stopped by a full disk leaves the program as a fresh one: with that disk still full, a
// sound installation goes through steps 1 to 4 in the same process, and nothing of it is written
// on the full disk.
TEST_F(FalhasDisco, ARunStoppedByAFullDiskLeavesTheProgramAsAFreshOne)
{
    falhas::armaFilhos(prefixo, Operacao::Pwrite, 1, ENOSPC, true);
    const Rodada r = roda(instalacao.etapa1);
    EXPECT_FALSE(r.concluida);
    ASSERT_EQ(r.erros.size(), 1) << r.erros.join('\n').toStdString();
    const auto antes = bytes();

    testsupport::TempDir outro;
    const demonstracao::Instalacao sadia = demonstracao::escreve(outro.path(), 3);
    workflow::Etapas e{};
    ASSERT_TRUE(workflow::SelecionaFonte(e, sadia.etapa1));
    ASSERT_TRUE(workflow::SelecionaQoRH(e, sadia.etapa2));
    mensagens.clear();
    erros.clear();
    Publicas::GradesPrincipal &g = Publicas::GradesDaJanela();
    const workflow::ResultadoEtapa3 carga = workflow::BotaoCarregaEventos(
        e[1], {g.Grade1, g.Grade2, g.Grade3}, {Publicas::DirLirvo, Publicas::NumeroFonte, false, false},
        [this](qint32 n, const QString &extra) { return workflow::ligacoes().mensagem(n, extra); });
    EXPECT_TRUE(carga.feita);
    EXPECT_EQ(mensagens, QStringList{}) << "no message 2";
    e[3] = carga.feita;
    workflow::Processa(e);
    EXPECT_TRUE(e[4]) << erros.join('\n').toStdString();
    EXPECT_EQ(mensagens, (QStringList{"12 ", "6 "}));
    falhas::desarmaFilhos();
    EXPECT_EQ(bytes(), antes) << "nothing written on the full disk";
}

// An HR installation on a disk mounted read-only: step 4 stops at the conversion lock it cannot
// take, with one box that says the disk or folder is read-only (not that permission was denied).
TEST_F(FalhasDisco, AReadOnlyInstallationIsSaidToBeReadOnly)
{
    const QString disco = dir.file("disco");
    testsupport::MountedDisk montado(disco, "256m");
    if (!montado.mounted())
        GTEST_SKIP() << "no file system can be mounted here";
    instalacao = demonstracao::escreve(disco, 3);
    rh = disco + "/RH";
    ASSERT_TRUE(montado.makeReadOnly()) << std::strerror(errno);
    const Rodada r = roda(instalacao.etapa1);
    EXPECT_FALSE(r.concluida);
    EXPECT_EQ(r.erros, QStringList{rh + "/.Qo-RH-Dadiduvuz.trava Disco ou pasta somente leitura"});
    EXPECT_EQ(Publicas::ErroNumero, base::PermissionDenied);
    EXPECT_EQ(r.mensagens, QStringList{"12 "});
}

// The error box names the file whose sync failed. Before the mark the run stops; once the results
// are in place, they stay and the run completes, the box saying what the disk reported.
TEST_F(FalhasDisco, AFailedSyncNamesItsFile)
{
    converteFonte(instalacao.etapa1, "the first conversion");
    const QString limpo = linhas();
    const auto antes = bytes();
    falhas::arma(QFile::encodeName(preparo + "/Qo-RH-FUN.Mdb").toStdString(), Operacao::Fsync, 1, EIO);
    Rodada r = roda(instalacao.etapa1);
    falhas::desarma();
    EXPECT_FALSE(r.concluida);
    ASSERT_EQ(r.erros.size(), 1);
    EXPECT_TRUE(r.erros[0].startsWith(preparo + "/Qo-RH-FUN.Mdb ")) << r.erros[0].toStdString();
    EXPECT_EQ(Publicas::ErroNumero, base::DeviceIO);
    EXPECT_EQ(bytes(), antes);

    falhas::arma(QFile::encodeName(fonte001 + "/Qo-RH-FUN.Mdb").toStdString(), Operacao::Fsync, 1, EIO);
    r = roda(instalacao.etapa1);
    falhas::desarma();
    EXPECT_EQ(falhas::falhas(), 1);
    EXPECT_TRUE(r.concluida);
    ASSERT_EQ(r.erros.size(), 1);
    EXPECT_TRUE(r.erros[0].startsWith(fonte001 + "/Qo-RH-FUN.Mdb Erro de E/S")) << r.erros[0].toStdString();
    EXPECT_EQ(r.mensagens, (QStringList{"12 ", "6 "}));
    EXPECT_TRUE(linhas() == limpo);
}

// A placing whose rename fails and whose undoing fails too keeps its marked folder with what was
// not placed; the next placing puts the rest in.
TEST_F(FalhasDisco, APlacingThatCannotBeUndoneKeepsTheRestForTheNextRun)
{
    converteFonte(instalacao.etapa1, "the first conversion");
    const QString limpo = linhas();
    // The results' renames: EMP first (DBE stands elsewhere), then FUN, which fails, and every
    // rename after it, the undoing's among them.
    falhas::arma(QFile::encodeName(fonte001 + "/Qo-RH-").toStdString(), Operacao::Rename, 2, EIO, true);
    const Rodada r = roda(instalacao.etapa1);
    falhas::desarma();
    EXPECT_FALSE(r.concluida);
    for (const char *resta : {".completa", "Qo-RH-FUN.Mdb", "Qo-RH-LAN.Mdb", "Qo-RH-FCH.Mdb"})
        EXPECT_TRUE(QFileInfo(preparo + "/" + resta).isFile()) << resta;
    EXPECT_FALSE(QFileInfo::exists(preparo + "/Qo-RH-EMP.Mdb")) << "placed before the failure";

    workflow::Etapas e{};
    ASSERT_TRUE(workflow::SelecionaFonte(e, instalacao.etapa1));
    ASSERT_TRUE(workflow::SelecionaQoRH(e, instalacao.etapa2));
    EXPECT_TRUE(workflow::RetomaColocacao());
    EXPECT_FALSE(QFileInfo::exists(preparo));
    EXPECT_TRUE(linhas() == limpo);
}

// A marked folder whose placing fails again stops the run with the error box, and is kept.
TEST_F(FalhasDisco, AMarkedFolderThatCannotBePlacedStopsTheRunAndStays)
{
    converteFonte(instalacao.etapa1, "the first conversion");
    const QString lan = fonte001 + "/Qo-RH-LAN.Mdb";
    ASSERT_TRUE(QDir().mkpath(preparo));
    ASSERT_TRUE(QFile::copy(lan, preparo + "/Qo-RH-LAN.Mdb"));
    QFile(preparo + "/.completa").open(QIODevice::WriteOnly);
    ASSERT_TRUE(QFile::remove(lan));
    ASSERT_TRUE(QDir().mkpath(lan + "/ocupada"));
    const auto antes = bytes();
    Rodada r = roda(instalacao.etapa1);
    EXPECT_FALSE(r.concluida);
    ASSERT_EQ(r.erros.size(), 1);
    EXPECT_TRUE(r.erros[0].startsWith(lan + " ")) << r.erros[0].toStdString();
    EXPECT_EQ(bytes(), antes) << "the marked folder and everything else as they were";

    ASSERT_TRUE(QDir(lan).removeRecursively());
    r = roda(instalacao.etapa1);
    EXPECT_TRUE(r.concluida) << r.erros.join('\n').toStdString();
    EXPECT_FALSE(QFileInfo::exists(preparo));
}

// Birô.Txt changes only with the results: a run that stops leaves it as it was.
TEST_F(FalhasDisco, BiroChangesOnlyWithTheResults)
{
    converteFonte(instalacao.etapa1, "the first conversion");
    const QString biro = rh + "/Qo-RH/Basico/Birô.Txt";
    QFile bureaux(dir.file("Folha/Lirvo/Basico/Bureaux.Txt"));
    ASSERT_TRUE(bureaux.open(QIODevice::ReadOnly));
    QByteArray texto = bureaux.readAll();
    bureaux.close();
    ASSERT_TRUE(texto.contains("Escrit"));
    texto.replace("Escrit", "Outro escrit");
    ASSERT_TRUE(bureaux.open(QIODevice::WriteOnly | QIODevice::Truncate));
    bureaux.write(texto);
    bureaux.close();

    const auto antes = bytes();
    falhas::arma(QFile::encodeName(preparo + "/Qo-RH-FCH.Mdb").toStdString(), Operacao::Pwrite, 1, ENOSPC, true);
    const Rodada r = roda(instalacao.etapa1);
    falhas::desarma();
    EXPECT_FALSE(r.concluida);
    EXPECT_EQ(bytes(), antes);

    converteFonte(instalacao.etapa1, "the run after");
    EXPECT_TRUE(base::readTextFile(biro).text.startsWith("\"Outro escrit"));
}

// The failure list the disk refuses stops the run: message 6 cannot point at a list that is not
// there, and the earlier list stays.
TEST_F(FalhasDisco, AFailureListTheDiskRefusesStopsTheRun)
{
    QFile plano(dir.file("Folha/Lirvo/Basico/Tbl_PSAU.Vts"));
    ASSERT_TRUE(plano.open(QIODevice::WriteOnly | QIODevice::Truncate));
    plano.write("not a workbook");
    plano.close();
    Rodada r = roda(instalacao.etapa1);
    ASSERT_TRUE(r.concluida);
    const QString lista = fonte001 + "/Dadiduvuz-Falhas.Txt";
    ASSERT_TRUE(QFileInfo(lista).isFile());

    const auto antes = bytes();
    falhas::arma(QFile::encodeName(preparo + "/laterais/").toStdString(), Operacao::Write, 1, ENOSPC, true);
    r = roda(instalacao.etapa1);
    falhas::desarma();
    EXPECT_GE(falhas::falhas(), 1);
    EXPECT_FALSE(r.concluida);
    EXPECT_EQ(r.erros, QStringList{lista + " Disco cheio"});
    EXPECT_EQ(r.mensagens, QStringList{"12 "});
    EXPECT_EQ(bytes(), antes);
}

// Two converters on one HR installation: the second is refused before it touches anything, and
// the first completes. With and without earlier results, the same source and another.
TEST_F(FalhasDisco, ASecondConversionOnTheInstallationIsRefused)
{
    for (const bool anteriores : {false, true})
        for (const bool mesmaFonte : {true, false}) {
            SCOPED_TRACE(std::string(anteriores ? "with" : "without") + " earlier results, " +
                         (mesmaFonte ? "the same source" : "another source"));
            testsupport::TempDir outro;
            const demonstracao::Instalacao inst = demonstracao::escreve(outro.path(), 3);
            const QString rhOutro = outro.path() + "/RH";
            if (anteriores) {
                workflow::Etapas e{};
                ASSERT_TRUE(workflow::SelecionaFonte(e, inst.etapa1));
                ASSERT_TRUE(workflow::SelecionaQoRH(e, inst.etapa2));
                e[3] = true;
                workflow::Processa(e);
                ASSERT_TRUE(e[4]);
            }
            QProcess primeira;
            primeira.start(testsupport::besideTestProgram(QStringLiteral(QORH_CONVERSAO_INTERROMPIDA)), {inst.etapa1, inst.etapa2, "-3"});
            ASSERT_TRUE(primeira.waitForStarted());
            QByteArray saida;
            while (!saida.contains("pausa\n") && primeira.waitForReadyRead(30000)) saida += primeira.readAllStandardOutput();
            ASSERT_TRUE(saida.contains("pausa\n")) << saida.toStdString();

            // The first stands paused inside its conversion.
            rh = rhOutro;
            const auto antes = bytes(true);
            workflow::Etapas e{};
            ASSERT_TRUE(workflow::SelecionaFonte(e, mesmaFonte ? inst.etapa1 : inst.outraFonte));
            ASSERT_TRUE(workflow::SelecionaQoRH(e, inst.etapa2));
            e[3] = true;
            mensagens.clear();
            erros.clear();
            workflow::Processa(e);
            EXPECT_FALSE(e[4]);
            ASSERT_EQ(erros.size(), 1);
            EXPECT_TRUE(erros[0].contains("Outra conversão está em andamento")) << erros[0].toStdString();
            EXPECT_EQ(bytes(true), antes) << "the second changed nothing";

            primeira.write("\n");
            primeira.closeWriteChannel();
            ASSERT_TRUE(primeira.waitForFinished(60000));
            EXPECT_EQ(primeira.exitStatus(), QProcess::NormalExit);
            EXPECT_EQ(primeira.exitCode(), 0) << "the first completed";
            EXPECT_EQ(bancada::leLinhas(rhOutro + "/Qo-RH/Fonte001/Qo-RH-FUN.Mdb", "Funcionários").size(), 3u);

            // Afterwards a conversion runs again.
            mensagens.clear();
            workflow::Processa(e);
            EXPECT_TRUE(e[4]);
        }
}

} // namespace
