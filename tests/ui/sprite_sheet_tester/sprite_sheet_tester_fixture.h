#pragma once

#include "platform/fakes/fake_services.h"
#include "ui/sprite_sheet_tester/sprite_sheet_tester_screen_state.h"
#include "ui/sprite_sheet_tester/sprite_sheet_tester_test_support.h"

#include <QCoreApplication>
#include <QSize>

#include <gtest/gtest.h>

#include <memory>
#include <optional>

namespace tavrel::testing {

/// A sprite sheet tester state over fakes, optionally showing one plain bundled sheet.
class SpriteSheetTesterTest : public ::testing::Test {
protected:
    FakeServices fakes;
    std::unique_ptr<SpriteSheetTesterScreenState> state;

    /// Starts the sprite sheet tester over the store as the test left it; with a sheet size, waits
    /// for that sheet to be shown. Detection is off unless the store says otherwise.
    void start(std::optional<QSize> sheet = std::nullopt) {
        if (!fakes.preferences.values.contains(QStringLiteral("auto_detect_grid"))) {
            fakes.preferences.values.insert(QStringLiteral("auto_detect_grid"), false);
        }
        QStringList keys;
        if (sheet) {
            const QString key = QStringLiteral("assets/sprites/sheet.png");
            keys << key;
            fakes.assets.files.insert(key, pngBytes(sheet->width(), sheet->height()));
        }
        fakes.assets.files.insert(QStringLiteral("AssetManifest.json"), manifest(keys));
        state = std::make_unique<SpriteSheetTesterScreenState>(fakes.services());
        if (sheet) {
            ASSERT_TRUE(waitForLoad(*state));
        }
        // The auto-save offer is read once the event loop runs.
        QCoreApplication::processEvents();
    }
};

} // namespace tavrel::testing
