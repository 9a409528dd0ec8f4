// The workbook windows' handlers: active role, typed-edit undo, cell and sheet moves, right
// button and the closing rules.
#include "workspace/FormSpread.h"

#include "grid/GridView.h"
#include "grid/Spread.h"
#include "workspace/Figuras.h"
#include "workspace/MDISistema.h"
#include "workspace/Module1.h"
#include "workspace/MoverLinhas.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QMdiArea>
#include <QMenu>

namespace workspace {

// Ties one grid to its window and to the shared state of Module1, which holds the active form,
// grid and workbook index. The constructor fills the blank book, makes the view, connects the
// grid's signals and runs the load step; after that a focus gain leads to AtivaPasta, which points
// the shared state at this window. A typed edit passes through Grade1_EditMode twice: its start
// keeps the old content and its end compares with it. Closing asks Form_QueryUnload, then runs
// Form_Unload, which acts once and, for the auxiliary workbook, hands the active role back to the
// main one.
void MontaLivroEmBranco(grid::Spread &g)
{
    g.setWorkbook(grid::Workbook());
    const QString aspas = QStringLiteral("\"");
    // The quote marks around 12 belong to the print text itself, so they are joined in as
    // characters: /n/c/fb1/fz"12"Página Número: /p.
    const QString rodape = QStringLiteral("/n/c/fb1/fz") + aspas + QStringLiteral("12") + aspas +
                           QStringLiteral("Página Número: /p");
    // The loop below addresses sheets 1 and 2, so the second one has to exist before it.
    g.InsertSheets(2, 1);
    const struct {
        const char *nome;
        int cols, rows;
        const char *titulo;
    } folhas[] = {{"Estrutura", 26, 100, "Planilha 1 QS8/n"}, {"Relatório", 1, 1, "Planilha 2 QS8/n"}};
    for (int s = 1; s <= 2; ++s) {
        const auto &f = folhas[s - 1];
        // The name, size and print calls that follow take no sheet number; they act on the sheet
        // addressed here. Sheets count from 1 and the array from 0, so sheet 2 takes folhas[1],
        // "Relatório".
        g.SetSheet(s);
        g.SetSheetName(QString::fromUtf8(f.nome));
        g.SetMaxCols(f.cols);
        g.SetMaxRows(f.rows);
        g.SetPrintHeader(QStringLiteral("/c/fb1/fz") + aspas + QStringLiteral("12") + aspas + QString::fromUtf8(f.titulo));
        g.SetPrintFooter(rodape);
    }
    // The loop ends with sheet 2 addressed; a new book starts on cell 1, 1 of sheet 1.
    g.SetSheet(1);
    g.SetActiveSheet(1);
    g.SetActiveCell(1, 1);
}

FormSpread::FormSpread(int indice, QWidget *parent)
    : QMdiSubWindow(parent), indice_(indice), spread_(std::make_unique<grid::Spread>())
{
    // An accepted close also deletes the window, so the destructor follows closeEvent and both
    // reach Form_Unload.
    setAttribute(Qt::WA_DeleteOnClose);
    // The book is filled before the signals are connected, so building it runs none of the
    // handlers below.
    MontaLivroEmBranco(*spread_);
    view_ = new grid::GridView(*spread_, this);
    setWidget(view_);
    setWindowTitle(legenda());
    setWindowIcon(IconeFigura(QStringLiteral("planilha")));
    resize(640, 420);
    view_->installEventFilter(this);
    fechaComCtrlF4();

    grid::Spread *g = spread_.get();
    connect(g, &grid::Spread::EditModeEvent, this, &FormSpread::Grade1_EditMode);
    connect(g, &grid::Spread::LeaveCell, this, &FormSpread::Grade1_LeaveCell);
    connect(g, &grid::Spread::KeyDown, this, &FormSpread::Grade1_KeyDown);
    connect(g, &grid::Spread::MouseDown, this, [this](int button, int, double, double) { Grade1_MouseDown(button); });
    connect(g, &grid::Spread::MouseUp, this, [this](int button, int, double, double) { Grade1_MouseUp(button); });
    connect(g, &grid::Spread::SheetChanged, this, &FormSpread::Grade1_SheetChanged);
    connect(g, &grid::Spread::GotFocus, this, &FormSpread::AtivaPasta);
    // The verdict returns through the cancel reference, so this has to run inside the signal, as a
    // direct connection does.
    connect(g, &grid::Spread::LineMoving, this, [g](bool colunas, int de, int para, bool &cancel) {
        cancel = !Module1::PermiteMoverLinha(*g, colunas, de, para);
    });
    connect(g, &grid::Spread::LineMoved, this, [this, g] { Module1::LinhaMovida(*g, indice_); });
    Form_Load();
}

void FormSpread::fechaComCtrlF4()
{
    // Ctrl+F4 closes the window under its closing rule, as its window button does, whatever
    // the platform's own keys for closing a window: the window's close action takes it beside
    // them (a second action on the same key would leave the key to neither).
    const QKeySequence ctrlF4(Qt::CTRL | Qt::Key_F4);
    const QList<QKeySequence> doSistema = QKeySequence::keyBindings(QKeySequence::Close);
    QAction *fechar = nullptr;
    // The close action is recognised by carrying exactly the platform's close keys. With an empty
    // key list, actions without a shortcut would match too, so the search is skipped then.
    if (QMenu *menu = systemMenu(); menu && !doSistema.isEmpty())
        for (QAction *a : menu->actions())
            if (a->shortcuts() == doSistema)
                fechar = a;
    if (fechar) {
        // setShortcuts replaces the whole list, so the platform's keys are put back behind
        // Ctrl+F4. Where they already include it, nothing changes.
        if (!doSistema.contains(ctrlF4))
            fechar->setShortcuts(QList<QKeySequence>{ctrlF4} + doSistema);
        return;
    }
    fechar = new QAction(this);
    fechar->setShortcut(ctrlF4);
    // The focus is normally in the grid view, a child of this window, so the shortcut has to cover
    // the children as well.
    fechar->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    addAction(fechar);
    connect(fechar, &QAction::triggered, this, &QWidget::close);
}

// Does the unload step for a window destroyed without being closed; after an accepted close that
// step returns at once.
FormSpread::~FormSpread()
{
    Form_Unload();
    // The view reads the grid to its end: it goes first.
    setWidget(nullptr);
    // Left to the base class, the view would be deleted after spread_, because members are
    // destroyed before the base.
    delete view_;
}

QString FormSpread::legenda() const
{
    return (indice_ == 1 ? QStringLiteral("Pasta Principal") : QStringLiteral("Pasta Auxiliar")) +
           QStringLiteral(" = ") + Module1::ArquivoPasta[size_t(indice_)];
}

// Both windows take the active role here. The auxiliary one also declares itself open and
// unchanged and empties its undo history, so nothing of an earlier auxiliary workbook remains.
void FormSpread::Form_Load()
{
    PrimeiraAtivacao = true;
    if (indice_ == 1) {
        AtivaPasta();
        return;
    }
    Module1::PastaAberta2 = true;
    Module1::PastaAlterada[2] = false;
    AtivaPasta();
    Module1::LimpaDesfazer(2);
    Module1::AjustaJanelaAtiva();
}

void FormSpread::AtivaPasta()
{
    using namespace Module1;
    // A bulk change keeps its workbook active to its end.
    if (MudancaEmCurso && FormAtivo && FormAtivo != this)
        return;
    FormAtivo = this;
    SpreadAtivo = spread_.get();
    NomePasta = indice_ == 1 ? QStringLiteral("Principal") : QStringLiteral("Auxiliar");
    // Also the index into the per-workbook arrays, such as PastaAlterada and DesfazerNivel.
    PastaAtiva = qint16(indice_);
    TopicoAuxilio = 1;
    ExibeCelulaAtiva(0, 0);
    // The undo tools follow sheet 1, the sheet on which Grade1_EditMode opens undo levels.
    if (JanelaPrincipal)
        JanelaPrincipal->ferramentasDesfazer(spread_->Sheet() == 1);
}

void FormSpread::Form_Activate()
{
    Module1::TopicoAuxilio = 1;
    if (PrimeiraAtivacao) {
        // Cleared first, because the focus changes below could activate this window again; that
        // second pass then takes the short branch.
        PrimeiraAtivacao = false;
        MDISistema *m = Module1::JanelaPrincipal;
        if (indice_ == 1) {
            if (m)
                m->arranja(2);
            if (!Module1::TextoParametro.isEmpty()) {
                // Draws the window at once, so it is not left blank while the command line's file
                // loads.
                view_->repaint();
                Module1::CarregaLinhaComando(Module1::ArquivoPasta[1]);
            }
        } else {
            // The main view has the focus during the arranging and this one takes it afterwards,
            // so the auxiliary workbook ends up active.
            if (m && m->formSpread(1))
                m->formSpread(1)->view()->setFocus();
            if (m)
                m->arranja(2);
            view_->setFocus();
        }
    } else {
        AtivaPasta();
    }
    update();
    // Pending events are handled here, so other handlers can run before this returns; nothing
    // after it uses the window.
    QCoreApplication::processEvents();
}

// The states are those changeEvent passes: 1 minimized, 2 maximized, 0 neither. A disabled view
// takes no keys or focus while the window is minimized.
void FormSpread::HabilitaPlanilha(int estado)
{
    if (estado == 1)
        view_->setEnabled(false);
    else if (!view_->isEnabled())
        view_->setEnabled(true);
}

void FormSpread::changeEvent(QEvent *event)
{
    QMdiSubWindow::changeEvent(event);
    // Minimized is tested first because Qt's window states can be combined, and it must win over
    // maximized.
    if (event->type() == QEvent::WindowStateChange)
        HabilitaPlanilha(isMinimized() ? 1 : isMaximized() ? 2 : 0);
}

// The focus event is only observed; it still goes on to the view through the base class.
bool FormSpread::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == view_ && event->type() == QEvent::FocusIn)
        AtivaPasta();
    return QMdiSubWindow::eventFilter(watched, event);
}

