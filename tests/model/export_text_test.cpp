/*
 * Compares generateExportText byte for byte with fixed texts for a two-cell sheet, with and
 * without named sequences. Further tests cover which sequence becomes the usage example when none
 * is active, the answer for an empty or absent cell list, and how toDartCode writes fractional
 * values. smallSheet supplies the common input, and each test changes only the fields it is about.
 */
#include "model/export_text.h"

#include <gtest/gtest.h>

#include <memory>

using namespace tavrel;

namespace {

// The parse result is dereferenced unchecked, so callers pass only literal times the parser
// accepts.
TimePoint at(const char* localIso) {
    return *parseLocalIso(QString::fromLatin1(localIso));
}

// Two cells 33.75 wide: the second starts at 33.75, and the expected texts write both cells with
// their fractions dropped, at x 0 and 33 with width 33. The image size is set but appears nowhere
// in either expected text.
ExportTextInput smallSheet() {
    ExportTextInput in;
    in.imagePath = QStringLiteral("sheets/hero.png");
    in.imageSize = QSize(68, 32);
    in.grid.frameWidth = 33.75;
    in.grid.frameHeight = 32;
    in.grid.columns = 2;
    in.grid.rows = 1;
    in.frames = calculateFrames(in.grid);
    // Six fraction digits here show up as six in kWithoutSequences; the test with sequences sets a
    // three-digit time and the text then shows three.
    in.date = at("2025-03-14T09:26:53.589793");
    return in;
}

// Two cells, no sequences. Lines of two spaces and the three empty lines before the
// parameters are part of the format.
const char* const kWithoutSequences = R"(// Source Image: sheets/hero.png
// Date: 2025-03-14 09:26:53.589793


// ============================================================================
// FLUTTER/DART USAGE EXAMPLE
// ============================================================================

import 'package:flutter/material.dart';
import 'dart:ui' as ui;

class SpriteSheet {
  final ui.Image image;
  
  SpriteSheet(this.image);
  
  // All frame rectangles (2x1 grid = 2 frames)
  static const List<Rect> frames = [
    Rect.fromLTWH(0, 0, 33, 32),
    Rect.fromLTWH(33, 0, 33, 32),
  ];
  
  
  // Get a specific frame by index
  Rect getFrame(int index) => frames[index];
  
  // Get frames for a named sequence
  List<Rect> getSequence(List<int> indices) {
    return indices.map((i) => frames[i]).toList();
  }
}

// ============================================================================
// JSON FORMAT (All Frames)
// ============================================================================

[
  {
    "index": 0,
    "row": 0,
    "col": 0,
    "x": 0,
    "y": 0,
    "width": 33,
    "height": 32
  },
  {
    "index": 1,
    "row": 0,
    "col": 1,
    "x": 33,
    "y": 0,
    "width": 33,
    "height": 32
  }
]



// ============================================================================
// SHEET PARAMETERS
// ============================================================================
// Frame Size: 33 x 32 pixels
// Sheet Offset: X=0, Y=0
// Frame Spacing: Horizontal=0, Vertical=0
// Grid Layout: 2 columns × 1 rows = 2 total frames
)";

// The first sequence has a description, so its JSON entry carries it with the quotes escaped. The
// second has an empty one and its entry has no description key. Its index 5 is written as given
// even though the sheet has two cells, and the "}  " with two trailing spaces after getSequence
// belongs to the format.
const char* const kWithSequences = R"(// Source Image: sheets/hero.png
// Date: 2025-03-14 09:26:53.589
// Active Preview Sequence: Walk Left


// ============================================================================
// FLUTTER/DART USAGE EXAMPLE
// ============================================================================

import 'package:flutter/material.dart';
import 'dart:ui' as ui;

class SpriteSheet {
  final ui.Image image;
  
  SpriteSheet(this.image);
  
  // All frame rectangles (2x1 grid = 2 frames)
  static const List<Rect> frames = [
    Rect.fromLTWH(0, 0, 33, 32),
    Rect.fromLTWH(33, 0, 33, 32),
  ];
  
  // Named animation sequences
  static const List<int> walkingSouth = [0, 1];
  static const List<int> walkLeft = [1, 5];
  
  // Get a specific frame by index
  Rect getFrame(int index) => frames[index];
  
  // Get frames for a named sequence
  List<Rect> getSequence(List<int> indices) {
    return indices.map((i) => frames[i]).toList();
  }  
  // Example: Animate "Walk Left" sequence
  // This will cycle through frames: 1, 5
  List<Rect> getWalkLeftFrames() {
    return getSequence(walkLeft);
  }

