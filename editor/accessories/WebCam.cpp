// The webcam viewer.
#include "accessories/WebCam.h"

#include "ui/Colors.h"
#include "ui/KeyToolbar.h"
#include "workspace/MDISistema.h"
#include "workspace/Module1.h"

#include <QAction>
#include <QApplication>
#include <QDialogButtonBox>
#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>

namespace accessories {

namespace {

// Shows a camera's live picture in a dialog of fixed size and keeps window, picture and toolbar in
// step. The constructor only builds the widgets; the first activation queues LigaDesliga, which
// creates the capture, connects it and lets AjustaImagem fit the window to the measured frame.
// Toolbar, menu and key toolbar reach ExecutaFerramenta through SSTB_ToolClick, while eventFilter
// catches the keys of the picture. These paths run inside apagamento_, since event loops started
// on the way may close the window. done and the destructor share fechada_, so the clean-up is not
// repeated.
constexpr int TentativasPorVez = 5;
constexpr int MsgSemConexao = 64;
constexpr int MsgSemCamera = 65;

// The window's measures around the picture, in twips (a pixel of the picture counts 15): the
// toolbar's strip beside the picture, and the band below it.
constexpr int TwipsPorPixelImagem = 15;
// At 15 twips a pixel this strip is 34 pixels wide and the band below is 28 high.
constexpr int TwipsBarra = 510;
constexpr int TwipsFaixa = 420;

} // namespace

// One size shared by all windows of the class, returned by reference so that callers can store
// into it. It starts as an invalid QSize, for which isEmpty is true, and that selects the 320 x
// 240 default.
QSize &WebCam::TamanhoImagem()
{
    static QSize tamanho;
    return tamanho;
}

WebCam::WebCam(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("WebCam"));
    setWindowTitle(QStringLiteral("WebCam"));
    // A factory, when one is set, takes the place of the system's camera.
    camera_ = FabricaCamera ? FabricaCamera() : CameraDoSistema();
    // Kept because F1 changes the topic while the window is open; done puts it back.
    topicoAnterior_ = Module1::TopicoAuxilio;
    Module1::WebCamAberta = true;

    Picture1 = new QWidget(this);
    Picture1->setObjectName(QStringLiteral("Picture1"));
    // The picture must be able to take the focus, or its key presses would never reach
    // eventFilter.
    Picture1->setFocusPolicy(Qt::StrongFocus);
    // Without this a plain child widget does not paint the black set in its palette.
    Picture1->setAutoFillBackground(true);
    QPalette p = Picture1->palette();
    p.setColor(QPalette::Window, Qt::black);
    Picture1->setPalette(p);
    const QSize inicial = TamanhoImagem().isEmpty() ? QSize(320, 240) : TamanhoImagem();
    Picture1->setFixedSize(inicial);
    Picture1->installEventFilter(this);

    // The toolbar stands in its strip at the picture's right: its tools show their pictures, the
    // captions are their tooltips.
    barra_ = new QToolBar(this);
    barra_->setOrientation(Qt::Vertical);
    barra_->setMovable(false);
    barra_->setToolButtonStyle(Qt::ToolButtonIconOnly);
    barra_->setIconSize(QSize(20, 20));
    barra_->setAutoFillBackground(true);
    barra_->setPalette(QApplication::palette());
    struct Ferramenta {
        const char *id, *legenda, *dica;
        QStyle::StandardPixmap figura;
    };
    // The digits after "ID_" are the tool's number in ExecutaFerramenta, so "ID_04" runs case 4.
    // Where the tooltip is empty, Qt shows the action's text instead.
    const Ferramenta ferramentas[] = {{"ID_04", "OnOff", "Ligar/Desligar WebCam", QStyle::SP_MediaPlay},
                                      {"ID_06", "Formato", "Formato Webcam", QStyle::SP_FileDialogDetailedView},
                                      {"ID_05", "Barra", "Barra de Ferramentas On/Off", QStyle::SP_ToolBarVerticalExtensionButton},
                                      {"ID_95", "PopUp", "", QStyle::SP_ArrowDown},
                                      {"ID_99", "Fechar", "", QStyle::SP_DialogCloseButton}};
    for (const Ferramenta &f : ferramentas) {
        QAction *a = barra_->addAction(style()->standardIcon(f.figura), QString::fromUtf8(f.legenda));
        a->setObjectName(QString::fromLatin1(f.id));
        a->setToolTip(QString::fromUtf8(f.dica));
        const QString id = QString::fromLatin1(f.id);
        // The id is captured by value, because the table and the loop variable are gone when the
        // action is triggered.
        connect(a, &QAction::triggered, this, [this, id] { apagamento_.run([&] { SSTB_ToolClick(id); }); });
    }
    menu_ = new QMenu(this);
    menu_->setObjectName(QStringLiteral("ID_menuPopUp"));
    menu_->addSection(QStringLiteral("< WebCam >"));
    QAction *fechar = menu_->addAction(QStringLiteral("&Fechar Janela"));
    connect(fechar, &QAction::triggered, this, [this] { apagamento_.run([&] { SSTB_ToolClick(QStringLiteral("ID_99")); }); });

