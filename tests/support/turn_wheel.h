#pragma once

#include <QApplication>
#include <QSpontaneKeyEvent>
#include <QWheelEvent>
#include <QWidget>

namespace tavrel::testing {

/// Turns the wheel over the middle of the widget by notches downwards, delivered as the window
/// system does (a spontaneous event): an event the widget ignores goes on to its parents.
inline void turnWheel(QWidget* widget, int notches = 1) {
    const QPointF at(widget->width() / 2.0, widget->height() / 2.0);
    QWheelEvent event(at, widget->mapToGlobal(at), QPoint(), QPoint(0, -120 * notches),
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QSpontaneKeyEvent::setSpontaneous(&event);
    // Straight to notify: sendEvent would mark the event as the program's own, and those are
    // not passed on to the parents.
    qApp->notify(widget, &event);
}

} // namespace tavrel::testing
