// The worksheet's keys, which both workbook windows pass here before their grid acts on them:
// which keys the grid may have, the edit guard on typing (the edit lock, message 55, and the
// cell's own lock, message 56), Delete over the whole multi-block selection with confirmation
// and undo, Ctrl+Home, and the case-change keys Ctrl with the keypad's asterisk (proper case),
// plus (upper) and minus (lower).
#pragma once

#include <QtGlobal>

namespace Module1 {

// keyCode and shift as the grid's key-down gives them (shift: 1 Shift, 2 Ctrl, 4 Alt, summed);
// `pasta` the workbook of the calling window. A key swallowed comes back as 0, 0.
void TeclaPlanilha(int &keyCode, int &shift, int pasta);

// The limit of cells above which the case change opens the cancellable wait window.
inline constexpr qint32 LimiteCaixaLetras = 9000;

} // namespace Module1
