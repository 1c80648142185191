#pragma once

#include <QObject>
#include <QString>

#include <functional>

class QDropEvent;
class QMimeData;
class QWidget;

namespace tavrel {

/// Makes a widget take files dropped onto it or onto any of its children (a number field
/// would otherwise take a file as text): the first sheet file is opened, and anything worth
/// saying (several items, nothing openable) is said through `say`.
class SheetDropTarget : public QObject {
    Q_OBJECT
public:
    SheetDropTarget(QWidget* target, std::function<void(const QString& path)> open,
                    std::function<void(const QString& message)> say);

    /// Handles a drop of this data; true when something was dropped at all.
    bool drop(const QMimeData& data);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    /// True for drag events this target answers: files over the target or its children,
    /// anything else over the target itself.
    bool isForTarget(QObject* watched, const QMimeData& data) const;

    QWidget* m_target = nullptr;
    std::function<void(const QString&)> m_open;
    std::function<void(const QString&)> m_say;
};

} // namespace tavrel
