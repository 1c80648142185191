// The batch converter's picture decoder: every GIF frame, EXIF orientation, the size limit.

#include "fuzz_support.h"
#include "picture_budget.h"

#include "imaging/image_decoder.h"
#include "imaging/picture_decoder.h"

using namespace tavrel;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::startApplication();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArray bytes = fuzz::inputBytes(data, size);
    // Returning -1 tells libFuzzer to keep this input out of the corpus.
    if (!fuzz::worthDecoding(bytes, true)) {
        return -1;
    }
    const PictureDecodeResult result = decodePicture(bytes);
    // A failure must say why. Any other kind that is not Decoded ends the input without further
    // checks.
    if (result.kind == PictureDecodeResult::Kind::Failed) {
        fuzz::require(!result.error.isEmpty(), "a refused picture says why");
    }
    if (result.kind != PictureDecodeResult::Kind::Decoded) {
        return 0;
    }
    const DecodedPicture& picture = result.picture;
    fuzz::require(!picture.frames.empty(), "a decoded picture has a frame");
    // Summed over all frames, so the limit holds for the whole animation. For example, three 1000
    // × 1000 32-bit frames count 12,000,000 bytes.
    qint64 decodedBytes = 0;
    for (const PictureFrame& frame : picture.frames) {
        // Each frame is compared with the first, so all frames must share one size.
        fuzz::require(frame.image.size() == picture.frames.front().image.size(),
                      "every frame has the size of the first");
        fuzz::require(frame.image.format() == QImage::Format_ARGB32 ||
                          frame.image.format() == QImage::Format_RGB32,
                      "frames are 32-bit");
        fuzz::require(frame.delayMs >= 0, "delays are not negative");
        decodedBytes += frame.image.sizeInBytes();
    }
    fuzz::require(decodedBytes <= kMaxDecodedBytes, "size limit over all frames");
    fuzz::require(picture.plays >= 0, "play count is not negative");
    return 0;
}
