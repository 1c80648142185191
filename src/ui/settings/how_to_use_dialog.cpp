/*
 * Help dialog listing the app's features as titled groups of plain lines. groups() holds the whole
 * text in one static table that is built on the first call and returned by reference. The
 * constructor passes the title, size and margins to ScrollingDialog. It then fills the body with a
 * heading label and wrapped line labels for each group, and ends with the close button. Changing
 * the help text means editing only the table; the layout code loops over whatever groups and lines
 * it holds.
 */
#include "ui/settings/how_to_use_dialog.h"

#include "ui/common/heading_label.h"

#include <QLabel>
#include <QVBoxLayout>

namespace tavrel {

// The table is a function-local static, so it is built once, on the first call, and every later
// caller gets the same vector by reference. Each group pairs a heading with its lines, and the
// order here is the order shown.
const std::vector<HowToUseDialog::Group>& HowToUseDialog::groups() {
    // Every line names controls by the texts they show, so that a reader finds them.
    static const std::vector<Group> all{
        {QStringLiteral("Getting Started:"),
         {QStringLiteral("1. Load a sprite sheet: Click \"Pick File\", choose a sheet or a recent "
                         "file from the list, or drop an image file onto the window"),
          QStringLiteral("2. Detect the grid: Click \"Auto-Detect\" to guess square cells from "
                         "the image size, or \"Detect from Pixels\" to read the grid from the "
                         "picture itself"),
          QStringLiteral("3. Adjust by hand: Set the grid columns and rows, frame width and "
                         "height, sheet offsets and spacing with the sliders, or type a number "
                         "and press Enter"),
          QStringLiteral("4. Check the grid: The sheet panel outlines and numbers every cell; an "
                         "orange box names cells that run past the image and pixels that no "
                         "cell covers"),
          QStringLiteral("5. Use \"Undo\" and \"Redo\" to step through your changes, or \"Reset "
                         "to Defaults\" to start over")}},
        {QStringLiteral("Frame Selection & Sequences:"),
         {QStringLiteral("• Open it with \"Frame Selection & Sequences\" at the bottom of the "
                         "main screen"),
          QStringLiteral("• Select frames: Click a frame tile to select or unselect it; "
                         "Shift+click also selects the frames in between"),
          QStringLiteral("• By keyboard: Tab into the frame tiles, move with the arrow keys, "
                         "Space selects, Shift+arrows extend and Ctrl+A selects every frame"),
          QStringLiteral("• Create sequences: Select 2 or more frames, click \"Create "
                         "Sequence\" and give it a name"),
          QStringLiteral("• Preview animations: Click a sequence's tag, or choose it in the "
                         "animation preview's menu, to play it; \"All Frames\" plays every frame"),
          QStringLiteral("• Adjust FPS: Use the \"Animation Speed (FPS)\" slider, from 1 to 30 "
                         "frames per second"),
          QStringLiteral("• Rename a sequence with the pencil on its tag and delete it with the "
                         "cross, or right-click the tag")}},
        {QStringLiteral("Frame Timing Editor:"),
         {QStringLiteral("• Click \"Advanced\" in the animation preview while a sequence plays"),
          QStringLiteral("• Set each frame's duration in milliseconds and choose its easing"),
          QStringLiteral("• The timeline shows each frame's share of the whole sequence"),
          QStringLiteral("• Quick actions: \"Reset All to 100ms\", \"Equalize All\" and \"Set All "
                         "Linear\""),
          QStringLiteral("• Keep the timings with \"Save Settings\" in the title bar"),
          QStringLiteral("• Tick \"Use frame timings\" on the sequence screen to play and export "
                         "each frame for its own time")}},
        {QStringLiteral("Export Options:"),
         {QStringLiteral("• \"Save as Code\": Shows the frame rectangles and sequences as code in "
                         "the language chosen in Settings, with \"Copy All\" and \"Save to "
                         "File\""),
          QStringLiteral("• \"Save as GIF\": Shows the animation export button; Settings choose "
                         "a GIF, a PNG sequence, a spritesheet PNG with its JSON, a texture atlas "
                         "JSON (Hash or Array) or Godot SpriteFrames"),
          QStringLiteral("• An atlas JSON written here opens again like a picture, with its grid, "
                         "sequences and frame timings"),
          QStringLiteral("• \"Save as Picture\": Saves the selected frame as a PNG file"),
          QStringLiteral("• Exports take the sequence that plays, or all frames when none does; "
                         "a strip at the bottom of the window shows their progress")}},
        {QStringLiteral("Batch Image Converter:"),
         {QStringLiteral("• Open it from the title bar of the main or the sequence screen"),
          QStringLiteral("• Click \"Select Images\" to pick up to 20 pictures"),
          QStringLiteral("• Resize by a percentage from 10% to 500%, or tick \"Use specific "
                         "dimensions\" and type a width, a height or both"),
          QStringLiteral("• \"Convert & Download ZIP\" packs the resized pictures as PNG files "
                         "into one ZIP file and asks where to save it")}},
        {QStringLiteral("Image Scaling:"),
         {QStringLiteral("• Drag the image scale slider (10% to 200%) and let go, or type a "
                         "percentage and press Enter"),
          QStringLiteral("• Or type a width or height in pixels and press Enter; the other side "
                         "keeps the proportions"),
          QStringLiteral("• Click \"Save Resized\" to save the scaled image as a PNG file")}},
        {QStringLiteral("Preset Management:"),
         {QStringLiteral("• \"Save Preset\": Keeps the current grid numbers under a name"),
          QStringLiteral("• \"Load Preset\": Lists the saved presets; choose one to apply it"),
          QStringLiteral("• Presets are kept across app sessions; a deleted preset comes back "
                         "with \"Undo\" in the message that follows"),
          QStringLiteral("• Useful for working with multiple sprite sheets of the same format")}},
        {QStringLiteral("Auto-Save & Recovery:"),
         {QStringLiteral("• Your work is automatically saved every 30 seconds (if enabled)"),
          QStringLiteral("• On app restart, you'll be asked whether to recover it"),
          QStringLiteral("• Auto-save keeps the grid numbers, frame rate, sequences and frame "
                         "timings"),
          QStringLiteral("• With auto-save off, \"Save\" and \"Reload\" in the title bar do the "
                         "same by hand")}},
        {QStringLiteral("Settings:"),
         {QStringLiteral("• Theme: Light, Dark, or the System's"),
          QStringLiteral("• Color Theme: Your accent colour"),
          QStringLiteral("• Export Language: The language of the exported code"),
          QStringLiteral("• GIF Export Settings: The animation export's format and GIF options"),
          QStringLiteral("• Auto-Detect Grid: Guess the grid each time an image loads"),
          QStringLiteral("• Auto-Save: Toggle automatic saving of your work")}},
        {QStringLiteral("Tips & Best Practices:"),
         {QStringLiteral("• Click the sprite sheet to view it full screen: scroll to zoom, drag "
                         "to pan"),
          QStringLiteral("• Small sheets are shown enlarged by a whole factor, named beside "
                         "\"Sprite Sheet Grid\""),
          QStringLiteral("• Use snake_case for sequence names (e.g., walking_south, "
                         "attack_swing)"),
          QStringLiteral("• Try other speeds with the FPS slider before you set frame timings"),
          QStringLiteral("• Save presets for sprite sheets you work with frequently")}},
    };
    // Returned by const reference, so callers read the table but cannot change it.
    return all;
}

// The size and margins given to ScrollingDialog are in pixels: 620 by 640, with margins of 24, 20,
// 24 and 12.
HowToUseDialog::HowToUseDialog(QWidget* parent)
    : ScrollingDialog(QStringLiteral("How to Use"), QSize(620, 640), QMargins(24, 20, 24, 12),
                      parent) {
    setObjectName(QStringLiteral("howToUseDialog"));
    // The title uses size 22 and gets its own object name, so it can be found apart from the group
    // headings.
    addTitle(QStringLiteral("How to Use"), 22)->setObjectName(QStringLiteral("howToUseTitle"));

    // The lines go into the widget that body() returns, not into the dialog itself.
    QWidget* content = body();
    content->setObjectName(QStringLiteral("howToUseContent"));
    auto* lines = new QVBoxLayout(content);
    // The right margin of 8 keeps the text off the right edge of the body.
    lines->setContentsMargins(0, 8, 8, 8);
    lines->setSpacing(4);
    // The flag puts 16 pixels of space between groups but none above the first heading.
    bool first = true;
    for (const auto& group : groups()) {
        if (!first) {
            lines->addSpacing(16);
        }
        first = false;
        // Group headings are 16 pixels high, all sharing one object name.
        QLabel* heading = makeHeading(group.heading, HeadingSize::pixels(16), content);
        heading->setObjectName(QStringLiteral("howToUseHeading"));
        lines->addWidget(heading);
        for (const auto& text : group.lines) {
            auto* line = new QLabel(text, content);
            line->setObjectName(QStringLiteral("howToUseLine"));
            // Word wrap lets long lines break to fit the dialog's width instead of widening it.
            line->setWordWrap(true);
            // Plain text shows the quotes, the ampersands and the bullet characters exactly as
            // written.
            line->setTextFormat(Qt::PlainText);
            lines->addWidget(line);
        }
    }
    // The stretch keeps the lines packed at the top when they are shorter than the space given to
    // them.
    lines->addStretch(1);
    // The close button is added only after the body is filled.
    addCloseButton();
}

} // namespace tavrel
