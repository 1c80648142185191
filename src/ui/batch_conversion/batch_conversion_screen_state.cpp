/*
 * Holds the batch converter's selection, resize options and run status, and does the slow work off
 * the UI thread. Picked files go into m_selectedImages, and requestThumbnails queues one read per
 * new path on a small pool. processImages starts one QtConcurrent run that converts the files into
 * a ZIP file in the documents folder. Both kinds of worker reach the state only through a shared
 * Link, which queues each result back onto the state's thread and drops it once the destructor has
 * cleared the target. Every run ends in endRun, reached from finishRun or failRun, so
 * m_isProcessing is reset and changed() is emitted on every path.
 */
#include "ui/batch_conversion/batch_conversion_screen_state.h"

#include "base/file_writer.h"
#include "base/log.h"
#include "imaging/thumbnail_reader.h"
#include "model/batch_texts.h"
#include "model/batch_zip_file.h"
#include "platform/clipboard.h"
#include "platform/clock.h"
#include "platform/file_dialogs.h"
#include "platform/folders.h"
#include "platform/message_sink.h"

#include <QFile>
#include <QFileInfo>
#include <QtConcurrent/QtConcurrentRun>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <functional>
#include <mutex>

namespace tavrel {

namespace {

// Background of the message that failRun shows.
const QColor kErrorBackground = QColor::fromRgba(0xFFF44336);

} // namespace

/// What the worker threads hold of the state: they post their results through it, and once
/// the state is gone nothing more reaches it.
struct BatchConversionScreenState::Link {
    // Guards target, so a post and the destructor's reset never overlap: once the destructor has
    // cleared target under this lock, no new call is queued.
    std::mutex mutex;
    BatchConversionScreenState* target = nullptr;
    // Set only by the destructor; the workers read it between steps to stop early.
    std::atomic<bool> cancelled{false};

