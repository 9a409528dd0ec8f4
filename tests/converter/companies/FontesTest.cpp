// Source periods and parameters: the period rows added with their new-row values, the values of
// Fontes and Configuração carried into later periods, the parameter row edited, and the rows of
// other sources untouched.
#include "Bancada.h"

namespace {

using namespace bancada;
using fixtures::com;
using fixtures::configuracaoFolha;
using fixtures::fonteFolha;

class Fontes : public Bancada {
protected:
    static QString mes(int ano, int m) { return QStringLiteral("%1%2").arg(ano).arg(m, 2, 10, QLatin1Char('0')); }
};

TEST_F(Fontes, PeriodsCarryTheLatestFontesAndConfiguracaoValues)
{
    folha->adiciona(24, std::vector<Campos>{
                            com(fonteFolha(0, "202301"), {{"TipoImpostos", "zero"}}),
                            com(fonteFolha(1, "202301"), {{"TipoImpostos", "3"}, {"Reserva1", "1,5"}, {"CodFpas", "515"}}),
                            com(fonteFolha(1, "202306"), {{"TipoImpostos", "4"}, {"Reserva1", "2"}, {"CodFpas", "507"},
                                                          {"PercEmpregador", dao::Variant()}, {"Natureza", "0123"},
                                                          {"altcgc", "S"}, {"NatJur", "2240"}}),
                            com(fonteFolha(2, "202312"), {{"TipoImpostos", "dois"}}),
                        });
    std::vector<Campos> cfg;
    for (int m = 1; m <= 12; ++m)
        cfg.push_back(com(configuracaoFolha(mes(2023, m)), {{"ArredLíquido", QString::number(m)}, {"RegimeCaixa", m % 2 == 0}}));
    folha->adiciona(35, cfg);
    rh->adicionaModelo(4, std::vector<Campos>{{{"Código", 1}, {"DirMatriz", 1.0}, {"NumConvMTB", "antigo"}},
                                              {{"Código", 2}, {"DirMatriz", 2.0}, {"NatJur", "outra fonte"}}});
    rh->adicionaModelo(5, std::vector<Campos>{{{"Código", 1}, {"AnoMês", "195001"}, {"TipoImpostos", "base"}},
                                              {{"Código", 2}, {"AnoMês", "202301"}, {"TipoImpostos", "outra"}}});
    converte(Module1::ConverteFontes);
    EXPECT_EQ(etapas, QStringList{"Cadastro: FteRs"});

    QStringList esperadas{"1/195001"};
    for (int m = 1; m <= 12; ++m) esperadas << "1/" + mes(2023, m);
    esperadas << "2/202301";
    EXPECT_EQ(chaves(5), esperadas);
    confere(linha(5, "1", "195001"), {{"TipoImpostos", "base"}, {"RegimeIRRF", dao::Variant()}});
    confere(linha(5, "2", "202301"), {{"TipoImpostos", "outra"}});
    for (int m = 1; m <= 12; ++m) {
        SCOPED_TRACE(m);
        const bool junho = m >= 6;
        confere(linha(5, "1", mes(2023, m)),
                {// new-row values
                 {"DiasRes1", "1"}, {"DiasRes2", "1"}, {"RefMês", "1"}, {"RefVtran", "1"}, {"BaseHoll", "1"},
                 {"BaseFérias", "1"}, {"BaseDecTer", "1"}, {"BaseAviso", "1"}, {"BaseMaxDesVT", "1"}, {"BaseOutros", "1"},
                 // Fontes values of January, then of June
                 {"TipoImpostos", junho ? "4" : "3"}, {"CódFPAS", junho ? "507" : "515"}, {"CódTER", "0115"},
                 {"CódREC", "115"}, {"PercEmpresa", junho ? dao::Variant() : dao::Variant(20.0)},
                 {"PercAcidentes", 3.0}, {"PercTerceiros", 5.8}, {"PercProLabores", 20.0}, {"PercAutônomos", 20.0},
                 {"PercReserva", 0.0}, {"PercFAP", junho ? 2.0 : 1.5},
                 // Configuração values of the period's own month
                 {"RegimeIRRF", m % 2 == 0 ? "2" : "1"}, {"DiasMês", "1"}, {"DiasAdm", "1"}, {"DiasRes", "2"},
                 {"ArredLIQ", QString::number(m)}, {"ArredADT", "1"}, {"ArredDEC", "0"}, {"ArredA13", "0"},
                 {"PercMulta", 40.0}});
    }
    // The parameters from the latest row, June's.
    confere(linha(4, "1"), {{"DirMatriz", 1.0},
                            {"Classificação", "N"},
                            {"TipoInscrição", "1"},
                            {"CódSindicato", "001"},
                            {"BaseData", dao::Variant::date(45292)},
                            {"CcBanco", "001"},
                            {"CCConta", "12345"},
                            {"CcDv", "6"},
                            {"CnpjAnterior", ""},
                            {"CNAECódigo", "2599399"},
                            {"CNAEDescrição", "Fabricação de outros produtos de metal"},
                            {"NatJur", "2240"},
                            {"NumProp", 2.0},
                            {"NumFami", 1.0},
                            {"AlterouCNPJ", true},
                            {"AlterouEnd", false},
                            {"AlterouCNAE", false},
                            {"CódCentral", ""},
                            {"CódCEF", "123456"},
                            {"CódBcoDom", "001"},
                            {"EmpResp", "N"},
                            {"IndRecFgts", "1"},
                            {"IndRecInss", "1"},
                            {"msg1", "Feliz aniversário!"},
                            {"msg2", ""},
                            {"Msg3", ""},
                            {"CódPagGPS", "2100"},
                            {"NumConvMTB", ""},
                            {"DarfCódRec", "0561"},
                            {"DarfNumRef", ""},
                            {"CódigoCidade", "3547809"},
                            {"Reserva1", "2"},
                            {"Reserva2", ""},
                            {"Reserva3", ""},
                            {"TipoPonto", "01"}});
    confere(linha(4, "2"), {{"NatJur", "outra fonte"}});
    EXPECT_EQ(Publicas::GradesDaJanela().GradeSort.GetText(1, 12), mes(2023, 12)) << "the grid keeps the sorted periods";
}

TEST_F(Fontes, PeriodsOfOnlyOneTable)
{
    const struct {
        const char *nome;
        std::vector<const char *> fontes, configuracao;
        // period: expected TipoImpostos (Fontes) and ArredLIQ (Configuração, its month)
        std::vector<std::tuple<const char *, const char *, const char *>> linhas;
    } casos[] = {
        {"a Fontes period after the last Configuração one",
         {"202401"},
         {"202311", "202312"},
         {{"202311", "1", "11"}, {"202312", "1", "12"}, {"202401", "x202401", "12"}}},
        {"a Configuração period before the first Fontes one",
         {"202301"},
         {"202212", "202301"},
         {{"202212", "1", "12"}, {"202301", "x202301", "01"}}},
        {"Configuração rows but no Fontes row", {}, {"202301"}, {{"202301", "1", "01"}}},
        {"Fontes rows but no Configuração row", {"202305"}, {}, {{"202305", "x202305", "0"}}},
        {"neither", {}, {}, {}},
    };
    int n = 0;
    for (const auto &c : casos) {
        SCOPED_TRACE(c.nome);
        instala(dir.file(QString::number(++n)));
        for (const char *p : c.fontes) folha->adiciona(24, com(fonteFolha(1, p), {{"TipoImpostos", QString("x") + p}}));
        for (const char *p : c.configuracao)
            folha->adiciona(35, com(configuracaoFolha(p), {{"ArredLíquido", QString(p).right(2)}}));
        converte(Module1::ConverteFontes);
        QStringList esperadas;
        for (const auto &[periodo, tipo, arred] : c.linhas) {
            esperadas << QString("1/") + periodo;
            confere(linha(5, "1", periodo), {{"TipoImpostos", tipo}, {"ArredLIQ", arred}});
        }
        EXPECT_EQ(chaves(5), esperadas);
        EXPECT_TRUE(linhas(4).empty()) << "no parameter row is added";
        if (c.fontes.empty() && c.configuracao.empty()) {
            EXPECT_EQ(Publicas::GradesDaJanela().GradeSort.MaxRows(), 0);
        }
    }
}

TEST_F(Fontes, EachPeriodReadsItsOwnRowsValues)
{
    const struct {
        dao::Variant reserva1;
        double percFAP;
    } fap[] = {{"1,5", 1.5}, {"2", 2}, {"1,2,3", 1.2}, {"", 0}, {"3", 3}, {dao::Variant(), 0}, {" 4 , 5", 4.5}};
    std::vector<Campos> fontes;
    for (int i = 0; i < int(std::size(fap)); ++i) fontes.push_back(com(fonteFolha(1, mes(2023, i + 1)), {{"Reserva1", fap[i].reserva1}}));
    folha->adiciona(24, fontes);
    const struct {
        dao::Variant sim;
        const char *regime, *dias;
    } cfg[] = {{true, "2", "1"}, {false, "1", "2"}, {dao::Variant(), "1", "2"}};
    for (int i = 0; i < int(std::size(cfg)); ++i)
        folha->adiciona(35, com(configuracaoFolha(mes(2023, i + 1)), {{"RegimeCaixa", cfg[i].sim}, {"MaxDiasMês", cfg[i].sim}}));
    converte(Module1::ConverteFontes);
    for (int i = 0; i < int(std::size(fap)); ++i)
        EXPECT_EQ(txt(linha(5, "1", mes(2023, i + 1)).at("PercFAP")), txt(fap[i].percFAP))
            << "Reserva1 " << txt(fap[i].reserva1).toStdString();
    for (int i = 0; i < int(std::size(cfg)); ++i) {
        SCOPED_TRACE(txt(cfg[i].sim).toStdString());
        confere(linha(5, "1", mes(2023, i + 1)), {{"RegimeIRRF", cfg[i].regime}, {"DiasMês", cfg[i].dias}});
    }
}

TEST_F(Fontes, ParameterEdges)
{
    const struct {
        const char *nome;
        Campos fonte;     // the latest row's changes
        Campos esperado;  // in the parameter row
    } casos[] = {
        {"lower-case s", {{"altcgc", "s"}, {"AltEnd", "S"}, {"AltCnae", dao::Variant()}},
         {{"AlterouCNPJ", false}, {"AlterouEnd", true}, {"AlterouCNAE", false}}},
        {"a short nature", {{"Natureza", "7"}}, {{"TipoPonto", "7"}}},
        {"texts that begin with numbers", {{"Diretório", "12 (filial)"}, {"Proprietários", "3 sócios"}, {"Familiares", "x"}},
         {{"DirMatriz", 12.0}, {"NumProp", 3.0}, {"NumFami", 0.0}}},
        {"no values: the fields keep theirs",
         {{"Diretório", dao::Variant()}, {"Proprietários", dao::Variant()}, {"Natureza", dao::Variant()}, {"NatJur", dao::Variant()}},
         {{"DirMatriz", 1.0}, {"NumProp", 9.0}, {"TipoPonto", "TP"}, {"NatJur", dao::Variant()}}},
    };
    int n = 0;
    for (const auto &c : casos) {
        SCOPED_TRACE(c.nome);
        instala(dir.file(QString::number(++n)));
        folha->adiciona(24, std::vector<Campos>{fonteFolha(1, "202301"), com(fonteFolha(1, "202302"), c.fonte)});
        rh->adicionaModelo(4, Campos{{"Código", 1}, {"DirMatriz", 1.0}, {"NumProp", 9.0}, {"TipoPonto", "TP"}, {"NatJur", "old"}});
        converte(Module1::ConverteFontes);
        confere(linha(4, "1"), c.esperado);
    }
}

TEST_F(Fontes, ASourceWithoutFontesRowsLeavesTheParametersAlone)
{
    // The seek for the latest row lands on a lower source's row.
    folha->adiciona(24, fonteFolha(0, "202301"));
    rh->adicionaModelo(4, Campos{{"Código", 1}, {"NatJur", "old"}});
    converte(Module1::ConverteFontes);
    confere(linha(4, "1"), {{"NatJur", "old"}});
    EXPECT_TRUE(linhas(5).empty());
}

TEST_F(Fontes, ASecondRunKeepsTheNewRowOnlyFields)
{
    folha->adiciona(24, fonteFolha(1, "202301"));
    folha->adiciona(35, configuracaoFolha("202301"));
    rh->adicionaModelo(5, std::vector<Campos>{
                              {{"Código", 1}, {"AnoMês", "202212"}, {"TipoImpostos", "old"}, {"RegimeIRRF", "9"}},
                              {{"Código", 1}, {"AnoMês", "202301"}, {"DiasRes1", "7"}, {"TipoImpostos", "old"}, {"RegimeIRRF", "9"}},
                          });
    converte(Module1::ConverteFontes);
    confere(linha(5, "1", "202301"), {{"DiasRes1", "7"}, {"TipoImpostos", "2"}, {"RegimeIRRF", "1"}, {"BaseFérias", dao::Variant()}});
    // A period no longer in the payroll tables is not touched.
    confere(linha(5, "1", "202212"), {{"TipoImpostos", "old"}, {"RegimeIRRF", "9"}});
}

} // namespace
