// Events from the worksheet, work schedules, the leave code table and the department tree: rows
// written field by field, template rows edited or kept, and the quoted edge cases.
#include "Bancada.h"

#include "workflow/Planilhas.h"

namespace {

using namespace bancada;
using fixtures::com;

class Tabelas : public Bancada {
protected:
    // Worksheet cells (row, column) = text on an otherwise empty worksheet of 19 x 999 (other
    // tests of this program leave it full).
    static void planilha(const std::vector<std::tuple<int, int, QString>> &celulas)
    {
        // The grid is shared by the whole program, so it goes through zero rows before it is sized
        // again; this drops the cells that an earlier test filled.
        grid::Spread &g = Publicas::GradesDaJanela().Grade1;
        g.SetMaxRows(0);
        g.SetMaxCols(19);
        g.SetMaxRows(999);
        // The tuples give the row first, but setCellText takes the column before the row.
        for (const auto &[r, c, t] : celulas) g.setCellText(1, c, r, t);
    }
};

// The worksheet row number becomes the event code, so row 2 writes event 2. Row 300 has a code and
// a unit but no description and gives no event. Rows 470 and 820 are passed over even with a
// description, while 471 and 821, right after them, are written.
TEST_F(Tabelas, EventsFromTheWorksheet)
{
    // Columns 5 to 11 are marks, and a cell that is not empty counts as set: the single blank in
    // column 6 gives BaseB true, while the empty column 7 gives BaseC false.
    planilha({{2, 1, "Pró-Labore 01"}, {2, 4, "Real"}, {2, 5, "X"}, {2, 6, " "}, {2, 8, "x"}, {2, 12, "1000"}, {2, 13, "1"},
              {191, 1, "===== Título ====="},
              {300, 2, "077"}, {300, 4, "Real"}, // no description: nothing written
              {470, 1, "Nunca"}, {471, 1, "Quatro setenta e um"}, {820, 1, "Nunca"}, {821, 1, "Oito vinte e um"},
              {5, 1, "Social"}, {5, 14, "ABCDEF"}, {5, 15, "12"}, {5, 16, "3"}, {5, 17, "44"}, {5, 18, "5555"}, {5, 19, "6"}});
    // Event 2 is overwritten in full, so its old BaseC and inSfam turn false. Events 1 and 470 are
    // kept because the worksheet writes nothing for them, and 1000 because it lies past the last
    // row, 999.
    rh->adicionaModelo(16, std::vector<Campos>{
                               {{"Código", 2}, {"Descrição", "Antigo"}, {"BaseC", true}, {"inSfam", true}},
                               {{"Código", 1}, {"Descrição", "Um"}}, {{"Código", 470}, {"Descrição", "Modelo 470"}},
                               {{"Código", 1000}, {"Descrição", "Mil"}}});
    converte(Module1::ConverteEventos);
    EXPECT_EQ(etapas, QStringList{"Cadastro: IteRs"});
    EXPECT_EQ(chaves(16), (QStringList{"1", "2", "5", "191", "470", "471", "821", "1000"}));
    confere(linha(16, "2"), {{"Descrição", "Pró-Labore 01"}, {"Unidade", "Real"}, {"BaseA", true}, {"BaseB", true},
                             {"BaseC", false}, {"inIrrf", true}, {"inInss", false}, {"inFgts", false}, {"inSfam", false},
                             {"ItemSocial", "1000 1" + QString(28, ' ')}});
    confere(linha(16, "191"), {{"Descrição", "===== Título ====="}, {"Unidade", ""}, {"BaseA", false},
                               {"ItemSocial", QString(34, ' ')}});
    // ItemSocial is a text of fixed positions, 34 characters long, in which empty cells leave
    // blanks. Column 14 is cut from ABCDEF to ABCD so that it does not push the later columns out
    // of place.
    confere(linha(16, "5"), {{"ItemSocial", QString(8, ' ') + "ABCD12  " + " 3   44  5555 6   "}});
    EXPECT_EQ(txt(linha(16, "5").at("ItemSocial")).size(), 34);
    confere(linha(16, "470"), {{"Descrição", "Modelo 470"}});
    confere(linha(16, "1"), {{"Descrição", "Um"}});
    EXPECT_EQ(Publicas::TextoAux[1], "") << "row 999 is the last read";

    // Twice in a row gives the same table.
    const std::vector<Linha> antes = linhas(16);
    converte(Module1::ConverteEventos);
    EXPECT_EQ(linhas(16), antes);
}

// Codes 0, 950 and 990 give no row, while their neighbours 1, 949, 951 and 991 do. Schedule 951
// takes a fixed text instead of the payroll's times: five characters each in Entra, Pausa, Volta
// and Saída, and the remaining "unerado" in Livre.
TEST_F(Tabelas, SchedulesAndThePaidWeeklyRest)
{
    folha->adiciona(26, std::vector<Campos>{com(fixtures::horarioFolha(1), {{"Intervalo", "123"}}), fixtures::horarioFolha(949),
                                            fixtures::horarioFolha(950), fixtures::horarioFolha(951), fixtures::horarioFolha(990),
                                            fixtures::horarioFolha(991),
                                            com(fixtures::horarioFolha(999), {{"Flexível", "Sim"}, {"Intervalo", dao::Variant()}}),
                                            fixtures::horarioFolha(0)});
    rh->adicionaModelo(19, std::vector<Campos>{{{"Código", 949}, {"Entra", "x"}, {"Livre", "velho"}, {"InEsoc", true}},
                                               {{"Código", 951}, {"Entra", "y"}, {"InEsoc", true}}});
    converte(Module1::ConverteHorarios);
    EXPECT_EQ(etapas, QStringList{"Tabela: HorRs"});
    EXPECT_EQ(chaves(19), (QStringList{"1", "949", "951", "991", "999"}));
    // Intervalo holds one character, so "123" is stored as "1".
    confere(linha(19, "1"), {{"Entra", "08:00"}, {"Pausa", "12:00"}, {"Volta", "13:00"}, {"Saída", "17:48"}, {"Livre", ""},
                             {"Flexível", "Não"}, {"Intervalo", "1"}, {"InEsoc", false}});
    // An existing template row is edited, not replaced: Livre is cleared, but InEsoc stays true
    // because the converter does not write it. New rows such as 1 have it false.
    confere(linha(19, "949"), {{"Entra", "08:00"}, {"Livre", ""}, {"InEsoc", true}});
    confere(linha(19, "951"), {{"Entra", "Desca"}, {"Pausa", "nso S"}, {"Volta", "emana"}, {"Saída", "l Rem"},
                               {"Livre", "unerado"}, {"Flexível", "Sim"}, {"Intervalo", "2"}, {"InEsoc", true}});
    confere(linha(19, "999"), {{"Entra", "Confo"}, {"Pausa", "me Es"}, {"Volta", "cala"}, {"Saída", ""},
                               {"Flexível", "Sim"}, {"Intervalo", ""}});

    // An empty payroll table still gives schedule 951.
    instala(dir.file("vazio"));
    converte(Module1::ConverteHorarios);
    EXPECT_EQ(chaves(19), QStringList{"951"});
    confere(linha(19, "951"), {{"Livre", "unerado"}, {"InEsoc", false}});
}

// The template's rows are all removed, 199912 included. Row 195001 comes from fixed defaults and
// not from the payroll row of that month, whose fields are all SSSSSSSS here so that a copy would
// show. The payroll's 000000 row is not taken over.
TEST_F(Tabelas, LeaveCodesAreRebuiltFromTheDefaultRow)
{
    const QString s5 = "SSSSSNNN", q = "NNNSSNNN", n = "NNNNNNNN";
    // Index 0 is a filler, so that index i is the value of field Afa with the number i:
    // esperado[3] is SSSSSNNN for Afa03.
    const QString esperado[21] = {"", q, q, s5, n, n, n, s5, q, n, s5, s5, s5, q, q, q, n, n, n, n, n};
    Campos p195001{{"AnoMês", "195001"}}, p202401{{"AnoMês", "202401"}}, p000000{{"AnoMês", "000000"}};
    for (int i = 1; i <= 20; ++i) {
        const QString c = QStringLiteral("Afa%1").arg(i, 2, 10, QLatin1Char('0'));
        p195001.emplace_back(c, "SSSSSSSS");
        // Afa01 differs from the other fields, so a copy that mixed up the columns would be
        // noticed.
        p202401.emplace_back(c, i == 1 ? "SNSNSNSN" : "NNNNNNNS");
        p000000.emplace_back(c, "SSSSSSSS");
    }
    folha->adiciona(36, std::vector<Campos>{p000000, p195001, p202401});
    rh->adicionaModelo(23, std::vector<Campos>{{{"AnoMês", "195001"}, {"Afa01", "SSSSSSSS"}}, {{"AnoMês", "199912"}}});
    converte(Module1::ConverteTabelaAfa);
    EXPECT_EQ(etapas, QStringList{"Tabela: TbaRs"});
    EXPECT_EQ(chaves(23), (QStringList{"195001", "202401"}));
    Campos padrao;
    for (int i = 1; i <= 20; ++i) padrao.emplace_back(QStringLiteral("Afa%1").arg(i, 2, 10, QLatin1Char('0')), esperado[i]);
    confere(linha(23, "195001"), padrao);
    confere(linha(23, "202401"), {{"Afa01", "SNSNSNSN"}, {"Afa20", "NNNNNNNS"}});

    // The default row does not depend on the payroll: an empty table still gives 195001.
    instala(dir.file("vazio"));
    converte(Module1::ConverteTabelaAfa);
    EXPECT_EQ(chaves(23), QStringList{"195001"});
}

// A code is 01, the first two characters of the centre and its last three: 01.007 becomes 0101007.
// The third character is ignored, and a centre that is not six characters long, such as 01.04 or
// 01.0004, gets no row. Above each leaf come the level row ending in 000 and the root 0100000.
TEST_F(Tabelas, DepartmentTree)
{
    // No internal centre: not even the root.
    folha->adiciona(31, fixtures::centroFolha("010101"));
    converte(Module1::ConverteDepartamentos);
    EXPECT_EQ(etapas, QStringList{"Cadastro: DptRs"});
    EXPECT_TRUE(chaves(15).isEmpty());

    instala(dir.file("arvore"));
    // An empty CGC makes a centre internal. The free text carries the original centre, so the
    // checks can tell which source row filled a leaf.
    const auto interno = [](const QString &centro, const QString &nome) {
        return com(fixtures::centroFolha(centro), {{"CGC", ""}, {"Nome", nome}, {"CCLivre", "L-" + centro}});
    };
    // 03.001 has a Null CGC, which counts as empty, so it is converted. 04.001 keeps the fixture's
    // CGC, and neither it nor a level 0104000 appears.
    folha->adiciona(31, std::vector<Campos>{interno("00.005", "Raiz 5"), interno("01.004", "Contábil"),
                                            interno("01.007", "Fiscal"), interno("01-004", "Outro 004"),
                                            interno("010004", "Mais um 004"), interno("02.000", "Comercial"),
                                            interno("01.04", "Curto"), interno("01.0004", "Longo"), interno("1.0004", "Ponto"),
                                            com(fixtures::centroFolha("03.001"), {{"CGC", dao::Variant()}, {"Nome", "Nulo"}}),
                                            fixtures::centroFolha("04.001")});
    // The two template rows are treated differently: the leaf 0101007 is overwritten by centre
    // 01.007, while the level 0103000 keeps its own text because it already exists.
    rh->adicionaModelo(15, std::vector<Campos>{{{"Código", "0101007"}, {"Descrição", "Modelo"}, {"LivreUso", "M"}},
                                               {{"Código", "0103000"}, {"Descrição", "Nível do modelo"}, {"LivreUso", "N"}}});
    converte(Module1::ConverteDepartamentos);
    EXPECT_EQ(chaves(15), (QStringList{"0100000", "0100005", "0101000", "0101004", "0101007", "0102000", "0103000",
                                       "0103001", "011.000", "011.004"}));
    confere(linha(15, "0100000"), {{"Descrição", "Nível 0100000: (Inserido na Conversão)"}, {"LivreUso", ""}});
    confere(linha(15, "0101000"), {{"Descrição", "Nível 0101000: (Inserido na Conversão)"}, {"LivreUso", ""}});
    // 01-004, 01.004 and 010004 (in Centro order) map onto one leaf: the first stays, the others are listed.
    confere(linha(15, "0101004"), {{"Descrição", "Outro 004"}, {"LivreUso", "L-01-004"}});
    confere(linha(15, "0101007"), {{"Descrição", "Fiscal"}, {"LivreUso", "L-01.007"}});
    // Centre 02.000 maps onto the level code itself, so the level has the centre's name and not
    // the inserted text.
    confere(linha(15, "0102000"), {{"Descrição", "Comercial"}, {"LivreUso", "L-02.000"}});
    confere(linha(15, "0103000"), {{"Descrição", "Nível do modelo"}, {"LivreUso", "N"}});
    confere(linha(15, "011.004"), {{"Descrição", "Ponto"}});
    confere(linha(15, "0103001"), {{"Descrição", "Nulo"}});
    QStringList recusas;
    for (const workflow::AtribuicaoRecusada &r : workflow::AtribuicoesRecusadas()) recusas << *r.valor + ' ' + r.descricao;
    ASSERT_EQ(recusas.size(), 2) << recusas.join('\n').toStdString();
    // In Centro order the hyphen sorts before the point and the point before the digit 0. So
    // 01-004 takes the leaf although it was added third, and the refusals follow as 01.004 and
    // then 010004.
    EXPECT_TRUE(recusas[0].startsWith("0101004 o centro 01.004")) << recusas[0].toStdString();
    EXPECT_TRUE(recusas[1].startsWith("0101004 o centro 010004")) << recusas[1].toStdString();
}

} // namespace
