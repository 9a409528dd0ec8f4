// The new employee's skeleton: the master row with every packed field at its default, and the
// base rows that the per-employee converters complete later.
#include "employees/Funcionarios.h"

#include "base/Numbers.h"
#include "base/Text.h"
#include "workflow/Comum.h"
#include "workflow/Conversao.h"
#include "workflow/Publicas.h"

namespace employees {

using namespace Publicas;
using namespace workflow;

namespace {

using T = dao::DataType;

// Every number type starts at 0: a number field given the empty text would keep whatever default
// the template's designer left in it.
std::vector<std::pair<T, dao::Variant>> numerosZero()
{
    return {{T::Byte, dao::Variant(0)},   {T::Integer, dao::Variant(0)}, {T::Long, dao::Variant(0)},
            {T::Currency, dao::Variant(0)}, {T::Single, dao::Variant(0)}, {T::Double, dao::Variant(0)}};
}

// Pairs the per-type starting values with the value for each type not listed. An empty `outros`
// leaves the fields of unlisted types at the table's defaults.
ValoresIniciais com(std::vector<std::pair<T, dao::Variant>> porTipo, std::optional<dao::Variant> outros)
{
    return {std::move(porTipo), std::move(outros)};
}

} // namespace

// Yes/no fields start at false and dates at DataVazia; texts and memos have no entry and take the
// empty text of the second part. The list is built on the first call and shared by later ones.
const ValoresIniciais &IniciaisFuncionario()
{
    static const ValoresIniciais v = [] {
        auto t = numerosZero();
        t.push_back({T::Date, DataVazia});
        t.push_back({T::Boolean, false});
        return com(t, dao::Variant(QString()));
    }();
    return v;
}

// Unlike the other two full lists, this one has no yes/no entry, so such a field falls to the
// empty text with the other unlisted types.
const ValoresIniciais &IniciaisLivres()
{
    static const ValoresIniciais v = [] {
        auto t = numerosZero();
        t.push_back({T::Date, DataVazia});
        return com(t, dao::Variant(QString()));
    }();
    return v;
}

const ValoresIniciais &IniciaisPeriodicos()
{
    static const ValoresIniciais v = [] {
        auto t = numerosZero();
        t.push_back({T::Date, DataVazia});
        t.push_back({T::Boolean, false});
        return com(t, dao::Variant(QString()));
    }();
    return v;
}

} // namespace employees

namespace Module1 {

using namespace Publicas;
using namespace workflow;
using namespace employees;

namespace {

// Lays codes over a blank text; positions count from 1, as in GravaCodigos. Each code must end
// within `comprimento`, because a replacement running past the end would lengthen the packed text.
QString sobre(qsizetype comprimento, std::initializer_list<std::pair<int, QString>> codigos)
{
    QString texto = base::space(comprimento);
    for (const auto &[posicao, codigo] : codigos) texto.replace(posicao - 1, codigo.size(), codigo);
    return texto;
}

} // namespace

void IncluiFuncionario()
{
    dao::Recordset &fun = DstFuncionarios;
    if (NovoRegistro(fun)) {
        // The general values go in first, so that the assignments below can replace them.
        IniciaCampos(fun, 1, IniciaisFuncionario());
        const QString fonte = base::format(NumeroFonte, Zeros[3]);
        // Position 13 takes three neighbouring two-character codes at once: "20" at 13, "01" at 15
        // and "10" at 17, the places GravaEmpacotados later fills from AdmModoRais, AdmCategoria
        // and AdmVínculo.
        const QString codigos2 = sobre(40, {{1, "01"}, {5, "10"}, {13, "200110"}});
        QString codigos3 = sobre(69, {{1, "105"}, {4, "105"}, {7, "105"}, {43, fonte}, {49, fonte}});
        // Monday to Friday start on schedule 001; Saturday (37) and Sunday (40) start on 951, the
        // paid weekly rest.
        for (int p : {22, 25, 28, 31, 34}) codigos3.replace(p - 1, 3, QStringLiteral("001"));
        for (int p : {37, 40}) codigos3.replace(p - 1, 3, QStringLiteral("951"));
        Atribui(fun, QStringLiteral("Código"), CodigoFuncionario);
        Atribui(fun, QStringLiteral("SimNão"), base::repeated(35, QLatin1Char('N')));
        Atribui(fun, QStringLiteral("Códigos1"), sobre(35, {{2, "0"}}));
        Atribui(fun, QStringLiteral("Códigos2"), codigos2);
        Atribui(fun, QStringLiteral("Códigos3"), codigos3);
        Atribui(fun, QStringLiteral("Códigos4"), base::space(39));
        Atribui(fun, QStringLiteral("C108"), QStringLiteral("M"));
        Atribui(fun, QStringLiteral("C403"), QStringLiteral("01/01/1950"));
        Atribui(fun, QStringLiteral("C486"), base::space(222));
        // GravaCodigos reads Códigos3 back from the open row and rewrites it whole, so this must
        // follow the assignment of Códigos3 and precede Atualiza.
        GravaCodigos(3, 58, QStringLiteral("101"));
        Atualiza(fun);
    }

    // The base rows are attempted even when the master row could not be opened.
    LinhaBase(DstLivres, {}, IniciaisLivres(), [] {});
    LinhaBase(DstPeriodicos, {}, IniciaisPeriodicos(), [] {
        dao::Recordset &per = DstPeriodicos;
        const std::pair<const char *, dao::Variant> valores[] = {
            {"AdmTipo", "2"},      {"HorasDia", short(8)},   {"HorasSemana", short(40)}, {"HorasMês", short(220)},
            {"CódigoFgts", Zeros[2]}, {"itemAplica", short(6)}, {"TipoSal", "5"},          {"percFgts", short(8)},
            {"Pensão", short(0)},  {"VTDinheiro", false},    {"VADinheiro", false},
        };
        for (const auto &[campo, valor] : valores) Atribui(per, QString::fromUtf8(campo), valor);
    });
    BaseAfastamentos();
}

} // namespace Module1

