#pragma once

#include "models/preset.h"

#include <QDialog>

#include <vector>

namespace tavrel {

class PresetSheetRow;

/// "Load Preset": a modal sheet along the bottom of the window with one row per preset, in
/// list order. Loading or deleting a preset closes the sheet. Open it with open() and listen
/// to loadRequested and deleteRequested.
class PresetSheet : public QDialog {
    Q_OBJECT
public:
    PresetSheet(const std::vector<SpriteSheetPreset>& presets, QWidget* parent = nullptr);

    int rowCount() const { return static_cast<int>(m_rows.size()); }
    PresetSheetRow* row(int index) const { return m_rows.at(static_cast<size_t>(index)); }

signals:
    void loadRequested(const SpriteSheetPreset& preset);
    void deleteRequested(const QString& id);

protected:
    void showEvent(QShowEvent* event) override;

private:
    /// Along the bottom edge of the parent's window, as wide as it.
    void placeAtBottom();

    std::vector<PresetSheetRow*> m_rows;
};

} // namespace tavrel