  // Usage in your game:
  // final spriteSheet = SpriteSheet(loadedImage);
  // final walkLeftFrames = spriteSheet.getSequence(SpriteSheet.walkLeft);
  // Then loop through these frames in your animation controller
}

// ============================================================================
// JSON FORMAT (All Frames)
// ============================================================================

[
  {
    "index": 0,
    "row": 0,
    "col": 0,
    "x": 0,
    "y": 0,
    "width": 33,
    "height": 32
  },
  {
    "index": 1,
    "row": 0,
    "col": 1,
    "x": 33,
    "y": 0,
    "width": 33,
    "height": 32
  }
]

// ============================================================================
// NAMED SEQUENCES (JSON)
// ============================================================================

[
  {
    "name": "walking_south",
    "frames": [
      0,
      1
    ],
    "description": "down \"the\" hill"
  },
  {
    "name": "Walk Left",
    "frames": [
      1,
      5
    ]
  }
]


// ============================================================================
// SHEET PARAMETERS
// ============================================================================
// Frame Size: 33 x 32 pixels
// Sheet Offset: X=0, Y=0
// Frame Spacing: Horizontal=0, Vertical=0
// Grid Layout: 2 columns × 1 rows = 2 total frames
// Named Sequences: 2
// Currently Previewing: Walk Left (2 frames)
)";

} // namespace

TEST(ExportText, WithoutSequencesByteForByte) {
    // Comparing as std::string makes a failure print both whole texts.
    EXPECT_EQ(generateExportText(smallSheet()).toStdString(), kWithoutSequences);
}

TEST(ExportText, WithSequencesAndActiveOneByteForByte) {
    ExportTextInput in = smallSheet();
    // The time is switched to millisecond precision so the Date line of kWithSequences shows three
    // digits.
    in.date = at("2025-03-14T09:26:53.589");
    in.sequences = {{QStringLiteral("1"),
                     QStringLiteral("walking_south"),
                     {0, 1},
                     QStringLiteral("down \"the\" hill")},
                    {QStringLiteral("2"), QStringLiteral("Walk Left"), {1, 5}, QString()}};
    // The active sequence adds the "Active Preview Sequence" line at the top and "Currently
    // Previewing: Walk Left (2 frames)" at the end. It also becomes the usage example.
    in.activeSequence = in.sequences[1];
    EXPECT_EQ(generateExportText(in).toStdString(), kWithSequences);
}

// With no active sequence the first one drives the example. Both active-sequence lines vanish, so
// the text ends at the Named Sequences count. Index 2 is past the two cells and is still accepted
// in the text.
TEST(ExportText, FirstSequenceIsTheExampleWithoutAnActiveOne) {
    ExportTextInput in = smallSheet();
    in.sequences = {{QStringLiteral("1"), QStringLiteral("walking_south"), {0, 1, 2}, {}},
                    {QStringLiteral("2"), QStringLiteral("attack"), {1}, {}}};
    const QString text = generateExportText(in);
    EXPECT_TRUE(text.contains(QStringLiteral("\n  List<Rect> getWalkingSouthFrames() {\n")));
    EXPECT_TRUE(text.contains(QStringLiteral("\n    return getSequence(walkingSouth);\n")));
    EXPECT_FALSE(text.contains(QStringLiteral("Active Preview Sequence")));
    EXPECT_FALSE(text.contains(QStringLiteral("Currently Previewing")));
    EXPECT_TRUE(text.endsWith(QStringLiteral("\n// Named Sequences: 2\n")));
}

TEST(ExportText, EmptyCellListAndCellCode) {
    ExportTextInput in = smallSheet();
    // An empty list and a null pointer both give the same single message in place of any code.
    in.frames = std::make_shared<const std::vector<FrameRect>>();
    EXPECT_EQ(generateExportText(in), QStringLiteral("No frames calculated"));
    in.frames = nullptr;
    EXPECT_EQ(generateExportText(in), QStringLiteral("No frames calculated"));

    // The expected code writes -0.5 as 0, while 10.9 and 9.1 lose their fractions to 10 and 9;
    // none of them is rounded up.
    EXPECT_EQ(toDartCode(FrameRect{0, 0, 0, -0.5, 10.9, 33.0, 9.1}),
              QStringLiteral("Rect.fromLTWH(0, 10, 33, 9)"));
}
