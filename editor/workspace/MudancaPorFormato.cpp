// A bulk change worked out once per distinct format.
#include "workspace/MudancaPorFormato.h"

#include "grid/Format.h"
#include "grid/Sheet.h"
#include "grid/Spread.h"
#include "grid/Types.h"
#include "workspace/Module1.h"

#include <algorithm>
#include <unordered_map>
#include <utility>
#include <vector>

namespace Module1 {

namespace {

using grid::styles::Id;

// What the change does to a cell of one format.
struct Efeito {
    bool travada = false;   // locked, and locks are honoured: left as it is
    bool toca = false;      // the change wrote into the cell
    bool porCelula = false; // it took more than a format and a value: changed through the grid
    Id estilo = 0;
    grid::ContentKind conteudo = grid::ContentKind::Empty; // the value written, if any
    double numero = 0;
    QString texto;
    bool ajustaLinha = false; // the row grows to show this font size whole
    double fonte = 0;
};

// The stand-in cell: the single cell of a grid of its own, given one format at a time.
class Sonda {
public:
    Sonda(double alturaPadrao, bool respeitaBloqueio, const MudancaCelula &muda)
        : altura_(alturaPadrao), respeita_(respeitaBloqueio), muda_(muda)
    {
    }

    const Efeito &de(Id id)
    {
        if (id == ultimoId_ && ultimo_)
            return *ultimo_;
        auto it = efeitos_.find(id);
        if (it == efeitos_.end())
            it = efeitos_.emplace(id, calcula(id)).first;
        ultimoId_ = id;
        ultimo_ = &it->second; // the map's nodes stay where they are as it grows
        return *ultimo_;
    }

private:
    Efeito calcula(Id id)
    {
        Efeito e;
        if (respeita_ && grid::styles::get(id).lock) {
            e.travada = true;
            return e;
        }
        {
            grid::Sheet &s = grade_.sheetForEdit(1);
            s = grid::Sheet();
            s.setRowHeight(grid::kAll, altura_);
            s.setLineFormats(id, {}, {});
        }
        grid::skipIfRefused([&] {
            grade_.SetSheet(1);
            grade_.SetCol(1);
            grade_.SetRow(1);
            grade_.SetCol2(1);
            grade_.SetRow2(1);
        });
        grid::skipIfRefused([&] { muda_(grade_); });
        const grid::Sheet &s = grade_.sheetAt(1);
        const grid::CellData celula = s.cell(1, 1);
        e.toca = s.hasEntry(1, 1);
        e.estilo = celula.style;
        e.conteudo = celula.kind;
        e.numero = celula.number;
        e.texto = celula.text;
        e.porCelula = !celula.extra.isEmpty() || !celula.formula.isEmpty() || !s.spans().empty() || s.cellCount() > 1;
        if (s.rowHeight(1) != altura_) {
            e.ajustaLinha = true;
            e.fonte = grid::styles::get(e.estilo).fontSize;
        }
        return e;
    }

