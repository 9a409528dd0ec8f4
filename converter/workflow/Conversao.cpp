// Steps 1, 2 and 4 of the converter without its window. The destinations of a run are built in a
// preparation folder beside the source's folder and put in place, each by one rename, only when
// the run has completed: a run that stops, or a program that dies, leaves the earlier results as
// they were. The databases being replaced are held open exclusively the whole time, so no one
// else uses them while their successors are built.
#include "workflow/Conversao.h"

#include "base/Errors.h"
#include "base/Files.h"
#include "base/Paths.h"
#include "base/Worker.h"
#include "workflow/Module1.h"
#include "workflow/Publicas.h"
#include "workflow/Tabelas.h"

#include <QCoreApplication>
#include <QDir>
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

constexpr qint16 RespostaSim = 6;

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
            partes << campos_->at(i) + QLatin1Char('=') + (v.isNull() ? QStringLiteral("Null") : v.toString());
        }
        return partes.join(QStringLiteral("; "));
    }

private:
    const QStringList *campos_ = nullptr;
    std::array<dao::Variant, 8> valores_;
};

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

// Removes the preparation folder with what it holds; the folder is the run's own.
void descartaPreparo()
{
    liberaBloqueios();
    if (DirQoRH.isEmpty()) return; // no step 2: no preparation folder either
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

const Banco destinosPorFonte[] = {Banco::DestEMP, Banco::DestFUN, Banco::DestLAN, Banco::DestFCH};

// The mark of a preparation folder whose run completed: from the moment it exists, the folder's
// databases are the results, and a placing that was cut off (the program killed between two
// renames) is finished by the next run instead of being thrown away.
QString marcaCompleta() { return base::joinPath(PastaPreparo(), u".completa"); }

const Banco todosDestinos[] = {Banco::DestDBE, Banco::DestEMP, Banco::DestFUN, Banco::DestLAN, Banco::DestFCH};

// Renames every prepared database still in the folder over its place; then the new names are
// forced onto the disk, before the folder that held the databases goes.
bool renomeiaPreparados(bool mostraFalha)
{
    std::vector<std::pair<QString, QString>> pares; // the prepared database, its place
    for (Banco b : todosDestinos) {
        const QString destino = CaminhoBanco(b);
        pares.emplace_back(preparado(destino), destino);
    }
    QString falhou; // the place the failure is about
    try {
        aoLado([&pares, &falhou] {
            QStringList colocados;
            for (const auto &[pronto, destino] : pares) {
                falhou = destino;
                if (base::fileExists(pronto)) {
                    base::replaceFile(pronto, destino);
                    colocados << destino;
                }
            }
            falhou = colocados.value(0);
            base::syncFilesAndFolders(colocados);
        });
    } catch (const std::exception &e) {
        if (mostraFalha) ExibeErro(QStringLiteral("0"), falhou, numeroDe(e), descricaoDe(e));
        return false;
    }
    return true;
}

// The completed run's databases take the place of the earlier ones, each by one rename, after
// the folder has been marked complete. The databases and their names reach the disk before the
// mark is written, and the mark before the renames: after a power cut, a mark never stands over
// databases that are not whole.
bool colocaDestino()
{
    const QString marca = marcaCompleta();
    QStringList prontos;
    for (Banco b : todosDestinos) prontos << preparado(CaminhoBanco(b));
    try {
        aoLado([&prontos, &marca] {
            QStringList existentes;
            for (const QString &p : prontos)
                if (base::fileExists(p)) existentes << p;
            base::syncFilesAndFolders(existentes);
            base::writeFile(marca, QByteArray());
            base::syncFilesAndFolders({marca});
        });
    } catch (const std::exception &e) {
        ExibeErro(QStringLiteral("0"), marca, numeroDe(e), descricaoDe(e));
        descartaPreparo();
        return false;
    }
    if (!renomeiaPreparados(true)) {
        // Some results are in place already: the folder keeps its mark and the databases not
        // yet placed, and the next run places them before anything else, so the results are
        // never left part old, part new.
        liberaBloqueios();
        return false;
    }
    descartaPreparo();
    return true;
}

// The list of rows that could not be written, of values the tables refused and of what the
// converters left undone; an earlier list goes when this run had none of them.
void escreveFalhas()
{
    const QString arquivo = ArquivoFalhas();
    if (falhas().empty() && recusas().empty() && avisos().empty()) {
        Passa([&] {
            if (base::fileExists(arquivo)) base::deleteFile(arquivo);
        });
        return;
    }
    QString texto = QStringLiteral("Linhas não gravadas na conversão da %1 (%2 linha(s))\n")
                        .arg(PastaFonte())
                        .arg(falhas().size());
    // Each list's lines under the name of the converter they came from, in the order they came.
    const auto porConversor = [&texto](const auto &lista, const auto &linha) {
        QString grupo;
        bool primeiro = true;
        for (const auto &item : lista) {
            if (primeiro || item.conversor != grupo) {
                texto += QLatin1Char('\n') +
                         (item.conversor.isEmpty() ? QStringLiteral("(fora dos conversores)") : item.conversor) +
                         QLatin1Char('\n');
                grupo = item.conversor;
                primeiro = false;
            }
            texto += linha(item);
        }
    };
    const auto ouTraco = [](const QString &chave) { return chave.isEmpty() ? QStringLiteral("-") : chave; };
    porConversor(falhas(), [&](const FalhaGravacao &f) {
        return QStringLiteral("  Tabela %1; chave %2; %3: erro %4 - %5%6%7\n")
            .arg(f.tabela, ouTraco(f.chave), f.operacao)
            .arg(f.numero)
            .arg(f.descricao, f.codigoSqlite ? QStringLiteral(" (código SQLite %1)").arg(f.codigoSqlite) : QString(),
                 f.detalhe.isEmpty() ? QString() : QStringLiteral("; ") + f.detalhe);
    });
    if (!recusas().empty()) {
        texto += QStringLiteral("\nValores recusados (o campo ficou como estava): %1\n").arg(recusas().size());
        porConversor(recusas(), [&](const AtribuicaoRecusada &r) {
            return QStringLiteral("  Tabela %1; chave %2; campo %3; valor \"%4\": %5\n")
                .arg(r.tabela, ouTraco(r.chave), r.campo, r.valor,
                     r.numero ? QStringLiteral("erro %1 - %2").arg(r.numero).arg(r.descricao) : r.descricao);
        });
    }
    if (!avisos().empty()) {
        texto += QStringLiteral("\nDeixado de fora pelos conversores: %1 aviso(s)\n").arg(avisos().size());
        porConversor(avisos(), [&](const Aviso &a) {
            return QStringLiteral("  Tabela %1; chave %2: %3\n").arg(a.tabela, ouTraco(a.chave), a.texto);
        });
    }
    Passa([&] { base::writeFile(arquivo, texto.toUtf8()); });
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
    ErroNumero = numero;
    ErroLinhas[1] = textoCaminho;
    ErroLinhas[2] = QStringLiteral("Tabela = \"") + tabela + QLatin1Char('"');
    ErroLinhas[3] = descricao;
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

void RegistraRecusa(const dao::Recordset &rs, const QString &campo, const QString &valor, const QString &motivo)
{
    QString tabela;
    Passa([&] { tabela = rs.Name(); });
    recusas().push_back({conversorAtual(), tabela, chaveDaLinha(rs), campo, valor, 0, motivo});
}

namespace {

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
                             valor.isNull() ? QStringLiteral("Null") : valor.toString(), e.Number(), e.Description()});
        return false;
    } catch (const std::exception &e) {
        QString campo;
        Passa([&] { campo = nome(); });
        QString tabela;
        Passa([&] { tabela = rs.Name(); });
        recusas().push_back({conversorAtual(), tabela, chaveDaLinha(rs), campo,
                             valor.isNull() ? QStringLiteral("Null") : valor.toString(), 0, QString::fromUtf8(e.what())});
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

const std::vector<Aviso> &Avisos() { return avisos(); }

QStringList ResumoAvisos()
{
    std::vector<std::pair<QString, qint64>> tipos;
    for (const Aviso &a : avisos()) {
        auto it = std::find_if(tipos.begin(), tipos.end(), [&](const auto &t) { return t.first == a.resumo; });
        if (it == tipos.end()) tipos.emplace_back(a.resumo, a.quantidade);
        else it->second += a.quantidade;
    }
    QStringList out;
    for (const auto &[resumo, quantidade] : tipos)
        out << (quantidade > 0 ? QStringLiteral("%1 %2").arg(quantidade).arg(resumo) : resumo);
    return out;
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
        aoLado([&origem, &copia] { base::copyFile(origem, copia); });
        // The copy counts only once the run has completed and synced it (colocaDestino): SQLite's
        // own syncs at its commits would only hold the window up.
        HandleBanco(banco) = dao::OpenDatabase(copia, exclusivo ? dao::OpenMode::Exclusive : dao::OpenMode::SharedWrite,
                                               dao::CommitSync::ByCaller);
        return -1;
    } catch (const std::exception &e) {
        ExibeErro(QStringLiteral("0"), arquivoDestino, numeroDe(e), descricaoDe(e));
        return 0;
    }
}

