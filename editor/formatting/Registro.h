// What the formatting dialogs give the main window: the work of their commands and the
// unloading of their windows at the end of the program.
#pragma once

namespace formatting {

// Registers commands 55 (the formula window) and 74 (find and replace) and the unloading of
// "ProcuraTroca"; called once when the program starts (again is harmless).
void RegistraFormatacao();

} // namespace formatting
