// Steps 1, 2 and 4 of the converter without its window. The destinations of a run are built in a
// preparation folder beside the source's folder and put in place, each by one rename, only when
// the run has completed: a run that stops, or a program that dies, leaves the earlier results as
// they were. The databases being replaced are held open exclusively the whole time, so no one
// else uses them while their successors are built.
#include "workflow/Conversao.h"

#include "base/Errors.h"
#include "base/FileLock.h"
#include "base/Files.h"
#include "base/Paths.h"
#include "base/Worker.h"
#include "workflow/ListaFalhas.h"
#include "workflow/Mensageiro.h"
#include "workflow/Module1.h"
#include "workflow/Publicas.h"
#include "workflow/Tabelas.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QHash>
#include <QStringList>
#include <array>
#include <map>
#include <optional>

namespace workflow {

using namespace Publicas;
using catalogo::Banco;
using catalogo::Lado;

namespace {

std::vector<FalhaGravacao> &falhas()
{
    static std::vector<FalhaGravacao> f;
    return f;
}

std::vector<AtribuicaoRecusada> &recusas()
{
    static std::vector<AtribuicaoRecusada> r;
    return r;
}

std::vector<Aviso> &avisos()
{
    static std::vector<Aviso> a;
    return a;
}

QString &conversorAtual()
{
    static QString nome;
    return nome;
}

// The databases in place, held exclusively while their successors are built.
std::map<Banco, dao::Database> &bloqueios()
{
    static std::map<Banco, dao::Database> b;
    return b;
}

// The PrimaryKey fields of a table by the catalogue, found once per table name (a write that
// fails names its row by them).
const QStringList &camposChave(const QString &tabela)
{
    static QHash<QString, QStringList> porTabela;
    const auto it = porTabela.constFind(tabela);
    if (it != porTabela.cend()) return *it;
    QStringList campos;
    const catalogo::Tabela *def = nullptr;
    for (Lado lado : {Lado::Destino, Lado::Origem}) {
        for (const catalogo::Tabela &t : catalogo::tabelas())
            if (t.lado == lado && base::sameName(t.definicao.name, tabela)) {
                def = &t;
                break;
            }
        if (def) break;
    }
    if (const dao::IndexDef *pk = def ? def->definicao.index(QStringLiteral("PrimaryKey")) : nullptr)
        for (int pos : pk->fields) campos << def->definicao.fields[size_t(pos)].name;
    return *porTabela.insert(tabela, campos);
}

// The key values of the row in hand (the pending row while one is), read before a write that
// may use the pending row up, and made into text only when the write failed.
class ChaveDaLinha {
public:
    explicit ChaveDaLinha(const dao::Recordset &rs)
    {
        Passa([&] { campos_ = &camposChave(rs.Name()); });
        if (!campos_) return;
        for (qsizetype i = 0; i < campos_->size() && i < qsizetype(valores_.size()); ++i)
            Passa([&] { valores_[size_t(i)] = rs.Value(campos_->at(i)); });
    }
    QString texto() const
    {
        if (!campos_ || campos_->isEmpty()) return QString();
        QStringList partes;
        for (qsizetype i = 0; i < campos_->size() && i < qsizetype(valores_.size()); ++i) {
            const dao::Variant &v = valores_[size_t(i)];
            partes << campos_->at(i) + QLatin1Char('=') + (v.isNull() ? QStringLiteral("(sem valor)") : v.toString());
        }
        return partes.join(QStringLiteral("; "));
    }

private:
    const QStringList *campos_ = nullptr;
    std::array<dao::Variant, 8> valores_;
};

// The place among the results of the destination database holding the table (the one being
// built stands in the preparation folder).
QString caminhoDaTabela(const QString &tabela)
{
    for (const catalogo::Tabela &t : catalogo::tabelas())
        if (t.lado == Lado::Destino && base::sameName(t.definicao.name, tabela)) return CaminhoBanco(t.banco);
    return tabela;
}

// The row's key as "field=value; ...", from the catalogue's PrimaryKey of the table.
QString chaveDaLinha(const dao::Recordset &rs) { return ChaveDaLinha(rs).texto(); }

// A write statement, logged when it fails. Update uses up the pending row and Delete the current
// one, so their key values are read before they run (the text is made only for a failure); a
// failed AddNew changes neither, and before it there is often no row to read (reading one would
// raise at every new row), so its key is read only when it fails.
template <class Op> bool grava(dao::Recordset &rs, const char *operacao, Op op, bool chaveAntes = true)
{
    Pulsa();
    std::optional<ChaveDaLinha> antes;
    if (chaveAntes) antes.emplace(rs);
    auto falha = [&](int numero, const QString &descricao, int codigoSqlite) {
        const QString chave = antes ? antes->texto() : chaveDaLinha(rs);
        QString tabela;
        Passa([&] { tabela = rs.Name(); });
        falhas().push_back({conversorAtual(), tabela, chave, QString::fromLatin1(operacao), numero, descricao, codigoSqlite});
    };
    try {
        op();
        return true;
    } catch (const dao::Error &e) {
        if (e.Number() == dao::ErrDiskFull || e.Number() == dao::ErrDiskIO) {
            QString tabela;
            Passa([&] { tabela = rs.Name(); });
            throw ErroDisco(caminhoDaTabela(tabela), tabela, e.Number(), e.Description());
        }
        falha(e.Number(), e.Description(), e.SqliteCode());
        return false;
    } catch (const std::exception &e) {
        falha(0, QString::fromUtf8(e.what()), 0);
        return false;
    }
}

// The folder "Fonte" and three digits: the number they give. The run finds the source again by
// that number (PastaFonte), so any other name would make it read another folder.
std::optional<qint32> numeroDaPastaFonte(const QString &pasta)
{
    if (pasta.size() != 8 || !pasta.startsWith(QStringLiteral("Fonte"), Qt::CaseInsensitive)) return std::nullopt;
    qint32 n = 0;
    for (QChar c : pasta.mid(5)) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9')) return std::nullopt;
        n = n * 10 + (c.unicode() - '0');
    }
    return n;
}

QString preparado(const QString &destino) { return base::joinPath(PastaPreparo(), base::fileName(destino)); }

void mostraPainel(FasePainel fase)
{
    if (ligacoes().painel) Passa([&] { ligacoes().painel(fase); });
}

// A step that cannot be cut into pieces (a sync, a file copy) runs on a worker thread while this
// one keeps the window's event loop turning; its failure comes back here. It must use only the
// paths it is given: the run's state belongs to this thread.
void aoLado(const std::function<void()> &passo)
{
    base::runInWorker(passo, [] { Pulsa(); });
}

// Lets go of the earlier results the run kept others away from.
void liberaBloqueios()
{
    for (auto &bloqueio : bloqueios()) {
        dao::Database &db = bloqueio.second; // a plain reference: the lambda captures it
        Passa([&db] {
            if (db.IsOpen()) db.Close();
        });
    }
    bloqueios().clear();
}

QString marcaCompleta();

// Removes the preparation folder with what it holds; the folder is the run's own. A marked
// folder holds the results of a completed run not all placed yet and is never thrown away.
void descartaPreparo()
{
    liberaBloqueios();
    if (DirQoRH.isEmpty()) return; // no step 2: no preparation folder either
    if (base::fileExists(marcaCompleta())) return;
    const QString pasta = base::resolvePath(PastaPreparo());
    Passa([&pasta] {
        aoLado([&pasta] {
            QDir d(pasta);
            if (d.exists()) d.removeRecursively();
        });
    });
}

void encerraSemConcluir()
{
    FechaTudo();
    descartaPreparo();
}

QString descricaoDe(const std::exception &e)
{
    if (auto *d = dynamic_cast<const dao::Error *>(&e)) return d->Description();
    if (auto *r = dynamic_cast<const base::RuntimeError *>(&e)) return r->description();
    return QString::fromUtf8(e.what());
}

int numeroDe(const std::exception &e)
{
    if (auto *d = dynamic_cast<const dao::Error *>(&e)) return d->Number();
    if (auto *r = dynamic_cast<const base::RuntimeError *>(&e)) return r->number();
    return 0;
}

// A disk that refused a write (full, or an I/O error), as the engine or the runtime numbers it.
bool falhaDeDisco(int numero)
{
    return numero == dao::ErrDiskFull || numero == dao::ErrDiskIO || numero == base::DiskFull ||
           numero == base::DeviceIO;
}

// The file or folder a failed step names: the one the error is about where it says (a copy fails
// on its source or on its target), the step's own otherwise.
QString caminhoDe(const std::exception &e, const QString &doPasso)
{
    if (auto *r = dynamic_cast<const base::RuntimeError *>(&e); r && !r->path().isEmpty()) return r->path();
    return doPasso;
}

const Banco destinosPorFonte[] = {Banco::DestEMP, Banco::DestFUN, Banco::DestLAN, Banco::DestFCH};

// The mark of a preparation folder whose run completed: from the moment it exists, the folder's
// databases are the results, and a placing that was cut off (the program killed between two
// renames) is finished by the next run instead of being thrown away.
QString marcaCompleta() { return base::joinPath(PastaPreparo(), u".completa"); }

const Banco todosDestinos[] = {Banco::DestDBE, Banco::DestEMP, Banco::DestFUN, Banco::DestLAN, Banco::DestFCH};

// The side files of the run are prepared in this folder of the preparation folder, each under
// its path below DirQoRH.
QString pastaLaterais() { return base::joinPath(PastaPreparo(), u"laterais"); }

// Every side file prepared, with its place. Hidden names are a writer's temporary files.
std::vector<std::pair<QString, QString>> lateraisPreparados()
{
    std::vector<std::pair<QString, QString>> pares;
    const QString raiz = base::resolvePath(pastaLaterais());
    if (!base::folderExists(raiz)) return pares;
    const QString dirQoRH = base::resolvePath(DirQoRH);
    QDirIterator it(raiz, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString pronto = it.next();
        pares.emplace_back(pronto, base::joinPath(dirQoRH, QDir(raiz).relativeFilePath(pronto)));
    }
    return pares;
}

// Syncs each file, then each folder holding one (for a file in the preparation folder, every
// folder up to it); `falhou` names what was being synced when a sync fails.
void sincroniza(const QStringList &arquivos, QString &falhou)
{
    const QString preparo = base::resolvePath(PastaPreparo());
    QStringList pastas;
    for (const QString &arquivo : arquivos) {
        falhou = arquivo;
        base::syncFile(arquivo);
        QString pasta = base::parentPath(base::resolvePath(arquivo));
        while (!pastas.contains(pasta)) {
            pastas << pasta;
            if (!pasta.startsWith(preparo + u'/')) break;
            pasta = base::parentPath(pasta);
        }
    }
    for (const QString &pasta : pastas) {
        falhou = pasta;
        base::syncFolder(pasta);
    }
}

// How a placing ended.
enum class Colocacao {
    Feita,      // every prepared file in its place
    Desfeita,   // a rename failed, and the results are back as they were before it
    Pendente,   // a rename failed: the folder keeps its mark and what was not placed
};

// Renames every prepared database and side file still in the folder over its place; then the
// new names are forced onto the disk. A rename that fails shows the error box. With `desfaz`,
// each earlier result first gets a second name in the preparation folder (a hard link, no copy),
// so that a failed rename can put back what the renames before it replaced; otherwise, or when
// that fails too, what was not placed stays in the marked folder. A sync that fails once every
// rename was made is shown too, but the results are in place.
Colocacao renomeiaPreparados(bool desfaz)
{
    struct Par {
        QString pronto, destino, anterior; // anterior: the earlier result's second name, if any
    };
    std::vector<Par> pares;
    for (Banco b : todosDestinos) {
        const QString destino = CaminhoBanco(b);
        pares.push_back({preparado(destino), destino, {}});
    }
    for (auto &[pronto, destino] : lateraisPreparados()) pares.push_back({pronto, destino, {}});
    const QString anteriores = base::joinPath(PastaPreparo(), u"anteriores");
    QString falhou; // the place the failure is about
    QStringList colocados;
    size_t feitos = 0;
    try {
        aoLado([&pares, &falhou, &colocados, &feitos, &anteriores, &desfaz] {
            if (desfaz) {
                try {
                    base::createFolder(anteriores);
                    int n = 0;
                    for (Par &p : pares)
                        if (base::fileExists(p.pronto) && base::fileExists(p.destino)) {
                            p.anterior = base::joinPath(anteriores, QString::number(++n));
                            base::linkFile(p.destino, p.anterior);
                        }
                } catch (const std::exception &) {
                    desfaz = false; // a file system without links: the marked folder is the way back
                }
            }
            for (; feitos < pares.size(); ++feitos) {
                const Par &p = pares[feitos];
                falhou = p.destino;
                if (!base::fileExists(p.pronto)) continue;
                base::createFolder(base::parentPath(p.destino)); // a side file's folder taken away meanwhile
                base::replaceFile(p.pronto, p.destino);
                colocados << p.destino;
            }
        });
    } catch (const std::exception &e) {
        ExibeErro(QStringLiteral("0"), falhou, numeroDe(e), descricaoDe(e));
        if (!desfaz) return Colocacao::Pendente;
        try {
            aoLado([&pares, &feitos, &colocados] {
                // Back in the reverse order: each new file to the folder, the earlier one to its place.
                while (feitos-- > 0) {
                    const Par &p = pares[feitos];
                    if (!colocados.contains(p.destino)) continue;
                    base::replaceFile(p.destino, p.pronto);
                    if (!p.anterior.isEmpty()) base::replaceFile(p.anterior, p.destino);
                }
            });
        } catch (const std::exception &) {
            return Colocacao::Pendente;
        }
        return Colocacao::Desfeita;
    }
    try {
        aoLado([&colocados, &falhou] { sincroniza(colocados, falhou); });
    } catch (const std::exception &e) {
        ExibeErro(QStringLiteral("0"), falhou, numeroDe(e), descricaoDe(e));
    }
    return Colocacao::Feita;
}

// A placing that ended: the mark goes first, then the folder (a mark that cannot go keeps the
// folder, whose placing the next run finds done).
void encerraColocacao()
{
    Passa([] { base::deleteFile(marcaCompleta()); });
    descartaPreparo();
}

// The completed run's databases and side files take the place of the earlier ones, each by one
// rename, after the folder has been marked complete. They and their names reach the disk before
// the mark is written, and the mark before the renames: after a power cut, a mark never stands
// over files that are not whole.
bool colocaDestino()
{
    const QString marca = marcaCompleta();
    QStringList prontos;
    for (Banco b : todosDestinos) prontos << preparado(CaminhoBanco(b));
    for (const auto &par : lateraisPreparados()) prontos << par.first;
    QString falhou; // the file the failure is about
    try {
        aoLado([&prontos, &marca, &falhou] {
            QStringList existentes;
            for (const QString &p : prontos)
                if (base::fileExists(p)) existentes << p;
            sincroniza(existentes, falhou);
            falhou = marca;
            base::writeFile(marca, QByteArray()); // synced, file and folder
        });
    } catch (const std::exception &e) {
        ExibeErro(QStringLiteral("0"), falhou, numeroDe(e), descricaoDe(e));
        // A mark the disk may not hold is no mark: the run did not complete.
        Passa([&marca] {
            if (base::fileExists(marca)) base::deleteFile(marca);
        });
        descartaPreparo();
        return false;
    }
    switch (renomeiaPreparados(true)) {
    case Colocacao::Feita: encerraColocacao(); return true;
    case Colocacao::Desfeita:
        // The earlier results are back: the run did not complete, and its folder is no result.
        encerraColocacao();
        return false;
    case Colocacao::Pendente:
        // Some results may be in place already: the folder keeps its mark and the files not
        // yet placed, and the next run places them before anything else, so the results are
        // never left part old, part new.
        liberaBloqueios();
        return false;
    }
    return false;
}

// The run stops at a disk fault: the error box names the file and the reason, and nothing of
// the run takes the place of the earlier results.
void paraPorDisco(const ErroDisco &e)
{
    IniciaConversor(QString());
    ExibeErro(e.tabela.isEmpty() ? QStringLiteral("0") : e.tabela, e.caminho, e.numero, e.descricao);
    encerraSemConcluir();
    mostraPainel(FasePainel::Oculta);
}

// Takes the installation's conversion lock; when another run holds it, says so and gives false.
bool tomaTrava(base::FileLock &trava)
{
    const QString arquivo = ArquivoTrava();
    try {
        if (trava.tryTake(arquivo)) return true;
        ExibeErro(QStringLiteral("0"), PastaInstalacaoRH(), 0,
                  QStringLiteral("Outra conversão está em andamento nesta instalação do Qo-RH. Espere que ela "
                                 "termine e converta esta fonte depois."));
    } catch (const std::exception &e) {
        ExibeErro(QStringLiteral("0"), arquivo, numeroDe(e), descricaoDe(e));
    }
    return false;
}

Ocorrencias ocorrencias() { return {falhas(), recusas(), avisos()}; }

bool semFalhas() { return ocorrencias().vazia(); }

// The list of rows that could not be written, of values the tables refused and of the avisos,
// prepared to be placed with the results (ErroDisco when the disk refuses it); with none of
// them, the earlier list goes once the results are placed.
void escreveFalhas()
{
    if (semFalhas()) return;
    PreparaArquivoLateral(ArquivoFalhas(), TextoListaFalhas(PastaFonte(), ocorrencias()).toUtf8());
}

} // namespace

