// Page setup, the two previews and the print of the active sheet.
#include "printing/ComandosImpressao.h"

#include "grid/Spread.h"
#include "printing/EstadoImpressao.h"
#include "printing/FpPreview.h"
#include "printing/PrintSetup.h"
#include "grid/Types.h"
#include "workspace/Module1.h"
#include "workspace/Vizinhos.h"

#include <QApplication>

namespace printing {

using grid::skipIfRefused;

void Comando51()
{
    MostraConfiguracao();
}

void Comando52()
{
    using namespace Module1;
    grid::Spread *g = SpreadAtivo;
    if (g) {
        skipIfRefused([&] { g->SetCol(BlocoCol); });
        skipIfRefused([&] { g->SetCol2(BlocoCol2); });
        skipIfRefused([&] { g->SetRow(BlocoLin); });
        skipIfRefused([&] { g->SetRow2(BlocoLin2); });
        skipIfRefused([&] { g->SetPrintType(BlocoCol < 0 ? 0 : 1); });
    }
    MostraVisualizador();
    // The sheet is left printing as a whole, whatever its print type was before.
    if (g && g == SpreadAtivo) {
        skipIfRefused([&] { g->SetCol(-1); });
        skipIfRefused([&] { g->SetRow(-1); });
        skipIfRefused([&] { g->SetPrintType(0); });
    }
}

void Comando53()
{
    if (Module1::SpreadAtivo)
        skipIfRefused([&] { Module1::SpreadAtivo->SetPrintType(0); });
    MostraVisualizador();
}

void Comando54()
{
    using namespace Module1;
    const QPointer<grid::Spread> g(SpreadAtivo);
    if (g)
        skipIfRefused([&] {
            if (g->PrintType() != 1)
                g->SetPrintType(0);
        });
    ArquivoPdf.clear();
    {
        // Over the window the user is looking at: the preview, or the main window. Should that
        // window go while the dialog is open, the dialog goes with it.
        const QPointer<shared::ImprimirFP> dialogo =
            new shared::ImprimirFP(HostImpressao(g, NomeTrabalho(Agora())), QApplication::activeWindow());
        dialogo->exec();
        delete dialogo.data();
    }
    if (!AguardeCancelado && SegueAtiva(g)) {
        const QPointer<FpPreview> preview = ImprimeDoVisualizador ? VisualizadorAtivo : nullptr;
        if (preview)
            preview->MostraInfo(true);
        else
            Aguarde(9);
        // The progress turns the event loop as it shows.
        grid::print::PrintResult r;
        r.ok = true;
        if (SegueAtiva(g)) {
            skipIfRefused([&] { g->SetPrintJobName(NomeTrabalho(Agora())); });
            r = ImprimeFolha(*g, 0, ArquivoPdf);
        }
        if (preview)
            preview->MostraInfo(false);
        else
            Aguarde(0);
        // A print that did not complete says why, once the progress is down.
        if (!r.ok)
            ExibeMensagem(MsgImpressaoFalhou, r.error);
    }
    ImprimeDoVisualizador = false;
}

void RegistraImpressao()
{
    const std::pair<int, void (*)()> comandos[] = {{51, Comando51}, {52, Comando52}, {53, Comando53}, {54, Comando54}};
    for (const auto &[numero, comando] : comandos)
        workspace::RegistraComando(numero, [comando] {
            comando();
            return true;
        });
}

} // namespace printing
