/*
 * Splits delimited text into items one by one, and turns single items into numbers or back into
 * written form. The reader's only state is a position in its text: each call skips blanks and
 * empty lines, takes a quoted or an unquoted item and then one separator, so the next call starts
 * right behind it. The two free functions keep no state, and the written form is one that the
 * reader gives back unchanged.
 */
#include "workflow/TextoDelimitado.h"

#include "base/Numbers.h"

#include <cmath>

namespace workflow {

namespace {

bool fimDeLinha(QChar c) { return c == QLatin1Char('\r') || c == QLatin1Char('\n'); }
bool branco(QChar c) { return c == QLatin1Char(' ') || c == QLatin1Char('\t'); }

} // namespace

std::optional<QString> LeitorItens::Proximo()
{
    const qsizetype n = texto_.size();
    // Blanks and empty lines before an item are no item.
    while (pos_ < n && (branco(texto_[pos_]) || fimDeLinha(texto_[pos_]))) ++pos_;
    // A separator ends an item and does not announce another: "a," gives one item, while "a,,b"
    // gives three, the middle one empty.
    if (pos_ >= n) return std::nullopt;

    QString item;
    if (texto_[pos_] == QLatin1Char('"')) {
        const qsizetype fecha = texto_.indexOf(QLatin1Char('"'), pos_ + 1);
        // A quote that is never closed takes the whole rest of the text, commas and line ends
        // included.
        const qsizetype fim = fecha < 0 ? n : fecha;
        item = texto_.mid(pos_ + 1, fim - pos_ - 1);
        pos_ = fecha < 0 ? n : fecha + 1;
        // Whatever stands between the closing quote and the separator is not part of the item.
        while (pos_ < n && texto_[pos_] != QLatin1Char(',') && !fimDeLinha(texto_[pos_])) ++pos_;
    } else {
        const qsizetype inicio = pos_;
        while (pos_ < n && texto_[pos_] != QLatin1Char(',') && !fimDeLinha(texto_[pos_])) ++pos_;
        item = texto_.mid(inicio, pos_ - inicio);
        while (!item.isEmpty() && branco(item.back())) item.chop(1);
    }
    // One separator: a comma, or one line end (CR LF counts once).
    if (pos_ < n) {
        if (texto_[pos_] == QLatin1Char(','))
            ++pos_;
        else {
            const bool cr = texto_[pos_] == QLatin1Char('\r');
            ++pos_;
            if (cr && pos_ < n && texto_[pos_] == QLatin1Char('\n')) ++pos_;
        }
    }
    return item;
}

std::optional<qint16> ItemInteiro(const QString &item)
{
    const QString t = item.trimmed();
    if (t.compare(QLatin1String("#TRUE#"), Qt::CaseInsensitive) == 0) return qint16(-1);
    if (t.compare(QLatin1String("#FALSE#"), Qt::CaseInsensitive) == 0) return qint16(0);
    try {
        const double v = base::roundHalfEven(base::leadingNumber(t));
        // The range is tested on the double, before the narrowing: 32767.5 rounds to 32768 and
        // gives nothing, -32768.5 rounds to -32768 and passes.
        if (std::isfinite(v) && v >= -32768 && v <= 32767) return qint16(v);
    } catch (...) {
    }
    return std::nullopt;
}

std::optional<QString> ItemEscrito(const QString &item)
{
    if (!item.contains(QLatin1Char('"'))) return QLatin1Char('"') + item + QLatin1Char('"');
    // The item holds at least the double quote here, so front() and back() have a character to
    // read.
    const bool lidoSemAspas = !item.startsWith(QLatin1Char('"')) && !item.contains(QLatin1Char(',')) &&
                              !item.contains(QLatin1Char('\r')) && !item.contains(QLatin1Char('\n')) &&
                              !branco(item.front()) && !branco(item.back());
    if (lidoSemAspas) return item;
    return std::nullopt;
}

} // namespace workflow
