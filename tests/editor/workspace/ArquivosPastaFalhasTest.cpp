// Saving a workbook (command 12) under disk faults, in each kind the editor writes: at every
// write, sync, rename and close in the workbook's folder failing with a full disk or an I/O
// error, either the save completes (the new file in place, no unsaved changes) or it says why
// with message 71 (the writer's reason) and leaves the old file whole, the name and the
// unsaved-changes flag, and no temporary file behind.
#include "Editor.h"
#include "support/TestSupport.h"

#include "falhas/FalhasDisco.h"
#include "grid/Spread.h"
#include "workspace/FormSpread.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cstring>
#include <gtest/gtest.h>
#include <vector>

using namespace workspace;

namespace {

// The calls to fail: all of them when few, else the first and last ones and a spread between,
// so that a writer of many small writes is swept in a few seconds.
std::vector<long> escolhidas(long total)
{
    std::vector<long> n;
    for (long i = 1; i <= total; ++i)
        if (total <= 40 || i <= 10 || i > total - 10 || i % (total / 20 + 1) == 0)
            n.push_back(i);
    return n;
}

// A1 of the first sheet of a workbook file, read by its kind ("?" when it cannot be read).
QString a1(const QString &arquivo)
{
    grid::Spread g;
    const bool ok = arquivo.endsWith(".QS8") ? g.LoadFromFile(arquivo)
                    : arquivo.endsWith(".XLSX") ? g.Excel2007Open(arquivo, QString())
                                                : g.ExcelImport(arquivo);
    return ok ? g.workbook().sheets[0].text(1, 1) : QStringLiteral("?");
}

} // namespace

TEST(ArquivosPastaFalhas, EveryFaultOfASaveIsSaidAndLeavesTheOldFile)
{
    EditorAberto e;
    MDISistema &m = e.abre("sem arquivo");
    const QString pasta = e.dados.file("livros");
    ASSERT_TRUE(QDir().mkpath(pasta));
    const std::string prefixo = QFile::encodeName(pasta).toStdString();
    grid::Spread &g = *Module1::SpreadAtivo;
    for (const char *tipo : {"QS8", "XLSX", "XLS"}) {
        SCOPED_TRACE(tipo);
        const QString arquivo = pasta + "/livro." + QString::fromLatin1(tipo);
        Module1::ArquivoPasta[1] = arquivo;
        g.setCellText(1, 1, 1, "antigo");
        m.SelecionouMdiOpcao(12);
        const QByteArray antigo = testsupport::readBytes(arquivo);
        ASSERT_FALSE(antigo.isEmpty());
        g.setCellText(1, 1, 1, "novo");
        for (int r = 1; r <= 60; ++r)
            g.setCellText(1, 2, r, QStringLiteral("linha %1").arg(r));
        falhas::conta(prefixo);
        Module1::PastaAlterada[1] = true;
        m.SelecionouMdiOpcao(12);
        const falhas::Contagem vistas = falhas::contagem();
        falhas::desarma();
        ASSERT_EQ(a1(arquivo), "novo");
        ASSERT_GE(vistas[falhas::Operacao::Write] + vistas[falhas::Operacao::Pwrite], 1);
        int ditas = 0;
        for (int op = 0; op < falhas::NumeroOperacoes; ++op)
            for (long n : escolhidas(vistas.porOperacao[op]))
                for (const auto &[erro, persistente] : {std::pair{ENOSPC, true}, std::pair{EIO, false}}) {
                    SCOPED_TRACE(std::string(falhas::nome(falhas::Operacao(op))) + " " + std::to_string(n) + " " +
                                 std::strerror(erro));
                    {
                        QFile f(arquivo);
                        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
                        f.write(antigo);
                    }
                    Module1::PastaAlterada[1] = true;
                    e.mensagens.clear();
                    e.extras.clear();
                    falhas::arma(prefixo, falhas::Operacao(op), n, erro, persistente);
                    m.SelecionouMdiOpcao(12);
                    falhas::desarma();
                    EXPECT_EQ(Module1::ArquivoPasta[1], arquivo);
                    if (e.mensagens.isEmpty()) {
                        EXPECT_EQ(a1(arquivo), "novo");
                        EXPECT_FALSE(Module1::PastaAlterada[1]);
                    } else {
                        EXPECT_EQ(e.mensagens, QList<qint32>{71});
                        ++ditas;
                        // The writer's own reason, after the path.
                        EXPECT_TRUE(e.extras.value(0).startsWith("Arquivo: " + arquivo + " ("));
                        EXPECT_GT(e.extras.value(0).size(), arquivo.size() + 14) << e.extras.value(0).toStdString();
                        EXPECT_EQ(testsupport::readBytes(arquivo), antigo);
                        EXPECT_TRUE(Module1::PastaAlterada[1]);
                    }
                    EXPECT_EQ(QDir(pasta).entryList(QDir::Files | QDir::Hidden), QStringList{QFileInfo(arquivo).fileName()})
                        << "no temporary file is left";
                }
        EXPECT_GT(ditas, 0) << "faults were met and said";
        QFile::remove(arquivo);
    }
}
