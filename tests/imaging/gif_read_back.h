/*
 * Test helpers that read GIF bytes with giflib and replay them as a viewer would. slurpGif feeds
 * the bytes to giflib through a read callback and returns the decoded file owned by a GifPtr,
 * which closes it. composedFrames then draws each frame onto one shared screen, applying
 * transparency between pixels and disposal between frames.
 */
#pragma once

#include <gif_lib.h>
#include <gtest/gtest.h>

#include <QByteArray>
#include <QImage>

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

namespace tavrel::test {

struct GifCloser {
    void operator()(GifFileType* g) const {
        int e = 0;
        DGifCloseFile(g, &e);
    }
};
using GifPtr = std::unique_ptr<GifFileType, GifCloser>;

/// GIF bytes read back with giflib, every frame slurped; null, with a test failure saying
/// why, when giflib refuses them.
inline GifPtr slurpGif(const QByteArray& bytes) {
    struct Reader {
        const QByteArray& bytes;
        qsizetype pos = 0;
    } reader{bytes};
    // Hands giflib at most what is left of the buffer, returning fewer bytes than asked once the
    // data runs out and never reading past its end.
    const auto read = [](GifFileType* gif, GifByteType* out, int length) {
        auto* r = static_cast<Reader*>(gif->UserData);
        const int n = static_cast<int>(std::min<qsizetype>(length, r->bytes.size() - r->pos));
        std::memcpy(out, r->bytes.constData() + r->pos, size_t(n));
        r->pos += n;
        return n;
    };
    int error = 0;
    GifPtr gif(DGifOpen(&reader, read, &error));
    if (!gif) {
        ADD_FAILURE() << "giflib cannot open the data: " << GifErrorString(error);
        return nullptr;
    }
    // Failures are recorded with ADD_FAILURE and null is returned, so callers still need
    // ASSERT_TRUE on the result to stop the test.
    if (DGifSlurp(gif.get()) != GIF_OK) {
        ADD_FAILURE() << "giflib cannot read the frames: " << GifErrorString(gif->Error);
        return nullptr;
    }
    return gif;
}

/// Every frame as a viewer shows it: drawn over what the frames before it left, with their
/// disposal applied; see-through pixels have alpha 0 (and colour 0).
inline std::vector<QImage> composedFrames(GifFileType* gif) {
    std::vector<QImage> out;
    QImage screen(gif->SWidth, gif->SHeight, QImage::Format_ARGB32);
    screen.fill(0u);
    for (int i = 0; i < gif->ImageCount; ++i) {
        const SavedImage& s = gif->SavedImages[i];
        const GifImageDesc& d = s.ImageDesc;
        GraphicsControlBlock gcb{};
        // Preset so that a frame whose control block cannot be read is drawn with no transparent
        // index; the result of the call is not checked.
        gcb.TransparentColor = NO_TRANSPARENT_COLOR;
        DGifSavedExtensionToGCB(gif, i, &gcb);
        const ColorMapObject* map = d.ColorMap ? d.ColorMap : gif->SColorMap;
        // Snapshot taken before drawing, put back when the frame asks for DISPOSE_PREVIOUS.
        const QImage before = screen.copy();
        for (int y = 0; y < d.Height; ++y) {
            for (int x = 0; x < d.Width; ++x) {
                const int index = s.RasterBits[y * d.Width + x];
                if (index == gcb.TransparentColor) {
                    continue;
                }
                EXPECT_LT(index, map->ColorCount) << "frame " << i;
                const GifColorType c = map->Colors[index];
                // Pixels beyond the right or bottom edge of the screen are dropped.
                if (d.Left + x < screen.width() && d.Top + y < screen.height()) {
                    screen.setPixel(d.Left + x, d.Top + y, qRgb(c.Red, c.Green, c.Blue));
                }
            }
        }
        // The frame is recorded before its disposal, which only changes what the next frame is
        // drawn over; background disposal clears the frame's area, clipped to the screen, to alpha
        // 0.
        out.push_back(screen.copy());
        if (gcb.DisposalMode == DISPOSE_BACKGROUND) {
            for (int y = d.Top; y < std::min(d.Top + d.Height, screen.height()); ++y) {
                for (int x = d.Left; x < std::min(d.Left + d.Width, screen.width()); ++x) {
                    screen.setPixel(x, y, 0u);
                }
            }
        } else if (gcb.DisposalMode == DISPOSE_PREVIOUS) {
            screen = before;
        }
    }
    return out;
}

} // namespace tavrel::test
