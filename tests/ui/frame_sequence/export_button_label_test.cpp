// The export button names the format the settings chose, and does nothing it does not say.
#include "frame_sequence_fixture.h"

#include "ui/frame_sequence/export_card.h"

namespace tavrel::testing {
namespace {

using ExportButtonLabelTest = FrameSequenceTest;

TEST_F(ExportButtonLabelTest, FollowsTheChosenFormat) {
    // Set before the loop, so every case runs with it on.
    testerScreen().changeSaveAsGif(true);
    // Each row: the stored format value, the button text expected, and whether the button is
    // enabled.
    const struct {
        const char* format;
        const char* label;
        bool enabled;
    } cases[] = {
        {"gif", "Export as GIF", true},
        {"png_sequence", "Export as PNG Sequence", true},
        {"spritesheet", "Export as Spritesheet", true},
        {"atlas_hash", "Export as JSON (Hash)", true},
        {"atlas_array", "Export as JSON (Array)", true},
        {"godot_sprite_frames", "Export as Godot SpriteFrames", true},
        {"webm", "Export as GIF/Animation", false},
    };
    for (const auto& c : cases) {
        // Writes the format into the fake preference store; loadPreferences then reads it back
        // into the screen.
        fakes.preferences.values.insert(QStringLiteral("gif_export_format"),
                                        QString::fromLatin1(c.format));
        testerScreen().loadPreferences();
        // Lets queued updates reach the export card before its button is read.
        QCoreApplication::processEvents();
        QPushButton* button = screen()->exportCard()->exportAnimationButton();
        EXPECT_EQ(button->text(), QString::fromLatin1(c.label)) << c.format;
        EXPECT_EQ(button->isEnabled(), c.enabled) << c.format;
    }
}

} // namespace
} // namespace tavrel::testing
