// Step 3 on fixture payroll databases: configuration rows, payroll descriptions, units, marks
// and eSocial codes by row kind and check box, unplaced events within their rows, the relation
// sheet's column 1, and the failure path that leaves the step undone.
#include "PlanilhaTestSupport.h"

#include "fixtures/Instalacao.h"
#include "support/TestSupport.h"

#include <QFile>
#include <gtest/gtest.h>

using namespace workflow;
using planilhatest::linha;

namespace {

const QString X = QStringLiteral("X");

// The order of the members matters, since they are initialised as declared: folha needs the path
// from dir, and entrada needs the folder from folha. In janela, grade3 is the template, grade1 the
// worksheet that the step fills and grade2 the relation sheet.
struct Etapa3 : ::testing::Test {
    testsupport::TempDir dir;
    fixtures::InstalacaoFolha folha{dir.file("folha"), 1};
    planilhatest::Janela janela;
    planilhatest::Caixa caixa;
    EntradaEtapa3 entrada{folha.dirLirvo(), 1};

    static fixtures::Campos evento(int codigo, const char *descricao, const char *unidade, const char *social,
                                   bool base = false, bool irrf = false, bool inss = false, bool fgts = false,
                                   bool sfam = false) {
        fixtures::Campos c{{"Código", codigo}, {"Descrição", descricao}, {"InBase", base}, {"inIrrf", irrf},
                           {"inInss", inss},   {"inFgts", fgts},         {"inSfam", sfam}};
        // A null pointer leaves the field out of the row, so it is Null in the database; an empty
        // text would be a different case. The failure test depends on this.
        if (unidade) c.push_back({"Unidade", unidade});
        if (social) c.push_back({"ItemSocial", social});
        return c;
    }