    // May be called from any thread; apply itself runs later, on the state's thread.
    void post(std::function<void(BatchConversionScreenState&)> apply) {
        const std::lock_guard lock(mutex);
        if (target == nullptr) {
            return;
        }
        BatchConversionScreenState* state = target;
        // The call is queued, so apply runs in the state's event loop and never on the worker; the
        // state is the context object, so Qt does not run a call still queued when the state is
        // destroyed.
        QMetaObject::invokeMethod(
            state, [state, apply = std::move(apply)] { apply(*state); }, Qt::QueuedConnection);
    }
};

// m_link is shared with every worker lambda, so it stays alive as long as any worker holds it,
// even after the state is gone.
BatchConversionScreenState::BatchConversionScreenState(Services services, QObject* parent)
    : QObject(parent), m_services(services), m_link(std::make_shared<Link>()) {
    m_link->target = this;
    // Two readers at a time: a format that cannot read at a reduced size holds one full
    // picture per reader.
    m_thumbnailPool.setMaxThreadCount(std::min(2, std::max(1, QThread::idealThreadCount())));
}

// The order matters: the target is cleared first so no result is queued for a dying object, then
// cancelled is set so the conversion stops at its next check.
BatchConversionScreenState::~BatchConversionScreenState() {
    {
        const std::lock_guard lock(m_link->mutex);
        m_link->target = nullptr;
    }
    m_link->cancelled = true;
    // Drops reads not yet started; waitForDone then blocks until reads already under way return,
    // because the pool is a member that is destroyed with the state.
    m_thumbnailPool.clear();
    m_thumbnailPool.waitForDone();
}

bool BatchConversionScreenState::canSelectImages() const {
    return !m_isProcessing && m_selectedImages.size() < kMaxImages;
}

// Shows ticked while a width or height is set, even if m_useScalePercentage is true, so the fields
// that hold them stay visible.
bool BatchConversionScreenState::specificDimensionsTicked() const {
    return !m_useScalePercentage || m_targetWidth || m_targetHeight;
}

// A path with no entry reports Loading, just like one still being read.
BatchConversionScreenState::ThumbnailStatus
BatchConversionScreenState::thumbnailStatus(const QString& path) const {
    const auto it = m_thumbnails.constFind(path);
    return it == m_thumbnails.constEnd() ? ThumbnailStatus::Loading : it->status;
}

QImage BatchConversionScreenState::thumbnail(const QString& path) const {
    const auto it = m_thumbnails.constFind(path);
    return it == m_thumbnails.constEnd() ? QImage() : it->image;
}

int BatchConversionScreenState::pendingThumbnails() const {
    return int(std::count_if(m_thumbnails.cbegin(), m_thumbnails.cend(), [](const Thumbnail& t) {
        return t.status == ThumbnailStatus::Loading;
    }));
}

// Does nothing during a run or at the limit; the same checks are made again after the dialog
// closes.
void BatchConversionScreenState::pickImages() {
    if (!canSelectImages()) {
        return;
    }
    if (m_services.fileDialogs == nullptr) {
        if (m_services.messages != nullptr) {
            Message m;
            m.text = QStringLiteral("Failed to select images: no file dialog is available");
            m_services.messages->show(m);
        }
        return;
    }
    const QStringList picked = m_services.fileDialogs->openFiles(
        QStringLiteral("Select Images"),
        FileFilter{QStringLiteral("Images (*.bmp,*.gif,*.jpeg,*.jpg,*.png)"),
                   {QStringLiteral("*.bmp"), QStringLiteral("*.gif"), QStringLiteral("*.jpeg"),
                    QStringLiteral("*.jpg"), QStringLiteral("*.png")}});
    // The selection stays locked during a run, whatever happened while the dialog was open.
    if (picked.isEmpty() || m_isProcessing) {
        return;
    }
    // Example: with 17 files selected, free is 3; picking 5 appends the first 3 and then shows the
    // limit message.
    const qsizetype free = kMaxImages - m_selectedImages.size();
    m_selectedImages += picked.mid(0, free);
    // Reads start only for paths without an entry, so a path picked twice is listed twice but read
    // once.
    requestThumbnails();
    emit changed();
    if (picked.size() > free && m_services.messages != nullptr) {
        Message m;
        m.text = QStringLiteral("Maximum 20 images allowed. Some images were not added.");
        m.durationMs = 3000;
        m_services.messages->show(m);
    }
}

// Every thumbnail entry goes, so reads still in flight find no entry in applyThumbnail and are
// dropped.
void BatchConversionScreenState::clearAll() {
    if (m_isProcessing) {
        return;
    }
    m_selectedImages.clear();
    forgetUnusedThumbnails();
    emit changed();
}

// An index out of range is ignored; the thumbnail is kept if the same path is still selected at
// another index.
void BatchConversionScreenState::removeImage(int index) {
    if (m_isProcessing || index < 0 || index >= m_selectedImages.size()) {
        return;
    }
    m_selectedImages.removeAt(index);
    forgetUnusedThumbnails();
    emit changed();
}

// Example: 5 becomes 10 and 600 becomes 500; both targets are cleared so the scale applies again.
void BatchConversionScreenState::moveScaleSlider(double percent) {
    m_scalePercentage = std::clamp(percent, kMinScale, kMaxScale);
    m_targetWidth.reset();
    m_targetHeight.reset();
    emit changed();
}

void BatchConversionScreenState::submitScaleText(const QString& text) {
    bool ok = false;
    const double value = text.trimmed().toDouble(&ok);
    // The negated range test also rejects NaN, because comparisons with NaN are false; "5" or
    // "abc" changes nothing and emits nothing.
    if (!ok || !(value >= kMinScale && value <= kMaxScale)) {
        return;
    }
    m_scalePercentage = value;
    m_targetWidth.reset();
    m_targetHeight.reset();
    emit changed();
}

// Returns true when the text sets or clears the target, and false when it is rejected, so the
// caller emits only on a change; e.g. " 640 " sets 640, "" clears, and "0" or "12.5" is rejected.
bool BatchConversionScreenState::submitSide(const QString& text, std::optional<int>& target) {
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty()) {
        target.reset();
        return true;
    }
    bool ok = false;
    const int value = trimmed.toInt(&ok, 10);
    if (!ok || value < kMinSide || value > kMaxSide) {
        return false;
    }
    target = value;
    return true;
}

void BatchConversionScreenState::submitWidthText(const QString& text) {
    if (submitSide(text, m_targetWidth)) {
        emit changed();
    }
}

void BatchConversionScreenState::submitHeightText(const QString& text) {
    if (submitSide(text, m_targetHeight)) {
        emit changed();
    }
}

// Ticking only flips the flag: the targets stay empty until something is typed, so the scale still
// applies until then.
void BatchConversionScreenState::setUseSpecificDimensions(bool use) {
    if (use) {
        m_useScalePercentage = false;
    } else {
        m_targetWidth.reset();
        m_targetHeight.reset();
        m_useScalePercentage = true;
    }
    emit changed();
}