// Mode 1 begins an edit and mode 0 ends it; other modes do nothing. Whether the cell changed is
// decided by comparing text and formula with those kept at the start, not by changeMade.
void FormSpread::Grade1_EditMode(int col, int row, int mode, bool changeMade)
{
    Q_UNUSED(changeMade);
    using namespace Module1;
    grid::Spread &g = *spread_;
    const size_t p = size_t(PastaAtiva);
    if (mode == 1) {
        // An edit begun without a key (a double click, a check box, a list) passes the edit
        // lock as typing does; refused, it opens nothing, and its end has nothing to close.
        if (BloqueioEdicao) {
            // Cleared before the edit is cancelled, so an end event raised by SetEditMode(false)
            // stops at the test of aberta.
            edicao_.aberta = false;
            grid::skipIfRefused([&] { g.SetEditMode(false); });
            ExibeMensagem(55);
            return;
        }
        // Text and Formula read the addressed cell, which need not be the one being edited, so
        // sheet, column and row are set first.
        grid::skipIfRefused([&] { g.SetSheet(g.ActiveSheet()); });
        grid::skipIfRefused([&] { g.SetCol(col); });
        grid::skipIfRefused([&] { g.SetRow(row); });
        TextoAnterior = g.Text();
        FormulaAnterior = g.Formula();
        edicao_ = {true, g.Sheet(), col, row, 0};
        if (g.Sheet() == 1) {
            DesfazerPendente = true;
            GravaDesfazer(col, row, col, row, true, 0);
            // Read after GravaDesfazer, so it is the level this edit has just opened.
            edicao_.nivel = DesfazerNivel[p];
        }
        return;
    }
    if (mode != 0 || !edicao_.aberta)
        return;
    // Copied and marked closed before the grid is touched, so a second end event finds no open
    // edit.
    const EdicaoAberta e = edicao_;
    edicao_.aberta = false;
    grid::skipIfRefused([&] { g.SetSheet(e.planilha); });
    grid::skipIfRefused([&] { g.SetCol(e.col); });
    grid::skipIfRefused([&] { g.SetRow(e.row); });
    const bool mudou = g.Text() != TextoAnterior || g.Formula() != FormulaAnterior;
    // The level is this edit's only while nothing has moved the store since it was opened.
    bool proprio = true;
    if (DesfazerPendente) {
        DesfazerPendente = false;
        // If the edit opened level 4 and the store still stands at 4, the level is its own; if it
        // stands at 3 by now, the records belong to something else and are left alone.
        proprio = DesfazerNivel[p] == e.nivel;
        if (!mudou) {
            if (proprio) {
                // An edit that changed nothing leaves no undo step: level 4 goes back to 3, and
                // the top follows so that the empty record cannot be redone.
                DesfazerNivel[p] = qint16(DesfazerNivel[p] - 1);
                DesfazerTopo[p] = DesfazerNivel[p];
            }
            return;
        }
    }
    if (mudou) {
        if (proprio)
            GravaDesfazer(e.col, e.row, e.col, e.row, false, 0);
        PastaAlterada[size_t(indice_)] = true;
        ExibeCelulaAtiva(e.col, e.row);
    }
}

