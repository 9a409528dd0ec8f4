// Formulas: every payroll formula whose code the template lacks is added with its expression
// recoded through the relation sheet.
#include "reference/Formulas.h"

#include "workflow/Comum.h"
#include "workflow/Conversao.h"
#include "workflow/Module1.h"
#include "workflow/Planilhas.h"
#include "workflow/Publicas.h"

#include <vector>

namespace reference {

namespace {

// Strips only the space character; tabs and line breaks at the ends stay, unlike with
// QString::trimmed.
QString semEspacos(const QString &t)
{
    qsizetype i = 0, f = t.size();
    while (i < f && t.at(i) == QLatin1Char(' ')) ++i;
    while (f > i && t.at(f - 1) == QLatin1Char(' ')) --f;
    return t.mid(i, f - i);
}

// Accepts ASCII digits only, where QChar::isDigit would also take digits of other scripts.
bool digito(QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); }

} // namespace

QString RecodificaExpressao(const QString &expressao, const BuscaToken &busca, QStringList *faltantes)
{
    // Upper case outside the literals; literal[i] tells whether character i stands inside one
    // (its quotes included). An unclosed quote runs to the end.
    QString e = semEspacos(expressao);
    // One flag per character of the trimmed text. Upper-casing goes character by character, so the
    // length does not change and the flags stay aligned.
    std::vector<bool> literal(size_t(e.size()), false);
    bool dentro = false;
    for (qsizetype i = 0; i < e.size(); ++i) {
        const bool aspas = e.at(i) == QLatin1Char('"');
        if (aspas) dentro = !dentro;
        // The closing quote has already switched dentro off, so aspas is needed to count it as
        // part of the literal.
        literal[size_t(i)] = dentro || aspas;
        if (!literal[size_t(i)]) e[i] = e.at(i).toUpper();
    }
    static const QString letras = QStringLiteral("FIEBSGCT");
    // From the end: a replacement never moves a character still to be visited.
    for (qsizetype p = e.size() - 1; p >= 0; --p) {
        // literal still fits at p although later text may have changed length, because
        // replacements touch only p and what follows.
        const QChar letra = e.at(p);
        if (literal[size_t(p)] || !letras.contains(letra)) continue;
        // Keeps letters inside words and numbers out: the E of "BASE10" follows an S and is no
        // token.
        if (p > 0 && (e.at(p - 1).isLetterOrNumber())) continue;
        qsizetype n = 0;
        while (p + 1 + n < e.size() && digito(e.at(p + 1 + n))) ++n;
        if (n == 0) continue;
        // A double takes a digit run of any length without overflowing, and the range test comes
        // before the conversion to int. "E0" and "E1000" stay as written.
        const double v = e.mid(p + 1, n).toDouble();
        if (v == 0 || v >= 1000) continue;
        // The key has three digits whatever the source wrote: "E5" and "E0005" both give "E005".
        const QString chave = letra + QString::number(int(v)).rightJustified(3, QLatin1Char('0'));
        QString troca = chave;
        if (letra != QLatin1Char('F')) {
            const std::optional<QString> achado = busca(chave);
            if (achado) {
                troca = *achado;
            } else {
                troca = letra + QStringLiteral("???");
                if (faltantes) faltantes->append(chave);
            }
        }
        // Replaces the letter and its n digits; with F, "F7+1" becomes "F007+1".
        e = e.left(p) + troca + e.mid(p + 1 + n);
    }
    return e;
}

} // namespace reference

namespace Module1 {

using namespace Publicas;
using namespace workflow;

void ConverteFormulas()
{
    InformaEtapa(QStringLiteral("Cadastro: FmaRs"));
    dao::Recordset &org = OrgFormulas;
    dao::Recordset &dst = DstFormulas;
    grid::Spread &relacao = GradesDaJanela().Grade2;
    const reference::BuscaToken busca = [&relacao](const QString &chave) -> std::optional<QString> {
        // Row 0 means not found, so a search that does not complete counts as a missing token.
        int row = 0;
        Passa([&] { row = relacao.SearchCol(ColTokenLirvo, 1, -1, chave, 0); });
        if (row < 1) return std::nullopt;
        QString t;
        Passa([&] {
            // Text reads the current cell, so column and row must both be set before it.
            relacao.SetCol(ColTokenQoRH);
            relacao.SetRow(row);
            t = relacao.Text();
        });
        return t;
    };
    Passa([&] { org.Seek(QStringLiteral(">"), 0); });
    if (!Achou(org)) return;
    for (bool anda = true; anda && !Terminou(org); anda = Avanca(org)) {
        const qint32 codigo = LeLong(org, QStringLiteral("Código"));
        Passa([&] { dst.Seek(QStringLiteral("="), codigo); });
        if (Achou(dst)) {
            RegistraRecusa(dst, QStringLiteral("Código"), QString::number(codigo),
                           QStringLiteral("o modelo já tem esta fórmula; fica a do modelo"));
            // Nothing has been added at this point, so the template's formula stays untouched and
            // only the refusal is recorded.
            continue;
        }
        const QString expressao = LeTexto(org, QStringLiteral("Descrição"));
        const QString texto = LeTexto(org, QStringLiteral("texto"));
        // Also true for an empty text, with 0 spaces in 0 characters. Testing before NovoRegistro
        // avoids opening a record for it.
        if (expressao.count(QLatin1Char(' ')) == expressao.size()) continue; // empty once trimmed
        QStringList faltantes;
        const QString recodificada = reference::RecodificaExpressao(expressao, busca, &faltantes);
        if (!NovoRegistro(dst)) continue;
        Atribui(dst, QStringLiteral("Código"), codigo);
        Atribui(dst, QStringLiteral("Descrição"), recodificada);
        Atribui(dst, QStringLiteral("texto"), texto);
        for (const QString &chave : faltantes)
            RegistraAvisoCampo(dst, QStringLiteral("Descrição"),
                               QStringLiteral("a relação de códigos não tem %1: gravado como %2???").arg(chave, chave.left(1)),
                               QStringLiteral("código(s) fora da relação de códigos gravado(s) com ???"));
        Atualiza(dst);
    }
}

} // namespace Module1
