// Source periods and parameters: the period rows added with their new-row values, the values of
// Fontes and Configuração carried into later periods, the parameter row edited, and the rows of
// other sources untouched.
#include "Bancada.h"

#include "base/Numbers.h"
#include "workflow/Comum.h"

#include <functional>

namespace {

using namespace bancada;
using fixtures::com;
using fixtures::configuracaoFolha;
using fixtures::fonteFolha;

// Checks ConverteFontes, which merges the periods of payroll tables 24 and 35 into one row per
// period in table 5 and edits the source's parameter row in table 4. Values travel forward: those
// of a payroll row last until a later row of the same table replaces them. The first tests state
// the expected values by hand. The last one converts an installation, repeats the carrying on a
// twin with a slower walk and compares the rows, so the first run's periods and rows must be saved
// before the twin takes its place.
class Fontes : public Bancada {
protected:
    // The month is padded to two digits, so mes(2023, 3) gives "202303". With equal widths, text
    // order is also time order.
    static QString mes(int ano, int m) { return QStringLiteral("%1%2").arg(ano).arg(m, 2, 10, QLatin1Char('0')); }
};

// Source 1 is the one converted. Its two Fontes rows and twelve Configuração rows are carried
// independently, so a single period row can mix January's tax values with its own month's
// rounding.
TEST_F(Fontes, PeriodsCarryTheLatestFontesAndConfiguracaoValues)
{
    // Rows of sources 0 and 2 surround those of source 1. Source 2's period is later than June, so
    // a carry that ignored the source would put "dois" in December.
    folha->adiciona(24, std::vector<Campos>{
                            com(fonteFolha(0, "202301"), {{"TipoImpostos", "zero"}}),
                            com(fonteFolha(1, "202301"), {{"TipoImpostos", "3"}, {"Reserva1", "1,5"}, {"CodFpas", "515"}}),
                            com(fonteFolha(1, "202306"), {{"TipoImpostos", "4"}, {"Reserva1", "2"}, {"CodFpas", "507"},
                                                          {"PercEmpregador", dao::Variant()}, {"Natureza", "0123"},
                                                          {"altcgc", "S"}, {"NatJur", "2240"}}),
                            com(fonteFolha(2, "202312"), {{"TipoImpostos", "dois"}}),
                        });
    std::vector<Campos> cfg;
    // ArredLíquido differs in every month and RegimeCaixa alternates, so a value taken from a
    // neighbouring month is noticed.
    for (int m = 1; m <= 12; ++m)
        cfg.push_back(com(configuracaoFolha(mes(2023, m)), {{"ArredLíquido", QString::number(m)}, {"RegimeCaixa", m % 2 == 0}}));
    folha->adiciona(35, cfg);
    // Source 1 needs a parameter row here because the run edits that row and does not add one.
    // Source 2's row, in this table and the next, must come through unchanged.
    rh->adicionaModelo(4, std::vector<Campos>{{{"Código", 1}, {"DirMatriz", 1.0}, {"NumConvMTB", "antigo"}},
                                              {{"Código", 2}, {"DirMatriz", 2.0}, {"NatJur", "outra fonte"}}});
    rh->adicionaModelo(5, std::vector<Campos>{{{"Código", 1}, {"AnoMês", "195001"}, {"TipoImpostos", "base"}},
                                              {{"Código", 2}, {"AnoMês", "202301"}, {"TipoImpostos", "outra"}}});
    converte(Module1::ConverteFontes);
    EXPECT_EQ(etapas, QStringList{"Cadastro: FteRs"});

    // January and June occur in both payroll tables but give one row each, so fourteen rows of
    // source 1's data make twelve periods. The 195001 row stays beside them, and source 2's 202312
    // adds nothing.
    QStringList esperadas{"1/195001"};
    for (int m = 1; m <= 12; ++m) esperadas << "1/" + mes(2023, m);
    esperadas << "2/202301";
    EXPECT_EQ(chaves(5), esperadas);
    confere(linha(5, "1", "195001"), {{"TipoImpostos", "base"}, {"RegimeIRRF", dao::Variant()}});
    confere(linha(5, "2", "202301"), {{"TipoImpostos", "outra"}});
    for (int m = 1; m <= 12; ++m) {
        SCOPED_TRACE(m);
        // June's null PercEmpregador is copied as a null; January's 20.0 does not show through it.
        // PercFAP comes from Reserva1: "1,5" gives 1.5 until May, and "2" gives 2.0 from June on.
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

// Carrying goes forward only. A period before the first row of a table keeps the new-row values of
// that table's fields, "1" for TipoImpostos and "0" for ArredLIQ, while a period after its last
// row takes that row's values.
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
        // Each case gets an installation in a folder of its own, numbered from 1, so the rows of
        // one case cannot reach the next.
        instala(dir.file(QString::number(++n)));
        for (const char *p : c.fontes) folha->adiciona(24, com(fonteFolha(1, p), {{"TipoImpostos", QString("x") + p}}));
        // The value is the last two digits of the period, so it tells which month it came from:
        // the "12" expected in 202401 was carried from 202312.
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
        // The grid is reached through Publicas and not through the installation, so with no
        // periods it must be empty and not still hold those of the case before.
        if (c.fontes.empty() && c.configuracao.empty()) {
            EXPECT_EQ(Publicas::GradesDaJanela().GradeSort.MaxRows(), 0);
        }
    }
}

// One run covers all the conversions, a month for each. Table 24 has seven months and table 35
// three, so the comparison of the yes/no fields stops at March.
TEST_F(Fontes, EachPeriodReadsItsOwnRowsValues)
{
    // The first comma becomes the decimal point and the number is read from the start of the text:
    // "1,2,3" turns into "1.2,3" and gives 1.2. Blanks inside are skipped. An empty or null text
    // gives 0, which replaces the value carried from the month before.
    const struct {
        dao::Variant reserva1;
        double percFAP;
    } fap[] = {{"1,5", 1.5}, {"2", 2}, {"1,2,3", 1.2}, {"", 0}, {"3", 3}, {dao::Variant(), 0}, {" 4 , 5", 4.5}};
    std::vector<Campos> fontes;
    for (int i = 0; i < int(std::size(fap)); ++i) fontes.push_back(com(fonteFolha(1, mes(2023, i + 1)), {{"Reserva1", fap[i].reserva1}}));
    folha->adiciona(24, fontes);
    // The two fields use opposite codes: yes is "2" in RegimeIRRF but "1" in DiasMês. A null
    // counts as no in both.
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
        // Null is handled in two ways. Diretório, Proprietários and Natureza leave the stored
        // value alone when null, whereas NatJur is copied as it is, so a null there erases "old".
        Campos fonte;     // the latest row's changes
        // The flags are true for a capital S alone; "s" and null both give false. Number fields
        // take the number the text begins with, so "12 (filial)" gives 12 and "x" gives 0.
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
        // The changes go into the later of two rows, since the parameters are read from the latest
        // one. The values of 202301 must not be used in place of its nulls.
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
    // Source 0's 202301 is not a period of source 1 either, so no period row is made from it.
    EXPECT_TRUE(linhas(5).empty());
}

TEST_F(Fontes, ASecondRunKeepsTheNewRowOnlyFields)
{
    folha->adiciona(24, fonteFolha(1, "202301"));
    folha->adiciona(35, configuracaoFolha("202301"));
    // Both rows exist before the run. The payroll has 202301 but not 202212, so the first is
    // updated and the second must be left alone.
    rh->adicionaModelo(5, std::vector<Campos>{
                              {{"Código", 1}, {"AnoMês", "202212"}, {"TipoImpostos", "old"}, {"RegimeIRRF", "9"}},
                              {{"Código", 1}, {"AnoMês", "202301"}, {"DiasRes1", "7"}, {"TipoImpostos", "old"}, {"RegimeIRRF", "9"}},
                          });
    converte(Module1::ConverteFontes);
    // The carried fields are written again, but DiasRes1 and BaseFérias get a value only when a
    // row is created. The stored "7" and the null therefore survive.
    confere(linha(5, "1", "202301"), {{"DiasRes1", "7"}, {"TipoImpostos", "2"}, {"RegimeIRRF", "1"}, {"BaseFérias", dao::Variant()}});
    // A period no longer in the payroll tables is not touched.
    confere(linha(5, "1", "202212"), {{"TipoImpostos", "old"}, {"RegimeIRRF", "9"}});
}

} // namespace

