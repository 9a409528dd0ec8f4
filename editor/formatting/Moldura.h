// What the formatting windows share beyond the dialog frame: labels and boxes in white on the
// dialogs' dark background, and the hot letters of the windows that take them only with Ctrl.
#pragma once

#include "shared/PadraoDialogo.h"

#include <QKeyEvent>
#include <QPalette>
#include <QWidget>

namespace formatting {

// White text, light grey while disabled.
template <class W> W *textoClaro(W *w)
{
    QPalette p = w->palette();
    p.setColor(QPalette::WindowText, Qt::white);
    p.setColor(QPalette::Disabled, QPalette::WindowText, QColor(0xC0, 0xC0, 0xC0));
    w->setPalette(p);
    return w;
}

// A key in the key holder of a window whose hot letters act only with Ctrl: a letter without
// Ctrl does nothing, Ctrl and a letter runs the hot letter. True when the key was taken.
inline bool AtalhoComCtrl(shared::PadraoDialogo &d, const QKeyEvent &k)
{
    if (!k.text().isEmpty() && k.text().at(0).isLetter() && k.modifiers() != Qt::ControlModifier)
        return true;
    if (k.modifiers() == Qt::ControlModifier && k.key() >= Qt::Key_A && k.key() <= Qt::Key_Z) {
        d.TeclaAtalho(k.key());
        return true;
    }
    return false;
}

} // namespace formatting
