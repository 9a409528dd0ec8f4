// The help viewer.
#include "accessories/Auxilio.h"

#include "accessories/IndiceAuxilio.h"
#include "grid/GridView.h"
#include "grid/Spread.h"
#include "grid/Types.h"
#include "ui/Beep.h"
#include "ui/Colors.h"
#include "ui/PictureButton.h"
#include "workspace/FormSpread.h"
#include "workspace/MDISistema.h"
#include "workspace/Module1.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QDir>
#include <QFrame>
#include <QLabel>
#include <QMouseEvent>
#include <algorithm>

namespace accessories {

namespace {

constexpr int Shift = 1, Ctrl = 2, Alt = 4;
// The position of a letter plus one is the number of its button: Q is 1 (close), P 2, I 3, Z 4 and
// Y 5. Reordering either side breaks the shortcuts.
const QString Letras = QStringLiteral("QPIZY");

// Column widths of a help page: two text blocks of 13 columns with narrow margins between.
double LarguraColuna(int col)
{
    if (col == 1 || col == 15 || col == 30 || col == 31)
        return 0.9;
    if (col == 16)
        return 1.0;
    // Columns 2 to 14 and 17 to 29, the two text blocks.
    return 4.5;
}

} // namespace

// Builds the index, the empty page grid and the buttons, but loads no topic: that waits for the
// first activation, in Primeira. The global active workbook, sheet and topic are saved here and
// given back in done().
Auxilio::Auxilio(QWidget *parent)
    : QDialog(parent), grade1_(std::make_unique<grid::Spread>()), grade2_(std::make_unique<grid::Spread>())
{
    using namespace Module1;
    setObjectName(QStringLiteral("Auxilio"));
    setWindowTitle(QStringLiteral("Auxílio ao Usuário Qo-S8"));
    setFixedSize(ui::twipsToPixels(12360), ui::twipsToPixels(9600));

    // Load: the active workbook and topic kept, the page grid lent as the active sheet.
    FormAnterior = FormAtivo;
    // Kept beside the workbook window because a sheet can be active without one; done() falls back
    // to it then.
    SpreadAnterior = SpreadAtivo;
    TopicoAnterior = TopicoAuxilio;
    AuxilioAberto = true;
    // Holds back the SheetChanged handler, so that no sheet change is noted in the history before
    // the first topic is shown.
    CarregandoPagina = true;

    Frame1 = new QFrame(this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    Frame1->setGeometry(ui::twipsRect(60, 60, 12240, 9480));
    Frame1->setAutoFillBackground(true);
    QPalette pal = Frame1->palette();
    pal.setColor(QPalette::Window, ui::toQColor(CorJanelas));
    Frame1->setPalette(pal);

    grid::Spread &ix = *grade2_;
    ix.SetMaxCols(2);
    ix.SetMaxRows(QtdTopicos);
    ix.SetDisplayRowHeaders(false);
    // The number column as narrow as its three digits, so that the longest title shows whole.
    ix.SetColWidth(1, 3);
    ix.SetColWidth(2, 28);
    ix.SetScrollBars(2);
    ix.SetSelectionPolicy(0);
    ix.SetSelectBlockOptions(0);
    ix.SetCol(1);
    ix.SetRow(grid::kHeader);
    ix.SetText(QStringLiteral("Nº"));
    ix.SetCol(2);
    ix.SetText(QStringLiteral("Índice Auxílio"));
    for (int t = 1; t <= QtdTopicos; ++t) {
        ix.SetRow(t);
        ix.SetCol(1);
        // Three digits with leading zeros, as in "007". ExibeTopico looks a topic up by this exact
        // text, so both formats must stay alike.
        ix.SetText(QStringLiteral("%1").arg(t, 3, 10, QLatin1Char('0')));
        ix.SetTypeHAlign(2);
        ix.SetLock(true);
        ix.SetCol(2);
        ix.SetText(TituloTopico(t));
        ix.SetLock(true);
    }
    view2_ = new grid::GridView(ix, Frame1);
    view2_->setObjectName(QStringLiteral("Grade2"));
    view2_->setGeometry(ui::twipsRect(60, 60, 3720, 8700));

    view1_ = new grid::GridView(*grade1_, Frame1);
    view1_->setObjectName(QStringLiteral("Grade1"));
    view1_->setGeometry(ui::twipsRect(4020, 60, 8160, 9360));

    const char *legendas[] = {"Fechar", "Pré-Visualizar", "Imprimir", "Anterior", "Seguinte"};
    const char *dicas[] = {"Fechar Auxílio (Ctrl+Q)", "Pré-Visualizar (Ctrl+P)", "Imprimir Auxílio (Ctrl+I)",
                           "Auxílio Anterior (Ctrl+Z)", "Auxílio Seguinte (Ctrl+Y)"};
    for (int i = 1; i <= 5; ++i) {
        auto *b = new ui::PictureButton(Frame1);
        b->setObjectName(QStringLiteral("SSRib%1").arg(i));
        b->setCaption(QString::fromUtf8(legendas[i - 1]));
        b->setToolTip(QString::fromUtf8(dicas[i - 1]));
        // A click on a button leaves the keyboard focus in the grid that had it.
        b->setFocusPolicy(Qt::NoFocus);
        SSRib.add(b);
        connect(b, &ui::PictureButton::Click, this, [this, i](bool v) { SSRib_Click(i, v); });
    }
    // Two rows of buttons below the index: close, preview, print; back, forward.
    SSRib[1]->setGeometry(ui::twipsRect(60, 8820, 1000, 300));
    SSRib[2]->setGeometry(ui::twipsRect(1110, 8820, 1500, 300));
    SSRib[3]->setGeometry(ui::twipsRect(2660, 8820, 1120, 300));
    SSRib[4]->setGeometry(ui::twipsRect(60, 9150, 1770, 300));
    SSRib[5]->setGeometry(ui::twipsRect(1890, 9150, 1890, 300));
    for (int i = 1; i <= 2; ++i) {
        auto *p = new QLabel(i == 1 ? QStringLiteral("◀") : QStringLiteral("▶"), Frame1);
        p->setObjectName(QStringLiteral("PicFp%1").arg(i));
        p->setAlignment(Qt::AlignCenter);
        p->setToolTip(i == 1 ? QStringLiteral("Índice") : QStringLiteral("Página"));
        // Both arrows take the same place between the grids; mostraFoco shows one and hides the
        // other.
        p->setGeometry(ui::twipsRect(3780, 4200, 240, 360));
        p->setCursor(Qt::PointingHandCursor);
        p->installEventFilter(this);
        PicFp[size_t(i)] = p;
    }

    connect(&ix, &grid::Spread::KeyDown, this, [this](int &k, int &s) { teclaIndice(k, s); });
    connect(&ix, &grid::Spread::KeyPress, this, [](int &a) {
        // The space bar counts as Enter in the index.
        if (a == 32)
            a = 13;
    });
    connect(&ix, &grid::Spread::Click, this, [this](int, int row) {
        ExibeTopico(row, 0);
        grade2_->SetEditMode(false);
    });
    connect(&ix, &grid::Spread::GotFocus, this, [this] { mostraFoco(false); });

    grid::Spread &pg = *grade1_;
    connect(&pg, &grid::Spread::KeyDown, this, [this](int &k, int &s) { teclaPagina(k, s); });
    connect(&pg, &grid::Spread::ButtonClicked, this, [this](int col, int row, int) {
        grid::Spread &g = *grade1_;
        g.SetCol(col);
        g.SetRow(row);
        const int n = NumeroDoLink(g.TypeButtonText());
        if (n > 0) {
            // The active cell leaves the link before the grid is loaded with another workbook.
            voltaInicio();
            ExibeTopico(0, n);
        }
    });
    connect(&pg, &grid::Spread::Click, this, [this](int col, int row) {
        if (!celulaBotao(col, row))
            voltaInicio();
    });
    connect(&pg, &grid::Spread::LeaveCell, this, [this](int, int, int nc, int nr, bool &) {
        // Queued, so that the active cell is moved after the grid has finished the cell change it
        // is announcing, not in the middle of it.
        if (!celulaBotao(nc, nr))
            QMetaObject::invokeMethod(this, [this] { voltaInicio(); }, Qt::QueuedConnection);
    });
    connect(&pg, &grid::Spread::SheetChanged, this, [this](int, int nova) {
        // Loading a workbook switches sheets too. Without this test those switches would overwrite
        // the sheet remembered for the history entry.
        if (CarregandoPagina)
            return;
        voltaInicio();
        historico_.definePlanilha(nova);
    });
    connect(&pg, &grid::Spread::GotFocus, this, [this] { mostraFoco(true); });

    AssumePlanilhaAtiva();
    ix.SetActiveCell(2, 1);
}

Auxilio::~Auxilio()
{
    // A viewer destroyed without being closed still has to give the active sheet back, or the
    // globals would point to a deleted grid.
    if (!descarregado_)
        done(0);
    // The views read their grids to their end: they go first.
    delete view1_;
    delete view2_;
}

void Auxilio::AssumePlanilhaAtiva()
{
    // A command run from the viewer (printing its page) can end with the viewer already closed
    // by the user meanwhile: the sheet it gave back stays the active one.
    if (descarregado_)
        return;
    // The viewer holds no workbook window: none is active while its page is lent.
    Module1::FormAtivo = nullptr;
    Module1::SpreadAtivo = grade1_.get();
    QCoreApplication::processEvents();
}

bool Auxilio::event(QEvent *e)
{
    // Later activations, such as a return from another window, keep the topic shown.
    if (e->type() == QEvent::WindowActivate && !ativado_)
        Primeira();
    return QDialog::event(e);
}

bool Auxilio::eventFilter(QObject *watched, QEvent *e)
{
    if (e->type() == QEvent::MouseButtonPress) {
        if (watched == PicFp[1]) {
            view2_->setFocus(Qt::MouseFocusReason);
            return true;
        }
        if (watched == PicFp[2]) {
            view1_->setFocus(Qt::MouseFocusReason);
            return true;
        }
    }
    return QDialog::eventFilter(watched, e);
}

void Auxilio::Primeira()
{
    if (ativado_)
        return;
    // Set before the topic is shown, so that another activation during the loading does not start
    // this again.
    ativado_ = true;
    if (TopicoAnterior != 0) {
        grid::Spread &ix = *grade2_;
        for (int r = 1; r <= ix.MaxRows(); ++r) {
            // Compared as numbers, so "012" matches 12. A saved topic missing from the index shows
            // no page.
            if (ix.GetText(1, r).toInt() == TopicoAnterior) {
                ExibeTopico(r, 0);
                break;
            }
        }
    } else {
        // Row 0 is outside the index, so ExibeTopico takes its default row.
        ExibeTopico(0, 0);
    }
    CarregandoPagina = false;
    QCoreApplication::processEvents();
    mostraFoco(false);
}

void Auxilio::mostraFoco(bool naPagina)
{
    // The arrow points to the grid without the focus, the one that a click on it leads to.
    PicFp[1]->setVisible(naPagina);
    PicFp[2]->setVisible(!naPagina);
}

bool Auxilio::celulaBotao(int col, int row) const
{
    grid::Spread &g = *grade1_;
    // Headers and "no cell" positions are no links. The check also keeps them from becoming the
    // grid's current cell.
    if (col < 1 || row < 1)
        return false;
    // Asking for the type moves the grid's current column and row, though not its active cell;
    // callers must set their own again before reading.
    g.SetCol(col);
    g.SetRow(row);
    return g.CellType() == grid::CellTypeButton;
}

void Auxilio::voltaInicio()
{
    grade1_->SetActiveCell(1, 1);
}

void Auxilio::ExibeTopico(int row, int topic, int posHistorico)
{
    using namespace Module1;
    grid::Spread &ix = *grade2_;
    // A topic number overrides the row passed in. One that is not found leaves row 0, which the
    // range check below turns into row 12.
    if (topic > 0) {
        row = 0;
        const QString alvo = QStringLiteral("%1").arg(topic, 3, 10, QLatin1Char('0'));
        for (int r = 1; r <= ix.MaxRows(); ++r)
            if (ix.GetText(1, r) == alvo) {
                row = r;
                break;
            }
    }
    if (row < 1 || row > ix.MaxRows())
        row = 12;
    // Read back from the row, so that the default row also yields its own topic number.
    topic = ix.GetText(1, row).toInt();
    ix.SetActiveCell(2, row);
    ArquivoTopico = accessories::ArquivoTopico(PastaPrograma, topic);
    setWindowTitle(QStringLiteral("Auxílio ao Usuário Qo-S8 = ") + QDir::toNativeSeparators(ArquivoTopico));
    // Leaves before the history and the page are touched: the former page stays, while the index
    // and the title already name the missing topic.
    if (!QFileInfo(ArquivoTopico).isFile()) {
        ExibeMensagem(301, QDir::toNativeSeparators(ArquivoTopico));
        view2_->setFocus(Qt::OtherFocusReason);
        return;
    }
    // A step back or forward only moves within the history; recording it as well would add a new
    // entry with each step.
    if (posHistorico > 0)
        historico_.vaiPara(posHistorico);
    else
        historico_.registra(topic);

    CarregandoPagina = true;
    view1_->hide();
    grid::Spread &pg = *grade1_;
    pg.LoadFromFile(ArquivoTopico);
    // These settings belong to a sheet, not to the grid, so each sheet of the workbook gets them.
    for (int s = 1; s <= pg.SheetCount(); ++s) {
        pg.SetSheet(s);
        pg.SetRowsFrozen(2);
        pg.SetDisplayColHeaders(false);
        pg.SetDisplayRowHeaders(false);
        pg.SetGridShowHoriz(false);
        pg.SetGridShowVert(false);
        // Both bars when needed: a long page scrolls down as well as across.
        pg.SetScrollBars(3);
        pg.SetScrollBarsOnlyWhenNeeded(true);
        pg.SetSelectionPolicy(0);
        pg.SetSelectBlockOptions(0);
        for (int c = 1; c <= 31; ++c)
            pg.SetColWidth(c, LarguraColuna(c));
    }
    // Returns to the sheet last seen at this history entry, held within the workbook: a remembered
    // 5 in a file of 3 sheets gives 3. The inner max keeps the upper bound at 1 or more, as
    // std::clamp needs bounds in order.
    const int planilha = std::clamp(historico_.planilha(historico_.posicao()), 1, std::max(1, pg.SheetCount()));
    pg.SetSheet(planilha);
    pg.SetActiveSheet(planilha);
    voltaInicio();
    view1_->show();
    // Stays on when a topic is shown before the first activation; Primeira then turns it off.
    CarregandoPagina = !ativado_;
    view2_->setFocus(Qt::OtherFocusReason);
}

void Auxilio::Volta() { Anda(historico_.anterior()); }
void Auxilio::Avanca() { Anda(historico_.seguinte()); }

void Auxilio::Anda(int posicao)
{
    // At either end of the history: a beep, whatever the options say.
    if (posicao == 0) {
        ui::Beep(500, 200);
        return;
    }
    // The position goes along with the topic, so the step is not recorded as a new visit.
    ExibeTopico(0, historico_.topico(posicao), posicao);
}

void Auxilio::pressiona(int indice)
{
    // Keyboard shortcuts act through the button itself, so keys and mouse share SSRib_Click.
    SSRib[indice]->setValue(true);
}

void Auxilio::SSRib_Click(int indice, bool value)
{
    // The releases below set the value to false; only a press may act.
    if (!value)
        return;
    switch (indice) {
    case 1:
        // Released before done(), after which nothing more of the viewer is touched.
        SSRib[1]->setValue(false);
        done(0);
        return;
    case 2:
    case 3:
        if (Module1::JanelaPrincipal)
            Module1::JanelaPrincipal->SelecionouMdiOpcao(indice == 2 ? 53 : 54);
        // The command may have changed the active sheet, so the page is lent again; nothing
        // happens if the viewer was closed meanwhile.
        AssumePlanilhaAtiva();
        break;
    case 4:
        Volta();
        break;
    case 5:
        Avanca();
        break;
    default:
        break;
    }
    SSRib[indice]->setValue(false);
}

void Auxilio::teclaIndice(int &key, int &shift)
{
    // Shift, Ctrl and Alt by themselves and the paging and arrow keys (33 to 40) pass unchanged,
    // so the index can be walked with the keyboard.
    if (key == 16 || key == 17 || key == 18 || (key >= 33 && key <= 40))
        return;
    const int mods = shift & (Shift | Ctrl | Alt);
    if (mods == 0 || mods == Shift) {
        if (key == 27) {
            key = 0;
            done(0);
            return;
        }
        if (key == 13 || key == 32) {
            const int r = grade2_->ActiveRow();
            // Only a row with a topic number opens a page; elsewhere Enter would lead to the
            // default topic.
            if (grade2_->GetText(1, r).toInt() > 0)
                ExibeTopico(r, 0);
        }
        key = 0;
        grade2_->SetEditMode(false);
    } else if (mods == Ctrl) {
        const int letra = Letras.indexOf(QChar(key).toUpper());
        key = 0;
        grade2_->SetEditMode(false);
        if (letra >= 0) {
            pressiona(letra + 1);
            // Letter 0 closes the viewer, so the focus is not asked for afterwards.
            if (letra == 0)
                return;
        }
    }
    // Previewing or printing can also end with the viewer closed, hence this second test.
    if (!descarregado_)
        view2_->setFocus(Qt::OtherFocusReason);
}

void Auxilio::teclaPagina(int &key, int &shift)
{
    const int mods = shift & (Shift | Ctrl | Alt);
    if (key == 27) {
        key = 0;
        done(0);
        return;
    }
    // Ctrl with 33 to 36 keeps its key code when there are several sheets, and only the active
    // cell goes home. With one sheet it is cleared below like other keys.
    if (mods == Ctrl && key >= 33 && key <= 36 && grade1_->SheetCount() > 1) {
        voltaInicio();
        return;
    }
    if (mods == Ctrl) {
        const int letra = Letras.indexOf(QChar(key).toUpper());
        if (letra >= 0) {
            key = 0;
            grade1_->SetEditMode(false);
            pressiona(letra + 1);
            return;
        }
    }
    // Whatever is left, arrows included, is dropped, so the active cell does not wander over the
    // page.
    key = 0;
    voltaInicio();
}

void Auxilio::done(int result)
{
    using namespace Module1;
    if (!descarregado_) {
        // Set first: events handled below may close the window again, and the globals must be
        // given back only once.
        descarregado_ = true;
        AuxilioAberto = false;
        FormAtivo = FormAnterior;
        // The workbook's own grid comes first, then the remembered sheet. Both are guarded
        // pointers, so something deleted meanwhile gives null, not a dangling address.
        SpreadAtivo = FormAnterior ? &FormAnterior->Grade1() : SpreadAnterior.data();
        TopicoAuxilio = TopicoAnterior;
        QCoreApplication::processEvents();
        FocaFormAtivo();
    }
    QDialog::done(result);
}

void AbreAuxilioModal()
{
    Auxilio janela;
    janela.exec();
}

} // namespace accessories
