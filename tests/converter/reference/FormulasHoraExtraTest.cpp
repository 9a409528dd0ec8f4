// Formulas with their tokens recoded (one table of cases, then the converter on the relation
// sheet) and the overtime table with its values carried forward over sorted months.
#include "Bancada.h"

#include "reference/Formulas.h"
#include "workflow/Planilhas.h"

#include <map>

namespace {

using namespace bancada;
using fixtures::com;

TEST(Recodificacao, TokensOfTheRelationSheet)
{
    // The keys have three digits because a token is brought to that form before the lookup: i5 and
    // I0005 both find I005, and c12 finds C012. I0 and I1000 lie outside 1 to 999, so they stay as
    // they are and are not reported as missing.
    const std::map<QString, QString> relacao{{"I005", "V008"}, {"G075", "G100"}, {"I999", "V999"}, {"C012", "C104"},
                                             {"T001", "T010"}};
    const reference::BuscaToken busca = [&](const QString &k) -> std::optional<QString> {
        const auto it = relacao.find(k);
        return it == relacao.end() ? std::nullopt : std::optional<QString>(it->second);
    };
    // The third text is the missing list joined with blanks, so its order is checked too:
    // B099+S1+E2 must report E002 S001 B099, which is not the order of the expression.
    struct Caso { const char *expressao, *esperada, *faltantes; };
    const Caso casos[] = {
        {" se(i5>0;f7+b12;x9) ", "SE(V008>0;F007+B???;X9)", "B012"},
        {"f5*2", "F005*2", ""},
        {"I0005+1", "V008+1", ""},
        {"I0+I000+I1000+F1000", "I0+I000+I1000+F1000", ""},
        {"1+I", "1+I", ""},
        {"V012+D5+M3", "V012+D5+M3", ""},
        {"I5.5", "V008.5", ""},
        {"G075F012", "G100F012", ""},          // F012 follows a digit: no token of its own
        {"G075+F12", "G100+F012", ""},
        {"AI5+XC12", "AI5+XC12", ""},          // a letter before: no token
        {"2I5+(I5)", "2I5+(V008)", ""},        // a digit before: no token
        {"se(i5>0;\"Total i5\";0)", "SE(V008>0;\"Total i5\";0)", ""},
        {"\"sem fim i5", "\"sem fim i5", ""}, // an unclosed literal runs to the end
        {"i999+f999+t1", "V999+F999+T010", ""},
        {"B099+S1+E2", "B???+S???+E???", "E002 S001 B099"},
        {"c12/c012", "C104/C104", ""},
        {"   ", "", ""},
    };
    for (const Caso &c : casos) {
        // A new list for each case keeps the missing tokens of one expression out of the next
        // comparison.
        QStringList faltantes;
        EXPECT_EQ(reference::RecodificaExpressao(QString::fromUtf8(c.expressao), busca, &faltantes), QString::fromUtf8(c.esperada))
            << c.expressao;
        EXPECT_EQ(faltantes.join(' '), QString::fromUtf8(c.faltantes)) << c.expressao;
    }
}

class Formulas : public Bancada {};

// Formulas 0 to 5 go in and 1, 2 and 5 come out. Number 0 gets no row, 3 has a blank expression
// and 4 a Null one. Number 2 is already in the template, which wins over the payroll.
TEST_F(Formulas, NewFormulasAreAddedWithTheirTokensRecoded)
{
    grid::Spread &relacao = Publicas::GradesDaJanela().Grade2;
    relacao.SetMaxCols(3);
    relacao.SetMaxRows(30);
    relacao.setCellText(1, 1, 10, "I005");
    relacao.setCellText(1, 2, 10, "V008");
    // I005 stands in rows 10 and 20 with different targets. Formula 1 is expected with V008, so
    // the upper row wins.
    relacao.setCellText(1, 1, 20, "I005");
    relacao.setCellText(1, 2, 20, "V999");
    folha->adiciona(23, std::vector<Campos>{fixtures::formulaFolha(0, "i5"),
                                            com(fixtures::formulaFolha(1, "  se(i5>0;f7+b99;0)  "), {{"texto", " Texto Livre "}}),
                                            fixtures::formulaFolha(2, "i5*2"), fixtures::formulaFolha(3, "   "),
                                            com(fixtures::formulaFolha(4, "x"), {{"Descrição", dao::Variant()}}),
                                            com(fixtures::formulaFolha(5, "f1"), {{"texto", dao::Variant()}})});
    rh->adicionaModelo(17, Campos{{"Código", 2}, {"Descrição", "MODELO"}, {"texto", "do modelo"}});
    converte(Module1::ConverteFormulas);
    EXPECT_EQ(etapas, QStringList{"Cadastro: FmaRs"});
    EXPECT_EQ(chaves(17), (QStringList{"1", "2", "5"}));
    // The expression loses its outer blanks and is upper-cased, while the free text keeps both its
    // blanks and its case.
    confere(linha(17, "1"), {{"Descrição", "SE(V008>0;F007+B???;0)"}, {"texto", " Texto Livre "}});
    confere(linha(17, "2"), {{"Descrição", "MODELO"}, {"texto", "do modelo"}});
    // A Null free text does not stop the row: it is written as an empty text.
    confere(linha(17, "5"), {{"Descrição", "F001"}, {"texto", ""}});
    QStringList listadas;
    for (const workflow::AtribuicaoRecusada &r : workflow::AtribuicoesRecusadas()) listadas << r.chave + ' ' + *r.valor;
    EXPECT_EQ(listadas, QStringList{"Código=2 2"}) << "the template's formula stays";
    // The formula is written with the token it could not recode: an aviso, not a refusal.
    QStringList avisos;
    for (const workflow::Aviso &a : workflow::Avisos()) avisos << a.chave + ' ' + a.texto;
    EXPECT_EQ(avisos, QStringList{"Código=1 campo Descrição: a relação de códigos não tem B099: gravado como B???"});
}

class HoraExtra : public Bancada {
protected:
    // PercExtra, HoraFixa, PercFixa of row `numero` in the month.
    QString valores(const QString &mes, int numero) const
    {
        // A row's key is the month followed by the number. The expected texts below use the
        // decimal comma, so 12.5 reads "12,5".
        const Linha l = linha(18, mes, QString::number(numero));
        return txt(l.at("PercExtra")) + ' ' + txt(l.at("HoraFixa")) + ' ' + txt(l.at("PercFixa"));
    }
};

// A value holds from its month until a later row of the same source table replaces it. Number 1
// has 0 in 202312, 50 in 202401, still 50 in 202403, where HoraExtra has no row, and 60 in 202405.
TEST_F(HoraExtra, ValuesAreCarriedForwardOverTheSortedMonths)
{
    // Months A = 202401, B = 202403, C = 202405: HoraExtra brings A and C, HoraFixa B and an
    // earlier month 202312, PercFixa C again.
    Campos a{{"AnoMês", "202401"}, {"HoraExtra01", 50.0}, {"HoraExtra02", 100.0}};
    // This row has no HoraExtra02, which counts as 0 and ends the 100 of number 2 in 202405.
    Campos c{{"AnoMês", "202405"}, {"HoraExtra01", 60.0}, {"HoraExtra03", dao::Variant()}};
    // The later month is added first, so the result is right only if the months are sorted. The
    // row with a blank month must not add a fifth month.
    folha->adiciona(32, std::vector<Campos>{c, a, {{"AnoMês", ""}, {"HoraExtra01", 99.0}}});
    // Numbers 0 and 100 fall outside the 99 rows of a month and are dropped without disturbing the
    // others.
    folha->adiciona(33, std::vector<Campos>{{{"AnoMês", "202403"}, {"Número", short(5)}, {"HoraFixa", 8.0}},
                                            {{"AnoMês", "202312"}, {"Número", short(7)}, {"HoraFixa", 2.5}},
                                            {{"AnoMês", "202403"}, {"Número", short(0)}, {"HoraFixa", 1.0}},
                                            {{"AnoMês", "202403"}, {"Número", short(100)}, {"HoraFixa", 1.0}},
                                            {{"AnoMês", "202405"}, {"Número", short(7)}, {"HoraFixa", dao::Variant()}}});
    folha->adiciona(34, std::vector<Campos>{{{"AnoMês", "202405"}, {"Número", short(1)}, {"PercFixa", 12.5}}});
    rh->adicionaModelo(18, Campos{{"AnoMês", "199001"}, {"Número", short(1)}, {"PercExtra", 7.0}});
    converte(Module1::ConverteHoraExtra);
    EXPECT_EQ(etapas, QStringList{"Tabela: HexRs"});

    const std::vector<Linha> todas = linhas(18);
    ASSERT_EQ(todas.size(), 4u * 99u) << "one block of 99 rows a month, the template's rows gone";
    // The months are collected in this grid, one row each: 202403 and 202405 occur in several
    // source rows but are listed once.
    grid::Spread &g = Publicas::GradesDaJanela().GradeSort;
    EXPECT_EQ(g.MaxRows(), 4);
    QStringList ordenados;
    for (int r = 1; r <= 4; ++r) ordenados << g.GetText(1, r);
    EXPECT_EQ(ordenados, (QStringList{"202312", "202401", "202403", "202405"}));

    EXPECT_EQ(valores("202312", 1), "0 0 0") << "earlier than every HoraExtra month";
    EXPECT_EQ(valores("202401", 1), "50 0 0");
    EXPECT_EQ(valores("202403", 1), "50 0 0");
    EXPECT_EQ(valores("202405", 1), "60 0 12,5");
    EXPECT_EQ(valores("202401", 2), "100 0 0");
    EXPECT_EQ(valores("202405", 2), "0 0 0") << "a later row's 0 replaces the percentage";
    EXPECT_EQ(valores("202401", 5), "0 0 0");
    EXPECT_EQ(valores("202403", 5), "0 8 0");
    EXPECT_EQ(valores("202405", 5), "0 8 0");
    EXPECT_EQ(valores("202312", 7), "0 2,5 0");
    EXPECT_EQ(valores("202403", 7), "0 2,5 0");
    EXPECT_EQ(valores("202405", 7), "0 0 0") << "a HoraFixa without value writes 0 from its month on";
    for (const Linha &l : todas) {
        if (l.at("Número").toInt64() > 10) EXPECT_EQ(txt(l.at("PercExtra")), "0");
        EXPECT_EQ(txt(l.at("ValorVA")), "0");
        EXPECT_EQ(txt(l.at("DescrVA")), "");
    }
}

// With no month to write, the template's row must still be deleted, and the marker text shows that
// the sort grid was not touched.
TEST_F(HoraExtra, EmptyPayrollTablesEmptyTheTableAndLeaveTheSortGrid)
{
    rh->adicionaModelo(18, Campos{{"AnoMês", "199001"}, {"Número", short(1)}});
    grid::Spread &g = Publicas::GradesDaJanela().GradeSort;
    g.SetMaxRows(2);
    g.setCellText(1, 1, 1, "antes");
    converte(Module1::ConverteHoraExtra);
    EXPECT_TRUE(linhas(18).empty());
    EXPECT_EQ(g.GetText(1, 1), "antes");
}

} // namespace
