/*
 * A label that paints its text cut with a trailing ellipsis to fit its width, while text() keeps
 * it whole.
 */
#include "ui/common/elided_label.h"

#include <QPainter>
#include <QStyle>

namespace tavrel {

ElidedLabel::ElidedLabel(const QString& text, QWidget* parent) : QLabel(text, parent) {
    // The ignored horizontal policy lets layouts shrink it below the text's width.
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
}

QSize ElidedLabel::minimumSizeHint() const {
    const QFontMetrics fm(font());
    // Its narrowest form is one wide letter and the ellipsis.
    return QSize(fm.horizontalAdvance(QStringLiteral("W…")), fm.height());
}

void ElidedLabel::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const QRect area = contentsRect();
    const QString shown = fontMetrics().elidedText(text(), Qt::ElideRight, area.width());
    style()->drawItemText(&p, area, static_cast<int>(alignment()), palette(), isEnabled(), shown,
                          foregroundRole());
}

} // namespace tavrel
