// The hot key's flash of a picture button, shared by the dialogs' frame and the windows with
// tabs of their own.
#pragma once

#include <functional>

class QWidget;

namespace ui {
class PictureButton;
}

namespace shared {

// The button lit, dark, then `fim`, the screen brought up to date after each colour and
// `entre` run between them. The events that run meanwhile (the user's next key or click) may
// close the window or delete it with its buttons: false then, and neither is touched again.
bool PiscaBotao(QWidget *janela, ui::PictureButton *botao, long fim, const std::function<void()> &entre);

} // namespace shared
