// Button cells over the selection.
#include "formatting/BotaoCelula.h"

#include "formatting/Tenta.h"
#include "grid/Spread.h"
#include "workspace/FormatosCelulas.h"
#include "workspace/Module1.h"

namespace formatting {

void LeBotao(const grid::Spread &g, AjustesBotao &a)
{
    tenta([&] { a.fonte = g.FontName(); });
    tenta([&] { a.tamanho = g.FontSize(); });
    tenta([&] { a.negrito = g.FontBold(); });
    tenta([&] { a.italico = g.FontItalic(); });
    tenta([&] { a.riscado = g.FontStrikethru(); });
    tenta([&] { a.sublinhado = g.FontUnderline(); });
    tenta([&] { a.cor = g.ForeColor(); });
    int tipo = -1;
    tenta([&] { tipo = g.CellType(); });
    if (tipo != grid::CellTypeButton)
        return;
    tenta([&] { a.posicao = g.TypeButtonAlign(); });
    tenta([&] { a.tipo = g.TypeButtonType(); });
    tenta([&] { a.acima = g.TypeButtonPicture(); });
    tenta([&] { a.abaixo = g.TypeButtonPictureDown(); });
    tenta([&] { a.texto = g.TypeButtonText(); });
    tenta([&] { a.cor = g.TypeButtonTextColor(); });
}

bool FiguraAceita(const QString &arquivo)
{
    const QString fim = arquivo.right(3).toUpper();
    return fim == QLatin1String("BMP") || fim == QLatin1String("ICO");
}

namespace {

// The text and pictures of the button: the cell's own, not a format.
void escreveConteudo(grid::Spread &g, const AjustesBotao &a)
{
    tenta([&] { g.SetTypeButtonPicture(a.acima); });
    tenta([&] { g.SetTypeButtonPictureDown(a.abaixo); });
    tenta([&] { g.SetTypeButtonText(a.texto); });
}

// A whole line (or the whole sheet) keeps the button's type, look and font in its line format;
// its text and pictures, held by each cell, go to the line's cells up to the sheet's last row
// (or column) in use, locked cells left alone: a million cells of their own would be written
// for rows no one uses.
void conteudoNaLinha(grid::Spread &g, const AjustesBotao &a)
{
    const int col = g.Col(), row = g.Row();
    const auto [ultimaCol, ultimaLin] = g.sheetAt(g.Sheet()).lastDataCell();
    const int c1 = col == grid::kAll ? 1 : col, c2 = col == grid::kAll ? ultimaCol : col;
    const int r1 = row == grid::kAll ? 1 : row, r2 = row == grid::kAll ? ultimaLin : row;
    for (int c = c1; c <= c2; ++c)
        for (int r = r1; r <= r2; ++r) {
            tenta([&] { g.SetCol(c); });
            tenta([&] { g.SetRow(r); });
            if (g.Lock())
                Module1::CelulaBloqueada = true;
            else
                escreveConteudo(g, a);
        }
    tenta([&] { g.SetCol(col); });
    tenta([&] { g.SetRow(row); });
}

} // namespace

bool AplicaBotao(const AjustesBotao &a)
{
    if (!Module1::SpreadAtivo || !Module1::EdicaoLiberada(false))
        return false;
    Module1::AplicaFormatoEmBlocos(400, 57, true, [&](grid::Spread &g) {
        const bool linha = g.Col() == grid::kAll || g.Row() == grid::kAll;
        tenta([&] { g.SetCellType(grid::CellTypeButton); });
        tenta([&] { g.SetTypeButtonAlign(a.posicao); });
        if (!linha)
            escreveConteudo(g, a);
        tenta([&] { g.SetTypeButtonTextColor(a.cor); });
        tenta([&] { g.SetTypeButtonType(a.tipo); });
        tenta([&] { g.SetFontName(a.fonte); });
        tenta([&] { g.SetFontSize(a.tamanho); });
        tenta([&] { g.SetFontBold(a.negrito); });
        tenta([&] { g.SetFontItalic(a.italico); });
        tenta([&] { g.SetFontStrikethru(a.riscado); });
        tenta([&] { g.SetFontUnderline(a.sublinhado); });
        if (linha)
            conteudoNaLinha(g, a);
    });
    return true;
}

} // namespace formatting
