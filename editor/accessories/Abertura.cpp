// The opening and closing of the accessories' windows.
#include "accessories/Abertura.h"

#include "accessories/CalcRpn.h"
#include "accessories/Calendario.h"
#include "accessories/WebCam.h"
#include "workspace/MDISistema.h"
#include "workspace/Module1.h"

#include <QPointer>

namespace accessories {

namespace {

// Element 1 is the F10 calculator and any other number the menu one. The pointer turns null by
// itself when its window is destroyed.
QPointer<CalcRpn> &janela(int elemento)
{
    static QPointer<CalcRpn> janelas[2];
    return janelas[elemento == 1 ? 1 : 0];
}

QPointer<Calendario> &calendario()
{
    static QPointer<Calendario> j;
    return j;
}

QPointer<WebCam> &webcam()
{
    static QPointer<WebCam> j;
    return j;
}

} // namespace

bool AlternaWebCam()
{
    QPointer<WebCam> &j = webcam();
    // Both the flag and a living window are needed to count as open; otherwise a new viewer is
    // made.
    if (Module1::WebCamAberta && j) {
        j->close();
        return true;
    }
    j = new WebCam(Module1::JanelaPrincipal);
    j->setAttribute(Qt::WA_DeleteOnClose);
    j->show();
    j->activateWindow();
    return false;
}

void DescarregaWebCam()
{
    if (QPointer<WebCam> &j = webcam(); j && j->isVisible())
        j->close();
}

WebCam *JanelaWebCam()
{
    return webcam().data();
}

bool AbreCalendario()
{
    Calendario janela(nullptr);
    // The window lives on this stack frame. The pointer lets DescarregaCalendario close it while
    // exec() runs, and clears itself when the function returns.
    calendario() = &janela;
    janela.exec();
    return true;
}

void DescarregaCalendario()
{
    if (QPointer<Calendario> &j = calendario(); j && j->isVisible())
        j->close();
}

CalcRpn *JanelaCalculadora(int elemento)
{
    return janela(elemento).data();
}

bool AbreCalculadoraMenu()
{
    QPointer<CalcRpn> &j = janela(0);
    if (Module1::CalculadoraMenuAberta && j) {
        j->raise();
        j->activateWindow();
        j->txtAux()->setFocus();
        return false;
    }
    // Set before the window exists, so a later call that finds both the flag and the window only
    // brings it to the front.
    Module1::CalculadoraMenuAberta = true;
    // The numbers live for the whole run; the window only while it is open.
    if (!j) {
        j = new CalcRpn(0, Module1::JanelaPrincipal);
        j->setAttribute(Qt::WA_DeleteOnClose);
    }
    j->show();
    j->raise();
    j->activateWindow();
    return false;
}

void AbreCalculadoraF10()
{
    CalcRpn j(1, nullptr);
    // Registered before exec(), which returns only after closing, so that JanelaCalculadora(1)
    // finds the window meanwhile.
    janela(1) = &j;
    j.exec();
}

void DescarregaCalculadoraMenu()
{
    if (QPointer<CalcRpn> &j = janela(0); j && j->isVisible())
        j->close();
}

} // namespace accessories
