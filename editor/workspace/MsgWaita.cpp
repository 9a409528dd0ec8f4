// The wait window's controls and its Cancel.
#include "workspace/MsgWaita.h"

#include "ui/Colors.h"
#include "ui/Keys.h"
#include "ui/PictureButton.h"
#include "workspace/Figuras.h"
#include "workspace/Module1.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>

namespace workspace {

// The texts and the Cancel flag are read from the shared state once, here, so a later change to
// AguardeTitulo or AguardeCancelavel does not reach a window already built; the two lines can
// still be changed through linha1() and linha2(). The controls are children of the dialog, which
// deletes them.
MsgWaita::MsgWaita(QWidget *parent) : QDialog(parent)
{
    using namespace Module1;
    AguardeVisivel = true;
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setWindowTitle(AguardeTitulo);
    setFixedSize(ui::twipsToPixels(5400), ui::twipsToPixels(1500));

    Picture1 = new QLabel(this);
    Picture1->setGeometry(ui::twipsRect(180, 240, 720, 720));
    Picture1->setPixmap(Figura(QStringLiteral("ampulheta"), ui::twipsToPixels(720)));
    Picture1->setFocusPolicy(Qt::StrongFocus);
    // The picture holds the focus and its key presses pass through eventFilter, so the keyboard
    // works without the button ever being focused.
    Picture1->installEventFilter(this);

    const QFont fonte = ui::fontPoints(QStringLiteral("Arial"), 9, true);
    Label1 = new QLabel(AguardeLinha1, this);
    Label1->setFont(fonte);
    Label1->setGeometry(ui::twipsRect(1080, 300, 4200, 300));
    Label2 = new QLabel(AguardeLinha2, this);
    Label2->setFont(ui::fontPoints(QStringLiteral("Arial"), 8));
    Label2->setGeometry(ui::twipsRect(1080, 660, 4200, 300));

    SSRib1 = new ui::PictureButton(this);
    SSRib1->setCaption(QStringLiteral("&Cancelar"));
    SSRib1->setPicture(Figura(QStringLiteral("parar"), 16));
    SSRib1->setGeometry(ui::twipsRect(3900, 1020, 1380, 390));
    SSRib1->setVisible(AguardeCancelavel);
    connect(SSRib1, &ui::PictureButton::Click, this, &MsgWaita::SSRib1_Click);
}

MsgWaita::~MsgWaita()
{
    Module1::AguardeVisivel = false;
}

void MsgWaita::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    Picture1->setFocus(Qt::OtherFocusReason);
}

void MsgWaita::closeEvent(QCloseEvent *event)
{
    // Only the Cancel button, confirmed, ends the work; the window's own close does not.
    event->ignore();
}

bool MsgWaita::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == Picture1 && event->type() == QEvent::KeyPress) {
        auto *k = static_cast<QKeyEvent *>(event);
        Picture1_KeyDown(ui::virtualKeyCode(k->key(), k->modifiers()));
        // Every key press on the picture ends here, Escape included, which QDialog would otherwise
        // take as a request to close.
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void MsgWaita::Picture1_KeyDown(int keyCode)
{
    // isHidden tells whether the button itself was hidden by AguardeCancelavel, whatever the state
    // of the window around it.
    if (SSRib1->isHidden())
        return;
    if (keyCode == 67 || keyCode == 99 || keyCode == 13 || keyCode == 32)
        SSRib1->setValue(true);
}

void MsgWaita::SSRib1_Click(bool value)
{
    // Only a press asks the question; putting the button back up with setValue(false) must not ask
    // it again.
    if (!value)
        return;
    if (Module1::ExibeMensagem(17) == 6) {
        // The flag is what a running bulk change polls to stop. The window is deleted through the
        // event loop, because this code still runs inside a signal of its own button.
        Module1::AguardeCancelado = true;
        Module1::AguardeVisivel = false;
        deleteLater();
        hide();
        return;
    }
    SSRib1->setValue(false);
}

} // namespace workspace
