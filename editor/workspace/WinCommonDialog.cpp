// Showing the colour and font dialogs and copying their answers.
#include "workspace/WinCommonDialog.h"

#include "ui/Colors.h"
#include "workspace/Module1.h"

#include <QApplication>
#include <QColorDialog>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFontDialog>
#include <QFontInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QLabel>
#include <QPointer>
#include <QScopeGuard>
#include <QScreen>
#include <QVBoxLayout>

namespace workspace {

namespace {

// The sixteen colours of the font dialog's colour list.
const struct {
    const char *nome;
    // The values carry no alpha; QColor ignores that byte when built from a QRgb and makes the
    // colour opaque.
    QRgb rgb;
} CoresFonte[] = {
    {"Preto", 0x000000},    {"Marrom", 0x800000},      {"Verde", 0x008000},       {"Oliva", 0x808000},
    {"Azul-marinho", 0x000080}, {"Roxo", 0x800080},    {"Azul-petróleo", 0x008080}, {"Cinza", 0x808080},
    {"Prata", 0xC0C0C0},    {"Vermelho", 0xFF0000},    {"Verde-limão", 0x00FF00}, {"Amarelo", 0xFFFF00},
    {"Azul", 0x0000FF},     {"Fúcsia", 0xFF00FF},      {"Água", 0x00FFFF},        {"Branco", 0xFFFFFF},
};

QIcon amostraCor(const QColor &c)
{
    QPixmap px(28, 14);
    px.fill(c);
    return QIcon(px);
}

} // namespace

// Puts a QFontDialog inside this dialog as an ordinary widget and adds the colour list, the sample
// and the only OK and Cancel buttons. The font lives in seletor_ and the colour in the current
// item of cores_; the sample is redrawn from both.
DialogoFonte::DialogoFonte(QWidget *parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Fonte"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    auto *layout = new QVBoxLayout(this);

    seletor_ = new QFontDialog(this);
    seletor_->setOptions(QFontDialog::NoButtons | QFontDialog::DontUseNativeDialog | QFontDialog::ScalableFonts);
    // A QFontDialog is a window of its own by default; the plain widget flag lets the layout hold
    // it as a child. The native dialog is turned off above because it could not be embedded.
    seletor_->setWindowFlags(Qt::Widget);
    layout->addWidget(seletor_);

    auto *grupo = new QGroupBox(QStringLiteral("Cor do texto"), this);
    auto *linha = new QHBoxLayout(grupo);
    cores_ = new QComboBox(grupo);
    cores_->setObjectName(QStringLiteral("Cor"));
    // Each item carries its QColor as data, which is what defineCor searches for and cor returns;
    // the name is only shown.
    for (const auto &c : CoresFonte)
        cores_->addItem(amostraCor(QColor(c.rgb)), QString::fromUtf8(c.nome), QColor(c.rgb));
    linha->addWidget(new QLabel(QStringLiteral("&Cor:"), grupo));
    static_cast<QLabel *>(linha->itemAt(0)->widget())->setBuddy(cores_);
    linha->addWidget(cores_, 1);
    amostra_ = new QLabel(QStringLiteral("AaBbYyZz"), grupo);
    amostra_->setAlignment(Qt::AlignCenter);
    amostra_->setMinimumWidth(160);
    amostra_->setFrameShape(QFrame::StyledPanel);
    linha->addWidget(amostra_, 2);
    layout->addWidget(grupo);

    auto *botoes = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    botoes->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Cancelar"));
    connect(botoes, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(botoes, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(botoes);

    // Connected last: filling the list already changes its current index, and mostraAmostra needs
    // amostra_ to exist.
    connect(seletor_, &QFontDialog::currentFontChanged, this, &DialogoFonte::mostraAmostra);
    connect(cores_, &QComboBox::currentIndexChanged, this, &DialogoFonte::mostraAmostra);
}

void DialogoFonte::defineFonte(const QFont &fonte)
{
    // The style follows the bold and italic flags, not a style name the font may carry.
    QFont f = fonte;
    f.setStyleName(QString());
    seletor_->setCurrentFont(f);
    // Called directly because setting a font equal to the current one need not signal a change.
    mostraAmostra();
}

QFont DialogoFonte::fonte() const
{
    return seletor_->currentFont();
}

// A colour outside the sixteen is appended as a custom entry and selected, so cor gives back
// exactly what was set. The same colour set again is found and not added twice.
void DialogoFonte::defineCor(const QColor &c)
{
    int i = cores_->findData(c);
    if (i < 0) {
        cores_->addItem(amostraCor(c), QStringLiteral("Personalizada"), c);
        i = cores_->count() - 1;
    }
    cores_->setCurrentIndex(i);
}

QColor DialogoFonte::cor() const
{
    return cores_->currentData().value<QColor>();
}

void DialogoFonte::mostraAmostra()
{
    QFont f = fonte();
    // Only the sample is held between 6 and 20 points: a 72 point choice is drawn at 20, while
    // fonte still returns 72.
    f.setPointSizeF(qBound(6.0, ui::fontPointSize(f), 20.0));
    amostra_->setFont(f);
    QPalette pal = amostra_->palette();
    pal.setColor(QPalette::WindowText, cor());
    amostra_->setPalette(pal);
}

// Gives the top left corner that centres the dialog on the primary screen: a width of 500 on a
// 1920 screen starts at 710. The size serves only this sum and is not applied to the dialog.
// Without a screen, 1024 by 768 is assumed.
QPoint WinCommonDialog::Form_Load(int msgOpcao)
{
    const bool cor = msgOpcao == 1;
    const QSize tamanho(ui::twipsToPixels(cor ? 7085 : 8135), ui::twipsToPixels(cor ? 5005 : 10175));
    const QScreen *tela = QGuiApplication::primaryScreen();
    const QRect area = tela ? tela->geometry() : QRect(0, 0, 1024, 768);
    QCoreApplication::processEvents();
    return QPoint(area.left() + (area.width() - tamanho.width()) / 2, area.top() + (area.height() - tamanho.height()) / 2);
}

// Question and answer travel through Module1's variables: MsgOpcao 1 asks for a colour, read from
// and returned in MsgNumero; any other value asks for a font, in FonteDialogo. On cancel these
// keep their values and DialogoOK stays false, so callers must test it first.
void WinCommonDialog::Form_Activate()
{
    using namespace Module1;
    DialogoOK = false;
    const QPoint lugar = Form_Load(MsgOpcao);
    // Over the window that asked, which can go while the dialog is open (the webcam closes
    // itself when its camera fails): the dialog then goes with it, as cancelled.
    QWidget *dono = QApplication::activeWindow();
    if (MsgOpcao == 1) {
        const QPointer<QColorDialog> d = new QColorDialog(dono);
        // Deletes the dialog on every way out. If its parent has already destroyed it, the
        // QPointer is null and the delete does nothing.
        const auto fim = qScopeGuard([&d] { delete d.data(); });
        d->setOption(QColorDialog::DontUseNativeDialog);
        d->setWindowTitle(QStringLiteral("Cor"));
        d->setCurrentColor(ui::toQColor(MsgNumero));
        d->move(lugar);
        if (d->exec() == QDialog::Accepted) {
            DialogoOK = true;
            MsgNumero = qint32(ui::fromQColor(d->currentColor()));
        }
        return;
    }
    const QPointer<DialogoFonte> d = new DialogoFonte(dono);
    const auto fim = qScopeGuard([&d] { delete d.data(); });
    // A name no installed font carries (Arial, where fontconfig draws another in its place)
    // opens on the family that draws it, so that its list and its styles are the real ones.
    QFont f(QFontInfo(QFont(FonteDialogo.Nome)).family());
    // A size of zero or less opens at 8 points, since Qt does not accept such a point size.
    f.setPointSizeF(FonteDialogo.Tamanho > 0 ? FonteDialogo.Tamanho : 8);
    f.setItalic(FonteDialogo.Italico);
    f.setBold(FonteDialogo.Negrito);
    f.setUnderline(FonteDialogo.Sublinhado);
    f.setStrikeOut(FonteDialogo.Riscado);
    d->defineFonte(f);
    d->defineCor(ui::toQColor(FonteDialogo.Cor));
    d->move(lugar);
    // Also leaves here when the owner window took the dialog with it, so d is not used after that.
    if (d->exec() != QDialog::Accepted)
        return;
    const QFont r = d->fonte();
    DialogoOK = true;
    // Stores the family that really draws the text, which can differ from the name the dialog was
    // opened with.
    FonteDialogo.Nome = QFontInfo(r).family();
    FonteDialogo.Tamanho = TamanhoInteiro(ui::fontPointSize(r));
    FonteDialogo.Italico = r.italic();
    FonteDialogo.Negrito = r.bold();
    FonteDialogo.Sublinhado = r.underline();
    FonteDialogo.Riscado = r.strikeOut();
    FonteDialogo.Cor = qint32(ui::fromQColor(d->cor()));
}

} // namespace workspace
