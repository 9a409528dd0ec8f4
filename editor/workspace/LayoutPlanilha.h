// The layout of the active sheet: user moving of rows and columns (43, 44), frozen rows and
// columns (48, 49), showing and hiding rows and columns (63, 64, 67, 68), the row and column
// headers shown or not (69, 70), page breaks (86, 87) and the header titles (88, 89).
#pragma once

namespace Module1 {

void AlternaMoverLinhas(bool colunas);      // 43, 44
void CongelaAtiva(bool colunas);            // 48, 49
// 63, 64 (rows), 67, 68 (columns).
void ExibeOcultaLinhas(bool colunas, bool exibe);
void AlternaCabecalhos(bool colunas);       // 69, 70
void QuebraPagina(bool insere);             // 86, 87
void TituloDoCabecalho(bool coluna);        // 88, 89

} // namespace Module1
