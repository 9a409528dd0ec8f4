// What the company and establishment converters share: the recoding of a payroll eSocial memo
// into the human-resources layout (the memo's lines stand in TextoAux, each converter's table
// says which line, or which line's process code, every element of CamposDestino receives, and
// the recoded memo is a run of those elements, each followed by SeparadorLinha); the walk over
// the cost centres that are service takers; and the inscription-type rule that service takers
// and tax allocations apply to a centre memo's first line.
#pragma once

#include "db/Database.h"

#include <QString>
#include <functional>
#include <initializer_list>

namespace companies {

enum class Valor {
    Linha,     // the text of TextoAux elements
    Processo,  // the code of the process whose number the TextoAux element holds
};

// CamposDestino elements primeiro to ultimo receive TextoAux elements origem, origem + 1, ...
// (Valor::Processo: each through Module1::BuscaProcesso).
struct Recodificacao {
    int primeiro;
    int ultimo;
    int origem;
    Valor valor = Valor::Linha;
};

// Empties CamposDestino elements 1 to 80.
void LimpaCamposDestino();
// Fills CamposDestino by the table, in its order; elements it does not name are left alone.
void Recodifica(std::initializer_list<Recodificacao> tabela);
// CamposDestino elements primeiro to ultimo, each followed by SeparadorLinha.
QString MemoRecodificado(int primeiro, int ultimo);

// Walks OrgCentros from its first code above 0 (the number) and calls `tomador` with the code of
// every centre whose code has exactly six characters and whose CGC is not empty (both read as
// texts, "" when they cannot be read), OrgCentros standing on it.
void ParaCadaTomador(const std::function<void(dao::Recordset &centros, const QString &codigo)> &tomador);

// The inscription type of a centre memo's first line, read as a number: 0 gives "", 5 gives
// "1", 6 gives "4", any other number the line's first character.
QString TipoInscricao(const QString &linha);

} // namespace companies
