// Vacation vesting periods: each payroll period becomes, or edits, the human-resources period of
// the same employee and first day, and its entry markers are rebuilt, one for each enjoyment
// period that was paid and has both enjoyment dates, dated with the month of payment.
#include "workflow/Comum.h"
#include "workflow/Conversao.h"
#include "workflow/Module1.h"
#include "workflow/Publicas.h"

#include <array>

namespace Module1 {

using namespace Publicas;
using namespace workflow;

namespace {

// The seven fields of each enjoyment period, 1 to 3 (element 0 unused), named once for every row.
struct CamposGozo {
    QString tipo, ddGz, ddAb, dtPg, dtGi, dtGf, dtRt;
};
const std::array<CamposGozo, 4> &camposGozo()
{
    static const std::array<CamposGozo, 4> c = [] {
        std::array<CamposGozo, 4> out;
        for (int p = 1; p <= 3; ++p) {
            const auto nome = [p](const char *n) { return QLatin1Char('P') + QString::number(p) + QLatin1String(n); };
            out[size_t(p)] = {nome("Tipo"), nome("DdGz"), nome("DdAb"), nome("DtPg"), nome("DtGi"), nome("DtGf"), nome("DtRt")};
        }
        return out;
    }();
    return c;
}

// A date field that holds a date: a field with no value counts as no date, as DataVazia does.
bool temData(const dao::Recordset &rs, const QString &campo)
{
    const std::optional<double> dia = NumeroDoCampo(rs, campo);
    return dia && *dia != DataVazia;
}

// A numeric source field converted into the destination field; a field with no value is passed
// over, and the destination keeps what it held.
void numero(dao::Recordset &dst, const dao::Recordset &org, const QString &campo)
{
    if (const std::optional<double> n = NumeroDoCampo(org, campo)) Atribui(dst, campo, *n);
}

void novoPeriodo(dao::Recordset &dst)
{
    const CamposGozo &p3 = camposGozo()[3];
    Atribui(dst, p3.tipo, 0);
    Atribui(dst, p3.ddGz, 0);
    Atribui(dst, p3.ddAb, 0);
    for (const QString *data : {&p3.dtPg, &p3.dtGi, &p3.dtGf, &p3.dtRt}) Atribui(dst, *data, DataVazia);
    Atribui(dst, QStringLiteral("Reservado"), QString());
}

void gravaPeriodo(dao::Recordset &dst, const dao::Recordset &org, qint32 codigo, qint32 paqIni)
{
    Passa([&] { dst.Seek(QStringLiteral("="), codigo, paqIni); });
    if (Achou(dst)) {
        Passa([&] { dst.Edit(); });
    } else {
        NovoRegistro(dst);
        novoPeriodo(dst);
    }
    Atribui(dst, QStringLiteral("Código"), codigo);
    Atribui(dst, QStringLiteral("PaqIni"), paqIni);
    static const QString datas[] = {QStringLiteral("PaqFim"), QStringLiteral("DtPrev"), QStringLiteral("DtVenc"),
                                    QStringLiteral("DtLmte"), QStringLiteral("MedIni"), QStringLiteral("MedFim")};
    for (const QString &campo : datas) CopiaSeHouver(dst, campo, org, campo);
    numero(dst, org, QStringLiteral("DiaAfa"));
    numero(dst, org, QStringLiteral("DiaFal"));
    Atribui(dst, QStringLiteral("MesPro"), 0);
    numero(dst, org, QStringLiteral("DiaPro"));
    for (int p = 1; p <= 3; ++p) {
        const CamposGozo &g = camposGozo()[size_t(p)];
        const double t = NumeroDoCampo(org, g.tipo).value_or(0);
        Atribui(dst, g.tipo, t == 6 ? 8.0 : t);
        // Days are enjoyed only in a period that was paid and has begun.
        if (!temData(org, g.dtPg) || !temData(org, g.dtGi))
            Atribui(dst, g.ddGz, 0);
        else
            numero(dst, org, g.ddGz);
        numero(dst, org, g.ddAb);
        for (const QString *data : {&g.dtPg, &g.dtGi, &g.dtGf, &g.dtRt}) CopiaSeHouver(dst, *data, org, *data);
    }
    Atualiza(dst);
}

// Deletes the markers of the vesting period (a failed Delete ends it, logged).
void removeMarcadores(dao::Recordset &lf, qint32 codigo, qint32 paqIni)
{
    EsvaziaPorBusca(lf, QStringLiteral(">="), {codigo, paqIni, 0}, [&](const dao::Recordset &rs) {
        return LeLong(rs, QStringLiteral("Código")) == codigo && LeLong(rs, QStringLiteral("PaqIni")) == paqIni;
    });
}

// One marker for each complete enjoyment period of the vesting period as it is stored.
void gravaMarcadores(dao::Recordset &dst, dao::Recordset &lf, qint32 codigo, qint32 paqIni)
{
    Passa([&] { dst.Seek(QStringLiteral("="), codigo, paqIni); });
    if (!Achou(dst)) return;
    for (int p = 1; p <= 3; ++p) {
        const CamposGozo &g = camposGozo()[size_t(p)];
        if (!temData(dst, g.dtPg) || !temData(dst, g.dtGi) || !temData(dst, g.dtGf)) continue;
        const qint32 dia = LeLong(dst, g.dtPg);
        const QString data = DataParaTexto(dia);
        if (data.size() != 10) {
            // No month can be told; a marker under any other month would be wrong.
            RegistraRecusa(dst, g.dtPg, QString::number(dia),
                           QStringLiteral("data de pagamento fora do calendário: o período não recebe marcador"));
            continue;
        }
        NovoRegistro(lf);
        Atribui(lf, QStringLiteral("Código"), codigo);
        Atribui(lf, QStringLiteral("PaqIni"), paqIni);
        Atribui(lf, QStringLiteral("Flag"), short(p * 10 + 9));
        Atribui(lf, QStringLiteral("AnoMês"), data.mid(6, 4) + data.mid(3, 2));
        Atribui(lf, QStringLiteral("Item"), short(0));
        Atribui(lf, QStringLiteral("linha"), short(0));
        Atribui(lf, QStringLiteral("Unidade"), QString());
        Atribui(lf, QStringLiteral("inIrrf"), false);
        Atribui(lf, QStringLiteral("inInss"), false);
        Atribui(lf, QStringLiteral("inFgts"), false);
        Atribui(lf, QStringLiteral("Quantidade"), 0.0);
        Atribui(lf, QStringLiteral("Referência"), 0.0);
        Atualiza(lf);
    }
}

} // namespace

void ConverteFerias()
{
    InformaEtapa(QStringLiteral("Cadastro: FerRs"));
    dao::Recordset &org = OrgFerias;
    dao::Recordset &dst = DstFerias;
    dao::Recordset &lf = DstLancaFerias;
    Passa([&] { org.Seek(QStringLiteral(">"), 0); });
    if (!Achou(org)) return;
    for (bool anda = true; anda && !Terminou(org); anda = Avanca(org)) {
        const qint32 codigo = LeLong(org, QStringLiteral("Código"));
        const qint32 paqIni = LeLong(org, QStringLiteral("PaqIni"));
        gravaPeriodo(dst, org, codigo, paqIni);
        removeMarcadores(lf, codigo, paqIni);
        gravaMarcadores(dst, lf, codigo, paqIni);
    }
}

} // namespace Module1
