// The department tree: every internal cost centre (no CGC, a six-character code) becomes a leaf
// "01" A B under its level-1 node "01" A "000" and the root "0100000", both inserted when missing.
#include "workflow/Comum.h"
#include "workflow/Conversao.h"
#include "workflow/Module1.h"
#include "workflow/Publicas.h"

#include <set>

namespace Module1 {

using namespace Publicas;
using namespace workflow;

namespace {

void insereNo(dao::Recordset &dst, const QString &codigo)
{
    Passa([&] { dst.Seek(QStringLiteral("="), codigo); });
    if (Achou(dst) || !NovoRegistro(dst)) return;
    Atribui(dst, QStringLiteral("Código"), codigo);
    Atribui(dst, QStringLiteral("Descrição"), QStringLiteral("Nível ") + codigo + QStringLiteral(": (Inserido na Conversão)"));
    Atribui(dst, QStringLiteral("LivreUso"), QString());
    Atualiza(dst);
}

} // namespace

void ConverteDepartamentos()
{
    InformaEtapa(QStringLiteral("Cadastro: DptRs"));
    dao::Recordset &org = OrgCentros;
    dao::Recordset &dst = DstDepartamentos;
    // The leaves this run wrote: a second centre mapping onto one of them does not overwrite it.
    std::set<QString> escritas;
    Passa([&] { org.Seek(QStringLiteral(">"), 0); });
    if (!Achou(org)) return;
    for (bool anda = true; anda && !Terminou(org); anda = Avanca(org)) {
        const QString centro = LeTexto(org, QStringLiteral("Centro"));
        const QString cgc = LeTexto(org, QStringLiteral("CGC"));
        const QString nome = LeTexto(org, QStringLiteral("Nome"));
        const QString livre = LeTexto(org, QStringLiteral("CCLivre"));
        if (!cgc.isEmpty() || centro.size() != 6) continue;
        const QString a = centro.left(2), b = centro.mid(3, 3);
        insereNo(dst, QStringLiteral("01") + Zeros[5]);
        insereNo(dst, QStringLiteral("01") + a + Zeros[3]);
        const QString folhaCodigo = QStringLiteral("01") + a + b;
        if (escritas.count(folhaCodigo)) {
            RegistraRecusa(dst, QStringLiteral("Código"), folhaCodigo,
                           QStringLiteral("o centro %1 cai no departamento que outro centro já gravou nesta conversão; "
                                          "fica o primeiro")
                               .arg(centro));
            continue;
        }
        EditaOuAdiciona(dst, QStringLiteral("Código"), folhaCodigo);
        Atribui(dst, QStringLiteral("Descrição"), nome);
        Atribui(dst, QStringLiteral("LivreUso"), livre);
        if (Atualiza(dst)) escritas.insert(folhaCodigo);
    }
}

} // namespace Module1
