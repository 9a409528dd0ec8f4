// The large synthetic installation. Values are spread over the cases the converters tell apart:
// events the worksheet maps and events it does not (and numbers outside the event range), every
// unit kind of the unit conversion, closed and open months, standing entries, missing values,
// vacation periods complete and incomplete, memos full and short.
#include "converter/Grande.h"

#include "base/Dates.h"
#include "fixtures/InstalacaoLinhas.h"

#include <QDate>
#include <QDir>
#include <algorithm>
#include <cmath>
#include <set>

namespace grande {

namespace {

using dao::Variant;
using fixtures::Escritor;

// A portable generator (the standard distributions differ between libraries; this does not).
class Sorteio {
public:
    // The seed is the whole state, so equal seeds give equal sequences. 0 is as good a seed as
    // another, because the state moves on before it is first used.
    explicit Sorteio(std::uint64_t semente) : s_(semente) {}
    std::uint64_t proximo()
    {
        // This is SplitMix64: the state advances by a fixed odd step and a mixed copy of it is
        // returned. The arithmetic is unsigned and wraps modulo 2^64, which the language defines,
        // so the results don't depend on the platform.
        std::uint64_t z = (s_ += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    // n must be above 0, since the remainder by 0 is undefined.
    int ate(int n) { return int(proximo() % std::uint64_t(n)); }    // 0 to n - 1
    // Takes one draw whatever the percentage: 0 is never true and 100 always is.
    bool chance(int emCem) { return ate(100) < emCem; }
    // Draws whole hundredths, so valor(100) picks 0 to 9999 and gives 0.00 to 99.99; the maximum
    // itself is never reached. maximo * 100 must be at least 1 and fit an int.
    double valor(double maximo) { return double(ate(int(maximo * 100))) / 100.0; }

private:
    std::uint64_t s_;
};

// Days counted from 30 December 1899, day 0 of the Automation dates that Jet uses: 1 January 1900
// gives 2. The date must exist, which is why the random callers draw days 1 to 28, found in every
// month.
int diaDe(int ano, int mes, int dia)
{
    return int(QDate(ano, mes, dia).toJulianDay() - QDate(1899, 12, 30).toJulianDay());
}

// The month is padded to two digits: periodo(2024, 3) gives "202403".
QString periodo(int ano, int mes) { return QStringLiteral("%1%2").arg(ano).arg(mes, 2, 10, QLatin1Char('0')); }

const Variant Nulo;

// Payroll units, one of each kind the unit conversion distinguishes; the common ones repeat.
const char *const Unidades[] = {"Und$", "Und$", "Und$", "Hora", "Hora", "Dias", "%Sal", "%Min", "%12", "%",
                                "%SAL", "%2.5", "PF12", "H01", "T2", "F3", "X", "", "und$"};

// The order of fechamentos matters: lancamentos() takes its first 12 entries for each closed month
// and rotates through the rest.
struct Eventos {
    std::vector<int> mapeados;     // events the worksheet template maps
    std::vector<int> naoMapeados;  // events it does not, and numbers outside the event range
    std::vector<int> fechamentos;  // the events a month closes, the specially treated ones first
};

Eventos eventos()
{
    Eventos e;
    // The events that eventosFolha() supplies without a worksheet row; the other codes it gives
    // count as mapped.
    std::set<int> proprios{109, 113, 327, 336};
    // Reads the code from the row's first field, so eventosFolha() has to keep the code in front.
    for (const fixtures::Campos &linha : demonstracao::eventosFolha()) {
        const int codigo = int(linha.front().second.toInt64());
        (proprios.count(codigo) ? e.naoMapeados : e.mapeados).push_back(codigo);
    }
    for (int fora : {0, 328, 531, 600}) e.naoMapeados.push_back(fora);
    const std::set<int> mapeados(e.mapeados.begin(), e.mapeados.end());
    // Twelve candidates, the same number lancamentos() takes as its fixed head. One that isn't
    // mapped is passed over, and an ordinary event then moves up into the first twelve.
    for (int especial : {451, 452, 453, 486, 487, 488, 489, 502, 88, 89, 329, 330})
        if (mapeados.count(especial)) e.fechamentos.push_back(especial);
    // The search keeps the special events from being listed twice. A repeated event could put two
    // closings with the same employee, month and item into one month, and those three fields are
    // the table's key.
    for (int c : e.mapeados)
        if (std::find(e.fechamentos.begin(), e.fechamentos.end(), c) == e.fechamentos.end()) e.fechamentos.push_back(c);
    // Two unmapped events close the list, so that closings hold them too and not just entries.
    e.fechamentos.push_back(109);
    e.fechamentos.push_back(600);
    return e;
}

// A value that is sometimes missing.
Variant talvez(Sorteio &s, int nuloEmCem, const Variant &v) { return s.chance(nuloEmCem) ? Nulo : v; }

void funcionarios(const fixtures::InstalacaoFolha &folha, const Tamanhos &t, Sorteio &s, Contagem &c)
{
    std::vector<fixtures::Campos> linhas = demonstracao::funcionarios(folha.numeroFonte(), t.funcionarios);
    // Movement ends with 2024: 10 years start in 2015, 1 year in 2024.
    const int primeiroAno = 2025 - t.anos;
    for (int i = 0; i < int(linhas.size()); ++i) {
        // Admission falls one to eight years before the first year of movement: with 2015 as the
        // first year, 2007 to 2014. So no employee has rows older than the admission.
        const int anoAdm = primeiroAno - 1 - s.ate(8);
        fixtures::Campos mudancas{{"AdmData", Variant::date(diaDe(anoAdm, 1 + s.ate(12), 1 + s.ate(28)))},
                                  {"Nome", QStringLiteral("Funcionário %1 da Silva").arg(i + 1)}};
        // The special cases recur at different intervals, so they also meet in one employee. i
        // starts at 0: employees 11, 22, 33 lack the sex, 5, 10, 15 get the memo, and employee 55
        // has both.
        if (i % 11 == 10) mudancas.emplace_back("Sexo", Nulo);
        if (i % 5 == 4) mudancas.emplace_back("eSocial", fixtures::memoFolha({{3, "Brasileira"}}, 3));
        if (i % 19 == 18) mudancas.emplace_back("ResData", Variant::date(diaDe(2024, 6, 30)));
        if (i % 7 == 6) mudancas.emplace_back("HtSab", "001");
        linhas[size_t(i)] = fixtures::com(linhas[size_t(i)], mudancas);
    }
    fixtures::adicionaLinhas(folha.caminho(catalogo::Banco::OrgFUN), QStringLiteral("Funcionários"), linhas);
    c.funcionarios += qint64(linhas.size());
}

// The per-employee tables of LirvoFUN: dependants and their shares, vacations, periodic data,
// cost distribution and leaves.
void porFuncionario(const fixtures::InstalacaoFolha &folha, const Tamanhos &t, Sorteio &s, Contagem &c)
{
    // One writer serves the six tables and stays open until close() at the end.
    Escritor w(folha.caminho(catalogo::Banco::OrgFUN));
    // The number returned names the table in the calls of w.linha. The values given there must
    // follow this list of columns in order and number, so a column added here needs its value at
    // the same place below.
    const int dep = w.tabela(QStringLiteral("Dependentes"),
                             {"Código", "Auto", "Nome", "Sexo", "Grau", "NumCPF", "NomeMãe", "DtNas", "DtIniDep",
                              "DtFimDep", "DtIniSf", "DtFimSf", "Reserva1", "IncapazFM"});
    const int dst = w.tabela(QStringLiteral("DstDep"), {"Código", "CodDep", "AnoMês", "vnPerc", "VnPer2", "VnPer3"});
    const int fer = w.tabela(QStringLiteral("Férias"),
                             {"Código", "PaqIni", "PaqFim", "DtPrev", "DtVenc", "DtLmte", "MedIni", "MedFim", "DiaAfa",
                              "DiaFal", "DiaPro", "P1Tipo", "P1DdGz", "P1DdAb", "P1DtPg", "P1DtGi", "P1DtGf", "P1DtRt",
                              "P2Tipo", "P2DdGz", "P2DdAb", "P2DtPg", "P2DtGi", "P2DtGf", "P2DtRt", "P3Tipo", "P3DdGz",
                              "P3DdAb", "P3DtPg", "P3DtGi", "P3DtGf", "P3DtRt"});
    const int per = w.tabela(QStringLiteral("Periódicos"),
                             {"Código", "AnoMês", "AdmTipo", "Departamento", "HorasDia", "HorasMês", "Cargo", "CboNúmero",
                              "Reserva1", "Motivo", "Salário", "itemAplica", "TipoSal", "PercInsalubridade",
                              "ValeTrans1", "ValeTrans2", "Reserva2", "VnLivre1"});
    const int cus = w.tabela(QStringLiteral("Custos"), {"Código", "AnoMês", "Centro", "PercDis"});
    const int afa = w.tabela(QStringLiteral("Afastamentos"),
                             {"Código", "AnoMês", "Controle", "Motivo", "AfastaData", "AfastaCódigo", "RetornoCódigo",
                              "RetornoData", "Histórico", "eSocial", "ResStr1"});
    const char *const centros[] = {"010101", "010102", "020101", "0301", "01.004"};
    const char *const departamentos[] = {"01.001", "01.002", "02.010", "03", "A1.B2C3"};
    const char *const tiposFerias[] = {"1", "6", "7", "8", "0"};
    const QString historicoLongo = fixtures::memoFolha({{1, "Afastamento por doença"}, {2, "CID J11"}, {12, "Retorno"}}, 12);
    const int primeiroAno = 2025 - t.anos;
    // Uses the codes 1 to t.funcionarios that the employee rows have, so each row here belongs to
    // an existing employee.
    for (int f = 1; f <= t.funcionarios; ++f) {
        for (int d = 1; d <= t.dependentes; ++d) {
            const int nasc = diaDe(2000 + s.ate(24), 1 + s.ate(12), 1 + s.ate(28));
            // The braces evaluate their values from left to right, so the draws follow the order
            // of the columns and moving one changes the values after it. The CPF is a padded
            // running number: employee 7's dependant 2 gets "00000000702". The end dates lie 21
            // and 14 times 365 days after birth.
            w.linha(dep, {f, d, QStringLiteral("Dependente %1 de %2").arg(d).arg(f), d % 2 ? "F" : "M",
                          QString::number(1 + s.ate(4)), talvez(s, 20, QStringLiteral("%1").arg(f * 100 + d, 11, 10, QLatin1Char('0'))),
                          talvez(s, 30, "Maria"), Variant::date(nasc), Variant::date(nasc),
                          talvez(s, 50, Variant::date(nasc + 365 * 21)), Variant::date(nasc),
                          talvez(s, 50, Variant::date(nasc + 365 * 14)), talvez(s, 50, ""), talvez(s, 50, "N")});
            ++c.dependentes;
            // One share a year, dated January, which keeps the key of employee, dependant and
            // period distinct.
            for (int a = 0; a < t.anos; ++a) {
                w.linha(dst, {f, d, periodo(primeiroAno + a, 1), talvez(s, 5, s.valor(100)), s.valor(50), talvez(s, 30, 0.0)});
                ++c.valoresDependentes;
            }
        }
        for (int a = 0; a < t.anos; ++a) {
            const int ano = primeiroAno + a;
            for (int v = 0; v < t.feriasPorAno; ++v) {
                // The starting month moves with the employee: employee 1 starts on 1 February,
                // employee 12 on 1 January. Added periods take the following months, and the extra
                // v days keep apart those that fall in the same month again: v = 0 starts on 1
                // February, v = 12 on 13 February.
                const int paq = diaDe(ano, 1 + (f + v) % 12, 1) + v;
                // Period 1 complete, period 2 often incomplete, period 3 rarely there.
                const auto gozo = [&](int n, int completoEmCem) -> std::vector<Variant> {
                    // Drawn once for the whole period. When it fails, all four dates become
                    // DataVazia and the days taken 0; when it holds, a single date may still be
                    // left out.
                    const bool tem = s.chance(completoEmCem);
                    // Period 1 is paid 395 days after the vesting period began, periods 2 and 3
                    // each 30 days later.
                    const int pg = paq + 365 + 30 * n;
                    const auto dia = [&](int x, int faltaEmCem) { return tem && !s.chance(faltaEmCem) ? Variant(x) : Variant(base::DataVazia); };
                    // The seven values follow the columns Tipo, DdGz, DdAb, DtPg, DtGi, DtGf and
                    // DtRt. The last date has a 0 percent chance of being left out, so a period
                    // that exists has its return date.
                    return {talvez(s, 5, tiposFerias[s.ate(5)]), double(tem ? 10 + 10 * s.ate(3) : 0), double(s.ate(11)),
                            dia(pg, 10), dia(pg + 2, 10), dia(pg + 21, 10), dia(pg + 22, 0)};
                };
                // The first 11 columns; the loop below appends 7 for each of the three periods,
                // which makes the 32 declared for the table. DiaFal is now and then "x", a text
                // that is no number.
                std::vector<Variant> linha{f, paq, paq + 364, paq + 365, paq + 365 + 334, paq + 365 + 300, paq, paq + 364,
                                           talvez(s, 10, QString::number(s.ate(5))), talvez(s, 10, s.chance(10) ? "x" : "0"),
                                           talvez(s, 10, QString::number(s.ate(3)))};
                for (const auto &[n, chance] : {std::pair{1, 90}, {2, 50}, {3, 10}})
                    for (Variant &x : gozo(n, chance)) linha.push_back(std::move(x));
                w.linha(fer, linha);
                ++c.ferias;
            }
            for (int p = 0; p < t.periodicosPorAno; ++p) {
                // Spreads the rows over the year: 1 row falls in January, 2 in months 1 and 7, 4
                // in months 1, 4, 7 and 10.
                const int mes = 1 + p * 12 / std::max(1, t.periodicosPorAno);
                w.linha(per, {f, periodo(ano, mes), talvez(s, 10, "1"), talvez(s, 5, departamentos[s.ate(5)]), 8.0, 220.0,
                              QStringLiteral("Cargo %1").arg(1 + s.ate(40)), talvez(s, 20, "252105"), talvez(s, 50, ""),
                              talvez(s, 50, "Reajuste"), 1500.0 + s.valor(8000), talvez(s, 30, 1 + s.ate(530)),
                              talvez(s, 10, "M"), talvez(s, 60, 20.0), talvez(s, 70, "VT1"), talvez(s, 80, "VT2"),
                              talvez(s, 80, ""), talvez(s, 80, s.valor(300))});
                ++c.periodicos;
            }
            double resto = 100;
            for (int k = 0; k < t.custosPorAno; ++k) {
                // Each centre takes the whole part of half of what remains and the last takes the
                // rest, so the shares add up to 100: three centres get 50, 25 and 25. A share
                // written as missing is still taken off.
                const double parte = k + 1 == t.custosPorAno ? resto : std::floor(resto / 2);
                resto -= parte;
                w.linha(cus, {f, periodo(ano, 1), centros[(f + k) % 5], talvez(s, 3, parte)});
                ++c.custos;
            }
            for (int k = 0; k < t.afastamentosPorAno; ++k) {
                // Steps of 5 months visit all twelve before one repeats: employee 1 has leaves in
                // months 2, 7, 12, 5. From the thirteenth on, the Controle number k + 1 tells
                // apart the leaves of one month.
                const int mes = 1 + (f + k * 5) % 12;
                const int inicio = diaDe(ano, mes, 1 + k % 28);
                w.linha(afa, {f, periodo(ano, mes), QString::number(k + 1), talvez(s, 20, "Doença"), Variant::date(inicio),
                              talvez(s, 5, s.chance(50) ? "P1" : "O1"), talvez(s, 30, "Z1"),
                              talvez(s, 30, Variant::date(inicio + 15)), s.chance(30) ? Variant(historicoLongo) : talvez(s, 50, "Curto\n"),
                              talvez(s, 50, fixtures::memoFolha({{1, "01"}, {2, "N"}}, s.chance(50) ? 2 : 40)), talvez(s, 50, "")});
                ++c.afastamentos;
            }
        }
    }
    w.close();
}

// The monthly closings and entries of LirvoLAN.
void lancamentos(const fixtures::InstalacaoFolha &folha, const Tamanhos &t, Sorteio &s, Contagem &c)
{
    const Eventos ev = eventos();
    Escritor w(folha.caminho(catalogo::Banco::OrgLAN));
    const int lan = w.tabela(QStringLiteral("Lançamentos"), {"Código", "AnoMês", "Item", "linha", "Valor", "Unidade", "InBase",
                                                              "inIrrf", "inInss", "inFgts", "inSfam"});
    const int fch = w.tabela(QStringLiteral("Fechamentos"), {"Código", "AnoMês", "Item", "Valor", "Horas"});
    const int meses = t.anos * 12;
    const int primeiroAno = 2025 - t.anos;
    // A month's closings are distinct events, so no more can be asked for than the list holds;
    // without this limit the filling loop below would never end.
    const int porFechamento = std::min<int>(t.fechamentosPorMes, int(ev.fechamentos.size()));
    const auto entrada = [&](int f, const QString &mes, int linha) {
        const int tipo = s.ate(100);
        // Nine entries in ten use a mapped event, the tenth an unmapped one or a number outside
        // the range.
        const int item = tipo < 90 ? ev.mapeados[size_t(s.ate(int(ev.mapeados.size())))]
                                   : ev.naoMapeados[size_t(s.ate(int(ev.naoMapeados.size())))];
        const char *unidade = Unidades[s.ate(int(std::size(Unidades)))];
        const auto marca = [&] { return talvez(s, 2, s.chance(50)); };
        w.linha(lan, {f, mes, item, linha, talvez(s, 1, s.valor(5000)), talvez(s, 1, unidade), marca(), marca(), marca(),
                      marca(), marca()});
        ++c.lancamentos;
    };
    for (int f = 1; f <= t.funcionarios; ++f) {
        for (int p = 1; p <= t.permanentes; ++p) entrada(f, QStringLiteral("000000"), p);
        // Every 17th employee has no closing at all, every 13th one month open among closed ones.
        const int abertoNoMeio = f % 13 == 0 ? meses / 2 : -1;
        for (int m = 0; m < meses; ++m) {
            const QString mes = periodo(primeiroAno + m / 12, m % 12 + 1);
            for (int l = 1; l <= t.lancamentosPorMes; ++l) entrada(f, mes, l);
            // The month's entries are already written here, so an open month has entries and no
            // closings. With the default sizes these are November and December 2024 (m = 118 and
            // 119); employee 13 also leaves m = 60, January 2020, open.
            if (f % 17 == 0 || m >= meses - t.mesesAbertos || m == abertoNoMeio) continue;
            // The specially treated events in every month, then a rotating choice of the others.
            std::vector<int> itens(ev.fechamentos.begin(), ev.fechamentos.begin() + std::min<int>(porFechamento, 12));
            // Runs when more than 12 closings are wanted. The start moves on with month and
            // employee: m = 0 and f = 1 begin at position 13 of the list. Positions below 12 are
            // never picked here, as they are in itens already.
            for (int k = 0; int(itens.size()) < porFechamento; ++k) {
                const int item = ev.fechamentos[size_t(12 + (m + f + k) % (int(ev.fechamentos.size()) - 12))];
                if (std::find(itens.begin(), itens.end(), item) == itens.end()) itens.push_back(item);
            }
            for (int item : itens) {
                w.linha(fch, {f, mes, item, talvez(s, 1, s.valor(9000)), talvez(s, 3, s.valor(220))});
                ++c.fechamentos;
            }
        }
    }
    w.close();
}

// The source's parameters by year and its configuration by month.
void parametros(const fixtures::InstalacaoFolha &folha, const Tamanhos &t, Sorteio &s, Contagem &c)
{
    const int primeiroAno = 2025 - t.anos;
    std::vector<fixtures::Campos> fontes;
    // One row a year, dated January; Reserva1 and TipoImpostos change from year to year so that
    // the periods differ.
    for (int a = 0; a < t.anos; ++a)
        fontes.push_back(fixtures::com(fixtures::fonteFolha(folha.numeroFonte(), periodo(primeiroAno + a, 1)),
                                       {{"Reserva1", QStringLiteral("%1,%2").arg(1 + a % 3).arg(a)},
                                        {"TipoImpostos", QString::number(1 + a % 2)},
                                        {"PercEmpregador", talvez(s, 10, 20.0)}}));
    // Source 2 gets its row here because the table is shared by both sources and was left empty
    // for this function to fill.
    fontes.push_back(fixtures::com(fixtures::fonteFolha(2, QStringLiteral("202402")), {{"Reserva1", "2,0"}}));
    fixtures::adicionaLinhas(folha.caminho(catalogo::Banco::OrgDBE), QStringLiteral("Fontes"), fontes);
    c.fontes += qint64(fontes.size());
    std::vector<fixtures::Campos> cfg;
    for (int m = 0; m < t.anos * 12; ++m)
        cfg.push_back(fixtures::com(fixtures::configuracaoFolha(periodo(primeiroAno + m / 12, m % 12 + 1)),
                                    {{"RegimeCaixa", talvez(s, 10, s.chance(50))}, {"ArredLíquido", QString::number(m % 5)}}));
    fixtures::adicionaLinhas(folha.caminho(catalogo::Banco::OrgGER), QStringLiteral("Configuração"), cfg);
    c.configuracoes += qint64(cfg.size());
}

} // namespace

Instalacao escreve(const QString &raiz, const Tamanhos &t)
{
    // Source 1's own tables: employees and everything per employee, its entries and closings,
    // and the source parameters (Fontes is common to both sources and is written here whole).
    static const std::set<int> proprias{24, 35, 41, 42, 43, 45, 46, 47, 48, 51, 52};
    Instalacao inst;
    // Must run first: it lays out the folders and the other tables with 3 rows each. As some
    // tables are left for this code, the payroll databases are still SQLite files when the
    // functions below write to them.
    inst.caminhos = demonstracao::escreve(raiz, 3, proprias);
    const fixtures::InstalacaoFolha folha = fixtures::InstalacaoFolha::existente(QDir(raiz).filePath(QStringLiteral("Folha")), 1);
    // One generator passes through the four functions in this order. An added or dropped draw in
    // one of them changes the rows of those that follow, even with the same seed.
    Sorteio s(t.semente);
    funcionarios(folha, t, s, inst.linhas);
    porFuncionario(folha, t, s, inst.linhas);
    lancamentos(folha, t, s, inst.linhas);
    parametros(folha, t, s, inst.linhas);
    // Comes last, once the rows are in: the conversion turns the filled databases into Jet files.
    if (t.jet) demonstracao::folhaEmJet(raiz);
    return inst;
}

} // namespace grande
