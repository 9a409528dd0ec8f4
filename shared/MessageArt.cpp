// Artwork drawn with QPainter so that it scales with the device pixel ratio and needs no files.
#include "shared/MessageArt.h"

#include <QGuiApplication>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

namespace shared::arte {

namespace {

// Base colour of a kind, from which the icon and the band derive their lighter and darker shades.
// Informacao leaves the switch and takes the blue at the end, as would a value outside the enum.
QColor corDoTipo(Tipo tipo)
{
    switch (tipo) {
    case Tipo::Pergunta: return QColor(0x2e, 0x8b, 0x3a);
    case Tipo::Aviso: return QColor(0xe8, 0xb4, 0x00);
    case Tipo::Erro: return QColor(0xc6, 0x28, 0x28);
    case Tipo::Informacao: break;
    }
    return QColor(0x1f, 0x5f, 0xbf);
}

QPixmap tela(int w, int h)
{
    // The pixmap holds w * dpr by h * dpr device pixels and carries the ratio, so callers paint in
    // logical units: at ratio 2, tela(44, 44) has 88 x 88 pixels and is still drawn on as 44 x 44.
    // Without the fill its contents would be undefined.
    const qreal dpr = qGuiApp ? qGuiApp->devicePixelRatio() : 1.0;
    QPixmap pm(int(w * dpr), int(h * dpr));
    pm.setDevicePixelRatio(dpr);
    pm.fill(Qt::transparent);
    return pm;
}

void letra(QPainter &p, const QRectF &r, const QString &texto, const QColor &cor, int pixels)
{
    QFont f(QStringLiteral("Arial"));
    // Pixels rather than points keep the letter in proportion to the picture whatever the screen's
    // DPI.
    f.setPixelSize(pixels);
    f.setBold(true);
    p.setFont(f);
    p.setPen(cor);
    p.drawText(r, Qt::AlignCenter, texto);
}

} // namespace

QPixmap icone(Tipo tipo)
{
    QPixmap pm = tela(44, 44);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor base = corDoTipo(tipo);
    const QRectF r(3, 3, 38, 38);
    if (tipo == Tipo::Aviso) {
        QPainterPath tri;
        tri.moveTo(22, 3);
        tri.lineTo(42, 40);
        tri.lineTo(2, 40);
        tri.closeSubpath();
        QLinearGradient g(0, 3, 0, 40);
        g.setColorAt(0, base.lighter(130));
        g.setColorAt(1, base.darker(110));
        p.setPen(QPen(base.darker(160), 1.5));
        p.setBrush(g);
        p.drawPath(tri);
        // The letter's box runs from y 12 to 40, which centres it at 26, below the picture's
        // middle, where the triangle is wide enough for it.
        letra(p, QRectF(2, 12, 40, 28), QStringLiteral("!"), Qt::black, 24);
        return pm;
    }
    // The gradient starts 6 units up and left of the circle's centre, at (16, 16) instead of (22,
    // 22), so the light seems to fall from the upper left.
    QRadialGradient g(r.center() - QPointF(6, 6), 26);
    g.setColorAt(0, base.lighter(150));
    g.setColorAt(1, base.darker(115));
    p.setPen(QPen(base.darker(160), 1.5));
    p.setBrush(g);
    p.drawEllipse(r);
    if (tipo == Tipo::Erro) {
        p.setPen(QPen(Qt::white, 5, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(15, 15), QPointF(29, 29));
        p.drawLine(QPointF(29, 15), QPointF(15, 29));
    } else {
        letra(p, r, tipo == Tipo::Pergunta ? QStringLiteral("?") : QStringLiteral("i"), Qt::white, 28);
    }
    return pm;
}

QPixmap faixa(Tipo tipo)
{
    QPixmap pm = tela(422, 47);
    QPainter p(&pm);
    const QColor base = corDoTipo(tipo);
    QLinearGradient g(0, 0, 0, 47);
    g.setColorAt(0, base.lighter(160));
    g.setColorAt(0.5, base);
    g.setColorAt(1, base.darker(130));
    p.fillRect(QRect(0, 0, 422, 47), g);
    // A light first row and a dark last row (0 and 46 of the 47) give the band a raised edge.
    p.setPen(base.lighter(185));
    p.drawLine(0, 0, 421, 0);
    p.setPen(base.darker(170));
    p.drawLine(0, 46, 421, 46);
    return pm;
}

// A number other than 1, 2 or 3 gets the no-entry sign, so a further button needs its own case
// before the default.
QPixmap glifo(int botao)
{
    QPixmap pm = tela(14, 14);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    switch (botao) {
    case 1:
    case 2: {  // Ok and Sim: a green tick
        p.setPen(QPen(QColor(0x1c, 0x8c, 0x2a), 2.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        QPainterPath tick;
        tick.moveTo(2, 7.5);
        tick.lineTo(5.5, 11);
        tick.lineTo(12, 3);
        p.drawPath(tick);
        break;
    }
    case 3:  // Não: a red cross
        p.setPen(QPen(QColor(0xc0, 0x20, 0x20), 2.6, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(3, 3), QPointF(11, 11));
        p.drawLine(QPointF(11, 3), QPointF(3, 11));
        break;
    default:  // Cancelar: a no-entry sign
        p.setPen(QPen(QColor(0xc0, 0x20, 0x20), 2.2));
        p.drawEllipse(QRectF(1.5, 1.5, 11, 11));
        p.drawLine(QPointF(3.5, 10.5), QPointF(10.5, 3.5));
        break;
    }
    return pm;
}

} // namespace shared::arte
