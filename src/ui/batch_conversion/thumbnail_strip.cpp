/*
 * Keeps a scrolling row of ThumbnailTile widgets in step with a list of paths. The constructor
 * gives the content widget a horizontal layout that ends in a stretch, so tiles inserted before it
 * pack to the left. setPaths rebuilds every tile when the list differs and forwards each tile's
 * remove press as removeRequested with its position. setLocked stores the lock, so tiles made
 * later start with it too.
 */
#include "ui/batch_conversion/thumbnail_strip.h"

#include "ui/batch_conversion/thumbnail_tile.h"

#include <QHBoxLayout>
#include <QScrollBar>

namespace tavrel {

ThumbnailStrip::ThumbnailStrip(QWidget* parent) : QScrollArea(parent) {
    setObjectName(QStringLiteral("thumbnailStrip"));
    setFixedHeight(kHeight);
    setFrameShape(QFrame::NoFrame);
    setWidgetResizable(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_content = new QWidget;
    m_content->setObjectName(QStringLiteral("thumbnailStripContent"));
    m_row = new QHBoxLayout(m_content);
    m_row->setContentsMargins(0, 0, 0, 0);
    m_row->setSpacing(8);
    m_row->addStretch(1);
    setWidget(m_content);
}

bool ThumbnailStrip::setPaths(const QStringList& paths) {
    // An equal list returns early, so the existing tiles are kept as they are.
    if (paths == m_paths) {
        return false;
    }
    m_paths = paths;
    for (ThumbnailTile* tile : m_tiles) {
        delete tile;
    }
    m_tiles.clear();
    for (qsizetype i = 0; i < paths.size(); ++i) {
        auto* tile = new ThumbnailTile(paths[i], m_content);
        tile->setLocked(m_locked);
        // The index is captured by value; it stays right because any change to the list rebuilds
        // every tile.
        const int index = int(i);
        connect(tile, &ThumbnailTile::removeRequested, this,
                [this, index] { emit removeRequested(index); });
        m_row->insertWidget(int(i), tile);
        m_tiles.push_back(tile);
    }
    return true;
}

void ThumbnailStrip::setLocked(bool locked) {
    m_locked = locked;
    for (ThumbnailTile* tile : m_tiles) {
        tile->setLocked(locked);
    }
}

} // namespace tavrel