Ligacoes &ligacoes()
{
    static Ligacoes l;
    return l;
}

qint16 ExibeMensagem(qint32 numero, const QString &extra)
{
    if (ligacoes().mensagem) return ligacoes().mensagem(numero, extra);
    return RespostaSim;
}

void ExibeErro(const QString &tabela, const QString &textoCaminho, qint32 numero, const QString &descricao)
{
    // A full disk reads one way whichever layer met it: as the runtime numbers and words it, as
    // the copies, the side files and every file the editor writes report it, and not by the
    // engine's own number for it.
    const bool discoCheio = numero == dao::ErrDiskFull;
    ErroNumero = discoCheio ? qint32(base::DiskFull) : numero;
    ErroLinhas[1] = textoCaminho;
    ErroLinhas[2] = QStringLiteral("Tabela = \"") + tabela + QLatin1Char('"');
    ErroLinhas[3] = discoCheio ? base::errorDescription(base::DiskFull) : descricao;
    if (ligacoes().mostraErro) Passa([] { ligacoes().mostraErro(); });
}

void InformaEtapa(const QString &texto)
{
    if (ligacoes().etapa) Passa([&] { ligacoes().etapa(texto); });
    Pulsa();
}

namespace {

QElapsedTimer &desdeOsEventos()
{
    static QElapsedTimer t;
    return t;
}

} // namespace

