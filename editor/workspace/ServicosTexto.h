// The small text, number and date services the editor's commands and dialogs use on what the
// user types: cut a piece out of a text, proper case with the Portuguese particles in lower
// case, replace one character throughout, round to a number of decimals, complete a typed date
// into "dd/mm/yyyy" and strip punctuation. They keep no state and touch no window.
#pragma once

#include <QDate>
#include <QString>

namespace Module1 {

// Removes `quantos` characters from position `inicio` (counted from 1); a start or count below 1,
// or a start past the end, leaves the text as it was.
void RetiraTexto(QString &texto, qint16 inicio, qint16 quantos);

// Proper case (a word starts after a space, tab, line feed, vertical tab, form feed, carriage
// return or null), then "Do ", "Da ", "De ", "Dos ", "Das " in lower case wherever they occur.
QString NomeProprio(const QString &texto);

// Every `procurado` of the text replaced by `substituto`, in one pass from the left (the
// replacement is never searched again).
QString TrocaTexto(const QString &texto, const QString &procurado, const QString &substituto);

// Rounds to `decimais` places, halves up (2.5 gives 3, -2.5 gives -2); negative places round to
// tens, hundreds. A result beyond the double range leaves the value as it was.
void Arredonda(double &valor, qint16 decimais);

// Completes a typed date into "dd/mm/yyyy" (the missing month and year from `hoje`), or ten
// spaces when no valid date can be made. Typed with separators ("1/2/2020", "5-12-85") the parts
// are taken between them; typed without, two digits day, two month, the rest the year.
void CompletaData(QString &texto, const QDate &hoje);
void CompletaData(QString &texto);

// Surrounding spaces and the 32 punctuation characters of ASCII removed; letters, digits, inner
// spaces, accented letters and other symbols stay.
QString SemPontuacao(const QString &texto);

} // namespace Module1
