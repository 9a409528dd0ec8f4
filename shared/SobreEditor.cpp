// The editor's about window: its labels, links and close button.
#include "shared/SobreEditor.h"

#include "ui/Colors.h"
#include "ui/PictureButton.h"
#include "ui/Shell.h"

#include <QEvent>
#include <QFrame>
#include <QLabel>
#include <QPainter>
#include <QPixmap>

namespace shared {

namespace {

// The window's picture: a sheet of cells under the program's initials.
QPixmap figuraPrograma()
{
    QPixmap px(ui::twipsToPixels(1200), ui::twipsToPixels(1200));
    px.fill(Qt::transparent);
    QPainter p(&px);
    p.setRenderHint(QPainter::Antialiasing);
    // The inset of 2 keeps the outline's pen, 2 wide, inside the picture. An 80-pixel picture
    // leaves a sheet from 2 to 78, with column lines at 21, 40 and 59.
    const QRectF r = QRectF(px.rect()).adjusted(2, 2, -2, -2);
    p.setPen(QPen(QColor(0x1F, 0x4E, 0x79), 2));
    p.setBrush(QColor(0xF4, 0xF8, 0xFC));
    p.drawRoundedRect(r, 8, 8);
    p.setPen(QPen(QColor(0x9D, 0xB4, 0xCC), 1));
    for (int i = 1; i < 4; ++i) {
        const double y = r.top() + r.height() * (0.45 + 0.14 * i) - 8;
        p.drawLine(QPointF(r.left() + 6, y), QPointF(r.right() - 6, y));
        const double x = r.left() + r.width() * i / 4.0;
        p.drawLine(QPointF(x, r.top() + r.height() * 0.5), QPointF(x, r.bottom() - 6));
    }
    QFont f = ui::fontPoints(QStringLiteral("Arial"), 15, true);
    p.setFont(f);
    p.setPen(QColor(0x1F, 0x4E, 0x79));
    p.drawText(QRectF(r.left(), r.top() + 4, r.width(), r.height() * 0.45), Qt::AlignCenter, QStringLiteral("S8"));
    return px;
}

} // namespace

SobreEditor::SobreEditor(const SobreHost &host, QWidget *parent)
    : PadraoDialogo(parent, Topico), host_(host)
{
    setWindowTitle(QStringLiteral("Quenvo Planilhas, Editor e Visualizador de Relatórios"));
    setFixedSize(ui::twipsToPixels(6600), ui::twipsToPixels(3300));
    // The host's flag stays true from here until the destructor, so it follows the life of the
    // object and not its visibility.
    if (host_.SobreAberto)
        *host_.SobreAberto = true;
    const QFont texto = ui::fontPoints(QStringLiteral("Arial"), 9);

    auto *painel = new QFrame(this);
    painel->setFrameShape(QFrame::Panel);
    painel->setFrameShadow(QFrame::Sunken);
    painel->setGeometry(ui::twipsRect(120, 120, 6360, 2340));
    // Without this the panel would not paint the white set in its palette.
    painel->setAutoFillBackground(true);
    QPalette pal = painel->palette();
    pal.setColor(QPalette::Window, Qt::white);
    painel->setPalette(pal);

    Picture2 = new QLabel(painel);
    Picture2->setPixmap(figuraPrograma());
    Picture2->setGeometry(ui::twipsRect(180, 180, 1200, 1200));

    // The number is the label's place in LblQuenvo, not its order on the screen. The font settings
    // below and LblQuenvo_Click rely on 1 for the title, 4 for the site and 5 for the support
    // address.
    const struct {
        int indice;
        QString texto;
        QRect lugar;
    } nomes[] = {
        {1, QStringLiteral("Qo-Duruze8 (Editor Quenvo)"), ui::twipsRect(1560, 180, 4600, 360)},
        {3, QStringLiteral("Versão 1.00.0004"), ui::twipsRect(1560, 560, 4600, 270)},
        {2, QStringLiteral("Planilhas, relatórios, impressão e visualização"),
         ui::twipsRect(1560, 860, 4700, 270)},
        {0, QStringLiteral("Acesse:"), ui::twipsRect(1560, 1500, 780, 270)},
        {4, QString::fromUtf8(EnderecoSiteEditor), ui::twipsRect(2340, 1500, 3800, 270)},
        {6, QStringLiteral("Envie:"), ui::twipsRect(1560, 1830, 780, 270)},
        {5, QString::fromUtf8(EnderecoSuporte), ui::twipsRect(2340, 1830, 3800, 270)},
    };
    for (const auto &n : nomes) {
        auto *l = new QLabel(n.texto, painel);
        l->setGeometry(n.lugar);
        l->setFont(texto);
        // A QLabel has no click signal, so releases of the mouse are caught in eventFilter.
        l->installEventFilter(this);
        LblQuenvo[n.indice] = l;
    }
    LblQuenvo[1]->setFont(ui::fontPoints(QStringLiteral("Arial"), 12, true));
    QFont link = texto;
    link.setUnderline(true);
    for (int i : {4, 5}) {
        LblQuenvo[i]->setFont(link);
        LblQuenvo[i]->setStyleSheet(QStringLiteral("color: #0000C0;"));
        LblQuenvo[i]->setCursor(Qt::PointingHandCursor);
    }

    auto *fechar = new ui::PictureButton(this);
    fechar->setCaption(QStringLiteral("&OK"));
    fechar->setGeometry(ui::twipsRect(5100, 2610, 1380, 480));
    adicionaBotao(fechar);
    // The letter gets no Ctrl tool here; it comes through the key holder, which has the focus once
    // the window is shown.
    defineTeclasAtalho(QStringLiteral("O"), false, false);
    // Esc presses the button too, as the first and only one of the row.
    defineBotaoFechar(1);

    // Kept in a member so that another opener can take its place; it must return false when the
    // address could not be opened.
    abreEndereco = [](const QString &endereco) { return ui::shellOpen(endereco); };
}

SobreEditor::~SobreEditor()
{
    if (host_.SobreAberto)
        *host_.SobreAberto = false;
}

void SobreEditor::LblQuenvo_Click(int indice)
{
    QString endereco;
    if (indice == 4)
        endereco = QString::fromUtf8(EnderecoSiteEditor);
    else if (indice == 5)
        endereco = QStringLiteral("mailto:") + QString::fromUtf8(EnderecoSuporte);
    else
        return;
    // A missing opener counts as a failure, like one that returns false. The host is told only if
    // it gave a hook for it.
    if ((!abreEndereco || !abreEndereco(endereco)) && host_.FalhaConexao)
        host_.FalhaConexao();
}

void SobreEditor::SSRib_Click(int indice, bool value)
{
    // The click also reports the button coming back up, with value false, which must not close the
    // window.
    if (indice == 1 && value)
        close();
}

bool SobreEditor::eventFilter(QObject *watched, QEvent *event)
{
    // A release of any mouse button counts as a click. The null test covers places of the array
    // not filled yet, as the filter is already installed while the constructor adds labels.
    if (event->type() == QEvent::MouseButtonRelease)
        for (int i = 0; i < 7; ++i)
            if (LblQuenvo[i] && watched == LblQuenvo[i])
                LblQuenvo_Click(i);
    // The event is passed on in every case, because the frame's own filter serves the key holder;
    // without this call the keys and the mark would stop working.
    return PadraoDialogo::eventFilter(watched, event);
}

} // namespace shared
