#include "app/command_line.h"
#include "app/sprite_sheet_tester_app.h"
#include "platform/platform_registry.h"
#include "ui/common/contrast_style.h"

#include <QApplication>
#include <QFileInfo>
#include <QStyleFactory>

#include <cstdio>

int main(int argc, char** argv) {
    // "--help" and "--version" answer before any window system is contacted.
    if (const auto answered = tavrel::answerWithoutWindow(argc, argv)) {
        return *answered;
    }
    QApplication application(argc, argv);
    // The toolkit has taken its own options out of the arguments by now.
    const tavrel::CommandLine command = tavrel::parseCommandLine(QApplication::arguments());
    if (command.action == tavrel::CommandLine::Action::Error) {
        std::fputs(qPrintable(command.error + QStringLiteral("\nTry: tavrel --help\n")), stderr);
        return 2;
    }
    QApplication::setApplicationName(QStringLiteral("Tavrel"));
    QApplication::setStyle(
        new tavrel::ContrastStyle(QStyleFactory::create(QStringLiteral("Fusion"))));
    tavrel::PlatformRegistry registry;
    tavrel::SpriteSheetTesterApp app(registry.services());
    app.show();
    if (command.file) {
        app.openAtStart(QFileInfo(*command.file).absoluteFilePath());
    }
    return QApplication::exec();
}