void DoEvents()
{
    desdeOsEventos().start();
    if (ligacoes().processaEventos)
        Passa([] { ligacoes().processaEventos(); });
    else if (QCoreApplication::instance())
        QCoreApplication::processEvents();
}

void Pulsa()
{
    QElapsedTimer &t = desdeOsEventos();
    if (!t.isValid() || t.elapsed() >= IntervaloEventos) DoEvents();
}

void FalhaProgramacao(const QString &texto)
{
    throw ErroProgramacao(texto.toStdString());
}

void RegistraRecusa(const dao::Recordset &rs, const QString &campo, const std::optional<QString> &valor,
                    const QString &motivo)
{
    QString tabela;
    Passa([&] { tabela = rs.Name(); });
    recusas().push_back({conversorAtual(), tabela, chaveDaLinha(rs), campo, valor, 0, motivo});
}

namespace {

std::optional<QString> textoDoValor(const dao::Variant &valor)
{
    if (valor.isNull()) return std::nullopt;
    return valor.toString();
}

// The assignment op of the field named by nome(), which is asked only when op fails.
template <class Nome, class Op> bool atribui(dao::Recordset &rs, Nome nome, const dao::Variant &valor, Op op)
{
    try {
        op();
        return true;
    } catch (const dao::Error &e) {
        QString campo;
        Passa([&] { campo = nome(); });
        QString tabela;
        Passa([&] { tabela = rs.Name(); });
        if (e.Number() == dao::ErrItemNotFound)
            FalhaProgramacao(QStringLiteral("O campo \"%1\" não existe na tabela \"%2\"").arg(campo, tabela));
        // A row that is not pending (its AddNew or Edit failed, already logged) refuses
        // nothing of its own.
        if (e.Number() == dao::ErrUpdateWithoutEdit || e.Number() == dao::ErrObjectInvalid ||
            e.Number() == dao::ErrObjectNotSet)
            return false;
        recusas().push_back({conversorAtual(), tabela, chaveDaLinha(rs), campo,
                             textoDoValor(valor), e.Number(), e.Description()});
        return false;
    } catch (const std::exception &e) {
        QString campo;
        Passa([&] { campo = nome(); });
        QString tabela;
        Passa([&] { tabela = rs.Name(); });
        recusas().push_back({conversorAtual(), tabela, chaveDaLinha(rs), campo,
                             textoDoValor(valor), 0, QString::fromUtf8(e.what())});
        return false;
    }
}

} // namespace

