// The converter's delimited side files (Médias.Txt, Bureaux.Txt, Birô.Txt): read in their
// encoding and taken apart item by item; every item the writer can write reads back the same.
#include "FuzzSupport.h"

#include "base/Errors.h"
#include "base/TextFiles.h"
#include "workflow/TextoDelimitado.h"

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    fuzz::init();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QString path = fuzz::writeScratch(QStringLiteral("Médias.Txt"), fuzz::bytes(data, size));
    base::TextFile file;
    try {
        file = base::readTextFile(path);
    } catch (const base::RuntimeError &) {
        return 0;
    }
    workflow::LeitorItens itens(file.text);
    qsizetype count = 0;
    while (const std::optional<QString> item = itens.Proximo()) {
        fuzz::check(++count <= file.text.size() + 1, "more items than characters");
        (void)workflow::ItemInteiro(*item);
        if (const std::optional<QString> escrito = workflow::ItemEscrito(*item)) {
            workflow::LeitorItens volta(*escrito + QStringLiteral("\r\n"));
            const std::optional<QString> lido = volta.Proximo();
            fuzz::check(lido && *lido == *item, "a written item reads back otherwise", *item);
        }
    }
    fuzz::check(itens.Resto().isEmpty(), "text left after the last item");
    return 0;
}
