#pragma once

#include "base/result.h"
#include "model/app_state.h"
#include "model/atlas_reading.h"
#include "model/auto_save_record.h"
#include "model/export_text.h"
#include "model/frame_grid.h"
#include "model/frame_rect.h"
#include "model/frame_sequence.h"
#include "model/frame_timing.h"
#include "model/image_source.h"
#include "model/parameter_rules.h"
#include "model/preset.h"
#include "model/preset_list.h"
#include "model/sprite_sheet_tester_settings.h"
#include "model/undo_history.h"
#include "platform/services.h"
#include "ui/sprite_sheet_tester/sprite_sheet_tester_exports.h"

#include <QColor>
#include <QImage>
#include <QObject>
#include <QString>
#include <QTimer>

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

namespace tavrel {

/// The user-facing text for a failed load: "Failed to load image. " and a reason picked from
/// the error's wording.
QString imageLoadFailureMessage(const QString& error);
/// The text for a file that is not there at all (moved, renamed or deleted since it was
/// listed): it names the file and its folder.
QString missingImageMessage(const QString& path);

/// Whether a file opened as a sheet is a texture atlas to open instead (a ".json" file).
bool isAtlasFileName(const QString& path);

/// Everything the sprite sheet tester holds, and its operations. Free of widgets: the screen reads
/// it and refreshes on every changed().
///
/// One object; its member functions are defined in one file per job:
///   sprite_sheet_tester_screen_state.cpp  start-up, the settings and the shared helpers
///   sprite_sheet_tester_loading.cpp       the sheet: sources, loading, scale and resize
///   sprite_sheet_tester_grid.cpp          the grid numbers, the cells and the grid guesses
///   sprite_sheet_tester_history.cpp       undo, redo and reset
///   sprite_sheet_tester_presets.cpp       the presets
///   sprite_sheet_tester_auto_save.cpp     the auto-save timer, record and offer
///   sprite_sheet_tester_sequences.cpp     sequences, timings, rate, export switches and text
/// The exports to files are a separate object, SpriteSheetTesterExports.
class SpriteSheetTesterScreenState : public QObject {
    Q_OBJECT
public:
    explicit SpriteSheetTesterScreenState(Services services, QObject* parent = nullptr);
    ~SpriteSheetTesterScreenState() override;

    // --- settings (sprite_sheet_tester_screen_state.cpp) ---
    /// The fourteen setting values as the sprite sheet tester holds them.
    SpriteSheetTesterSettings settings() const;
    ThemeMode themeMode() const { return m_themeMode; }
    QColor primaryColor() const { return m_primaryColor; }
    const QString& exportLanguage() const { return m_exportLanguage; }
    const QString& gifExportFormat() const { return m_gifExportFormat; }
    bool gifLooped() const { return m_gifLooped; }
    bool gifCorrectPixelScaling() const { return m_gifCorrectPixelScaling; }
    bool gifNoBlur() const { return m_gifNoBlur; }
    bool gifTransparentBackground() const { return m_gifTransparentBackground; }
    std::int64_t gifScalePercent() const { return m_gifScalePercent; }
    /// Reads the fourteen setting keys into the fields. Called at start and whenever the
    /// settings page closes; the grid counts are stored on every change, so this never moves
    /// the grid on screen.
    void loadPreferences();
    /// Writes the fourteen setting keys from the fields.
    void savePreferences();

