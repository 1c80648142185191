/*
 * Holds the sprite sheet tester's workspace as a widget-free QObject: image sources, the decoded
 * and shown image, grid numbers, cells, and the undo and redo stacks. It emits changed() after
 * updates so a screen can redraw. Construction lists the bundled sprites, starts loading the
 * first, and records the first undo snapshot. Image loads read, decode and scale on a QtConcurrent
 * worker and come back through a QFutureWatcher to applyLoadOutcome on this object's thread. That
 * method sets the image, derives the grid, runs detection and records a snapshot.
 */
#include "screens/sprite_sheet_tester_screen_state.h"

#include "core/file_writer.h"
#include "core/json.h"
#include "core/log.h"
#include "imaging/image_decoder.h"
#include "imaging/image_scaler.h"
#include "platform/asset_bundle.h"
#include "platform/file_dialogs.h"
#include "platform/message_sink.h"

#include <QFutureWatcher>
#include <QtConcurrent/QtConcurrentRun>

#include <algorithm>
#include <exception>

namespace tavrel {

namespace {

// Only the manifest's keys are used, to list sprite paths; its values are ignored.
const QString kManifestKey = QStringLiteral("AssetManifest.json");
const QString kSpritePrefix = QStringLiteral("assets/sprites/");
// Load failures stay on screen longer than showMessage's 4000 ms default.
constexpr int kLoadFailureDurationMs = 5000;

} // namespace

// The reason is picked by case-sensitive substring tests in order, and the first match wins. For
// example, "codec ran out of memory" gets the corrupted-file reason, not the too-large one, and an
// error matching neither test gets the generic format hint.
QString imageLoadFailureMessage(const QString& error) {
    const QString corrupted =
        QStringLiteral("The file may be corrupted or not a valid image file.");
    const QString tooLarge = QStringLiteral("The image is too large. Try using a smaller image.");
    QString reason;
    if (error.contains(QLatin1String("decode")) || error.contains(QLatin1String("codec"))) {
        reason = corrupted;
    } else if (error.contains(QLatin1String("too large")) ||
               error.contains(QLatin1String("memory"))) {
        reason = tooLarge;
    } else {
        reason = QStringLiteral("Please ensure the file is a valid PNG, JPG, or JPEG image.");
    }
    return QStringLiteral("Failed to load image. ") + reason;
}

/// What a load produced off the UI thread.
struct SpriteSheetTesterScreenState::LoadOutcome {
    std::optional<QString> imagePath; ///< set once the bytes were read
    QImage decoded;                   ///< set once decoding succeeded
    QImage shown;                     ///< set when the whole load succeeded
    QString error;                    ///< set on any failure
};

// The frame list starts as an empty shared list, so frames() has something to return before any
// calculation. startUp runs once every member is initialised; any changed() it emits here reaches
// no receiver, since none can be connected yet.
SpriteSheetTesterScreenState::SpriteSheetTesterScreenState(Services services, QObject* parent)
    : QObject(parent), m_services(services),
      m_frames(std::make_shared<const std::vector<FrameRect>>()) {
    startUp();
}

SpriteSheetTesterScreenState::~SpriteSheetTesterScreenState() {
    if (m_autoSaveTimer != nullptr) {
        m_autoSaveTimer->stop();
    }
}

void SpriteSheetTesterScreenState::startUp() {
    // 1. Reading the stored settings belongs here, started first; until it exists the fields
    //    keep their initial values.
    // 2. The asset scan; its image load finishes later, on its own.
    loadAssetSprites();
    // 3. Reading the presets and 4. the auto-save offer come here, then 5. the auto-save
    //    timer once the settings have been read.
    // 6. The first undo snapshot, of the initial values: the image load above has not
    //    completed yet, so nothing it changes is part of it.
    saveCurrentState();
}

void SpriteSheetTesterScreenState::setGrid(const GridParams& grid) {
    m_grid = grid;
    emit changed();
}

void SpriteSheetTesterScreenState::setImageScale(double scale) {
    m_imageScale = scale;
    emit changed();
}

void SpriteSheetTesterScreenState::setAutoDetectEnabled(bool enabled) {
    m_autoDetectEnabled = enabled;
    emit changed();
}

// Without a message sink, the text goes to the warning log instead of being dropped.
void SpriteSheetTesterScreenState::showMessage(const QString& text, int durationMs) {
    if (m_services.messages == nullptr) {
        qCWarning(lcTavrel).noquote() << text;
        return;
    }
    Message m;
    m.text = text;
    m.durationMs = durationMs;
    m_services.messages->show(m);
}

// Assigns a new list instead of editing the old one, so undo snapshots taken earlier keep the
// cells they copied.
void SpriteSheetTesterScreenState::recalculateInPlace() {
    m_frames = tavrel::calculateFrames(m_grid);
}

// This public form adds changed(); the in-place callers emit it themselves once their other
// updates are done.
void SpriteSheetTesterScreenState::calculateFrames() {
    recalculateInPlace();
    emit changed();
}

// Detection measures the shown, already-scaled image. At imageScale 2, a 256 x 128 sheet is
// measured as 512 x 256.
void SpriteSheetTesterScreenState::autoDetectGrid() {
    if (m_image.isNull() || !m_autoDetectEnabled) {
        return;
    }
    const auto detected =
        detectGrid(static_cast<double>(m_image.width()), static_cast<double>(m_image.height()));
    if (!detected) {
        showMessage(kAutoDetectFailedMessage);
        return;
    }
    // The snapshot is taken before the grid changes, so one undo returns to the grid as it was
    // before detection. A failed detection records nothing.
    saveCurrentState();
    m_grid = applyDetectedGrid(m_grid, *detected);
    recalculateInPlace();
    emit changed();
    showMessage(autoDetectedMessage(*detected));
}

void SpriteSheetTesterScreenState::loadAssetSprites() {
    const auto fail = [](const QString& error) {
        qCWarning(lcTavrel).noquote() << QStringLiteral("Error loading asset sprites: ") + error;
    };
    // On any failure m_imageSources is left as it was, nothing is emitted, and the error is only
    // logged.
    if (m_services.assets == nullptr) {
        fail(QStringLiteral("no asset bundle"));
        return;
    }
    const auto text = m_services.assets->readText(kManifestKey);
    if (!text) {
        fail(text.error());
        return;
    }
    std::vector<ImageSource> sources;
    try {
        const Json manifest = Json::parse(text->toStdString());
        if (!manifest.is_object()) {
            fail(QStringLiteral("the asset manifest is not a JSON object"));
            return;
        }
        for (const auto& item : manifest.items()) {
            const QString key = QString::fromStdString(item.key());
            // Both tests are case-sensitive, so "assets/sprites/hero.PNG" is skipped. Sources are
            // listed in the order items() yields them.
            if (key.startsWith(kSpritePrefix) && key.endsWith(QLatin1String(".png"))) {
                sources.push_back(ImageSource::asset(key));
            }
        }
    } catch (const std::exception& e) {
        fail(QString::fromUtf8(e.what()));
        return;
    }
    // The list is replaced, not merged, so file sources picked earlier are dropped if this runs
    // again.
    m_imageSources = std::move(sources);
    emit changed();
    // Only the first listed sheet is loaded. An empty result leaves the image null.
    if (!m_imageSources.empty()) {
        loadImage(m_imageSources.front());
    }
}

void SpriteSheetTesterScreenState::pickImageFromFile() {
    if (m_services.fileDialogs == nullptr) {
        showMessage(QStringLiteral("Failed to pick file: no file dialog is available"));
        return;
    }
    std::optional<QString> path;
    // A throwing dialog is reported like a missing one. A cancelled dialog returns no path and
    // ends quietly below.
    try {
        path = m_services.fileDialogs->openFile(
            QString(), FileFilter{QStringLiteral("Files (*.png,*.jpg,*.jpeg)"),
                                  {QStringLiteral("*.png"), QStringLiteral("*.jpg"),
                                   QStringLiteral("*.jpeg")}});
    } catch (const std::exception& e) {
        showMessage(QStringLiteral("Failed to pick file: ") + QString::fromUtf8(e.what()));
        return;
    }
    if (!path) {
        return;
    }
    const ImageSource source = ImageSource::file(*path);
    // A file already listed by path is not added again but is still reloaded in place. New files
    // go to the front of the list.
    const bool listed = std::any_of(m_imageSources.begin(), m_imageSources.end(),
                                    [&](const ImageSource& s) { return s.filePath == *path; });
    if (!listed) {
        m_imageSources.insert(m_imageSources.begin(), source);
        emit changed();
    }
    loadImage(source);
}

void SpriteSheetTesterScreenState::loadImage(const ImageSource& source) {
    // Reading a file, decoding and scaling run on a worker with the values of this moment;
    // the result comes back to this thread. Assets are read here: the bundle is not shared
    // across threads.
    std::optional<QByteArray> assetBytes;
    QString earlyError;
    if (source.isAsset) {
        if (!source.assetPath) {
            earlyError = QStringLiteral("The image source has no asset path");
        } else if (m_services.assets == nullptr) {
            earlyError = QStringLiteral("No asset bundle is available");
        } else {
            auto bytes = m_services.assets->read(*source.assetPath);
            if (bytes) {
                assetBytes = std::move(bytes).value();
            } else {
                earlyError = bytes.error();
            }
        }
    } else if (!source.filePath) {
        earlyError = QStringLiteral("The image source has no file path");
    }

    // The scale is captured now, so changing imageScale while the load runs does not affect this
    // result.
    const double scale = m_imageScale;
    // The lambda captures copies only and not this, so the worker touches no member of the state.
    auto work = [source, assetBytes, earlyError, scale]() {
        LoadOutcome out;
        // An early error skips all work but still comes back through the watcher. Failures and
        // successes are therefore both applied on this thread, and both emit loadFinished.
        if (!earlyError.isEmpty()) {
            out.error = earlyError;
            return out;
        }
        QByteArray bytes;
        if (assetBytes) {
            bytes = *assetBytes;
        } else {
            auto read = readWholeFile(*source.filePath);
            if (!read) {
                out.error = read.error();
                return out;
            }
            bytes = std::move(read).value();
        }
        out.imagePath = source.isAsset ? source.assetPath : source.filePath;
        auto decoded = decodeImage(bytes);
        if (!decoded) {
            out.error = decoded.error();
            return out;
        }
        out.decoded = *decoded;
        auto shown = tavrel::scaleImage(out.decoded, scale);
        if (!shown) {
            out.error = shown.error();
            return out;
        }
        out.shown = *shown;
        return out;
    };

    // The watcher belongs to this state: when the state is gone, so is the callback, and no
    // message is shown.
    auto* watcher = new QFutureWatcher<LoadOutcome>(this);
    // Each call gets its own watcher, so overlapping loads are applied in the order they finish,
    // and the last one to finish decides the shown image.
    connect(watcher, &QFutureWatcher<LoadOutcome>::finished, this, [this, watcher, source]() {
        // deleteLater is used rather than delete because the watcher is still inside its finished
        // emission when this runs.
        watcher->deleteLater();
        applyLoadOutcome(source, watcher->result());
    });
    watcher->setFuture(QtConcurrent::run(work));
}

void SpriteSheetTesterScreenState::applyLoadOutcome(const ImageSource& source,
                                                    const LoadOutcome& outcome) {
    // The path and decoded image are kept even on failure. After a failed scaling, applyImageScale
    // can retry from the decoded pixels at another scale.
    if (outcome.imagePath) {
        m_imagePath = outcome.imagePath;
    }
    if (!outcome.decoded.isNull()) {
        m_decodedImage = outcome.decoded;
    }
    // On failure the selected source, shown image, grid and frames stay as they were.
    if (!outcome.error.isEmpty()) {
        emit changed();
        showMessage(imageLoadFailureMessage(outcome.error), kLoadFailureDurationMs);
        emit loadFinished(false);
        return;
    }
    m_selectedSource = source;
    m_image = outcome.shown;
    // A new image clears the frame selection, since an old index may not exist in the new grid.
    m_selectedFrameIndex.reset();
    m_grid = deriveCellSize(m_grid, m_image.width(), m_image.height(), true);
    recalculateInPlace();
    emit changed();
    // Detection runs on the derived grid and may push its own snapshot first. The snapshot below
    // then records the final state, so a load with successful detection adds two undo entries and
    // any other successful load adds one.
    autoDetectGrid();
    saveCurrentState();
    emit loadFinished(true);
}

Result<QImage> SpriteSheetTesterScreenState::scaleImage(const QImage& image, double factor) {
    return tavrel::scaleImage(image, factor);
}

// Does nothing until a decode has succeeded. Unlike a load, it skips detection and records no undo
// snapshot. A failed scaling keeps the previous image and grid.
void SpriteSheetTesterScreenState::applyImageScale() {
    if (m_decodedImage.isNull()) {
        return;
    }
    const auto shown = tavrel::scaleImage(m_decodedImage, m_imageScale);
    if (!shown) {
        showMessage(QStringLiteral("Failed to scale image: ") + shown.error());
        return;
    }
    m_image = *shown;
    m_grid = deriveCellSize(m_grid, m_image.width(), m_image.height(), false);
    recalculateInPlace();
    emit changed();
}

// Captures the grid numbers, scale, cells, sequences and timings only; the image and the frame
// selection are not part of undo.
AppState SpriteSheetTesterScreenState::snapshot() const {
    AppState s;
    s.frameWidth = m_grid.frameWidth;
    s.frameHeight = m_grid.frameHeight;
    s.sheetOffsetX = m_grid.sheetOffsetX;
    s.sheetOffsetY = m_grid.sheetOffsetY;
    s.horizontalSpacing = m_grid.horizontalSpacing;
    s.verticalSpacing = m_grid.verticalSpacing;
    s.columns = m_grid.columns;
    s.rows = m_grid.rows;
    s.imageScale = m_imageScale;
    s.frames = m_frames;
    s.sequences = m_sequences;
    s.sequenceTimings = m_sequenceTimings;
    return s;
}

// Caps the history at kMaxUndoEntries by dropping the oldest entry: the 51st push erases the
// front, leaving 50. Any new snapshot clears redo, because new edits start a new branch.
void SpriteSheetTesterScreenState::saveCurrentState() {
    m_undoStack.push_back(snapshot());
    if (m_undoStack.size() > static_cast<size_t>(kMaxUndoEntries)) {
        m_undoStack.erase(m_undoStack.begin());
    }
    m_redoStack.clear();
    emit changed();
}

} // namespace tavrel
