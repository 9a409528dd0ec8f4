// Workbook files: opening a file into the active workbook by its kind (QS8 and DO8 the grid's
// own format, XLS and XLSX with their password when protected, TXT delimited text added to the
// active sheet at the active cell), saving under the workbook's name or a new one, the workbook
// window's caption and the new blank book.
//
// What a user trusts here: a save that did not complete keeps the workbook's name and its
// unsaved-changes flag and says why (message 71); a load that failed keeps the previous book,
// its name and its flag and says why (message 4, or 40 for the grid's own format); a question
// "save the changes?" answered Sim goes on only after the save completed.
#pragma once

#include <QString>

namespace Module1 {

// The kind of a file: the text after the last "." of its path, upper-cased; "" without one.
QString ExtensaoArquivo(const QString &nome);

// Command 11: the unsaved-changes question, the open dialog, the load.
void AbrePasta();
// Command 17: a text file into the active sheet (another kind chosen there loads as its kind,
// after the unsaved-changes question).
void ImportaTexto();
// Loads `nome` by its kind into the active workbook; true when the file was read.
bool CarregaArquivo(const QString &nome);
// Workbook 1's file from the command line: a file that cannot be read leaves the blank book
// without a name and says why.
void CarregaLinhaComando(const QString &linha);

// Command 12: saves under the workbook's name (asks for one when it has none); true only when
// the file was written.
bool SalvaPasta();
// Command 13: saves under a name chosen in the dialog; true only when the file was written.
bool SalvaPastaComo();
// The modified flag cleared, the undo levels discarded when asked, the caption updated, the
// wait window closed.
void TituloPasta(bool limpaDesfazer);

// Command 1: the active book replaced by the blank two-sheet book; false when the save question
// was answered Cancelar (the focus is then given back here).
bool NovaPasta();

} // namespace Module1
