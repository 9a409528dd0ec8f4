// The editor's usage configuration file (ConfigUso-QS.Txt): any text reads over the defaults,
// and what it reads writes out and reads back the same.
#include "FuzzSupport.h"

#include "workspace/Configuracao.h"

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    fuzz::init();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QString path = fuzz::writeScratch(QStringLiteral("ConfigUso-QS.Txt"), fuzz::bytes(data, size));
    workspace::ConfiguracaoUso cfg;
    fuzz::check(workspace::LeConfiguracao(path, cfg), "an existing file cannot be read");
    const QString again = fuzz::writeScratch(QStringLiteral("de-novo.Txt"), workspace::TextoConfiguracao(cfg));
    workspace::ConfiguracaoUso back;
    fuzz::check(workspace::LeConfiguracao(again, back), "a written file cannot be read");
    fuzz::check(back == cfg, "the configuration does not read back as written");
    return 0;
}
