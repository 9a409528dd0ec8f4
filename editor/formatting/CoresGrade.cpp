// The sheet-wide colours of the grid.
#include "formatting/CoresGrade.h"

#include "grid/Types.h"
#include "grid/Spread.h"
#include "workspace/Module1.h"

namespace formatting {

using grid::skipIfRefused;

namespace {
// The match is exact: 0xFFFFFF becomes 0x8000000B, while a near white such as 0xFEFFFF goes
// through unchanged.
grid::Color semBranco(grid::Color c)
{
    return c == CorBranca ? CorPadraoLinhas : c;
}
} // namespace

AjustesCores LeCores(const grid::Spread &g)
{
    // Every property is read in a skipIfRefused of its own, so a read that assigns nothing leaves
    // just its own field at the AjustesCores default.
    AjustesCores a;
    skipIfRefused([&] { a.cores[1] = g.GridColor(); });
    skipIfRefused([&] { a.cores[2] = g.LockForeColor(); });
    skipIfRefused([&] { a.cores[3] = g.LockBackColor(); });
    // The call takes the back before the text in each pair, hence the order 5, 4, 7, 6;
    // AplicaCores has to pass the same order.
    skipIfRefused([&] { g.GetOddEvenRowColor(a.cores[5], a.cores[4], a.cores[7], a.cores[6]); });
    skipIfRefused([&] { a.vertical = g.GridShowVert(); });
    skipIfRefused([&] { a.horizontal = g.GridShowHoriz(); });
    skipIfRefused([&] { a.solido = g.GridSolid(); });
    skipIfRefused([&] {
        const int s = g.BackColorStyle();
        // A style outside 0 to 3 is kept as -1, which makes AplicaCores leave the sheet's style
        // alone.
        a.estiloFundo = (s >= 0 && s <= 3) ? s : -1;
    });
    return a;
}

bool AplicaCores(const AjustesCores &a)
{
    grid::Spread *g = Module1::SpreadAtivo;
    if (!g || !Module1::EdicaoLiberada(false))
        return false;
    // The setters below name no sheet, so the active one is addressed first.
    skipIfRefused([&] { g->SetSheet(g->ActiveSheet()); });
    skipIfRefused([&] { g->SetGridColor(a.cores[1]); });
    skipIfRefused([&] { g->SetLockForeColor(semBranco(a.cores[2])); });
    skipIfRefused([&] { g->SetLockBackColor(semBranco(a.cores[3])); });
    skipIfRefused([&] {
        g->SetOddEvenRowColor(semBranco(a.cores[5]), semBranco(a.cores[4]), semBranco(a.cores[7]),
                              semBranco(a.cores[6]));
    });
    skipIfRefused([&] { g->SetGridShowVert(a.vertical); });
    skipIfRefused([&] { g->SetGridShowHoriz(a.horizontal); });
    skipIfRefused([&] { g->SetGridSolid(a.solido); });
    if (a.estiloFundo >= 0)
        skipIfRefused([&] { g->SetBackColorStyle(a.estiloFundo); });
    Module1::PastaAlterada[size_t(Module1::PastaAtiva)] = true;
    return true;
}

} // namespace formatting
