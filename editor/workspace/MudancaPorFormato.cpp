// A bulk change worked out once per distinct format.
#include "workspace/MudancaPorFormato.h"

#include "grid/Format.h"
#include "grid/Sheet.h"
#include "grid/Spread.h"
#include "grid/Types.h"
#include "workspace/Module1.h"

#include <algorithm>
#include <optional>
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

namespace {
// Adds a stretch of rows ending at `ate` to a column's runs, as Sheet::readStyles builds them.
void corrida(std::vector<grid::StylesSnapshot::Run> &runs, int ate, bool entrada, Id estilo)
{
    if (!runs.empty() && runs.back().entry == entrada && (!entrada || runs.back().style == estilo))
        runs.back().rowTo = ate;
    else
        runs.push_back({ate, entrada ? estilo : 0, entrada});
}

// An empty snapshot of the formats of the block's cells, one column of runs for each.
grid::StylesSnapshot vazio(const grid::Sheet &s, qint32 c1, qint32 l1, qint32 c2, qint32 l2)
{
    grid::StylesSnapshot e;
    e.col = std::max(c1, 1);
    e.row = std::max(l1, 1);
    e.col2 = std::min(c2, s.maxCols());
    e.row2 = std::min(l2, s.maxRows());
    if (e.col2 >= e.col && e.row2 >= e.row)
        e.columns.resize(std::size_t(e.col2 - e.col) + 1);
    return e;
}
} // namespace

struct MudancaPorFormato::Dados {
    grid::Spread &g;
    const int folha;
    grid::Sheet &s;
    qint32 c1, l1, c2, l2;
    const MudancaCelula &muda;
    const bool respeitaBloqueio;
    Sonda sonda;
    std::vector<std::pair<int, int>> comDados; // cells with data of their own (extras or a formula)
    std::optional<grid::StylesSnapshot> antes, depois;

    Dados(grid::Spread &g_, qint32 c1_, qint32 l1_, qint32 c2_, qint32 l2_, const MudancaCelula &m, bool respeita)
        : g(g_), folha(g_.Sheet()), s(g_.sheetForEdit(folha)), c1(std::max(c1_, 1)), l1(std::max(l1_, 1)), c2(c2_),
          l2(l2_), muda(m), respeitaBloqueio(respeita), sonda(s.defaultRowHeight(), respeita, m)
    {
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
    }
};

MudancaPorFormato::MudancaPorFormato(grid::Spread &g, qint32 c1, qint32 l1, qint32 c2, qint32 l2,
                                     const MudancaCelula &muda, bool respeitaBloqueio)
    : d_(std::make_unique<Dados>(g, c1, l1, c2, l2, muda, respeitaBloqueio))
{
}

MudancaPorFormato::~MudancaPorFormato() = default;

bool MudancaPorFormato::soFormatos()
{
    Dados &d = *d_;
    const grid::Sheet &s = d.s;
    if (!d.comDados.empty() || !s.spans().empty())
        return false;
    const qint32 c2 = std::min(d.c2, s.maxCols()), l2 = std::min(d.l2, s.maxRows());
    auto soFormato = [&](grid::styles::Id id) {
        const Efeito &e = d.sonda.de(id);
        return e.travada || (!e.porCelula && e.conteudo == grid::ContentKind::Empty);
    };
    // A cell without an entry reads its row's format, else its column's, else the sheet's.
    if (!soFormato(s.defaultFormat()))
        return false;
    for (auto it = s.rowFormats().lower_bound(d.l1); it != s.rowFormats().end() && it->first <= l2; ++it)
        if (!soFormato(it->second))
            return false;
    for (auto it = s.colFormats().lower_bound(d.c1); it != s.colFormats().end() && it->first <= c2; ++it)
        if (!soFormato(it->second))
            return false;
    // The walk reads the formats of the block's cells as it goes, for the undo level.
    grid::StylesSnapshot antes = vazio(s, d.c1, d.l1, d.c2, d.l2);
    grid::styles::Id visto = s.defaultFormat();
    bool bom = true;
    // A block past the sheet's last row or column (the sheet made smaller under the selection)
    // has no cells to walk.
    for (qint32 c = antes.col; !antes.columns.empty() && c <= antes.col2 && bom; ++c) {
        std::vector<grid::StylesSnapshot::Run> &runs = antes.columns[std::size_t(c - antes.col)];
        int proxima = antes.row; // the first row not yet in a run
        std::size_t dica = 0;
        s.forEachEntry(c, antes.row, antes.row2, [&](const grid::Sheet::Entry &e) {
            // a text (or an error, shown as its text) goes through the grid, which may read or convert it
            if (e.kind() == grid::ContentKind::Text || e.kind() == grid::ContentKind::Error ||
                (e.style() != visto && !soFormato(e.style())))
                return bom = false;
            visto = e.style();
            if (e.row > proxima)
                corrida(runs, e.row - 1, false, 0);
            corrida(runs, e.row, true, e.style());
            proxima = e.row + 1;
            return true;
        }, dica);
        if (proxima <= antes.row2)
            corrida(runs, antes.row2, false, 0);
    }
    if (bom) {
        d.antes = std::move(antes);
        d.depois = vazio(s, d.c1, d.l1, d.c2, d.l2);
    }
    return bom;
}

