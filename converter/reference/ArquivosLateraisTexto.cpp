// The averages flags from the source's "Médias.Txt" and the payroll bureau data merged into the
// human-resources system's "Birô.Txt". Birô.Txt is that system's only copy of its bureau data and
// every run of every source rewrites it: it is replaced in one step, only by a complete file, and
// never with an item blanked by a read that failed or broken by a value that cannot be written.
#include "reference/ArquivosLaterais.h"

#include "base/Errors.h"
#include "base/Files.h"
#include "base/Numbers.h"
#include "base/Paths.h"
#include "workflow/Comum.h"
#include "workflow/Conversao.h"
#include "workflow/Module1.h"
#include "workflow/Publicas.h"
#include "workflow/TextoDelimitado.h"

#include <QStringList>
#include <algorithm>
#include <cmath>
#include <map>
#include <vector>

namespace workflow {

using namespace Publicas;

namespace {

// ---- Averages ----

constexpr int MaximoEntradas = 100;
constexpr int UltimoCodigoFolha = 449;
// The worksheet rows searched for a payroll code; the rows after them are not.
constexpr int PrimeiraLinhaPlanilha = 2, UltimaLinhaBuscada = 849, UltimaLinhaPlanilha = 999;
const QString PeriodoMedias = QStringLiteral("195002");

struct Entrada {
    int codigo = 0;
    QString simNao = QStringLiteral("000011");
    QString horVal = QStringLiteral("HHHHHH");
    int linha = 0;
};

int codigoDoItem(const QString &item)
{
    double c = 0;
    Passa([&] { c = base::roundHalfEven(base::leadingNumber(item)); });
    return std::isfinite(c) && c >= 1 && c <= UltimoCodigoFolha ? int(c) : 0;
}

// The first worksheet row whose column 2 holds each payroll code, rows 2 to 999.
std::map<int, int> linhasDaPlanilha()
{
    std::map<int, int> linhas;
    grid::Spread &g = GradesDaJanela().Grade1;
    Passa([&] { g.SetCol(2); });
    for (int r = PrimeiraLinhaPlanilha; r <= UltimaLinhaPlanilha; ++r) {
        QString t;
        if (!Passa([&] {
                g.SetRow(r);
                t = g.Text();
            }))
            continue;
        const int c = codigoDoItem(t);
        if (c) linhas.emplace(c, r);
    }
    return linhas;
}

void gravaMedia(dao::Recordset &rs, int item, const QString &simNao, const QString &horVal, bool soNova)
{
    Passa([&] { rs.Seek(QStringLiteral("="), PeriodoMedias, short(item)); });
    if (Achou(rs)) {
        if (soNova || !Passa([&] { rs.Edit(); })) return;
    } else {
        if (!NovoRegistro(rs)) return;
        Atribui(rs, QStringLiteral("AnoMês"), PeriodoMedias);
        Atribui(rs, QStringLiteral("Item"), short(item));
    }
    Atribui(rs, QStringLiteral("SimNão"), simNao);
    Atribui(rs, QStringLiteral("HorVal"), horVal);
    Atualiza(rs);
}

// ---- Bureau ----

constexpr int ItensBureaux = 17, ItensBiro = 26, BaseBiro = 20;

// Birô item: the Bureaux item it takes (0: kept as it was).
constexpr int origemDoItem[ItensBiro + 1] = {0,  1,  0, 2, 3, 4,  5, 6, 0,  7, 8, 9, 10, 0,
                                             0,  11, 12, 0, 13, 0, 0, 14, 0, 15, 16, 0, 17};

QString tipoInscricao(const QString &item9, const QString &atual)
{
    if (item9.startsWith(QLatin1Char('1'))) return QStringLiteral("1 = CNPJ");
    if (item9.startsWith(QLatin1Char('2'))) return QStringLiteral("4=CNO (Cadastro Nacional de Obra)");
    if (item9.startsWith(QLatin1Char('3'))) return QStringLiteral("2 = CPF");
    return atual;
}

} // namespace

void ConverteMedias()
{
    InformaEtapa(QStringLiteral("MedRs"));
    const QString caminho = laterais::Caminho(base::joinPath(DirLirvo, PastaFonte()), QStringLiteral("Médias.Txt"));
    const std::optional<base::TextFile> arquivo = laterais::LeTexto(caminho);
    if (!arquivo) return;

    // Block b of the file sets position posicaoDoBloco[b] of the texts.
    static const int posicaoDoBloco[4] = {2, 1, 3, 4};
    std::vector<Entrada> entradas;
    std::vector<int> recusados;
    LeitorItens itens(arquivo->text);
    for (int b = 0; b < 4; ++b) {
        const qsizetype p = posicaoDoBloco[b] - 1;
        for (int registro = 1; registro <= 99; ++registro) {
            const int c = codigoDoItem(itens.ProximoOuVazio());
            const qint16 flag = ItemInteiro(itens.ProximoOuVazio()).value_or(0);
            if (!c) continue;
            auto e = std::find_if(entradas.begin(), entradas.end(), [c](const Entrada &x) { return x.codigo == c; });
            if (e == entradas.end()) {
                if (int(entradas.size()) == MaximoEntradas) {
                    if (std::find(recusados.begin(), recusados.end(), c) == recusados.end()) {
                        recusados.push_back(c);
                        laterais::Registra(caminho, QStringLiteral("bloco %1, registro %2").arg(b + 1).arg(registro),
                                           QStringLiteral("Ler"), 0,
                                           QStringLiteral("código %1 não convertido: o arquivo já tem %2 códigos").arg(c).arg(MaximoEntradas));
                    }
                    continue;
                }
                entradas.push_back({c});
                e = entradas.end() - 1;
            }
            e->simNao[p] = QLatin1Char('1');
            e->horVal[p] = flag == -1 ? QLatin1Char('H') : QLatin1Char('V');
        }
    }
    if (entradas.empty()) return;

    const std::map<int, int> linhas = linhasDaPlanilha();
    for (Entrada &e : entradas) {
        const auto it = linhas.find(e.codigo);
        if (it == linhas.end()) continue;
        if (it->second > UltimaLinhaBuscada)
            laterais::Registra(caminho, QStringLiteral("código %1").arg(e.codigo), QStringLiteral("Ler"), 0,
                               QStringLiteral("o evento está só na linha %1 da planilha, depois da %2: não convertido")
                                   .arg(it->second)
                                   .arg(UltimaLinhaBuscada));
        else
            e.linha = it->second;
    }

    dao::Recordset &rs = DstMedias;
    gravaMedia(rs, 0, Zeros[6], QStringLiteral("HHHHHH"), true);
    for (const Entrada &e : entradas)
        if (e.linha) gravaMedia(rs, e.linha, e.simNao, e.horVal, false);
}

void ConverteBureau()
{
    InformaEtapa(QStringLiteral("Birô!"));
    auto &aux = TextoAux;
    for (int i = 1; i <= 46; ++i) aux[size_t(i)].clear();

    const QString caminhoBureaux = laterais::Caminho(base::joinPath(DirLirvo, u"Basico"), QStringLiteral("Bureaux.Txt"));
    const std::optional<base::TextFile> bureaux = laterais::LeTexto(caminhoBureaux);
    if (!bureaux) return;
    LeitorItens itensBureaux(bureaux->text);
    for (int i = 1; i <= ItensBureaux; ++i) aux[size_t(i)] = itensBureaux.ProximoOuVazio();

    const QString caminho = laterais::Caminho(base::joinPath(DirQoRH, u"Basico"), QStringLiteral("Birô.Txt"));
    base::TextFile biro{QString(), bureaux->encoding};
    const bool existia = base::exists(caminho);
    if (existia) {
        const std::optional<base::TextFile> lido = laterais::LeTexto(caminho);
        if (!lido) return; // logged: the file stays as it is
        biro = *lido;
    }
    LeitorItens itensBiro(biro.text);
    for (int n = 1; n <= ItensBiro; ++n) aux[size_t(BaseBiro + n)] = itensBiro.ProximoOuVazio();
    // Items after the 26th stay after the 26 written, as they stand.
    const QString resto = itensBiro.Resto();

    for (int n = 1; n <= ItensBiro; ++n) {
        QString &atual = aux[size_t(BaseBiro + n)];
        QString novo;
        if (n == 10)
            novo = aux[8].left(2);
        else if (n == 11)
            novo = tipoInscricao(aux[9], atual);
        else if (origemDoItem[n])
            novo = aux[size_t(origemDoItem[n])];
        else
            continue;
        // A value that the file could not carry intact keeps the item as it was.
        QString motivo;
        if (novo.contains(QLatin1Char('"')))
            motivo = QStringLiteral("contém aspas");
        else if (novo.contains(QLatin1Char('\r')) || novo.contains(QLatin1Char('\n')))
            motivo = QStringLiteral("contém quebra de linha");
        else if (!base::encodeText(novo, biro.encoding))
            motivo = QStringLiteral("tem caractere que a codificação do arquivo não tem");
        if (motivo.isEmpty())
            atual = novo;
        else
            laterais::Registra(caminho, QStringLiteral("item %1").arg(n), QStringLiteral("Gravar"), 0,
                               QStringLiteral("valor de Bureaux.Txt recusado (%1): o item fica como estava").arg(motivo));
    }

    QString texto;
    for (int n = 1; n <= ItensBiro; ++n) {
        const std::optional<QString> linha = ItemEscrito(aux[size_t(BaseBiro + n)]);
        if (!linha) {
            laterais::Registra(caminho, QStringLiteral("item %1").arg(n), QStringLiteral("Gravar"), 0,
                               QStringLiteral("item que não pode ser gravado: arquivo não alterado"));
            return;
        }
        texto += *linha + QStringLiteral("\r\n");
    }
    texto += resto;
    if (existia && texto == biro.text) return; // nothing changed: the file keeps its bytes
    const std::optional<QByteArray> bytes = base::encodeText(texto, biro.encoding);
    if (!bytes) {
        laterais::Registra(caminho, QString(), QStringLiteral("Gravar"), base::InvalidCall,
                           QStringLiteral("texto com caractere fora de Windows-1252: arquivo não alterado"));
        return;
    }
    const QString pasta = base::parentPath(caminho);
    if (!base::folderExists(pasta)) {
        laterais::Registra(caminho, QString(), QStringLiteral("Gravar"), base::PathNotFound,
                           base::errorDescription(base::PathNotFound) + QStringLiteral(" - ") + pasta);
        return;
    }
    // Prepared with the databases and placed with them: a run that stops changes nothing.
    PreparaArquivoLateral(caminho, *bytes);
}

} // namespace workflow
