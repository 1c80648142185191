/*
 * Checks the sprite-atlas exports and reading them back. walkAndIdle builds a single input: a 4 x
 * 2 grid with two sequences, one of them timed. atlasJson turns that input into a hash or array
 * JSON atlas, atlasTags into frame tags, and godotSpriteFrames into a Godot SpriteFrames resource.
 * readAtlasJson must then recover the grid, the tagged sequences and their times from the written
 * bytes. Sequence frames are cell indexes, and which sequences come back depends on the order of
 * the cells actually written, which buildExportList sets.
 */
#include "model/atlas_json.h"
#include "model/atlas_reading.h"
#include "model/file_naming.h"
#include "model/godot_sprite_frames.h"

#include <gtest/gtest.h>

#include <memory>

using namespace tavrel;

namespace {

// Each duration gets its own FrameTiming in a shared list; the other fields keep their defaults.
FrameTimingList timingsOf(std::vector<double> ms) {
    auto list = std::make_shared<std::vector<FrameTimingPtr>>();
    for (const double d : ms) {
        auto t = std::make_shared<FrameTiming>();
        t->durationMs = d;
        list->push_back(t);
    }
    return list;
}

// The parameters follow the GridParams fields they fill: width and height first, then offsets,
// spacing and counts.
GridParams grid(double w, double h, double ox, double oy, double sx, double sy, int cols,
                int rows) {
    GridParams g;
    g.frameWidth = w;
    g.frameHeight = h;
    g.sheetOffsetX = ox;
    g.sheetOffsetY = oy;
    g.horizontalSpacing = sx;
    g.verticalSpacing = sy;
    g.columns = cols;
    g.rows = rows;
    return g;
}

/// A 4 x 2 grid of 16 x 16 cells, 2 pixels apart, 1 pixel in; "walk" runs through cells 1-3 with
/// its own times, "idle" (cells 5, 4) runs backwards and so is no tag of the whole list.
AtlasExportInput walkAndIdle() {
    // Cells start at x 1, 19, 37 and 55 and at y 1 and 19, a pitch of 16 plus 2. The rightmost
    // cells end at 71, inside the 73-pixel width.
    AtlasExportInput in;
    in.imageFileName = QStringLiteral("hero.png");
    in.imageSize = QSize(73, 37);
    in.cells = *calculateFrames(grid(16, 16, 1, 1, 2, 2, 4, 2));
    in.sequences = {{QStringLiteral("1"), QStringLiteral("walk"), {1, 2, 3}, std::nullopt},
                    {QStringLiteral("2"), QStringLiteral("idle"), {5, 4}, std::nullopt}};
    // The times are keyed by sequence id "1", so walk has its own times and idle falls back to the
    // frame rate.
    in.timings[QStringLiteral("1")] = timingsOf({50, 150.4, 80});
    in.fps = 8;
    return in;
}

TEST(AtlasJson, HashDescribesEveryCellWithTimesAndTags) {
    const Json doc = atlasJson(walkAndIdle(), AtlasLayout::Hash);
    const Json& frames = doc["frames"];
    ASSERT_EQ(frames.size(), 8u);
    EXPECT_EQ(frames.begin().key(), "0");
    // Cell 5 is row 1, column 1, so it sits at x 19, y 19. Having no time of its own, it lasts
    // 1000 / 8 = 125 ms.
    EXPECT_EQ(frames["5"], Json::parse(R"({"frame":{"x":19,"y":19,"w":16,"h":16},
        "rotated":false,"trimmed":false,"spriteSourceSize":{"x":0,"y":0,"w":16,"h":16},
        "sourceSize":{"w":16,"h":16},"duration":125})"));
    std::vector<int> durations;
    for (const auto& [name, entry] : frames.items()) {
        durations.push_back(entry["duration"].get<int>());
    }
    // Only list positions 1 to 3 belong to walk and take its times, with 150.4 written as 150.
    // Every other cell takes the 125 ms of 8 fps.
    EXPECT_EQ(durations, (std::vector<int>{125, 50, 150, 80, 125, 125, 125, 125}));
    const Json& meta = doc["meta"];
    EXPECT_EQ(meta["image"], "hero.png");
    EXPECT_EQ(meta["format"], "RGBA8888");
    EXPECT_EQ(meta["size"], Json::parse(R"({"w":73,"h":37})"));
    // Idle's cells 5, 4 run backwards through the list, so only walk becomes a tag. Its from 1 and
    // to 3 are list positions.
    EXPECT_EQ(meta["frameTags"],
              Json::parse(R"([{"name":"walk","from":1,"to":3,"direction":"forward"}])"));
}

TEST(AtlasJson, ArrayListsTheSameFramesByFilename) {
    const AtlasExportInput in = walkAndIdle();
    const Json hash = atlasJson(in, AtlasLayout::Hash);
    const Json array = atlasJson(in, AtlasLayout::Array);
    ASSERT_TRUE(array["frames"].is_array());
    ASSERT_EQ(array["frames"].size(), 8u);
    for (size_t i = 0; i < 8; ++i) {
        // The array form is the hash form with each key moved into a "filename" field, so removing
        // that field must leave the matching hash entry.
        Json entry = array["frames"][i];
        EXPECT_EQ(entry["filename"], std::to_string(i));
        entry.erase("filename");
        EXPECT_EQ(entry, hash["frames"][std::to_string(i)]);
    }
    EXPECT_EQ(array["meta"], hash["meta"]);
}

TEST(AtlasJson, TagsFollowTheWrittenList) {
    // An export of one sequence writes its cells: it is a tag of the whole list, and so is
    // any other sequence running through it; the first run found counts.
    AtlasExportInput in = walkAndIdle();
    // The written list becomes cells 5, 4, 5, 4, 6 at positions 0 to 4.
    in.cells = buildExportList(in.cells, FrameSequence{"3", "run", {5, 4, 5, 4, 6}, {}});
    in.sequences.push_back({QStringLiteral("3"), QStringLiteral("run"), {5, 4, 5, 4, 6}, {}});
    in.sequences.push_back({QStringLiteral("4"), QStringLiteral("empty"), {}, {}});
    // Walk's cells 1 to 3 are not written, so walk is no tag, and the empty sequence gives none.
    // Idle matches positions 0 to 1 before its second run at 2 to 3, and run covers 0 to 4.
    const std::vector<AtlasTag> tags = atlasTags(in);
    ASSERT_EQ(tags.size(), 2u);
    EXPECT_EQ((std::vector<std::int64_t>{static_cast<std::int64_t>(tags[0].sequence), tags[0].from,
                                         tags[0].to}),
              (std::vector<std::int64_t>{1, 0, 1}));
    EXPECT_EQ((std::vector<std::int64_t>{static_cast<std::int64_t>(tags[1].sequence), tags[1].from,
                                         tags[1].to}),
              (std::vector<std::int64_t>{2, 0, 4}));
}

TEST(AtlasJson, CellsPastThePictureAreNamed) {
    AtlasExportInput in = walkAndIdle();
    EXPECT_FALSE(atlasCellProblem(in));
    // Cell 3 starts at x 55 and is 16 wide, so it ends at 71, past a 70-pixel width.
    in.imageSize = QSize(70, 37);
    const auto problem = atlasCellProblem(in);
    ASSERT_TRUE(problem);
    EXPECT_EQ(*problem, "Frame 3 (55, 1, 16 x 16) reaches past the 70 x 37 image");
}

TEST(AtlasReading, FindsTheGridSequencesAndTimesBack) {
    const AtlasExportInput in = walkAndIdle();
    for (const AtlasLayout layout : {AtlasLayout::Hash, AtlasLayout::Array}) {
        const Result<AtlasContents> read = readAtlasJson(atlasJsonBytes(in, layout));
        ASSERT_TRUE(read) << read.error().toStdString();
        EXPECT_EQ(read->image, "hero.png");
        // The grid is inferred from the frame rectangles alone and must equal the one that made
        // them.
        EXPECT_EQ(read->grid, grid(16, 16, 1, 1, 2, 2, 4, 2));
        // Idle was written as no tag, so only walk comes back, with its durations rounded as they
        // were written.
        ASSERT_EQ(read->sequences.size(), 1u);
        EXPECT_EQ(read->sequences[0].name, "walk");
        EXPECT_EQ(read->sequences[0].frames, (std::vector<std::int64_t>{1, 2, 3}));
        EXPECT_EQ(read->sequences[0].durationsMs, (std::vector<std::int64_t>{50, 150, 80}));
        EXPECT_FALSE(read->wholeListSequence) << "every cell in order is no one sequence's export";
    }
}

TEST(AtlasReading, AnExportOfOneSequenceBringsThatSequenceBack) {
    AtlasExportInput in = walkAndIdle();
    // The written list is cell 5 then cell 4, that is (19, 19) and then (1, 19).
    in.cells = buildExportList(in.cells, in.sequences[1]);
    const Result<AtlasContents> read = readAtlasJson(atlasJsonBytes(in, AtlasLayout::Hash));
    ASSERT_TRUE(read) << read.error().toStdString();
    // Cells 5 and 4 are the two columns of one row: the grid found is as small as they allow.
    EXPECT_EQ(read->grid, grid(16, 16, 1, 19, 2, 0, 2, 1));
    ASSERT_EQ(read->sequences.size(), 1u);
    // On the grid found, (1, 19) is cell 0 and (19, 19) is cell 1, so idle reads back as frames 1,
    // 0. As the export of the whole list it is also sequence 0.
    EXPECT_EQ(read->sequences[0].frames, (std::vector<std::int64_t>{1, 0}));
    EXPECT_EQ(read->wholeListSequence, std::optional<size_t>(0));
}

TEST(AtlasReading, FractionalGridsReadBackToTheSameFile) {
    // Written edges are whole pixels of a 64.5-pixel pitch; the grid read back writes them again.
    AtlasExportInput in;
    in.imageFileName = QStringLiteral("s.png");
    in.imageSize = QSize(260, 130);
    // Four columns of 64.5 end at 258 and two rows end at 129, inside the 260 x 130 image.
    in.cells = *calculateFrames(grid(64.5, 64.5, 0, 0, 0, 0, 4, 2));
    const QByteArray first = atlasJsonBytes(in, AtlasLayout::Array);
    const Result<AtlasContents> read = readAtlasJson(first);
    ASSERT_TRUE(read) << read.error().toStdString();
    EXPECT_EQ(read->grid.columns, 4);
    EXPECT_EQ(read->grid.rows, 2);
    in.cells = *calculateFrames(read->grid);
    // Equal bytes show that the grid read back rounds to the same whole-pixel edges as the
    // fractional grid written first.
    EXPECT_EQ(atlasJsonBytes(in, AtlasLayout::Array), first);
}

TEST(AtlasReading, RefusesWhatIsNoGridAtlas) {
    const auto frame = [](int x, int y, int w, int h) {
        return QStringLiteral(R"({"frame":{"x":%1,"y":%2,"w":%3,"h":%4}})")
            .arg(x)
            .arg(y)
            .arg(w)
            .arg(h);
    };
    const auto atlas = [](const QString& frames, const QString& tags = QStringLiteral("[]")) {
        return QStringLiteral(R"({"frames":[%1],"meta":{"image":"a.png","frameTags":%2}})")
            .arg(frames, tags)
            .toUtf8();
    };
    const QString two = frame(0, 0, 8, 8) + "," + frame(8, 0, 8, 8);
    const struct {
        QByteArray bytes;
        const char* message;
    } cases[] = {
        {"not json", "The file is not a texture atlas (no \"frames\" and \"meta\")"},
        {R"({"frames":{}})", "The file is not a texture atlas (no \"frames\" and \"meta\")"},
        {R"({"frames":[],"meta":{}})", "The atlas names no image"},
        {atlas(""), "The atlas has no frames"},
        {atlas(frame(0, 0, 8, 8) + "," + frame(8, 0, 8, 9)),
         "The atlas's frames differ in size, so they lie on no grid"},
        {atlas(frame(0, 0, 8, 8) + "," + frame(8, 0, 8, 8) + "," + frame(20, 0, 8, 8)),
         "The atlas's frames lie on no regular grid"},
        {atlas(frame(0, 0, 8, 8) + "," + frame(4, 0, 8, 8)),
         "The atlas's frames lie on no regular grid"},
        {atlas(R"({"frame":{"x":0,"y":0,"w":8,"h":8},"rotated":true})"),
         "Frame \"\" of the atlas is rotated, so the atlas lies on no grid"},
        {atlas(R"({"filename":"a","frame":{"x":0,"y":0,"w":"8","h":8}})"),
         "Frame \"a\" of the atlas has no readable position"},
        {atlas(two, R"([{"name":"run","from":1,"to":2}])"),
         "The atlas's frame tag \"run\" names frames it does not have"},
    };
    // The cases range from no atlas at all, through no image and no frames, to frames of unequal
    // size, uneven gaps (0, 8, 20), overlap (0 and 4 with width 8), a rotated frame, a width given
    // as text and a tag past the last frame. Each must fail with exactly its own message.
    for (const auto& c : cases) {
        const Result<AtlasContents> read = readAtlasJson(c.bytes);
        ASSERT_FALSE(read) << c.bytes.toStdString();
        EXPECT_EQ(read.error(), c.message) << c.bytes.toStdString();
    }
    // Tag positions count from 0, so with two frames a tag from 0 to 1 is accepted, while 1 to 2
    // above is refused.
    EXPECT_TRUE(readAtlasJson(atlas(two, R"([{"name":"run","from":0,"to":1}])")));
}

TEST(GodotSpriteFrames, OneAnimationPerSequenceWithRelativeTimes) {
    AtlasExportInput in = walkAndIdle();
    in.imageFileName = QStringLiteral("hero \"v2\".png");
    in.sequences[1].name = QStringLiteral("walk"); // a second "walk" is told apart
    // Godot durations are relative to the 125 ms of 8 fps: 50 / 125 = 0.4, 150.4 / 125 = 1.2032,
    // 80 / 125 = 0.64, and idle's untimed frames are 1.0. load_steps 7 counts walk's three and
    // idle's two sub-resources plus the texture and the resource itself. The argument false gives
    // "loop": false.
    const QString text = QString::fromUtf8(godotSpriteFrames(in, false));
    EXPECT_EQ(text, QStringLiteral(R"([gd_resource type="SpriteFrames" load_steps=7 format=3]

[ext_resource type="Texture2D" path="hero \"v2\".png" id="1_sheet"]

[sub_resource type="AtlasTexture" id="AtlasTexture_0"]
atlas = ExtResource("1_sheet")
region = Rect2(19, 1, 16, 16)

[sub_resource type="AtlasTexture" id="AtlasTexture_1"]
atlas = ExtResource("1_sheet")
region = Rect2(37, 1, 16, 16)

[sub_resource type="AtlasTexture" id="AtlasTexture_2"]
atlas = ExtResource("1_sheet")
region = Rect2(55, 1, 16, 16)

[sub_resource type="AtlasTexture" id="AtlasTexture_3"]
atlas = ExtResource("1_sheet")
region = Rect2(19, 19, 16, 16)

[sub_resource type="AtlasTexture" id="AtlasTexture_4"]
atlas = ExtResource("1_sheet")
region = Rect2(1, 19, 16, 16)

[resource]
animations = [{
"frames": [{
"duration": 0.4,
"texture": SubResource("AtlasTexture_0")
}, {
"duration": 1.2032,
"texture": SubResource("AtlasTexture_1")
}, {
"duration": 0.64,
"texture": SubResource("AtlasTexture_2")
}],
"loop": false,
"name": &"walk",
"speed": 8.0
}, {
"frames": [{
"duration": 1.0,
"texture": SubResource("AtlasTexture_3")
}, {
"duration": 1.0,
"texture": SubResource("AtlasTexture_4")
}],
"loop": false,
"name": &"walk 2",
"speed": 8.0
}]
)"));
}

TEST(GodotSpriteFrames, WithoutSequencesEveryCellIsTheDefaultAnimation) {
    AtlasExportInput in = walkAndIdle();
    in.sequences.clear();
    const QString text = QString::fromUtf8(godotSpriteFrames(in, true));
    // Without sequences each of the 8 cells gets a sub-resource, so load_steps is 8 + 1 + 1 = 10,
    // and every frame has a relative duration of 1.0. The argument true turns looping on for the
    // "default" animation.
    EXPECT_TRUE(text.startsWith("[gd_resource type=\"SpriteFrames\" load_steps=10 format=3]"));
    EXPECT_TRUE(text.contains("\"loop\": true,\n\"name\": &\"default\",\n\"speed\": 8.0\n}]\n"));
    EXPECT_EQ(text.count("\"duration\": 1.0,"), 8);
}

} // namespace
