#include "app/start_file_opener.h"

#include "ui/sprite_sheet_tester/sprite_sheet_tester_screen_state.h"

#include <QTimer>

namespace tavrel {

StartFileOpener::StartFileOpener(SpriteSheetTesterScreenState& tester, QString path,
                                 QObject* parent)
    : QObject(parent), m_tester(tester), m_path(std::move(path)) {
    connect(&m_tester, &SpriteSheetTesterScreenState::changed, this, &StartFileOpener::tryOpen);
    connect(&m_tester, &SpriteSheetTesterScreenState::loadFinished, this,
            &StartFileOpener::tryOpen);
    // The sprite sheet tester reads its recovery offer once the event loop runs; this turn comes
    // after.
    QTimer::singleShot(0, this, [this]() {
        m_started = true;
        tryOpen();
    });
}

void StartFileOpener::tryOpen() {
    if (!m_started || m_done || m_tester.autoSaveOfferPending() || m_tester.loadsInProgress() > 0) {
        return;
    }
    m_done = true;
    disconnect(&m_tester, nullptr, this, nullptr);
    m_tester.openImageFile(m_path);
    deleteLater();
}

} // namespace tavrel
