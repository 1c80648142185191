#pragma once

#include "platform/services.h"

#include <memory>

namespace tavrel {

class QtFileDialogs;
class QtFolders;
class QtPreferenceStore;
class QtUrlLauncher;
class QtClipboard;
class ResourceAssetBundle;
class SystemClock;

/// Owns the real platform adapters. They are registered in a fixed order (file dialogs,
/// folders, preference store, web launcher); one that fails to start is skipped with a log
/// line and stays null in services().
class PlatformRegistry {
public:
    PlatformRegistry();
    ~PlatformRegistry();
    PlatformRegistry(const PlatformRegistry&) = delete;
    PlatformRegistry& operator=(const PlatformRegistry&) = delete;

    /// The registered services; the message sink is left for the window to fill in.
    Services services() const;

private:
    std::unique_ptr<QtFileDialogs> m_fileDialogs;
    std::unique_ptr<QtFolders> m_folders;
    std::unique_ptr<QtPreferenceStore> m_preferences;
    std::unique_ptr<QtUrlLauncher> m_urlLauncher;
    std::unique_ptr<QtClipboard> m_clipboard;
    std::unique_ptr<ResourceAssetBundle> m_assets;
    std::unique_ptr<SystemClock> m_clock;
};

} // namespace tavrel
