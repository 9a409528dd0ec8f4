// The converter's frame without its window: shared state, slot openers, FechaTudo, steps 1 and 2
// on a table of paths, and step 4 on fixture installations (messages, stops, template copies,
// compaction, the driver's order, the count and list of rows that could not be written).
#include "fixtures/Instalacao.h"
#include "support/TestSupport.h"
#include "workflow/Conversao.h"
#include "workflow/Module1.h"
#include "workflow/Publicas.h"
#include "workflow/Tabelas.h"

#include "base/Errors.h"
#include "base/Files.h"
#include "base/Paths.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>
#include <sqlite3.h>

using namespace workflow;
using catalogo::Banco;
using catalogo::Lado;

namespace {

// A copy of the shared error fields taken when the box would appear, since the next error
// overwrites them.
struct Erro {
    int numero;
    QString linha1, linha2, linha3;
};

// Records what the run would show; answers questions with `resposta`.
class Frame : public ::testing::Test {
protected:
    // Runs before each test. Publicas and the ligacoes() hooks are process-wide, so both are reset
    // before this fixture installs its own hooks; nothing a previous test selected or opened may
    // leak in.
    void SetUp() override
    {
        Publicas::IniciaPublicas();
        Publicas::NumeroFonte = 0;
        Publicas::DirLirvo.clear();
        Publicas::DirQoRH.clear();
        ligacoes() = Ligacoes{};
        // The answer uses the Yes/No values of a Windows message box: 6 is Yes, the default here,
        // and 7 is No.
        ligacoes().mensagem = [this](qint32 n, const QString &extra) {
            mensagens.push_back({n, extra});
            return resposta;
        };
        // The lines are read from index 1, so linha1 is the path, linha2 the table and linha3 the
        // error's text.
        ligacoes().mostraErro = [this] {
            erros.push_back({Publicas::ErroNumero, Publicas::ErroLinhas[1], Publicas::ErroLinhas[2], Publicas::ErroLinhas[3]});
        };
        // The text is recorded first and then handed to aoInformar, which lets a test act in the
        // middle of a run, at the exact step it waits for.
        ligacoes().etapa = [this](const QString &t) {
            etapas << t;
            if (aoInformar) aoInformar(t);
        };
        ligacoes().processaEventos = [] {};
    }
    void TearDown() override
    {
        // Closing comes first, while the hooks still work and the temporary folder still exists.
        // The hooks capture `this`, so they must be dropped before the fixture is destroyed.
        FechaTudo();
        ligacoes() = Ligacoes{};
    }

    // A payroll and an HR installation under one folder, steps 1 to 3 done.
    void instala(const std::set<int> &omitidosFolha = {}, const std::set<int> &omitidosRH = {})
    {
        // The payroll side is made for source 7, which is why the tests look for Fonte007 and pass
        // 7 to destino(). The sets name table numbers to leave out of the databases.
        folha = std::make_unique<fixtures::InstalacaoFolha>(dir.file("Folha"), 7, omitidosFolha);
        rh = std::make_unique<fixtures::InstalacaoRH>(dir.file("RH"), omitidosRH);
        // Steps 1 and 2 go through the real functions, because those fill DirLirvo, NumeroFonte
        // and DirQoRH, which the run depends on. Step 3 has no worksheet here, so its flag is set
        // by hand.
        ASSERT_TRUE(SelecionaFonte(etapa, folha->caminho(Banco::OrgFUN)));
        ASSERT_TRUE(SelecionaQoRH(etapa, rh->modelo(Banco::DestFUN)));
        etapa[3] = true;
    }
    // Counts by walking the records. The database is closed before returning, since one left open
    // could stop a later run in the same test.
    int linhas(const QString &arquivo, const QString &tabela)
    {
        dao::Database db = dao::OpenDatabase(arquivo, dao::OpenMode::Shared);
        dao::Recordset rs = db.OpenRecordset(tabela);
        int n = 0;
        for (; !rs.Eof(); rs.MoveNext()) ++n;
        db.Close();
        return n;
    }

