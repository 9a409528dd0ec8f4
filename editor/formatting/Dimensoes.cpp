// The dimensions of the active sheet: sizes, headers, widths and heights, scroll bars.
#include "formatting/Dimensoes.h"

#include "base/Numbers.h"
#include "grid/GridView.h"
#include "grid/Types.h"
#include "grid/Spread.h"
#include "workspace/Blocos.h"
#include "workspace/Desfazer.h"
#include "workspace/FormSpread.h"
#include "workspace/Module1.h"
#include "workspace/ServicosTexto.h"

#include <cmath>

namespace formatting {

using grid::skipIfRefused;

namespace {

// The active sheet, when the edit guard lets the apply go ahead: the window stays open while
// the user works, so the lock is asked again at each apply.
grid::Spread *planilhaAtiva()
{
    // Null means no sheet or a refused edit; the apply functions return on it before they write
    // anything.
    grid::Spread *g = Module1::SpreadAtivo;
    if (!g || !Module1::EdicaoLiberada(false))
        return nullptr;
    skipIfRefused([&] { g->SetSheet(g->ActiveSheet()); });
    return g;
}

void marcaAlterada()
{
    Module1::PastaAlterada[size_t(Module1::PastaAtiva)] = true;
}

// The grid hidden while a loop of sizes runs, shown again at its end.
struct GradeOculta {
    // Members are initialised in declaration order, so visivel reads a vista that is already set,
    // and stays false when no window is active.
    QWidget *vista = Module1::FormAtivo ? static_cast<QWidget *>(Module1::FormAtivo->view()) : nullptr;
    bool visivel = vista && vista->isVisible();
    GradeOculta()
    {
        if (visivel)
            vista->setVisible(false);
    }
    ~GradeOculta()
    {
        // A view that was hidden before the loop stays hidden, because visivel keeps the state
        // found at the start.
        if (visivel)
            vista->setVisible(true);
    }
};

} // namespace

// Rounds up to the next eighth, and an exact eighth stays where it is. 8.3 becomes 8.424: whole
// part 8, then 0.424 * 8 = 3.39 floored to 3, giving "008.375". 7.95 becomes 8.074 and carries
// over to "008.000".
QString Oitavos(double v)
{
    double w = v + 0.124;
    // Rounding to three places takes off the binary error of the addition, which could leave 8.125
    // just under its eighth and lose a step in the floor below.
    Module1::Arredonda(w, 3);
    const qint64 i = qint64(std::floor(w));
    const int e = int(std::floor((w - double(i)) * 8));
    return QStringLiteral("%1.%2").arg(i, 3, 10, QLatin1Char('0')).arg(e * 125, 3, 10, QLatin1Char('0'));
}

// Text that is not a number gives 0, which TamanhoValido then refuses as below 1, so callers need
// no separate error flag.
qint64 NumeroTamanho(const QString &texto)
{
    const QString t = Module1::SemPontuacao(texto);
    bool ok = false;
    const double v = t.toDouble(&ok);
    return ok ? qint64(std::nearbyint(v)) : 0;
}

bool TamanhoValido(qint64 n, qint64 maximo)
{
    return n >= 1 && n <= maximo;
}

QString TextoTamanho(qint64 n)
{
    return base::format(double(n), u"0,0");
}

// The output cor is written just when the result is true, so the caller's value survives a refused
// text.
bool CorValida(const QString &texto, qint32 &cor)
{
    bool ok = false;
    const double v = texto.trimmed().toDouble(&ok);
    if (!ok)
        return false;
    // Rounding comes before the range tests, so 16777215.4 passes as 16777215.
    const qint64 n = qint64(std::nearbyint(v));
    // A system colour shows as the negative number of its 32 bits.
    if (n >= 0 && n <= 0xFFFFFF) {
        cor = qint32(n);
        return true;
    }
    // As signed numbers the bounds are -2147483648 and -2147483393, so -2147483637 (&H8000000B) is
    // accepted and -1 is refused.
    if (n >= qint64(qint32(0x80000000u)) && n <= qint64(qint32(0x800000FFu))) {
        cor = qint32(n);
        return true;
    }
    return false;
}

// The caller sets the row and column beforehand; a property that is not read keeps the value e
// came in with.
void LeEstilo(const grid::Spread &g, EstiloHeader &e)
{
    skipIfRefused([&] { e.nome = g.FontName(); });
    skipIfRefused([&] { e.tamanho = int(std::nearbyint(g.FontSize())); });
    skipIfRefused([&] { e.italico = g.FontItalic(); });
    skipIfRefused([&] { e.negrito = g.FontBold(); });
    skipIfRefused([&] { e.sublinhado = g.FontUnderline(); });
    skipIfRefused([&] { e.riscado = g.FontStrikethru(); });
    skipIfRefused([&] { e.cor = qint32(g.ForeColor()); });
    skipIfRefused([&] { e.corFundo = qint32(g.BackColor()); });
}

void AplicaAparencia(const AjustesAparencia &a)
{
    // The messages below wait for the user, and if the grid is destroyed meanwhile a QPointer
    // turns null instead of dangling.
    const QPointer<grid::Spread> g(planilhaAtiva());
    if (!g)
        return;
    skipIfRefused([&] { g->SetAppearanceStyle(a.estilo); });
    skipIfRefused([&] { g->SetAppearance(a.visual); });
    // The index is 2 for the width plus 1 for the height: neither gives 0, height alone 2, width
    // alone 1, both 3.
    static const int resize[4] = {0, 2, 1, 3};
    skipIfRefused([&] { g->SetUserResize(resize[(a.larguraMouse ? 2 : 0) + (a.alturaMouse ? 1 : 0)]); });
    // The mark is set before the size check, because the look has been written even if the size is
    // then refused.
    marcaAlterada();
    const qint64 cols = NumeroTamanho(a.colunas), rows = NumeroTamanho(a.linhas);
    if (!TamanhoValido(cols, MaximoColunas) || !TamanhoValido(rows, MaximoLinhas)) {
        Module1::ExibeMensagem(37, QStringLiteral("Colunas: 1 até 999   Linhas: 1 até 9.999.999"));
        return;
    }
    const int c0 = g->MaxCols(), r0 = g->MaxRows();
    const bool encolhe = cols < c0 || rows < r0;
    // Growing or keeping the size asks nothing. For a shrink SegueAtiva is asked after the answer,
    // since the active sheet can change while the message is up.
    if (encolhe && (Module1::ExibeMensagem(28) != 6 || !Module1::SegueAtiva(g)))
        return;
    // A shrink records the whole sheet, so that undoing it gives back the cells it removed.
    const int c2 = encolhe ? c0 : 1, r2 = encolhe ? r0 : 1;
    // The two calls, true before the change and false after it, name the same block, so c2 and r2
    // keep the old size although the sheet is smaller by the second call.
    Module1::GravaDesfazer(1, 1, c2, r2, true, 0);
    skipIfRefused([&] { g->SetMaxCols(int(cols)); });
    skipIfRefused([&] { g->SetMaxRows(int(rows)); });
    Module1::GravaDesfazer(1, 1, c2, r2, false, 0);
}

void AplicaHeader(int qual, const AjustesHeader &a)
{
    grid::Spread *g = planilhaAtiva();
    if (!g)
        return;
    // A qual of 1 pairs row -1000 with column -1, any other value the reverse; the style setters
    // below act on that address.
    auto endereca = [&] {
        skipIfRefused([&] { g->SetRow(qual == 1 ? -1000 : -1); });
        skipIfRefused([&] { g->SetCol(qual == 1 ? -1 : -1000); });
    };
    endereca();
    if (a.estatico) {
        skipIfRefused([&] { g->SetCellType(grid::CellTypeStaticText); });
        skipIfRefused([&] { g->SetTypeHAlign(2); });
        skipIfRefused([&] { g->SetTypeVAlign(2); });
    }
    if (a.redefineFonte) {
        const EstiloHeader &e = a.estilo;
        skipIfRefused([&] { g->SetFontName(e.nome); });
        skipIfRefused([&] { g->SetFontSize(e.tamanho); });
        skipIfRefused([&] { g->SetFontItalic(e.italico); });
        skipIfRefused([&] { g->SetFontBold(e.negrito); });
        skipIfRefused([&] { g->SetFontUnderline(e.sublinhado); });
        skipIfRefused([&] { g->SetFontStrikethru(e.riscado); });
        skipIfRefused([&] { g->SetForeColor(grid::Color(e.cor)); });
    }
    // Static wins when both options are ticked, since this block would turn the cells back to the
    // edit type.
    if (a.comFundo && !a.estatico) {
        skipIfRefused([&] { g->SetCellType(grid::CellTypeEdit); });
        skipIfRefused([&] { g->SetTypeHAlign(2); });
        skipIfRefused([&] { g->SetTypeVAlign(2); });
        skipIfRefused([&] { g->SetBackColor(grid::Color(a.estilo.corFundo)); });
    }
    if (qual == 1)
        skipIfRefused([&] { g->SetRowHeight(-1000, a.tamanho); });
    else
        skipIfRefused([&] { g->SetColWidth(-1000, a.tamanho); });
    marcaAlterada();
}

namespace {
void aplicaTamanhos(bool colunas, double v)
{
    using namespace Module1;
    grid::Spread *g = planilhaAtiva();
    if (!g)
        return;
    {
        // The inner scope shows the grid again before the workbook is marked, and also if the loop
        // is left by an exception.
        const GradeOculta oculta;
        ContaBlocos();
        for (qint32 i = UltimoBloco; i >= 0; --i) {
            PegaBloco(i);
            // Whole lines: the level keeps the sizes of the lines, and undo puts them back.
            // Every line of the sheet takes the size as the sheet's own (one write, not one
            // for each of a million rows); the level is then the whole sheet's, which keeps it.
            if (colunas) {
                GravaDesfazer(BlocoCol, -1, BlocoCol2, -1, true, 0);
                // In a sheet of 50 columns a block from 1 to 50 makes a single kAll write, while a
                // block from 2 to 50 makes 49 writes.
                if (BlocoCol == 1 && BlocoCol2 >= g->MaxCols())
                    skipIfRefused([&] { g->SetColWidth(grid::kAll, v); });
                else
                    for (qint32 c = BlocoCol; c <= BlocoCol2; ++c)
                        skipIfRefused([&] { g->SetColWidth(c, v); });
                GravaDesfazer(BlocoCol, -1, BlocoCol2, -1, false, 0);
            } else {
                GravaDesfazer(-1, BlocoLin, -1, BlocoLin2, true, 0);
                if (BlocoLin == 1 && BlocoLin2 >= g->MaxRows())
                    skipIfRefused([&] { g->SetRowHeight(grid::kAll, v); });
                else
                    for (qint32 r = BlocoLin; r <= BlocoLin2; ++r)
                        skipIfRefused([&] { g->SetRowHeight(r, v); });
                GravaDesfazer(-1, BlocoLin, -1, BlocoLin2, false, 0);
            }
        }
    }
    marcaAlterada();
}
} // namespace

void AplicaLargura(double v)
{
    aplicaTamanhos(true, v);
}

void AplicaAltura(double v)
{
    aplicaTamanhos(false, v);
}

void AplicaBarras(bool soNecessario, bool vertical, bool horizontal)
{
    grid::Spread *g = planilhaAtiva();
    if (!g)
        return;
    skipIfRefused([&] { g->SetScrollBarsOnlyWhenNeeded(soNecessario); });
    // Both bars give 3, vertical alone 2, horizontal alone 1, neither 0.
    skipIfRefused([&] { g->SetScrollBars(vertical && horizontal ? 3 : vertical ? 2 : horizontal ? 1 : 0); });
    marcaAlterada();
}

} // namespace formatting
