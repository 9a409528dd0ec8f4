// The recoding of a payroll formula's expression into the human-resources references, exposed
// for its table of cases.
#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

namespace reference {

// The token key's replacement: the relation sheet's column 2 of the first row whose column 1
// is the key, or nothing when no row is.
using BuscaToken = std::function<std::optional<QString>(const QString &chave)>;

// The trimmed expression upper-cased outside double-quoted literals, then every token (a
// letter of "FIEBSGCT" outside a literal, not preceded by a letter or digit, followed by a
// number 1 to 999) replaced from the end towards the start: F keeps its number in three
// digits, the others take the relation sheet's token, or the letter and "???" when it has
// none (those keys are added to `faltantes`).
QString RecodificaExpressao(const QString &expressao, const BuscaToken &busca, QStringList *faltantes = nullptr);

} // namespace reference