// The Loading entry is inserted before the task starts, so a later call does not queue the same
// path again; the task holds the Link, never the state.
void BatchConversionScreenState::requestThumbnails() {
    for (const QString& path : std::as_const(m_selectedImages)) {
        if (m_thumbnails.contains(path)) {
            continue;
        }
        m_thumbnails.insert(path, Thumbnail{});
        m_thumbnailPool.start([link = m_link, path] {
            // A read that starts after cancellation returns without touching the file.
            if (link->cancelled) {
                return;
            }
            const Result<QImage> image = readThumbnail(path, kThumbnailBound);
            link->post([path, image](BatchConversionScreenState& state) {
                state.applyThumbnail(path, image);
            });
        });
    }
}

// Erasing through the returned iterator keeps the loop valid while entries are removed.
void BatchConversionScreenState::forgetUnusedThumbnails() {
    for (auto it = m_thumbnails.begin(); it != m_thumbnails.end();) {
        if (m_selectedImages.contains(it.key())) {
            ++it;
        } else {
            it = m_thumbnails.erase(it);
        }
    }
}

// The status check ignores a result for an entry already filled: if a path is removed and picked
// again before its first read returns, that first result fills the new entry and the second is
// dropped.
void BatchConversionScreenState::applyThumbnail(const QString& path, const Result<QImage>& image) {
    const auto it = m_thumbnails.find(path);
    // A file removed while it was read has no entry any more.
    if (it == m_thumbnails.end() || it->status != ThumbnailStatus::Loading) {
        return;
    }
    if (image) {
        *it = Thumbnail{ThumbnailStatus::Shown, *image};
    } else {
        *it = Thumbnail{ThumbnailStatus::Failed, QImage()};
    }
    emit thumbnailReady(path);
}

void BatchConversionScreenState::processImages() {
    if (m_selectedImages.isEmpty() || m_isProcessing) {
        return;
    }
    // The state flips and changed() fires before any work, so the UI locks at once.
    m_isProcessing = true;
    m_outcome = RunOutcome::Running;
    m_skipped.clear();
    m_statusMessage = batchProcessingText(m_selectedImages.size());
    emit changed();

    BatchOptions options;
    options.scalePercentage = m_scalePercentage;
    options.targetWidth = m_targetWidth;
    options.targetHeight = m_targetHeight;
    const Result<QString> copy = documentsCopyPath();
    if (!copy) {
        // Ends as every run does, once the event loop runs again.
        QMetaObject::invokeMethod(
            this,
            [this, error = copy.error()] {
                failRun(error);
                emit runFinished();
            },
            Qt::QueuedConnection);
        return;
    }
    // The run works on copies: the selection is locked while it lasts all the same. The ZIP
    // file is written entry by entry as the pictures are made.
    m_run = QtConcurrent::run([link = m_link, files = m_selectedImages, options, path = *copy] {
        BatchCallbacks callbacks;
        // Each progress text is posted on its own; applyProgress ignores any that arrive after the
        // run has ended.
        callbacks.progress = [&link](const QString& text) {
            link->post([text](BatchConversionScreenState& state) { state.applyProgress(text); });
        };
        callbacks.cancelled = [&link] { return link->cancelled.load(); };
        callbacks.skipped = [&link](const QString& file, const QString& reason) {
            // A file that is not a picture is only reported in the status; every other reason is
            // also logged.
            if (reason != kNotAPicture) {
                qCWarning(lcTavrel).noquote() << batchPictureErrorLogLine(file, reason);
            }
            link->post([line = batchSkippedLine(file, reason)](BatchConversionScreenState& state) {
                // Runs on the state's thread; m_skipped is cleared when a run starts, so
                // withSkipped lists only the files this run skipped.
                state.m_skipped << line;
            });
        };
        ZipFileWriter zip(path);
        BatchConversionResult result;
        // A ZIP file that cannot be opened ends the run with its error, and nothing is converted.
        if (const Status opened = zip.open(); !opened) {
            result.error = opened.error();
        } else {
            result = convertBatch(files, options, zip, callbacks);
            // An archive without a picture is not worth a file: nothing is written then.
            if (result.ok && result.processedCount == 0) {
                result = {false, 0, batchNothingConvertedError()};
            }
            // An empty Status counts as success, so finish() runs only for a good result; a failed
            // finish replaces the result with its error and a count of 0.
            if (const Status written = result.ok ? zip.finish() : Status(); !written) {
                result = {false, 0, written.error()};
            }
        }
        // finishRun and then runFinished, both on the state's thread and in that order.
        link->post([result, path](BatchConversionScreenState& state) {
            state.finishRun(result, path);
            emit state.runFinished();
        });
    });
}

