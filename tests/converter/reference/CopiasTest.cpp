// The plain reference copies and the unions: new rows with their new-only values, rows already
// there edited in the mapped fields only, rows the source lacks untouched, the start values,
// the value conversions and the refused values that are listed.
#include "Bancada.h"

#include "reference/Copias.h"

namespace {

using namespace bancada;
using fixtures::com;

class Copias : public Bancada {};

TEST_F(Copias, BanksNewAndAlreadyThere)
{
    // Codes 0 and -3 are in the source to be skipped, bank 1 is new and bank 2 is already in the
    // destination.
    folha->adiciona(12, std::vector<Campos>{com(fixtures::bancoFolha(0), {}), fixtures::bancoFolha(1),
                                            fixtures::bancoFolha(2), com(fixtures::bancoFolha(-3), {})});
    // Bank 2 was typed in by a user of the human-resources system; bank 7 the source lacks.
    rh->adicionaModelo(2, std::vector<Campos>{{{"Código", 2}, {"Nome15", "Antigo"}, {"TipoLogra", "Av"}, {"Fax", "x"}},
                                              {{"Código", 7}, {"Nome15", "Sete"}}});
    converte(Module1::ConverteBancos);
    EXPECT_EQ(etapas, QStringList{"Cadastro: BcoRs"});
    EXPECT_EQ(chaves(2), (QStringList{"1", "2", "7"})) << "codes 0 and below are not copied";
    // A new row takes the mapped fields from the source and gets an empty TipoLogra, a field the
    // source does not supply.
    confere(linha(2, "1"), {{"CódigoLivre", "BCO001"}, {"NúmeroBanco", "001"}, {"Nome15", "Banco 1"},
                            {"Nome40", "Banco Exemplo 1 S.A."}, {"NúmeroAgência", "0001-1"}, {"NomeAgência", "Agência Centro 1"},
                            {"TipoLogra", ""}, {"Logradouro", "Rua XV de Novembro"}, {"Número", "201"},
                            {"Complemento", "Térreo"}, {"Bairro", "Centro"}, {"Cep", "01013-000"}, {"Cidade", "São Paulo"},
                            {"UF", "SP"}, {"Ddd", "011"}, {"Telefone", "3322-1001"}, {"NomeContato", "Gerente 1"},
                            {"Ramal", "10"}, {"Fax", "3322-1000"}, {"Internet", "www.banco1.com.br"},
                            {"Email", "agencia@banco1.com.br"}, {"Observação", "Conta salário"}, {"livre1", "L1-1"},
                            {"livre2", "L2-1"}});
    // Nome15 and Fax are mapped and lose what the user typed, while TipoLogra is not mapped and
    // keeps "Av". A field moved into the mapping would start overwriting such entries.
    confere(linha(2, "2"), {{"Nome15", "Banco 2"}, {"Fax", "3322-1000"}, {"TipoLogra", "Av"}});
    confere(linha(2, "7"), {{"Nome15", "Sete"}});
}

TEST_F(Copias, UnionsGetTheirInitialValuesOnlyWhenNew)
{
    // Unions 1 to 3 are new and differ in their dialling code, union 4 is already stored and has a
    // null one, and code 0 must not be copied.
    folha->adiciona(29, std::vector<Campos>{fixtures::sindicatoFolha(1), com(fixtures::sindicatoFolha(2), {{"Ddd", "9"}}),
                                            com(fixtures::sindicatoFolha(3), {{"Ddd", "(11)"}}),
                                            com(fixtures::sindicatoFolha(4), {{"Ddd", dao::Variant()}}),
                                            fixtures::sindicatoFolha(0)});
    // TipoIns, FormCSind and Estab3 hold values other than the initial ones, so applying the
    // initial values to an existing row would show.
    rh->adicionaModelo(7, Campos{{"Código", 4}, {"TipoIns", "2"}, {"FormCSind", "SAL*0,01"}, {"FoneDDD", "21"},
                                 {"Estab3", short(5)}, {"Nome", "Antigo"}});
    converte(Module1::ConverteSindicatos);
    EXPECT_EQ(etapas, QStringList{"Cadastro: SndRs"});
    EXPECT_EQ(chaves(7), (QStringList{"1", "2", "3", "4"}));
    // The complete row expected for a new union: the mapped fields first, then the initial values,
    // which are "1" for TipoIns, empty text for the fields in the loop below and zero for Estab1
    // to Estab8.
    Campos novo{{"Nome", "Sindicato dos Metalúrgicos 1"}, {"Logradouro", "Rua do Trabalho"}, {"Número", "301"},
                {"Complemento", "Sala 1"}, {"Bairro", "Vila Operária"}, {"Cep", "09030-300"}, {"Cidade", "Santo André"},
                {"UF", "SP"}, {"FoneDDD", "11"}, {"FoneNUM", "4455-6601"}, {"Contato", "José Lima"}, {"FoneRAM", "30"},
                {"CNPJ", "11.222.333/0001-01"}, {"Entidade", "000.000.000.001"}, {"Site", "www.sindmetal1.org.br"},
                {"Email", "contato@sindmetal1.org.br"}, {"MêsDesconto", "03"}, {"Obs1", "Contribuição em março"},
                {"Reserva1", "R1-1"}, {"Reserva2", "R2-1"}, {"TipoIns", "1"}};
    for (const char *c : {"LivreUso", "TipoLogra", "CódigoCidade", "Obs2", "Documento", "IdadesCreche", "FormCreche1",
                          "FormCreche2", "Periodicidade", "FormAdcSvc", "FormLimSvc", "FormCAA", "FormCAN", "FormCSind",
                          "FormCAssoc", "FormANT", "FormRES"})
        novo.emplace_back(c, "");
    // Stored as short, like the Estab3 of the row above, so the comparison is made with the
    // field's own type.
    for (int n = 1; n <= 8; ++n) novo.emplace_back(QStringLiteral("Estab%1").arg(n), short(0));
    confere(linha(7, "1"), novo);
    // The area code by the dialling-code rule: "9" gives "09", "(11)" gives "11".
    confere(linha(7, "2"), {{"FoneDDD", "09"}});
    // Punctuation is dropped and two digits need no padding, whereas the single "9" above is
    // filled with a zero on the left.
    confere(linha(7, "3"), {{"FoneDDD", "11"}});
    // A union already there takes the twenty mapped fields and keeps the rest; a dialling code
    // with no value leaves its FoneDDD.
    confere(linha(7, "4"), {{"Nome", "Sindicato dos Metalúrgicos 4"}, {"TipoIns", "2"}, {"FormCSind", "SAL*0,01"},
                            {"FoneDDD", "21"}, {"Estab3", short(5)}, {"CNPJ", "11.222.333/0001-04"}});
}

TEST_F(Copias, WorkingDaysAreKeyedByTheirNineDigitTextAndChangeOnlyTheirCount)
{
    // The numeric key is turned into text of nine digits with zeros on the left: 1202401 becomes
    // "001202401". Zero is no key and is skipped, and the last number already has ten digits.
    folha->adiciona(30, std::vector<Campos>{{{"FteAnoMês", 1202401}, {"Tipo", short(1)}, {"QtdeDias", short(22)}},
                                            {{"FteAnoMês", 1202402}, {"Tipo", short(1)}, {"QtdeDias", short(20)}},
                                            {{"FteAnoMês", 0}, {"Tipo", short(1)}, {"QtdeDias", short(9)}},
                                            {{"FteAnoMês", 1234567890}, {"Tipo", short(1)}, {"QtdeDias", short(9)}}});
    // The first row matches the padded key and has its count replaced; the second has a prefix
    // that the source does not contain.
    rh->adicionaModelo(9, std::vector<Campos>{{{"FteAnoMês", "001202402"}, {"Tipo", short(1)}, {"QtdeDias", short(5)}},
                                              {{"FteAnoMês", "002202401"}, {"Tipo", short(1)}, {"QtdeDias", short(7)}}});
    converte(Module1::ConverteDiasUteis);
    EXPECT_EQ(etapas, QStringList{"Cadastro: DutRs"});
    // Neither "000000000" nor a shortened form of the ten-digit number may appear among the keys.
    EXPECT_EQ(chaves(9), (QStringList{"001202401/1", "001202402/1", "002202401/1"}));
    confere(linha(9, "001202401"), {{"QtdeDias", short(22)}});
    confere(linha(9, "001202402"), {{"QtdeDias", short(20)}});
    confere(linha(9, "002202401"), {{"QtdeDias", short(7)}}); // a row the payroll no longer has stays
    // Ten digits do not fit the nine-character key: listed, not cut.
    ASSERT_EQ(workflow::AtribuicoesRecusadas().size(), 1u);
    const workflow::AtribuicaoRecusada &r = workflow::AtribuicoesRecusadas()[0];
    EXPECT_EQ(r.tabela, "DiasUteis");
    EXPECT_EQ(r.campo, "FteAnoMês");
    EXPECT_EQ(r.valor, "1234567890");
    EXPECT_EQ(r.numero, dao::ErrFieldTooSmall);
}

TEST_F(Copias, MessagesProfessionsWithholdingsTransportsAndFares)
{
    // Five copies share one test, so the input of all of them is set up first. Message 1 replaces
    // a stored text, message 2 has a null one and message 9 exists in the destination alone.
    folha->adiciona(22, std::vector<Campos>{{{"Código", 1}, {"Descrição", "Feliz aniversário"}},
                                            {{"Código", 2}, {"Descrição", dao::Variant()}}});
    rh->adicionaModelo(20, std::vector<Campos>{{{"Código", 1}, {"Descrição", "Antiga"}}, {{"Código", 9}, {"Descrição", "Nove"}}});
    folha->adiciona(27, std::vector<Campos>{
                            {{"Código", 1}, {"NumCBO", "7243-15"}, {"Descrição", "Soldador"}, {"eSocial", "A\nB\n"}},
                            {{"Código", 2}, {"NumCBO", "4110-10"}, {"Descrição", "Auxiliar"}, {"eSocial", "A\r\nB"}},
                            {{"Código", 3}, {"NumCBO", dao::Variant()}, {"Descrição", "Sem memo"}}});
    // Funções and InEsoc have no source field. Profession 2 holds values in them that differ from
    // those a new row gets, so that their survival can be seen.
    rh->adicionaModelo(21, Campos{{"Código", 2}, {"Funções", "Arquivo"}, {"InEsoc", true}, {"Descrição", "Velha"}});
    // The third row has an empty Centro, which is part of the key, and must be skipped.
    folha->adiciona(37, std::vector<Campos>{{{"Centro", "010101"}, {"AnoMês", "202401"}, {"VnRetenção", 110.5}},
                                            {{"Centro", "010102"}, {"AnoMês", "202401"}, {"VnRetenção", 20.0}},
                                            {{"Centro", ""}, {"AnoMês", "202401"}, {"VnRetenção", 1.0}}});
    rh->adicionaModelo(22, Campos{{"Centro", "010102"}, {"AnoMês", "202401"}, {"VnCompensação", 3.0}, {"perIni", "202301"}});
    // The description is made by joining Descrição and DesParte2, either of which may be missing.
    // CódVB is text in the source and a number in the destination: "12", null and "abc" cover the
    // three outcomes.
    folha->adiciona(25, std::vector<Campos>{{{"Código", 1}, {"Descrição", "Vale "}, {"DesParte2", "Transporte"}, {"CódVB", "12"}},
                                            {{"Código", 2}, {"Descrição", "Ônibus"}, {"CódVB", dao::Variant()}},
                                            {{"Código", 3}, {"Descrição", dao::Variant()}, {"DesParte2", "Metrô"}, {"CódVB", "abc"}}});
    // One tariff is null, which must still give a row, and one AnoMês is empty, which must not.
    folha->adiciona(28, std::vector<Campos>{{{"AnoMês", "202401"}, {"Código", 3}, {"VnTarifa", 4.4}},
                                            {{"AnoMês", "202402"}, {"Código", 3}, {"VnTarifa", dao::Variant()}},
                                            {{"AnoMês", ""}, {"Código", 5}, {"VnTarifa", 1.0}}});
    // The databases are opened once for the five conversions and closed before anything is
    // checked, so the rows read below are those that were really stored.
    abre();
    for (auto c : {Module1::ConverteMensagens, Module1::ConverteProfissoes, Module1::ConverteRetencoes,
                   Module1::ConverteTransportes, Module1::ConverteVtran})
        c();
    workflow::FechaTudo();
    // The steps appear in the order of the calls above.
    EXPECT_EQ(etapas, (QStringList{"Cadastro: MsgRs", "Cadastro: ProRs", "Cadastro: RetRs", "Cadastro: TdtRs", "Cadastro: VtrRs"}));

    EXPECT_EQ(chaves(20), (QStringList{"1", "2", "9"}));
    confere(linha(20, "1"), {{"Descrição", "Feliz aniversário"}});
    // A null text arrives as an empty string, and the row is created all the same.
    confere(linha(20, "2"), {{"Descrição", ""}});
    confere(linha(20, "9"), {{"Descrição", "Nove"}});

    // Line feeds in the eSocial memo are replaced by the character with code 3.
    const QString sep(QChar(3));
    // The last line feed is converted as well, so the text ends with a separator. The initial
    // Funções and InEsoc are empty and false.
    confere(linha(21, "1"), {{"Funções", ""}, {"InEsoc", false}, {"NumCBO", "7243-15"}, {"Descrição", "Soldador"},
                             {"eSocial", "A" + sep + "B" + sep}});
    // Only the line feed of a CR LF pair is replaced and the CR stays in the text: "A\r\nB"
    // becomes A, CR, character 3, B.
    confere(linha(21, "2"), {{"Funções", "Arquivo"}, {"InEsoc", true}, {"NumCBO", "4110-10"}, {"Descrição", "Auxiliar"},
                             {"eSocial", "A\r" + sep + "B"}});
    confere(linha(21, "3"), {{"NumCBO", ""}, {"eSocial", ""}});

    EXPECT_EQ(chaves(22), (QStringList{"010101/202401", "010102/202401"}));
    // VnCompensação, perIni and PerFim come from the initial values of a new row; the row after
    // this one existed and keeps its 3.0 and "202301".
    confere(linha(22, "010101"), {{"VnRetenção", 110.5}, {"VnCompensação", 0.0}, {"perIni", ""}, {"PerFim", ""}});
    confere(linha(22, "010102"), {{"VnRetenção", 20.0}, {"VnCompensação", 3.0}, {"perIni", "202301"}});

    // The space between the words comes from the source text "Vale "; the join adds none, so
    // "Metrô" with no first part has no leading space.
    confere(linha(24, "1"), {{"Descrição", "Vale Transporte"}, {"CódigoVB", 12}});
    confere(linha(24, "2"), {{"Descrição", "Ônibus"}, {"CódigoVB", 0}});
    // "abc" has no number in it and gives 0, the same as null.
    confere(linha(24, "3"), {{"Descrição", "Metrô"}, {"CódigoVB", 0}});

    EXPECT_EQ(chaves(25), (QStringList{"202401/3", "202402/3"}));
    confere(linha(25, "202401", "3"), {{"VnTarifa", 4.4}});
    // A null tariff is stored as 0.0 under its own key and does not drop the row.
    confere(linha(25, "202402", "3"), {{"VnTarifa", 0.0}});
    // The skipped rows, the nulls and the "abc" all count as ordinary input: they leave no refused
    // value and no write failure.
    EXPECT_TRUE(workflow::AtribuicoesRecusadas().empty());
    EXPECT_TRUE(workflow::FalhasGravacao().empty());
}

TEST_F(Copias, EmptySourcesLeaveTheDestinationsUntouched)
{
    rh->adicionaModelo(2, Campos{{"Código", 5}, {"Nome15", "Cinco"}});
    rh->adicionaModelo(25, Campos{{"AnoMês", "202001"}, {"Código", 1}, {"VnTarifa", 2.0}});
    // The one fare in the source has no AnoMês, so this table is read but has nothing to copy, a
    // different case from a source with no rows.
    folha->adiciona(28, Campos{{"AnoMês", ""}, {"Código", 1}, {"VnTarifa", 9.0}});
    abre();
    // Walks the list of copies itself, so a member added to it later is covered here without
    // changing the test.
    for (const reference::Membro &m : reference::Membros()) reference::Copia(m);
    workflow::FechaTudo();
    // One step is announced for each member, even when its source is empty.
    EXPECT_EQ(etapas.size(), int(reference::Membros().size()));
    EXPECT_EQ(chaves(2), QStringList{"5"});
    EXPECT_EQ(chaves(25), QStringList{"202001/1"});
    confere(linha(25, "202001"), {{"VnTarifa", 2.0}});
    // Table 7 had no rows, and the initial values of a union must not create one without a source
    // row.
    EXPECT_TRUE(chaves(7).isEmpty());
}

} // namespace
