// Moving a row or a column by its header.
#include "workspace/MoverLinhas.h"

#include "grid/Spread.h"
#include "grid/Types.h"
#include "workspace/Desfazer.h"
#include "workspace/LinhasInteiras.h"
#include "workspace/Module1.h"

#include <algorithm>

namespace Module1 {

bool PermiteMoverLinha(grid::Spread &g, bool colunas, int de, int para)
{
    if (!EdicaoLiberada(false))
        return false;
    grid::skipIfRefused([&] { g.SetSheet(g.ActiveSheet()); });
    // Every line from the moved one to its new place changes place, the ones between by one.
    const grid::Sheet &s = g.sheetAt(g.Sheet());
    for (int n = std::min(de, para); n <= std::max(de, para); ++n)
        if (LinhaTemBloqueada(s, colunas, n)) {
            ExibeMensagem(56);
            return false;
        }
    // Formulas anywhere on the sheet may follow the lines: the level holds the whole sheet, as
    // for an insertion or a deletion of lines.
    GravaDesfazer(1, 1, g.MaxCols(), g.MaxRows(), true, 0);
    return true;
}

void LinhaMovida(grid::Spread &g, int pasta)
{
    GravaDesfazer(1, 1, g.MaxCols(), g.MaxRows(), false, 0);
    if (pasta >= 1 && pasta <= 2)
        PastaAlterada[size_t(pasta)] = true;
    ExibeCelulaAtiva(0, 0);
}

} // namespace Module1
