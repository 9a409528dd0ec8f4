// The clipboard, the program's own mark buffer, sorting and recalculation: sort by the active
// column (56, 57), mark and copy (73), copy cells (76), paste cells (77), paste the marked
// block (78) and recalculate (79).
#pragma once

#include "grid/Sheet.h"

#include <QtGlobal>
#include <vector>

namespace Module1 {

// The mark buffer of command 73: the block as the grid read it, one less than its number of
// columns and rows, and the widths and heights of its lines (kept while the product of the two
// spans is below 9999). It outlives workbooks and sheets and is never cleared.
inline grid::BlockSnapshot MarcadoConteudo;
inline qint32 MarcadoColunas = 0, MarcadoLinhas = 0;
inline std::vector<double> MarcadoLarguras, MarcadoAlturas;
inline constexpr qint64 MarcadoLimiteMedidas = 9999;

void OrdenaPelaAtiva(bool crescente);  // 56, 57
void MarcaECopia();                     // 73
void CopiaCelulas();                    // 76
void ColaCelulas();                     // 77
void ColaEspecial();                    // 78
void RecalculaPlanilha();               // 79

// The size (columns, rows) of what the clipboard holds as the grid would paste it; (0, 0)
// when it holds nothing to paste.
std::pair<qint32, qint32> TamanhoNaAreaTransferencia();

} // namespace Module1
