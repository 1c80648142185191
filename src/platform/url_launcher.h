#pragma once

#include <QUrl>

namespace tavrel {

/// Opens web addresses in the default browser.
class UrlLauncher {
public:
    virtual ~UrlLauncher() = default;
    virtual bool canOpen(const QUrl& url) = 0;
    virtual bool open(const QUrl& url) = 0;
};

} // namespace tavrel
