// Clipboard, mark buffer, sort and recalculation commands.
#include "workspace/AreaTransferencia.h"

#include "grid/BlockCodec.h"
#include "grid/GridView.h"
#include "grid/Spread.h"
#include "workspace/FormSpread.h"
#include "workspace/Module1.h"

#include <QApplication>
#include <QClipboard>
#include <QMimeData>
#include <algorithm>

namespace Module1 {

namespace {

using grid::skipIfRefused;

// Null when no workbook window is active; GradeOculta then does nothing.
QWidget *vistaAtiva()
{
    return FormAtivo ? static_cast<QWidget *>(FormAtivo->view()) : nullptr;
}

// The grid hidden while a command rewrites many cells, shown again when it ends.
class GradeOculta {
public:
    // Visibility is read before the constructor hides the view, so the destructor shows it again
    // only if it was showing. vista_ must stay declared before visivel_, whose initialiser reads
    // it.
    GradeOculta() : vista_(vistaAtiva()), visivel_(vista_ && vista_->isVisible())
    {
        if (vista_)
            vista_->setVisible(false);
    }
    ~GradeOculta()
    {
        if (vista_ && visivel_)
            vista_->setVisible(true);
    }

private:
    QWidget *vista_;
    bool visivel_;
};

// Sets the flag that podeSubstituir and NovaPasta read to decide whether to ask about saving.
void marcaAlterada()
{
    PastaAlterada[size_t(PastaAtiva)] = true;
}

// Makes room for a block of ncols x nrows at (col, row): the sheet grows up to the grid's
// limits. False (message 80) when the block would not fit even then; nothing has changed.
bool cabeNaPlanilha(grid::Spread &g, qint32 col, qint32 row, qint64 ncols, qint64 nrows, bool &cresce)
{
    // The sums are 64-bit so that a large block cannot overflow before the limit test. A block 4
    // columns wide at column 3 ends at 3 + 4 - 1 = 6.
    const qint64 col2 = col + ncols - 1, row2 = row + nrows - 1;
    if (col2 > grid::kMaxColsLimit || row2 > grid::kMaxRowsLimit) {
        ExibeMensagem(80);
        return false;
    }
    // Set only when the block fits the limits; growth in one direction is enough. With MaxCols 5
    // and a last column of 6 it is true.
    cresce = col2 > g.MaxCols() || row2 > g.MaxRows();
    return true;
}

// Only enlarges, each direction on its own. A refused resize is skipped and the caller carries on.
void cresceAte(grid::Spread &g, qint32 col2, qint32 row2)
{
    if (col2 > g.MaxCols())
        skipIfRefused([&] { g.SetMaxCols(col2); });
    if (row2 > g.MaxRows())
        skipIfRefused([&] { g.SetMaxRows(row2); });
}

} // namespace

void OrdenaPelaAtiva(bool crescente)
{
    if (!SpreadAtivo)
        return;
    const QPointer<grid::Spread> grade(SpreadAtivo);
    grid::Spread &g = *grade;
    // The question can outlast the sheet, so SegueAtiva must accept the guarded pointer before g
    // is used again. Answer 6 is yes.
    if (ExibeMensagem(crescente ? 15 : 16) != 6 || !SegueAtiva(grade))
        return;
    skipIfRefused([&] { g.SetSortKeyOrder(1, crescente ? 1 : 2); });
    skipIfRefused([&] { g.SetSortKey(1, g.ActiveCol()); });
    // The whole sheet is recorded before and after, because the sort covers every row and column,
    // not just the key column.
    GravaDesfazer(1, 1, g.MaxCols(), g.MaxRows(), true, 0);
    skipIfRefused([&] { g.Sort(1, 1, g.MaxCols(), g.MaxRows(), 0); });
    GravaDesfazer(1, 1, g.MaxCols(), g.MaxRows(), false, 0);
    marcaAlterada();
}

void MarcaECopia()
{
    if (!SpreadAtivo)
        return;
    const grid::Spread &g = *SpreadAtivo;
    // Spans, not counts: columns 2 to 4 give 2, so the loops below run to the span inclusive and
    // the vectors hold one more.
    MarcadoColunas = std::abs(BlocoCol2 - BlocoCol);
    MarcadoLinhas = std::abs(BlocoLin2 - BlocoLin);
    // The product uses spans, so one column of 20000 rows gives 0 x 19999 = 0 and its sizes are
    // still kept. At the limit or above, the vectors keep what an earlier mark left.
    if (qint64(MarcadoColunas) * MarcadoLinhas < MarcadoLimiteMedidas) {
        MarcadoLarguras.assign(size_t(MarcadoColunas) + 1, 0);
        MarcadoAlturas.assign(size_t(MarcadoLinhas) + 1, 0);
        for (qint32 i = 0; i <= MarcadoColunas; ++i)
            MarcadoLarguras[size_t(i)] = g.ColWidth(BlocoCol + i);
        for (qint32 i = 0; i <= MarcadoLinhas; ++i)
            MarcadoAlturas[size_t(i)] = g.RowHeight(BlocoLin + i);
    }
    MarcadoConteudo = g.ReadBlock(BlocoCol, BlocoLin, BlocoCol2, BlocoLin2);
}

void CopiaCelulas()
{
    if (!SpreadAtivo)
        return;
    grid::Spread &g = *SpreadAtivo;
    // Tells ColaCelulas to paste from the clipboard rather than insert the calculator's value.
    UltimaCopia = Copia::Celulas;
    skipIfRefused([&] { g.SetCol(g.ActiveCol()); });
    skipIfRefused([&] { g.SetRow(g.ActiveRow()); });
    skipIfRefused([&] { g.ClipboardCopy(); });
}

std::pair<qint32, qint32> TamanhoNaAreaTransferencia()
{
    const QMimeData *mime = QApplication::clipboard()->mimeData();
    if (!mime)
        return {0, 0};
    // The grid's own format comes first; a block that fails to decode falls through to the plain
    // text.
    if (mime->hasFormat(QString::fromLatin1(grid::kBlockMimeType)))
        if (const auto bloco = grid::decodeBlock(mime->data(QString::fromLatin1(grid::kBlockMimeType))))
            return {bloco->ncols, bloco->nrows};
    const std::vector<QStringList> linhas = grid::textToRows(mime->text());
    qint32 colunas = 0;
    // The widest row sets the width: rows of 2 and 5 fields count as 5 columns.
    for (const QStringList &l : linhas)
        colunas = std::max<qint32>(colunas, qint32(l.size()));
    return colunas == 0 ? std::pair<qint32, qint32>{0, 0} : std::pair<qint32, qint32>{colunas, qint32(linhas.size())};
}

void ColaCelulas()
{
    if (!SpreadAtivo)
        return;
    grid::Spread &g = *SpreadAtivo;
    const qint32 col = g.ActiveCol(), lin = g.ActiveRow();
    skipIfRefused([&] { g.SetCol(col); });
    skipIfRefused([&] { g.SetRow(lin); });
    skipIfRefused([&] { g.SetActiveCell(col, lin); });
    if (UltimaCopia == Copia::Celulas) {
        const auto [ncols, nrows] = TamanhoNaAreaTransferencia();
        if (ncols == 0 || nrows == 0)
            return;
        bool cresce = false;
        if (!cabeNaPlanilha(g, col, lin, ncols, nrows, cresce))
            return;
        const qint32 col2 = col + ncols - 1, lin2 = lin + nrows - 1;
        // Lives to the end of this branch, so the grid reappears once the paste and its undo
        // records are done.
        GradeOculta oculta;
        // A sheet that grows for the paste is recorded whole, so that undo also gives back its size.
        if (cresce)
            GravaDesfazer(1, 1, g.MaxCols(), g.MaxRows(), true, 0);
        else
            GravaDesfazer(col, lin, col2, lin2, true, 0);
        // Must follow the "before" record, which needs the old size, and precede the paste, which
        // needs the room. The "after" record then reads the enlarged MaxCols and MaxRows.
        cresceAte(g, col2, lin2);
        skipIfRefused([&] { g.ClipboardPaste(); });
        if (cresce)
            GravaDesfazer(1, 1, g.MaxCols(), g.MaxRows(), false, 0);
        else
            GravaDesfazer(col, lin, col2, lin2, false, 0);
    } else if (UltimaCopia == Copia::Calculadora) {
        GravaDesfazer(col, lin, col, lin, true, 0);
        skipIfRefused([&] { g.SetValue(ValorCopiado); });
        GravaDesfazer(col, lin, col, lin, false, 0);
    } else {
        // Nothing was copied, so the workbook is not marked as changed.
        return;
    }
    marcaAlterada();
}

void ColaEspecial()
{
    if (!SpreadAtivo)
        return;
    grid::Spread &g = *SpreadAtivo;
    if (!MarcadoConteudo.valid) {
        ExibeMensagem(10);
        return;
    }
    const qint32 col = g.ActiveCol(), lin = g.ActiveRow();
    bool cresce = false;
    // The spans are one less than the counts, hence the + 1 here and the plain addition for col2
    // and lin2.
    if (!cabeNaPlanilha(g, col, lin, qint64(MarcadoColunas) + 1, qint64(MarcadoLinhas) + 1, cresce))
        return;
    const qint32 col2 = col + MarcadoColunas, lin2 = lin + MarcadoLinhas;
    GradeOculta oculta;
    const qint32 h = g.DisplayColHeaders() ? grid::kAll : 0;
    const qint32 v = g.DisplayRowHeaders() ? grid::kAll : 0;
    GravaDesfazer(h, lin, h, lin2, true, -1);
    GravaDesfazer(h, lin, h, lin2, false, -1);
    GravaDesfazer(col, v, col2, v, true, -1);
    GravaDesfazer(col, v, col2, v, false, -1);
    if (cresce)
        GravaDesfazer(1, 1, g.MaxCols(), g.MaxRows(), true, 0);
    else
        GravaDesfazer(col, lin, col2, lin2, true, 0);
    cresceAte(g, col2, lin2);
    skipIfRefused([&] { g.WriteBlock(col, lin, col2, lin2, MarcadoConteudo); });
    // Repeats the limit test of MarcaECopia, since a larger mark leaves older sizes in the
    // vectors; the length checks keep the indexing in range.
    if (qint64(MarcadoColunas) * MarcadoLinhas < MarcadoLimiteMedidas
        && MarcadoLarguras.size() == size_t(MarcadoColunas) + 1 && MarcadoAlturas.size() == size_t(MarcadoLinhas) + 1) {
        for (qint32 i = 0; i <= MarcadoColunas; ++i)
            skipIfRefused([&] { g.SetColWidth(col + i, MarcadoLarguras[size_t(i)]); });
        for (qint32 i = 0; i <= MarcadoLinhas; ++i)
            skipIfRefused([&] { g.SetRowHeight(lin + i, MarcadoAlturas[size_t(i)]); });
    }
    if (cresce)
        GravaDesfazer(1, 1, g.MaxCols(), g.MaxRows(), false, 0);
    else
        GravaDesfazer(col, lin, col2, lin2, false, 0);
    marcaAlterada();
}

void RecalculaPlanilha()
{
    // Records no undo level and leaves the changed flag alone.
    if (SpreadAtivo)
        skipIfRefused([&] { SpreadAtivo->Recalc(); });
}

} // namespace Module1
