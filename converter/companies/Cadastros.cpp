// The shared memo recoder, the walk over the service takers and the inscription-type rule.
#include "companies/Cadastros.h"

#include "base/Numbers.h"
#include "base/Text.h"
#include "companies/Processos.h"
#include "workflow/Comum.h"
#include "workflow/Conversao.h"
#include "workflow/Publicas.h"

namespace companies {

using Publicas::CamposDestino;
using Publicas::TextoAux;

void LimpaCamposDestino()
{
    // Element 0 keeps its value, although Recodifica and MemoRecodificado both accept index 0.
    for (int i = 1; i <= 80; ++i) CamposDestino[size_t(i)].clear();
}

void Recodifica(std::initializer_list<Recodificacao> tabela)
{
    // A row {3, 5, 10} fills elements 3, 4 and 5 from 10, 11 and 12. A pair with either index
    // outside 0 to 80 is skipped alone, and where rows overlap the later one wins.
    for (const Recodificacao &r : tabela) {
        for (int d = r.primeiro, o = r.origem; d <= r.ultimo; ++d, ++o) {
            if (d < 0 || d > 80 || o < 0 || o > 80) continue;
            if (r.valor == Valor::Processo)
                Module1::BuscaProcesso(d, o);
            else
                CamposDestino[size_t(d)] = TextoAux[size_t(o)];
        }
    }
}

QString MemoRecodificado(int primeiro, int ultimo)
{
    // Empty elements still add their separator, so line positions hold; a reversed range gives an
    // empty memo.
    QString memo;
    for (int i = qMax(0, primeiro); i <= qMin(80, ultimo); ++i) memo += CamposDestino[size_t(i)] + base::SeparadorLinha;
    return memo;
}

void ParaCadaTomador(const std::function<void(dao::Recordset &centros, const QString &codigo)> &tomador)
{
    using namespace workflow;
    // Seek works on the recordset's current index, which must be set beforehand. The callback
    // shares this cursor: if it moves it, the walk resumes from there.
    dao::Recordset &org = Publicas::OrgCentros;
    Passa([&] { org.Seek(QStringLiteral(">"), 0); });
    if (!Achou(org)) return;
    for (bool anda = true; anda && !Terminou(org); anda = Avanca(org)) {
        const QString codigo = LeTexto(org, QStringLiteral("Centro"));
        const QString cnpj = LeTexto(org, QStringLiteral("CGC"));
        if (codigo.size() == 6 && !cnpj.isEmpty()) tomador(org, codigo);
    }
}

QString TipoInscricao(const QString &linha)
{
    // Starting at 0 makes a reading that assigns nothing return "". A line "12" gives "1", its
    // first character.
    double n = 0;
    workflow::Passa([&] { n = base::leadingNumber(linha); });
    if (n == 0) return QString();
    if (n == 5) return QStringLiteral("1");
    if (n == 6) return QStringLiteral("4");
    return base::left(linha, 1);
}

} // namespace companies
