#include "ui/sprite_sheet_tester/sheet_drop_target.h"

#include "model/sheet_drop.h"

#include <QCoreApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QUrl>
#include <QWidget>

namespace tavrel {

SheetDropTarget::SheetDropTarget(QWidget* target, std::function<void(const QString&)> open,
                                 std::function<void(const QString&)> say)
    : QObject(target), m_target(target), m_open(std::move(open)), m_say(std::move(say)) {
    target->setAcceptDrops(true);
    // Drag events go to the child under the pointer when it takes drops itself, so they are
    // watched for the whole program and picked out by their receiver.
    QCoreApplication::instance()->installEventFilter(this);
}

bool SheetDropTarget::isForTarget(QObject* watched, const QMimeData& data) const {
    if (watched == m_target) {
        return data.hasUrls() || data.hasText();
    }
    auto* widget = qobject_cast<QWidget*>(watched);
    return data.hasUrls() && widget != nullptr && m_target->isAncestorOf(widget);
}

bool SheetDropTarget::drop(const QMimeData& data) {
    if (!data.hasUrls() && !data.hasText()) {
        return false;
    }
    QStringList paths;
    int others = 0;
    for (const QUrl& url : data.urls()) {
        if (url.isLocalFile()) {
            paths.append(url.toLocalFile());
        } else {
            ++others;
        }
    }
    if (paths.isEmpty() && others == 0) {
        others = 1; // text, or a list without entries
    }
    const SheetDrop decided = decideSheetDrop(paths, others);
    if (decided.path) {
        m_open(*decided.path);
    }
    if (!decided.message.isEmpty()) {
        m_say(decided.message);
    }
    return true;
}

bool SheetDropTarget::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
    case QEvent::DragEnter:
    case QEvent::DragMove: {
        auto* drag = static_cast<QDragMoveEvent*>(event);
        // Everything is taken, so that a drop of something else can say what is wanted.
        if (isForTarget(watched, *drag->mimeData())) {
            drag->acceptProposedAction();
            return true;
        }
        return false;
    }
    case QEvent::Drop: {
        auto* dropped = static_cast<QDropEvent*>(event);
        if (isForTarget(watched, *dropped->mimeData()) && drop(*dropped->mimeData())) {
            dropped->acceptProposedAction();
            return true;
        }
        return false;
    }
    default:
        return QObject::eventFilter(watched, event);
    }
}

} // namespace tavrel
