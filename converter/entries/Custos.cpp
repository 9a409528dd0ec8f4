// The cost-centre distribution, copied one to one: every payroll row from the first employee
// code above 0 becomes, or edits, the human-resources row of the same employee, period and centre.
#include "workflow/Comum.h"
#include "workflow/Conversao.h"
#include "workflow/Module1.h"
#include "workflow/Publicas.h"

namespace Module1 {

using namespace Publicas;
using namespace workflow;

void ConverteCustos()
{
    dao::Recordset &org = OrgCustos;
    dao::Recordset &dst = DstCustos;
    const QString codigo = QStringLiteral("Código"), anoMes = QStringLiteral("AnoMês"),
                  centro = QStringLiteral("Centro"), percDis = QStringLiteral("PercDis");

    Passa([&] { org.Seek(QStringLiteral(">"), 0); });
    InformaEtapa(QStringLiteral("Cadastro: DccRs"));
    if (!Achou(org)) return;
    for (bool anda = true; anda && !Terminou(org); anda = Avanca(org)) {
        // The key as stored: a key field with no value finds no row, and the new row it would
        // make is refused at its Update and logged.
        dao::Variant c, a, ce;
        PassaCampo(org, codigo, [&] { c = org.Value(codigo); });
        PassaCampo(org, anoMes, [&] { a = org.Value(anoMes); });
        PassaCampo(org, centro, [&] { ce = org.Value(centro); });
        Passa([&] { dst.Seek(QStringLiteral("="), c, a, ce); });
        if (Achou(dst))
            Passa([&] { dst.Edit(); });
        else
            NovoRegistro(dst);
        // PercDis as stored too: a payroll row without a percentage keeps none here.
        for (const QString &campo : {codigo, anoMes, centro, percDis}) Copia(dst, campo, org, campo);
        Atualiza(dst);
    }
}

} // namespace Module1
