// Pass 4: the payroll entries that no closing covers, into LançaMensal: every employee's standing
// entries (period "000000", rewritten at each run) and the entries of every month for which the
// payroll holds no closing of that employee. Each employee's months are reached by seeks on the
// keys, and a closed month is passed over by one seek.
#include "entries/Lancamentos.h"

#include "workflow/Comum.h"
#include "workflow/Conversao.h"
#include "workflow/Publicas.h"

namespace lancamentos {

using namespace Publicas;
using namespace workflow;

namespace {

// The payroll entries from the current row on while they are the employee's in the month.
void ConverteMes(Execucao &x, qint32 codigo, const QString &anoMes)
{
    dao::Recordset &lan = OrgLancamentos;
    while (!Terminou(lan) && LeLong(x.lan.Codigo) == codigo && LeTexto(x.lan.AnoMes) == anoMes) {
        const qint32 evento = LeLong(x.lan.Item);
        const qint16 item = evento >= 1 && evento <= 530 ? x.mapa[size_t(evento)] : qint16(0);
        if (item > 0) {
            // The payroll line as stored: one with no value makes the row one the table refuses (logged).
            const dao::Variant linha = LeValor(x.lan.linha).value_or(dao::Variant());
            const double valor = LeNumero(x.lan.Valor);
            const QString unidade = ConverteUnidade(LeTexto(x.lan.Unidade), item, x.mapa);
            GravaLancamento(x, codigo, anoMes, item, linha, x.marcas[size_t(item)], unidade, valor);
        }
        if (!Avanca(lan)) break;
    }
}

// Each employee of Funcionários in code order: CodigoFuncionario set, the progress shown, then f.
template <class F> void ParaCadaFuncionario(Execucao &x, const QString &texto, F f)
{
    dao::Recordset &fun = OrgFuncionarios;
    Progresso progresso(texto);
    Passa([&] { fun.Seek(QStringLiteral(">"), dao::Variant(0)); });
    if (!Achou(fun)) return;
    while (!Terminou(fun)) {
        const qint32 codigo = LeLong(x.codigoFuncionario);
        CodigoFuncionario = codigo;
        progresso.Mostra(codigo);
        f(codigo);
        if (!Avanca(fun)) break;
    }
}

} // namespace

void ConverteLancamentosAbertos(Execucao &x)
{
    dao::Recordset &lan = OrgLancamentos;
    PoeIndice(lan, "PrimaryKey");
    PoeIndice(DstLancaMensal, "PrimaryKey");
    PoeIndice(OrgFechamentos, "PrimaryKey");

    ParaCadaFuncionario(x, QStringLiteral("FchRs/LanRS-P4/4 => Fun="), [&](qint32 codigo) {
        const std::vector<dao::Variant> permanente{dao::Variant(codigo), dao::Variant(PeriodoPermanente)};
        EsvaziaPorBusca(DstLancaMensal, QStringLiteral("="), permanente);
        Passa([&] { lan.Seek(QStringLiteral("="), permanente); });
        if (Achou(lan)) ConverteMes(x, codigo, PeriodoPermanente);
    });

    ParaCadaFuncionario(x, QStringLiteral("Lançamentos SEM Fechamentos => Fun="), [&](qint32 codigo) {
        QString mes = PeriodoPermanente;
        for (;;) {
            Passa([&] { lan.Seek(QStringLiteral(">"), dao::Variant(codigo), dao::Variant(mes)); });
            if (!Achou(lan) || LeLong(x.lan.Codigo) != codigo) return;
            const QString seguinte = LeTexto(x.lan.AnoMes);
            // A row that could not be read must not start the same month again.
            if (seguinte <= mes) return;
            mes = seguinte;
            Passa([&] { OrgFechamentos.Seek(QStringLiteral("="), dao::Variant(codigo), dao::Variant(mes)); });
            // A closed month was carried by passes 1 and 2.
            if (!Achou(OrgFechamentos)) ConverteMes(x, codigo, mes);
        }
    });
}

} // namespace lancamentos
