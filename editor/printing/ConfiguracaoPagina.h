// The page setup without its window: the print settings of the active sheet as the window's
// controls show them (margin bars, the four number fields, the choices and texts), the writing
// of the controls back into the settings, and the range check of the number fields.
#pragma once

#include <QString>
#include <array>

namespace grid {
class Spread;
}

namespace printing {

// Twips in one centimetre, single precision as the window has always held it.
inline constexpr float TwipsPorCm = 566.9256f;

// Margin bars run from 0 (9.9 cm) to 99 (0.0 cm).
struct Margem {
    int posicao = 0;     // the bar
    QString rotulo;      // lblDec: centimetres, the pattern "0.0" (the program's decimal comma)
};
// A margin in twips as its bar and label show it; a margin beyond 9.9 cm (or below 0) keeps the
// bar at 0 and its true width in the label.
Margem MargemDeTwips(double twips);
// The label of a bar at a position, and the margin it writes back (single-precision twips).
QString RotuloDaPosicao(int posicao);
double TwipsDaPosicao(int posicao);

// What the controls hold; indexes as the window numbers them (element 0 unused).
struct ControlesPagina {
    int metodo = 0;                    // Combo1: 0 Nenhum, 1 Pequena Impressão, 2 Zoom, 3 Ajustar Para
    std::array<QString, 5> campo;      // TxtGer(1) first page, (2) pages wide, (3) pages tall, (4) zoom %
    bool ordemADireita = false;        // OptDirAba(2): across, then down
    bool paisagem = false;             // OptRetPai(2)
    bool centroH = false, centroV = false;
    QString cabecalho, rodape;
    std::array<bool, 7> opcoes{};      // ChkPrint(1..6)
    std::array<int, 5> posicao{};      // VScroll1(1..4): top, left, right, bottom
    std::array<QString, 5> rotulo;     // lblDec(1..4): the margins' true widths
    std::array<bool, 5> movida{};      // the user moved that bar since the window opened
};

// Reads every print setting of the addressed sheet (refused reads keep the control's default).
ControlesPagina LeControles(const grid::Spread &grade);
// Writes the controls back in the window's order; a setting the grid refuses keeps its value.
// A margin is written only when its bar was moved: an untouched margin stays exactly as it was.
void AplicaControles(grid::Spread &grade, const ControlesPagina &c);

// The numeric value at the start of a text, a point as decimal separator; 0 when it starts with
// no number.
double ValorNumerico(const QString &texto);

// The number fields: caption, limits, and the text a valid value is rewritten as.
struct CampoNumerico {
    QString legenda;
    int minimo, maximo;
};
const CampoNumerico &Campo(int indice); // 1 to 4
// The text a field's number is rewritten as, or nothing (empty) when it is outside the limits.
QString TextoValido(int indice, const QString &texto);
// The second line of message 37 for a field: its caption and limits as Str writes numbers.
QString ExtraForaDoIntervalo(int indice);

} // namespace printing
