// Descriptions of the runtime error numbers.
#include "base/Errors.h"

namespace base {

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

static std::string whatText(int number, const QString &detail)
{
    QString text = errorDescription(number);
    if (!detail.isEmpty())
        text += QStringLiteral(": ") + detail;
    return text.toStdString();
}

RuntimeError::RuntimeError(int number, const QString &detail, const QString &path)
    : std::runtime_error(whatText(number, detail)), number_(number), detail_(detail), path_(path)
{
}

} // namespace base