Result<QString> BatchConversionScreenState::documentsCopyPath() const {
    if (m_services.folders == nullptr) {
        return Result<QString>::failure(QStringLiteral("Documents folder not available"));
    }
    const Result<QString> documents = m_services.folders->documentsFolder();
    if (!documents) {
        return documents;
    }
    // A supplied clock service takes precedence over currentTime, so it decides the time stamp in
    // the file name.
    const TimePoint now = m_services.clock != nullptr ? m_services.clock->now() : currentTime();
    return batchZipCopyPath(*documents, now);
}

// A late progress text must not overwrite the final status.
void BatchConversionScreenState::applyProgress(const QString& text) {
    if (!m_isProcessing) {
        return;
    }
    m_statusMessage = text;
    emit changed();
}

void BatchConversionScreenState::finishRun(const BatchConversionResult& result,
                                           const QString& copy) {
    // A failed conversion names no leftover file, so no "still at" line is added.
    if (!result.ok) {
        failRun(result.error);
        return;
    }
    // With no save dialog the run fails, but the status says where the ZIP file still is.
    if (m_services.fileDialogs == nullptr) {
        failRun(QStringLiteral("File dialogs not available"), copy);
        return;
    }
    const QFileInfo copied(copy);
    const std::optional<QString> chosen = m_services.fileDialogs->saveFile(
        QStringLiteral("Save ZIP File"), copied.fileName(), copied.absolutePath(),
        FileFilter{QStringLiteral("ZIP"), {QStringLiteral("*.zip")}});
    if (!chosen) {
        // Nothing stays behind that the user did not choose to keep.
        QString status = batchCancelledText();
        // The location line appears only when removal failed and the file is still there.
        if (!QFile::remove(copy) && QFile::exists(copy)) {
            status += QLatin1Char('\n') + batchZipStillAtText(copy);
        }
        endRun(RunOutcome::Cancelled, withSkipped(status));
        return;
    }
    // Saving onto the documents copy itself needs nothing more; any other target gets an atomic
    // copy, and if that fails the documents copy is kept and named.
    if (QFileInfo(*chosen) != copied) {
        if (const Status written = copyFileAtomically(copy, *chosen); !written) {
            failRun(written.error(), copy);
            return;
        }
        QFile::remove(copy);
    }
    endRun(RunOutcome::Saved, withSkipped(batchSuccessText(result.processedCount, *chosen)));
    if (m_services.messages != nullptr) {
        Message m;
        m.text = batchSavedMessageText(*chosen);
        m.actionLabel = batchCopyPathLabel();
        // When the user takes the action, it copies the saved path, if a clipboard service exists.
        m.action = [clipboard = m_services.clipboard, path = *chosen] {
            if (clipboard != nullptr) {
                clipboard->setText(path);
            }
        };
        m_services.messages->show(m);
    }
}

// An empty copyLeft adds no location line.
void BatchConversionScreenState::failRun(const QString& error, const QString& copyLeft) {
    QString status = batchErrorStatusText(error);
    if (!copyLeft.isEmpty()) {
        status += QLatin1Char('\n') + batchZipStillAtText(copyLeft);
    }
    endRun(RunOutcome::Failed, withSkipped(status));
    if (m_services.messages != nullptr) {
        Message m;
        m.text = batchErrorMessageText(error);
        m.background = kErrorBackground;
        m_services.messages->show(m);
    }
}

// The only place that sets m_isProcessing back to false, which unlocks the selection.
void BatchConversionScreenState::endRun(RunOutcome outcome, const QString& status) {
    m_isProcessing = false;
    m_outcome = outcome;
    m_statusMessage = status;
    emit changed();
}

// An empty text from batchSkippedText leaves the status as it is; otherwise the skipped text goes
// on a new line below it.
QString BatchConversionScreenState::withSkipped(const QString& status) const {
    const QString skipped = batchSkippedText(m_skipped);
    return skipped.isEmpty() ? status : status + QLatin1Char('\n') + skipped;
}

} // namespace tavrel
