// The payroll entry converter's frame: what the passes read from the worksheet once (the event map
// and the incidence marks), the unit conversion as a table, the progress texts, and the order of
// the passes with the index each table stands on at each stage. Without a closed month the user
// decides (message 10) whether the entries are converted alone.
#include "entries/Lancamentos.h"

#include "base/Numbers.h"
#include "workflow/Comum.h"
#include "workflow/Conversao.h"
#include "workflow/Module1.h"
#include "workflow/Planilhas.h"
#include "workflow/Publicas.h"

#include <QStringView>

namespace lancamentos {

using namespace Publicas;
using namespace workflow;

namespace {

// A number at the start of a text made whole; 0 when there is none (or it is beyond any range).
double inteiroDoTexto(QStringView texto)
{
    double n = 0;
    Passa([&] { n = base::roundHalfEven(base::leadingNumber(texto)); });
    return n;
}

// How a payroll unit becomes a human-resources one. The rules are tried in order: the whole
// units first, then the first character.
enum class Conversao {
    Fixa,          // the unit given
    HoraExtra,     // "EA01" to "EA10" for the overtime items 43 to 52, else the unit given
    DeOutroEvento, // "%" and the item of the payroll event whose number follows the "%"
    PercentualF,   // "%F" and the last two characters
    Mesma,         // the payroll unit unchanged
};
struct RegraUnidade {
    QStringView padrao;
    bool inteira;   // the whole unit equals padrao; otherwise it begins with it
    Conversao conversao;
    QStringView unidade;
};
// The first rule that matches ends the search, so the order carries meaning. "%Sal" and "%Min"
// must stand before the bare "%", or they would be read as a percentage of another event, and
// "Hora" before "H", or it would be returned unchanged.
constexpr RegraUnidade RegrasUnidade[] = {
    {u"Und$", true, Conversao::Fixa, u"Real"},
    {u"Dias", true, Conversao::Fixa, u"DiaA"},
    {u"%Sal", true, Conversao::Fixa, u"%SbA"},
    {u"%Min", true, Conversao::Fixa, u"%Min"},
    {u"Hora", true, Conversao::HoraExtra, u"HorA"},
    {u"%", false, Conversao::DeOutroEvento, {}},
    {u"P", false, Conversao::PercentualF, {}},
    {u"H", false, Conversao::Mesma, {}},
    {u"T", false, Conversao::Mesma, {}},
    {u"F", false, Conversao::Mesma, {}},
};
// The unit for a text that no rule matches, the empty text included.
constexpr QStringView UnidadeOutras = u"Real";

// The overtime items "Hora Extra 01" to "Hora Extra 10" of the worksheet.
constexpr int PrimeiraHoraExtra = 43, UltimaHoraExtra = 52;

// Pads but never cuts: 7 in three digits is "007", while 12345 in three digits stays "12345".
QString digitos(int n, int quantos) { return QString::number(n).rightJustified(quantos, QLatin1Char('0')); }

} // namespace

MapaEventos MontaMapaEventos(const grid::Spread &planilha)
{
    // The braces zero every element, so an event that no row names converts to item 0, which means
    // none.
    MapaEventos mapa{};
    for (int r = 1; r <= LinhasPlanilhaEventos; ++r) {
        QString texto;
        Passa([&] { texto = planilha.GetText(ColLirvo, r); });
        // Rounded before the range test: "530.6" is event 531, "0.4" is no event.
        const double n = inteiroDoTexto(texto);
        // The range is tested on the double, before the cast, so neither element 0 nor anything
        // past the array is written. If rows 12 and 40 both hold "101", mapa[101] ends as 40.
        if (n >= 1 && n <= 530) mapa[size_t(n)] = qint16(r);
    }
    // Cleared after the loop, so that a row naming 328 cannot bring it back.
    mapa[328] = 0;
    return mapa;
}

MarcasPlanilha LeMarcas(const grid::Spread &planilha)
{
    MarcasPlanilha marcas{};
    for (int r = 1; r <= LinhasPlanilhaEventos; ++r) {
        // The match is exact: "x" or "X " leaves the incidence unmarked, as does a cell whose
        // reading fails.
        auto marcada = [&](int coluna) {
            bool x = false;
            Passa([&] { x = planilha.GetText(coluna, r) == QLatin1String("X"); });
            return x;
        };
        // The array has 1000 elements and is indexed by row number, so LinhasPlanilhaEventos may
        // not go beyond 999.
        Marcas &m = marcas[size_t(r)];
        m.BaseA = marcada(ColBaseA);
        m.BaseB = marcada(ColBaseB);
        m.BaseC = marcada(ColBaseC);
        m.inIrrf = marcada(ColIncIrrf);
        m.inInss = marcada(ColIncInss);
        m.inFgts = marcada(ColIncFgts);
        m.inSfam = marcada(ColIncSfam);
    }
    return marcas;
}

QString ConverteUnidade(const QString &unidade, int item, const MapaEventos &mapa)
{
    // The fixed units as texts made once: most entries take one of them.
    static const auto fixas = [] {
        std::array<QString, std::size(RegrasUnidade)> t;
        // Element i belongs to rule i. Rules without a unit of their own get an empty text, which
        // keeps the two arrays in step.
        for (size_t i = 0; i < t.size(); ++i) t[i] = RegrasUnidade[i].unidade.toString();
        return t;
    }();
    static const QString outras = UnidadeOutras.toString();
    for (size_t i = 0; i < std::size(RegrasUnidade); ++i) {
        const RegraUnidade &regra = RegrasUnidade[i];
        // Both comparisons are case-sensitive. "Horas" is not the whole unit "Hora", so it falls
        // through to the "H" rule and comes back unchanged.
        if (regra.inteira ? unidade != regra.padrao : !unidade.startsWith(regra.padrao)) continue;
        switch (regra.conversao) {
        case Conversao::Fixa: return fixas[i];
        case Conversao::HoraExtra:
            // Item 43 gives "EA01", 47 gives "EA05" and 52 gives "EA10"; "Hora" for item 53 gives
            // "HorA".
            if (item >= PrimeiraHoraExtra && item <= UltimaHoraExtra)
                return QStringLiteral("EA") + digitos(item - PrimeiraHoraExtra + 1, 2);
            return fixas[i];
        case Conversao::DeOutroEvento: {
            // A number beyond the map names no event: a percentage of nothing mapped.
            const double n = inteiroDoTexto(QStringView(unidade).mid(1));
            // Element 0 of the map is never filled, so a number outside the range, or a "%" with
            // no number after it, ends as "%000". With mapa[101] at 12, "%101" becomes "%012".
            const int evento = n >= 0 && n <= 530 ? int(n) : 0;
            return QLatin1Char('%') + digitos(mapa[size_t(evento)], 3);
        }
        // "P050" becomes "%F50". A unit shorter than two characters is taken whole, so "P" alone
        // becomes "%FP".
        case Conversao::PercentualF: return QStringLiteral("%F") + unidade.right(2);
        case Conversao::Mesma: return unidade;
        }
    }
    return outras;
}

void Progresso::Mostra(qint32 codigo)
{
    // Successive rows of one employee cost a single update of the progress text.
    if (codigo == ultimo_) return;
    ultimo_ = codigo;
    InformaEtapa(prefixo_ + digitos(codigo, 5));
}

void LinhasDoMes::Inicia(bool vazio)
{
    // A line has three states: known taken, known free, or unknown when neither mask has its bit.
    // For an emptied month bits 0 to 49 are set as free; otherwise both masks start at zero and
    // everything is unknown. The quint64 is needed because a shift by 50 does not fit an int.
    livres_ = vazio ? (quint64(1) << Linhas) - 1 : 0;
    ocupadas_ = 0;
}

void LinhasDoMes::Le(const Execucao &x, qint32 codigo, const QString &anoMes)
{
    Inicia(false);
    dao::Recordset &rs = DstLancaMensal;
    // Lands on the first row at or after this employee and month. The fields in x.lcm follow the
    // table's current row, so the loop below sees each row in turn and stops at the first one of
    // another employee or month.
    Passa([&] { rs.Seek(QStringLiteral(">="), dao::Variant(codigo), dao::Variant(anoMes)); });
    if (Achou(rs)) {
        while (!Terminou(rs) && LeLong(x.lcm.Codigo) == codigo && LeTexto(x.lcm.AnoMes) == anoMes) {
            const qint32 linha = LeLong(x.lcm.linha);
            // A stored line outside 1 to 50 is passed over: it has no bit here, and shifting by
            // its number could be undefined.
            if (linha >= 1 && linha <= Linhas) ocupadas_ |= quint64(1) << (linha - 1);
            if (!Avanca(rs)) break;
        }
    }
    livres_ = ~ocupadas_ & ((quint64(1) << Linhas) - 1);
}

qint16 LinhasDoMes::PrimeiraLivre(qint32 codigo, const QString &anoMes)
{
    // The search only finds a line and does not reserve it: without a call to Ocupa after the
    // write, the next call returns the same line.
    for (qint16 linha = 1; linha <= Linhas; ++linha) {
        const quint64 bit = quint64(1) << (linha - 1);
        if (ocupadas_ & bit) continue;
        if (livres_ & bit) return linha;
        // The key begins with the line, so the table must stand on "LinhaPK" here, unlike in Le.
        // The seek also moves the table's current row. Its answer is kept in the masks, so the
        // same line is not sought twice while it stays known.
        Passa([&] { DstLancaMensal.Seek(QStringLiteral("="), dao::Variant(linha), dao::Variant(codigo), dao::Variant(anoMes)); });
        if (Achou(DstLancaMensal)) {
            ocupadas_ |= bit;
            continue;
        }
        livres_ |= bit;
        return linha;
    }
    // Zero is no line and must not reach Ocupa or Desconhece, where it would make a shift by -1.
    return 0;
}

void LinhasDoMes::Ocupa(qint16 linha)
{
    // Both masks change together, so that a line is never known as taken and free at once.
    const quint64 bit = quint64(1) << (linha - 1);
    ocupadas_ |= bit;
    livres_ &= ~bit;
}

// Only the free bit is cleared; a line already known as taken stays taken.
void LinhasDoMes::Desconhece(qint16 linha) { livres_ &= ~(quint64(1) << (linha - 1)); }

bool GravaFechamento(Execucao &x, qint32 codigo, const QString &anoMes, qint16 item, bool inIrrf, bool inInss,
                     bool inFgts, double referencia, double valor, bool comInTrib)
{
    dao::Recordset &rs = DstFechaMensal;
    CamposFechaMensal &c = x.fcm;
    // Without a new row there is nothing to receive the fields, so none is written and the caller
    // gets false.
    if (!NovoRegistro(rs)) return false;
    Atribui(rs, c.Codigo, codigo);
    Atribui(rs, c.AnoMes, anoMes);
    Atribui(rs, c.Item, item);
    Atribui(rs, c.inIrrf, inIrrf);
    Atribui(rs, c.inInss, inInss);
    Atribui(rs, c.inFgts, inFgts);
    // When comInTrib is false the field is not touched at all, which differs from storing False in
    // it.
    if (comInTrib) Atribui(rs, c.inTrib, false);
    Atribui(rs, c.Referencia, referencia);
    Atribui(rs, c.Valor, valor);
    return Atualiza(rs);
}

bool GravaLancamento(Execucao &x, qint32 codigo, const QString &anoMes, qint16 item, const dao::Variant &linha,
                     const Marcas &marcas, const QString &unidade, double quantidade)
{
    dao::Recordset &rs = DstLancaMensal;
    CamposLancaMensal &c = x.lcm;
    if (!NovoRegistro(rs)) return false;
    Atribui(rs, c.Codigo, codigo);
    Atribui(rs, c.AnoMes, anoMes);
    Atribui(rs, c.Item, item);
    Atribui(rs, c.linha, linha);
    // The marks are stored as the caller passes them; the worksheet is not consulted here.
    Atribui(rs, c.BaseA, marcas.BaseA);
    Atribui(rs, c.BaseB, marcas.BaseB);
    Atribui(rs, c.BaseC, marcas.BaseC);
    Atribui(rs, c.inIrrf, marcas.inIrrf);
    Atribui(rs, c.inInss, marcas.inInss);
    Atribui(rs, c.inFgts, marcas.inFgts);
    Atribui(rs, c.inSfam, marcas.inSfam);
    Atribui(rs, c.Unidade, unidade);
    Atribui(rs, c.Quantidade, quantidade);
    return Atualiza(rs);
}

void RegistraSemLinhaLivre(qint32 codigo, const QString &anoMes, int quantos)
{
    // One warning stands for all the entries left out of the month, so their number goes both into
    // the text and into the last field.
    RegistraAviso({QString(), QStringLiteral("LançaMensal"), QStringLiteral("Código=%1; AnoMês=%2").arg(codigo).arg(anoMes),
                   QStringLiteral("%1 lançamento(s) do mês não gravado(s): as linhas 1 a %2 estão ocupadas")
                       .arg(quantos)
                       .arg(LinhasDoMes::Linhas),
                   QStringLiteral("lançamento(s) sem linha livre"), quantos});
}

void PoeIndice(dao::Recordset &rs, const char *indice)
{
    // The name is read as Latin-1, so it should be plain ASCII: an accented letter in a UTF-8
    // source would become two characters.
    Passa([&] { rs.SetIndex(QString::fromLatin1(indice)); });
}

Execucao PreparaExecucao(const grid::Spread &planilha)
{
    Execucao x;
    x.mapa = MontaMapaEventos(planilha);
    x.marcas = LeMarcas(planilha);
    const dao::Recordset &f = OrgFechamentos;
    // These lists are filled by position, in the order the structs in the header declare their
    // members. Every member is a dao::Field, so a swapped pair would compile and silently read or
    // write the wrong column.
    x.fch = {Campo(f, QStringLiteral("Código")), Campo(f, QStringLiteral("AnoMês")), Campo(f, QStringLiteral("Item")),
             Campo(f, QStringLiteral("Valor")), Campo(f, QStringLiteral("Horas"))};
    const dao::Recordset &l = OrgLancamentos;
    x.lan = {Campo(l, QStringLiteral("Código")), Campo(l, QStringLiteral("AnoMês")), Campo(l, QStringLiteral("Item")),
             Campo(l, QStringLiteral("linha")),  Campo(l, QStringLiteral("Valor")),  Campo(l, QStringLiteral("Unidade")),
             Campo(l, QStringLiteral("InBase")), Campo(l, QStringLiteral("inIrrf")), Campo(l, QStringLiteral("inInss")),
             Campo(l, QStringLiteral("inFgts")), Campo(l, QStringLiteral("inSfam"))};
    const dao::Recordset &fm = DstFechaMensal;
    x.fcm = {Campo(fm, QStringLiteral("Código")), Campo(fm, QStringLiteral("AnoMês")), Campo(fm, QStringLiteral("Item")),
             Campo(fm, QStringLiteral("inIrrf")), Campo(fm, QStringLiteral("inInss")), Campo(fm, QStringLiteral("inFgts")),
             Campo(fm, QStringLiteral("inTrib")), Campo(fm, QStringLiteral("Referência")), Campo(fm, QStringLiteral("Valor"))};
    const dao::Recordset &lm = DstLancaMensal;
    // The order here is not that of CamposLancamentos: after linha comes Unidade, not Valor.
    x.lcm = {Campo(lm, QStringLiteral("Código")),  Campo(lm, QStringLiteral("AnoMês")), Campo(lm, QStringLiteral("Item")),
             Campo(lm, QStringLiteral("linha")),   Campo(lm, QStringLiteral("Unidade")), Campo(lm, QStringLiteral("BaseA")),
             Campo(lm, QStringLiteral("BaseB")),   Campo(lm, QStringLiteral("BaseC")),  Campo(lm, QStringLiteral("inIrrf")),
             Campo(lm, QStringLiteral("inInss")),  Campo(lm, QStringLiteral("inFgts")), Campo(lm, QStringLiteral("inSfam")),
             Campo(lm, QStringLiteral("Quantidade"))};
    x.codigoFuncionario = Campo(OrgFuncionarios, QStringLiteral("Código"));
    return x;
}

} // namespace lancamentos

