// The formula catalogue: exactly the engine's 152 functions with their categories, in
// alphabetical order, the rows the design gives word for word, and every example a formula
// the engine compiles and evaluates on an empty sheet.
#include "formatting/CatalogoFuncoes.h"

#include "grid/Spread.h"
#include "grid/formula/Function.h"
#include "grid/formula/Engine.h"
#include "grid/formula/Program.h"

#include <gtest/gtest.h>
#include <map>
#include <set>

using namespace formatting;

// The catalogue, the engine and the texts are each reduced to a set of names and compared. Sets
// hide repeats and order, so the sizes, the loop and the insert results check those separately.
TEST(CatalogoFuncoes, NamesAndCategoriesAreTheEnginesOwnInAlphabeticalOrder)
{
    const auto &linhas = CatalogoFuncoes();
    ASSERT_EQ(linhas.size(), 152u);
    ASSERT_EQ(grid::formula::allFunctions().size(), 152u);
    std::set<QString> doMotor;
    for (const auto *spec : grid::formula::allFunctions())
        doMotor.insert(QString::fromLatin1(spec->name));
    std::set<QString> doCatalogo;
    std::map<QString, int> porCategoria;
    for (size_t i = 0; i < linhas.size(); ++i) {
        doCatalogo.insert(linhas[i].nome);
        ++porCategoria[linhas[i].categoria];
        // Strictly less, so a name that appears twice in a row fails as well as one out of order.
        if (i > 0)
            EXPECT_LT(linhas[i - 1].nome, linhas[i].nome);
    }
    EXPECT_EQ(doCatalogo, doMotor);
    // The counts add up to 152, so a new function needs its category raised here as well as both
    // sizes above. Comparing whole maps also catches a category spelled differently, which would
    // show up as an extra key.
    const std::map<QString, int> esperado = {
        {"Estatística", 41}, {"Matemática", 29}, {"Financeira", 17}, {"Trigonometria", 16}, {"String", 15},
        {"Data", 7},         {"Informação", 7},  {"Tempo", 5},       {"Logarítimo", 5},     {"Condição", 4},
        {"Booleano", 2},     {"Procura", 2},     {"Constante", 1},   {"Web", 1},
    };
    EXPECT_EQ(porCategoria, esperado);
    // The texts name exactly the catalogue's functions, each once.
    std::set<QString> dosTextos;
    // insert gives false in second for a name already in the set, which is how a repeated text is
    // found.
    for (const TextoFuncao &t : TextosFuncoes())
        EXPECT_TRUE(dosTextos.insert(QString::fromLatin1(t.nome)).second) << t.nome;
    EXPECT_EQ(dosTextos, doMotor);
}

