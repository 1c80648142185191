#include "ui/sprite_sheet_tester/sprite_sheet_tester_screen_state.h"

#include "base/json.h"
#include "base/log.h"
#include "imaging/image_decoder.h"
#include "imaging/image_scaler.h"
#include "imaging/picture_file_reader.h"
#include "imaging/resized_image_save.h"
#include "platform/asset_bundle.h"
#include "platform/auto_save_store.h"
#include "platform/clipboard.h"
#include "platform/clock.h"
#include "platform/file_dialogs.h"
#include "platform/folders.h"
#include "platform/message_sink.h"
#include "platform/preset_store.h"
#include "platform/sprite_sheet_tester_preferences.h"

#include <QFutureWatcher>
#include <QtConcurrent/QtConcurrentRun>

#include <algorithm>
#include <exception>

namespace tavrel {

namespace {

const QString kManifestKey = QStringLiteral("AssetManifest.json");
const QString kSpritePrefix = QStringLiteral("assets/sprites/");
constexpr int kLoadFailureDurationMs = 5000;

} // namespace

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
    double scale = 1.0;               ///< the scale `shown` was made at
    QString error;                    ///< set on any failure
};

SpriteSheetTesterScreenState::SpriteSheetTesterScreenState(Services services, QObject* parent)
    : QObject(parent), m_services(services),
      m_frames(std::make_shared<const std::vector<FrameRect>>()) {
    m_exports = new SpriteSheetTesterExports(services, *this, this);
    startUp();
}

SpriteSheetTesterScreenState::~SpriteSheetTesterScreenState() {
    if (m_autoSaveTimer != nullptr) {
        m_autoSaveTimer->stop();
    }
}

void SpriteSheetTesterScreenState::startUp() {
    // 1. The stored settings, grid counts included, so the first history entry below is
    //    what the screen shows.
    loadPreferences();
    // 2. The asset scan; its image load finishes later, on its own.
    loadAssetSprites();
    // 3. The presets.
    loadPresets();
    // 4. The auto-save offer, once the event loop runs: whoever answers it (the screen) is
    //    connected by then.
    QTimer::singleShot(0, this, &SpriteSheetTesterScreenState::loadAutoSave);
    // 5. The timer follows the setting just read: a stored false keeps it off.
    if (m_autoSaveEnabled) {
        startAutoSave();
    }
    // 6. The first history entry. The image load above has not completed yet, so nothing it
    //    changes is part of it.
    saveCurrentState();
}

TimePoint SpriteSheetTesterScreenState::now() const {
    return m_services.clock != nullptr ? m_services.clock->now() : currentTime();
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

void SpriteSheetTesterScreenState::recalculateInPlace() {
    if (exceedsCellLimit(m_grid)) {
        // The last grid that could be cut stays on screen, with its numbers.
        showMessage(tooManyCellsMessage(m_grid));
        m_grid = m_framesGrid;
    }
    m_frames = tavrel::calculateFrames(m_grid);
    m_framesGrid = m_grid;
}

void SpriteSheetTesterScreenState::calculateFrames() {
    recalculateInPlace();
    emit changed();
}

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
    m_grid = applyDetectedGrid(m_grid, *detected);
    recalculateInPlace();
    savePreferences();
    recordChange();
    emit changed();
    showMessage(autoDetectedMessage(*detected));
}

void SpriteSheetTesterScreenState::loadAssetSprites() {
    const auto fail = [](const QString& error) {
        qCWarning(lcTavrel).noquote() << QStringLiteral("Error loading asset sprites: ") + error;
    };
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
            if (key.startsWith(kSpritePrefix) && key.endsWith(QLatin1String(".png"))) {
                sources.push_back(ImageSource::asset(key));
            }
        }
    } catch (const std::exception& e) {
        fail(QString::fromUtf8(e.what()));
        return;
    }
    m_imageSources = std::move(sources);
    emit changed();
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
    openImageFile(*path);
}

