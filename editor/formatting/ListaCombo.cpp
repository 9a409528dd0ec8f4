// The list of a combo-box cell.
#include "formatting/ListaCombo.h"

#include "formatting/Tenta.h"
#include "grid/Spread.h"
#include "workspace/Desfazer.h"
#include "workspace/Module1.h"

namespace formatting {

QStringList LeLista(grid::Spread &g)
{
    QStringList itens;
    int tipo = -1, n = 0;
    tenta([&] { tipo = g.CellType(); });
    if (tipo != grid::CellTypeComboBox)
        return itens;
    tenta([&] { n = g.TypeComboBoxCount(); });
    for (int i = 0; i < n; ++i) {
        QString t;
        tenta([&] { g.SetTypeComboBoxCurSel(i); });
        tenta([&] { t = g.TypeComboBoxString(); });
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
    tenta([&] { g->SetSheet(g->ActiveSheet()); });
    const int col = g->ActiveCol(), row = g->ActiveRow();
    tenta([&] { g->SetCol(col); });
    tenta([&] { g->SetRow(row); });
    // The active cell may have changed since the window opened: its lock is asked now.
    if (g->Lock()) {
        ExibeMensagem(56);
        return false;
    }
    GravaDesfazer(col, row, col, row, true, 0);
    tenta([&] { g->SetCol(col); });
    tenta([&] { g->SetRow(row); });
    tenta([&] { g->SetCellType(grid::CellTypeComboBox); });
    tenta([&] { g->TypeComboBoxClear(col, row); });
    tenta([&] { g->SetTypeComboBoxCurSel(-1); });
    for (const QString &t : itens)
        if (!t.isEmpty())
            tenta([&] { g->SetTypeComboBoxString(t); });
    GravaDesfazer(col, row, col, row, false, 0);
    PastaAlterada[size_t(PastaAtiva)] = true;
    return true;
}

} // namespace formatting
