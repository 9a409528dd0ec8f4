// Colour and measure conversions between the programs' stored forms and Qt.
#include "ui/Colors.h"

#include <QApplication>
#include <QPalette>
#include <cmath>

namespace ui {

bool isSystemColor(long vbColor)
{
    // The unsigned cast and the mask make the test independent of the width of long: 0x8000000F
    // matches whether it arrives as 2147483663 or, sign-extended, as -2147483633.
    return (static_cast<unsigned long>(vbColor) & 0xFF000000UL) == 0x80000000UL;
}

static QColor systemColor(int index, const QPalette &pal)
{
    switch (static_cast<SystemColor>(index)) {
    case SystemColor::ScrollBar:
    case SystemColor::ButtonFace:
    case SystemColor::MenuBar:
    case SystemColor::ActiveBorder:
    case SystemColor::InactiveBorder:
        return pal.color(QPalette::Active, QPalette::Button);
    case SystemColor::Desktop:
    case SystemColor::ApplicationWorkspace:
        return pal.color(QPalette::Active, QPalette::Dark);
    case SystemColor::ActiveTitle:
    case SystemColor::Highlight:
        return pal.color(QPalette::Active, QPalette::Highlight);
    case SystemColor::InactiveTitle:
        return pal.color(QPalette::Inactive, QPalette::Highlight);
    case SystemColor::WindowBackground:
        return pal.color(QPalette::Active, QPalette::Base);
    case SystemColor::WindowFrame:
    case SystemColor::DarkShadow3D:
        return pal.color(QPalette::Active, QPalette::Shadow);
    case SystemColor::MenuText:
    case SystemColor::WindowText:
        return pal.color(QPalette::Active, QPalette::Text);
    case SystemColor::TitleText:
    case SystemColor::HighlightText:
        return pal.color(QPalette::Active, QPalette::HighlightedText);
    case SystemColor::InactiveTitleText:
        return pal.color(QPalette::Inactive, QPalette::HighlightedText);
    case SystemColor::ButtonShadow:
        return pal.color(QPalette::Active, QPalette::Dark);
    case SystemColor::GrayText:
        return pal.color(QPalette::Disabled, QPalette::Text);
    case SystemColor::ButtonText:
        return pal.color(QPalette::Active, QPalette::ButtonText);
    case SystemColor::ButtonHighlight:
        return pal.color(QPalette::Active, QPalette::Light);
    case SystemColor::Light3D:
        return pal.color(QPalette::Active, QPalette::Midlight);
    case SystemColor::InfoText:
        return pal.color(QPalette::Active, QPalette::ToolTipText);
    case SystemColor::InfoBackground:
        return pal.color(QPalette::Active, QPalette::ToolTipBase);
    }
    // Numbers past the enum, 0x19 to 0xFF, match no case and end here.
    return pal.color(QPalette::Active, QPalette::Window);
}

QColor toQColor(long vbColor, const QPalette &palette)
{
    const unsigned long v = static_cast<unsigned long>(vbColor);
    if (isSystemColor(vbColor))
        return systemColor(static_cast<int>(v & 0xFF), palette);
    // Red is the lowest byte, the reverse of the usual RRGGBB: 0xFF8000 gives red 0, green 128,
    // blue 255.
    return QColor(int(v & 0xFF), int((v >> 8) & 0xFF), int((v >> 16) & 0xFF));
}

QColor toQColor(long vbColor)
{
    // The palette is read at each call, so a colour kept by the caller does not follow a later
    // palette change.
    return toQColor(vbColor, QApplication::palette());
}

long fromQColor(const QColor &color)
{
    // A colour held as HSV or another model is turned into RGB before its parts are packed.
    const QColor c = color.toRgb();
    return long(c.red()) | (long(c.green()) << 8) | (long(c.blue()) << 16);
}

int twipsToPixels(int twips)
{
    // Halves round away from zero, so 22 twips give 1 pixel and 23 give 2. Going back is not
    // exact: 22 twips return as 15.
    return int(std::lround(twips / double(TwipsPorPixel)));
}

int pixelsToTwips(int pixels)
{
    return pixels * TwipsPorPixel;
}

QRect twipsRect(int left, int top, int width, int height)
{
    // Position and size are rounded separately, so edges can differ by a pixel from a rounded sum:
    // left 8 and width 8 end at pixel 1 + 1 = 2, while 16 twips alone round to 1.
    return QRect(twipsToPixels(left), twipsToPixels(top), twipsToPixels(width), twipsToPixels(height));
}

QFont fontPoints(const QString &family, double points, bool bold)
{
    QFont f(family);
    // 9 points become 12 pixels; 8 points are 10.67 and become 11.
    f.setPixelSize(int(std::lround(points * 96.0 / 72.0)));
    f.setBold(bold);
    return f;
}

QFont chosenFont(const QString &family, double points, bool bold)
{
    QFont f(family);
    // Qt rejects a point size of 0 or less, so such a font keeps its default size.
    if (points > 0)
        f.setPointSizeF(points);
    f.setBold(bold);
    return f;
}

double fontPointSize(const QFont &font)
{
    // Qt reports -1 here for a font sized in pixels. The rounding of fontPoints shows in the
    // result: 8 points became 11 pixels and read back as 8.25.
    if (font.pointSizeF() > 0)
        return font.pointSizeF();
    return font.pixelSize() > 0 ? font.pixelSize() * 72.0 / 96.0 : 0;
}

} // namespace ui