    SSTB = new ui::KeyToolbar(this);
    // Both tools have an empty key sequence. The keys are caught in eventFilter, which calls
    // SSTB_ToolClick with the same ids.
    SSTB->addTool(QStringLiteral("ID_F1"), QKeySequence());
    SSTB->addTool(QStringLiteral("ID_F10"), QKeySequence());
    connect(SSTB, &ui::KeyToolbar::toolClick, this,
            [this](const QString &id) { apagamento_.run([&] { SSTB_ToolClick(id); }); });

    // The picture at the top left, on black; the window takes its measures from it.
    setAutoFillBackground(true);
    QPalette fundo = palette();
    fundo.setColor(QPalette::Window, Qt::black);
    setPalette(fundo);
    Picture1->move(0, 0);
    // For 320 x 240 this gives 320 * 15 + 510 = 5310 by 240 * 15 + 420 = 4020 twips, or 354 x 268
    // pixels at 15 twips a pixel.
    Dimensiona(Picture1->width() * TwipsPorPixelImagem + TwipsBarra,
               Picture1->height() * TwipsPorPixelImagem + TwipsFaixa);
}

// Needs Picture1 at its final size and barra_ already made, since the toolbar gets whatever width
// the picture leaves. The twips are stored so that showing and hiding the toolbar adds and removes
// the same amount without rounding.
void WebCam::Dimensiona(int larguraTwips, int alturaTwips)
{
    larguraTwips_ = larguraTwips;
    alturaTwips_ = alturaTwips;
    const QSize tamanho(ui::twipsToPixels(larguraTwips), ui::twipsToPixels(alturaTwips));
    setFixedSize(tamanho);
    barra_->setGeometry(Picture1->width(), 0, qMax(0, tamanho.width() - Picture1->width()), tamanho.height());
}

WebCam::~WebCam()
{
    // Destroyed with the main window, without having been closed.
    if (!fechada_) {
        // The camera is released while Picture1 still exists, because child widgets are deleted
        // only after this body. Topic and focus are left alone here; done restores them on an
        // ordinary close.
        Module1::WebCamAberta = false;
        if (ligada_)
            camera_->Desconecta();
    }
}

bool WebCam::ligada() const
{
    return ligada_;
}

bool WebCam::barraVisivel() const
{
    // isHidden reports the toolbar's own state, even while the window itself is not yet shown.
    return !barra_->isHidden();
}

bool WebCam::event(QEvent *e)
{
    // The guard sees each event before the dialog does; one that it postpones goes no further now.
    if (apagamento_.postpones(e))
        return true;
    if (e->type() == QEvent::WindowActivate && primeira_) {
        // Cleared before the call is queued, so that a further activation, such as the return from
        // a message, does not start the camera twice.
        primeira_ = false;
        // The camera goes on from the event loop, not inside the activation: its messages
        // run loops that may close and delete the window, which the activation still goes on
        // delivering to. Once the window is gone nothing of it is read.
        QTimer::singleShot(0, this, [this] {
            const QPointer<WebCam> viva(this);
            // The window closes only when no capture could be made. If the user gives up
            // connecting, the capture exists and the window stays open.
            LigaDesliga();
            if (viva && !capturaCriada_)
                close();
        });
    }
    return QDialog::event(e);
}

