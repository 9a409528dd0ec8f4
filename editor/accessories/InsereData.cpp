// The calendar's insertion into the selection.
#include "accessories/InsereData.h"

#include "base/Dates.h"
#include "grid/Spread.h"
#include "workspace/Module1.h"

namespace accessories {

// Supplies month names and writes one date over the selection. InsereData prepares the date as a
// day number to store and as text to compare, then AplicaEmBlocos applies the function to the
// cells; a refused date only sets a flag there, and the message follows after the run.
QString NomeMes(int mes)
{
    static const char *const nomes[] = {"janeiro", "fevereiro", "março",    "abril",   "maio",     "junho",
                                        "julho",   "agosto",    "setembro", "outubro", "novembro", "dezembro"};
    return mes >= 1 && mes <= 12 ? QString::fromUtf8(nomes[mes - 1]) : QString();
}

void InsereData(const QDate &data)
{
    const double dia = base::dayNumber(data);
    // Year first and fixed width, so comparing strings compares dates: "20240115" sorts before
    // "20240201".
    const QString yyyymmdd = data.toString(QStringLiteral("yyyyMMdd"));
    bool foraDosLimites = false;
    // What a cell becomes follows from its format alone: the same date value in every cell.
    Module1::OpcoesBlocos porFormato;
    porFormato.porFormato = true;
    Module1::AplicaEmBlocos(2000, 57, [&](grid::Spread &g) {
        // Only cells of another type are set up; resetting a date cell would lose its own format
        // and limits.
        if (g.CellType() != 0) {
            g.SetCellType(0);
            g.SetTypeDateFormat(1);
            g.SetTypeTextOrient(0);
            g.SetTypeDateMin(QStringLiteral("19000101"));
            g.SetTypeDateMax(QStringLiteral("21001231"));
            g.SetTypeSpin(false);
            g.SetTypeDateCentury(true);
            g.SetTypeEllipses(false);
            g.SetTypeDateSeparator(47);
        } else if (yyyymmdd < g.TypeDateMin() || yyyymmdd > g.TypeDateMax()) {
            foraDosLimites = true;
            return;
        }
        g.SetValue(dia);
    }, porFormato);
    if (foraDosLimites)
        Module1::ExibeMensagem(MsgDataForaDosLimites);
}

} // namespace accessories
