// Legal processes: the rows of the source written field by field, new and existing, the event
// code lists built through the worksheet, and the process-number lookup.
#include "Bancada.h"

#include "companies/Processos.h"

namespace {

using namespace bancada;
using fixtures::com;
using fixtures::processoFolha;

// Converts legal processes from payroll table 13 into table 28 and checks the rows, the event-code
// texts and the number lookup. Event codes depend on the worksheet, so mapeia must set its rows
// before the conversion. Tests that look at the open table or at the shared arrays TextoAux and
// CamposDestino call abre and then the routine itself; the others leave the whole run to converte.
class Processos : public Bancada {};

TEST_F(Processos, TheSourcesRowsAreWrittenFieldByField)
{
    // Itens receives the worksheet row, not the payroll event: event 003 in row 6 gives 006.
    mapeia({{6, "003"}, {17, "008"}, {18, "009"}});
    // Only source 1 from second key 1 on is converted, so codes 90, 91 and 40 must not arrive.
    folha->adiciona(13, std::vector<Campos>{
                            com(processoFolha(0, 5, 90), {{"NrProc", "earlier source"}}),
                            com(processoFolha(1, 0, 91), {{"NrProc", "second key 0"}}),
                            processoFolha(1, 1, 10),
                            com(processoFolha(1, 2, 20), {{"IdVara", dao::Variant()}, {"Itens", dao::Variant()}, {"TpProc", dao::Variant()}}),
                            com(processoFolha(1, 3, 30), {{"IdVara", "abc"}}),
                            com(processoFolha(2, 1, 40), {{"NrProc", "later source"}}),
                        });
    // A template row with the same identity is edited in place; another template row stays.
    rh->adicionaModelo(28, std::vector<Campos>{{{"Código", 20}, {"Título", "Modelo"}, {"TpProc", "9"}, {"IndMatéria", "7"}},
                                               {{"Código", 99}, {"Título", "Outro"}, {"NrProc", "X"}}});
    // The steps are run by hand because the position of DstProcessos must be read before the
    // tables are closed.
    abre();
    etapas.clear();
    Module1::ConverteProcessos();
    EXPECT_EQ(etapas, QStringList{"Cadastro: PrcRs"});
    EXPECT_EQ(Publicas::DstProcessos.Value("Código").toInt64(), 10) << "left on its first row";
    workflow::FechaTudo();

    EXPECT_EQ(chaves(28), (QStringList{"10", "20", "30", "99"}));
    // Itens has thirteen places of three digits, filled from the left and padded with zeros to 39
    // characters.
    confere(linha(28, "10"), {{"Título", ""},
                              {"ValidadeIni", ""},
                              {"ValidadeFim", ""},
                              {"TpProc", "1"},
                              {"NrProc", "0000000-00.2023.5.02.0010"},
                              {"IndAutoria", "1"},
                              {"IndMatéria", "12"},
                              {"CódTerc", ""},
                              {"Abrange", ""},
                              {"CódMuni", "3547809"},
                              {"UF", "SP"},
                              {"CódVara", "0012"},
                              {"CódSusp", "0001"},
                              {"IndSusp", "01"},
                              {"DtDecisão", "15/03/2023"},
                              {"IndDepo", "N"},
                              {"Itens", "006017018000000000000000000000000000000"},
                              {"CódIncide", "1"},
                              {"ExtDecisão", "1"}});
    // Null copied as stored; no IdVara leaves IndMatéria as it was; no Itens gives no codes.
    confere(linha(28, "20"), {{"Título", ""}, {"TpProc", dao::Variant()}, {"IndMatéria", "7"}, {"Itens", QString(39, '0')}});
    // IdVara is read as a number, so "abc" gives 0, unlike a null, which writes nothing.
    confere(linha(28, "30"), {{"IndMatéria", "0"}});
    confere(linha(28, "99"), {{"Título", "Outro"}, {"NrProc", "X"}});
}

TEST_F(Processos, NoRowOfTheSourceWritesNothing)
{
    // The only row belongs to source 2, yet the step is still announced.
    folha->adiciona(13, std::vector<Campos>{processoFolha(2, 1, 40)});
    converte(Module1::ConverteProcessos);
    EXPECT_EQ(etapas, QStringList{"Cadastro: PrcRs"});
    EXPECT_TRUE(linhas(28).empty());
}

TEST_F(Processos, EventCodeLists)
{
    std::map<int, QString> coluna2;
    for (int r = 2; r <= 13; ++r) coluna2[r] = QString::number(99 + r); // events 101..112 in rows 2..13
    coluna2[45] = "045";
    coluna2[50] = "046";
    // Events are compared by value, so "45" equals "045", and I045 gives 045 rather than 060.
    coluna2[60] = "45"; // the same event again, lower row wins
    // The case with I000 shows that this zero is not taken for an event; otherwise it would give
    // 070.
    coluna2[70] = "-";  // a row without a payroll event reads 0
    mapeia(coluna2);
    // The list ends after eleven codes, at 012 for I111, although thirteen places exist.
    const QString doze = "I101 I102 I103 I104 I105 I106 I107 I108 I109 I110 I111 I112";
    const struct {
        const char *nome;
        dao::Variant itens;
        const char *codigos;
    } casos[] = {
        {"twelve mapped items give eleven codes", doze, "002003004005006007008009010011012000000"},
        {"an unmapped item adds nothing", "I999 I045", "045000000000000000000000000000000000000"},
        {"an event in two rows gives the lower", "I045", "045000000000000000000000000000000000000"},
        {"reading resumes five characters on", "I045I046", "045000000000000000000000000000000000000"},
        {"a lower-case i starts no item", "i045 I046", "050000000000000000000000000000000000000"},
        {"items without an event number give no code", "I000 Ixyz I-01 I045", "045000000000000000000000000000000000000"},
        {"the last item without a separator", "I101,I102", "002003000000000000000000000000000000000"},
        {"no items", "", "000000000000000000000000000000000000000"},
    };
    std::vector<Campos> origem;
    // Second keys start at 1 because key 0 is not converted; the same number serves as the code to
    // read back.
    for (int i = 0; i < int(std::size(casos)); ++i)
        origem.push_back(com(processoFolha(1, i + 1, i + 1), {{"Itens", casos[i].itens}}));
    folha->adiciona(13, origem);
    converte(Module1::ConverteProcessos);
    for (int i = 0; i < int(std::size(casos)); ++i)
        EXPECT_EQ(txt(linha(28, QString::number(i + 1)).at("Itens")), casos[i].codigos) << casos[i].nome;
}

// BuscaProcesso reads the number from TextoAux at its second argument and writes the code, padded
// to three digits, to CamposDestino at its first.
TEST_F(Processos, TheLookupGivesTheLowestCodeOfTheNumber)
{
    // Code 8 has no NrProc, so the lookup must cope with a null number in the table.
    rh->adicionaModelo(28, std::vector<Campos>{{{"Código", 3}, {"NrProc", "A-1"}},
                                               {{"Código", 7}, {"NrProc", "A-1"}},
                                               {{"Código", 5}, {"NrProc", "B-2"}},
                                               {{"Código", 8}}});
    abre();
    const struct {
        const char *nome;
        const char *numero;
        const char *codigo;
    } casos[] = {
        {"two rows with the number", "A-1", "003"},
        {"a number no row carries", "Z-9", ""},
        {"found after a miss", "B-2", "005"},
        {"exact comparison", "a-1", ""},
        {"a blank is part of the number", "A-1 ", ""},
    };
    for (const auto &c : casos) {
        Publicas::TextoAux[60] = QString::fromUtf8(c.numero);
        // The old value makes a miss visible: the slot must be emptied, not left alone.
        Publicas::CamposDestino[41] = "old";
        Module1::BuscaProcesso(41, 60);
        EXPECT_EQ(Publicas::CamposDestino[41], QString::fromUtf8(c.codigo)) << c.nome;
    }
    // An empty number gives "" without a search: the table stays where it was.
    Publicas::DstProcessos.Seek("=", 7);
    Publicas::TextoAux[60].clear();
    Publicas::CamposDestino[41] = "old";
    Module1::BuscaProcesso(41, 60);
    EXPECT_EQ(Publicas::CamposDestino[41], "");
    EXPECT_EQ(Publicas::DstProcessos.Value("Código").toInt64(), 7);
}

TEST_F(Processos, TheLookupOnAnEmptyTableGivesNothing)
{
    // With no row in the table the lookup must still empty its slot, here 61 instead of 41.
    abre();
    Publicas::TextoAux[12] = "A-1";
    Publicas::CamposDestino[61] = "old";
    Module1::BuscaProcesso(61, 12);
    EXPECT_EQ(Publicas::CamposDestino[61], "");
}

} // namespace
