// Everything a cell shares with many others (type and its settings, font, colours, alignment,
// lock, borders) gathered into one value and interned, so a cell carries only a small id.
#pragma once

#include "grid/Types.h"

#include <QByteArray>
#include <QString>
#include <array>
#include <cstdint>

namespace grid {

// The small code sets of a format, as the property facade numbers them.
enum class HAlign : std::uint8_t { Left = 0, Right = 1, Center = 2 };
enum class VAlign : std::uint8_t { Top = 0, Bottom = 1, Center = 2 };
enum class TextOrient : std::uint8_t {
    Horizontal = 0,
    VerticalLeftToRight = 1, // the characters stacked
    Down = 2,
    Up = 3,
    Inverted = 4,
    VerticalRightToLeft = 5,
};
// Border line styles; 6 is a blank (window-coloured) line, 11 to 15 the fine forms of 1 to 5.
enum class LineStyle : std::uint8_t {
    None = 0,
    Solid = 1,
    Dash = 2,
    Dot = 3,
    DashDot = 4,
    DashDotDot = 5,
    Blank = 6,
    Medium = 7,
    Thick = 8,
    MediumDash = 9,
    MediumDot = 10,
    FineSolid = 11,
    FineDash = 12,
    FineDot = 13,
    FineDashDot = 14,
    FineDashDotDot = 15,
};
inline constexpr int kLastLineStyle = 15;

struct BorderLine {
    Color color = 0;
    LineStyle style = LineStyle::None;
    bool operator==(const BorderLine &) const = default;
};

struct Format {
    int cellType = CellTypeEdit;
    bool lock = false;

    QString fontName = QStringLiteral("Arial");
    double fontSize = 9;
    bool fontBold = false, fontItalic = false, fontUnderline = false, fontStrikethru = false;
    Color foreColor = kColorWindowText;
    Color backColor = kColorWindow;

    HAlign hAlign = HAlign::Left;
    VAlign vAlign = VAlign::Center;
    TextOrient textOrient = TextOrient::Horizontal;
    bool wordWrap = false;
    bool ellipses = false;
    bool spin = false;
    double spinInc = 1;
    bool negRed = false;

    // currency (12)
    int currencyNegStyle = 0, currencyPosStyle = 0;
    double currencyMin = -99999999.99, currencyMax = 99999999.99;
    int currencyDecPlaces = 2;
    QString currencyDecimal = QStringLiteral(","), currencySeparator = QStringLiteral(".");
    int currencyLeadingZero = 0;
    bool currencyShowSymbol = true;
    QString currencySymbol = QStringLiteral("R$");
    bool currencyShowSep = false;

    // number (13)
    int numberNegStyle = 0;
    double numberMin = -99999999.99, numberMax = 99999999.99;
    int numberDecPlaces = 2;
    QString numberDecimal = QStringLiteral(","), numberSeparator = QStringLiteral(".");
    int numberLeadingZero = 0;
    bool numberShowSep = false;

    // date (0): limits are year-month-day texts of eight digits
    int dateFormat = 1;
    QString dateMin = QStringLiteral("19000101"), dateMax = QStringLiteral("21001231");
    bool dateCentury = true;
    int dateSeparator = 47;

    // edit (1)
    int editCharSet = 0, editCharCase = 1;
    bool editMultiLine = false, editPassword = false;
    int maxEditLen = 999;

    // button (7): caption and pictures are per cell (CellExtra)
    int buttonAlign = 0, buttonType = 0;
    Color buttonTextColor = kColorButtonText;
    Color buttonColor = kColorButtonFace;

    // check box (10)
    int checkType = 0;
    bool checkCenter = false;
    QString checkText;
    int checkTextAlign = 0;

    // sides left, right, top, bottom
    std::array<BorderLine, 4> borders{};

    bool operator==(const Format &) const = default;
};

// A picture as the bytes of its file, so it is kept and saved exactly as it was loaded.
struct Picture {
    QByteArray data;
    int type = 0; // the load-picture type code (1 BMP, 2 GIF, 3 JPG, 4 PNG, 5 ICO, ...)
    bool isNull() const { return data.isEmpty(); }
    bool operator==(const Picture &) const = default;
};

// Process-wide intern table: equal formats share one id for as long as the program runs, so
// ids stay valid across sheets, workbooks and block snapshots. Used from one thread at a time.
namespace styles {
using Id = std::uint32_t;
Id intern(const Format &format);
const Format &get(Id id);
Id defaultCell();   // a fresh data cell
Id defaultHeader(); // a fresh header cell
} // namespace styles

// Reads a picture file as the load-picture operation does; the type code comes from the
// upper-cased extension. A file that cannot be read gives a null picture.
int pictureTypeCode(const QString &fileName);
Picture loadPicture(const QString &fileName);

} // namespace grid
