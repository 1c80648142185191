#pragma once

#include "model/preset.h"

#include <QDialog>
#include <QPointer>

#include <vector>

namespace tavrel {

class PresetSheetRow;

/// "Load Preset": a sheet along the bottom of the window with one row per preset, in list
/// order, over a shade that dims the rest of the window and keeps it from being used while
/// the sheet is open. Loading or deleting a preset, Escape, or a click outside the sheet
/// closes it. Open it with open() and listen to
/// loadRequested and deleteRequested.
class PresetSheet : public QDialog {
    Q_OBJECT
public:
    PresetSheet(const std::vector<SpriteSheetPreset>& presets, QWidget* parent = nullptr);
    ~PresetSheet() override;

    /// Shows the sheet and its shade; it answers through loadRequested, deleteRequested and
    /// finished.
    void open() override;

    /// Opacity of the shade over the window, 0..255.
    static constexpr int kScrimAlpha = 0x70;
    /// The shade while the sheet is shown; null otherwise.
    QWidget* scrim() const { return m_scrim; }

    int rowCount() const { return static_cast<int>(m_rows.size()); }
    PresetSheetRow* row(int index) const { return m_rows.at(static_cast<size_t>(index)); }

signals:
    void loadRequested(const SpriteSheetPreset& preset);
    void deleteRequested(const QString& id);

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    /// Along the bottom edge of the parent's window, as wide as it.
    void placeAtBottom();

    std::vector<PresetSheetRow*> m_rows;
    QPointer<QWidget> m_scrim;
};

} // namespace tavrel
