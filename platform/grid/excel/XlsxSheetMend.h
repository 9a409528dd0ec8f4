// What libxlsxwriter cannot write in a sheet part, put in while the part streams from the written
// package into its replacement: an error value (written as its token, as a text or as a
// formula's text result), the empty text (written as a blank) and a number that needs more than
// the writer's 16 significant digits. The part is read and given out piece by piece, each cell
// looked up in the sheet it was written from, so that the memory stays the same whatever the
// sheet's size.
#pragma once

#include "grid/Sheet.h"

#include <QtGlobal>
#include <functional>
#include <string>
#include <string_view>

namespace grid::excel {

// Whether the writer's text of v (16 significant digits) reads back as v itself.
bool writerDigitsKeep(double v);

class SheetPartMend {
public:
    // Up to n bytes of the written part; 0 at its end, -1 when it cannot be read.
    using Read = std::function<qsizetype(char *to, qsizetype n)>;

    SheetPartMend(const Sheet &sheet, Read read);

    // Up to n bytes of the mended part; 0 at its end; -1 when the written part cannot be read or
    // breaks off inside a cell.
    qsizetype read(char *to, qsizetype n);

private:
    bool fill();
    void mendCell(std::string_view cell);

    const Sheet &sheet_;
    Read read_;
    std::string in_, out_;
    std::size_t inAt_ = 0, outAt_ = 0;
    bool ended_ = false, failed_ = false;
};

} // namespace grid::excel