// ---- The carried values against the straightforward walk ----

namespace {

using namespace bancada;
using namespace workflow;
using fixtures::com;
using fixtures::configuracaoFolha;
using fixtures::fonteFolha;

// The straightforward way of carrying: every Fontes row of the source, from its earliest period
// on, is written into the row of its own period and of every later one, and likewise every
// Configuração row in index order; later rows overwrite. Quadratic in the periods, kept here
// only to hold the converter's single pass to it. The periods and rows are the converter's own
// (it runs first on this installation's twin); this walks them again over copies of them.
void carregaComoAntes(const QStringList &lista)
{
    // The recordsets must be open and NumeroFonte set before this runs. The walk moves per from
    // period to period while fte or cfg stays on the row being copied.
    dao::Recordset &fte = Publicas::OrgFontes;
    dao::Recordset &cfg = Publicas::OrgConfiguracao;
    dao::Recordset &per = Publicas::DstFtePeriodicos;
    const qint32 fonte = Publicas::NumeroFonte;
    // Position 0 of the list is a blank, so the search starts at 1 and a result of 0 can mean that
    // the period is not listed.
    const auto posicao = [&](const QString &p) { return int(lista.indexOf(p, 1)) < 1 ? 0 : int(lista.indexOf(p, 1)); };
    // Writes the same values into every listed period from desde to the end. Later calls overwrite
    // earlier ones, so the callers must go through their rows in ascending period order for the
    // latest values to win.
    const auto carrega = [&](int desde, const std::function<void()> &escreve) {
        for (int m = desde; m < lista.size(); ++m) {
            Passa([&] { per.Seek("=", fonte, lista[m]); });
            if (!Achou(per)) continue;
            Passa([&] { per.Edit(); });
            escreve();
            Atualiza(per);
        }
    };
    // Each pair names the destination field first and the payroll field second.
    const auto copia = [](const std::vector<std::pair<const char *, const char *>> &pares, const dao::Recordset &de) {
        for (const auto &[d, o] : pares) Copia(Publicas::DstFtePeriodicos, QString::fromUtf8(d), de, QString::fromUtf8(o));
    };
    // Seeking on the source alone lands on its earliest period. When the source has no rows, the
    // seek can stop at a higher source's row, which is why Código is compared next.
    Passa([&] { fte.Seek(">=", fonte); });
    if (Achou(fte) && LeNumero(fte, "Código") == fonte) {
        const int s = posicao(LeTexto(fte, "AnoMês"));
        // When the earliest period is not in the list, s is 0 and the loop does not run. Otherwise
        // it starts there and skips the listed periods for which this source has no Fontes row.
        for (int k = qMax(s, 1); s && k < lista.size(); ++k) {
            Passa([&] { fte.Seek("=", fonte, lista[k]); });
            if (!Achou(fte)) continue;
            Passa([&] { per.Seek("=", fonte, lista[k]); });
            if (!Achou(per)) continue;
            // Only the first comma is changed, so "3,3" becomes "3.3" and gives 3.3. The number is
            // worked out once, before the row is carried to the later periods.
            QString reserva1 = LeTexto(fte, "Reserva1");
            if (const qsizetype v = reserva1.indexOf(','); v >= 0) reserva1[v] = '.';
            const double percFAP = base::leadingNumber(reserva1);
            carrega(k, [&] {
                copia({{"TipoImpostos", "TipoImpostos"}, {"CódFPAS", "CodFpas"}, {"CódTER", "CodTer"},
                       {"CódREC", "CodRecSefip"}, {"PercEmpresa", "PercEmpregador"}, {"PercAcidentes", "PercAcidentes"},
                       {"PercTerceiros", "PercTerceiros"}, {"PercProLabores", "PercProLabores"},
                       {"PercAutônomos", "PercAutonomos"}, {"PercReserva", "PercReserva"}},
                      fte);
                Atribui(per, "PercFAP", percFAP);
            });
        }
    }
    Passa([&] { cfg.Seek(">=", QString()); });
    if (Achou(cfg))
        for (bool anda = true; anda && !Terminou(cfg); anda = Avanca(cfg)) {
            // Configuração rows are not tied to a source, so all of them are walked. One whose
            // period is not listed is skipped, and continue still moves on to the next row.
            const int s = posicao(LeTexto(cfg, "AnoMês"));
            if (!s) continue;
            carrega(s, [&] {
                // LeVerdadeiro chooses between the two codes; the yes code comes first, as in "2"
                // for RegimeCaixa and "1" for the MaxDias fields.
                const auto sim = [&](const char *c, const char *a, const char *b) { return LeVerdadeiro(cfg, c) ? a : b; };
                Atribui(per, "RegimeIRRF", sim("RegimeCaixa", "2", "1"));
                Atribui(per, "DiasMês", sim("MaxDiasMês", "1", "2"));
                Atribui(per, "DiasAdm", sim("MaxDiasAdm", "1", "2"));
                Atribui(per, "DiasRes", sim("MaxDiasRes", "1", "2"));
                copia({{"ArredLIQ", "ArredLíquido"}, {"ArredADT", "ArredAdtoSal"}, {"ArredDEC", "ArredDecTer"},
                       {"ArredA13", "ArredAdto13"}, {"PercMulta", "PercMultaFgts"}},
                      cfg);
            });
        }
}

// Adds monta, which lays out the same data each time it is called. The test calls it for the
// converted installation and again for the twin, and the comparison needs both to start out equal.
class FontesComoAntes : public Bancada {
protected:
    // Payroll rows with gaps between the periods of each table, nulls in copied, read and
    // yes/no fields, periods written out of order and shared between the tables, other
    // sources' rows around source 1's, and template rows the run meets.
    void monta() const
    {
        // The order matters twice: the periods are unsorted, and each one's place i decides its
        // values and its nulls. For example, 202405 is third, so its CodFpas is null and its
        // Reserva1 is "3,3".
        const char *periodosFontes[] = {"202307", "202201", "202405", "202212", "202301", "202311"};
        std::vector<Campos> fontes{com(fonteFolha(0, "202001"), {{"TipoImpostos", "fonte 0"}}),
                                   com(fonteFolha(2, "202101"), {{"TipoImpostos", "fonte 2"}})};
        int i = 0;
        for (const char *p : periodosFontes) {
            ++i;
            // The nulls fall on different periods for different fields, so a null that is skipped
            // instead of carried changes some row. CodFpas is null at places 3 and 6,
            // PercEmpregador at the even ones.
            Campos c{{"TipoImpostos", QString("T") + p}, {"CodFpas", i % 3 ? dao::Variant(QString("F%1").arg(i)) : dao::Variant()},
                     {"PercEmpregador", i % 2 ? dao::Variant(i * 1.5) : dao::Variant()},
                     {"Reserva1", i == 2 ? dao::Variant() : dao::Variant(QString("%1,%2").arg(i).arg(i))},
                     {"PercReserva", i == 4 ? dao::Variant() : dao::Variant(double(i))}};
            fontes.push_back(com(fonteFolha(1, p), c));
        }
        folha->adiciona(24, fontes);
        // 202301 and 202307 also occur in Fontes; the other five do not. 202110 comes before the
        // first Fontes period and 202406 after the last.
        const char *periodosCfg[] = {"202312", "202203", "202301", "202110", "202406", "202208", "202307"};
        std::vector<Campos> cfg;
        i = 0;
        for (const char *p : periodosCfg) {
            ++i;
            cfg.push_back(com(configuracaoFolha(p),
                              {{"RegimeCaixa", i % 3 == 0 ? dao::Variant() : dao::Variant(i % 2 == 0)},
                               {"MaxDiasMês", i % 2 == 1}, {"MaxDiasRes", i == 5 ? dao::Variant() : dao::Variant(true)},
                               {"ArredLíquido", i == 3 ? dao::Variant() : dao::Variant(QString::number(i))},
                               {"PercMultaFgts", i == 6 ? dao::Variant() : dao::Variant(40.0 + i)}}));
        }
        folha->adiciona(35, cfg);
        rh->adicionaModelo(4, Campos{{"Código", 1}, {"DirMatriz", 1.0}});
        // 202208 is a period the run updates. 202001 belongs to source 1, but its only payroll row
        // is source 0's, so it must stay as it is, like source 2's row.
        rh->adicionaModelo(5, std::vector<Campos>{{{"Código", 1}, {"AnoMês", "202208"}, {"TipoImpostos", "antes"},
                                                   {"DiasRes1", "7"}, {"PercMulta", 1.0}},
                                                  {{"Código", 1}, {"AnoMês", "202001"}, {"TipoImpostos", "fora"}},
                                                  {{"Código", 2}, {"AnoMês", "202301"}, {"TipoImpostos", "outra"}}});
    }
};

TEST_F(FontesComoAntes, TheSinglePassWritesTheRowsTheStraightforwardWalkWrites)
{
    monta();
    converte(Module1::ConverteFontes);
    // The rows, keys and periods are copied out now, because instala below replaces the
    // installation they are read from.
    const std::vector<Linha> periodos = linhas(5), parametros = linhas(4);
    const QStringList chavesPeriodos = chaves(5);
    const int n = Publicas::GradesDaJanela().GradeSort.MaxRows();
    // The blank first element makes list positions equal to grid rows, which start at 1.
    // carregaComoAntes relies on this when it uses 0 for a period that is not listed.
    QStringList lista{QString()};
    for (int r = 1; r <= n; ++r) lista << Publicas::GradesDaJanela().GradeSort.GetText(1, r);
    EXPECT_EQ(n, 11) << "six Fontes periods and seven Configuração ones, two shared";

    // The twin: the same rows, the period rows the run added added again with the new-row values
    // of the carried fields, then the straightforward walk over them.
    instala(dir.file("twin"));
    monta();
    abre();
    // Holds a starting value for each field that carregaComoAntes writes. A field it writes that
    // is missing here would start from the converter's own result and could agree without being
    // carried.
    const Campos novaLinha{{"TipoImpostos", "1"}, {"RegimeIRRF", "1"}, {"DiasMês", "1"}, {"DiasAdm", "1"},
                           {"DiasRes", "1"}, {"ArredLIQ", "0"}, {"ArredADT", "0"}, {"ArredDEC", "0"},
                           {"ArredA13", "0"}, {"CódFPAS", ""}, {"CódTER", ""}, {"CódREC", ""},
                           {"PercEmpresa", 0.0}, {"PercAcidentes", 0.0}, {"PercTerceiros", 0.0},
                           {"PercProLabores", 0.0}, {"PercAutônomos", 0.0}, {"PercReserva", 0.0},
                           {"PercFAP", 0.0}, {"PercMulta", 0.0}};
    dao::Recordset &per = Publicas::DstFtePeriodicos;
    for (const Linha &l : periodos) {
        // The twin already has the template's rows from monta. They are kept with their old
        // values, as the converter found them, and only the missing ones are added.
        per.Seek("=", l.at("Código"), l.at("AnoMês"));
        if (!per.NoMatch()) continue;  // the template's row
        per.AddNew();
        for (const auto &[campo, valor] : l) per.SetValue(campo, valor);
        // This loop must come after the one above: the first copies the converted row whole, and
        // the second resets the carried fields. In added rows, therefore, only the carried fields
        // are put to the test.
        for (const auto &[campo, valor] : novaLinha) per.SetValue(campo, valor);
        per.Update();
    }
    carregaComoAntes(lista);
    FechaTudo();
    EXPECT_EQ(chaves(5), chavesPeriodos);
    const std::vector<Linha> esperados = linhas(5);
    // The comparison pairs rows by position, so the keys and the number of rows have to agree
    // before it starts.
    ASSERT_EQ(esperados.size(), periodos.size());
    for (size_t r = 0; r < periodos.size(); ++r) {
        SCOPED_TRACE(chavesPeriodos[qsizetype(r)].toStdString());
        for (const auto &[campo, valor] : esperados[r]) EXPECT_EQ(txt(periodos[r].at(campo)), txt(valor)) << campo.toStdString();
    }
    // Spot checks of the carrying rule, so the oracle's agreement is not an agreement on nothing.
    confere(periodos[0], {{"AnoMês", "202001"}, {"TipoImpostos", "fora"}});
    // Finds source 1's row by its key, so the checks do not depend on how many rows come before
    // it.
    const auto de = [&](const char *p) { return periodos[size_t(chavesPeriodos.indexOf(QString("1/") + p))]; };
    // 202110 is earlier than any Fontes row of source 1, so TipoImpostos keeps the new-row "1"
    // while the Configuração values are already its own.
    confere(de("202110"), {{"TipoImpostos", "1"}, {"ArredLIQ", "4"}, {"RegimeIRRF", "2"}});
    // 202203 has no Fontes row and takes all those values from 202201, including the null
    // PercEmpresa and the 0 that a null Reserva1 gives.
    confere(de("202203"), {{"TipoImpostos", "T202201"}, {"PercFAP", 0.0}, {"PercEmpresa", dao::Variant()}, {"ArredLIQ", "2"}, {"RegimeIRRF", "2"}});
    // The template's "antes" and 1.0 are overwritten, the latter by a null, while DiasRes1 keeps
    // its "7" because it is not a carried field.
    confere(de("202208"), {{"TipoImpostos", "T202201"}, {"DiasRes1", "7"}, {"PercMulta", dao::Variant()}});
    confere(de("202307"), {{"TipoImpostos", "T202307"}, {"CódFPAS", "F1"}, {"ArredLIQ", "7"}});
    // 202405 is the third Fontes row of source 1: its null CodFpas replaces the carried value, and
    // "3,3" gives 3.3.
    confere(de("202405"), {{"TipoImpostos", "T202405"}, {"CódFPAS", dao::Variant()}, {"PercFAP", 3.3}});
    EXPECT_EQ(txt(parametros[0].at("Código")), "1");
}

} // namespace
