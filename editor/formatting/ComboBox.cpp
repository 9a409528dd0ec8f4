// The combo-box list window.
#include "formatting/ComboBox.h"

#include "formatting/ListaCombo.h"
#include "grid/GridView.h"
#include "grid/Spread.h"
#include "ui/Colors.h"
#include "ui/PictureButton.h"
#include "workspace/Module1.h"

#include <QCoreApplication>

namespace formatting {

// Edits the texts of a combo-box cell in a one-column grid, one item per row. The constructor
// fills this grid from the active cell through LeLista, or leaves it empty when no sheet is
// active. AplicaLista collects the rows and passes them to the free function of the same name; the
// first button applies and closes, the second applies and stays open.
ComboBox::ComboBox(QWidget *parent) : PadraoDialogo(parent, 28), grade_(std::make_unique<grid::Spread>())
{
    setWindowTitle(QStringLiteral("Quadro de Seleção (Combo Box)"));
    setWindowFlags(windowFlags() & ~(Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
    setFixedSize(ui::twipsToPixels(4680), ui::twipsToPixels(5160));
    setFont(ui::fontPoints(QStringLiteral("Arial"), 8));

    // Loading: the active cell's items; a longer list than the editor's rows grows the editor.
    QStringList itens;
    if (grid::Spread *g = Module1::SpreadAtivo) {
        grid::skipIfRefused([&] { g->SetCol(g->ActiveCol()); });
        grid::skipIfRefused([&] { g->SetRow(g->ActiveRow()); });
        itens = LeLista(*g);
    }
    grid::Spread &s = *grade_;
    s.SetMaxCols(1);
    // There are at least LinhasEditor rows, so a short list leaves room for new items. Row 0 is
    // the heading, so item i goes to row i + 1.
    s.SetMaxRows(qMax(LinhasEditor, int(itens.size())));
    s.SetCol(1);
    s.SetRow(0);
    s.SetText(QStringLiteral("Textos da Combo Box"));
    s.SetColWidth(1, 30);
    // The one column fits the window: the horizontal bar would only take a row's room.
    s.SetScrollBarsOnlyWhenNeeded(true);
    for (int i = 0; i < itens.size(); ++i) {
        s.SetRow(i + 1);
        s.SetText(itens[i]);
    }
    s.SetActiveCell(1, 1);
    view_ = new grid::GridView(s, this);
    view_->setGeometry(ui::twipsRect(120, 120, 4440, 4200));

    const char *botoes[] = {"&Ok", "&Aplicar", "&Fechar"};
    for (int i = 0; i < 3; ++i) {
        auto *b = new ui::PictureButton(this);
        b->setCaption(QString::fromUtf8(botoes[i]));
        b->setGeometry(ui::twipsRect(120 + i * 1500, 4500, 1380, 480));
        adicionaBotao(b);
    }
    defineTeclasAtalho(QStringLiteral("OAF"));
    marcaBotao(1);
}

// Defined here because the unique_ptr needs the full grid::Spread type to delete it.
ComboBox::~ComboBox() = default;

void ComboBox::showEvent(QShowEvent *e)
{
    PadraoDialogo::showEvent(e);
    // The window has no key holder: the keys are the editor grid's.
    if (primeiraAtivacao_) {
        primeiraAtivacao_ = false;
        view_->setFocus(Qt::OtherFocusReason);
    }
}

// Passes on every row, blank ones included, so the list is always MaxRows long.
void ComboBox::AplicaLista()
{
    QStringList itens;
    for (int r = 1; r <= grade_->MaxRows(); ++r)
        itens << grade_->GetText(1, r);
    formatting::AplicaLista(itens);
    QCoreApplication::processEvents();
    activateWindow();
}

void ComboBox::SSRib_Click(int indice, bool value)
{
    // Ignores releases, such as the setValue(false) of button 2.
    if (!value)
        return;
    switch (indice) {
    case 1:
        AplicaLista();
        close();
        break;
    case 2:
        AplicaLista();
        botao(2)->setValue(false);
        MarcaBotao(2);
        break;
    default:
        close();
        break;
    }
}

} // namespace formatting
