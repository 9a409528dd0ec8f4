// The employee converter's pieces: the line slots of the employee's three payroll memos, the
// packed flag and code fields of the human-resources employee row and the two procedures that
// place one value in them, the new-employee skeleton, the four position lookups, the field maps
// (data read by one mapper, each conversion kind written once), and what the per-employee
// converters share (base rows, typed initialisations, the profession index of the walk).
#pragma once

#include "db/Database.h"
#include "workflow/Comum.h"

#include <QHash>
#include <QString>
#include <array>
#include <functional>
#include <span>
#include <vector>

namespace Module1 {

// Places the first character of valor (a blank when it is empty) at `posicao` of SimNão of the
// DstFuncionarios row being edited; a field without a value counts as 35 "N".
void GravaSimNao(int posicao, const QString &valor);
// Places valor, cut or padded with blanks to `grupo` characters, at `posicao` of Códigos<grupo>
// (1 to 4) of the row being edited; a field without a value counts as all blanks. Neither ever
// makes the field longer: characters beyond its end are not added.
void GravaCodigos(int grupo, int posicao, const QString &valor);

// The skeleton of the employee CodigoFuncionario, which DstFuncionarios lacks: the master row with
// every packed field at its default, and the base rows of Livres, Periódicos and Afastamentos
// (where the employee has none yet).
void IncluiFuncionario();

} // namespace Module1

namespace employees {

// The memo line slots of the employee being converted; eSocial line k stands at k, eSociaR
// line k at 32 + k, CagedMt line k at 20 + k.
inline std::array<QString, 133> LinhasESocial;
inline std::array<QString, 61> LinhasESociaR;
inline std::array<QString, 26> LinhasCagedMt;

enum class Memo { ESocial, ESociaR, CagedMt };
// Line k of a memo of the employee being converted ("" when the memo has no such line).
QString Linha(Memo memo, int k);
// Empties the slots, then splits the three memos of the payroll row into them (a memo's text
// after its last line feed is its last line). Gives whether eSocial held any character.
bool CarregaLinhas(const dao::Recordset &org);

// The four position lookups; each reads the payroll field as the empty text when it is null.
enum class Pesquisa { EstadoCivil, Raca, Instrucao, AdmModoRais };
QString Pesquisado(Pesquisa pesquisa, const QString &valor);

// The 75 packed positions of SimNão, Códigos1, Códigos2 and Códigos3 of the row being edited,
// from the payroll row and the line slots.
void GravaEmpacotados(dao::Recordset &org);

// The field maps of the personal data (C104 to C303) and of the contract data (C315 to C848),
// written into the row being edited; `novo` tells a row the skeleton has just written.
void GravaMapaPessoal(dao::Recordset &org, dao::Recordset &dst, bool novo);
void GravaMapaContrato(dao::Recordset &org, dao::Recordset &dst, bool novo);

// The employee's long texts, eight texts each followed by SeparadorLinha.
QString FunLongos();

// ---- The per-employee converters' shared pieces ----

// Whether the current row of rs (its field Código) belongs to the employee CodigoFuncionario;
// False without a current row.
bool DoFuncionario(const dao::Recordset &rs);

// A base row of the employee: keyed (CodigoFuncionario, BasePeriodo and the further key values),
// added with the typed initialisation from position 2 and the values `preenche` writes, when
// the table has no row of that key (an existing one is left as it is). Gives whether it added.
bool LinhaBase(dao::Recordset &rs, const std::vector<dao::Variant> &chaveExtra,
               const workflow::ValoresIniciais &iniciais, const std::function<void()> &preenche);
// The typed initialisation of a new row of Funcionários, Livres and Periódicos: every number
// type 0, dates DataVazia, yes/no False (not in Livres), and the empty text for the rest, which
// only texts and memos take.
const workflow::ValoresIniciais &IniciaisFuncionario();
const workflow::ValoresIniciais &IniciaisLivres();
const workflow::ValoresIniciais &IniciaisPeriodicos();
// The typed initialisation of a new Afastamentos row: texts and dates empty, numbers and yes/no
// fields at the table's defaults.
const workflow::ValoresIniciais &IniciaisAfastamentos();
// The employee's base row of Afastamentos (control "1", return 31 January 1950), the same for
// the skeleton and for the leave converter's rebuilding.
void BaseAfastamentos();

// The payroll professions read once for a whole walk: for each CBO number, the professions
// that carry it in code order, so that a period's profession code comes from two hash lookups
// instead of a pass over the table. Its answers are those of the walk over Profissões from
// code 0: the first profession in code order with both the CBO number and the title, else the
// last one with the CBO number, else 0.
class IndiceProfissoes {
public:
    // Reads every profession from code 0 on, in code order.
    void carrega(dao::Recordset &profissoes);
    // The profession code of a period's CBO number and title; 0 for an empty title, a CBO number
    // without a value or one no profession carries.
    qint32 codigo(const dao::Variant &cbo, const QString &titulo) const;

private:
    struct Grupo {
        qint32 ultimo = 0;
        QHash<QString, qint32> primeiroPorTitulo;
    };
    QHash<QString, Grupo> porCbo_;
};
// The index of the employee walk under way (ConverteFuncionarios holds it while it runs);
// nullptr outside it, and then the periodic-data converter reads the professions itself.
inline const IndiceProfissoes *ProfissoesDaConversao = nullptr;

} // namespace employees