    void SetUp() override {
        // The periods hold different LucProv values, so a read of the wrong one shows at once.
        // "125130" is two codes of three digits side by side, "7" is a code without its zeros, and
        // the blanks of LucDesc stand for no code.
        folha.adiciona(35, {{{"AnoMês", "202312"}, {"LucProv", "111"}},
                            {{"AnoMês", "202401"}, {"LucProv", "125130"}, {"IneProv", "7"}, {"LucDesc", "   "}}});
    }
    ResultadoEtapa3 carrega() { return BotaoCarregaEventos(true, janela.grades(), entrada, caixa.mensageiro()); }
};

// Codes 125 and 130 go to rows 223 and 224, and the "7" of IneProv goes to row 169 as 007.
// Configuration rows without a code get a centred "( não tem )". The user rows 325 and 330 end up
// with an empty code, since these events now have their place in the configuration rows.
TEST_F(Etapa3, ConfigurationCodesTakeTheirRowsAndLeaveTheUserRows) {
    folha.adiciona(21, {evento(125, "PLR 1", "U", "1000 1 11 11 11"), evento(130, "PLR 2", "U", "1000 1 11 11 11")});
    // This is read before the load, because the relation sheet is changed by it: row 223 gets the
    // new token I125, and row 325 must keep the one it had.
    const QString antes325 = janela.grade2.GetText(1, 325);
    const ResultadoEtapa3 r = carrega();
    ASSERT_TRUE(r.feita);
    EXPECT_TRUE(caixa.mostradas.isEmpty());
    EXPECT_EQ(r.codigosConfiguracao[1], "125") << "the latest period counts";
    EXPECT_EQ(r.codigosConfiguracao[2], "130");
    EXPECT_EQ(r.codigosConfiguracao[5], "") << "blanks give no code";
    EXPECT_EQ(r.codigosConfiguracao[11], "007") << "codes are written with three digits";
    struct Case { int row; const char *col2; bool centred; };
    for (const Case &c : {Case{223, "125", false}, Case{224, "130", false}, Case{225, "( não tem )", true},
                          Case{226, "( não tem )", true}, Case{169, "007", false}, Case{170, "( não tem )", true},
                          Case{622, "( não tem )", true}, Case{578, "( não tem )", true}, Case{325, "", false},
                          Case{330, "", false}}) {
        SCOPED_TRACE(c.row);
        EXPECT_EQ(janela.grade1.GetText(2, c.row), QString::fromUtf8(c.col2));
        // TypeHAlign reports on the cell selected by column and row, so both are set first. The
        // alignment is checked just for the rows marked as centred.
        janela.grade1.SetCol(2);
        janela.grade1.SetRow(c.row);
        if (c.centred) {
            EXPECT_EQ(janela.grade1.TypeHAlign(), 2);
        }
    }
    EXPECT_EQ(janela.grade2.GetText(1, 223), "I125");
    EXPECT_EQ(janela.grade2.GetText(1, 325), antes325) << "an emptied row keeps its relation token";
    EXPECT_TRUE(r.eventoUsado[125]);
}

// A system row keeps its template unit, so row 2 shows Real although event 2 is paid in D. A user
// row takes description, unit and eSocial codes even with both boxes clear. The marks in columns 5
// and 8 to 11 follow the event's flags in both kinds of row.
TEST_F(Etapa3, MappedRowsTakeWhatTheirKindAndTheCheckBoxesAllow) {
    folha.adiciona(21, {evento(2, "PRO LABORE", "D", "1234 5 67 89 01", false, true, false, true, false),
                        evento(121, "GRATIFICACAO", "HF03", "1000 1 11 22 33", true, true, true, true, true)});
    struct Case {
        const char *nome;
        bool descricoes, esocial;
        int row;
        QStringList esperado; // columns 1 to 16
    };
    const QStringList semMarcas{"", "", "", "", "", ""};
    // The eSocial text is split over columns 12 to 16: "1234 5 67 89 01" gives 1234, 5, 67, 89 and
    // 01. With the box clear, row 2 shows an empty column 12 and 1 in column 13 instead.
    const Case cases[] = {
        {"system row, boxes clear: payroll description in column 3 and the marks only", false, false, 2,
         {"Pró-Labore 01", "002", "PRO LABORE", "Real", "", X, X, X, "", X, "", "", "1", "", "", ""}},
        {"system row, eSocial box: columns 12 to 16 from the payroll", false, true, 2,
         {"Pró-Labore 01", "002", "PRO LABORE", "Real", "", X, X, X, "", X, "", "1234", "5", "67", "89", "01"}},
        {"system row, description box: column 1 from the payroll, unit kept", true, false, 2,
         {"PRO LABORE", "002", "PRO LABORE", "Real", "", X, X, X, "", X, "", "", "1", "", "", ""}},
        {"user row: description, unit and eSocial always", false, false, 321,
         {"GRATIFICACAO", "121", "GRATIFICACAO", "HF03", X, "", "", X, X, X, X, "1000", "1", "11", "22", "33"}},
        {"a template row whose event is gone", false, false, 149,
         linha(janela.grade3, 149, 1, 2) + QStringList{"Indevidamente Deletado"} + linha(janela.grade3, 149, 4, 16)},
        {"a user row whose event is gone changes nothing", false, false, 322, linha(janela.grade3, 322, 1, 16)},
    };
    // The cases share one window, yet do not affect each other, because a load starts again from
    // the template: the third case expects column 12 empty after the second one filled it with
    // 1234.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.nome);
        entrada.substituiDescricoes = c.descricoes;
        entrada.substituiESocial = c.esocial;
        ASSERT_TRUE(carrega().feita);
        EXPECT_EQ(linha(janela.grade1, c.row, 1, 16), c.esperado);
        EXPECT_EQ(janela.grade2.GetText(1, c.row), "I" + c.esperado[1]);
    }
}

