#pragma once

#include <QAbstractButton>

namespace tavrel {

/// An on/off switch: a rounded track with a round thumb, in the palette's highlight colour
/// while on.
class SwitchButton : public QAbstractButton {
    Q_OBJECT
public:
    explicit SwitchButton(QWidget* parent = nullptr);
    QSize sizeHint() const override { return QSize(44, 24); }

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace tavrel
