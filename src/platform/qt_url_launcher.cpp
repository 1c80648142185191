#include "platform/qt_url_launcher.h"

#include <QDesktopServices>

namespace tavrel {

bool QtUrlLauncher::canOpen(const QUrl& url) {
    // Only web pages are handed to the desktop; nothing else is ever opened from here.
    return url.isValid() &&
           (url.scheme() == QLatin1String("https") || url.scheme() == QLatin1String("http"));
}

bool QtUrlLauncher::open(const QUrl& url) {
    return canOpen(url) && QDesktopServices::openUrl(url);
}

} // namespace tavrel
