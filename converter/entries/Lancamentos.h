// The payroll entry converter in its pieces: the event map and the incidence marks read from the
// worksheet, the unit conversion, and the passes over the closings and entries that
// Module1::ConverteLancamentos runs in order. The passes share one Execucao: what the run read
// from the worksheet once, the fields of the six tables looked up once, and what pass 1 learnt
// about the months it emptied.
#pragma once

#include "db/Database.h"
#include "grid/Spread.h"

#include <QString>
#include <array>
#include <set>
#include <utility>

namespace lancamentos {

// Element e: the human-resources item payroll event e converts to, 0 for none (elements 0 to 530).
using MapaEventos = std::array<qint16, 531>;

// The map from column 2 of worksheet rows 1 to 999: a text whose leading number, made whole
// (halves to even), lies in 1 to 530 maps that event to the row; a later row wins. Event 328 is
// never mapped (item 614 is derived from others).
MapaEventos MontaMapaEventos(const grid::Spread &planilha);

// The "X" marks of columns 5 to 11 of a worksheet row, in column order.
struct Marcas {
    bool BaseA = false, BaseB = false, BaseC = false;
    bool inIrrf = false, inInss = false, inFgts = false, inSfam = false;
};
// The marks of every worksheet row, 1 to 999 (element 0 unmarked): the worksheet does not change
// during a run, so each row is read once instead of once per entry.
using MarcasPlanilha = std::array<Marcas, 1000>;
MarcasPlanilha LeMarcas(const grid::Spread &planilha);

// The human-resources unit of a payroll entry of unit `unidade` converted to item `item`.
QString ConverteUnidade(const QString &unidade, int item, const MapaEventos &mapa);

// The progress text of a pass: its prefix and the employee code with five digits, shown
// whenever the code differs from the one shown last (0 at the start of the pass).
class Progresso {
public:
    explicit Progresso(QString prefixo) : prefixo_(std::move(prefixo)) {}
    void Mostra(qint32 codigo);

private:
    QString prefixo_;
    qint32 ultimo_ = 0;
};

// The fields of one table that the passes read or write, looked up once.
struct CamposFechamentos { dao::Field Codigo, AnoMes, Item, Valor, Horas; };
struct CamposLancamentos { dao::Field Codigo, AnoMes, Item, linha, Valor, Unidade, InBase, inIrrf, inInss, inFgts, inSfam; };
struct CamposFechaMensal { dao::Field Codigo, AnoMes, Item, inIrrf, inInss, inFgts, inTrib, Referencia, Valor; };
struct CamposLancaMensal {
    dao::Field Codigo, AnoMes, Item, linha, Unidade, BaseA, BaseB, BaseC, inIrrf, inInss, inFgts, inSfam, Quantidade;
};

struct Execucao {
    MapaEventos mapa{};
    MarcasPlanilha marcas{};
    CamposFechamentos fch;
    CamposLancamentos lan;
    CamposFechaMensal fcm;
    CamposLancaMensal lcm;
    dao::Field codigoFuncionario; // of Funcionários
    // Pass 1 ran over every closed month and emptied each in LançaMensal but these.
    bool passo1Completo = false;
    std::set<std::pair<qint32, QString>> mesesNaoEsvaziados;
};
// The worksheet read and the fields looked up (a field the table lacks stops the run).
Execucao PreparaExecucao(const grid::Spread &planilha);

// The passes, each with the indexes its stage needs already set (ConverteLancamentos sets them).
// Pass 1 starts on the first closing found by the set-up's seek.
void EsvaziaMesesFechados(Execucao &x);   // pass 1
void ConverteFechamentos(Execucao &x);    // pass 2
void DerivaItem614(Execucao &x);          // the item-614 pass (sets and restores its own indexes)
void GravaTotais(Execucao &x);            // pass 3
void ConverteLancamentosAbertos(Execucao &x); // pass 4: standing entries, then the open months

// The lines 1 to 50 of one employee's month in LançaMensal (on "LinhaPK"): which are known to be
// taken and which known to be free, so that the first free line is sought in the table only
// where nothing is known yet. A month that pass 1 emptied starts with every line known free.
class LinhasDoMes {
public:
    static constexpr int Linhas = 50;
    void Inicia(bool vazio);
    // Every line of the month known at once, from one walk of its rows in LançaMensal, which
    // stands on its "PrimaryKey" (instead of a seek per line): a line not met is free, as a
    // seek that fails finds nothing.
    void Le(const Execucao &x, qint32 codigo, const QString &anoMes);
    // The first free line, 0 when all fifty are taken.
    qint16 PrimeiraLivre(qint32 codigo, const QString &anoMes);
    void Ocupa(qint16 linha);         // a row was written on it
    void Desconhece(qint16 linha);    // a write on it failed: ask the table again next time

private:
    quint64 livres_ = 0, ocupadas_ = 0; // bit n-1 for line n
};

// Adds a FechaMensal row with the fields the passes give; inTrib is written (False) only when
// comInTrib. False when it was not stored (the failure logged).
bool GravaFechamento(Execucao &x, qint32 codigo, const QString &anoMes, qint16 item, bool inIrrf, bool inInss,
                     bool inFgts, double referencia, double valor, bool comInTrib = false);
// Adds a LançaMensal row; the line as the caller has it (a payroll line with no value stays
// without one, and the row is refused and logged).
bool GravaLancamento(Execucao &x, qint32 codigo, const QString &anoMes, qint16 item, const dao::Variant &linha,
                     const Marcas &marcas, const QString &unidade, double quantidade);
// Logs the entries of a month left out because its fifty lines were taken.
void RegistraSemLinhaLivre(qint32 codigo, const QString &anoMes, int quantos);
// Sets an index, passing over a table that refuses it.
void PoeIndice(dao::Recordset &rs, const char *indice);

} // namespace lancamentos
