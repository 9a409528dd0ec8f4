// The worksheet key handler, its Delete and its case change.
#include "workspace/TeclasPlanilha.h"

#include "grid/Format.h"
#include "grid/GridView.h"
#include "grid/Sheet.h"
#include "grid/Spread.h"
#include "grid/Types.h"
#include "workspace/Blocos.h"
#include "workspace/Desfazer.h"
#include "workspace/FormSpread.h"
#include "workspace/Module1.h"
#include "workspace/ServicosTexto.h"

#include <QApplication>
#include <algorithm>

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
    const QPointer<grid::Spread> grade(&g);
    if (ExibeMensagem(49) != 6 || !SegueAtiva(grade))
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

QString comCaixa(int keyCode, const QString &t)
{
    return keyCode == 106 ? NomeProprio(t) : keyCode == 107 ? t.toUpper() : t.toLower();
}

// The case change of a block of cells without formulas or data of their own, written straight
// into the sheet's cells in one pass down each column: what the cell-by-cell walk does, the
// text of every unlocked text-type cell (one without an entry reads as the empty text) written
// back in its new case, locked cells left and reported, the wait window served between runs of
// rows. Other blocks are left to that walk.
bool mudaCaixaNaFolha(grid::Spread &g, int keyCode)
{
    grid::Sheet &s = g.sheetForEdit(g.Sheet());
    const qint32 c1 = std::max(BlocoCol, 1), l1 = std::max(BlocoLin, 1);
    const qint32 c2 = std::min(BlocoCol2, s.maxCols()), l2 = std::min(BlocoLin2, s.maxRows());
    if (c2 < c1 || l2 < l1)
        return false;
    if (s.formulaCount() > 0 || !s.spans().empty())
        return false;
    bool dados = false;
    s.forEachExtra([&](int c, int r, const grid::CellExtra &) {
        dados = dados || (c >= c1 && c <= c2 && r >= l1 && r <= l2);
    });
    if (dados)
        return false;
    // Rows of one column at a time, so that the wait window is served often.
    constexpr qint32 porVez = 16384;
    grid::styles::Id ultimo = 0;
    const grid::Format *formato = nullptr;
    bool cancelado = false;
    qint32 ultimaCol = c1, ultimaLin = l1; // the last cell walked
    for (qint32 c = c1; c <= c2 && !cancelado; ++c) {
        ultimaCol = c;
        for (qint32 a = l1; a <= l2 && !cancelado; a += porVez) {
            const qint32 b = std::min<qint32>(l2, a + porVez - 1);
            ultimaLin = b;
            s.rewriteColumn(c, a, b, [&](grid::Sheet::Entry &e, bool) {
                if (!formato || e.style() != ultimo) {
                    ultimo = e.style();
                    formato = &grid::styles::get(ultimo);
                }
                if (formato->lock) {
                    CelulaBloqueada = true;
                    return grid::Sheet::Visit::Skip;
                }
                if (formato->cellType != grid::CellTypeEdit)
                    return grid::Sheet::Visit::Skip;
                e.setText(comCaixa(keyCode, e.text()));
                return grid::Sheet::Visit::Write;
            });
            cancelado = CelulasConcluidas();
        }
    }
    // The grid addresses the last cell walked, as after the cell walk.
    grid::skipIfRefused([&] { g.SetCol(ultimaCol); });
    grid::skipIfRefused([&] { g.SetRow(ultimaLin); });
    g.cellsRewritten(g.Sheet(), c1, l1, ultimaCol, l2);
    return true;
}

void mudaCaixa(int keyCode)
{
    OpcoesBlocos opcoes;
    opcoes.blocoInteiro = [keyCode](grid::Spread &g, qint32) { return mudaCaixaNaFolha(g, keyCode); };
    AplicaEmBlocos(LimiteCaixaLetras, 57, [keyCode](grid::Spread &g) {
        if (g.CellType() != grid::CellTypeEdit)
            return;
        g.SetText(comCaixa(keyCode, g.Text()));
    }, opcoes);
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