bool Atribui(dao::Recordset &rs, const QString &campo, const dao::Variant &valor)
{
    return atribui(rs, [&] { return campo; }, valor, [&] { rs.SetValue(campo, valor); });
}

bool Atribui(dao::Recordset &rs, dao::Field &campo, const dao::Variant &valor)
{
    return atribui(rs, [&] { return campo.Name(); }, valor, [&] { campo.SetValue(valor); });
}

bool NovoRegistro(dao::Recordset &rs) { return grava(rs, "AddNew", [&] { rs.AddNew(); }, false); }
bool Atualiza(dao::Recordset &rs) { return grava(rs, "Update", [&] { rs.Update(); }); }
bool Exclui(dao::Recordset &rs) { return grava(rs, "Delete", [&] { rs.Delete(); }); }

const std::vector<FalhaGravacao> &FalhasGravacao() { return falhas(); }
const std::vector<AtribuicaoRecusada> &AtribuicoesRecusadas() { return recusas(); }

void DetalhaUltimaFalha(const QString &detalhe)
{
    if (falhas().empty()) return;
    QString &d = falhas().back().detalhe;
    d = d.isEmpty() ? detalhe : d + QStringLiteral("; ") + detalhe;
}

void RegistraAviso(Aviso aviso)
{
    aviso.conversor = conversorAtual();
    avisos().push_back(std::move(aviso));
}

