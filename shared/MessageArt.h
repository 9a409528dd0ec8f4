// The pictures of the message box: kind icons (44 x 44), kind bands of the button bar
// (422 x 47) and the small glyphs of its four buttons, drawn at run time.
#pragma once

#include <QPixmap>

namespace shared::arte {

enum class Tipo { Informacao, Pergunta, Aviso, Erro };

QPixmap icone(Tipo tipo);
QPixmap faixa(Tipo tipo);
// Glyph of button 1 Ok, 2 Sim, 3 Não, 4 Cancelar.
QPixmap glifo(int botao);

} // namespace shared::arte
