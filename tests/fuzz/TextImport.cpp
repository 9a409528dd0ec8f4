// The editor's delimited-text import into a sheet. The first byte picks the separator and the
// place the text goes; the rest is the file.
#include "FuzzSupport.h"

#include "grid/Spread.h"
#include "grid/TextImport.h"

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    fuzz::init();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size < 1) return 0;
    static const char *const separators[] = {"T", "", ",", ";", "|", " ", "ab", "\xC3\xA7"};
    const unsigned pick = data[0];
    const QString separator = grid::textImportSeparator(QString::fromUtf8(separators[pick & 7]));
    const int col = 1 + int((pick >> 3) & 3) * 5000;  // far columns too: the limits must hold
    const int row = 1 + int(pick >> 5) * 2000000;
    const QString path = fuzz::writeScratch(QStringLiteral("texto.txt"), fuzz::bytes(data + 1, size - 1));
    grid::Spread spread;
    const int cols = spread.MaxCols(), rows = spread.MaxRows();
    const grid::TextImportResult r = grid::importDelimitedText(spread, path, separator, col, row);
    if (!r.ok) {
        fuzz::check(!r.error.isEmpty(), "a refused import gives no reason");
        fuzz::check(spread.MaxCols() == cols && spread.MaxRows() == rows, "a refused import grew the sheet");
    } else {
        fuzz::check(r.lines == 0 || spread.MaxRows() >= row + r.lines - 1, "imported lines outside the sheet");
        fuzz::check(r.lastCol <= spread.MaxCols(), "imported fields outside the sheet");
    }
    return 0;
}
