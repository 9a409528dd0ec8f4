// The mark keys of the dialogs' button rows.
#include "shared/TeclasMarca.h"

namespace shared {

namespace {

struct TeclaMarca {
    int codigo;
    AcaoMarca acao;
    bool naCaixaDeTexto;  // the key keeps its meaning while a text box has the focus
};

constexpr TeclaMarca Teclas[] = {
    {13, AcaoMarca::Pressiona, true}, {32, AcaoMarca::Pressiona, false},  // Enter, Space
    {27, AcaoMarca::Fecha, true},                                        // Esc
    {122, AcaoMarca::Anterior, true}, {37, AcaoMarca::Anterior, false},  // F11, Left
    {123, AcaoMarca::Proximo, true},  {39, AcaoMarca::Proximo, false},   // F12, Right
};

} // namespace

AcaoMarca AcaoDaTecla(int codigoTecla, bool naCaixaDeTexto)
{
    for (const TeclaMarca &t : Teclas)
        if (t.codigo == codigoTecla)
            return !naCaixaDeTexto || t.naCaixaDeTexto ? t.acao : AcaoMarca::Nenhuma;
    return AcaoMarca::Nenhuma;
}

} // namespace shared
