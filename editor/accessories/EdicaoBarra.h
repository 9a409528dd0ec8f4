// What the user toolbar's configuration window does with a drop, without the window: placing a
// palette command on a slot, moving or swapping two slots, recolouring a slot with a brush and
// erasing it. Each drop changes the window's slots, the main window's store and the table
// together; a table that cannot be written is reported and changes neither.
#pragma once

#include "accessories/BarraUsuario.h"

namespace accessories {

class EdicaoBarra {
public:
    // Opens the user's database (a missing one leaves the slots unstored) and copies the filled
    // slots from the store.
    EdicaoBarra();

    // The slots as the window shows them, 1 to 24 (0 is the template of a swap).
    const Slots &conteudo() const { return slots_; }
    qint32 corPincelTexto = 0;
    qint32 corPincelFundo = CorFaceBotao;

    // A button (palette index, or 100 + slot) dropped on button `destino`. Answers whether
    // anything changed.
    bool Solta(int origem, int destino);

private:
    bool Coloca(int slot, int comando);
    bool Recolore(int slot, bool texto);
    bool Apaga(int slot);
    bool Troca(int a, int b);
    bool falhou();

    TabelaBarra tabela_;
    Slots slots_;
};

} // namespace accessories
