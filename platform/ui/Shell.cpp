// Only web and mail addresses go to the desktop: a file or program address handed over here
// would run whatever it names.
#include "ui/Shell.h"

#include <QDesktopServices>
#include <QUrl>

namespace ui {

bool shellOpen(const QString &address)
{
    const QUrl url(address.trimmed(), QUrl::StrictMode);
    if (!url.isValid())
        return false;
    const QString scheme = url.scheme().toLower();
    if (scheme == QLatin1String("mailto")) {
        if (url.path().isEmpty())
            return false;
    } else if (scheme == QLatin1String("http") || scheme == QLatin1String("https")) {
        if (url.host().isEmpty())
            return false;
    } else {
        return false;
    }
    return QDesktopServices::openUrl(url);
}

} // namespace ui
