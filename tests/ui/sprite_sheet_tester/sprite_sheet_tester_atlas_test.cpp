// The atlas formats from the sprite sheet tester, and opening an atlas again: the grid, the
// sequences and their times come back as one undo step, and exporting again gives the same files.
#include "base/json.h"
#include "platform/fakes/fake_services.h"
#include "ui/sprite_sheet_tester/sprite_sheet_tester_screen_state.h"
#include "ui/sprite_sheet_tester/sprite_sheet_tester_test_support.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

namespace tavrel::testing {
namespace {

// Stands in for the documents folder with whatever path start() assigns, so every export made
// through it, and the folder its dialog suggests, lands inside the temporary directory.
class FixedFolders : public Folders {
public:
    QString path;
    Result<QString> documentsFolder() override { return path; }
};

// Gives the file's bytes, or an empty array when the file cannot be opened, so an export that was
// never written compares unequal to one that was.
QByteArray readAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Builds a shared timing list from (frame index, milliseconds) pairs, kept in the given order and
// each given "linear" easing; {{3, 50}, {4, 200}} yields frame 3 at 50 ms, then frame 4 at 200 ms.
FrameTimingList timings(std::vector<std::pair<std::int64_t, double>> entries) {
    auto list = std::make_shared<std::vector<FrameTimingPtr>>();
    for (const auto& [index, ms] : entries) {
        list->push_back(std::make_shared<FrameTiming>(FrameTiming{index, ms, "linear"}));
    }
    return list;
}

class AtlasTest : public ::testing::Test {
protected:
    QTemporaryDir documents;
    FakeServices fakes;
    FixedFolders folders;

    /// A fresh sprite sheet tester showing a 192 x 256 bundled sheet in the 3 x 4 grid of
    /// 64-pixel cells, exporting in the format given.
    std::unique_ptr<SpriteSheetTesterScreenState> start(const QString& format) {
        // A test may call start twice; both states share one set of fakes, so the preferences, the
        // message list and the dialog answer queue carry over between them, while each gets a
        // state of its own.
        folders.path = documents.path();
        fakes.preferences.values.insert(QStringLiteral("auto_detect_grid"), false);
        fakes.preferences.values.insert(QStringLiteral("gif_export_format"), format);
        const QString key = QStringLiteral("assets/sprites/cells.png");
        fakes.assets.files.insert(key, pngBytes(192, 256, QColor(10, 200, 30, 128)));
        fakes.assets.files.insert(QStringLiteral("AssetManifest.json"), manifest({key}));
        Services services = fakes.services();
        // The services are copied from the fakes, and only their folders are replaced, so the
        // state sees the temporary directory as its documents folder.
        services.folders = &folders;
        auto state = std::make_unique<SpriteSheetTesterScreenState>(services);
        // EXPECT rather than ASSERT, because gtest's ASSERT macros can only be used in functions
        // that return void.
        EXPECT_TRUE(waitForLoad(*state));
        QCoreApplication::processEvents();
        return state;
    }

    /// Exports to the path and waits for the result message.
    void exportTo(SpriteSheetTesterScreenState& state, const QString& path) {
        // The save dialog hands back a path whose parent may not exist yet, for example
        // documents/one for one/hero.json, so the folder is created first.
        QDir().mkpath(QFileInfo(path).path());
        fakes.fileDialogs.saveFileAnswers.push_back(path);
        // The export ends asynchronously, so success is judged by a new message arriving: the loop
        // polls in 20 ms slices until the count grows past `before` or 30 seconds pass.
        const size_t before = fakes.messages.messages.size();
        state.saveAsGifExport();
        QDeadlineTimer deadline(30000);
        while (fakes.messages.messages.size() == before && !deadline.hasExpired()) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        }
        ASSERT_GT(fakes.messages.messages.size(), before) << "no message came";
    }

