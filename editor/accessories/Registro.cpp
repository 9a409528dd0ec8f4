// The accessories' registrations: one flat list of commands, hooks and unloads.
#include "accessories/Registro.h"

#include "accessories/Abertura.h"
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
}

} // namespace accessories
