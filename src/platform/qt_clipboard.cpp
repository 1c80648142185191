/*
 * Passes text to and from the system clipboard through QGuiApplication::clipboard().
 */
#include "platform/qt_clipboard.h"

#include <QClipboard>
#include <QGuiApplication>

namespace tavrel {

void QtClipboard::setText(const QString& text) {
    QGuiApplication::clipboard()->setText(text);
}

QString QtClipboard::text() const {
    return QGuiApplication::clipboard()->text();
}

} // namespace tavrel
