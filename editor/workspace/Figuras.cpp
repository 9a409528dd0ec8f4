// The glyphs, drawn on a 24-unit square: sheets, folders, lines, arrows, letters and the few
// objects the tools name.
#include "workspace/Figuras.h"

#include <QFont>
#include <QPainter>
#include <QPainterPath>
#include <cmath>
#include <functional>
#include <map>

namespace workspace {

namespace {

// The palette is shared by the helpers and the figures, so changing one colour alters many glyphs
// at once; Tinta, for instance, outlines the boxes, sheets, disks and padlocks alike.
const QColor Tinta(0x30, 0x3A, 0x46);
const QColor Azul(0x2A, 0x6E, 0xBB);
const QColor Verde(0x2E, 0x8B, 0x57);
const QColor Vermelho(0xC6, 0x28, 0x28);
const QColor Amarelo(0xF2, 0xB7, 0x05);
const QColor Papel(0xFF, 0xFF, 0xFF);
const QColor Cinza(0x90, 0x99, 0xA4);

using Desenho = std::function<void(QPainter &)>;

void pena(QPainter &p, const QColor &c, double largura = 1.6)
{
    p.setPen(QPen(c, largura, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
}

// A box outlined in ink and filled.
void caixa(QPainter &p, const QRectF &r, const QBrush &fundo, double largura = 1.2)
{
    // Pen and brush stay set on return. Several figures go on drawing with this ink outline and
    // change only the brush, so restoring the painter here would alter them.
    pena(p, Tinta, largura);
    p.setBrush(fundo);
    p.drawRect(r);
}

// A band of colour without outline: the colour a tool applies, under its glyph.
void faixa(QPainter &p, const QColor &cor)
{
    // This leaves the painter without a pen, so a shape drawn after it would have no outline; the
    // figures that use it call it last.
    p.setPen(Qt::NoPen);
    p.setBrush(cor);
    p.drawRect(QRectF(3, 18.5, 18, 3.5));
}

// A disk: blue body with its white shutter along the top.
void disquete(QPainter &p, const QRectF &r)
{
    pena(p, Tinta, 1.2);
    p.setBrush(Azul);
    p.drawRoundedRect(r, 1.5, 1.5);
    p.setBrush(Papel);
    // The shutter is sized from the body, so disks of different sizes keep their look. A body 17
    // wide at 3.5 gets a shutter 10.2 wide starting at 6.9.
    p.drawRect(QRectF(r.left() + r.width() * 0.2, r.top(), r.width() * 0.6, r.height() / 3));
}

// A magnifying glass: a lens and its handle going down to the right.
void lupa(QPainter &p, QPointF centro, double raio, QPointF ponta, double largura)
{
    pena(p, Tinta, largura);
    p.setBrush(QColor(0xD6, 0xEA, 0xF8));
    p.drawEllipse(centro, raio, raio);
    // The handle starts on the rim at 45 degrees, where both offsets are the radius over the
    // square root of 2. A radius of 6 around (10, 10) gives a start near (14.2, 14.2).
    const double d = raio / std::sqrt(2.0);
    p.drawLine(centro + QPointF(d, d), ponta);
}

// A round badge filling the square.
void selo(QPainter &p, const QColor &cor)
{
    pena(p, cor.darker(125), 1.2);
    p.setBrush(cor);
    p.drawEllipse(QPointF(12, 12), 9.5, 9.5);
}

// The outline is a rectangle with its top right corner cut by 4 units; a narrower or lower
// rectangle keeps the same cut, as it does not scale with the sheet.
void folha(QPainter &p, const QRectF &r = QRectF(5, 2.5, 14, 19))
{
    pena(p, Tinta, 1.3);
    p.setBrush(Papel);
    QPainterPath c;
    c.moveTo(r.left(), r.top());
    c.lineTo(r.right() - 4, r.top());
    c.lineTo(r.right(), r.top() + 4);
    c.lineTo(r.right(), r.bottom());
    c.lineTo(r.left(), r.bottom());
    c.closeSubpath();
    p.drawPath(c);
}

// Two lines each way split the box into three by three. They come after the box because its fill
// would cover them. Figures that highlight a row or column place their rectangle on these thirds
// by hand, so changing the division would misplace them.
void grade(QPainter &p, const QRectF &r, const QColor &linha = Cinza)
{
    caixa(p, r, Papel);
    pena(p, linha, 1);
    for (int i = 1; i < 3; ++i) {
        p.drawLine(QPointF(r.left() + r.width() * i / 3, r.top()), QPointF(r.left() + r.width() * i / 3, r.bottom()));
        p.drawLine(QPointF(r.left(), r.top() + r.height() * i / 3), QPointF(r.right(), r.top() + r.height() * i / 3));
    }
}

void letra(QPainter &p, const QString &t, const QRectF &r, const QColor &c, double pontos, bool negrito = true,
           bool italico = false)
{
    QFont f(QStringLiteral("DejaVu Sans"));
    // The size is in units of the square, despite the parameter's name, and its fraction is cut
    // off. The painter's scale enlarges it: size 9 becomes 12 pixels high in a 32-pixel picture.
    f.setPixelSize(int(pontos));
    f.setBold(negrito);
    f.setItalic(italico);
    p.setFont(f);
    p.setPen(c);
    p.drawText(r, Qt::AlignCenter, t);
}

void seta(QPainter &p, QPointF de, QPointF para, const QColor &c)
{
    pena(p, c, 2);
    p.drawLine(de, para);
    const QPointF d = para - de;
    const double n = std::hypot(d.x(), d.y());
    // An arrow of no length has no direction, and dividing by n would give invalid points, so it
    // gets no head.
    if (n == 0)
        return;
    // Here u points along the arrow and v across it; each barb ends 4 units back and 3 to the
    // side. From (19.5, 12) to (19.5, 3), u is (0, -1), v is (1, 0), and the barbs end at (16.5,
    // 7) and (22.5, 7).
    const QPointF u = d / n, v(-u.y(), u.x());
    p.drawLine(para, para - u * 4 + v * 3);
    p.drawLine(para, para - u * 4 - v * 3);
}

void curva(QPainter &p, bool paraTras)
{
    // The undo arrow turns back to the left; redo is its mirror image.
    p.save();
    // Every x becomes 24 - x, which moves the arrow's tip from 6 to 18. The surrounding save and
    // restore keep the mirroring from reaching later drawing.
    if (!paraTras) {
        p.translate(24, 0);
        p.scale(-1, 1);
    }
    pena(p, Azul, 2.2);
    QPainterPath c;
    c.moveTo(6, 10);
    c.cubicTo(10, 4, 20, 5, 19, 13);
    c.cubicTo(18.5, 17, 15, 19, 12, 19);
    // No brush is set here, so the arc stays open only while the painter has none, as on a fresh
    // painter. Drawing a filled shape first would fill the curve too.
    p.drawPath(c);
    p.drawLine(QPointF(6, 10), QPointF(5, 4.5));
    p.drawLine(QPointF(6, 10), QPointF(11.5, 10.5));
    p.restore();
}

void linhas(QPainter &p, int alinhamento)
{
    // Text lines aligned left (0), centred (1) or right (2).
    pena(p, Tinta, 2);
    const double larguras[] = {16, 10, 14, 8};
    for (int i = 0; i < 4; ++i) {
        const double w = larguras[i], y = 5 + i * 4.6;
        // Lines keep to the span from 4 to 20. The one 10 wide runs from 4 to 14 at the left, 7 to
        // 17 centred and 10 to 20 at the right; a value other than 0 or 1 aligns right.
        const double x = alinhamento == 0 ? 4 : alinhamento == 1 ? 12 - w / 2 : 20 - w;
        p.drawLine(QPointF(x, y), QPointF(x + w, y));
    }
}

void vertical(QPainter &p, int lugar)
{
    // A cell with its text at the top (0), middle (1) or bottom (2).
    caixa(p, QRectF(3.5, 3.5, 17, 17), Papel, 1.3);
    pena(p, Azul, 2.4);
    // The top and bottom positions lie 3.5 units inside the cell's edges, and 12 is its exact
    // middle.
    const double y = lugar == 0 ? 7 : lugar == 1 ? 12 : 17;
    p.drawLine(QPointF(7, y), QPointF(17, y));
}

void cadeado(QPainter &p, bool fechado)
{
    pena(p, Tinta, 2);
    // The brush must be cleared, since the painter would otherwise fill the shackle with what an
    // earlier shape left, such as the white of the grid in celulasTrancadas.
    p.setBrush(Qt::NoBrush);
    QPainterPath arco;
    arco.moveTo(8, 11);
    arco.lineTo(8, 8);
    // Starting at 180 degrees, the left end at (8, 8), the negative sweep runs clockwise over the
    // top to (16, 8). The right leg then reaches the body at 11 when closed; when open it leaves a
    // gap from 8 to 11.
    arco.arcTo(QRectF(8, 3.5, 8, 9), 180, -180);
    arco.lineTo(16, fechado ? 11 : 6);  // an open shackle stands free on its right
    p.drawPath(arco);
    p.setBrush(fechado ? Amarelo : Verde);
    pena(p, Tinta, 1.3);
    p.drawRoundedRect(QRectF(5.5, 11, 13, 10), 1.5, 1.5);
    p.setBrush(Tinta);
    p.drawEllipse(QPointF(12, 16), 1.4, 1.4);
}

// The edit lock's tool: the worksheet under its padlock.
void celulasTrancadas(QPainter &p, bool fechado)
{
    // The grid goes first so that the padlock covers its lower right part.
    grade(p, QRectF(2.5, 2.5, 13, 13));
    cadeado(p, fechado);
}

// The user's moving of rows (or columns): a line of the sheet with the arrows it moves along,
// in colour while the moving is on and grey while it is off.
void moverLinhas(QPainter &p, bool colunas, bool ligado)
{
    p.save();
    // The column version is the row drawing turned a quarter anticlockwise about the centre (12,
    // 12). The painter applies these steps to points in reverse order, hence the shift back last.
    // The arrows at x 19.5 end up running across the top at y 4.5.
    if (colunas) {
        p.translate(12, 12);
        p.rotate(-90);
        p.translate(-12, -12);
    }
    grade(p, QRectF(2.5, 2.5, 12, 19));
    // This covers the middle third of the grid: 19 / 3 is about 6.3, so the row starts near 8.8.
    caixa(p, QRectF(2.5, 8.8, 12, 6.3), ligado ? Azul : Cinza);
    const QColor cor = ligado ? Verde : Cinza;
    seta(p, QPointF(19.5, 12), QPointF(19.5, 3), cor);
    seta(p, QPointF(19.5, 12), QPointF(19.5, 21), cor);
    p.restore();
}

void janelas(QPainter &p, int arranjo)
{
    // Each window is an opaque box with a 3-unit title strip on top, so in the cascade the later
    // windows cover the earlier ones, and the order of the calls is the stacking order.
    auto janela = [&p](const QRectF &r) {
        caixa(p, r, Papel);
        caixa(p, QRectF(r.left(), r.top(), r.width(), 3), Azul);
    };
    if (arranjo == 0) { // side by side
        janela(QRectF(2.5, 4, 9, 16));
        janela(QRectF(12.5, 4, 9, 16));
    } else if (arranjo == 1) { // one above the other
        janela(QRectF(3, 2.5, 18, 9));
        janela(QRectF(3, 12.5, 18, 9));
    } else if (arranjo == 2) { // cascade
        janela(QRectF(2.5, 2.5, 13, 11));
        janela(QRectF(6, 6.5, 13, 11));
        janela(QRectF(9.5, 10.5, 12, 11));
    } else { // filling the area
        janela(QRectF(2.5, 2.5, 19, 19));
        seta(p, QPointF(8, 16), QPointF(17, 7), Tinta);
    }
}

// The table is built on the first call and shared from then on. Its keys are the exact,
// case-sensitive names that TemFigura and Figura look up; a new glyph needs only an entry here,
// drawn within 0 to 24 on both axes. Each entry starts on a fresh painter, so it cannot count on
// state from another entry.
const std::map<QString, Desenho> &desenhos()
{
    static const std::map<QString, Desenho> d = {
        {QStringLiteral("novo"), [](QPainter &p) { folha(p); letra(p, QStringLiteral("+"), QRectF(9, 8, 12, 12), Verde, 13); }},
        {QStringLiteral("abrir"), [](QPainter &p) {
             // The open flap drawn next uses the ink pen this box leaves behind.
             caixa(p, QRectF(2.5, 6, 17, 14), Amarelo.lighter(120));
             p.setBrush(Amarelo);
             QPainterPath c;
             c.moveTo(2.5, 20);
             c.lineTo(6, 11);
             c.lineTo(22, 11);
             c.lineTo(19.5, 20);
             c.closeSubpath();
             p.drawPath(c);
         }},
        {QStringLiteral("salvar"), [](QPainter &p) {
             disquete(p, QRectF(3.5, 3.5, 17, 17));
             caixa(p, QRectF(6.5, 13, 11, 7.5), Cinza.lighter(130));
         }},
        {QStringLiteral("salvar-como"), [](QPainter &p) {
             disquete(p, QRectF(2.5, 2.5, 15, 15));
             pena(p, Vermelho, 2.4);
             p.drawLine(QPointF(13, 21), QPointF(21.5, 12.5));
         }},
        {QStringLiteral("imagem"), [](QPainter &p) {
             caixa(p, QRectF(2.5, 4.5, 19, 15), QColor(0xD6, 0xEA, 0xF8));
             p.setBrush(Verde);
             QPainterPath m;
             m.moveTo(3, 19);
             m.lineTo(9, 11);
             m.lineTo(13, 16);
             m.lineTo(16, 13);
             m.lineTo(21, 19);
             m.closeSubpath();
             p.drawPath(m);
             p.setBrush(Amarelo);
             p.drawEllipse(QPointF(16.5, 8.5), 2, 2);
         }},
        {QStringLiteral("planilha"), [](QPainter &p) {
             grade(p, QRectF(2.5, 3.5, 19, 17));
             // The header strip is laid over the finished grid; drawn first, it would vanish under
             // the grid's white fill.
             caixa(p, QRectF(2.5, 3.5, 19, 4.5), Verde);
         }},
        {QStringLiteral("pagina"), [](QPainter &p) {
             folha(p);
             pena(p, Azul, 1);
             p.setBrush(Qt::NoBrush);
             p.drawRect(QRectF(7.5, 6, 9, 12.5));
         }},
        {QStringLiteral("area"), [](QPainter &p) {
             grade(p, QRectF(2.5, 2.5, 19, 19));
             pena(p, Vermelho, 1.6);
             // An alpha of 50 out of 255 tints the area by about a fifth, so the grid lines remain
             // visible through it.
             p.setBrush(QColor(0xC6, 0x28, 0x28, 50));
             // The rectangle takes the second and third columns of the middle row: each cell is 19
             // / 3, about 6.33, giving a start near 8.8 and a width near 12.7.
             p.drawRect(QRectF(8.8, 8.8, 12.7, 6.3));
         }},
        {QStringLiteral("visualizar"), [](QPainter &p) {
             folha(p, QRectF(3, 2.5, 13, 17));
             lupa(p, QPointF(14, 14), 4.5, QPointF(21.5, 21.5), 2.2);
         }},
        {QStringLiteral("imprimir"), [](QPainter &p) {
             caixa(p, QRectF(7, 2.5, 10, 7), Papel);
             p.setBrush(Cinza.lighter(115));
             // The order makes the paper path: the body hides the foot of the sheet going in, and
             // the sheet coming out is then drawn over the body.
             p.drawRoundedRect(QRectF(2.5, 9, 19, 8.5), 1.5, 1.5);
             caixa(p, QRectF(7, 14, 10, 7.5), Papel);
             p.setBrush(Verde);
             p.drawEllipse(QPointF(18.5, 11.8), 1, 1);
         }},
        {QStringLiteral("calculadora"), [](QPainter &p) {
             pena(p, Tinta, 1.2);
             p.setBrush(Cinza.lighter(125));
             p.drawRoundedRect(QRectF(4.5, 2.5, 15, 19), 2, 2);
             p.setBrush(QColor(0xD6, 0xEA, 0xF8));
             p.drawRect(QRectF(7, 5, 10, 4));
             p.setBrush(Tinta);
             // Nine keys in steps of 3.6 across and 3.4 down; the last one ends at 16.6 and 20,
             // inside the body's edges at 19.5 and 21.5.
             for (int l = 0; l < 3; ++l)
                 for (int c = 0; c < 3; ++c)
                     p.drawRect(QRectF(7 + c * 3.6, 11 + l * 3.4, 2.4, 2.2));
         }},
        {QStringLiteral("bloquear"), [](QPainter &p) { celulasTrancadas(p, true); }},
        {QStringLiteral("desbloquear"), [](QPainter &p) { celulasTrancadas(p, false); }},
        {QStringLiteral("cadeado"), [](QPainter &p) { cadeado(p, true); }},
        {QStringLiteral("cadeado-aberto"), [](QPainter &p) { cadeado(p, false); }},
        {QStringLiteral("mover-linhas"), [](QPainter &p) { moverLinhas(p, false, true); }},
        {QStringLiteral("mover-linhas-desligado"), [](QPainter &p) { moverLinhas(p, false, false); }},
        {QStringLiteral("mover-colunas"), [](QPainter &p) { moverLinhas(p, true, true); }},
        {QStringLiteral("mover-colunas-desligado"), [](QPainter &p) { moverLinhas(p, true, false); }},
        {QStringLiteral("titulo-coluna"), [](QPainter &p) {
             grade(p, QRectF(2.5, 8.5, 19, 13));
             caixa(p, QRectF(2.5, 2.5, 19, 6), Azul);
             letra(p, QStringLiteral("T"), QRectF(2.5, 1.5, 19, 8), Papel, 7);
         }},
        {QStringLiteral("titulo-linha"), [](QPainter &p) {
             grade(p, QRectF(8.5, 2.5, 13, 19));
             caixa(p, QRectF(2.5, 2.5, 6, 19), Azul);
             letra(p, QStringLiteral("T"), QRectF(2.5, 2.5, 6, 19), Papel, 7);
         }},
        {QStringLiteral("esquerda"), [](QPainter &p) { linhas(p, 0); }},
        {QStringLiteral("centro-h"), [](QPainter &p) { linhas(p, 1); }},
        {QStringLiteral("direita"), [](QPainter &p) { linhas(p, 2); }},
        {QStringLiteral("superior"), [](QPainter &p) { vertical(p, 0); }},
        {QStringLiteral("centro-v"), [](QPainter &p) { vertical(p, 1); }},
        {QStringLiteral("inferior"), [](QPainter &p) { vertical(p, 2); }},
        {QStringLiteral("dimensoes"), [](QPainter &p) {
             grade(p, QRectF(5.5, 5.5, 16, 16));
             seta(p, QPointF(2.5, 3), QPointF(21.5, 3), Vermelho);
             seta(p, QPointF(2.5, 3), QPointF(2.5, 21.5), Vermelho);
         }},
        {QStringLiteral("tipo"), [](QPainter &p) {
             caixa(p, QRectF(2.5, 6.5, 19, 11), Papel);
             letra(p, QStringLiteral("1,23"), QRectF(2.5, 6.5, 19, 11), Azul, 8);
         }},
        {QStringLiteral("fonte"), [](QPainter &p) {
             letra(p, QStringLiteral("A"), QRectF(1, 0, 15, 20), Tinta, 17, true, false);
             letra(p, QStringLiteral("a"), QRectF(12, 6, 11, 16), Azul, 12, false, true);
         }},
        {QStringLiteral("preenchimento"), [](QPainter &p) {
             pena(p, Tinta, 1.3);
             p.setBrush(Papel);
             QPainterPath b;
             b.moveTo(4, 11);
             b.lineTo(11, 4);
             b.lineTo(18, 11);
             b.lineTo(11, 18);
             b.closeSubpath();
             p.drawPath(b);
             p.setBrush(Azul);
             p.drawEllipse(QPointF(19.5, 15.5), 2, 3);
             faixa(p, Amarelo);
         }},
        {QStringLiteral("bordas"), [](QPainter &p) {
             pena(p, Cinza, 1);
             p.setBrush(Papel);
             p.drawRect(QRectF(3.5, 3.5, 17, 17));
             p.drawLine(QPointF(12, 3.5), QPointF(12, 20.5));
             p.drawLine(QPointF(3.5, 12), QPointF(20.5, 12));
             pena(p, Tinta, 2.4);
             // The thick frame needs an empty brush, because the white one still set would paint
             // over the inner cross.
             p.setBrush(Qt::NoBrush);
             p.drawRect(QRectF(3.5, 3.5, 17, 17));
         }},
        {QStringLiteral("expandir"), [](QPainter &p) {
             grade(p, QRectF(2.5, 5.5, 19, 13));
             pena(p, Azul, 1.2);
             p.setBrush(QColor(0xD6, 0xEA, 0xF8));
             // The band lies on the grid's middle row: 13 / 3 is about 4.3, starting near 9.8.
             // Both arrows leave from the centre, so it reads as widening to each side.
             p.drawRect(QRectF(2.5, 9.8, 19, 4.3));
             seta(p, QPointF(12, 12), QPointF(20, 12), Azul);
             seta(p, QPointF(12, 12), QPointF(4, 12), Azul);
         }},
        {QStringLiteral("cor-texto"), [](QPainter &p) {
             letra(p, QStringLiteral("A"), QRectF(2, 0, 20, 18), Tinta, 15);
             faixa(p, Vermelho);
         }},
        {QStringLiteral("cor-fundo"), [](QPainter &p) {
             caixa(p, QRectF(3, 4, 18, 11), Amarelo);
             letra(p, QStringLiteral("A"), QRectF(3, 3, 18, 13), Tinta, 9);
             faixa(p, Azul);
         }},
        {QStringLiteral("salvar-config"), [](QPainter &p) {
             disquete(p, QRectF(2.5, 2.5, 14, 14));
             // The disk's ink pen is still in force and outlines both circles of the badge.
             p.setBrush(Amarelo);
             p.drawEllipse(QPointF(17, 17), 5, 5);
             p.setBrush(Papel);
             p.drawEllipse(QPointF(17, 17), 1.8, 1.8);
         }},
        {QStringLiteral("webcam"), [](QPainter &p) {
             pena(p, Tinta, 1.3);
             p.setBrush(Cinza.lighter(130));
             // The three circles share a centre and are opaque, so they must go from largest to
             // smallest.
             p.drawEllipse(QPointF(12, 10), 7.5, 7.5);
             p.setBrush(Tinta);
             p.drawEllipse(QPointF(12, 10), 3.5, 3.5);
             p.setBrush(Azul);
             p.drawEllipse(QPointF(12, 10), 1.5, 1.5);
             p.setBrush(Cinza);
             p.drawRect(QRectF(7, 19, 10, 2.5));
         }},
        {QStringLiteral("vertical"), [](QPainter &p) { janelas(p, 0); }},
        {QStringLiteral("horizontal"), [](QPainter &p) { janelas(p, 1); }},
        {QStringLiteral("cascata"), [](QPainter &p) { janelas(p, 2); }},
        {QStringLiteral("maximizar"), [](QPainter &p) { janelas(p, 3); }},
        {QStringLiteral("marcar"), [](QPainter &p) {
             grade(p, QRectF(2.5, 2.5, 19, 19));
             pena(p, Verde, 1.4);
             p.setBrush(Qt::NoBrush);
             // A dashed line is made by altering a copy of the pen that pena has just set, since
             // pena itself sets solid lines only; the copy has no effect until it is handed back
             // to the painter.
             QPen tr = p.pen();
             tr.setStyle(Qt::DashLine);
             p.setPen(tr);
             p.drawRect(QRectF(5, 5, 11, 11));
         }},
        {QStringLiteral("colar-especial"), [](QPainter &p) {
             pena(p, Tinta, 1.2);
             p.setBrush(QColor(0xB9, 0x7A, 0x45));
             p.drawRoundedRect(QRectF(3.5, 4, 14, 17.5), 1.5, 1.5);
             p.setBrush(Cinza.lighter(130));
             p.drawRect(QRectF(7, 2.5, 7, 3.5));
             grade(p, QRectF(10.5, 10.5, 11, 11), Verde);
         }},
        {QStringLiteral("localizar"), [](QPainter &p) {
             lupa(p, QPointF(10, 10), 6, QPointF(21, 21), 2.4);
         }},
        {QStringLiteral("desfazer"), [](QPainter &p) { curva(p, true); }},
        {QStringLiteral("refazer"), [](QPainter &p) { curva(p, false); }},
        {QStringLiteral("formula"), [](QPainter &p) {
             letra(p, QStringLiteral("fx"), QRectF(0, 0, 24, 24), Azul, 13, true, true);
         }},
        {QStringLiteral("calendario"), [](QPainter &p) {
             caixa(p, QRectF(3, 4.5, 18, 17), Papel);
             caixa(p, QRectF(3, 4.5, 18, 5), Vermelho);
             // The two rings come after the red strip so that they stand over its edge.
             pena(p, Tinta, 2);
             p.drawLine(QPointF(8, 2.5), QPointF(8, 6.5));
             p.drawLine(QPointF(16, 2.5), QPointF(16, 6.5));
             letra(p, QStringLiteral("31"), QRectF(3, 9.5, 18, 12), Tinta, 9);
         }},
        {QStringLiteral("sobre"), [](QPainter &p) {
             selo(p, Azul);
             letra(p, QStringLiteral("i"), QRectF(2.5, 2.5, 19, 19), Papel, 14);
         }},
        {QStringLiteral("ajuda"), [](QPainter &p) {
             selo(p, Verde);
             letra(p, QStringLiteral("?"), QRectF(2.5, 2.5, 19, 19), Papel, 14);
         }},
        {QStringLiteral("sair"), [](QPainter &p) {
             pena(p, Tinta, 1.3);
             p.setBrush(QColor(0xB9, 0x7A, 0x45));
             p.drawRect(QRectF(3.5, 2.5, 10, 19));
             p.setBrush(Amarelo);
             p.drawEllipse(QPointF(11, 12), 1, 1);
             // The arrow starts at the door knob's centre and leaves the door to the right, so
             // moving the knob means moving this start as well.
             seta(p, QPointF(11, 12), QPointF(21.5, 12), Vermelho);
         }},
        {QStringLiteral("ampulheta"), [](QPainter &p) {
             pena(p, Tinta, 1.4);
             p.setBrush(QColor(0xD6, 0xEA, 0xF8));
             QPainterPath a;
             a.moveTo(6, 3);
             a.lineTo(18, 3);
             // The two sides meet the neck at 11.2 and 12.8, leaving it 1.6 units wide at mid
             // height.
             a.lineTo(12.8, 12);
             a.lineTo(18, 21);
             a.lineTo(6, 21);
             a.lineTo(11.2, 12);
             a.closeSubpath();
             p.drawPath(a);
             p.setPen(Qt::NoPen);
             p.setBrush(Amarelo);
             QPainterPath areia;
             areia.moveTo(8, 20);
             areia.lineTo(16, 20);
             areia.lineTo(12, 15);
             areia.closeSubpath();
             p.drawPath(areia);
             // The sand was filled without a pen, so one is set again here; the two thick caps go
             // last and cover the glass's thin top and bottom edges.
             pena(p, Tinta, 2.2);
             p.drawLine(QPointF(4.5, 3), QPointF(19.5, 3));
             p.drawLine(QPointF(4.5, 21), QPointF(19.5, 21));
         }},
        {QStringLiteral("parar"), [](QPainter &p) {
             selo(p, Vermelho);
             pena(p, Papel, 2.8);
             p.drawLine(QPointF(8, 8), QPointF(16, 16));
             p.drawLine(QPointF(16, 8), QPointF(8, 16));
         }},
    };
    return d;
}

} // namespace

bool TemFigura(const QString &nome)
{
    return desenhos().count(nome) != 0;
}

QPixmap Figura(const QString &nome, int tamanho)
{
    QPixmap px(tamanho, tamanho);
    // A new pixmap's contents are undefined until filled, and the transparent ground lets the
    // glyph sit on a background of any colour.
    px.fill(Qt::transparent);
    const auto it = desenhos().find(nome);
    // An unknown name gives a blank picture of the requested size, not a null one; callers that
    // need to tell the difference should ask TemFigura.
    if (it == desenhos().end())
        return px;
    QPainter p(&px);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    // This maps the 24-unit square onto the picture, a factor of 2/3 for 16 pixels. It must
    // precede the drawing call, whose coordinates are all in those units.
    p.scale(tamanho / 24.0, tamanho / 24.0);
    it->second(p);
    return px;
}

QIcon IconeFigura(const QString &nome)
{
    QIcon icone;
    // Without this test an unknown name would give an icon holding three blank pictures; returning
    // early keeps it null, which a caller can detect.
    if (!TemFigura(nome))
        return icone;
    // Each size is drawn afresh from the shapes, which keeps lines sharper than scaling one
    // picture would.
    for (int t : {16, 24, 32})
        icone.addPixmap(Figura(nome, t));
    return icone;
}

} // namespace workspace

namespace workspace {

// The result has to match one of the four "mover-" keys in the table: columns switched off give
// "mover-colunas-desligado". Renaming a key there without changing this would yield a blank
// figure.
QString FiguraMover(bool colunas, bool ligado)
{
    return QString::fromLatin1(colunas ? "mover-colunas" : "mover-linhas") +
           (ligado ? QString() : QStringLiteral("-desligado"));
}

} // namespace workspace
