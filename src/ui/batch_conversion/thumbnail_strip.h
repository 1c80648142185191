#pragma once

#include <QScrollArea>
#include <QStringList>

#include <vector>

class QHBoxLayout;

namespace tavrel {

class ThumbnailTile;

/// The horizontally scrolling strip of the batch converter's picked files, one tile per
/// entry in list order, 8 pixels apart.
class ThumbnailStrip : public QScrollArea {
    Q_OBJECT
public:
    static constexpr int kHeight = 150;

    explicit ThumbnailStrip(QWidget* parent = nullptr);

    /// Shows one tile per path; tiles are made again only when the list changed. Gives
    /// whether it did.
    bool setPaths(const QStringList& paths);
    const std::vector<ThumbnailTile*>& tiles() const { return m_tiles; }
    void setLocked(bool locked);

signals:
    /// The remove control of the tile at `index` was pressed.
    void removeRequested(int index);

private:
    QWidget* m_content = nullptr;
    QHBoxLayout* m_row = nullptr;
    QStringList m_paths;
    std::vector<ThumbnailTile*> m_tiles;
    bool m_locked = false;
};

} // namespace tavrel
