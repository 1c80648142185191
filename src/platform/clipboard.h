#pragma once

#include <QString>

namespace tavrel {

/// The system clipboard, plain text.
class Clipboard {
public:
    virtual ~Clipboard() = default;
    virtual void setText(const QString& text) = 0;
    virtual QString text() const = 0;
};

} // namespace tavrel