    // --- the sheet: sources, loading, scale and resize (sprite_sheet_tester_loading.cpp) ---
    const std::vector<ImageSource>& imageSources() const { return m_imageSources; }
    const std::optional<ImageSource>& selectedSource() const { return m_selectedSource; }
    /// The shown image: decodedImage scaled by the last applied imageScale. Null until a load
    /// has succeeded.
    const QImage& image() const { return m_image; }
    const std::optional<QString>& imagePath() const { return m_imagePath; }
    const QImage& decodedImage() const { return m_decodedImage; }
    double imageScale() const { return m_imageScale; }
    std::optional<std::int64_t> resizeWidth() const { return m_resizeWidth; }
    std::optional<std::int64_t> resizeHeight() const { return m_resizeHeight; }
    /// Sets the scale only (no snapshot, no recomputation).
    void setImageScale(double scale);
    /// Lists the bundled sheets under "assets/sprites/" and starts loading the first.
    void loadAssetSprites();
    /// Asks for a PNG or JPEG file, puts it at the front of the list and starts loading it.
    void pickImageFromFile();
    /// Puts a file at the front of the list (unless listed) and starts loading it, as a file
    /// picked with "Pick File"; used for the file named at start and for dropped files.
    /// A texture atlas (isAtlasFileName) is opened with openAtlasFile instead.
    void openImageFile(const QString& path);
    /// Reads a texture-atlas description and loads the picture it names beside it at full
    /// size; once loaded, the atlas's grid, sequences and frame times replace the sprite sheet
    /// tester's as one undo step. An atlas that cannot be read, lies on no grid or whose picture
    /// is missing is refused with a message and changes nothing.
    void openAtlasFile(const QString& path);
    /// Loads started by loadImage and not yet applied.
    int loadsInProgress() const { return m_loadsInProgress; }
    /// Reads and decodes the source off the UI thread, then shows it and derives the grid.
    /// Emits loadFinished when the result has been applied.
    void loadImage(const ImageSource& source);
    /// The image resized by the factor (the same image at exactly 1.0).
    static Result<QImage> scaleImage(const QImage& image, double factor);
    /// Rescales decodedImage by imageScale and derives the cell size from the new image.
    void applyImageScale();
    /// A percentage in 10..200 sets and applies the scale; anything else is ignored.
    void submitScaleText(const QString& text);
    /// "Width (px)": a pixel width in 1..10000 sets the scale; otherwise the width is
    /// cleared and the range message shown.
    void submitResizeWidthText(const QString& text);
    /// "Height (px)", as the width.
    void submitResizeHeightText(const QString& text);
    /// Writes the shown image as a PNG into the documents folder on a worker thread; when it is
    /// done, reports the path with "Copy Path", or the failure.
    void saveResizedImage();

    // --- the grid and its cells (sprite_sheet_tester_grid.cpp) ---
    GridParams grid() const { return m_grid; }
    double frameWidth() const { return m_grid.frameWidth; }
    double frameHeight() const { return m_grid.frameHeight; }
    double sheetOffsetX() const { return m_grid.sheetOffsetX; }
    double sheetOffsetY() const { return m_grid.sheetOffsetY; }
    double horizontalSpacing() const { return m_grid.horizontalSpacing; }
    double verticalSpacing() const { return m_grid.verticalSpacing; }
    std::int64_t columns() const { return m_grid.columns; }
    std::int64_t rows() const { return m_grid.rows; }
    const FrameList& frames() const { return m_frames; }
    bool autoDetectEnabled() const { return m_autoDetectEnabled; }
    // Plain setters: one state change each; no snapshot, no recomputation.
    void setGrid(const GridParams& grid);
    void setAutoDetectEnabled(bool enabled);
    /// Rebuilds the cell list from the grid numbers (always a new list).
    void calculateFrames();
    /// Guesses a square grid from the shown image's size; reports the result as a message.
    /// Does nothing without an image or with detection switched off.
    void autoDetectGrid();
    /// Guesses all eight grid numbers from the shown image's pixels and applies them as one
    /// undo step; reports what was found, or that nothing was, as a message. Where the pixels
    /// show another grid as well, the message names it and its action applies it instead, as
    /// one more undo step, while the same image is shown.
    void detectGridFromPixels();
    // Grid changes from the parameter panel: applied at once, one history entry per change.
    /// columns = value; with an image, frameWidth = floor(image width / columns). Stored.
    void changeColumns(std::int64_t value);
    /// rows = value; with an image, frameHeight = floor(image height / rows). Stored.
    void changeRows(std::int64_t value);
    /// Sets one of the six slider fields and recomputes the cells.
    void changeSliderField(SliderField field, double value);
    /// A slider drag starts: its changes apply at once but are recorded only when it ends.
    void beginDrag();
    /// The drag ends: one history entry for all of it.
    void endDrag();

