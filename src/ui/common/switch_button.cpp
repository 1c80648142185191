/*
 * Paints a checkable QAbstractButton as a toggle switch; the base class handles checking and
 * clicks, and paintEvent draws everything from isChecked and hasFocus alone.
 */
#include "ui/common/switch_button.h"

#include <QPainter>

namespace tavrel {

SwitchButton::SwitchButton(QWidget* parent) : QAbstractButton(parent) {
    setCheckable(true);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void SwitchButton::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // At the 44 x 24 hint the track is (1, 3) to (43, 21), 18 high, so the 20-pixel thumb
    // overhangs it.
    const QRectF track = QRectF(rect()).adjusted(1, 3, -1, -3);
    const QColor on = palette().color(QPalette::Highlight);
    const QColor offTrack = palette().color(QPalette::Disabled, QPalette::Text);
    p.setPen(Qt::NoPen);
    p.setBrush(isChecked() ? on : offTrack);
    p.drawRoundedRect(track, track.height() / 2, track.height() / 2);
    const qreal d = height() - 4;
    // The thumb sits 2 pixels from the left edge while off and 2 pixels from the right edge while
    // on, e.g. x = 44 - 20 - 2 = 22.
    const qreal x = isChecked() ? width() - d - 2 : 2;
    p.setBrush(Qt::white);
    p.setPen(QPen(QColor(0, 0, 0, 60), 1));
    p.drawEllipse(QRectF(x, 2, d, d));
    // The dotted focus ring uses the highlight colour and is inset half a pixel so its 1-pixel
    // line falls on whole pixels.
    if (hasFocus()) {
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(on, 1, Qt::DotLine));
        p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), height() / 2.0,
                          height() / 2.0);
    }
}

} // namespace tavrel
