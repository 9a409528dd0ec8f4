// Button cells over the selection.
#include "formatting/BotaoCelula.h"

#include "grid/Types.h"
#include "grid/Spread.h"
#include "workspace/FormatosCelulas.h"
#include "workspace/Module1.h"

namespace formatting {

using grid::skipIfRefused;

void LeBotao(const grid::Spread &g, AjustesBotao &a)
{
    skipIfRefused([&] { a.fonte = g.FontName(); });
    skipIfRefused([&] { a.tamanho = g.FontSize(); });
    skipIfRefused([&] { a.negrito = g.FontBold(); });
    skipIfRefused([&] { a.italico = g.FontItalic(); });
    skipIfRefused([&] { a.riscado = g.FontStrikethru(); });
    skipIfRefused([&] { a.sublinhado = g.FontUnderline(); });
    skipIfRefused([&] { a.cor = g.ForeColor(); });
    int tipo = -1;
    skipIfRefused([&] { tipo = g.CellType(); });
    if (tipo != grid::CellTypeButton)
        return;
    skipIfRefused([&] { a.posicao = g.TypeButtonAlign(); });
    skipIfRefused([&] { a.tipo = g.TypeButtonType(); });
    skipIfRefused([&] { a.acima = g.TypeButtonPicture(); });
    skipIfRefused([&] { a.abaixo = g.TypeButtonPictureDown(); });
    skipIfRefused([&] { a.texto = g.TypeButtonText(); });
    skipIfRefused([&] { a.cor = g.TypeButtonTextColor(); });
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
    skipIfRefused([&] { g.SetTypeButtonPicture(a.acima); });
    skipIfRefused([&] { g.SetTypeButtonPictureDown(a.abaixo); });
    skipIfRefused([&] { g.SetTypeButtonText(a.texto); });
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
            skipIfRefused([&] { g.SetCol(c); });
            skipIfRefused([&] { g.SetRow(r); });
            if (g.Lock())
                Module1::CelulaBloqueada = true;
            else
                escreveConteudo(g, a);
        }
    skipIfRefused([&] { g.SetCol(col); });
    skipIfRefused([&] { g.SetRow(row); });
}

} // namespace

bool AplicaBotao(const AjustesBotao &a)
{
    if (!Module1::SpreadAtivo || !Module1::EdicaoLiberada(false))
        return false;
    Module1::AplicaFormatoEmBlocos(400, 57, true, [&](grid::Spread &g) {
        const bool linha = g.Col() == grid::kAll || g.Row() == grid::kAll;
        skipIfRefused([&] { g.SetCellType(grid::CellTypeButton); });
        skipIfRefused([&] { g.SetTypeButtonAlign(a.posicao); });
        if (!linha)
            escreveConteudo(g, a);
        skipIfRefused([&] { g.SetTypeButtonTextColor(a.cor); });
        skipIfRefused([&] { g.SetTypeButtonType(a.tipo); });
        skipIfRefused([&] { g.SetFontName(a.fonte); });
        skipIfRefused([&] { g.SetFontSize(a.tamanho); });
        skipIfRefused([&] { g.SetFontBold(a.negrito); });
        skipIfRefused([&] { g.SetFontItalic(a.italico); });
        skipIfRefused([&] { g.SetFontStrikethru(a.riscado); });
        skipIfRefused([&] { g.SetFontUnderline(a.sublinhado); });
        if (linha)
            conteudoNaLinha(g, a);
    });
    return true;
}

} // namespace formatting
