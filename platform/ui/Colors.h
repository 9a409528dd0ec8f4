// Colours as the programs store them (&H00BBGGRR, or &H800000nn for a system colour) and the
// twip measures of their windows, converted to Qt's colours, palette and pixels at the edge.
#pragma once

#include <QColor>
#include <QFont>
#include <QRect>
#include <QString>

class QPalette;

namespace ui {

// Colour values the windows use by name.
inline constexpr long CorMarca = 0x808080;        // the grey of a marked picture button
inline constexpr long CorFaceBotao = 0x8000000F;  // system colour: button face
inline constexpr long CorBranca = 0xFFFFFF;

// System colour numbers (the nn of &H800000nn).
enum class SystemColor : int {
    ScrollBar = 0x00, Desktop = 0x01, ActiveTitle = 0x02, InactiveTitle = 0x03, MenuBar = 0x04,
    WindowBackground = 0x05, WindowFrame = 0x06, MenuText = 0x07, WindowText = 0x08,
    TitleText = 0x09, ActiveBorder = 0x0A, InactiveBorder = 0x0B, ApplicationWorkspace = 0x0C,
    Highlight = 0x0D, HighlightText = 0x0E, ButtonFace = 0x0F, ButtonShadow = 0x10,
    GrayText = 0x11, ButtonText = 0x12, InactiveTitleText = 0x13, ButtonHighlight = 0x14,
    DarkShadow3D = 0x15, Light3D = 0x16, InfoText = 0x17, InfoBackground = 0x18,
};

// True for &H800000nn values.
bool isSystemColor(long vbColor);

// &H00BBGGRR to its RGB colour; &H800000nn to the current application palette's colour for
// that system colour (an unknown nn gives the window colour).
QColor toQColor(long vbColor);
// The same with system colours taken from the given palette (a widget's own).
QColor toQColor(long vbColor, const QPalette &palette);

// An RGB colour back to &H00BBGGRR (alpha dropped).
long fromQColor(const QColor &color);

// 15 twips per pixel at 96 dpi; pixels are Qt's device-independent pixels.
inline constexpr int TwipsPorPixel = 15;
int twipsToPixels(int twips);
int pixelsToTwips(int pixels);
QRect twipsRect(int left, int top, int width, int height);

// A font as the windows name it (family and points, 96 dpi), sized in pixels so that texts
// keep the proportions of the twip layout whatever the screen's logical dpi.
QFont fontPoints(const QString &family, double points, bool bold = false);
// A font the user chooses or a window hands on (a note tip's, a button cell's): sized in points,
// so that the size read back from it is the size it was given.
QFont chosenFont(const QString &family, double points, bool bold = false);
// A font's size in points, also for one sized in pixels (as fontPoints makes them).
double fontPointSize(const QFont &font);

} // namespace ui
