// Pieces every table converter shares on top of the statement helpers of Conversao.h: reading a
// field into a working value (a field that holds no value reads as the empty value of its kind,
// never as what the variable held for an earlier row), copying a field as stored, the walk and
// seek tests that a closed or failing table answers as "nothing there", the payroll memo split
// into TextoAux, and the typed initialisation of a new row.
#pragma once

#include "db/Database.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <span>
#include <utility>
#include <vector>

namespace workflow {

// ---- Reading a field ----

// The field's text as a working value: "" when it holds no value or cannot be read.
QString LeTexto(const dao::Recordset &rs, const QString &campo);
// The field's number as a working value: a text gives the number it begins with; 0 when the
// field holds no value or cannot be read.
double LeNumero(const dao::Recordset &rs, const QString &campo);
// A whole number of the 32-bit range read the same way (0 outside it).
qint32 LeLong(const dao::Recordset &rs, const QString &campo);
// True only when the field holds True (a yes/no True, or the number -1); False and no value give
// False.
bool LeVerdadeiro(const dao::Recordset &rs, const QString &campo);
// The field's text for a statement that converts it straight into a destination field: nothing
// when the field holds no value or cannot be read, and the statement is then passed over.
std::optional<QString> TextoDoCampo(const dao::Recordset &rs, const QString &campo);
// The field's number for such a statement, read as LeNumero reads it (a text gives the number it
// begins with, 0 when it begins with none): nothing when the field holds no value or cannot be
// read.
std::optional<double> NumeroDoCampo(const dao::Recordset &rs, const QString &campo);

// A field of the table looked up once, for a walk that reads or writes it on every row; a name
// the table does not have is a naming mistake (ErroProgramacao).
dao::Field Campo(const dao::Recordset &rs, const QString &campo);
// The readers above on a field looked up once.
QString LeTexto(const dao::Field &campo);
double LeNumero(const dao::Field &campo);
qint32 LeLong(const dao::Field &campo);
bool LeVerdadeiro(const dao::Field &campo);
// The field's value as stored (no value included); nothing when it cannot be read.
std::optional<dao::Variant> LeValor(const dao::Field &campo);

// The source field's value, as stored (no value included), assigned to the destination field;
// a missing field on either side or a value the destination refuses passes over this one
// statement.
bool Copia(dao::Recordset &destino, const QString &campoDestino, const dao::Recordset &origem,
           const QString &campoOrigem);
// The same for a source field that holds a value; one that holds none leaves the destination
// field as it was.
bool CopiaSeHouver(dao::Recordset &destino, const QString &campoDestino, const dao::Recordset &origem,
                   const QString &campoOrigem);

// ---- Seeking and walking ----

// A seek that found a row; False when it found none or raised.
bool Achou(const dao::Recordset &rs);
// The end of a walk: EOF, or a table that cannot say (closed, failing).
bool Terminou(const dao::Recordset &rs);
// The row keyed `chave` made the pending row: Seek "=" on it; when no row has it, AddNew and
// assign the key to campoChave (True, a new row); otherwise Edit (False).
bool EditaOuAdiciona(dao::Recordset &rs, const QString &campoChave, const dao::Variant &chave);
// MoveNext; False when the table cannot move, which ends the walk (a walk never stays in place).
bool Avanca(dao::Recordset &rs);

// ---- Texts ----

// The area code of a dialling-code text: at the first of its first four characters that is a
// digit 1 to 9, the number the text goes on with, written with at least two digits (a fraction
// to the nearest whole number): "011" and "(11)" give "11", "123" gives "123", "0" and "" give "".
QString CodigoDeArea(const QString &ddd);
// A payroll memo with every line feed turned into SeparadorLinha (the text keeps its length; a
// carriage return before a line feed stays).
QString ComSeparadorLinha(QString memo);

// ---- Periods ----

// Puts elements 1 to the last of the list (element 0 unused) in ascending order through the main
// window's hidden sort grid GradeSort, which keeps them in rows 1 to n (its MaxRows) afterwards.
void OrdenaPeriodos(QStringList &lista);

// ---- Emptying a table ----

// Seeks `comparacao` `chave` and deletes the row found, again and again, until the seek finds
// none, or finds a row that `pertence` (when given) says is not to be deleted. A Delete that
// fails (logged) ends the emptying: the same row would be found for ever. True when it ended
// without a failure, so no row of the key that is to be deleted is left.
bool EsvaziaPorBusca(dao::Recordset &rs, const QString &comparacao, const std::vector<dao::Variant> &chave,
                     const std::function<bool(const dao::Recordset &)> &pertence = {});
// Seeks `comparacao` `chave`, then deletes the current row and moves to the next while
// `pertence` says the row is one of the rows to delete; ends at the end of the table, at the
// first other row, or at a Delete that fails (logged).
void ExcluiAvancando(dao::Recordset &rs, const QString &comparacao, const std::vector<dao::Variant> &chave,
                     const std::function<bool(const dao::Recordset &)> &pertence);

// ---- Memos ----

// Empties TextoAux elements 1 to 80, then puts the lines of a payroll memo (each ended by a line
// feed) into them: line 1 into element primeiroElemento, line n into element
// primeiroElemento + n - 1, up to element 80; later lines, and text after the last line feed,
// are dropped.
void DivideMemo(const QString &memo, int primeiroElemento);

// What becomes of the text after a memo's last line feed.
enum class TextoFinal {
    Descarta,  // only text followed by a line feed is a line
    Guarda,    // it is the memo's last line
};
// The lines of a memo into elementos (a converter's own line slots): line 1 into element
// primeiroElemento, line n into element primeiroElemento + n - 1, up to the last element; the
// elements are not emptied first, and lines beyond the last element are dropped.
void DivideMemoEm(std::span<QString> elementos, const QString &memo, int primeiroElemento,
                  TextoFinal final = TextoFinal::Descarta);

// ---- Typed initialisation of a new row ----

// The value a converter's typed initialisation gives each DAO type: the first listed value of the
// field's type, else `outros`; a type with neither is not touched.
struct ValoresIniciais {
    std::vector<std::pair<dao::DataType, dao::Variant>> porTipo;
    std::optional<dao::Variant> outros;
};
// Gives every field of the pending row from position primeiraPosicao (counted from 0 in the
// table's field order) to the last its value by type. A field that cannot take the value keeps
// what the row had (the table's default on a new row).
void IniciaCampos(dao::Recordset &rs, int primeiraPosicao, const ValoresIniciais &valores);

} // namespace workflow
