// Pass 3: the production and profit-sharing totals of every employee-month of FechaMensal, two
// families of items no payroll event maps to, appended to the month they are summed from.
#include "entries/Lancamentos.h"

#include "workflow/Comum.h"
#include "workflow/Conversao.h"
#include "workflow/Publicas.h"

namespace lancamentos {

using namespace Publicas;
using namespace workflow;

namespace {

// A family of totals: the items summed as earnings and as deductions, and the three totals
// written when earnings and deductions together are above 0 (each only when it is not 0).
struct Familia {
    int proventosDe, proventosAte;
    int descontosDe, descontosAte;
    qint16 totalProventos, totalDescontos, totalLiquido;
};
constexpr Familia Familias[] = {
    {301, 303, 701, 703, 986, 987, 988}, // production
    {221, 229, 621, 629, 982, 983, 984}, // profit sharing
};
constexpr size_t NumeroFamilias = std::size(Familias);

} // namespace

void GravaTotais(Execucao &x)
{
    dao::Recordset &fcm = DstFechaMensal;
    PoeIndice(fcm, "PrimaryKey");
    Progresso progresso(QStringLiteral("FchRs/LanRS-P3/4 => Fun="));
    Passa([&] { fcm.Seek(QStringLiteral(">"), dao::Variant(0)); });
    if (!Achou(fcm)) return;
    for (;;) {
        const qint32 codigo = LeLong(x.fcm.Codigo);
        const QString anoMes = LeTexto(x.fcm.AnoMes);
        progresso.Mostra(codigo);
        std::array<double, NumeroFamilias> proventos{}, descontos{};
        while (!Terminou(fcm) && LeLong(x.fcm.Codigo) == codigo && LeTexto(x.fcm.AnoMes) == anoMes) {
            const qint32 item = LeLong(x.fcm.Item);
            const double valor = LeNumero(x.fcm.Valor);
            for (size_t f = 0; f < NumeroFamilias; ++f) {
                const Familia &familia = Familias[f];
                if (item >= familia.proventosDe && item <= familia.proventosAte) {
                    proventos[f] += valor;
                    break;
                }
                if (item >= familia.descontosDe && item <= familia.descontosAte) {
                    descontos[f] += valor;
                    break;
                }
            }
            if (!Avanca(fcm)) break;
        }
        // The totals join the month after it was summed; the seek past the month steps over them.
        auto gravaTotal = [&](qint16 item, double valor) {
            if (valor != 0) GravaFechamento(x, codigo, anoMes, item, false, false, false, 0, valor, true);
        };
        for (size_t f = 0; f < NumeroFamilias; ++f) {
            if (!(proventos[f] + descontos[f] > 0)) continue;
            gravaTotal(Familias[f].totalProventos, proventos[f]);
            gravaTotal(Familias[f].totalDescontos, descontos[f]);
            gravaTotal(Familias[f].totalLiquido, proventos[f] - descontos[f]);
        }
        const std::vector<dao::Variant> mes{dao::Variant(codigo), dao::Variant(anoMes)};
        if (!Passa([&] { fcm.Seek(QStringLiteral(">"), mes); }) || !Achou(fcm)) return;
        // A row that could not be read must not start the same month again.
        const qint32 seguinte = LeLong(x.fcm.Codigo);
        if (seguinte < codigo || (seguinte == codigo && LeTexto(x.fcm.AnoMes) <= anoMes)) return;
    }
}

} // namespace lancamentos
