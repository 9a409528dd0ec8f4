// The registry of the neighbouring subsystems' commands, windows and services.
#include "workspace/Vizinhos.h"

#include <map>

namespace workspace {

namespace {
// Built on first use, so a registration made while other files' static objects are being
// initialised finds the map ready.
std::map<int, Trabalho> &trabalhos()
{
    static std::map<int, Trabalho> t;
    return t;
}
std::map<Janela, std::function<void()>> &descargas()
{
    static std::map<Janela, std::function<void()>> d;
    return d;
}
} // namespace

void RegistraComando(int numero, Trabalho trabalho)
{
    // Registering a number again replaces its earlier work.
    trabalhos()[numero] = std::move(trabalho);
}

const Trabalho *TrabalhoRegistrado(int numero)
{
    const auto it = trabalhos().find(numero);
    // An empty function counts as unregistered, so a non-null answer can be called.
    return it == trabalhos().end() || !it->second ? nullptr : &it->second;
}

void RegistraDescarga(Janela janela, std::function<void()> descarrega)
{
    descargas()[janela] = std::move(descarrega);
}

// Returns a copy, empty when nothing is registered; calling an empty one throws, so test it first.
std::function<void()> DescargaRegistrada(Janela janela)
{
    const auto it = descargas().find(janela);
    return it == descargas().end() ? std::function<void()>() : it->second;
}

Servicos &ServicosVizinhos()
{
    static Servicos s;
    return s;
}

} // namespace workspace
