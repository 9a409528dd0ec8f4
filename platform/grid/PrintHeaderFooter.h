// The page header and footer language: a text with slash codes for alignment, font, new line,
// page number, page count, date and time. Parsed once into lines of runs, measured without a
// device (line heights follow the font sizes), expanded per page when drawn.
#pragma once

#include <QDateTime>
#include <QString>
#include <vector>

namespace grid::print {

// Codes: "/l" "/c" "/r" alignment (a new part of the line), "/n" new line, "/p" page number,
// "/pc" page count, "/d" date, "/t" time, "/fb1" "/fb0" bold, "/fi1" "/fi0" italic,
// "/fu1" "/fu0" underline (the digit may be left out: on), "/fz"n"" size in points,
// "/fn"name"" font name, "//" a slash. Any other slash is text.
struct HeaderRun {
    enum class Field { Text, PageNumber, PageCount, Date, Time };
    Field field = Field::Text;
    QString text;
    QString fontName;
    double fontSize = 10;
    bool bold = false, italic = false, underline = false;
};

struct HeaderPart {
    int align = 0; // 0 left, 1 centre, 2 right
    std::vector<HeaderRun> runs;
};

struct HeaderLine {
    std::vector<HeaderPart> parts;
    double height = 0; // points
    double ascent = 0; // points, baseline below the line's top
};

struct HeaderText {
    std::vector<HeaderLine> lines;
    double height = 0; // points, sum of the lines
    bool isEmpty() const { return lines.empty(); }
};

// Values the fields take on one page.
struct PageFields {
    int pageNumber = 1;
    int pageCount = 1;
    QDateTime when;
};

inline constexpr double kHeaderBaseFontSize = 10;

HeaderText parseHeaderText(const QString &codes);
QString expandRun(const HeaderRun &run, const PageFields &fields);
// The plain text of one line part as printed (for tests and accessibility).
QString plainText(const HeaderText &text, const PageFields &fields);

} // namespace grid::print
