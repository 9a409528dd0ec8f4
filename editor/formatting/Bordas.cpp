// The borders window.
#include "formatting/Bordas.h"

#include "formatting/Moldura.h"

#include "grid/Spread.h"
#include "ui/Colors.h"
#include "ui/PictureButton.h"
#include "workspace/Module1.h"

#include <QApplication>
#include <QCoreApplication>
#include <QGroupBox>
#include <QLabel>
#include <QPainter>

namespace formatting {

namespace {
// Colour values hold red in the lowest byte and blue in the highest, so 0x0000FF is red and
// 0xFF0000 blue, the reverse of the usual RGB hex order.
constexpr long CorEstilo = 0x00FFFF;  // the chosen style: yellow
constexpr long CorLado = 0x0000FF;    // the chosen side: red
constexpr long CorModo = 0xFF0000;    // the chosen mode: blue

// The picture of a line style: a horizontal line drawn as the sheet draws it.
QPixmap desenhoLinha(int estiloGrade)
{
    QPixmap p(ui::twipsToPixels(1000), ui::twipsToPixels(150));
    p.fill(Qt::transparent);
    QPainter pt(&p);
    Qt::PenStyle st = Qt::SolidLine;
    // Styles ten apart share a dash pattern and differ only in thickness: button 3 is grid style
    // 2, dashed at 2 pixels, and button 8 is style 12, dashed at 1 pixel.
    switch (estiloGrade) {
    case 2: case 12: st = Qt::DashLine; break;
    case 3: case 13: st = Qt::DotLine; break;
    case 4: case 14: st = Qt::DashDotLine; break;
    case 5: case 15: st = Qt::DashDotDotLine; break;
    default: break;
    }
    QPen caneta(Qt::black, estiloGrade >= 11 ? 1 : 2, st);
    pt.setPen(caneta);
    pt.drawLine(2, p.height() / 2, p.width() - 3, p.height() / 2);
    return p;
}

// The picture of a mode: a block of 3 x 2 cells framed cell by cell, or only along its outline.
QPixmap desenhoModo(bool contorno)
{
    const int w = 48, h = 32;
    // One pixel larger than the drawing, since the grid lines run up to x = 48 and y = 32, both
    // included.
    QPixmap p(w + 1, h + 1);
    p.fill(Qt::white);
    QPainter pt(&p);
    pt.setPen(QPen(QColor(0xC0, 0xC0, 0xC0), 1, Qt::DotLine));
    for (int i = 1; i < 3; ++i)
        pt.drawLine(i * w / 3, 0, i * w / 3, h);
    pt.drawLine(0, h / 2, w, h / 2);
    pt.setPen(QPen(Qt::black, 2));
    // The inner lines, at x = 16 and 32 and at y = 16, turn black only for the every-cell mode;
    // the outline below is drawn for both.
    if (!contorno) {
        for (int i = 1; i < 3; ++i)
            pt.drawLine(i * w / 3, 0, i * w / 3, h);
        pt.drawLine(0, h / 2, w, h / 2);
    }
    pt.drawRect(1, 1, w - 2, h - 2);
    return p;
}

QGroupBox *quadroEm(QWidget *pai, const QString &titulo, const QRect &r)
{
    auto *q = textoClaro(new QGroupBox(titulo, pai));
    q->setGeometry(r);
    return q;
}
} // namespace

// One static instance serves every window of this class. It is handed out by reference, so the
// click handlers write straight into what the next window starts from.
AjustesBorda &Bordas::escolhas()
{
    static AjustesBorda a;
    return a;
}

Bordas::Bordas(QWidget *parent) : PadraoDialogo(parent, 25)
{
    setWindowTitle(QStringLiteral("Bordas das Células"));
    setWindowFlags(windowFlags() & ~(Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
    setFixedSize(ui::twipsToPixels(6420), ui::twipsToPixels(3720));
    setFont(ui::fontPoints(QStringLiteral("Arial"), 8));

    QGroupBox *qEstilo = quadroEm(this, QStringLiteral("Estilo da Linha"), ui::twipsRect(120, 60, 3840, 2040));
    const char *legendas[12] = {"Default", "Branco", "Sólido", "", "", "", "", "Sólido Fino", "", "", "", ""};
    for (int i = 0; i < 12; ++i) {
        auto *b = new ui::PictureButton(qEstilo);
        if (*legendas[i])
            b->setCaption(QString::fromUtf8(legendas[i]));
        else
            b->setPicture(desenhoLinha(EstiloDaGrade(i)));
        // Three buttons to a row, filled left to right: button 7 lands in column 1 of row 2, at x
        // = 1335 and y = 1140 twips.
        b->setGeometry(ui::twipsRect(90 + (i % 3) * 1245, 270 + (i / 3) * 435, 1185, 390));
        // The index is later used as the style number itself, for the highlight and in
        // EstiloDaGrade, so the buttons must be added in the order of the style table.
        const int indice = SSRibGer.add(b);
        connect(b, &ui::PictureButton::Click, this, [this, indice](bool v) {
            if (v)
                SSRibGer_Click(indice);
        });
    }

    QGroupBox *qLado = quadroEm(this, QStringLiteral("Lados"), ui::twipsRect(4080, 60, 2220, 1500));
    const char *lados[5] = {"Tudo", "Cima", "Esq.", "Baixo", "Dir."};
    // The places form a cross around "Tudo". Their order follows the side numbers of AjustesBorda,
    // so captions, places and numbers must be changed together.
    const QPoint lugares[5] = {{750, 660}, {750, 240}, {60, 660}, {750, 1080}, {1440, 660}};
    for (int i = 0; i < 5; ++i) {
        auto *b = new ui::PictureButton(qLado);
        b->setCaption(QString::fromUtf8(lados[i]));
        b->setGeometry(ui::twipsRect(lugares[i].x(), lugares[i].y(), 690, 390));
        const int indice = SSRibQua.add(b);
        connect(b, &ui::PictureButton::Click, this, [this, indice](bool v) {
            if (v)
                SSRibQua_Click(indice);
        });
    }

    QGroupBox *qModo = quadroEm(this, QStringLiteral("Aplicar em"), ui::twipsRect(4080, 1620, 2220, 1020));
    for (int i = 0; i < 2; ++i) {
        auto *b = new ui::PictureButton(qModo);
        // The second button, index 1, is the outline, matching the value AplicaBordas tests in
        // modo.
        b->setPicture(desenhoModo(i == 1));
        b->setGeometry(ui::twipsRect(90 + i * 1050, 240, 990, 690));
        b->setToolTip(i == 0 ? QStringLiteral("Todas as células") : QStringLiteral("Contorno do bloco"));
        const int indice = SSRibCel.add(b);
        connect(b, &ui::PictureButton::Click, this, [this, indice](bool v) {
            if (v)
                SSRibCel_Click(indice);
        });
    }

    SSRibCor = new ui::PictureButton(this);
    SSRibCor->setCaption(QStringLiteral("Cor "));
    SSRibCor->setGeometry(ui::twipsRect(120, 2220, 3840, 420));
    connect(SSRibCor, &ui::PictureButton::Click, this, [this](bool v) {
        if (v)
            acaoGuardada([this] { SSRibCor_Click(); });
    });

    const char *botoes[] = {"&Ok", "&Aplicar", "&Fechar"};
    for (int i = 0; i < 3; ++i) {
        auto *b = new ui::PictureButton(this);
        b->setCaption(QString::fromUtf8(botoes[i]));
        b->setGeometry(ui::twipsRect(360 + i * 2040, 3000, 1620, 480));
        adicionaBotao(b);
    }
    // The letters come from the key holder alone, bare or with any shift state.
    defineTeclasAtalho(QStringLiteral("OAF"), false, false);
    defineBotaoFechar(3);

    // Opening: the active cell's border gives the colour, the style and the side; the mode is
    // the outline again.
    AjustesBorda &a = escolhas();
    // Mode and colour are reset before the cell is read, because LeBorda leaves its argument
    // untouched when the grid refuses the read. The style and side of the previous window then
    // stay chosen, as the side also does for a cell without lines.
    a.modo = 1;
    a.cor = 0;
    if (grid::Spread *g = Module1::SpreadAtivo)
        LeBorda(*g, g->ActiveCol(), g->ActiveRow(), a);
    SSRibCor->setBackColor(long(a.cor));
    // White text goes on dark colours and black on light ones, split at a grey level of 128: pure
    // blue gives 39 and gets white, yellow gives 215 and gets black.
    SSRibCor->setForeColor(qGray(ui::toQColor(long(a.cor)).rgb()) < 128 ? ui::CorBranca : 0);
    SSRibGer[a.estilo]->setBackColor(CorEstilo);
    SSRibQua[a.lado]->setBackColor(CorLado);
    SSRibCel[a.modo]->setBackColor(CorModo);
    marcaBotao(1);
}

AjustesBorda Bordas::ajustes() const
{
    AjustesBorda a = escolhas();
    // The colour picker writes only to the button, not to the kept choices, so the button holds
    // the current colour.
    a.cor = grid::Color(SSRibCor->backColor());
    return a;
}

void Bordas::SSRibGer_Click(int indice)
{
    AjustesBorda &a = escolhas();
    if (indice != a.estilo) {
        // The old button must lose its highlight before a.estilo is overwritten, as that field is
        // the only record of which one was lit.
        SSRibGer[a.estilo]->setBackColor(ui::CorFaceBotao);
        a.estilo = indice;
        SSRibGer[indice]->setBackColor(CorEstilo);
    }
    // The button is released at once, even when the choice did not change; the background colour
    // alone shows what is chosen.
    SSRibGer[indice]->setValue(false);
}

void Bordas::SSRibQua_Click(int indice)
{
    AjustesBorda &a = escolhas();
    if (indice != a.lado) {
        SSRibQua[a.lado]->setBackColor(ui::CorFaceBotao);
        a.lado = indice;
        SSRibQua[indice]->setBackColor(CorLado);
    }
    SSRibQua[indice]->setValue(false);
}

void Bordas::SSRibCel_Click(int indice)
{
    AjustesBorda &a = escolhas();
    // Clearing comes before painting, so pressing the mode already chosen leaves it blue without a
    // separate test.
    SSRibCel[a.modo]->setBackColor(ui::CorFaceBotao);
    SSRibCel[indice]->setBackColor(CorModo);
    a.modo = indice;
    SSRibCel[indice]->setValue(false);
}

void Bordas::SSRibCor_Click()
{
    const qint32 cor = Module1::EscolheCor(qint32(SSRibCor->backColor()));
    // DialogoOK is read right after the picker returns; unless it is set, the button keeps its
    // colour.
    if (Module1::DialogoOK) {
        SSRibCor->setBackColor(cor);
        SSRibCor->setForeColor(qGray(ui::toQColor(cor).rgb()) < 128 ? ui::CorBranca : 0);
    }
    SSRibCor->setValue(false);
    QCoreApplication::processEvents();
    activateWindow();
}

void Bordas::AplicaBordas()
{
    // The qualified name reaches the free function; inside the class the bare name would find this
    // method instead.
    formatting::AplicaBordas(ajustes());
    QCoreApplication::processEvents();
}

void Bordas::SSRib_Click(int indice, bool value)
{
    // Only a press acts. The release made by setValue(false) in the apply case must not start
    // another action.
    if (!value)
        return;
    switch (indice) {
    case 1:
        AplicaBordas();
        close();
        break;
    case 2:
        AplicaBordas();
        // The window stays open here, so the button has to be released before it can be pressed
        // again.
        botao(2)->setValue(false);
        activateWindow();
        break;
    case 3:
        close();
        break;
    }
}

} // namespace formatting
