// The grid's savers (its own file, XLSX, XLS) and its print into a PDF under disk faults: at every write, sync, rename and
// close of the target's folder failing with a full disk or an I/O error, a save either says so
// and leaves the file as it was, or it completed and the new book reads back. A full disk and a
// folder under the target's name are said in one wording for every format. A link is written
// through to its real file.
#include "PrintTestSupport.h"
#include "falhas/FalhasDisco.h"
#include "grid/PrintJob.h"
#include "grid/Spread.h"
#include "grid/WorkbookFile.h"
#include "grid/excel/XlsFile.h"
#include "grid/excel/Xlsx.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cstdio>
#include <functional>
#include <gtest/gtest.h>

namespace {

using namespace grid;

Workbook livro(const QString &texto)
{
    Spread s;
    s.SetMaxCols(4);
    s.SetMaxRows(4);
    s.SetCol(1);
    s.SetRow(1);
    s.SetText(texto);
    s.SetCol(2);
    s.SetValue(42);
    return s.workbook();
}

QByteArray bytes(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

struct Gravador {
    const char *nome;
    const char *extensao;
    std::function<std::pair<bool, QString>(const Workbook &, const QString &)> grava;
    std::function<QString(const QString &)> primeiroTexto; // cell A1 read back, or "<unread>"
};

QString a1(const Workbook &b)
{
    if (b.sheets.empty()) return QStringLiteral("<empty>");
    Spread s;
    s.setWorkbook(b);
    s.SetCol(1);
    s.SetRow(1);
    return s.Text();
}

const Gravador gravadores[] = {
    {"own", "QS8",
     [](const Workbook &b, const QString &p) {
         const FileResult r = saveWorkbook(b, p);
         return std::pair{r.ok, r.error};
     },
     [](const QString &p) {
         Workbook b;
         return loadWorkbook(p, b).ok ? a1(b) : QStringLiteral("<unread>");
     }},
    {"xlsx", "xlsx",
     [](const Workbook &b, const QString &p) {
         const excel::ExcelResult r = excel::writeXlsx(b, p);
         return std::pair{r.ok, r.error};
     },
     [](const QString &p) {
         Workbook b;
         return excel::readXlsx(p, QString(), b).ok ? a1(b) : QStringLiteral("<unread>");
     }},
    {"xlsx with an error value", "xlsx", // its error cells are marked in the package once it is written
     [](const Workbook &b, const QString &p) {
         Workbook comErro = b;
         comErro.sheets[0].setError(3, 1, u"#N/A");
         const excel::ExcelResult r = excel::writeXlsx(comErro, p);
         return std::pair{r.ok, r.error};
     },
     [](const QString &p) {
         Workbook b;
         return excel::readXlsx(p, QString(), b).ok && b.sheets[0].kind(3, 1) == ContentKind::Error ? a1(b)
                                                                                                   : QStringLiteral("<unread>");
     }},
    {"xls", "xls",
     [](const Workbook &b, const QString &p) {
         const excel::ExcelResult r = excel::writeXls(b, p);
         return std::pair{r.ok, r.error};
     },
     [](const QString &p) {
         Workbook b;
         return excel::readXls(p, QString(), b).ok ? a1(b) : QStringLiteral("<unread>");
     }},
    {"pdf", "pdf",
     [](const Workbook &b, const QString &p) {
         Spread s;
         s.setWorkbook(b);
         print::PrintTarget t;
         t.pdfPath = p;
         const print::PrintResult r = print::PrintSheet(s, 0, t);
         return std::pair{r.ok, r.error};
     },
     [](const QString &p) { // the PDF as poppler reads it: the word of A1, when it is whole
         if (printtest::pdfPages(p) != 1) return QStringLiteral("<unread>");
         const QStringList words = printtest::pdfPageWords(p, 1);
         for (const char *w : {"novo", "antigo"})
             if (words.contains(QLatin1String(w))) return QString::fromLatin1(w);
         return QStringLiteral("<unread>");
     }},
};

TEST(SaveFault, EveryFaultOfASaveIsReportedAndLeavesTheFileAsItWas)
{
    const Workbook antigo = livro(QStringLiteral("antigo")), novo = livro(QStringLiteral("novo"));
    for (const Gravador &g : gravadores) {
        testsupport::TempDir dir;
        const QString pasta = dir.file("pasta");
        ASSERT_TRUE(QDir().mkpath(pasta));
        const QString alvo = pasta + "/Livro." + g.extensao;
        const std::string prefixo = QFile::encodeName(pasta).toStdString();
        ASSERT_TRUE(g.grava(antigo, alvo).first) << g.nome;
        falhas::conta(prefixo);
        ASSERT_TRUE(g.grava(novo, alvo).first);
        const falhas::Contagem vistas = falhas::contagem();
        falhas::desarma();
        ASSERT_EQ(g.primeiroTexto(alvo), "novo") << g.nome;
        EXPECT_GE(vistas[falhas::Operacao::Fsync], 2) << g.nome << ": the file and its folder";
        int falharam = 0;
        // Every point under QORH_VARREDURA_COMPLETA=1 (scripts/varredura-falhas.sh), else the first,
        // the last and a few between.
        const bool completa = qEnvironmentVariableIntValue("QORH_VARREDURA_COMPLETA") == 1;
        for (int op = 0; op < falhas::NumeroOperacoes; ++op)
            for (long n = 1; n <= vistas.porOperacao[op]; ++n) {
                const long fim = vistas.porOperacao[op];
                if (!completa && n > 3 && n < fim - 2 && n != fim / 2 && n != fim / 4 && n != 3 * fim / 4) continue;
                for (const auto &[erro, persistente] : {std::pair{ENOSPC, true}, std::pair{EIO, false}}) {
                    SCOPED_TRACE(std::string(g.nome) + " " + falhas::nome(falhas::Operacao(op)) + " " + std::to_string(n) +
                                 " " + std::strerror(erro));
                    QFile::remove(alvo);
                    ASSERT_TRUE(g.grava(antigo, alvo).first);
                    const QByteArray velho = bytes(alvo);
                    falhas::arma(prefixo, falhas::Operacao(op), n, erro, persistente);
                    const auto [ok, porque] = g.grava(novo, alvo);
                    falhas::desarma();
                    EXPECT_GE(falhas::falhas(), 1);
                    if (ok) {
                        EXPECT_EQ(g.primeiroTexto(alvo), "novo");
                    } else {
                        ++falharam;
                        EXPECT_FALSE(porque.isEmpty());
                        // A full disk reads the same whatever the format.
                        if (erro == ENOSPC && op != int(falhas::Operacao::Rename) && op != int(falhas::Operacao::Close)) {
                            EXPECT_TRUE(porque.endsWith(": Disco cheio")) << porque.toStdString();
                        }
                        EXPECT_EQ(bytes(alvo), velho) << porque.toStdString();
                    }
                    EXPECT_EQ(QDir(pasta).entryList(QDir::Files | QDir::Hidden), QStringList{QFileInfo(alvo).fileName()})
                        << "no temporary file stays";
                }
            }
        EXPECT_GT(falharam, 0) << g.nome;
        std::printf("varredura: %s: %d gravações falharam sem mudar o arquivo; contagem write %ld pwrite %ld fsync %ld rename %ld close %ld\n",
                    g.nome, falharam, vistas[falhas::Operacao::Write], vistas[falhas::Operacao::Pwrite],
                    vistas[falhas::Operacao::Fsync], vistas[falhas::Operacao::Rename], vistas[falhas::Operacao::Close]);
    }
}

// A folder standing under the target's name is named as such, in one wording for every format
// but for the file it names (a PDF is no workbook), and stays as it was.
TEST(SaveFault, AFolderUnderTheTargetsNameIsSaidToBeAFolder)
{
    for (const Gravador &g : gravadores) {
        testsupport::TempDir dir;
        const QString alvo = dir.file(QString("Livro.") + g.extensao);
        ASSERT_TRUE(QDir().mkpath(alvo + "/dentro"));
        const auto [ok, porque] = g.grava(livro("novo"), alvo);
        EXPECT_FALSE(ok) << g.nome;
        const QString arquivo = QLatin1String(g.extensao) == "pdf" ? "arquivo PDF" : "arquivo de planilha";
        EXPECT_TRUE(porque.contains(alvo + " é uma pasta, não um " + arquivo)) << g.nome << ": " << porque.toStdString();
        EXPECT_TRUE(QFileInfo(alvo + "/dentro").isDir()) << g.nome;
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                  QStringList{QFileInfo(alvo).fileName()})
            << g.nome << ": no temporary file stays";
    }
}

TEST(SaveFault, ALinkIsWrittenThroughToItsRealFile)
{
    for (const Gravador &g : gravadores) {
        testsupport::TempDir dir;
        ASSERT_TRUE(QDir().mkpath(dir.file("real")));
        const QString real = dir.file(QString("real/Livro.") + g.extensao), link = dir.file(QString("Livro.") + g.extensao);
        ASSERT_TRUE(g.grava(livro("antigo"), real).first);
        ASSERT_TRUE(QFile::link(real, link));
        ASSERT_TRUE(g.grava(livro("novo"), link).first) << g.nome;
        EXPECT_TRUE(QFileInfo(link).isSymLink()) << g.nome;
        EXPECT_EQ(g.primeiroTexto(real), "novo") << g.nome;
    }
}

} // namespace
