// The process-number lookup that the company and service-taker converters run while they recode
// an eSocial memo; the legal-process converter itself is declared with the others in
// workflow/Module1.h.
#pragma once

namespace Module1 {

// CamposDestino(destino) becomes the code, with three digits, of the first Processos row (in code
// order) whose NrProc is exactly the text of TextoAux(origem); "" when that text is empty or no
// row carries it. Needs DstProcessos open; moves only its current row (not at all for an empty
// number). Element numbers outside 0 to 80 do nothing.
void BuscaProcesso(int destino, int origem);

} // namespace Module1
