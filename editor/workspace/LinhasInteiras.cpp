// Changes over whole lines through the grid's line formats.
#include "workspace/LinhasInteiras.h"

#include "grid/Sheet.h"
#include "grid/Spread.h"
#include "grid/Types.h"
#include "workspace/Module1.h"

#include <utility>
#include <vector>

namespace Module1 {

namespace {

using grid::skipIfRefused;
using Celula = std::pair<int, int>; // column, row

void endereca(grid::Spread &g, int col, int row)
{
    skipIfRefused([&] { g.SetCol(col); });
    skipIfRefused([&] { g.SetRow(row); });
}

bool travado(grid::styles::Id id)
{
    return grid::styles::get(id).lock;
}

// The cells of a line that do not read the line's own format and differ from its lock: stored
// cells, and the crossings with a line format of the other direction that they read instead (a
// row's format comes before a column's, so a row with a format of its own has no such crossing).
std::vector<Celula> excecoes(const grid::Sheet &s, bool coluna, int n, bool linhaTravada)
{
    std::vector<Celula> v;
    if (coluna) {
        std::size_t dica = 0;
        s.forEachEntry(
            n, 1, s.maxRows(),
            [&](const grid::Sheet::Entry &e) {
                if (travado(e.style()) != linhaTravada)
                    v.emplace_back(n, e.row);
                return true;
            },
            dica);
        for (const auto &[r, id] : s.rowFormats())
            if (r >= 1 && r <= s.maxRows() && travado(id) != linhaTravada && !s.hasEntry(n, r))
                v.emplace_back(n, r);
    } else {
        s.forEachEntryByRow(1, s.maxCols(), n, n, [&](int c, const grid::Sheet::Entry &e) {
            if (travado(e.style()) != linhaTravada)
                v.emplace_back(c, n);
            return true;
        });
        if (!s.rowFormats().count(n))
            for (const auto &[c, id] : s.colFormats())
                if (c >= 1 && c <= s.maxCols() && travado(id) != linhaTravada && !s.hasEntry(c, n))
                    v.emplace_back(c, n);
    }
    return v;
}

// No cell of the sheet is locked: neither its format, a line format nor a cell's own.
bool nadaTravado(const grid::Sheet &s)
{
    if (travado(s.defaultFormat()))
        return false;
    for (const auto &[c, id] : s.colFormats())
        if (c >= 1 && travado(id))
            return false;
    for (const auto &[r, id] : s.rowFormats())
        if (r >= 1 && travado(id))
            return false;
    bool algum = false;
    s.forEachCell([&](int c, int r) {
        if (!algum && c >= 1 && r >= 1 && s.format(c, r).lock)
            algum = true;
    });
    return !algum;
}

} // namespace

void AplicaEmLinha(grid::Spread &g, bool coluna, qint32 n, bool respeitaBloqueio, const MudancaCelula &muda)
{
    const grid::Sheet &s = g.sheetAt(g.Sheet());
    const int comprimento = coluna ? s.maxRows() : s.maxCols();
    if (comprimento < 1)
        return;
    // A line of one cell is that cell: the snapshot of the cell would carry the line's format.
    if (comprimento == 1) {
        endereca(g, coluna ? n : 1, coluna ? 1 : n);
        if (respeitaBloqueio && g.Lock())
            CelulaBloqueada = true;
        else
            skipIfRefused([&] { muda(g); });
        return;
    }
    endereca(g, coluna ? n : grid::kAll, coluna ? grid::kAll : n);
    if (!respeitaBloqueio) {
        skipIfRefused([&] { muda(g); });
        return;
    }
    const bool linhaTravada = g.Lock();
    const std::vector<Celula> outras = excecoes(s, coluna, n, linhaTravada);
    if (linhaTravada) {
        // Every cell but the unlocked ones listed is locked.
        if (outras.size() < std::size_t(comprimento))
            CelulaBloqueada = true;
        for (const auto &[c, r] : outras) {
            endereca(g, c, r);
            skipIfRefused([&] { muda(g); });
        }
        return;
    }
    // A locked crossing becomes a cell of its own with the format it reads: the line's write
    // may give the line the first format of its own, which the crossing would read after it.
    std::vector<grid::BlockSnapshot> antes;
    antes.reserve(outras.size());
    for (const auto &[c, r] : outras) {
        if (!s.hasEntry(c, r)) {
            endereca(g, c, r);
            skipIfRefused([&] { g.SetLock(true); });
        }
        antes.push_back(g.ReadBlock(c, r, c, r));
    }
    endereca(g, coluna ? n : grid::kAll, coluna ? grid::kAll : n);
    skipIfRefused([&] { muda(g); });
    for (std::size_t i = 0; i < outras.size(); ++i) {
        const auto [c, r] = outras[i];
        skipIfRefused([&] { g.WriteBlock(c, r, c, r, antes[i]); });
    }
    if (!outras.empty())
        CelulaBloqueada = true;
}

bool LinhaTemBloqueada(const grid::Sheet &s, bool coluna, qint32 n)
{
    const int comprimento = coluna ? s.maxRows() : s.maxCols();
    if (comprimento < 1)
        return false;
    const bool linhaTravada = coluna ? s.format(n, grid::kAll).lock : s.format(grid::kAll, n).lock;
    const std::vector<Celula> outras = excecoes(s, coluna, n, linhaTravada);
    // A locked line is locked but for the unlocked cells listed; an unlocked one has the
    // locked cells listed.
    return linhaTravada ? outras.size() < std::size_t(comprimento) : !outras.empty();
}

OpcoesBlocos EmLinhasInteiras(bool respeitaBloqueio, const MudancaCelula &muda)
{
    OpcoesBlocos opcoes;
    opcoes.respeitaBloqueio = respeitaBloqueio;
    opcoes.blocoInteiro = [respeitaBloqueio, muda](grid::Spread &g, qint32 bloco) {
        int c, l, c2, l2;
        if (!g.GetSelection(int(bloco), c, l, c2, l2) || (c >= 0 && l >= 0))
            return false;
        // Every row, or every column, is the whole sheet.
        const bool todas = (l < 0 && c <= 1 && c2 >= g.MaxCols()) || (c < 0 && l <= 1 && l2 >= g.MaxRows());
        if ((c < 0 && l < 0) || todas) {
            // The sheet's own format and every line and cell at once, unless a lock must be kept.
            if (!respeitaBloqueio || nadaTravado(g.sheetAt(g.Sheet()))) {
                endereca(g, grid::kAll, grid::kAll);
                skipIfRefused([&] { muda(g); });
            } else {
                for (qint32 col = 1; col <= g.MaxCols(); ++col)
                    AplicaEmLinha(g, true, col, true, muda);
            }
            return true;
        }
        const bool coluna = l < 0;
        const qint32 de = coluna ? BlocoCol : BlocoLin, ate = coluna ? BlocoCol2 : BlocoLin2;
        for (qint32 n = de; n <= ate; ++n)
            AplicaEmLinha(g, coluna, n, respeitaBloqueio, muda);
        return true;
    };
    return opcoes;
}

} // namespace Module1
