// The formatting subsystem's commands and windows, registered with the main window.
#include "formatting/Registro.h"

#include "formatting/Bordas.h"
#include "formatting/ButtonBox.h"
#include "formatting/CellType.h"
#include "formatting/ComboBox.h"
#include "formatting/Formulas.h"
#include "formatting/GridsHeaders.h"
#include "formatting/Nota.h"
#include "formatting/ProcuraTroca.h"
#include "formatting/TamHeaders.h"
#include "grid/Types.h"
#include "grid/Spread.h"
#include "workspace/MDISistema.h"
#include "workspace/Module1.h"
#include "workspace/Vizinhos.h"

#include <QPointer>

namespace formatting {

using grid::skipIfRefused;

namespace {

// A modeless window of the main window, created by its command and brought to the front when
// the command comes again while it is open.
template <class Janela> bool AbreModeless(QPointer<Janela> &j)
{
    if (!j) {
        j = new Janela(Module1::JanelaPrincipal);
        j->setAttribute(Qt::WA_DeleteOnClose);
    }
    j->show();
    j->raise();
    j->activateWindow();
    return false;
}

template <class Janela> QPointer<Janela> &aberta()
{
    static QPointer<Janela> j;
    return j;
}

template <class Janela> void fecha()
{
    if (QPointer<Janela> &j = aberta<Janela>())
        j->close();
}

// Command 55, after the dispatcher's guard: the active cell's formula into the window, modal.
bool AbreFormulas()
{
    using namespace Module1;
    if (grid::Spread *g = SpreadAtivo) {
        skipIfRefused([&] { g->SetCol(g->ActiveCol()); });
        skipIfRefused([&] { g->SetRow(g->ActiveRow()); });
        TextoParametro = g->Formula();
    } else {
        TextoParametro.clear();
    }
    Formulas janela(JanelaPrincipal);
    janela.exec();
    return true;
}

// Command 74: find and replace, modeless and owned by the main window; brought to the front
// when it is open already.
bool AbreProcuraTroca()
{
    Module1::PermiteSubstituir = true;
    return AbreModeless(aberta<ProcuraTroca>());
}

} // namespace

void RegistraFormatacao()
{
    workspace::RegistraComando(31, [] { return AbreModeless(aberta<TamHeaders>()); });
    workspace::RegistraDescarga(workspace::Janela::TamHeaders, fecha<TamHeaders>);
    workspace::RegistraComando(32, [] { return AbreModeless(aberta<Bordas>()); });
    workspace::RegistraDescarga(workspace::Janela::Bordas, fecha<Bordas>);
    workspace::RegistraComando(33, [] { return AbreModeless(aberta<GridsHeaders>()); });
    workspace::RegistraDescarga(workspace::Janela::GridsHeaders, fecha<GridsHeaders>);
    workspace::RegistraComando(41, [] { return AbreModeless(aberta<CellType>()); });
    workspace::RegistraDescarga(workspace::Janela::CellType, fecha<CellType>);
    workspace::RegistraComando(45, ComandoNota);
    workspace::RegistraComando(55, AbreFormulas);
    workspace::RegistraComando(58, [] { return AbreModeless(aberta<ButtonBox>()); });
    workspace::RegistraComando(72, [] { return AbreModeless(aberta<ComboBox>()); });
    workspace::RegistraDescarga(workspace::Janela::ComboBox, fecha<ComboBox>);
    workspace::RegistraComando(74, AbreProcuraTroca);
    workspace::RegistraDescarga(workspace::Janela::ProcuraTroca, fecha<ProcuraTroca>);
}

} // namespace formatting
