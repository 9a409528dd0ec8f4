// The calculator's keys on its numbers.
#include "accessories/MaquinaRpn.h"

#include <QLocale>
#include <cmath>

namespace accessories {

namespace {

// Works a four-level stack, Pilha[1] on top, beside the number being typed: a non-empty Digitacao
// means ValorDisplay is not on the stack yet, and Empilha and Desempilha branch on that. Digita
// edits the text and reads it back into ValorDisplay; Tecla handles the other keys and sends 35 to
// 39 to calculaRegistro. Failing steps throw ErroCalculo, which becomes a Falha: Tecla clears the
// stack, while calculaRegistro leaves the registers as they were.
constexpr double Pi = 3.1415926535897;

// What a failing step reports: the number and the wording of the classic run-time errors.
struct ErroCalculo {
    int numero;
};
QString descricaoErro(int numero)
{
    switch (numero) {
    case 11: return QStringLiteral("11 - Divisão por zero");
    case 6: return QStringLiteral("6 - Estouro");
    default: return QStringLiteral("5 - Argumento ou chamada de procedimento inválida");
    }
}

// A result that is not a finite number: infinity is an overflow, the rest a bad argument.
double confere(double v)
{
    if (std::isinf(v))
        throw ErroCalculo{6};
    if (std::isnan(v))
        throw ErroCalculo{5};
    return v;
}

double divide(double a, double b)
{
    if (b == 0)
        throw ErroCalculo{11};
    return confere(a / b);
}

double potencia(double base, double expoente)
{
    // A negative base has a real power only for whole exponents: (-8)^2 is accepted, (-8)^0.5 is
    // error 5.
    if (base < 0 && expoente != std::floor(expoente))
        throw ErroCalculo{5};
    if (base == 0 && expoente < 0)
        throw ErroCalculo{11};
    return confere(std::pow(base, expoente));
}

double arredonda(double v, double escala)
{
    // Rounds to 1/escala with halves going up: 1.6667 with escala 100 becomes 1.67.
    return std::floor(v * escala + 0.5) / escala;
}

} // namespace

QString TextoSimples(double valor)
{
    if (valor == 0)
        return QStringLiteral("0");
    // The text always has a point as decimal sign, whatever the locale, because Digita looks for a
    // point in Digitacao.
    return QString::number(valor, 'g', 15);
}

double LeNumero(const QString &texto)
{
    // The longest leading run that reads as a number.
    int fim = 0;
    const int n = texto.size();
    if (fim < n && (texto[fim] == u'-' || texto[fim] == u'+'))
        ++fim;
    bool ponto = false;
    while (fim < n && (texto[fim].isDigit() || (texto[fim] == u'.' && !ponto))) {
        ponto = ponto || texto[fim] == u'.';
        ++fim;
    }
    bool ok = false;
    // A lone sign or an empty text fails to convert and gives 0. Exponents are not read: "1e5"
    // gives 1.
    const double v = texto.left(fim).toDouble(&ok);
    return ok ? v : 0;
}

QString FormataValor(double valor, int casas, int largura)
{
    if (valor == 0)
        valor = 0;  // -0 shows as 0
    const QLocale local;
    QString texto = local.toString(valor, 'f', casas);
    if (std::fabs(valor) < 10)
        texto.remove(local.groupSeparator());
    // A negative number may be one character longer, so that the sign does not push it into
    // exponent form.
    if (texto.size() <= largura + (valor < 0 ? 1 : 0))
        return texto;
    // "0.00E+00": two decimals, the exponent signed and at least two digits.
    int expoente = valor == 0 ? 0 : int(std::floor(std::log10(std::fabs(valor))));
    double mantissa = valor / std::pow(10.0, expoente);
    // A mantissa that would print as 10.00 moves up one power: 9.996 times 10^25 is shown as
    // 1.00E+26.
    if (std::fabs(std::round(mantissa * 100) / 100) >= 10) {
        ++expoente;
        mantissa /= 10;
    }
    return local.toString(mantissa, 'f', 2) + (expoente < 0 ? QStringLiteral("E-") : QStringLiteral("E+"))
           + QStringLiteral("%1").arg(std::abs(expoente), 2, 10, QLatin1Char('0'));
}

QString MaquinaRpn::TextoDisplay() const
{
    return FormataValor(ValorDisplay, CasasDecimais, 22);
}

QString MaquinaRpn::TextoRegistro(int registro) const
{
    return FormataValor(Registros[registro], 2, 16);
}

void MaquinaRpn::Empilha()
{
    // Only a typed number lifts the stack. Without one the top is overwritten, which is how a
    // function such as the square root replaces its own argument.
    if (!Digitacao.isEmpty()) {
        for (int i = 4; i > 1; --i)
            Pilha[i] = Pilha[i - 1];
    }
    Pilha[1] = ValorDisplay;
    Digitacao.clear();
    EntradaEncerrada = false;
}

void MaquinaRpn::Desempilha()
{
    Operando = Pilha[1];
    // A typed number was never pushed, so it takes the place of the top, which has just been saved
    // in Operando; otherwise the stack drops one level and a 0 enters at the bottom.
    if (!Digitacao.isEmpty()) {
        Pilha[1] = ValorDisplay;
    } else {
        for (int i = 1; i < 4; ++i)
            Pilha[i] = Pilha[i + 1];
        Pilha[4] = 0;
    }
    Digitacao.clear();
    EntradaEncerrada = false;
}

bool MaquinaRpn::Digita(int tecla)
{
    if (tecla < 0 || (tecla > 10 && tecla != 19))
        return true;
    if (EntradaEncerrada) {
        // Pi and Rcl wrote a whole number: Back clears it; a digit or the point lifts it
        // onto the stack and starts a new one.
        if (tecla == 19)
            Digitacao.clear();
        else
            Empilha();
        EntradaEncerrada = false;
        if (tecla == 19) {
            ValorDisplay = 0;
            return true;
        }
    }
    if (tecla <= 9) {
        // At most 15 characters are held, sign and point included; false tells the caller that the
        // key was refused.
        if (Digitacao.size() > 14)
            return false;
        // A leading zero is replaced, not extended: "0" then 5 gives "5", and "-0" then 5 gives
        // "-5".
        if (Digitacao == QStringLiteral("0"))
            Digitacao.clear();
        else if (Digitacao == QStringLiteral("-0"))
            Digitacao = QStringLiteral("-");
        Digitacao += QChar(u'0' + tecla);
    } else if (tecla == 10) {
        if (Digitacao.contains(u'.') || Digitacao.size() > 14)
            return false;
        Digitacao += u'.';
    } else {
        if (Digitacao.size() >= 2 && Digitacao != QStringLiteral("-0"))
            Digitacao.chop(1);
        else
            Digitacao.clear();
        // Deleting the digit of "-5" leaves only the sign, which is dropped too, so the entry
        // counts as empty.
        if (Digitacao == QStringLiteral("-"))
            Digitacao.clear();
    }
    ValorDisplay = LeNumero(Digitacao);
    return true;
}

void MaquinaRpn::zera()
{
    // The registers, Memoria and the Dias and Graus modes are not touched, so they survive an
    // error.
    Pilha.fill(0);
    Operando = 0;
    ValorDisplay = 0;
    Digitacao.clear();
    EntradaEncerrada = false;
}

Falha MaquinaRpn::Tecla(int tecla)
{
    // Keys 35 to 39 compute registers 1 to 5, the same ones that keys 30 to 34 fill.
    if (tecla >= 35 && tecla <= 39)
        return calculaRegistro(tecla - 34);
    try {
        // With a number being typed, the top of the stack is the left operand and the typed one
        // the right: 6, Enter, 2, divide gives 3.
        auto dois = [this](auto op) {
            Desempilha();
            ValorDisplay = op(Operando, Pilha[1]);
            Pilha[1] = ValorDisplay;
        };
        switch (tecla) {
        case 11: Dias = !Dias; break;
        case 13: Empilha(); break;
        case 14: dois([](double a, double b) { return divide(a, b); }); break;
        case 15: dois([](double a, double b) { return confere(a * b); }); break;
        case 16: dois([](double a, double b) { return confere(a - b); }); break;
        case 17: dois([](double a, double b) { return confere(a + b); }); break;
        case 26: dois([](double a, double b) { return potencia(a, b); }); break;
        case 18:
            if (ValorDisplay < 0)
                throw ErroCalculo{5};
            ValorDisplay = std::sqrt(ValorDisplay);
            Empilha();
            break;
        case 25:
            if (ValorDisplay <= 0)
                throw ErroCalculo{5};
            ValorDisplay = std::log(ValorDisplay);
            Empilha();
            break;
        case 20: Graus = !Graus; break;
        case 21:
            // Pushes any typed number before Pi replaces it. EntradaEncerrada has to be set
            // afterwards, because Empilha clears it.
            Empilha();
            ValorDisplay = Pi;
            Digitacao = TextoSimples(ValorDisplay);
            EntradaEncerrada = true;
            break;
        case 22:
        case 23:
        case 24: {
            if (Graus)
                ValorDisplay = ValorDisplay * Pi / 180;
            ValorDisplay = tecla == 22 ? std::sin(ValorDisplay) : tecla == 23 ? std::cos(ValorDisplay) : std::tan(ValorDisplay);
            Empilha();
            // At 90 degrees the shortened Pi makes the tangent about 2e13 instead of infinite, so
            // a limit is needed to report it as an overflow.
            if (std::fabs(ValorDisplay) > 1e12)
                throw ErroCalculo{6};
            break;
        }
        case 27:
            ValorDisplay = Memoria;
            Digitacao = TextoSimples(ValorDisplay);
            EntradaEncerrada = true;
            break;
        case 28:
            // Clx takes back the number being typed, or X when none is.
            if (!Digitacao.isEmpty()) {
                Digitacao.clear();
                EntradaEncerrada = false;
            } else {
                Desempilha();
            }
            ValorDisplay = Pilha[1];
            break;
        case 29:
            ValorDisplay = -ValorDisplay;
            if (!Digitacao.isEmpty()) {
                // The sign is changed in the text as well, so digits typed next continue the
                // negative number.
                if (Digitacao.startsWith(u'-'))
                    Digitacao.remove(0, 1);
                else
                    Digitacao.prepend(u'-');
            } else {
                Pilha[1] = ValorDisplay;
            }
            break;
        case 30: case 31: case 32: case 33: case 34:
            Registros[tecla - 29] = ValorDisplay;
            Digitacao.clear();
            Desempilha();
            ValorDisplay = Pilha[1];
            break;
        case 41: Memoria = ValorDisplay; break;
        default: break;
        }
        // Checks the display and the whole stack after every key, so an infinity or NaN cannot
        // stay behind for a later operation.
        confere(ValorDisplay);
        for (int i = 1; i <= 4; ++i)
            confere(Pilha[i]);
    } catch (const ErroCalculo &e) {
        zera();
        return Falha{2, descricaoErro(e.numero)};
    }
    return {};
}

Falha MaquinaRpn::calculaRegistro(int registro)
{
    const std::array<double, 6> salvos = Registros;
    // Zero or negative counts as not filled in. Where two formulas could apply, the order of the
    // tests below decides.
    auto dado = [this](int r) { return Registros[r] > 0; };
    const double Va = Registros[1], Vf = Registros[2], Pr = Registros[3], N = Registros[5];
    bool falta = false;
    double resultado = 0;
    try {
        const double taxa = Registros[4] / 100;
        // q is the growth factor for one unit of N: 1.1 at 10% a month, or its 30th root when N is
        // in days.
        const double q = potencia(1 + taxa, Dias ? 1.0 / 30 : 1.0);
        // The rate of one instalment: a month, 30 days in days mode (q^30 - 1 = i%).
        const double d = potencia(q, Dias ? 30 : 1) - 1;
        switch (registro) {
        case 1:
            if (dado(2) && dado(5))
                resultado = Vf * potencia(q, -N);
            else if (dado(3) && dado(5))
                resultado = divide(Pr * (1 - potencia(q, -N)), d);
            else
                falta = true;
            break;
        case 2:
            if (dado(1) && dado(5))
                resultado = Va * potencia(q, N);
            else if (dado(3) && dado(5))
                resultado = divide(Pr * (potencia(q, N) - 1), d);
            else
                falta = true;
            break;
        case 3:
            // The instalment that pays off register 1: 210 at 10% over 2 months gives 121.
            if (dado(1) && dado(5))
                resultado = divide(Va * d, 1 - potencia(q, -N));
            else if (dado(2) && dado(5))
                resultado = divide(Vf * d, potencia(q, N) - 1);
            else
                falta = true;
            break;
        case 4:
            if (dado(1) && dado(2) && dado(5)) {
                const double n = Dias ? N / 30 : N;
                // The growth factor per month, less 1: from 1000 to 1210 over 2 months it is the
                // square root of 1.21, so 10%.
                resultado = (potencia(divide(1, divide(Va, Vf)), divide(1, n)) - 1) * 100;
            } else if (dado(1) && dado(3) && dado(5)) {
                // Up from no interest in steps of 10%, each overshoot stepping back and
                // refining tenfold, until the present value of n instalments of 1 meets Va/Pr.
                const double n = Dias ? arredonda(N / 30, 100) : N;
                // Both sides are rounded to 7 decimals so that the equality test below can
                // succeed. With 210, 121 and n = 2 the target is 1.7355372, met on the first step
                // at x = 1.1.
                const double alvo = arredonda(divide(Va, Pr), 1e7);
                double x = 1, passo = 10;
                int voltas = 0;
                for (;;) {
                    x += passo / 100;
                    const double f = arredonda(divide(potencia(x, n) - 1, potencia(x, n + 1) - potencia(x, n)), 1e7);
                    if (f == alvo)
                        break;
                    // f falls as x grows, so a value below the target means the rate is already
                    // too high.
                    if (f < alvo) {
                        x -= passo / 100;
                        passo /= 10;
                        // Reached when no rate fits, as when the instalments add up to less than
                        // the amount: 2 of 100 against 300.
                        if (passo < 1e-10) {
                            x = 1;
                            falta = true;
                            break;
                        }
                    }
                    // Bounds the search when f stays above the target for too many steps.
                    if (++voltas > 100000) {
                        x = 1;
                        falta = true;
                        break;
                    }
                }
                resultado = std::floor((x - 1) * 10000 + 0.5) / 100;
            } else {
                falta = true;
            }
            break;
        case 5:
            if (dado(1) && dado(3)) {
                const double resto = 1 - divide(Va * d, Pr);
                // The instalment does not exceed the interest, so the debt would never end: 1000
                // at 10% needs more than 100 a month.
                if (resto <= 0)
                    throw ErroCalculo{5};
                resultado = divide(-std::log(resto), std::log(q));
            } else if (dado(1) && dado(2)) {
                // How many units of q turn the first value into the second; a rate of 0 makes
                // log(q) zero and fails as a division by zero.
                resultado = divide(std::log(Vf / Va), std::log(q));
            } else {
                falta = true;
            }
            break;
        default: break;
        }
        confere(resultado);
    } catch (const ErroCalculo &) {
        Registros = salvos;
        return Falha{1, {}};
    }
    // Missing data or a failed search sets the register to 0, unlike a calculation error, which
    // keeps its old value.
    Registros[registro] = falta ? 0 : resultado;
    return falta ? Falha{1, {}} : Falha{};
}

} // namespace accessories
