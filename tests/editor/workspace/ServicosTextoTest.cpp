// The text, number and date services, one table of cases per service.
#include "workspace/ServicosTexto.h"

#include <gtest/gtest.h>

using namespace Module1;

// Checks each text, number and date service against a table of inputs and expected results,
// printing the input when a case fails. RetiraTexto, Arredonda and CompletaData change their
// argument in place, so their loops make a fresh variable for each case; the other services return
// the result.
TEST(ServicosTexto, RetiraTexto)
{
    // Positions count from 1. A start below 1 or past the end, or a count of 0, changes nothing,
    // and a count that is too long stops at the end: 4 and 50 on "abcde" leave "abc". In the 30000
    // case start plus count is 60000, more than a qint16 holds.
    struct Caso {
        const char *texto;
        int inicio, quantos;
        const char *resultado;
    } casos[] = {
        {"abcde", 0, 2, "abcde"},  {"abcde", 2, 0, "abcde"},     {"abcde", 1, 1, "bcde"},
        {"abcde", 2, 2, "ade"},    {"abcde", 10, 1, "abcde"},    {"abcde", 4, 50, "abc"},
        {"abcde", 5, 1, "abcd"},   {"abcde", -3, 2, "abcde"},    {"abcde", 30000, 30000, "abcde"},
        {"", 1, 1, ""},
    };
    for (const Caso &c : casos) {
        QString t = QString::fromUtf8(c.texto);
        RetiraTexto(t, qint16(c.inicio), qint16(c.quantos));
        EXPECT_EQ(t, QString::fromUtf8(c.resultado)) << c.texto << ' ' << c.inicio << ' ' << c.quantos;
    }
}

TEST(ServicosTexto, NomeProprio)
{
    // A particle such as "da" or "dos" stays lower case even as the first word, but not as the
    // last: "MARIA DA" gives "Maria Da". "E", "DI" and "DU" are ordinary words. Tabs and line
    // breaks start a new word, an apostrophe does not.
    struct Caso {
        const char *texto, *resultado;
    } casos[] = {
        {"", ""},
        {"JOSÉ DA SILVA", "José da Silva"},
        {"JOSÉ DA SILVA DOS SANTOS", "José da Silva dos Santos"},
        {"DE OLIVEIRA", "de Oliveira"},
        {"ANA DAS DORES", "Ana das Dores"},
        {"DA COSTA", "da Costa"},
        {"MARIA DA", "Maria Da"},
        {"PEDRO E PAULO DI DU", "Pedro E Paulo Di Du"},
        {"joão da silva da rosa", "João da Silva da Rosa"},
        {"ÁLVARO\tÉRICO\nÍNDIO", "Álvaro\tÉrico\nÍndio"},
        {"mcdonald's", "Mcdonald's"},
    };
    for (const Caso &c : casos)
        EXPECT_EQ(NomeProprio(QString::fromUtf8(c.texto)), QString::fromUtf8(c.resultado)) << c.texto;
}

TEST(ServicosTexto, TrocaTexto)
{
    // Every occurrence is replaced; an empty search text leaves the input as it is.
    struct Caso {
        const char *texto, *procurado, *substituto, *resultado;
    } casos[] = {
        {"1,5", ",", ".", "1.5"},
        {"1,234,567,89", ",", ".", "1.234.567.89"},
        {"sem vírgula", ",", ".", "sem vírgula"},
        {"a,b", ",", ",,", "a,,b"}, // the replacement holds what is searched: one pass, no loop
        {"a,b,", ",", "", "ab"},
        {"", ",", ".", ""},
        {"abc", "", "x", "abc"},
    };
    for (const Caso &c : casos)
        EXPECT_EQ(TrocaTexto(QString::fromUtf8(c.texto), QString::fromUtf8(c.procurado), QString::fromUtf8(c.substituto)),
                  QString::fromUtf8(c.resultado))
            << c.texto;
}

