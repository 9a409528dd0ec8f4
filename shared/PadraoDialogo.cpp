// The dialog frame: topic, background, focus return, tools and the picture-button row.
#include "shared/PadraoDialogo.h"

#include "shared/PiscaBotao.h"
#include "shared/TeclasMarca.h"

#include "ui/Beep.h"
#include "ui/Colors.h"
#include "ui/KeyToolbar.h"
#include "ui/Keys.h"
#include "ui/PictureButton.h"

#include <QApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QPushButton>

namespace shared {

namespace {
// Holds the one set of hooks that all dialogs of the frame share. Being a local static, it is
// built on first use, whatever the order in which other statics are initialised.
MolduraHost &host()
{
    static MolduraHost h;
    return h;
}
} // namespace

void DefineMolduraHost(const MolduraHost &h)
{
    host() = h;
}

const MolduraHost &Moldura()
{
    return host();
}

PadraoDialogo::PadraoDialogo(QWidget *parent, qint16 helpContextId, Topico topico, Fundo fundo)
    : QDialog(parent), HelpContextID(helpContextId), topico_(topico)
{
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    const MolduraHost &h = host();
    // The topic in force is saved in every mode, because Form_Unload puts it back in every mode.
    // Only Carga sets the dialog's own topic here; Ativacao waits for the window to be activated.
    if (h.TopicoAuxilio) {
        TopicoSalvo = *h.TopicoAuxilio;
        if (topico_ == Topico::Carga)
            *h.TopicoAuxilio = HelpContextID;
    }
    if (fundo != Fundo::Proprio) {
        const auto &cor = fundo == Fundo::Janelas ? h.CorJanelas : h.CorAreaLivre;
        const long vb = cor ? cor() : 0x808080;
        QPalette pal = palette();
        pal.setColor(QPalette::Window, ui::toQColor(vb));
        setPalette(pal);
        setAutoFillBackground(true);
    }
    BotaoMarcado = 1;

    // The key holder keeps the focus for the button row; it lies outside the window.
    Picture1 = new QWidget(this);
    Picture1->setObjectName(QStringLiteral("Picture1"));
    Picture1->setFocusPolicy(Qt::StrongFocus);
    Picture1->setGeometry(-200, -200, 10, 10);
    // The filter is what turns the holder's focus changes into the mark and its key presses into
    // TeclaBotoes.
    Picture1->installEventFilter(this);

    SSTB = new ui::KeyToolbar(this);
    SSTB->addTool(QStringLiteral("ID_F1"), QKeySequence(Qt::Key_F1));
    SSTB->addTool(QStringLiteral("ID_F10"), QKeySequence(Qt::Key_F10));
    connect(SSTB, &ui::KeyToolbar::toolClick, this,
            [this](const QString &id) { apagamento_.run([&] { SSTB_ToolClick(id); }); });
}

// Covers a dialog deleted without passing through done; after done the call returns at once.
PadraoDialogo::~PadraoDialogo()
{
    Form_Unload();
}

// The index is fixed in both connections, so a button answers to the place it was given here for
// as long as it lives.
int PadraoDialogo::adicionaBotao(ui::PictureButton *b)
{
    const int indice = SSRib.add(b);
    connect(b, &ui::PictureButton::MouseMove, this, [this, indice] { SSRib_MouseMove(indice); });
    connect(b, &ui::PictureButton::Click, this,
            [this, indice](bool value) { apagamento_.run([&] { SSRib_Click(indice, value); }); });
    return indice;
}

void PadraoDialogo::defineTeclasAtalho(const QString &letras, bool testeVisivel, bool naBarra)
{
    letras_ = letras.toUpper();
    testeVisivel_ = testeVisivel;
    if (!naBarra)
        return;
    for (const QChar letra : letras_)
        if (letra.isLetter())
            adicionaFerramentaLetra(letra);
}

void PadraoDialogo::adicionaFerramentaLetra(QChar letra)
{
    // The hot letter's tool answers Ctrl and the letter, also inside a text field.
    SSTB->addTool(QStringLiteral("ID_") + letra, QKeySequence(Qt::CTRL | Qt::Key(letra.toUpper().unicode())));
    SSTB->setPrecedence(true);
}

void PadraoDialogo::SSRib_Click(int indice, bool value)
{
    Q_UNUSED(indice);
    Q_UNUSED(value);
}

void PadraoDialogo::Marca()
{
    if (SSRib.contains(BotaoMarcado))
        SSRib[BotaoMarcado]->setBackColor(ui::CorMarca);
}

void PadraoDialogo::Desmarca()
{
    if (SSRib.contains(BotaoMarcado))
        SSRib[BotaoMarcado]->setBackColor(ui::CorFaceBotao);
}

void PadraoDialogo::passo(int direcao)
{
    // Buttons are taken as numbered 1 to n without gaps. With n = 3 and the mark on 3, a step of 1
    // gives 4 and wraps to 1; a step of -1 from 1 gives 0 and wraps to 3. Under PulaOcultos with
    // button 2 hidden, the step from 1 goes on to 3.
    const int n = SSRib.size();
    if (n == 0)
        return;
    Desmarca();
    for (int tentativa = 0; tentativa < n; ++tentativa) {
        BotaoMarcado += direcao;
        if (BotaoMarcado < 1)
            BotaoMarcado = n;
        if (BotaoMarcado > n)
            BotaoMarcado = 1;
        // A row must keep one visible button; a row without one stops after one round.
        if (giro_ == Giro::Fixo || !SSRib[BotaoMarcado]->isHidden())
            break;
    }
    Marca();
}

void PadraoDialogo::MarcaAnterior()
{
    passo(-1);
}

void PadraoDialogo::MarcaProximo()
{
    passo(1);
}

void PadraoDialogo::MarcaBotao(int indice)
{
    if (!SSRib.contains(indice))
        return;
    Desmarca();
    BotaoMarcado = indice;
    Marca();
}

void PadraoDialogo::TeclaBotoes(int keyCode, int shift)
{
    Q_UNUSED(shift);
    switch (AcaoDaTecla(keyCode)) {
    case AcaoMarca::Pressiona:
        if (SSRib.contains(BotaoMarcado))
            SSRib[BotaoMarcado]->setValue(true);
        break;
    case AcaoMarca::Fecha:
        // BotaoFechar starts at 0, which is no index of the row, so Esc does nothing until the
        // dialog names its close button.
        if (SSRib.contains(BotaoFechar))
            SSRib[BotaoFechar]->setValue(true);
        break;
    case AcaoMarca::Anterior:
        MarcaAnterior();
        break;
    case AcaoMarca::Proximo:
        MarcaProximo();
        break;
    case AcaoMarca::Nenhuma:
        TeclaAtalho(keyCode);
    }
}

bool PadraoDialogo::opcional(int n) const
{
    return host().Opcionais && host().Opcionais(n);
}

void PadraoDialogo::beepAtalho()
{
    // Option 7 silences the hot-key tone; the flash goes on without it.
    if (opcional(7))
        return;
    const MolduraHost &h = host();
    ui::Beep(h.BeepFrequencia ? h.BeepFrequencia(5) : 200, h.BeepDuracao ? h.BeepDuracao(5) : 100);
    // Events handled here may close or delete the dialog, so nothing of it may be used after this
    // call; PiscaBotao tests for that when the hook returns.
    QCoreApplication::processEvents();
}

void PadraoDialogo::TeclaAtalho(int keyCode)
{
    // A QChar holds 16 bits, so a code outside that range would be cut to some other letter.
    if (keyCode <= 0 || keyCode > 0xFFFF)
        return;
    // The position in letras_ is the button's index: with "OAF", A is found at 1 and gives button
    // 2. A letter not found gives -1 + 1 = 0, which the next test drops.
    const int p = letras_.indexOf(QChar(keyCode).toUpper()) + 1;
    if (p == 0 || !SSRib.contains(p))
        return;
    if (testeVisivel_ && SSRib[p]->isHidden())
        return;
    // Clears the mark wherever it stands, so that only the flashing button is lit. BotaoMarcado
    // itself does not change.
    for (int i = 1; i <= letras_.size() && SSRib.contains(i); ++i)
        SSRib[i]->setBackColor(ui::CorFaceBotao);
    // A dialog closed while its button flashed presses nothing.
    if (PiscaBotao(this, SSRib[p], ui::CorMarca, [this] { beepAtalho(); }))
        SSRib[p]->setValue(true);
}

void PadraoDialogo::SSTB_ToolClick(const QString &tool)
{
    const MolduraHost &h = host();
    if (tool == QLatin1String("ID_F10")) {
        if (h.AbreCalculadora)
            h.AbreCalculadora();
    } else if (tool == QLatin1String("ID_F1")) {
        if (h.AbreAuxilio)
            h.AbreAuxilio();
    } else if (tool.size() >= 4) {
        // Letter tools are named "ID_" and the letter, so the character at 3 is the letter: "ID_A"
        // gives 65.
        TeclaAtalho(tool.at(3).unicode());
    }
}

void PadraoDialogo::SSRib_MouseMove(int indice)
{
    // Mouse moves come in streams over one button; only the first over a new one recolours the
    // row.
    if (indice == BotaoMarcado)
        return;
    Desmarca();
    BotaoMarcado = indice;
    Marca();
}

void PadraoDialogo::Form_Activate()
{
    if (topico_ == Topico::Ativacao && host().TopicoAuxilio)
        *host().TopicoAuxilio = HelpContextID;
}

void PadraoDialogo::Form_Unload()
{
    // Both done and the destructor come here. The flag lets the topic be restored once only, or a
    // later deletion would overwrite the topic of a window opened since.
    if (descarregado_)
        return;
    descarregado_ = true;
    const MolduraHost &h = host();
    if (h.TopicoAuxilio)
        *h.TopicoAuxilio = TopicoSalvo;
    if (focoDeVolta_ && h.FocaFormAtivo)
        h.FocaFormAtivo();
}

bool PadraoDialogo::event(QEvent *e)
{
    // An event the guard postpones ends here and must not reach QDialog, since an action of this
    // dialog is still running on its members.
    if (apagamento_.postpones(e))
        return true;
    if (e->type() == QEvent::WindowActivate)
        Form_Activate();
    return QDialog::event(e);
}

void PadraoDialogo::keyPressEvent(QKeyEvent *e)
{
    // Neither is there a default button: Enter presses only a push button that has the focus
    // or the mark of the key holder. The dialogs' push buttons are no auto-default buttons (so
    // that none is drawn or taken as the default), and such a button leaves Enter to its
    // window: pressing it here is what the button would do as a focused button of its own.
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        if (auto *b = qobject_cast<QPushButton *>(focusWidget()); b && b->isEnabled() && b->isVisible())
            b->click();
        e->accept();
        return;
    }
    // QDialog would reject and close on Esc; accepting the key here stops that.
    if (e->key() == Qt::Key_Escape) {
        e->accept();
        return;
    }
    QDialog::keyPressEvent(e);
}

