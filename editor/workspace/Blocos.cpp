// Selection blocks, the bulk loop and its busy guard.
#include "workspace/Blocos.h"

#include "grid/GridView.h"
#include "grid/Spread.h"
#include "grid/Types.h"
#include "workspace/Desfazer.h"
#include "workspace/FormSpread.h"
#include "workspace/MDISistema.h"
#include "workspace/Module1.h"
#include "workspace/MsgWaita.h"
#include "workspace/MudancaPorFormato.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QMdiArea>
#include <QPointer>
#include <optional>

namespace Module1 {

namespace {

// The grid hidden by IniciaBlocos, shown again by FinalizaBlocos.
QPointer<QWidget> gradeOculta;

// Does nothing when there is no main window or when no wait window exists, so it can be called
// whether or not a wait is showing.
void trazAguarde()
{
    if (!JanelaPrincipal)
        return;
    if (workspace::MsgWaita *w = JanelaPrincipal->janelaAguarde()) {
        w->raise();
        w->activateWindow();
        w->setFocus(Qt::OtherFocusReason);
    }
}

} // namespace

// Leaves QtdBlocos at 1 or more, so a loop from 0 to UltimoBloco runs at least once. With no
// selection that single pass makes PegaBloco(0) fall back to the active cell. Without an active
// grid the old counts stay as they were.
void ContaBlocos()
{
    if (!SpreadAtivo)
        return;
    const grid::Spread &g = *SpreadAtivo;
    QtdBlocos = g.SelectionCount();
    if (QtdBlocos >= 1) {
        int c, l, c2, l2;
        g.GetSelection(0, c, l, c2, l2);
        BlocoCol = c, BlocoLin = l, BlocoCol2 = c2, BlocoLin2 = l2;
        // Column and row both negative mean the whole sheet. It already covers any other block, so
        // the count drops to 1 and no cell is visited twice.
        if (BlocoCol < 0 && BlocoLin < 0)
            QtdBlocos = 1;
    }
    if (QtdBlocos == 0)
        QtdBlocos = 1;
    UltimoBloco = QtdBlocos - 1;
}

void PegaBloco(qint32 i)
{
    if (!SpreadAtivo)
        return;
    const grid::Spread &g = *SpreadAtivo;
    BlocoPlanilhaToda = false;
    int c, l, c2, l2;
    // These bounds are raw: a negative column or row stands for "all of them". The branches below
    // turn that into real numbers, so callers can loop from BlocoCol to BlocoCol2 without special
    // cases.
    g.GetSelection(int(i), c, l, c2, l2);
    BlocoCol = c, BlocoLin = l, BlocoCol2 = c2, BlocoLin2 = l2;
    if (BlocoCol < 0 && BlocoLin < 0) {
        // An empty selection and a whole-sheet selection both show up as two negatives; only the
        // selection count tells them apart.
        if (g.SelectionCount() == 0) {
            BlocoCol = BlocoCol2 = g.ActiveCol();
            BlocoLin = BlocoLin2 = g.ActiveRow();
        } else {
            BlocoPlanilhaToda = true;
            BlocoCol = 1;
            BlocoCol2 = g.MaxCols();
            BlocoLin = 1;
            BlocoLin2 = g.MaxRows();
        }
    } else if (BlocoLin < 0) {
        // Whole columns: the column bounds stay and the rows are filled in. Columns 2 to 3 of a
        // sheet with 500 rows become column 2, row 1 to column 3, row 500.
        BlocoLin = 1;
        BlocoLin2 = g.MaxRows();
    } else if (BlocoCol < 0) {
        BlocoCol = 1;
        BlocoCol2 = g.MaxCols();
    }
}

void IniciaBlocos(qint32 limite)
{
    ContaBlocos();
    AguardeCancelado = false;
    CelulaBloqueada = false;
    qint64 celulas = 0;
    for (qint32 i = 0; i <= UltimoBloco; ++i) {
        PegaBloco(i);
        // Widened to 64 bits before multiplying, since whole columns or sheets can give large
        // products. Columns 2 to 4 and rows 1 to 10 add 3 * 10 = 30. Cells in overlapping blocks
        // count once for each block.
        celulas += qint64(BlocoCol2 - BlocoCol + 1) * qint64(BlocoLin2 - BlocoLin + 1);
    }
    // Set before the wait window opens, so that a command arriving once events run finds the
    // change already marked as running.
    MudancaEmCurso = true;
    if (celulas > limite) {
        Aguarde(6);
        // The workbooks take no input while events run for the wait window.
        if (JanelaPrincipal)
            JanelaPrincipal->areaLivre()->setEnabled(false);
        trazAguarde();
    }
    // Kept in a QPointer, which turns null if the view is destroyed while events run;
    // FinalizaBlocos then has nothing to show again.
    gradeOculta = FormAtivo ? static_cast<QWidget *>(FormAtivo->view()) : nullptr;
    if (gradeOculta)
        gradeOculta->setVisible(false);
}

void FinalizaBlocos(qint16 msg)
{
    // Set after a cancelled change too, because cells visited before the cancel keep their new
    // values.
    PastaAlterada[size_t(PastaAtiva)] = true;
    if (gradeOculta)
        gradeOculta->setVisible(true);
    gradeOculta = nullptr;
    if (AguardeVisivel)
        Aguarde(0);
    if (JanelaPrincipal)
        JanelaPrincipal->areaLivre()->setEnabled(true);
    // Cleared before the message below, so commands are no longer refused by the time the user
    // reads it.
    MudancaEmCurso = false;
    if (CelulaBloqueada) {
        QString vazio;
        ExibeMensagem(msg, QString(), 0, vazio);
    }
}

namespace {
// The loop yields a few times a frame rather than at every cell: often enough for the wait
// window's Cancel and repaint, at no cost per cell to a change of a million cells.
QElapsedTimer eventosDesde;

void cedeSeDevido()
{
    // The first call finds the timer not yet started and yields at once. The timer restarts after
    // the events have run, so the 10 ms measure work on cells and not the time the events took.
    if (!eventosDesde.isValid() || eventosDesde.elapsed() >= 10) {
        QCoreApplication::processEvents();
        eventosDesde.start();
    }
}
} // namespace

bool CelulaConcluida()
{
    static int celulas = 0;
    // Only every 64th cell gets as far as reading the clock, and nothing is counted while the wait
    // window is hidden. The cancel flag is still returned for every cell.
    if (AguardeVisivel && (++celulas & 63) == 0)
        cedeSeDevido();
    return AguardeCancelado;
}

bool CelulasConcluidas()
{
    if (AguardeVisivel)
        cedeSeDevido();
    return AguardeCancelado;
}

void AplicaEmBlocos(qint32 limite, qint16 msg, const MudancaCelula &muda, const OpcoesBlocos &opcoes)
{
    if (!SpreadAtivo)
        return;
    // Events run inside the loop, so the grid may stop being the active one, or be gone. The
    // guarded pointer lets SegueAtiva test that before each block touches it.
    const QPointer<grid::Spread> grade(SpreadAtivo);
    grid::Spread &g = *grade;
    grid::skipIfRefused([&] { g.SetSheet(g.ActiveSheet()); });
    IniciaBlocos(limite);
    for (qint32 i = 0; i <= UltimoBloco && SegueAtiva(grade); ++i) {
        PegaBloco(i);
        // Copied because the Bloco variables are shared and other code may load them again during
        // the change. Both undo calls of a block must describe the same rectangle.
        const qint32 c1 = BlocoCol, l1 = BlocoLin, c2 = BlocoCol2, l2 = BlocoLin2;
        // Whole lines go to blocoInteiro; any other block of a change worked out per format is
        // looked at first: one that writes nothing but formats keeps only those for undo.
        int sc = 0, sl = 0, sc2 = 0, sl2 = 0;
        // The selection is read again because PegaBloco has already replaced the negative bounds
        // that mark whole rows or columns.
        const bool linhas = opcoes.blocoInteiro && g.GetSelection(int(i), sc, sl, sc2, sl2) && (sc < 0 || sl < 0);
        std::optional<MudancaPorFormato> porFormato;
        if (opcoes.porFormato && !linhas)
            porFormato.emplace(g, c1, l1, c2, l2, muda, opcoes.respeitaBloqueio);
        // Decided once, before anything is written, so the undo calls before and after the change
        // use the same form.
        const bool formatos = porFormato && porFormato->soFormatos();
        if (formatos)
            GravaDesfazerFormatos(c1, l1, c2, l2, true, 0, porFormato->formatosAntes());
        else
            GravaDesfazer(c1, l1, c2, l2, true, 0);
        // Called only after the undo state has been stored, since it may change the grid itself. A
        // false result falls through to the cell walk below.
        const bool inteiro = !porFormato && opcoes.blocoInteiro && opcoes.blocoInteiro(g, i);
        if (porFormato) {
            porFormato->aplica(true);
        } else if (!inteiro) {
            bool cancelado = false;
            for (qint32 c = c1; c <= c2 && !cancelado; ++c) {
                grid::skipIfRefused([&] { g.SetCol(c); });
                for (qint32 r = l1; r <= l2; ++r) {
                    grid::skipIfRefused([&] { g.SetRow(r); });
                    if (opcoes.respeitaBloqueio && g.Lock())
                        CelulaBloqueada = true;
                    else
                        grid::skipIfRefused([&] { muda(g); });
                    if (CelulaConcluida()) {
                        // The break leaves only the row loop; this flag stops the column loop as
                        // well.
                        cancelado = true;
                        break;
                    }
                }
            }
        }
        // Reached after a cancel too, so the undo level is completed and covers the cells changed
        // up to then.
        if (formatos)
            GravaDesfazerFormatos(c1, l1, c2, l2, false, 0, porFormato->formatosDepois());
        else
            GravaDesfazer(c1, l1, c2, l2, false, 0);
        if (AguardeCancelado)
            break;
    }
    // Must follow every IniciaBlocos, however the loop ended, or the grid would stay hidden and
    // later commands would be refused.
    FinalizaBlocos(msg);
}

bool RecusaDuranteMudanca()
{
    if (!MudancaEmCurso)
        return false;
    ExibeMensagem(72);
    trazAguarde();
    return true;
}

} // namespace Module1
