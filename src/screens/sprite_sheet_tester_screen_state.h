#pragma once

#include "core/frame_grid.h"
#include "core/result.h"
#include "models/app_state.h"
#include "models/frame_rect.h"
#include "models/frame_sequence.h"
#include "models/frame_timing.h"
#include "models/image_source.h"
#include "models/preset.h"
#include "platform/services.h"

#include <QColor>
#include <QImage>
#include <QObject>
#include <QString>
#include <QTimer>

#include <cstdint>
#include <optional>
#include <vector>

namespace tavrel {

enum class ThemeMode { System, Light, Dark };

/// The user-facing text for a failed load: "Failed to load image. " and a reason picked from
/// the error's wording.
QString imageLoadFailureMessage(const QString& error);

/// Everything the workspace holds, and its operations. Free of widgets: the screen reads it
/// and refreshes on every changed().
class SpriteSheetTesterScreenState : public QObject {
    Q_OBJECT
public:
    static constexpr int kMaxUndoEntries = 50;

    explicit SpriteSheetTesterScreenState(Services services, QObject* parent = nullptr);
    ~SpriteSheetTesterScreenState() override;

    // --- fields ---
    const std::vector<ImageSource>& imageSources() const { return m_imageSources; }
    const std::optional<ImageSource>& selectedSource() const { return m_selectedSource; }
    /// The shown image: decodedImage scaled by the last applied imageScale. Null until a load
    /// has succeeded.
    const QImage& image() const { return m_image; }
    const std::optional<QString>& imagePath() const { return m_imagePath; }
    GridParams grid() const { return m_grid; }
    double frameWidth() const { return m_grid.frameWidth; }
    double frameHeight() const { return m_grid.frameHeight; }
    double sheetOffsetX() const { return m_grid.sheetOffsetX; }
    double sheetOffsetY() const { return m_grid.sheetOffsetY; }
    double horizontalSpacing() const { return m_grid.horizontalSpacing; }
    double verticalSpacing() const { return m_grid.verticalSpacing; }
    std::int64_t columns() const { return m_grid.columns; }
    std::int64_t rows() const { return m_grid.rows; }
    double fps() const { return m_fps; }
    const FrameList& frames() const { return m_frames; }
    std::optional<std::int64_t> selectedFrameIndex() const { return m_selectedFrameIndex; }
    const std::vector<FrameSequence>& sequences() const { return m_sequences; }
    const std::optional<FrameSequence>& activeSequence() const { return m_activeSequence; }
    double imageScale() const { return m_imageScale; }
    const QImage& decodedImage() const { return m_decodedImage; }
    bool saveAsGif() const { return m_saveAsGif; }
    bool saveAsCode() const { return m_saveAsCode; }
    bool saveAsPicture() const { return m_saveAsPicture; }
    const QString& gifExportFormat() const { return m_gifExportFormat; }
    bool gifLooped() const { return m_gifLooped; }
    bool gifCorrectPixelScaling() const { return m_gifCorrectPixelScaling; }
    bool gifNoBlur() const { return m_gifNoBlur; }
    ThemeMode themeMode() const { return m_themeMode; }
    QColor primaryColor() const { return m_primaryColor; }
    std::optional<std::int64_t> resizeWidth() const { return m_resizeWidth; }
    std::optional<std::int64_t> resizeHeight() const { return m_resizeHeight; }
    const QString& exportLanguage() const { return m_exportLanguage; }
    const std::vector<AppState>& undoStack() const { return m_undoStack; }
    const std::vector<AppState>& redoStack() const { return m_redoStack; }
    const std::vector<SpriteSheetPreset>& presets() const { return m_presets; }
    const SequenceTimings& sequenceTimings() const { return m_sequenceTimings; }
    bool autoSaveTimerRunning() const { return m_autoSaveTimer != nullptr; }
    bool autoDetectEnabled() const { return m_autoDetectEnabled; }
    bool autoSaveEnabled() const { return m_autoSaveEnabled; }

    // --- plain setters (one state change each; no snapshot, no recomputation) ---
    void setGrid(const GridParams& grid);
    void setImageScale(double scale);
    void setAutoDetectEnabled(bool enabled);

    // --- operations ---
    /// Rebuilds the cell list from the grid numbers (always a new list).
    void calculateFrames();
    /// Guesses a square grid from the shown image's size; reports the result as a message.
    /// Does nothing without an image or with detection switched off.
    void autoDetectGrid();
    /// Lists the bundled sheets under "assets/sprites/" and starts loading the first.
    void loadAssetSprites();
    /// Asks for a PNG or JPEG file, puts it at the front of the list and starts loading it.
    void pickImageFromFile();
    /// Reads and decodes the source off the UI thread, then shows it and derives the grid.
    /// Emits loadFinished when the result has been applied.
    void loadImage(const ImageSource& source);
    /// The image resized by the factor (the same image at exactly 1.0).
    static Result<QImage> scaleImage(const QImage& image, double factor);
    /// Rescales decodedImage by imageScale and derives the cell size from the new image.
    void applyImageScale();
    /// Records an undo snapshot of the current grid, cells and sequences.
    void saveCurrentState();

signals:
    void changed();
    /// A load started by loadImage has been applied (ok) or reported as failed.
    void loadFinished(bool ok);

private:
    struct LoadOutcome;
    void applyLoadOutcome(const ImageSource& source, const LoadOutcome& outcome);
    /// Applies a detected grid without emitting; false when there was nothing to do.
    bool detectGridInPlace();
    void recalculateInPlace();
    AppState snapshot() const;
    void showMessage(const QString& text, int durationMs = 4000);
    /// The start-up steps, in their fixed order.
    void startUp();

    Services m_services;

    std::vector<ImageSource> m_imageSources;
    std::optional<ImageSource> m_selectedSource;
    QImage m_image;
    std::optional<QString> m_imagePath;
    GridParams m_grid;
    double m_fps = 10.0;
    FrameList m_frames;
    std::optional<std::int64_t> m_selectedFrameIndex;
    std::vector<FrameSequence> m_sequences;
    std::optional<FrameSequence> m_activeSequence;
    double m_imageScale = 1.0;
    QImage m_decodedImage;
    bool m_saveAsGif = false;
    bool m_saveAsCode = true;
    bool m_saveAsPicture = false;
    QString m_gifExportFormat = QStringLiteral("gif");
    bool m_gifLooped = true;
    bool m_gifCorrectPixelScaling = true;
    bool m_gifNoBlur = true;
    ThemeMode m_themeMode = ThemeMode::Light;
    QColor m_primaryColor = QColor::fromRgba(0xFF2196F3);
    std::optional<std::int64_t> m_resizeWidth;
    std::optional<std::int64_t> m_resizeHeight;
    QString m_exportLanguage = QStringLiteral("Dart");
    std::vector<AppState> m_undoStack;
    std::vector<AppState> m_redoStack;
    std::vector<SpriteSheetPreset> m_presets;
    SequenceTimings m_sequenceTimings;
    QTimer* m_autoSaveTimer = nullptr;
    bool m_autoDetectEnabled = true;
    bool m_autoSaveEnabled = true;
};

} // namespace tavrel
