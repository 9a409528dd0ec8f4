// The error box's window: built once per call, shown modal, unloaded by its OK button.
#include "workflow/MsgKeyErro.h"

#include "db/Error.h"
#include "base/Errors.h"
#include "ui/Beep.h"
#include "ui/Colors.h"
#include "ui/PictureButton.h"
#include "workflow/Conversao.h"
#include "workflow/Publicas.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QStyle>

namespace workflow {

using namespace Publicas;

namespace {

// Builds and runs a modal error dialog fed by the shared variables ErroNumero and ErroLinhas. The
// constructor lays out the controls with default texts, then Form_Load puts the error's own texts
// over them and empties the lines, so the variables must be filled before Mostra is called. Key
// presses pass from keyPressEvent to Picture1_KeyDown, which sets the OK button's value, and
// SSRib1_Click accepts the dialog.
const char *const TituloProjeto = "ERRO NÚMERO";

// n indexes both tone tables without a range check; the calls here pass 4 and 5.
void tom(int n)
{
    ui::Beep(BeepFrequencia[size_t(n)], BeepDuracao[size_t(n)]);
}

} // namespace

MsgKeyErro::MsgKeyErro(QWidget *parent) : QDialog(parent)
{
    setWindowTitle(QString::fromUtf8(TituloProjeto));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    setFixedSize(ui::twipsToPixels(7800), ui::twipsToPixels(2460));

    Picture1 = new QLabel(this);
    Picture1->setGeometry(ui::twipsRect(180, 240, 720, 720));
    Picture1->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxCritical).pixmap(40, 40));
    // A label takes no focus by default; this policy lets the setFocus call at the end of the
    // constructor work.
    Picture1->setFocusPolicy(Qt::StrongFocus);

    // LblMsg counts from 1, so the first rectangle belongs to LblMsg[1].
    const QRect linhas[] = {ui::twipsRect(1080, 180, 6540, 300), ui::twipsRect(1080, 540, 6540, 300),
                            ui::twipsRect(1080, 960, 6540, 720)};
    for (const QRect &r : linhas) {
        auto *l = new QLabel(this);
        l->setGeometry(r);
        l->setFont(ui::fontPoints(QStringLiteral("Arial"), 8));
        LblMsg.add(l);
    }
    // This text and the next stay only when ErroLinhas[1] or ErroLinhas[2] is empty.
    LblMsg[1]->setText(QStringLiteral("Erro Inesperado no processo!            ( Comunique-o à Quenvo )"));
    LblMsg[2]->setText(QStringLiteral("Verifique \"Código do Erro\" - \"Descrição do Erro\" a seguir :"));
    LblMsg[3]->setWordWrap(true);
    LblMsg[3]->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    LblMsg[3]->setFrameShape(QFrame::Panel);
    LblMsg[3]->setFrameShadow(QFrame::Sunken);
    LblMsg[3]->setMargin(4);
    LblMsg[3]->setStyleSheet(QStringLiteral("QLabel { background: white; color: #800000; }"));

    Label3 = new QLabel(this);
    Label3->setGeometry(ui::twipsRect(180, 1800, 5700, 300));

    SSRib1 = new ui::PictureButton(this);
    SSRib1->setCaption(QStringLiteral("&OK"));
    SSRib1->setGeometry(ui::twipsRect(6300, 1800, 1320, 450));
    connect(SSRib1, &ui::PictureButton::Click, this, &MsgKeyErro::SSRib1_Click);

    Form_Load();
    Picture1->setFocus();
}

// 3011 gives "ERRO NÚMERO 3011" and -5 gives "ERRO NÚMERO-5".
QString MsgKeyErro::Titulo(qint32 numero)
{
    return QString::fromUtf8(TituloProjeto) + (numero >= 0 ? QStringLiteral(" ") : QString()) + QString::number(numero);
}

void MsgKeyErro::Form_Load()
{
    QString descricao = ErroLinhas[3];
    setWindowTitle(Titulo(ErroNumero));
    for (int n = 1; n <= 2; ++n)
        if (!ErroLinhas[size_t(n)].isEmpty()) LblMsg[n]->setText(ErroLinhas[size_t(n)]);
    // An empty third line falls back to the dao description of the number, then to the base one.
    if (descricao.isEmpty()) {
        descricao = dao::standardDescription(ErroNumero);
        if (descricao.isEmpty()) descricao = base::errorDescription(ErroNumero);
    }
    LblMsg[3]->setText(descricao);
    // A description of 40 characters gets 9 points; one of 41 keeps the constructor's 8.
    if (descricao.size() <= 40) LblMsg[3]->setFont(ui::fontPoints(QStringLiteral("Arial"), 9));
    // Cleared last, after the texts are copied, so that the next box does not show these lines;
    // ErroNumero keeps its value.
    for (int n = 1; n <= 3; ++n) ErroLinhas[size_t(n)].clear();
}

void MsgKeyErro::changeEvent(QEvent *event)
{
    QDialog::changeEvent(event);
    // ActivationChange also arrives when the window loses activation, hence the second test.
    // Coming back to the box sounds the tones again.
    if (event->type() == QEvent::ActivationChange && isActiveWindow()) Form_Activate();
}

void MsgKeyErro::Form_Activate()
{
    // Paints the box before the first tone; Opcionais[6] then silences both tones.
    repaint();
    QApplication::processEvents();
    if (Opcionais[6]) return;
    tom(4);
    QApplication::processEvents();
    tom(4);
}

void MsgKeyErro::keyPressEvent(QKeyEvent *event)
{
    // Every key goes to the picture's handler; Enter and Esc are not the dialog's own.
    Picture1_KeyDown(event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter ? 13
                     : event->key() == Qt::Key_Escape                                ? 27
                     : event->key() == Qt::Key_Space                                 ? 32
                     : event->key() == Qt::Key_O                                     ? 79
                                                                                     : event->key());
}

void MsgKeyErro::Picture1_KeyDown(int keyCode)
{
    // Enter, Esc and Space press OK at once, while O first changes the button's colour twice, with
    // tones unless Opcionais[7] is set.
    if (keyCode == 13 || keyCode == 27 || keyCode == 32) {
        SSRib1->setValue(true);
    } else if (keyCode == 79 || keyCode == 111) {
        if (!Opcionais[7]) tom(5);
        QApplication::processEvents();
        SSRib1->setBackColor(ui::CorFaceBotao);
        QApplication::processEvents();
        if (!Opcionais[7]) tom(5);
        QApplication::processEvents();
        SSRib1->setBackColor(ui::CorMarca);
        QApplication::processEvents();
        SSRib1->setValue(true);
    }
}

void MsgKeyErro::SSRib1_Click(bool value)
{
    if (value) accept();
}

void MsgKeyErro::Mostra(QWidget *parent)
{
    // The constructor has already consumed the shared lines when exec starts; exec returns once
    // the box is closed.
    MsgKeyErro caixa(parent);
    caixa.exec();
}

} // namespace workflow
