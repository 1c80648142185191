// The sheet: the list of sources, loading one off the UI thread, the scale and the resize
// inputs, and "Save Resized".
#include "ui/sprite_sheet_tester/sprite_sheet_tester_screen_state.h"

#include "base/json.h"
#include "base/log.h"
#include "imaging/image_decoder.h"
#include "imaging/image_scaler.h"
#include "imaging/picture_file_reader.h"
#include "imaging/resized_image_save.h"
#include "platform/asset_bundle.h"
#include "platform/clipboard.h"
#include "platform/file_dialogs.h"
#include "platform/folders.h"
#include "platform/message_sink.h"

#include <QDir>
#include <QFileInfo>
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

QString missingImageMessage(const QString& path) {
    const QFileInfo info(path);
    return QStringLiteral("Failed to load image. \"%1\" was not found in %2.")
        .arg(info.fileName(), QDir::toNativeSeparators(info.absolutePath()));
}

/// What a load produced off the UI thread.
struct SpriteSheetTesterScreenState::LoadOutcome {
    std::optional<QString> imagePath; ///< set once the bytes were read
    QImage decoded;                   ///< set once decoding succeeded
    QImage shown;                     ///< set when the whole load succeeded
    double scale = 1.0;               ///< the scale `shown` was made at
    QString error;                    ///< set on any failure
    bool missingFile = false;         ///< the file is not there at all
};

void SpriteSheetTesterScreenState::setImageScale(double scale) {
    m_imageScale = scale;
    emit changed();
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
            QString(), FileFilter{QStringLiteral("Files (*.png,*.jpg,*.jpeg,*.gif,*.bmp,*.json)"),
                                  {QStringLiteral("*.png"), QStringLiteral("*.jpg"),
                                   QStringLiteral("*.jpeg"), QStringLiteral("*.gif"),
                                   QStringLiteral("*.bmp"), QStringLiteral("*.json")}});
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
    if (isAtlasFileName(path)) {
        openAtlasFile(path);
        return;
    }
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
            if (!QFileInfo::exists(*source.filePath)) {
                out.missingFile = true;
                out.error = missingImageMessage(*source.filePath);
                return out;
            }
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
        takePendingAtlas(source, false);
        emit changed();
        // A missing file has its own text; the wording of the other errors picks the reason.
        showMessage(outcome.missingFile ? outcome.error : imageLoadFailureMessage(outcome.error),
                    kLoadFailureDurationMs);
        emit loadFinished(false);
        return;
    }
    m_selectedSource = source;
    m_image = outcome.shown;
    m_shownScale = outcome.scale;
    m_selectedFrameIndex.reset();
    if (takePendingAtlas(source, true)) {
        emit loadFinished(true);
        return;
    }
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

} // namespace tavrel
