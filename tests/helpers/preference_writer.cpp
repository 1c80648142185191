// A second program on the same preference file, as a second window of the desktop program
// would be: tavrel_preference_writer FILE NAME COUNT saves COUNT presets named NAME-0,
// NAME-1, ... one by one, adds /NAME.png to the recent files, and after each preset stores
// its count under the key "written_by_NAME". Exit status 0 when every write succeeded.

#include "base/time_format.h"
#include "model/frame_grid.h"
#include "platform/preset_store.h"
#include "platform/qt_preference_store.h"
#include "platform/recent_file_store.h"

#include <QCoreApplication>

#include <cstdio>

int main(int argc, char** argv) {
    using namespace tavrel;
    QCoreApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    if (args.size() != 4) {
        std::fputs("usage: tavrel_preference_writer FILE NAME COUNT\n", stderr);
        return 2;
    }
    const QString name = args[2];
    const int count = args[3].toInt();
    QtPreferenceStore store(args[1]);
    PresetList presets = loadPresets(store);
    RecentFileList recent = loadRecentFiles(store);
    int failures = 0;
    const auto check = [&failures](const Status& s) {
        if (!s) {
            std::fprintf(stderr, "%s\n", qPrintable(s.error()));
            ++failures;
        }
    };
    check(updateRecentFiles(store, recent, [&](RecentFileList& list) {
        list.add(QStringLiteral("/%1.png").arg(name));
    }));
    for (int i = 0; i < count; ++i) {
        auto preset =
            makePreset(QStringLiteral("%1-%2").arg(name).arg(i), GridParams{}, currentTime());
        check(updatePresets(store, presets,
                            [&](PresetList& list) { list.append(std::move(preset).value()); }));
        store.setInt(QStringLiteral("written_by_") + name, i + 1);
        QString error;
        if (!store.sync(&error)) {
            check(Status::failure(error));
        }
    }
    return failures == 0 ? 0 : 1;
}
