// The conversion driver: the table converters in the order their dependencies need (legal
// processes before companies and service takers, companies before the source parameters).
#include "workflow/Module1.h"

#include "workflow/Conversao.h"

#include <QString>

namespace Module1 {

// Walks a static table of name and function pairs and runs the table converters one after another.
// Each name is announced through IniciaConversor before its function is called through Passa, so
// the order of the entries is the order of the run.
void ConverteFonte()
{
    struct Passo {
        const char *nome;
        void (*conversor)();
    };
    // An entry's name and function must match, since the name is what gets announced for the work
    // that follows.
    static const Passo ordem[] = {
        {"ConverteEventos", ConverteEventos},         {"ConverteProcessos", ConverteProcessos},
        {"ConverteEmpresas", ConverteEmpresas},       {"ConverteBancos", ConverteBancos},
        {"ConverteFontes", ConverteFontes},           {"ConverteSindicatos", ConverteSindicatos},
        {"ConverteDiasUteis", ConverteDiasUteis},     {"ConverteDepartamentos", ConverteDepartamentos},
        {"ConverteHoraExtra", ConverteHoraExtra},     {"ConverteHorarios", ConverteHorarios},
        {"ConverteMensagens", ConverteMensagens},     {"ConverteProfissoes", ConverteProfissoes},
        {"ConverteRetencoes", ConverteRetencoes},     {"ConverteTabelaAfa", ConverteTabelaAfa},
        {"ConverteTransportes", ConverteTransportes}, {"ConverteVtran", ConverteVtran},
        {"ConverteTomadores", ConverteTomadores},     {"ConverteLotacoes", ConverteLotacoes},
        {"ConverteFormulas", ConverteFormulas},       {"ConverteCustos", ConverteCustos},
        {"ConverteFerias", ConverteFerias},           {"ConverteFuncionarios", ConverteFuncionarios},
        {"ConverteLancamentos", ConverteLancamentos},
    };
    for (const Passo &p : ordem) {
        workflow::IniciaConversor(QString::fromLatin1(p.nome));
        workflow::Passa(p.conversor);
    }
    // The empty name ends the last converter's turn; without it ConverteLancamentos would stay
    // announced after the loop. The failure list shows items with an empty name as "(fora dos
    // conversores)".
    workflow::IniciaConversor(QString());
}

} // namespace Module1
