// The shared state's start values and its date text.
#include "workflow/Publicas.h"

#include "base/Dates.h"
#include "catalog/Catalogo.h"
#include "shared/MessageBox.h"
#include "workflow/Planilhas.h"

#include <QApplication>

namespace Publicas {

// Sets the start values of the program-wide state, loads the three sheets and connects the shared
// message box to the globals. CarregaPrincipal is the entry point and runs the parts in order, the
// globals first and the worksheet reset last. PastaFonte pads the number to three digits, so 7
// gives "Fonte007".
QString PastaFonte()
{
    return QStringLiteral("Fonte") + QString::number(NumeroFonte).rightJustified(3, QLatin1Char('0'));
}

// The empty date and a number that converts to no date both give an empty text; 5 March 2024 gives
// "05/03/2024".
QString DataParaTexto(const qint32 &dia)
{
    if (dia == DataVazia) return QString();
    const std::optional<QDate> data = base::dateFromDayNumber(dia);
    if (!data) return QString();
    return QStringLiteral("%1/%2/%3")
        .arg(data->day(), 2, 10, QLatin1Char('0'))
        .arg(data->month(), 2, 10, QLatin1Char('0'))
        .arg(data->year(), 4, 10, QLatin1Char('0'));
}

void IniciaPublicas()
{
    // Zeros[n] holds n zeros, so Zeros[3] is "000"; element 0 is not set.
    for (int n = 1; n <= 10; ++n) Zeros[size_t(n)] = QString(n, QLatin1Char('0'));
    for (int n = 1; n <= 4; ++n) {
        // Gives 200, 300, 400 and 500 for entries 1 to 4.
        BeepFrequencia[size_t(n)] = qint16(100 * n + 100);
        BeepDuracao[size_t(n)] = 200;
    }
    BeepFrequencia[5] = 200;
    BeepDuracao[5] = 100;
    // Cleared first, so a slot the catalog does not name stays empty.
    TabelaOrigem.fill(QString());
    TabelaDestino.fill(QString());
    for (const catalogo::Tabela &t : catalogo::tabelas()) {
        auto &nomes = t.lado == catalogo::Lado::Origem ? TabelaOrigem : TabelaDestino;
        nomes[size_t(t.slot)] = t.definicao.name;
    }
}

GradesPrincipal &GradesDaJanela()
{
    // Created on the first call and kept until the program ends, so every caller shares the same
    // three grids.
    static GradesPrincipal grades;
    return grades;
}

void CarregaPrincipal()
{
    IniciaPublicas();
    GradesPrincipal &g = GradesDaJanela();
    workflow::MontaPlanilhas(g.Grade1, g.Grade2, g.Grade3);
    g.Grade1.SetActiveCell(1, 2);
    g.Grade2.SetActiveCell(1, 2);
    // Needs the template that MontaPlanilhas has just filled.
    workflow::RestauraPlanilha(g.Grade1, g.Grade2, g.Grade3);
}

qint16 ExibeMensagem(qint32 numero, const QString &textoExtra, qint16 opcao, QString &textoEntrada)
{
    shared::MensagemHost host;
    host.programa = shared::Programa::Conversor;
    host.catalogo = &shared::CatalogoMensagensDadiduvuz();
    // The host points at the globals, so answers written through it remain readable there after
    // the call.
    host.MsgNumero = &MsgNumero;
    host.MsgExtra = &MsgExtra;
    host.MsgOpcao = &MsgOpcao;
    host.MsgEntrada = &MsgEntrada;
    host.MsgResposta = &MsgResposta;
    host.SelecionaTexto = &MsgSelecionaTexto;
    // Numbers outside the array give false instead of reading past its end.
    host.Opcionais = [](int n) { return n >= 1 && n <= 99 && Opcionais[size_t(n)]; };
    host.BeepFrequencia = [](int n) { return n >= 1 && n <= 5 ? int(BeepFrequencia[size_t(n)]) : 0; };
    host.BeepDuracao = [](int n) { return n >= 1 && n <= 5 ? int(BeepDuracao[size_t(n)]) : 0; };
    return shared::ExibeMensagem(host, numero, textoExtra, opcao, textoEntrada);
}

} // namespace Publicas