void RegistraAvisoCampo(const dao::Recordset &rs, const QString &campo, const QString &texto, const QString &resumo)
{
    QString tabela;
    Passa([&] { tabela = rs.Name(); });
    RegistraAviso({QString(), tabela, chaveDaLinha(rs), QStringLiteral("campo %1: %2").arg(campo, texto), resumo, 1});
}

const std::vector<Aviso> &Avisos() { return avisos(); }

QStringList ResumoAvisos()
{
    std::vector<const Aviso *> todos;
    for (const Aviso &a : avisos()) todos.push_back(&a);
    return ResumoPorTipo(todos);
}

void LimpaFalhas()
{
    falhas().clear();
    recusas().clear();
    avisos().clear();
}

void RegistraFalha(const QString &tabela, const QString &chave, const QString &operacao, int numero,
                   const QString &descricao)
{
    falhas().push_back({conversorAtual(), tabela, chave, operacao, numero, descricao});
}

void IniciaConversor(const QString &nome) { conversorAtual() = nome; }

// ---- Steps 1 and 2 ----

bool SelecionaFonte(Etapas &EtapaFeita, const QString &caminho)
{
    const QString p = base::normalizeSeparators(caminho);
    const QString pastaFonte = base::parentPath(p);
    const std::optional<qint32> numero = numeroDaPastaFonte(base::fileName(pastaFonte));
    if (!base::sameName(base::fileName(p), u"LirvoFUN.Mdb") || !numero || base::parentPath(pastaFonte).isEmpty()) {
        ExibeMensagem(3, QStringLiteral("Procure e Selecione FonteNNN\\LirvoFUN.Mdb do Sistema LIRVO"));
        return false;
    }
    const QString dirLirvo = base::parentPath(pastaFonte);
    if (EtapaFeita[1] && (*numero != NumeroFonte || dirLirvo != DirLirvo))
        EtapaFeita[3] = false; // the worksheet was loaded from another source
    NumeroFonte = *numero;
    DirLirvo = dirLirvo;
    EtapaFeita[1] = true;
    return true;
}