void WebCam::done(int result)
{
    if (!fechada_) {
        // Set before anything else, so that a repeated call and the destructor skip the clean-up.
        fechada_ = true;
        Module1::WebCamAberta = false;
        if (ligada_) {
            camera_->Desconecta();
            ligada_ = false;
        }
        Module1::TopicoAuxilio = topicoAnterior_;
        Module1::FocaFormAtivo();
    }
    QDialog::done(result);
}

// Switches the camera off when it is on, otherwise starts it. ligada_ becomes true only after a
// connection, so giving up leaves the state off and the next call begins again with Cria.
void WebCam::LigaDesliga()
{
    if (ligada_) {
        camera_->Desconecta();
        ligada_ = false;
        return;
    }
    if (TamanhoImagem().isEmpty())
        TamanhoImagem() = QSize(320, 240);
    capturaCriada_ = camera_->Cria(Picture1, TamanhoImagem());
    if (!capturaCriada_) {
        Module1::ExibeMensagem(MsgSemCamera);
        return;
    }
    // Some cameras answer only after several tries: five at a time, then the user decides.
    for (;;) {
        bool conectada = false;
        for (int i = 0; i < TentativasPorVez && !conectada; ++i)
            conectada = camera_->Conecta();
        if (conectada)
            break;
        if (Module1::ExibeMensagem(MsgSemConexao) != 6)
            return;
    }
    camera_->Preview(true);
    QApplication::processEvents();
    ligada_ = true;
    AjustaImagem();
}

// Fits the picture and the window to the frame that the camera delivers. A null frame or one of
// the picture's width changes nothing.
void WebCam::AjustaImagem()
{
    const QImage quadro = camera_->Quadro();
    camera_->Preview(true);
    QApplication::processEvents();
    if (quadro.isNull() || quadro.width() == Picture1->width())
        return;
    // Stored first, so that the next window opens at this size.
    TamanhoImagem() = quadro.size();
    Picture1->hide();
    Picture1->setFixedSize(quadro.size());
    // The capture is created for a given size, so it is dropped and made anew once Picture1 has
    // been resized.
    camera_->Desconecta();
    QApplication::processEvents();
    capturaCriada_ = camera_->Cria(Picture1, quadro.size());
    if (capturaCriada_) {
        camera_->Conecta();
        camera_->Preview(true);
        QApplication::processEvents();
    }
    Picture1->show();
    // A frame of 640 x 480 gives 10110 by 7620 twips with the toolbar, and 9600 wide when it is
    // hidden.
    Dimensiona(quadro.width() * TwipsPorPixelImagem + (barraVisivel() ? TwipsBarra : 0),
               quadro.height() * TwipsPorPixelImagem + TwipsFaixa);
    PosicionaJanela();
}

void WebCam::PosicionaJanela()
{
    QWidget *principal = Module1::JanelaPrincipal;
    if (!principal)
        return;
    const QRect area = principal->geometry();
    // The size with title bar and borders, which is also what move places.
    const QSize tamanho = frameGeometry().size();
    int esquerda, topo;
    if (principal->isMaximized()) {
        // At the main window's right edge, below its bars.
        topo = area.top() + 24;
        esquerda = area.right() - tamanho.width() - 16;
    } else {
        esquerda = area.left() + (area.width() - tamanho.width()) / 2;
        topo = area.top() + (area.height() - tamanho.height()) / 2;
        // Kept inside the main window, a little in from its edges.
        esquerda = qMin(esquerda, area.right() - tamanho.width() - 14);
        topo = qMin(topo, area.bottom() - tamanho.height() - 14);
        // The lower limits come last and so win when the window is larger than the main one. With
        // the main window at left 100 and 800 wide, a window 1000 wide is centred at 0, pushed to
        // -115 by the right limit and brought back to 106.
        esquerda = qMax(esquerda, area.left() + 6);
        topo = qMax(topo, area.top() + 8);
    }
    move(esquerda, topo);
}

