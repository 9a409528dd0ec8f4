// Row, column and sheet layout commands.
#include "workspace/LayoutPlanilha.h"

#include "grid/GridView.h"
#include "grid/Spread.h"
#include "workspace/FormSpread.h"
#include "workspace/MDISistema.h"
#include "workspace/Module1.h"
#include "workspace/TituloCabecalho.h"

#include <algorithm>

namespace Module1 {

namespace {

using grid::skipIfRefused;

// Changes the rows, columns, headers and page breaks of the active grid, with one method serving
// both directions through a flag. Each command returns at once when no grid is active and writes
// through skipIfRefused, so a setting the grid refuses does not stop the rest. Commands that ask
// the user something hold the grid in a QPointer and go on only if SegueAtiva still accepts it,
// because the workbook may have been closed or left meanwhile. Showing and hiding lines is the
// command here that records undo.
constexpr double AlturaExibida = 11.76;
// Sizes for lines shown again: hiding writes 0 over the line's size, so the grid no longer has the
// earlier one.
constexpr double LarguraExibida = 8;

QWidget *vistaAtiva()
{
    return FormAtivo ? static_cast<QWidget *>(FormAtivo->view()) : nullptr;
}

} // namespace

void AlternaMoverLinhas(bool colunas)
{
    if (!SpreadAtivo)
        return;
    grid::Spread &g = *SpreadAtivo;
    if (colunas)
        skipIfRefused([&] { g.SetUserMoveCols(!g.UserMoveCols()); });
    else
        skipIfRefused([&] { g.SetUserMoveRows(!g.UserMoveRows()); });
    // The state is read back from the grid, so the tool shows the truth even when the switch was
    // refused.
    if (JanelaPrincipal)
        JanelaPrincipal->mostraMover(colunas, colunas ? g.UserMoveCols() : g.UserMoveRows());
}

void CongelaAtiva(bool colunas)
{
    if (!SpreadAtivo)
        return;
    grid::Spread &g = *SpreadAtivo;
    const int col = g.ActiveCol(), lin = g.ActiveRow();
    // Freezes what lies before the active cell: with column 3 active, columns 1 and 2; with column
    // 1 active the count is 0 and none is frozen.
    if (colunas)
        skipIfRefused([&] { g.SetColsFrozen(col - 1); });
    else
        skipIfRefused([&] { g.SetRowsFrozen(lin - 1); });
    // Puts the cursor back on the cell read at the start, should the freezing have moved it.
    skipIfRefused([&] { g.SetActiveCell(col, lin); });
}

void ExibeOcultaLinhas(bool colunas, bool exibe)
{
    if (!SpreadAtivo)
        return;
    grid::Spread &g = *SpreadAtivo;
    QWidget *vista = vistaAtiva();
    // Remembered so that a view hidden before the command stays hidden after it. The view is out
    // of sight while the lines change, which spares a redraw for each one.
    const bool visivel = vista && vista->isVisible();
    if (vista)
        vista->setVisible(false);
    std::vector<std::pair<qint32, qint32>> limites;
    qint32 primeira = 99999999, ultima = 0;
    for (qint32 i = 0; i <= UltimoBloco; ++i) {
        PegaBloco(i);
        const qint32 a = colunas ? BlocoCol : BlocoLin, b = colunas ? BlocoCol2 : BlocoLin2;
        limites.push_back({a, b});
        primeira = std::min(primeira, a);
        ultima = std::max(ultima, b);
    }
    // The other direction of the undo record: every line while its headers are shown.
    const qint32 outra = (colunas ? g.DisplayRowHeaders() : g.DisplayColHeaders()) ? grid::kAll : 0;
    // The same range has to be recorded before and after the change, so both calls share this.
    auto grava = [&](bool antes) {
        if (colunas)
            GravaDesfazer(primeira, outra, ultima, outra, antes, 0);
        else
            GravaDesfazer(outra, primeira, outra, ultima, antes, 0);
    };
    grava(true);
    for (const auto &[a, b] : limites) {
        // When showing, only lines of size 0 are touched, so visible lines keep the size the user
        // gave them.
        for (qint32 n = a; n <= b; ++n) {
            if (colunas) {
                if (!exibe)
                    skipIfRefused([&] { g.SetColWidth(n, 0); });
                else if (g.ColWidth(n) == 0)
                    skipIfRefused([&] { g.SetColWidth(n, LarguraExibida); });
            } else {
                if (!exibe)
                    skipIfRefused([&] { g.SetRowHeight(n, 0); });
                else if (g.RowHeight(n) == 0)
                    skipIfRefused([&] { g.SetRowHeight(n, AlturaExibida); });
            }
        }
    }
    grava(false);
    PastaAlterada[size_t(PastaAtiva)] = true;
    if (vista && visivel)
        vista->setVisible(true);
}

void AlternaCabecalhos(bool colunas)
{
    if (!SpreadAtivo)
        return;
    grid::Spread &g = *SpreadAtivo;
    if (colunas)
        skipIfRefused([&] { g.SetDisplayColHeaders(!g.DisplayColHeaders()); });
    else
        skipIfRefused([&] { g.SetDisplayRowHeaders(!g.DisplayRowHeaders()); });
}

void QuebraPagina(bool insere)
{
    if (!SpreadAtivo)
        return;
    const QPointer<grid::Spread> grade(SpreadAtivo);
    grid::Spread &g = *grade;
    const int lin = g.ActiveRow();
    // The row is already as asked, so there is no question and the workbook is not marked as
    // changed.
    if (g.RowPageBreak(lin) == insere)
        return;
    if (ExibeMensagem(insere ? 20 : 21) != 6 || !SegueAtiva(grade))
        return;
    // The workbook counts as changed only when the grid accepted the break.
    if (skipIfRefused([&] { g.SetRowPageBreak(lin, insere); }))
        PastaAlterada[size_t(PastaAtiva)] = true;
}

void TituloDoCabecalho(bool coluna)
{
    if (!SpreadAtivo)
        return;
    const QPointer<grid::Spread> grade(SpreadAtivo);
    grid::Spread &g = *grade;
    const int colAtiva = g.ActiveCol(), linAtiva = g.ActiveRow();
    // Start as the active line's own header; codes in the title may redirect them, so they are not
    // constant.
    int col = coluna ? colAtiva : grid::kHeader;
    int lin = coluna ? grid::kHeader : linAtiva;
    // Captures col and lin by reference, so a later call addresses the redirected header.
    auto endereca = [&] {
        skipIfRefused([&] { g.SetCol(col); });
        skipIfRefused([&] { g.SetRow(lin); });
    };
    endereca();
    QString titulo = g.Text();
    // The present title is passed in and comes back edited; only answer 1 goes on.
    if (ExibeMensagem(coluna ? 43 : 42, QString(), 50, titulo) != 1 || !SegueAtiva(grade))
        return;
    const TituloCabecalho t = LeTituloCabecalho(titulo.left(50), coluna);
    switch (t.destino) {
    case TituloCabecalho::Destino::Canto: col = lin = grid::kHeader; break;
    case TituloCabecalho::Destino::Linha1: lin = grid::kHeader; break;
    case TituloCabecalho::Destino::Linha2: lin = grid::kHeader2; break;
    case TituloCabecalho::Destino::Proprio: break;
    }
    endereca();
    // Read after the redirection, so these are the alignments of the header that is really
    // written.
    const int h = g.TypeHAlign(), v = g.TypeVAlign();
    if (t.expande) {
        const int n = *t.expande;
        // For a column title the span starts at the active column even when the text goes to the
        // corner; for a row title it starts at the active row.
        const int ancCol = coluna ? colAtiva : col, ancLin = coluna ? lin : linAtiva;
        if (n == 0) {
            skipIfRefused([&] { g.RemoveCellSpan(ancCol, ancLin); });
            skipIfRefused([&] { g.SetCellType(grid::CellTypeStaticText); });
        } else {
            // An expansion of 3 covers 3 columns by 1 row for a column title and 1 column by 3
            // rows for a row title; 0 removes the span.
            skipIfRefused([&] { g.AddCellSpan(ancCol, ancLin, coluna ? n : 1, coluna ? 1 : n); });
            skipIfRefused([&] { g.SetCellType(grid::CellTypeEdit); });
        }
        skipIfRefused([&] { g.SetTypeEditMultiLine(true); });
        // An expanded title is centred unless one of the alignment codes below overrides it. They
        // are applied in turn, so the last one present wins.
        skipIfRefused([&] { g.SetTypeHAlign(2); });
    }
    if (t.centro)
        skipIfRefused([&] { g.SetTypeHAlign(2); });
    if (t.esquerda)
        skipIfRefused([&] { g.SetTypeHAlign(0); });
    if (t.direita)
        skipIfRefused([&] { g.SetTypeHAlign(1); });
    if (t.orientacao)
        skipIfRefused([&] { g.SetTypeTextOrient(*t.orientacao); });
    if (t.corTexto) {
        const qint32 cor = EscolheCor(qint32(g.ForeColor()));
        // The colour dialog lets other events run. If the grid is no longer the active one, the
        // command ends here, before the title's text is written.
        if (!SegueAtiva(grade))
            return;
        // The dialog may have left another cell addressed, so the header is addressed again before
        // the colour is set.
        endereca();
        skipIfRefused([&] { g.SetForeColor(grid::Color(cor)); });
    }
    if (t.corFundo) {
        const qint32 cor = EscolheCor(qint32(g.BackColor()));
        if (!SegueAtiva(grade))
            return;
        endereca();
        skipIfRefused([&] { g.SetBackColor(grid::Color(cor)); });
    }
    if (t.fonte)
        skipIfRefused([&] { g.SetFontName(*t.fonte); });
    if (t.tamanho)
        skipIfRefused([&] { g.SetFontSize(*t.tamanho); });
    if (t.negrito)
        skipIfRefused([&] { g.SetFontBold(*t.negrito); });
    if (t.italico)
        skipIfRefused([&] { g.SetFontItalic(*t.italico); });
    if (t.sublinhado)
        skipIfRefused([&] { g.SetFontUnderline(*t.sublinhado); });
    skipIfRefused([&] { g.SetText(t.texto); });
    skipIfRefused([&] { g.SetTypeTextWordWrap(true); });
    const bool alinhado = t.centro || t.esquerda || t.direita || (t.expande.has_value());
    // The earlier horizontal alignment returns only when no code chose one; an expansion counts as
    // a choice, since it centres. The vertical one has no code and is put back in any case.
    if (!alinhado)
        skipIfRefused([&] { g.SetTypeHAlign(h); });
    skipIfRefused([&] { g.SetTypeVAlign(v); });
    PastaAlterada[size_t(PastaAtiva)] = true;
}

} // namespace Module1
