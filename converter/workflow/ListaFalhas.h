// The run's list of what did not reach the human-resources databases as the payroll had it
// (Dadiduvuz-Falhas.Txt) and message 6's words for it. The list opens with the count of each kind
// under each converter, so that a list of thousands of lines can be read from its first screen;
// every line follows under its converter.
#pragma once

#include "workflow/Conversao.h"

#include <QString>
#include <QStringList>
#include <vector>

namespace workflow {

// What a run lists: rows not written, values refused (the field kept what it held) and avisos
// (values written with a remark, and what the converters left out).
struct Ocorrencias {
    const std::vector<FalhaGravacao> &falhas;
    const std::vector<AtribuicaoRecusada> &recusas;
    const std::vector<Aviso> &avisos;
    bool vazia() const { return falhas.empty() && recusas.empty() && avisos.empty(); }
};

// "1 linha não gravada, 2 valores recusados, 3 avisos", naming only the kinds there are.
QString ContagemOcorrencias(const Ocorrencias &o);

// The list's whole text for the source folder pastaFonte ("Fonte001").
QString TextoListaFalhas(const QString &pastaFonte, const Ocorrencias &o);

// Message 6's extra text: the counts and, on a line of its own, the list's full path; "" when the
// run listed nothing.
QString ExtraConclusao(const Ocorrencias &o, const QString &arquivo);

// The avisos' kinds (their resumo), each once in the order first met, with the rows they stand
// for added up: "2 lançamento(s) sem linha livre"; a kind whose avisos count no rows is named alone.
QStringList ResumoPorTipo(const std::vector<const Aviso *> &avisos);

} // namespace workflow
