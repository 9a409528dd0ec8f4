// The accessories' commands, hooks and windows, registered with the main window at start.
#pragma once

namespace accessories {

void RegistraAcessorios();

} // namespace accessories
