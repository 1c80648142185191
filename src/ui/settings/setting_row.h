#pragma once

#include <QWidget>

class QAbstractButton;
class QLabel;

namespace tavrel {

/// One row of a settings card: a radio button, check box or switch with a title and an
/// optional grey subtitle. A click anywhere on the row clicks the control.
class SettingRow : public QWidget {
    Q_OBJECT
public:
    enum class Place { Leading, Trailing };

    /// Takes ownership of the control.
    SettingRow(QAbstractButton* control, Place place, const QString& title, const QString& subtitle,
               QWidget* parent = nullptr);

    QAbstractButton* control() const { return m_control; }
    QLabel* titleLabel() const { return m_title; }
    /// Null without a subtitle.
    QLabel* subtitleLabel() const { return m_subtitle; }

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QAbstractButton* m_control;
    QLabel* m_title = nullptr;
    QLabel* m_subtitle = nullptr;
    /// A press began on the row, so its release is a click.
    bool m_pressed = false;
};

} // namespace tavrel
