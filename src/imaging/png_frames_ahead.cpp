/*
 * Runs a bounded producer–consumer queue of encoded frames. makeFrames, on the object's own
 * thread, cuts and encodes each cell in list order and pushes it onto m_ready under m_mutex,
 * waiting on m_roomMade while the queue is full. next pops frames in the same order, waiting on
 * m_frameReady while the queue is empty, and wakes the maker once the queue has drained to half.
 * The destructor sets m_stop and joins the thread. When no thread can be started, next calls
 * makeFrame directly and the queue is never used.
 */
#include "imaging/png_frames_ahead.h"

#include "imaging/frame_extractor.h"
#include "imaging/png_encoder.h"

#include <new>
#include <system_error>
#include <utility>

namespace tavrel {

namespace {

/// How far ahead the thread may run: enough to keep the writer busy past an uneven frame,
/// little enough that large cells do not pile up. A single frame larger than the byte bound
/// still passes, alone.
constexpr std::size_t kMaxFramesAhead = 64;
// std::size_t(16) << 20 is 16 × 1,048,576 = 16,777,216 bytes of encoded PNG held ahead.
constexpr std::size_t kMaxBytesAhead = std::size_t(16) << 20;

} // namespace

PngFramesAhead::Frame PngFramesAhead::makeFrame(const FrameRect& cell) const {
    Frame frame;
    try {
        const QImage picture = extractFrameImage(m_sheet, cell);
        // A null picture still counts as a picture when cellMakesPicture says so; png then stays
        // empty, which the caller reads as memory having run out.
        frame.hasPicture = !picture.isNull() || cellMakesPicture(cell);
        if (!picture.isNull()) {
            frame.png = encodePng(picture, PngColor::Rgba);
        }
    } catch (const std::bad_alloc&) {
        // Running out of memory while cutting or encoding is reported as a picture with no bytes,
        // not as a cell without pixels.
        frame = Frame{true, {}};
    }
    return frame;
}

PngFramesAhead::PngFramesAhead(const QImage& sheet, const std::vector<FrameRect>& cells)
    : m_sheet(sheet), m_cells(cells) {
    try {
        m_thread = std::thread([this] { makeFrames(); });
    } catch (const std::system_error&) {
        m_madeByCaller = true; // no thread to be had: each frame is made when asked for
    }
}

PngFramesAhead::~PngFramesAhead() {
    if (!m_thread.joinable()) {
        return;
    }
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        m_stop = true;
    }
    // The notify comes after the lock is released. m_stop ends a room wait in progress, or else is
    // seen when the maker next takes the lock.
    m_roomMade.notify_one();
    m_thread.join();
}

PngFramesAhead::Frame PngFramesAhead::next() {
    if (m_madeByCaller) {
        // m_takenCount indexes m_cells directly, so this path depends on next() being called at
        // most once per cell.
        return makeFrame(m_cells[m_takenCount++]);
    }
    std::unique_lock<std::mutex> lock(m_mutex);
    if (m_ready.empty() && !m_makerFailed) {
        m_takerWaits = true;
        // The predicate covers spurious wake-ups, and m_takerWaits tells the maker that a notify
        // is wanted.
        m_frameReady.wait(lock, [this] { return !m_ready.empty() || m_makerFailed; });
        m_takerWaits = false;
    }
    if (m_ready.empty()) {
        return Frame{true, {}}; // the thread could not hold this frame
    }
    Frame frame = std::move(m_ready.front());
    m_ready.pop_front();
    m_readyBytes -= static_cast<std::size_t>(frame.png.size());
    // The maker is woken only when both the count and the bytes are back to half. For example,
    // after stopping at 64 frames it resumes when 32 remain, not after every take.
    if (m_makerWaits && m_ready.size() <= kMaxFramesAhead / 2 &&
        m_readyBytes <= kMaxBytesAhead / 2) {
        m_makerWaits = false;
        lock.unlock();
        m_roomMade.notify_one();
    }
    return frame;
}

void PngFramesAhead::makeFrames() {
    for (const FrameRect& cell : m_cells) {
        Frame frame = makeFrame(cell);
        const auto bytes = static_cast<std::size_t>(frame.png.size());
        std::unique_lock<std::mutex> lock(m_mutex);
        // The queue is full at 64 frames, or when this frame would pass the byte bound. It is
        // never full while empty, so a single oversized frame still goes through alone.
        if (!m_ready.empty() &&
            (m_ready.size() >= kMaxFramesAhead || m_readyBytes + bytes > kMaxBytesAhead)) {
            m_makerWaits = true;
            m_roomMade.wait(lock, [this] { return m_stop || !m_makerWaits; });
        }
        if (m_stop) {
            return;
        }
        try {
            m_ready.push_back(std::move(frame));
        } catch (const std::bad_alloc&) {
            // After a failed push the maker stops for good. next then reports the frame it waits
            // for, and every later one, as a picture without bytes.
            m_makerFailed = true;
        }
        if (!m_makerFailed) {
            m_readyBytes += bytes;
        }
        // Read while the lock is still held, so the notify that follows the unlock is not missed.
        const bool wake = m_takerWaits;
        lock.unlock();
        if (wake) {
            m_frameReady.notify_one();
        }
        if (m_makerFailed) {
            return;
        }
    }
}

} // namespace tavrel
