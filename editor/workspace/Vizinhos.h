// What the main window reaches of the formatting, page-setup and accessory subsystems: the
// work of their numbered commands, the windows unloaded at the end, and the services of the
// start-up and the dialog frame (user toolbar, F10 calculator, help viewer, user pop-up). Each
// subsystem registers its part when the program starts; what is not registered is not part of
// the program yet, and its command only runs the dispatcher's prologue, guard and exit.
#pragma once

#include <QString>
#include <QStringList>
#include <functional>

namespace workspace {

// The work of a command after the dispatcher's guard; it answers whether the dispatcher gives
// the focus back to the grid (the conditional exits of commands 1, 3 and 84 depend on it).
using Trabalho = std::function<bool()>;
void RegistraComando(int numero, Trabalho trabalho);
// The registered work of a number, or nullptr.
const Trabalho *TrabalhoRegistrado(int numero);

// The windows the end of the program unloads, in this order; "About" is the workspace's own.
inline const QStringList OrdemDescarga = {
    QStringLiteral("Bordas"),      QStringLiteral("Calendario"),   QStringLiteral("CellType"),
    QStringLiteral("ComboBox"),    QStringLiteral("GridsHeaders"), QStringLiteral("MenuUsoUso"),
    QStringLiteral("ProcuraTroca"), QStringLiteral("TamHeaders"),  QStringLiteral("Calculadoras(0)"),
    QStringLiteral("About"),       QStringLiteral("WebCam"),
};
// The unloading of a named window (a window that is not loaded is left alone by it).
void RegistraDescarga(const QString &janela, std::function<void()> descarrega);
std::function<void()> DescargaRegistrada(const QString &janela);

struct Servicos {
    std::function<void()> CarregaBarraUsuario;  // fills the user toolbar from its database
    std::function<void()> JanelaCalculadora;    // shows the F10 calculator, modal
    std::function<void()> JanelaAuxilio;        // shows the help viewer on TopicoAuxilio, modal
    std::function<void()> JanelaMenuUsuario;    // shows the user toolbar pop-up, modal
};
Servicos &ServicosVizinhos();

} // namespace workspace
