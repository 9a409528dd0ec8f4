// The failure list's text: the head with the count of each kind under each converter, the lines
// under their converters, no value called by an English name; and message 6's words for it.
#include "workflow/ListaFalhas.h"

#include <gtest/gtest.h>

using namespace workflow;

namespace {

// Keeps the three kinds of occurrence together for a test and hands them over by position: rows
// not written, values refused, warnings. The text and the end message use the same order.
struct Lista {
    std::vector<FalhaGravacao> falhas;
    std::vector<AtribuicaoRecusada> recusas;
    std::vector<Aviso> avisos;
    Ocorrencias ocorrencias() const { return {falhas, recusas, avisos}; }
};

Lista exemplo()
{
    Lista l;
    // The last two fields are optional in the output. An SQLite code of 0 is left out, while 2067
    // is added in brackets after the description; a non-empty note such as "dependente 5 da folha"
    // closes the line.
    l.falhas = {{"ConverteDiasUteis", "DiasUteis", "FteAnoMês=(sem valor); Tipo=2", "Update", 3058, "Chave vazia", 0, ""},
                {"ConverteFuncionarios", "Dependentes", "Código=10; Auto=2", "Update", 3022, "Duplicado", 2067,
                 "dependente 5 da folha"},
                {"ConverteFuncionarios", "Dependentes", "Código=11; Auto=1", "Update", 3022, "Duplicado", 2067, ""}};
    // The two refusals cover both forms of a value. Nothing at all prints "sem valor" and, with
    // error 0, just the reason; a text prints in quotes followed by its error number. The empty
    // key of the second one prints as "-".
    l.recusas = {{"ConverteFuncionarios", "Funcionários", "Código=4", "C108", std::nullopt, 0,
                  "Sexo sem valor: o campo fica como estava"},
                 {"ConverteDiasUteis", "DiasUteis", "", "FteAnoMês", QString("1234567890"), 3163, "Campo pequeno"}};
    // The last number decides the summary wording. Warnings with 1 are added up under their label,
    // so the two departments give "2 departamento(s) fora da tabela"; the one with 0 shows its
    // label with no number.
    l.avisos = {{"ConverteFuncionarios", "Periódicos", "Código=10; AnoMês=202001",
                 "campo Departamento: o departamento 0109999 não está na tabela", "departamento(s) fora da tabela", 1},
                {"ConverteFuncionarios", "Periódicos", "Código=11; AnoMês=202001",
                 "campo TipoSal: TipoSal \"abc\" não é um número: gravado 5", "TipoSal não numérico(s) gravado(s) como 5", 1},
                {"ConverteFuncionarios", "Periódicos", "Código=12; AnoMês=202001",
                 "campo Departamento: o departamento 0108888 não está na tabela", "departamento(s) fora da tabela", 1},
                {"ConverteLancamentos", "Lançamentos", "", "nenhum lançamento foi convertido",
                 "lançamentos não convertidos", 0}};
    return l;
}

TEST(ListaFalhas, OpensWithTheCountOfEachKindUnderEachConverter)
{
    const Lista l = exemplo();
    // The whole text is compared, so spacing and order count too. Converters follow the order in
    // which each kind first meets them: ConverteDiasUteis leads the failures but comes second
    // among the refusals. The summary groups equal entries, joining the two department warnings
    // around the TipoSal one, while the detail below keeps them in their recorded order.
    EXPECT_EQ(TextoListaFalhas("Fonte001", l.ocorrencias()),
              "Conversão da Fonte001: 3 linhas não gravadas, 2 valores recusados, 4 avisos\n"
              "\n"
              "Resumo por tipo e conversor\n"
              "  Linhas não gravadas: 3\n"
              "    ConverteDiasUteis: 1\n"
              "      DiasUteis, Update, erro 3058: 1\n"
              "    ConverteFuncionarios: 2\n"
              "      Dependentes, Update, erro 3022: 2\n"
              "  Valores recusados (o campo ficou como estava): 2\n"
              "    ConverteFuncionarios: 1\n"
              "      Funcionários, campo C108: 1\n"
              "    ConverteDiasUteis: 1\n"
              "      DiasUteis, campo FteAnoMês: 1\n"
              "  Avisos: 4\n"
              "    ConverteFuncionarios: 3\n"
              "      2 departamento(s) fora da tabela\n"
              "      1 TipoSal não numérico(s) gravado(s) como 5\n"
              "    ConverteLancamentos: 1\n"
              "      lançamentos não convertidos\n"
              "\n"
              "Linhas não gravadas: 3\n"
              "\n"
              "ConverteDiasUteis\n"
              "  Tabela DiasUteis; chave FteAnoMês=(sem valor); Tipo=2; Update: erro 3058 - Chave vazia\n"
              "\n"
              "ConverteFuncionarios\n"
              "  Tabela Dependentes; chave Código=10; Auto=2; Update: erro 3022 - Duplicado (código SQLite 2067); "
              "dependente 5 da folha\n"
              "  Tabela Dependentes; chave Código=11; Auto=1; Update: erro 3022 - Duplicado (código SQLite 2067)\n"
              "\n"
              "Valores recusados (o campo ficou como estava): 2\n"
              "\n"
              "ConverteFuncionarios\n"
              "  Tabela Funcionários; chave Código=4; campo C108; sem valor: Sexo sem valor: o campo fica como estava\n"
              "\n"
              "ConverteDiasUteis\n"
              "  Tabela DiasUteis; chave -; campo FteAnoMês; valor \"1234567890\": erro 3163 - Campo pequeno\n"
              "\n"
              "Avisos: 4\n"
              "\n"
              "ConverteFuncionarios\n"
              "  Tabela Periódicos; chave Código=10; AnoMês=202001: campo Departamento: o departamento 0109999 não está "
              "na tabela\n"
              "  Tabela Periódicos; chave Código=11; AnoMês=202001: campo TipoSal: TipoSal \"abc\" não é um número: "
              "gravado 5\n"
              "  Tabela Periódicos; chave Código=12; AnoMês=202001: campo Departamento: o departamento 0108888 não está "
              "na tabela\n"
              "\n"
              "ConverteLancamentos\n"
              "  Tabela Lançamentos; chave -: nenhum lançamento foi convertido\n");
}

// Only the kinds there are are named, in the head and below it.
TEST(ListaFalhas, KindsWithNothingAreLeftOut)
{
    Lista l = exemplo();
    // With failures and warnings emptied, the two refusals remain, so the first and the last kind
    // are both absent and the head must show no stray comma or zero count.
    l.falhas.clear();
    l.avisos.clear();
    const QString texto = TextoListaFalhas("Fonte002", l.ocorrencias());
    EXPECT_TRUE(texto.startsWith("Conversão da Fonte002: 2 valores recusados\n\nResumo por tipo e conversor\n"
                                 "  Valores recusados (o campo ficou como estava): 2\n"))
        << texto.toStdString();
    // The search covers the whole text, so a heading with a count of 0 would fail here even if the
    // first line were right.
    EXPECT_FALSE(texto.contains("Linhas não gravadas")) << texto.toStdString();
    EXPECT_FALSE(texto.contains("Avisos")) << texto.toStdString();
}

// The end message: the counts, then the list's full path whole on the box's second line.
TEST(ListaFalhas, TheEndMessageNamesTheListsFullPathOnALineOfItsOwn)
{
    const Lista l = exemplo();
    const QString arquivo = "/srv/RH/Qo-RH/Fonte001/Dadiduvuz-Falhas.Txt";
    // The counts are the sizes of the three lists in the example: 3, 2 and 4. The line break comes
    // right before the path, so its length does not affect the line with the counts.
    EXPECT_EQ(ExtraConclusao(l.ocorrencias(), arquivo),
              "3 linhas não gravadas, 2 valores recusados, 4 avisos: veja\n" + arquivo);
    // With nothing to report the result is empty, although a path was given: the end message then
    // mentions no list. The temporary Lista lives until the end of this full expression, so its
    // contents are still there during the call.
    EXPECT_EQ(ExtraConclusao(Lista{}.ocorrencias(), arquivo), "");
}

} // namespace
