// The sheets of the active workbook: inserting a pre-formatted sheet beside the active one
// (command 4), removing the active sheet (5) and renaming it (6).
#pragma once

#include <QString>

namespace Module1 {

inline constexpr int PlanilhasMaximas = 99;
inline constexpr int TituloPlanilhaMaximo = 30;

void InserePlanilha();
void RemovePlanilha();
// Command 6: asks the name (message 41) until it is one the book can keep or the user cancels;
// a refused name is asked again with the reason in the question's second line.
void TituloPlanilha();

// Why a typed sheet name cannot be kept, as the question asked again says it: empty, or another
// sheet of the book has it (compared without case, as sheet references and the Excel writers
// compare them). Empty when the name is accepted.
QString MotivoNomeRecusado(const QString &nome);

} // namespace Module1