    // --- history: one user change per step (sprite_sheet_tester_history.cpp) ---
    static constexpr int kMaxUndoEntries = static_cast<int>(UndoHistory::kMaxEntries);
    /// The history, oldest first; the newest entry is the state on screen.
    const std::vector<AppState>& undoStack() const { return m_history.undoEntries(); }
    /// The entries undone, the next one to redo last.
    const std::vector<AppState>& redoStack() const { return m_history.redoEntries(); }
    /// "Undo" is enabled.
    bool canUndo() const { return m_history.canUndo(); }
    /// "Redo" is enabled.
    bool canRedo() const { return m_history.canRedo(); }
    /// Records the state on screen as the newest history entry (nothing when it equals the
    /// newest one, or while a slider drag is under way).
    void saveCurrentState();
    void undo();
    void redo();
    /// Start values for the grid, rate, scale and resize inputs; message "Parameters reset to
    /// defaults" (2 s).
    void resetToDefaults();

    // --- presets (sprite_sheet_tester_presets.cpp) ---
    /// The readable presets, in order.
    const std::vector<SpriteSheetPreset>& presets() const { return m_presets; }
    /// Stored preset texts that could not be read; kept in the store, not offered.
    int unreadablePresetCount() const { return m_presetList.unreadableCount(); }
    /// Reads the stored presets as they are now, with those other windows saved (unreadable
    /// ones are kept in the store and skipped).
    void loadPresets();
    /// Saves the current grid as a new preset under the trimmed name; a blank name does
    /// nothing.
    void saveAsPreset(const QString& name);
    /// Applies the preset's grid, stores the counts and marks the preset used.
    void loadPreset(const SpriteSheetPreset& preset);
    /// Removes every preset with this id; the message "Preset deleted" offers "Undo", which
    /// puts them back in their places.
    void deletePreset(const QString& id);
    /// How long a message that offers "Undo" stays.
    static constexpr int kUndoMessageMs = 8000;

    // --- auto-save (sprite_sheet_tester_auto_save.cpp) ---
    /// Period of the auto-save timer.
    static constexpr int kAutoSaveIntervalMs = 30000;
    bool autoSaveEnabled() const { return m_autoSaveEnabled; }
    bool autoSaveTimerRunning() const { return m_autoSaveTimer != nullptr; }
    /// The running auto-save timer, or null.
    QTimer* autoSaveTimer() const { return m_autoSaveTimer; }
    /// True while an auto-save offer waits for its answer.
    bool autoSaveOfferPending() const { return m_pendingRestore.has_value(); }
    /// (Re)starts the 30-second auto-save timer.
    void startAutoSave();
    /// Stops the auto-save timer, if it runs.
    void stopAutoSave();
    /// "Enable Auto-Save" switched on the settings page: takes effect at once (the title-bar
    /// actions and the timer follow).
    void setAutoSaveEnabled(bool enabled);
    /// Starts or stops the timer so that it runs exactly while auto-save is on.
    void followAutoSaveSetting();
    /// Writes the sprite sheet tester to "auto_save_data"; a failure is logged and returned.
    Status performAutoSave();
    /// Reads the stored record; a recent one is offered through autoSaveOffered.
    void loadAutoSave();
    /// The user's answer to the last offer: true restores the record.
    void answerAutoSaveOffer(bool restore);

