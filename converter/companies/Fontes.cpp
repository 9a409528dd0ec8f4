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

#include <QStringList>

namespace Module1 {

using namespace Publicas;
using namespace workflow;

namespace {

// The period list, numbered from 1 as the converter walks it (element 0 unused).
using Periodos = QStringList;

int posicao(const Periodos &lista, const QString &periodo)
{
    for (int r = 1; r < lista.size(); ++r)
        if (lista[r] == periodo) return r;
    return 0;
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

// Table 2: the values of the Fontes row the source stands on.
void valoresDaFonte(dao::Recordset &per, const dao::Recordset &fte, double percFAP)
{
    const std::pair<const char *, const char *> copias[] = {
        {"TipoImpostos", "TipoImpostos"},     {"CódFPAS", "CodFpas"},
        {"CódTER", "CodTer"},                 {"CódREC", "CodRecSefip"},
        {"PercEmpresa", "PercEmpregador"},    {"PercAcidentes", "PercAcidentes"},
        {"PercTerceiros", "PercTerceiros"},   {"PercProLabores", "PercProLabores"},
        {"PercAutônomos", "PercAutonomos"},   {"PercReserva", "PercReserva"},
    };
    for (const auto &[destino, origem] : copias) Copia(per, QString::fromUtf8(destino), fte, QString::fromUtf8(origem));
    Atribui(per, QStringLiteral("PercFAP"), percFAP);
}

// Table 3: the values of the Configuração row.
void valoresDaConfiguracao(dao::Recordset &per, const dao::Recordset &cfg)
{
    const auto sim = [&](const char *campo) { return LeVerdadeiro(cfg, QString::fromUtf8(campo)); };
    Atribui(per, QStringLiteral("RegimeIRRF"), sim("RegimeCaixa") ? QStringLiteral("2") : QStringLiteral("1"));
    Atribui(per, QStringLiteral("DiasMês"), sim("MaxDiasMês") ? QStringLiteral("1") : QStringLiteral("2"));
    Atribui(per, QStringLiteral("DiasAdm"), sim("MaxDiasAdm") ? QStringLiteral("1") : QStringLiteral("2"));
    Atribui(per, QStringLiteral("DiasRes"), sim("MaxDiasRes") ? QStringLiteral("1") : QStringLiteral("2"));
    const std::pair<const char *, const char *> copias[] = {{"ArredLIQ", "ArredLíquido"},
                                                            {"ArredADT", "ArredAdtoSal"},
                                                            {"ArredDEC", "ArredDecTer"},
                                                            {"ArredA13", "ArredAdto13"},
                                                            {"PercMulta", "PercMultaFgts"}};
    for (const auto &[destino, origem] : copias) Copia(per, QString::fromUtf8(destino), cfg, QString::fromUtf8(origem));
}

// Edits the source's period rows m = desde to n with the values `escreve` gives.
template <class F> void carrega(dao::Recordset &per, const Periodos &lista, int desde, F escreve)
{
    for (int m = desde; m < lista.size(); ++m) {
        Passa([&] { per.Seek(QStringLiteral("="), NumeroFonte, lista[m]); });
        if (!Achou(per)) continue;
        Passa([&] { per.Edit(); });
        escreve();
        Atualiza(per);
    }
}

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

    // The periods of the source's Fontes rows, then those of Configuração not yet listed.
    Passa([&] { fte.Seek(QStringLiteral(">="), NumeroFonte); });
    if (Achou(fte))
        for (bool anda = true; anda && !Terminou(fte) && daFonte(); anda = Avanca(fte))
            lista << LeTexto(fte, QStringLiteral("AnoMês"));
    Passa([&] { cfg.Seek(QStringLiteral(">"), QString()); });
    if (Achou(cfg))
        for (bool anda = true; anda && !Terminou(cfg); anda = Avanca(cfg)) {
            const QString periodo = LeTexto(cfg, QStringLiteral("AnoMês"));
            if (!posicao(lista, periodo)) lista << periodo;
        }
    OrdenaPeriodos(lista);

    for (int r = 1; r < lista.size(); ++r) {
        Passa([&] { per.Seek(QStringLiteral("="), NumeroFonte, lista[r]); });
        if (!Achou(per)) novaLinhaPeriodo(per, lista[r]);
    }

    // Each Fontes row's values reach its own period and every later one.
    Passa([&] { fte.Seek(QStringLiteral(">="), NumeroFonte); });
    if (Achou(fte) && daFonte()) {
        const int s = posicao(lista, LeTexto(fte, QStringLiteral("AnoMês")));
        for (int k = qMax(s, 1); s && k < lista.size(); ++k) {
            Passa([&] { fte.Seek(QStringLiteral("="), NumeroFonte, lista[k]); });
            if (!Achou(fte)) continue;
            Passa([&] { per.Seek(QStringLiteral("="), NumeroFonte, lista[k]); });
            if (!Achou(per)) continue;
            QString reserva1 = LeTexto(fte, QStringLiteral("Reserva1"));
            const qsizetype virgula = reserva1.indexOf(QLatin1Char(','));
            if (virgula >= 0) reserva1[virgula] = QLatin1Char('.');
            double percFAP = 0;
            Passa([&] { percFAP = base::leadingNumber(reserva1); });
            carrega(per, lista, k, [&] { valoresDaFonte(per, fte, percFAP); });
        }
    }

    // Each Configuração row's values reach its own period and every later one.
    Passa([&] { cfg.Seek(QStringLiteral(">="), QString()); });
    if (Achou(cfg))
        for (bool anda = true; anda && !Terminou(cfg); anda = Avanca(cfg)) {
            const int s = posicao(lista, LeTexto(cfg, QStringLiteral("AnoMês")));
            if (s) carrega(per, lista, s, [&] { valoresDaConfiguracao(per, cfg); });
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
