// How the accessories' windows open and close from the main window: the menu calculator
// (command 71), the F10 calculator, the calendar (command 42) and the webcam (command 84).
#pragma once

namespace accessories {

class CalcRpn;

// Command 71: the menu calculator, modeless over the main window; its key holder takes the
// focus when it is open already. Answers false: the focus stays with the calculator.
bool AbreCalculadoraMenu();
// F10 (CalculadoraAberta already set by the caller): the second calculator, modal.
void AbreCalculadoraF10();
void DescarregaCalculadoraMenu();
// Command 42 (past the edit guard): the calendar, modal with no owner.
bool AbreCalendario();
void DescarregaCalendario();
// Command 84: the webcam viewer, modeless over the main window, or closed when it is open;
// true only when it closed it (the focus then goes back to the grid).
bool AlternaWebCam();
void DescarregaWebCam();
class WebCam;
WebCam *JanelaWebCam();
// The window of an element while it exists.
CalcRpn *JanelaCalculadora(int elemento);

} // namespace accessories
