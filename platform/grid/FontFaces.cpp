// Each family is looked up once: a font's match costs more than drawing a cell.
#include "grid/FontFaces.h"

#include "grid/Format.h"

#include <QFont>
#include <QFontInfo>
#include <QHash>
#include <QMutex>

namespace grid {

QString drawnFamily(const QString &family) {
    static QMutex mutex;
    static QHash<QString, QString> drawn;
    const QMutexLocker lock(&mutex);
    if (const auto it = drawn.constFind(family); it != drawn.cend()) return *it;
    // what the system draws for a name it has no face for at all
    static const QString lastResort = QFontInfo(QFont(QStringLiteral("QO-S8 no such face"))).family();
    const QString matched = QFontInfo(QFont(family)).family();
    const bool lacking = matched.compare(lastResort, Qt::CaseInsensitive) == 0 &&
                         family.compare(lastResort, Qt::CaseInsensitive) != 0;
    return *drawn.insert(family, lacking ? Format{}.fontName : family);
}

} // namespace grid
