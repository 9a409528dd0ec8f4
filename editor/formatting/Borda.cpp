// The borders over the selection.
#include "formatting/Borda.h"

#include "grid/Spread.h"
#include "workspace/Blocos.h"
#include "workspace/Desfazer.h"
#include "workspace/FormatosCelulas.h"
#include "workspace/LinhasInteiras.h"
#include "workspace/Module1.h"
#include "workspace/MudancaPorFormato.h"

namespace formatting {

namespace {
// The style buttons offer no medium or thick lines (grid styles 7 to 10); "Branco" is 6.
constexpr int Estilos[12] = {0, 6, 1, 2, 3, 4, 5, 11, 12, 13, 14, 15};
constexpr int Tipos[5] = {grid::BorderAll, grid::BorderTop, grid::BorderLeft, grid::BorderBottom, grid::BorderRight};

// The border of side `tipo` on the cells the grid addresses (one cell or a whole line).
Module1::MudancaCelula borda(int tipo, const AjustesBorda &a)
{
    return [tipo, a](grid::Spread &g) {
        g.SetBorder(g.Col(), g.Row(), g.Col(), g.Row(), tipo, a.cor, EstiloDaGrade(a.estilo));
    };
}

// One edge of a block's outline, columns c1..c2 by rows r1..r2 (one of them a single line):
// a whole column or row of the sheet through its line format, else cell by cell (worked out once
// per format), locked cells left as they are.
void escreveBorda(grid::Spread &g, int c1, int r1, int c2, int r2, int tipo, const AjustesBorda &a)
{
    const Module1::MudancaCelula muda = borda(tipo, a);
    if (c1 == c2 && r1 == 1 && r2 == g.MaxRows()) {
        Module1::AplicaEmLinha(g, true, c1, true, muda);
        return;
    }
    if (r1 == r2 && c1 == 1 && c2 == g.MaxCols()) {
        Module1::AplicaEmLinha(g, false, r1, true, muda);
        return;
    }
    // The message loop does not run inside an edge.
    Module1::MudaPorFormato(g, c1, r1, c2, r2, muda, true, false);
}
} // namespace

int EstiloDaGrade(int botao)
{
    return (botao >= 0 && botao < 12) ? Estilos[botao] : 0;
}

int BotaoDoEstilo(int estiloGrade)
{
    for (int i = 0; i < 12; ++i)
        if (Estilos[i] == estiloGrade)
            return i;
    return -1;
}

int TipoDoLado(int lado)
{
    return (lado >= 0 && lado < 5) ? Tipos[lado] : grid::BorderAll;
}

int LadoDoTipo(int tipo)
{
    for (int i = 0; i < 5; ++i)
        if (Tipos[i] == tipo)
            return i;
    return -1;
}

void LeBorda(const grid::Spread &g, int col, int row, AjustesBorda &a)
{
    grid::Color cor = 0;
    int estilo = 0;
    if (!grid::skipIfRefused([&] { g.GetBorder(col, row, 0, cor, estilo); }))
        return;
    a.cor = cor;
    if (const int b = BotaoDoEstilo(estilo); b >= 0)
        a.estilo = b;
    int comLinha = 0, primeiro = 0;
    for (int tipo : {int(grid::BorderLeft), int(grid::BorderRight), int(grid::BorderTop), int(grid::BorderBottom)}) {
        grid::Color c = 0;
        int s = 0;
        grid::skipIfRefused([&] { g.GetBorder(col, row, tipo, c, s); });
        if (s != 0) {
            comLinha |= tipo;
            if (!primeiro)
                primeiro = tipo;
        }
    }
    if (comLinha == 15)
        a.lado = 0;
    else if (primeiro)
        a.lado = LadoDoTipo(primeiro);
}

bool AplicaBordas(const AjustesBorda &a)
{
    using namespace Module1;
    if (!SpreadAtivo || !EdicaoLiberada(false))
        return false;
    if (a.modo == 0) {
        AplicaFormatoEmBlocos(2000, 59, true, borda(TipoDoLado(a.lado), a));
        return true;
    }
    // The outline of each block: its four edges (or the one chosen), columns outer and rows
    // inner on each edge; a cancel is seen between blocks.
    grid::Spread &g = *SpreadAtivo;
    grid::skipIfRefused([&] { g.SetSheet(g.ActiveSheet()); });
    IniciaBlocos(2000);
    for (qint32 i = 0; i <= UltimoBloco && SpreadAtivo == &g; ++i) {
        PegaBloco(i);
        const qint32 c1 = BlocoCol, l1 = BlocoLin, c2 = BlocoCol2, l2 = BlocoLin2;
        // Borders are formats alone, even where an edge is a whole line: its undo level keeps those.
        GravaDesfazerFormatos(c1, l1, c2, l2, true, 0);
        for (int k = (a.lado == 0 ? 1 : a.lado); k <= (a.lado == 0 ? 4 : a.lado); ++k) {
            switch (k) {
            case 1: escreveBorda(g, c1, l1, c2, l1, grid::BorderTop, a); break;
            case 2: escreveBorda(g, c1, l1, c1, l2, grid::BorderLeft, a); break;
            case 3: escreveBorda(g, c1, l2, c2, l2, grid::BorderBottom, a); break;
            default: escreveBorda(g, c2, l1, c2, l2, grid::BorderRight, a); break;
            }
        }
        GravaDesfazerFormatos(c1, l1, c2, l2, false, 0);
        if (CelulaConcluida())
            break;
    }
    FinalizaBlocos(59);
    return true;
}

} // namespace formatting
