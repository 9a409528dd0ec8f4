// Reading and writing the usage configuration, line for line in the same order and types.
#include "workspace/Configuracao.h"

#include "base/Errors.h"
#include "base/Files.h"

#include <QFile>
#include <QList>
#include <QStringList>
#include <optional>
#include <limits>

namespace workspace {

namespace {

// The lines of the file without their ends; a line past the end is missing (nullopt).
class Linhas {
public:
    explicit Linhas(const QByteArray &bytes)
    {
        QList<QByteArray> partes = bytes.split('\n');
        if (!partes.isEmpty() && partes.last().isEmpty())
            partes.removeLast();
        for (QByteArray &p : partes) {
            if (p.endsWith('\r'))
                p.chop(1);
            linhas_ << QString::fromLatin1(p);
        }
    }
    // The next line, or nullptr past the end.
    const QString *proxima()
    {
        return pos_ < linhas_.size() ? &linhas_[pos_++] : nullptr;
    }

private:
    QStringList linhas_;
    int pos_ = 0;
};

// The leading number of a text (spaces around it ignored), as the file writes numbers.
std::optional<qint64> numeroInicial(const QString &texto)
{
    const QString t = texto.trimmed();
    int i = 0;
    if (i < t.size() && (t[i] == QLatin1Char('-') || t[i] == QLatin1Char('+')))
        ++i;
    const int inicio = i;
    while (i < t.size() && t[i].isDigit() && i - inicio < 18)
        ++i;
    if (i == inicio)
        return std::nullopt;
    return t.left(i).toLongLong();
}

void leLong(Linhas &l, qint32 &alvo)
{
    if (const QString *s = l.proxima())
        if (const auto n = numeroInicial(*s); n && *n >= std::numeric_limits<qint32>::min() &&
                                              *n <= std::numeric_limits<qint32>::max())
            alvo = qint32(*n);
}

// A tone or a length: a text without a number reads as 0, a value beyond an Integer is skipped.
void leInteiro(Linhas &l, qint16 &alvo)
{
    if (const QString *s = l.proxima()) {
        const auto n = numeroInicial(*s);
        if (!n)
            alvo = 0;
        else if (*n >= -32768 && *n <= 32767)
            alvo = qint16(*n);
    }
}

QByteArray numero(qint64 n)
{
    // A space stands where a negative number has its minus sign.
    return (n < 0 ? QByteArray::number(n) : ' ' + QByteArray::number(n)) + "\r\n";
}

QByteArray flag(bool b)
{
    return b ? "True\r\n" : "False\r\n";
}

} // namespace

qint32 DocaValida(qint32 codigo)
{
    switch (codigo) {
    case 1:
    case 2:
    case 4:
    case 8:
    case 16:
        return codigo;
    default:
        return 4;
    }
}

bool LeConfiguracao(const QString &arquivo, ConfiguracaoUso &cfg)
{
    QFile f(arquivo);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    Linhas l(f.readAll());
    leLong(l, cfg.CorTextoBarras);
    leLong(l, cfg.CorFundoBarras);
    leLong(l, cfg.CorAreaLivre);
    leLong(l, cfg.CorJanelas);
    for (EstadoBarra &b : cfg.barras) {
        if (const QString *s = l.proxima()) {
            const auto n = numeroInicial(*s);
            b.doca = DocaValida(n && *n >= 0 && *n <= 99 ? qint32(*n) : 0);
        }
        for (qint32 &v : b.lugar)
            leLong(l, v);
        if (const QString *s = l.proxima())
            b.visivel = *s != QLatin1String("False");
        leInteiro(l, b.novaLinha);
    }
    for (int n = 1; n <= 15; ++n)
        if (const QString *s = l.proxima())
            cfg.Opcionais[size_t(n)] = *s == QLatin1String("True");
    for (int n = 1; n <= 5; ++n) {
        leInteiro(l, cfg.BeepFrequencia[size_t(n)]);
        leInteiro(l, cfg.BeepDuracao[size_t(n)]);
    }
    return true;
}

QByteArray TextoConfiguracao(const ConfiguracaoUso &cfg)
{
    QByteArray t;
    t += numero(cfg.CorTextoBarras);
    t += numero(cfg.CorFundoBarras);
    t += numero(cfg.CorAreaLivre);
    t += numero(cfg.CorJanelas);
    for (const EstadoBarra &b : cfg.barras) {
        t += numero(b.doca);
        for (qint32 v : b.lugar)
            t += numero(v);
        t += flag(b.visivel);
        t += numero(b.novaLinha);
    }
    for (int n = 1; n <= 15; ++n)
        t += flag(cfg.Opcionais[size_t(n)]);
    for (int n = 1; n <= 5; ++n) {
        t += numero(cfg.BeepFrequencia[size_t(n)]);
        t += numero(cfg.BeepDuracao[size_t(n)]);
    }
    return t;
}

bool GravaConfiguracao(const QString &arquivo, const ConfiguracaoUso &cfg, QString *erro)
{
    try {
        base::writeFile(arquivo, TextoConfiguracao(cfg));
        return true;
    } catch (const base::RuntimeError &e) {
        if (erro)
            *erro = e.detail().isEmpty() ? e.description() : e.description() + QStringLiteral(": ") + e.detail();
        return false;
    }
}

} // namespace workspace
