/*
 * Builds the real platform adapters and hands out raw pointers to them. The four adapters built
 * through registerAdapter may fail: the failure is logged and that slot stays null. Clipboard,
 * assets and clock are built directly, so an exception from them leaves the registry's
 * constructor.
 */
#include "platform/platform_registry.h"

#include "base/log.h"
#include "platform/qt_clipboard.h"
#include "platform/qt_file_dialogs.h"
#include "platform/qt_folders.h"
#include "platform/qt_preference_store.h"
#include "platform/qt_url_launcher.h"
#include "platform/resource_asset_bundle.h"
#include "platform/system_clock.h"

#include <exception>

namespace tavrel {

namespace {
// Catches exceptions only from T's constructor; after a warning naming the adapter and, for a
// std::exception, its text, it returns null.
template <class T> std::unique_ptr<T> registerAdapter(const char* name) {
    try {
        return std::make_unique<T>();
    } catch (const std::exception& e) {
        qCWarning(lcTavrel).noquote()
            << QStringLiteral("Failed to register %1: %2. The program may not work as expected.")
                   .arg(QLatin1String(name), QString::fromLocal8Bit(e.what()));
    } catch (...) {
        qCWarning(lcTavrel).noquote()
            << QStringLiteral("Failed to register %1. The program may not work as expected.")
                   .arg(QLatin1String(name));
    }
    return nullptr;
}
} // namespace

PlatformRegistry::PlatformRegistry()
    : m_fileDialogs(registerAdapter<QtFileDialogs>("file dialogs")),
      m_folders(registerAdapter<QtFolders>("well-known folders")),
      m_preferences(registerAdapter<QtPreferenceStore>("preference store")),
      m_urlLauncher(registerAdapter<QtUrlLauncher>("web address launcher")),
      m_clipboard(std::make_unique<QtClipboard>()),
      m_assets(std::make_unique<ResourceAssetBundle>()), m_clock(std::make_unique<SystemClock>()) {}

PlatformRegistry::~PlatformRegistry() = default;

// The message sink is not set here; the pointers stay valid only while this registry lives.
Services PlatformRegistry::services() const {
    Services s;
    s.fileDialogs = m_fileDialogs.get();
    s.folders = m_folders.get();
    s.preferences = m_preferences.get();
    s.urlLauncher = m_urlLauncher.get();
    s.clipboard = m_clipboard.get();
    s.assets = m_assets.get();
    s.clock = m_clock.get();
    return s;
}

} // namespace tavrel
