// The employee's dependants and their monthly value shares: when the payroll has dependants of
// the employee, the employee's rows of both human-resources tables are rebuilt, the dependants
// numbered 1 to n in the payroll's key order and each share row carried under the new number.
#include "employees/Funcionarios.h"

#include "workflow/Comum.h"
#include "workflow/Conversao.h"
#include "workflow/Module1.h"
#include "workflow/Publicas.h"

#include <cmath>

namespace employees {

using namespace Publicas;
using namespace workflow;

namespace {

using T = dao::DataType;

// A new dependant starts with empty texts and dates; numbers, yes/no fields and memos keep the
// table's defaults.
const ValoresIniciais &iniciaisDependente()
{
    static const ValoresIniciais v{{{T::Text, QString()}, {T::Date, DataVazia}}, std::nullopt};
    return v;
}

// A payroll date as the day it names: the time of day is cut off (a birth at 18:00 stays on its
// day); DataVazia when the field holds no date.
dao::Variant diaDoCampo(const dao::Recordset &rs, const QString &campo)
{
    dao::Variant v;
    PassaCampo(rs, campo, [&] { v = rs.Value(campo); });
    if (v.isNull() || v.isText() || v.kind() == dao::Variant::Kind::Binary) return dao::Variant::date(DataVazia);
    const double dia = v.toDouble();
    return dao::Variant::date(std::isfinite(dia) ? std::trunc(dia) : double(DataVazia));
}

enum class TipoCampo { Texto, Data, Vazio, SemData };

struct Campo {
    const char *destino;
    TipoCampo tipo;
    const char *origem = nullptr;
};

// The dependant's fields after its number, in writing order.
const Campo mapaDependente[] = {
    {"Nome", TipoCampo::Texto, "Nome"},
    {"Sexo", TipoCampo::Texto, "Sexo"},
    {"GrauParentesco", TipoCampo::Texto, "Grau"},
    {"NasData", TipoCampo::Data, "DtNas"},
    {"NasCódMunicípio", TipoCampo::Vazio},
    {"NasMunicípio", TipoCampo::Vazio},
    {"NasUF", TipoCampo::Vazio},
    {"DtIniDep", TipoCampo::Data, "DtIniDep"},
    {"DtFimDep", TipoCampo::Data, "DtFimDep"},
    {"DtIniSf", TipoCampo::Data, "DtIniSf"},
    {"DtFimSf", TipoCampo::Data, "DtFimSf"},
    {"DtIniCreche", TipoCampo::Data, "DtIniCreche"},
    {"DtFimCreche", TipoCampo::Data, "DtFimCreche"},
    {"DocTipo", TipoCampo::Texto, "DocTipo"},
    {"DocNúmero", TipoCampo::Texto, "DocNúmero"},
    {"Cartório", TipoCampo::Texto, "Cartório"},
    {"Registro", TipoCampo::Texto, "Registro"},
    {"Livro", TipoCampo::Texto, "Livro"},
    {"Lirvo", TipoCampo::Texto, "Lirvo"},
    {"DtEntrega", TipoCampo::Data, "DtEntrega"},
    {"RGNum", TipoCampo::Vazio},
    {"RgÓrgão", TipoCampo::Vazio},
    {"RgUf", TipoCampo::Vazio},
    {"RGData", TipoCampo::SemData},
    {"RgValidade", TipoCampo::SemData},
    {"CPFNum", TipoCampo::Texto, "NumCPF"},
    {"Matrícula", TipoCampo::Texto, "Matricula"},
    {"NumSUS", TipoCampo::Texto, "NumSUS"},
    {"NumVIV", TipoCampo::Texto, "NumVIV"},
    {"NomeMãe", TipoCampo::Texto, "NomeMãe"},
};

void gravaDependente(const dao::Recordset &org, dao::Recordset &dst)
{
    for (const Campo &c : mapaDependente) {
        const QString destino = QString::fromUtf8(c.destino);
        const QString origem = c.origem ? QString::fromUtf8(c.origem) : QString();
        switch (c.tipo) {
        case TipoCampo::Texto: Atribui(dst, destino, LeTexto(org, origem)); break;
        case TipoCampo::Data: Atribui(dst, destino, diaDoCampo(org, origem)); break;
        case TipoCampo::Vazio: Atribui(dst, destino, QString()); break;
        case TipoCampo::SemData: Atribui(dst, destino, dao::Variant::date(DataVazia)); break;
        }
    }
    Atribui(dst, QStringLiteral("TipoDep"), LeTexto(org, QStringLiteral("Reserva1")).left(2));
    Atribui(dst, QStringLiteral("PeriodoSF"), LeTexto(org, QStringLiteral("PeriodoSF")));
    Atribui(dst, QStringLiteral("IncapazFM"), LeTexto(org, QStringLiteral("IncapazFM")) == QLatin1String("S"));
    Atribui(dst, QStringLiteral("ReservaDep"), QString());
}

// The value-share rows of the payroll dependant `numero`, under the new number n.
void gravaCotas(qint32 numero, qint32 n)
{
    dao::Recordset &org = OrgDstDep;
    dao::Recordset &dst = DstDstDep;
    Passa([&] { org.Seek(QStringLiteral(">="), CodigoFuncionario, numero, QString()); });
    if (!Achou(org)) return;
    const auto doDependente = [&] { return DoFuncionario(org) && LeNumero(org, QStringLiteral("CodDep")) == numero; };
    for (bool anda = true; anda && doDependente(); anda = Avanca(org)) {
        const QString anoMes = LeTexto(org, QStringLiteral("AnoMês"));
        const double per1 = LeNumero(org, QStringLiteral("vnPerc"));
        const double per2 = LeNumero(org, QStringLiteral("VnPer2"));
        const double per3 = LeNumero(org, QStringLiteral("VnPer3"));
        if (!NovoRegistro(dst)) continue;
        Atribui(dst, QStringLiteral("Código"), CodigoFuncionario);
        Atribui(dst, QStringLiteral("CódDep"), n);
        Atribui(dst, QStringLiteral("AnoMês"), anoMes);
        Atribui(dst, QStringLiteral("VnPer1"), per1);
        Atribui(dst, QStringLiteral("VnPer2"), per2);
        Atribui(dst, QStringLiteral("VnPer3"), per3);
        Atualiza(dst);
    }
}

// Payroll dependants numbered below 1 lie before the walk's first key and are never converted.
void registraAbaixoDeUm()
{
    dao::Recordset &org = OrgDependentes;
    Passa([&] { org.Seek(QStringLiteral(">="), CodigoFuncionario); });
    if (!Achou(org)) return;
    for (bool anda = true; anda && DoFuncionario(org); anda = Avanca(org)) {
        const double numero = LeNumero(org, QStringLiteral("Auto"));
        if (numero >= 1) return;
        RegistraFalha(QStringLiteral("Dependentes"), QStringLiteral("Código=%1; Auto=%2").arg(CodigoFuncionario).arg(numero), QStringLiteral("Ler"),
                      0, QStringLiteral("dependente numerado abaixo de 1: não convertido"));
    }
}

} // namespace

} // namespace employees

