#pragma once

#include "base/time_format.h"
#include "model/frame_grid.h"
#include "model/frame_rect.h"
#include "model/frame_sequence.h"
#include "model/frame_timing.h"

#include <QSize>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

namespace tavrel {

/// Everything the export text is made from, read from the sprite sheet tester at the moment of the
/// call.
struct ExportTextInput {
    QString imagePath;
    /// Size of the shown image. Not written into the text; kept so that callers hand over the
    /// whole sprite sheet tester picture and later forms of the text need no new plumbing.
    QSize imageSize;
    GridParams grid;
    FrameList frames;
    std::vector<FrameSequence> sequences;
    std::optional<FrameSequence> activeSequence;
    /// Per-cell timings by sequence id. Not written into the text (see imageSize).
    SequenceTimings timings;
    TimePoint date;
    /// Told now and then how many of `total` steps (two per cell) are done; may be empty.
    std::function<void(std::int64_t done, std::int64_t total)> progress;
    /// One of exportLanguages(); any other gives the Dart form.
    QString language = QStringLiteral("Dart");
};

/// The languages the export text is written in, in the order the settings page offers them.
const QStringList& exportLanguages();

/// The code form of a cell: "Rect.fromLTWH(left, top, width, height)", each truncated.
QString toDartCode(const FrameRect& cell);

/// "2025-03-14 09:26:53.589", with three more digits when the microseconds are not zero.
QString exportDateText(TimePoint t);

/// The export text in the input's language: the cells, the sequences named in code, helpers that
/// give a frame and a sequence's frames, and a parameter summary, as code that compiles or loads
/// as it stands. The Dart form adds the cells and sequences as indented JSON. Exactly "No frames
/// calculated" when there are no cells. Ends with a line break.
QString generateExportText(const ExportTextInput& input);

} // namespace tavrel
