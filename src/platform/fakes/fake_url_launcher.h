#pragma once

#include "platform/url_launcher.h"

#include <QList>

namespace tavrel {

/// Records opened addresses instead of starting a browser.
class FakeUrlLauncher : public UrlLauncher {
public:
    bool openable = true;
    QList<QUrl> opened;
    bool canOpen(const QUrl&) override { return openable; }
    bool open(const QUrl& url) override {
        opened << url;
        return openable;
    }
};

} // namespace tavrel
