// Byte form of a cell format: the intern table's key and the file format's style record.
#pragma once

#include "grid/Format.h"

#include <QByteArray>
#include <optional>

namespace grid {

QByteArray encodeFormat(const Format &format);
std::optional<Format> decodeFormat(const QByteArray &bytes); // nullopt for damaged bytes

} // namespace grid
