// Button cells over the selection.
#include "formatting/BotaoCelula.h"

#include "formatting/Tenta.h"
#include "grid/Spread.h"
#include "workspace/Blocos.h"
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

bool AplicaBotao(const AjustesBotao &a)
{
    if (!Module1::SpreadAtivo || !Module1::EdicaoLiberada(false))
        return false;
    Module1::AplicaEmBlocos(400, 57, [&](grid::Spread &g) {
        tenta([&] { g.SetCellType(grid::CellTypeButton); });
        tenta([&] { g.SetTypeButtonAlign(a.posicao); });
        tenta([&] { g.SetTypeButtonPicture(a.acima); });
        tenta([&] { g.SetTypeButtonPictureDown(a.abaixo); });
        tenta([&] { g.SetTypeButtonText(a.texto); });
        tenta([&] { g.SetTypeButtonTextColor(a.cor); });
        tenta([&] { g.SetTypeButtonType(a.tipo); });
        tenta([&] { g.SetFontName(a.fonte); });
        tenta([&] { g.SetFontSize(a.tamanho); });
        tenta([&] { g.SetFontBold(a.negrito); });
        tenta([&] { g.SetFontItalic(a.italico); });
        tenta([&] { g.SetFontStrikethru(a.riscado); });
        tenta([&] { g.SetFontUnderline(a.sublinhado); });
    });
    return true;
}

} // namespace formatting
