// The user toolbar pop-up.
#include "accessories/MenuUsoUso.h"

#include "accessories/BarraUsuario.h"
#include "ui/Colors.h"
#include "ui/PictureButton.h"
#include "workspace/MDISistema.h"
#include "workspace/Module1.h"

#include <QAction>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QPointer>

namespace accessories {

namespace {

// Shows the toolbar's slots in a modal pop-up and hands the chosen command back through
// Module1::OpcaoUsuario. The constructor fills the buttons from the shared slot store and records
// the window in this QPointer, which becomes null by itself when the window is destroyed. The
// first activation clears Fechando, and from then on losing the focus closes the pop-up. Clicks,
// Esc and focus loss go through Fecha to done, which restores the shared state in Module1 once,
// whichever path gets there first.
QPointer<MenuUsoUso> &aberto()
{
    static QPointer<MenuUsoUso> j;
    return j;
}

// In twips. Rows are 1320 apart and 1260 high, a gap of 60, and the lower wide slot ends level
// with the large one: 660 + 600 = 1260.
constexpr GeometriaSlots GeometriaPopUp{60, 60, 1320, 1500, 1260, 1620, 2700, 600, 660};

} // namespace

QRect PosicaoSlot(const GeometriaSlots &g, int slot)
{
    // Slots count from 1, three to a row: j 0 is the large one, 1 the upper wide one, 2 the lower.
    // Slot 6 gives k = 1 and j = 2, which in the pop-up means left 1620 and top 60 + 1320 + 660 =
    // 2040.
    const int k = (slot - 1) / 3, j = (slot - 1) % 3;
    const int topo = g.topo + g.passo * k;
    if (j == 0)
        return ui::twipsRect(g.esquerda, topo, g.grandeL, g.grandeA);
    return ui::twipsRect(g.esquerdaLargo, topo + (j == 2 ? g.meia : 0), g.largoL, g.largoA);
}

void MostraSlot(ui::PictureButton &b, const Slot &s)
{
    b.setCaption(s.texto);
    b.setForeColor(s.corTexto);
    b.setBackColor(s.corFundo);
    b.setPicture(s.figura);
    // The id travels with the button; SSRib_Click reads it back to find the command.
    b.setProperty("id", s.id);
}

MenuUsoUso::MenuUsoUso(QWidget *parent) : QDialog(parent)
{
    using namespace Module1;
    setWindowTitle(QStringLiteral("Barra do Usuário"));
    setObjectName(QStringLiteral("MenuUsoUso"));
    setFixedSize(ui::twipsToPixels(4500), ui::twipsToPixels(10740));
    // Load: the flags, the topic kept, the dialogs' colour.
    MenuUsoAberto = true;
    // Starts true so that a deactivation before the first activation does not close the window.
    Fechando = true;
    OpcaoUsuario = 0;
    TopicoAnterior = TopicoAuxilio;
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, ui::toQColor(CorJanelas));
    setPalette(pal);

    Picture1 = new QWidget(this);
    Picture1->setObjectName(QStringLiteral("Picture1"));
    Picture1->setGeometry(ui::twipsRect(60, 60, 4380, 10620));
    Picture1->setFocusPolicy(Qt::StrongFocus);
    Picture1->installEventFilter(this);

    // Placement: the top left corner when the main window is maximised, else near its own top
    // left corner, kept inside the main window's size.
    if (JanelaPrincipal) {
        if (JanelaPrincipal->isMaximized()) {
            move(0, ui::twipsToPixels(30));
        } else {
            const int w = ui::pixelsToTwips(width()), h = ui::pixelsToTwips(height());
            int esquerda = ui::pixelsToTwips(JanelaPrincipal->x()) + 120;
            int topo = ui::pixelsToTwips(JanelaPrincipal->y()) + 30;
            // All in twips. With MdiLargura 15000, w 4500 and a left edge of 12000, the right edge
            // would be 16500, so the left becomes 15000 - 4500 - 210 = 10290.
            if (esquerda + w > MdiLargura)
                esquerda = MdiLargura - w - 210;
            if (topo + h > MdiAltura)
                topo = MdiAltura - h - 210;
            move(ui::twipsToPixels(esquerda), ui::twipsToPixels(topo));
        }
    }

