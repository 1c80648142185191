#include "app/start_file_opener.h"

#include "screens/sprite_sheet_tester_screen_state.h"

#include <QTimer>

namespace tavrel {

StartFileOpener::StartFileOpener(SpriteSheetTesterScreenState& workspace, QString path,
                                 QObject* parent)
    : QObject(parent), m_workspace(workspace), m_path(std::move(path)) {
    connect(&m_workspace, &SpriteSheetTesterScreenState::changed, this, &StartFileOpener::tryOpen);
    connect(&m_workspace, &SpriteSheetTesterScreenState::loadFinished, this,
            &StartFileOpener::tryOpen);
    // The workspace reads its recovery offer once the event loop runs; this turn comes after.
    QTimer::singleShot(0, this, [this]() {
        m_started = true;
        tryOpen();
    });
}

void StartFileOpener::tryOpen() {
    if (!m_started || m_done || m_workspace.autoSaveOfferPending() ||
        m_workspace.loadsInProgress() > 0) {
        return;
    }
    m_done = true;
    disconnect(&m_workspace, nullptr, this, nullptr);
    m_workspace.openImageFile(m_path);
    deleteLater();
}

} // namespace tavrel
