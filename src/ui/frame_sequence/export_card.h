#pragma once

#include "ui/common/card_frame.h"

class QCheckBox;
class QPushButton;

namespace tavrel {

class ExportTextView;
class FrameSequenceScreenState;

/// The export card: "Save to File" and "Copy All", the three export option boxes, the
/// buttons that save the selected frame and export the animation, and the export text.
class ExportCard : public CardFrame {
    Q_OBJECT
public:
    explicit ExportCard(FrameSequenceScreenState& state, QWidget* parent = nullptr);

    void refresh();
    /// Shows the export text the state holds now.
    void refreshText();

    QPushButton* saveToFileButton() const { return m_saveToFile; }
    QPushButton* copyAllButton() const { return m_copyAll; }
    QCheckBox* saveAsCodeBox() const { return m_saveAsCode; }
    QCheckBox* saveAsGifBox() const { return m_saveAsGif; }
    QCheckBox* saveAsPictureBox() const { return m_saveAsPicture; }
    QPushButton* saveFrameButton() const { return m_saveFrame; }
    QPushButton* exportAnimationButton() const { return m_exportAnimation; }
    ExportTextView* exportTextBox() const { return m_text; }

private:
    FrameSequenceScreenState& m_state;
    QPushButton* m_saveToFile = nullptr;
    QPushButton* m_copyAll = nullptr;
    QCheckBox* m_saveAsCode = nullptr;
    QCheckBox* m_saveAsGif = nullptr;
    QCheckBox* m_saveAsPicture = nullptr;
    QPushButton* m_saveFrame = nullptr;
    QPushButton* m_exportAnimation = nullptr;
    ExportTextView* m_text = nullptr;
};

} // namespace tavrel
