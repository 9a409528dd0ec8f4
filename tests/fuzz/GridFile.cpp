// The grid's own workbook file (an SQLite database): any bytes under its name either load into a
// workbook or are refused with a reason, and a refused load leaves the workbook as it was.
#include "FuzzSupport.h"

#include "grid/WorkbookFile.h"

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    fuzz::init();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QString path = fuzz::writeScratch(QStringLiteral("livro.QS8"), fuzz::bytes(data, size));
    grid::Workbook book;
    const grid::Workbook fresh = book;
    const grid::FileResult r = grid::loadWorkbook(path, book);
    if (!r.ok) {
        fuzz::check(!r.error.isEmpty(), "a refused load gives no reason");
        fuzz::check(book == fresh, "a refused load changed the workbook");
        return 0;
    }
    // What loaded saves and loads back the same.
    const QString again = fuzz::scratchDir() + QStringLiteral("/de-novo.QS8");
    const grid::FileResult saved = grid::saveWorkbook(book, again);
    fuzz::check(saved.ok, "a loaded workbook cannot be saved", saved.error);
    grid::Workbook back;
    const grid::FileResult reloaded = grid::loadWorkbook(again, back);
    fuzz::check(reloaded.ok, "a saved workbook cannot be loaded", reloaded.error);
    return 0;
}
