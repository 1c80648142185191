#pragma once

#include "model/frame_rect.h"

#include <QByteArray>
#include <QImage>

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

namespace tavrel {

/// Cuts the cells of an export list from a sheet and encodes each as an RGBA PNG on a thread of
/// its own, a few frames ahead of the caller, who takes them in list order with next() and
/// writes them meanwhile. The frames made ahead are held back to a small number and size, so
/// memory stays flat however long the list. Stopping early is dropping the object: the thread
/// ends after the frame it is on. Where no thread can be started, next() makes each frame itself.
class PngFramesAhead {
public:
    struct Frame {
        /// False for a cell without pixels, which gives no file.
        bool hasPicture = false;
        /// Empty for a cell with pixels when memory ran out.
        QByteArray png;
    };

    /// `sheet` and `cells` must outlast this object.
    PngFramesAhead(const QImage& sheet, const std::vector<FrameRect>& cells);
    ~PngFramesAhead();
    PngFramesAhead(const PngFramesAhead&) = delete;
    PngFramesAhead& operator=(const PngFramesAhead&) = delete;

    /// The next cell's frame, waiting until it is made; at most once per cell.
    Frame next();

private:
    Frame makeFrame(const FrameRect& cell) const;
    void makeFrames();

    const QImage& m_sheet;
    const std::vector<FrameRect>& m_cells;
    std::mutex m_mutex;
    std::condition_variable m_frameReady;
    std::condition_variable m_roomMade;
    std::deque<Frame> m_ready;
    std::size_t m_readyBytes = 0;
    // Each side is woken only when the other waits for it, and the thread, once ahead by the
    // most, only when half the room is free again: no wake-up for every frame.
    bool m_takerWaits = false;
    bool m_makerWaits = false;
    bool m_stop = false;
    /// The thread could not hold a frame for want of memory and stopped.
    bool m_makerFailed = false;
    /// Without a thread, the frames are made one by one in next().
    bool m_madeByCaller = false;
    std::size_t m_takenCount = 0;
    std::thread m_thread;
};

} // namespace tavrel
