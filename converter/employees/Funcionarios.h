// The employee converter's pieces: the line slots of the employee's three payroll memos, the
// packed flag and code fields of the human-resources employee row and the two procedures that
// place one value in them, the new-employee skeleton, the four position lookups, and the field
// maps (data read by one mapper, each conversion kind written once).
#pragma once

#include "db/Database.h"

#include <QString>
#include <array>
#include <span>

namespace Module1 {

// Places the first character of valor (a blank when it is empty) at `posicao` of SimNão of the
// DstFuncionarios row being edited; a field without a value counts as 35 "N".
void GravaSimNao(int posicao, const QString &valor);
// Places valor, cut or padded with blanks to `grupo` characters, at `posicao` of Códigos<grupo>
// (1 to 4) of the row being edited; a field without a value counts as all blanks. Neither ever
// makes the field longer: characters beyond its end are not added.
void GravaCodigos(int grupo, int posicao, const QString &valor);

// The skeleton of the employee CodigoFuncionario, which DstFuncionarios lacks: the master row with
// every packed field at its default, and the base rows of Livres, Periódicos and Afastamentos
// (where the employee has none yet).
void IncluiFuncionario();

} // namespace Module1

namespace employees {

// The memo line slots of the employee being converted; eSocial line k stands at k, eSociaR
// line k at 32 + k, CagedMt line k at 20 + k.
inline std::array<QString, 133> LinhasESocial;
inline std::array<QString, 61> LinhasESociaR;
inline std::array<QString, 26> LinhasCagedMt;

enum class Memo { ESocial, ESociaR, CagedMt };
// Line k of a memo of the employee being converted ("" when the memo has no such line).
QString Linha(Memo memo, int k);
// Empties the slots, then splits the three memos of the payroll row into them (a memo's text
// after its last line feed is its last line). Gives whether eSocial held any character.
bool CarregaLinhas(const dao::Recordset &org);

// The four position lookups; each reads the payroll field as the empty text when it is null.
enum class Pesquisa { EstadoCivil, Raca, Instrucao, AdmModoRais };
QString Pesquisado(Pesquisa pesquisa, const QString &valor);

// The 75 packed positions of SimNão, Códigos1, Códigos2 and Códigos3 of the row being edited,
// from the payroll row and the line slots.
void GravaEmpacotados(dao::Recordset &org);

// The field maps of the personal data (C104 to C303) and of the contract data (C315 to C848),
// written into the row being edited; `novo` tells a row the skeleton has just written.
void GravaMapaPessoal(dao::Recordset &org, dao::Recordset &dst, bool novo);
void GravaMapaContrato(dao::Recordset &org, dao::Recordset &dst, bool novo);

// The employee's long texts, eight texts each followed by SeparadorLinha.
QString FunLongos();

} // namespace employees
