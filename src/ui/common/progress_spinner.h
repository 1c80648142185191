#pragma once

#include <QWidget>

class QTimer;

namespace tavrel {

/// A small spinning progress indicator; it turns only while it is visible.
class ProgressSpinner : public QWidget {
    Q_OBJECT
public:
    explicit ProgressSpinner(const QColor& color, int size = 20, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    QColor m_color;
    QTimer* m_timer = nullptr;
    int m_angle = 0;
};

} // namespace tavrel