    // --- sequences, timings, rate and export switches (sprite_sheet_tester_sequences.cpp):
    //     the frame sequence screen's callbacks, each one state change ---
    std::optional<std::int64_t> selectedFrameIndex() const { return m_selectedFrameIndex; }
    const std::vector<FrameSequence>& sequences() const { return m_sequences; }
    const std::optional<FrameSequence>& activeSequence() const { return m_activeSequence; }
    const SequenceTimings& sequenceTimings() const { return m_sequenceTimings; }
    double fps() const { return m_fps; }
    bool saveAsGif() const { return m_saveAsGif; }
    bool useFrameTimings() const { return m_useFrameTimings; }
    /// How long each cell of the previewed list plays, by the one rule every animation export
    /// follows.
    std::vector<double> previewDurationsMs() const;
    bool saveAsCode() const { return m_saveAsCode; }
    bool saveAsPicture() const { return m_saveAsPicture; }
    /// The cell last tapped on the frame sequence screen.
    void selectFrame(std::int64_t index);
    /// The screen's selection changed: a redraw, nothing is stored.
    void notifySelectionChanged();
    /// Appends the sequence (its id made unique among the sequences first), makes it active
    /// and stores the settings.
    void createSequence(FrameSequence sequence);
    /// Makes the sequence active; none plays every cell. Stores nothing.
    void selectSequence(const std::optional<FrameSequence>& sequence);
    /// Removes every sequence with the id (its timings stay); the active one falls back to
    /// none. Stores the settings.
    void deleteSequence(const QString& id);
    /// The sequence with this id, the active one included, takes the name; its cells, timings
    /// and place stay.
    void renameSequence(const QString& id, const QString& name);
    /// Sets the preview rate and stores the settings.
    void changeFps(double fps);
    void changeSaveAsCode(bool on);
    void changeSaveAsGif(bool on);
    void changeSaveAsPicture(bool on);
    /// "Use frame timings": stores the settings.
    void changeUseFrameTimings(bool on);
    /// Stores the timings of a sequence under its id and stores the settings.
    void changeSequenceTimings(const QString& id, FrameTimingList timings);
    /// What the export text is made of, read now.
    ExportTextInput exportTextInput() const;
    /// The export text of the sprite sheet tester as it is now.
    QString generateExportText() const;

    // --- exports to files (SpriteSheetTesterExports) ---
    /// "Export as GIF/Animation": the previewed cells in the format gifExportFormat names.
    void saveAsGifExport() { m_exports->saveAsGifExport(); }
    /// "Save to File": the export text into a ".txt" file chosen in a dialog.
    void saveMetricsToFile() { m_exports->saveMetricsToFile(); }
    /// "Save Frame ... as Picture": the cell at this position into the documents folder.
    void saveFrameAsPicture(std::int64_t position) { m_exports->saveFrameAsPicture(position); }
    /// Stops the running animation exports that have not started writing.
    bool cancelExport() { return m_exports->cancelExport(); }
    /// The exports, with their progress signals.
    SpriteSheetTesterExports& exports() const { return *m_exports; }

signals:
    void changed();
    /// A load started by loadImage has been applied (ok) or reported as failed.
    void loadFinished(bool ok);
    /// A recent auto-save can be restored; answer with answerAutoSaveOffer.
    void autoSaveOffered(const QString& title, const QString& text);
    /// Undo or redo applied a history entry (after its changed()): every number field shows
    /// the sprite sheet tester's values again, whatever was typed into it.
    void historyRestored();

private:
    // --- start-up, settings and shared helpers ---
    /// The start-up steps, in their fixed order.
    void startUp();
    TimePoint now() const;
    void showMessage(const QString& text, int durationMs = 4000);
    /// Applies a grid read from the pixels as one undo step.
    void applyPixelGrid(const GridParams& grid);
    void applySettings(const SpriteSheetTesterSettings& settings);