    // Declared first and therefore destroyed last, after the two installations that live inside
    // this folder.
    testsupport::TempDir dir;
    std::unique_ptr<fixtures::InstalacaoFolha> folha;
    std::unique_ptr<fixtures::InstalacaoRH> rh;
    // Indexed by step number, 1 to 4; element 0 is not used.
    Etapas etapa{};
    qint16 resposta = 6;
    std::vector<std::pair<qint32, QString>> mensagens;
    std::vector<Erro> erros;
    QStringList etapas;
    std::function<void(const QString &)> aoInformar;
};

TEST_F(Frame, SharedStateStartValuesAndDateText)
{
    // The index is the length: Zeros[n] holds n zeros, and the permanent period is the one with
    // six.
    EXPECT_EQ(Publicas::Zeros[1], "0");
    EXPECT_EQ(Publicas::Zeros[10], "0000000000");
    EXPECT_EQ(Publicas::BeepFrequencia[4], 500);
    EXPECT_EQ(Publicas::BeepDuracao[5], 100);
    EXPECT_EQ(Publicas::TabelaDestino[43], "Vínculos");
    EXPECT_EQ(Publicas::TabelaOrigem[44], "LanFérias");
    // Not every number has a table; an empty name marks a gap such as 12, which the slot openers
    // skip without an error.
    EXPECT_EQ(Publicas::TabelaDestino[12], "");
    EXPECT_EQ(Publicas::PeriodoPermanente, Publicas::Zeros[6]);

    // Day 0 is 30/12/1899 and days count up and down from there. 2958465 is the last day with a
    // text; 2958466, like -700000 below the range, gives an empty text instead of a wrong date.
    const struct {
        qint32 dia;
        const char *texto;
    } casos[] = {{Publicas::DataVazia, ""}, {0, "30/12/1899"}, {1, "31/12/1899"}, {-657433, "02/01/0100"},
                 {2958465, "31/12/9999"}, {2958466, ""}, {-700000, ""}};
    for (const auto &c : casos) EXPECT_EQ(Publicas::DataParaTexto(c.dia), QString::fromUtf8(c.texto)) << c.dia;
}

TEST_F(Frame, StepsOneAndTwoTakeTheFoldersFromThePath)
{
    // For step 1 the number comes from the three digits after Fonte and the folder is the one
    // above it: /srv/Lirvo/Fonte012/LirvoFUN.Mdb gives 12 and /srv/Lirvo. For step 2 the last
    // folder, Criador, is exchanged for Qo-RH beside it, so /srv/RH/Criador gives /srv/RH/Qo-RH.
    // Letter case is ignored when matching, and backslashes come out as slashes.
    const struct {
        const char *nome;
        int etapa;
        const char *caminho;
        bool aceito;
        int numero;
        const char *pasta; // DirLirvo or DirQoRH
    } casos[] = {
        {"valid source", 1, "/srv/Lirvo/Fonte012/LirvoFUN.Mdb", true, 12, "/srv/Lirvo"},
        {"lower case", 1, "/srv/lirvo/fonte003/lirvofun.mdb", true, 3, "/srv/lirvo"},
        {"backslashes", 1, "C:\\Lirvo\\Fonte001\\LirvoFUN.Mdb", true, 1, "C:/Lirvo"},
        {"digits then a letter (the run would read Fonte001)", 1, "/srv/Lirvo/Fonte01x/LirvoFUN.Mdb", false, 0, ""},
        {"an earlier Fontes folder", 1, "/srv/Fontes/Lirvo/Fonte004/LirvoFUN.Mdb", true, 4, "/srv/Fontes/Lirvo"},
        {"wrong file", 1, "/srv/Lirvo/Fonte001/LirvoGER.Mdb", false, 0, ""},
        {"file not in a source folder", 1, "/srv/Lirvo/Basico/LirvoFUN.Mdb", false, 0, ""},
        {"four characters after Fonte", 1, "/srv/Lirvo/Fonte012x/LirvoFUN.Mdb", false, 0, ""},
        {"letters after Fonte", 1, "/srv/Lirvo/FonteAB1/LirvoFUN.Mdb", false, 0, ""},
        {"the band's instruction", 1, "LIRVO: Localize no Servidor: ...FonteNNN\\LirvoFUN.Mdb", false, 0, ""},
        {"valid template", 2, "/srv/RH/Criador/Qo-RH-FUN.Mdb", true, 0, "/srv/RH/Qo-RH"},
        {"template lower case", 2, "/srv/rh/criador/qo-rh-fun.mdb", true, 0, "/srv/rh/Qo-RH"},
        {"template in another folder", 2, "/srv/RH/Qo-RH/Qo-RH-FUN.Mdb", false, 0, ""},
        {"wrong template file", 2, "/srv/RH/Criador/Qo-RH-EMP.Mdb", false, 0, ""},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.nome);
        Etapas e{};
        mensagens.clear();
        // Values no case expects: 99 and "antes" tell a refused path that changes nothing from one
        // that resets the state to 0 or empty.
        Publicas::NumeroFonte = 99;
        Publicas::DirLirvo = Publicas::DirQoRH = "antes";
        const bool ok = c.etapa == 1 ? SelecionaFonte(e, QString::fromUtf8(c.caminho)) : SelecionaQoRH(e, QString::fromUtf8(c.caminho));
        EXPECT_EQ(ok, c.aceito);
        // The step's flag has to agree with the returned value, for refused paths too.
        EXPECT_EQ(e[size_t(c.etapa)], c.aceito);
        if (c.aceito) {
            EXPECT_TRUE(mensagens.empty());
            EXPECT_EQ(c.etapa == 1 ? Publicas::DirLirvo : Publicas::DirQoRH, QString::fromUtf8(c.pasta));
            if (c.etapa == 1) {
                EXPECT_EQ(Publicas::NumeroFonte, c.numero);
            }
        } else {
            ASSERT_EQ(mensagens.size(), 1u);
            // Both steps use message 3 and differ only in the extra text saying which file to look
            // for.
            EXPECT_EQ(mensagens[0].first, 3);
            EXPECT_EQ(mensagens[0].second, c.etapa == 1 ? "Procure e Selecione FonteNNN\\LirvoFUN.Mdb do Sistema LIRVO"
                                                        : "Procure e Selecione Criador\\Qo-RH-FUN.Mdb do Sistema Qo-RH");
            EXPECT_EQ(Publicas::NumeroFonte, 99);
            EXPECT_EQ(Publicas::DirLirvo, "antes");
            EXPECT_EQ(Publicas::DirQoRH, "antes");
        }
    }
}

