// The usage configuration's save under disk faults: at every write, sync, rename and close of its
// folder failing with a full disk or an I/O error, the save either says so (the disk-full text
// for a full disk) and leaves the earlier file as it was, or the new one is in place.
#include "Editor.h"

#include "falhas/FalhasDisco.h"
#include "workspace/Configuracao.h"

#include <QDir>
#include <QFile>
#include <cerrno>
#include <gtest/gtest.h>

using namespace workspace;

TEST(ConfiguracaoFalhas, EveryFaultOfTheSaveIsSaidAndLeavesTheEarlierFile)
{
    testsupport::TempDir dir;
    const QString pasta = dir.file("QO-S8");
    ASSERT_TRUE(QDir().mkpath(pasta));
    const QString arquivo = pasta + "/ConfigUso-QS.Txt";
    ConfiguracaoUso antiga, nova;
    nova.CorJanelas = 0x123456;
    nova.Opcionais[3] = !antiga.Opcionais[3];
    const std::string prefixo = QFile::encodeName(pasta).toStdString();
    ASSERT_TRUE(GravaConfiguracao(arquivo, antiga, nullptr));
    falhas::conta(prefixo);
    ASSERT_TRUE(GravaConfiguracao(arquivo, nova, nullptr));
    const falhas::Contagem vistas = falhas::contagem();
    falhas::desarma();
    ASSERT_GE(vistas[falhas::Operacao::Write], 1);
    ASSERT_GE(vistas[falhas::Operacao::Fsync], 2);
    for (int op = 0; op < falhas::NumeroOperacoes; ++op)
        for (long n = 1; n <= vistas.porOperacao[op]; ++n)
            for (const auto &[erro, persistente] : {std::pair{ENOSPC, true}, std::pair{EIO, false}}) {
                SCOPED_TRACE(std::string(falhas::nome(falhas::Operacao(op))) + " " + std::to_string(n) + " " + std::strerror(erro));
                ASSERT_TRUE(GravaConfiguracao(arquivo, antiga, nullptr));
                falhas::arma(prefixo, falhas::Operacao(op), n, erro, persistente);
                QString porque;
                const bool ok = GravaConfiguracao(arquivo, nova, &porque);
                falhas::desarma();
                EXPECT_EQ(falhas::falhas(), 1);
                ConfiguracaoUso lida;
                ASSERT_TRUE(LeConfiguracao(arquivo, lida));
                if (ok) {
                    EXPECT_EQ(lida, nova);
                } else {
                    EXPECT_EQ(lida, antiga);
                    EXPECT_TRUE(porque.startsWith(erro == ENOSPC ? "Disco cheio" : "Erro de E/S no dispositivo"))
                        << porque.toStdString();
                }
                EXPECT_EQ(QDir(pasta).entryList(QDir::Files | QDir::Hidden), QStringList{"ConfigUso-QS.Txt"});
            }
}
