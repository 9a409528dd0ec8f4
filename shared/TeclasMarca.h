// The keys that move and press the mark over a dialog's row of picture buttons, in the key
// codes the handlers compare: one table for the dialog frame and the message box.
#pragma once

namespace shared {

enum class AcaoMarca {
    Nenhuma,    // not a mark key: a hot letter, perhaps
    Pressiona,  // Enter, Space: the marked button
    Fecha,      // Esc: the button that closes the dialog
    Anterior,   // F11, Left: the mark to the previous button
    Proximo,    // F12, Right: the mark to the next button
};

// What a key does to the mark. In a text box Space and the arrows stay the box's own.
AcaoMarca AcaoDaTecla(int codigoTecla, bool naCaixaDeTexto = false);

} // namespace shared
