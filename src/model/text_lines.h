#pragma once

#include <QString>

namespace tavrel {

/// Collects lines of a generated text, each ended by a line break.
class TextLines {
public:
    TextLines& operator<<(const QString& line) {
        m_text += line;
        m_text += QLatin1Char('\n');
        return *this;
    }
    QString text() const { return m_text; }

private:
    QString m_text;
};

} // namespace tavrel