// Tools 95 and 99 leave by return, so that the last lines neither take the focus from the open
// menu nor act on a closing window.
void WebCam::ExecutaFerramenta(int ferramenta)
{
    switch (ferramenta) {
    case 4: LigaDesliga(); break;
    case 5: {
        // The present hidden state is the wanted visible state. The width changes by 510 twips, so
        // 5310 becomes 4800 and then 5310 again.
        const bool mostra = barra_->isHidden();
        barra_->setVisible(mostra);
        Dimensiona(larguraTwips_ + (mostra ? TwipsBarra : -TwipsBarra), alturaTwips_);
        break;
    }
    case 6:
        if (ligada_) {
            const int escolha = EscolheFormatoCamera(camera_->Formatos(), this);
            if (escolha >= 0)
                camera_->EscolheFormato(escolha);
            // A new format can bring another frame size. This also runs after a cancelled choice.
            AjustaImagem();
        }
        break;
    case 95: menu_->popup(mapToGlobal(rect().center())); return;
    case 99: close(); return;
    default: break;
    }
    QApplication::processEvents();
    // Keeps the keys working, since eventFilter listens only to the picture.
    Picture1->setFocus();
}

void WebCam::SSTB_ToolClick(const QString &tool)
{
    if (tool == QStringLiteral("ID_menuPopUp"))
        return;
    // The two function keys are handled before the number is read, because "F10" and "F1" are not
    // numbers.
    if (tool == QStringLiteral("ID_F10")) {
        Module1::AbreCalculadora();
        Picture1->setFocus();
        return;
    }
    if (tool == QStringLiteral("ID_F1")) {
        Module1::TopicoAuxilio = 30;
        Module1::AbreAuxilio();
        Picture1->setFocus();
        return;
    }
    Picture1->setFocus();
    bool ok = false;
    // Cuts off "ID_", so "ID_95" gives 95. A name without a number leaves ok false and does
    // nothing.
    const int n = tool.mid(3).toInt(&ok);
    if (ok && (n < 981 || n > 999))
        ExecutaFerramenta(n);
}

bool WebCam::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == Picture1 && event->type() == QEvent::KeyPress) {
        auto *k = static_cast<QKeyEvent *>(event);
        // Modifiers other than these three, such as the keypad's, are ignored. The comparisons
        // below are exact, so Ctrl+Shift+X does nothing.
        const auto mods = k->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
        // The help and the calculator open modal: the window may be closed before they return.
        apagamento_.run([&] {
            // The only way here to bring back a hidden toolbar, as its own button is hidden with
            // it.
            if (mods == Qt::ControlModifier && (k->key() == Qt::Key_X || k->key() == Qt::Key_F9))
                ExecutaFerramenta(5);
            else if (mods == Qt::NoModifier && k->key() == Qt::Key_F1)
                SSTB_ToolClick(QStringLiteral("ID_F1"));
            else if (mods == Qt::NoModifier && k->key() == Qt::Key_F10)
                SSTB_ToolClick(QStringLiteral("ID_F10"));
        });
        return true;  // Esc and the rest do nothing here
    }
    return QDialog::eventFilter(watched, event);
}

int EscolheFormatoCamera(const QStringList &formatos, QWidget *parent)
{
    QDialog d(parent);
    d.setObjectName(QStringLiteral("FormatoWebCam"));
    d.setWindowTitle(QStringLiteral("Formato Webcam"));
    auto *lista = new QListWidget(&d);
    lista->addItems(formatos);
    // OK without a click returns 0. An empty list has no current row, so OK then gives -1, just
    // like Cancel.
    if (!formatos.isEmpty())
        lista->setCurrentRow(0);
    auto *botoes = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &d);
    botoes->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Cancelar"));
    QObject::connect(botoes, &QDialogButtonBox::accepted, &d, &QDialog::accept);
    QObject::connect(botoes, &QDialogButtonBox::rejected, &d, &QDialog::reject);
    QObject::connect(lista, &QListWidget::itemDoubleClicked, &d, &QDialog::accept);
    auto *l = new QVBoxLayout(&d);
    l->addWidget(new QLabel(QStringLiteral("Formatos de vídeo da câmera:"), &d));
    l->addWidget(lista);
    l->addWidget(botoes);
    // The list belongs to d and lives until the function ends, so it can still be read after exec.
    return d.exec() == QDialog::Accepted ? lista->currentRow() : -1;
}

} // namespace accessories