void RetomaColocacao()
{
    if (DirQoRH.isEmpty() || !base::fileExists(marcaCompleta())) return;
    liberaBloqueios();
    // A folder whose renames cannot all be made now stays, with its mark, for a later run.
    if (renomeiaPreparados(false)) descartaPreparo();
}

qint16 PreparaDestino()
{
    // DirQoRH itself is never created: a missing one fails the copies with their error boxes.
    if (base::folderExists(DirQoRH)) {
        Passa([] { base::createFolder(base::joinPath(DirQoRH, PastaFonte())); });
        descartaPreparo();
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

    RetomaColocacao();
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
    if (!abreSlots(Lado::Origem) || PreparaDestino() < 5 || !abreSlots(Lado::Destino)) {
        encerraSemConcluir();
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
    if (!colocaDestino()) {
        mostraPainel(FasePainel::Oculta);
        return;
    }
    escreveFalhas();
    EtapaFeita[4] = true;
    DoEvents();
    mostraPainel(FasePainel::Concluido);
    QString extra;
    if (!falhas().empty() || !recusas().empty() || !avisos().empty()) {
        QStringList partes;
        if (!falhas().empty()) partes << QStringLiteral("%1 linha(s) não gravada(s)").arg(falhas().size());
        if (!recusas().empty()) partes << QStringLiteral("%1 valor(es) recusado(s)").arg(recusas().size());
        partes << ResumoAvisos();
        extra = partes.join(QStringLiteral(", ")) +
                QStringLiteral(": veja %1 na pasta Qo-RH/%2").arg(base::fileName(ArquivoFalhas()), PastaFonte());
    }
    ExibeMensagem(6, extra);
    mostraPainel(FasePainel::Oculta);
}

} // namespace workflow
