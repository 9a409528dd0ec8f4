// Byte form of a cell format: the intern table's key and the file format's style record.
#pragma once

#include "grid/Format.h"

#include <QByteArray>
#include <cstddef>
#include <optional>

namespace grid {

QByteArray encodeFormat(const Format &format);
std::optional<Format> decodeFormat(const QByteArray &bytes); // nullopt for damaged bytes

// The intern table's identity without the byte form: two formats are the same exactly when
// their byte forms are equal (every field, numbers by their bits), and the same formats hash alike.
bool sameFormat(const Format &a, const Format &b);
std::size_t hashFormat(const Format &format);

} // namespace grid
