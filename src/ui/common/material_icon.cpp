/*
 * Loads the Material Icons font from the resources once and draws named icons with it into square,
 * transparent pixmaps at the application's device pixel ratio, also wrapped as icons for buttons.
 */
#include "ui/common/material_icon.h"

#include "base/log.h"

#include <QFontDatabase>
#include <QGuiApplication>
#include <QPainter>

namespace tavrel {

namespace {
QString iconFamily() {
    // Registered on the first call only; when loading fails, the warning is logged once and the
    // family stays empty.
    static const QString family = [] {
        const int id =
            QFontDatabase::addApplicationFont(QStringLiteral(":/fonts/MaterialIcons-Regular.ttf"));
        const QStringList families = QFontDatabase::applicationFontFamilies(id);
        if (families.isEmpty()) {
            qCWarning(lcTavrel) << "Material Icons font is missing; icons are left blank";
            return QString();
        }
        return families.front();
    }();
    return family;
}
} // namespace

QFont materialIconFont(int pixelSize) {
    QFont font(iconFamily());
    font.setPixelSize(pixelSize);
    // Keeps Qt from filling in glyphs the icon font lacks with other fonts.
    font.setStyleStrategy(QFont::NoFontMerging);
    return font;
}

QPixmap materialIconPixmap(const QString& name, const QColor& color, int pixelSize) {
    const qreal dpr = qApp ? qApp->devicePixelRatio() : 1.0;
    // 24 px at a ratio of 2 gives 48 x 48 device pixels, painted in 24 x 24 logical units.
    QPixmap pixmap(QSize(pixelSize, pixelSize) * dpr);
    pixmap.setDevicePixelRatio(dpr);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::TextAntialiasing);
    p.setFont(materialIconFont(pixelSize));
    p.setPen(color);
    // The name is drawn as text; the font's ligature turns it into a single icon glyph.
    p.drawText(QRect(0, 0, pixelSize, pixelSize), Qt::AlignCenter, name);
    return pixmap;
}

QIcon materialIcon(const QString& name, const QColor& color, int pixelSize) {
    return QIcon(materialIconPixmap(name, color, pixelSize));
}

} // namespace tavrel
