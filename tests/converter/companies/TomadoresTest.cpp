// Service takers: which centres are takers, level and taker rows field by field, template rows
// edited, the recoded memo, and the inscription-type, status and Obs2 rules.
#include "Bancada.h"

namespace {

using namespace bancada;
using fixtures::centroFolha;
using fixtures::com;
using fixtures::memoFolha;

// Each test puts payroll centres in table 31, runs ConverteTomadores once and looks up the
// resulting rows of table 26 by taker code. Template rows and process rows must be in place before
// converte is called, since the run reads them.
class Tomadores : public Bancada {};

// A centre counts as a taker here when its code has six characters and its CGC holds text: 0101 is
// too short, 01020304 too long, and 030303 and 040404 have an empty or missing CGC. Level rows
// follow from accepted takers, so 03 and 04 get none.
TEST_F(Tomadores, TakersAndTheirLevelRows)
{
    // Centre 010202 has a name of 45 characters and a free text of 17, so that the cuts to 40 and
    // 15 show in its row.
    folha->adiciona(31, std::vector<Campos>{
                            com(centroFolha("0101"), {}),
                            centroFolha("010101"),
                            com(centroFolha("010202"), {{"Nome", QString(45, 'N')}, {"CCLivre", "0123456789ABCDEFG"}}),
                            com(centroFolha("01020304"), {}),
                            centroFolha("020101"),
                            com(centroFolha("030303"), {{"CGC", ""}}),
                            com(centroFolha("040404"), {{"CGC", dao::Variant()}}),
                        });
    // A template row with a taker's code keeps what the taker table does not write.
    rh->adicionaModelo(26, Campos{{"Código", "010202"}, {"Nome", "Antigo"}, {"TipoLogra", "Av"}, {"Email", "a@b.c"},
                                  {"FoneDDD", "11"}, {"InEsoc", true}});
    converte(Module1::ConverteTomadores);
    EXPECT_EQ(etapas, QStringList{"Cadastro: TsvRs"});

    EXPECT_EQ(chaves(26), (QStringList{"01", "010101", "010202", "02", "020101"}));
    // In a level row CNPJ and eSocial stay without value, unlike the empty strings a new taker row
    // gets in fields it has no data for.
    confere(linha(26, "01"), {{"Nome", "Nível 01: (Inserido na Conversão)"}, {"LivreUso", "LIVRE 01"}, {"CNPJ", dao::Variant()},
                              {"eSocial", dao::Variant()}});
    confere(linha(26, "02"), {{"Nome", "Nível 02: (Inserido na Conversão)"}, {"LivreUso", "LIVRE 02"}});
    confere(linha(26, "010101"), {{"Nome", "Construtora Cliente 010101"},
                                  {"LivreUso", "OBRA-010101"},
                                  {"TipoLogra", ""},
                                  {"CódigoCidade", ""},
                                  {"Contato", ""},
                                  {"Documento", ""},
                                  {"FoneDDD", ""},
                                  {"FoneNUM", ""},
                                  {"FoneRAM", ""},
                                  {"Obs2", ""},
                                  {"Email", ""},
                                  {"Logradouro", "Avenida das Obras"},
                                  {"Número", "500"},
                                  {"Complemento", ""},
                                  {"Bairro", "Centro"},
                                  {"Cep", "09020-200"},
                                  {"Cidade", "São Bernardo do Campo"},
                                  {"UF", "SP"},
                                  {"TipoIns", "1"},
                                  {"CNPJ", "98.765.432/0001-01"},
                                  {"Obs1", "Contrato de empreitada"},
                                  {"CódigoGPS", "2631"},
                                  {"CódigoREC", "650"},
                                  {"Ativo", "Sim"},
                                  {"InEsoc", false}});
    // TipoLogra, Email and FoneDDD are still the template's, while Nome is replaced and InEsoc
    // goes from true to false.
    confere(linha(26, "010202"), {{"Nome", QString(40, 'N')}, {"LivreUso", "0123456789ABCDE"}, {"TipoLogra", "Av"},
                                  {"Email", "a@b.c"}, {"FoneDDD", "11"}, {"InEsoc", false}, {"CNPJ", "98.765.432/0001-02"}});
}

TEST_F(Tomadores, TheMemoIsRecodedIntoTwentySixLines)
{
    std::map<int, QString> l;
    for (int n = 1; n <= 70; ++n) l[n] = QStringLiteral("L%1").arg(n);
    l[1] = "6";
    folha->adiciona(31, com(centroFolha("010101"), {{"eSocial", memoFolha(l, 70)}}));
    rh->adicionaModelo(28, std::vector<Campos>{{{"Código", 2}, {"NrProc", "L8"}}, {{"Código", 9}, {"NrProc", "L32"}}});
    converte(Module1::ConverteTomadores);

    const QStringList esperado = {"", "", "4", "L4", "L5", "L6", "002", "", "L11", "L12", "L30", "L31", "009",
                                  "L33", "L34", "", "", "", "", "", "", "", "", "", "L35", ""};
    EXPECT_EQ(elementos(linha(26, "010101").at("eSocial")), esperado);
    EXPECT_EQ(Publicas::TextoAux[80], "L63") << "line 63 is the last one kept";
    EXPECT_EQ(Publicas::TextoAux[17], "");
}

TEST_F(Tomadores, RulesOfTheTakerFields)
{
    const struct {
        const char *nome;
        Campos centro;    // changes to the centre
        Campos esperado;  // in the taker row
    } casos[] = {
        {"line 1 reads 5", {{"eSocial", memoFolha({{1, "5"}}, 1)}}, {{"TipoIns", "1"}}},
        {"line 1 reads 05", {{"eSocial", memoFolha({{1, "05"}}, 1)}}, {{"TipoIns", "1"}}},
        {"line 1 reads 6", {{"eSocial", memoFolha({{1, "6"}}, 1)}}, {{"TipoIns", "4"}}},
        {"line 1 reads 1", {{"eSocial", memoFolha({{1, "1"}}, 1)}}, {{"TipoIns", "1"}}},
        {"line 1 reads 2", {{"eSocial", memoFolha({{1, "2"}}, 1)}}, {{"TipoIns", "2"}}},
        {"line 1 reads 12", {{"eSocial", memoFolha({{1, "12"}}, 1)}}, {{"TipoIns", "1"}}},
        {"line 1 reads 0", {{"eSocial", memoFolha({{1, "0"}}, 1)}}, {{"TipoIns", ""}}},
        {"line 1 is empty", {{"eSocial", memoFolha({}, 1)}}, {{"TipoIns", ""}}},
        {"line 1 starts with a letter", {{"eSocial", memoFolha({{1, "A5"}}, 1)}}, {{"TipoIns", ""}}},
        {"a line without its line feed", {{"eSocial", "5"}}, {{"TipoIns", ""}}},
        {"lines ended by CR LF", {{"eSocial", "5\r\n\r\n\r\n4\r\n"}}, {{"TipoIns", "1"}}},
        {"no memo", {{"eSocial", dao::Variant()}}, {{"TipoIns", ""}, {"eSocial", QString(26, QChar(3))}}},
        {"status O", {{"Status", "O"}}, {{"Ativo", "Não"}}},
        {"status o", {{"Status", "o"}}, {{"Ativo", "Sim"}}},
        {"empty status", {{"Status", ""}}, {{"Ativo", "Sim"}}},
        {"no status", {{"Status", dao::Variant()}}, {{"Ativo", "Sim"}}},
        {"Obs2 of two characters", {{"Obs2", "12"}}, {{"CódigoGPS", "12"}, {"CódigoREC", "12"}}},
        {"no Obs2", {{"Obs2", dao::Variant()}}, {{"CódigoGPS", dao::Variant()}, {"CódigoREC", dao::Variant()}}},
        {"no name and no free text", {{"Nome", dao::Variant()}, {"CCLivre", dao::Variant()}}, {{"Nome", ""}, {"LivreUso", ""}}},
    };
    std::vector<Campos> centros;
    // i = 0 gives 10, padded to 0010 behind level 01, so the code is 010010. It needs six
    // characters to be a taker, and the checking loop must build the same code to find the row.
    for (int i = 0; i < int(std::size(casos)); ++i)
        centros.push_back(com(centroFolha(QStringLiteral("01%1").arg(i + 10, 4, 10, QLatin1Char('0'))), casos[i].centro));
    folha->adiciona(31, centros);
    converte(Module1::ConverteTomadores);
    for (int i = 0; i < int(std::size(casos)); ++i) {
        SCOPED_TRACE(casos[i].nome);
        const Linha l = linha(26, QStringLiteral("01%1").arg(i + 10, 4, 10, QLatin1Char('0')));
        confere(l, casos[i].esperado);
        // The taker memo's line 3 is the inscription type too.
        EXPECT_EQ(elementos(l.at("eSocial")).value(2), txt(l.at("TipoIns")));
    }
}

} // namespace
