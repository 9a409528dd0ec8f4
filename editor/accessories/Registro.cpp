// The accessories' commands, services and windows, registered with the main window.
#include "accessories/Registro.h"

#include "accessories/Abertura.h"
#include "accessories/Auxilio.h"
#include "accessories/BarraUsuario.h"
#include "accessories/FaixaBarra.h"
#include "accessories/MenuUsoCnf.h"
#include "accessories/MenuUsoUso.h"
#include "accessories/OpcionaisSistema.h"
#include "workspace/MDISistema.h"
#include "workspace/Module1.h"
#include "workspace/Vizinhos.h"

namespace accessories {

void RegistraAcessorios()
{
    workspace::RegistraComando(71, AbreCalculadoraMenu);
    workspace::ServicosVizinhos().JanelaCalculadora = AbreCalculadoraF10;
    workspace::RegistraDescarga(workspace::Janela::Calculadoras0, DescarregaCalculadoraMenu);
    workspace::RegistraComando(42, AbreCalendario);
    workspace::RegistraDescarga(workspace::Janela::Calendario, DescarregaCalendario);
    workspace::RegistraComando(84, AlternaWebCam);
    workspace::RegistraDescarga(workspace::Janela::WebCam, DescarregaWebCam);
    // Command 39: the options, then the pop-up goes when it is open.
    workspace::RegistraComando(39, [] {
        {
            OpcionaisSistema janela;
            janela.exec();
        }
        if (Module1::MenuUsoAberto)
            DescarregaMenuUsoUso();
        return true;
    });
    // Command 96: the configuration window, then the store from the database again.
    workspace::RegistraComando(96, [] {
        {
            MenuUsoCnf janela;
            janela.exec();
        }
        CarregaBarraUsuario();
        return true;
    });
    workspace::ServicosVizinhos().CarregaBarraUsuario = [] {
        // The shell calls this once at load, after its toolbars exist: the strip joins them here.
        if (Module1::JanelaPrincipal)
            InstalaFaixaBarra(*Module1::JanelaPrincipal);
        CarregaBarraUsuario();
    };
    workspace::ServicosVizinhos().JanelaMenuUsuario = [] { AbreMenuUsoUso(); };
    workspace::ServicosVizinhos().JanelaAuxilio = [] { AbreAuxilioModal(); };
    workspace::RegistraDescarga(workspace::Janela::MenuUsoUso, [] { DescarregaMenuUsoUso(); });
}

} // namespace accessories
