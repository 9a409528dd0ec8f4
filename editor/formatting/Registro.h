// What the formatting dialogs give the main window: the work of their commands and the
// unloading of their windows at the end of the program.
#pragma once

namespace formatting {

// Registers the commands of the formatting windows (31 dimensions, 32 borders, 33 grid
// colours, 41 cell types, 45 the note, 55 the formula window, 58 button cells, 72 combo
// lists, 74 find and replace) and the unloading of the modeless ones; called once when the
// program starts (again is harmless).
void RegistraFormatacao();

} // namespace formatting
