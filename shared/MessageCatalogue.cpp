// Loading of the catalogue files compiled into the program as Qt resources.
#include "shared/MessageCatalogue.h"

#include <QFile>
#include <QIODevice>
#include <QStringList>
#include <QtDebug>

// Parses tab-separated catalogue text into a map from message number to row and keeps each parsed
// catalogue for the life of the program. The two accessors at the end load their resource on the
// first call through fromResource, which registers the resources, opens the file and hands it to
// Catalogo::le. A file that cannot be opened or parsed is logged and replaced by an empty
// catalogue, so callers still get a valid reference and linha answers nullptr.
static void initSharedResources()
{
    // The macro declares an external function, so it must be expanded outside any namespace;
    // inside shared the linker would look for another symbol.
    Q_INIT_RESOURCE(shared);
}

namespace shared {

namespace {

QString unescape(const QString &cell)
{
    QString out;
    out.reserve(cell.size());
    for (qsizetype i = 0; i < cell.size(); ++i) {
        const QChar c = cell.at(i);
        // A backslash that ends the cell has no partner and is kept; this test also keeps the ++i
        // below in range.
        if (c != QLatin1Char('\\') || i + 1 == cell.size()) {
            out.append(c);
            continue;
        }
        const QChar e = cell.at(++i);
        if (e == QLatin1Char('r'))
            out.append(QLatin1Char('\r'));
        else if (e == QLatin1Char('n'))
            out.append(QLatin1Char('\n'));
        else if (e == QLatin1Char('t'))
            out.append(QLatin1Char('\t'));
        else
            out.append(e);
    }
    return out;
}

// Text that is not a number counts as off, while 1, -1 and 0.5 all count as on.
bool flag(const QString &cell)
{
    bool ok = false;
    const double v = cell.trimmed().toDouble(&ok);
    return ok && v != 0.0;
}

const Catalogo &fromResource(const QString &path)
{
    initSharedResources();
    QFile file(path);
    QString erro;
    std::optional<Catalogo> cat;
    if (file.open(QIODevice::ReadOnly))
        cat = Catalogo::le(file, &erro);
    else
        erro = file.errorString();
    if (!cat) {
        qWarning("message catalogue %s unreadable: %s", qPrintable(path), qPrintable(erro));
        cat = Catalogo();
    }
    // Inserting into a std::map moves none of its other elements, so references handed out earlier
    // stay valid when the second catalogue is loaded.
    static std::map<QString, Catalogo> loaded;
    return loaded.emplace(path, std::move(*cat)).first->second;
}

} // namespace

std::optional<Catalogo> Catalogo::le(QIODevice &arquivo, QString *erro)
{
    auto fail = [&](const QString &why) {
        if (erro)
            *erro = why;
        return std::optional<Catalogo>();
    };
    const QString text = QString::fromUtf8(arquivo.readAll());
    QStringList lines = text.split(QLatin1Char('\n'));
    if (lines.isEmpty() || lines.first().isEmpty())
        return fail(QStringLiteral("no heading line"));
    Catalogo cat;
    for (qsizetype n = 1; n < lines.size(); ++n) {
        QString line = lines.at(n);
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        if (line.isEmpty())
            continue;
        const QStringList cells = line.split(QLatin1Char('\t'));
        // The heading is n = 0, so n + 1 is the line as an editor counts it.
        if (cells.size() != 10)
            return fail(QStringLiteral("line %1: %2 columns, 10 expected").arg(n + 1).arg(cells.size()));
        bool ok = false;
        const qint32 numero = cells.at(0).toInt(&ok);
        if (!ok || cat.linhas_.count(numero))
            return fail(QStringLiteral("line %1: bad or repeated number").arg(n + 1));
        LinhaCatalogo row;
        // Unescaping comes after the split, so an escaped tab inside a text adds no column.
        row.tipo = unescape(cells.at(1));
        row.titulo = unescape(cells.at(2));
        row.linha1 = unescape(cells.at(3));
        row.linha2 = unescape(cells.at(4));
        row.entrada = flag(cells.at(5));
        row.ok = flag(cells.at(6));
        row.sim = flag(cells.at(7));
        row.nao = flag(cells.at(8));
        row.cancelar = flag(cells.at(9));
        cat.linhas_.emplace(numero, row);
    }
    return cat;
}

const LinhaCatalogo *Catalogo::linha(qint32 numero) const
{
    const auto it = linhas_.find(numero);
    return it == linhas_.end() ? nullptr : &it->second;
}

QList<qint32> Catalogo::numeros() const
{
    QList<qint32> out;
    // The map is ordered, so the numbers come out ascending.
    for (const auto &[n, row] : linhas_)
        out.append(n);
    return out;
}

const Catalogo &CatalogoMensagens()
{
    static const Catalogo &cat = fromResource(QStringLiteral(":/shared/CatalogoMensagens.tsv"));
    return cat;
}

const Catalogo &CatalogoMensagensDadiduvuz()
{
    static const Catalogo &cat = fromResource(QStringLiteral(":/shared/CatalogoMensagensDadiduvuz.tsv"));
    return cat;
}

} // namespace shared
