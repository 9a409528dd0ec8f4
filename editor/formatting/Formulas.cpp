// The formula window.
#include "formatting/Formulas.h"

#include "formatting/CatalogoFuncoes.h"
#include "formatting/ProcuraTroca.h"
#include "formatting/Transferencia.h"
#include "grid/GridView.h"
#include "grid/Spread.h"
#include "ui/Colors.h"
#include "ui/Keys.h"
#include "ui/PictureButton.h"
#include "workspace/FormSpread.h"
#include "workspace/Module1.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTimer>

namespace formatting {

namespace {

// The catalogue grid: the names in the row headers, three columns, nothing the user can type
// into.
void MontaCatalogo(grid::Spread &g)
{
    const auto &linhas = CatalogoFuncoes();
    g.SetMaxCols(3);
    g.SetMaxRows(int(linhas.size()));
    // SetText writes to the cell addressed by the last SetRow and SetCol, so the address is moved
    // before each text; row 0 holds the column titles and column 0 the function names.
    g.SetRow(0);
    const char *titulos[] = {"Tipo", "Exemplo", "Descrição"};
    for (int c = 1; c <= 3; ++c) {
        g.SetCol(c);
        g.SetText(QString::fromUtf8(titulos[c - 1]));
    }
    for (int r = 1; r <= int(linhas.size()); ++r) {
        // Grid row r shows entry r - 1 of the catalogue, since grid rows count from 1.
        const FuncaoCatalogo &f = linhas[size_t(r - 1)];
        g.SetRow(r);
        g.SetCol(0);
        g.SetText(f.nome);
        g.SetCol(1);
        g.SetText(f.categoria);
        g.SetCol(2);
        g.SetText(f.exemplo);
        g.SetCol(3);
        g.SetText(f.descricao);
    }
    g.SetColWidth(0, 15);
    g.SetColWidth(1, 12);
    g.SetColWidth(2, 30);
    g.SetColWidth(3, 100);
    // With column and row both at -1 the lock and the font go to the whole grid. The address
    // returns to 1, 1 at the end, so that a later setter does not write to every cell by accident.
    g.SetCol(-1);
    g.SetRow(-1);
    g.SetLock(true);
    g.SetFontName(QStringLiteral("Arial"));
    g.SetFontSize(8);
    g.SetActiveCell(1, 1);
    g.SetCol(1);
    g.SetRow(1);
}

} // namespace

// The grid is filled before its view is built on it, and the buttons are added in the order that
// gives them the indices 1 to 4 used by SSRib_Click. TextoParametro is read once, here, so it must
// hold the cell's formula before the window is constructed.
Formulas::Formulas(QWidget *parent) : PadraoDialogo(parent, 18), grade_(std::make_unique<grid::Spread>())
{
    setWindowTitle(QStringLiteral("Fórmulas"));
    setFixedSize(ui::twipsToPixels(12960), ui::twipsToPixels(6240));
    setFont(ui::fontPoints(QStringLiteral("Arial"), 9));

    MontaCatalogo(*grade_);
    view_ = new grid::GridView(*grade_, this);
    view_->setObjectName(QStringLiteral("Grade1"));
    view_->setGeometry(ui::twipsRect(120, 120, 12720, 4140));
    view_->installEventFilter(this);
    // Row 0, the titles, is left out, but column 0 counts: a double click on a function's name
    // selects it too.
    connect(grade_.get(), &grid::Spread::DblClick, this, [this](int col, int row) {
        if (col >= 0 && row >= 1)
            ClicaSelecionar();
    });

    Label1 = new QLabel(QStringLiteral("1) Tecle \"=\" para editar uma fórmula existente em uma célula da planilha."), this);
    Label1->setGeometry(ui::twipsRect(120, 4350, 12720, 255));
    Label2 = new QLabel(QStringLiteral("2) Para deletar uma fórmula existente, tecle \"=\"  e apague a fórmula da célula."), this);
    Label2->setGeometry(ui::twipsRect(120, 4620, 12720, 255));

    TxtFormula_ = new QLineEdit(this);
    TxtFormula_->setObjectName(QStringLiteral("TxtFormula"));
    TxtFormula_->setMaxLength(32767);
    TxtFormula_->setGeometry(ui::twipsRect(120, 4950, 12720, 390));
    TxtFormula_->setFont(ui::fontPoints(QStringLiteral("Arial"), 10));
    TxtFormula_->installEventFilter(this);

    const struct {
        const char *legenda, *dica;
    } botoes[] = {
        {"&Selecionar", "Transfere a fórmula destacada para edição."},
        {"&Localizar", "Procura um texto nas categorias, exemplos e descrições do catálogo."},
        {"&Ok", "Transfere a fórmula para a célula ativa e fecha a janela."},
        {"&Fechar", "Fecha a janela sem transferir a fórmula."},
    };
    for (int i = 0; i < 4; ++i) {
        auto *b = new ui::PictureButton(this);
        b->setCaption(QString::fromUtf8(botoes[i].legenda));
        b->setToolTip(QString::fromUtf8(botoes[i].dica));
        b->setGeometry(ui::twipsRect(6570 + i * 1590, 5520, 1500, 510));
        adicionaBotao(b);
    }
    defineTeclasAtalho(QStringLiteral("SLOF"));
    defineBotaoFechar(4);
    // The command that opened the window gives the focus back to the sheet.
    defineFocoDeVolta(false);

    // Load: the first button marked, the active cell's formula in the box.
    MarcaBotao(1);
    TxtFormula_->setText(Module1::TextoParametro);
}

// Members are destroyed before the QWidget base deletes its children, so without the explicit
// delete grade_ would be gone while view_ still refers to it. Deleting the view also takes it off
// the parent's child list, so it is not deleted twice.
Formulas::~Formulas()
{
    // The view reads the grid to its end: it goes first.
    delete view_;
}

void Formulas::showEvent(QShowEvent *e)
{
    PadraoDialogo::showEvent(e);
    // Focus starts in the catalogue, so Enter picks the highlighted function straight away instead
    // of pressing the marked button.
    view_->setFocus(Qt::OtherFocusReason);
}

void Formulas::TransfereFormula()
{
    // The namespace is needed: the member of the same name hides the free function and takes no
    // argument. The window closes just when the transfer reports success.
    if (formatting::TransfereFormula(TxtFormula_->text()))
        accept();
}

// Shared by Enter and the double click in the catalogue. It goes through the button, so the work
// stays in SSRib_Click, and then moves the mark on to button 2.
void Formulas::ClicaSelecionar()
{
    botao(1)->setValue(true);
    if (botaoMarcado() != 2)
        MarcaBotao(2);
}

// Not to be nested: a second call before RestauraPlanilhaAtiva would save the lent grid over the
// real one and lose the workbook's pointers.
void Formulas::DesviaPlanilhaAtiva()
{
    Module1::FormAtivoSalvo = Module1::FormAtivo;
    Module1::SpreadAtivoSalvo = Module1::SpreadAtivo;
    // This window holds no workbook: no workbook window is active while its grid is lent.
    Module1::FormAtivo = nullptr;
    Module1::SpreadAtivo = grade_.get();
}

void Formulas::RestauraPlanilhaAtiva()
{
    // The saved values are QPointers, so a window or grid deleted in the meantime comes back as
    // null.
    Module1::FormAtivo = Module1::FormAtivoSalvo;
    Module1::SpreadAtivo = Module1::SpreadAtivoSalvo;
}

void Formulas::Localizar()
{
    DesviaPlanilhaAtiva();
    Module1::PermiteSubstituir = false;
    {
        // The inner block destroys the search window before the workbook's pointers return, so
        // even its destructor runs with the catalogue's grid as SpreadAtivo.
        ProcuraTroca procura(this);
        procura.defineVista(view_);
        procura.exec();
    }
    RestauraPlanilhaAtiva();
}

// Value false returns at once, so the setValue(false) at the end, which releases the button for
// its next press, cannot run an action again.
void Formulas::SSRib_Click(int indice, bool value)
{
    if (!value)
        return;
    switch (indice) {
    case 1:
        // Column 2 holds the example: with row 7 active the box receives the exemplo of catalogue
        // entry 6.
        TxtFormula_->setText(grade_->GetText(2, grade_->ActiveRow()));
        TxtFormula_->setFocus(Qt::OtherFocusReason);
        break;
    case 2:
        Localizar();
        break;
    case 3:
        // A refused transfer (its reason shown) keeps the window, so that the box can be mended.
        TransfereFormula();
        // A successful transfer has hidden the window through accept(), and its button is then
        // left as it is; still visible means refused, and the button is released.
        if (isVisible())
            break;
        return;
    case 4:
        reject();
        return;
    default:
        break;
    }
    botao(indice)->setValue(false);
}

// A true result means the key was used, and eventFilter then keeps it from the widget. Codes 122
// and 123 move the mark back and on without pressing anything.
bool Formulas::tecla(QObject *origem, int code)
{
    switch (code) {
    case 13:
        // Enter depends on where it is struck: in the catalogue it selects the row, in the formula
        // box it presses the marked button.
        if (origem == view_)
            ClicaSelecionar();
        else
            botao(botaoMarcado())->setValue(true);
        return true;
    case 27:
        // Esc presses "Ok", not "Fechar": the formula goes to the cell and the window closes.
        botao(3)->setValue(true);
        return true;
    case 122:
        MarcaAnterior();
        return true;
    case 123:
        MarcaProximo();
        return true;
    default:
        return false;
    }
}

bool Formulas::eventFilter(QObject *watched, QEvent *e)
{
    if ((watched == view_ || watched == TxtFormula_) && e->type() == QEvent::KeyPress) {
        auto *k = static_cast<QKeyEvent *>(e);
        // Keys with Ctrl or Alt skip tecla and go on to PadraoDialogo's filter and the widget
        // itself.
        if (!(k->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) &&
            tecla(watched, ui::virtualKeyCode(k->key(), k->modifiers())))
            return true;
    }
    // The event is not consumed, so the box still gets its focus. The box is also the timer's
    // context object, so the call is dropped if the box is destroyed first.
    if (watched == TxtFormula_ && e->type() == QEvent::FocusIn) {
        // The caret goes after the last character, after the box's own handling of the focus.
        QTimer::singleShot(0, TxtFormula_, [t = TxtFormula_] {
            t->deselect();
            t->end(false);
        });
    }
    return PadraoDialogo::eventFilter(watched, e);
}

} // namespace formatting
