/*
 * Builds the texture-atlas description from the export input. atlasJson computes the tags and
 * durations, writes one frame entry per cell named by its list position (as object keys in the
 * Hash layout, or as array items carrying a "filename" in the Array layout), then a "meta" block
 * with the picture and the frame tags. atlasJsonBytes serialises it as text.
 */
#include "model/atlas_json.h"

#include "base/build_info.h"
#include "base/rounding.h"

namespace tavrel {

namespace {

Json sizeJson(std::int64_t w, std::int64_t h) {
    Json size = Json::object();
    size["w"] = w;
    size["h"] = h;
    return size;
}

Json frameEntry(const FrameRect& cell, std::int64_t durationMs) {
    // Truncated the same way as in atlasCellProblem, so a cell that passed that check is described
    // as checked.
    const std::int64_t w = truncToInt(cell.width());
    const std::int64_t h = truncToInt(cell.height());
    Json frame = Json::object();
    frame["x"] = truncToInt(cell.left);
    frame["y"] = truncToInt(cell.top);
    frame["w"] = w;
    frame["h"] = h;
    Json source = Json::object();
    // Untrimmed, so the sprite source is the whole frame at 0,0 and the source size equals the
    // frame's size.
    source["x"] = 0;
    source["y"] = 0;
    source["w"] = w;
    source["h"] = h;
    Json entry = Json::object();
    entry["frame"] = std::move(frame);
    entry["rotated"] = false;
    entry["trimmed"] = false;
    entry["spriteSourceSize"] = std::move(source);
    entry["sourceSize"] = sizeJson(w, h);
    entry["duration"] = durationMs;
    return entry;
}

} // namespace

Json atlasJson(const AtlasExportInput& input, AtlasLayout layout) {
    const std::vector<AtlasTag> tags = atlasTags(input);
    const std::vector<std::int64_t> durations = atlasFrameDurationsMs(input, tags);
    Json frames = layout == AtlasLayout::Hash ? Json::object() : Json::array();
    for (size_t i = 0; i < input.cells.size(); ++i) {
        Json entry = frameEntry(input.cells[i], durations[i]);
        const std::string name = std::to_string(i);
        if (layout == AtlasLayout::Hash) {
            frames[name] = std::move(entry);
        } else {
            Json named = Json::object();
            named["filename"] = name;
            // The frame's fields are added after "filename" into the same object.
            named.update(entry);
            frames.push_back(std::move(named));
        }
    }
    Json frameTags = Json::array();
    for (const AtlasTag& tag : tags) {
        Json t = Json::object();
        // A tag's name is its sequence's name; from and to are positions in the written list, not
        // cell indices.
        t["name"] = toStd(input.sequences[tag.sequence].name);
        t["from"] = tag.from;
        t["to"] = tag.to;
        t["direction"] = "forward";
        frameTags.push_back(std::move(t));
    }
    Json meta = Json::object();
    meta["app"] = "Tavrel";
    meta["version"] = build::version;
    meta["image"] = toStd(input.imageFileName);
    meta["format"] = "RGBA8888";
    meta["size"] = sizeJson(input.imageSize.width(), input.imageSize.height());
    // The scale is written as the string "1", not as a number.
    meta["scale"] = "1";
    meta["frameTags"] = std::move(frameTags);
    Json doc = Json::object();
    doc["frames"] = std::move(frames);
    doc["meta"] = std::move(meta);
    return doc;
}

QByteArray atlasJsonBytes(const AtlasExportInput& input, AtlasLayout layout) {
    const std::string text =
        atlasJson(input, layout).dump(2, ' ', false, Json::error_handler_t::replace) + "\n";
    return QByteArray(text.data(), static_cast<qsizetype>(text.size()));
}

} // namespace tavrel
