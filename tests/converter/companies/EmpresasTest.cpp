// Companies: new and existing companies written field by field, companies outside the payroll
// untouched, the recoded memo line by line, the process codes, and the default rows.
#include "Bancada.h"

namespace {

using namespace bancada;
using fixtures::com;
using fixtures::empresaFolha;
using fixtures::memoFolha;

// Runs ConverteEmpresas on small hand-built installations and checks the rows it leaves. Each test
// puts payroll companies in table 11 through folha, seeds rows that RH already has, converts once,
// and then reads the results by key with linha and chaves. Table 1 holds the companies, tables 4
// and 5 their default rows, and table 28 the processes that memo numbers are looked up in. Seeding
// must come before converte, which works on what is stored when it runs. The eSocial memo is
// compared as a split list in which element e sits at index e - 2.
class Empresas : public Bancada {};

// A payroll memo whose line n reads "L<n>", lines 1 to total.
QString memoNumerado(int total)
{
    // The map is keyed by line number, counted from 1, and total fixes how many lines the memo
    // has: memoNumerado(2) gives L1 and L2.
    std::map<int, QString> l;
    for (int n = 1; n <= total; ++n) l[n] = QStringLiteral("L%1").arg(n);
    return memoFolha(l, total);
}

// Company 1 exists in payroll alone and company 2 on both sides, so one run covers the insert and
// the update. In the update, fields with a payroll value are overwritten and the others keep what
// RH had.
TEST_F(Empresas, NewAndExistingCompaniesFieldByField)
{
    // Codes -3 and 0 have names of their own, so a row copied by mistake would be recognised by
    // its Nome40.
    folha->adiciona(11, std::vector<Campos>{com(empresaFolha(-3), {{"Nome", "negative"}}), com(empresaFolha(0), {{"Nome", "zero"}}),
                                            empresaFolha(1), com(empresaFolha(2), {{"Nome", "Nova Razão"}, {"Ddd", "1"}})});
    // Code 0 exists here too, and must still read "Zero do RH" afterwards: the payroll row with
    // that code neither inserts nor updates. Company 2 gets Sistemas, Logo1, TipoLogra and
    // ContCelNum values that differ from the new-row ones, so a reset would show.
    rh->adicionaModelo(1, std::vector<Campos>{
                              {{"Código", 0}, {"Nome40", "Zero do RH"}},
                              {{"Código", 2}, {"Nome40", "Antiga"}, {"Sistemas", "SNSNSNSNSN"}, {"Logo1", "logo.bmp"},
                               {"TipoLogra", "R"}, {"ContCelNum", "99999-0000"}, {"eSocial", "x\3"}},
                              {{"Código", 9}, {"Nome40", "De outra fonte"}, {"Sistemas", "NNNNNNNNNN"}},
                          });
    converte(Module1::ConverteEmpresas);
    EXPECT_EQ(etapas, QStringList{"Cadastro: EmpRs"});

    EXPECT_EQ(chaves(1), (QStringList{"0", "1", "2", "9"})) << "codes 0 and below are not copied";
    const Campos copiados = {{"CódigoLivre", "EMP001"},
                             {"Nome15", "Metalúrgica 1"},
                             {"Nome40", "Metalúrgica Exemplo 1 Ltda"},
                             {"Nome80", "Metalúrgica Exemplo 1 Indústria e Comércio Ltda"},
                             {"Logradouro", "Rua das Indústrias"},
                             {"Número", "101"},
                             {"Complemento", "Galpão 1"},
                             {"Bairro", "Distrito Industrial"},
                             {"Cep", "09010-100"},
                             {"Cidade", "Santo André"},
                             {"UF", "SP"},
                             {"ContFoneDDD", "01"},
                             {"ContCelDDD", "01"},
                             {"ContFoneNum", "4433-2101"},
                             {"ContNome", "Maria Souza"},
                             {"ContCPF", "123.456.789-09"},
                             {"ContFoneRamal", "21"},
                             {"ContFoneOutro", "4433-2100"},
                             {"ContEmail", "rh@metalurgica1.com.br"},
                             {"CNPJ", "12.345.678/0001-01"},
                             {"cei", ""},
                             {"Estadual", "123.456.789.110"},
                             {"Municipal", "98765"},
                             {"Internet", "www.metalurgica1.com.br"},
                             {"Observação", "Empresa de exemplo"},
                             {"livre1", "A"},
                             {"livre2", "B"},
                             {"livre3", "C"},
                             {"Livre4", "D"}};
    const Linha nova = linha(1, "1");
    confere(nova, copiados);
    // These fields keep what a new row starts with: empty texts, not nulls, and an S in each of
    // the ten places of Sistemas.
    confere(nova, {{"TipoLogra", ""}, {"CódigoCidade", ""}, {"DescritivoSitEsp", ""}, {"Sistemas", "SSSSSSSSSS"},
                   {"Logo1", ""}, {"Logo2", ""}, {"ContCelNum", ""}});

    const Linha existente = linha(1, "2");
    // Logo2 was not seeded for company 2, so it stays null here, while the new company has an
    // empty text. An update does not apply the new-row values.
    confere(existente, {{"Nome40", "Nova Razão"}, {"ContFoneDDD", "1"}, {"ContCelDDD", "1"}, {"CNPJ", "12.345.678/0001-02"},
                        {"Sistemas", "SNSNSNSNSN"}, {"Logo1", "logo.bmp"}, {"TipoLogra", "R"}, {"ContCelNum", "99999-0000"},
                        {"Logo2", dao::Variant()}});
    // The seeded memo had the single element "x", so a count of 79 means the full layout was
    // written over it.
    EXPECT_EQ(elementos(existente.at("eSocial")).size(), 79) << "the memo is replaced";
    confere(linha(1, "9"), {{"Nome40", "De outra fonte"}, {"Sistemas", "NNNNNNNNNN"}, {"eSocial", dao::Variant()}});
    confere(linha(1, "0"), {{"Nome40", "Zero do RH"}});
}

// Tables 4 and 5 get a row for each company in table 1, not just for those in payroll: codes 0 and
// 9 come from RH alone. A default row that already exists is left as it is, nulls included.
TEST_F(Empresas, EveryCompanyGetsItsMissingDefaultRows)
{
    folha->adiciona(11, empresaFolha(1));
    rh->adicionaModelo(1, std::vector<Campos>{{{"Código", 0}}, {{"Código", 9}}});
    rh->adicionaModelo(4, Campos{{"Código", 9}, {"DirMatriz", 77.0}, {"NatJur", "2062"}});
    rh->adicionaModelo(5, Campos{{"Código", 9}, {"AnoMês", "195001"}, {"BaseFérias", "1"}, {"PercFAP", 3.0}});
    converte(Module1::ConverteEmpresas);

    EXPECT_EQ(chaves(4), (QStringList{"0", "1", "9"}));
    // Table 5 is keyed by company and period, with the default row under 195001. Company 9 already
    // had that row, so it gets no second one.
    EXPECT_EQ(chaves(5), (QStringList{"0/195001", "1/195001", "9/195001"}));
    confere(linha(4, "9"), {{"DirMatriz", 77.0}, {"NatJur", "2062"}, {"TipoPonto", dao::Variant()}});
    confere(linha(5, "9", "195001"), {{"BaseFérias", "1"}, {"PercFAP", 3.0}, {"RegimeIRRF", dao::Variant()}});

    // Typed initialisation: texts "", dates DataVazia, every other type 0; then the row's values.
    const Linha par = linha(4, "1");
    // The expected value follows the column's type in the destination catalogue, so the loop needs
    // no list of fields. A type other than text, date or Boolean is expected to hold 0.
    const dao::TableDef &def = catalogo::tabela(catalogo::Lado::Destino, 4)->definicao;
    for (const auto &[campo, valor] : par) {
        // These two hold values of their own instead of the typed initial ones, so they are
        // checked after the loop.
        if (campo == "Código" || campo == "DirMatriz") continue;
        const dao::DataType tipo = def.fields[size_t(def.fieldIndex(campo))].type;
        const dao::Variant esperado = tipo == dao::DataType::Text   ? dao::Variant(QString())
                                      : tipo == dao::DataType::Date ? dao::Variant::date(Publicas::DataVazia)
                                      : tipo == dao::DataType::Boolean ? dao::Variant(false)
                                                                     : dao::Variant(0.0);
        EXPECT_EQ(txt(valor), txt(esperado)) << campo.toStdString();
    }
    // BaseData is checked by its day number as well, because the loop compares dates with
    // DataVazia and would follow a change of that constant.
    confere(par, {{"Código", 1}, {"DirMatriz", 1.0}, {"BaseData", dao::Variant::date(-657434)}, {"AlterouCNPJ", false}});
    confere(linha(5, "0", "195001"),
            {{"RegimeIRRF", "1"}, {"TipoImpostos", "1"}, {"DiasMês", "1"}, {"DiasAdm", "1"}, {"DiasRes", "1"},
             {"DiasRes1", "1"}, {"DiasRes2", "1"}, {"ArredLIQ", "0"}, {"ArredADT", "0"}, {"ArredDEC", "0"},
             {"ArredA13", "0"}, {"RefMês", "1"}, {"RefVtran", "1"}, {"BaseHoll", "1"}, {"BaseFérias", "2"},
             {"BaseDecTer", "2"}, {"BaseAviso", "2"}, {"BaseMaxDesVT", "2"}, {"BaseOutros", "2"}, {"CódFPAS", ""},
             {"PercFAP", 0.0}, {"PercMulta", 0.0}});
}

TEST_F(Empresas, TheMemoIsRecodedLineByLine)
{
    // Five lines more than the 80 that are kept. Since each line names its own number, a misplaced
    // one can be read off the failure.
    folha->adiciona(11, com(empresaFolha(1), {{"eSocial", memoNumerado(85)}}));
    rh->adicionaModelo(28, std::vector<Campos>{{{"Código", 4}, {"NrProc", "L60"}},
                                               {{"Código", 12}, {"NrProc", "L64"}},
                                               {{"Código", 7}, {"NrProc", "L12"}}});
    converte(Module1::ConverteEmpresas);

    // Element k of CamposDestino is stored line k - 1; the table gives the payroll line of each.
    std::map<int, QString> esperado;
    // Expects consecutive memo lines in elements de to ate, starting with the given line:
    // linhas(20, 22, 53) puts L53, L54 and L55 in elements 20, 21 and 22.
    auto linhas = [&](int de, int ate, int linha) {
        for (int e = de; e <= ate; ++e) esperado[e] = QStringLiteral("L%1").arg(linha + e - de);
    };
    linhas(5, 9, 4);
    linhas(10, 10, 50);
    linhas(11, 11, 9);
    linhas(12, 12, 80);
    linhas(13, 14, 16);
    linhas(15, 16, 51);
    linhas(17, 17, 10);
    linhas(18, 18, 18);
    linhas(20, 22, 53);
    linhas(23, 24, 24);
    linhas(25, 25, 18);
    linhas(26, 27, 31);
    linhas(29, 36, 35);
    linhas(38, 39, 58);
    linhas(40, 40, 61);
    esperado[41] = "004";
    esperado[42] = "L62";
    linhas(57, 57, 63);
    esperado[58] = "012";
    linhas(59, 59, 19);
    esperado[60] = ""; // line 21 names no process
    esperado[61] = "007";
    linhas(65, 65, 67);
    linhas(67, 69, 73);
    linhas(71, 75, 68);
    const Linha l = linha(1, "1");
    const QStringList el = elementos(l.at("eSocial"));
    ASSERT_EQ(el.size(), 79);
    // Elements absent from the table must be empty, so a line written to a place that should be
    // unused fails too.
    for (int e = 2; e <= 80; ++e) EXPECT_EQ(el[e - 2], esperado.count(e) ? esperado[e] : QString()) << "element " << e;
    EXPECT_EQ(txt(l.at("ContCPF")), "L13");
}

TEST_F(Empresas, MemoEdges)
{
    // Builds "1+2+...+20", five items more than the fifteen places the list has.
    QString vinte;
    for (int i = 1; i <= 20; ++i) vinte += QStringLiteral("%1%2").arg(i == 1 ? "" : "+").arg(i);
    const struct {
        const char *nome;
        dao::Variant memo;
        std::map<int, QString> elementos; // the elements checked; every other one is empty
        const char *contCPF;
    } casos[] = {
        {"an empty memo", "", {}, ""},
        {"no memo", dao::Variant(), {}, ""},
        {"text after the last line feed is no line", QString(memoFolha({{4, "a"}}, 4) + "line 5"), {{5, "a"}}, ""},
        {"a carriage return stays in its line", "1\r\n2\r\n3\r\n4\r\n", {{5, "4\r"}}, ""},
        {"fewer lines leave the rest empty", memoFolha({{13, "cpf"}}, 13), {}, "cpf"},
        {"three items", memoFolha({{62, "a+b+c"}, {63, "x"}}, 63), {{42, "a"}, {43, "b"}, {44, "c"}, {57, "x"}}, ""},
        {"an item and a plus", memoFolha({{62, "a+"}}, 62), {{42, "a"}, {43, ""}}, ""},
        {"twenty items keep fifteen", memoFolha({{62, vinte}, {63, "x"}}, 63), {}, ""},
        {"an empty process number", memoFolha({{60, ""}}, 80), {}, ""},
    };
    std::vector<Campos> empresas;
    // Each case becomes a company of its own, coded from 1, and all are converted in one run. A
    // value left over from another company's memo would therefore show, such as the b of "a+b+c"
    // in element 43 of "a+".
    for (int i = 0; i < int(std::size(casos)); ++i) empresas.push_back(com(empresaFolha(i + 1), {{"eSocial", casos[i].memo}}));
    folha->adiciona(11, empresas);
    converte(Module1::ConverteEmpresas);
    for (int i = 0; i < int(std::size(casos)); ++i) {
        SCOPED_TRACE(casos[i].nome);
        const Linha l = linha(1, QString::number(i + 1));
        const QStringList el = elementos(l.at("eSocial"));
        ASSERT_EQ(el.size(), 79);
        std::map<int, QString> esperado = casos[i].elementos;
        if (QString::fromUtf8(casos[i].nome).startsWith("twenty"))
            for (int e = 42; e <= 56; ++e) esperado[e] = QString::number(e - 41);
        if (QString::fromUtf8(casos[i].nome).startsWith("twenty")) esperado[57] = "x";
        for (int e = 2; e <= 80; ++e) EXPECT_EQ(el[e - 2], esperado.count(e) ? esperado[e] : QString()) << "element " << e;
        EXPECT_EQ(txt(l.at("ContCPF")), casos[i].contCPF);
    }
}

TEST_F(Empresas, MoreThanEightyLinesKeepTheFirstEighty)
{
    folha->adiciona(11, com(empresaFolha(1), {{"eSocial", memoFolha({{80, "line 80"}, {81, "line 81"}}, 90)}}));
    converte(Module1::ConverteEmpresas);
    EXPECT_EQ(elementos(linha(1, "1").at("eSocial"))[12 - 2], "line 80");
    EXPECT_EQ(Publicas::TextoAux[80], "line 80");
}

TEST_F(Empresas, AProcessCodeTheSourceDoesNotGiveKeepsTheStoredOne)
{
    // Company 2 was converted with another source, whose processes gave it the codes 005 and 006.
    QStringList guardado(79);
    guardado[41 - 2] = "005";
    guardado[58 - 2] = "006";
    guardado[60 - 2] = "008";
    // join puts 78 separators between the 79 elements, and the one appended closes the last.
    rh->adicionaModelo(1, Campos{{"Código", 2}, {"eSocial", guardado.join(QChar(3)) + QChar(3)}});
    rh->adicionaModelo(28, Campos{{"Código", 3}, {"NrProc", "P-AQUI"}});
    const QString memo = memoFolha({{60, "P-OUTRA"}, {64, "P-AQUI"}, {21, ""}}, 80);
    folha->adiciona(11, std::vector<Campos>{com(empresaFolha(1), {{"eSocial", memo}}), com(empresaFolha(2), {{"eSocial", memo}})});
    converte(Module1::ConverteEmpresas);

    const QStringList existente = elementos(linha(1, "2").at("eSocial"));
    EXPECT_EQ(existente[41 - 2], "005") << "not found here: the stored code stays";
    EXPECT_EQ(existente[58 - 2], "003") << "found: rewritten";
    EXPECT_EQ(existente[60 - 2], "008") << "an empty number finds nothing either";
    const QStringList nova = elementos(linha(1, "1").at("eSocial"));
    // A new company has no stored code to fall back on, so a number that is not found leaves the
    // element empty.
    EXPECT_EQ(nova[41 - 2], "");
    EXPECT_EQ(nova[58 - 2], "003");
}

TEST_F(Empresas, AreaCodes)
{
    // The two stored codes differ, so writing one of them over the other would be noticed.
    rh->adicionaModelo(1, Campos{{"Código", 4}, {"ContFoneDDD", "21"}, {"ContCelDDD", "22"}});
    // The area code is cut to its first two characters, so "0112" gives "01", and a shorter one
    // such as "7" is taken whole.
    folha->adiciona(11, std::vector<Campos>{com(empresaFolha(1), {{"Ddd", "0112"}}), com(empresaFolha(2), {{"Ddd", "7"}}),
                                            com(empresaFolha(3), {{"Ddd", dao::Variant()}}),
                                            com(empresaFolha(4), {{"Ddd", dao::Variant()}})});
    converte(Module1::ConverteEmpresas);
    confere(linha(1, "1"), {{"ContFoneDDD", "01"}, {"ContCelDDD", "01"}});
    confere(linha(1, "2"), {{"ContFoneDDD", "7"}, {"ContCelDDD", "7"}});
    // No area code: a new company keeps its new-row values, an existing one the values it had.
    confere(linha(1, "3"), {{"ContFoneDDD", dao::Variant()}, {"ContCelDDD", ""}});
    confere(linha(1, "4"), {{"ContFoneDDD", "21"}, {"ContCelDDD", "22"}});
}

} // namespace
