// Legal processes: the eSocial processes of the source being converted, from the payroll's
// common eSocialP into the source's Processos, with the payroll events each process affects
// rewritten as human-resources event codes through the worksheet's column 2. Also the lookup
// that turns a process number back into its code for the memo recoders.
#include "companies/Processos.h"

#include "base/Numbers.h"
#include "base/Text.h"
#include "workflow/Comum.h"
#include "workflow/Conversao.h"
#include "workflow/Module1.h"
#include "workflow/Planilhas.h"
#include "workflow/Publicas.h"

#include <array>

namespace Module1 {

using namespace Publicas;
using namespace workflow;

namespace {

constexpr int TamanhoItens = 39;
constexpr int MaximoCodigos = 11;

// Column 2 of worksheet rows 2 to 999 read as numbers (an empty or unreadable cell reads 0),
// read once: the worksheet does not change while a run converts.
std::array<double, LinhasPlanilhaEventos + 1> eventosDaPlanilha()
{
    std::array<double, LinhasPlanilhaEventos + 1> evento{};
    grid::Spread &grade = GradesDaJanela().Grade1;
    Passa([&] { grade.SetCol(ColLirvo); });
    for (int r = 2; r <= LinhasPlanilhaEventos; ++r) {
        Passa([&] {
            grade.SetRow(r);
            evento[size_t(r)] = base::leadingNumber(grade.Text());
        });
    }
    return evento;
}

// The 39-character list of event codes for a payroll Itens text: items "I" and three digits,
// five characters apart; each payroll event becomes the first worksheet row that maps it.
QString codigosDosItens(const QString &itens, const std::array<double, LinhasPlanilhaEventos + 1> &evento)
{
    QString lista = base::repeated(TamanhoItens, QLatin1Char('0'));
    int conta = 0;
    QString resto = itens;
    for (;;) {
        const qsizetype i = resto.indexOf(QLatin1Char('I'));
        if (i < 0) break;
        double numero = 0;
        Passa([&] { numero = base::leadingNumber(resto.mid(i + 1, 3)); });
        resto = resto.mid(i + 5);
        // An item without an event number ("I000", "Ixyz") would otherwise match the first
        // row whose column 2 is empty.
        if (numero > 0) {
            for (int r = 2; r <= LinhasPlanilhaEventos; ++r)
                if (evento[size_t(r)] == numero) {
                    lista.replace(conta * 3, 3, base::format(r, u"000"));
                    ++conta;
                    break;
                }
        }
        if (conta >= MaximoCodigos) break;
    }
    return lista;
}

} // namespace

void ConverteProcessos()
{
    InformaEtapa(QStringLiteral("Cadastro: PrcRs"));
    dao::Recordset &org = OrgeSocialP;
    dao::Recordset &dst = DstProcessos;
    Passa([&] { org.Seek(QStringLiteral(">"), NumeroFonte, 0); });
    if (!Achou(org)) return;

    const auto evento = eventosDaPlanilha();
    while (!Terminou(org) && LeNumero(org, QStringLiteral("Código")) == NumeroFonte) {
        const qint32 unico = LeLong(org, QStringLiteral("Unico"));
        EditaOuAdiciona(dst, QStringLiteral("Código"), unico);
        Atribui(dst, QStringLiteral("Título"), QString());
        Atribui(dst, QStringLiteral("ValidadeIni"), QString());
        Atribui(dst, QStringLiteral("ValidadeFim"), QString());
        Copia(dst, QStringLiteral("TpProc"), org, QStringLiteral("TpProc"));
        Copia(dst, QStringLiteral("NrProc"), org, QStringLiteral("NrProc"));
        Copia(dst, QStringLiteral("IndAutoria"), org, QStringLiteral("IndAutoria"));
        if (const auto idVara = TextoDoCampo(org, QStringLiteral("IdVara"))) {
            double n = 0;
            Passa([&] { n = base::leadingNumber(*idVara); });
            Atribui(dst, QStringLiteral("IndMatéria"), base::numberText(n));
        }
        Atribui(dst, QStringLiteral("CódTerc"), QString());
        Atribui(dst, QStringLiteral("Abrange"), QString());
        Copia(dst, QStringLiteral("CódMuni"), org, QStringLiteral("CodMuni"));
        Copia(dst, QStringLiteral("UF"), org, QStringLiteral("UfVara"));
        Copia(dst, QStringLiteral("CódVara"), org, QStringLiteral("IdVara4"));
        Copia(dst, QStringLiteral("CódSusp"), org, QStringLiteral("SuspMat"));
        Copia(dst, QStringLiteral("IndSusp"), org, QStringLiteral("IndSusp"));
        Copia(dst, QStringLiteral("DtDecisão"), org, QStringLiteral("DtDecisao"));
        Copia(dst, QStringLiteral("IndDepo"), org, QStringLiteral("IndDeposito"));
        Atribui(dst, QStringLiteral("Itens"), codigosDosItens(LeTexto(org, QStringLiteral("Itens")), evento));
        Copia(dst, QStringLiteral("CódIncide"), org, QStringLiteral("CodIncide"));
        Copia(dst, QStringLiteral("ExtDecisão"), org, QStringLiteral("ExtDecisao"));
        Atualiza(dst);
        if (!Avanca(org)) break;
    }
    Passa([&] { dst.MoveFirst(); });
    DoEvents();
}

void BuscaProcesso(int destino, int origem)
{
    if (destino < 0 || destino > 80 || origem < 0 || origem > 80) return;
    QString &codigo = CamposDestino[size_t(destino)];
    codigo.clear();
    const QString numero = TextoAux[size_t(origem)];
    if (numero.isEmpty()) return;
    dao::Recordset &rs = DstProcessos;
    if (!Passa([&] { rs.MoveFirst(); })) return;
    for (bool anda = true; anda && !Terminou(rs); anda = Avanca(rs)) {
        const std::optional<QString> nr = TextoDoCampo(rs, QStringLiteral("NrProc"));
        if (nr && *nr == numero) {
            codigo = base::format(LeNumero(rs, QStringLiteral("Código")), u"000");
            return;
        }
    }
}

} // namespace Module1