void FormSpread::Grade1_LeaveCell(int col, int row, int newCol, int newRow, bool &cancel)
{
    Q_UNUSED(col);
    Q_UNUSED(row);
    Q_UNUSED(cancel);
    // Without a destination column above 0 there is no cell to address or show. cancel stays as it
    // came, so this handler refuses no move.
    if (newCol > 0) {
        grid::skipIfRefused([&] { spread_->SetCol(newCol); });
        grid::skipIfRefused([&] { spread_->SetRow(newRow); });
        Module1::ExibeCelulaAtiva(newCol, newRow);
    }
}

void FormSpread::Grade1_KeyDown(int &keyCode, int &shift)
{
    // During an edit with an open undo level, key 27 is kept from the main window; the edit's end
    // then settles the level.
    if (keyCode == 27 && spread_->EditMode() && DesfazerPendente)
        return;
    if (MDISistema *m = Module1::JanelaPrincipal)
        m->TeclaPlanilha(keyCode, shift, indice_);
}

void FormSpread::Grade1_MouseDown(int button)
{
    // Command 85 runs on the press and the menu waits for the release, so the menu opens after the
    // command has dealt with the click.
    if (button == 2 && Module1::JanelaPrincipal)
        Module1::JanelaPrincipal->SelecionouMdiOpcao(85);
}

