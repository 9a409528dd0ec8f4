// The four printing commands of the main window's dispatcher: 51 page setup, 52 preview of
// selection block 0, 53 preview of the whole sheet, 54 the print dialog and the print of the
// active sheet under the job name "Qo-S8 dd-mm-yyyy HHhMMmSSs". They work on SpreadAtivo.
#pragma once

namespace printing {

void Comando51();
void Comando52();
void Comando53();
void Comando54();

// Registers the four commands with the dispatcher; called once when the program starts.
void RegistraImpressao();

} // namespace printing