// Events that no template row maps are appended in code order: 17 and 23 from row 471, and 293,
// 318, 320, 327 and 336 from row 821. 339 and 346 must not follow in rows 826 to 999.
TEST_F(Etapa3, UnplacedEventsFillTheReservedRowsInOrderWithinTheirLimits) {
    std::vector<fixtures::Campos> eventos;
    // 55 is among the numbers never appended; 2 is mapped by row 2.
    for (int n : {2, 17, 23, 55})
        eventos.push_back(evento(n, qPrintable(QStringLiteral("P%1").arg(n)), "%041", "1000 1 11 11 11", true));
    for (int n : {293, 318, 320, 327, 336, 339, 346, 289})
        eventos.push_back(evento(n, qPrintable(QStringLiteral("D%1").arg(n)), "P012", "9000 2 31 32 33"));
    folha.adiciona(21, eventos);
    const ResultadoEtapa3 r = carrega();
    ASSERT_TRUE(r.feita);
    // An appended row gets the payroll description in columns 1 and 3 and a translated unit: %041
    // becomes %061, because row 61 maps event 41.
    EXPECT_EQ(linha(janela.grade1, 471, 1, 16),
              (QStringList{"P17", "017", "P17", "%061", X, "", "", "", "", "", "", "1000", "1", "11", "11", "11"}));
    EXPECT_EQ(linha(janela.grade1, 472, 1, 4), (QStringList{"P23", "023", "P23", "%061"}));
    EXPECT_EQ(janela.grade1.GetText(2, 473), "") << "55 is never appended, 2 is placed already";
    const char *deducoes[] = {"293", "318", "320", "327", "336"};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(janela.grade1.GetText(2, 821 + i), deducoes[i]);
        EXPECT_EQ(janela.grade1.GetText(4, 821 + i), "%F12");
        EXPECT_EQ(janela.grade2.GetText(1, 821 + i), QStringLiteral("I") + deducoes[i]);
    }
    for (int row = 826; row <= 999; ++row) {
        EXPECT_NE(janela.grade1.GetText(2, row), "339") << row;
        EXPECT_NE(janela.grade1.GetText(2, row), "346") << row;
    }
    // The flags do not mean the same as being on the sheet: 17 is appended but stays unmarked,
    // while 55 is marked although it has no row.
    EXPECT_FALSE(r.eventoUsado[17]) << "appending does not mark";
    EXPECT_TRUE(r.eventoUsado[55]);
    EXPECT_TRUE(r.eventoUsado[2]);
}

// The first load makes the hidden row and the typed code later edits of a filled worksheet. The
// second load must rebuild row 480 from the template, visible and without the 077.
TEST_F(Etapa3, HiddenRowsAreShownAndEditsAfterAnEarlierLoadAreLost) {
    folha.adiciona(21, evento(2, "PRO LABORE", "U", "1234 5 67 89 01"));
    ASSERT_TRUE(carrega().feita);
    janela.grade1.SetRowHeight(480, 0);
    planilhatest::escreve(janela.grade1, 2, 480, "077");
    ASSERT_TRUE(carrega().feita);
    EXPECT_EQ(janela.grade1.RowHeight(480), AlturaLinhaVisivel);
    EXPECT_EQ(janela.grade1.GetText(2, 480), "");
}

// A percentage of an event is turned into a percentage of the worksheet row that maps it, found
// through column 2: %7 is padded to 007, which stands in row 14, so the result is %014. When no
// row maps the event, its number stays, as in %023. Units that are not recognised, such as the
// lower-case u, give Real.
TEST(TraduzUnidade, PayrollUnitsBecomeTheHumanResourcesVocabulary) {
    planilhatest::Janela janela;
    // The %041 case rests on this cell of the template, so it is checked first.
    ASSERT_EQ(janela.grade1.GetText(2, 61), "041");
    struct Case { const char *unidade, *esperado, *porque; };
    for (const Case &c : {Case{"%S", "%SbA", "percent of the salary"}, Case{"%Sxx", "%SbA", "any %S"},
                          Case{"%M", "%Min", "minimum wage"}, Case{"%041", "%061", "the row that maps event 41"},
                          Case{"%023", "%023", "no row maps 23"}, Case{"%1", "%001", "three digits"}, Case{"%7", "%014", "row 14 maps 007"},
                          Case{"HF03", "HF03", "fixed hours pass"}, Case{"HX", "HorA", "other hours"},
                          Case{"U", "Real", "amount"}, Case{"D", "DiaA", "days"}, Case{"F000", "F000", "F passes"},
                          Case{"T001", "T001", "T passes"}, Case{"P012", "%F12", "percent of a formula"},
                          Case{"", "Real", "empty"}, Case{"u", "Real", "case counts"}}) {
        EXPECT_EQ(TraduzUnidade(QString::fromUtf8(c.unidade), janela.grade1), QString::fromUtf8(c.esperado)) << c.porque;
    }
}