bool SelecionaQoRH(Etapas &EtapaFeita, const QString &caminho)
{
    const QString p = base::normalizeSeparators(caminho);
    const QString criador = base::parentPath(p);
    if (!base::sameName(base::fileName(p), u"Qo-RH-FUN.Mdb") || !base::sameName(base::fileName(criador), u"Criador") ||
        base::parentPath(criador).isEmpty()) {
        ExibeMensagem(3, QStringLiteral("Procure e Selecione Criador\\Qo-RH-FUN.Mdb do Sistema Qo-RH"));
        return false;
    }
    DirQoRH = base::siblingPath(criador, u"Qo-RH");
    EtapaFeita[2] = true;
    return true;
}

// ---- Paths of the run ----

QString PastaComumFolha() { return base::siblingPath(DirLirvo, u"Geral"); }
QString PastaInstalacaoRH() { return base::parentPath(DirQoRH); }

QString CaminhoBanco(Banco banco)
{
    const catalogo::InfoBanco &info = catalogo::banco(banco);
    QString pasta;
    switch (info.pasta) {
    case catalogo::Pasta::ComumFolha: pasta = PastaComumFolha(); break;
    case catalogo::Pasta::BasicoFolha: pasta = base::joinPath(DirLirvo, u"Basico"); break;
    case catalogo::Pasta::FonteFolha: pasta = base::joinPath(DirLirvo, PastaFonte()); break;
    case catalogo::Pasta::GeralRH: pasta = base::joinPath(PastaInstalacaoRH(), u"Geral"); break;
    case catalogo::Pasta::FonteRH: pasta = base::joinPath(DirQoRH, PastaFonte()); break;
    }
    return base::resolvePath(base::joinPath(pasta, info.arquivo()));
}

QString CaminhoModelo(Banco banco)
{
    return base::resolvePath(base::joinPath(base::joinPath(PastaInstalacaoRH(), u"Criador"), catalogo::banco(banco).arquivo()));
}

QString TextoCaminhoSlot(Lado lado, int slot)
{
    const catalogo::Tabela *t = catalogo::tabela(lado, slot);
    if (!t) return QString();
    const catalogo::InfoBanco &info = catalogo::banco(t->banco);
    QString pasta;
    switch (info.pasta) {
    case catalogo::Pasta::ComumFolha: pasta = QStringLiteral(".../Geral/"); break;
    case catalogo::Pasta::BasicoFolha: pasta = QStringLiteral(".../Lirvo/Basico/"); break;
    case catalogo::Pasta::FonteFolha: pasta = QStringLiteral(".../Lirvo/") + PastaFonte() + QLatin1Char('/'); break;
    case catalogo::Pasta::GeralRH: pasta = QStringLiteral(".../Geral/"); break;
    case catalogo::Pasta::FonteRH:
        // The employers' database has always been shown with the letters NNN.
        pasta = QStringLiteral(".../Qo-RH/") + (t->banco == Banco::DestEMP ? QStringLiteral("FonteNNN") : PastaFonte()) +
                QLatin1Char('/');
        break;
    }
    return pasta + info.arquivo();
}

QString PastaPreparo() { return base::joinPath(DirQoRH, QLatin1Char('.') + PastaFonte() + QStringLiteral(".convertendo")); }

QString ArquivoFalhas()
{
    return base::resolvePath(base::joinPath(base::joinPath(DirQoRH, PastaFonte()), u"Dadiduvuz-Falhas.Txt"));
}

// ---- Step 4 ----

qint16 AbreBancoOrigem(Banco banco, const QString &arquivoBanco, bool exclusivo)
{
    try {
        // The payroll databases are only read: the payroll system may keep them open meanwhile.
        HandleBanco(banco) = dao::OpenDatabase(arquivoBanco, exclusivo ? dao::OpenMode::Exclusive : dao::OpenMode::Shared);
        return -1;
    } catch (const std::exception &e) {
        ExibeErro(QStringLiteral("0"), arquivoBanco, numeroDe(e), descricaoDe(e));
        return 0;
    }
}

namespace {

// A Jet table opened for its slot: its name as the step, and while its copy is still under way,
// every hundred thousand rows how far it got; the window keeps turning meanwhile.
void progressoJet(const QString &tabela, qint64 linhas)
{
    static qint64 marca = 0;
    if (!tabela.isEmpty() && linhas == 0) {
        marca = 0;
        InformaEtapa(QStringLiteral("Lendo ") + tabela);
    } else if (!tabela.isEmpty() && linhas >= marca + 100000) {
        marca = linhas / 100000 * 100000;
        InformaEtapa(QStringLiteral("Lendo %1: %2 linhas").arg(tabela).arg(marca));
    } else {
        Pulsa();
    }
}

} // namespace

