// The worksheet key handler, its Delete and its case change.
#include "workspace/TeclasPlanilha.h"

#include "grid/GridView.h"
#include "grid/Spread.h"
#include "grid/Types.h"
#include "workspace/Blocos.h"
#include "workspace/Desfazer.h"
#include "workspace/FormSpread.h"
#include "workspace/Module1.h"
#include "workspace/ServicosTexto.h"

#include <QApplication>

namespace Module1 {

namespace {

void engole(int &keyCode, int &shift, grid::Spread &g)
{
    keyCode = 0;
    shift = 0;
    grid::skipIfRefused([&] { g.SetEditMode(false); });
}

// The keys with which the grid starts editing (or toggles) its active cell.
bool comecaEdicao(int keyCode)
{
    return keyCode == 8 || keyCode == 32 || keyCode == 113 || (keyCode >= 48 && keyCode <= 90) ||
           (keyCode >= 96 && keyCode <= 111) || (keyCode >= 186 && keyCode <= 226);
}

bool blocoTemBloqueada(const grid::Spread &g, qint32 c1, qint32 l1, qint32 c2, qint32 l2)
{
    const grid::Sheet &s = g.sheetAt(g.Sheet());
    for (qint32 c = c1; c <= c2; ++c)
        for (qint32 r = l1; r <= l2; ++r)
            if (s.format(c, r).lock)
                return true;
    return false;
}

// Delete: the data of every selection block cleared (formatting kept), each block one undo
// level; locked cells keep theirs and are reported once. False when not confirmed.
bool apagaSelecao(grid::Spread &g, int pasta)
{
    if (ExibeMensagem(49) != 6)
        return false;
    grid::skipIfRefused([&] { g.SetSheet(g.ActiveSheet()); });
    ContaBlocos();
    bool bloqueadas = false;
    for (qint32 i = 0; i <= UltimoBloco; ++i) {
        PegaBloco(i);
        const qint32 c1 = BlocoCol, l1 = BlocoLin, c2 = BlocoCol2, l2 = BlocoLin2;
        GravaDesfazer(c1, l1, c2, l2, true, 0);
        if (!blocoTemBloqueada(g, c1, l1, c2, l2)) {
            grid::skipIfRefused([&] { g.ClearRange(c1, l1, c2, l2, true); });
        } else {
            bloqueadas = true;
            const grid::Sheet &s = g.sheetAt(g.Sheet());
            for (qint32 c = c1; c <= c2; ++c)
                for (qint32 r = l1; r <= l2; ++r)
                    if (!s.format(c, r).lock)
                        grid::skipIfRefused([&] { g.ClearRange(c, r, c, r, true); });
        }
        GravaDesfazer(c1, l1, c2, l2, false, 0);
    }
    PastaAlterada[size_t(pasta)] = true;
    if (bloqueadas)
        ExibeMensagem(57);
    return true;
}

void mudaCaixa(int keyCode)
{
    AplicaEmBlocos(LimiteCaixaLetras, 57, [keyCode](grid::Spread &g) {
        if (g.CellType() != grid::CellTypeEdit)
            return;
        const QString t = g.Text();
        g.SetText(keyCode == 106 ? NomeProprio(t) : keyCode == 107 ? t.toUpper() : t.toLower());
    });
}

} // namespace

void TeclaPlanilha(int &keyCode, int &shift, int pasta)
{
    if (!SpreadAtivo)
        return;
    grid::Spread &g = *SpreadAtivo;
    if (g.EditMode() || keyCode == 16 || keyCode == 17 || keyCode == 18)
        return;
    if (shift == 0 || shift == 1) {
        if ((keyCode >= 33 && keyCode <= 40) || keyCode == 27 || keyCode == 9)
            return;
        if (shift == 1 && (keyCode == 113 || keyCode == 114 || keyCode == 13)) {
            engole(keyCode, shift, g);
            return;
        }
    }
    grid::skipIfRefused([&] { g.SetSheet(g.ActiveSheet()); });
    grid::skipIfRefused([&] { g.SetRow(g.ActiveRow()); });
    grid::skipIfRefused([&] { g.SetCol(g.ActiveCol()); });
    if (shift == 0 || shift == 1) {
        if (BloqueioEdicao) {
            engole(keyCode, shift, g);
            ExibeMensagem(55);
        } else if (keyCode == 46) {
            if (!apagaSelecao(g, pasta))
                return;
        } else if (comecaEdicao(keyCode) && g.Lock()) {
            // The cell's own lock keeps what it holds, as the commands' guard does.
            engole(keyCode, shift, g);
            ExibeMensagem(56);
        }
    } else if (shift == 2) {
        switch (keyCode) {
        case 32:
        case 33:
        case 34:
        case 35: break;
        case 36: grid::skipIfRefused([&] { g.SetActiveCell(1, 1); }); break;
        case 106:
        case 107:
        case 109:
            if (EdicaoLiberada(false))
                mudaCaixa(keyCode);
            break;
        default: engole(keyCode, shift, g); break;
        }
    }
    if (FormAtivo && FormAtivo->view()->isVisible())
        FormAtivo->view()->setFocus(Qt::OtherFocusReason);
    QCoreApplication::processEvents();
}

} // namespace Module1
