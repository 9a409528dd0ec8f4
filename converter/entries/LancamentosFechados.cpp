// The closed months: pass 1 empties each one in both destination tables and gives it its header
// row, pass 2 turns every payroll closing into a closing value (and the Base A salaries into Base
// B and C) and the earnings, deductions and four FGTS values into entries on the month's first
// free line, and the item-614 pass derives the 13th-salary advance from the net advance.
#include "entries/Lancamentos.h"

#include "base/Numbers.h"
#include "workflow/Comum.h"
#include "workflow/Conversao.h"
#include "workflow/Publicas.h"

namespace lancamentos {

using namespace Publicas;
using namespace workflow;

namespace {

// The items of the calculation results and of the system totals that pass 2 treats apart.
constexpr int TituloResultados = 850;        // items below it are earnings and deductions
constexpr int PrimeiroSalarioBaseA = 851, UltimoSalarioBaseA = 853; // copied into Base B (+4) and C (+8)
constexpr int PrimeiroFgts = 912, UltimoFgts = 915;                   // FGTS values that also get an entry

// The items of the 13th-salary advance.
constexpr qint16 ItemLiquidoAdiantamento = 972, ItemAdiantamento = 614;
constexpr qint16 ItemMediaProventos = 214, ItemArredondamento = 218, ItemMediaDescontos = 615,
                 ItemDescontoExtra = 616;
// The advance is derived for the months up to this year, a fixed year (not the current one): the
// first month holding the net advance after it is still processed when it follows one up to
// November of this year.
constexpr int UltimoAnoDoAdiantamento = 2023;

// The pair (employee, month) of the closing after (codigo, anoMes) in key order.
bool Depois(qint32 codigo, const QString &anoMes, qint32 codigoAntes, const QString &anoMesAntes)
{
    return codigo > codigoAntes || (codigo == codigoAntes && anoMes > anoMesAntes);
}

// The month after `mes` for the item-614 pass: the year and month number it starts with and
// ends with, the month number raised by one and 13 carried into the year; "" when the year is
// past the last year of the pass, or when the text would not move on (a month text of another
// shape would otherwise find the same row again).
QString MesSeguinte(const QString &mes)
{
    double ano = 0, numero = 0;
    Passa([&] { ano = base::leadingNumber(QStringView(mes).left(4)); });
    Passa([&] { numero = base::leadingNumber(QStringView(mes).right(2)) + 1; });
    if (numero == 13) {
        numero = 1;
        ano += 1;
    }
    if (ano > UltimoAnoDoAdiantamento) return QString();
    QString seguinte;
    Passa([&] { seguinte = base::format(ano, u"0000") + base::format(numero, u"00"); });
    return seguinte > mes ? seguinte : QString();
}

} // namespace

void EsvaziaMesesFechados(Execucao &x)
{
    Progresso progresso(QStringLiteral("FchRs/LanRS-P1/4 => Fun="));
    dao::Recordset &org = OrgFechamentos;
    qint32 codigoAntes = 0;
    QString mesAntes;
    bool primeiro = true;
    for (;;) {
        const qint32 codigo = LeLong(x.fch.Codigo);
        const QString anoMes = LeTexto(x.fch.AnoMes);
        // A seek past a pair lands beyond it; a row that could not be read must not start again.
        if (!primeiro && !Depois(codigo, anoMes, codigoAntes, mesAntes)) return;
        primeiro = false;
        codigoAntes = codigo;
        mesAntes = anoMes;
        progresso.Mostra(codigo);
        const std::vector<dao::Variant> mes{dao::Variant(codigo), dao::Variant(anoMes)};
        EsvaziaPorBusca(DstFechaMensal, QStringLiteral("="), mes);
        GravaFechamento(x, codigo, anoMes, 0, false, false, false, 0, 0);
        if (!EsvaziaPorBusca(DstLancaMensal, QStringLiteral("="), mes)) x.mesesNaoEsvaziados.insert({codigo, anoMes});
        if (!Passa([&] { org.Seek(QStringLiteral(">"), mes); })) return;
        if (!Achou(org)) break;
    }
    x.passo1Completo = true;
}

void ConverteFechamentos(Execucao &x)
{
    Progresso progresso(QStringLiteral("FchRs/LanRS-P2/4 => Fun="));
    dao::Recordset &org = OrgFechamentos;
    dao::Recordset &lan = OrgLancamentos;
    Passa([&] { org.Seek(QStringLiteral(">"), dao::Variant(0)); });
    if (!Achou(org)) return;

    // The month in hand: the closings of one employee's month follow one another.
    bool temMes = false;
    qint32 codigoMes = 0;
    QString mes;
    LinhasDoMes linhas;
    int semLinha = 0;
    auto encerraMes = [&] {
        if (semLinha) RegistraSemLinhaLivre(codigoMes, mes, semLinha);
        semLinha = 0;
    };

    while (!Terminou(org)) {
        const qint32 codigo = LeLong(x.fch.Codigo);
        const QString anoMes = LeTexto(x.fch.AnoMes);
        const qint32 evento = LeLong(x.fch.Item);
        const double valor = LeNumero(x.fch.Valor);
        const double horas = LeNumero(x.fch.Horas);
        progresso.Mostra(codigo);
        if (!temMes || codigo != codigoMes || anoMes != mes) {
            encerraMes();
            temMes = true;
            codigoMes = codigo;
            mes = anoMes;
            linhas.Inicia(x.passo1Completo && !x.mesesNaoEsvaziados.count({codigo, anoMes}));
        }
        const qint16 item = evento >= 1 && evento <= 530 ? x.mapa[size_t(evento)] : qint16(0);
        if (item > 0) {
            Marcas marcas = x.marcas[size_t(item)];
            // The payroll entry of the event, when there is one, says how the closing counts.
            Passa([&] { lan.Seek(QStringLiteral("="), dao::Variant(evento), dao::Variant(codigo), dao::Variant(anoMes)); });
            if (Achou(lan)) {
                marcas.BaseA = LeVerdadeiro(x.lan.InBase);
                marcas.inIrrf = LeVerdadeiro(x.lan.inIrrf);
                marcas.inInss = LeVerdadeiro(x.lan.inInss);
                marcas.inFgts = LeVerdadeiro(x.lan.inFgts);
                marcas.inSfam = LeVerdadeiro(x.lan.inSfam);
            }
            auto fechamento = [&](qint16 i) {
                if (GravaFechamento(x, codigo, anoMes, i, marcas.inIrrf, marcas.inInss, marcas.inFgts, horas, valor)) return;
                DetalhaUltimaFalha(i == item ? QStringLiteral("evento da folha %1").arg(evento)
                                             : QStringLiteral("evento da folha %1, item %2 derivado do item %3")
                                                   .arg(evento)
                                                   .arg(i)
                                                   .arg(item));
            };
            fechamento(item);
            if (item >= PrimeiroSalarioBaseA && item <= UltimoSalarioBaseA) {
                fechamento(qint16(item + 4));
                fechamento(qint16(item + 8));
            }
            if (item < TituloResultados || (item >= PrimeiroFgts && item <= UltimoFgts)) {
                const qint16 linha = linhas.PrimeiraLivre(codigo, anoMes);
                if (linha == 0)
                    ++semLinha;
                else if (GravaLancamento(x, codigo, anoMes, item, dao::Variant(linha), marcas, QStringLiteral("Real"), valor))
                    linhas.Ocupa(linha);
                else
                    linhas.Desconhece(linha);
            }
        }
        if (!Avanca(org)) break;
    }
    encerraMes();
}

void DerivaItem614(Execucao &x)
{
    dao::Recordset &fcm = DstFechaMensal;
    dao::Recordset &fun = OrgFuncionarios;
    PoeIndice(fcm, "ItemPK");
    PoeIndice(DstLancaMensal, "PrimaryKey"); // a month's lines are read by one walk (LinhasDoMes::Le)
    Passa([&] { fun.Seek(QStringLiteral(">"), dao::Variant(0)); });
    if (Achou(fun)) {
        while (!Terminou(fun)) {
            const qint32 codigo = LeLong(x.codigoFuncionario);
            CodigoFuncionario = codigo;
            QString mes = BasePeriodo;
            auto acha = [&](qint16 item) {
                Passa([&] { fcm.Seek(QStringLiteral("="), dao::Variant(item), dao::Variant(codigo), dao::Variant(mes)); });
                return Achou(fcm);
            };
            for (;;) {
                // Only the months holding the net advance are visited: the seek skips the others.
                Passa([&] {
                    fcm.Seek(QStringLiteral(">="), dao::Variant(ItemLiquidoAdiantamento), dao::Variant(codigo), dao::Variant(mes));
                });
                if (!Achou(fcm) || LeLong(x.fcm.Item) != ItemLiquidoAdiantamento || LeLong(x.fcm.Codigo) != codigo) break;
                mes = LeTexto(x.fcm.AnoMes);
                const double liquido = LeNumero(x.fcm.Valor);
                auto valor = [&](qint16 item) { return acha(item) ? LeNumero(x.fcm.Valor) : 0.0; };
                const double mediaProventos = valor(ItemMediaProventos);
                const double arredondamento = valor(ItemArredondamento);
                const double mediaDescontos = valor(ItemMediaDescontos);
                const double descontoExtra = valor(ItemDescontoExtra);
                const double adiantamento = liquido + mediaDescontos + descontoExtra - mediaProventos - arredondamento;
                if (descontoExtra > 0 && acha(ItemLiquidoAdiantamento) && Passa([&] { fcm.Edit(); })) {
                    Atribui(fcm, x.fcm.Valor, liquido + descontoExtra);
                    Atualiza(fcm);
                }
                if (adiantamento > 0.001) {
                    // Where the month already holds item 614 (mapped from another payroll event), neither
                    // the derived value nor its entry is written: the month would count the advance twice.
                    if (GravaFechamento(x, codigo, mes, ItemAdiantamento, false, false, true, 0, adiantamento)) {
                        LinhasDoMes linhas;
                        linhas.Le(x, codigo, mes);
                        const qint16 linha = linhas.PrimeiraLivre(codigo, mes);
                        Marcas marcas;
                        marcas.inFgts = true;
                        if (linha == 0)
                            RegistraSemLinhaLivre(codigo, mes, 1);
                        else
                            GravaLancamento(x, codigo, mes, ItemAdiantamento, dao::Variant(linha), marcas,
                                            QStringLiteral("Real"), adiantamento);
                    } else {
                        DetalhaUltimaFalha(QStringLiteral("item 614 derivado do item 972 (lançamento do item 614 "
                                                          "também não gravado)"));
                    }
                }
                mes = MesSeguinte(mes);
                if (mes.isEmpty()) break;
            }
            if (!Avanca(fun)) break;
        }
    }
    PoeIndice(fcm, "PrimaryKey");
    PoeIndice(DstLancaMensal, "LinhaPK");
}

} // namespace lancamentos
