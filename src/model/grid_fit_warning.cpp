/*
 * Checks how a grid of cells lies on the shown image and words each misfit as one line. fitAxis
 * walks the cells along one axis, counting those that pass either edge and measuring the uncovered
 * strip at the far edge. gridFitWarning runs it across and down, then words the counts and
 * amounts. Amounts under kVisible are not reported.
 */
#include "model/grid_fit_warning.h"

#include "base/rounding.h"

#include <QStringList>

#include <algorithm>

namespace tavrel {

namespace {

// Smaller amounts are rounding in the grid numbers, not something the user can see.
constexpr double kVisible = 0.5;

// What fitAxis found along one axis; a zero count or amount means nothing to report.
struct AxisFit {
    std::int64_t pastEnd = 0; ///< cells that reach beyond the far edge
    double pastEndBy = 0;     ///< how far the furthest one reaches
    std::int64_t beforeStart = 0;
    double beforeStartBy = 0;
    double uncovered = 0; ///< the strip at the far edge that no cell reaches, beyond the margin
};

AxisFit fitAxis(double length, double size, double offset, double spacing, std::int64_t count) {
    AxisFit fit;
    const double pitch = size + spacing;
    double furthest = 0;
    for (std::int64_t i = 0; i < count; ++i) {
        const double start = offset + static_cast<double>(i) * pitch;
        const double end = start + size;
        // The furthest end is a maximum rather than the last cell's end, because a negative
        // spacing larger than the size makes later cells end earlier.
        furthest = i == 0 ? end : std::max(furthest, end);
        if (end - length >= kVisible) {
            ++fit.pastEnd;
            fit.pastEndBy = std::max(fit.pastEndBy, end - length);
        }
        if (-start >= kVisible) {
            ++fit.beforeStart;
            fit.beforeStartBy = std::max(fit.beforeStartBy, -start);
        }
    }
    // The strip is reported only when it beats the largest of zero, the offset and the spacing by
    // half a pixel or more, and then in full. Example: length 100, size 30, spacing 10 and two
    // cells end at 30 and 70, leaving 30 px against a margin of 10, so 30 px is reported.
    const double margin = std::max({0.0, offset, spacing});
    const double strip = length - furthest;
    if (strip - margin >= kVisible) {
        fit.uncovered = strip;
    }
    return fit;
}

// The singular text is used only for exactly one, so "1 column runs" but "3 columns run".
QString counted(std::int64_t n, const char* one, const char* many) {
    return QStringLiteral("%1 %2").arg(n).arg(QLatin1String(n == 1 ? one : many));
}

QString pixels(double amount) {
    return QStringLiteral("%1 px").arg(roundHalfAway(amount));
}

} // namespace

std::optional<QString> gridFitWarning(QSize shownImage, const GridParams& grid) {
    // No warning is given when the image is empty, any count or size is not positive, or
    // exceedsCellLimit holds; this is decided before any cell is walked.
    if (shownImage.isEmpty() || grid.columns <= 0 || grid.rows <= 0 || grid.frameWidth <= 0 ||
        grid.frameHeight <= 0 || exceedsCellLimit(grid)) {
        return std::nullopt;
    }
    const AxisFit across = fitAxis(shownImage.width(), grid.frameWidth, grid.sheetOffsetX,
                                   grid.horizontalSpacing, grid.columns);
    const AxisFit down = fitAxis(shownImage.height(), grid.frameHeight, grid.sheetOffsetY,
                                 grid.verticalSpacing, grid.rows);
    QStringList lines;
    // Example: width 100, frame 40, three columns and no offset give ends at 40, 80 and 120, so
    // one column runs past by 20 px.
    if (across.pastEnd > 0) {
        lines << QStringLiteral("%1 past the right edge of the image by up to %2")
                     .arg(counted(across.pastEnd, "column runs", "columns run"),
                          pixels(across.pastEndBy));
    }
    if (down.pastEnd > 0) {
        lines << QStringLiteral("%1 past the bottom edge of the image by up to %2")
                     .arg(counted(down.pastEnd, "row runs", "rows run"), pixels(down.pastEndBy));
    }
    if (across.beforeStart > 0) {
        lines << QStringLiteral("%1 left of the image by up to %2")
                     .arg(counted(across.beforeStart, "column starts", "columns start"),
                          pixels(across.beforeStartBy));
    }
    if (down.beforeStart > 0) {
        lines << QStringLiteral("%1 above the image by up to %2")
                     .arg(counted(down.beforeStart, "row starts", "rows start"),
                          pixels(down.beforeStartBy));
    }
    if (across.uncovered > 0) {
        lines << QStringLiteral("%1 at the right of the image are in no cell")
                     .arg(pixels(across.uncovered));
    }
    if (down.uncovered > 0) {
        lines << QStringLiteral("%1 at the bottom of the image are in no cell")
                     .arg(pixels(down.uncovered));
    }
    if (lines.isEmpty()) {
        return std::nullopt;
    }
    return lines.join(QLatin1Char('\n'));
}

} // namespace tavrel
