/*
 * Dispatches on the format name to one structural check: a GIF defect comes back with endsEarly
 * false and its own text, PNG or BMP data that stops short comes back with endsEarly true, and any
 * other format or passing data gives nothing.
 */
#include "imaging/picture_header_check.h"

#include "imaging/bmp_pixels.h"
#include "imaging/gif_structure.h"
#include "imaging/png_chunks.h"

namespace tavrel {

std::optional<PictureHeaderProblem> checkPictureHeader(const QByteArray& bytes,
                                                       const QByteArray& format) {
    if (format == "gif") {
        if (auto defect = gifStructureDefect(bytes)) {
            return PictureHeaderProblem{false, std::move(*defect)};
        }
    } else if (format == "png" && pngEndsEarly(bytes)) {
        return PictureHeaderProblem{true, QStringLiteral("the PNG data ends early")};
    } else if (format == "bmp" && bmpEndsEarly(bytes)) {
        return PictureHeaderProblem{true, QStringLiteral("the BMP data ends early")};
    }
    return std::nullopt;
}

} // namespace tavrel
