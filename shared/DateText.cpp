// Thin over the runtime's date rules of platform/base: only the positions of the pieces and
// the month check are this service's own.
#include "shared/DateText.h"

#include "base/Dates.h"
#include "base/Numbers.h"

namespace shared {

qint32 ValorData(const QString &textoData)
{
    QStringView dia, mes, ano;
    const QStringView t(textoData);
    if (t.size() == 8) {
        ano = t.mid(0, 4);
        mes = t.mid(4, 2);
        dia = t.mid(6, 2);
    } else if (t.size() == 10) {
        dia = t.mid(0, 2);
        mes = t.mid(3, 2);
        ano = t.mid(6, 4);
    } else {
        return base::DataVazia;
    }
    const double numeroMes = base::leadingNumber(mes);
    if (numeroMes < 1 || numeroMes > 12)
        return base::DataVazia;
    const std::optional<QDate> data = base::dateFromTexts(dia, mes, ano);
    return data ? base::dayNumber(*data) : base::DataVazia;
}

QString DataParaTexto(qint32 dia)
{
    if (dia == base::DataVazia)
        return QString();
    const std::optional<QDate> data = base::dateFromDayNumber(dia);
    return data ? base::dayMonthYearText(*data) : QString();
}

} // namespace shared