namespace Module1 {

using namespace Publicas;
using namespace workflow;

void ConverteLancamentos()
{
    using lancamentos::PoeIndice;
    constexpr qint16 RespostaSim = 6;

    lancamentos::Execucao x = lancamentos::PreparaExecucao(GradesDaJanela().Grade1);
    PoeIndice(OrgFechamentos, "PrimaryKey");
    PoeIndice(DstFechaMensal, "PrimaryKey");
    PoeIndice(DstLancaMensal, "PrimaryKey");
    // The entry markers' table is left on the index the human-resources system reads them by.
    PoeIndice(DstLancaFerias, "CodAMI");

    // This seek does two jobs: it tells whether there is any closing with a code above 0, and it
    // leaves the table on the row where pass 1 starts. Nothing in between may move OrgFechamentos.
    Passa([] { OrgFechamentos.Seek(QStringLiteral(">"), dao::Variant(0)); });
    if (!Achou(OrgFechamentos)) {
        // Any answer but RespostaSim ends the run with a logged warning, before any pass has
        // touched the entries.
        if (ExibeMensagem(10) != RespostaSim) {
            RegistraAviso({QString(), QStringLiteral("Lançamentos"), QString(),
                           QStringLiteral("LIRVO sem períodos fechados e a conversão só dos lançamentos não foi "
                                          "confirmada: nenhum lançamento foi convertido"),
                           QStringLiteral("lançamentos não convertidos (LIRVO sem períodos fechados)"), 0});
            return;
        }
        // Pass 1 has not run on this path, so passo1Completo is still false and no month counts as
        // emptied.
        lancamentos::ConverteLancamentosAbertos(x);
        return;
    }
    lancamentos::EsvaziaMesesFechados(x);
    PoeIndice(OrgLancamentos, "ItemPK");
    // Set only after pass 1, which works on "PrimaryKey"; from here on free lines are sought by
    // line number first.
    PoeIndice(DstLancaMensal, "LinhaPK");
    lancamentos::ConverteFechamentos(x);
    // This pass puts back the indexes it changes, so the two after it find those set above.
    lancamentos::DerivaItem614(x);
    lancamentos::GravaTotais(x);
    lancamentos::ConverteLancamentosAbertos(x);
}

} // namespace Module1
