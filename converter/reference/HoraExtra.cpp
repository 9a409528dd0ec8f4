// The overtime table by month: 99 numbered rows for every month any of the three payroll tables
// names, each payroll value carried forward into every later month until a later row sets it.
#include "workflow/Comum.h"
#include "workflow/Conversao.h"
#include "workflow/Module1.h"
#include "workflow/Publicas.h"

namespace Module1 {

using namespace Publicas;
using namespace workflow;

namespace {

// The position of the month in the list (element 0 unused), 9999 when it is not there.
int inicio(const QStringList &meses, const QString &mes)
{
    for (int j = 1; j < meses.size(); ++j)
        if (meses[j] == mes) return j;
    return 9999;
}

// Sets `campo` of the row (mes, numero), when the month has that row.
void grava(dao::Recordset &dst, const QString &mes, const dao::Variant &numero, const QString &campo, double valor)
{
    Passa([&] { dst.Seek(QStringLiteral("="), mes, numero); });
    if (!Achou(dst) || !Passa([&] { dst.Edit(); })) return;
    Atribui(dst, campo, valor);
    Atualiza(dst);
}

// Walks a payroll table from its first month above "", calling f on every row.
template <class F> void percorre(dao::Recordset &org, F f)
{
    Passa([&] { org.Seek(QStringLiteral(">"), QString()); });
    if (!Achou(org)) return;
    for (bool anda = true; anda && !Terminou(org); anda = Avanca(org)) f();
}

} // namespace

void ConverteHoraExtra()
{
    InformaEtapa(QStringLiteral("Tabela: HexRs"));
    dao::Recordset &dst = DstHoraExtra;
    EsvaziaPorBusca(dst, QStringLiteral(">"), {dao::Variant(QString()), dao::Variant(0)});

    QStringList meses{QString()};
    for (dao::Recordset *org : {&OrgHoraExtra, &OrgHoraFixa, &OrgPercFixa})
        percorre(*org, [&] {
            const QString mes = LeTexto(*org, QStringLiteral("AnoMês"));
            Passa([&] { dst.Seek(QStringLiteral("="), mes, 1); });
            if (Achou(dst)) return;
            meses << mes;
            for (int k = 1; k <= 99; ++k) {
                if (!NovoRegistro(dst)) continue;
                Atribui(dst, QStringLiteral("AnoMês"), mes);
                Atribui(dst, QStringLiteral("Número"), short(k));
                for (const char *c : {"PercExtra", "HoraFixa", "PercFixa", "ValorVA"}) Atribui(dst, QString::fromUtf8(c), 0.0);
                Atribui(dst, QStringLiteral("DescrVA"), QString());
                Atualiza(dst);
            }
        });
    if (meses.size() == 1) return;
    OrdenaPeriodos(meses);

    percorre(OrgHoraExtra, [&] {
        double perc[11] = {};
        for (int k = 1; k <= 10; ++k)
            perc[k] = LeNumero(OrgHoraExtra, QStringLiteral("HoraExtra%1").arg(k, 2, 10, QLatin1Char('0')));
        const int desde = inicio(meses, LeTexto(OrgHoraExtra, QStringLiteral("AnoMês")));
        for (int j = desde; j < meses.size(); ++j)
            for (int k = 1; k <= 10; ++k) grava(dst, meses[j], short(k), QStringLiteral("PercExtra"), perc[k]);
    });
    for (auto [org, campo] : {std::pair{&OrgHoraFixa, "HoraFixa"}, std::pair{&OrgPercFixa, "PercFixa"}})
        percorre(*org, [&, org = org, campo = campo] {
            std::optional<dao::Variant> numero;
            PassaCampo(*org, QStringLiteral("Número"), [&] { numero = org->Value(QStringLiteral("Número")); });
            const double valor = LeNumero(*org, QString::fromUtf8(campo));
            const int desde = inicio(meses, LeTexto(*org, QStringLiteral("AnoMês")));
            if (!numero) return;
            for (int j = desde; j < meses.size(); ++j) grava(dst, meses[j], *numero, QString::fromUtf8(campo), valor);
        });
}

} // namespace Module1
