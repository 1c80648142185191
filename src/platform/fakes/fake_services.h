/*
 * Groups one in-memory fake per platform service; a test primes and inspects the fakes directly
 * and passes services() to the code under test.
 */
#pragma once

#include "platform/fakes/fake_clipboard.h"
#include "platform/fakes/fake_clock.h"
#include "platform/fakes/fake_file_dialogs.h"
#include "platform/fakes/fake_folders.h"
#include "platform/fakes/fake_url_launcher.h"
#include "platform/fakes/memory_asset_bundle.h"
#include "platform/fakes/memory_preference_store.h"
#include "platform/fakes/recording_message_sink.h"
#include "platform/services.h"

namespace tavrel {

/// Every platform service as an in-memory fake.
struct FakeServices {
    FakeFileDialogs fileDialogs;
    FakeFolders folders;
    MemoryPreferenceStore preferences;
    FakeUrlLauncher urlLauncher;
    FakeClipboard clipboard;
    MemoryAssetBundle assets;
    FakeClock clock;
    RecordingMessageSink messages;

    // The Services hold pointers into this struct, so it must outlive them and stay in place while
    // they are used.
    Services services() {
        return Services{&fileDialogs, &folders, &preferences, &urlLauncher,
                        &clipboard,   &assets,  &clock,       &messages};
    }
};

} // namespace tavrel
