// Byte and text forms of block snapshots, for the clipboard (the grid's own block copy travels
// beside the tab-separated text that other programs read).
#pragma once

#include "grid/Sheet.h"

#include <QByteArray>
#include <QDataStream>
#include <QStringList>
#include <vector>
#include <optional>

namespace grid {

inline constexpr char kBlockMimeType[] = "application/x-qorh-grid-block";

QByteArray encodeBlock(const BlockSnapshot &block);
std::optional<BlockSnapshot> decodeBlock(const QByteArray &bytes);

// The text form other programs read: rows ended by line breaks, cells joined by tabs; a cell
// holding a tab or a line break, or opening with a double quote, is quoted (quotes doubled
// inside), as spreadsheets write it.
QString blockToText(const Sheet &sheet, int col, int row, int col2, int row2);
// That form read back: rows of fields. Line breaks may be LF, CR LF or CR; a quote left open
// leaves its field as it stands.
std::vector<QStringList> textToRows(const QString &text);

// One cell's extra data and formula, shared with the file format.
void writeExtra(QDataStream &d, const QString &formula, const CellExtra &x);
void readExtra(QDataStream &d, QString &formula, CellExtra &x);
// The same from the bytes writeExtra wrote alone (the file keeps one cell's a row), without a
// stream; false when they are damaged.
bool readExtra(const QByteArray &bytes, QString &formula, CellExtra &x);

} // namespace grid