TEST_F(Frame, AnotherSourceUndoesStepThree)
{
    // The worksheet of step 3 belongs to one source, so choosing a different source must make the
    // user load it again.
    Etapas e{};
    ASSERT_TRUE(SelecionaFonte(e, "/a/Lirvo/Fonte001/LirvoFUN.Mdb"));
    e[3] = true;
    // Only the letter case of the file name differs; folder and number are the same, so this is
    // not another source.
    ASSERT_TRUE(SelecionaFonte(e, "/a/Lirvo/Fonte001/lirvofun.mdb"));
    EXPECT_TRUE(e[3]) << "the same source keeps the worksheet";
    // This path names both another source and a wrong file. The refusal has to come before any
    // comparison with the current source, or step 3 would be lost for nothing.
    ASSERT_FALSE(SelecionaFonte(e, "/a/Lirvo/Fonte002/Outro.Mdb"));
    EXPECT_TRUE(e[3]) << "a refused path changes nothing";
    ASSERT_TRUE(SelecionaFonte(e, "/a/Lirvo/Fonte002/LirvoFUN.Mdb"));
    EXPECT_FALSE(e[3]);
    e[3] = true;
    // The number is still 2 and only the folder changes, so comparing the numbers alone would miss
    // it.
    ASSERT_TRUE(SelecionaFonte(e, "/b/Lirvo/Fonte002/LirvoFUN.Mdb"));
    EXPECT_FALSE(e[3]) << "another payroll folder";
}

TEST_F(Frame, SlotOpenersOpenEveryTableOnItsPrimaryKeyAndFechaTudoClosesAll)
{
    FechaTudo(); // before any run: nothing to close, nothing reported
    instala();
    // The sources go through the converter's own opener, where -1 means success and 0 failure.
    for (Banco b : {Banco::OrgGeral, Banco::OrgDBE, Banco::OrgGER, Banco::OrgFUN, Banco::OrgLAN})
        ASSERT_EQ(AbreBancoOrigem(b, CaminhoBanco(b), false), -1);
    // The templates are opened straight into the shared handles, because a destination table can
    // only be opened once its database is.
    for (Banco b : {Banco::DestDBE, Banco::DestEMP, Banco::DestFUN, Banco::DestLAN, Banco::DestFCH})
        HandleBanco(b) = dao::OpenDatabase(rh->modelo(b), dao::OpenMode::Exclusive);
    // Walks the whole catalogue, so a table added there is covered without touching this test. The
    // "x" is only the path text an error box would show.
    for (const catalogo::Tabela &t : catalogo::tabelas()) {
        SCOPED_TRACE(catalogo::nomeSlot(t.lado, t.slot).toStdString());
        const qint16 r = t.lado == Lado::Origem ? AbreTabelaOrigem(qint16(t.slot), "x") : AbreTabelaDestino(qint16(t.slot), "x");
        EXPECT_EQ(r, -1);
        dao::Recordset *h = t.lado == Lado::Origem ? HandleOrigem(t.slot) : HandleDestino(t.slot);
        ASSERT_NE(h, nullptr);
        EXPECT_TRUE(h->IsOpen());
        EXPECT_EQ(h->Index(), "PrimaryKey");
        EXPECT_EQ(h->Name(), t.definicao.name);
    }
    // Compares addresses: a number and a named variable must lead to the same recordset, or a
    // converter using the name would find it closed although its slot was opened.
    EXPECT_EQ(&*HandleDestino(43), &Publicas::DstVinculos);
    EXPECT_EQ(&*HandleOrigem(44), &Publicas::OrgLanFerias);
    EXPECT_TRUE(erros.empty());

    FechaTudo();
    // The handles stay valid after FechaTudo; only what they refer to is closed.
    for (const catalogo::Tabela &t : catalogo::tabelas())
        EXPECT_FALSE((t.lado == Lado::Origem ? HandleOrigem(t.slot) : HandleDestino(t.slot))->IsOpen());
    for (const catalogo::InfoBanco &b : catalogo::bancos()) EXPECT_FALSE(HandleBanco(b.banco).IsOpen());
    FechaTudo(); // a second time closes nothing
    EXPECT_TRUE(erros.empty());
}

