// The calculator's keys on its numbers: sequences typed as a user types them, then the display,
// the entry and the stack; the financial registers against their closed forms.
#include "accessories/MaquinaRpn.h"

#include <QLocale>
#include <cmath>
#include <gtest/gtest.h>

using accessories::Falha;
using accessories::MaquinaRpn;

namespace {

// Runs a sequence: digits and "." edit the entry, "<" is Back, "E" Enter, "/*-+" the
// operations; other keys as "#n" (function key n, ended by a space before a digit). Answers the last failure, if any.
Falha tecla(MaquinaRpn &m, const std::string &seq)
{
    // Survives later keys that succeed: `f` starts empty for each key and replaces this only when
    // it holds a failure.
    Falha ultima;
    for (std::size_t i = 0; i < seq.size(); ++i) {
        const char c = seq[i];
        Falha f;
        if (c >= '0' && c <= '9')
            m.Digita(c - '0');
        else if (c == '.')
            m.Digita(10);
        else if (c == '<')
            m.Digita(19);
        else if (c == 'E')
            f = m.Tecla(13);
        else if (c == '/')
            f = m.Tecla(14);
        else if (c == '*')
            f = m.Tecla(15);
        else if (c == '-')
            f = m.Tecla(16);
        else if (c == '+')
            f = m.Tecla(17);
        else if (c == '#') {
            // Takes every digit after "#" as part of the key number. That is why "#20 0#23" needs
            // its space: without it the key would be read as 200.
            std::size_t j = i + 1;
            while (j < seq.size() && std::isdigit(static_cast<unsigned char>(seq[j])))
                ++j;
            // std::stoi throws when no digit follows "#", so a sequence must always give the key a
            // number.
            f = m.Tecla(std::stoi(seq.substr(i + 1, j - i - 1)));
            // Leaves i on the last character used, the space or the final digit, because the loop
            // then steps past it. In "#21 2" i becomes 3, the space, and the next turn reads the
            // 2.
            i = j < seq.size() && seq[j] == ' ' ? j : j - 1;
        }
        if (f)
            ultima = f;
    }
    return ultima;
}

// A case's name as a test name.
auto nomeDoCaso = [](const auto &info) {
    // GoogleTest accepts only letters, digits and underscores here, and the results must stay
    // distinct within a suite: "rate search 2.92" becomes rate_search_2_92. Works for any
    // parameter struct with a `nome`.
    std::string n = info.param.nome;
    for (char &ch : n)
        if (!std::isalnum(static_cast<unsigned char>(ch)))
            ch = '_';
    return n;
};

struct Caso {
    const char *nome;
    // Written in the notation that tecla() reads.
    const char *teclas;
    double display;
    // The text still being typed, with "." as its decimal point; empty once Enter or an operation
    // has used it.
    const char *entrada;
    // Levels 1 to 4 of the stack, so element 0 here is compared with Pilha[1].
    std::array<double, 4> pilha;
    // 0 when no key failed, 2 when a calculation did.
    int mensagem;
};

class Sequencias : public ::testing::TestWithParam<Caso> {};

// Display, entry and stack are checked together because a number being typed is shown but is not
// yet on the stack: "05" displays 5 while all four levels are 0.
TEST_P(Sequencias, DisplayEntradaEPilha)
{
    const Caso &c = GetParam();
    MaquinaRpn m;
    const Falha f = tecla(m, c.teclas);
    EXPECT_EQ(f.mensagem, c.mensagem) << c.nome;
    EXPECT_NEAR(m.ValorDisplay, c.display, 1e-9) << c.nome;
    EXPECT_EQ(m.Digitacao.toStdString(), c.entrada) << c.nome;
    for (int i = 0; i < 4; ++i)
        EXPECT_NEAR(m.Pilha[i + 1], c.pilha[i], 1e-9) << c.nome << " level " << i + 1;
}

// The same digits as the entry text that key 21 leaves, so the expected display and entry are one
// number.
const double PI = 3.1415926535897;

// An operation takes a typed number as its second operand, so "6E3/" is 6 / 3 = 2. With nothing
// typed it takes level 1 over level 2, so "6E3E/" is 3 / 6 = 0.5. Enter pushes the entry and drops
// level 4, which is how "1E2E3E4E5E" loses its 1. Pi and recall also leave an entry, but the next
// digit starts a new number and pushes them first. Every case with message 2 ends with the
// display, the entry and the stack cleared.
INSTANTIATE_TEST_SUITE_P(
    Teclas, Sequencias,
    ::testing::Values(
        Caso{"no leading zero", "05", 5, "5", {0, 0, 0, 0}, 0},
        Caso{"zero then point", "0.", 0, "0.", {0, 0, 0, 0}, 0},
        Caso{"fifteen characters at most", "1234567890123456", 123456789012345, "123456789012345", {0, 0, 0, 0}, 0},
        Caso{"one point", "1.2.3", 1.23, "1.23", {0, 0, 0, 0}, 0},
        Caso{"back on one character", "5E7<", 0, "", {5, 0, 0, 0}, 0},
        Caso{"back on two", "57<", 5, "5", {0, 0, 0, 0}, 0},
        Caso{"entry over the top", "6E3/", 2, "", {2, 0, 0, 0}, 0},
        Caso{"no entry: level 1 over level 2", "6E3E/", 0.5, "", {0.5, 0, 0, 0}, 0},
        Caso{"subtract", "10E4-", 6, "", {6, 0, 0, 0}, 0},
        Caso{"multiply and add", "2E3*4+", 10, "", {10, 0, 0, 0}, 0},
        Caso{"enter without entry does not lift", "5EE", 5, "", {5, 0, 0, 0}, 0},
        Caso{"enter with entry lifts, loses level 4", "1E2E3E4E5E", 5, "", {5, 4, 3, 2}, 0},
        Caso{"power", "2E10#26", 1024, "", {1024, 0, 0, 0}, 0},
        Caso{"square root", "16#18", 4, "", {4, 0, 0, 0}, 0},
        Caso{"natural log of 1", "1#25", 0, "", {0, 0, 0, 0}, 0},
        Caso{"sine of 30 degrees", "30#22", 0.5, "", {0.5, 0, 0, 0}, 0},
        Caso{"cosine of 0 radians", "#20 0#23", 1, "", {1, 0, 0, 0}, 0},
        Caso{"division by zero", "5E0/", 0, "", {0, 0, 0, 0}, 2},
        Caso{"root of a negative", "4#29#18", 0, "", {0, 0, 0, 0}, 2},
        Caso{"log of zero", "0#25", 0, "", {0, 0, 0, 0}, 2},
        Caso{"negative to a fraction", "2#29E.5#26", 0, "", {0, 0, 0, 0}, 2},
        Caso{"overflow of a power", "10E400#26", 0, "", {0, 0, 0, 0}, 2},
        Caso{"tangent of 90 degrees", "90#24", 0, "", {0, 0, 0, 0}, 2},
        Caso{"tangent of 90 radians", "#20 90#24", std::tan(90.0), "", {std::tan(90.0), 0, 0, 0}, 0},
        Caso{"pi lifts the entry", "6#21", PI, "3.1415926535897", {6, 0, 0, 0}, 0},
        Caso{"pi over a typed number", "6E#21/", 6 / PI, "", {6 / PI, 0, 0, 0}, 0},
        Caso{"a digit after pi starts a number", "#21 2", 2, "2", {PI, 0, 0, 0}, 0},
        Caso{"and combines with it", "#21 2*", 2 * PI, "", {2 * PI, 0, 0, 0}, 0},
        Caso{"recall", "7#41E3#27", 7, "7", {7, 0, 0, 0}, 0},
        Caso{"a digit after recall starts a number", "7#41E#27 5+", 12, "", {12, 7, 0, 0}, 0},
        Caso{"clx takes back the entry", "6E3#28", 6, "", {6, 0, 0, 0}, 0},
        Caso{"clx takes X away", "6E3E#28", 6, "", {6, 0, 0, 0}, 0},
        Caso{"chs of an entry keeps it typing", "5#29 2", -52, "-52", {0, 0, 0, 0}, 0},
        Caso{"chs then an operation", "6E2#29+", 4, "", {4, 0, 0, 0}, 0},
        Caso{"chs with no entry", "6E#29", -6, "", {-6, 0, 0, 0}, 0},
        Caso{"store drops the typed number and the top", "5E1000#30", 0, "", {0, 0, 0, 0}, 0}),
    nomeDoCaso);

// A failed calculation clears the stack but not what the user stored. The second sequence
// continues on the same machine, so "0/" divides the entered 9 by zero.
TEST(MaquinaRpn, ErroDeCalculoGuardaMemoriaERegistros)
{
    MaquinaRpn m;
    tecla(m, "9#41E");
    m.Registros[1] = 100;
    const Falha f = tecla(m, "0/");
    EXPECT_EQ(f.mensagem, 2);
    EXPECT_EQ(f.descricao, QStringLiteral("11 - Divisão por zero"));
    EXPECT_EQ(m.Memoria, 9);
    EXPECT_EQ(m.Registros[1], 100);
    EXPECT_EQ(m.Operando, 0);
}

// Key 41 leaves the entry open, unlike key 30, which stores into a register and removes the
// number.
TEST(MaquinaRpn, StoGuardaSemMexerNaEntrada)
{
    MaquinaRpn m;
    tecla(m, "42#41");
    EXPECT_EQ(m.Memoria, 42);
    EXPECT_EQ(m.Digitacao, QStringLiteral("42"));
}

TEST(MaquinaRpn, RegistroGuardadoMostraOQueEstavaAbaixo)
{
    MaquinaRpn m;
    // The stack holds 5 over 7 while 1000 is typed. Storing into register 1 removes both the typed
    // number and the 5, so 7 comes up.
    tecla(m, "7E5E1000#30");
    EXPECT_EQ(m.Registros[1], 1000);
    EXPECT_EQ(m.ValorDisplay, 7);
}

TEST(MaquinaRpn, MenosZeroMostraZero)
{
    MaquinaRpn m;
    // Changing the sign of a typed zero must not bring a minus sign to the display.
    tecla(m, "0#29");
    EXPECT_EQ(m.TextoDisplay(), QLocale().toString(0.0, 'f', 2));
}

TEST(MaquinaRpn, Formatos)
{
    // Expected texts are built from the default locale, so the test does not depend on the
    // machine's separators.
    const QLocale l;
    const QString sep = l.decimalPoint();
    MaquinaRpn m;
    m.ValorDisplay = 9.5;
    EXPECT_EQ(m.TextoDisplay(), QStringLiteral("9") + sep + QStringLiteral("50"));
    m.ValorDisplay = 12345.678;
    EXPECT_EQ(m.TextoDisplay(), l.toString(12345.678, 'f', 2));
    // The second half covers locales that have no group separator.
    EXPECT_TRUE(m.TextoDisplay().contains(l.groupSeparator()) || l.groupSeparator().isEmpty());
    // Too large for plain digits, so the display changes to an exponent and keeps its two places.
    m.ValorDisplay = 1.5e25;
    EXPECT_EQ(m.TextoDisplay(), QStringLiteral("1") + sep + QStringLiteral("50E+25"));
    // A tiny negative value keeps its sign when it rounds to zero, unlike a true zero.
    m.ValorDisplay = -1.5e-7;
    m.CasasDecimais = 0;
    EXPECT_EQ(m.TextoDisplay(), QStringLiteral("-0"));
    // Fourteen integer digits turn a register to exponent form, while the ten of 1234567890.5
    // below still fit. CasasDecimais is 0 by now, yet registers keep two places.
    m.Registros[1] = 12345678901234.0;  // 14 integer digits
    EXPECT_EQ(m.TextoRegistro(1), QStringLiteral("1") + sep + QStringLiteral("23E+13"));
    m.Registros[1] = 1234567890.5;
    EXPECT_EQ(m.TextoRegistro(1), l.toString(1234567890.5, 'f', 2));
}

TEST(MaquinaRpn, TextoSimples)
{
    // This text is for exchange and not for show: it uses "." and no grouping, and keeps all the
    // digits.
    EXPECT_EQ(accessories::TextoSimples(3.1415926535897), QStringLiteral("3.1415926535897"));
    EXPECT_EQ(accessories::TextoSimples(-0.25), QStringLiteral("-0.25"));
    EXPECT_EQ(accessories::TextoSimples(1e20), QStringLiteral("1e+20"));
    // Reading stops at the first character that does not belong to the number, and an empty text
    // gives 0.
    EXPECT_EQ(accessories::LeNumero(QStringLiteral("12.5abc")), 12.5);
    EXPECT_EQ(accessories::LeNumero(QString()), 0);
}

// ---- financial registers ----

struct Financeiro {
    const char *nome;
    // True when N counts days, 30 to a month, while i% stays a monthly rate.
    bool dias;
    std::array<double, 5> registros;  // Va, Vf, Pr, i%, N
    int calcula;                      // register computed
    double esperado;
    // 1e-9 for values from a closed form, 0.005 for amounts given to two decimals, and 1e-12 for
    // searched rates, which must come out already rounded to two decimals.
    double tolerancia;
    // 1 when the registers do not hold enough data; the computed register is then expected to be
    // 0.
    int mensagem;
};

class Registros : public ::testing::TestWithParam<Financeiro> {};

TEST_P(Registros, ValorCalculado)
{
    const Financeiro &c = GetParam();
    MaquinaRpn m;
    m.Dias = c.dias;
    for (int r = 1; r <= 5; ++r)
        m.Registros[r] = c.registros[r - 1];
    // Keys 35 to 39 compute registers 1 to 5, so a `calcula` of 3 presses 37 for Pr.
    const Falha f = m.Tecla(34 + c.calcula);
    EXPECT_EQ(f.mensagem, c.mensagem) << c.nome;
    EXPECT_NEAR(m.Registros[c.calcula], c.esperado, c.tolerancia) << c.nome;
    // The inputs must be untouched, so these are compared exactly, without a tolerance.
    for (int r = 1; r <= 5; ++r)
        if (r != c.calcula)
            EXPECT_EQ(m.Registros[r], c.registros[r - 1]) << c.nome << " register " << r;
}

// Closed forms: q the monthly factor, or the daily one (1 + i)^(1/30) in days mode, where N
// days are N/30 monthly instalments.
const double q1 = 1.01;
const double qd = std::pow(1.01, 1.0 / 30);

// In days mode 90 days at 1% are three monthly periods, hence the power of 3. The rate search
// tries to match the instalment: 1000 over 12 payments of 88.85 gives 1.00. Five payments of 100
// return only 500 of the 1000, so no positive rate exists and message 1 follows. A negative N
// counts as missing, so Va cannot be computed from Vf even though Vf and the rate are there.
INSTANTIATE_TEST_SUITE_P(
    Financeiros, Registros,
    ::testing::Values(
        Financeiro{"Va from Vf", false, {0, 1000, 0, 1, 12}, 1, 1000 / std::pow(q1, 12), 1e-9, 0},
        Financeiro{"Va from Vf shown", false, {0, 1000, 0, 1, 12}, 1, 887.45, 0.005, 0},
        Financeiro{"Pr from Va", false, {1000, 0, 0, 1, 12}, 3, 1000 * 0.01 / (1 - std::pow(q1, -12)), 1e-9, 0},
        Financeiro{"Pr from Va shown", false, {1000, 0, 0, 1, 12}, 3, 88.85, 0.005, 0},
        Financeiro{"Va from Pr", false, {0, 0, 100, 1, 12}, 1, 1125.51, 0.005, 0},
        Financeiro{"Vf from Pr", false, {0, 0, 100, 1, 12}, 2, 100 * (std::pow(q1, 12) - 1) / 0.01, 1e-9, 0},
        Financeiro{"Vf from Va", false, {1125.5077473484644, 0, 0, 1, 12}, 2, 1268.25, 0.005, 0},
        Financeiro{"Pr from Vf", false, {0, 1000, 0, 1, 12}, 3, 1000 * 0.01 / (std::pow(q1, 12) - 1), 1e-9, 0},
        Financeiro{"rate search", false, {1000, 0, 88.85, 0, 12}, 4, 1.00, 1e-12, 0},
        Financeiro{"rate search 2.92", false, {1000, 0, 100, 0, 12}, 4, 2.92, 1e-12, 0},
        Financeiro{"rate search in days", true, {1000, 0, 340.02, 0, 90}, 4, 1.00, 1e-12, 0},
        Financeiro{"rate from Va and Vf", false, {1000, 1126.83, 0, 0, 12}, 4, (std::pow(1.12683, 1.0 / 12) - 1) * 100, 1e-9, 0},
        Financeiro{"rate from Va and Vf in days", true, {1000, 1126.83, 0, 0, 360}, 4, (std::pow(1.12683, 1.0 / 12) - 1) * 100, 1e-9, 0},
        Financeiro{"Va from Vf in days", true, {0, 1000, 0, 1, 90}, 1, 1000 / std::pow(1.01, 3), 1e-9, 0},
        Financeiro{"Va from Pr in days", true, {0, 0, 100, 1, 90}, 1, 100 * (1 - std::pow(1.01, -3)) / 0.01, 1e-9, 0},
        Financeiro{"Pr from Va in days", true, {1000, 0, 0, 1, 90}, 3, 1000 * 0.01 / (1 - std::pow(1.01, -3)), 1e-9, 0},
        Financeiro{"Vf from Pr in days", true, {0, 0, 100, 1, 90}, 2, 100 * (std::pow(1.01, 3) - 1) / 0.01, 1e-9, 0},
        Financeiro{"Pr from Vf in days", true, {0, 1000, 0, 1, 90}, 3, 1000 * 0.01 / (std::pow(1.01, 3) - 1), 1e-9, 0},
        Financeiro{"N from Va and Pr", false, {1000, 0, 88.85, 1, 0}, 5, -std::log(1 - 1000 * 0.01 / 88.85) / std::log(q1), 1e-9, 0},
        Financeiro{"N from Va and Pr is 12", false, {1000, 0, 88.8487886783417, 1, 0}, 5, 12, 1e-9, 0},
        Financeiro{"N from Va and Vf", false, {1000, 1126.825030131969, 0, 1, 0}, 5, 12, 1e-9, 0},
        Financeiro{"N in days from Va and Vf", true, {1000, 1030.301, 0, 1, 0}, 5, 90, 1e-9, 0},
        Financeiro{"N in days from Va and Pr", true, {1000, 0, 1000 * 0.01 / (1 - std::pow(1.01, -3)), 1, 0}, 5, 90, 1e-9, 0},
        Financeiro{"Va with only N", false, {0, 0, 0, 1, 12}, 1, 0, 0, 1},
        Financeiro{"Vf with nothing", false, {0, 0, 0, 0, 0}, 2, 0, 0, 1},
        Financeiro{"rate with only Va", false, {1000, 0, 0, 0, 12}, 4, 0, 0, 1},
        Financeiro{"N with only Pr", false, {0, 0, 100, 1, 0}, 5, 0, 0, 1},
        Financeiro{"no positive rate", false, {1000, 0, 100, 0, 5}, 4, 0, 0, 1},
        Financeiro{"negative counts as missing", false, {-5, 1000, 0, 1, -12}, 1, 0, 0, 1}),
    nomeDoCaso);

// A run-time failure in a computation: message 1 and every register as it was.
struct Impossivel {
    const char *nome;
    bool dias;
    std::array<double, 5> registros;
    int calcula;
};

class RegistrosImpossiveis : public ::testing::TestWithParam<Impossivel> {};

// These failures happen inside the computation although enough registers are filled. They give
// message 1, not the 2 of the ordinary keys, and must not disturb the stack.
TEST_P(RegistrosImpossiveis, RegistrosVoltam)
{
    const Impossivel &c = GetParam();
    MaquinaRpn m;
    m.Dias = c.dias;
    for (int r = 1; r <= 5; ++r)
        m.Registros[r] = c.registros[r - 1];
    // A value other than zero, so that the clearing done by message 2 would be noticed here.
    m.ValorDisplay = 3;
    m.Pilha[1] = 3;
    const Falha f = m.Tecla(34 + c.calcula);
    EXPECT_EQ(f.mensagem, 1) << c.nome;
    for (int r = 1; r <= 5; ++r)
        EXPECT_EQ(m.Registros[r], c.registros[r - 1]) << c.nome << " register " << r;
    EXPECT_EQ(m.ValorDisplay, 3);
    EXPECT_EQ(m.Pilha[1], 3);
}

// A zero rate leaves a zero divisor: 1 - q^-12 for the instalment, log(q) for N. At -150% the
// monthly factor is -0.5, which has no real 30th root. At 1000% the factor 11 to the millionth
// power exceeds a double. An instalment of 5 is below the first month's interest of 10, so N would
// need the logarithm of 1 - 10 / 5 = -1.
INSTANTIATE_TEST_SUITE_P(
    Falhas, RegistrosImpossiveis,
    ::testing::Values(Impossivel{"zero rate, Pr from Va", false, {1000, 0, 0, 0, 12}, 3},
                      Impossivel{"zero rate, Va from Pr", false, {0, 0, 100, 0, 12}, 1},
                      Impossivel{"zero rate, N", false, {1000, 1100, 0, 0, 0}, 5},
                      Impossivel{"rate under -100 in days", true, {1000, 0, 0, -150, 12}, 3},
                      Impossivel{"overflow of a power", false, {1000, 0, 0, 1000, 1e6}, 2},
                      Impossivel{"instalment never pays the debt", false, {1000, 0, 5, 1, 0}, 5}),
    nomeDoCaso);

} // namespace
