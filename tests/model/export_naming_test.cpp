/*
 * Tests the helpers that name exported files and the mapping from export error text to a user
 * message. The cases cover: cleaning a sequence name for use in a file name, picking which cells
 * an export covers, building timestamped and numbered names, placing a JSON file beside a strip,
 * and sorting failures into four messages. The helpers `at` and `sequence` build inputs, and most
 * tests walk a table of input and expected pairs.
 */
#include "model/export_errors.h"
#include "model/file_naming.h"
#include "model/frame_grid.h"

#include <gtest/gtest.h>

using namespace tavrel;

namespace {
// The parse result is dereferenced without a check, so each literal passed in must be a time the
// parser accepts.
TimePoint at(const char* localIso) {
    return *parseLocalIso(QString::fromLatin1(localIso));
}
// Every sequence built here has the id "1" and no description; only its name and cell list vary
// between cases.
FrameSequence sequence(const QString& name, std::vector<std::int64_t> frames) {
    return FrameSequence{QStringLiteral("1"), name, std::move(frames), std::nullopt};
}
} // namespace

TEST(FileNaming, SanitizeFileName) {
    const struct {
        const char16_t* in;
        const char16_t* out;
    } cases[] = {
        {u"  Walk:Left??  ", u"Walk_Left"},
        {u"a__b", u"a_b"},
        {u"???", u"sequence"}, // never "_0.png" or a hidden ".txt"
        {u" _ ", u"sequence"},
        {u"", u"sequence"},
        {u"x\t\ny\u2003z", u"x_y_z"},
        {u"<a>|b*c\"d/e\\f", u"a_b_c_d_e_f"},
        {u"__x__", u"x"},
        {u"walk", u"walk"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(sanitizeFileName(QString::fromUtf16(c.in)), QString::fromUtf16(c.out))
            << QString::fromUtf16(c.in).toStdString();
    }
}

TEST(FileNaming, ExportListAndBaseName) {
    // A default GridParams gives the 3 x 4 grid, so with no sequence all 12 cells are exported.
    const std::vector<FrameRect> frames = *calculateFrames(GridParams{});
    EXPECT_EQ(buildExportList(frames, std::nullopt).size(), 12u);
    // Out of the six indices, 12 and -1 name no cell and are dropped. The repeated 1 is kept,
    // which leaves cells 0, 1, 1 and 2: four entries in sequence order.
    const auto list =
        buildExportList(frames, sequence(QStringLiteral("Walk Left"), {0, 1, 1, 12, -1, 2}));
    ASSERT_EQ(list.size(), 4u);
    EXPECT_EQ(list[1], frames[1]);
    EXPECT_EQ(list[2], frames[1]);
    EXPECT_EQ(list[3], frames[2]);
    // When no index of the sequence names a cell, the export list is empty rather than falling
    // back to every cell.
    EXPECT_TRUE(buildExportList(frames, sequence(QStringLiteral("x"), {12, 40})).empty());
    EXPECT_EQ(exportBaseName(std::nullopt), QStringLiteral("animation"));
    EXPECT_EQ(exportBaseName(sequence(QStringLiteral("Walk Left"), {})),
              QStringLiteral("Walk_Left"));
    EXPECT_EQ(exportBaseName(sequence(QStringLiteral("???"), {})), QStringLiteral("sequence"));
}

TEST(FileNaming, FileNames) {
    // The expected names replace the colons of the time with hyphens and keep as many fraction
    // digits as the time was parsed with: six here, three in the frame picture name.
    const TimePoint t = at("2025-03-14T09:26:53.589793");
    EXPECT_EQ(timestampedFileName(QStringLiteral("Walk_Left"), QStringLiteral("gif"), t),
              QStringLiteral("Walk_Left_2025-03-14T09-26-53.589793.gif"));
    EXPECT_EQ(pngSequenceFileName(QStringLiteral("walk"), 10), QStringLiteral("walk_10.png"));
    EXPECT_EQ(framePictureFileName(3, at("2025-03-14T09:26:53.589")),
              QStringLiteral("frame_3_2025-03-14T09-26-53.589.png"));
    EXPECT_EQ(resizedImageFileName(t),
              QStringLiteral("resized_image_2025-03-14T09-26-53.589793.png"));
    EXPECT_EQ(metricsFileName(std::nullopt, t),
              QStringLiteral("sprite_metrics_2025-03-14T09-26-53.589793.txt"));
    EXPECT_EQ(metricsFileName(sequence(QStringLiteral("Walk Left"), {}), t),
              QStringLiteral("Walk_Left.txt"));
    EXPECT_EQ(metricsFileName(sequence(QStringLiteral("???"), {}), t),
              QStringLiteral("sequence.txt"));
    EXPECT_EQ(metricsFileName(sequence(QString(), {}), t),
              QStringLiteral("sprite_metrics_2025-03-14T09-26-53.589793.txt"));
}

// Only a lowercase ".png" at the end of the last path part is swapped for ".json". A folder named
// "a.png" stays as it is, and ".PNG" just gets ".json" added, so the JSON path never equals the
// strip's own path.
TEST(FileNaming, SpritesheetJsonPathNeverReplacesTheStrip) {
    EXPECT_EQ(spritesheetJsonPath(QStringLiteral("/a.png/sheet.png")),
              QStringLiteral("/a.png/sheet.json"));
    EXPECT_EQ(spritesheetJsonPath(QStringLiteral("/out/sheet")), QStringLiteral("/out/sheet.json"));
    EXPECT_EQ(spritesheetJsonPath(QStringLiteral("/out/sheet.PNG")),
              QStringLiteral("/out/sheet.PNG.json"));
}

// The classes are: no frames; encoding or decoding trouble; lowercase "permission denied" or "no
// access"; and the rest. Capitalised "Permission denied" lands in the generic class, so the match
// is case-sensitive.
TEST(ExportErrors, FourWayClassification) {
    const struct {
        const char* error;
        const char* detail;
    } cases[] = {
        {"No frames to export",
         "No frames available to export. Please ensure frames are calculated correctly."},
        {"No valid frames to encode", "Error processing image data. The image may be corrupted."},
        {"Could not encode GIF", "Error processing image data. The image may be corrupted."},
        {"Could not decode image", "Error processing image data. The image may be corrupted."},
        {"permission denied", "Permission denied. Please check file access permissions."},
        {"no access to /x", "Permission denied. Please check file access permissions."},
        {"Permission denied", "Please try again or check that the file path is valid."},
        {"Disk full", "Please try again or check that the file path is valid."},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(exportFailureMessage(QString::fromLatin1(c.error)),
                  QStringLiteral("Failed to export. ") + QString::fromLatin1(c.detail))
            << c.error;
    }
}
