// The converters' shared field readers, walk tests, memo splitter and typed initialisation.
#include "workflow/Comum.h"

#include "base/Numbers.h"
#include "base/Text.h"
#include "workflow/Conversao.h"
#include "workflow/Publicas.h"

namespace workflow {

namespace {

// Gives the converters field reads, key searches, record walks and text splitting that carry on
// with a default when a recordset access does not succeed. A read first yields an optional value,
// which is empty if the access failed and holds a Null if the field does; the number and truth
// readers turn both into 0 or false, while NumeroDoCampo and TextoDoCampo return no value. Walks
// start with Seek and Achou and step with Avanca until Terminou. OrdenaPeriodos and DivideMemo
// also use shared state of Publicas, a sorting grid and a text array, and overwrite what was
// there.
std::optional<dao::Variant> valor(const dao::Recordset &rs, const QString &campo)
{
    std::optional<dao::Variant> v;
    PassaCampo(rs, campo, [&] { v = rs.Value(campo); });
    return v;
}

// What a value read reads as in each kind of working value.
QString comoTexto(const std::optional<dao::Variant> &v) { return v ? v->toString() : QString(); }

// Null, binary and unread values give 0. Text is read by its leading number, so "12 dias" gives
// 12, and other kinds are converted directly.
double comoNumero(const std::optional<dao::Variant> &v)
{
    if (!v || v->isNull() || v->kind() == dao::Variant::Kind::Binary) return 0;
    if (!v->isText()) return v->toDouble();
    double n = 0;
    Passa([&] { n = base::leadingNumber(v->toString()); });
    return n;
}

qint32 comoLong(double numero)
{
    // Stays 0 when base::toLong does not accept the number.
    qint32 n = 0;
    Passa([&] { n = base::toLong(numero); });
    return n;
}

bool comoVerdadeiro(const std::optional<dao::Variant> &v)
{
    if (!v || v->isNull()) return false;
    if (v->kind() == dao::Variant::Kind::Boolean) return v->toBool();
    // Outside Boolean fields only the number -1 counts as true, so a stored 1 reads as false.
    return v->isNumeric() && v->toDouble() == -1;
}

} // namespace

QString LeTexto(const dao::Recordset &rs, const QString &campo) { return comoTexto(valor(rs, campo)); }
double LeNumero(const dao::Recordset &rs, const QString &campo) { return comoNumero(valor(rs, campo)); }
qint32 LeLong(const dao::Recordset &rs, const QString &campo) { return comoLong(LeNumero(rs, campo)); }
bool LeVerdadeiro(const dao::Recordset &rs, const QString &campo) { return comoVerdadeiro(valor(rs, campo)); }

std::optional<double> NumeroDoCampo(const dao::Recordset &rs, const QString &campo)
{
    const std::optional<dao::Variant> v = valor(rs, campo);
    // Keeps a Null apart from a stored 0, which LeNumero reports alike.
    if (!v || v->isNull()) return std::nullopt;
    return comoNumero(v);
}

dao::Field Campo(const dao::Recordset &rs, const QString &campo)
{
    std::optional<dao::Field> f;
    PassaCampo(rs, campo, [&] { f = rs.Fields(campo); });
    // The dereference below relies on this call not returning.
    if (!f) FalhaProgramacao(QStringLiteral("A tabela do campo \"%1\" não está aberta").arg(campo));
    return *f;
}

std::optional<dao::Variant> LeValor(const dao::Field &campo)
{
    std::optional<dao::Variant> v;
    Passa([&] { v = campo.Value(); });
    return v;
}

QString LeTexto(const dao::Field &campo) { return comoTexto(LeValor(campo)); }
double LeNumero(const dao::Field &campo) { return comoNumero(LeValor(campo)); }
qint32 LeLong(const dao::Field &campo) { return comoLong(LeNumero(campo)); }
bool LeVerdadeiro(const dao::Field &campo) { return comoVerdadeiro(LeValor(campo)); }

std::optional<QString> TextoDoCampo(const dao::Recordset &rs, const QString &campo)
{
    const std::optional<dao::Variant> v = valor(rs, campo);
    if (!v || v->isNull()) return std::nullopt;
    return v->toString();
}

bool Copia(dao::Recordset &destino, const QString &campoDestino, const dao::Recordset &origem,
           const QString &campoOrigem)
{
    const std::optional<dao::Variant> v = valor(origem, campoOrigem);
    // A Null that was read is copied and replaces the destination's value, whereas a failed read
    // writes nothing and gives false.
    return v && Atribui(destino, campoDestino, *v);
}

bool CopiaSeHouver(dao::Recordset &destino, const QString &campoDestino, const dao::Recordset &origem,
                   const QString &campoOrigem)
{
    const std::optional<dao::Variant> v = valor(origem, campoOrigem);
    // Unlike Copia, a Null leaves the destination field as it is.
    return v && !v->isNull() && Atribui(destino, campoDestino, *v);
}

bool Achou(const dao::Recordset &rs)
{
    bool achou = false;
    Passa([&] { achou = !rs.NoMatch(); });
    return achou;
}

bool Terminou(const dao::Recordset &rs)
{
    // Starts as true so that a recordset whose end cannot be tested stops a walk instead of
    // repeating it.
    bool fim = true;
    Passa([&] { fim = rs.Eof(); });
    return fim;
}

// Prepares a record without storing it: the caller assigns its fields and then calls Atualiza. An
// added record already has its key set, and the true result lets the caller give it starting
// values.
bool EditaOuAdiciona(dao::Recordset &rs, const QString &campoChave, const dao::Variant &chave)
{
    Passa([&] { rs.Seek(QStringLiteral("="), chave); });
    if (Achou(rs)) {
        Passa([&] { rs.Edit(); });
        return false;
    }
    NovoRegistro(rs);
    Atribui(rs, campoChave, chave);
    return true;
}

bool Avanca(dao::Recordset &rs) { return Passa([&] { rs.MoveNext(); }); }

QString CodigoDeArea(const QString &ddd)
{
    // Looks among the first four characters for a digit from 1 to 9 and reads the number from
    // there, which drops brackets and leading zeros. In "(011)" the search stops at index 2, reads
    // 11 and gives "11". With no such digit the result is empty.
    for (int i = 0; i < 4 && i < ddd.size(); ++i) {
        const QChar c = ddd.at(i);
        if (c < QLatin1Char('1') || c > QLatin1Char('9')) continue;
        QString r;
        Passa([&] { r = base::format(base::roundHalfEven(base::leadingNumber(QStringView(ddd).mid(i))), u"00"); });
        return r;
    }
    return QString();
}

QString ComSeparadorLinha(QString memo)
{
    memo.replace(base::LineFeed, Publicas::SeparadorLinha);
    return memo;
}

bool EsvaziaPorBusca(dao::Recordset &rs, const QString &comparacao, const std::vector<dao::Variant> &chave,
                     const std::function<bool(const dao::Recordset &)> &pertence)
{
    // Searches afresh after each deletion, so it does not depend on where the cursor is left. True
    // means that the search finds no further row to delete; without pertence, whatever the
    // comparison finds is deleted.
    for (;;) {
        if (!Passa([&] { rs.Seek(comparacao, chave); })) return false;
        if (!Achou(rs) || (pertence && !pertence(rs))) return true;
        // A row that cannot be deleted would be found again by the next search, so the loop has to
        // end here.
        if (!Exclui(rs)) return false;
    }
}

void ExcluiAvancando(dao::Recordset &rs, const QString &comparacao, const std::vector<dao::Variant> &chave,
                     const std::function<bool(const dao::Recordset &)> &pertence)
{
    Passa([&] { rs.Seek(comparacao, chave); });
    if (!Achou(rs)) return;
    // Searches once and then walks on, stopping at the first row that pertence rejects or the
    // first step that fails. The order of the tests matters: a deleted record stays current until
    // the cursor moves, so Avanca follows Exclui. Here pertence must be given, as calling an empty
    // std::function throws.
    while (!Terminou(rs) && pertence(rs) && Exclui(rs) && Avanca(rs)) {
    }
}

void OrdenaPeriodos(QStringList &lista)
{
    // Element 0 is left out of the sort: a list of four entries puts elements 1 to 3 into grid
    // rows 1 to 3 and reads them back in sorted order.
    const int n = int(lista.size()) - 1;
    grid::Spread &g = Publicas::GradesDaJanela().GradeSort;
    Passa([&] { g.SetMaxRows(n); });
    Passa([&] { g.SetCol(1); });
    for (int r = 1; r <= n; ++r)
        Passa([&] {
            g.SetRow(r);
            g.SetText(lista[r]);
        });
    Passa([&] {
        g.SetSortKey(1, 1);
        g.SetSortKeyOrder(1, 1);
        g.Sort(1, 1, 1, n, 0);
    });
    for (int r = 1; r <= n; ++r)
        Passa([&] {
            g.SetRow(r);
            lista[r] = g.Text();
        });
}

void DivideMemo(const QString &memo, int primeiroElemento)
{
    auto &aux = Publicas::TextoAux;
    // The clearing comes before the test of primeiroElemento, so an unusable start still removes
    // an earlier memo's lines from these elements.
    for (int i = 1; i <= 80; ++i) aux[size_t(i)].clear();
    if (primeiroElemento < 1) return;
    DivideMemoEm(aux, memo, primeiroElemento);
}

void DivideMemoEm(std::span<QString> elementos, const QString &memo, int primeiroElemento, TextoFinal final)
{
    // Limits the lines to the room left: ten elements starting at 3 take seven lines, at indices 3
    // to 9, and further lines are dropped.
    const qsizetype vagas = qsizetype(elementos.size()) - primeiroElemento;
    if (primeiroElemento < 0 || vagas <= 0 || memo.isEmpty()) return;
    QStringList linhas = base::terminatedLines(memo, base::LineFeed, vagas);
    // Text after the last line feed is added only on request and only if an element is free. For
    // "a", a line feed and "b", mid starts at 2 and gives "b"; without any line feed lastIndexOf
    // is -1, so mid(0) takes the whole memo.
    if (final == TextoFinal::Guarda && linhas.size() < vagas && !memo.endsWith(base::LineFeed))
        linhas << memo.mid(memo.lastIndexOf(base::LineFeed) + 1);
    for (qsizetype n = 0; n < linhas.size(); ++n) elementos[size_t(primeiroElemento + n)] = linhas[n];
}

void IniciaCampos(dao::Recordset &rs, int primeiraPosicao, const ValoresIniciais &valores)
{
    int campos = 0;
    Passa([&] { campos = rs.FieldCount(); });
    // A negative start counts as 0, and if the field count could not be read campos is 0 and
    // nothing is set.
    for (int i = qMax(0, primeiraPosicao); i < campos; ++i) {
        Passa([&] {
            dao::Field f = rs.Fields(i);
            const dao::DataType tipo = f.Type();
            // The general value is the fallback; the first entry of porTipo with the field's type
            // replaces it. With neither, v stays null and the field is not touched.
            const dao::Variant *v = valores.outros ? &*valores.outros : nullptr;
            for (const auto &[t, valor] : valores.porTipo)
                if (t == tipo) {
                    v = &valor;
                    break;
                }
            if (v) f.SetValue(*v);
        });
    }
}

} // namespace workflow