    Services m_services;
    ThemeMode m_themeMode = ThemeMode::Light;
    QColor m_primaryColor = QColor::fromRgba(0xFF2196F3);
    QString m_exportLanguage = QStringLiteral("Dart");
    QString m_gifExportFormat = QStringLiteral("gif");
    bool m_gifLooped = true;
    bool m_gifCorrectPixelScaling = true;
    bool m_gifNoBlur = true;
    bool m_gifTransparentBackground = false;
    std::int64_t m_gifScalePercent = 100;
    bool m_useFrameTimings = false;
    SpriteSheetTesterExports* m_exports = nullptr;

    // --- the sheet ---
    struct LoadOutcome;
    void applyLoadOutcome(const ImageSource& source, const LoadOutcome& outcome);
    /// Shows decodedImage at imageScale without touching the grid; with `always` false
    /// nothing is done when the shown image already has that scale. False (with a message)
    /// when scaling fails; the shown image then stays.
    bool rescaleShownImage(bool always);
    /// applyImageScale without the signal; false when nothing changed.
    bool applyImageScaleInPlace();
    /// The message for a finished "Save Resized": the path with a copy action, or the failure.
    void showResizedImageSaved(const Result<QString>& path);
    /// An atlas whose picture is loading, and the scale to go back to should the load fail.
    struct PendingAtlas {
        QString imagePath;
        AtlasContents contents;
        double scaleBefore = 1.0;
    };
    /// Applies the atlas waiting for this load (sprite_sheet_tester_atlas.cpp): true when it
    /// did, which takes the place of the grid a newly loaded sheet derives.
    bool takePendingAtlas(const ImageSource& source, bool loaded);

    std::vector<ImageSource> m_imageSources;
    std::optional<ImageSource> m_selectedSource;
    QImage m_image;
    std::optional<QString> m_imagePath;
    QImage m_decodedImage;
    double m_imageScale = 1.0;
    /// The scale the shown image was made at.
    double m_shownScale = 1.0;
    std::optional<std::int64_t> m_resizeWidth;
    std::optional<std::int64_t> m_resizeHeight;
    int m_loadsInProgress = 0;
    std::optional<PendingAtlas> m_pendingAtlas;

    // --- the grid ---
    /// Columns (horizontal) or rows (vertical) set by the user, with the cell size they imply.
    void changeGridCount(Qt::Orientation axis, std::int64_t value);
    /// calculateFrames without the signal; a grid with too many cells is refused.
    void recalculateInPlace();

    GridParams m_grid;
    FrameList m_frames;
    GridParams m_framesGrid; ///< the grid m_frames was cut from
    bool m_autoDetectEnabled = true;

    // --- history ---
    AppState snapshot() const;
    /// Records the state on screen unless a drag is under way; no signal.
    void recordChange();
    /// Applies a history entry: grid, scale, sequences and timings; re-scales the shown
    /// image to the entry's scale.
    void restoreState(const AppState& state);

    UndoHistory m_history;
    bool m_dragging = false;

    // --- presets ---
    /// Applies the edit to the presets as stored now (with those other windows saved) and
    /// stores them; false (with a message) when the store could not be written.
    bool changePresets(const std::function<void(PresetList&)>& edit);

    PresetList m_presetList;
    std::vector<SpriteSheetPreset> m_presets; // the readable entries of m_presetList

    // --- auto-save ---
    QTimer* m_autoSaveTimer = nullptr;
    bool m_autoSaveEnabled = true;
    std::optional<AutoSaveRecord> m_pendingRestore;

    // --- sequences, timings, rate and export switches ---
    std::optional<std::int64_t> m_selectedFrameIndex;
    std::vector<FrameSequence> m_sequences;
    std::optional<FrameSequence> m_activeSequence;
    SequenceTimings m_sequenceTimings;
    double m_fps = 10.0;
    bool m_saveAsGif = false;
    bool m_saveAsCode = true;
    bool m_saveAsPicture = false;
};

} // namespace tavrel
