// Encoding detection and atomic reading and writing of text side files. Windows-1252 is
// mapped by our own table (base::chr), so it does not depend on how Qt was built.
#include "base/TextFiles.h"

#include "base/Errors.h"
#include "base/Files.h"
#include "base/Paths.h"
#include "base/Text.h"

#include <QHash>
#include <QStringDecoder>

namespace base {

namespace {

// The length is given so that all three bytes are taken as they stand; detection, decoding and
// encoding share this one mark.
const QByteArray bom("\xEF\xBB\xBF", 3);

bool isAscii(QByteArrayView bytes)
{
    // Plain char may be signed, where byte 0xE9 would be negative and never reach 0x80, hence the
    // cast.
    for (char b : bytes)
        if (static_cast<unsigned char>(b) >= 0x80)
            return false;
    return true;
}

bool isValidUtf8(QByteArrayView bytes)
{
    // Stateless makes a sequence cut off at the end count as an error instead of waiting for more
    // bytes.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    // The decoder works only when its result is turned into a QString, so this must come before
    // hasError. A lone E9 fails here, while C3 A9 passes.
    const QString text = decoder.decode(bytes);
    return !decoder.hasError();
}

// The inverse of chr, built on first use by running all 256 codes through it, so reading and
// writing share one mapping.
const QHash<char16_t, char> &windows1252Bytes()
{
    static const QHash<char16_t, char> table = [] {
        QHash<char16_t, char> t;
        for (int code = 0; code < 256; ++code)
            t.insert(chr(code).unicode(), char(code));
        return t;
    }();
    return table;
}

} // namespace

TextEncoding detectEncoding(QByteArrayView bytes)
{
    // Tested first, so a marked file stays UTF-8 even when the rest is plain ASCII.
    if (bytes.startsWith(bom))
        return TextEncoding::Utf8WithBom;
    if (!isAscii(bytes) && isValidUtf8(bytes))
        return TextEncoding::Utf8;
    return TextEncoding::Windows1252;
}

QString decodeText(QByteArrayView bytes, TextEncoding encoding)
{
    if (encoding == TextEncoding::Windows1252) {
        // One byte gives exactly one character, so the loop fills every place left uninitialized
        // here.
        QString text(bytes.size(), Qt::Uninitialized);
        for (qsizetype i = 0; i < bytes.size(); ++i)
            text[i] = chr(static_cast<unsigned char>(bytes[i]));
        return text;
    }
    if (bytes.startsWith(bom))
        bytes = bytes.sliced(bom.size());
    return QString::fromUtf8(bytes);
}

std::optional<QByteArray> encodeText(QStringView text, TextEncoding encoding)
{
    if (encoding == TextEncoding::Utf8)
        return text.toUtf8();
    if (encoding == TextEncoding::Utf8WithBom)
        return bom + text.toUtf8();
    const auto &table = windows1252Bytes();
    QByteArray bytes;
    bytes.reserve(text.size());
    for (QChar c : text) {
        const auto it = table.constFind(c.unicode());
        if (it == table.constEnd())
            return std::nullopt;
        bytes += *it;
    }
    return bytes;
}

TextFile readTextFile(const QString &path)
{
    const QByteArray bytes = readFile(path);
    const TextEncoding encoding = detectEncoding(bytes);
    return {decodeText(bytes, encoding), encoding};
}

void writeTextFile(const QString &path, QStringView text, TextEncoding encoding)
{
    const auto bytes = encodeText(text, encoding);
    // Encoding comes before writeFile, so a character that cannot be stored stops the write with
    // the file still untouched.
    if (!bytes)
        throw RuntimeError(InvalidCall, resolvePath(path) + QStringLiteral(" (texto com caractere fora de Windows-1252)"));
    writeFile(path, *bytes);
}

} // namespace base