bool PadraoDialogo::eventFilter(QObject *watched, QEvent *e)
{
    if (watched == Picture1) {
        switch (e->type()) {
        case QEvent::FocusIn:
            Marca();
            break;
        case QEvent::FocusOut:
            Desmarca();
            break;
        case QEvent::KeyPress: {
            auto *k = static_cast<QKeyEvent *>(e);
            int code = ui::virtualKeyCode(k->key(), k->modifiers());
            // A key without a virtual code is known by the character it types, in upper case to
            // match letras_.
            if (code == 0 && !k->text().isEmpty())
                code = k->text().at(0).toUpper().unicode();
            TeclaBotoes(code, ui::shiftMask(k->modifiers()));
            // Every key is consumed, so arrows do not move the focus away from the holder and
            // Enter does not reach keyPressEvent.
            return true;
        }
        default:
            break;
        }
    }
    return QDialog::eventFilter(watched, e);
}

void PadraoDialogo::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    // Taking the focus brings the FocusIn that draws the first mark.
    Picture1->setFocus(Qt::OtherFocusReason);
}

void PadraoDialogo::done(int result)
{
    // The base call hides the window first, so the focus goes back to the workbook when the dialog
    // is already out of the way.
    QDialog::done(result);
    Form_Unload();
}

} // namespace shared
