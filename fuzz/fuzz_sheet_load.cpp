// Sheet loading as the sprite sheet tester does it: decode by content under the size limit, scale,
// derive and detect the grid, cut the cells. A PNG the program reads itself must give the pixels
// Qt's reader gives.

#include "fuzz_support.h"
#include "picture_budget.h"

#include "imaging/frame_extractor.h"
#include "imaging/image_decoder.h"
#include "imaging/image_scaler.h"
#include "imaging/plain_png_decoder.h"
#include "model/frame_grid.h"

#include <QBuffer>
#include <QImageReader>

#include <cstring>

using namespace tavrel;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::startApplication();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArray bytes = fuzz::inputBytes(data, size);
    if (!fuzz::worthDecoding(bytes, false)) {
        return -1;
    }
    if (const std::optional<PlainPng> plain = decodePlainPng(bytes)) {
        QBuffer buffer;
        buffer.setData(bytes);
        buffer.open(QIODevice::ReadOnly);
        QImageReader reader(&buffer, "png");
        reader.setAutoTransform(false);
        const QImage qt = reader.read();
        fuzz::require(!qt.isNull(), "Qt's reader reads what the plain reader reads");
        // Pixels only: Qt's picture also carries the colour space the data names.
        const QImage pixels = qt.convertToFormat(QImage::Format_ARGB32);
        fuzz::require(pixels.size() == plain->image.size(), "the plain reader gives Qt's size");
        for (int y = 0; y < pixels.height(); ++y) {
            fuzz::require(std::memcmp(pixels.constScanLine(y), plain->image.constScanLine(y),
                                      size_t(pixels.width()) * 4) == 0,
                          "the plain reader gives Qt's pixels");
        }
        fuzz::require(qt.hasAlphaChannel() == plain->hasAlpha, "and says alike whether alpha");
    }
    const Result<QImage> decoded = decodeImage(bytes);
    if (!decoded) {
        fuzz::require(!decoded.error().isEmpty(), "a refused sheet says why");
        return 0;
    }
    fuzz::require(!decoded->isNull(), "a decoded sheet has pixels");
    fuzz::require(qint64(decoded->sizeInBytes()) <= kMaxDecodedBytes, "size limit");
    const Result<QImage> shown = scaleImage(*decoded, 1.0);
    if (!shown) {
        return 0;
    }
    GridParams grid = deriveCellSize(GridParams{}, shown->width(), shown->height(), true);
    if (const auto detected = detectGrid(double(shown->width()), double(shown->height()))) {
        grid = applyDetectedGrid(grid, *detected);
    }
    const FrameList frames = calculateFrames(grid);
    if (frames && !frames->empty()) {
        (void)extractFrameImage(*shown, frames->front());
        (void)extractFrameImage(*shown, frames->back());
    }
    return 0;
}
