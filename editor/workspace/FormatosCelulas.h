// The commands that change the look or the type of the selected cells: pictures into the
// active cell or a header (14 to 16), spans (21), alignment (23 to 28), font (29), fill colour
// (30), locking (46, 47) and check boxes (50).
//
// Every block of the selection is changed through AplicaFormatoEmBlocos: an explicit block
// cell by cell, a block of whole rows, whole columns or the whole sheet through the grid's line
// formats (one write per line, whatever the number of rows; LinhasInteiras.h), its locked cells
// left as they were.
#pragma once

#include "workspace/Module1.h"

#include <QString>
#include <functional>

namespace grid {
class Spread;
}

namespace Module1 {

// The picture file chosen last by commands 14 to 16, offered again the next time.
inline QString ArquivoFigura;

// The grid's load-picture code of a file, by the upper-cased text after its last "."
// ("UNK", code 0, when the name has none).
int CodigoFigura(const QString &caminho);

// The bulk change of commands 23 to 30, 46, 47 and 50 and of the cell dialogs' applies (cell
// type, borders, button cells): the wait window above `limite` cells,
// message `msg` when a locked cell was left; `respeitaBloqueio` false changes locked cells too.
void AplicaFormatoEmBlocos(qint32 limite, qint16 msg, bool respeitaBloqueio,
                           const std::function<void(grid::Spread &)> &muda);

// Command 14 (cell), 15 (the active column's header) or 16 (the active row's header).
void FiguraNaCelula(int opcao);
void ExpandeCelulas();                 // 21
void AlinhaCelulas(int opcao);         // 23 to 28
void FonteCelulas();                   // 29
void CorCelulas();                     // 30
// What 29 and 30 do once their dialog was confirmed: the font record's look, the fill colour.
void AplicaFonte(const RegistroFonte &fonte);
void AplicaCor(qint32 cor);
void BloqueiaCelulas(bool bloqueia);   // 46, 47
void CaixasDeVerificacao();            // 50

} // namespace Module1
