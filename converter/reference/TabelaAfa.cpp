// The leave code table, rebuilt: a default row for the base period, then the payroll rows from
// that period on.
#include "workflow/Comum.h"
#include "workflow/Conversao.h"
#include "workflow/Module1.h"
#include "workflow/Publicas.h"

namespace Module1 {

using namespace Publicas;
using namespace workflow;

namespace {

QString campoAfa(int n) { return QStringLiteral("Afa%1").arg(n, 2, 10, QLatin1Char('0')); }

} // namespace

void ConverteTabelaAfa()
{
    InformaEtapa(QStringLiteral("Tabela: TbaRs"));
    dao::Recordset &org = OrgTabelaAfa;
    dao::Recordset &dst = DstTabelaAfa;
    EsvaziaPorBusca(dst, QStringLiteral(">="), {dao::Variant(QString())});

    const QString nenhum(8, QLatin1Char('N'));
    const QString cincoPrimeiros = QString(5, QLatin1Char('S')) + QString(3, QLatin1Char('N'));
    const QString quartoQuinto = QString(3, QLatin1Char('N')) + cincoPrimeiros.right(5);
    const QString padrao[21] = {QString(),      quartoQuinto,   quartoQuinto,   cincoPrimeiros, nenhum,       nenhum,
                                nenhum,         cincoPrimeiros, quartoQuinto,   nenhum,         cincoPrimeiros,
                                cincoPrimeiros, cincoPrimeiros, quartoQuinto,   quartoQuinto,   quartoQuinto,
                                nenhum,         nenhum,         nenhum,         nenhum,         nenhum};
    if (NovoRegistro(dst)) {
        Atribui(dst, QStringLiteral("AnoMês"), BasePeriodo);
        for (int n = 1; n <= 20; ++n) Atribui(dst, campoAfa(n), padrao[n]);
        Atualiza(dst);
    }

    Passa([&] { org.Seek(QStringLiteral(">="), BasePeriodo); });
    if (!Achou(org)) return;
    for (bool anda = true; anda && !Terminou(org); anda = Avanca(org)) {
        // The payroll's own row of the base period meets the default row and is not stored.
        if (!NovoRegistro(dst)) continue;
        Copia(dst, QStringLiteral("AnoMês"), org, QStringLiteral("AnoMês"));
        for (int n = 1; n <= 20; ++n) Copia(dst, campoAfa(n), org, campoAfa(n));
        Atualiza(dst);
    }
}

} // namespace Module1
