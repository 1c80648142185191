#pragma once

#include <QColor>
#include <QFont>
#include <QIcon>
#include <QPixmap>
#include <QString>

namespace tavrel {

/// The Material Icons font, loaded from the resources on first use.
QFont materialIconFont(int pixelSize);

/// A picture of the named Material icon ("save", "zoom_in", "close"...), drawn from the
/// font's ligatures in one colour.
QPixmap materialIconPixmap(const QString& name, const QColor& color, int pixelSize = 24);

/// The same as an icon for buttons.
QIcon materialIcon(const QString& name, const QColor& color, int pixelSize = 24);

} // namespace tavrel
