// The palette of the user toolbar's configuration window: the commands that can be placed on
// the toolbar with their captions, in six headed columns, and the pictures drawn for them.
#pragma once

#include <QPixmap>
#include <QString>
#include <vector>

namespace accessories {

struct ItemPaleta {
    int indice;        // the command number; 7, 8 the brushes, 97 the eraser, 36 to 38 the tools
    QString legenda;
    bool duplo;        // a double-height button
};

struct ColunaPaleta {
    QString titulo;
    std::vector<ItemPaleta> itens;
};

// The six columns, top to bottom.
const std::vector<ColunaPaleta> &ColunasPaleta();
// The palette item of an index, or nullptr.
const ItemPaleta *ItemDaPaleta(int indice);
// Whether a palette button places a command (not a brush, the eraser or a tool).
bool PoeComando(int indice);

// The look of a palette button: its picture (a small drawn glyph), the drag icon and the colours.
QPixmap FiguraComando(int indice);
QPixmap IconeComando(int indice);
qint32 CorTextoComando(int indice);
qint32 CorFundoComando(int indice);
// The picture as the bytes of a Windows bitmap file, and the icon as those of an icon file.
QByteArray BytesBmp(const QPixmap &figura);
QByteArray BytesIco(const QPixmap &icone);

} // namespace accessories
