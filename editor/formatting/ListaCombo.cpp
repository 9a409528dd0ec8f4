// The list of a combo-box cell.
#include "formatting/ListaCombo.h"

#include "grid/Types.h"
#include "grid/Spread.h"
#include "workspace/Desfazer.h"
#include "workspace/Module1.h"

namespace formatting {

using grid::skipIfRefused;

// Moves a combo-box cell's items between the grid and a plain list. Reading selects each index in
// turn and fetches its string; writing checks the edit guard and the lock, then rebuilds the
// active cell's list between two undo records. Both depend on the column and row the grid
// currently addresses.
QStringList LeLista(grid::Spread &g)
{
    QStringList itens;
    int tipo = -1, n = 0;
    skipIfRefused([&] { tipo = g.CellType(); });
    if (tipo != grid::CellTypeComboBox)
        return itens;
    skipIfRefused([&] { n = g.TypeComboBoxCount(); });
    for (int i = 0; i < n; ++i) {
        // Fresh for each index, so a refused read adds an empty string rather than repeating the
        // item before it.
        QString t;
        skipIfRefused([&] { g.SetTypeComboBoxCurSel(i); });
        skipIfRefused([&] { t = g.TypeComboBoxString(); });
        itens << t;
    }
    return itens;
}

bool AplicaLista(const QStringList &itens)
{
    using namespace Module1;
    grid::Spread *g = SpreadAtivo;
    if (!g || !EdicaoLiberada(false))
        return false;
    skipIfRefused([&] { g->SetSheet(g->ActiveSheet()); });
    const int col = g->ActiveCol(), row = g->ActiveRow();
    skipIfRefused([&] { g->SetCol(col); });
    skipIfRefused([&] { g->SetRow(row); });
    // The active cell may have changed since the window opened: its lock is asked now.
    if (g->Lock()) {
        ExibeMensagem(56);
        return false;
    }
    GravaDesfazer(col, row, col, row, true, 0);
    // Addressed again, so the writes don't depend on where the undo record left the grid's column
    // and row.
    skipIfRefused([&] { g->SetCol(col); });
    skipIfRefused([&] { g->SetRow(row); });
    skipIfRefused([&] { g->SetCellType(grid::CellTypeComboBox); });
    skipIfRefused([&] { g->TypeComboBoxClear(col, row); });
    skipIfRefused([&] { g->SetTypeComboBoxCurSel(-1); });
    for (const QString &t : itens)
        if (!t.isEmpty())
            skipIfRefused([&] { g->SetTypeComboBoxString(t); });
    GravaDesfazer(col, row, col, row, false, 0);
    PastaAlterada[size_t(PastaAtiva)] = true;
    return true;
}

} // namespace formatting
