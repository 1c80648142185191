#pragma once

#include "platform/url_launcher.h"

namespace tavrel {

/// Opens web addresses with the desktop's default browser.
class QtUrlLauncher : public UrlLauncher {
public:
    bool canOpen(const QUrl& url) override;
    bool open(const QUrl& url) override;
};

} // namespace tavrel
