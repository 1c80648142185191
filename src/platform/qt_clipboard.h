#pragma once

#include "platform/clipboard.h"

namespace tavrel {

/// The system clipboard.
class QtClipboard : public Clipboard {
public:
    void setText(const QString& text) override;
    QString text() const override;
};

} // namespace tavrel