    /// Opens the file as a user does, waiting for its picture when one is loaded.
    void open(SpriteSheetTesterScreenState& state, const QString& path) {
        state.openImageFile(path);
        // Only a file that starts a picture load is waited for; an atlas that fails to open starts
        // none, and waiting would then time out.
        if (state.loadsInProgress() > 0) {
            ASSERT_TRUE(waitForLoad(state));
        }
    }
};

TEST_F(AtlasTest, ExportedAtlasOpensAgainAsOneUndoStepAndExportsTheSameFiles) {
    auto first = start(QStringLiteral("atlas_hash"));
    first->createSequence({QString(), QStringLiteral("walk"), {3, 4, 5}, {}});
    first->createSequence({QString(), QStringLiteral("hop"), {8, 0}, {}});
    first->changeSequenceTimings(first->sequences()[0].id, timings({{3, 50}, {4, 200}, {5, 50}}));
    first->selectSequence(std::nullopt);
    const QString json = documents.filePath(QStringLiteral("one/hero.json"));
    exportTo(*first, json);
    EXPECT_EQ(fakes.messages.last(), QStringLiteral("Atlas saved to: ") + json);
    ASSERT_TRUE(QFile::exists(documents.filePath(QStringLiteral("one/hero.png"))));

    // The second state is moved away from the default grid (offset X 7) and that is saved as an
    // undo entry, so the undo at the end can show that opening the atlas replaced it in a single
    // step.
    auto second = start(QStringLiteral("atlas_hash"));
    GridParams moved = second->grid();
    moved.sheetOffsetX = 7;
    second->setGrid(moved);
    second->calculateFrames();
    second->saveCurrentState();
    // Taken after saveCurrentState, so the final undo is expected to return the stack to exactly
    // this size.
    const size_t undoBefore = second->undoStack().size();
    open(*second, json);
    EXPECT_EQ(fakes.messages.last(), QStringLiteral("Atlas opened: 3 x 4 grid, 1 sequence"));
    // The atlas restores the exported grid, so the offset of 7 set above does not survive the
    // opening.
    EXPECT_EQ(second->grid(), first->grid());
    EXPECT_EQ(second->image().size(), QSize(192, 256));
    ASSERT_EQ(second->sequences().size(), 1u) << "hop is no run of the written cells";
    EXPECT_EQ(second->sequences()[0].name, QStringLiteral("walk"));
    EXPECT_EQ(second->sequences()[0].frames, (std::vector<std::int64_t>{3, 4, 5}));
    const auto restored = second->sequenceTimings().find(second->sequences()[0].id);
    ASSERT_NE(restored, second->sequenceTimings().end());
    std::vector<double> ms;
    // Collects the restored durations in order, to compare with the 50, 200 and 50 ms given to
    // walk before the export.
    for (const auto& t : *restored->second) {
        ms.push_back(t->durationMs);
    }
    EXPECT_EQ(ms, (std::vector<double>{50, 200, 50}));
    // No sequence was active at export (selectSequence(std::nullopt) above), and none is active
    // after opening.
    EXPECT_FALSE(second->activeSequence());

    const QString again = documents.filePath(QStringLiteral("two/hero.json"));
    exportTo(*second, again);
    // Exporting the opened atlas again must give the same JSON and PNG bytes as the first export.
    EXPECT_EQ(readAll(again), readAll(json));
    EXPECT_EQ(readAll(documents.filePath(QStringLiteral("two/hero.png"))),
              readAll(documents.filePath(QStringLiteral("one/hero.png"))));

    // The whole opening is one step back.
    second->undo();
    EXPECT_EQ(second->undoStack().size(), undoBefore);
    EXPECT_EQ(second->sheetOffsetX(), 7);
    EXPECT_TRUE(second->sequences().empty());
}

TEST_F(AtlasTest, AnAtlasOfTheActiveSequenceComesBackWithItActive) {
    auto first = start(QStringLiteral("atlas_array"));
    // jump is created and not deselected afterwards; the test expects it to be the active sequence
    // once the atlas is opened again.
    first->createSequence({QString(), QStringLiteral("jump"), {7, 2}, {}});
    const QString json = documents.filePath(QStringLiteral("one/jump.json"));
    exportTo(*first, json);
    auto second = start(QStringLiteral("atlas_array"));
    open(*second, json);
    ASSERT_TRUE(second->activeSequence());
    EXPECT_EQ(second->activeSequence()->name, QStringLiteral("jump"));
    const QString again = documents.filePath(QStringLiteral("two/jump.json"));
    exportTo(*second, again);
    EXPECT_EQ(readAll(again), readAll(json));
}

// The Godot format writes a .tres text resource and the sheet PNG beside it under the same base
// name, at the sheet's full 192 x 256 size.
TEST_F(AtlasTest, SpriteFramesResourceIsWrittenBesideTheSheet) {
    auto state = start(QStringLiteral("godot_sprite_frames"));
    const QString tres = documents.filePath(QStringLiteral("hero.tres"));
    exportTo(*state, tres);
    ASSERT_FALSE(fakes.fileDialogs.saveRequests.empty());
    EXPECT_EQ(fakes.fileDialogs.saveRequests.back().title,
              QStringLiteral("Save Godot SpriteFrames"));
    EXPECT_EQ(fakes.fileDialogs.saveRequests.back().filter.patterns,
              QStringList{QStringLiteral("*.tres")});
    EXPECT_EQ(fakes.messages.last(), QStringLiteral("Atlas saved to: ") + tres);
    EXPECT_TRUE(readAll(tres).startsWith("[gd_resource type=\"SpriteFrames\" load_steps=14"));
    EXPECT_EQ(QImage(documents.filePath(QStringLiteral("hero.png"))).size(), QSize(192, 256));
}

TEST_F(AtlasTest, AtlasesThatCannotOpenSaySoAndChangeNothing) {
    auto state = start(QStringLiteral("gif"));
    const GridParams before = state->grid();
    // Writes the bytes under the documents folder and returns the full path.
    const auto write = [&](const char* name, const QByteArray& bytes) {
        const QString path = documents.filePath(QLatin1String(name));
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return path;
    };
    // Both skew.json and wide.json name this 64 x 64 image, so their failures come from the
    // frames, not from a missing picture.
    write("sheet.png", pngBytes(64, 64));
    const struct {
        QString path;
        QString message;
    } cases[] = {
        {write("skew.json", R"({"frames":[{"frame":{"x":0,"y":0,"w":8,"h":8}},
            {"frame":{"x":8,"y":0,"w":8,"h":8}},{"frame":{"x":20,"y":0,"w":8,"h":8}}],
            "meta":{"image":"sheet.png"}})"),
         QStringLiteral("Failed to open atlas: The atlas's frames lie on no regular grid")},
        {write("lost.json", R"({"frames":[{"frame":{"x":0,"y":0,"w":8,"h":8}}],
            "meta":{"image":"gone/sheet.png"}})"),
         QStringLiteral("Failed to open atlas: the image it names was not found: ") +
             documents.filePath(QStringLiteral("gone/sheet.png"))},
        {write("cut.json", R"({"frames":[{"frame":{"x":0,)"),
         QStringLiteral("Failed to open atlas: The file is not a texture atlas (no \"frames\" "
                        "and \"meta\")")},
    };
    // Each failing file must report its message and leave the grid and the loaded 192 x 256
    // picture as they were.
    for (const auto& c : cases) {
        open(*state, c.path);
        EXPECT_EQ(fakes.messages.last(), c.message);
        EXPECT_EQ(state->grid(), before);
        EXPECT_EQ(state->image().size(), QSize(192, 256));
    }

    // Frames past the picture's edge: the picture opens as a plain sheet, without that grid.
    open(*state, write("wide.json", R"({"frames":[{"frame":{"x":0,"y":0,"w":8,"h":8}},
        {"frame":{"x":1000,"y":0,"w":8,"h":8}}],"meta":{"image":"sheet.png"}})"));
    EXPECT_TRUE(fakes.messages.texts().contains(
        QStringLiteral("The atlas's frames reach past its 64 x 64 image: opened the image alone")));
    EXPECT_EQ(state->image().size(), QSize(64, 64));
    // 992 is the gap of 1000 - 8 pixels between the two frames, the horizontal spacing a grid read
    // from them would imply.
    EXPECT_NE(state->horizontalSpacing(), 992);
}

} // namespace
} // namespace tavrel::testing
