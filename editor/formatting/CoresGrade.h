// The sheet-wide colours the grid-colour window sets, without the window: grid lines, locked
// cells, odd and even rows, and how cell backs are drawn against the grid lines. Sheet-wide,
// with no undo.
#pragma once

#include "grid/Types.h"

#include <array>

namespace grid {
class Spread;
}

namespace formatting {

struct AjustesCores {
    // 1 grid lines, 2 locked text, 3 locked back, 4 odd text, 5 odd back, 6 even text, 7 even back.
    std::array<grid::Color, 8> cores{};
    bool vertical = true, horizontal = true, solido = false;
    int estiloFundo = -1;  // BackColorStyle, -1 when none is chosen
};

// White in a row or locked-cell colour stands for the system's default (&H8000000B).
inline constexpr grid::Color CorBranca = 0xFFFFFF;
inline constexpr grid::Color CorPadraoLinhas = 0x8000000B;

// The sheet addressed in the grid, read into the settings.
AjustesCores LeCores(const grid::Spread &g);
// The edit guard asked again, then the settings written to SpreadAtivo's active sheet; each
// colour of a pair is judged alone (white gives that one the system colour).
bool AplicaCores(const AjustesCores &a);

} // namespace formatting
