// The bureau merge: Bureaux.Txt of the payroll and Birô.Txt of the HR system, both from the
// input (split at the first form feed), merged as a run merges them. Birô.Txt is either left as
// it was or replaced by a whole file that reads back item by item.
#include "FuzzSupport.h"

#include "base/Errors.h"
#include "base/TextFiles.h"
#include "workflow/Conversao.h"
#include "workflow/Module1.h"
#include "workflow/Publicas.h"

#include <QDir>
#include <QFile>

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    fuzz::init();
    const QString top = fuzz::scratchDir();
    QDir(top).mkpath(QStringLiteral("Lirvo/Basico"));
    QDir(top).mkpath(QStringLiteral("Qo-RH/Basico"));
    Publicas::DirLirvo = top + QStringLiteral("/Lirvo");
    Publicas::DirQoRH = top + QStringLiteral("/Qo-RH");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QByteArray input = fuzz::bytes(data, size);
    const qsizetype cut = input.indexOf('\f');
    const QByteArray bureaux = cut < 0 ? input : input.left(cut);
    fuzz::writeScratch(QStringLiteral("Lirvo/Basico/Bureaux.Txt"), bureaux);
    const QString biro = fuzz::scratchDir() + QStringLiteral("/Qo-RH/Basico/Birô.Txt");
    QByteArray before;
    if (cut >= 0) {
        before = input.mid(cut + 1);
        fuzz::writeScratch(QStringLiteral("Qo-RH/Basico/Birô.Txt"), before);
    } else {
        QFile::remove(biro);
    }
    workflow::LimpaFalhas();
    workflow::ConverteBureau();

    QFile f(biro);
    if (!f.exists()) return 0;
    fuzz::check(f.open(QIODevice::ReadOnly), "Birô.Txt cannot be read back");
    const QByteArray after = f.readAll();
    if (after == before) return 0;
    // A rewritten file is whole: it reads back in its encoding.
    try {
        (void)base::readTextFile(biro);
    } catch (const base::RuntimeError &e) {
        fuzz::broken("a rewritten Birô.Txt does not read back", e.description());
    }
    return 0;
}
