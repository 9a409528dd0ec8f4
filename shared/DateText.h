// The date-text services of both programs: a date written as 8 characters year-month-day or as
// 10 characters day/month/year read into a day number, and a day number written back.
#pragma once

#include <QString>

namespace shared {

// The day number (days from 30 December 1899) of "yyyymmdd" or "dd/mm/yyyy" (the 3rd and 6th
// characters of the latter are not examined); DataVazia for any other text or a date that does
// not exist.
qint32 ValorData(const QString &textoData);

// "dd/mm/yyyy" of a day number; "" for DataVazia and for a day outside 1 January 100 to
// 31 December 9999.
QString DataParaTexto(qint32 dia);

} // namespace shared
