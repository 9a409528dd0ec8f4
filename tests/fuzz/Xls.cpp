// XLS workbooks (OLE2 container, BIFF8 records), plain and encrypted (RC4, RC4 CryptoAPI, XOR):
// refused with a reason or read whole into a fresh workbook.
#include "FuzzSupport.h"

#include "grid/excel/XlsFile.h"

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    fuzz::init();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QByteArray file = fuzz::bytes(data, size);
    // No password first (Excel's default one is tried), then those of the encrypted seeds.
    for (const char *password : {"", "Password1234_", "123456789012345", "password"}) {
        grid::Workbook book;
        const grid::Workbook fresh = book;
        const grid::excel::ExcelResult r = grid::excel::readXlsBytes(file, QString::fromLatin1(password), book);
        if (r.ok) return 0;
        fuzz::check(!r.error.isEmpty(), "a refused workbook gives no reason");
        fuzz::check(book == fresh, "a refused workbook changed the book");
        if (!r.wrongPassword) return 0;
    }
    return 0;
}
