// The event table from the worksheet: row r is event r; rows 470 and 820 are never written.
#include "workflow/Comum.h"
#include "workflow/Conversao.h"
#include "workflow/Module1.h"
#include "workflow/Planilhas.h"
#include "workflow/Publicas.h"

namespace Module1 {

using namespace Publicas;
using namespace workflow;

namespace {

// ItemSocial: 34 blanks with columns 12 to 19 laid into their slots (position, width).
QString itemSocial()
{
    // Positions count from 1, hence the - 1 below. Columns 12 and 13 fill characters 1 to 4 and 6,
    // leaving 5 blank; column 19 fills 31 to 34, the end of the text.
    QString s(34, QLatin1Char(' '));
    const struct { int coluna, posicao, largura; } partes[] = {{12, 1, 4},  {13, 6, 1},  {14, 9, 4},  {15, 13, 4},
                                                             {16, 18, 4}, {17, 22, 4}, {18, 26, 4}, {19, 31, 4}};
    for (const auto &sl : partes) {
        // Longer text is cut to the slot, and shorter text replaces only its own length, so the
        // blanks after it remain and the result is always 34 characters.
        const QString v = TextoAux[size_t(sl.coluna)].left(sl.largura);
        s.replace(sl.posicao - 1, v.size(), v);
    }
    return s;
}

} // namespace

void ConverteEventos()
{
    InformaEtapa(QStringLiteral("Cadastro: IteRs"));
    grid::Spread &planilha = GradesDaJanela().Grade1;
    dao::Recordset &dst = DstEventos;
    for (int r = 2; r <= LinhasPlanilhaEventos; ++r) {
        if (r == 470 || r == 820) continue;
        for (int i = 1; i <= ColunasPlanilhaEventos; ++i) {
            // Cleared first so that a cell whose read fails does not keep the text of the previous
            // row.
            TextoAux[size_t(i)].clear();
            Passa([&] { TextoAux[size_t(i)] = planilha.GetText(i, r); });
        }
        // Without a description the row is passed over, and an event already stored under that
        // code is left as it is.
        if (TextoAux[1].isEmpty()) continue;
        // itemSocial reads the shared TextoAux, so it must run after the loop above has filled it
        // for this row.
        const QString social = itemSocial();
        EditaOuAdiciona(dst, QStringLiteral("Código"), dao::Variant(qint32(r)));
        Atribui(dst, QStringLiteral("Descrição"), TextoAux[1]);
        Atribui(dst, QStringLiteral("Unidade"), TextoAux[4]);
        const struct { const char *campo; int coluna; } marcas[] = {{"BaseA", 5},  {"BaseB", 6},  {"BaseC", 7}, {"inIrrf", 8},
                                                                    {"inInss", 9}, {"inFgts", 10}, {"inSfam", 11}};
        // Any text in the cell sets the mark, even "0"; only an empty cell gives false.
        for (const auto &m : marcas) Atribui(dst, QString::fromUtf8(m.campo), !TextoAux[size_t(m.coluna)].isEmpty());
        Atribui(dst, QStringLiteral("ItemSocial"), social);
        Atualiza(dst);
    }
}

} // namespace Module1
