// Tax allocations: the template's rows from "01.000" up to the first code starting with "01" are
// cleared; every payroll source stored in the folder being converted gets a row "00." and its
// code (its inscription data from its latest Fontes row, its CNPJ from the common Empresas);
// every cost centre that is a service taker gets a row from the allocation lines of its memo.
#include "base/Numbers.h"
#include "base/Text.h"
#include "companies/Cadastros.h"
#include "workflow/Comum.h"
#include "workflow/Conversao.h"
#include "workflow/Module1.h"
#include "workflow/Publicas.h"

namespace Module1 {

using namespace Publicas;
using namespace workflow;

namespace {

void limpa(dao::Recordset &dst)
{
    Passa([&] { dst.Seek(QStringLiteral(">="), QStringLiteral("01.000")); });
    if (!Achou(dst)) return;
    for (bool anda = true; anda && !Terminou(dst); anda = Avanca(dst)) {
        if (LeTexto(dst, QStringLiteral("Código")).startsWith(QLatin1String("01"))) break;
        Exclui(dst);
    }
}

// Called on a Fontes row of a source of this folder; leaves OrgFontes on the source's latest
// period, or where it stood.
void fonte(dao::Recordset &fte, dao::Recordset &dst)
{
    const qint32 codigoFonte = LeLong(fte, QStringLiteral("Código"));
    const QString codigo = QStringLiteral("00.") + base::format(codigoFonte, u"000");
    Passa([&] { dst.Seek(QStringLiteral("="), codigo); });
    if (Achou(dst)) return;

    QString cnpj, tpIns, codTerc, codFpas;
    dao::Recordset &emp = OrgEmpresas;
    Passa([&] { emp.Seek(QStringLiteral("="), codigoFonte); });
    if (Achou(emp)) cnpj = LeTexto(emp, QStringLiteral("CGC"));

    // The walk goes on from the latest period, past the source's other rows. A latest row
    // behind the one the walk stands on (a period at or past "999999") would send the walk back
    // over rows it has passed: it goes on from where it stood instead.
    const QString periodoAtual = LeTexto(fte, QStringLiteral("AnoMês"));
    Passa([&] { fte.Seek(QStringLiteral("<"), codigoFonte, PeriodoMaximo); });
    const bool achou = Achou(fte) && LeLong(fte, QStringLiteral("Código")) == codigoFonte;
    if (achou) {
        tpIns = LeTexto(fte, QStringLiteral("TipoInscrição"));
        codTerc = LeTexto(fte, QStringLiteral("CodTer"));
        codFpas = LeTexto(fte, QStringLiteral("CodFpas"));
    }
    if (!achou || LeTexto(fte, QStringLiteral("AnoMês")) < periodoAtual)
        Passa([&] { fte.Seek(QStringLiteral("="), codigoFonte, periodoAtual); });

    if (!NovoRegistro(dst)) return;
    Atribui(dst, QStringLiteral("Código"), codigo);
    Atribui(dst, QStringLiteral("ValidadeIni"), QString());
    Atribui(dst, QStringLiteral("ValidadeFim"), QString());
    Atribui(dst, QStringLiteral("TpLot"), QStringLiteral("01"));
    Atribui(dst, QStringLiteral("TpIns"), QString());
    Atribui(dst, QStringLiteral("NrIns"), QString());
    Atribui(dst, QStringLiteral("NrIns"), cnpj);
    Atribui(dst, QStringLiteral("TpIns"), tpIns);
    Atribui(dst, QStringLiteral("CódTerc"), codTerc);
    Atribui(dst, QStringLiteral("CódFPAS"), codFpas);
    Atribui(dst, QStringLiteral("CódSusp"), QString());
    Atribui(dst, QStringLiteral("Terceiros"), base::repeated(30, QLatin1Char('0')));
    for (const char *campo : {"ContTpIns", "ContNrIns", "PropTpIns", "PropNrIns", "Reserva1", "Reserva2", "Reserva3"})
        Atribui(dst, QString::fromUtf8(campo), QString());
    Atribui(dst, QStringLiteral("InEsoc"), false);
    Atribui(dst, QStringLiteral("CodLivre"), QString());
    Atualiza(dst);
}

void centro(dao::Recordset &org, dao::Recordset &dst, const QString &codigo)
{
    DivideMemo(LeTexto(org, QStringLiteral("eSocial")), 18);
    if (EditaOuAdiciona(dst, QStringLiteral("Código"), codigo)) {
        Atribui(dst, QStringLiteral("ValidadeIni"), QString());
        Atribui(dst, QStringLiteral("ValidadeFim"), QString());
    }
    TextoAux[18] = companies::TipoInscricao(TextoAux[18]);
    Atribui(dst, QStringLiteral("TpIns"), TextoAux[18]);
    Copia(dst, QStringLiteral("NrIns"), org, QStringLiteral("CGC"));
    Copia(dst, QStringLiteral("CodLivre"), org, QStringLiteral("CCLivre"));
    for (const char *campo : {"Reserva1", "Reserva2", "Reserva3"}) Atribui(dst, QString::fromUtf8(campo), QString());
    Atribui(dst, QStringLiteral("InEsoc"), false);
    const struct {
        const char *campo;
        int elemento;
        int tamanho;
    } linhas[] = {{"TpLot", 30, 2},     {"CódFPAS", 31, 3},    {"CódTerc", 32, 4},   {"CódSusp", 54, 4},
                  {"Terceiros", 33, 30}, {"ContTpIns", 34, 1}, {"ContNrIns", 35, 18}, {"PropTpIns", 36, 1},
                  {"PropNrIns", 37, 18}};
    for (const auto &l : linhas)
        Atribui(dst, QString::fromUtf8(l.campo), base::left(TextoAux[size_t(l.elemento)], l.tamanho));
    Atualiza(dst);
}

} // namespace

void ConverteLotacoes()
{
    InformaEtapa(QStringLiteral("Cadastro: LotRs"));
    dao::Recordset &dst = DstLotacoes;
    limpa(dst);

    dao::Recordset &fte = OrgFontes;
    Passa([&] { fte.Seek(QStringLiteral(">"), 0); });
    if (Achou(fte))
        for (bool anda = true; anda && !Terminou(fte); anda = Avanca(fte)) {
            // A row without a folder number reads 0, as any text that does not begin with one.
            double pasta = 0;
            Passa([&] { pasta = base::leadingNumber(LeTexto(fte, QStringLiteral("Diretório"))); });
            if (pasta == NumeroFonte) fonte(fte, dst);
        }

    companies::ParaCadaTomador([&](dao::Recordset &org, const QString &codigo) { centro(org, dst, codigo); });
}

} // namespace Module1
