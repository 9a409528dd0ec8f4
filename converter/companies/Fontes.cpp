// Source periods and parameters: the source gets a FtePeriódicos row for every period of its
// payroll Fontes rows and of its Configuração, each period carrying the values of the latest
// Fontes row and of the latest Configuração row not later than itself; its FteParâmetros row
// (added by the companies converter) takes the values of its latest Fontes row.
#include "base/Numbers.h"
#include "base/Text.h"
#include "workflow/Comum.h"
#include "workflow/Conversao.h"
#include "workflow/Module1.h"
#include "workflow/Publicas.h"

#include <QHash>
#include <QStringList>
#include <algorithm>
#include <map>
#include <vector>

namespace Module1 {

using namespace Publicas;
using namespace workflow;

namespace {

// The period list, numbered from 1 as the converter walks it (element 0 unused).
using Periodos = QStringList;

// Each period's first position in the list.
QHash<QString, int> posicoes(const Periodos &lista)
{
    QHash<QString, int> p;
    for (int r = 1; r < lista.size(); ++r)
        if (!p.contains(lista[r])) p.insert(lista[r], r);
    return p;
}

// A number the text begins with, when the text is there.
std::optional<double> numeroDoTexto(const std::optional<QString> &texto)
{
    if (!texto) return std::nullopt;
    double n = 0;
    Passa([&] { n = base::leadingNumber(*texto); });
    return n;
}

void novaLinhaPeriodo(dao::Recordset &per, const QString &periodo)
{
    static const ValoresIniciais iniciais{{{dao::DataType::Double, 0.0},
                                           {dao::DataType::Single, 0.0},
                                           {dao::DataType::Date, DataVazia},
                                           {dao::DataType::Boolean, false}},
                                          QString()};
    if (!NovoRegistro(per)) return;
    IniciaCampos(per, 1, iniciais);
    Atribui(per, QStringLiteral("Código"), NumeroFonte);
    Atribui(per, QStringLiteral("AnoMês"), periodo);
    const struct {
        QString valor;
        std::initializer_list<const char *> campos;
    } fixos[] = {
        {QStringLiteral("1"), {"RegimeIRRF", "TipoImpostos", "DiasMês", "DiasAdm", "DiasRes", "DiasRes1", "DiasRes2"}},
        {Zeros[1], {"ArredLIQ", "ArredADT", "ArredDEC", "ArredA13"}},
        {QStringLiteral("1"),
         {"RefMês", "RefVtran", "BaseHoll", "BaseFérias", "BaseDecTer", "BaseAviso", "BaseMaxDesVT", "BaseOutros"}},
    };
    for (const auto &f : fixos)
        for (const char *campo : f.campos) Atribui(per, QString::fromUtf8(campo), f.valor);
    Atualiza(per);
}

// The values one source row carries into the period rows, field by field in the order they are
// written; a value that could not be read passes its statement over.
struct Valores {
    std::vector<std::pair<QString, std::optional<dao::Variant>>> campos;
    void poe(const char *campo, std::optional<dao::Variant> v) { campos.emplace_back(QString::fromUtf8(campo), std::move(v)); }
};

std::optional<dao::Variant> lido(const dao::Recordset &rs, const char *campo)
{
    std::optional<dao::Variant> v;
    const QString nome = QString::fromUtf8(campo);
    PassaCampo(rs, nome, [&] { v = rs.Value(nome); });
    return v;
}

// Table 2: the values of the Fontes row the source stands on.
Valores valoresDaFonte(const dao::Recordset &fte)
{
    Valores v;
    const std::pair<const char *, const char *> copias[] = {
        {"TipoImpostos", "TipoImpostos"},     {"CódFPAS", "CodFpas"},
        {"CódTER", "CodTer"},                 {"CódREC", "CodRecSefip"},
        {"PercEmpresa", "PercEmpregador"},    {"PercAcidentes", "PercAcidentes"},
        {"PercTerceiros", "PercTerceiros"},   {"PercProLabores", "PercProLabores"},
        {"PercAutônomos", "PercAutonomos"},   {"PercReserva", "PercReserva"},
    };
    for (const auto &[destino, origem] : copias) v.poe(destino, lido(fte, origem));
    QString reserva1 = LeTexto(fte, QStringLiteral("Reserva1"));
    const qsizetype virgula = reserva1.indexOf(QLatin1Char(','));
    if (virgula >= 0) reserva1[virgula] = QLatin1Char('.');
    double percFAP = 0;
    Passa([&] { percFAP = base::leadingNumber(reserva1); });
    v.poe("PercFAP", dao::Variant(percFAP));
    return v;
}

// Table 3: the values of the Configuração row.
Valores valoresDaConfiguracao(const dao::Recordset &cfg)
{
    Valores v;
    const auto sim = [&](const char *campo) { return LeVerdadeiro(cfg, QString::fromUtf8(campo)); };
    v.poe("RegimeIRRF", dao::Variant(sim("RegimeCaixa") ? QStringLiteral("2") : QStringLiteral("1")));
    v.poe("DiasMês", dao::Variant(sim("MaxDiasMês") ? QStringLiteral("1") : QStringLiteral("2")));
    v.poe("DiasAdm", dao::Variant(sim("MaxDiasAdm") ? QStringLiteral("1") : QStringLiteral("2")));
    v.poe("DiasRes", dao::Variant(sim("MaxDiasRes") ? QStringLiteral("1") : QStringLiteral("2")));
    const std::pair<const char *, const char *> copias[] = {{"ArredLIQ", "ArredLíquido"},
                                                            {"ArredADT", "ArredAdtoSal"},
                                                            {"ArredDEC", "ArredDecTer"},
                                                            {"ArredA13", "ArredAdto13"},
                                                            {"PercMulta", "PercMultaFgts"}};
    for (const auto &[destino, origem] : copias) v.poe(destino, lido(cfg, origem));
    return v;
}

// What the period rows walked so far hold from one payroll table, field by field: the value
// the field last took and the rank (the source row's place in its table's index order) of the
// row that gave it. A source row's values reach its own period and every later one, a later row
// overwriting an earlier one; a value a field refuses leaves the field with what the earlier
// rows gave it. Carrying this forward writes each period row once instead of once per earlier
// source row.
class Arrasto {
public:
    // Writes into the pending row what the earlier periods carry, then the values of the rows
    // that reach this period first (in their rank order), each taking its field only over a
    // value of a lower rank.
    bool temAlgo(bool novas) const { return novas || !campos_.empty(); }
    void escreve(dao::Recordset &per, const std::vector<std::pair<int, const Valores *>> &novas)
    {
        for (const auto &[campo, c] : campos_) Atribui(per, campo, c.valor);
        for (const auto &[rank, valores] : novas)
            for (const auto &[campo, v] : valores->campos) {
                if (!v) continue;
                const auto it = campos_.find(campo);
                if (it != campos_.end() && it->second.rank > rank) continue;
                if (Atribui(per, campo, *v)) campos_[campo] = {rank, *v};
            }
    }

private:
    struct Levado {
        int rank = 0;
        dao::Variant valor;
    };
    std::map<QString, Levado> campos_;
};

// Table 4: the source's latest Fontes row into its parameter row.
void parametros(dao::Recordset &par, const dao::Recordset &fte)
{
    const auto numero = [&](const char *destino, const char *origem) {
        if (const auto n = numeroDoTexto(TextoDoCampo(fte, QString::fromUtf8(origem))))
            Atribui(par, QString::fromUtf8(destino), *n);
    };
    const auto copia = [&](const char *destino, const char *origem) {
        Copia(par, QString::fromUtf8(destino), fte, QString::fromUtf8(origem));
    };
    const auto alterou = [&](const char *destino, const char *origem) {
        Atribui(par, QString::fromUtf8(destino), LeTexto(fte, QString::fromUtf8(origem)) == QLatin1String("S"));
    };
    numero("DirMatriz", "Diretório");
    const std::pair<const char *, const char *> antes[] = {
        {"Classificação", "Micro"}, {"TipoInscrição", "TipoInscrição"}, {"CódSindicato", "CodSnd"},
        {"BaseData", "DtBase"},     {"CcBanco", "CodBco"},              {"CCConta", "NumCc"},
        {"CcDv", "DvCc"},           {"CnpjAnterior", "CgcAnterior"},    {"CNAECódigo", "CodAtv"},
        {"CNAEDescrição", "DesAtv"}, {"NatJur", "NatJur"},
    };
    for (const auto &[d, o] : antes) copia(d, o);
    numero("NumProp", "Proprietários");
    numero("NumFami", "Familiares");
    alterou("AlterouCNPJ", "altcgc");
    alterou("AlterouEnd", "AltEnd");
    alterou("AlterouCNAE", "AltCnae");
    const std::pair<const char *, const char *> depois[] = {
        {"CódCentral", "CodCentral"}, {"CódCEF", "CodCef"},         {"CódBcoDom", "CodBcoDom"},
        {"EmpResp", "EmpResp"},       {"IndRecFgts", "IndRecFgts"}, {"IndRecInss", "IndRecInss"},
        {"msg1", "msg1"},             {"msg2", "msg2"},             {"Msg3", "Msg3"},
        {"CódPagGPS", "CodPagGps"},   {"NumConvMTB", "NumConvMTB"}, {"DarfCódRec", "CodRecDarf"},
        {"DarfNumRef", "NumRefDarf"}, {"CódigoCidade", "codMun"},   {"Reserva1", "Reserva1"},
        {"Reserva2", "Reserva2"},     {"Reserva3", "Reserva3"},
    };
    for (const auto &[d, o] : depois) copia(d, o);
    if (const auto natureza = TextoDoCampo(fte, QStringLiteral("Natureza")))
        Atribui(par, QStringLiteral("TipoPonto"), base::left(*natureza, 2));
}

} // namespace

void ConverteFontes()
{
    InformaEtapa(QStringLiteral("Cadastro: FteRs"));
    dao::Recordset &fte = OrgFontes;
    dao::Recordset &cfg = OrgConfiguracao;
    dao::Recordset &per = DstFtePeriodicos;
    const auto daFonte = [&] { return LeNumero(fte, QStringLiteral("Código")) == NumeroFonte; };
    Periodos lista{QString()};

    // The periods of the source's Fontes rows (their values kept by period), then those of
    // Configuração not yet listed.
    QHash<QString, Valores> fontes;
    QString primeiraFonte;
    bool temFonte = false;
    Passa([&] { fte.Seek(QStringLiteral(">="), NumeroFonte); });
    if (Achou(fte))
        for (bool anda = true; anda && !Terminou(fte) && daFonte(); anda = Avanca(fte)) {
            const QString periodo = LeTexto(fte, QStringLiteral("AnoMês"));
            if (!temFonte) primeiraFonte = periodo;
            temFonte = true;
            lista << periodo;
            fontes.insert(periodo, valoresDaFonte(fte));
        }
    {
        QHash<QString, int> listados = posicoes(lista);
        Passa([&] { cfg.Seek(QStringLiteral(">"), QString()); });
        if (Achou(cfg))
            for (bool anda = true; anda && !Terminou(cfg); anda = Avanca(cfg)) {
                const QString periodo = LeTexto(cfg, QStringLiteral("AnoMês"));
                if (listados.contains(periodo)) continue;
                listados.insert(periodo, int(lista.size()));
                lista << periodo;
            }
    }
    OrdenaPeriodos(lista);
    const QHash<QString, int> posicao = posicoes(lista);
    const int n = int(lista.size()) - 1;

    for (int r = 1; r <= n; ++r) {
        Passa([&] { per.Seek(QStringLiteral("="), NumeroFonte, lista[r]); });
        if (!Achou(per)) novaLinhaPeriodo(per, lista[r]);
    }

    // The Configuração rows by the period they first reach, in index order (from the first row,
    // an empty period included: it is in the list only when Fontes has it).
    std::vector<std::vector<std::pair<int, Valores>>> configuracoes(size_t(n) + 1);
    Passa([&] { cfg.Seek(QStringLiteral(">="), QString()); });
    if (Achou(cfg)) {
        int rank = 0;
        for (bool anda = true; anda && !Terminou(cfg); anda = Avanca(cfg)) {
            ++rank;
            const int s = posicao.value(LeTexto(cfg, QStringLiteral("AnoMês")));
            if (s) configuracoes[size_t(s)].emplace_back(rank, valoresDaConfiguracao(cfg));
        }
    }

    // Each period row written once with the values it carries: those of the source's Fontes row
    // with the greatest period not later than its own (from its earliest Fontes period on; a
    // Fontes row whose own period row is missing reaches no period), and those of the
    // Configuração rows not later than it (a Configuração row reaches the later periods even when
    // its own period row is missing).
    const int desde = temFonte ? posicao.value(primeiraFonte) : 0;
    Arrasto daFolha, daConfiguracao;
    std::vector<std::pair<int, const Valores *>> novasConfiguracoes;
    for (int m = 1; m <= n; ++m) {
        for (const auto &[rank, valores] : configuracoes[size_t(m)]) novasConfiguracoes.emplace_back(rank, &valores);
        Passa([&] { per.Seek(QStringLiteral("="), NumeroFonte, lista[m]); });
        if (!Achou(per)) continue;
        std::vector<std::pair<int, const Valores *>> novaFonte;
        if (desde && m >= desde)
            if (const auto it = fontes.constFind(lista[m]); it != fontes.constEnd()) novaFonte.emplace_back(m, &*it);
        if (!daFolha.temAlgo(!novaFonte.empty()) && !daConfiguracao.temAlgo(!novasConfiguracoes.empty())) continue;
        Passa([&] { per.Edit(); });
        daFolha.escreve(per, novaFonte);
        std::sort(novasConfiguracoes.begin(), novasConfiguracoes.end(),
                  [](const auto &a, const auto &b) { return a.first < b.first; });
        daConfiguracao.escreve(per, novasConfiguracoes);
        novasConfiguracoes.clear();
        Atualiza(per);
    }

    // The parameters from the source's latest Fontes row; the row itself is never added here.
    Passa([&] { fte.Seek(QStringLiteral("<"), NumeroFonte + 1); });
    if (!Achou(fte) || !daFonte()) return;
    dao::Recordset &par = DstFteParametros;
    Passa([&] { par.Seek(QStringLiteral("="), NumeroFonte); });
    if (!Achou(par)) return;
    Passa([&] { par.Edit(); });
    parametros(par, fte);
    Atualiza(par);
}

} // namespace Module1
