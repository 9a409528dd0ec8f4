// Inserting and deleting whole rows or columns of the active sheet, one group of lines for
// every block of the selection (commands 61, 62, 65 and 66).
#pragma once

#include <QtGlobal>
#include <vector>

namespace Module1 {

// A run of lines (rows or columns), first..last.
struct Faixa {
    qint32 primeira = 0, ultima = 0;
    qint32 quantas() const { return ultima - primeira + 1; }
    bool operator==(const Faixa &) const = default;
};
// The runs of the blocks with overlapping and adjacent ones joined, from the last line of the
// sheet towards the first: in this order inserting or deleting one never moves the next.
std::vector<Faixa> JuntaFaixas(std::vector<Faixa> faixas);

// tipo 1 rows, 2 columns; acao 1 insert, 2 delete.
void InsereDeletaLinhasColunas(qint16 tipo, qint16 acao);

} // namespace Module1
