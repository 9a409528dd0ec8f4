// XLSX packages, plain (a zip) or encrypted (an OLE2 container with the ECMA-376 Agile or
// Standard streams), read into a workbook: refused with a reason or read whole, never half.
// An input that is neither is a package's parts as text ("=== name" lines, each followed by the
// part), zipped here without compression: mutations then reach the XML instead of breaking the
// deflate streams and checksums of a zip.
#include "FuzzSupport.h"

#include "grid/excel/OfficeCrypto.h"
#include "grid/excel/Ole2.h"
#include "grid/excel/Xlsx.h"
#include "grid/excel/ZipPackage.h"

#include <utility>
#include <vector>

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    fuzz::init();
    return 0;
}

namespace {

void readPackage(const QByteArray &zip)
{
    grid::Workbook book;
    const grid::Workbook fresh = book;
    const grid::excel::ExcelResult r = grid::excel::readXlsxPackage(zip, book);
    if (!r.ok) {
        fuzz::check(!r.error.isEmpty(), "a refused package gives no reason");
        fuzz::check(book == fresh, "a refused package changed the workbook");
    }
}

// "=== name\n" starts a part; everything up to the next such line is its content.
std::vector<std::pair<QString, QByteArray>> parts(const QByteArray &text)
{
    std::vector<std::pair<QString, QByteArray>> out;
    qsizetype at = text.startsWith("=== ") ? 0 : text.indexOf("\n=== ");
    while (at >= 0) {
        if (text[at] == '\n') ++at;
        const qsizetype nameEnd = text.indexOf('\n', at);
        if (nameEnd < 0) break;
        const QString name = QString::fromUtf8(text.mid(at + 4, nameEnd - at - 4));
        const qsizetype next = text.indexOf("\n=== ", nameEnd);
        out.emplace_back(name, text.mid(nameEnd + 1, next < 0 ? -1 : next - nameEnd - 1));
        at = next;
    }
    return out;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QByteArray file = fuzz::bytes(data, size);
    if (grid::excel::looksLikeZip(file)) {
        readPackage(file);
        return 0;
    }
    if (!grid::excel::hasOle2Signature(file)) {
        readPackage(grid::excel::storedZip(parts(file)));
        return 0;
    }
    // The passwords of the encrypted seeds, so mutations get past the verifier.
    for (const char *password : {"Password1234_", "tika"}) {
        QByteArray zip;
        QString reason;
        if (grid::excel::decryptOoxmlBytes(file, QString::fromLatin1(password), zip, reason)) {
            readPackage(zip);
            return 0;
        }
        fuzz::check(!reason.isEmpty(), "a refused decryption gives no reason");
        fuzz::check(zip.isEmpty(), "a refused decryption wrote into the package");
    }
    return 0;
}
