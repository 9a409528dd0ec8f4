// What the side-file converters share: where a side file is (names found without regard to case
// or accent normalisation), reading a side workbook through the grid's readers, and the lines
// they add to the run's failure log.
#pragma once

#include "base/TextFiles.h"
#include "grid/Workbook.h"

#include <QString>
#include <exception>
#include <optional>

namespace workflow::laterais {

// The existing file of that path (resolved), or the path to create when there is none.
QString Caminho(const QString &pasta, const QString &nome);

// A side workbook: the file of that name read by whichever of the grid's readers recognises its
// content; when no file has that name, the first of the same base name with ".xlsx", ".xls" or
// ".QS8". Nothing when there is none, or when no reader recognises the file (then logged with
// the name and the reasons).
std::optional<grid::Workbook> LeLivro(const QString &caminho);

// A text side file in its encoding; nothing when it is not there, or when it is there but cannot
// be read (logged).
std::optional<base::TextFile> LeTexto(const QString &caminho);

// A line of the run's failure log about a side file: the file's name, where in it, and why.
void Registra(const QString &caminho, const QString &onde, const QString &operacao, int numero,
              const QString &descricao);
// The same for an error raised while reading or writing it.
void RegistraErro(const QString &caminho, const QString &onde, const QString &operacao, const std::exception &e);

} // namespace workflow::laterais
