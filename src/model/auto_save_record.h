#pragma once

#include "base/result.h"
#include "base/time_format.h"
#include "model/frame_grid.h"
#include "model/frame_sequence.h"
#include "model/frame_timing.h"

#include <QString>

#include <cstddef>
#include <optional>
#include <vector>

namespace tavrel {

/// The sprite sheet tester as periodically saved under "auto_save_data". The image is not part of
/// it.
struct AutoSaveRecord {
    GridParams grid;
    double imageScale = 1.0;
    double fps = 10.0;
    /// In list order, with the ids they had when written.
    std::vector<FrameSequence> sequences;
    /// By the ids the sequences had when written; none when the record has no timing map
    /// (missing or null), which leaves the sprite sheet tester's timings as they are on restore.
    std::optional<SequenceTimings> sequenceTimings;
    TimePoint timestamp{};
};

/// The compact JSON text: the ten sheet values (sizes, scale and rate always with a
/// fraction), "sequences", "sequenceTimings", "timestamp". Each sequence carries its id as a
/// last member "id", so its timings can be found again after a restore.
QString autoSaveRecordToJson(const AutoSaveRecord& record);

/// Reads a whole record. Nothing is returned unless every member is present and of its
/// type; the failure text names the first fault.
Result<AutoSaveRecord> parseAutoSaveRecord(const QString& text);

/// A record is offered while less than one whole hour has passed since it was written
/// (fractions dropped), and also when its time is later than now.
bool isAutoSaveOffered(TimePoint recordTime, TimePoint now);

inline const QString kRecoverAutoSaveTitle = QStringLiteral("Recover Auto-Save?");
/// "Found auto-saved data from YYYY-MM-DD HH:MM:SS.\nWould you like to restore it?"
QString recoverAutoSavePrompt(TimePoint recordTime);

/// What a restore puts into the sprite sheet tester.
struct AutoSaveRestore {
    GridParams grid;
    double imageScale = 1.0;
    double fps = 10.0;
    std::vector<FrameSequence> sequences;
    /// Replaces the sprite sheet tester's timing map when set; none leaves it as it is.
    std::optional<SequenceTimings> sequenceTimings;
};

/// The values to apply for a record. Each sequence gets the id "<now in ms>_<n>" with n
/// counting up from `sequencesBefore` (the number the sprite sheet tester held), so ids are unique
/// even within one millisecond. Timings stored under a sequence's old id move to its new id;
/// timings that belong to no restored sequence keep their stored key. The timing lists are
/// new objects.
AutoSaveRestore restoreFromRecord(const AutoSaveRecord& record, TimePoint now,
                                  std::size_t sequencesBefore);

} // namespace tavrel
