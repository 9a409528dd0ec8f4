// The demonstration installation converted as a user would: source 1, then source 2 into the
// same human-resources installation. The second source leaves the first one's companies and
// parameters as they were.
#include "RodadaDemonstracao.h"

#include "base/TextFiles.h"
#include "workflow/CarregaEventos.h"
#include "workflow/Planilhas.h"

#include <QFile>
#include <QProcess>

namespace {

using namespace bancada;

// Runs conversions of the demonstration installation and reads the resulting files back from disk.
// Each source has its own folder with a Qo-RH-EMP.Mdb, while Qo-RH-DBE.Mdb is common to both, so
// the two-source test takes copies of its rows after the first run and compares them after the
// second. The helpers reduce rows to key lists or to one source's share for those comparisons.
// Other tests look at the payroll databases before any conversion, at the worksheet that step 3
// fills, and at a run with an unreadable side file.
class Demonstracao : public RodadaDemonstracao {
protected:

    // Any number but 1 selects the second source. Calls in one test build on each other, since
    // they write into the same human-resources installation.
    void converte(int fonte) { converteFonte(fonte == 1 ? instalacao.etapa1 : instalacao.outraFonte, "every row written"); }
    QString dbe() const { return dir.file("RH/Geral/Qo-RH-DBE.Mdb"); }
    // The source number is padded to three digits: 1 gives the folder Fonte001.
    QString emp(int fonte) const { return dir.file(QStringLiteral("RH/Qo-RH/Fonte%1/Qo-RH-EMP.Mdb").arg(fonte, 3, 10, QLatin1Char('0'))); }
    // One text per row, in the order of the rows; with a second field the two are joined by a
    // slash, as in "1/202401". A field the rows do not have makes at() throw instead of yielding
    // an empty key.
    static QStringList chaves(const std::vector<Linha> &linhas, const QString &campo, const QString &campo2 = QString())
    {
        QStringList out;
        for (const Linha &l : linhas) out << txt(l.at(campo)) + (campo2.isEmpty() ? QString() : '/' + txt(l.at(campo2)));
        return out;
    }
    // Fits only tables whose Código is the source number, such as FteParâmetros and FtePeriódicos.
    // The rows keep their order, so two results can be compared directly.
    static std::vector<Linha> daFonte(const std::vector<Linha> &linhas, int fonte)
    {
        std::vector<Linha> out;
        for (const Linha &l : linhas)
            if (l.at("Código").toInt64() == fonte) out.push_back(l);
        return out;
    }

};

TEST_F(Demonstracao, TwoSourcesConvertedOneAfterTheOther)
{
    converte(1);
    const std::vector<Linha> empresas = leLinhas(dbe(), "Empresas");
    const std::vector<Linha> parametros = leLinhas(dbe(), "FteParâmetros");
    const std::vector<Linha> periodos = leLinhas(dbe(), "FtePeriódicos");
    EXPECT_EQ(chaves(empresas, "Código"), (QStringList{"1", "2"}));
    EXPECT_EQ(chaves(parametros, "Código"), (QStringList{"1", "2"}));
    // Source 2 already has its 195001 row although only source 1 was converted; its monthly rows
    // come with its own run below.
    EXPECT_EQ(chaves(periodos, "Código", "AnoMês"),
              (QStringList{"1/195001", "1/202401", "1/202402", "1/202403", "2/195001"}));
    EXPECT_EQ(txt(parametros[0].at("CNAECódigo")), "2599399") << "source 1's parameters from its latest period";
    // Index 39 is the fortieth element. value() gives an empty text when the memo is shorter or
    // not terminated, so either case fails the comparison instead of reading out of range.
    EXPECT_EQ(elementos(empresas[0].at("eSocial")).value(41 - 2), "101") << "company 1's process";

    const std::vector<Linha> processos = leLinhas(emp(1), "Processos");
    EXPECT_EQ(chaves(processos, "Código"), (QStringList{"101", "102"}));
    // Both process texts are 39 characters long: 9 digits and 30 zeros here, 6 digits and 33 zeros
    // in the next.
    EXPECT_EQ(txt(processos[0].at("Itens")), "006017018" + QString(30, '0'));
    EXPECT_EQ(txt(processos[1].at("Itens")), "002030" + QString(33, '0'));
    // The codes sort as text, so "01" comes before "010101" and "02" after all that begin with
    // "01".
    EXPECT_EQ(chaves(leLinhas(emp(1), "Tomadores"), "Código"), (QStringList{"01", "010101", "010102", "02", "020101"}));
    EXPECT_EQ(chaves(leLinhas(emp(1), "Lotações"), "Código"), (QStringList{"00.001", "010101", "010102", "020101"}));

    converte(2);
    // Compares whole rows, every field of them, with the copy taken before the second run.
    EXPECT_EQ(leLinhas(dbe(), "Empresas"), empresas) << "the companies, their process codes included";
    const std::vector<Linha> parametros2 = leLinhas(dbe(), "FteParâmetros");
    const std::vector<Linha> periodos2 = leLinhas(dbe(), "FtePeriódicos");
    // Only source 1's share must be unchanged; source 2's rows in the same tables are expected to
    // differ after its run.
    EXPECT_EQ(daFonte(parametros2, 1), daFonte(parametros, 1));
    EXPECT_EQ(daFonte(periodos2, 1), daFonte(periodos, 1));
    EXPECT_EQ(chaves(periodos2, "Código", "AnoMês"),
              (QStringList{"1/195001", "1/202401", "1/202402", "1/202403", "2/195001", "2/202401", "2/202402", "2/202403"}));
    EXPECT_EQ(txt(daFonte(parametros2, 2)[0].at("TipoInscrição")), "2");
    EXPECT_EQ(chaves(leLinhas(emp(2), "Processos"), "Código"), QStringList{"201"});
    EXPECT_EQ(chaves(leLinhas(emp(2), "Lotações"), "Código"), (QStringList{"00.002", "050101"}));
    EXPECT_EQ(chaves(leLinhas(emp(1), "Processos"), "Código"), (QStringList{"101", "102"})) << "source 1's folder stays";
}

// The payroll databases are Jet files, as the payroll system keeps them: mdbtools lists in each
// the tables our reader opens.
TEST_F(Demonstracao, ThePayrollDatabasesAreJetFiles)
{
    for (const char *arquivo : {"Folha/Geral/GeralDBE.Mdb", "Folha/Lirvo/Basico/LirvoDBE.Mdb", "Folha/Lirvo/Fonte001/LirvoGER.Mdb",
                                "Folha/Lirvo/Fonte001/LirvoFUN.Mdb", "Folha/Lirvo/Fonte001/LirvoLAN.Mdb",
                                "Folha/Lirvo/Fonte002/LirvoGER.Mdb", "Folha/Lirvo/Fonte002/LirvoFUN.Mdb",
                                "Folha/Lirvo/Fonte002/LirvoLAN.Mdb"}) {
        SCOPED_TRACE(arquivo);
        QProcess p;
        // The -1 option prints one table name per line, which the split below relies on. The
        // mdb-tables program must be on the path, or the wait fails the test.
        p.start("mdb-tables", {"-1", dir.file(arquivo)});
        ASSERT_TRUE(p.waitForFinished(30000));
        const QStringList tabelas = QString::fromUtf8(p.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
        dao::Database db = dao::OpenDatabase(dir.file(arquivo), dao::OpenMode::Shared);
        EXPECT_TRUE(db.IsJet());
        // Without this check, two empty lists would pass as equal. The comparison that follows
        // also covers the order of the names.
        EXPECT_FALSE(tabelas.isEmpty());
        EXPECT_EQ(tabelas, db.TableNames());
        db.Close();
    }
}

// Step 3 on the demonstration source fills the worksheet as a real source would: every row the
// template maps finds its payroll event, and the events no row maps go to the users' rows.
TEST_F(Demonstracao, StepThreeFindsEveryEventTheTemplateMaps)
{
    Publicas::GradesPrincipal &g = Publicas::GradesDaJanela();
    workflow::Etapas e{};
    ASSERT_TRUE(workflow::SelecionaFonte(e, instalacao.etapa1));
    // The last argument receives the step's messages: it keeps them for the failure text of the
    // assertion below and answers 6 to each, so nobody has to be at the screen.
    const workflow::ResultadoEtapa3 r = workflow::CarregaEventos(
        {g.Grade1, g.Grade2, g.Grade3}, {Publicas::DirLirvo, Publicas::NumeroFonte, false, false},
        [this](qint32 n, const QString &extra) {
            mensagens << QString::number(n) + ' ' + extra;
            return qint16(6);
        });
    ASSERT_TRUE(r.feita) << mensagens.join('\n').toStdString();
    int mapeadas = 0;
    QStringList deletadas;
    for (int row = 2; row <= workflow::LinhasPlanilhaEventos; ++row) {
        // An empty cell or one that is not a number reads as 0, so rows without a payroll event
        // are passed over.
        if (g.Grade1.GetText(workflow::ColLirvo, row).toInt() <= 0) continue;
        ++mapeadas;
        if (g.Grade1.GetText(workflow::ColDescricaoLirvo, row) == "Indevidamente Deletado") deletadas << QString::number(row);
    }
    // Guards the next check: a worksheet left empty would have no deleted events either.
    EXPECT_GT(mapeadas, 400);
    EXPECT_TRUE(deletadas.isEmpty()) << deletadas.join(' ').toStdString();
    EXPECT_EQ(g.Grade1.GetText(workflow::ColDescricaoLirvo, 2), "Pró-Labore 01");
    QStringList anexadas;
    for (int row : {471, 472, 821, 822})
        anexadas << g.Grade1.GetText(workflow::ColLirvo, row) + ' ' + g.Grade1.GetText(workflow::ColDescricaoQoRH, row);
    EXPECT_EQ(anexadas, (QStringList{"109 Prêmio Assiduidade", "113 Ajuda de Custo Viagem", "327 Desconto Convênio Farmácia",
                                     "336 Desconto Refeitório"}))
        << "the events no row maps land on the reserved rows";
}

TEST_F(Demonstracao, SideFilesOfBothSourcesConverted)
{
    converte(1);
    converte(2);
    const std::vector<Linha> planos = leLinhas(dbe(), "PlanoSaúde");
    ASSERT_EQ(planos.size(), 2u);
    confere(planos[0], {{"Código", 1}, {"Nome", "Saúde Integral"}, {"CNPJ", "12.345.678/0001-95"}, {"ANS", "312345"}});

    const std::vector<Linha> datas = leLinhas(dbe(), "DatasPaga");
    // Counting the rows before they go into the map matters, because two rows with the same key
    // would merge there unnoticed.
    EXPECT_EQ(datas.size(), 36u) << "9 dates a year, two years, two sources";
    std::map<QString, QString> porChave;
    // The key is the source in three digits, the year and month, then the type: "001201801/1" is
    // source 1, January 2018, type 1. DataPaga is read as a day number and turned into
    // day/month/year text.
    for (const Linha &l : datas)
        porChave[txt(l.at("FteAnoMês")) + '/' + txt(l.at("Tipo"))] = Publicas::DataParaTexto(qint32(l.at("DataPaga").toDouble()));
    EXPECT_EQ(porChave["001201801/1"], "05/02/2018");
    EXPECT_EQ(porChave["002201902/3"], "06/03/2019");
    EXPECT_EQ(porChave["001201801/12"], "20/01/2018");
    EXPECT_EQ(porChave["002201801/4"], "15/02/2018");

    for (int fonte : {1, 2}) {
        const std::vector<Linha> medias = leLinhas(emp(fonte), "Médias");
        // The rows are taken by position below, in key order: items 0, 2, 6 and 7. Both sources
        // must give the same four.
        ASSERT_EQ(medias.size(), 4u) << fonte;
        confere(medias[0], {{"AnoMês", "195002"}, {"Item", 0}, {"SimNão", "000000"}, {"HorVal", "HHHHHH"}});
        confere(medias[1], {{"Item", 2}, {"SimNão", "111111"}, {"HorVal", "VHVVHH"}});
        confere(medias[2], {{"Item", 6}, {"SimNão", "111111"}, {"HorVal", "HVVVHH"}});
        confere(medias[3], {{"Item", 7}, {"SimNão", "111111"}, {"HorVal", "VVHVHH"}});
    }

    const base::TextFile biro = base::readTextFile(dir.file("RH/Qo-RH/Basico/Birô.Txt"));
    EXPECT_EQ(biro.encoding, base::TextEncoding::Windows1252);
    const QStringList linhas = biro.text.split("\r\n");
    // The last line ends with a line break too, so splitting 26 lines leaves an empty 27th piece.
    // Index 25 is therefore the last real line.
    ASSERT_EQ(linhas.size(), 27) << "26 lines";
    EXPECT_EQ(linhas[0], "\"Escritório Contábil Demo\"");
    EXPECT_EQ(linhas[1], "\"Mantido pelo RH\"") << "the HR system's own item";
    EXPECT_EQ(linhas[9], "\"SP\"");
    EXPECT_EQ(linhas[10], "\"1 = CNPJ\"");
    EXPECT_EQ(linhas[25], "\"Responsável Demo\"");
}

TEST_F(Demonstracao, ASideFileThatCannotBeReadIsNamedInTheRunsFailureList)
{
    // Spoilt before the run starts; the file still exists and opens, but its content is no
    // workbook.
    QFile plano(dir.file("Folha/Lirvo/Basico/Tbl_PSAU.Vts"));
    ASSERT_TRUE(plano.open(QIODevice::WriteOnly | QIODevice::Truncate));
    plano.write("not a workbook");
    plano.close();
    workflow::Etapas e{};
    ASSERT_TRUE(workflow::SelecionaFonte(e, instalacao.etapa1));
    ASSERT_TRUE(workflow::SelecionaQoRH(e, instalacao.etapa2));
    e[3] = true;
    workflow::Processa(e);
    // The run still completes: an unreadable side file costs an entry in the failure list, not the
    // conversion.
    ASSERT_TRUE(e[4]) << erros.join('\n').toStdString();
    // The second message of the run, with the path of the list on its own line. value() gives an
    // empty text if there was no second message.
    EXPECT_EQ(mensagens.value(1), "6 1 linha não gravada: veja\n" + dir.file("RH/Qo-RH/Fonte001/Dadiduvuz-Falhas.Txt"));
    EXPECT_TRUE(leLinhas(dbe(), "PlanoSaúde").empty());
    // Half of the 36 dates that two sources give: 9 a year, two years, one source.
    EXPECT_EQ(leLinhas(dbe(), "DatasPaga").size(), 18u) << "the other side files still convert";
    const QString lista = base::readTextFile(dir.file("RH/Qo-RH/Fonte001/Dadiduvuz-Falhas.Txt")).text;
    // The leading line break requires the converter's name to start a line, with the table, key,
    // operation and error on the next.
    EXPECT_TRUE(lista.contains("\nConvertePlanosSaude\n  Tabela Tbl_PSAU.Vts; chave -; Ler: erro 0 - planilha não reconhecida"))
        << lista.toStdString();
}

} // namespace
