#pragma once

#include "ui/sprite_sheet_tester/sprite_sheet_tester_screen_state.h"

#include <QBuffer>
#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QSignalSpy>
#include <QStringList>

#include <gtest/gtest.h>

namespace tavrel::testing {

/// A w x h picture filled with one colour, PNG unless another format is named.
inline QByteArray pngBytes(int w, int h, QColor color = Qt::red, const char* format = "PNG") {
    QImage image(w, h, QImage::Format_ARGB32);
    image.fill(color);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

/// An asset manifest listing the keys, in order.
inline QByteArray manifest(const QStringList& keys) {
    QByteArray out = "{";
    for (int i = 0; i < keys.size(); ++i) {
        out += (i ? ",\"" : "\"") + keys[i].toUtf8() + "\":[\"" + keys[i].toUtf8() + "\"]";
    }
    return out + "}";
}

/// Waits for the next load of the state to be applied; false when it did not end in time.
inline ::testing::AssertionResult waitForLoad(SpriteSheetTesterScreenState& state,
                                              bool* ok = nullptr) {
    QSignalSpy spy(&state, &SpriteSheetTesterScreenState::loadFinished);
    if (!spy.wait(10000)) {
        return ::testing::AssertionFailure() << "the load did not finish";
    }
    if (ok) {
        *ok = spy.first().first().toBool();
    }
    return ::testing::AssertionSuccess();
}

} // namespace tavrel::testing
