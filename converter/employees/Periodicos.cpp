// The employee's periodic contract rows: the base row when the employee has none, then one row
// per payroll period with the department, hours, profession, salary kind and event, premium and
// pension formulas, transport and health-plan codes of that period.
#include "employees/Funcionarios.h"

#include "base/Numbers.h"
#include "base/Text.h"
#include "workflow/Comum.h"
#include "workflow/Conversao.h"
#include "workflow/Module1.h"
#include "workflow/Planilhas.h"
#include "workflow/Publicas.h"

#include <QSet>
#include <cmath>
#include <optional>

namespace employees {

using namespace Publicas;
using namespace workflow;

// Fills the index in one pass, relying on the ascending code order of the walk: the last code of a
// group is overwritten row by row, while a title keeps the first code stored for it.
void IndiceProfissoes::carrega(dao::Recordset &rs)
{
    // Cleared before the seek, so that an empty table leaves an empty index, for which codigo
    // gives 0, and not the entries of an earlier load.
    porCbo_.clear();
    Passa([&] { rs.Seek(QStringLiteral(">="), 0); });
    if (!Achou(rs)) return;
    for (bool anda = true; anda && !Terminou(rs); anda = Avanca(rs)) {
        const std::optional<QString> cbo = TextoDoCampo(rs, QStringLiteral("NumCBO"));
        if (!cbo) continue;  // a CBO number without a value equals no period's
        Grupo &g = porCbo_[*cbo];
        // Set before the title is read, so a profession without a title still counts as the last
        // of its CBO number. With codes 3 (title A), 7 (title B) and 9 (title A) under one number,
        // A gives 3, B gives 7 and an unknown title gives 9.
        g.ultimo = LeLong(rs, QStringLiteral("Código"));
        if (const std::optional<QString> titulo = TextoDoCampo(rs, QStringLiteral("Descrição")))
            if (!g.primeiroPorTitulo.contains(*titulo)) g.primeiroPorTitulo.insert(*titulo, g.ultimo);
    }
}

qint32 IndiceProfissoes::codigo(const dao::Variant &cbo, const QString &titulo) const
{
    if (titulo.isEmpty() || cbo.isNull() || cbo.kind() == dao::Variant::Kind::Binary) return 0;
    // The keys are texts, so the period's CBO number must convert to the same text that carrega
    // read from NumCBO; a difference in spelling is a miss and gives 0.
    const auto g = porCbo_.constFind(cbo.toString());
    if (g == porCbo_.cend()) return 0;
    return g->primeiroPorTitulo.value(titulo, g->ultimo);
}

namespace {

// The event numbers of worksheet rows 2 to 36, the rows a salary event is looked for in.
constexpr int PrimeiraLinhaSalario = 2;
// This bound also sizes EventosSalario, which is indexed directly by worksheet row; slots 0 and 1
// exist only to keep that numbering.
constexpr int UltimaLinhaSalario = 36;
using EventosSalario = std::array<double, UltimaLinhaSalario + 1>;

// A row whose cell cannot be read keeps event 0, and the remaining rows are still read.
EventosSalario eventosSalario()
{
    EventosSalario eventos{};
    const grid::Spread &planilha = GradesDaJanela().Grade1;
    for (int r = PrimeiraLinhaSalario; r <= UltimaLinhaSalario; ++r)
        Passa([&] { eventos[size_t(r)] = base::leadingNumber(planilha.GetText(ColLirvo, r)); });
    return eventos;
}

// The worksheet row whose event is the period's salary event; 0 when none of rows 2 to 36 is.
short linhaSalario(const EventosSalario &eventos, const dao::Variant &item)
{
    if (item.isNull()) return 0;
    double n = 0;
    if (!Passa([&] { n = item.isText() ? base::leadingNumber(item.toString()) : item.toDouble(); })) return 0;
    // The lowest row wins when two rows carry the same event.
    for (int r = PrimeiraLinhaSalario; r <= UltimaLinhaSalario; ++r)
        if (eventos[size_t(r)] == n) return short(r);
    return 0;
}

// The value of a field read straight into a statement: nothing when the field holds none.
std::optional<dao::Variant> valorDoCampo(const dao::Recordset &rs, const QString &campo)
{
    // A failed read and a null both end as nothing, so callers cannot tell them apart.
    std::optional<dao::Variant> v;
    PassaCampo(rs, campo, [&] { v = rs.Value(campo); });
    if (v && v->isNull()) v.reset();
    return v;
}

// The leading number of a piece of a text field; nothing when the field holds no value.
std::optional<double> numeroDoPedaco(const dao::Recordset &rs, const QString &campo, int inicio, int quantos)
{
    const std::optional<QString> t = TextoDoCampo(rs, campo);
    if (!t) return std::nullopt;
    double n = 0;
    if (!Passa([&] { n = base::leadingNumber(base::mid(*t, inicio, quantos)); })) return std::nullopt;
    return n;
}

// The salary kind as the human-resources system counts it: 1 and 5, 2 and 4 swap places. A text
// that is no number was always written as 5 (the first branch of the recoding); it is logged.
std::optional<dao::Variant> tipoSalario(const dao::Recordset &org, dao::Recordset &dst)
{
    // Each path returns a value, so the caller writes TipoSal in every case; a missing value is
    // written as null and does not leave the old kind standing.
    const std::optional<dao::Variant> v = valorDoCampo(org, QStringLiteral("TipoSal"));
    if (!v) return dao::Variant();  // no value: copied as it is
    double n = 0;
    bool numero = !v->isText() && v->kind() != dao::Variant::Kind::Binary;
    if (numero) {
        n = v->toDouble();
    } else if (v->isText()) {
        const QString t = v->toString().trimmed();
        n = t.toDouble(&numero);
        numero = numero && std::isfinite(n);
    }
    if (!numero) {
        RegistraAvisoCampo(dst, QStringLiteral("TipoSal"),
                           QStringLiteral("TipoSal \"%1\" não é um número: gravado 5").arg(v->toString()),
                           QStringLiteral("TipoSal não numérico(s) gravado(s) como 5"));
        return dao::Variant(5);
    }
    // Each test looks at the payroll number n and returns at once, so a swapped value is not
    // swapped back: 1 gives 5 and 5 gives 1. Other numbers, such as 3, go out as stored, in their
    // original type.
    if (n == 1) return dao::Variant(5);
    if (n == 2) return dao::Variant(4);
    if (n == 4) return dao::Variant(2);
    if (n == 5) return dao::Variant(1);
    return *v;
}

// The night-premium formula: the percentage, or 20 when the period has none above 0.
QString formulaNoturno(const dao::Recordset &org)
{
    // A percentage of 30 gives "30/100*V853". The default is set before the conversion, so a
    // percentage that cannot be turned into text also falls back to 20.
    const double perc = LeNumero(org, QStringLiteral("PercNoturno"));
    QString n = QStringLiteral("20");
    if (perc > 0) Passa([&] { n = base::numberText(perc); });
    return n + QStringLiteral("/100*V853");
}

// The nine pension formulas of a factor text p.
void gravaPensao(dao::Recordset &dst, const QString &p)
{
    // The pension lowers the base of the tax that is itself taken off before the pension is
    // computed; the divisor solves that circle. With p 0.3, base 1000, inss 100, rate 10, and no
    // dependants' amount or T, it is 0.3*(900-90)/(1-0.03), about 250.52. That agrees with
    // 0.3*(900-64.95), where 64.95 is 10% of 900-250.52.
    const auto deduzido = [&p](const char *base, const char *inss, const char *ir, const char *dep) {
        const QString b = QString::fromLatin1(base), i = QString::fromLatin1(inss), r = QString::fromLatin1(ir),
                      d = QString::fromLatin1(dep);
        return QStringLiteral("(%1*(%2-%3-R%4/100*(%2-%3-%5)+T%4))/(1-R%4/100*%1)").arg(p, b, i, r, d);
    };
    const QString ferias = deduzido("V934", "V668", "670", "V935");
    const std::pair<const char *, QString> formulas[] = {
        {"PriSalário", deduzido("V883", "V559", "564", "V893")},
        {"PriDecTer", deduzido("V884", "V601", "602", "V894")},
        {"PriDecInd", deduzido("V885", "V611", "612", "V894")},
        {"PriAbono", p + QStringLiteral("*(V259+V260+V261-V663)")},
        {"PriFerNor", ferias},
        {"PriFerCol", ferias},
        {"PriFerVen", ferias},
        {"PriFerInd", p + QStringLiteral("*V996")},
        {"PriLucros", deduzido("V886", "V628", "629", "V895")},
    };
    for (const auto &[campo, formula] : formulas) Atribui(dst, QString::fromUtf8(campo), formula);
}

// The department code of a payroll department, as the department tree builds its leaves.
std::optional<QString> departamento(const dao::Recordset &org)
{
    // Payroll department "12345" becomes "01" + "12" + "345", that is "0112345". The two pieces
    // meet without gap or overlap only when the text has five characters.
    const std::optional<QString> d = TextoDoCampo(org, QStringLiteral("Departamento"));
    if (!d) return std::nullopt;
    return QStringLiteral("01") + base::left(*d, 2) + base::right(*d, 3);
}

// Moves the current row of the shared DstDepartamentos.
bool departamentoExiste(const QString &codigo)
{
    Passa([&] { DstDepartamentos.Seek(QStringLiteral("="), codigo); });
    return Achou(DstDepartamentos);
}

// Holds the index and the events by reference, so both must outlive it.
struct Periodo {
    const IndiceProfissoes &profissoes;
    const EventosSalario &eventos;
    QSet<QString> departamentosAusentes;  // logged already for this employee
};

// The row dst must already be in edit; the caller opens the edit and saves it. Most values come
// from the period row org, but the weekly hours and CodAltCad come from the employee row and are
// therefore the same in each of the employee's periods.
void gravaPeriodo(Periodo &p, const dao::Recordset &org, dao::Recordset &dst)
{
    const dao::Recordset &fun = OrgFuncionarios;
    const QString anoMes = LeTexto(org, QStringLiteral("AnoMês"));
    Copia(dst, QStringLiteral("AdmTipo"), org, QStringLiteral("AdmTipo"));
    if (const std::optional<QString> d = departamento(org)) {
        Atribui(dst, QStringLiteral("Departamento"), *d);
        // A code missing from the table is still written; only a notice is logged. Testing the set
        // first spares a second seek and a second notice for the same absent department.
        if (!p.departamentosAusentes.contains(*d) && !departamentoExiste(*d)) {
            p.departamentosAusentes.insert(*d);
            RegistraAvisoCampo(dst, QStringLiteral("Departamento"),
                               QStringLiteral("o departamento %1 (da folha \"%2\") não está na tabela de departamentos")
                                   .arg(*d, LeTexto(org, QStringLiteral("Departamento"))),
                               QStringLiteral("departamento(s) fora da tabela de departamentos"));
        }
    }
    Copia(dst, QStringLiteral("HorasDia"), org, QStringLiteral("HorasDia"));
    if (const std::optional<double> h = numeroDoPedaco(fun, QStringLiteral("HorasSemanais"), 1, -1))
        Atribui(dst, QStringLiteral("HorasSemana"), *h);
    Copia(dst, QStringLiteral("HorasMês"), org, QStringLiteral("HorasMês"));
    dao::Variant cbo;
    Passa([&] { cbo = org.Value(QStringLiteral("CboNúmero")); });
    // Written even when the lookup gives 0, so a row converted earlier does not keep a profession
    // that no longer matches.
    Atribui(dst, QStringLiteral("CodCargo"), p.profissoes.codigo(cbo, LeTexto(org, QStringLiteral("Cargo"))));
    Copia(dst, QStringLiteral("CboNúmero"), org, QStringLiteral("CboNúmero"));
    Copia(dst, QStringLiteral("Livre"), org, QStringLiteral("Cargo"));
    if (const std::optional<QString> r = TextoDoCampo(org, QStringLiteral("Reserva1")))
        Atribui(dst, QStringLiteral("CódigoFgts"), base::left(*r, 2));
    if (const std::optional<QString> a = TextoDoCampo(fun, QStringLiteral("CodAltCad")))
        Atribui(dst, QStringLiteral("CódigoAltera"), base::left(*a, 3));
    Copia(dst, QStringLiteral("Motivo"), org, QStringLiteral("Motivo"));
    Copia(dst, QStringLiteral("Salário"), org, QStringLiteral("Salário"));
    dao::Variant item;
    Passa([&] { item = org.Value(QStringLiteral("itemAplica")); });
    Atribui(dst, QStringLiteral("itemAplica"), linhaSalario(p.eventos, item));
    if (const std::optional<dao::Variant> t = tipoSalario(org, dst)) Atribui(dst, QStringLiteral("TipoSal"), *t);
    Copia(dst, QStringLiteral("PercAdIns"), org, QStringLiteral("PercInsalubridade"));
    Copia(dst, QStringLiteral("PercAdPer"), org, QStringLiteral("PercPericulosidade"));
    Atribui(dst, QStringLiteral("FormAdNot"), formulaNoturno(org));
    Copia(dst, QStringLiteral("percFgts"), org, QStringLiteral("percFgts"));
    const double pensao = LeNumero(org, QStringLiteral("PercPensão"));
    if (pensao > 0) {
        Atribui(dst, QStringLiteral("Pensão"), short(1));
        QString fator;
        if (Passa([&] { fator = base::numberText(pensao / 100); })) {
            // 30 percent gives the factor 0.3; if its text comes as ".3", it is made "0.3" before
            // it goes into the formulas.
            if (fator.startsWith(QLatin1Char('.'))) fator.prepend(QLatin1Char('0'));
            gravaPensao(dst, fator);
        }
    } else {
        Atribui(dst, QStringLiteral("Pensão"), short(0));
    }
    // Written first, so that a period with no configuration row at or before it still gets a
    // definite False.
    Atribui(dst, QStringLiteral("VTDinheiro"), false);
    dao::Recordset &config = OrgConfiguracao;
    // Takes the latest configuration not after the period: with rows for months 5 and 9, month 7
    // uses that of month 5.
    Passa([&] { config.Seek(QStringLiteral("<="), anoMes); });
    if (Achou(config)) Copia(dst, QStringLiteral("VTDinheiro"), config, QStringLiteral("VTDinheiro"));
    for (int i = 1; i <= 5; ++i)
        Copia(dst, QStringLiteral("VT%1").arg(i, 2, 10, QLatin1Char('0')), org, QStringLiteral("ValeTrans%1").arg(i));
    // Three two-character codes are cut from Reserva2, at characters 1, 11 and 14, counted from 1.
    // When Reserva2 has no value, the three fields stay as they were.
    const struct { const char *campo; int inicio; } planos[] = {{"PS1Código", 1}, {"PS2Código", 11}, {"PS3Código", 14}};
    for (const auto &ps : planos)
        if (const std::optional<double> n = numeroDoPedaco(org, QStringLiteral("Reserva2"), ps.inicio, 2))
            Atribui(dst, QString::fromUtf8(ps.campo), *n);
}

} // namespace

} // namespace employees

