/*
 * Closes a dialog when the user clicks outside it, using an application-wide event filter that
 * lives as long as the dialog. While the dialog is visible, mouse, wheel, key and shortcut events
 * for widgets in other windows are swallowed. A press among them also rejects the dialog and marks
 * the matching release to be swallowed once the dialog has gone. Events for the dialog's own
 * window, or for windows whose parent is the dialog, pass through.
 */
#include "ui/common/outside_click_closer.h"

#include <QApplication>
#include <QDialog>
#include <QEvent>

namespace tavrel {

// Parented to the dialog, so it is deleted with the dialog and its filter goes with it.
OutsideClickCloser::OutsideClickCloser(QDialog* dialog) : QObject(dialog), m_dialog(dialog) {
    qApp->installEventFilter(this);
}

void OutsideClickCloser::openDismissible(QDialog* dialog) {
    new OutsideClickCloser(dialog);
    dialog->setWindowModality(Qt::NonModal);
    dialog->show();
    dialog->raise();
    dialog->activateWindow();
}

bool OutsideClickCloser::eventFilter(QObject* watched, QEvent* event) {
    // After the dialog is hidden, the only event swallowed is the first widget-bound release after
    // the closing press.
    if (!m_dialog->isVisible()) {
        if (m_holdRelease && event->type() == QEvent::MouseButtonRelease &&
            qobject_cast<QWidget*>(watched) != nullptr) {
            m_holdRelease = false;
            return true;
        }
        return false;
    }
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::Wheel:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::Shortcut:
    case QEvent::ShortcutOverride:
        break;
    default:
        return false;
    }
    auto* widget = qobject_cast<QWidget*>(watched);
    if (widget == nullptr || widget->window() == m_dialog ||
        widget->window()->parentWidget() == m_dialog) {
        // The dialog itself, and its own popups (drop-down lists, menus).
        return false;
    }
    // Only a press closes the dialog; wheel, key and shortcut events outside it are just dropped.
    if (event->type() == QEvent::MouseButtonPress) {
        m_holdRelease = true;
        m_dialog->reject();
    }
    return true;
}

} // namespace tavrel
