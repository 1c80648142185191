#pragma once

#include "platform/services.h"
#include "ui/frame_sequence/frame_sequence_screen_inputs.h"

#include <QObject>
#include <QString>

#include <cstdint>
#include <optional>

namespace tavrel {

/// The frame sequence screen's own state: the cells selected on it and the preview rate,
/// over the inputs the sprite sheet tester hands it. Free of widgets; every action goes back to the
/// sprite sheet tester through the inputs' callbacks.
class FrameSequenceScreenState : public QObject {
    Q_OBJECT
public:
    /// Messages shown by this screen.
    static constexpr int kShortMessageMs = 2000;

    FrameSequenceScreenState(FrameSequenceScreenInputs inputs, Services services,
                             QObject* parent = nullptr);
    ~FrameSequenceScreenState() override;

    const FrameSequenceScreenInputs& inputs() const { return m_inputs; }
    /// New values from the sprite sheet tester: a new rate resets the preview rate, a new number of
    /// cells empties the selection; the export text is made again only when what it is made
    /// of changed.
    void setInputs(FrameSequenceScreenInputs inputs);

    const FrameSelection& selectedFrames() const { return m_selectedFrames; }
    double previewFps() const { return m_previewFps; }
    /// How long each cell of the preview list plays, in milliseconds, at the preview's rate;
    /// empty while frame timings are not in use (every cell then plays for 1000 / fps).
    std::vector<double> previewDurationsMs() const { return previewDurationsMsAt(m_previewFps); }
    /// The same at another rate, for the cells without a timing.
    std::vector<double> previewDurationsMsAt(double fps) const;
    /// The check box "Use frame timings".
    void setUseFrameTimings(bool on);
    const Clock* clock() const { return m_services.clock; }
    std::int64_t frameCount() const;

    // --- selection card ---
    /// A tap on tile i toggles it; with `extendRange` (shift held) every tile from the last
    /// plainly tapped one to i is selected instead. Either way i becomes the sprite sheet tester's
    /// selected frame.
    void tapTile(std::int64_t index, bool extendRange = false);
    /// Shift with an arrow key, from tile `from` to tile i: every tile from the last plainly
    /// tapped one (or `from`, when none was) to i is selected, and i becomes the sprite sheet
    /// tester's selected frame.
    void extendSelection(std::int64_t index, std::int64_t from);
    /// Ctrl+A: every cell.
    void selectAll();
    void clearSelection();
    /// At least two cells selected.
    bool canCreateSequence() const;
    /// "3 selected".
    QString selectedCountText() const;
    /// "Selected frames: [2, 5, 9]", ascending.
    QString selectedFramesText() const;
    /// Makes a sequence of the selected cells; false (nothing done) for a blank name.
    bool createSequence(const QString& name, const QString& description);
    bool isActive(const FrameSequence& sequence) const;
    /// A tag was tapped: the active sequence's tag goes back to every cell.
    void tapSequenceTag(const FrameSequence& sequence);
    /// A choice in the sequence menu; the active entry, or "All Frames" with none active,
    /// does nothing.
    void chooseFromMenu(const std::optional<FrameSequence>& sequence);
    /// The delete dialog's "Delete".
    void deleteSequence(const QString& id);
    /// The rename dialog's "Rename": the trimmed name, checked as when creating; false
    /// (nothing done) for a blank one.
    bool renameSequence(const QString& id, const QString& name);

    // --- selected-frame card ---
    /// The cell named by the sprite sheet tester's selected frame; none when it names no cell (the
    /// grid was made smaller since), and the card and the picture button are then left out.
    std::optional<FrameRect> selectedCell() const;

    // --- animation card ---
    /// The cells the preview plays.
    const FrameList& previewList() const { return m_previewList; }
    /// The slider moves: the preview follows at once.
    void dragFps(double fps);
    /// The slider is released: the sprite sheet tester takes the rate.
    void releaseFps(double fps);
    /// "Advanced": false, with "Please select a sequence first", without an active sequence.
    bool checkAdvancedAnimation();

    // --- export card ---
    /// The export text; empty until it has been produced for the first time.
    const QString& exportText() const { return m_exportText; }
    bool exportTextReady() const { return m_exportTextReady; }
    /// Puts the export text on the clipboard and says "Copied to clipboard!".
    void copyAll();
    /// Puts a part of the export text, selected by the user, on the clipboard.
    void copyText(const QString& text);
    void setSaveAsCode(bool on);
    void setSaveAsGif(bool on);
    void setSaveAsPicture(bool on);
    /// "Export as GIF/Animation" is offered.
    bool showsExportButton() const;
    void exportAnimation();
    void saveMetrics();
    void saveSelectedFrame();

signals:
    void changed();
    void exportTextChanged();

private:
    void refreshPreviewList();
    void refreshExportText();
    void reportSelection();
    void showMessage(const QString& text, int durationMs);

    FrameSequenceScreenInputs m_inputs;
    Services m_services;
    FrameSelection m_selectedFrames;
    double m_previewFps = 10.0;
    std::optional<std::int64_t> m_rangeAnchor;
    FrameList m_previewList;
    std::optional<ExportTextInput> m_exportSource;
    QString m_exportText;
    bool m_exportTextReady = false;
    int m_exportJob = 0;
};

} // namespace tavrel