namespace employees {

using namespace Publicas;
using namespace workflow;

// Leaves keep their number and yes/no defaults: only texts and dates start empty (the
// skeleton's base row and the leave converter's rows alike).
const ValoresIniciais &IniciaisAfastamentos()
{
    static const ValoresIniciais v =
        com({{T::Text, QString()}, {T::Memo, QString()}, {T::Date, DataVazia}}, std::nullopt);
    return v;
}

// Adds the employee's row for BasePeriodo unless the key already exists. `preenche` runs on the
// open row after the initial values, so what it assigns wins. True means a new row was saved;
// false covers both an existing row and a failure.
bool LinhaBase(dao::Recordset &rs, const std::vector<dao::Variant> &chaveExtra, const ValoresIniciais &iniciais,
               const std::function<void()> &preenche)
{
    std::vector<dao::Variant> chave{CodigoFuncionario, BasePeriodo};
    // The extra key values serve the search only; `preenche` has to write them to their fields, or
    // the next search would miss the row.
    chave.insert(chave.end(), chaveExtra.begin(), chaveExtra.end());
    Passa([&] { rs.Seek(QStringLiteral("="), chave); });
    if (Achou(rs) || !NovoRegistro(rs)) return false;
    Atribui(rs, QStringLiteral("Código"), CodigoFuncionario);
    Atribui(rs, QStringLiteral("AnoMês"), BasePeriodo);
    IniciaCampos(rs, 2, iniciais);
    preenche();
    return Atualiza(rs);
}

// ConverteAfastamentos calls this too, after deleting the employee's leaves, which include this
// row. The "1" in the key and the one written to Controle must stay equal.
void BaseAfastamentos()
{
    LinhaBase(DstAfastamentos, {QStringLiteral("1")}, IniciaisAfastamentos(), [] {
        Atribui(DstAfastamentos, QStringLiteral("Controle"), QStringLiteral("1"));
        Atribui(DstAfastamentos, QStringLiteral("RetornoData"), QStringLiteral("31/01/1950"));
    });
}

// Ends the walks over rows in key order and bounds the deletions. At the end of the rows, or when
// Código is null or cannot be read, the answer is false, so a doubtful row is never taken as the
// employee's.
bool DoFuncionario(const dao::Recordset &rs)
{
    if (Terminou(rs)) return false;
    bool nosso = false;
    PassaCampo(rs, QStringLiteral("Código"), [&] {
        const dao::Variant v = rs.Value(QStringLiteral("Código"));
        nosso = !v.isNull() && v.toDouble() == CodigoFuncionario;
    });
    return nosso;
}

} // namespace employees