qint16 AbreBancosOrigem()
{
    // Each Jet table the run reads is copied once into an SQLite file beside the preparation
    // folder (in the human-resources installation, which the run writes anyway).
    dao::SetJetCopyFolder(PastaPreparo() + QStringLiteral(".jet"));
    dao::SetJetProgress(progressoJet);
    qint16 abertos = 0;
    for (Banco b : {Banco::OrgGeral, Banco::OrgDBE, Banco::OrgGER, Banco::OrgFUN, Banco::OrgLAN}) {
        Pulsa();
        if (AbreBancoOrigem(b, CaminhoBanco(b), false) == -1) ++abertos;
    }
    return abertos;
}

qint16 CopiaAbreDestino(Banco banco, const QString &arquivoModelo, const QString &arquivoDestino, bool exclusivo)
{
    const QString copia = preparado(arquivoDestino);
    QString falhou = arquivoDestino; // the file the step running now is about
    try {
        const bool existe = base::fileExists(arquivoDestino);
        if (existe) {
            try {
                bloqueios()[banco] = dao::OpenDatabase(arquivoDestino, dao::OpenMode::Exclusive);
            } catch (const dao::Error &e) {
                // A per-source database that is damaged is replaced all the same; one in use is not.
                if (banco == Banco::DestDBE || e.Number() == dao::ErrCannotOpenFile) throw;
            }
        }
        // The shared database is created from its template only once; afterwards its copy
        // carries the rows of every earlier run and source.
        const QString origem = banco == Banco::DestDBE && existe ? arquivoDestino : arquivoModelo;
        falhou = copia;
        aoLado([&origem, &copia] { base::copyFile(origem, copia); });
        // A fresh copy that does not open (no database, a Jet file) is its origin's fault.
        falhou = origem;
        // The copy counts only once the run has completed and synced it (colocaDestino): SQLite's
        // own syncs at its commits would only hold the window up.
        HandleBanco(banco) = dao::OpenDatabase(copia, exclusivo ? dao::OpenMode::Exclusive : dao::OpenMode::SharedWrite,
                                               dao::CommitSync::ByCaller);
        return -1;
    } catch (const std::exception &e) {
        // A disk that refuses one copy refuses the next ones too: the run's disk fault, said
        // once for the copy it refused.
        if (falhaDeDisco(numeroDe(e))) throw ErroDisco(caminhoDe(e, falhou), QString(), numeroDe(e), descricaoDe(e));
        ExibeErro(QStringLiteral("0"), caminhoDe(e, falhou), numeroDe(e), descricaoDe(e));
        return 0;
    }
}

bool RetomaColocacao()
{
    if (DirQoRH.isEmpty() || !base::fileExists(marcaCompleta())) return true;
    liberaBloqueios();
    // A folder whose renames cannot all be made now stays, with its mark, for a later run.
    if (renomeiaPreparados(false) != Colocacao::Feita) return false;
    encerraColocacao();
    return true;
}

void PreparaArquivoLateral(const QString &destino, const QByteArray &conteudo)
{
    const QString raiz = base::resolvePath(DirQoRH), alvo = base::resolvePath(destino);
    const QString relativo = QDir(raiz).relativeFilePath(alvo);
    if (!alvo.startsWith(raiz + u'/'))
        FalhaProgramacao(QStringLiteral("O arquivo %1 não fica na pasta %2").arg(alvo, raiz));
    const QString pronto = base::joinPath(pastaLaterais(), relativo);
    try {
        // The file is synced before it counts: the window turns while the disk takes its time.
        aoLado([&pronto, &conteudo] {
            base::createFolder(base::parentPath(pronto));
            base::writeFile(pronto, conteudo);
        });
    } catch (const base::RuntimeError &e) {
        throw ErroDisco(alvo, QString(), e.number(), e.description());
    }
}

QString ArquivoTrava() { return base::resolvePath(base::joinPath(PastaInstalacaoRH(), u".Qo-RH-Dadiduvuz.trava")); }

qint16 PreparaDestino()
{
    // DirQoRH itself is never created: a missing one fails the copies with their error boxes.
    if (base::folderExists(DirQoRH)) {
        Passa([] { base::createFolder(base::joinPath(DirQoRH, PastaFonte())); });
        descartaPreparo();
        if (base::fileExists(marcaCompleta())) {
            ExibeErro(QStringLiteral("0"), base::resolvePath(PastaPreparo()), 0,
                      QStringLiteral("Esta pasta guarda os resultados de uma conversão completa que ainda não "
                                     "foram todos colocados no lugar; eles não são descartados."));
            return 0;
        }
        Passa([] { base::createFolder(PastaPreparo()); });
    }
    qint16 abertos = 0;
    for (Banco b : {Banco::DestDBE, Banco::DestEMP, Banco::DestFUN, Banco::DestLAN, Banco::DestFCH}) {
        Pulsa();
        if (CopiaAbreDestino(b, CaminhoModelo(b), CaminhoBanco(b), true) == -1) ++abertos;
    }
    return abertos;
}