// The four events are in the payroll in each case, and three of them are unusual. They do harm
// only when a template row refers to them, which is what each case arranges. Code 40000 fails by
// itself, since a signed 16-bit number ends at 32767.
TEST_F(Etapa3, AFailureWhileReadingEventsShowsMessage2AndLeavesTheStepUndone) {
    folha.adiciona(21, {evento(2, "PRO LABORE", "U", "1234 5 67 89 01"), evento(1500, "ALEM DOS FLAGS", "U", "1"),
                        evento(121, "SEM UNIDADE", nullptr, "1"), evento(122, "SEM ESOCIAL", "U", nullptr)});
    struct Case { const char *nome; int row; const char *codigo; };
    // Each case puts one bad code into the template (as an edit before step 3 would).
    for (const Case c : {Case{"a Null unit in a user row, whose unit is translated", 321, "121"},
                         Case{"a Null eSocial text in a user row", 321, "122"},
                         Case{"a code beyond 16 bits", 78, "40000"},
                         Case{"an event number beyond the placed-event flags", 78, "1500"}}) {
        SCOPED_TRACE(c.nome);
        planilhatest::Janela limpa;
        // An unedited template replaces the one changed by the previous case, so that one bad code
        // is present at a time.
        janela.grade3.setWorkbook(limpa.grade3.workbook());
        // Rows 321 and 322 are emptied in all cases; otherwise row 321 would bring in event 121
        // with its Null unit and hide the failure meant to be tested.
        for (int row : {321, 322}) planilhatest::escreve(janela.grade3, ColLirvo, row, "");
        planilhatest::escreve(janela.grade3, ColLirvo, c.row, QString::fromUtf8(c.codigo));
        caixa.mostradas.clear();
        EXPECT_FALSE(carrega().feita);
        ASSERT_EQ(caixa.mostradas.size(), 1);
        EXPECT_EQ(caixa.mostradas[0].first, MsgAlgoDeuErrado);
        EXPECT_EQ(caixa.mostradas[0].second, "Preenchimento da Planilha de Eventos");
        // Nothing is rolled back: row 2 comes before the failing rows, so its description is
        // already on the sheet.
        EXPECT_EQ(janela.grade1.GetText(3, 2), "PRO LABORE") << "what was written stays";
        // The event database was closed: it opens exclusively now.
        dao::Database db = dao::OpenDatabase(folha.caminho(catalogo::Banco::OrgDBE), dao::OpenMode::Exclusive);
        db.Close();
    }
    // Without the bad codes the same events load.
    planilhatest::Janela limpa;
    janela.grade3.setWorkbook(limpa.grade3.workbook());
    for (int row : {321, 322}) planilhatest::escreve(janela.grade3, ColLirvo, row, "");
    caixa.mostradas.clear();
    // Events 1500, 121 and 122 are still in the payroll, so this load shows that the template
    // codes caused the failures and not the presence of the events.
    EXPECT_TRUE(carrega().feita);
    EXPECT_TRUE(caixa.mostradas.isEmpty());

    ASSERT_TRUE(QFile::remove(folha.caminho(catalogo::Banco::OrgDBE)));
    EXPECT_FALSE(carrega().feita);
    EXPECT_EQ(caixa.numeros(), QList<qint32>{MsgAlgoDeuErrado}) << "a missing event database";
}

// The false argument says that step 1 is not done. The step must return before it changes the
// worksheet, so row 223 keeps its texts and row 480 stays hidden.
TEST_F(Etapa3, WithoutStep1OnlyMessage4) {
    const QStringList antes = linha(janela.grade1, 223);
    janela.grade1.SetRowHeight(480, 0);
    EXPECT_FALSE(BotaoCarregaEventos(false, janela.grades(), entrada, caixa.mensageiro()).feita);
    EXPECT_EQ(caixa.numeros(), QList<qint32>{MsgEtapasPendentes});
    EXPECT_EQ(linha(janela.grade1, 223), antes);
    EXPECT_EQ(janela.grade1.RowHeight(480), 0);
}

// Unlike a missing event database, a missing configuration database is no failure: the step is
// done, and rows 169 and 223, which would otherwise have 007 and 125, say that there is no code.
TEST_F(Etapa3, AMissingConfigurationGivesNoCodes) {
    ASSERT_TRUE(QFile::remove(folha.caminho(catalogo::Banco::OrgGER)));
    ASSERT_TRUE(carrega().feita);
    for (int row : {169, 223, 575, 622}) EXPECT_EQ(janela.grade1.GetText(2, row), "( não tem )") << row;
}

} // namespace
