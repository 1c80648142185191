#pragma once

#include "model/preset.h"

#include <QFrame>

class QLabel;
class QToolButton;

namespace tavrel {

/// One row of the "Load Preset" sheet: the name, "3x4 grid, 64x64 frames", a red delete
/// button and an arrow. A click on the row or the arrow asks to load the preset.
class PresetSheetRow : public QFrame {
    Q_OBJECT
public:
    PresetSheetRow(const SpriteSheetPreset& preset, QWidget* parent = nullptr);

    const SpriteSheetPreset& preset() const { return m_preset; }
    QLabel* title() const { return m_title; }
    QLabel* subtitle() const { return m_subtitle; }
    QToolButton* deleteButton() const { return m_delete; }
    QToolButton* arrowButton() const { return m_arrow; }

signals:
    void loadRequested();
    void deleteRequested();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    SpriteSheetPreset m_preset;
    QLabel* m_title = nullptr;
    QLabel* m_subtitle = nullptr;
    QToolButton* m_delete = nullptr;
    QToolButton* m_arrow = nullptr;
    bool m_pressed = false;
};

} // namespace tavrel
