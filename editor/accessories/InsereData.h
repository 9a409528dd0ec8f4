// Writing a date into every cell of the active sheet's selection as a date cell: one undo level
// per selection block, locked cells left as they are (message 57 once at the end), the wait
// window above 2000 cells. A cell that is not a date cell becomes one (day, month, year with
// "/", four-digit years, limits 1900 to 2100); a date cell keeps its own settings and receives
// the date's value, so that it reads as the same day whatever its format. A date cell whose
// limits leave the date out keeps its value and is reported once (message 120).
#pragma once

#include <QDate>
#include <QString>

namespace accessories {

inline constexpr int MsgDataForaDosLimites = 120;

void InsereData(const QDate &data);

// The month's name in Portuguese, lower case ("março"); the day and the year as LblData shows.
QString NomeMes(int mes);

} // namespace accessories
