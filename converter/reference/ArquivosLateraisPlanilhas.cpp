// Health plans and payment dates from the payroll system's two side workbooks.
#include "reference/ArquivosLaterais.h"

#include "base/Dates.h"
#include "base/Numbers.h"
#include "base/Paths.h"
#include "grid/DisplayText.h"
#include "workflow/Comum.h"
#include "workflow/Conversao.h"
#include "workflow/Module1.h"
#include "workflow/Publicas.h"

#include <QRegularExpression>
#include <cmath>

namespace workflow {

using namespace Publicas;

namespace {

// The workbook's file type as the workbook control was always given it for these files.
constexpr qint16 TipoArquivoLivroLateral = 5;
// A plan's code is a 16-bit whole number.
constexpr int UltimoCodigoPlano = 32767;

QString semBrancosFinais(QString t)
{
    while (!t.isEmpty() && t.back() == QLatin1Char(' ')) t.chop(1);
    return t;
}

// The cell's text as stored; a number as the cell shows it (a date as its date text).
QString textoCelula(const grid::Sheet &folha, int col, int row)
{
    QString t;
    Passa([&] {
        t = folha.kind(col, row) == grid::ContentKind::Number ? grid::displayText(folha, col, row) : folha.text(col, row);
    });
    return t;
}

// The day a payment-date cell holds: its leading number brought to the nearest whole number.
int diaDaCelula(const QString &texto)
{
    double d = 0;
    Passa([&] { d = base::roundHalfEven(base::leadingNumber(texto)); });
    if (!std::isfinite(d) || d < 0) return 0;
    return d > 999999 ? 999999 : int(d);
}

// Payment kinds by column: the Tipo codes written, and whether days 1 to 19 fall in the next month.
struct Tipo {
    std::initializer_list<int> tipos;
    bool proximoMes;
};
const Tipo tiposPorColuna[10] = {
    {{1, 2, 3}, true}, {{12}, false}, {{6}, false}, {{7}, false}, {{8}, false},
    {{9}, false},      {{10}, false}, {{11}, false}, {{5}, true},  {{4}, true},
};

void gravaDataPaga(dao::Recordset &rs, const QString &chave, int tipo, qint32 dia)
{
    Passa([&] { rs.Seek(QStringLiteral("="), chave, short(tipo)); });
    if (Achou(rs)) {
        if (!Passa([&] { rs.Edit(); })) return;
    } else {
        if (!NovoRegistro(rs)) return;
        Atribui(rs, QStringLiteral("FteAnoMês"), chave);
        Atribui(rs, QStringLiteral("Tipo"), short(tipo));
    }
    Atribui(rs, QStringLiteral("DataPaga"), dao::Variant::date(dia));
    Atualiza(rs);
}

} // namespace

void ConvertePlanosSaude()
{
    InformaEtapa(QStringLiteral("PsaRs"));
    const QString caminho = laterais::Caminho(DirLirvo, QStringLiteral("Basico/Tbl_PSAU.Vts"));
    TipoArquivoF1 = TipoArquivoLivroLateral;
    const std::optional<grid::Workbook> livro = laterais::LeLivro(caminho);
    if (!livro) return;
    const int atual = qBound(1, livro->activeSheet, int(livro->sheets.size()));
    const grid::Sheet &folha = livro->sheets[size_t(atual - 1)];
    int ultima = folha.lastDataCell().second;
    if (ultima > UltimoCodigoPlano) {
        laterais::Registra(caminho, QStringLiteral("linhas %1 a %2").arg(UltimoCodigoPlano + 1).arg(ultima),
                           QStringLiteral("Ler"), 0, QStringLiteral("código de plano acima de %1: linhas não lidas").arg(UltimoCodigoPlano));
        ultima = UltimoCodigoPlano;
    }
    dao::Recordset &rs = DstPlanoSaude;
    for (int r = 1; r <= ultima; ++r) {
        const QString nome = semBrancosFinais(textoCelula(folha, 1, r)).left(50);
        const QString cnpj = semBrancosFinais(textoCelula(folha, 2, r)).left(18);
        const QString ans = semBrancosFinais(textoCelula(folha, 3, r)).left(10);
        if (nome.isEmpty() && cnpj.isEmpty() && ans.isEmpty()) continue;
        EditaOuAdiciona(rs, QStringLiteral("Código"), short(r));
        Atribui(rs, QStringLiteral("Nome"), nome);
        Atribui(rs, QStringLiteral("CNPJ"), cnpj);
        Atribui(rs, QStringLiteral("ANS"), ans);
        Atualiza(rs);
    }
}

void ConverteDatasPagamento()
{
    InformaEtapa(QStringLiteral("DtpRs"));
    const QString caminho = laterais::Caminho(base::joinPath(DirLirvo, PastaFonte()), QStringLiteral("DiasPag.Vts"));
    TipoArquivoF1 = TipoArquivoLivroLateral;
    const std::optional<grid::Workbook> livro = laterais::LeLivro(caminho);
    if (!livro) return;
    static const QRegularExpression ano(QStringLiteral("^[0-9]{4}$"));
    const QString fonte = QStringLiteral("%1").arg(NumeroFonte, 3, 10, QLatin1Char('0'));
    // Every sheet is a year: its name when the name is one, else 2017 and the sheet's number.
    for (int s = 1; s <= int(livro->sheets.size()); ++s) {
        const grid::Sheet &folha = livro->sheets[size_t(s - 1)];
        const QString nomeFolha = folha.name.trimmed();
        const int y = ano.match(nomeFolha).hasMatch() ? nomeFolha.toInt() : 2017 + s;
        for (int m = 1; m <= 12; ++m) {
            const QString chave = fonte + QStringLiteral("%1%2").arg(y, 4, 10, QLatin1Char('0')).arg(m, 2, 10, QLatin1Char('0'));
            for (int k = 1; k <= 10; ++k) {
                const int d = diaDaCelula(textoCelula(folha, k, m));
                if (d <= 0) continue;
                const Tipo &tipo = tiposPorColuna[k - 1];
                const bool adiante = tipo.proximoMes && d < 20;
                const int mes = adiante ? (m == 12 ? 1 : m + 1) : m;
                const int anoData = adiante && m == 12 ? y + 1 : y;
                const std::optional<QDate> data = base::dateFromParts(anoData, mes, d);
                if (!data) {
                    // A day the month does not have never replaces a date stored earlier.
                    laterais::Registra(caminho,
                                       QStringLiteral("planilha %1 (%2), linha %3, coluna %4").arg(nomeFolha).arg(s).arg(m).arg(k),
                                       QStringLiteral("Ler"), 0,
                                       QStringLiteral("o dia %1 não existe em %2/%3: data não gravada")
                                           .arg(d)
                                           .arg(mes, 2, 10, QLatin1Char('0'))
                                           .arg(anoData, 4, 10, QLatin1Char('0')));
                    continue;
                }
                for (int t : tipo.tipos) gravaDataPaga(DstDatasPaga, chave, t, base::dayNumber(*data));
            }
        }
    }
}

} // namespace workflow