TEST_F(Frame, SlotOpenerEdges)
{
    EXPECT_EQ(AbreTabelaDestino(12, "p"), -1) << "a number without a table opens nothing";
    EXPECT_TRUE(erros.empty());
    // One number beyond the table list and one below zero. Both must be caught and reported as
    // error 9, subscript out of range, with no table name to show.
    for (qint16 slot : {qint16(61), qint16(-1)}) {
        erros.clear();
        EXPECT_EQ(AbreTabelaOrigem(slot, "caminho"), 0);
        ASSERT_EQ(erros.size(), 1u);
        EXPECT_EQ(erros[0].numero, 9);
        EXPECT_EQ(erros[0].linha1, "caminho");
        EXPECT_EQ(erros[0].linha2, "Tabela = \"\"");
    }
    erros.clear();
    // This test never calls instala(), so no database is open. The table's name is known all the
    // same and appears in the second line, and the third carries the reason.
    EXPECT_EQ(AbreTabelaDestino(1, "...\\Geral\\Qo-RH-DBE.Mdb"), 0) << "its database is not open";
    ASSERT_EQ(erros.size(), 1u);
    EXPECT_EQ(erros[0].linha2, "Tabela = \"Empresas\"");
    EXPECT_FALSE(erros[0].linha3.isEmpty());
}

TEST_F(Frame, StepFourAsksForTheStepsAndTheConfirmation)
{
    instala();
    // Each row is one step further than the one before: step 2 missing asks for it with message 4,
    // step 3 missing with message 5, and with all three done only the confirmation, 12, is left.
    const struct {
        const char *nome;
        Etapas etapas;
        int mensagem;
    } casos[] = {{"only step 1", {false, true, false, false, false}, 4},
                 {"steps 1 and 2", {false, true, true, false, false}, 5},
                 {"declined", {false, true, true, true, false}, 12}};
    // No, which matters in the last case only, where the confirmation is declined.
    resposta = 7;
    for (const auto &c : casos) {
        SCOPED_TRACE(c.nome);
        mensagens.clear();
        // A copy for each case, since Processa receives the flags and marks step 4 in them.
        Etapas e = c.etapas;
        Processa(e);
        ASSERT_EQ(mensagens.size(), 1u);
        EXPECT_EQ(mensagens[0].first, c.mensagem);
        EXPECT_FALSE(e[4]);
        // Stopping this early must leave no trace: no database open and no folder made for the
        // source.
        EXPECT_FALSE(Publicas::DbOrgGeral.IsOpen());
        EXPECT_FALSE(QDir(Publicas::DirQoRH).exists("Fonte007"));
    }
}

