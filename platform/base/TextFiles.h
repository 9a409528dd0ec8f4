// Text side files: Windows-1252 unless they are UTF-8, read with the encoding they were found
// in and written back in it, through a temporary file renamed into place.
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>
#include <optional>

namespace base {

enum class TextEncoding {
    Windows1252,
    Utf8,
    Utf8WithBom,
};

struct TextFile {
    QString text;
    TextEncoding encoding = TextEncoding::Windows1252;
};

// UTF-8 with its byte-order mark; UTF-8 when the bytes hold non-ASCII characters and are
// valid UTF-8; Windows-1252 otherwise. Plain ASCII counts as Windows-1252, the encoding the
// Windows programs that share these files read, so characters added later stay readable there.
TextEncoding detectEncoding(QByteArrayView bytes);

// The text of the bytes in that encoding (a UTF-8 byte-order mark is dropped).
QString decodeText(QByteArrayView bytes, TextEncoding encoding);

// The bytes of the text in that encoding (with the mark for Utf8WithBom); no bytes when a
// character has none in Windows-1252.
std::optional<QByteArray> encodeText(QStringView text, TextEncoding encoding);

// Reads a whole file (path resolved by resolvePath); throws RuntimeError 53 when it is
// missing, 70 or 75 when it cannot be read.
TextFile readTextFile(const QString &path);

// Writes the whole text, replacing the file in one step; line ends are written as given.
// Throws RuntimeError (5 for a character the encoding cannot hold, 76 for a missing folder,
// 70/75/61 for a failed write) and then leaves any existing file as it was.
void writeTextFile(const QString &path, QStringView text, TextEncoding encoding);

} // namespace base