    grid::Spread grade_;
    double altura_;
    bool respeita_;
    const MudancaCelula &muda_;
    std::unordered_map<Id, Efeito> efeitos_;
    Id ultimoId_ = 0;
    const Efeito *ultimo_ = nullptr;
};

// Cells of the block past the sheet's last column or row hold nothing and take no write; the
// walk still meets their lock, read from the line formats.
bool travadaForaDaFolha(const grid::Sheet &s, qint32 c1, qint32 l1, qint32 c2, qint32 l2)
{
    auto ve = [&](qint32 ca, qint32 la, qint32 cb, qint32 lb) {
        for (qint32 c = ca; c <= cb; ++c)
            for (qint32 r = la; r <= lb; ++r)
                if (s.format(c, r).lock)
                    return true;
        return false;
    };
    const qint32 mc = s.maxCols(), ml = s.maxRows();
    return (c2 > mc && ve(std::max(c1, mc + 1), l1, c2, l2)) ||
           (l2 > ml && ve(c1, std::max(l1, ml + 1), std::min(c2, mc), l2));
}

// Rows of one column at a time, so that the wait window is served often.
constexpr qint32 LinhasPorVez = 16384;

} // namespace

bool MudaPorFormato(grid::Spread &g, qint32 c1, qint32 l1, qint32 c2, qint32 l2, const MudancaCelula &muda,
                    bool respeitaBloqueio, bool cede)
{
    const int folha = g.Sheet();
    grid::Sheet &s = g.sheetForEdit(folha);
    c1 = std::max(c1, 1);
    l1 = std::max(l1, 1);
    if (respeitaBloqueio && travadaForaDaFolha(s, c1, l1, c2, l2))
        CelulaBloqueada = true;
    c2 = std::min(c2, s.maxCols());
    l2 = std::min(l2, s.maxRows());
    if (c2 < c1 || l2 < l1)
        return false;

    Sonda sonda(s.defaultRowHeight(), respeitaBloqueio, muda);
    // Cells with data of their own (extras or a formula), by column and row.
    std::vector<std::pair<int, int>> comDados;
    s.forEachExtra([&](int c, int r, const grid::CellExtra &) {
        if (c >= c1 && c <= c2 && r >= l1 && r <= l2)
            comDados.emplace_back(c, r);
    });
    s.forEachFormula([&](int c, int r, QStringView) {
        if (c >= c1 && c <= c2 && r >= l1 && r <= l2)
            comDados.emplace_back(c, r);
    });
    std::sort(comDados.begin(), comDados.end());
    comDados.erase(std::unique(comDados.begin(), comDados.end()), comDados.end());
    auto proximoDado = comDados.cbegin();

    // A cancel seen before the walk leaves it after its first cell, as after any cell.
    if (cede && AguardeCancelado)
        c2 = c1, l2 = l1;

    using Visita = grid::Sheet::Visit;
    std::vector<char> linhaAjustada(std::size_t(l2 - l1) + 1, 0);
    bool ajustou = false;
    bool cancelado = false;
    for (qint32 c = c1; c <= c2 && !cancelado; ++c) {
        auto celula = [&](grid::Sheet::Entry &e, bool nova) {
            if (!nova) {
                const std::pair<int, int> aqui(c, e.row);
                while (proximoDado != comDados.cend() && *proximoDado < aqui)
                    ++proximoDado;
                if (e.kind() == grid::ContentKind::Text || (proximoDado != comDados.cend() && *proximoDado == aqui))
                    return Visita::Stop;
            }
            const Efeito &ef = sonda.de(e.style());
            if (ef.travada) {
                CelulaBloqueada = true;
                return Visita::Skip;
            }
            if (ef.porCelula)
                return Visita::Stop;
            if (!ef.toca)
                return Visita::Skip;
            e.setStyle(ef.estilo);
            if (ef.conteudo == grid::ContentKind::Number)
                e.setNumber(ef.numero);
            else if (ef.conteudo == grid::ContentKind::Text)
                e.setText(ef.texto);
            if (ef.ajustaLinha && !linhaAjustada[std::size_t(e.row - l1)]) {
                linhaAjustada[std::size_t(e.row - l1)] = 1;
                ajustou = s.fitRowsToFont(e.row, ef.fonte) || ajustou;
            }
            return Visita::Write;
        };
        for (qint32 a = l1; a <= l2 && !cancelado;) {
            const qint32 b = std::min<qint32>(l2, a + LinhasPorVez - 1);
            const qint32 parou = s.rewriteColumn(c, a, b, celula);
            if (parou > b) {
                a = b + 1;
                cancelado = cede && CelulasConcluidas();
                continue;
            }
            // A cell the grid changes itself, in its turn.
            grid::skipIfRefused([&] { g.SetCol(c); });
            grid::skipIfRefused([&] { g.SetRow(parou); });
            if (respeitaBloqueio && g.Lock())
                CelulaBloqueada = true;
            else
                grid::skipIfRefused([&] { muda(g); });
            a = parou + 1;
            cancelado = cede && CelulaConcluida();
        }
    }
    g.cellsRewritten(folha, c1, l1, c2, l2);
    if (ajustou)
        g.notifyLayoutChanged(folha);
    return cancelado;
}

} // namespace Module1
