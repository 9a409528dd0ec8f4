// The per-employee converters run by the employee walk: periodic contract rows, free fields,
// dependants with their value shares, and leaves, for a new employee and one the template holds;
// every destination row checked field by field, a second run giving the same rows, the rules of
// each converter as tables of cases, and the profession index against the plain walk.
#include "../companies/Bancada.h"

#include "base/Dates.h"
#include "employees/Funcionarios.h"
#include "fixtures/InstalacaoLinhasFuncionario.h"
#include "sqlite/Sqlite.h"

#include <QDate>
#include <sqlite3.h>

namespace {

using namespace bancada;
using fixtures::com;

// A default-constructed Variant stands for a field without value, which the tests keep apart from
// empty text: a missing TipoSal stays without value, a missing Departamento becomes empty.
const dao::Variant Null;
// Ends each line of a converted eSocial memo, the last one included, so three lines give three
// separators.
const QChar Sep(3);

// The base rows the converters write, as read back.
Campos basePeriodos(qint32 codigo, const char *tipoSal)
{
    // Only TipoSal differs between the two writers of this row: the skeleton of a new employee
    // gives 5, while the periodic converter gives 1 to an employee the template holds without a
    // base row. Its month 195001 comes before the other months used here, so it is the first of an
    // employee's rows.
    Campos c{{"Código", codigo}, {"AnoMês", "195001"}, {"AdmTipo", "2"}, {"Departamento", ""}, {"HorasDia", 8.0},
             {"HorasSemana", 40.0}, {"HorasMês", 220.0}, {"CodCargo", 0}, {"CboNúmero", ""}, {"Livre", ""},
             {"CódigoFgts", "00"}, {"CódigoAltera", ""}, {"Motivo", ""}, {"Salário", 0.0}, {"itemAplica", short(6)},
             {"TipoSal", tipoSal}, {"PercAdIns", 0.0}, {"PercAdPer", 0.0}, {"FormAdNot", ""}, {"percFgts", 8.0},
             {"Pensão", short(0)}, {"VTDinheiro", false}, {"VADinheiro", false}, {"PS1Código", 0}, {"PS2Código", 0},
             {"PS3Código", 0}};
    // confereTudo compares the number of fields too, so those that stay empty must be listed as
    // well.
    for (const char *f : {"PriSalário", "PriDecTer", "PriDecInd", "PriAbono", "PriFerNor", "PriFerCol", "PriFerVen",
                          "PriFerInd", "PriLucros", "VT01", "VT02", "VT03", "VT04", "VT05"})
        c.push_back({f, ""});
    return c;
}
Campos baseAfastamentos(qint32 codigo)
{
    // The base leave ends on 31 January 1950, the last day of its month. A payroll leave with
    // month 195001 and Controle 1 has the same key and therefore edits this row instead of adding
    // one.
    Campos c{{"Código", codigo}, {"AnoMês", "195001"}, {"Controle", "1"}, {"RetornoData", dia(1950, 1, 31)},
             {"AtestadoData", Vazia}, {"AfastaData", Vazia}};
    for (const char *f : {"Reserva1", "Reserva2", "Reserva3", "Motivo", "Motive", "AfastaCódigo", "RetornoCódigo",
                          "Histórico", "MédiasDe", "MédiasAté", "NúmeroCID", "eSocial"})
        c.push_back({f, ""});
    return c;
}

// A period row as the walk writes it from periodoFolha (no premiums, no pension).
Campos periodoEsperado(qint32 codigo, const QString &anoMes, const Campos &alteracoes)
{
    // Starts from the base row, so HorasDia 8, HorasMês 220 and percFgts 8 are simply the base
    // values. HorasSemana 44 and CódigoAltera ABC come from the employee's own payroll row, not
    // from the period: without them PeriodRules gets 0 and empty text.
    Campos c = com(basePeriodos(codigo, "5"),
                   {{"AnoMês", anoMes}, {"AdmTipo", "1"}, {"Departamento", "0101004"}, {"HorasSemana", 44.0},
                    {"CodCargo", 1}, {"CboNúmero", "252105"}, {"Livre", "Analista de Pessoal"}, {"CódigoFgts", "05"},
                    {"CódigoAltera", "ABC"}, {"Motivo", "01"}, {"Salário", 3500.0}, {"FormAdNot", "20/100*V853"},
                    {"VT01", "VT1"}, {"VT02", "VT2"}, {"PS1Código", 1}, {"PS2Código", 2}, {"PS3Código", 3}});
    // Applied last, so a test's own changes win over the values above.
    return com(c, alteracoes);
}

// The nine pension formulas of a factor text.
Campos pensao(const QString &p)
{
    // The text gives the x that solves x = p*(b - i - R/100*(b - i - d - x) + T). Because x stands
    // on both sides, solving for it leaves the divisor. With p = 0.3, PriSalário reads
    // (0.3*(V883-V559-R564/100*(V883-V559-V893)+T564))/(1-R564/100*0.3).
    const auto f = [&p](const char *b, const char *i, const char *r, const char *d) {
        return QStringLiteral("(%1*(%2-%3-R%4/100*(%2-%3-%5)+T%4))/(1-R%4/100*%1)").arg(p, b, i, r, d);
    };
    // One text serves PriFerNor, PriFerCol and PriFerVen; PriFerInd has a plain product of its
    // own.
    const QString ferias = f("V934", "V668", "670", "V935");
    // p is the percentage divided by 100, as text: 12.5 arrives as 0.125. Pensão becomes 1
    // together with the formulas. Without a percentage it is 0 and the converter leaves the
    // formula fields alone, which is why template texts survive there.
    return {{"Pensão", short(1)},
            {"PriSalário", f("V883", "V559", "564", "V893")},
            {"PriDecTer", f("V884", "V601", "602", "V894")},
            {"PriDecInd", f("V885", "V611", "612", "V894")},
            {"PriAbono", p + "*(V259+V260+V261-V663)"},
            {"PriFerNor", ferias},
            {"PriFerCol", ferias},
            {"PriFerVen", ferias},
            {"PriFerInd", p + "*V996"},
            {"PriLucros", f("V886", "V628", "629", "V895")}};
}

// A dependant row as written from dependenteFolha(payroll number) under the new number n.
Campos dependenteEsperado(qint32 codigo, qint32 numero, qint32 n)
{
    // The name, documents, sex and birth day hang on the payroll number and only Auto on n, so a
    // renumbered row still shows its source: payroll 9 written as Auto 3 is Dependente 9, sex F,
    // born on 9 June. qBound keeps the day between 1 and 28, a real date even for number 0.
    const QString s = QString::number(numero);
    return {{"Código", codigo}, {"Auto", n}, {"Nome", "Dependente " + s}, {"Sexo", numero % 2 ? "F" : "M"},
            {"GrauParentesco", "3"}, {"DocTipo", "1"}, {"DocNúmero", "CN-" + s}, {"Cartório", "1º Ofício"},
            {"Registro", "R" + s}, {"Livro", "A-12"}, {"Lirvo", "F-34"}, {"CPFNum", "111.222.333-4" + s.right(1)},
            {"Matrícula", "M-" + s}, {"NumSUS", "70000000000000" + s.right(1)}, {"NumVIV", "V-" + s},
            {"NomeMãe", "Ana Maria Souza"}, {"PeriodoSF", "M"}, {"NasData", dia(2015, 6, qBound(1, numero, 28))},
            {"DtIniDep", dia(2015, 7, 1)}, {"DtFimDep", dia(2036, 6, 30)}, {"DtIniSf", dia(2015, 7, 1)},
            {"DtFimSf", dia(2029, 6, 30)}, {"DtIniCreche", dia(2016, 1, 1)}, {"DtFimCreche", dia(2021, 12, 31)},
            {"DtEntrega", dia(2015, 7, 10)}, {"NasCódMunicípio", ""}, {"NasMunicípio", ""}, {"NasUF", ""},
            {"RGNum", ""}, {"RgÓrgão", ""}, {"RgUf", ""}, {"RGData", Vazia}, {"RgValidade", Vazia},
            {"ReservaDep", ""}, {"TipoDep", "03"}, {"IncapazFM", false}};
}
Campos cotaEsperada(qint32 codigo, qint32 n, const QString &anoMes)
{
    // The three values differ, so a share stored in the wrong field is noticed. n is the Auto
    // given to the dependant in this run, not its payroll number.
    return {{"Código", codigo}, {"CódDep", n}, {"AnoMês", anoMes}, {"VnPer1", 50.0}, {"VnPer2", 25.0}, {"VnPer3", 12.5}};
}

// A leave row as written from afastamentoFolha.
Campos afastamentoEsperado(qint32 codigo, const QString &anoMes, const QString &controle)
{
    // RetornoData is already the converted value, one day before the payroll's. AtestadoData comes
    // from ResStr1, the two averages from ResStr2, and NúmeroCID and Motive from ResStr3.
    return {{"Código", codigo}, {"AnoMês", anoMes}, {"Controle", controle}, {"RetornoData", dia(2024, 3, 15)},
            {"Reserva1", ""}, {"Reserva2", ""}, {"Reserva3", ""}, {"Motivo", "03"}, {"Motive", "03"},
            {"AtestadoData", dia(2024, 3, 1)}, {"AfastaData", dia(2024, 3, 1)}, {"AfastaCódigo", "P1"},
            {"RetornoCódigo", "Z5"}, {"Histórico", "Cirurgia\nRepouso\n"}, {"MédiasDe", "2023-09"},
            {"MédiasAté", "2024-02"}, {"NúmeroCID", "M54.5"}, {"eSocial", QStringLiteral("03") + Sep + "2024-03-01" + Sep}};
}

// Every field of the row holds what `esperado` gives, and the row has no other field.
void confereTudo(const Linha &l, const Campos &esperado)
{
    confere(l, esperado);
    // confere looks at the fields it is given; equal sizes then rule out any others. This works as
    // long as esperado names each field once, so changes go in through com and not by appending a
    // name twice.
    EXPECT_EQ(l.size(), esperado.size()) << "fields checked";
}

// Runs the employee walk and gives access to both its rows and its log. The workflow logs may
// already hold entries from an earlier run, so converte notes their sizes and registro returns
// what came after them. Template rows and triggers have to be set up before converte, and registro
// read after it.
class DadosFuncionario : public Bancada {
protected:
    size_t recusasAntes = 0, falhasAntes = 0, avisosAntes = 0;
    // Hides the converte of Bancada that takes the converter as an argument, hence the qualified
    // call at the end. The sizes must be taken before that call, or registro would find nothing
    // new.
    void converte()
    {
        recusasAntes = workflow::AtribuicoesRecusadas().size();
        falhasAntes = workflow::FalhasGravacao().size();
        avisosAntes = workflow::Avisos().size();
        Bancada::converte(Module1::ConverteFuncionarios);
    }
    // What this run logged: "field value: reason" for refused values, "table key operation: text"
    // for rows not written, "aviso text" for avisos.
    QStringList registro() const
    {
        // Lists refusals first, then rows not written, then avisos, so an entry's position does
        // not tell when it happened.
        QStringList out;
        const auto &r = workflow::AtribuicoesRecusadas();
        for (size_t i = recusasAntes; i < r.size(); ++i)
            out << r[i].campo + ' ' + r[i].valor.value_or("(sem valor)") + ": " + r[i].descricao;
        const auto &f = workflow::FalhasGravacao();
        for (size_t i = falhasAntes; i < f.size(); ++i) out << f[i].tabela + ' ' + f[i].chave + ' ' + f[i].operacao + ": " + f[i].descricao;
        const auto &a = workflow::Avisos();
        for (size_t i = avisosAntes; i < a.size(); ++i) out << "aviso " + a[i].texto;
        return out;
    }
    // An SQL trigger in the human-resources employee template, which the engine then enforces.
    void gatilho(const QString &sql) const
    {
        // Without the create flag SQLite refuses a path that does not exist instead of making a
        // new empty database there.
        sqlite::Connection db(rh->modelo(Banco::DestFUN), SQLITE_OPEN_READWRITE);
        db.exec(sql);
    }
    // The rows of a destination table whose key begins with the employee's code.
    std::vector<Linha> doFuncionario(int slot, qint32 codigo) const
    {
        // Keeps the order of linhas, with the base month first. The rule tests rely on this when
        // they take rows[1] as the row made from the payroll.
        std::vector<Linha> out;
        for (const Linha &l : linhas(slot))
            if (txt(l.at("Código")) == QString::number(codigo)) out.push_back(l);
        return out;
    }
};

// Two outsiders test the limits of the walk: employee 15 has a period and a leave but no employee
// row, so nothing of his may be written, and 21 stands only in the template.
TEST_F(DadosFuncionario, TwoEmployeesEveryRowFieldByField)
{
    // Row 6 answers event 001. Event 50 stands only in row 37, past the last row searched, so the
    // period using it must end with itemAplica 0.
    mapeia({{2, "( não tem )"}, {6, "001"}, {37, "050"}});
    // Payroll: employee 10 is new to the human-resources system, 20 is in its template.
    folha->adiciona(41, std::vector<Campos>{
                            {{"Código", 10}, {"Sexo", "F"}, {"HorasSemanais", "44"}, {"CodAltCad", "ABCDE"}, {"livre1", "L1"},
                             {"Livre4", "L4"}, {"Extra05", "X5"}},
                            {{"Código", 20}, {"Sexo", "M"}, {"HorasSemanais", "44h"}, {"CodAltCad", "ABC"}, {"livre1", "novo"}}});
    // A period takes the latest configuration not after it: 201912 has none and gets VTDinheiro
    // false, 202004 gets true from 202001, and 202008 gets false from 202006.
    folha->adiciona(35, std::vector<Campos>{com(fixtures::configuracaoFolha("202001"), {{"VTDinheiro", true}}),
                                            com(fixtures::configuracaoFolha("202006"), {{"VTDinheiro", false}})});
    // Codes 1, 2 and 5 share one CBO number. The title held by both 1 and 5 must give 1, Analista
    // must give 2, and a title none of them has falls back to 5, the last with that number; 7 has
    // another number and must not be chosen.
    folha->adiciona(27, std::vector<Campos>{fixtures::profissaoFolha(1, "252105", "Analista de Pessoal"),
                                            fixtures::profissaoFolha(2, "252105", "Analista"),
                                            fixtures::profissaoFolha(5, "252105", "Analista de Pessoal"),
                                            fixtures::profissaoFolha(7, "411010", "Auxiliar")});
    folha->adiciona(45, std::vector<Campos>{
                            // before the first configuration, with a pension and a night premium
                            com(fixtures::periodoFolha(10, "201912"), {{"PercPensão", 30.0}, {"PercNoturno", 25.0}}),
                            // between the two; a title no profession has, a department no centre gave
                            com(fixtures::periodoFolha(10, "202004", 50),
                                {{"Cargo", "Chefe"}, {"Departamento", "09.999"}, {"TipoSal", "2"}}),
                            // after the last; the latest period gives the free values
                            com(fixtures::periodoFolha(10, "202008"),
                                {{"Cargo", ""}, {"TipoSal", "abc"}, {"VnLivre1", 7.25}, {"VnLivre2", Null}}),
                            fixtures::periodoFolha(15, "202001"),
                            com(fixtures::periodoFolha(20, "202004"), {{"Cargo", "Analista"}})});
    // A time of 18:00, as a fraction of a day. Rounding the date instead of cutting the time off
    // would move the birth from 2 to 3 June.
    const double dezoitoHoras = 0.75;
    // Employee 10's dependants cover a number below 1, two that are written and, between them, one
    // the trigger refuses.
    folha->adiciona(42, std::vector<Campos>{
                            fixtures::dependenteFolha(10, 0),
                            com(fixtures::dependenteFolha(10, 2),
                                {{"DtNas", dao::Variant::date(fixtures::dataFolha(QDate(2015, 6, 2)).toDouble() + dezoitoHoras)}}),
                            com(fixtures::dependenteFolha(10, 5), {{"Nome", "Recusado"}}), fixtures::dependenteFolha(10, 9),
                            fixtures::dependenteFolha(20, 4)});
    // The shares of dependants 0 and 5 have no written dependant to belong to and must not appear.
    // Dependant 2 has two months, so both must follow it to its new number.
    folha->adiciona(48, std::vector<Campos>{fixtures::cotaFolha(10, 0, "202001"), fixtures::cotaFolha(10, 2, "202001"),
                                            fixtures::cotaFolha(10, 2, "202002"), fixtures::cotaFolha(10, 5, "202001"),
                                            fixtures::cotaFolha(10, 9, "202003"), fixtures::cotaFolha(20, 4, "202101")});
    // The first leave has the key of the base row. The second has 14 characters without a line
    // feed in ResStr3: the first ten become NúmeroCID and Motive stays empty.
    folha->adiciona(47, std::vector<Campos>{
                            com(fixtures::afastamentoFolha(10, "195001", "1"), {{"ResStr2", Null}}),
                            com(fixtures::afastamentoFolha(10, "202004", "2"), {{"ResStr3", "A1234567890123"}}),
                            fixtures::afastamentoFolha(15, "202001", "1")});

    // The template: employee 20 with a period row, free-field rows (the base one and a later one),
    // dependants, shares and a leave; employee 21 with rows that no converter may touch.
    rh->adicionaModelo(39, std::vector<Campos>{{{"Código", 20}}, {{"Código", 21}}});
    // With this department present, 0101004 raises no aviso; 0109999 is not in the table and does.
    rh->adicionaModelo(15, Campos{{"Código", "0101004"}, {"Descrição", "Pessoal"}, {"LivreUso", ""}});
    // The period already exists for employee 20, so it is edited: CodCargo 99 must change, while
    // VADinheiro and the old formula texts must stay, since the payroll period has no pension.
    rh->adicionaModelo(40, com(periodoEsperado(20, "202004", {}),
                               {{"CodCargo", 99}, {"VADinheiro", true}, {"PriSalário", "antigo"}, {"PriLucros", "antigo"}}));
    // The base row is not the employee's latest here, and neither row may be touched.
    rh->adicionaModelo(41, std::vector<Campos>{{{"Código", 20}, {"AnoMês", "195001"}, {"Texto01", "velho"}},
                                               {{"Código", 20}, {"AnoMês", "202001"}, {"Texto01", "posterior"}}});
    // Employee 20 has Auto 1 and 3 in the template but one dependant in the payroll. Both old rows
    // must go and the new one starts again at 1.
    rh->adicionaModelo(37, std::vector<Campos>{{{"Código", 20}, {"Auto", 1}, {"Nome", "antigo"}},
                                               {{"Código", 20}, {"Auto", 3}, {"Nome", "antigo"}},
                                               {{"Código", 21}, {"Auto", 1}, {"Nome", "do 21"}}});
    rh->adicionaModelo(38, std::vector<Campos>{{{"Código", 20}, {"CódDep", 3}, {"AnoMês", "202001"}},
                                               {{"Código", 21}, {"CódDep", 1}, {"AnoMês", "202001"}}});
    // Employee 20 has no payroll leave, so this row disappears and just the base leave takes its
    // place.
    rh->adicionaModelo(35, std::vector<Campos>{{{"Código", 20}, {"AnoMês", "202001"}, {"Controle", "1"}, {"Motivo", "antigo"}},
                                               {{"Código", 21}, {"AnoMês", "202001"}, {"Controle", "1"}, {"Motivo", "do 21"}}});
    // Makes the engine refuse payroll dependant 5, the second valid one of employee 10, to show
    // what a failed write does to the numbering and to its shares.
    gatilho(R"(CREATE TRIGGER recusa BEFORE INSERT ON "Dependentes" WHEN NEW."Nome" = 'Recusado'
               BEGIN SELECT RAISE(ABORT, 'dependente recusado'); END)");
    converte();

    // Periódicos
    {
        SCOPED_TRACE("Periódicos");
        // Employee 15 is absent, and employee 20 has gained the base row the template lacked.
        EXPECT_EQ(chaves(40), (QStringList{"10/195001", "10/201912", "10/202004", "10/202008", "20/195001", "20/202004"}));
        const std::vector<Linha> p = linhas(40);
        confereTudo(p[0], com(basePeriodos(10, "5"), {{"VTDinheiro", false}}));  // the skeleton's, kept
        // Pension 30 becomes the factor 0.3 and night premium 25 replaces the default 20 in
        // FormAdNot.
        Campos p1 = periodoEsperado(10, "201912", {{"itemAplica", short(6)}, {"FormAdNot", "25/100*V853"}});
        // pensao returns nine formulas and the flag; each replaces the field of that name in the
        // expected row.
        for (const auto &c : pensao("0.3")) p1 = com(p1, {c});
        confereTudo(p[1], p1);
        // Department 09.999 becomes 01, then 09, then 999. Chefe is kept as the title in Livre
        // although the code 5 comes from the fallback, and salary kind 2 turns into 4.
        confereTudo(p[2], periodoEsperado(10, "202004", {{"itemAplica", short(0)}, {"Departamento", "0109999"}, {"CodCargo", 5}, {"Livre", "Chefe"},
                                                         {"TipoSal", "4"}, {"VTDinheiro", true}}));
        // An empty title gives code 0 without the fallback. TipoSal abc is stored as 5, which the
        // helper already expects.
        confereTudo(p[3], periodoEsperado(10, "202008", {{"itemAplica", short(6)}, {"CodCargo", 0}, {"Livre", ""}}));
        confereTudo(p[4], basePeriodos(20, "1"));  // written by the periodic converter: kind "1"
        // Analista gives code 2 in place of the template's 99.
        confereTudo(p[5], periodoEsperado(20, "202004", {{"itemAplica", short(6)}, {"CodCargo", 2}, {"Livre", "Analista"},
                                                         {"CódigoAltera", "ABC"}, {"VTDinheiro", true},
                                                         {"VADinheiro", true}, {"PriSalário", "antigo"},
                                                         {"PriLucros", "antigo"}}));
    }
    // Livres: the new employee's base row from the latest period; employee 20's rows as they were.
    {
        SCOPED_TRACE("Livres");
        EXPECT_EQ(chaves(41), (QStringList{"10/195001", "20/195001", "20/202001"}));
        // The values come from period 202008, the latest: a missing VnLivre2 is stored as 0,
        // whereas texts the employee lacks stay without value. Extra05 goes to Texto11.
        Campos l{{"Código", 10}, {"AnoMês", "195001"}, {"Valor01", 7.25}, {"Valor02", 0.0}, {"Valor03", 0.0},
                 {"Valor04", 100.0}, {"Texto01", "L1"}, {"Texto02", Null}, {"Texto03", Null}, {"Texto04", "L4"},
                 {"Texto05", Null}, {"Texto06", Null}, {"Texto07", Null}, {"Texto08", Null}, {"Texto09", Null},
                 {"Texto10", Null}, {"Texto11", "X5"}};
        confereTudo(linhas(41)[0], l);
        confere(linhas(41)[1], {{"Texto01", "velho"}, {"Valor01", Null}});
        confere(linhas(41)[2], {{"Texto01", "posterior"}});
    }
    // Dependentes and DstDep: payroll 2, 5 and 9 of employee 10 numbered 1, 2, 3; number 2 could
    // not be written, so neither could its shares; employee 20's rows rebuilt; 21's untouched.
    {
        SCOPED_TRACE("Dependentes");
        // Auto 2 is missing because the refused dependant used the number up; the next one still
        // gets 3, so a failed write does not shift the others.
        EXPECT_EQ(chaves(37), (QStringList{"10/1", "10/3", "20/1", "21/1"}));
        const std::vector<Linha> d = linhas(37);
        confereTudo(d[0], dependenteEsperado(10, 2, 1));
        confereTudo(d[1], dependenteEsperado(10, 9, 3));
        confereTudo(d[2], dependenteEsperado(20, 4, 1));
        confere(d[3], {{"Nome", "do 21"}});
        // Shares follow the new numbers: payroll 9 is found under 3 and payroll 4 under 1.
        EXPECT_EQ(chaves(38), (QStringList{"10/1/202001", "10/1/202002", "10/3/202003", "20/1/202101", "21/1/202001"}));
        const std::vector<Linha> s = linhas(38);
        confereTudo(s[0], cotaEsperada(10, 1, "202001"));
        confereTudo(s[1], cotaEsperada(10, 1, "202002"));
        confereTudo(s[2], cotaEsperada(10, 3, "202003"));
        confereTudo(s[3], cotaEsperada(20, 1, "202101"));
    }
    // Afastamentos: rebuilt for both employees, the payroll's base-period leave edits the base row.
    {
        SCOPED_TRACE("Afastamentos");
        // The old leave of employee 20 is gone, and employee 10 has no separate base row, since
        // the payroll's leave of 195001 took it over.
        EXPECT_EQ(chaves(35), (QStringList{"10/195001/1", "10/202004/2", "20/195001/1", "21/202001/1"}));
        const std::vector<Linha> a = linhas(35);
        confereTudo(a[0], com(afastamentoEsperado(10, "195001", "1"), {{"MédiasDe", ""}, {"MédiasAté", ""}}));
        confereTudo(a[1], com(afastamentoEsperado(10, "202004", "2"), {{"NúmeroCID", "A123456789"}, {"Motive", ""}}));
        confereTudo(a[2], baseAfastamentos(20));
        confere(a[3], {{"Motivo", "do 21"}});
    }
    const QStringList r = registro();
    // Compares beginnings, so the engine's own wording after the prefix is not part of the test.
    const auto ha = [&r](const QString &inicio) {
        return std::any_of(r.begin(), r.end(), [&](const QString &s) { return s.startsWith(inicio); });
    };
    // Both values are written: avisos, not refusals.
    EXPECT_TRUE(ha("aviso campo Departamento: o departamento 0109999")) << r.join('\n').toStdString();
    EXPECT_TRUE(ha("aviso campo TipoSal: TipoSal \"abc\" não é um número: gravado 5")) << r.join('\n').toStdString();
    EXPECT_EQ(workflow::AtribuicoesRecusadas().size(), recusasAntes) << r.join('\n').toStdString();
    EXPECT_TRUE(ha("Dependentes Código=10; Auto=0 Ler: dependente numerado abaixo de 1")) << r.join('\n').toStdString();
    EXPECT_TRUE(ha("Dependentes Código=10; Auto=2 Update:")) << r.join('\n').toStdString();
    EXPECT_TRUE(ha("DstDep Código=10; CódDep=2 AddNew: os valores do dependente 5")) << r.join('\n').toStdString();
    // Two avisos and three rows not written. The share of dependant 0 adds no entry of its own,
    // and employee 15 leaves none.
    EXPECT_EQ(r.size(), 5) << r.join('\n').toStdString();
}

// The rows must come out the same when the conversion is repeated, with no leaves, dependants or
// periods doubled and nothing logged.
TEST_F(DadosFuncionario, ASecondRunGivesTheSameRows)
{
    mapeia({{6, "001"}});
    folha->adiciona(41, std::vector<Campos>{{{"Código", 1}, {"Sexo", "F"}, {"HorasSemanais", "40"}}, {{"Código", 2}, {"Sexo", "M"}}});
    // Without this row the department of each period would raise an aviso and the log would not be
    // empty at the end.
    rh->adicionaModelo(15, Campos{{"Código", "0101004"}, {"Descrição", "Pessoal"}, {"LivreUso", ""}});
    folha->adiciona(27, fixtures::profissaoFolha(1, "252105", "Analista de Pessoal"));
    folha->adiciona(35, fixtures::configuracaoFolha("202001"));
    std::vector<Campos> periodos, dependentes, cotas, afastamentos;
    // Each employee gets three periods, two dependants with two shares each, and two leaves of one
    // month told apart by Controle.
    for (qint32 c : {1, 2}) {
        for (const char *m : {"202001", "202002", "202003"}) periodos.push_back(fixtures::periodoFolha(c, m));
        for (qint32 d : {1, 2}) {
            dependentes.push_back(fixtures::dependenteFolha(c, d));
            for (const char *m : {"202001", "202002"}) cotas.push_back(fixtures::cotaFolha(c, d, m));
        }
        afastamentos.push_back(fixtures::afastamentoFolha(c, "202002", "1"));
        afastamentos.push_back(fixtures::afastamentoFolha(c, "202002", "2"));
    }
    folha->adiciona(45, periodos);
    folha->adiciona(42, dependentes);
    folha->adiciona(48, cotas);
    folha->adiciona(47, afastamentos);
    converte();
    std::map<int, std::vector<Linha>> primeira;
    for (int slot : {35, 37, 38, 39, 40, 41}) primeira[slot] = linhas(slot);
    // Two employees with two dependants give 4 rows, and two shares for each give 8. The leaves
    // are 2 x (2 + 1) = 6 and the periods 2 x (3 + 1) = 8, the extra one being the base row.
    EXPECT_EQ(primeira[37].size(), 4u);
    EXPECT_EQ(primeira[38].size(), 8u);
    EXPECT_EQ(primeira[35].size(), 6u);
    EXPECT_EQ(primeira[40].size(), 8u);
    // Also moves the log marks forward, so the registro check below covers this second run.
    converte();
    for (int slot : {35, 37, 38, 39, 40, 41}) {
        SCOPED_TRACE(slot);
        const std::vector<Linha> segunda = linhas(slot);
        // Has to stop the test on a difference, because the loop below uses the same index for
        // both runs.
        ASSERT_EQ(segunda.size(), primeira[slot].size());
        for (size_t i = 0; i < segunda.size(); ++i)
            for (const auto &[campo, valor] : primeira[slot][i]) EXPECT_EQ(txt(segunda[i].at(campo)), txt(valor)) << campo.toStdString();
    }
    EXPECT_TRUE(registro().isEmpty()) << registro().join('\n').toStdString();
}

// Each case has an employee of its own and one period of 202001, so one conversion covers the
// whole table and no case can disturb another.
TEST_F(DadosFuncionario, PeriodRules)
{
    struct Caso {
        const char *nome;
        Campos periodo;
        Campos esperado;
    };
    // Salary kinds are mirrored as 6 minus the number, with blanks around it allowed: 1 gives 5
    // and 4 gives 2. A night premium that is missing or below 0 becomes 20. Pensions above 100 are
    // not cut, so 150 gives 1.5. A department is 01, its first two characters and its last three,
    // which makes 7 into 0177. A reserve too short for three plans gives 0 for the rest.
    const Caso casos[] = {
        {"salary kind 1", {{"TipoSal", "1"}}, {{"TipoSal", "5"}}},
        {"salary kind 2", {{"TipoSal", "2"}}, {{"TipoSal", "4"}}},
        {"salary kind 3", {{"TipoSal", "3"}}, {{"TipoSal", "3"}}},
        {"salary kind 4", {{"TipoSal", "4"}}, {{"TipoSal", "2"}}},
        {"salary kind 5", {{"TipoSal", " 5 "}}, {{"TipoSal", "1"}}},
        {"salary kind not a number", {{"TipoSal", "X"}}, {{"TipoSal", "5"}}},
        {"salary kind without value", {{"TipoSal", Null}}, {{"TipoSal", Null}}},
        {"night premium 25", {{"PercNoturno", 25.0}}, {{"FormAdNot", "25/100*V853"}}},
        {"night premium of a half", {{"PercNoturno", 0.5}}, {{"FormAdNot", ".5/100*V853"}}},
        {"night premium below 0", {{"PercNoturno", -3.0}}, {{"FormAdNot", "20/100*V853"}}},
        {"night premium without value", {{"PercNoturno", Null}}, {{"FormAdNot", "20/100*V853"}}},
        {"pension 12.5", {{"PercPensão", 12.5}}, {{"PriAbono", "0.125*(V259+V260+V261-V663)"}, {"Pensão", short(1)}}},
        {"pension 100", {{"PercPensão", 100.0}}, {{"PriFerInd", "1*V996"}}},
        {"pension 150", {{"PercPensão", 150.0}}, {{"PriFerInd", "1.5*V996"}}},
        {"pension without value", {{"PercPensão", Null}}, {{"Pensão", short(0)}, {"PriFerInd", ""}}},
        {"department of two digits, a point and three", {{"Departamento", "12.345"}}, {{"Departamento", "0112345"}}},
        {"department of one character", {{"Departamento", "7"}}, {{"Departamento", "0177"}}},
        {"department without value", {{"Departamento", Null}}, {{"Departamento", ""}}},
        {"health plans of a short reserve", {{"Reserva2", " 3        "}}, {{"PS1Código", 3}, {"PS2Código", 0}, {"PS3Código", 0}}},
        {"health plans without value", {{"Reserva2", Null}}, {{"PS1Código", 0}, {"PS2Código", 0}}},
        {"salary event 0 is the first row without a number", {{"itemAplica", 0}}, {{"itemAplica", short(2)}}},
        {"salary event only in row 37", {{"itemAplica", 50}}, {{"itemAplica", short(0)}}},
        {"salary event without value", {{"itemAplica", Null}}, {{"itemAplica", short(0)}}},
        {"FGTS code of one character", {{"Reserva1", "7"}}, {{"CódigoFgts", "7"}}},
    };
    // Row 2 has text that is not a number and serves event 0. Event 2, the default of these
    // periods, stands in row 36, the last one searched, and event 50 one row beyond it.
    mapeia({{2, "( não tem )"}, {3, "001"}, {36, "002"}, {37, "050"}});
    std::vector<Campos> funcionarios, periodos;
    for (int i = 0; i < int(std::size(casos)); ++i) {
        funcionarios.push_back({{"Código", 100 + i}});
        periodos.push_back(com(fixtures::periodoFolha(100 + i, "202001", 2), casos[i].periodo));
    }
    folha->adiciona(41, funcionarios);
    folha->adiciona(45, periodos);
    converte();
    const std::vector<Linha> p = linhas(40);
    for (int i = 0; i < int(std::size(casos)); ++i) {
        SCOPED_TRACE(casos[i].nome);
        const std::vector<Linha> rows = doFuncionario(40, 100 + i);
        // rows[1] is read next, so a missing row must end the test here. The two rows are the base
        // month and 202001.
        ASSERT_EQ(rows.size(), 2u);
        confere(rows[1], casos[i].esperado);
    }
    // The event 2 of the other periods stands in row 36, the last one searched.
    confere(doFuncionario(40, 100)[1], {{"itemAplica", short(36)}, {"HorasSemana", 0.0}, {"CódigoAltera", ""}});
}

// As with the periods, one employee per case, each with a single dependant numbered 1.
TEST_F(DadosFuncionario, DependantRules)
{
    struct Caso {
        const char *nome;
        Campos payroll;
        Campos esperado;
    };
    // Half a day, that is noon, added to the birth date.
    const double meioDia = 0.5;
    // Only a capital S marks a dependant as incapable. Before 30 December 1899 date serials are
    // negative and the time is counted away from zero, so 18:00 on 10 May 1890 is the day's number
    // minus 0.75. Cutting the fraction gives that day; rounding down would give the day before.
    const Caso casos[] = {
        {"incapable S", {{"IncapazFM", "S"}}, {{"IncapazFM", true}}},
        {"incapable s", {{"IncapazFM", "s"}}, {{"IncapazFM", false}}},
        {"incapable empty", {{"IncapazFM", ""}}, {{"IncapazFM", false}}},
        {"incapable without value", {{"IncapazFM", Null}}, {{"IncapazFM", false}}},
        {"type of one character", {{"Reserva1", "7"}}, {{"TipoDep", "7"}}},
        {"type without value", {{"Reserva1", Null}}, {{"TipoDep", ""}}},
        {"birth without value", {{"DtNas", Null}}, {{"NasData", Vazia}}},
        {"birth at noon", {{"DtNas", dao::Variant::date(dia(2010, 3, 4).toDouble() + meioDia)}}, {{"NasData", dia(2010, 3, 4)}}},
        {"birth at 18:00 before 1900",
         {{"DtNas", dao::Variant::date(dia(1890, 5, 10).toDouble() - 0.75)}},
         {{"NasData", dia(1890, 5, 10)}}},
        {"texts without value", {{"Nome", Null}, {"NumCPF", Null}}, {{"Nome", ""}, {"CPFNum", ""}}},
    };
    std::vector<Campos> funcionarios, dependentes, cotas;
    for (int i = 0; i < int(std::size(casos)); ++i) {
        funcionarios.push_back({{"Código", 100 + i}});
        dependentes.push_back(com(fixtures::dependenteFolha(100 + i, 1), casos[i].payroll));
    }
    // Gives the first case's dependant a share whose first value is missing: it must be stored as
    // 0 and leave the second at 25.
    cotas.push_back(com(fixtures::cotaFolha(100, 1, "202001"), {{"vnPerc", Null}}));
    folha->adiciona(41, funcionarios);
    folha->adiciona(42, dependentes);
    folha->adiciona(48, cotas);
    converte();
    for (int i = 0; i < int(std::size(casos)); ++i) {
        SCOPED_TRACE(casos[i].nome);
        const std::vector<Linha> rows = doFuncionario(37, 100 + i);
        // No base row is written for dependants, unlike periods and leaves, so the payroll's row
        // is the only one.
        ASSERT_EQ(rows.size(), 1u);
        confere(rows[0], casos[i].esperado);
    }
    confere(doFuncionario(38, 100).at(0), {{"VnPer1", 0.0}, {"VnPer2", 25.0}});
}

TEST_F(DadosFuncionario, LeaveRules)
{
    struct Caso {
        const char *nome;
        Campos payroll;
        Campos esperado;
    };
    // A QString, so that the literals in the table can be joined to it with +; two plain literals
    // cannot be added.
    const QString lf = "\n";
    // The stored return is the day before the payroll's, across months, leap years and years: 1
    // March 2024 gives 29 February. The empty date is not moved back. A line feed in ResStr3
    // splits code from reason, and the code before it is kept whole, even with 12 characters; the
    // cut to ten applies without a line feed. A certificate date of nine characters is not read.
    // In eSocial the CR stays in the text and only the line feed becomes the separator.
    const Caso casos[] = {
        {"return on 10 March 2023", {{"RetornoData", dia(2023, 3, 10)}}, {{"RetornoData", dia(2023, 3, 9)}}},
        {"return on 1 March 2024", {{"RetornoData", dia(2024, 3, 1)}}, {{"RetornoData", dia(2024, 2, 29)}}},
        {"return on 1 January 2023", {{"RetornoData", dia(2023, 1, 1)}}, {{"RetornoData", dia(2022, 12, 31)}}},
        {"return on the empty date", {{"RetornoData", Vazia}}, {{"RetornoData", Vazia}}},
        {"return without value", {{"RetornoData", Null}}, {{"RetornoData", Null}}},
        {"a disease code of five, a line feed and two digits", {{"ResStr3", "J11.1" + lf + "07"}},
         {{"NúmeroCID", "J11.1"}, {"Motive", "07"}}},
        {"a line feed first", {{"ResStr3", lf + "07"}}, {{"NúmeroCID", ""}, {"Motive", "07"}}},
        {"a code of 12 before the line feed", {{"ResStr3", "ABCDEFGHIJKL" + lf + "1"}},
         {{"NúmeroCID", "ABCDEFGHIJKL"}, {"Motive", "1"}}},
        {"disease and reason without value", {{"ResStr3", Null}}, {{"NúmeroCID", ""}, {"Motive", ""}}},
        {"averages of 9 characters", {{"ResStr2", "2023-09 a"}}, {{"MédiasDe", "2023-09"}, {"MédiasAté", ""}}},
        {"certificate day/month/year", {{"ResStr1", "15/03/2023"}}, {{"AtestadoData", dia(2023, 3, 15)}}},
        {"certificate of nine characters", {{"ResStr1", "2023-3-15"}}, {{"AtestadoData", Vazia}}},
        {"certificate without value", {{"ResStr1", Null}}, {{"AtestadoData", Vazia}}},
        {"eSocial of three lines, one with CR", {{"eSocial", "a\r\nb\nc\n"}}, {{"eSocial", QStringLiteral("a\r") + Sep + "b" + Sep + "c" + Sep}}},
        {"eSocial without value", {{"eSocial", Null}}, {{"eSocial", ""}}},
    };
    std::vector<Campos> funcionarios, afastamentos;
    for (int i = 0; i < int(std::size(casos)); ++i) {
        funcionarios.push_back({{"Código", 100 + i}});
        // Month 202301 comes after the base month, so the case stands in rows[1].
        afastamentos.push_back(com(fixtures::afastamentoFolha(100 + i, "202301", "1"), casos[i].payroll));
    }
    folha->adiciona(41, funcionarios);
    folha->adiciona(47, afastamentos);
    converte();
    for (int i = 0; i < int(std::size(casos)); ++i) {
        SCOPED_TRACE(casos[i].nome);
        const std::vector<Linha> rows = doFuncionario(35, 100 + i);
        ASSERT_EQ(rows.size(), 2u) << "the base row and the leave";
        confere(rows[1], casos[i].esperado);
    }
}

// A leave row the engine will not delete ends the employee's emptying instead of being found by
// every seek; the rest of the conversion goes on.
TEST_F(DadosFuncionario, AFailedDeleteEndsTheLeaveEmptying)
{
    folha->adiciona(41, Campos{{"Código", 30}, {"Sexo", "F"}});
    folha->adiciona(47, fixtures::afastamentoFolha(30, "202301", "1"));
    rh->adicionaModelo(39, Campos{{"Código", 30}});
    // The protected row comes first in key order, so the emptying meets it before 202001 and must
    // leave that one in place too.
    rh->adicionaModelo(35, std::vector<Campos>{{{"Código", 30}, {"AnoMês", "201001"}, {"Controle", "1"}, {"Motivo", "preso"}},
                                               {{"Código", 30}, {"AnoMês", "202001"}, {"Controle", "1"}}});
    // Refuses the deletion of the row by its Motivo, which no other leave in this test has.
    gatilho(R"(CREATE TRIGGER guarda BEFORE DELETE ON "Afastamentos" WHEN OLD."Motivo" = 'preso'
               BEGIN SELECT RAISE(ABORT, 'afastamento protegido'); END)");
    converte();
    // Both template rows remain, yet the base leave and the payroll's leave are still written: the
    // failed delete ends the emptying, not the converter.
    EXPECT_EQ(chaves(35), (QStringList{"30/195001/1", "30/201001/1", "30/202001/1", "30/202301/1"}));
    const QStringList r = registro();
    // One entry shows that the delete was tried once. The size must hold before r[0] is read.
    ASSERT_EQ(r.size(), 1) << r.join('\n').toStdString();
    EXPECT_TRUE(r[0].startsWith("Afastamentos Código=30; AnoMês=201001; Controle=1 Delete:")) << r[0].toStdString();
}

// The base row is written once and kept: a new employee without periods has only the skeleton's,
// and only a payroll period of the base period itself changes it.
TEST_F(DadosFuncionario, ThePeriodicBaseRow)
{
    mapeia({{6, "001"}});
    folha->adiciona(41, std::vector<Campos>{{{"Código", 50}, {"Sexo", "F"}}, {{"Código", 51}, {"Sexo", "F"}}});
    // The missing department becomes empty text, so no aviso is raised although this test loads no
    // departments.
    folha->adiciona(45, com(fixtures::periodoFolha(51, "195001"), {{"Departamento", Null}, {"TipoSal", "4"}}));
    converte();
    EXPECT_EQ(chaves(40), (QStringList{"50/195001", "51/195001"}));
    // Employee 50 has no payroll period, so the whole row must be the skeleton's.
    confereTudo(linha(40, "50", "195001"), basePeriodos(50, "5"));
    // The edit turns salary kind 4 into 2 and AdmTipo from 2 to 1. HorasSemana keeps the base
    // row's 40, although this employee has no weekly hours in the payroll.
    confere(linha(40, "51", "195001"), {{"TipoSal", "2"}, {"AdmTipo", "1"}, {"Departamento", ""}, {"CodCargo", 0},
                                        {"VADinheiro", false}, {"HorasSemana", 40.0}});
    EXPECT_TRUE(registro().isEmpty()) << registro().join('\n').toStdString();
}

TEST_F(DadosFuncionario, FreeFieldRules)
{
    // 40: no periodic row; 41: a period 999999 beside an earlier one; 42: a later Livres row
    // than the skeleton's base row.
    folha->adiciona(41, std::vector<Campos>{{{"Código", 40}, {"livre1", "a"}}, {{"Código", 41}}, {{"Código", 42}}});
    // 999999 comes last by key, so a converter that simply took the last period would store 9. The
    // expected value is 3, from 202001.
    folha->adiciona(45, std::vector<Campos>{com(fixtures::periodoFolha(41, "202001"), {{"VnLivre1", 3.0}}),
                                            com(fixtures::periodoFolha(41, "999999"), {{"VnLivre1", 9.0}})});
    rh->adicionaModelo(41, Campos{{"Código", 42}, {"AnoMês", "202001"}, {"Texto01", "posterior"}});
    converte();
    // Without a period the values are 0, but the employee's own texts are still written, and those
    // missing stay without value.
    confere(doFuncionario(41, 40).at(0), {{"Valor01", 0.0}, {"Valor04", 0.0}, {"Texto01", "a"}, {"Texto02", Null}});
    confere(doFuncionario(41, 41).at(0), {{"AnoMês", "195001"}, {"Valor01", 3.0}});
    const std::vector<Linha> l42 = doFuncionario(41, 42);
    ASSERT_EQ(l42.size(), 2u);
    // Empty text in Texto01 shows that the converter left this row alone: writing it would have
    // stored no value, as in Texto02 of employee 40.
    confere(l42[0], {{"AnoMês", "195001"}, {"Texto01", ""}, {"Valor01", 0.0}});  // the skeleton's
    confere(l42[1], {{"Texto01", "posterior"}});
}

// The profession index answers every (CBO number, title) as the walk over Profissões from code 0
// does, on professions with several titles per CBO number, repeated titles, values missing and a
// negative code.
TEST_F(DadosFuncionario, ProfessionIndexAnswersAsThePlainWalk)
{
    // The expected answers come from a walk written out in the test and not from a table, so cases
    // can be added freely. Code -2 has the same number and title as 1 and must lose, and the
    // titles B and b check that case counts.
    folha->adiciona(27, std::vector<Campos>{
                            fixtures::profissaoFolha(-2, "1", "A"), fixtures::profissaoFolha(1, "1", "A"),
                            fixtures::profissaoFolha(2, "1", "B"), fixtures::profissaoFolha(3, "2", "A"),
                            fixtures::profissaoFolha(4, "1", "A"), fixtures::profissaoFolha(5, "1", "C"),
                            com(fixtures::profissaoFolha(6, "1", ""), {{"Descrição", Null}}),
                            com(fixtures::profissaoFolha(7, "", "D"), {{"NumCBO", Null}}),
                            fixtures::profissaoFolha(8, "3", "E"), fixtures::profissaoFolha(9, "2", "F"),
                            fixtures::profissaoFolha(10, "2", "A"), fixtures::profissaoFolha(11, "", "G"),
                            fixtures::profissaoFolha(12, "1", "b")});
    // Opens the recordsets, which the walk and carrega need; no conversion is run here.
    abre();
    dao::Recordset &rs = Publicas::OrgProfissoes;
    // Remembers the code of each profession with the wanted CBO number and stops at the first
    // whose title matches. Without a match the last such code remains: for number 1 and title Z
    // that is 12.
    const auto walk = [&rs](const dao::Variant &cbo, const QString &titulo) {
        qint32 codigo = 0;
        if (titulo.isEmpty()) return codigo;
        // Starts at code 0 or above, which leaves out -2.
        rs.Seek(">=", 0);
        for (; !rs.NoMatch() && !rs.Eof(); rs.MoveNext()) {
            const dao::Variant n = rs.Value("NumCBO");
            // A missing number matches nothing, not even an empty one, so code 7 is never returned
            // for empty text.
            if (n.isNull() || cbo.isNull() || n.toString() != cbo.toString()) continue;
            // Set before the title is compared, which is what makes the fallback work: code 6 has
            // no title but still counts as one with number 1.
            codigo = qint32(rs.Value("Código").toInt64());
            const dao::Variant d = rs.Value("Descrição");
            if (!d.isNull() && d.toString() == titulo) break;
        }
        return codigo;
    };
    employees::IndiceProfissoes indice;
    indice.carrega(rs);
    // Covers numbers with several professions, with one, with none, the empty text and a missing
    // value, each with every title, including the empty one, which gives 0.
    for (const dao::Variant &cbo : {dao::Variant("1"), dao::Variant("2"), dao::Variant("3"), dao::Variant(""),
                                    dao::Variant("9"), dao::Variant()})
        for (const char *titulo : {"A", "B", "b", "C", "D", "E", "F", "G", "", "Z"}) {
            const qint32 esperado = walk(cbo, titulo);
            EXPECT_EQ(indice.codigo(cbo, titulo), esperado) << txt(cbo).toStdString() << ' ' << titulo;
        }
    // The recordsets are closed before the last lookups, so the index has to answer from what
    // carrega copied; rs must not be used from here on.
    workflow::FechaTudo();
    // Fixed answers, so that a mistake shared by walk and index would still show: the first match
    // is 1, the fallback 12, and title A under number 2 gives 3, not the later 10.
    EXPECT_EQ(indice.codigo("1", "A"), 1);
    EXPECT_EQ(indice.codigo("1", "Z"), 12);
    EXPECT_EQ(indice.codigo("2", "A"), 3);
    EXPECT_EQ(indice.codigo("", "G"), 11);
}

} // namespace