void FormSpread::Grade1_MouseUp(int button)
{
    if (button == 2 && Module1::JanelaPrincipal)
        Module1::JanelaPrincipal->mostraPopUp();
}

void FormSpread::Grade1_SheetChanged(int oldSheet, int newSheet)
{
    Q_UNUSED(oldSheet);
    grid::Spread &g = *spread_;
    // The new sheet is addressed before its active row and column are read, so the cell shown is
    // the new sheet's.
    grid::skipIfRefused([&] { g.SetSheet(newSheet); });
    grid::skipIfRefused([&] { g.SetRow(g.ActiveRow()); });
    grid::skipIfRefused([&] { g.SetCol(g.ActiveCol()); });
    Module1::ExibeCelulaAtiva(g.Col(), g.Row());
    if (Module1::JanelaPrincipal)
        Module1::JanelaPrincipal->ferramentasDesfazer(newSheet == 1);
}

// The main workbook is refused outright unless the program is ending. For a changed workbook,
// answer 6 saves and then closes, 7 closes without saving, and any other answer keeps the window
// open.
bool FormSpread::Form_QueryUnload()
{
    using namespace Module1;
    if (indice_ == 1) {
        if (!Encerrando) {
            ExibeMensagem(34);
            return false;
        }
        if (!PastaAlterada[1])
            return true;
        const qint16 r = ExibeMensagem(24);
        if (r == 6) {
            // SalvaPasta takes no workbook, so this one is made active before the call.
            AtivaPasta();
            return SalvaPasta();
        }
        return r == 7;
    }
    if (!PastaAlterada[2])
        return true;
    const qint16 r = ExibeMensagem(25);
    if (r == 6) {
        AtivaPasta();
        return SalvaPasta();
    }
    return r == 7;
}

void FormSpread::fechaSemPerguntar()
{
    // Makes closeEvent skip the refusal during a bulk change as well as the question.
    semPergunta_ = true;
    close();
}

void FormSpread::closeEvent(QCloseEvent *event)
{
    // The bulk-change test comes before the question, so the user is not asked to save a close
    // that would be refused anyway.
    if (!semPergunta_ && (Module1::RecusaDuranteMudanca() || !Form_QueryUnload())) {
        event->ignore();
        return;
    }
    event->accept();
    QMdiSubWindow::closeEvent(event);
    // Qt deletes the window later, so the shared state lets go of it now rather than in the
    // destructor.
    Form_Unload();
}

void FormSpread::Form_Unload()
{
    using namespace Module1;
    if (descarregada_)
        return;
    descarregada_ = true;
    // The grid is about to be destroyed, so the shared pointers must not keep its address.
    if (FormAtivo == this) {
        FormAtivo = nullptr;
        SpreadAtivo = nullptr;
    }
    if (JanelaPrincipal)
        JanelaPrincipal->esquece(this);
    if (indice_ != 2)
        return;
    // The auxiliary workbook's history goes with it, whichever workbook is in front.
    LimpaDesfazer(2);
    PastaAberta2 = false;
    // At the program's end the main window may be gone already; the active role passes only to one
    // that still exists.
    if (MDISistema *m = JanelaPrincipal; m && m->formSpread(1)) {
        FormSpread *f1 = m->formSpread(1);
        FormAtivo = f1;
        SpreadAtivo = &f1->Grade1();
        PastaAtiva = 1;
        AjustaJanelaAtiva();
        FocaFormAtivo();
    }
}

} // namespace workspace
