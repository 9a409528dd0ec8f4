// The drops of the user toolbar's configuration window.
#include "accessories/EdicaoBarra.h"

#include "accessories/Paleta.h"
#include "workspace/Module1.h"

#include <QDir>

namespace accessories {

// Turns a drop of one button on another into a placement, swap, recolouring or erasure of a
// toolbar slot. Solta picks the operation from the two numbers; the table is written first, and
// then slots_ and the shared SSRib() get the same content. Slots for which le answers false start
// empty.
EdicaoBarra::EdicaoBarra() : tabela_(Module1::ArquivoBarra)
{
    tabela_.abre();
    for (int n = 1; n <= QtdSlots; ++n)
        if (tabela_.le(n))
            slots_[size_t(n)] = SSRib()[size_t(n)];
}

bool EdicaoBarra::falhou()
{
    Module1::ExibeMensagem(132, QDir::toNativeSeparators(tabela_.arquivo()));
    // Answers false so that callers can report and leave in one return.
    return false;
}

bool EdicaoBarra::Solta(int origem, int destino)
{
    // Slots are numbered from 101 as buttons: origin 103 on target 107 becomes Troca(3, 7). Only
    // slots can be targets.
    const int slot = destino - 100;
    if (origem == destino || slot < 1 || slot > QtdSlots)
        return false;
    switch (origem) {
    case 7:
        return Recolore(slot, true);
    case 8:
        return Recolore(slot, false);
    case 97:
        return Apaga(slot);
    default:
        if (origem >= 101 && origem <= 100 + QtdSlots)
            return Troca(origem - 100, slot);
        if (PoeComando(origem))
            return Coloca(slot, origem);
        return false;
    }
}

bool EdicaoBarra::Coloca(int slot, int comando)
{
    const ItemPaleta *item = ItemDaPaleta(comando);
    Slot s;
    s.id = QStringLiteral("ID_%1").arg(comando, 3, 10, QLatin1Char('0'));
    s.texto = item->legenda;
    s.corTexto = CorTextoComando(comando);
    s.corFundo = CorFundoComando(comando);
    s.bmp = BytesBmp(FiguraComando(comando));
    s.ico = BytesIco(IconeComando(comando));
    Module1::CarregaImagemBMP(s);
    Module1::CarregaImagemICO(s);
    if (!tabela_.grava(slot, s))
        return falhou();
    slots_[size_t(slot)] = s;
    SSRib()[size_t(slot)] = s;
    return true;
}

bool EdicaoBarra::Recolore(int slot, bool texto)
{
    const qint32 cor = texto ? corPincelTexto : corPincelFundo;
    bool existia = false;
    // Message 52 covers a table that is not open and a slot with no stored row; a write that fails
    // before finding the row falls to falhou.
    if (!tabela_.aberta() || (tabela_.recolore(slot, texto, cor, existia) && !existia)) {
        Module1::ExibeMensagem(52);
        return false;
    }
    if (!existia)
        return falhou();
    for (Slot *s : {&slots_[size_t(slot)], &SSRib()[size_t(slot)]})
        (texto ? s->corTexto : s->corFundo) = cor;
    return true;
}

bool EdicaoBarra::Apaga(int slot)
{
    if (!tabela_.apaga(slot))
        return falhou();
    slots_[size_t(slot)] = Slot();
    SSRib()[size_t(slot)] = Slot();
    return true;
}

bool EdicaoBarra::Troca(int a, int b)
{
    if (!tabela_.troca(a, b))
        return falhou();
    // Slot 0 serves as the temporary of the swap and is emptied afterwards.
    slots_[0] = slots_[size_t(b)];
    slots_[size_t(b)] = slots_[size_t(a)];
    slots_[size_t(a)] = slots_[0];
    slots_[0] = Slot();
    SSRib()[size_t(a)] = slots_[size_t(a)];
    SSRib()[size_t(b)] = slots_[size_t(b)];
    return true;
}

} // namespace accessories