TEST_F(Frame, ARunConvertsInTheDriversOrderAndPutsTheDatabasesInPlace)
{
    instala();
    // One row in a template table; the count on Bancos further down finds it again, which shows
    // that the template's contents reach the finished database.
    rh->adicionaModelo(2, fixtures::Campos{{"Código", 1}});
    Processa(etapa);
    EXPECT_TRUE(erros.empty());
    ASSERT_TRUE(etapa[4]);
    // Without payroll closings the entry converter asks message 10 (answered Sim).
    ASSERT_EQ(mensagens.size(), 3u);
    // Confirmation, the question asked on the way, and the closing message, in that order.
    EXPECT_EQ(mensagens[0].first, 12);
    EXPECT_EQ(mensagens[1].first, 10);
    EXPECT_EQ(mensagens[2].first, 6);
    EXPECT_EQ(mensagens[2].second, "") << "every row written";

    // The exact sequence matters, so it is compared as a whole list. Compaction comes after every
    // converter and covers the four per-source databases, not the shared Qo-RH-DBE.
    const QStringList esperadas = {
        "PsaRs", "DtpRs", "MedRs", "Birô!", "Cadastro: IteRs", "Cadastro: PrcRs", "Cadastro: EmpRs", "Cadastro: BcoRs",
        "Cadastro: FteRs", "Cadastro: SndRs", "Cadastro: DutRs", "Cadastro: DptRs", "Tabela: HexRs", "Tabela: HorRs",
        "Cadastro: MsgRs", "Cadastro: ProRs", "Cadastro: RetRs", "Tabela: TbaRs", "Cadastro: TdtRs", "Cadastro: VtrRs",
        "Cadastro: TsvRs", "Cadastro: LotRs", "Cadastro: FmaRs", "Cadastro: DccRs", "Cadastro: FerRs",
        // no payroll employee: the employee and entry converters show no step text
        "Compactando Qo-RH-EMP",
        "Compactando Qo-RH-FUN", "Compactando Qo-RH-LAN", "Compactando Qo-RH-FCH"};
    EXPECT_EQ(etapas, esperadas);

    for (Banco b : {Banco::DestDBE, Banco::DestEMP, Banco::DestFUN, Banco::DestLAN, Banco::DestFCH})
        EXPECT_TRUE(base::fileExists(rh->destino(b, 7))) << rh->destino(b, 7).toStdString();
    EXPECT_EQ(linhas(rh->destino(Banco::DestDBE, 7), "Bancos"), 1);
    EXPECT_FALSE(QDir(PastaPreparo()).exists()) << "nothing left of the preparation";
    // Exactly the four per-source databases: a helper file of the compaction or a stray copy would
    // show up in this list.
    const QStringList sobra = QDir(Publicas::DirQoRH + "/Fonte007").entryList(QDir::Files);
    EXPECT_EQ(sobra, (QStringList{"Qo-RH-EMP.Mdb", "Qo-RH-FCH.Mdb", "Qo-RH-FUN.Mdb", "Qo-RH-LAN.Mdb"}));
    for (const catalogo::InfoBanco &b : catalogo::bancos()) EXPECT_FALSE(HandleBanco(b.banco).IsOpen());
}

TEST_F(Frame, TheSharedDatabaseIsCopiedOnceThePerSourceOnesEveryRun)
{
    instala();
    Processa(etapa);
    ASSERT_TRUE(etapa[4]);
    // Rows the human-resources system added meanwhile.
    fixtures::adicionaLinhas(rh->destino(Banco::DestDBE, 7), "Bancos", {fixtures::Campos{{"Código", 5}}});
    // This row exists only in the finished database, not in the template, so its disappearance
    // after the second run proves that the file was replaced.
    fixtures::adicionaLinhas(rh->destino(Banco::DestEMP, 7), "Eventos", {fixtures::Campos{{"Código", 5}}});
    mensagens.clear();
    Processa(etapa);
    ASSERT_EQ(mensagens.size(), 3u) << "12, 10 (no payroll closings) and 6";
    EXPECT_EQ(linhas(rh->destino(Banco::DestDBE, 7), "Bancos"), 1) << "the shared database stays";
    EXPECT_EQ(linhas(rh->destino(Banco::DestEMP, 7), "Eventos"), 0) << "a fresh template copy";
}

TEST_F(Frame, AMissingSourceDatabaseStopsBeforeAnySlot)
{
    instala();
    // The last of the source databases goes missing, so others have already been opened when the
    // failure comes.
    ASSERT_TRUE(QFile::remove(folha->caminho(Banco::OrgLAN)));
    Processa(etapa);
    ASSERT_EQ(erros.size(), 1u);
    // A database that cannot be opened is named by its real path, and the table is given as "0"
    // because no table is involved yet.
    EXPECT_EQ(erros[0].linha1, CaminhoBanco(Banco::OrgLAN));
    EXPECT_EQ(erros[0].linha2, "Tabela = \"0\"");
    // The single message is the confirmation at the start.
    EXPECT_EQ(mensagens.size(), 1u) << "no message after the error box";
    EXPECT_FALSE(etapa[4]);
    // The databases that did open are closed again, and no table slot was tried.
    EXPECT_FALSE(Publicas::OrgEmpresas.IsOpen());
    EXPECT_FALSE(Publicas::DbOrgGeral.IsOpen());
}

