// The user toolbar's configuration window.
#include "accessories/MenuUsoCnf.h"

#include "accessories/MenuUsoUso.h"
#include "accessories/Paleta.h"
#include "ui/Colors.h"
#include "ui/PictureButton.h"
#include "workspace/Module1.h"

#include <QApplication>
#include <QDrag>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QMimeData>
#include <QMouseEvent>

namespace accessories {

namespace {

// Builds the configuration dialog for the user toolbar and turns drags between its buttons into
// edits of edicao_. The constructor registers each button in SSRibbon1 under an index, and clicks,
// drags and drops are all resolved through that index. A press records the source in
// OrigemArraste, a move past the drag distance starts a QDrag, and the drop passes source and
// target to edicao_.Solta; the slots are redrawn when that returns true. Clicks have an effect
// only on the two colour choosers and the closing button.
const char *const TipoArraste = "application/x-qos8-botao";
// In twips. The lower wide slot starts 630 down and is 600 high, so it ends at 1230, level with
// the large slot; rows 1260 apart leave a gap of 30.
constexpr GeometriaSlots GeometriaConfiguracao{14760, 450, 1260, 1410, 1230, 16230, 2580, 600, 630};

} // namespace

MenuUsoCnf::MenuUsoCnf(QWidget *parent)
    : PadraoDialogo(parent, 15, Topico::Carga, Fundo::Proprio)
{
    setWindowTitle(QStringLiteral(
        "Configuração da Barra do Usuário (Clique e arraste as opções, soltando-as na barra do usuário)"));
    setObjectName(QStringLiteral("MenuUsoCnf"));
    setFixedSize(ui::twipsToPixels(18990), ui::twipsToPixels(10665));
    defineFocoDeVolta(false);

    Picture1 = new QWidget(this);
    Picture1->setObjectName(QStringLiteral("Picture1"));
    Picture1->setGeometry(ui::twipsRect(60, 60, 18870, 10545));
    QFont fonte = font();
    fonte.setPointSize(8);
    Picture1->setFont(fonte);

    auto titulo = [this](const QString &texto, const QRect &onde) {
        auto *l = new QLabel(texto, Picture1);
        l->setAlignment(Qt::AlignCenter);
        l->setStyleSheet(QStringLiteral("background: black; color: white; font-weight: bold;"));
        l->setGeometry(onde);
    };
    int coluna = 0;
    for (const ColunaPaleta &c : ColunasPaleta()) {
        // Columns are 2400 wide with a gap of 30, so the third one (coluna 2) starts at 60 + 2 *
        // 2430 = 4920.
        const int esquerda = 60 + 2430 * coluna;
        titulo(c.titulo, ui::twipsRect(esquerda, 60, 2400, 330));
        int topo = 450;
        for (const ItemPaleta &i : c.itens) {
            // A double item is as high as two single ones and the gap between them: 600 + 30 + 600
            // = 1230.
            const int altura = i.duplo ? 1230 : 600;
            ui::PictureButton *b = novoBotao(i.indice, ui::twipsRect(esquerda, topo, 2400, altura));
            b->setCaption(i.legenda);
            // Commands that PoeComando accepts show their picture and both colours, the indices
            // listed below get a picture only, and the rest keep just the caption.
            if (PoeComando(i.indice)) {
                b->setPicture(FiguraComando(i.indice));
                b->setForeColor(CorTextoComando(i.indice));
                b->setBackColor(CorFundoComando(i.indice));
            } else if (i.indice == 7 || i.indice == 8 || i.indice == 97 || i.indice == 36 || i.indice == 37) {
                b->setPicture(FiguraComando(i.indice));
            }
            topo += altura + 30;
        }
        ++coluna;
    }
    auto *barra = new QLabel(Picture1);
    barra->setStyleSheet(QStringLiteral("background: black;"));
    barra->setGeometry(ui::twipsRect(14655, 60, 60, 10400));
    titulo(QStringLiteral("BARRA DO USUÁRIO"), ui::twipsRect(14760, 60, 4065, 330));
    // Slots are registered from 101 up, so slot 1 is button 101 and the palette indices stay free.
    for (int n = 1; n <= QtdSlots; ++n)
        novoBotao(100 + n, PosicaoSlot(GeometriaConfiguracao, n));
    // The template of a swap, out of sight.
    novoBotao(0, ui::twipsRect(0, -800, 1410, 600));
    // The brushes start black and on the button face.
    mostraPincel(7, edicao_.corPincelTexto);
    // The palette loop must have created buttons 7 and 8 by now, because mostraPincel uses the
    // button it looks up without testing for nullptr. The same holds for the slot buttons and
    // mostraSlots.
    mostraPincel(8, edicao_.corPincelFundo);
    mostraSlots();
    // The window's keys reach the key holder, whose Esc closes it.
    guardaTeclas()->installEventFilter(this);
}

MenuUsoCnf::~MenuUsoCnf() = default;

// Creates a button owned by Picture1 and registers it under its index. The event filter and the
// drop acceptance set here are what let eventFilter treat it as a drag source and as a target.
ui::PictureButton *MenuUsoCnf::novoBotao(int indice, const QRect &onde)
{
    auto *b = new ui::PictureButton(Picture1);
    b->setObjectName(QStringLiteral("SSRibbon1_%1").arg(indice));
    b->setGeometry(onde);
    b->setAcceptDrops(true);
    b->installEventFilter(this);
    SSRibbon1[indice] = b;
    connect(b, &ui::PictureButton::Click, this,
            [this, indice](bool v) { acaoGuardada([&] { SSRibbon1_Click(indice, v); }); });
    return b;
}

// Uses find rather than the index operator, so asking for an unknown index adds no empty entry to
// the map.
ui::PictureButton *MenuUsoCnf::botaoIndice(int indice) const
{
    auto it = SSRibbon1.find(indice);
    return it == SSRibbon1.end() ? nullptr : it->second;
}

void MenuUsoCnf::mostraPincel(int indice, qint32 cor)
{
    // The brush shows its colour as its face; its caption stays readable on it.
    ui::PictureButton *b = botaoIndice(indice);
    b->setBackColor(cor);
    // Lightness runs from 0 to 255: a black brush (0) gets white text, a white one (255) gets
    // black text.
    b->setForeColor(ui::toQColor(cor).lightness() < 128 ? 0xFFFFFF : 0);
}

void MenuUsoCnf::mostraSlots()
{
    for (int n = 1; n <= QtdSlots; ++n)
        MostraSlot(*botaoIndice(100 + n), edicao_.conteudo()[size_t(n)]);
}

void MenuUsoCnf::SSRibbon1_MouseDown(int indice)
{
    OrigemArraste = 0;
    // These three buttons act on a click and cannot be dragged: OrigemArraste stays 0, so the
    // MouseMove test against the index fails.
    if (indice >= 36 && indice <= 38)
        return;
    OrigemArraste = indice;
}

void MenuUsoCnf::SSRibbon1_DragDrop(int indice)
{
    // The source is taken and cleared before anything else runs, so a drop with no new press
    // behind it carries 0 instead of an old index.
    const int origem = OrigemArraste;
    OrigemArraste = 0;
    if (edicao_.Solta(origem, indice))
        mostraSlots();
    QCoreApplication::processEvents();
}

void MenuUsoCnf::SSRibbon1_Click(int indice, bool value)
{
    // Only the pressed state acts. Setting the button back to false further down therefore cannot
    // start the action again.
    if (!value)
        return;
    ui::PictureButton *b = botaoIndice(indice);
    if (indice == 36 || indice == 37) {
        // A reference into edicao_: assigning the new colour below changes the brush itself, and
        // the comparison skips the repaint when the colour is unchanged.
        qint32 &cor = indice == 36 ? edicao_.corPincelTexto : edicao_.corPincelFundo;
        const qint32 nova = Module1::EscolheCor(cor);
        if (nova != cor) {
            cor = nova;
            mostraPincel(indice == 36 ? 7 : 8, cor);
        }
    } else if (indice == 38) {
        // The button is reset before the dialog closes, and the return skips the common reset at
        // the end.
        b->setValue(false);
        reject();
        return;
    }
    b->setValue(false);
}

void MenuUsoCnf::keyPressEvent(QKeyEvent *e)
{
    if (e->key() == Qt::Key_Escape) {
        close();
        return;
    }
    PadraoDialogo::keyPressEvent(e);
}

bool MenuUsoCnf::eventFilter(QObject *watched, QEvent *e)
{
    if (watched == guardaTeclas() && e->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent *>(e)->key() == Qt::Key_Escape) {
        close();
        return true;
    }
    auto *b = qobject_cast<ui::PictureButton *>(watched);
    int indice = -1;
    // The map is searched by pointer. A watched object that is not a registered button leaves the
    // index at -1 and goes to the base class.
    for (const auto &[i, botao] : SSRibbon1)
        if (botao == b)
            indice = i;
    if (indice < 0)
        return PadraoDialogo::eventFilter(watched, e);
    switch (e->type()) {
    case QEvent::MouseButtonPress:
        SSRibbon1_MouseDown(indice);
        inicioArraste_ = static_cast<QMouseEvent *>(e)->position().toPoint();
        break;
    case QEvent::MouseMove: {
        auto *m = static_cast<QMouseEvent *>(e);
        // A drag needs a press recorded on this same button, the left button still held and enough
        // distance from the press point, so a slightly shaky click remains a click.
        if (OrigemArraste != indice || !(m->buttons() & Qt::LeftButton) ||
            (m->position().toPoint() - inicioArraste_).manhattanLength() < QApplication::startDragDistance())
            break;
        // The pointer carries the button's drag icon, or the button itself when it has none.
        auto *drag = new QDrag(b);
        auto *dados = new QMimeData;
        dados->setData(TipoArraste, QByteArray::number(indice));
        // The drag takes ownership of the mime data, so it is not deleted here.
        drag->setMimeData(dados);
        // Above 100 the icon comes from the slot's content, so index 103 reads element 3; other
        // buttons use their command's icon.
        QPixmap icone = indice > 100 ? edicao_.conteudo()[size_t(indice - 100)].icone : IconeComando(indice);
        if (icone.isNull() || (indice <= 100 && !ItemDaPaleta(indice)))
            icone = b->grab();
        drag->setPixmap(icone);
        b->setValue(false);
        // Blocks until the drag ends. A drop on one of these buttons is handled inside this call,
        // through the Drop case below.
        drag->exec(Qt::MoveAction);
        return true;
    }
    case QEvent::DragEnter:
    case QEvent::DragMove: {
        // Drag enter and drag move events both derive from QDropEvent, so one cast serves the two
        // cases.
        auto *d = static_cast<QDropEvent *>(e);
        if (d->mimeData()->hasFormat(TipoArraste)) {
            d->acceptProposedAction();
            return true;
        }
        break;
    }
    case QEvent::Drop: {
        auto *d = static_cast<QDropEvent *>(e);
        // Only the format is checked here; the source index comes from OrigemArraste, not from the
        // mime data.
        if (d->mimeData()->hasFormat(TipoArraste)) {
            d->acceptProposedAction();
            SSRibbon1_DragDrop(indice);
            return true;
        }
        break;
    }
    default:
        break;
    }
    return PadraoDialogo::eventFilter(watched, e);
}

} // namespace accessories
