// The text, number and date services.
#include "workspace/ServicosTexto.h"

#include "base/Numbers.h"
#include "shared/DateText.h"

#include <QStringList>
#include <cmath>

namespace Module1 {

namespace {

// Covers the graphic ASCII range from '!' to '~' minus letters and digits. The space lies below it
// and accented letters above it, so neither counts as punctuation.
bool pontuacao(QChar c)
{
    const char16_t u = c.unicode();
    return u >= '!' && u <= '~' && !((u >= '0' && u <= '9') || (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z'));
}

bool separaPalavra(QChar c)
{
    const char16_t u = c.unicode();
    return u == ' ' || u == '\t' || u == '\n' || u == '\v' || u == '\f' || u == '\r' || u == 0;
}

// The value of a piece's leading digits, spaces inside skipped; no digit gives 0.
qint64 valorDigitos(QStringView t)
{
    qint64 v = 0;
    for (QChar c : t) {
        if (c == QLatin1Char(' '))
            continue;
        // isDigit also accepts digits of other scripts. Those lie above '9' and stop the reading
        // here, so the subtraction below stays within 0 to 9.
        if (!c.isDigit() || c.unicode() > '9')
            break;
        // The cap keeps a long run of digits from overflowing.
        v = std::min<qint64>(v * 10 + (c.unicode() - '0'), 100000000);
    }
    return v;
}

// The text without its leading and trailing spaces (other blanks stay).
QString semEspacosFora(const QString &t)
{
    qsizetype a = 0, b = t.size();
    while (a < b && t.at(a) == QLatin1Char(' '))
        ++a;
    while (b > a && t.at(b - 1) == QLatin1Char(' '))
        --b;
    return t.mid(a, b - a);
}

} // namespace

// Positions count from 1: "abcdef" with start 2 and count 3 gives "aef". A count that runs past
// the end cuts up to the end.
void RetiraTexto(QString &texto, qint16 inicio, qint16 quantos)
{
    // A start and count past 16 bits together cut nothing.
    if (inicio < 1 || quantos < 1 || inicio > texto.size() || int(inicio) + int(quantos) > 32767)
        return;
    texto.remove(inicio - 1, quantos);
}

// Works in two passes: "MARIA DOS SANTOS" first becomes "Maria Dos Santos", then "Maria dos
// Santos". The particles are searched with their capital, so the first pass must be finished. Each
// includes its trailing space, so a text ending in "Da" keeps the capital.
QString NomeProprio(const QString &texto)
{
    if (texto.isEmpty())
        return QString();
    QString t = texto;
    bool inicio = true;
    for (qsizetype i = 0; i < t.size(); ++i) {
        const QChar c = t.at(i);
        if (separaPalavra(c)) {
            inicio = true;
            continue;
        }
        t[i] = inicio ? c.toUpper() : c.toLower();
        inicio = false;
    }
    for (const char *p : {"Do ", "Da ", "De ", "Dos ", "Das "}) {
        const QString particula = QString::fromLatin1(p);
        for (qsizetype i = t.indexOf(particula); i >= 0; i = t.indexOf(particula, i + 1))
            t[i] = t.at(i).toLower();
    }
    return t;
}

QString TrocaTexto(const QString &texto, const QString &procurado, const QString &substituto)
{
    // An empty search text would match at every position without advancing, and the loop would
    // never end.
    if (procurado.isEmpty())
        return texto;
    QString r;
    r.reserve(texto.size());
    for (qsizetype i = 0; i < texto.size();) {
        if (QStringView(texto).mid(i).startsWith(procurado)) {
            r += substituto;
            i += procurado.size();
        } else {
            r += texto.at(i++);
        }
    }
    return r;
}

void Arredonda(double &valor, qint16 decimais)
{
    const double f = std::pow(10.0, double(decimais));
    // For 1234 and -2 places, f is 0.01: 12.34 + 0.5 is floored to 12, which gives 1200. When the
    // power overflows or falls to zero the result is not finite, and the value is kept.
    const double r = std::floor(valor * f + 0.5) / f;
    if (std::isfinite(r))
        valor = r;
}

void CompletaData(QString &texto, const QDate &hoje)
{
    const QString brancos(10, QLatin1Char(' '));
    const QString limpo = SemPontuacao(texto);
    if (limpo.isEmpty()) {
        texto = brancos;
        return;
    }
    // The parts as typed between separators, else by their places.
    QStringList partes;
    QString parte;
    bool comSeparador = false;
    for (QChar c : semEspacosFora(texto)) {
        if (pontuacao(c)) {
            comSeparador = true;
            // Empty pieces are dropped, so "1//2" reads like "1/2".
            if (!parte.isEmpty())
                partes << parte;
            parte.clear();
        } else {
            parte += c;
        }
    }
    if (!parte.isEmpty())
        partes << parte;
    qint64 dia, mes, ano;
    if (comSeparador) {
        dia = valorDigitos(partes.value(0));
        mes = valorDigitos(partes.value(1));
        ano = partes.size() < 3 ? hoje.year() : valorDigitos(QStringView(partes.at(2)).left(4));
        // The year -1 marks a refusal, which the test below turns into blanks. "2020/1/2" ends
        // here, because its first part has more than two characters.
        if (partes.value(0).trimmed().size() > 2 || partes.value(1).trimmed().size() > 2 || partes.size() > 3)
            dia = 0, mes = 0, ano = -1; // not a date of day, month and year
    } else {
        dia = valorDigitos(QStringView(limpo).mid(0, 2));
        mes = valorDigitos(QStringView(limpo).mid(2, 2));
        ano = limpo.size() < 5 ? hoje.year() : valorDigitos(QStringView(limpo).mid(4, 4));
    }
    if (ano < 0) {
        texto = brancos;
        return;
    }
    // A day or month that cannot be used is replaced, not refused: "0/13/2020" becomes day 01 of
    // the month of `hoje`.
    if (dia < 1)
        dia = 1;
    if (mes < 1 || mes > 12)
        mes = hoje.month();
    // Short years are widened by range: 30 gives 2030, 31 gives 1931, 985 gives 1985. A year part
    // without digits reads as 0 and gives 2000.
    if (ano > 9999)
        ano = hoje.year();
    else if (ano < 31)
        ano += 2000;
    else if (ano < 100)
        ano += 1900;
    else if (ano < 1000)
        ano += 1000;
    texto = QStringLiteral("%1/%2/%3")
                .arg(dia, 2, 10, QLatin1Char('0'))
                .arg(mes, 2, 10, QLatin1Char('0'))
                .arg(ano, 4, 10, QLatin1Char('0'));
    // The finished text is converted back to a day number, and one outside these limits blanks the
    // field.
    const qint32 n = shared::ValorData(texto);
    if (n < -657433 || n >= 2958466)
        texto = brancos;
}

void CompletaData(QString &texto)
{
    CompletaData(texto, QDate::currentDate());
}

// Trimming comes before the removal, so a space uncovered by a removed character stays: "- 5"
// gives " 5". From index 32767 on, characters are copied even when they are punctuation.
QString SemPontuacao(const QString &texto)
{
    const QString t = semEspacosFora(texto);
    QString r;
    r.reserve(t.size());
    for (qsizetype i = 0; i < t.size(); ++i)
        if (i >= 32767 || !pontuacao(t.at(i)))
            r += t.at(i);
    return r;
}

} // namespace Module1
