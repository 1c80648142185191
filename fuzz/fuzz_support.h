#pragma once

#include "imaging/gif_frames.h"
#include "imaging/image_decoder.h"

#include <QBuffer>
#include <QByteArray>
#include <QCoreApplication>
#include <QImageReader>
#include <QLoggingCategory>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace tavrel::fuzz {

/// The fuzzer's input as bytes, without a copy.
inline QByteArray inputBytes(const std::uint8_t* data, std::size_t size) {
    return QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
}

/// One application object for the whole run, with the program's own warnings silenced so the
/// fuzzer's output stays readable.
inline void startApplication() {
    static int argc = 1;
    static char name[] = "tavrel-fuzz";
    static char* argv[] = {name, nullptr};
    static QCoreApplication app(argc, argv);
    QLoggingCategory::setFilterRules(QStringLiteral("*.debug=false\n*.warning=false"));
}

/// Whether a picture is worth a fuzzer's time: pictures whose header claims more than 16 MiB of
/// pixels but stays within the decoders' limit are valid large pictures, slow by nature and left
/// to the benchmarks. Claims beyond the limit are kept: refusing them is what is under test.
inline bool worthDecoding(const QByteArray& bytes, bool everyFrame) {
    constexpr qint64 budget = qint64(16) << 20;
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    reader.setDecideFormatFromContent(true);
    const QSize size = reader.size();
    qint64 claimed = size.isValid() ? qint64(size.width()) * size.height() * 4 : 0;
    const GifFrames gif = scanGifFrames(bytes);
    claimed = std::max(claimed, everyFrame ? gif.decodedBytes() : gif.width * gif.height * 4);
    return claimed <= budget || claimed > kMaxDecodedBytes;
}

/// Stops the run with a report when a promise of the code under test is broken.
inline void require(bool holds, const char* what) {
    if (!holds) {
        std::fprintf(stderr, "broken promise: %s\n", what);
        std::abort();
    }
}

} // namespace tavrel::fuzz
