// The key codes the programs' key handlers compare: virtual-key codes (9 Tab, 13 Enter, 27 Esc,
// 37-40 arrows, 112-123 F1-F12, 106/107/109 the keypad's * + -) and the Shift mask.
#pragma once

#include <Qt>

namespace ui {

// Virtual-key code of a Qt key (0 when it has none); keypad keys keep their own codes.
int virtualKeyCode(int qtKey, Qt::KeyboardModifiers mods);

// 1 Shift, 2 Ctrl, 4 Alt.
int shiftMask(Qt::KeyboardModifiers mods);

} // namespace ui
