// Work schedules: the payroll schedules but 950 to 990, schedule 999 with its fixed text, and
// the paid weekly rest 951 on every run.
#include "workflow/Comum.h"
#include "workflow/Conversao.h"
#include "workflow/Module1.h"
#include "workflow/Publicas.h"

namespace Module1 {

using namespace Publicas;
using namespace workflow;

namespace {

// Copies the source schedules above code 0 into the destination table, then writes one fixed row.
// Every source row is read into a set of seven texts, and a single helper stores such a set by
// finding the row with that Código or adding it, so a repeated run updates rows instead of
// doubling them. Codes 950 to 990 are skipped, which keeps the fixed row 951 clear of source data.
// That row is written even when the source table yields nothing.
struct Horario {
    QString entra, pausa, volta, saida, livre, flexivel, intervalo;
};

void grava(dao::Recordset &dst, qint32 codigo, const Horario &h)
{
    // The result is true only for a row just added, so InEsoc gets its starting value once and a
    // later run keeps what the existing row holds.
    if (EditaOuAdiciona(dst, QStringLiteral("Código"), codigo)) {
        Atribui(dst, QStringLiteral("Livre"), QString());
        Atribui(dst, QStringLiteral("InEsoc"), false);
    }
    Atribui(dst, QStringLiteral("Entra"), h.entra);
    Atribui(dst, QStringLiteral("Pausa"), h.pausa);
    Atribui(dst, QStringLiteral("Volta"), h.volta);
    Atribui(dst, QStringLiteral("Saída"), h.saida);
    Atribui(dst, QStringLiteral("Livre"), h.livre);
    Atribui(dst, QStringLiteral("Flexível"), h.flexivel);
    Atribui(dst, QStringLiteral("Intervalo"), h.intervalo);
    Atualiza(dst);
}

} // namespace

void ConverteHorarios()
{
    InformaEtapa(QStringLiteral("Tabela: HorRs"));
    dao::Recordset &org = OrgHorarios;
    dao::Recordset &dst = DstHorarios;
    Passa([&] { org.Seek(QStringLiteral(">"), 0); });
    if (Achou(org)) {
        for (bool anda = true; anda && !Terminou(org); anda = Avanca(org)) {
            const qint32 codigo = LeLong(org, QStringLiteral("Código"));
            Horario h{LeTexto(org, QStringLiteral("Entrada")), LeTexto(org, QStringLiteral("Pausa")),
                      LeTexto(org, QStringLiteral("Volta")),   LeTexto(org, QStringLiteral("Saída")),
                      QString(),                               LeTexto(org, QStringLiteral("Flexível")),
                      LeTexto(org, QStringLiteral("Intervalo")).left(1)};
            // The continue still runs Avanca in the loop header, so a skipped code does not stall
            // the walk.
            if (codigo >= 950 && codigo <= 990) continue;
            if (codigo == 999) {
                h.entra = QStringLiteral("Confo");
                h.pausa = QStringLiteral("me Es");
                h.volta = QStringLiteral("cala");
                h.saida.clear();
            }
            grava(dst, codigo, h);
        }
    }
    // "Descanso Semanal Remunerado", cut into the five texts.
    grava(dst, 951,
          {QStringLiteral("Desca"), QStringLiteral("nso S"), QStringLiteral("emana"), QStringLiteral("l Rem"),
           QStringLiteral("unerado"), QStringLiteral("Sim"), QStringLiteral("2")});
}

} // namespace Module1
