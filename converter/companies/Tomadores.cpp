// Service takers: every payroll cost centre with a six-character code and a CNPJ becomes a taker
// of the source's Tomadores, under a level row keyed by the code's first two characters; the
// centre's eSocial memo is recoded into the taker's 26 lines.
#include "base/Text.h"
#include "companies/Cadastros.h"
#include "workflow/Comum.h"
#include "workflow/Conversao.h"
#include "workflow/Module1.h"
#include "workflow/Publicas.h"

namespace Module1 {

using namespace Publicas;
using namespace workflow;
using companies::Valor;

namespace {

void nivel(dao::Recordset &dst, const QString &prefixo)
{
    EditaOuAdiciona(dst, QStringLiteral("Código"), prefixo);
    Atribui(dst, QStringLiteral("Nome"), QStringLiteral("Nível ") + prefixo + QStringLiteral(": (Inserido na Conversão)"));
    Atribui(dst, QStringLiteral("LivreUso"), QStringLiteral("LIVRE ") + prefixo);
    Atualiza(dst);
}

void tomador(dao::Recordset &org, dao::Recordset &dst, const QString &codigo)
{
    // A centre without a name or a free text gets empty ones, never the previous centre's.
    const QString nome = base::left(LeTexto(org, QStringLiteral("Nome")), 40);
    const QString livre = base::left(LeTexto(org, QStringLiteral("CCLivre")), 15);
    const QString ativo = LeTexto(org, QStringLiteral("Status")) == QLatin1String("O") ? QStringLiteral("Não")
                                                                                         : QStringLiteral("Sim");
    nivel(dst, base::left(codigo, 2));

    companies::LimpaCamposDestino();
    DivideMemo(LeTexto(org, QStringLiteral("eSocial")), 18);
    DoEvents();
    CamposDestino[4] = companies::TipoInscricao(TextoAux[18]);
    companies::Recodifica({{5, 7, 21}});
    DoEvents();
    companies::Recodifica({{8, 8, 25, Valor::Processo}, {9, 9, 27, Valor::Processo}, {10, 11, 28}, {12, 13, 47},
                           {14, 14, 49, Valor::Processo}, {15, 16, 50}, {26, 26, 52}, {27, 27, 53, Valor::Processo}});
    const QString memo = companies::MemoRecodificado(2, 27);

    if (EditaOuAdiciona(dst, QStringLiteral("Código"), codigo))
        for (const char *campo :
             {"TipoLogra", "CódigoCidade", "Contato", "Documento", "FoneDDD", "FoneNUM", "FoneRAM", "Obs2", "Email"})
            Atribui(dst, QString::fromUtf8(campo), QString());
    Atribui(dst, QStringLiteral("LivreUso"), livre);
    Atribui(dst, QStringLiteral("Nome"), nome);
    for (const char *campo : {"Logradouro", "Número", "Complemento", "Bairro", "Cep", "Cidade", "UF"})
        Copia(dst, QString::fromUtf8(campo), org, QString::fromUtf8(campo));
    Atribui(dst, QStringLiteral("TipoIns"), CamposDestino[4]);
    Copia(dst, QStringLiteral("CNPJ"), org, QStringLiteral("CGC"));
    Copia(dst, QStringLiteral("Obs1"), org, QStringLiteral("Obs1"));
    if (const auto obs2 = TextoDoCampo(org, QStringLiteral("Obs2"))) {
        Atribui(dst, QStringLiteral("CódigoGPS"), base::left(*obs2, 4));
        Atribui(dst, QStringLiteral("CódigoREC"), base::right(*obs2, 3));
    }
    Atribui(dst, QStringLiteral("Ativo"), ativo);
    Atribui(dst, QStringLiteral("InEsoc"), false);
    Atribui(dst, QStringLiteral("eSocial"), memo);
    Atualiza(dst);
}

} // namespace

void ConverteTomadores()
{
    InformaEtapa(QStringLiteral("Cadastro: TsvRs"));
    companies::ParaCadaTomador([](dao::Recordset &org, const QString &codigo) { tomador(org, DstTomadores, codigo); });
}

} // namespace Module1
