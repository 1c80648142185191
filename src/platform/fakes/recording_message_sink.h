/*
 * Records each shown message in order so tests can check all the texts, or only the latest, which
 * is empty when nothing was shown.
 */
#pragma once

#include "platform/message_sink.h"

#include <QStringList>

#include <vector>

namespace tavrel {

/// Keeps every message shown, for tests to read.
class RecordingMessageSink : public MessageSink {
public:
    std::vector<Message> messages;
    void show(const Message& m) override { messages.push_back(m); }
    QStringList texts() const {
        QStringList out;
        for (const auto& m : messages) {
            out << m.text;
        }
        return out;
    }
    QString last() const { return messages.empty() ? QString() : messages.back().text; }
};

} // namespace tavrel
