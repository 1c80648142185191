/*
 * Runs the sprite sheet tester's exports: the animation formats named by the tester's export
 * setting, the metrics text file and single frame pictures. Each export reads its input from the
 * tester on the UI thread and asks for a target through the optional Services. It then calls
 * runInBackground with work that yields an Outcome and an apply step that runs back on the UI
 * thread. Animation exports carry a shared ExportProgress, kept in m_running and polled by
 * m_progressTimer, which emits progressChanged. These can be cancelled until they begin
 * committing. Messages go to the message sink, or to the log when there is none.
 */
#include "ui/sprite_sheet_tester/sprite_sheet_tester_exports.h"

#include "base/file_writer.h"
#include "base/log.h"
#include "imaging/atlas_files.h"
#include "imaging/frame_work_pool.h"
#include "imaging/old_sequence_frames.h"
#include "imaging/png_sequence.h"
#include "imaging/single_file_saves.h"
#include "imaging/sprite_strip.h"
#include "model/atlas_json.h"
#include "model/export_errors.h"
#include "model/export_text.h"
#include "model/file_naming.h"
#include "model/gif_delays.h"
#include "model/godot_sprite_frames.h"
#include "model/sprite_sheet_tester_settings.h"
#include "platform/clipboard.h"
#include "platform/clock.h"
#include "platform/file_dialogs.h"
#include "platform/folders.h"
#include "platform/message_sink.h"
#include "ui/sprite_sheet_tester/sprite_sheet_tester_screen_state.h"

#include <QFileInfo>
#include <QFutureWatcher>
#include <QtConcurrent/QtConcurrentRun>

#include <algorithm>
#include <exception>
#include <new>

