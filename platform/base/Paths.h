// Paths the programs build Windows-style ("\") or the platform's way ("/"): both are
// accepted, pieces are joined with "/", and a missing name is looked for case-insensitively
// and with NFC/NFD alike, so a payroll or HR folder copied from Windows works as it is.
#pragma once

#include <QString>
#include <QStringView>

namespace base {

// The path with every "\" turned into "/".
QString normalizeSeparators(QStringView path);

// folder, one "/" and name (either may carry "\" or "/" at the joint); an empty folder
// gives name alone.
QString joinPath(QStringView folder, QStringView name);

// The text before the last separator ("\" or "/"); "/" for a name right under the root;
// empty when the path has no separator.
QString parentPath(QStringView path);

// The text after the last separator (the whole path when it has none).
QString fileName(QStringView path);

// name in the folder of path (joinPath(parentPath(path), name)).
QString siblingPath(QStringView path, QStringView name);

// Whether two names are one for the resolution below: equal after NFC and case folding.
bool sameName(QStringView a, QStringView b);

// The existing path this text designates: separators normalised, "." and ".." folded, and
// every component that does not exist under its exact name replaced by the entry of its
// folder that is the same name (sameName; an entry differing only by normalisation wins over
// one differing by case, then the first in name order). From the first component that has
// no such entry on, the rest is kept as written: the result is then the path to create.
QString resolvePath(QStringView path);

} // namespace base
