// Row and column insertion and deletion.
#include "workspace/LinhasColunas.h"

#include "grid/GridView.h"
#include "grid/Spread.h"
#include "workspace/FormSpread.h"
#include "workspace/Module1.h"

#include <algorithm>

namespace Module1 {

// Inserts or deletes whole rows or columns for the selected blocks of the active sheet. The blocks
// are gathered as runs, which JuntaFaixas joins and puts in order. The request is then confirmed
// by the user and checked against the edit lock and the grid's limits. Only after that does the
// sheet change, between two GravaDesfazer calls, so every early return comes before any line is
// inserted or deleted.
std::vector<Faixa> JuntaFaixas(std::vector<Faixa> faixas)
{
    std::sort(faixas.begin(), faixas.end(), [](const Faixa &a, const Faixa &b) { return a.primeira < b.primeira; });
    std::vector<Faixa> juntas;
    for (const Faixa &f : faixas) {
        // The + 1 also joins runs that merely touch: 2..4 and 5..6 become 2..6, while 2..4 and
        // 6..7 stay apart. The max keeps 2..9 whole when 3..5 follows it.
        if (!juntas.empty() && f.primeira <= juntas.back().ultima + 1)
            juntas.back().ultima = std::max(juntas.back().ultima, f.ultima);
        else
            juntas.push_back(f);
    }
    std::reverse(juntas.begin(), juntas.end());
    return juntas;
}

void InsereDeletaLinhasColunas(qint16 tipo, qint16 acao)
{
    if (!SpreadAtivo)
        return;
    // Held weakly because the question below can outlive the grid; g is used again only after
    // SegueAtiva has accepted the pointer.
    const QPointer<grid::Spread> grade(SpreadAtivo);
    grid::Spread &g = *grade;
    const bool linhas = tipo == 1;
    const bool insere = acao == 1;

    // A block of whole columns names no rows (and whole rows no columns): a row command on it
    // would take every row of the sheet, doubling or emptying it, so such a block is passed over.
    // When that leaves nothing to do, the user is told why instead of being asked.
    std::vector<Faixa> faixas;
    for (qint32 i = 0; i <= UltimoBloco; ++i) {
        int c = 0, l = 0, c2 = 0, l2 = 0;
        const bool temBloco = g.GetSelection(int(i), c, l, c2, l2);
        if (temBloco && linhas && l < 0 && c >= 0)
            continue;
        if (temBloco && !linhas && c < 0 && l >= 0)
            continue;
        PegaBloco(i);
        const Faixa f = linhas ? Faixa{BlocoLin, BlocoLin2} : Faixa{BlocoCol, BlocoCol2};
        if (f.primeira >= 1 && f.ultima >= f.primeira)
            faixas.push_back(f);
    }
    if (faixas.empty()) {
        ExibeMensagem(linhas ? 82 : 83);
        return;
    }
    faixas = JuntaFaixas(std::move(faixas));

    static constexpr qint32 confirmacao[2][2] = {{18, 19}, {22, 23}};
    if (ExibeMensagem(confirmacao[linhas ? 0 : 1][insere ? 0 : 1]) != 6 || !SegueAtiva(grade))
        return;
    if (!EdicaoLiberada(false))
        return;

    if (insere) {
        qint64 novas = 0;
        for (const Faixa &f : faixas)
            novas += f.quantas();
        const qint64 limite = linhas ? grid::kMaxRowsLimit : grid::kMaxColsLimit;
        // Runs are counted after joining, so blocks 2..4 and 3..5 ask for four new lines, not six.
        // The 64-bit sum cannot overflow before it meets the limit.
        if ((linhas ? g.MaxRows() : g.MaxCols()) + novas > limite) {
            ExibeMensagem(80);
            return;
        }
    }

    QWidget *vista = FormAtivo ? static_cast<QWidget *>(FormAtivo->view()) : nullptr;
    const bool visivel = vista && vista->isVisible();
    if (vista)
        vista->setVisible(false);
    GravaDesfazer(1, 1, g.MaxCols(), g.MaxRows(), true, 0);
    for (const Faixa &f : faixas) {
        const qint32 n = f.quantas();
        if (linhas && insere) {
            // Read before the insertion, while the active row still has its own height; the new
            // rows take it.
            const double altura = g.RowHeight(g.ActiveRow());
            // The sheet grows by n before an insertion and shrinks by n only after a deletion, so
            // the line count changes by just the lines of the run.
            grid::skipIfRefused([&] { g.SetMaxRows(g.MaxRows() + n); });
            grid::skipIfRefused([&] { g.InsertRows(f.primeira, n); });
            for (qint32 r = f.primeira; r < f.primeira + n; ++r)
                grid::skipIfRefused([&] { g.SetRowHeight(r, altura); });
        } else if (linhas) {
            grid::skipIfRefused([&] { g.DeleteRows(f.primeira, n); });
            grid::skipIfRefused([&] { g.SetMaxRows(std::max(0, g.MaxRows() - n)); });
        } else if (insere) {
            const double largura = g.ColWidth(g.ActiveCol());
            grid::skipIfRefused([&] { g.SetMaxCols(g.MaxCols() + n); });
            grid::skipIfRefused([&] { g.InsertCols(f.primeira, n); });
            for (qint32 c = f.primeira; c < f.primeira + n; ++c)
                grid::skipIfRefused([&] { g.SetColWidth(c, largura); });
        } else {
            grid::skipIfRefused([&] { g.DeleteCols(f.primeira, n); });
            grid::skipIfRefused([&] { g.SetMaxCols(std::max(0, g.MaxCols() - n)); });
        }
    }
    GravaDesfazer(1, 1, g.MaxCols(), g.MaxRows(), false, 0);
    // PastaAtiva indexes the changed flags by workbook, 1 or 2.
    PastaAlterada[size_t(PastaAtiva)] = true;
    if (vista && visivel)
        vista->setVisible(true);
}

} // namespace Module1
