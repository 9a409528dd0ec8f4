// Path joining and the case- and normalisation-insensitive resolution of program paths.
#include "base/Paths.h"

#include <QDir>
#include <QFileInfo>
#include <QStringList>

namespace base {

namespace {

bool isSeparator(QChar c) { return c == u'/' || c == u'\\'; }

qsizetype lastSeparator(QStringView path)
{
    for (qsizetype i = path.size() - 1; i >= 0; --i)
        if (isSeparator(path[i]))
            return i;
    // With -1 for "none", fileName's +1 starts at 0 and returns the whole path.
    return -1;
}

QString foldedName(QStringView name)
{
    return name.toString().normalized(QString::NormalizationForm_C).toCaseFolded();
}

// The entry of folder that is `name` under another spelling, or an empty text.
QString findEntry(const QString &folder, const QString &name)
{
    const QDir dir(folder.isEmpty() ? QStringLiteral(".") : folder);
    // Sorting by name makes the choice among several case variants repeatable, and hidden and
    // system entries are listed so that they can be found as well.
    const QStringList entries =
        dir.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
    const QString folded = foldedName(name);
    const QString nfc = name.normalized(QString::NormalizationForm_C);
    QString caseMatch;
    for (const QString &entry : entries) {
        if (foldedName(entry) != folded)
            continue;
        // A match that differs only in normalisation ends the search at once; a case match is just
        // remembered, since a better entry may follow.
        if (entry.normalized(QString::NormalizationForm_C) == nfc)
            return entry;
        if (caseMatch.isEmpty())
            caseMatch = entry;
    }
    return caseMatch;
}

QString child(const QString &folder, const QString &name)
{
    // An empty folder stands for the current directory here, as in findEntry, so the name must
    // stay relative.
    if (folder.isEmpty())
        return name;
    return folder.endsWith(u'/') ? folder + name : folder + u'/' + name;
}

} // namespace

QString normalizeSeparators(QStringView path)
{
    QString out = path.toString();
    out.replace(u'\\', u'/');
    return out;
}

QString joinPath(QStringView folder, QStringView name)
{
    // Leading separators are dropped even from an absolute name, which therefore always lands
    // under the folder.
    while (!name.isEmpty() && isSeparator(name.front()))
        name = name.sliced(1);
    if (folder.isEmpty())
        return normalizeSeparators(name);
    // Stops at one character so that the root keeps its separator; the return below then adds no
    // second one.
    while (folder.size() > 1 && isSeparator(folder.back()))
        folder.chop(1);
    const QString base = normalizeSeparators(folder);
    return base == u"/" ? base + normalizeSeparators(name) : base + u'/' + normalizeSeparators(name);
}

QString parentPath(QStringView path)
{
    const qsizetype at = lastSeparator(path);
    if (at < 0)
        return {};
    // A separator at position 0 is the root itself, and cutting before it would give an empty
    // text, which means no folder.
    return at == 0 ? QStringLiteral("/") : normalizeSeparators(path.first(at));
}

QString fileName(QStringView path) { return path.sliced(lastSeparator(path) + 1).toString(); }

QString siblingPath(QStringView path, QStringView name) { return joinPath(parentPath(path), name); }

bool sameName(QStringView a, QStringView b) { return foldedName(a) == foldedName(b); }

QString resolvePath(QStringView text)
{
    if (text.isEmpty())
        return {};
    const QString path = QDir::cleanPath(normalizeSeparators(text));
    // A path that exists as written needs no folder listing.
    if (QFileInfo::exists(path))
        return path;

    const QStringList parts = path.split(u'/', Qt::SkipEmptyParts);
    // Resolution starts at the root for an absolute path and at the empty text, the current
    // directory, for a relative one.
    QString resolved = path.startsWith(u'/') ? QStringLiteral("/") : QString();
    for (qsizetype i = 0; i < parts.size(); ++i) {
        QString next = child(resolved, parts[i]);
        if (!QFileInfo::exists(next)) {
            const QString entry = findEntry(resolved, parts[i]);
            if (entry.isEmpty()) {
                // Nothing can be looked up below a missing component, so the rest is appended
                // unchecked. If only "/data/foo" exists, "/data/Foo/new/x.txt" gives
                // "/data/foo/new/x.txt".
                for (qsizetype j = i + 1; j < parts.size(); ++j)
                    next = child(next, parts[j]);
                return next;
            }
            next = child(resolved, entry);
        }
        // The next component is looked up in the folder as it is really spelled on disk, not as
        // the caller wrote it.
        resolved = next;
    }
    return resolved;
}

} // namespace base
