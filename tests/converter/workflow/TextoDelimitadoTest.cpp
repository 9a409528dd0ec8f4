// The delimited text of the payroll side files: items, their separators and quotes, the truth
// values, and how an item is written back so that it reads the same.
#include "workflow/TextoDelimitado.h"

#include <QStringList>
#include <gtest/gtest.h>

namespace {

// Reads until Proximo gives nullopt. An empty item is still a value, so it is kept in the list and
// does not end the loop.
QStringList itens(const QString &texto)
{
    workflow::LeitorItens l(texto);
    QStringList out;
    while (const std::optional<QString> i = l.Proximo()) out << *i;
    return out;
}

// A comma can create an empty item but a line end cannot: "a,,b" gives three items, while "a",
// three line ends and "b" give two. Blanks around an unquoted item go and those inside it stay;
// between quotes, commas and line ends are plain text.
TEST(TextoDelimitado, ItemsSeparatedByCommasAndLineEnds)
{
    const struct {
        const char *texto;
        QStringList esperado;
    } casos[] = {
        {"\"a\",\"b\"\r\n\"c\"\r\n", {"a", "b", "c"}},
        {"1,2\n3\r4\r\n5", {"1", "2", "3", "4", "5"}},
        {"  x  ,\t y z \r\n", {"x", "y z"}},
        {"a,,b", {"a", "", "b"}},
        {"\"\",\"\"\r\n", {"", ""}},
        {"a\r\n\r\n\r\nb", {"a", "b"}},                       // empty lines hold no item
        {"a,\r\nb", {"a", "b"}},                              // a line ending in a comma
        {"\"um, dois\",3", {"um, dois", "3"}},
        {"\"linha 1\r\nlinha 2\",x", {"linha 1\r\nlinha 2", "x"}},
        {"\"ab\"cd,e", {"ab", "e"}},                          // after the closing quote: dropped
        {"\"sem fim", {"sem fim"}},
        {"ab\"c,d", {"ab\"c", "d"}},
        {"#TRUE#,#FALSE#", {"#TRUE#", "#FALSE#"}},
        {"", {}},
        {"\r\n  \r\n", {}},
    };
    for (const auto &c : casos) EXPECT_EQ(itens(QString::fromUtf8(c.texto)), c.esperado) << c.texto;
}

TEST(TextoDelimitado, PastTheLastItemEveryItemIsEmptyAndTheRestStaysAsWritten)
{
    workflow::LeitorItens l(QStringLiteral("\"1\"\r\n\"2\"\r\n\"3\",  \"4\"\r\n"));
    EXPECT_EQ(l.ProximoOuVazio(), "1");
    EXPECT_EQ(l.ProximoOuVazio(), "2");
    // The line end after "2" is already consumed, so the rest starts at the third line, with the
    // blanks before "4" untouched. Asking for the rest does not advance the reader, as the next
    // item is still "3".
    EXPECT_EQ(l.Resto(), "\"3\",  \"4\"\r\n");
    EXPECT_EQ(l.ProximoOuVazio(), "3");
    EXPECT_EQ(l.ProximoOuVazio(), "4");
    EXPECT_EQ(l.Resto(), "");
    // Proximo tells the end from an empty item; ProximoOuVazio gives an empty string for both.
    EXPECT_EQ(l.Proximo(), std::nullopt);
    EXPECT_EQ(l.ProximoOuVazio(), "");
}

// Truth values become -1 and 0 in either case of letters. Halves go to the even neighbour, 2.5 to
// 2 and 3.5 to 4. Text without a leading number counts as 0, but a number beyond 16 bits, such as
// 40000, gives nullopt.
TEST(TextoDelimitado, WholeNumbersAndTruthValues)
{
    const struct {
        const char *item;
        std::optional<qint16> esperado;
    } casos[] = {
        {"#TRUE#", -1}, {"#FALSE#", 0}, {" #true# ", -1}, {"-1", -1}, {"0", 0},      {"2.5", 2},
        {"3.5", 4},     {"12abc", 12},  {"abc", 0},       {"", 0},    {"32767", 32767}, {"40000", std::nullopt},
    };
    for (const auto &c : casos) EXPECT_EQ(workflow::ItemInteiro(QString::fromUtf8(c.item)), c.esperado) << c.item;
}

// A quote inside an item would close a quoted one early, so such an item is written bare. That
// works only if it has no comma, line end, leading blank or leading quote; otherwise no form reads
// back the same and the result is nullopt.
TEST(TextoDelimitado, AnItemIsWrittenSoThatItReadsBackTheSame)
{
    const struct {
        const char *item;
        std::optional<QString> escrito;
    } casos[] = {
        {"abc", QStringLiteral("\"abc\"")},
        {"", QStringLiteral("\"\"")},
        {"um, dois", QStringLiteral("\"um, dois\"")},
        {"ab\"c", QStringLiteral("ab\"c")},  // read unquoted, written so
        {"\"ab", std::nullopt},
        {"a\"b, c", std::nullopt},
        {"a\"b\r\nc", std::nullopt},
        {" a\"b", std::nullopt},
    };
    for (const auto &c : casos) {
        const QString item = QString::fromUtf8(c.item);
        const std::optional<QString> escrito = workflow::ItemEscrito(item);
        EXPECT_EQ(escrito, c.escrito) << c.item;
        if (escrito) {
            // The list must hold exactly one item. This is why an empty item needs its pair of
            // quotes: a bare line end would read as no item.
            EXPECT_EQ(itens(*escrito + QStringLiteral("\r\n")), QStringList{item}) << c.item;
        }
    }
}

} // namespace
