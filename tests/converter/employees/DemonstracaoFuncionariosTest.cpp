// The demonstration installation's employees converted by a whole run of source 1: every
// employee in the source's human-resources employee database, each with its step text.
#include "../companies/Bancada.h"

#include "converter/Demonstracao.h"

namespace {

using namespace bancada;

// Writes the demonstration data to a temporary folder, runs the whole conversion through
// workflow::Processa and reads the resulting human-resources database back from disk. The
// workflow's callbacks are replaced by lambdas that collect messages, step texts and error lines,
// and each message is answered with 6, so the run waits for nobody. The source and the
// human-resources base are selected in that order before e[3] is set and Processa called; success
// shows as e[4].
TEST(DemonstracaoFuncionarios, EveryEmployeeConverted)
{
    testsupport::TempDir dir;
    const demonstracao::Instalacao instalacao = demonstracao::escreve(dir.path(), 3);
    Publicas::CarregaPrincipal();
    QStringList mensagens, etapas, erros;
    workflow::ligacoes() = workflow::Ligacoes{};
    workflow::ligacoes().mensagem = [&](qint32 n, const QString &extra) {
        mensagens << QString::number(n) + ' ' + extra;
        return qint16(6);
    };
    workflow::ligacoes().etapa = [&](const QString &t) { etapas << t; };
    workflow::ligacoes().mostraErro = [&] { erros << Publicas::ErroLinhas[1] + ' ' + Publicas::ErroLinhas[3]; };
    workflow::ligacoes().processaEventos = [] {};
    // The refusal log is shared and may already hold entries, so the test compares its size before
    // and after the run.
    const size_t recusasAntes = workflow::AtribuicoesRecusadas().size();

    workflow::Etapas e{};
    ASSERT_TRUE(workflow::SelecionaFonte(e, instalacao.etapa1));
    ASSERT_TRUE(workflow::SelecionaQoRH(e, instalacao.etapa2));
    e[3] = true;
    workflow::Processa(e);
    // The lambdas refer to locals of this test, so the callbacks are reset before the assertion
    // below can leave the function.
    workflow::ligacoes() = workflow::Ligacoes{};
    ASSERT_TRUE(e[4]) << erros.join('\n').toStdString();
    EXPECT_EQ(mensagens, (QStringList{"12 ", "6 "})) << "every row written";
    EXPECT_EQ(workflow::AtribuicoesRecusadas().size(), recusasAntes) << "no value refused";
    for (const char *codigo : {"00001", "00002", "00003"})
        EXPECT_TRUE(etapas.contains(QStringLiteral("Cadastros: Fun/Dep/Afa/Per/Liv => ") + codigo)) << codigo;

    const std::vector<Linha> funcionarios = leLinhas(dir.file("RH/Qo-RH/Fonte001/Qo-RH-FUN.Mdb"), "Funcionários");
    ASSERT_EQ(funcionarios.size(), 3u);
    confere(funcionarios[0], {{"Código", 1}, {"C104", "Ana Maria Souza"}, {"C106", "Ana"}, {"C108", "F"},
                              {"C122", "11"}, {"C130", "O  Positivo"}, {"C338", "00.001"}});
    confere(funcionarios[1], {{"Código", 2}, {"C106", "Bruno"}, {"C108", "M"}});
    // mid counts from 0, so this is positions 22 to 42: seven schedule codes of three characters,
    // 001 five times and then 951 twice.
    EXPECT_EQ(txt(funcionarios[2].at("Códigos3")).mid(21, 21), "001001001001001951951");
    EXPECT_EQ(txt(funcionarios[2].at("Códigos2")).left(2), "03");
    EXPECT_EQ(txt(funcionarios[0].at("Códigos3")).mid(42, 9), "001001001") << "source, union and source again";

    // Each employee's history: the base rows, three months each, employee 1's two dependants
    // with their shares, employee 2's leave.
    const QString fun = dir.file("RH/Qo-RH/Fonte001/Qo-RH-FUN.Mdb");
    const std::vector<Linha> periodos = leLinhas(fun, "Periódicos");
    // Three base rows and three months for three employees: 3 + 3 x 3 = 12. Row 0 is employee 1's
    // base row, so row 1 is its first month.
    ASSERT_EQ(periodos.size(), 12u);
    confere(periodos[1], {{"Código", 1}, {"AnoMês", "202401"}, {"Departamento", "0101004"}, {"CodCargo", 1},
                          {"itemAplica", short(6)}, {"TipoSal", "5"}, {"FormAdNot", "20/100*V853"}});
    EXPECT_EQ(leLinhas(fun, "Livres").size(), 3u);
    confere(leLinhas(fun, "Livres")[0], {{"Valor01", 1.5}, {"Valor04", 100.0}});
    const std::vector<Linha> dependentes = leLinhas(fun, "Dependentes");
    ASSERT_EQ(dependentes.size(), 2u);
    confere(dependentes[1], {{"Código", 1}, {"Auto", 2}, {"Nome", "Dependente 2"}, {"TipoDep", "03"}});
    EXPECT_EQ(leLinhas(fun, "DstDep").size(), 3u);
    const std::vector<Linha> afastamentos = leLinhas(fun, "Afastamentos");
    // Three base rows and one leave. Employee 2's base row is row 1 and its leave row 2, ahead of
    // employee 3's base row.
    ASSERT_EQ(afastamentos.size(), 4u);
    confere(afastamentos[2], {{"Código", 2}, {"AnoMês", "202403"}, {"NúmeroCID", "M54.5"}, {"Motive", "03"}});
}

} // namespace
