// The header-title parser.
#include "workspace/TituloCabecalho.h"

#include <cmath>
#include <initializer_list>

namespace Module1 {

namespace {

// The first place of any of the spellings of a code in t; -1 when none is there.
qsizetype primeiro(const QString &t, std::initializer_list<const char *> grafias)
{
    qsizetype p = -1;
    for (const char *g : grafias) {
        const qsizetype i = t.indexOf(QLatin1String(g));
        if (i >= 0 && (p < 0 || i < p))
            p = i;
    }
    return p;
}

// Takes out a code of fixed length at its first place; true when it was there.
bool retira(QString &t, std::initializer_list<const char *> grafias, int tamanho)
{
    const qsizetype p = primeiro(t, grafias);
    if (p < 0)
        return false;
    t.remove(p, tamanho);
    return true;
}

// A code followed by a value between double quotes ("/fn", "/fz"): the value, and the code taken
// out up to its closing quote; nothing, and the text left as it is, when the quotes are missing.
std::optional<QString> retiraComValor(QString &t, std::initializer_list<const char *> grafias)
{
    const qsizetype p = primeiro(t, grafias);
    if (p < 0)
        return std::nullopt;
    const qsizetype abre = p + 3;
    if (abre >= t.size() || t.at(abre) != QLatin1Char('"'))
        return std::nullopt;
    const qsizetype fecha = t.indexOf(QLatin1Char('"'), abre + 1);
    if (fecha < 0)
        return std::nullopt;
    const QString valor = t.mid(abre + 1, fecha - abre - 1);
    t.remove(p, fecha - p + 1);
    return valor;
}

} // namespace

TituloCabecalho LeTituloCabecalho(const QString &titulo, bool coluna)
{
    TituloCabecalho r;
    QString t = titulo;
    if (t.startsWith(QLatin1String("[0]")))
        r.destino = TituloCabecalho::Destino::Canto;
    else if (coluna && t.startsWith(QLatin1String("[1]")))
        r.destino = TituloCabecalho::Destino::Linha1;
    else if (coluna && t.startsWith(QLatin1String("[2]")))
        r.destino = TituloCabecalho::Destino::Linha2;
    if (r.destino != TituloCabecalho::Destino::Proprio)
        t.remove(0, 3);

    // Each code is looked for from the first character of what the codes before it left.
    if (const qsizetype p = primeiro(t, {"/c"}); p >= 0) {
        const bool digito = p + 2 < t.size() && t.at(p + 2) >= QLatin1Char('0') && t.at(p + 2) <= QLatin1Char('9');
        if (digito)
            r.expande = t.at(p + 2).digitValue();
        else
            r.centro = true;
        t.remove(p, digito ? 3 : 2);
    }
    r.esquerda = retira(t, {"/l"}, 2);
    r.direita = retira(t, {"/r"}, 2);
    if (retira(t, {"/h"}, 2))
        r.orientacao = 0;
    if (retira(t, {"/v"}, 2))
        r.orientacao = 3;
    r.corTexto = retira(t, {"/fc"}, 3);
    r.corFundo = retira(t, {"/bc"}, 3);
    r.fonte = retiraComValor(t, {"/fn"});
    // The title's input box names the size code "/Fz".
    if (const std::optional<QString> valor = retiraComValor(t, {"/fz", "/Fz"})) {
        bool ok = false;
        const double n = valor->trimmed().toDouble(&ok);
        r.tamanho = ok && std::isfinite(n) && std::fabs(n) < 1e6 ? int(std::lround(n)) : 0;
    }
    const struct {
        const char *desliga, *liga;
        std::optional<bool> TituloCabecalho::*campo;
    } chaves[] = {{"/fb0", "/fb1", &TituloCabecalho::negrito},
                  {"/fi0", "/fi1", &TituloCabecalho::italico},
                  {"/fu0", "/fu1", &TituloCabecalho::sublinhado}};
    for (const auto &c : chaves) {
        if (retira(t, {c.desliga}, 4))
            r.*c.campo = false;
        if (retira(t, {c.liga}, 4))
            r.*c.campo = true;
    }
    r.texto = t;
    return r;
}

} // namespace Module1
