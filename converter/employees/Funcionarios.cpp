// The employee converter: every payroll employee above code 0, in code order, into the
// human-resources employee table (a new employee through its skeleton first), then the
// employee's dependants, leaves, periodic data and free fields.
#include "employees/Funcionarios.h"

#include "base/Numbers.h"
#include "base/Text.h"
#include "workflow/Comum.h"
#include "workflow/Conversao.h"
#include "workflow/Module1.h"
#include "workflow/Publicas.h"

namespace employees {

using namespace workflow;

QString Linha(Memo memo, int k)
{
    switch (memo) {
    case Memo::ESocial: return k >= 1 && k <= 132 ? LinhasESocial[size_t(k)] : QString();
    case Memo::ESociaR: return k >= 1 && k <= 28 ? LinhasESociaR[size_t(32 + k)] : QString();
    case Memo::CagedMt: return k >= 1 && k <= 5 ? LinhasCagedMt[size_t(20 + k)] : QString();
    }
    return QString();
}

bool CarregaLinhas(const dao::Recordset &org)
{
    for (std::span<QString> vagas : {std::span<QString>(LinhasESocial), std::span<QString>(LinhasESociaR),
                                      std::span<QString>(LinhasCagedMt)})
        for (QString &s : vagas) s.clear();
    // A memo whose last line has no line feed keeps that line.
    DivideMemoEm(LinhasESociaR, LeTexto(org, QStringLiteral("eSociaR")), 33, TextoFinal::Guarda);
    DivideMemoEm(LinhasCagedMt, LeTexto(org, QStringLiteral("CagedMt")), 21, TextoFinal::Guarda);
    const QString esocial = LeTexto(org, QStringLiteral("eSocial"));
    DivideMemoEm(LinhasESocial, esocial, 1, TextoFinal::Guarda);
    return !esocial.isEmpty();
}

QString FunLongos()
{
    const QString textos[] = {
        QString(),
        base::left(Linha(Memo::ESocial, 30), 99),
        base::left(Linha(Memo::ESocial, 49), 99),
        Linha(Memo::ESociaR, 17),
        Linha(Memo::ESocial, 37),
        QString(),
        Linha(Memo::ESocial, 43),
        base::left(Linha(Memo::ESocial, 68), 250),
    };
    QString out;
    for (const QString &t : textos) out += t + base::SeparadorLinha;
    return out;
}

} // namespace employees

namespace Module1 {

using namespace Publicas;
using namespace workflow;

void ConverteFuncionarios()
{
    dao::Recordset &org = OrgFuncionarios;
    dao::Recordset &dst = DstFuncionarios;
    qint32 ultimoMostrado = 0;
    Passa([&] { org.Seek(QStringLiteral(">"), 0); });
    if (!Achou(org)) return;
    // The professions are read once for every period of every employee.
    employees::IndiceProfissoes profissoes;
    profissoes.carrega(OrgProfissoes);
    struct Indice {
        explicit Indice(const employees::IndiceProfissoes &i) { employees::ProfissoesDaConversao = &i; }
        ~Indice() { employees::ProfissoesDaConversao = nullptr; }
    } indice(profissoes);
    for (bool anda = true; anda && !Terminou(org); anda = Avanca(org)) {
        CodigoFuncionario = LeLong(org, QStringLiteral("Código"));
        if (CodigoFuncionario != ultimoMostrado) {
            ultimoMostrado = CodigoFuncionario;
            InformaEtapa(QStringLiteral("Cadastros: Fun/Dep/Afa/Per/Liv => ") +
                         base::format(CodigoFuncionario, Zeros[5]));
        }
        const bool temESocial = employees::CarregaLinhas(org);
        DoEvents();
        if (temESocial) DoEvents();

        Passa([&] { dst.Seek(QStringLiteral("="), CodigoFuncionario); });
        bool novo = false;
        if (!Achou(dst)) {
            IncluiFuncionario();
            DoEvents();
            Passa([&] { dst.Seek(QStringLiteral("="), CodigoFuncionario); });
            novo = true;
        }
        // Without its row (the skeleton could not be written) the employee gets no field, but its
        // per-employee converters still run.
        if (Achou(dst) && Passa([&] { dst.Edit(); })) {
            Copia(dst, QStringLiteral("Foto"), org, QStringLiteral("Foto"));
            employees::GravaMapaPessoal(org, dst, novo);
            employees::GravaMapaContrato(org, dst, novo);
            employees::GravaEmpacotados(org);
            Atribui(dst, QStringLiteral("FunLongos"), employees::FunLongos());
            Atualiza(dst);
        }

        ConverteDependentes();
        ConverteAfastamentos();
        ConvertePeriodicos();
        ConverteLivres();
    }
}

} // namespace Module1
