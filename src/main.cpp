/*
 * Starts the Qt application with its name and the Fusion style, builds the main window on the
 * platform registry's services, shows it and runs the event loop.
 */
#include "app/sprite_sheet_tester_app.h"
#include "platform/platform_registry.h"

#include <QApplication>
#include <QStyleFactory>

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tavrel"));
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    tavrel::PlatformRegistry registry;
    tavrel::SpriteSheetTesterApp app(registry.services());
    app.show();
    return QApplication::exec();
}