    for (int n = 1; n <= QtdSlots; ++n) {
        auto *b = new ui::PictureButton(Picture1);
        b->setObjectName(QStringLiteral("SSRib%1").arg(n));
        QRect r = PosicaoSlot(GeometriaPopUp, n);
        // The geometry is measured from the dialog's corner, but the buttons live in Picture1,
        // which itself sits at 60, 60.
        r.translate(-ui::twipsToPixels(60), -ui::twipsToPixels(60));
        b->setGeometry(r);
        // Clicking a slot must not take the focus from Picture1, whose filter handles Esc, F1 and
        // F10.
        b->setFocusPolicy(Qt::NoFocus);
        const Slot &s = accessories::SSRib()[size_t(n)];
        MostraSlot(*b, s);
        // A command whose tool is disabled in the main window cannot be chosen here either.
        if (JanelaPrincipal && !s.vazio())
            if (QAction *a = JanelaPrincipal->ferramenta(s.id))
                b->setEnabled(a->isEnabled());
        SSRib.add(b);
        connect(b, &ui::PictureButton::Click, this, [this, n](bool v) { SSRib_Click(n, v); });
    }
    aberto() = this;
}

// Covers a window destroyed without having been closed, so that the shared state is still
// restored.
MenuUsoUso::~MenuUsoUso()
{
    if (!descarregado_)
        done(0);
}

bool MenuUsoUso::event(QEvent *e)
{
    // Only the first activation counts; coming back from the help or the calculator does not
    // repeat this setup.
    if (e->type() == QEvent::WindowActivate && !ativado_) {
        ativado_ = true;
        Fechando = false;
        Module1::TopicoAuxilio = 16;
        Picture1->setFocus(Qt::ActiveWindowFocusReason);
    } else if (e->type() == QEvent::WindowDeactivate) {
        Picture1_LostFocus();
    }
    return QDialog::event(e);
}

bool MenuUsoUso::eventFilter(QObject *watched, QEvent *e)
{
    if (watched == Picture1 && e->type() == QEvent::KeyPress) {
        Picture1_KeyDown(static_cast<QKeyEvent *>(e)->key());
        // Every key press is consumed, so QDialog's own handling of Esc and Enter does not run
        // from the panel.
        return true;
    }
    return QDialog::eventFilter(watched, e);
}

void MenuUsoUso::Fecha()
{
    // Set before done, because hiding the window can deactivate it and Picture1_LostFocus would
    // then call Fecha again.
    Fechando = true;
    done(0);
}

void MenuUsoUso::SSRib_Click(int indice, bool value)
{
    if (!value)
        return;
    const QString id = SSRib[indice]->property("id").toString();
    Slot s;
    s.id = id;
    Module1::OpcaoUsuario = qint16(s.comando());
    // Command 10 only closes the pop-up.
    if (Module1::OpcaoUsuario == 10)
        Module1::OpcaoUsuario = 0;
    SSRib[indice]->setValue(false);
    Fecha();
}

void MenuUsoUso::Picture1_KeyDown(int keyCode)
{
    switch (keyCode) {
    case Qt::Key_Escape:
        if (!Fechando)
            Fecha();
        break;
    case Qt::Key_F1:
        // Opening another window deactivates this one; the flag keeps Picture1_LostFocus from
        // closing the pop-up meanwhile.
        Fechando = true;
        Module1::AbreAuxilio();
        Fechando = false;
        break;
    case Qt::Key_F10:
        Fechando = true;
        Module1::AbreCalculadora();
        Fechando = false;
        break;
    default:
        break;
    }
}

void MenuUsoUso::Picture1_LostFocus()
{
    if (!Fechando)
        Fecha();
}

void MenuUsoUso::done(int result)
{
    // The cleanup runs once even if done is called again, as from DescarregaMenuUsoUso and then
    // the destructor.
    if (!descarregado_) {
        descarregado_ = true;
        Module1::MenuUsoAberto = false;
        Module1::TopicoAuxilio = TopicoAnterior;
        Module1::FocaFormAtivo();
    }
    QDialog::done(result);
}

MenuUsoUso *MenuUsoUsoAberto() { return aberto(); }

void AbreMenuUsoUso()
{
    MenuUsoUso janela;
    janela.exec();
}

// Only ends the modal loop: the window is a local of AbreMenuUsoUso and is destroyed there once
// exec returns.
void DescarregaMenuUsoUso()
{
    if (MenuUsoUso *j = aberto())
        j->done(0);
}

} // namespace accessories