TEST_F(Frame, AMissingTableStopsTheRunAndLeavesTheEarlierResults)
{
    instala();
    Processa(etapa); // an earlier, complete run
    ASSERT_TRUE(etapa[4]);
    fixtures::adicionaLinhas(rh->destino(Banco::DestEMP, 7), "Eventos", {fixtures::Campos{{"Código", 5}}});
    fixtures::adicionaLinhas(rh->destino(Banco::DestDBE, 7), "Bancos", {fixtures::Campos{{"Código", 9}}});
    // Read after the row was added, so the comparison at the end also proves that this row
    // survived.
    const QByteArray dbeAntes = base::readFile(rh->destino(Banco::DestDBE, 7));

    // The templates lose "Vínculos" (D43, which no converter uses) and "LançaFérias" (D46).
    for (const auto &[banco, slot] : {std::pair{Banco::DestFUN, 43}, std::pair{Banco::DestLAN, 46}}) {
        // The template is built again with one table number left out, so the file is a valid
        // database and the failure appears only when its slot is opened.
        QFile::remove(rh->modelo(banco));
        fixtures::criaBanco(rh->modelo(banco), banco, {slot});
    }
    erros.clear();
    mensagens.clear();
    etapas.clear();
    etapa[4] = false;
    Processa(etapa);
    // Two tables are missing in two databases, and both are reported in one run: opening goes on
    // after the first failure, so the user learns of them together.
    ASSERT_EQ(erros.size(), 2u) << "every destination slot is tried";
    // A table failure shows the shortened path text of its slot, unlike a database failure, which
    // shows the full path.
    EXPECT_EQ(erros[0].linha1, ".../Qo-RH/Fonte007/Qo-RH-FUN.Mdb");
    EXPECT_EQ(erros[0].linha2, "Tabela = \"Vínculos\"");
    EXPECT_EQ(erros[0].numero, dao::ErrTableNotFound);
    EXPECT_FALSE(erros[0].linha3.isEmpty());
    EXPECT_EQ(erros[1].linha1, ".../Qo-RH/Fonte007/Qo-RH-LAN.Mdb");
    EXPECT_EQ(erros[1].linha2, "Tabela = \"LançaFérias\"");
    EXPECT_EQ(mensagens.size(), 1u);
    EXPECT_FALSE(etapa[4]);
    // Converters start only once every slot is open, so not even the first step text may appear.
    EXPECT_TRUE(etapas.isEmpty()) << "nothing converted";

    // The one row is the one added after the first run; a database replaced by a new template copy
    // would count 0. Work happens in the preparation folder, so a stopped run does not reach the
    // earlier results.
    EXPECT_EQ(linhas(rh->destino(Banco::DestEMP, 7), "Eventos"), 1) << "the earlier conversion stays";
    EXPECT_EQ(base::readFile(rh->destino(Banco::DestDBE, 7)), dbeAntes);
    EXPECT_FALSE(QDir(PastaPreparo()).exists());
    for (const catalogo::InfoBanco &b : catalogo::bancos()) EXPECT_FALSE(HandleBanco(b.banco).IsOpen());
}

TEST_F(Frame, ADatabaseInUseStopsTheRun)
{
    instala();
    Processa(etapa);
    ASSERT_TRUE(etapa[4]);
    const QString fun = rh->destino(Banco::DestFUN, 7);
    const QByteArray antes = base::readFile(fun);
    // Holds the finished database as another program would, which makes it impossible for the run
    // to replace it.
    dao::Database emUso = dao::OpenDatabase(fun, dao::OpenMode::Exclusive); // the HR system
    erros.clear();
    etapa[4] = false;
    Processa(etapa);
    // Released before the checks, because the file is read directly further down.
    emUso.Close();
    ASSERT_EQ(erros.size(), 1u);
    EXPECT_EQ(erros[0].linha1, fun);
    EXPECT_EQ(erros[0].linha2, "Tabela = \"0\"");
    EXPECT_EQ(erros[0].numero, dao::ErrCannotOpenFile);
    EXPECT_FALSE(etapa[4]);
    // Byte for byte the same: the run stopped without writing to the database that was in use.
    EXPECT_EQ(base::readFile(fun), antes);
}

