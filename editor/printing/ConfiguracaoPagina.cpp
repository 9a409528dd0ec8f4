// Page setup: settings to controls and back, and the checks of the number fields.
#include "printing/ConfiguracaoPagina.h"

#include "base/Numbers.h"
#include "grid/Spread.h"
#include "grid/Types.h"

#include <cmath>

namespace printing {

using grid::skipIfRefused;

namespace {

// Whole numbers as the window rounds them: the nearest, halves to the even neighbour.
long long inteiro(double v)
{
    // With the default rounding mode 2.5 gives 2 and 3.5 gives 4.
    return (long long)std::nearbyint(v);
}

QString tresDigitos(double v)
{
    // Pads with zeros to at least three digits: 7 gives "007", while 1000 keeps its four.
    return QStringLiteral("%1").arg(inteiro(v), 3, 10, QLatin1Char('0'));
}

} // namespace

// The bar runs against the margin, in tenths of a centimetre down from 99. For 1134 twips the
// label is 1134 / 566.9256, shown as "2,0", and the bar is 99 - 20.003, rounded to 79.
Margem MargemDeTwips(double twips)
{
    Margem m;
    const double inteira = double(inteiro(twips));
    m.rotulo = base::format(inteira / double(TwipsPorCm), u"0.0");
    const long long p = inteiro(99.0 - inteira * 10.0 / double(TwipsPorCm));
    // 6000 twips would put the bar at -7, so it rests at 0 while the label still says "10,6".
    m.posicao = p >= 0 && p <= 99 ? int(p) : 0;
    return m;
}

QString RotuloDaPosicao(int posicao)
{
    return base::format(double(float(99 - posicao) / 10.0f), u"0.0");
}

double TwipsDaPosicao(int posicao)
{
    // Position 79 gives 20 tenths, about 1133.85 twips and not the 1134 that MargemDeTwips may
    // have started from. This loss is why AplicaControles leaves unmoved bars alone.
    return double(TwipsPorCm * float(99 - posicao) / 10.0f);
}

ControlesPagina LeControles(const grid::Spread &g)
{
    ControlesPagina c;
    skipIfRefused([&] { c.metodo = g.PrintScalingMethod(); });
    skipIfRefused([&] { c.campo[1] = QString::number(g.PrintFirstPageNumber()); });
    skipIfRefused([&] { c.campo[2] = tresDigitos(g.PrintBestFitPagesWide()); });
    skipIfRefused([&] { c.campo[3] = tresDigitos(g.PrintBestFitPagesTall()); });
    // The grid holds the zoom as a factor and the field as a percentage: 0.85 shows as "085".
    // AplicaControles divides by 100 on the way back.
    skipIfRefused([&] { c.campo[4] = tresDigitos(g.PrintZoomFactor() * 100.0); });
    skipIfRefused([&] { c.ordemADireita = g.PrintPageOrder() == 2; });
    skipIfRefused([&] { c.paisagem = g.PrintOrientation() == 2; });
    skipIfRefused([&] { c.centroH = g.PrintCenterOnPageH(); });
    skipIfRefused([&] { c.centroV = g.PrintCenterOnPageV(); });
    skipIfRefused([&] { c.cabecalho = g.PrintHeader(); });
    skipIfRefused([&] { c.rodape = g.PrintFooter(); });
    skipIfRefused([&] {
        // The leading false fills the unused element 0, so the checks keep their numbers 1 to 6.
        // The array is assigned after all six reads, so one refusal leaves every check at its
        // default.
        c.opcoes = {false, g.PrintColHeaders(), g.PrintRowHeaders(), g.PrintShadows(),
                    g.PrintBorder(), g.PrintGrid(),       g.PrintColor()};
    });
    // The order top, left, right, bottom must match the setter table in AplicaControles, since
    // both are indexed by bar number.
    const double margens[5] = {0, g.PrintMarginTop(), g.PrintMarginLeft(), g.PrintMarginRight(), g.PrintMarginBottom()};
    for (int i = 1; i <= 4; ++i) {
        const Margem m = MargemDeTwips(margens[i]);
        c.posicao[size_t(i)] = m.posicao;
        c.rotulo[size_t(i)] = m.rotulo;
    }
    return c;
}

void AplicaControles(grid::Spread &g, const ControlesPagina &c)
{
    skipIfRefused([&] { g.SetPrintZoomFactor(ValorNumerico(c.campo[4]) / 100.0); });
    skipIfRefused([&] { g.SetPrintScalingMethod(c.metodo); });
    // The page counts are cut to their whole part, so "2.7" writes 2; the first page number below
    // is rounded instead.
    skipIfRefused([&] { g.SetPrintBestFitPagesWide(std::trunc(ValorNumerico(c.campo[2]))); });
    skipIfRefused([&] { g.SetPrintBestFitPagesTall(std::trunc(ValorNumerico(c.campo[3]))); });
    skipIfRefused([&] { g.SetPrintPageOrder(c.ordemADireita ? 2 : 1); });
    skipIfRefused([&] {
        const double v = ValorNumerico(c.campo[1]);
        // A number whose size reaches 2147483648 is not narrowed to int; the first page number
        // then stays as it was.
        if (std::abs(v) < 2147483648.0)
            g.SetPrintFirstPageNumber(int(inteiro(v)));
    });
    skipIfRefused([&] { g.SetPrintOrientation(c.paisagem ? 2 : 1); });
    skipIfRefused([&] { g.SetPrintCenterOnPageH(c.centroH); });
    skipIfRefused([&] { g.SetPrintCenterOnPageV(c.centroV); });
    skipIfRefused([&] { g.SetPrintHeader(c.cabecalho); });
    skipIfRefused([&] { g.SetPrintFooter(c.rodape); });
    skipIfRefused([&] { g.SetPrintColHeaders(c.opcoes[1]); });
    skipIfRefused([&] { g.SetPrintRowHeaders(c.opcoes[2]); });
    skipIfRefused([&] { g.SetPrintShadows(c.opcoes[3]); });
    skipIfRefused([&] { g.SetPrintBorder(c.opcoes[4]); });
    skipIfRefused([&] { g.SetPrintGrid(c.opcoes[5]); });
    skipIfRefused([&] { g.SetPrintColor(c.opcoes[6]); });
    using Setter = void (grid::Spread::*)(double);
    // Setters by bar number. The null entry is not called, because the loop starts at 1.
    const Setter margens[5] = {nullptr, &grid::Spread::SetPrintMarginTop, &grid::Spread::SetPrintMarginLeft,
                               &grid::Spread::SetPrintMarginRight, &grid::Spread::SetPrintMarginBottom};
    for (int i = 1; i <= 4; ++i)
        if (c.movida[size_t(i)])
            skipIfRefused([&] { (g.*margens[i])(TwipsDaPosicao(c.posicao[size_t(i)])); });
}

double ValorNumerico(const QString &texto)
{
    // Leading blanks, a sign, digits, a point and more digits; what follows is not read.
    int i = 0;
    const int n = int(texto.size());
    while (i < n && (texto[i] == QLatin1Char(' ') || texto[i] == QLatin1Char('\t')))
        ++i;
    // The number starts after the blanks but includes its sign, so the sign reaches the conversion
    // below.
    const int inicio = i;
    if (i < n && (texto[i] == QLatin1Char('+') || texto[i] == QLatin1Char('-')))
        ++i;
    bool digitos = false;
    // isDigit also accepts digits of other scripts; the limit of 128 keeps the scan to 0 to 9.
    while (i < n && texto[i].isDigit() && texto[i].unicode() < 128)
        ++i, digitos = true;
    // Only a point opens the decimals: "1.5" gives 1.5, while "1,5" stops at the comma and gives
    // 1.
    if (i < n && texto[i] == QLatin1Char('.')) {
        ++i;
        while (i < n && texto[i].isDigit() && texto[i].unicode() < 128)
            ++i, digitos = true;
    }
    // A sign or point alone is no number; digits on either side of the point are enough, so ".5"
    // gives 0.5.
    if (!digitos)
        return 0;
    bool ok = false;
    const double v = texto.mid(inicio, i - inicio).toDouble(&ok);
    return ok ? v : 0;
}

const CampoNumerico &Campo(int indice)
{
    static const CampoNumerico campos[5] = {
        {QString(), 0, 0},
        {QStringLiteral("Página Inicial No. :"), 1, 9999},
        {QStringLiteral("Página(s) de Largura :"), 1, 100},
        {QStringLiteral("Página(s) de Altura :"), 1, 100},
        {QStringLiteral("Fator de Zoom (%) :"), 10, 500},
    };
    // An index outside 1 to 4 gets element 0, with no caption and both limits 0. The table is
    // static, so the returned reference stays valid.
    return campos[indice >= 1 && indice <= 4 ? indice : 0];
}

QString TextoValido(int indice, const QString &texto)
{
    const CampoNumerico &c = Campo(indice);
    const double v = ValorNumerico(texto);
    // The limits are checked before rounding: a width of "100.4" is refused although it would
    // round to 100. An empty text counts as 0, which is below the minimum of all four fields.
    if (v < c.minimo || v > c.maximo)
        return {};
    // The first page number is written without padding, "12"; the other fields get three digits,
    // "012", as LeControles shows them.
    return indice == 1 ? QString::number(inteiro(v)) : tresDigitos(v);
}

QString ExtraForaDoIntervalo(int indice)
{
    // Str writes a number that is not negative with one leading blank.
    const CampoNumerico &c = Campo(indice);
    // For field 4 this gives "Fator de Zoom (%) : 10 até 500".
    return c.legenda + QLatin1Char(' ') + QString::number(c.minimo) + QStringLiteral(" até ") +
           QString::number(c.maximo);
}

} // namespace printing
