#pragma once

#include "platform/clipboard.h"

namespace tavrel {

/// A clipboard that only remembers its text.
class FakeClipboard : public Clipboard {
public:
    QString content;
    void setText(const QString& text) override { content = text; }
    QString text() const override { return content; }
};

} // namespace tavrel
