// Byte and text forms of block snapshots, for the clipboard (the grid's own block copy travels
// beside the tab-separated text that other programs read).
#pragma once

#include "grid/Sheet.h"

#include <QByteArray>
#include <QDataStream>
#include <optional>

namespace grid {

inline constexpr char kBlockMimeType[] = "application/x-qorh-grid-block";

QByteArray encodeBlock(const BlockSnapshot &block);
std::optional<BlockSnapshot> decodeBlock(const QByteArray &bytes);

// Rows joined by line breaks, cells by tabs.
QString blockToText(const Sheet &sheet, int col, int row, int col2, int row2);

// One cell's extra data, shared with the file format.
void writeExtra(QDataStream &d, const CellExtra &x);
void readExtra(QDataStream &d, CellExtra &x);

} // namespace grid
