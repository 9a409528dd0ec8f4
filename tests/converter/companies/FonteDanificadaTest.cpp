// A damaged Jet file in the place of a payroll database (the fuzzer's inputs on which libmdb
// loops for ever): the run stops with the error box naming the file and the damage (3049),
// and it does not change the earlier results.
#include "RodadaDemonstracao.h"

#include "workflow/Publicas.h"

#include <QDir>
#include <QFile>

namespace {

using namespace bancada;

class FonteDanificada : public RodadaDemonstracao {
protected:
    // Step 4 on the first source, its error boxes noted afresh; whether it completed.
    bool converte()
    {
        workflow::Etapas e{};
        EXPECT_TRUE(workflow::SelecionaFonte(e, instalacao.etapa1));
        EXPECT_TRUE(workflow::SelecionaQoRH(e, instalacao.etapa2));
        e[3] = true;
        erros.clear();
        workflow::Processa(e);
        return e[4];
    }
};

TEST_F(FonteDanificada, ADamagedJetSourceStopsTheRunAsDamaged)
{
    for (const char *nome : {"catalogo-sem-fim.mdb", "indices-nao-lidos.mdb"}) {
        SCOPED_TRACE(nome);
        const QString fun = dir.file("Folha/Lirvo/Fonte001/LirvoFUN.Mdb");
        ASSERT_TRUE(QFile::remove(fun));
        ASSERT_TRUE(QFile::copy(testsupport::fixturesDir() + "/../fuzz/regression/jet/" + nome, fun));
        QFile::setPermissions(fun, QFile::ReadOwner | QFile::WriteOwner);
        EXPECT_FALSE(converte());
        ASSERT_EQ(erros.size(), 1) << erros.join('\n').toStdString();
        EXPECT_EQ(Publicas::ErroNumero, 3049);
        EXPECT_TRUE(erros[0].contains("LirvoFUN.Mdb")) << erros[0].toStdString();
        EXPECT_FALSE(QDir(dir.file("RH/Qo-RH/Fonte001")).exists() && QFile::exists(dir.file("RH/Qo-RH/Fonte001/Qo-RH-FUN.Mdb")))
            << "no result of the run";
        EXPECT_FALSE(QDir(dir.file("RH/Qo-RH/.Fonte001.convertendo.jet")).exists()) << "the copies went";
    }
}

// A payroll database cut short (a copy that stopped, a disk that lost its end) is a damaged file,
// said once with its path, never a file without the tables whose pages are gone: cut anywhere,
// the demonstration's files lose their catalogue's last pages.
TEST_F(FonteDanificada, ACutShortJetSourceStopsTheRunAsDamagedOnce)
{
    const struct {
        const char *arquivo;
        qint64 tamanho;
    } casos[] = {
        {"Folha/Lirvo/Fonte001/LirvoFUN.Mdb", 113044}, // within a page
        {"Folha/Lirvo/Fonte001/LirvoFUN.Mdb", 3730},   // within the first page
        {"Folha/Lirvo/Fonte001/LirvoLAN.Mdb", 20000},
        {"Folha/Lirvo/Fonte001/LirvoLAN.Mdb", 40960},  // at a page's end
        {"Folha/Geral/GeralDBE.Mdb", 57344},           // at a page's end: all but the last
    };
    for (const auto &caso : casos) {
        SCOPED_TRACE(std::string(caso.arquivo) + " " + std::to_string(caso.tamanho));
        const QString arquivo = dir.file(QString::fromLatin1(caso.arquivo));
        const QString inteiro = arquivo + ".inteiro";
        ASSERT_TRUE(QFile::copy(arquivo, inteiro));
        ASSERT_TRUE(QFile::resize(arquivo, caso.tamanho));
        EXPECT_FALSE(converte());
        EXPECT_EQ(erros, QStringList{arquivo + " Não é possível abrir o banco de dados '" + arquivo +
                                     "'. O arquivo pode não ser um banco de dados reconhecido ou pode estar danificado."});
        EXPECT_EQ(Publicas::ErroNumero, 3049);
        EXPECT_FALSE(QFile::exists(dir.file("RH/Qo-RH/Fonte001/Qo-RH-FUN.Mdb"))) << "no result of the run";
        EXPECT_FALSE(QDir(dir.file("RH/Qo-RH/.Fonte001.convertendo.jet")).exists()) << "the copies went";
        ASSERT_TRUE(QFile::remove(arquivo));
        ASSERT_TRUE(QFile::rename(inteiro, arquivo));
    }
}

} // namespace
