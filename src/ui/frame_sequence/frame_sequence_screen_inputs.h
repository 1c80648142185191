#pragma once

#include "model/export_text.h"
#include "model/frame_rect.h"
#include "model/frame_sequence.h"
#include "model/frame_timing.h"

#include <QColor>
#include <QImage>

#include <cstdint>
#include <functional>
#include <optional>
#include <set>
#include <vector>

namespace tavrel {

using FrameSelection = std::set<std::int64_t>;

/// What the sprite sheet tester hands the frame sequence screen: its values at the moment, and the
/// callbacks through which every change goes back to it.
struct FrameSequenceScreenInputs {
    QImage image;
    FrameList frames;
    std::optional<std::int64_t> selectedFrameIndex;
    std::function<void(std::int64_t)> onFrameSelected;
    std::function<void(const FrameSelection&)> onSelectionChanged;
    std::function<void(const FrameSequence&)> onSequenceCreated;
    /// Makes the sequence active (none: every cell) and reopens the screen.
    std::function<void(const std::optional<FrameSequence>&)> onSequenceSelected;
    std::function<void(const QString&)> onSequenceDeleted;
    /// The sequence with this id takes the (trimmed, not blank) name.
    std::function<void(const QString& id, const QString& name)> onSequenceRenamed;
    std::vector<FrameSequence> sequences;
    std::optional<FrameSequence> activeSequence;
    double fps = 10.0;
    std::function<void(double)> onFpsChanged;
    std::function<void()> onSaveMetrics;
    std::function<void()> onExportAnimation;
    std::function<void(std::int64_t)> onSaveFrameAsPicture;
    bool saveAsCode = true;
    bool saveAsGif = false;
    bool saveAsPicture = false;
    /// The chosen "Export Format" (its stored value), which names the export button.
    QString exportFormat = QStringLiteral("gif");
    std::function<void(bool)> onSaveAsCodeChanged;
    std::function<void(bool)> onSaveAsGifChanged;
    std::function<void(bool)> onSaveAsPictureChanged;
    /// Reads what the export text is made of; the text itself is produced off the UI thread,
    /// and only when these values change.
    std::function<ExportTextInput()> exportTextInput;
    QColor appBarColor = QColor::fromRgba(0xFF2196F3);
    std::function<void()> onOpenSettings;
    std::function<void()> onShowAbout;
    std::function<void()> onOpenBatchConverter;
    SequenceTimings sequenceTimings;
    std::function<void(const QString&, FrameTimingList)> onSequenceTimingsChanged;
    /// "Use frame timings": each cell plays for its sequence timing.
    bool useFrameTimings = false;
    std::function<void(bool)> onUseFrameTimingsChanged;
    /// The preview draws cells with smooth filtering, as the GIF is scaled.
    bool smoothPreview = false;
};

} // namespace tavrel
