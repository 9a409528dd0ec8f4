// The sheet-wide colours of the grid.
#include "formatting/CoresGrade.h"

#include "formatting/Tenta.h"
#include "grid/Spread.h"
#include "workspace/Module1.h"

namespace formatting {

namespace {
grid::Color semBranco(grid::Color c)
{
    return c == CorBranca ? CorPadraoLinhas : c;
}
} // namespace

AjustesCores LeCores(const grid::Spread &g)
{
    AjustesCores a;
    tenta([&] { a.cores[1] = g.GridColor(); });
    tenta([&] { a.cores[2] = g.LockForeColor(); });
    tenta([&] { a.cores[3] = g.LockBackColor(); });
    tenta([&] { g.GetOddEvenRowColor(a.cores[5], a.cores[4], a.cores[7], a.cores[6]); });
    tenta([&] { a.vertical = g.GridShowVert(); });
    tenta([&] { a.horizontal = g.GridShowHoriz(); });
    tenta([&] { a.solido = g.GridSolid(); });
    tenta([&] {
        const int s = g.BackColorStyle();
        a.estiloFundo = (s >= 0 && s <= 3) ? s : -1;
    });
    return a;
}

bool AplicaCores(const AjustesCores &a)
{
    grid::Spread *g = Module1::SpreadAtivo;
    if (!g || !Module1::EdicaoLiberada(false))
        return false;
    tenta([&] { g->SetSheet(g->ActiveSheet()); });
    tenta([&] { g->SetGridColor(a.cores[1]); });
    tenta([&] { g->SetLockForeColor(semBranco(a.cores[2])); });
    tenta([&] { g->SetLockBackColor(semBranco(a.cores[3])); });
    tenta([&] {
        g->SetOddEvenRowColor(semBranco(a.cores[5]), semBranco(a.cores[4]), semBranco(a.cores[7]),
                              semBranco(a.cores[6]));
    });
    tenta([&] { g->SetGridShowVert(a.vertical); });
    tenta([&] { g->SetGridShowHoriz(a.horizontal); });
    tenta([&] { g->SetGridSolid(a.solido); });
    if (a.estiloFundo >= 0)
        tenta([&] { g->SetBackColorStyle(a.estiloFundo); });
    Module1::PastaAlterada[size_t(Module1::PastaAtiva)] = true;
    return true;
}

} // namespace formatting
