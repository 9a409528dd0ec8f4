// The employee's free fields: four values of the latest payroll period and eleven texts of the
// payroll employee row, into the employee's base row of Livres while that row is the latest.
#include "employees/Funcionarios.h"

#include "workflow/Comum.h"
#include "workflow/Conversao.h"
#include "workflow/Module1.h"
#include "workflow/Publicas.h"

#include <array>

namespace Module1 {

using namespace Publicas;
using namespace workflow;
using namespace employees;

void ConverteLivres()
{
    dao::Recordset &per = OrgPeriodicos;
    dao::Recordset &dst = DstLivres;
    const dao::Recordset &fun = OrgFuncionarios;

    std::array<double, 4> valores{};
    Passa([&] { per.Seek(QStringLiteral("<"), CodigoFuncionario, PeriodoMaximo); });
    if (Achou(per) && DoFuncionario(per))
        for (size_t i = 0; i < valores.size(); ++i) valores[i] = LeNumero(per, QStringLiteral("VnLivre%1").arg(i + 1));

    static const char *const textos[] = {"livre1", "livre2", "livre3", "Livre4", "Livre5", "Livre6",
                                         "Extra01", "Extra02", "Extra03", "Extra04", "Extra05"};
    const auto mapa = [&] {
        for (size_t i = 0; i < valores.size(); ++i)
            Atribui(dst, QStringLiteral("Valor%1").arg(i + 1, 2, 10, QLatin1Char('0')), valores[i]);
        for (size_t i = 0; i < std::size(textos); ++i)
            Copia(dst, QStringLiteral("Texto%1").arg(i + 1, 2, 10, QLatin1Char('0')), fun, QString::fromUtf8(textos[i]));
    };

    LinhaBase(dst, {}, IniciaisLivres(), mapa);

    // Only while the base row is the employee's latest: a later row is the human-resources users'.
    Passa([&] { dst.Seek(QStringLiteral("<"), CodigoFuncionario, PeriodoMaximo); });
    if (!Achou(dst) || !DoFuncionario(dst) || LeTexto(dst, QStringLiteral("AnoMês")) != BasePeriodo) return;
    if (!Passa([&] { dst.Edit(); })) return;
    mapa();
    Atualiza(dst);
}

} // namespace Module1