// A database that cannot be prepared names the file that failed: the preparation copy when its
// folder is missing, the template when it is missing, no database or a Jet file; never a place
// that is fine.
TEST_F(Frame, APreparationThatFailsNamesThePathThatFailed)
{
    // estraga damages a freshly made installation, and caminho then says which path the first box
    // must name. caixas differs because the missing folder fails for all five destination
    // databases, while one bad template gives a single box.
    const struct {
        const char *nome;
        std::function<void(const fixtures::InstalacaoRH &)> estraga;
        std::function<QString(const fixtures::InstalacaoRH &)> caminho; // line 1 of the first box
        int numero;
        size_t caixas;
    } casos[] = {
        {"the HR installation's Qo-RH folder missing",
         [](const fixtures::InstalacaoRH &) { ASSERT_TRUE(QDir(Publicas::DirQoRH).removeRecursively()); },
         [](const fixtures::InstalacaoRH &) { return base::joinPath(PastaPreparo(), u"Qo-RH-DBE.Mdb"); },
         base::PathNotFound, 5},
        {"a template missing",
         [](const fixtures::InstalacaoRH &rh) { ASSERT_TRUE(QFile::remove(rh.modelo(Banco::DestFUN))); },
         [](const fixtures::InstalacaoRH &rh) { return rh.modelo(Banco::DestFUN); }, base::FileNotFound, 1},
        {"a template that is no database",
         [](const fixtures::InstalacaoRH &rh) {
             // Overwritten, not deleted: the file is there and has a size, so the error must be
             // about its format and not about a missing file.
             QFile f(rh.modelo(Banco::DestLAN));
             ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
             f.write(QByteArray(4096, 'x'));
         },
         [](const fixtures::InstalacaoRH &rh) { return rh.modelo(Banco::DestLAN); }, dao::ErrUnrecognizedFormat, 1},
        {"a template that is a Jet file",
         [](const fixtures::InstalacaoRH &rh) {
             // QFile::copy does not overwrite an existing file, so the template has to go first.
             ASSERT_TRUE(QFile::remove(rh.modelo(Banco::DestEMP)));
             ASSERT_TRUE(QFile::copy(qEnvironmentVariable("QORH_SOURCE_DIR") + "/tests/fixtures/jet/testV1997.mdb",
                                     rh.modelo(Banco::DestEMP)));
         },
         [](const fixtures::InstalacaoRH &rh) { return rh.modelo(Banco::DestEMP); }, dao::ErrCannotOpenFile, 1},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.nome);
        // The previous case damaged its installation, so both are removed and built again;
        // otherwise one case's damage would show up in the next.
        for (const char *pasta : {"Folha", "RH"}) QDir(dir.file(pasta)).removeRecursively();
        erros.clear();
        etapa = Etapas{};
        instala();
        c.estraga(*rh);
        Processa(etapa);
        ASSERT_EQ(erros.size(), c.caixas);
        // The expected path is resolved first, so that two spellings of the same place do not
        // count as different.
        EXPECT_EQ(erros[0].linha1, base::resolvePath(c.caminho(*rh)));
        EXPECT_EQ(erros[0].linha2, "Tabela = \"0\"");
        EXPECT_EQ(erros[0].numero, c.numero);
        EXPECT_FALSE(erros[0].linha3.isEmpty());
        // Checks every box and not just the first: none may blame the shared database's final
        // place when the trouble lies in the preparation or a template.
        for (const Erro &e : erros) EXPECT_NE(e.linha1, CaminhoBanco(Banco::DestDBE)) << "its folder is fine";
        EXPECT_FALSE(etapa[4]);
    }
}

TEST_F(Frame, PathTextsOfTheErrorBox)
{
    // These texts come from the slot number and the source number alone, so nothing is installed
    // or opened. Source 7 is written with three digits, as Fonte007.
    Publicas::NumeroFonte = 7;
    EXPECT_EQ(TextoCaminhoSlot(Lado::Origem, 11), ".../Geral/GeralDBE.Mdb");
    EXPECT_EQ(TextoCaminhoSlot(Lado::Origem, 21), ".../Lirvo/Basico/LirvoDBE.Mdb");
    EXPECT_EQ(TextoCaminhoSlot(Lado::Origem, 37), ".../Lirvo/Fonte007/LirvoGER.Mdb");
    EXPECT_EQ(TextoCaminhoSlot(Lado::Origem, 52), ".../Lirvo/Fonte007/LirvoLAN.Mdb");
    EXPECT_EQ(TextoCaminhoSlot(Lado::Destino, 1), ".../Geral/Qo-RH-DBE.Mdb");
    // For this slot the text keeps the letters NNN although a source is chosen, while slot 48 in
    // the same folder shows 007.
    EXPECT_EQ(TextoCaminhoSlot(Lado::Destino, 29), ".../Qo-RH/FonteNNN/Qo-RH-EMP.Mdb");
    EXPECT_EQ(TextoCaminhoSlot(Lado::Destino, 48), ".../Qo-RH/Fonte007/Qo-RH-FCH.Mdb");
}