TEST(ServicosTexto, Arredonda)
{
    // Halves go up, not away from zero: 2.5 gives 3 but -2.5 gives -2. Negative decimals round to
    // the left of the point, so 750 with -2 is 7.5 hundreds and gives 800. Scaling 1e308 by ten
    // decimals would overflow a double, so it must come back unchanged.
    struct Caso {
        double valor;
        int decimais;
        double resultado;
    } casos[] = {
        {2.5, 0, 3}, {-2.5, 0, -2}, {-1.5, 0, -1}, {2.25, 1, 2.3}, {750, -2, 800}, {749, -2, 700},
        {1.005, 2, 1.0}, // 1.005 is 1.00499... in binary: no decimal correction
        {3.14159, 3, 3.142}, {0, 4, 0}, {1e308, 10, 1e308},
    };
    for (const Caso &c : casos) {
        double v = c.valor;
        Arredonda(v, qint16(c.decimais));
        EXPECT_DOUBLE_EQ(v, c.resultado) << c.valor << ' ' << c.decimais;
    }
}

TEST(ServicosTexto, CompletaData)
{
    // A fixed today keeps the results stable, since a missing month or year is taken from it: "5"
    // becomes 05/12/2026.
    const QDate hoje(2026, 12, 16);
    // Without separators the digits are read as two for the day, two for the month and the rest
    // for the year. Years 30 and 31 mark the turn of the century: 2030, but 1931. A month of 00 or
    // 13 falls back to today's, a day of 00 to 01, and a date that does not exist, such as 31/02,
    // gives ten spaces.
    struct Caso {
        const char *texto, *resultado;
    } casos[] = {
        {"", "          "},
        {"   ", "          "},
        {"/-.", "          "},
        {"5", "05/12/2026"},
        {"25", "25/12/2026"},
        {"0503", "05/03/2026"},
        {"050385", "05/03/1985"},
        {"050302", "05/03/2002"},
        {"05033", "05/03/2003"},
        {"05032", "05/03/2002"},
        {"05/03/85", "05/03/1985"},
        {"05/03/2020", "05/03/2020"},
        {"0500", "05/12/2026"},
        {"0513", "05/12/2026"},
        {"010130", "01/01/2030"},
        {"010131", "01/01/1931"},
        {"0101995", "01/01/1995"},
        {"3102", "          "},
        {"00032020", "01/03/2020"},
        {"1/2/2020", "01/02/2020"},
        {"5-12-85", "05/12/1985"},
        {"5/12", "05/12/2026"},
        {"31/2/2021", "          "},
        {"123/4/2020", "          "},
        {" 2902 24 ", "29/02/2024"}, // spaces inside the year are skipped
        {"ab", "01/12/2026"},
    };
    for (const Caso &c : casos) {
        QString t = QString::fromUtf8(c.texto);
        CompletaData(t, hoje);
        EXPECT_EQ(t, QString::fromUtf8(c.resultado)) << '"' << c.texto << '"';
    }
}

TEST(ServicosTexto, SemPontuacao)
{
    // Only ASCII punctuation goes; accents and signs such as § stay. Spaces are trimmed at the
    // ends but not inside, so "a - b" keeps both of its spaces, and tabs stay even at the ends.
    struct Caso {
        const char *texto, *resultado;
    } casos[] = {
        {"  a - b  ", "a  b"},
        {"diz \"olá\"", "diz olá"},
        {"C:\\pasta\\arquivo.txt", "Cpastaarquivotxt"},
        {"José Antônio", "José Antônio"},
        {"!\"#$%&'()*+,-./:;<=>?@[\\]^_`{|}~", ""},
        {"12/05/2024", "12052024"},
        {"ºª§€", "ºª§€"},
        {"\ttab\t", "\ttab\t"},
    };
    for (const Caso &c : casos)
        EXPECT_EQ(SemPontuacao(QString::fromUtf8(c.texto)), QString::fromUtf8(c.resultado)) << c.texto;
}
