// What the main window reaches of the formatting, page-setup and accessory subsystems: the
// work of their numbered commands, the windows unloaded at the end, and the services of the
// start-up and the dialog frame (user toolbar, F10 calculator, help viewer, user pop-up). Each
// subsystem registers its part when the program starts; what is not registered is not part of
// the program yet, and its command only runs the dispatcher's prologue, guard and exit.
#pragma once

#include <functional>

namespace workspace {

// The work of a command after the dispatcher's guard; it answers whether the dispatcher gives
// the focus back to the grid (the conditional exits of commands 1, 3 and 84 depend on it).
using Trabalho = std::function<bool()>;
void RegistraComando(int numero, Trabalho trabalho);
// The registered work of a number, or nullptr.
const Trabalho *TrabalhoRegistrado(int numero);

// The windows the end of the program unloads, named by a key so that a misspelt window is a
// compile error rather than a window left loaded. "About" is the workspace's own.
enum class Janela {
    Bordas,
    Calendario,
    CellType,
    ComboBox,
    GridsHeaders,
    MenuUsoUso,
    ProcuraTroca,
    TamHeaders,
    Calculadoras0,  // the first calculator, Calculadoras(0)
    About,
    WebCam,
};
// The order of their unloading.
inline constexpr Janela OrdemDescarga[] = {
    Janela::Bordas,       Janela::Calendario, Janela::CellType,      Janela::ComboBox,
    Janela::GridsHeaders, Janela::MenuUsoUso, Janela::ProcuraTroca,  Janela::TamHeaders,
    Janela::Calculadoras0, Janela::About,     Janela::WebCam,
};
// The unloading of a window (a window that is not loaded is left alone by it).
void RegistraDescarga(Janela janela, std::function<void()> descarrega);
std::function<void()> DescargaRegistrada(Janela janela);

struct Servicos {
    std::function<void()> CarregaBarraUsuario;  // fills the user toolbar from its database
    std::function<void()> JanelaCalculadora;    // shows the F10 calculator, modal
    std::function<void()> JanelaAuxilio;        // shows the help viewer on TopicoAuxilio, modal
    std::function<void()> JanelaMenuUsuario;    // shows the user toolbar pop-up, modal
};
Servicos &ServicosVizinhos();

} // namespace workspace