TEST(CatalogoFuncoes, TheRowsOfTheDesignStandWordForWord)
{
    struct Linha {
        const char *nome, *categoria, *exemplo, *descricao;
    };
    // Fifteen of the 152 rows, compared to the letter: accents, punctuation and the spaces inside
    // the examples all count.
    const Linha dadas[] = {
        {"ABS", "Matemática", "ABS(A1)", "retorna o valor absoluto de um número."},
        {"AVERAGE", "Matemática", "AVERAGE(A1:A10)", "retorna a média das células."},
        {"COUNTIF", "Estatística", "COUNTIF(A1:A10, \"condição\")",
         "retorna o número de células que atendem a uma determinada condição."},
        {"IF", "Condição", "IF(A1>10,1000,2000)", "retorna um valor com base em um valor lógico."},
        {"INVERSE", "Matemática", "INVERSE(A1)", "retorna 1/valor como um valor decimal."},
        {"NEGBINOMDIST", "Estatística", "NEGBINOMDIST(A1, A2, 0.335)", "retorna a distribuição binomial negativa."},
        {"NOW", "Data", "NOW()", "retorna o número de série da data e da hora atuais."},
        {"PI", "Constante", "PI()", "retorna o valor de pi = 3.141592."},
        {"REPLACE", "Procura", "REPLACE(A1, 6, 3, A2)", "substitui parte de um texto com um texto diferente."},
        {"SUBTOTAL", "Matemática", "SUBTOTAL(8, A1:A10)",
         "calcula um subtotal de uma lista de números usando uma função embutida especificada."},
        {"SUM", "Matemática", "SUM(A1:A10)", "retorna a soma de células."},
        {"SUMIF", "Matemática", "SUMIF(A1:A10, \">50\")", "adiciona as células especificadas por um determinado critério."},
        {"SUMPRODUCT", "Matemática", "SUMPRODUCT(A1:A10, B1:B10, C1:C10)",
         "retorna a soma dos produtos de células. multiplica os componentes correspondentes nas matrizes fornecidas e "
         "retorna a soma desses produtos."},
        {"TRUE", "Booleano", "TRUE()", "constante = -1."},
        {"URL", "Web", "URL(A1, A2)", "cria um link de hipertexto em um arquivo html exportado."},
    };
    std::map<QString, FuncaoCatalogo> porNome;
    for (const FuncaoCatalogo &f : CatalogoFuncoes())
        porNome[f.nome] = f;
    for (const Linha &l : dadas) {
        // at() throws for a name the catalogue lacks, where operator[] would add an empty row and
        // report three misleading differences.
        const FuncaoCatalogo &f = porNome.at(QString::fromLatin1(l.nome));
        EXPECT_EQ(f.categoria, QString::fromUtf8(l.categoria)) << l.nome;
        EXPECT_EQ(f.exemplo, QString::fromUtf8(l.exemplo)) << l.nome;
        EXPECT_EQ(f.descricao, QString::fromUtf8(l.descricao)) << l.nome;
    }
}

TEST(CatalogoFuncoes, EveryExampleCallsItsFunctionAndEvaluatesOnAnEmptySheet)
{
    // The sheet must reach column 26 and row 30, where each example is written.
    grid::Spread g;
    g.SetMaxCols(30);
    g.SetMaxRows(30);
    for (const FuncaoCatalogo &f : CatalogoFuncoes()) {
        // Compiled on its own first, which tells a syntax error from an unknown function name
        // before the grid is involved.
        const grid::formula::Program p = grid::formula::compile(f.exemplo);
        EXPECT_TRUE(p.ok()) << qPrintable(f.exemplo);
        EXPECT_FALSE(p.unknownName) << qPrintable(f.exemplo);
        // An assertion that ends the test, because front() on an empty list is undefined.
        ASSERT_FALSE(p.fns.empty()) << qPrintable(f.exemplo);
        EXPECT_EQ(QString::fromLatin1(p.fns.front()->name), f.nome) << "the example calls its own function";
        // The check above looks only at the first function in the program, so "1+ABS(A1)" would
        // pass it; this one requires the text itself to begin with the call.
        EXPECT_TRUE(f.exemplo.startsWith(f.nome + "(")) << qPrintable(f.exemplo);
        // Written into a cell of an empty sheet, away from the cells it reads.
        g.SetCol(26);
        g.SetRow(30);
        // Each example replaces the previous one in the same cell, so the text has to be read back
        // before the next turn of the loop.
        g.SetFormula(f.exemplo);
        EXPECT_EQ(g.Formula(), f.exemplo);
        EXPECT_TRUE(g.formulas().hasFormula(1, 26, 30)) << qPrintable(f.exemplo);
        // This has to stop the test, since at(0) below needs at least one character.
        ASSERT_FALSE(f.descricao.isEmpty()) << qPrintable(f.nome);
        // A description may also begin with something other than a letter, such as a digit; only a
        // letter that is not lower case fails.
        EXPECT_TRUE(f.descricao.at(0).isLower() || !f.descricao.at(0).isLetter()) << qPrintable(f.descricao);
        EXPECT_TRUE(f.descricao.endsWith('.')) << qPrintable(f.descricao);
    }
}
