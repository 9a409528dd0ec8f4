// What every fuzz target shares: one offscreen application for the process, quiet Qt messages,
// and a private folder where the bytes of an input become a file for readers that need a path.
#pragma once

#include <QByteArray>
#include <QString>
#include <cstddef>
#include <cstdint>

namespace fuzz {

// Makes the application (offscreen) and the scratch folder; call once from LLVMFuzzerInitialize.
void init();
// The scratch folder, emptied of nothing: each target reuses the same few names.
QString scratchDir();
// Writes the bytes to name in the scratch folder and returns its path.
QString writeScratch(const QString &name, const QByteArray &bytes);
inline QByteArray bytes(const std::uint8_t *data, std::size_t size)
{
    return QByteArray(reinterpret_cast<const char *>(data), qsizetype(size));
}
// Stops the run with a message when a property the reader promises does not hold.
[[noreturn]] void broken(const char *what, const QString &detail = {});
inline void check(bool ok, const char *what, const QString &detail = {})
{
    if (!ok) broken(what, detail);
}

} // namespace fuzz
