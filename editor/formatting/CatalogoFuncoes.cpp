// The catalogue rows: names and categories from the engine's fourteen tables, examples and
// descriptions as data.
#include "formatting/CatalogoFuncoes.h"

#include "grid/formula/Function.h"

#include <algorithm>
#include <map>

namespace formatting {

// Gives the hand-written half of the catalogue: for each function its name, an example call and a
// one-line description in Portuguese. CatalogoFuncoes joins these rows to the engine's functions
// by name, so the name must match the engine's spelling letter for letter, capitals included. A
// row whose name matches no engine function does no harm but never reaches the catalogue, and an
// engine function without a row is still listed, with no example or description filled in from
// here.
const std::vector<TextoFuncao> &TextosFuncoes()
{
    // Built on the first call and kept until the program ends, which lets callers hold pointers to
    // its rows. The rows run alphabetically for the reader's sake; the lookup does not depend on
    // it. Examples are written without a leading equals sign, with commas between arguments and
    // therefore a point for decimals, as in BINOMDIST(A1, A2, 0.5, 0). Functions without arguments
    // keep their empty parentheses, as in PI(). Descriptions start in lower case and end with a
    // full stop, so a new row should do the same.
    static const std::vector<TextoFuncao> textos = {
        {"ABS", "ABS(A1)", "retorna o valor absoluto de um número."},
        {"ACOS", "ACOS(A1)", "retorna o arco cosseno de um número, em radianos."},
        {"ACOSH", "ACOSH(A1)", "retorna o cosseno hiperbólico inverso de um número."},
        {"ADD", "ADD(A1:A10)", "retorna a soma dos valores fornecidos."},
        {"AND", "AND(A1>0, A2>0)", "retorna verdadeiro se todos os argumentos forem verdadeiros."},
        {"ASIN", "ASIN(A1)", "retorna o arco seno de um número, em radianos."},
        {"ASINH", "ASINH(A1)", "retorna o seno hiperbólico inverso de um número."},
        {"ATAN", "ATAN(A1)", "retorna o arco tangente de um número, em radianos."},
        {"ATAN2", "ATAN2(A1, A2)", "retorna o arco tangente das coordenadas x e y especificadas."},
        {"ATANH", "ATANH(A1)", "retorna a tangente hiperbólica inversa de um número."},
        {"AVEDEV", "AVEDEV(A1:A10)", "retorna a média dos desvios absolutos dos valores em relação à média."},
        {"AVERAGE", "AVERAGE(A1:A10)", "retorna a média das células."},
        {"BETADIST", "BETADIST(A1, A2, A3)", "retorna a função de densidade da distribuição beta acumulada."},
        {"BETAINV", "BETAINV(A1, A2, A3)", "retorna o inverso da função de densidade da distribuição beta acumulada."},
        {"BINOMDIST", "BINOMDIST(A1, A2, 0.5, 0)", "retorna a probabilidade da distribuição binomial do termo individual."},
        {"CEILING", "CEILING(A1, 1)", "arredonda um número para cima, até o múltiplo mais próximo de significância."},
        {"CHAR", "CHAR(A1)", "retorna o caractere especificado pelo número do código."},
        {"CHIDIST", "CHIDIST(A1, A2)", "retorna a probabilidade unicaudal da distribuição qui-quadrada."},
        {"CHIINV", "CHIINV(A1, A2)", "retorna o inverso da probabilidade unicaudal da distribuição qui-quadrada."},
        {"CLEAN", "CLEAN(A1)", "remove do texto todos os caracteres que não podem ser impressos."},
        {"CODE", "CODE(A1)", "retorna o código numérico do primeiro caractere de um texto."},
        {"COMBIN", "COMBIN(A1, A2)", "retorna o número de combinações de um determinado número de objetos."},
        {"CONCATENATE", "CONCATENATE(A1, A2, A3)", "agrupa vários textos em um só texto."},
        {"CONFIDENCE", "CONFIDENCE(0.05, A1, A2)", "retorna o intervalo de confiança para a média de uma população."},
        {"COS", "COS(A1)", "retorna o cosseno de um ângulo em radianos."},
        {"COSH", "COSH(A1)", "retorna o cosseno hiperbólico de um número."},
        {"COUNT", "COUNT(A1:A10)", "retorna o número de células que contêm números."},
        {"COUNTA", "COUNTA(A1:A10)", "retorna o número de células que não estão vazias."},
        {"COUNTIF", "COUNTIF(A1:A10, \"condição\")", "retorna o número de células que atendem a uma determinada condição."},
        {"CRITBINOM", "CRITBINOM(A1, 0.5, 0.75)", "retorna o menor valor cuja distribuição binomial acumulada é maior ou igual a um critério."},
        {"DATE", "DATE(A1, A2, A3)", "retorna o número de série de uma data a partir do ano, do mês e do dia."},
        {"DAY", "DAY(A1)", "retorna o dia do mês de uma data, de 1 a 31."},
        {"DAYS360", "DAYS360(A1, A2)", "retorna o número de dias entre duas datas com base em um ano de 360 dias."},
        {"DB", "DB(A1, A2, A3, 1)", "retorna a depreciação de um bem pelo método de balanço de declínio fixo."},
        {"DDB", "DDB(A1, A2, A3, 1)", "retorna a depreciação de um bem pelo método de balanço de declínio duplo."},
        {"DEGREES", "DEGREES(A1)", "converte um ângulo de radianos para graus."},
        {"DEVSQ", "DEVSQ(A1:A10)", "retorna a soma dos quadrados dos desvios em relação à média."},
        {"EVEN", "EVEN(A1)", "arredonda um número para cima, até o inteiro par mais próximo."},
        {"EXACT", "EXACT(A1, A2)", "verifica se dois textos são exatamente iguais."},
        {"EXP", "EXP(A1)", "retorna e elevado à potência de um número."},
        {"EXPONDIST", "EXPONDIST(A1, A2, 1)", "retorna a distribuição exponencial."},
        {"FACT", "FACT(A1)", "retorna o fatorial de um número."},
        {"FALSE", "FALSE()", "constante = 0."},
        {"FDIST", "FDIST(A1, A2, A3)", "retorna a distribuição de probabilidade F."},
        {"FIND", "FIND(A1, A2)", "retorna a posição de um texto dentro de outro texto."},
        {"FINV", "FINV(A1, A2, A3)", "retorna o inverso da distribuição de probabilidade F."},
        {"FISHER", "FISHER(A1)", "retorna a transformação de Fisher."},
        {"FISHERINV", "FISHERINV(A1)", "retorna o inverso da transformação de Fisher."},
        {"FLOOR", "FLOOR(A1, 1)", "arredonda um número para baixo, até o múltiplo mais próximo de significância."},
        {"FV", "FV(A1, A2, A3)", "retorna o valor futuro de um investimento."},
        {"GAMMADIST", "GAMMADIST(A1, A2, A3, 1)", "retorna a distribuição gama."},
        {"GAMMAINV", "GAMMAINV(A1, A2, A3)", "retorna o inverso da distribuição gama acumulada."},
        {"GAMMALN", "GAMMALN(A1)", "retorna o logaritmo natural da função gama."},
        {"HOUR", "HOUR(A1)", "retorna a hora de um número de série, de 0 a 23."},
        {"HYPGEOMDIST", "HYPGEOMDIST(A1, A2, A3, A4)", "retorna a distribuição hipergeométrica."},
        {"IF", "IF(A1>10,1000,2000)", "retorna um valor com base em um valor lógico."},
        {"INT", "INT(A1)", "arredonda um número para baixo, até o inteiro mais próximo."},
        {"INVERSE", "INVERSE(A1)", "retorna 1/valor como um valor decimal."},
        {"IPMT", "IPMT(A1, 1, A2, A3)", "retorna o pagamento de juros de um investimento em um determinado período."},
        {"IRR", "IRR(A1:A10)", "retorna a taxa interna de retorno de uma série de fluxos de caixa."},
        {"ISBLANK", "ISBLANK(A1)", "retorna verdadeiro se a célula estiver vazia."},
        {"ISEVEN", "ISEVEN(A1)", "retorna verdadeiro se o número for par."},
        {"ISNONTEXT", "ISNONTEXT(A1)", "retorna verdadeiro se o valor não for um texto."},
        {"ISNUMBER", "ISNUMBER(A1)", "retorna verdadeiro se o valor for um número."},
        {"ISODD", "ISODD(A1)", "retorna verdadeiro se o número for ímpar."},
        {"ISPMT", "ISPMT(A1, 1, A2, A3)", "retorna os juros pagos em um determinado período de um investimento."},
        {"ISREF", "ISREF(A1)", "retorna verdadeiro se o valor for uma referência."},
        {"ISTEXT", "ISTEXT(A1)", "retorna verdadeiro se o valor for um texto."},
        {"LEFT", "LEFT(A1, 3)", "retorna os primeiros caracteres de um texto."},
        {"LEN", "LEN(A1)", "retorna o número de caracteres de um texto."},
        {"LN", "LN(A1)", "retorna o logaritmo natural de um número."},
        {"LOG", "LOG(A1, 10)", "retorna o logaritmo de um número na base especificada."},
        {"LOG10", "LOG10(A1)", "retorna o logaritmo de base 10 de um número."},
        {"LOGINV", "LOGINV(A1, A2, A3)", "retorna o inverso da distribuição lognormal acumulada."},
        {"LOGNORMDIST", "LOGNORMDIST(A1, A2, A3)", "retorna a distribuição lognormal acumulada."},
        {"LOWER", "LOWER(A1)", "converte as letras de um texto em minúsculas."},
        {"MAX", "MAX(A1:A10)", "retorna o maior valor das células."},
        {"MEDIAN", "MEDIAN(A1:A10)", "retorna a mediana dos números fornecidos."},
        {"MID", "MID(A1, 2, 3)", "retorna um número de caracteres de um texto a partir de uma posição."},
        {"MIN", "MIN(A1:A10)", "retorna o menor valor das células."},
        {"MINUTE", "MINUTE(A1)", "retorna os minutos de um número de série, de 0 a 59."},
        {"MIRR", "MIRR(A1:A10, A11, A12)", "retorna a taxa interna de retorno modificada de fluxos de caixa."},
        {"MOD", "MOD(A1, A2)", "retorna o resto da divisão de um número por um divisor."},
        {"MODE", "MODE(A1:A10)", "retorna o valor mais frequente das células."},
        {"MONTH", "MONTH(A1)", "retorna o mês de uma data, de 1 a 12."},
        {"NEG", "NEG(A1)", "retorna o valor de um número com o sinal trocado."},
        {"NEGBINOMDIST", "NEGBINOMDIST(A1, A2, 0.335)", "retorna a distribuição binomial negativa."},
        {"NORMDIST", "NORMDIST(A1, A2, A3, 1)", "retorna a distribuição normal acumulada."},
        {"NORMINV", "NORMINV(A1, A2, A3)", "retorna o inverso da distribuição normal acumulada."},
        {"NORMSDIST", "NORMSDIST(A1)", "retorna a distribuição normal padrão acumulada."},
        {"NORMSINV", "NORMSINV(A1)", "retorna o inverso da distribuição normal padrão acumulada."},
        {"NOT", "NOT(A1)", "inverte o valor lógico do argumento."},
        {"NOW", "NOW()", "retorna o número de série da data e da hora atuais."},
        {"NPER", "NPER(A1, A2, A3)", "retorna o número de períodos de um investimento."},
        {"NPV", "NPV(A1, A2:A10)", "retorna o valor presente líquido de um investimento a partir de uma taxa e de fluxos de caixa."},
        {"ODD", "ODD(A1)", "arredonda um número para cima, até o inteiro ímpar mais próximo."},
        {"OR", "OR(A1>0, A2>0)", "retorna verdadeiro se algum dos argumentos for verdadeiro."},
        {"PERMUT", "PERMUT(A1, A2)", "retorna o número de permutações de um determinado número de objetos."},
        {"PI", "PI()", "retorna o valor de pi = 3.141592."},
        {"PMT", "PMT(A1, A2, A3)", "retorna o pagamento periódico de uma anuidade."},
        {"PMTXL", "PMTXL(A1, A2, A3)", "retorna o pagamento periódico de uma anuidade, calculado como na planilha Excel."},
        {"POISSON", "POISSON(A1, A2, 1)", "retorna a distribuição de Poisson."},
        {"POWER", "POWER(A1, 2)", "retorna o resultado de um número elevado a uma potência."},
        {"PPMT", "PPMT(A1, 1, A2, A3)", "retorna o pagamento de capital de um investimento em um determinado período."},
        {"PRODUCT", "PRODUCT(A1:A10)", "retorna o produto das células."},
        {"PROPER", "PROPER(A1)", "converte a primeira letra de cada palavra de um texto em maiúscula."},
        {"PV", "PV(A1, A2, A3)", "retorna o valor presente de um investimento."},
        {"RADIANS", "RADIANS(A1)", "converte um ângulo de graus para radianos."},
        {"RAND", "RAND()", "retorna um número aleatório entre 0 e 1."},
        {"RANK", "RANK(A1, A1:A10)", "retorna a posição de um número em uma lista de números."},
        {"REPLACE", "REPLACE(A1, 6, 3, A2)", "substitui parte de um texto com um texto diferente."},
        {"REPT", "REPT(A1, 3)", "repete um texto um determinado número de vezes."},
        {"RIGHT", "RIGHT(A1, 3)", "retorna os últimos caracteres de um texto."},
        {"ROUND", "ROUND(A1, 2)", "arredonda um número até uma quantidade especificada de dígitos."},
        {"ROUNDDOWN", "ROUNDDOWN(A1, 2)", "arredonda um número para baixo, em direção a zero."},
        {"ROUNDUP", "ROUNDUP(A1, 2)", "arredonda um número para cima, afastando-o de zero."},
        {"SECOND", "SECOND(A1)", "retorna os segundos de um número de série, de 0 a 59."},
        {"SIGN", "SIGN(A1)", "retorna o sinal de um número: 1 positivo, 0 zero e -1 negativo."},
        {"SIN", "SIN(A1)", "retorna o seno de um ângulo em radianos."},
        {"SINH", "SINH(A1)", "retorna o seno hiperbólico de um número."},
        {"SKEW", "SKEW(A1:A10)", "retorna a distorção de uma distribuição."},
        {"SLN", "SLN(A1, A2, A3)", "retorna a depreciação em linha reta de um bem durante um período."},
        {"SQRT", "SQRT(A1)", "retorna a raiz quadrada de um número."},
        {"SQUARE", "SQUARE(A1)", "retorna o quadrado de um número."},
        {"STANDARDIZE", "STANDARDIZE(A1, A2, A3)", "retorna um valor normalizado de uma distribuição."},
        {"STDEV", "STDEV(A1:A10)", "estima o desvio padrão com base em uma amostra."},
        {"STDEVP", "STDEVP(A1:A10)", "calcula o desvio padrão com base na população total."},
        {"SUBSTITUTE", "SUBSTITUTE(A1, A2, A3)", "substitui um texto antigo por um texto novo em um texto."},
        {"SUBTOTAL", "SUBTOTAL(8, A1:A10)", "calcula um subtotal de uma lista de números usando uma função embutida especificada."},
        {"SUM", "SUM(A1:A10)", "retorna a soma de células."},
        {"SUMIF", "SUMIF(A1:A10, \">50\")", "adiciona as células especificadas por um determinado critério."},
        {"SUMPRODUCT", "SUMPRODUCT(A1:A10, B1:B10, C1:C10)", "retorna a soma dos produtos de células. multiplica os componentes correspondentes nas matrizes fornecidas e retorna a soma desses produtos."},
        {"SUMSQ", "SUMSQ(A1:A10)", "retorna a soma dos quadrados das células."},
        {"SYD", "SYD(A1, A2, A3, 1)", "retorna a depreciação de um bem pelo método da soma dos anos."},
        {"TAN", "TAN(A1)", "retorna a tangente de um ângulo em radianos."},
        {"TANH", "TANH(A1)", "retorna a tangente hiperbólica de um número."},
        {"TDIST", "TDIST(A1, A2, 2)", "retorna a distribuição t de Student."},
        {"TIME", "TIME(A1, A2, A3)", "retorna o número de série de um horário a partir da hora, dos minutos e dos segundos."},
        {"TINV", "TINV(A1, A2)", "retorna o inverso da distribuição t de Student."},
        {"TODAY", "TODAY()", "retorna o número de série da data atual."},
        {"TRIM", "TRIM(A1)", "remove os espaços de um texto, deixando um só entre as palavras."},
        {"TRUE", "TRUE()", "constante = -1."},
        {"TRUNC", "TRUNC(A1, 0)", "trunca um número, removendo a sua parte decimal."},
        {"UPPER", "UPPER(A1)", "converte as letras de um texto em maiúsculas."},
        {"URL", "URL(A1, A2)", "cria um link de hipertexto em um arquivo html exportado."},
        {"VAR", "VAR(A1:A10)", "estima a variância com base em uma amostra."},
        {"VARP", "VARP(A1:A10)", "calcula a variância com base na população total."},
        {"VDB", "VDB(A1, A2, A3, 0, 1)", "retorna a depreciação de um bem em um período, pelo método de balanço decrescente."},
        {"WEEKDAY", "WEEKDAY(A1)", "retorna o dia da semana de uma data, de 1 (domingo) a 7 (sábado)."},
        {"WEIBULL", "WEIBULL(A1, A2, A3, 1)", "retorna a distribuição de Weibull."},
        {"XROOT", "XROOT(A1, 3)", "retorna a raiz de índice especificado de um número."},
        {"YEAR", "YEAR(A1)", "retorna o ano de uma data."},
    };
    // Returned by reference, so no row is copied. The vector is const and never grows, which keeps
    // the addresses of its rows valid for the map built in CatalogoFuncoes.
    return textos;
}

// Builds the full list once by walking the engine's tables, not the text table, so the engine
// decides which functions exist and the texts merely decorate them. Each function becomes one row
// with its name, the category of the table it came from and, where TextosFuncoes has the name, the
// example and description. The rows are then sorted by name across categories, so a caller that
// wants a single category has to filter on that field.
const std::vector<FuncaoCatalogo> &CatalogoFuncoes()
{
    // The lambda runs on the first call, and C++ makes other threads wait until it has finished.
    // Later calls return the same rows, so a change to the engine's tables after that moment would
    // not show. Nothing called from inside the lambda may call CatalogoFuncoes again, because
    // re-entering the initialisation of a static variable is undefined behaviour.
    static const std::vector<FuncaoCatalogo> linhas = [] {
        namespace f = grid::formula;
        using Tabela = std::span<const f::FunctionSpec> (*)();
        // Pairs each category's display name with the function that returns its table; storing the
        // function means that no table is fetched before the loop below. A new engine table needs
        // an entry here, or its functions stay out of the catalogue. It must take no arguments and
        // return a span of const FunctionSpec to fit the Tabela type. The order of the entries
        // does not set the order of the result, which is sorted by name afterwards.
        const std::pair<const char *, Tabela> categorias[] = {
            {"Estatística", f::statisticalFunctions}, {"Matemática", f::mathFunctions},
            {"Financeira", f::financialFunctions},    {"Trigonometria", f::trigonometryFunctions},
            {"String", f::stringFunctions},           {"Data", f::dateFunctions},
            {"Informação", f::informationFunctions},  {"Tempo", f::timeFunctions},
            {"Logarítimo", f::logarithmFunctions},    {"Condição", f::conditionFunctions},
            {"Booleano", f::booleanFunctions},        {"Procura", f::lookupFunctions},
            {"Constante", f::constantFunctions},      {"Web", f::webFunctions},
        };
        // An index from name to text row, so that each engine function is found without scanning
        // the whole text table. It holds pointers, not copies, which is sound because the rows
        // live in a static vector. The map itself is needed just while the list is built and goes
        // away with the lambda.
        std::map<QString, const TextoFuncao *> textos;
        // Assigning through the index operator means that if a name were entered twice in the text
        // table, the later row would replace the earlier one without notice.
        for (const TextoFuncao &t : TextosFuncoes())
            textos[QString::fromLatin1(t.nome)] = &t;
        std::vector<FuncaoCatalogo> v;
        // Visits every function of every table once. Nothing checks for repeats: a name present in
        // two tables gives two rows, each with its own category and both with the same example and
        // description.
        for (const auto &[categoria, tabela] : categorias)
            for (const f::FunctionSpec &spec : tabela()) {
                // A fresh row for each function, so no text can carry over from the previous one
                // when the lookup below finds nothing.
                FuncaoCatalogo linha;
                linha.nome = QString::fromLatin1(spec.name);
                // Read as UTF-8 because names such as "Estatística" carry accents; Latin-1 would
                // turn each accented letter into two wrong characters. The source file therefore
                // has to stay in UTF-8.
                linha.categoria = QString::fromUtf8(categoria);
                // The search is exact and case-sensitive. For a function named ABS it finds the
                // row with the example ABS(A1) and copies both texts into the new line. For a name
                // without a row, the example and description keep the values a new FuncaoCatalogo
                // starts with, and the function is listed all the same. Using find rather than the
                // index operator matters here: the latter would insert a null pointer for a
                // missing name, and reading through it would crash.
                if (const auto it = textos.find(linha.nome); it != textos.end()) {
                    // Examples need UTF-8 as well as descriptions, since the one for COUNTIF
                    // contains the word "condição".
                    linha.exemplo = QString::fromUtf8(it->second->exemplo);
                    linha.descricao = QString::fromUtf8(it->second->descricao);
                }
                // Moving hands the strings over without copying them; linha is not read again
                // before it goes out of scope.
                v.push_back(std::move(linha));
            }
        // Merges the categories into one alphabetical list. QString's comparison goes by character
        // code, not by the user's language: a shorter name comes before a longer one that starts
        // with it, and digits come before letters, so LOG, LOG10 and LOGINV follow in that order,
        // as do ATAN, ATAN2 and ATANH. std::sort does not keep equal elements in their original
        // order, so if two rows had the same name, which of them comes first would be unspecified.
        std::sort(v.begin(), v.end(), [](const FuncaoCatalogo &a, const FuncaoCatalogo &b) { return a.nome < b.nome; });
        return v;
    }();
    // The reference stays valid for the rest of the run, and the list is const, so callers share
    // one copy that none of them can reorder.
    return linhas;
}

} // namespace formatting
