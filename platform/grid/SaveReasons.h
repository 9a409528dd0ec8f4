// What a refused or failed save says, in one wording for every kind of file the grid writes (its
// own file, XLSX, XLS, a print into a PDF file). A full disk is the runtime's own "Disco cheio"
// (base::errorDescription), whichever writer met it.
#pragma once

#include <QFileInfo>
#include <QString>

namespace grid {

// The reason a save onto path is refused when a folder stands under that name (a link to one
// too), else empty: no save takes a folder's place. `whatFile` names the file the save writes.
inline QString folderInTheWay(const QString &path, const QString &whatFile = QStringLiteral("arquivo de planilha")) {
    if (!QFileInfo(path).isDir()) return {};
    return QStringLiteral("%1 é uma pasta, não um %2").arg(path, whatFile);
}

} // namespace grid