grid::StylesSnapshot *MudancaPorFormato::formatosAntes()
{
    return d_->antes ? &*d_->antes : nullptr;
}

grid::StylesSnapshot *MudancaPorFormato::formatosDepois()
{
    return d_->depois ? &*d_->depois : nullptr;
}

bool MudancaPorFormato::aplica(bool cede)
{
    Dados &d = *d_;
    grid::Spread &g = d.g;
    grid::Sheet &s = d.s;
    const MudancaCelula &muda = d.muda;
    const bool respeitaBloqueio = d.respeitaBloqueio;
    Sonda &sonda = d.sonda;
    const int folha = d.folha;
    qint32 c1 = d.c1, l1 = d.l1, c2 = d.c2, l2 = d.l2;
    if (respeitaBloqueio && travadaForaDaFolha(s, c1, l1, c2, l2))
        CelulaBloqueada = true;
    c2 = std::min(c2, s.maxCols());
    l2 = std::min(l2, s.maxRows());
    if (c2 < c1 || l2 < l1)
        return false;
    const std::vector<std::pair<int, int>> &comDados = d.comDados;
    auto proximoDado = comDados.cbegin();

    // A cancel seen before the walk leaves it after its first cell, as after any cell.
    if (cede && AguardeCancelado)
        c2 = c1, l2 = l1;
    // The formats the cells take, read on the way when the walk covers the whole block and
    // changes every cell itself (after soFormatos); else the undo level reads them afterwards.
    grid::StylesSnapshot *depois = d.depois ? &*d.depois : nullptr;
    if (depois && (depois->col != c1 || depois->row != l1 || depois->col2 != c2 || depois->row2 != l2))
        d.depois.reset(), depois = nullptr;
    std::vector<grid::StylesSnapshot::Run> *runs = nullptr;

    using Visita = grid::Sheet::Visit;
    std::vector<char> linhaAjustada(std::size_t(l2 - l1) + 1, 0);
    bool ajustou = false;
    bool cancelado = false;
    qint32 colFim = c1, linFim = l1; // the last cell walked
    for (qint32 c = c1; c <= c2 && !cancelado; ++c) {
        if (depois)
            runs = &depois->columns[std::size_t(c - c1)];
        auto muda1 = [&](grid::Sheet::Entry &e, bool nova) {
            if (!nova) {
                const std::pair<int, int> aqui(c, e.row);
                while (proximoDado != comDados.cend() && *proximoDado < aqui)
                    ++proximoDado;
                if (e.kind() == grid::ContentKind::Text || e.kind() == grid::ContentKind::Error ||
                    (proximoDado != comDados.cend() && *proximoDado == aqui))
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
        auto celula = [&](grid::Sheet::Entry &e, bool nova) {
            const Visita v = muda1(e, nova);
            if (runs && v != Visita::Stop)
                corrida(*runs, e.row, !nova || v == Visita::Write, e.style());
            return v;
        };
        for (qint32 a = l1; a <= l2 && !cancelado;) {
            const qint32 b = std::min<qint32>(l2, a + LinhasPorVez - 1);
            const qint32 parou = s.rewriteColumn(c, a, b, celula);
            colFim = c;
            if (parou > b) {
                linFim = b;
                a = b + 1;
                cancelado = cede && CelulasConcluidas();
                continue;
            }
            // A cell the grid changes itself, in its turn.
            linFim = parou;
            d.depois.reset(), depois = nullptr, runs = nullptr;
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
    if (cancelado)
        d.depois.reset();
    // The grid addresses the last cell walked, as after the cell-by-cell walk: what reads or
    // writes the addressed cell next (the formula box) finds the same cell.
    grid::skipIfRefused([&] { g.SetCol(colFim); });
    grid::skipIfRefused([&] { g.SetRow(linFim); });
    g.cellsRewritten(folha, c1, l1, c2, l2);
    if (ajustou)
        g.notifyLayoutChanged(folha);
    return cancelado;
}

bool MudaPorFormato(grid::Spread &g, qint32 c1, qint32 l1, qint32 c2, qint32 l2, const MudancaCelula &muda,
                    bool respeitaBloqueio, bool cede)
{
    return MudancaPorFormato(g, c1, l1, c2, l2, muda, respeitaBloqueio).aplica(cede);
}

} // namespace Module1
