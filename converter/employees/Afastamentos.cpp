// The employee's leaves, rebuilt: every leave row of the employee goes, the base row is written
// again, and each payroll leave becomes a row with its certificate, disease code, reason,
// averages period and a return date one day earlier (the human-resources system keeps the last
// day away, the payroll the day back).
#include "employees/Funcionarios.h"

#include "base/Text.h"
#include "shared/DateText.h"
#include "workflow/Comum.h"
#include "workflow/Conversao.h"
#include "workflow/Module1.h"
#include "workflow/Publicas.h"

#include <optional>

namespace employees {

using namespace Publicas;
using namespace workflow;

namespace {

// The return date less one day; DataVazia stays, and so does no value.
std::optional<dao::Variant> diaAnteriorAoRetorno(const dao::Recordset &org)
{
    dao::Variant v;
    if (!PassaCampo(org, QStringLiteral("RetornoData"), [&] { v = org.Value(QStringLiteral("RetornoData")); }))
        return std::nullopt;
    if (v.isNull()) return v;
    if (v.isText() || v.kind() == dao::Variant::Kind::Binary) return std::nullopt;
    const double dia = v.toDouble();
    return dao::Variant::date(dia == DataVazia ? dia : dia - 1);
}

void gravaAfastamento(const dao::Recordset &org, dao::Recordset &dst, const QString &esocial)
{
    // ResStr3: the disease code, a line feed and the two-character reason.
    const QString resStr3 = LeTexto(org, QStringLiteral("ResStr3"));
    const qsizetype lf = resStr3.indexOf(base::LineFeed);
    const QString cid = lf >= 0 ? resStr3.left(lf) : base::left(resStr3, 10);
    const QString motivo = lf >= 0 ? resStr3.mid(lf + 1, 2) : QString();

    Copia(dst, QStringLiteral("Motivo"), org, QStringLiteral("Motivo"));
    Atribui(dst, QStringLiteral("Motive"), motivo);
    if (const std::optional<QString> atestado = TextoDoCampo(org, QStringLiteral("ResStr1")))
        Atribui(dst, QStringLiteral("AtestadoData"), dao::Variant::date(shared::ValorData(*atestado)));
    Copia(dst, QStringLiteral("AfastaData"), org, QStringLiteral("AfastaData"));
    Copia(dst, QStringLiteral("AfastaCódigo"), org, QStringLiteral("AfastaCódigo"));
    if (const std::optional<dao::Variant> retorno = diaAnteriorAoRetorno(org))
        Atribui(dst, QStringLiteral("RetornoData"), *retorno);
    Copia(dst, QStringLiteral("RetornoCódigo"), org, QStringLiteral("RetornoCódigo"));
    Copia(dst, QStringLiteral("Histórico"), org, QStringLiteral("Histórico"));
    if (const std::optional<QString> medias = TextoDoCampo(org, QStringLiteral("ResStr2"))) {
        Atribui(dst, QStringLiteral("MédiasDe"), base::mid(*medias, 1, 7));
        Atribui(dst, QStringLiteral("MédiasAté"), base::mid(*medias, 11, 7));
    }
    Atribui(dst, QStringLiteral("NúmeroCID"), cid);
    Atribui(dst, QStringLiteral("eSocial"), esocial);
}

} // namespace

} // namespace employees

namespace Module1 {

using namespace Publicas;
using namespace workflow;
using namespace employees;

void ConverteAfastamentos()
{
    dao::Recordset &org = OrgAfastamentos;
    dao::Recordset &dst = DstAfastamentos;

    EsvaziaPorBusca(dst, QStringLiteral(">="), {CodigoFuncionario}, DoFuncionario);
    BaseAfastamentos();

    Passa([&] { org.Seek(QStringLiteral(">="), CodigoFuncionario); });
    if (!Achou(org)) return;
    for (bool anda = true; anda && DoFuncionario(org); anda = Avanca(org)) {
        dao::Variant anoMes, controle;
        Passa([&] { anoMes = org.Value(QStringLiteral("AnoMês")); });
        Passa([&] { controle = org.Value(QStringLiteral("Controle")); });
        const auto busca = [&] {
            Passa([&] { dst.Seek(QStringLiteral("="), CodigoFuncionario, anoMes, controle); });
            return Achou(dst);
        };
        if (!busca()) {
            if (NovoRegistro(dst)) {
                IniciaCampos(dst, 2, IniciaisAfastamentos());
                Atribui(dst, QStringLiteral("Código"), CodigoFuncionario);
                Atribui(dst, QStringLiteral("AnoMês"), anoMes);
                Atribui(dst, QStringLiteral("Controle"), controle);
                for (const char *reserva : {"Reserva1", "Reserva2", "Reserva3"}) Atribui(dst, QString::fromLatin1(reserva), QString());
                Atualiza(dst);
            }
            DoEvents();
            busca();
        }
        const QString esocial = ComSeparadorLinha(LeTexto(org, QStringLiteral("eSocial")));
        DoEvents();
        if (!Achou(dst) || !Passa([&] { dst.Edit(); })) continue;
        gravaAfastamento(org, dst, esocial);
        Atualiza(dst);
    }
}

} // namespace Module1
