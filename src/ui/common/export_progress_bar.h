#pragma once

#include <QFrame>

#include <cstdint>

class QLabel;
class QProgressBar;
class QPushButton;
class QTimer;

namespace tavrel {

/// The strip at the bottom of the window while an export runs: "Exporting frame {done} of
/// {total}", a bar, and "Cancel". It appears once the export has run for a moment, so a quick
/// export does not flash it, and it is part of the window, so it shows whichever screen is on
/// top.
class ExportProgressBar : public QFrame {
    Q_OBJECT
public:
    /// How long an export runs before the strip appears.
    static constexpr int kShowDelayMs = 400;

    explicit ExportProgressBar(QWidget* parent = nullptr, int showDelayMs = kShowDelayMs);

    /// An export started: the strip appears after the delay unless it ends before.
    void begin();
    /// Frames done of the total; `cancellable` false once the export writes its files.
    void setProgress(std::int64_t done, std::int64_t total, bool cancellable);
    /// Every export ended: the strip goes away.
    void end();

    QString text() const;
    QPushButton* cancelButton() const { return m_cancel; }
    QProgressBar* bar() const { return m_bar; }

signals:
    /// "Cancel" was pressed.
    void cancelRequested();

private:
    QLabel* m_text = nullptr;
    QProgressBar* m_bar = nullptr;
    QPushButton* m_cancel = nullptr;
    QTimer* m_showTimer = nullptr;
    bool m_running = false;
};

} // namespace tavrel
