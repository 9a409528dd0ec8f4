// Companies: every company of the payroll's common Empresas into the shared human-resources
// Empresas, its eSocial memo recoded into the human-resources layout; then every company of the
// destination, from this source or an earlier one, gets its default parameter row and its
// base-period row when it has none.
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

// The elements of the recoded memo that hold process codes.
constexpr int ElementosProcesso[] = {41, 58, 60, 61};

// Line 62 lists items joined by "+": one item per element from 42, at most 15.
void itensDaLinha62()
{
    QString resto = TextoAux[62];
    if (resto.isEmpty()) return;
    for (int e = 42; e <= 56; ++e) {
        const qsizetype mais = resto.indexOf(QLatin1Char('+'));
        if (mais < 0) {
            CamposDestino[size_t(e)] = resto;
            return;
        }
        CamposDestino[size_t(e)] = resto.left(mais);
        resto = resto.mid(mais + 1);
    }
}

// The companies table is shared by every source, but the processes are each source's own: a
// process code that this source's processes do not give keeps the code stored with the company
// (the stored memo's line k - 1 is element k).
void mantemProcessosGuardados(const QString &memoGuardado)
{
    const QStringList guardado = base::terminatedLines(memoGuardado, base::SeparadorLinha);
    for (int e : ElementosProcesso)
        if (CamposDestino[size_t(e)].isEmpty() && e - 2 < guardado.size()) CamposDestino[size_t(e)] = guardado[e - 2];
}

// The typed initialisation of the default rows: text "", date DataVazia, every other type 0.
const ValoresIniciais &iniciaisPadrao()
{
    static const ValoresIniciais v{{{dao::DataType::Text, QString()}, {dao::DataType::Date, DataVazia}}, dao::Variant(0)};
    return v;
}

void converteEmpresa(dao::Recordset &org, dao::Recordset &dst)
{
    const qint32 codigo = LeLong(org, QStringLiteral("Código"));
    companies::LimpaCamposDestino();
    DivideMemo(LeTexto(org, QStringLiteral("eSocial")), 1);
    DoEvents();
    companies::Recodifica({{5, 9, 4}, {10, 10, 50}, {11, 11, 9}, {12, 12, 80}, {13, 14, 16}, {15, 16, 51},
                           {17, 17, 10}, {18, 18, 18}, {20, 22, 53}, {23, 24, 24}, {25, 25, 18}, {26, 27, 31},
                           {29, 36, 35}, {38, 39, 58}, {40, 40, 61}});
    DoEvents();
    companies::Recodifica({{41, 41, 60, Valor::Processo}, {57, 57, 63}, {58, 58, 64, Valor::Processo}, {59, 59, 19},
                           {60, 60, 21, Valor::Processo}, {61, 61, 12, Valor::Processo}, {65, 65, 67},
                           {67, 69, 73}, {71, 75, 68}});
    itensDaLinha62();

    Passa([&] { dst.Seek(QStringLiteral("="), codigo); });
    if (Achou(dst)) mantemProcessosGuardados(LeTexto(dst, QStringLiteral("eSocial")));
    const QString memo = companies::MemoRecodificado(2, 80);
    DoEvents();

    if (EditaOuAdiciona(dst, QStringLiteral("Código"), codigo)) {
        for (const char *campo : {"TipoLogra", "CódigoCidade", "DescritivoSitEsp"})
            Atribui(dst, QString::fromUtf8(campo), QString());
        Atribui(dst, QStringLiteral("Sistemas"), base::repeated(10, QLatin1Char('S')));
        for (const char *campo : {"Logo1", "Logo2", "ContCelDDD", "ContCelNum"}) Atribui(dst, QString::fromUtf8(campo), QString());
    }
    Atribui(dst, QStringLiteral("Código"), codigo);
    const auto copia = [&](const char *destino, const char *origem) {
        Copia(dst, QString::fromUtf8(destino), org, QString::fromUtf8(origem));
    };
    copia("CódigoLivre", "CódigoLivre");
    copia("Nome15", "NomeReduzido");
    copia("Nome40", "Nome");
    copia("Nome80", "Nome80");
    for (const char *campo : {"Logradouro", "Número", "Complemento", "Bairro", "Cep", "Cidade", "UF"}) copia(campo, campo);
    if (const auto ddd = TextoDoCampo(org, QStringLiteral("Ddd"))) {
        Atribui(dst, QStringLiteral("ContFoneDDD"), base::left(*ddd, 2));
        Atribui(dst, QStringLiteral("ContCelDDD"), base::left(*ddd, 2));
    }
    copia("ContFoneNum", "Telefone");
    copia("ContNome", "NomeContato");
    Atribui(dst, QStringLiteral("ContCPF"), TextoAux[13]);
    copia("ContFoneRamal", "Ramal");
    copia("ContFoneOutro", "Fax");
    copia("ContEmail", "Email");
    copia("CNPJ", "CGC");
    for (const char *campo :
         {"cei", "Estadual", "Municipal", "Internet", "Observação", "livre1", "livre2", "livre3", "Livre4"})
        copia(campo, campo);
    Atribui(dst, QStringLiteral("eSocial"), memo);
    Atualiza(dst);
}

void criaLinhasPadrao(qint32 codigo)
{
    dao::Recordset &par = DstFteParametros;
    Passa([&] { par.Seek(QStringLiteral("="), codigo); });
    if (!Achou(par) && NovoRegistro(par)) {
        IniciaCampos(par, 1, iniciaisPadrao());
        Atribui(par, QStringLiteral("Código"), codigo);
        Atribui(par, QStringLiteral("DirMatriz"), codigo);
        Atualiza(par);
    }

    dao::Recordset &per = DstFtePeriodicos;
    Passa([&] { per.Seek(QStringLiteral("="), codigo, BasePeriodo); });
    if (!Achou(per) && NovoRegistro(per)) {
        IniciaCampos(per, 1, iniciaisPadrao());
        Atribui(per, QStringLiteral("Código"), codigo);
        Atribui(per, QStringLiteral("AnoMês"), BasePeriodo);
        const struct {
            const char *valor;
            std::initializer_list<const char *> campos;
        } fixos[] = {
            {"1", {"RegimeIRRF", "TipoImpostos", "DiasMês", "DiasAdm", "DiasRes", "DiasRes1", "DiasRes2"}},
            {"0", {"ArredLIQ", "ArredADT", "ArredDEC", "ArredA13"}},
            {"1", {"RefMês", "RefVtran", "BaseHoll"}},
            {"2", {"BaseFérias", "BaseDecTer", "BaseAviso", "BaseMaxDesVT", "BaseOutros"}},
        };
        for (const auto &f : fixos)
            for (const char *campo : f.campos) Atribui(per, QString::fromUtf8(campo), QString::fromLatin1(f.valor));
        Atualiza(per);
    }
}

} // namespace

void ConverteEmpresas()
{
    InformaEtapa(QStringLiteral("Cadastro: EmpRs"));
    dao::Recordset &org = OrgEmpresas;
    dao::Recordset &dst = DstEmpresas;

    Passa([&] { org.Seek(QStringLiteral(">"), 0); });
    if (Achou(org)) {
        do
            converteEmpresa(org, dst);
        while (Avanca(org) && !Terminou(org));
    }

    Passa([&] { dst.Seek(QStringLiteral(">="), 0); });
    if (!Achou(dst)) return;
    do
        criaLinhasPadrao(LeLong(dst, QStringLiteral("Código")));
    while (Avanca(dst) && !Terminou(dst));
}

} // namespace Module1
