#pragma once

#include "model/frame_rect.h"

#include <QFrame>

#include <optional>

class QLabel;

namespace tavrel {

/// "Selected Frame Info:": the index, grid position and rectangle of the selected cell, on
/// the selected-frame tint. Hidden while no cell is selected.
class SelectedFrameCard : public QFrame {
    Q_OBJECT
public:
    explicit SelectedFrameCard(QWidget* parent = nullptr);

    void setCell(const std::optional<FrameRect>& cell);

    QString indexText() const;
    QString positionText() const;
    QString rectangleText() const;

private:
    QLabel* m_index = nullptr;
    QLabel* m_position = nullptr;
    QLabel* m_rectangle = nullptr;
};

} // namespace tavrel
