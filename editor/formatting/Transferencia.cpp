// The formula transfer into the active cell.
#include "formatting/Transferencia.h"

#include "grid/Types.h"
#include "grid/Spread.h"
#include "grid/formula/Program.h"
#include "workspace/Module1.h"

namespace formatting {

using grid::skipIfRefused;

namespace {

// The currency settings a cell takes when a formula comes into it.
void FazMoeda(grid::Spread &g)
{
    // Each setting is tried on its own, so one that the grid refuses does not hold back those
    // after it. The type goes first because the later calls describe a currency cell.
    skipIfRefused([&] { g.SetCellType(grid::CellTypeCurrency); });
    skipIfRefused([&] { g.SetTypeTextOrient(0); });
    skipIfRefused([&] { g.SetTypeCurrencyNegStyle(1); });
    skipIfRefused([&] { g.SetTypeCurrencyPosStyle(1); });
    skipIfRefused([&] { g.SetTypeCurrencyMin(-9999999999.99); });
    skipIfRefused([&] { g.SetTypeCurrencyMax(9999999999.99); });
    skipIfRefused([&] { g.SetTypeCurrencyDecPlaces(2); });
    skipIfRefused([&] { g.SetTypeCurrencyDecimal(QString()); });
    skipIfRefused([&] { g.SetTypeCurrencyShowSymbol(false); });
    skipIfRefused([&] { g.SetTypeCurrencySymbol(QString()); });
}

} // namespace

// Just one "=" goes and blanks behind it stay: " =A1 " gives "A1", "==A1" gives "=A1", and a lone
// "=" gives an empty text, which TransfereFormula takes as a deletion.
QString FormulaDaCaixa(const QString &texto)
{
    QString f = texto.trimmed();
    if (f.startsWith(QLatin1Char('=')))
        f.remove(0, 1);
    return f;
}

bool TransfereFormula(const QString &texto)
{
    using namespace Module1;
    const QPointer<grid::Spread> g(SpreadAtivo);
    if (!g)
        return false;
    const QString formula = FormulaDaCaixa(texto);
    // Formula, CellType and Text below read the addressed cell, so the address has to be set
    // before them.
    skipIfRefused([&] { g->SetSheet(g->ActiveSheet()); });
    const int col = g->ActiveCol(), row = g->ActiveRow();
    skipIfRefused([&] { g->SetCol(col); });
    skipIfRefused([&] { g->SetRow(row); });
    const bool temFormula = !g->Formula().isEmpty();

    if (formula.isEmpty()) {
        // An empty box deletes the cell's formula; a cell without one is left as it is.
        if (!temFormula)
            return true;
        GravaDesfazer(col, row, col, row, true, 0);
        skipIfRefused([&] { g->SetFormula(QString()); });
        GravaDesfazer(col, row, col, row, false, 0);
        PastaAlterada[size_t(PastaAtiva)] = true;
        return true;
    }

    const grid::Workbook &livro = g->workbook();
    // Sheet names match in any case and give their position counted from 1, so the second sheet
    // gives 2; 0 stands for an unknown name.
    const grid::formula::Program p = grid::formula::compile(formula, [&livro](QStringView nome) {
        for (std::size_t i = 0; i < livro.sheets.size(); ++i)
            if (QStringView(livro.sheets[i].name).compare(nome, Qt::CaseInsensitive) == 0)
                return int(i + 1);
        return 0;
    });
    if (!p.ok()) {
        ExibeMensagem(p.unknownName ? 102 : 101, QStringLiteral("Fórmula: \"") + formula + QStringLiteral("\""));
        return false;
    }

    const int tipo = g->CellType();
    // The tests run left to right, so the question comes up only for a non-empty cell of another
    // type without a formula. Any answer but 6 keeps the cell, and SegueAtiva is asked afterwards
    // because the active sheet may have changed meanwhile.
    if (tipo != grid::CellTypeCurrency && tipo != grid::CellTypeNumber && !temFormula && !g->Text().isEmpty() &&
        (ExibeMensagem(100) != 6 || !SegueAtiva(g)))
        return false;

    GravaDesfazer(col, row, col, row, true, 0);
    // Addressed again so that the writes land in the cell just recorded for undo.
    skipIfRefused([&] { g->SetCol(col); });
    skipIfRefused([&] { g->SetRow(row); });
    // A number cell turns into currency without a question; a currency cell keeps its own limits
    // and decimals.
    if (tipo != grid::CellTypeCurrency)
        FazMoeda(*g);
    skipIfRefused([&] { g->SetFormula(formula); });
    GravaDesfazer(col, row, col, row, false, 0);
    PastaAlterada[size_t(PastaAtiva)] = true;
    return true;
}

} // namespace formatting
