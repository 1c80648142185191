/*
 * Reads a texture-atlas description back into a grid. readAtlasJson takes frames in either layout
 * through readFrame and requires all of them to share one size. fitAxis then fits each axis's
 * edges to an offset, pitch and count, and exactPitch refines the pitch so truncated edges come
 * out the same. Each frame maps to the cell row * columns + col, and the frame tags become
 * sequences of those cells with their durations.
 */
#include "model/atlas_reading.h"

#include "base/json.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace tavrel {

namespace {

using R = Result<AtlasContents>;

/// Where the frames' edges lie along one axis: the first edge, the distance from one cell to the
/// next and how many cells there are.
struct AxisFit {
    double offset = 0;
    double pitch = 0;
    // A single distinct edge means one cell along the axis, at a pitch equal to the frame's size.
    std::int64_t count = 1;
};

/// Edges that are truncated whole pixels of a possibly fractional grid count as on it when they
/// lie less than a pixel from it.
constexpr double kEdgeTolerance = 1.0;

/// The pitch, between lo and hi, whose cells' truncated edges are exactly the edges given; a
/// whole number where one fits, so that the spacing shown is a plain one.
std::optional<double> exactPitch(const std::vector<double>& edges,
                                 const std::vector<std::int64_t>& places, double size, double lo,
                                 double hi) {
    // Candidates in order: lo rounded to a whole number, lo itself, then the middle of the range.
    // Each must lie in [lo, hi) and be at least the frame size, so the spacing is never negative.
    for (const double pitch : {std::round(lo), lo, (lo + hi) / 2}) {
        if (pitch < lo || pitch >= hi || pitch < size) {
            continue;
        }
        // The cells are cut at offset + slot * (spacing + size): the same sums here.
        const double spacing = pitch - size;
        bool exact = true;
        for (size_t i = 0; i < edges.size() && exact; ++i) {
            // Each edge must be reproduced by truncating the first edge plus its slot times the
            // pitch, the sum the grid uses to cut cells.
            exact = std::trunc(edges.front() + double(places[i]) * (spacing + size)) == edges[i];
        }
        if (exact) {
            return pitch;
        }
    }
    return std::nullopt;
}

std::optional<AxisFit> fitAxis(std::vector<double> edges, double size) {
    // Frames in one column or row share an edge, so duplicates are removed before gaps are
    // measured.
    std::sort(edges.begin(), edges.end());
    edges.erase(std::unique(edges.begin(), edges.end()), edges.end());
    AxisFit fit;
    fit.offset = edges.front();
    fit.pitch = size;
    if (edges.size() == 1) {
        return fit;
    }
    double smallest = edges[1] - edges[0];
    for (size_t i = 2; i < edges.size(); ++i) {
        smallest = std::min(smallest, edges[i] - edges[i - 1]);
    }
    // The smallest gap may fall short of the frame size by less than a pixel, since edges are
    // truncated; any more means frames overlap.
    if (smallest <= size - kEdgeTolerance) {
        return std::nullopt; // frames overlap
    }
    const double span = edges.back() - edges.front();
    // Gaps may span empty slots, so the step count is the span over the smallest gap, rounded.
    const double steps = std::round(span / smallest);
    if (steps > double(kMaxGridCells)) {
        return std::nullopt;
    }
    fit.pitch = span / steps;
    std::vector<std::int64_t> places;
    double lo = 0;
    double hi = std::numeric_limits<double>::infinity();
    for (const double e : edges) {
        const double slot = std::round((e - fit.offset) / fit.pitch);
        // Every edge must lie within a pixel of its slot on the fitted pitch.
        if (std::abs(fit.offset + slot * fit.pitch - e) >= kEdgeTolerance) {
            return std::nullopt;
        }
        places.push_back(static_cast<std::int64_t>(slot));
        if (slot > 0) {
            // A truncated edge e means the true edge lies in [e, e+1), so the pitch lies in [(e -
            // offset)/slot, (e - offset + 1)/slot). For example, edges 0, 33, 66, 100 give lo
            // 33.33 and hi 33.5.
            lo = std::max(lo, (e - fit.offset) / slot);
            hi = std::min(hi, (e - fit.offset + 1) / slot);
        }
    }
    // Whole-pixel edges of a fractional grid: a pitch that cuts the same edges again makes an
    // atlas opened and exported again the same file.
    if (const auto exact = exactPitch(edges, places, size, lo, hi)) {
        fit.pitch = *exact;
    }
    // The count includes empty slots between the outermost edges.
    fit.count = static_cast<std::int64_t>(steps) + 1;
    return fit;
}

struct Frame {
    double x = 0;
    double y = 0;
    double w = 0;
    double h = 0;
    std::optional<std::int64_t> durationMs;
};

std::optional<double> number(const Json& object, const char* key) {
    const auto it = object.find(key);
    // A missing key, a non-number or a non-finite value all give nothing.
    if (it == object.end() || !it->is_number()) {
        return std::nullopt;
    }
    const double v = it->get<double>();
    return std::isfinite(v) ? std::optional<double>(v) : std::nullopt;
}

Result<Frame> readFrame(const Json& entry, const QString& name) {
    const QString bad =
        QStringLiteral("Frame \"%1\" of the atlas has no readable position").arg(name);
    if (!entry.is_object()) {
        return Result<Frame>::failure(bad);
    }
    // A rotated frame is refused at once; a missing or non-boolean "rotated" counts as not
    // rotated.
    if (const auto rotated = entry.find("rotated");
        rotated != entry.end() && rotated->is_boolean() && rotated->get<bool>()) {
        return Result<Frame>::failure(
            QStringLiteral("Frame \"%1\" of the atlas is rotated, so the atlas lies on no grid")
                .arg(name));
    }
    const auto rect = entry.find("frame");
    if (rect == entry.end() || !rect->is_object()) {
        return Result<Frame>::failure(bad);
    }
    Frame f;
    const auto x = number(*rect, "x");
    const auto y = number(*rect, "y");
    const auto w = number(*rect, "w");
    const auto h = number(*rect, "h");
    // Positions must be non-negative and sizes at least one pixel.
    if (!x || !y || !w || !h || *w < 1 || *h < 1 || *x < 0 || *y < 0) {
        return Result<Frame>::failure(bad);
    }
    f.x = *x;
    f.y = *y;
    f.w = *w;
    f.h = *h;
    // Only a duration above 0 and below 1e9 ms is kept; otherwise the frame has none.
    if (const auto ms = number(entry, "duration"); ms && *ms > 0 && *ms < 1e9) {
        f.durationMs = std::llround(*ms);
    }
    return f;
}

QString nameOf(const Json& value) {
    return value.is_string() ? fromStd(value.get<std::string>()) : QString();
}

} // namespace

