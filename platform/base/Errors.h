// Run-time errors as the original runtime numbers them. Callers that skip a failed statement
// catch RuntimeError; the number and description are what the error box and messages show.
#pragma once

#include <QString>
#include <stdexcept>

namespace base {

// Runtime error numbers the programs meet.
enum ErrorNumber : int {
    InvalidCall = 5,        // "Chamada de procedimento ou argumento inválido"
    OverflowError = 6,      // "Estouro"
    TypeMismatch = 13,      // "Tipos incompatíveis"
    FileNotFound = 53,      // "Arquivo não encontrado"
    DeviceIO = 57,          // "Erro de E/S no dispositivo"
    FileExists = 58,        // "Arquivo já existe"
    DiskFull = 61,          // "Disco cheio"
    PermissionDenied = 70,  // "Permissão negada"
    PathFileAccess = 75,    // "Erro de acesso a caminho/arquivo"
    PathNotFound = 76,      // "Caminho não encontrado"
};

// The runtime's own description of an error number (Portuguese, as the programs show it).
QString errorDescription(int number);

// What a write refused by a read-only disk or folder (a file system mounted read-only) is
// called. The runtime numbers it as a permission refused (70), whose own words would send the
// user after the file's permissions instead.
QString readOnlyDescription();

class RuntimeError : public std::runtime_error {
public:
    // detail (a path, the system's reason) is added to what() but not to description(); path
    // is the file or folder that failed, when the error is about one.
    explicit RuntimeError(int number, const QString &detail = {}, const QString &path = {});
    // The same with words of its own for the number, closer to the cause than the number's.
    RuntimeError(int number, const QString &description, const QString &detail, const QString &path);
    int number() const { return number_; }
    QString description() const { return description_; }
    QString detail() const { return detail_; }
    QString path() const { return path_; }

private:
    int number_;
    QString description_;
    QString detail_;
    QString path_;
};

// Error 6: a value outside the range of the type it is converted to.
class Overflow : public RuntimeError {
public:
    explicit Overflow(const QString &detail = {}) : RuntimeError(OverflowError, detail) {}
};

} // namespace base
