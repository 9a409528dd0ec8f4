// Descriptions of the runtime error numbers.
#include "base/Errors.h"

namespace base {

// The fallback keeps an unlisted number readable: 9 gives "Erro 9".
QString errorDescription(int number)
{
    switch (number) {
    case InvalidCall: return QStringLiteral("Chamada de procedimento ou argumento inválido");
    case OverflowError: return QStringLiteral("Estouro");
    case TypeMismatch: return QStringLiteral("Tipos incompatíveis");
    case FileNotFound: return QStringLiteral("Arquivo não encontrado");
    case DeviceIO: return QStringLiteral("Erro de E/S no dispositivo");
    case FileExists: return QStringLiteral("Arquivo já existe");
    case DiskFull: return QStringLiteral("Disco cheio");
    case PermissionDenied: return QStringLiteral("Permissão negada");
    case PathFileAccess: return QStringLiteral("Erro de acesso a caminho/arquivo");
    case PathNotFound: return QStringLiteral("Caminho não encontrado");
    default: return QStringLiteral("Erro %1").arg(number);
    }
}

// This text has no number of its own; systemError pairs it with PermissionDenied when the cause is
// EROFS.
QString readOnlyDescription() { return QStringLiteral("Disco ou pasta somente leitura"); }

// Builds the what() text as UTF-8, adding the colon only when there is a detail.
static std::string whatText(const QString &description, const QString &detail)
{
    QString text = description;
    if (!detail.isEmpty())
        text += QStringLiteral(": ") + detail;
    return text.toStdString();
}

// The argument count picks the constructor: with up to three, the second is the detail and the
// description comes from the number; with four, the second is the description.
RuntimeError::RuntimeError(int number, const QString &detail, const QString &path)
    : RuntimeError(number, errorDescription(number), detail, path)
{
}

// The what() text is fixed here, when the base is built. The path does not enter it, so a caller
// wanting it shown must put it in the detail too.
RuntimeError::RuntimeError(int number, const QString &description, const QString &detail, const QString &path)
    : std::runtime_error(whatText(description, detail)), number_(number), description_(description), detail_(detail),
      path_(path)
{
}

} // namespace base
