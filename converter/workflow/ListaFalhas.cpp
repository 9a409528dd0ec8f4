// The failure list's text and the end message's words for it.
#include "workflow/ListaFalhas.h"

#include <QHash>

#include <algorithm>
#include <utility>

namespace workflow {

namespace {

QString nomeConversor(const QString &conversor)
{
    return conversor.isEmpty() ? QStringLiteral("(fora dos conversores)") : conversor;
}

QString ouTraco(const QString &chave) { return chave.isEmpty() ? QStringLiteral("-") : chave; }

// The items of each converter, converters in the order first met.
template <class Item> std::vector<std::pair<QString, std::vector<const Item *>>> porConversor(const std::vector<Item> &itens)
{
    std::vector<std::pair<QString, std::vector<const Item *>>> grupos;
    QHash<QString, size_t> onde;
    for (const Item &item : itens) {
        const auto it = onde.constFind(item.conversor);
        size_t i = it == onde.cend() ? grupos.size() : *it;
        if (i == grupos.size()) {
            onde.insert(item.conversor, i);
            grupos.emplace_back(item.conversor, std::vector<const Item *>{});
        }
        grupos[i].second.push_back(&item);
    }
    return grupos;
}

// Each kind of the items once, in the order first met, with the weights of its items added up.
template <class Item, class Tipo, class Peso>
std::vector<std::pair<QString, qint64>> somaPorTipo(const std::vector<const Item *> &itens, Tipo tipo, Peso peso)
{
    std::vector<std::pair<QString, qint64>> tipos;
    for (const Item *item : itens) {
        const QString t = tipo(*item);
        auto it = std::find_if(tipos.begin(), tipos.end(), [&](const auto &p) { return p.first == t; });
        if (it == tipos.end()) tipos.emplace_back(t, peso(*item));
        else it->second += peso(*item);
    }
    return tipos;
}

// "kind: count" for each kind of the items.
template <class Item, class Tipo> QStringList contaPorTipo(const std::vector<const Item *> &itens, Tipo tipo)
{
    QStringList out;
    for (const auto &[t, n] : somaPorTipo(itens, tipo, [](const Item &) { return 1; }))
        out << QStringLiteral("%1: %2").arg(t).arg(n);
    return out;
}

// One kind of the list: its title, its items, the words for their kinds in the head, their lines.
template <class Item, class Tipos, class Linha> struct Secao {
    QString titulo;
    const std::vector<Item> &itens;
    Tipos tipos;  // QStringList(const std::vector<const Item *> &): the kinds' lines of one converter
    Linha linha;  // QString(const Item &): the item's line, ending in a line break
};
template <class Item, class Tipos, class Linha>
Secao(QString, const std::vector<Item> &, Tipos, Linha) -> Secao<Item, Tipos, Linha>;

// The head's part for one kind: its count, each converter's count and the converter's kinds.
template <class S> void cabeca(QString &texto, const S &secao)
{
    if (secao.itens.empty()) return;
    texto += QStringLiteral("  %1: %2\n").arg(secao.titulo).arg(secao.itens.size());
    for (const auto &[conversor, itens] : porConversor(secao.itens)) {
        texto += QStringLiteral("    %1: %2\n").arg(nomeConversor(conversor)).arg(itens.size());
        for (const QString &tipo : secao.tipos(itens)) texto += QStringLiteral("      ") + tipo + QLatin1Char('\n');
    }
}

// Every line of one kind, under the name of the converter it came from, in the order they came.
template <class S> void corpo(QString &texto, const S &secao)
{
    if (secao.itens.empty()) return;
    texto += QStringLiteral("\n%1: %2\n").arg(secao.titulo).arg(secao.itens.size());
    QString grupo;
    bool primeiro = true;
    for (const auto &item : secao.itens) {
        if (primeiro || item.conversor != grupo) {
            texto += QLatin1Char('\n') + nomeConversor(item.conversor) + QLatin1Char('\n');
            grupo = item.conversor;
            primeiro = false;
        }
        texto += secao.linha(item);
    }
}

} // namespace

QStringList ResumoPorTipo(const std::vector<const Aviso *> &avisos)
{
    QStringList out;
    for (const auto &[resumo, quantidade] :
         somaPorTipo(avisos, [](const Aviso &a) { return a.resumo; }, [](const Aviso &a) { return a.quantidade; }))
        out << (quantidade > 0 ? QStringLiteral("%1 %2").arg(quantidade).arg(resumo) : resumo);
    return out;
}

QString ContagemOcorrencias(const Ocorrencias &o)
{
    // Words in the number's own form, shorter than "(s)": the end message's line must hold
    // counts of five digits.
    const auto conta = [](size_t n, const char *um, const char *varios) {
        return QString::number(n) + QLatin1Char(' ') + QString::fromUtf8(n == 1 ? um : varios);
    };
    QStringList partes;
    if (!o.falhas.empty()) partes << conta(o.falhas.size(), "linha não gravada", "linhas não gravadas");
    if (!o.recusas.empty()) partes << conta(o.recusas.size(), "valor recusado", "valores recusados");
    if (!o.avisos.empty()) partes << conta(o.avisos.size(), "aviso", "avisos");
    return partes.join(QStringLiteral(", "));
}

QString TextoListaFalhas(const QString &pastaFonte, const Ocorrencias &o)
{
    const Secao falhas{
        QStringLiteral("Linhas não gravadas"), o.falhas,
        [](const std::vector<const FalhaGravacao *> &itens) {
            return contaPorTipo(itens, [](const FalhaGravacao &f) {
                return QStringLiteral("%1, %2, erro %3").arg(f.tabela, f.operacao).arg(f.numero);
            });
        },
        [](const FalhaGravacao &f) {
            return QStringLiteral("  Tabela %1; chave %2; %3: erro %4 - %5%6%7\n")
                .arg(f.tabela, ouTraco(f.chave), f.operacao)
                .arg(f.numero)
                .arg(f.descricao, f.codigoSqlite ? QStringLiteral(" (código SQLite %1)").arg(f.codigoSqlite) : QString(),
                     f.detalhe.isEmpty() ? QString() : QStringLiteral("; ") + f.detalhe);
        }};
    const Secao recusas{
        QStringLiteral("Valores recusados (o campo ficou como estava)"), o.recusas,
        [](const std::vector<const AtribuicaoRecusada *> &itens) {
            return contaPorTipo(itens, [](const AtribuicaoRecusada &r) {
                return QStringLiteral("%1, campo %2").arg(r.tabela, r.campo);
            });
        },
        [](const AtribuicaoRecusada &r) {
            const QString valor = r.valor ? QStringLiteral("valor \"%1\"").arg(*r.valor) : QStringLiteral("sem valor");
            return QStringLiteral("  Tabela %1; chave %2; campo %3; %4: %5\n")
                .arg(r.tabela, ouTraco(r.chave), r.campo, valor,
                     r.numero ? QStringLiteral("erro %1 - %2").arg(r.numero).arg(r.descricao) : r.descricao);
        }};
    const Secao avisos{QStringLiteral("Avisos"), o.avisos, &ResumoPorTipo, [](const Aviso &a) {
                           return QStringLiteral("  Tabela %1; chave %2: %3\n").arg(a.tabela, ouTraco(a.chave), a.texto);
                       }};

    QString texto = QStringLiteral("Conversão da %1: %2\n\nResumo por tipo e conversor\n")
                        .arg(pastaFonte, ContagemOcorrencias(o));
    cabeca(texto, falhas);
    cabeca(texto, recusas);
    cabeca(texto, avisos);
    corpo(texto, falhas);
    corpo(texto, recusas);
    corpo(texto, avisos);
    return texto;
}

QString ExtraConclusao(const Ocorrencias &o, const QString &arquivo)
{
    if (o.vazia()) return QString();
    // The box has two lines: the counts on the first, the path whole on the second.
    return ContagemOcorrencias(o) + QStringLiteral(": veja\n") + arquivo;
}

} // namespace workflow
