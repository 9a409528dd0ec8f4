// The header-title parser.
#include "workspace/TituloCabecalho.h"

#include <cmath>

namespace Module1 {

namespace {

enum Codigo { C, L, R, H, V, FC, BC, FN, FZ, FB, FI, FU, Codigos };

// The code at position i of t, its kind and length; false when none starts there.
bool codigoEm(const QString &t, int i, TituloCabecalho &r, bool (&visto)[Codigos], int &tamanho)
{
    if (t.at(i) != QLatin1Char('/') || i + 1 >= t.size())
        return false;
    const QStringView resto = QStringView(t).mid(i);
    auto marca = [&](Codigo k, int n) {
        if (visto[k])
            return false;
        visto[k] = true;
        tamanho = n;
        return true;
    };
    auto aspas = [&](int inicio, QString &valor) {
        if (inicio >= resto.size() || resto.at(inicio) != QLatin1Char('"'))
            return -1;
        const int fim = int(resto.indexOf(QLatin1Char('"'), inicio + 1));
        if (fim < 0)
            return -1;
        valor = resto.mid(inicio + 1, fim - inicio - 1).toString();
        return fim + 1;
    };
    auto liga = [&](Codigo k, std::optional<bool> &campo) {
        if (resto.size() < 4 || (resto.at(3) != QLatin1Char('0') && resto.at(3) != QLatin1Char('1')) || visto[k])
            return false;
        campo = resto.at(3) == QLatin1Char('1');
        return marca(k, 4);
    };
    if (resto.startsWith(QLatin1String("/c"))) {
        if (visto[C])
            return false;
        if (resto.size() > 2 && resto.at(2).isDigit() && resto.at(2).unicode() < 128) {
            r.expande = resto.at(2).digitValue();
            return marca(C, 3);
        }
        r.centro = true;
        return marca(C, 2);
    }
    if (resto.startsWith(QLatin1String("/l")) && marca(L, 2))
        return r.esquerda = true;
    if (resto.startsWith(QLatin1String("/r")) && marca(R, 2))
        return r.direita = true;
    if (resto.startsWith(QLatin1String("/h")) && marca(H, 2))
        return true;
    if (resto.startsWith(QLatin1String("/v")) && marca(V, 2))
        return true;
    if (resto.startsWith(QLatin1String("/fc")) && marca(FC, 3))
        return r.corTexto = true;
    if (resto.startsWith(QLatin1String("/bc")) && marca(BC, 3))
        return r.corFundo = true;
    QString valor;
    if (resto.startsWith(QLatin1String("/fn")) && !visto[FN]) {
        const int fim = aspas(3, valor);
        if (fim < 0)
            return false;
        r.fonte = valor;
        return marca(FN, fim);
    }
    if (resto.startsWith(QLatin1String("/fz")) && !visto[FZ]) {
        const int fim = aspas(3, valor);
        if (fim < 0)
            return false;
        bool ok = false;
        const double n = valor.trimmed().toDouble(&ok);
        r.tamanho = ok && std::isfinite(n) && std::fabs(n) < 1e6 ? int(std::lround(n)) : 0;
        return marca(FZ, fim);
    }
    if (resto.startsWith(QLatin1String("/fb")))
        return liga(FB, r.negrito);
    if (resto.startsWith(QLatin1String("/fi")))
        return liga(FI, r.italico);
    if (resto.startsWith(QLatin1String("/fu")))
        return liga(FU, r.sublinhado);
    return false;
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

    bool visto[Codigos] = {};
    QString texto;
    int fimCodigo = 0; // where the last code ended: a code may follow right there
    for (int i = 0; i < t.size();) {
        const bool limite = i == 0 || i == fimCodigo || t.at(i - 1) == QLatin1Char(' ');
        int tamanho = 0;
        if (limite && codigoEm(t, i, r, visto, tamanho)) {
            i += tamanho;
            fimCodigo = i;
            continue;
        }
        texto += t.at(i);
        ++i;
    }
    if (visto[V])
        r.orientacao = 3;
    else if (visto[H])
        r.orientacao = 0;
    r.texto = texto;
    return r;
}

} // namespace Module1
