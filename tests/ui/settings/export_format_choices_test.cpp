// The "Export Format" choices: the atlas formats after the three first ones, and a GIF title that
// says whether the GIF loops.
#include "ui/settings/settings_page.h"

#include "platform/fakes/fake_services.h"
#include "ui/settings/setting_row.h"

#include <QAbstractButton>
#include <QLabel>

#include <gtest/gtest.h>

namespace tavrel {
namespace {

// The preference starts with `gif_looped` set to false, so the GIF title first reads "Plays Once".
TEST(ExportFormatChoices, AtlasFormatsAreOfferedAndTheGifTitleFollowsLooping) {
    FakeServices fakes;
    fakes.preferences.values.insert(QStringLiteral("gif_looped"), false);
    SettingsPage page(fakes.services());
    page.resize(700, 900);
    page.show();
    const auto row = [&](const char* value) {
        // Each format option is found by the object name "formatOption_" plus its value. The row
        // is the button's parent widget.
        auto* button = page.findChild<QAbstractButton*>(QStringLiteral("formatOption_") + value);
        EXPECT_NE(button, nullptr) << value;
        return qobject_cast<SettingRow*>(button->parentWidget());
    };
    EXPECT_EQ(row("gif")->titleLabel()->text(), QStringLiteral("GIF (Plays Once)"));
    for (const auto& [value, title] :
         {std::pair{"atlas_hash", "JSON (Hash)"}, std::pair{"atlas_array", "JSON (Array)"},
          std::pair{"godot_sprite_frames", "Godot SpriteFrames"}}) {
        EXPECT_EQ(row(value)->titleLabel()->text(), QString::fromLatin1(title));
    }
    // Turning looping on updates the title at once.
    page.findChild<QAbstractButton*>(QStringLiteral("gifLooped"))->click();
    EXPECT_EQ(row("gif")->titleLabel()->text(), QStringLiteral("GIF (Looped)"));

    row("godot_sprite_frames")->control()->click();
    // Choosing a format stores its value under `gif_export_format`.
    EXPECT_EQ(fakes.preferences.values.value(QStringLiteral("gif_export_format")),
              QStringLiteral("godot_sprite_frames"));
    // Only Looped, which the resource's animations follow, shows for it.
    EXPECT_TRUE(page.findChild<QWidget*>(QStringLiteral("gifLooped"))->isVisible());
    // For this format only the Looped option stays visible; the no-blur option is hidden.
    EXPECT_FALSE(page.findChild<QWidget*>(QStringLiteral("gifNoBlur"))->isVisible());
    row("atlas_hash")->control()->click();
    // An atlas format hides the whole group of GIF options.
    EXPECT_FALSE(page.findChild<QWidget*>(QStringLiteral("gifOptions"))->isVisible());
}

} // namespace
} // namespace tavrel
