#pragma once

namespace tavrel {

class FileDialogs;
class Folders;
class PreferenceStore;
class UrlLauncher;
class Clipboard;
class AssetBundle;
class Clock;
class MessageSink;

/// The platform services handed to states and screens. A service whose registration failed
/// is null; the features that need it report their own failure when used.
struct Services {
    FileDialogs* fileDialogs = nullptr;
    Folders* folders = nullptr;
    PreferenceStore* preferences = nullptr;
    UrlLauncher* urlLauncher = nullptr;
    Clipboard* clipboard = nullptr;
    AssetBundle* assets = nullptr;
    Clock* clock = nullptr;
    MessageSink* messages = nullptr;
};

} // namespace tavrel
