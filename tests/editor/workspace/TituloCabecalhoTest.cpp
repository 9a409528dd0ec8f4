// The header-title parser as one table: the title typed, for a row or a column, and the text
// and codes it gives.
#include "workspace/TituloCabecalho.h"

#include <gtest/gtest.h>

using Module1::LeTituloCabecalho;
using Module1::TituloCabecalho;
using D = TituloCabecalho::Destino;

namespace {

TituloCabecalho so(const QString &texto)
{
    TituloCabecalho t;
    t.texto = texto;
    return t;
}

} // namespace

TEST(TituloCabecalho, TitlesGiveTheirTextAndCodes)
{
    struct Caso {
        const char *titulo;
        bool coluna;
        TituloCabecalho esperado;
    };
    std::vector<Caso> casos;
    auto caso = [&](const char *titulo, bool coluna, auto &&ajusta) {
        TituloCabecalho t;
        ajusta(t);
        casos.push_back({titulo, coluna, t});
    };
    casos.push_back({"Total", false, so("Total")});
    casos.push_back({"", true, so("")});
    // A code counts anywhere in the title, inside a word too.
    caso("Soma/c3/fb1", true, [](TituloCabecalho &t) { t.expande = 3; t.negrito = true; t.texto = "Soma"; });
    caso("Km/h", true, [](TituloCabecalho &t) { t.orientacao = 0; t.texto = "Km"; });
    caso("Saldo c/c/fb1", true, [](TituloCabecalho &t) { t.centro = true; t.negrito = true; t.texto = "Saldo c"; });
    caso("Total/fn\"Liberation Serif\"/r", true, [](TituloCabecalho &t) {
        t.direita = true;
        t.fonte = QStringLiteral("Liberation Serif");
        t.texto = "Total";
    });
    caso("[0]Total", false, [](TituloCabecalho &t) { t.destino = D::Canto; t.texto = "Total"; });
    caso("[0]Total", true, [](TituloCabecalho &t) { t.destino = D::Canto; t.texto = "Total"; });
    casos.push_back({"[1]Total", false, so("[1]Total")});
    caso("[1]Total", true, [](TituloCabecalho &t) { t.destino = D::Linha1; t.texto = "Total"; });
    caso("[2]Total", true, [](TituloCabecalho &t) { t.destino = D::Linha2; t.texto = "Total"; });
    casos.push_back({" [0]Total", true, so(" [0]Total")});
    caso("/c3/fb1Mês", true, [](TituloCabecalho &t) { t.expande = 3; t.negrito = true; t.texto = "Mês"; });
    caso("Mês /c3/fb1", true, [](TituloCabecalho &t) { t.expande = 3; t.negrito = true; t.texto = "Mês "; });
    caso("/c0", false, [](TituloCabecalho &t) { t.expande = 0; });
    caso("/cTotal", false, [](TituloCabecalho &t) { t.centro = true; t.texto = "Total"; });
    caso("/l/cA", true, [](TituloCabecalho &t) { t.esquerda = true; t.centro = true; t.texto = "A"; });
    caso("/r A", true, [](TituloCabecalho &t) { t.direita = true; t.texto = " A"; });
    caso("/h/vA", true, [](TituloCabecalho &t) { t.orientacao = 3; t.texto = "A"; });
    caso("/hA", true, [](TituloCabecalho &t) { t.orientacao = 0; t.texto = "A"; });
    caso("/fc/bcA", true, [](TituloCabecalho &t) { t.corTexto = true; t.corFundo = true; t.texto = "A"; });
    caso("/fn\"Liberation Serif\"/fz\"12.6\"A", true, [](TituloCabecalho &t) {
        t.fonte = QStringLiteral("Liberation Serif");
        t.tamanho = 13;
        t.texto = "A";
    });
    // Without its closing quote the code is text.
    casos.push_back({"/fn\"Arial", true, so("/fn\"Arial")});
    caso("/fz\"x\"A", true, [](TituloCabecalho &t) { t.tamanho = 0; t.texto = "A"; });
    caso("/fb0/fi1/fu1A", false, [](TituloCabecalho &t) {
        t.negrito = false;
        t.italico = true;
        t.sublinhado = true;
        t.texto = "A";
    });
    casos.push_back({"/fb2A", false, so("/fb2A")});
    // Each code counts once: the second is text. Off and on are two codes, on taken last.
    caso("/l A /l", false, [](TituloCabecalho &t) { t.esquerda = true; t.texto = " A /l"; });
    caso("/fb1 x /fb0", false, [](TituloCabecalho &t) { t.negrito = true; t.texto = " x "; });
    // The size as its input box names it ("/Fz") and in lower case; any other case is text.
    caso("/Fz\"14\"Mês", true, [](TituloCabecalho &t) { t.tamanho = 14; t.texto = "Mês"; });
    caso("A/fz\"9\"/Fz\"14\"", true, [](TituloCabecalho &t) { t.tamanho = 9; t.texto = "A/Fz\"14\""; });
    casos.push_back({"/C3A", true, so("/C3A")});
    casos.push_back({"/FZ\"14\"A", true, so("/FZ\"14\"A")});
    casos.push_back({"/Fb1A", true, so("/Fb1A")});
    // Without its quotes the size code is text.
    casos.push_back({"/fz14A", true, so("/fz14A")});
    caso("[0]/c2/fb1 Total", true, [](TituloCabecalho &t) {
        t.destino = D::Canto;
        t.expande = 2;
        t.negrito = true;
        t.texto = " Total";
    });
    for (const Caso &c : casos) {
        const TituloCabecalho t = LeTituloCabecalho(QString::fromUtf8(c.titulo), c.coluna);
        EXPECT_EQ(t, c.esperado) << c.titulo << (c.coluna ? " (coluna)" : " (linha)") << " -> "
                                 << t.texto.toStdString();
    }
}
