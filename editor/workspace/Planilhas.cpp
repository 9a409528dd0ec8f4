// Sheet insertion, removal and title.
#include "workspace/Planilhas.h"

#include "grid/GridView.h"
#include "grid/Spread.h"
#include "workspace/FormSpread.h"
#include "workspace/Module1.h"

namespace Module1 {

namespace {

using grid::skipIfRefused;

// The layout every new sheet starts with: one cell, centred bold headers, the editor's font,
// a one-page portrait page setup with the sheet's name as print header.
void FormataNovaPlanilha(grid::Spread &g)
{
    // Works on the sheet the grid currently addresses, so the caller must have set it first. Each
    // property has its own skipIfRefused: one refused setting leaves the rest of the layout to be
    // applied.
    skipIfRefused([&] { g.SetMaxCols(1); });
    skipIfRefused([&] { g.SetMaxRows(1); });
    skipIfRefused([&] { g.SetUserResize(0); });
    // Addresses a header range and leaves the grid addressing it, so whatever follows must set its
    // own column and row.
    auto cabecalho = [&](int col, int row) {
        skipIfRefused([&] { g.SetCol(col); });
        skipIfRefused([&] { g.SetRow(row); });
        skipIfRefused([&] { g.SetCellType(grid::CellTypeStaticText); });
        skipIfRefused([&] { g.SetTypeHAlign(2); });
        skipIfRefused([&] { g.SetTypeVAlign(2); });
        skipIfRefused([&] { g.SetFontName(QStringLiteral("Arial")); });
        skipIfRefused([&] { g.SetFontSize(9); });
        skipIfRefused([&] { g.SetFontBold(true); });
        skipIfRefused([&] { g.SetFontItalic(false); });
        skipIfRefused([&] { g.SetFontUnderline(false); });
        skipIfRefused([&] { g.SetFontStrikethru(false); });
        skipIfRefused([&] { g.SetForeColor(0); });
    };
    // All columns of the header row first, then all rows of the header column.
    cabecalho(grid::kAll, grid::kHeader);
    skipIfRefused([&] { g.SetRowHeight(grid::kHeader, 15); });
    cabecalho(grid::kHeader, grid::kAll);
    skipIfRefused([&] { g.SetColWidth(grid::kHeader, 6); });

    // From here the settings go to the whole sheet; without these two calls they would land on the
    // row headers addressed last.
    skipIfRefused([&] { g.SetCol(grid::kAll); });
    skipIfRefused([&] { g.SetRow(grid::kAll); });
    skipIfRefused([&] { g.SetFontName(QStringLiteral("Arial")); });
    skipIfRefused([&] { g.SetFontSize(9); });
    skipIfRefused([&] { g.SetFontBold(false); });
    skipIfRefused([&] { g.SetFontItalic(false); });
    skipIfRefused([&] { g.SetFontUnderline(false); });
    skipIfRefused([&] { g.SetFontStrikethru(false); });
    skipIfRefused([&] { g.SetForeColor(0); });
    skipIfRefused([&] { g.SetTypeMaxEditLen(999); });
    skipIfRefused([&] { g.SetTypeHAlign(0); });
    skipIfRefused([&] { g.SetTypeVAlign(2); });
    skipIfRefused([&] { g.SetColWidth(grid::kAll, 8); });
    skipIfRefused([&] { g.SetRowHeight(grid::kAll, 11.875); });

    skipIfRefused([&] { g.SetPrintZoomFactor(1); });
    skipIfRefused([&] { g.SetPrintScalingMethod(0); });
    skipIfRefused([&] { g.SetPrintBestFitPagesWide(1); });
    skipIfRefused([&] { g.SetPrintBestFitPagesTall(1); });
    skipIfRefused([&] { g.SetPrintPageOrder(0); });
    skipIfRefused([&] { g.SetPrintFirstPageNumber(1); });
    skipIfRefused([&] { g.SetPrintOrientation(1); });
    skipIfRefused([&] { g.SetPrintCenterOnPageH(true); });
    skipIfRefused([&] { g.SetPrintCenterOnPageV(false); });
    const QString aspas = QStringLiteral("\"");
    // The header text takes the name the sheet has at this moment. A sheet named Plan1 gives
    // /c/fb1/fz"12"Plan1 QS8/n, the quotes enclosing the font size.
    const QString nome = g.SheetName();
    skipIfRefused([&] { g.SetPrintHeader("/c/fb1/fz" + aspas + "12" + aspas + nome + " QS8/n"); });
    skipIfRefused([&] { g.SetPrintFooter("/n/c/fb1/fz" + aspas + "12" + aspas + QStringLiteral("Página Número: /p")); });
    skipIfRefused([&] { g.SetPrintColHeaders(true); });
    skipIfRefused([&] { g.SetPrintRowHeaders(true); });
    skipIfRefused([&] { g.SetPrintShadows(true); });
    skipIfRefused([&] { g.SetPrintBorder(true); });
    skipIfRefused([&] { g.SetPrintGrid(true); });
    skipIfRefused([&] { g.SetPrintColor(true); });
    // One centimetre in twips, at 1440 twips and 2.54 cm to the inch, used for all four margins.
    constexpr double umCentimetro = 566.9256;
    skipIfRefused([&] { g.SetPrintMarginTop(umCentimetro); });
    skipIfRefused([&] { g.SetPrintMarginLeft(umCentimetro); });
    skipIfRefused([&] { g.SetPrintMarginRight(umCentimetro); });
    skipIfRefused([&] { g.SetPrintMarginBottom(umCentimetro); });
}

// Null when no form is active, so callers test the result before using it.
QWidget *vista()
{
    return FormAtivo ? static_cast<QWidget *>(FormAtivo->view()) : nullptr;
}

} // namespace

// Checks run from the cheapest to the most intrusive: sheet limit, confirmation, edit lock.
// Nothing changes until all have passed, and a refused insertion leaves the workbook unmarked.
void InserePlanilha()
{
    if (!SpreadAtivo)
        return;
    // The message box lets other events run, and the grid may be gone when it returns. The guarded
    // pointer lets SegueAtiva find that out before the reference is used again.
    const QPointer<grid::Spread> grade(SpreadAtivo);
    grid::Spread &g = *grade;
    const int n = g.SheetCount();
    if (n >= PlanilhasMaximas) {
        ExibeMensagem(32);
        return;
    }
    if (ExibeMensagem(13) != 6 || !SegueAtiva(grade))
        return;
    if (!EdicaoLiberada(false))
        return;
    // The new sheet goes before the active one, except that on the last sheet it goes after it.
    // With 3 sheets, active 2 gives position 2 and the old sheet 2 becomes 3; active 3 gives
    // position 4.
    const int p = g.ActiveSheet() == n ? g.ActiveSheet() + 1 : g.ActiveSheet();
    if (!skipIfRefused([&] { g.InsertSheets(p, 1); }))
        return;
    // FormataNovaPlanilha writes to the addressed sheet, so the new one is addressed as well as
    // made active.
    skipIfRefused([&] { g.SetSheet(p); });
    skipIfRefused([&] { g.SetActiveSheet(p); });
    QWidget *v = vista();
    // Read before hiding, so that a view that was already hidden stays hidden afterwards. Hiding
    // it keeps the many single settings from being painted one by one.
    const bool visivel = v && v->isVisible();
    if (v)
        v->setVisible(false);
    FormataNovaPlanilha(g);
    if (v && visivel)
        v->setVisible(true);
    PastaAlterada[size_t(PastaAtiva)] = true;
    // The undo levels belong to sheet 1; a new sheet 1 pushes them onto another sheet.
    if (p == 1)
        LimpaDesfazer();
}

// Follows the same order of checks as InserePlanilha, with the last remaining sheet refused before
// any question is asked.
void RemovePlanilha()
{
    if (!SpreadAtivo)
        return;
    const QPointer<grid::Spread> grade(SpreadAtivo);
    grid::Spread &g = *grade;
    if (g.SheetCount() <= 1) {
        ExibeMensagem(33);
        return;
    }
    if (ExibeMensagem(14) != 6 || !SegueAtiva(grade))
        return;
    if (!EdicaoLiberada(false))
        return;
    const int a = g.ActiveSheet();
    // Cleared while sheet 1 is still the one the levels belong to.
    if (a == 1)
        LimpaDesfazer();
    skipIfRefused([&] { g.DeleteSheets(a, 1); });
    PastaAlterada[size_t(PastaAtiva)] = true;
}

// An empty answer means the title is accepted, which is also the answer when no grid is active.
// The reason is a text ready to be shown in the title dialog.
QString MotivoNomeRecusado(const QString &nome)
{
    if (!SpreadAtivo)
        return QString();
    if (nome.trimmed().isEmpty())
        return QStringLiteral("Título vazio não é aceito: digite um título");
    const grid::Spread &g = *SpreadAtivo;
    const auto &folhas = g.workbook().sheets;
    // Sheets count from 1 but the vector from 0. The active sheet is skipped, so it may keep its
    // title or change only its case; if sheet 2 is "Custos", typing "CUSTOS" on sheet 1 is refused
    // with a message naming sheet 2.
    for (int s = 1; s <= int(folhas.size()); ++s)
        if (s != g.ActiveSheet() && folhas[size_t(s - 1)].name.compare(nome, Qt::CaseInsensitive) == 0)
            return QStringLiteral("A planilha %1 já tem este título: digite outro").arg(s);
    return QString();
}

void TituloPlanilha()
{
    if (!SpreadAtivo)
        return;
    const QPointer<grid::Spread> grade(SpreadAtivo);
    grid::Spread &g = *grade;
    // SheetName and SetSheetName act on the addressed sheet, which may differ from the active one.
    skipIfRefused([&] { g.SetSheet(g.ActiveSheet()); });
    QString nome = g.SheetName();
    QString motivo;
    // Asks until the title is accepted or the user gives up. A refused title comes back in the
    // next dialog with its reason, to be corrected rather than retyped, and the grid is checked
    // again after every answer.
    for (;;) {
        if (ExibeMensagem(41, motivo, TituloPlanilhaMaximo, nome) != 1 || !SegueAtiva(grade))
            return;
        // Cut before the check, so that what is compared with the other titles is exactly what
        // would be stored; two long titles differing only past the limit count as equal.
        nome = nome.left(TituloPlanilhaMaximo);
        motivo = MotivoNomeRecusado(nome);
        if (motivo.isEmpty())
            break;
    }
    // An unchanged title does not mark the workbook modified. This comparison is case-sensitive,
    // so a change of case alone is still saved.
    if (nome == g.SheetName())
        return;
    if (skipIfRefused([&] { g.SetSheetName(nome); }))
        PastaAlterada[size_t(PastaAtiva)] = true;
}

} // namespace Module1
