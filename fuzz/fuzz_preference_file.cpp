// The preference file as the program reads it at start: the settings, the saved presets and
// the auto-save record, through the store's own file reader.

#include "fuzz_support.h"

#include "platform/auto_save_store.h"
#include "platform/preset_store.h"
#include "platform/qt_preference_store.h"
#include "platform/workspace_preferences.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

using namespace tavrel;

namespace {

QTemporaryDir* folder = nullptr;

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::startApplication();
    folder = new QTemporaryDir(QDir::tempPath() + QStringLiteral("/tavrel-fuzz-prefs-XXXXXX"));
    return folder->isValid() ? 0 : 1;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // A new name each time: the settings cache must not answer from an earlier input.
    static quint64 count = 0;
    const QString path = folder->filePath(QStringLiteral("prefs-%1.json").arg(++count));
    {
        QFile file(path);
        fuzz::require(file.open(QIODevice::WriteOnly), "the input file can be written");
        file.write(reinterpret_cast<const char*>(data), qint64(size));
    }
    {
        QtPreferenceStore store(path);
        (void)loadWorkspaceSettings(store);
        (void)loadThemeSettings(store);
        (void)loadPresets(store);
        (void)readAutoSave(store);
    }
    QFile::remove(path);
    QFile::remove(path + QStringLiteral(".broken"));
    return 0;
}