namespace tavrel {

namespace {

const QString kNoDocumentsFolder = QStringLiteral("no documents folder is available");
const QString kNoFileDialog = QStringLiteral("no file dialog is available");

// With no clock service, the system time is used.
TimePoint now(const Services& services) {
    return services.clock != nullptr ? services.clock->now() : currentTime();
}

/// The documents folder, or why there is none.
Result<QString> documentsFolder(const Services& services) {
    if (services.folders == nullptr) {
        return Result<QString>::failure(kNoDocumentsFolder);
    }
    return services.folders->documentsFolder();
}

/// Runs work that gives a Result or Status; an exception becomes its failure.
template <class F> auto guarded(F work) -> decltype(work()) {
    using R = decltype(work());
    // bad_alloc must be caught before std::exception, which it derives from, or it would never get
    // its own message. R must offer a static failure(QString).
    try {
        return work();
    } catch (const std::bad_alloc&) {
        return R::failure(QStringLiteral("Not enough memory to export"));
    } catch (const std::exception& e) {
        return R::failure(QString::fromUtf8(e.what()));
    }
}

} // namespace

SpriteSheetTesterExports::SpriteSheetTesterExports(Services services,
                                                   const SpriteSheetTesterScreenState& tester,
                                                   QObject* parent)
    : QObject(parent), m_services(services), m_tester(tester) {
    // The timer is only set up here; runInBackground starts it once the first export that reports
    // progress begins.
    m_progressTimer.setInterval(kProgressIntervalMs);
    connect(&m_progressTimer, &QTimer::timeout, this, &SpriteSheetTesterExports::reportProgress);
}

SpriteSheetTesterExports::~SpriteSheetTesterExports() {
    // Work still running when the window closes stops at its next frame unless it is
    // already writing, which it then completes.
    for (const auto& progress : m_running) {
        // Each run still in progress is told to cancel.
        progress->cancel();
    }
}

// --- the animation export ---

void SpriteSheetTesterExports::saveAsGifExport() {
    const FrameList& frames = m_tester.frames();
    // With no image or no cells there is nothing to export, and nothing is said.
    if (m_tester.image().isNull() || !frames || frames->empty()) {
        return;
    }
    AnimationExportInput input;
    input.cells = buildExportList(*frames, m_tester.activeSequence());
    input.baseName = exportBaseName(m_tester.activeSequence());
    // An empty export list is reported instead of asking for a file.
    if (input.cells.empty()) {
        showMessage(kNoFramesToExport);
        return;
    }
    // The format text picks the writer. An unknown format returns silently, before the folder
    // lookup.
    const QString format = m_tester.gifExportFormat();
    std::function<void(const AnimationExportInput&)> writer;
    if (format == QLatin1String("gif")) {
        writer = [this](const AnimationExportInput& in) { exportAsGif(in); };
    } else if (format == QLatin1String("png_sequence")) {
        writer = [this](const AnimationExportInput& in) { exportAsPngSequence(in); };
    } else if (format == QLatin1String("spritesheet")) {
        writer = [this](const AnimationExportInput& in) { exportAsSpritesheet(in); };
    } else if (format == QLatin1String("atlas_hash") || format == QLatin1String("atlas_array") ||
               format == QLatin1String("godot_sprite_frames")) {
        // The three atlas formats share one writer, which is given the format.
        writer = [this, format](const AnimationExportInput& in) { exportAsAtlas(in, format); };
    } else {
        return;
    }
    const Result<QString> folder = documentsFolder(m_services);
    if (!folder) {
        showExportFailure(folder.error());
        return;
    }
    input.documentsFolder = *folder;
    input.sheet = m_tester.image();
    input.fps = m_tester.fps();
    input.durationsMs = m_tester.previewDurationsMs();
    input.gif.playback = m_tester.gifLooped() ? GifPlayback::Looped : GifPlayback::Once;
    input.gif.delay = gifFrameDelay(input.fps);
    // Per-frame GIF delays are used only when frame timings are on; otherwise the single delay
    // from the fps applies.
    if (m_tester.useFrameTimings()) {
        input.gif.delays = gifDelaysFromDurations(input.durationsMs);
    }
    input.gif.transparentBackground = m_tester.gifTransparentBackground();
    input.gif.scale = gifScaleFactor(m_tester.gifScalePercent(), m_tester.gifCorrectPixelScaling());
    input.gif.smoothScaling = !m_tester.gifNoBlur();
    input.sequences = m_tester.sequences();
    input.timings = m_tester.sequenceTimings();
    // The writer asks for the target on the UI thread and then hands the writing to the
    // background.
    writer(input);
}

// Suggests a time-stamped name in the documents folder, filtered to one extension. It gives
// nullopt when the dialog is cancelled or when there is no dialog service, and only the second
// case shows a failure.
std::optional<QString>
SpriteSheetTesterExports::askAnimationTarget(const AnimationExportInput& input,
                                             const QString& title, const QString& filterLabel,
                                             const QString& extension) {
    if (m_services.fileDialogs == nullptr) {
        showExportFailure(kNoFileDialog);
        return std::nullopt;
    }
    return m_services.fileDialogs->saveFile(
        title, timestampedFileName(input.baseName, extension, now(m_services)),
        input.documentsFolder, FileFilter{filterLabel, {QStringLiteral("*.") + extension}});
}

void SpriteSheetTesterExports::exportAsGif(const AnimationExportInput& input) {
    const std::optional<QString> path = askAnimationTarget(
        input, QStringLiteral("Save GIF"), QStringLiteral("GIF"), QStringLiteral("gif"));
    if (!path) {
        return;
    }
    const QString target = *path;
    // input and target are captured by value, because the work runs on another thread after this
    // method has returned.
    runAnimationExport(
        input,
        [input, target](ExportProgress& progress) -> Result<QString> {
            const Result<QByteArray> gif =
                encodeGifOfCells(input.sheet, input.cells, input.gif, &progress);
            if (!gif) {
                return Result<QString>::failure(gif.error());
            }
            // A false return means the export was cancelled before writing. After a true return
            // the run counts as committing and can no longer be cancelled.
            if (!progress.beginCommit()) {
                return Result<QString>::failure(kExportCancelled);
            }
            if (Status s = writeFileAtomically(target, *gif); !s) {
                return Result<QString>::failure(s.error());
            }
            return target;
        },
        [this](const QString& written) { showSavedTo(QStringLiteral("GIF saved to: "), written); });
}

void SpriteSheetTesterExports::exportAsSpritesheet(const AnimationExportInput& input) {
    const std::optional<QString> path =
        askAnimationTarget(input, QStringLiteral("Save Spritesheet PNG"), QStringLiteral("PNG"),
                           QStringLiteral("png"));
    if (!path) {
        return;
    }
    const QString target = *path;
    runAnimationExport(
        input,
        [input, target](ExportProgress& progress) -> Result<QString> {
            if (Status s =
                    writeSpriteStrip(input.sheet, input.cells, input.baseName, target, &progress);
                !s) {
                return Result<QString>::failure(s.error());
            }
            return target;
        },
        [this](const QString& written) {
            showSavedTo(QStringLiteral("Spritesheet saved to: "), written);
        });
}

void SpriteSheetTesterExports::exportAsPngSequence(const AnimationExportInput& input) {
    if (m_services.fileDialogs == nullptr) {
        showExportFailure(kNoFileDialog);
        return;
    }
    const std::optional<QString> chosen = m_services.fileDialogs->chooseFolder(
        QStringLiteral("Select folder for PNG sequence"), input.documentsFolder);
    if (!chosen) {
        return;
    }
    const QString folder = *chosen;
    runAnimationExport(
        input,
        [input, folder](ExportProgress& progress) -> Result<QString> {
            // On failure the error Result is passed on unchanged. On success its value is the
            // written location, and the note about removed frames is appended to it.
            const Result<QString> frames =
                writePngSequence(input.sheet, input.cells, input.baseName, folder, &progress);
            if (!frames) {
                return frames;
            }
            // A longer earlier export of the same name would otherwise leave frames that an
            // engine loading the folder plays after these.
            const int removed = removeOldSequenceFrames(
                *frames, input.baseName, static_cast<std::int64_t>(input.cells.size()));
            return *frames + oldFramesRemovedNote(removed);
        },
        [this](const QString& framesFolderAndNote) {
            showMessage(QStringLiteral("PNG sequence saved to: ") + framesFolderAndNote);
        });
}

void SpriteSheetTesterExports::exportAsAtlas(const AnimationExportInput& input,
                                             const QString& format) {
    // The Godot format saves a .tres file and the other two save .json.
    const bool godot = format == QLatin1String("godot_sprite_frames");
    const std::optional<QString> path =
        godot ? askAnimationTarget(input, QStringLiteral("Save Godot SpriteFrames"),
                                   QStringLiteral("Godot resource"), QStringLiteral("tres"))
              : askAnimationTarget(input, QStringLiteral("Save Texture Atlas JSON"),
                                   QStringLiteral("JSON"), QStringLiteral("json"));
    if (!path) {
        return;
    }
    const QString target = *path;
    AtlasExportInput atlas;
    // Only the image's file name goes into the description, derived from the chosen target.
    atlas.imageFileName = QFileInfo(atlasImagePath(target)).fileName();
    atlas.imageSize = input.sheet.size();
    atlas.cells = input.cells;
    atlas.sequences = input.sequences;
    atlas.timings = input.timings;
    atlas.fps = input.fps;
    // Cell problems are found on the UI thread, so a bad atlas fails before any progress is shown.
    if (const auto problem = atlasCellProblem(atlas)) {
        showMessage(QStringLiteral("Failed to export. ") + *problem, kFailureMessageMs);
        return;
    }
    // Looping matters only to the Godot resource; the JSON layouts ignore it.
    const bool looped = input.gif.playback == GifPlayback::Looped;
    const AtlasLayout layout =
        format == QLatin1String("atlas_hash") ? AtlasLayout::Hash : AtlasLayout::Array;
    runAnimationExport(
        input,
        [input, atlas, target, godot, looped, layout](ExportProgress& progress) -> Result<QString> {
            const QByteArray description =
                godot ? godotSpriteFrames(atlas, looped) : atlasJsonBytes(atlas, layout);
            if (Status s = writeAtlasFiles(input.sheet, description, target, &progress); !s) {
                return Result<QString>::failure(s.error());
            }
            return target;
        },
        [this](const QString& written) {
            showSavedTo(QStringLiteral("Atlas saved to: "), written);
        });
}

void SpriteSheetTesterExports::runAnimationExport(
    const AnimationExportInput& input, std::function<Result<QString>(ExportProgress&)> work,
    std::function<void(const QString&)> onSuccess) {
    // The progress total is the number of cells, so a 12-cell export counts from 0 to 12.
    auto progress = std::make_shared<ExportProgress>(static_cast<std::int64_t>(input.cells.size()));
    runInBackground(
        progress,
        [progress, work]() -> Outcome {
            // Exceptions thrown by the work become an ordinary failure through guarded.
            const Result<QString> result = guarded([&]() { return work(*progress); });
            Outcome out;
            if (result) {
                out.path = *result;
            } else {
                out.error = result.error();
                // The cancelled flag is recorded only for failures, and a cancelled run shows no
                // message at all.
                out.cancelled = progress->cancelled();
            }
            return out;
        },
        [this, onSuccess](const Outcome& outcome) {
            if (outcome.cancelled) {
                return;
            }
            if (!outcome.error.isEmpty()) {
                showExportFailure(outcome.error);
                return;
            }
            onSuccess(outcome.path);
        });
}

// --- single files ---

void SpriteSheetTesterExports::saveMetricsToFile() {
    const auto fail = [this](const QString& error) {
        showMessage(QStringLiteral("Failed to save file: ") + error);
    };
    // The folder is looked up before the dialog, so a missing folders service is reported even
    // when there is no dialog either.
    const Result<QString> folder = documentsFolder(m_services);
    if (!folder) {
        fail(folder.error());
        return;
    }
    const TimePoint time = now(m_services);
    if (m_services.fileDialogs == nullptr) {
        fail(kNoFileDialog);
        return;
    }
    const std::optional<QString> path = m_services.fileDialogs->saveFile(
        QStringLiteral("Save Export File"), metricsFileName(m_tester.activeSequence(), time),
        *folder, FileFilter{QStringLiteral("Text"), {QStringLiteral("*.txt")}});
    if (!path) {
        return;
    }
    // The text input is taken on the UI thread and copied into the work, which then reads nothing
    // from the tester.
    const ExportTextInput text = m_tester.exportTextInput();
    const QString target = *path;
    runInBackground(
        nullptr,
        [text, target]() -> Outcome {
            const Status written = guarded(
                [&]() -> Status { return saveMetricsFile(target, generateExportText(text)); });
            Outcome out;
            out.path = target;
            out.error = written ? QString() : written.error();
            return out;
        },
        [this, fail](const Outcome& outcome) {
            if (!outcome.error.isEmpty()) {
                fail(outcome.error);
                return;
            }
            showSavedTo(QStringLiteral("Saved to: "), outcome.path);
        });
}

void SpriteSheetTesterExports::saveFrameAsPicture(std::int64_t position) {
    const FrameList& frames = m_tester.frames();
    // Positions outside 0 to size − 1 are ignored silently, so 5 cells accept 0 to 4.
    if (m_tester.image().isNull() || !frames || position < 0 ||
        position >= static_cast<std::int64_t>(frames->size())) {
        return;
    }
    const auto fail = [this](const QString& error) {
        showMessage(QStringLiteral("Failed to save frame: ") + error);
    };
    const Result<QString> folder = documentsFolder(m_services);
    if (!folder) {
        fail(folder.error());
        return;
    }
    // The sheet, cell and time are copied into the work, so it does not read the tester from the
    // background thread.
    const QImage sheet = m_tester.image();
    const FrameRect cell = (*frames)[static_cast<size_t>(position)];
    const QString documents = *folder;
    const TimePoint time = now(m_services);
    runInBackground(
        nullptr,
        [sheet, cell, position, documents, time]() -> Outcome {
            const Result<QString> path =
                guarded([&]() { return saveFramePicture(sheet, cell, position, documents, time); });
            Outcome out;
            if (path) {
                out.path = *path;
            } else {
                out.error = path.error();
            }
            return out;
        },
        [this, fail](const Outcome& outcome) {
            if (!outcome.error.isEmpty()) {
                fail(outcome.error);
                return;
            }
            showSavedTo(QStringLiteral("Frame saved to: "), outcome.path);
        });
}

// --- running work ---

void SpriteSheetTesterExports::runInBackground(std::shared_ptr<ExportProgress> progress, Work work,
                                               Apply apply) {
    // The watcher belongs to this object: once the sprite sheet tester is gone, no result is
    // applied and no message is shown.
    auto* watcher = new QFutureWatcher<Outcome>(this);
    // Only runs that carry a progress object are counted, start the progress timer, emit
    // exportStarted and report at once.
    if (progress) {
        m_running.push_back(progress);
        m_progressTimer.start();
        emit exportStarted();
        reportProgress();
    }
    connect(watcher, &QFutureWatcher<Outcome>::finished, this, [this, watcher, progress, apply]() {
        // deleteLater is needed because the watcher is inside its own finished signal here.
        watcher->deleteLater();
        const Outcome outcome = watcher->result();
        if (progress) {
            // The finished run is removed, and the timer stops once none remain. A final report
            // and exportFinished follow, before the result is applied.
            m_running.erase(std::remove(m_running.begin(), m_running.end(), progress),
                            m_running.end());
            if (m_running.empty()) {
                m_progressTimer.stop();
            }
            reportProgress();
            emit exportFinished();
        }
        apply(outcome);
    });
    // Animation exports run beside their frame work, off Qt's global pool, which the window's
    // own painting needs.
    watcher->setFuture(progress ? QtConcurrent::run(&frameWorkPool(), std::move(work))
                                : QtConcurrent::run(std::move(work)));
}

std::int64_t SpriteSheetTesterExports::framesDone() const {
    // Counts are summed over all running exports, so runs at 3 of 10 and 5 of 20 report 8 of 30.
    std::int64_t done = 0;
    for (const auto& progress : m_running) {
        done += progress->done();
    }
    return done;
}

std::int64_t SpriteSheetTesterExports::framesTotal() const {
    std::int64_t total = 0;
    for (const auto& progress : m_running) {
        total += progress->total();
    }
    return total;
}

bool SpriteSheetTesterExports::exportCancellable() const {
    // True while at least one run has neither begun committing nor been cancelled already.
    return std::any_of(m_running.begin(), m_running.end(), [](const auto& progress) {
        return !progress->committing() && !progress->cancelled();
    });
}

bool SpriteSheetTesterExports::cancelExport() {
    bool stopped = false;
    for (const auto& progress : m_running) {
        // Committing runs are skipped. The result is true only if at least one cancel() call
        // returned true.
        if (!progress->committing() && progress->cancel()) {
            stopped = true;
        }
    }
    // −1 can never match a real count, so the report below always emits, even when the counts have
    // not changed.
    m_reportedDone = -1; // the window shows the cancel at once
    reportProgress();
    return stopped;
}

void SpriteSheetTesterExports::reportProgress() {
    const std::int64_t done = framesDone();
    const std::int64_t total = framesTotal();
    // Signals are emitted only when the done or total count has changed since the last report.
    if (done == m_reportedDone && total == m_reportedTotal) {
        return;
    }
    m_reportedDone = done;
    m_reportedTotal = total;
    emit progressChanged(done, total);
}

// --- messages ---

void SpriteSheetTesterExports::showExportFailure(const QString& error) {
    showMessage(exportFailureMessage(error), kFailureMessageMs);
}

void SpriteSheetTesterExports::showMessage(const QString& text, int durationMs) {
    // With no message sink, the text goes to the log instead.
    if (m_services.messages == nullptr) {
        qCWarning(lcTavrel).noquote() << text;
        return;
    }
    Message m;
    m.text = text;
    m.durationMs = durationMs;
    m_services.messages->show(m);
}

void SpriteSheetTesterExports::showSavedTo(const QString& prefix, const QString& path) {
    if (m_services.messages == nullptr) {
        qCWarning(lcTavrel).noquote() << prefix + path;
        return;
    }
    Message m;
    m.text = prefix + path;
    m.actionLabel = QStringLiteral("Copy Path");
    Clipboard* clipboard = m_services.clipboard;
    // The clipboard pointer and path are copied into the action, and the clipboard is checked for
    // null only when "Copy Path" is pressed.
    m.action = [clipboard, path]() {
        if (clipboard != nullptr) {
            clipboard->setText(path);
        }
    };
    m_services.messages->show(m);
}

} // namespace tavrel
