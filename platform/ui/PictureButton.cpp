// Painting and mouse handling of the picture button.
#include "ui/PictureButton.h"

#include "ui/Colors.h"

#include <QMouseEvent>
#include <QPainter>

namespace ui {

PictureButton::PictureButton(QWidget *parent)
    : QWidget(parent), backColor_(CorFaceBotao), foreColor_(0x80000012)
{
    // The buttons never take the keyboard: each window routes keys to them itself.
    setFocusPolicy(Qt::NoFocus);
    // Without tracking Qt sends moves only while a button is held, and MouseMove would miss plain
    // hovering.
    setMouseTracking(true);
    // Qt does not clear the background before painting, so paintEvent has to cover the whole
    // rectangle, as its first fill does.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void PictureButton::setCaption(const QString &caption)
{
    caption_ = caption;
    update();
}

void PictureButton::setPicture(const QPixmap &picture)
{
    picture_ = picture;
    update();
}

void PictureButton::setBackColor(long vbColor)
{
    if (backColor_ == vbColor)
        return;
    backColor_ = vbColor;
    update();
}

void PictureButton::setForeColor(long vbColor)
{
    foreColor_ = vbColor;
    update();
}

void PictureButton::setValue(bool value)
{
    // Setting the same value emits nothing, so a handler that answers Click(true) with
    // setValue(false) gets one nested Click(false) and the exchange ends.
    if (value_ == value)
        return;
    value_ = value;
    update();
    // The value is stored before the signal, so handlers that read value() or set it again work on
    // the new state.
    emit Click(value_);
}

QSize PictureButton::sizeHint() const
{
    const QFontMetrics fm(font());
    int w = fm.horizontalAdvance(QString(caption_).remove(QLatin1Char('&'))) + 16;
    // A 40 pixel caption with a 16 pixel glyph asks for 40 + 16 + 16 + 4 = 76 pixels.
    if (!picture_.isNull())
        w += picture_.width() + 4;
    return QSize(w, qMax(fm.height(), picture_.height()) + 10);
}

void PictureButton::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    const QRect r = rect();
    // A held press looks the same as a set value, and keeps looking so when the mouse leaves the
    // button, since only the release ends it.
    const bool down = value_ || pressing_;
    p.fillRect(r, toQColor(backColor_));

    // Raised face: light on the top and left, shadow on the bottom and right; sunken when down.
    const QColor light = toQColor(0x80000014);
    const QColor mid = toQColor(0x80000010);
    const QColor dark = toQColor(0x80000015);
    const QColor topLeft = down ? dark : light;
    const QColor bottomRight = down ? light : dark;
    p.setPen(topLeft);
    // The top and left lines stop a pixel short, leaving the shared corners to the bottom and
    // right lines.
    p.drawLine(r.left(), r.top(), r.right() - 1, r.top());
    p.drawLine(r.left(), r.top(), r.left(), r.bottom() - 1);
    p.setPen(bottomRight);
    p.drawLine(r.left(), r.bottom(), r.right(), r.bottom());
    p.drawLine(r.right(), r.top(), r.right(), r.bottom());
    // A second, softer line goes inside the dark edge: top and left when down, bottom and right
    // when raised.
    p.setPen(mid);
    if (down) {
        p.drawLine(r.left() + 1, r.top() + 1, r.right() - 2, r.top() + 1);
        p.drawLine(r.left() + 1, r.top() + 1, r.left() + 1, r.bottom() - 2);
    } else {
        p.drawLine(r.left() + 1, r.bottom() - 1, r.right() - 1, r.bottom() - 1);
        p.drawLine(r.right() - 1, r.top() + 1, r.right() - 1, r.bottom() - 1);
    }

    QRect inner = r.adjusted(3, 3, -3, -3);
    // Glyph and caption move one pixel down and right with the sunken face.
    if (down)
        inner.translate(1, 1);

    const QString plain = QString(caption_).remove(QLatin1Char('&'));
    const QFontMetrics fm(font());
    const int textWidth = caption_.isEmpty() ? 0 : fm.horizontalAdvance(plain);
    const int gap = (!picture_.isNull() && textWidth > 0) ? 4 : 0;
    const int glyphWidth = picture_.isNull() ? 0 : picture_.width();
    const int total = glyphWidth + gap + textWidth;
    // A caption that does not fit beside the picture goes under it, wrapped, when the button
    // is tall enough for that; otherwise both stay on one line.
    const int glyphHeight = picture_.isNull() ? 0 : picture_.height();
    // Stacking asks for room for two caption lines: a 32 pixel glyph with 13 pixel lines needs 32
    // + 2 + 26 = 60 inside the margins, a button 66 high.
    const bool stacked = total > inner.width() && !picture_.isNull() && textWidth > 0 &&
                         inner.height() >= glyphHeight + 2 + 2 * fm.height();
    // Content wider than the button starts at the left margin, so the overflow falls on the right
    // only.
    int x = inner.left() + qMax(0, (inner.width() - total) / 2);
    QPixmap glyph = picture_;
    if (!glyph.isNull() && !isEnabled()) {
        // This format lets setPixel take a colour, where an indexed image would expect a palette
        // index, and it carries the alpha.
        QImage img = glyph.toImage().convertToFormat(QImage::Format_ARGB32);
        for (int y = 0; y < img.height(); ++y)
            for (int px = 0; px < img.width(); ++px) {
                const QRgb c = img.pixel(px, y);
                // Greys are squeezed into 100 to 227 (0 gives 100, 255 gives 127 + 100), so a
                // disabled glyph looks pale and cannot exceed a byte. The alpha is kept, so
                // transparent parts stay transparent.
                const int g = qGray(c) / 2 + 100;
                img.setPixel(px, y, qRgba(g, g, g, qAlpha(c)));
            }
        glyph = QPixmap::fromImage(img);
    }
    if (stacked) {
        // Only the height of the wrapped caption is taken from this measurement, so the area's top
        // of 0 does not matter.
        const QRect textArea(inner.left(), 0, inner.width(), inner.height() - glyphHeight - 2);
        const QRect needed = fm.boundingRect(textArea, Qt::AlignHCenter | Qt::TextWordWrap, plain);
        // Glyph, gap and caption are centred as one block: 70 high inside, glyph 32, caption 26
        // start (70 - 32 - 2 - 26) / 2 = 5 pixels down.
        const int top = inner.top() + qMax(0, (inner.height() - glyphHeight - 2 - needed.height()) / 2);
        p.drawPixmap(inner.left() + (inner.width() - glyph.width()) / 2, top, glyph);
        p.setFont(font());
        p.setPen(isEnabled() ? toQColor(foreColor_) : toQColor(0x80000011));
        p.drawText(QRect(inner.left(), top + glyphHeight + 2, inner.width(), inner.bottom() - top - glyphHeight - 2),
                   Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap | Qt::TextShowMnemonic, caption_);
        return;
    }
    if (!picture_.isNull()) {
        p.drawPixmap(x, inner.top() + (inner.height() - glyph.height()) / 2, glyph);
        x += glyphWidth + gap;
    }
    if (textWidth > 0) {
        p.setFont(font());
        p.setPen(isEnabled() ? toQColor(foreColor_) : toQColor(0x80000011));
        const QRect textRect(x, inner.top(), textWidth + 1, inner.height());
        p.drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextShowMnemonic, caption_);
    }
}

void PictureButton::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    // A press only changes the look; value and Click wait for the release. QWidget sends the
    // second press of a double click here too, so quick clicks each count.
    pressing_ = true;
    update();
}

void PictureButton::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton || !pressing_)
        return;
    // The press ends before setValue runs, so a Click handler that puts the value back up leaves
    // the face raised.
    pressing_ = false;
    update();
    // The value is toggled, so a click on a button that is down puts it up; a release outside
    // cancels the click.
    if (rect().contains(event->position().toPoint()))
        setValue(!value_);
}

void PictureButton::mouseMoveEvent(QMouseEvent *event)
{
    emit MouseMove(event->buttons(), event->modifiers(), event->position().toPoint());
}

void PictureButton::changeEvent(QEvent *event)
{
    // The disabled state changes the glyph and caption colour, and the font changes the layout, so
    // both need a repaint.
    if (event->type() == QEvent::EnabledChange || event->type() == QEvent::FontChange)
        update();
    QWidget::changeEvent(event);
}

} // namespace ui
