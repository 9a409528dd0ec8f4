// The hot key's flash of a picture button.
#include "shared/PiscaBotao.h"

#include "ui/Colors.h"
#include "ui/PictureButton.h"

#include <QCoreApplication>
#include <QPointer>
#include <QWidget>

namespace shared {

bool PiscaBotao(QWidget *janela, ui::PictureButton *botao, long fim, const std::function<void()> &entre)
{
    // Both pointers turn null if the events below delete their objects.
    const QPointer<ui::PictureButton> b(botao);
    const QPointer<QWidget> dialogo(janela);
    // A window hidden from the start does not count as closed; only one that was visible and no
    // longer is stops the flash.
    const bool visivel = janela->isVisible();
    const auto segue = [&] { return b && dialogo && (!visivel || dialogo->isVisible()); };
    const long cores[] = {ui::CorMarca, ui::CorFaceBotao, fim};
    for (int i = 0; i < 3; ++i) {
        if (i > 0) {
            entre();
            if (!segue())
                return false;
        }
        b->setBackColor(cores[i]);
        QCoreApplication::processEvents();
        // Tested after the last colour too, so on true the caller may still press the button.
        if (!segue())
            return false;
    }
    return true;
}

} // namespace shared
