// The conversion workflow without its window: steps 1 and 2 (where the two systems live), step 4
// (the conversion run: databases, slots, template copies, the driver, compaction), and the few
// services every converter uses (its step text, the statement helpers that pass over what the
// engine refuses, the count and log of rows that could not be written). The main window connects
// its message box, error box and progress panel through Ligacoes; left empty, everything runs
// headless (questions are answered Sim, nothing is shown), which tests and benchmarks use.
#pragma once

#include "catalog/Catalogo.h"
#include "db/Database.h"

#include <QString>
#include <QStringList>
#include <array>
#include <exception>
#include <functional>
#include <optional>
#include <stdexcept>
#include <vector>

namespace workflow {

// The progress panel's states during step 4.
enum class FasePainel {
    Mostra,     // the panel shown and repainted, the worksheet disabled
    Concluido,  // "Processo Concluído...", second label hidden, "Ebaaa!!! Esta Fonte Terminou..."
    Oculta,     // the panel hidden, the worksheet enabled, the labels as at start
};

struct Ligacoes {
    // A numbered message of the converter's catalogue with its extra text; the button answered.
    std::function<qint16(qint32 numero, const QString &extra)> mensagem;
    // The error box, from ErroNumero and ErroLinhas.
    std::function<void()> mostraErro;
    // The step text of the run (LblInfo(3)), shown at once.
    std::function<void(const QString &texto)> etapa;
    std::function<void(FasePainel fase)> painel;
    // Lets the message loop run once.
    std::function<void()> processaEventos;
};
// The process-wide connections; the main window fills them, tests may too.
Ligacoes &ligacoes();

// Shows message `numero` of the converter's catalogue; headless, Sim.
qint16 ExibeMensagem(qint32 numero, const QString &extra = QString());
// The error box: ErroNumero = numero, ErroLinhas = textoCaminho, "Tabela = "tabela"", descricao;
// the engine's full disk (3026) is shown as the runtime's, 61 "Disco cheio".
void ExibeErro(const QString &tabela, const QString &textoCaminho, qint32 numero, const QString &descricao);
// A converter's or stage's step text.
void InformaEtapa(const QString &texto);
void DoEvents();
// Lets the message loop run when it has not run for IntervaloEventos milliseconds. Every write
// statement, every seek test and every move of the converters' helpers and the compaction call
// it, so that the window repaints and answers (a close attempt beeps and is refused) through
// every long loop, also in converters that never call DoEvents themselves. The window never
// stands still for more than 50 ms: a turn is due after 10, which leaves the rest for the step
// that runs between two calls (a statement, a table's copy opened). A turn with nothing to do
// costs microseconds.
inline constexpr qint64 IntervaloEventos = 10;
void Pulsa();

// ---- Statements a converter runs ----

// A mistake in the converter's own code, never in the data: a table slot whose handle the
// program does not have, a field name the table does not have. It is never passed over: it
// stops the conversion run (the earlier results stay in place) and fails every test that
// reaches it.
class ErroProgramacao : public std::logic_error {
public:
    using std::logic_error::logic_error;
};
// Raises ErroProgramacao with the text given.
[[noreturn]] void FalhaProgramacao(const QString &texto);

// The disk refused a write of the run (full, an I/O error, a commit or close that failed) in
// one of the databases or side files being prepared. No statement passes it over: what the run
// built is no longer whole, so the run stops, nothing of it is placed, and the error box names
// the file and the reason. (Values a field refuses by the rules of the data are no such fault.)
class ErroDisco : public std::runtime_error {
public:
    ErroDisco(QString caminho, QString tabela, int numero, QString descricao)
        : std::runtime_error(descricao.toStdString()), caminho(std::move(caminho)), tabela(std::move(tabela)),
          numero(numero), descricao(std::move(descricao))
    {
    }
    QString caminho;    // the file the run was writing (its place among the results)
    QString tabela;     // the table written, empty for a whole file
    int numero;
    QString descricao;
};

// A statement whose failure is passed over by design (reading a field into a variable, a Seek,
// a move, Edit, an assignment the field cannot take): runs f, gives whether it succeeded. A
// naming mistake (ErroProgramacao) and a disk fault (ErroDisco) go through.
template <class F> bool Passa(F &&f)
{
    try {
        f();
        return true;
    } catch (const ErroProgramacao &) {
        throw;
    } catch (const ErroDisco &) {
        throw;
    } catch (const std::exception &) {
        return false;
    } catch (...) {
        return false;
    }
}
// Runs a statement that reads or writes the field `campo` of rs: a field the table does not
// have is a naming mistake (ErroProgramacao), any other failure passes f over like Passa.
template <class F> bool PassaCampo(const dao::Recordset &rs, const QString &campo, F &&f);
// An assignment of the pending row. A value the field refuses (too long, of the wrong type) is
// passed over, listed among the refused values of the run and counted apart; a field the table
// does not have is a naming mistake.
bool Atribui(dao::Recordset &rs, const QString &campo, const dao::Variant &valor);
// The same on a field looked up once (Comum.h's Campo), for walks that write it on every row.
bool Atribui(dao::Recordset &rs, dao::Field &campo, const dao::Variant &valor);

struct AtribuicaoRecusada {
    QString conversor;
    QString tabela;
    QString chave;                 // as in FalhaGravacao
    QString campo;
    std::optional<QString> valor;  // the value refused, as text; none for no value
    int numero = 0;
    QString descricao;             // why the field refused it
};
// The refused values of the current run (cleared with the write failures).
const std::vector<AtribuicaoRecusada> &AtribuicoesRecusadas();
// Lists a refused value (converters that refuse one themselves, as a write they will not make):
// the field keeps what it held.
void RegistraRecusa(const dao::Recordset &rs, const QString &campo, const std::optional<QString> &valor,
                    const QString &motivo);
// The write statements: AddNew, Update and Delete. A failure is passed over too, but counted and
// logged with the converter, the table, the row's key and the error; a full disk or an I/O error
// (3026, 3043) raises ErroDisco instead.
bool NovoRegistro(dao::Recordset &rs);
bool Atualiza(dao::Recordset &rs);
bool Exclui(dao::Recordset &rs);

struct FalhaGravacao {
    QString conversor;  // the converter running when it failed
    QString tabela;
    QString chave;      // the row's PrimaryKey fields, "Código=12; AnoMês=202401"
    QString operacao;   // "AddNew", "Update", "Delete"
    int numero = 0;
    QString descricao;
    int codigoSqlite = 0; // SQLite's extended result code behind the error, 0 when none
    QString detalhe;      // what the converter adds about the row (the source row it came from)
};
// The write failures of the current run (cleared when a run starts converting).
const std::vector<FalhaGravacao> &FalhasGravacao();
// Adds to the last write failure what the converter knows of the row beyond its key; called
// right after the write statement that failed, so the text is made only for a failure.
void DetalhaUltimaFalha(const QString &detalhe);

// What a converter leaves undone by its own rules or by the user's answer, or a value it wrote
// though not as the payroll had it; neither is a failed write. Listed in the run's log and counted
// in the end message; the log's head adds up the avisos of one kind (one resumo).
struct Aviso {
    QString conversor;  // filled in by RegistraAviso
    QString tabela;
    QString chave;      // as in FalhaGravacao; "" when the aviso is about the whole table
    QString texto;      // the log line
    QString resumo;     // the words for the kind, after the count
    int quantidade = 0; // the rows the aviso stands for; 0 names the kind without a count
};
void RegistraAviso(Aviso aviso);
// An aviso about a value the converter did write to the field `campo` of rs's pending row, though
// not as the payroll had it (a stand-in for a value it cannot take, a code that names nothing in
// its table): the row's table and key, "campo NAME: " and the text, one row of the kind `resumo`.
void RegistraAvisoCampo(const dao::Recordset &rs, const QString &campo, const QString &texto, const QString &resumo);
const std::vector<Aviso> &Avisos();
// The avisos of the run by kind, as the log's head counts them (ListaFalhas.h's ResumoPorTipo).
QStringList ResumoAvisos();

// Clears the write failures, refused values and avisos, as a run does when it starts converting.
void LimpaFalhas();
// Adds a failure that is no row write (a side file's cell or item passed over, a side file not
// read or not rewritten) to the run's list, under the converter running now.
void RegistraFalha(const QString &tabela, const QString &chave, const QString &operacao, int numero,
                   const QString &descricao);
// The converter that the driver runs now (named in the log).
void IniciaConversor(const QString &nome);

// ---- Steps 1 and 2 ----

// The window's step flags, elements 1 to 4.
using Etapas = std::array<bool, 5>;

// Step 1 from the confirmed path: ".../FonteNNN/LirvoFUN.Mdb" (names without regard to case, the
// folder "Fonte" and three digits). Sets NumeroFonte and DirLirvo (the
// source folder's parent) and step 1; a new source or payroll folder undoes step 3. A path of
// another form shows message 3 and changes nothing. Gives whether the path was taken.
bool SelecionaFonte(Etapas &EtapaFeita, const QString &caminho);
// Step 2 from ".../Criador/Qo-RH-FUN.Mdb": DirQoRH is Criador's sibling "Qo-RH"; step 2 done.
bool SelecionaQoRH(Etapas &EtapaFeita, const QString &caminho);

// ---- Step 4 ----

// Where each database of the run lives: the payroll files, the templates in Criador, and the
// human-resources targets, from NumeroFonte, DirLirvo and DirQoRH.
QString PastaComumFolha();     // "Geral" beside DirLirvo
QString PastaInstalacaoRH();   // the folder holding Criador, Geral and Qo-RH
QString CaminhoBanco(catalogo::Banco banco);
QString CaminhoModelo(catalogo::Banco banco);
// The short path text of a slot's database for line 1 of the error box.
QString TextoCaminhoSlot(catalogo::Lado lado, int slot);
// Where the destinations are built during a run, beside the source's folder; the earlier
// results stay in place until the run has completed.
QString PastaPreparo();
// The plain-text list of rows that could not be written, in the source's HR folder.
QString ArquivoFalhas();

// Step 4 as the command button runs it (messages 4, 5 and 12, the openings, the converters, the
// closing, the compaction, message 6).
void Processa(Etapas &EtapaFeita);

// The stages of the run.
qint16 AbreBancoOrigem(catalogo::Banco banco, const QString &arquivoBanco, bool exclusivo);
qint16 AbreBancosOrigem();
// A copy or open the disk refuses (full, an I/O error) raises ErroDisco: PreparaDestino stops
// there, with the one box of the run's disk fault, instead of trying the next copies.
qint16 CopiaAbreDestino(catalogo::Banco banco, const QString &arquivoModelo, const QString &arquivoDestino,
                        bool exclusivo);
qint16 PreparaDestino();
// Finishes the placing of a completed run that was cut off between its renames (the program
// killed) or whose renames failed: the databases and side files still in its marked preparation
// folder take their places, and the folder goes. An unmarked folder is no result and is left for
// PreparaDestino to discard. When the renames fail again the error box says so, the folder stays
// with its mark, and the result is false: the run must not go on.
bool RetomaColocacao();
// A side file the run writes (Birô.Txt, the failure list), prepared with the databases and put in
// the place `destino` (under DirQoRH) with them; a disk that refuses it raises ErroDisco.
void PreparaArquivoLateral(const QString &destino, const QByteArray &conteudo);
// The lock file that lets one conversion at a time run on an HR installation.
QString ArquivoTrava();
// Compacts the four per-source databases of the run (where they are being built).
void CompactaDestino();

template <class F> bool PassaCampo(const dao::Recordset &rs, const QString &campo, F &&f)
{
    try {
        f();
        return true;
    } catch (const dao::Error &e) {
        if (e.Number() == dao::ErrItemNotFound) {
            QString tabela;
            Passa([&] { tabela = rs.Name(); });
            FalhaProgramacao(QStringLiteral("O campo \"%1\" não existe na tabela \"%2\"").arg(campo, tabela));
        }
        return false;
    } catch (const ErroProgramacao &) {
        throw;
    } catch (const ErroDisco &) {
        throw;
    } catch (...) {
        return false;
    }
}

} // namespace workflow
