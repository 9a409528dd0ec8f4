// The one file-writing path: at every write, sync, rename and close of the target's folder
// failing with a full disk or an I/O error, the write either says so (with the disk-full or the
// device error) and leaves the file as it was, or it completed. Links are written through;
// the folder is synced after the rename; the instance lock keeps a second holder out.
#include "base/Errors.h"
#include "base/FileLock.h"
#include "base/FileReplacement.h"
#include "base/Files.h"
#include "falhas/FalhasDisco.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <functional>

namespace {

// The bytes repeat every 251 places, a length that shares no factor with the usual block sizes. A
// block of 4096 bytes put one block too far would be off by 4096 % 251 = 80 steps of the pattern,
// so misplaced or repeated blocks show up in a comparison.
QByteArray pattern(int size, char seed)
{
    QByteArray b(size, Qt::Uninitialized);
    for (int i = 0; i < size; ++i) b[i] = char(seed + i % 251);
    return b;
}

// One way of filling the target, in a form that lets the same fault loop drive both. A writer that
// takes its bytes from memory ignores origem.
struct Caso {
    const char *nome;
    std::function<void(const QString &origem, const QString &alvo)> grava;
};

TEST(FileReplacement, EveryFaultOfAWriteOrCopyIsReportedAndLeavesTheFileAsItWas)
{
    testsupport::TempDir dir;
    const QString pasta = dir.file("alvo");
    ASSERT_TRUE(QDir().mkpath(pasta));
    const QString origem = dir.file("origem.bin"), alvo = pasta + "/Arquivo.bin";
    // Old and new contents differ in length and in first byte, so a half-replaced file equals
    // neither. The extra 17 bytes leave a last piece that fills no round block.
    const QByteArray antigo = pattern(1000, 'a'), novo = pattern(3 * 1024 * 1024 + 17, 'x');
    testsupport::writeBytes(origem, novo);
    const Caso casos[] = {
        {"writeFile", [&](const QString &, const QString &a) { base::writeFile(a, novo); }},
        {"copyFile", [&](const QString &o, const QString &a) { base::copyFile(o, a); }},
    };
    // Faults are matched against the encoded bytes of the folder's path. The source lies outside
    // that folder, so the faults aim at the target's side of a copy.
    const std::string prefixo = QFile::encodeName(pasta).toStdString();
    for (const Caso &caso : casos) {
        testsupport::writeBytes(alvo, antigo);
        // A first run without faults counts the operations of each kind; those counts are the
        // bounds of the loops below. It also proves that the write succeeds when nothing is in its
        // way.
        falhas::conta(prefixo);
        caso.grava(origem, alvo);
        const falhas::Contagem vistas = falhas::contagem();
        falhas::desarma();
        ASSERT_EQ(testsupport::readBytes(alvo), novo) << caso.nome;
        EXPECT_GE(vistas[falhas::Operacao::Fsync], 2) << "the file and then its folder";
        EXPECT_EQ(vistas[falhas::Operacao::Rename], 1);
        // One run for each operation seen and each error: a kind counted twice gives four runs,
        // first and second call with ENOSPC and with EIO. A kind that was never counted gives
        // none.
        for (int op = 0; op < falhas::NumeroOperacoes; ++op)
            for (long n = 1; n <= vistas.porOperacao[op]; ++n)
                for (const int erro : {ENOSPC, EIO}) {
                    const auto operacao = falhas::Operacao(op);
                    SCOPED_TRACE(std::string(caso.nome) + " " + falhas::nome(operacao) + " " + std::to_string(n) + " " +
                                 std::strerror(erro));
                    // The old contents are put back before arming, since the run before may have
                    // completed, and so that this write neither takes the fault nor shifts the
                    // count.
                    testsupport::writeBytes(alvo, antigo);
                    falhas::arma(prefixo, operacao, n, erro);
                    // Zero stands for a write that reported nothing. An exception of another type
                    // is not caught here and fails the test.
                    int numero = 0;
                    try {
                        caso.grava(origem, alvo);
                    } catch (const base::RuntimeError &e) {
                        numero = e.number();
                    }
                    // Disarmed before the checks, which open and list files in the same folder.
                    falhas::desarma();
                    // Proves that the fault was really met; without it, a run that never reached
                    // its n-th call would pass as a plain success.
                    EXPECT_EQ(falhas::falhas(), 1);
                    // Error and contents must agree. An error with the new bytes in place fails,
                    // and so does silence with the old ones, so a fault that comes after the
                    // rename has to end in one of the two allowed pairs too.
                    if (numero) {
                        EXPECT_EQ(numero, erro == ENOSPC ? base::DiskFull : base::DeviceIO);
                        EXPECT_EQ(testsupport::readBytes(alvo), antigo);
                    } else {
                        EXPECT_EQ(testsupport::readBytes(alvo), novo);
                    }
                    EXPECT_EQ(QDir(pasta).entryList(QDir::Files | QDir::Hidden), QStringList{"Arquivo.bin"})
                        << "no temporary file stays";
                }
    }
}

TEST(FileReplacement, AFullDiskIsTheDiskFullErrorInPortuguese)
{
    testsupport::TempDir dir;
    const QString alvo = dir.file("a.txt");
    // The folder's path is the prefix here, so the fault also catches a temporary file made beside
    // the target under another name.
    falhas::arma(QFile::encodeName(dir.path()).toStdString(), falhas::Operacao::Write, 1, ENOSPC, true);
    try {
        base::writeFile(alvo, "conteúdo");
        // FAIL leaves the function at once, so the fault is disarmed first on this path as well as
        // in the handler; otherwise it would stay armed for the tests that follow.
        falhas::desarma();
        FAIL() << "the write said nothing";
    } catch (const base::RuntimeError &e) {
        falhas::desarma();
        EXPECT_EQ(e.number(), base::DiskFull);
        EXPECT_EQ(e.description(), QStringLiteral("Disco cheio"));
        EXPECT_TRUE(e.detail().contains(alvo));
    }
    // There was no target before, so leaving things as they were means that no file appears, not
    // even an empty one.
    EXPECT_FALSE(QFileInfo::exists(alvo));
    EXPECT_EQ(base::errorDescription(base::DeviceIO), QStringLiteral("Erro de E/S no dispositivo"));
}

// A write refused because the disk or folder is read-only says so; one refused by the
// permissions is a permission denied. Injected at the write, then on a file system mounted
// read-only (where one can be mounted) through every service that makes, writes, renames or
// removes a file or folder.
TEST(FileReplacement, AReadOnlyDiskSaysSoAndARefusalIsAPermissionDenied)
{
    testsupport::TempDir dir;
    const struct {
        int erro;
        // Both refusals carry the same error number, so the description is what tells them apart.
        QString descricao;
    } casos[] = {{EROFS, "Disco ou pasta somente leitura"}, {EACCES, "Permissão negada"}};
    for (const auto &caso : casos) {
        SCOPED_TRACE(std::strerror(caso.erro));
        falhas::arma(QFile::encodeName(dir.path()).toStdString(), falhas::Operacao::Write, 1, caso.erro);
        try {
            base::writeFile(dir.file("a.txt"), "conteúdo");
            ADD_FAILURE() << "the write said nothing";
        } catch (const base::RuntimeError &e) {
            EXPECT_EQ(e.number(), base::PermissionDenied);
            EXPECT_EQ(e.description(), caso.descricao);
        }
        falhas::desarma();
        EXPECT_FALSE(QFileInfo::exists(dir.file("a.txt")));
    }

    const QString disco = dir.file("disco");
    testsupport::MountedDisk montado(disco, "64k");
    // Skipping ends the test here, but the injected cases above have run by then.
    if (!montado.mounted())
        GTEST_SKIP() << "no file system can be mounted here";
    const QString velho = disco + "/velho.txt";
    // Written while the disk still takes writes; the services below need an existing file to
    // overwrite, copy, rename, link and delete.
    testsupport::writeBytes(velho, "velho");
    ASSERT_TRUE(montado.makeReadOnly()) << std::strerror(errno);
    // Each call would succeed on a writable disk: sources exist and the target names are free,
    // apart from the one meant to be overwritten. The read-only state is thus the one reason left
    // for a refusal.
    const std::pair<const char *, std::function<void()>> servicos[] = {
        {"writeFile", [&] { base::writeFile(disco + "/novo.txt", "novo"); }},
        {"writeFile over a file", [&] { base::writeFile(velho, "novo"); }},
        {"copyFile", [&] { base::copyFile(velho, disco + "/copia.txt"); }},
        {"createFolder", [&] { base::createFolder(disco + "/nova/pasta"); }},
        {"renameFile", [&] { base::renameFile(velho, disco + "/outro.txt"); }},
        {"replaceFile", [&] { base::replaceFile(velho, disco + "/outro.txt"); }},
        {"linkFile", [&] { base::linkFile(velho, disco + "/ligado.txt"); }},
        {"deleteFile", [&] { base::deleteFile(velho); }},
        {"FileLock", [&] { base::FileLock().tryTake(disco + "/.trava"); }},
    };
    for (const auto &[nome, servico] : servicos) {
        SCOPED_TRACE(nome);
        try {
            servico();
            ADD_FAILURE() << "the service said nothing";
        } catch (const base::RuntimeError &e) {
            EXPECT_EQ(e.number(), base::PermissionDenied);
            EXPECT_EQ(e.description(), QStringLiteral("Disco ou pasta somente leitura"));
        }
    }
    // The refused overwrite, renames and delete left the file with its name and bytes.
    EXPECT_EQ(testsupport::readBytes(velho), "velho");
}

TEST(FileReplacement, ALinkIsWrittenThroughToItsRealFile)
{
    testsupport::TempDir dir;
    ASSERT_TRUE(QDir().mkpath(dir.file("real")));
    const QString real = dir.file("real/Livro.txt"), link = dir.file("Livro.txt"), link2 = dir.file("Outro.txt");
    testsupport::writeBytes(real, "velho");
    ASSERT_TRUE(QFile::link(real, link));
    ASSERT_TRUE(QFile::link(link, link2)); // a link to a link
    // Renaming a finished file onto link2 itself would turn the link into a plain file and leave
    // "velho" in the real one. The whole chain must be followed first, and the replacement done in
    // the real file's folder.
    base::writeFile(link2, "novo");
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    EXPECT_TRUE(QFileInfo(link2).isSymLink());
    EXPECT_EQ(testsupport::readBytes(real), "novo");
    EXPECT_EQ(QDir(dir.file("real")).entryList(QDir::Files | QDir::Hidden), QStringList{"Livro.txt"});

    // A link that names a file not there yet: the file is created where it points.
    const QString pendente = dir.file("Pendente.txt");
    // QFile::link makes the link even though nothing exists at its end.
    ASSERT_TRUE(QFile::link(dir.file("real/Novo.txt"), pendente));
    base::writeFile(pendente, "criado");
    EXPECT_TRUE(QFileInfo(pendente).isSymLink());
    EXPECT_EQ(testsupport::readBytes(dir.file("real/Novo.txt")), "criado");
}

TEST(FileReplacement, KeepsTheTargetsPermissions)
{
    testsupport::TempDir dir;
    const QString alvo = dir.file("p.txt");
    testsupport::writeBytes(alvo, "x");
    // A file replaced by rename is a new file with the default permissions, which often let others
    // read it. The owner-only mode must therefore be carried over from the old one.
    ASSERT_TRUE(QFile::setPermissions(alvo, QFile::ReadOwner | QFile::WriteOwner));
    base::writeFile(alvo, "y");
    const QFile::Permissions outros = QFile::ReadGroup | QFile::WriteGroup | QFile::ReadOther | QFile::WriteOther;
    EXPECT_FALSE(QFile::permissions(alvo) & outros);
    EXPECT_TRUE(QFile::permissions(alvo) & QFile::WriteOwner);
}

TEST(FileLockTest, ASecondHolderIsRefusedUntilTheFirstLetsGo)
{
    testsupport::TempDir dir;
    const QString trava = dir.file(".trava");
    base::FileLock primeira, segunda;
    ASSERT_TRUE(primeira.tryTake(trava));
    // Both holders live in one process, so the lock must belong to the holder; one that belongs to
    // the process would be granted twice.
    EXPECT_FALSE(segunda.tryTake(trava));
    // Opening and closing the file elsewhere in this process keeps the lock.
    { QFile f(trava); ASSERT_TRUE(f.open(QIODevice::ReadOnly)); }
    // Classic POSIX record locks vanish when the process closes any descriptor of the file, as the
    // block above just did. With such a lock this second attempt would succeed.
    EXPECT_FALSE(segunda.tryTake(trava));
    primeira.release();
    EXPECT_TRUE(segunda.tryTake(trava));
    // False means that somebody else holds the lock; a lock file that cannot be made is an error
    // and throws.
    EXPECT_THROW(primeira.tryTake(dir.file("sem/pasta/.trava")), base::RuntimeError);
}

} // namespace
