// The grid's own workbook file (QS8 and DO8 are the same format): an SQLite database with its
// own application id and schema version, written through the one file-writing path
// (base::FileReplacement: a temporary file beside the target, synced, renamed into place, the
// folder synced; a link written through to its real file).
#pragma once

#include "grid/Workbook.h"

#include <QString>
#include <optional>

namespace grid {

inline constexpr int kFileApplicationId = 0x51533838; // "QS88"
inline constexpr int kFileSchemaVersion = 1;

struct FileResult {
    bool ok = false;
    QString error; // why it failed, for the caller to report
};

// dataOnly keeps contents (texts, numbers, formulas) and sheet dimensions, with default formats.
FileResult saveWorkbook(const Workbook &book, const QString &path, bool dataOnly = false);
// Fills out only when the whole file was read; out is untouched otherwise.
FileResult loadWorkbook(const QString &path, Workbook &out);

} // namespace grid
