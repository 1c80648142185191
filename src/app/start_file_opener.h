#pragma once

#include <QObject>
#include <QString>

namespace tavrel {

class SpriteSheetTesterScreenState;

/// Opens the sheet named on the command line as if it had been picked with "Pick File",
/// once the sprite sheet tester has started: after its stored settings and its recovery offer (once
/// answered), and after the loads under way (the first bundled sheet), which would
/// otherwise replace it. Deletes itself when done.
class StartFileOpener : public QObject {
    Q_OBJECT
public:
    StartFileOpener(SpriteSheetTesterScreenState& tester, QString path, QObject* parent = nullptr);

private:
    void tryOpen();

    SpriteSheetTesterScreenState& m_tester;
    QString m_path;
    bool m_started = false;
    bool m_done = false;
};

} // namespace tavrel
