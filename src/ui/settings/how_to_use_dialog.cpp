#include "ui/settings/how_to_use_dialog.h"

#include "ui/common/heading_label.h"

#include <QLabel>
#include <QVBoxLayout>

namespace tavrel {

const std::vector<HowToUseDialog::Group>& HowToUseDialog::groups() {
    static const std::vector<Group> all{
        {QStringLiteral("Getting Started:"),
         {QStringLiteral("1. Load a sprite sheet: Click \"Pick File\" or select from recent files"),
          QStringLiteral("2. Auto-detect grid: Click \"Auto-Detect\" to automatically detect "
                         "frame layout"),
          QStringLiteral("3. Manual adjustment: Fine-tune frame width, height, offsets, and "
                         "spacing"),
          QStringLiteral("4. Preview: View calculated frames in the grid overlay"),
          QStringLiteral("5. Use Undo/Redo buttons to experiment safely")}},
        {QStringLiteral("Frame Sequences & Export:"),
         {QStringLiteral("• Navigate to \"Frame Sequences & Export\" from the main screen"),
          QStringLiteral("• Select frames: Click checkboxes on frame thumbnails to select them"),
          QStringLiteral("• Create sequences: Select 2+ frames and click \"Create Sequence\""),
          QStringLiteral("• Name sequences: Use descriptive names (e.g., walking_south, attack)"),
          QStringLiteral("• Preview animations: Select a sequence to preview it in the animation "
                         "viewer"),
          QStringLiteral("• Adjust FPS: Use the slider to control animation playback speed")}},
        {QStringLiteral("Advanced Animation Timing:"),
         {QStringLiteral("• Click \"Advanced\" button in the Animation Preview section"),
          QStringLiteral("• Set per-frame duration: Customize timing for each frame individually"),
          QStringLiteral("• Choose easing curves: linear, easeIn, easeOut, easeInOut, bounce, "
                         "elastic, back"),
          QStringLiteral("• View timeline: See visual representation of frame durations"),
          QStringLiteral("• Quick actions: Reset all, equalize durations, or set all to linear")}},
        {QStringLiteral("Export Options:"),
         {QStringLiteral("• Save as Code: Export Flutter/Dart code with frame rectangles and "
                         "sequences"),
          QStringLiteral("• Save as GIF: Export animation as animated GIF (looped or single play)"),
          QStringLiteral("• PNG Sequence: Export individual frame files (game-dev format)"),
          QStringLiteral("• Spritesheet: Export single PNG with metadata JSON"),
          QStringLiteral("• Save Frame as Picture: Save individual frames as PNG files"),
          QStringLiteral("• Copy to Clipboard: Copy export code directly to clipboard")}},
        {QStringLiteral("Batch Image Converter:"),
         {QStringLiteral("• Access from main screen or Frame Sequences screen"),
          QStringLiteral("• Select multiple images to convert at once"),
          QStringLiteral("• Scale by percentage or specific dimensions"),
          QStringLiteral("• Export as ZIP file with all converted images")}},
        {QStringLiteral("Image Scaling:"),
         {QStringLiteral("• Use the scale slider (50% to 200%) or enter specific width/height"),
          QStringLiteral("• Click \"Apply Scale\" to preview the scaled image"),
          QStringLiteral("• Click \"Save Resized\" to save the scaled image to disk")}},
        {QStringLiteral("Preset Management:"),
         {QStringLiteral("• Save Preset: Save current frame parameters for reuse"),
          QStringLiteral("• Load Preset: Quickly apply saved settings to new images"),
          QStringLiteral("• Presets are saved across app sessions"),
          QStringLiteral("• Useful for working with multiple sprite sheets of the same format")}},
        {QStringLiteral("Auto-Save & Recovery:"),
         {QStringLiteral("• Your work is automatically saved every 30 seconds (if enabled)"),
          QStringLiteral("• On app restart, you'll be prompted to recover auto-saved data"),
          QStringLiteral("• Auto-save includes: parameters, sequences, frame timings, and presets"),
          QStringLiteral("• Manual save/reload buttons available in app bar when auto-save is "
                         "disabled")}},
        {QStringLiteral("Settings:"),
         {QStringLiteral("• Theme: Switch between Light, Dark, or System theme"),
          QStringLiteral("• Primary Color: Choose your preferred accent color"),
          QStringLiteral("• Export Language: Select code export format (Dart, C#, C++, etc.)"),
          QStringLiteral("• Auto-Detect Grid: Enable/disable automatic grid detection"),
          QStringLiteral("• Auto-Save: Toggle automatic saving of your work")}},
        {QStringLiteral("Tips & Best Practices:"),
         {QStringLiteral("• Click the sprite sheet preview to view it full-screen with zoom"),
          QStringLiteral("• Use frame validation warnings to catch overlapping or out-of-bounds "
                         "frames"),
          QStringLiteral("• Use snake_case for sequence names (e.g., walking_south, "
                         "attack_swing)"),
          QStringLiteral("• Adjust FPS slider to preview animation at different speeds"),
          QStringLiteral("• Use Undo/Redo liberally to experiment without fear"),
          QStringLiteral("• Save presets for sprite sheets you work with frequently"),
          QStringLiteral("• Export code includes helper methods for easy integration")}},
    };
    return all;
}

HowToUseDialog::HowToUseDialog(QWidget* parent)
    : ScrollingDialog(QStringLiteral("How to Use"), QSize(620, 640), QMargins(24, 20, 24, 12),
                      parent) {
    setObjectName(QStringLiteral("howToUseDialog"));
    addTitle(QStringLiteral("How to Use"), 22)->setObjectName(QStringLiteral("howToUseTitle"));

    QWidget* content = body();
    content->setObjectName(QStringLiteral("howToUseContent"));
    auto* lines = new QVBoxLayout(content);
    lines->setContentsMargins(0, 8, 8, 8);
    lines->setSpacing(4);
    bool first = true;
    for (const auto& group : groups()) {
        if (!first) {
            lines->addSpacing(16);
        }
        first = false;
        QLabel* heading = makeHeading(group.heading, HeadingSize::pixels(16), content);
        heading->setObjectName(QStringLiteral("howToUseHeading"));
        lines->addWidget(heading);
        for (const auto& text : group.lines) {
            auto* line = new QLabel(text, content);
            line->setObjectName(QStringLiteral("howToUseLine"));
            line->setWordWrap(true);
            line->setTextFormat(Qt::PlainText);
            lines->addWidget(line);
        }
    }
    lines->addStretch(1);
    addCloseButton();
}

} // namespace tavrel
