// The numbers of one RPN calculator without its window: the displayed value, the entry being
// typed, the four-level stack, the memory, the decimal places and the five financial registers
// with their periodicity, and what each key does to them. The window shows them and reports
// the failures this returns.
#pragma once

#include <QString>
#include <array>

namespace accessories {

// How a key ended: 0 well; 1 a financial computation failed (message 1); 2 a calculation
// error (message 2, its description after "Erro Número: ").
struct Falha {
    int mensagem = 0;
    QString descricao;
    explicit operator bool() const { return mensagem != 0; }
};

class MaquinaRpn {
public:
    double ValorDisplay = 0;
    QString Digitacao;  // empty: no entry pending
    std::array<double, 5> Pilha{};  // levels 1 to 4, level 1 the top
    double Operando = 0;
    double Memoria = 0;
    int CasasDecimais = 2;
    std::array<double, 6> Registros{};  // 1 Va, 2 Vf, 3 Pr, 4 i% (per month), 5 N
    bool Dias = false;   // the periodicity: "Dias", else "Meses"
    bool Graus = true;   // the angle unit: "Deg", else "Rad"
    // Set by Pi and Rcl: the entry they wrote is complete, so a digit starts a new number.
    bool EntradaEncerrada = false;

    void Empilha();
    void Desempilha();
    // Edits the entry with a digit key (0 to 9), the point (10) or Back (19); false when the
    // key is refused (a sixteenth character, a second point) and nothing changed.
    bool Digita(int tecla);
    // The function keys 11 to 41 but the copy (12) and the close (40), which are the window's.
    // A failing key leaves the stack, the operand and the display at 0 (message 2), or, in a
    // financial computation, the registers as they were (message 1).
    Falha Tecla(int tecla);

    // The display's text (without the trailing space) and a register's.
    QString TextoDisplay() const;
    QString TextoRegistro(int registro) const;

private:
    Falha calculaRegistro(int registro);
    void zera();
};

// The locale-independent text of a number: up to 15 significant digits, "." as the separator.
QString TextoSimples(double valor);
// The number at the start of a text ("." as the separator; 0 when there is none).
double LeNumero(const QString &texto);
// The pattern "0" (below 10) or grouped "0,0", with `casas` decimals, in the user's locale;
// the "0.00E+00" pattern when the text would be longer than `largura` (one more when negative).
QString FormataValor(double valor, int casas, int largura);

} // namespace accessories