namespace Module1 {

using namespace Publicas;
using namespace workflow;
using namespace employees;

// Works on the employee in CodigoFuncionario. Periods already converted are found by key and
// edited in place, so a repeated run updates rows and does not add them again.
void ConvertePeriodicos()
{
    dao::Recordset &org = OrgPeriodicos;
    dao::Recordset &dst = DstPeriodicos;

    LinhaBase(dst, {}, IniciaisPeriodicos(), [&] {
        const std::pair<const char *, dao::Variant> valores[] = {
            {"AdmTipo", "2"},         {"HorasDia", short(8)},   {"HorasSemana", short(40)}, {"HorasMês", short(220)},
            {"CódigoFgts", Zeros[2]}, {"itemAplica", short(6)}, {"TipoSal", "1"},           {"percFgts", short(8)},
        };
        for (const auto &[campo, valor] : valores) Atribui(dst, QString::fromUtf8(campo), valor);
    });

    // Seeks by code alone, which lands on the employee's first period or, without one, on a later
    // employee's row; the DoFuncionario test in the loop then ends the walk before anything is
    // written.
    Passa([&] { org.Seek(QStringLiteral(">="), CodigoFuncionario); });
    if (!Achou(org)) return;

    // Outside an employee walk (which reads the professions once), this call reads them itself.
    IndiceProfissoes proprio;
    if (!ProfissoesDaConversao) proprio.carrega(OrgProfissoes);
    const EventosSalario eventos = eventosSalario();
    // Both choices are existing objects, so the reference binds without copying the index; proprio
    // is declared in this function and lasts as long as periodo.
    Periodo periodo{ProfissoesDaConversao ? *ProfissoesDaConversao : proprio, eventos, {}};

    for (bool anda = true; anda && DoFuncionario(org); anda = Avanca(org)) {
        // Declared inside the loop, so a failed read leaves it null and cannot reuse the previous
        // period's month.
        dao::Variant anoMes;
        Passa([&] { anoMes = org.Value(QStringLiteral("AnoMês")); });
        const auto busca = [&] {
            Passa([&] { dst.Seek(QStringLiteral("="), CodigoFuncionario, anoMes); });
            return Achou(dst);
        };
        // A new row is saved with its initial values and key alone, then found again, because
        // after an AddNew is saved the current row is not the new one. New and existing rows then
        // share the same edit below.
        if (!busca()) {
            if (NovoRegistro(dst)) {
                IniciaCampos(dst, 2, IniciaisPeriodicos());
                Atribui(dst, QStringLiteral("Código"), CodigoFuncionario);
                Atribui(dst, QStringLiteral("AnoMês"), anoMes);
                Atualiza(dst);
            }
            DoEvents();
            // If the row could not be added, only this period is skipped.
            if (!busca()) continue;
        }
        if (!Passa([&] { dst.Edit(); })) continue;
        gravaPeriodo(periodo, org, dst);
        Atualiza(dst);
    }
}

} // namespace Module1