TEST_F(Frame, CompactionReplacesEachDatabaseOnlyWithACompleteCopy)
{
    instala();
    // Compaction works on the preparation folder, which a run would normally fill; here the four
    // templates are copied in by hand.
    ASSERT_TRUE(QDir().mkpath(PastaPreparo()));
    for (Banco b : {Banco::DestEMP, Banco::DestFUN, Banco::DestLAN, Banco::DestFCH})
        base::copyFile(rh->modelo(b), base::joinPath(PastaPreparo(), catalogo::banco(b).arquivo()));
    const QString fun = base::joinPath(PastaPreparo(), u"Qo-RH-FUN.Mdb");
    // The compacted copy is written under the name ending in -R, so a file left there by an
    // interrupted run must not get in the way.
    base::writeFile(base::joinPath(PastaPreparo(), u"Qo-RH-FUN-R.Mdb"), "leftover");
    // A damaged database cannot be compacted: it stays as it was.
    const QString lan = base::joinPath(PastaPreparo(), u"Qo-RH-LAN.Mdb");
    base::writeFile(lan, "not a database");
    CompactaDestino();
    EXPECT_FALSE(base::fileExists(base::joinPath(PastaPreparo(), u"Qo-RH-FUN-R.Mdb")));
    EXPECT_EQ(base::readFile(lan), "not a database");
    // A compaction that fails must not leave its unfinished copy behind either.
    EXPECT_FALSE(base::fileExists(base::joinPath(PastaPreparo(), u"Qo-RH-LAN-R.Mdb")));
    EXPECT_EQ(linhas(fun, "Funcionários"), 0) << "the compacted copy is a whole database";
    // Four files, one for each database: nothing was lost and no helper file remained.
    EXPECT_EQ(QDir(PastaPreparo()).entryList(QDir::Files).size(), 4);
}

TEST_F(Frame, RowsThatCouldNotBeWrittenAreCountedAndListed)
{
    instala();
    // Key 3 is already in the template and therefore in the copy the run works on, so writing
    // another 3 hits the primary key.
    rh->adicionaModelo(16, fixtures::Campos{{"Código", 3}});
    // While the banks converter runs, a write with a duplicate key and an assignment the field
    // refuses by design (too long a text).
    aoInformar = [](const QString &t) {
        // The hook is called for every step text and acts at this one only, while the banks
        // converter is the one at work.
        if (t != "Cadastro: BcoRs") return;
        dao::Recordset &ev = Publicas::DstEventos;
        // The refused text returns false and leaves the field at 3, so the write that follows
        // fails on the duplicate key. CancelUpdate then drops the pending record, leaving the
        // recordset usable for the converters still to come.
        EXPECT_TRUE(NovoRegistro(ev));
        EXPECT_TRUE(Atribui(ev, "Código", 3));
        EXPECT_FALSE(Atribui(ev, "Código", "não é número"));
        EXPECT_FALSE(Atualiza(ev));
        Passa([&] { ev.CancelUpdate(); });
    };
    Processa(etapa);
    ASSERT_TRUE(etapa[4]);
    // Two calls failed but one entry is expected: a refused assignment is not listed, only the row
    // that was not written.
    ASSERT_EQ(FalhasGravacao().size(), 1u);
    const FalhaGravacao &f = FalhasGravacao()[0];
    // The failure is filed under the converter running at that moment, even though the table
    // written to was Eventos.
    EXPECT_EQ(f.conversor, "ConverteBancos");
    EXPECT_EQ(f.tabela, "Eventos");
    EXPECT_EQ(f.chave, "Código=3");
    EXPECT_EQ(f.numero, dao::ErrDuplicateKey);
    EXPECT_EQ(f.codigoSqlite, SQLITE_CONSTRAINT_PRIMARYKEY); // the engine's own code, kept for whoever reads the log
    ASSERT_EQ(mensagens.size(), 3u) << "12, 10 (no payroll closings) and 6";
    EXPECT_EQ(mensagens[2].first, 6);
    // The closing message is the same 6 as in a clean run; the count in its extra text is what
    // tells them apart.
    EXPECT_TRUE(mensagens[2].second.startsWith("1 linha não gravada")) << mensagens[2].second.toStdString();
    // The log repeats what the list holds in memory; 3022 is the DAO number for a duplicate key.
    const QString log = QString::fromUtf8(base::readFile(ArquivoFalhas()));
    EXPECT_TRUE(log.contains("ConverteBancos")) << log.toStdString();
    EXPECT_TRUE(log.contains("Tabela Eventos; chave Código=3; Update: erro 3022")) << log.toStdString();
    EXPECT_TRUE(log.contains(QStringLiteral("(código SQLite %1)").arg(SQLITE_CONSTRAINT_PRIMARYKEY))) << log.toStdString();

    // A run without failures drops the earlier list.
    aoInformar = nullptr;
    // Both the list in memory and the log file must go, or the old failures would seem to belong
    // to this run.
    Processa(etapa);
    EXPECT_TRUE(FalhasGravacao().empty());
    EXPECT_FALSE(base::fileExists(ArquivoFalhas()));
}

} // namespace