namespace Module1 {

using namespace Publicas;
using namespace workflow;
using namespace employees;

void ConverteDependentes()
{
    dao::Recordset &org = OrgDependentes;
    dao::Recordset &dst = DstDependentes;
    registraAbaixoDeUm();
    Passa([&] { org.Seek(QStringLiteral(">="), CodigoFuncionario, 1); });
    if (!Achou(org) || !DoFuncionario(org)) return;

    ExcluiAvancando(dst, QStringLiteral(">="), {CodigoFuncionario, 0}, DoFuncionario);
    ExcluiAvancando(DstDstDep, QStringLiteral(">="), {CodigoFuncionario, 0, QString()}, DoFuncionario);

    qint32 n = 0;
    for (bool anda = true; anda && DoFuncionario(org); anda = Avanca(org)) {
        const bool novo = NovoRegistro(dst);
        if (novo) {
            Atribui(dst, QStringLiteral("Código"), CodigoFuncionario);
            IniciaCampos(dst, 2, iniciaisDependente());
        }
        const qint32 numero = LeLong(org, QStringLiteral("Auto"));
        ++n;
        bool gravado = false;
        if (novo) {
            Atribui(dst, QStringLiteral("Auto"), n);
            gravaDependente(org, dst);
            gravado = Atualiza(dst);
        }
        // Shares under a number whose dependant is missing would belong to no one.
        if (gravado)
            gravaCotas(numero, n);
        else
            RegistraFalha(QStringLiteral("DstDep"), QStringLiteral("Código=%1; CódDep=%2").arg(CodigoFuncionario).arg(n),
                          QStringLiteral("AddNew"), 0,
                          QStringLiteral("os valores do dependente %1 da folha não foram gravados: o dependente não foi gravado")
                              .arg(numero));
    }
}

} // namespace Module1