bool looksLikeAtlasJson(const QByteArray& bytes) {
    // With exceptions off, text that fails to parse gives a discarded value, which is not an
    // object.
    const Json doc = Json::parse(bytes.constBegin(), bytes.constEnd(), nullptr, false);
    return doc.is_object() && doc.contains("frames") && doc.contains("meta");
}

Result<AtlasContents> readAtlasJson(const QByteArray& bytes) {
    // The size is checked before any parsing is done.
    if (bytes.size() > kMaxAtlasJsonBytes) {
        return R::failure(QStringLiteral("The atlas file is too large to read"));
    }
    const Json doc = Json::parse(bytes.constBegin(), bytes.constEnd(), nullptr, false);
    if (!doc.is_object() || !doc.contains("frames") || !doc.contains("meta") ||
        !doc["meta"].is_object()) {
        return R::failure(QStringLiteral("The file is not a texture atlas (no \"frames\" and "
                                         "\"meta\")"));
    }
    const Json& meta = doc["meta"];
    AtlasContents out;
    // A missing or non-string "image" gives an empty name, which is refused.
    out.image = nameOf(meta.value("image", Json()));
    if (out.image.isEmpty()) {
        return R::failure(QStringLiteral("The atlas names no image"));
    }
    std::vector<Frame> frames;
    const Json& list = doc["frames"];
    if (list.is_object()) {
        for (const auto& [key, entry] : list.items()) {
            Result<Frame> f = readFrame(entry, fromStd(key));
            if (!f) {
                return R::failure(f.error());
            }
            frames.push_back(*f);
        }
    } else if (list.is_array()) {
        for (const Json& entry : list) {
            Result<Frame> f = readFrame(
                entry, entry.is_object() ? nameOf(entry.value("filename", Json())) : QString());
            if (!f) {
                return R::failure(f.error());
            }
            frames.push_back(*f);
        }
    } else {
        return R::failure(QStringLiteral("The atlas's \"frames\" are neither keyed nor listed"));
    }
    if (frames.empty()) {
        return R::failure(QStringLiteral("The atlas has no frames"));
    }
    const double w = frames.front().w;
    const double h = frames.front().h;
    std::vector<double> xs;
    std::vector<double> ys;
    for (const Frame& f : frames) {
        // Sizes must match exactly; a regular grid has one frame size.
        if (f.w != w || f.h != h) {
            return R::failure(QStringLiteral("The atlas's frames differ in size, so they lie on "
                                             "no grid"));
        }
        xs.push_back(f.x);
        ys.push_back(f.y);
    }
    const auto fx = fitAxis(xs, w);
    const auto fy = fitAxis(ys, h);
    // Each axis is bounded on its own, and the product of the two is bounded here.
    if (!fx || !fy || fx->count * fy->count > kMaxGridCells) {
        return R::failure(QStringLiteral("The atlas's frames lie on no regular grid"));
    }
    GridParams& g = out.grid;
    g.frameWidth = w;
    g.frameHeight = h;
    g.sheetOffsetX = fx->offset;
    g.sheetOffsetY = fy->offset;
    // A pitch up to a pixel short of the frame size is read as no spacing.
    g.horizontalSpacing = std::max(0.0, fx->pitch - w);
    g.verticalSpacing = std::max(0.0, fy->pitch - h);
    g.columns = fx->count;
    g.rows = fy->count;

    std::vector<std::int64_t> cells;
    cells.reserve(frames.size());
    for (const Frame& f : frames) {
        // For example, with 3 columns a frame on row 1, column 2 is cell 5.
        const auto col = std::llround((f.x - fx->offset) / fx->pitch);
        const auto row = std::llround((f.y - fy->offset) / fy->pitch);
        cells.push_back(row * g.columns + col);
    }
    // True only when the list holds every grid cell once, in index order.
    bool everyCellInOrder = static_cast<std::int64_t>(cells.size()) == g.columns * g.rows;
    for (size_t i = 0; i < cells.size() && everyCellInOrder; ++i) {
        everyCellInOrder = cells[i] == static_cast<std::int64_t>(i);
    }

    const auto tags = meta.find("frameTags");
    if (tags != meta.end() && tags->is_array()) {
        const auto n = static_cast<std::int64_t>(frames.size());
        for (const Json& tag : *tags) {
            const QString name = tag.is_object() ? nameOf(tag.value("name", Json())) : QString();
            const auto from = tag.is_object() ? number(tag, "from") : std::nullopt;
            const auto to = tag.is_object() ? number(tag, "to") : std::nullopt;
            // from and to must be whole numbers within the list, with from no greater than to.
            if (!from || !to || *from < 0 || *to < *from || *to >= double(n) ||
                std::floor(*from) != *from || std::floor(*to) != *to) {
                return R::failure(
                    QStringLiteral("The atlas's frame tag \"%1\" names frames it does not have")
                        .arg(name));
            }
            AtlasSequence s;
            s.name = name;
            for (auto p = static_cast<size_t>(*from); p <= static_cast<size_t>(*to); ++p) {
                s.frames.push_back(cells[p]);
                // A frame without a duration gets 0.
                s.durationsMs.push_back(frames[p].durationMs.value_or(0));
            }
            // Records the first tag spanning the whole list, only when the list is not every cell
            // in order.
            if (!everyCellInOrder && !out.wholeListSequence && *from == 0 && *to == double(n - 1)) {
                out.wholeListSequence = out.sequences.size();
            }
            out.sequences.push_back(std::move(s));
        }
    }
    return out;
}

} // namespace tavrel
