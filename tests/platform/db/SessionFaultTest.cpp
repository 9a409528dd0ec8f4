// An exclusive session under disk faults: whatever write, pwrite, sync or close of the file or
// its journal fails (a full disk, an I/O error), no row that was reported written is lost and no
// intact file is called damaged. A session whose transaction SQLite rolled back is failed: its
// later writes and its Close report the error that ended it.
#include "DbTestSupport.h"
#include "db/Error.h"
#include "falhas/FalhasDisco.h"
#include "support/TestSupport.h"

#include <QFile>
#include <gtest/gtest.h>

#include <cerrno>
#include <sqlite3.h>
#include <set>

namespace {

using namespace dbtest;

// A row of about 8 KB: a few hundred of them outgrow SQLite's page cache, so the session
// writes its journal and the file while the rows come, not only at Close.
dao::Variant memo(int i) { return QString(8000, QChar(u'a' + i % 26)); }

std::set<int> codes(const QString &path)
{
    std::set<int> out;
    dao::Database db = dao::OpenDatabase(path, dao::OpenMode::Shared);
    dao::Recordset rs = db.OpenRecordset("Empresas");
    for (rs.SetIndex("PrimaryKey"); !rs.Eof(); rs.MoveNext()) out.insert(int(rs.Value("Código").toInt64()));
    db.Close();
    return out;
}

struct Sessao {
    std::set<int> gravadas;   // rows whose Update returned normally
    std::vector<int> erros;   // every error the writes and Close reported
    int erroClose = 0;
};

// An exclusive session adding rows first..last, going on past failed writes, then closed.
Sessao grava(const QString &path, int first, int last, dao::CommitSync sync)
{
    Sessao s;
    dao::Database db = dao::OpenDatabase(path, dao::OpenMode::Exclusive, sync);
    dao::Recordset rs = db.OpenRecordset("Empresas");
    for (int i = first; i <= last; ++i) {
        const int e = errorOf([&] { addRow(rs, {i, QStringLiteral("Empresa %1").arg(i), dao::Variant::date(18294), memo(i)}); });
        if (e) {
            s.erros.push_back(e);
            errorOf([&] { rs.CancelUpdate(); });
        } else {
            s.gravadas.insert(i);
        }
    }
    s.erroClose = errorOf([&] { db.Close(); });
    if (s.erroClose) s.erros.push_back(s.erroClose);
    return s;
}

std::set<int> range(int first, int last)
{
    std::set<int> out;
    for (int i = first; i <= last; ++i) out.insert(i);
    return out;
}

// Both ways a session's writes reach its file: from inside its statements, each commit synced
// (Forced), and by the file's own thread, the caller syncing (ByCaller).
class SessionFault : public ::testing::TestWithParam<dao::CommitSync> {};

TEST_P(SessionFault, AnIoErrorThatRollsTheSessionBackFailsItsLaterWritesAndItsClose)
{
    testsupport::TempDir dir;
    const QString path = makeDatabase(dir.file("s.mdb"), 0);
    // The 20th write of the file or its journal: the page cache is full by then.
    falhas::arma(QFile::encodeName(path).toStdString(), falhas::Operacao::Pwrite, 20, EIO);
    const Sessao s = grava(path, 1, 3000, GetParam());
    falhas::desarma();
    ASSERT_EQ(falhas::falhas(), 1);
    ASSERT_FALSE(s.erros.empty());
    for (int e : s.erros) EXPECT_EQ(e, dao::ErrDiskIO) << "the error that ended the session, never 3049";
    EXPECT_NE(s.erroClose, 0) << "a session that lost its rows cannot say it committed them";
    // Nothing of the session stands, and nothing was committed row by row behind its back.
    EXPECT_EQ(codes(path), std::set<int>{});
}

// The sweep over the fault points of one session: the first and last of each kind and a few in
// between (every one in the full sweep), a full disk staying full and a single I/O error.
TEST_P(SessionFault, NoRowReportedWrittenIsLostAtAnyFaultPoint)
{
    testsupport::TempDir dir;
    const QString modelo = makeDatabase(dir.file("modelo.mdb"), 0);
    {
        // Ten rows committed before: they must survive every fault.
        dao::Database db = dao::OpenDatabase(modelo, dao::OpenMode::Exclusive);
        dao::Recordset rs = db.OpenRecordset("Empresas");
        for (int i = 1; i <= 10; ++i) addRow(rs, {i, QStringLiteral("E%1").arg(i), dao::Variant::date(18294), "x"});
        db.Close();
    }
    // SQLite's memory held to 1 MB, so a session of a few hundred rows already writes its pages
    // out while the rows come (the layer's own cache would hold them all until Close).
    const qint64 limiteAntes = sqlite3_soft_heap_limit64(1 << 20);
    const int ultima = 600;
    const QString path = dir.file("s.mdb");
    const std::string prefixo = QFile::encodeName(path).toStdString(); // the file and its journal
    auto fresco = [&] {
        QFile::remove(path);
        QFile::remove(path + "-journal");
        ASSERT_TRUE(QFile::copy(modelo, path));
    };
    fresco();
    falhas::conta(prefixo);
    const Sessao limpa = grava(path, 11, ultima, GetParam());
    const falhas::Contagem vistas = falhas::contagem();
    falhas::desarma();
    ASSERT_TRUE(limpa.erros.empty());
    ASSERT_EQ(codes(path), range(1, ultima));
    ASSERT_GT(vistas[falhas::Operacao::Pwrite], 20);

    int falhou = 0;
    for (int op = 0; op < falhas::NumeroOperacoes; ++op) {
        const long total = vistas.porOperacao[op];
        // Every point under QORH_VARREDURA_COMPLETA=1 (scripts/varredura-falhas.sh).
        std::set<long> pontos;
        const bool completa = qEnvironmentVariableIntValue("QORH_VARREDURA_COMPLETA") == 1;
        for (long n = 1; n <= total; ++n)
            if (completa || n <= 2 || n == total / 3 || n == total / 2 || n >= total - 1) pontos.insert(n);
        for (long n : pontos)
            for (const auto &[erro, persistente] : {std::pair{ENOSPC, true}, std::pair{EIO, false}}) {
                SCOPED_TRACE(std::string(falhas::nome(falhas::Operacao(op))) + " " + std::to_string(n) + " " + std::strerror(erro));
                fresco();
                falhas::arma(prefixo, falhas::Operacao(op), n, erro, persistente);
                const Sessao s = grava(path, 11, ultima, GetParam());
                falhas::desarma();
                for (int e : s.erros) EXPECT_TRUE(e == dao::ErrDiskIO || e == dao::ErrDiskFull) << e;
                if (!s.erros.empty()) ++falhou;
                const std::set<int> antes = range(1, 10);
                std::set<int> todas = antes;
                todas.insert(s.gravadas.begin(), s.gravadas.end());
                const std::set<int> agora = codes(path);
                if (s.erroClose)
                    // A failed Close committed nothing, or (a sync after SQLite's commit point
                    // failed) everything: never a part.
                    EXPECT_TRUE(agora == antes || agora == todas) << agora.size();
                else
                    EXPECT_EQ(agora, todas) << "exactly the rows reported written";
            }
    }
    EXPECT_GT(falhou, 0);
    sqlite3_soft_heap_limit64(limiteAntes);
    std::printf("varredura: sessão de %d linhas, %d pontos com falha dita, contagem write %ld pwrite %ld fsync %ld rename %ld close %ld\n",
                ultima - 10, falhou, vistas[falhas::Operacao::Write], vistas[falhas::Operacao::Pwrite], vistas[falhas::Operacao::Fsync],
                vistas[falhas::Operacao::Rename], vistas[falhas::Operacao::Close]);
}

INSTANTIATE_TEST_SUITE_P(Writes, SessionFault, ::testing::Values(dao::CommitSync::Forced, dao::CommitSync::ByCaller),
                         [](const auto &info) { return info.param == dao::CommitSync::Forced ? "Forced" : "ByCaller"; });

} // namespace
