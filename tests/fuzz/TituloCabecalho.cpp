// The header-title parser of the row and column title commands: any typed text parses, the
// text left is never longer than the title, the values found are the ones a header takes, and
// a title in which no code was found comes back as it was typed.
#include "FuzzSupport.h"

#include "workspace/TituloCabecalho.h"

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    fuzz::init();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QByteArray b = fuzz::bytes(data, size);
    const QString titulo = QString::fromUtf8(b);
    for (bool coluna : {false, true}) {
        const Module1::TituloCabecalho t = Module1::LeTituloCabecalho(titulo, coluna);
        fuzz::check(t.texto.size() <= titulo.size(), "the text grew");
        fuzz::check(!t.expande || (*t.expande >= 0 && *t.expande <= 9), "a span outside 0 to 9");
        fuzz::check(!t.orientacao || *t.orientacao == 0 || *t.orientacao == 3, "an unknown orientation");
        if (t.destino == Module1::TituloCabecalho::Destino::Proprio && !t.expande && !t.centro && !t.esquerda
            && !t.direita && !t.orientacao && !t.corTexto && !t.corFundo && !t.fonte && !t.tamanho && !t.negrito
            && !t.italico && !t.sublinhado)
            fuzz::check(t.texto == titulo, "a title without codes changed");
    }
    return 0;
}
