/*
 * Derives what an atlas description needs from the written cells. atlasTags finds each sequence's
 * first run in the cell list. atlasFrameDurationsMs turns those tags and the timings into one
 * whole-millisecond duration per cell, so the tags are computed first. atlasCellProblem checks
 * that every cell has pixels and lies inside the picture.
 */
#include "model/atlas_export_input.h"

#include "base/rounding.h"
#include "model/frame_durations.h"

#include <algorithm>
#include <cmath>

namespace tavrel {

std::vector<AtlasTag> atlasTags(const AtlasExportInput& input) {
    std::vector<AtlasTag> tags;
    const size_t n = input.cells.size();
    for (size_t s = 0; s < input.sequences.size(); ++s) {
        const std::vector<std::int64_t>& frames = input.sequences[s].frames;
        // A sequence longer than the list cannot run through it, and an empty one gets no tag.
        if (frames.empty() || frames.size() > n) {
            continue;
        }
        // Only the first matching start is tagged. For example, cells with indices 4,5,6,5,6 and
        // the sequence 5,6 give a tag from 1 to 2.
        for (size_t start = 0; start + frames.size() <= n; ++start) {
            bool match = true;
            for (size_t k = 0; k < frames.size() && match; ++k) {
                match = input.cells[start + k].index == frames[k];
            }
            if (match) {
                tags.push_back({s, static_cast<std::int64_t>(start),
                                static_cast<std::int64_t>(start + frames.size() - 1)});
                break;
            }
        }
    }
    return tags;
}

std::vector<std::int64_t> atlasFrameDurationsMs(const AtlasExportInput& input,
                                                const std::vector<AtlasTag>& tags) {
    // Every cell starts at the frame-rate period; cells that no timed tag covers keep it.
    std::vector<double> ms(input.cells.size(), frameRatePeriodMs(input.fps));
    std::vector<bool> timed(input.cells.size(), false);
    for (const AtlasTag& tag : tags) {
        const FrameSequence& sequence = input.sequences[tag.sequence];
        if (!hasOwnTimings(sequence, input.timings)) {
            continue;
        }
        const std::vector<double> own =
            sequenceFrameDurationsMs(sequence, input.timings, input.fps);
        for (std::int64_t p = tag.from; p <= tag.to; ++p) {
            const auto at = static_cast<size_t>(p);
            // Where tags overlap, the first one with its own timings sets the cell. own is indexed
            // by position within the sequence, which is p - tag.from.
            if (!timed[at]) {
                ms[at] = own[static_cast<size_t>(p - tag.from)];
                timed[at] = true;
            }
        }
    }
    std::vector<std::int64_t> out;
    out.reserve(ms.size());
    for (const double d : ms) {
        // Capping at 1e9 keeps llround within range, and the floor of 1 keeps a very short
        // duration, such as 0.4 ms, from becoming 0.
        out.push_back(std::max<std::int64_t>(1, std::llround(std::min(d, 1e9))));
    }
    return out;
}

std::optional<QString> atlasCellProblem(const AtlasExportInput& input) {
    for (const FrameRect& cell : input.cells) {
        // Edges are truncated to whole pixels in the same way atlas_json writes them, so the check
        // covers exactly the regions described.
        const std::int64_t x = truncToInt(cell.left);
        const std::int64_t y = truncToInt(cell.top);
        const std::int64_t w = truncToInt(cell.width());
        const std::int64_t h = truncToInt(cell.height());
        if (w < 1 || h < 1) {
            return QStringLiteral("Frame %1 has no pixels").arg(cell.index);
        }
        if (x < 0 || y < 0 || x + w > input.imageSize.width() || y + h > input.imageSize.height()) {
            return QStringLiteral("Frame %1 (%2, %3, %4 x %5) reaches past the %6 x %7 image")
                .arg(cell.index)
                .arg(x)
                .arg(y)
                .arg(w)
                .arg(h)
                .arg(input.imageSize.width())
                .arg(input.imageSize.height());
        }
    }
    return std::nullopt;
}

} // namespace tavrel
