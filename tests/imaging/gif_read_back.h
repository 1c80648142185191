#pragma once

#include <gif_lib.h>
#include <gtest/gtest.h>

#include <QByteArray>

#include <algorithm>
#include <cstring>
#include <memory>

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
    if (DGifSlurp(gif.get()) != GIF_OK) {
        ADD_FAILURE() << "giflib cannot read the frames: " << GifErrorString(gif->Error);
        return nullptr;
    }
    return gif;
}

} // namespace tavrel::test
