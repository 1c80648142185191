#pragma once

#include "base/result.h"
#include "imaging/gif_encoder.h"
#include "model/export_progress.h"
#include "model/frame_rect.h"
#include "model/frame_sequence.h"
#include "model/frame_timing.h"
#include "platform/services.h"

#include <QImage>
#include <QObject>
#include <QString>
#include <QTimer>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace tavrel {

class SpriteSheetTesterScreenState;

/// What one animation export works on, taken from the sprite sheet tester when the export starts: a
/// later change of the sheet or the grid does not reach an export that is already running.
struct AnimationExportInput {
    QImage sheet;
    std::vector<FrameRect> cells;
    QString baseName;
    QString documentsFolder;
    double fps = 10.0;
    /// Every sequence and its timings, which the atlas formats describe.
    std::vector<FrameSequence> sequences;
    SequenceTimings timings;
    /// How long each cell plays, in milliseconds, in the order of `cells`.
    std::vector<double> durationsMs;
    /// How the GIF is written: playback, delays, background, scale.
    GifOptions gif;
};

/// The sprite sheet tester's exports to files: the animation export in its three formats, the
/// metrics file and the single frame picture. Dialogs run on the UI thread; the cutting, encoding
/// and writing run on a worker with the values read at the start, and the result is reported on the
/// UI thread through the message sink. The animation exports report their progress (frames
/// done of the total) and can be cancelled until they start writing; a cancelled export writes
/// nothing and shows nothing.
class SpriteSheetTesterExports : public QObject {
    Q_OBJECT
public:
    /// How long a failed animation export is reported.
    static constexpr int kFailureMessageMs = 5000;
    /// How often the progress of running exports is read while they run.
    static constexpr int kProgressIntervalMs = 100;

    SpriteSheetTesterExports(Services services, const SpriteSheetTesterScreenState& tester,
                             QObject* parent = nullptr);
    ~SpriteSheetTesterExports() override;

    /// Exports the previewed cells (the active sequence's, else all) in the format that
    /// gifExportFormat names: "gif", "png_sequence", "spritesheet", "atlas_hash",
    /// "atlas_array" or "godot_sprite_frames"; any other value does nothing. Nothing without an
    /// image or cells; "No frames to export" when the sequence names no cell.
    void saveAsGifExport();
    /// Asks for a ".gif" file and writes the animation there.
    void exportAsGif(const AnimationExportInput& input);
    /// Asks for a ".png" file and writes the cells side by side there, with the JSON beside.
    void exportAsSpritesheet(const AnimationExportInput& input);
    /// Asks for a folder and writes one PNG per cell into its "frames" folder.
    void exportAsPngSequence(const AnimationExportInput& input);
    /// Asks for a ".json" file (".tres" for "godot_sprite_frames") and writes the texture atlas
    /// there in the format named, with the sheet as a PNG beside it.
    void exportAsAtlas(const AnimationExportInput& input, const QString& format);
    /// Asks for a ".txt" file and writes the export text there.
    void saveMetricsToFile();
    /// Writes the cell at this position as a PNG into the documents folder; nothing without an
    /// image or for a position without a cell.
    void saveFrameAsPicture(std::int64_t position);

    /// Whether an animation export is running.
    bool exportRunning() const { return !m_running.empty(); }
    /// Frames done and the total, over every running animation export.
    std::int64_t framesDone() const;
    std::int64_t framesTotal() const;
    /// Whether a running export can still be cancelled (none has started writing).
    bool exportCancellable() const;
    /// Stops the running animation exports that have not started writing; true when any did.
    bool cancelExport();

signals:
    /// An animation export started running (after its dialog).
    void exportStarted();
    /// The frames done or the total changed.
    void progressChanged(std::int64_t done, std::int64_t total);
    /// An animation export ended (written, failed or cancelled); its message, if any, follows.
    void exportFinished();

private:
    struct Outcome {
        QString path;
        QString error;
        bool cancelled = false;
    };
    using Work = std::function<Outcome()>;
    using Apply = std::function<void(const Outcome&)>;

    /// Runs the work on a worker and applies its outcome here. With a progress, the work counts
    /// as a running animation export.
    void runInBackground(std::shared_ptr<ExportProgress> progress, Work work, Apply apply);
    /// Starts an animation export's work: cancelled outcomes show nothing, failures the export
    /// failure message, success `onSuccess`.
    void runAnimationExport(const AnimationExportInput& input,
                            std::function<Result<QString>(ExportProgress&)> work,
                            std::function<void(const QString&)> onSuccess);
    void reportProgress();
    void showExportFailure(const QString& error);
    /// The save dialog of a GIF or strip export, suggesting "{base}_{time}.{extension}" in the
    /// documents folder; none when the dialog is cancelled or missing (then with the message).
    std::optional<QString> askAnimationTarget(const AnimationExportInput& input,
                                              const QString& title, const QString& filterLabel,
                                              const QString& extension);
    void showMessage(const QString& text, int durationMs = 4000);
    /// A result message naming the written file, with "Copy Path".
    void showSavedTo(const QString& prefix, const QString& path);

    Services m_services;
    const SpriteSheetTesterScreenState& m_tester;
    std::vector<std::shared_ptr<ExportProgress>> m_running;
    QTimer m_progressTimer;
    std::int64_t m_reportedDone = -1;
    std::int64_t m_reportedTotal = -1;
};

} // namespace tavrel