void SpriteSheetTesterScreenState::openImageFile(const QString& path) {
    const ImageSource source = ImageSource::file(path);
    const bool listed = std::any_of(m_imageSources.begin(), m_imageSources.end(),
                                    [&](const ImageSource& s) { return s.filePath == path; });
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

    const double scale = m_imageScale;
    auto work = [source, assetBytes, earlyError, scale]() {
        LoadOutcome out;
        if (!earlyError.isEmpty()) {
            out.error = earlyError;
            return out;
        }
        QByteArray bytes;
        if (assetBytes) {
            bytes = *assetBytes;
        } else {
            auto read = readPictureFile(*source.filePath);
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
        out.scale = scale;
        return out;
    };

    // The watcher belongs to this state: when the state is gone, so is the callback, and no
    // message is shown.
    auto* watcher = new QFutureWatcher<LoadOutcome>(this);
    ++m_loadsInProgress;
    connect(watcher, &QFutureWatcher<LoadOutcome>::finished, this, [this, watcher, source]() {
        watcher->deleteLater();
        --m_loadsInProgress;
        applyLoadOutcome(source, watcher->result());
    });
    watcher->setFuture(QtConcurrent::run(work));
}

void SpriteSheetTesterScreenState::applyLoadOutcome(const ImageSource& source,
                                                    const LoadOutcome& outcome) {
    if (outcome.imagePath) {
        m_imagePath = outcome.imagePath;
    }
    if (!outcome.decoded.isNull()) {
        m_decodedImage = outcome.decoded;
    }
    if (!outcome.error.isEmpty()) {
        emit changed();
        showMessage(imageLoadFailureMessage(outcome.error), kLoadFailureDurationMs);
        emit loadFinished(false);
        return;
    }
    m_selectedSource = source;
    m_image = outcome.shown;
    m_shownScale = outcome.scale;
    m_selectedFrameIndex.reset();
    const GridParams before = m_grid;
    m_grid = deriveCellSize(m_grid, m_image.width(), m_image.height(), true);
    recalculateInPlace();
    if (m_grid.columns != before.columns || m_grid.rows != before.rows) {
        savePreferences(); // a small image lowered the counts
    }
    // The load is one change; a grid detection that follows is another, so undo takes the
    // detection back first.
    recordChange();
    emit changed();
    autoDetectGrid();
    emit loadFinished(true);
}

Result<QImage> SpriteSheetTesterScreenState::scaleImage(const QImage& image, double factor) {
    return tavrel::scaleImage(image, factor);
}

bool SpriteSheetTesterScreenState::rescaleShownImage(bool always) {
    if (m_decodedImage.isNull()) {
        return false;
    }
    if (!always && !m_image.isNull() && m_shownScale == m_imageScale) {
        return true;
    }
    const auto shown = tavrel::scaleImage(m_decodedImage, m_imageScale);
    if (!shown) {
        showMessage(QStringLiteral("Failed to scale image: ") + shown.error());
        return false;
    }
    m_image = *shown;
    m_shownScale = m_imageScale;
    return true;
}

bool SpriteSheetTesterScreenState::applyImageScaleInPlace() {
    if (!rescaleShownImage(true)) {
        // The shown image keeps its scale, and so does everything that displays the scale.
        if (!m_decodedImage.isNull()) {
            m_imageScale = m_shownScale;
        }
        return false;
    }
    m_grid = deriveCellSize(m_grid, m_image.width(), m_image.height(), false);
    recalculateInPlace();
    return true;
}

void SpriteSheetTesterScreenState::applyImageScale() {
    if (applyImageScaleInPlace()) {
        // A scale the user applied is a change of its own, so undo steps back over it alone.
        recordChange();
    }
    // Also after a failure, which puts the scale back to the one shown.
    emit changed();
}

AppState SpriteSheetTesterScreenState::snapshot() const {
    AppState s;
    setGridOf(s, m_grid);
    s.imageScale = m_imageScale;
    s.frames = m_frames;
    s.sequences = m_sequences;
    s.sequenceTimings = m_sequenceTimings;
    return s;
}

void SpriteSheetTesterScreenState::recordChange() {
    if (!m_dragging) {
        m_history.record(snapshot());
    }
}

void SpriteSheetTesterScreenState::saveCurrentState() {
    recordChange();
    emit changed();
}

// --- settings ---

SpriteSheetTesterSettings SpriteSheetTesterScreenState::settings() const {
    SpriteSheetTesterSettings s;
    s.saveAsGif = m_saveAsGif;
    s.saveAsCode = m_saveAsCode;
    s.saveAsPicture = m_saveAsPicture;
    s.columns = m_grid.columns;
    s.rows = m_grid.rows;
    s.themeMode = m_themeMode;
    s.primaryColor = m_primaryColor.rgba();
    s.exportLanguage = m_exportLanguage;
    s.gifExportFormat = m_gifExportFormat;
    s.gifLooped = m_gifLooped;
    s.gifCorrectPixelScaling = m_gifCorrectPixelScaling;
    s.gifNoBlur = m_gifNoBlur;
    s.autoDetectEnabled = m_autoDetectEnabled;
    s.autoSaveEnabled = m_autoSaveEnabled;
    return s;
}

void SpriteSheetTesterScreenState::applySettings(const SpriteSheetTesterSettings& s) {
    m_saveAsGif = s.saveAsGif;
    m_saveAsCode = s.saveAsCode;
    m_saveAsPicture = s.saveAsPicture;
    const bool countsChanged = m_grid.columns != s.columns || m_grid.rows != s.rows;
    m_grid.columns = s.columns;
    m_grid.rows = s.rows;
    m_themeMode = s.themeMode;
    m_primaryColor = QColor::fromRgba(s.primaryColor);
    m_exportLanguage = s.exportLanguage;
    m_gifExportFormat = s.gifExportFormat;
    m_gifLooped = s.gifLooped;
    m_gifCorrectPixelScaling = s.gifCorrectPixelScaling;
    m_gifNoBlur = s.gifNoBlur;
    m_autoDetectEnabled = s.autoDetectEnabled;
    m_autoSaveEnabled = s.autoSaveEnabled;
    // The counts are stored on every change, so they differ only when the store was changed
    // from outside; the cells then follow them.
    if (countsChanged && !m_image.isNull()) {
        recalculateInPlace();
    }
}

void SpriteSheetTesterScreenState::loadPreferences() {
    if (m_services.preferences == nullptr) {
        return;
    }
    applySettings(loadSpriteSheetTesterSettings(*m_services.preferences));
    emit changed();
}

void SpriteSheetTesterScreenState::savePreferences() {
    if (m_services.preferences == nullptr) {
        return;
    }
    const Status written = saveSpriteSheetTesterSettings(*m_services.preferences, settings());
    if (!written) {
        qCWarning(lcTavrel).noquote()
            << QStringLiteral("Failed to save preferences: ") + written.error();
    }
}

// --- history ---

void SpriteSheetTesterScreenState::restoreState(const AppState& state) {
    m_grid = gridOf(state);
    m_imageScale = state.imageScale;
    m_sequences = state.sequences;
    m_sequenceTimings = state.sequenceTimings;
    recalculateInPlace();
    rescaleShownImage(false);
    savePreferences(); // the counts on screen are the stored ones
}

void SpriteSheetTesterScreenState::undo() {
    m_dragging = false;
    const auto entry = m_history.undo();
    if (entry) {
        restoreState(*entry);
    }
    emit changed();
    if (entry) {
        emit historyRestored();
    }
}

void SpriteSheetTesterScreenState::redo() {
    m_dragging = false;
    const auto entry = m_history.redo();
    if (entry) {
        restoreState(*entry);
    }
    emit changed();
    if (entry) {
        emit historyRestored();
    }
}

void SpriteSheetTesterScreenState::resetToDefaults() {
    const std::optional<QSize> size =
        m_image.isNull() ? std::nullopt : std::optional<QSize>(m_decodedImage.size());
    const ResetValues values = resetValues(size);
    m_grid = values.grid;
    // As on loading: a sheet narrower than 3 or shorter than 4 pixels still gets 1-pixel cells.
    m_grid.frameWidth = std::max(1.0, m_grid.frameWidth);
    m_grid.frameHeight = std::max(1.0, m_grid.frameHeight);
    m_fps = values.fps;
    m_imageScale = values.imageScale;
    m_resizeWidth.reset();
    m_resizeHeight.reset();
    recalculateInPlace();
    rescaleShownImage(false);
    savePreferences();
    recordChange();
    emit changed();
    showMessage(kResetMessage, kResetMessageMs);
}

// --- grid changes ---

void SpriteSheetTesterScreenState::changeColumns(std::int64_t value) {
    changeGridCount(Qt::Horizontal, value);
}

void SpriteSheetTesterScreenState::changeRows(std::int64_t value) {
    changeGridCount(Qt::Vertical, value);
}

void SpriteSheetTesterScreenState::changeGridCount(Qt::Orientation axis, std::int64_t value) {
    if (value < 1) {
        emit changed();
        return;
    }
    const bool columns = axis == Qt::Horizontal;
    (columns ? m_grid.columns : m_grid.rows) = value;
    if (!m_image.isNull()) {
        // The cell size follows the count alone; offset and spacing are not taken into account.
        (columns ? m_grid.frameWidth : m_grid.frameHeight) =
            cellSizeForCount(columns ? m_image.width() : m_image.height(), value);
    }
    recalculateInPlace();
    savePreferences();
    recordChange();
    emit changed();
}

void SpriteSheetTesterScreenState::changeSliderField(SliderField field, double value) {
    switch (field) {
    case SliderField::FrameWidth:
        m_grid.frameWidth = value;
        break;
    case SliderField::FrameHeight:
        m_grid.frameHeight = value;
        break;
    case SliderField::SheetOffsetX:
        m_grid.sheetOffsetX = value;
        break;
    case SliderField::SheetOffsetY:
        m_grid.sheetOffsetY = value;
        break;
    case SliderField::HorizontalSpacing:
        m_grid.horizontalSpacing = value;
        break;
    case SliderField::VerticalSpacing:
        m_grid.verticalSpacing = value;
        break;
    }
    recalculateInPlace();
    recordChange();
    emit changed();
}

void SpriteSheetTesterScreenState::beginDrag() {
    m_dragging = true;
    emit changed();
}

void SpriteSheetTesterScreenState::endDrag() {
    m_dragging = false;
    recordChange();
    emit changed();
}

// --- scale section ---

void SpriteSheetTesterScreenState::submitScaleText(const QString& text) {
    const auto scale = acceptScaleText(text);
    if (scale && !m_decodedImage.isNull()) {
        m_imageScale = *scale;
        if (applyImageScaleInPlace()) {
            recordChange();
        }
    }
    emit changed();
}

void SpriteSheetTesterScreenState::submitResizeWidthText(const QString& text) {
    if (m_decodedImage.isNull()) {
        emit changed();
        return;
    }
    const ResizeSubmit r =
        submitResizeWidth(text, m_decodedImage.size(), m_resizeWidth, m_resizeHeight, m_imageScale);
    m_resizeWidth = r.resizeWidth;
    m_resizeHeight = r.resizeHeight;
    if (r.accepted) {
        m_imageScale = r.imageScale;
        if (applyImageScaleInPlace()) {
            recordChange();
        }
    }
    emit changed();
    if (!r.accepted) {
        showMessage(r.message);
    }
}

void SpriteSheetTesterScreenState::submitResizeHeightText(const QString& text) {
    if (m_decodedImage.isNull()) {
        emit changed();
        return;
    }
    const ResizeSubmit r = submitResizeHeight(text, m_decodedImage.size(), m_resizeWidth,
                                              m_resizeHeight, m_imageScale);
    m_resizeWidth = r.resizeWidth;
    m_resizeHeight = r.resizeHeight;
    if (r.accepted) {
        m_imageScale = r.imageScale;
        if (applyImageScaleInPlace()) {
            recordChange();
        }
    }
    emit changed();
    if (!r.accepted) {
        showMessage(r.message);
    }
}

void SpriteSheetTesterScreenState::saveResizedImage() {
    if (m_image.isNull()) {
        return;
    }
    if (m_services.folders == nullptr) {
        showMessage(resizedImageFailedMessage(QStringLiteral("no documents folder is available")));
        return;
    }
    const auto folder = m_services.folders->documentsFolder();
    if (!folder) {
        showMessage(resizedImageFailedMessage(folder.error()));
        return;
    }
    // The PNG of a large image takes a while to encode: it is written on a worker thread and
    // the message shown when it is done. The file is written whole or not at all, even if the
    // window closes first (the program waits for its workers before it ends).
    auto* watcher = new QFutureWatcher<Result<QString>>(this);
    connect(watcher, &QFutureWatcher<Result<QString>>::finished, this, [this, watcher]() {
        watcher->deleteLater();
        showResizedImageSaved(watcher->result());
    });
    watcher->setFuture(QtConcurrent::run([image = m_image, documents = *folder, at = now()] {
        return tavrel::saveResizedImage(image, documents, at);
    }));
}

void SpriteSheetTesterScreenState::showResizedImageSaved(const Result<QString>& path) {
    if (!path) {
        showMessage(resizedImageFailedMessage(path.error()));
        return;
    }
    Message m;
    m.text = resizedImageSavedMessage(*path);
    m.actionLabel = QStringLiteral("Copy Path");
    Clipboard* clipboard = m_services.clipboard;
    const QString saved = *path;
    m.action = [clipboard, saved]() {
        if (clipboard != nullptr) {
            clipboard->setText(saved);
        }
    };
    if (m_services.messages != nullptr) {
        m_services.messages->show(m);
    }
}

// --- presets ---

void SpriteSheetTesterScreenState::loadPresets() {
    if (m_services.preferences == nullptr) {
        return;
    }
    m_presetList = tavrel::loadPresets(*m_services.preferences);
    m_presets = m_presetList.presets();
    emit changed();
}

bool SpriteSheetTesterScreenState::savePresets() {
    if (m_services.preferences == nullptr) {
        showMessage(QStringLiteral("Failed to save presets: no preference store is available"));
        return false;
    }
    const Status written = tavrel::savePresets(*m_services.preferences, m_presetList);
    if (!written) {
        showMessage(QStringLiteral("Failed to save presets: ") + written.error());
        return false;
    }
    return true;
}

void SpriteSheetTesterScreenState::saveAsPreset(const QString& name) {
    auto preset = makePreset(name, m_grid, now());
    if (!preset) {
        emit changed();
        return;
    }
    m_presetList.append(std::move(preset).value());
    m_presets = m_presetList.presets();
    emit changed();
    if (savePresets()) {
        showMessage(kPresetSavedMessage);
    }
}

void SpriteSheetTesterScreenState::loadPreset(const SpriteSheetPreset& preset) {
    m_dragging = false;
    m_grid = preset.grid();
    recalculateInPlace();
    savePreferences();
    recordChange();
    if (m_presetList.markUsed(preset.id, now())) {
        m_presets = m_presetList.presets();
        savePresets();
    }
    emit changed();
}

void SpriteSheetTesterScreenState::deletePreset(const QString& id) {
    const int removed = m_presetList.removeById(id);
    m_presets = m_presetList.presets();
    emit changed();
    if (removed > 0 && savePresets()) {
        showMessage(kPresetDeletedMessage);
    }
}

// --- auto-save ---

void SpriteSheetTesterScreenState::startAutoSave() {
    delete m_autoSaveTimer;
    m_autoSaveTimer = new QTimer(this);
    m_autoSaveTimer->setObjectName(QStringLiteral("autoSaveTimer"));
    m_autoSaveTimer->setInterval(kAutoSaveIntervalMs);
    connect(m_autoSaveTimer, &QTimer::timeout, this,
            &SpriteSheetTesterScreenState::performAutoSave);
    m_autoSaveTimer->start();
    emit changed();
}

void SpriteSheetTesterScreenState::performAutoSave() {
    if (m_services.preferences == nullptr) {
        qCWarning(lcTavrel).noquote()
            << QStringLiteral("Auto-save failed: no preference store is available");
        return;
    }
    AutoSaveRecord record;
    record.grid = m_grid;
    record.imageScale = m_imageScale;
    record.fps = m_fps;
    record.sequences = m_sequences;
    record.sequenceTimings = m_sequenceTimings;
    record.timestamp = now();
    writeAutoSave(*m_services.preferences, record); // logs its own failure
    emit changed();
}

void SpriteSheetTesterScreenState::loadAutoSave() {
    if (m_services.preferences == nullptr) {
        return;
    }
    auto record = readAutoSave(*m_services.preferences); // a faulty record is logged
    if (!record || !isAutoSaveOffered(record->timestamp, now())) {
        return;
    }
    const QString text = recoverAutoSavePrompt(record->timestamp);
    m_pendingRestore = std::move(record);
    emit changed();
    emit autoSaveOffered(kRecoverAutoSaveTitle, text);
}

void SpriteSheetTesterScreenState::answerAutoSaveOffer(bool restore) {
    if (!m_pendingRestore) {
        return;
    }
    const AutoSaveRecord record = std::move(*m_pendingRestore);
    m_pendingRestore.reset();
    if (!restore) {
        emit changed();
        return;
    }
    const AutoSaveRestore values = restoreFromRecord(record, now(), m_sequences.size());
    m_dragging = false;
    m_grid = values.grid;
    m_imageScale = values.imageScale;
    m_fps = values.fps;
    m_sequences = values.sequences;
    if (values.sequenceTimings) {
        m_sequenceTimings = *values.sequenceTimings;
    }
    recalculateInPlace();
    rescaleShownImage(false);
    savePreferences();
    recordChange();
    emit changed();
}
} // namespace tavrel