void CompactaDestino()
{
    for (Banco b : destinosPorFonte) {
        const QString nome = catalogo::banco(b).nomeBase;
        const QString d = preparado(CaminhoBanco(b));
        const QString r = base::siblingPath(d, nome + QStringLiteral("-R.Mdb"));
        Passa([&] {
            if (base::fileExists(r)) base::deleteFile(r);
        });
        InformaEtapa(QStringLiteral("Compactando ") + nome);
        try {
            Pulsa();
            dao::CompactDatabase(d, r, [] { Pulsa(); });
            // The complete copy replaces the database in one rename: never a moment without it.
            // Renamed over a file, a copy not yet on the disk is written out by the rename itself.
            aoLado([&r, &d] { base::replaceFile(r, d); });
        } catch (const std::exception &) {
            // The database stays as it was; a partial copy does not survive.
            Passa([&] {
                if (base::fileExists(r)) base::deleteFile(r);
            });
        }
    }
}

void Processa(Etapas &EtapaFeita)
{
    if (!EtapaFeita[1] || !EtapaFeita[2]) {
        ExibeMensagem(4);
        return;
    }
    if (!EtapaFeita[3]) {
        ExibeMensagem(5);
        return;
    }
    if (ExibeMensagem(12) != RespostaSim) return;

    // One run at a time on an installation, from before its preparation folder is touched until
    // its results are placed.
    base::FileLock trava;
    if (!tomaTrava(trava) || !RetomaColocacao()) return;
    // The Jet tables' copies go into this run's installation only while the run lasts: however
    // it ends, a later step 3 or run reads its payroll as a fresh program would, not onto this
    // installation's disk (which may be the full one that stopped it).
    struct FimDasCopiasJet {
        ~FimDasCopiasJet()
        {
            dao::SetJetCopyFolder(QString());
            dao::SetJetProgress({});
        }
    } fimDasCopiasJet;
    if (AbreBancosOrigem() < 5) {
        encerraSemConcluir();
        return;
    }
    auto abreSlots = [](Lado lado) {
        int tentados = 0, abertos = 0;
        for (const catalogo::Tabela &t : catalogo::tabelas()) {
            if (t.lado != lado) continue;
            ++tentados;
            const QString texto = TextoCaminhoSlot(lado, t.slot);
            const qint16 r = lado == Lado::Origem ? AbreTabelaOrigem(qint16(t.slot), texto)
                                                  : AbreTabelaDestino(qint16(t.slot), texto);
            if (r == -1) ++abertos;
        }
        return tentados == abertos;
    };
    try {
        if (!abreSlots(Lado::Origem) || PreparaDestino() < 5 || !abreSlots(Lado::Destino)) {
            encerraSemConcluir();
            return;
        }
    } catch (const ErroDisco &e) {
        paraPorDisco(e);
        return;
    }

    mostraPainel(FasePainel::Mostra);
    LimpaFalhas();
    const std::pair<const char *, void (*)()> laterais[] = {{"ConvertePlanosSaude", ConvertePlanosSaude},
                                                            {"ConverteDatasPagamento", ConverteDatasPagamento},
                                                            {"ConverteMedias", ConverteMedias},
                                                            {"ConverteBureau", ConverteBureau}};
    try {
        for (const auto &[nome, conversor] : laterais) {
            IniciaConversor(QString::fromLatin1(nome));
            Passa(conversor);
        }
        Passa(Module1::ConverteFonte);
        IniciaConversor(QString());
        FechaDestinos();
    } catch (const ErroDisco &e) {
        paraPorDisco(e);
        return;
    } catch (const ErroProgramacao &e) {
        // Nothing of this run takes the place of the earlier results.
        const QString conversor = conversorAtual();
        IniciaConversor(QString());
        ExibeErro(QString(), conversor, 0, QString::fromStdString(e.what()));
        encerraSemConcluir();
        mostraPainel(FasePainel::Oculta);
        return;
    }
    IniciaConversor(QString());
    FechaTudo();
    CompactaDestino();
    try {
        escreveFalhas();
    } catch (const ErroDisco &e) {
        paraPorDisco(e);
        return;
    }
    if (!colocaDestino()) {
        mostraPainel(FasePainel::Oculta);
        return;
    }
    if (semFalhas())
        Passa([] {
            if (base::fileExists(ArquivoFalhas())) base::deleteFile(ArquivoFalhas());
        });
    EtapaFeita[4] = true;
    DoEvents();
    mostraPainel(FasePainel::Concluido);
    ExibeMensagem(6, ExtraConclusao(ocorrencias(), ArquivoFalhas()));
    mostraPainel(FasePainel::Oculta);
}

} // namespace workflow
