// What the accessories give the main window: the work of their commands, the services of the
// start-up and the dialog frame, and the unloading of their windows at the end of the program.
#pragma once

namespace accessories {

// Registers commands 42 (calendar), 71 (the menu calculator), 84 (webcam), 39 (options) and 96
// (user toolbar configuration), the F10 calculator, the user toolbar's loader, pop-up and strip,
// the help viewer and the unloading of their windows; called once when the program starts
// (again is harmless).
void RegistraAcessorios();

} // namespace accessories
