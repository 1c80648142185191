/*
 * Encodes one cell or the whole sheet as RGBA PNG bytes, turning a null picture or empty encoder
 * output into a failure message. Those bytes, or the metrics text, are then written through
 * writeFileAtomically.
 */
#include "imaging/single_file_saves.h"

#include "base/file_writer.h"
#include "imaging/frame_extractor.h"
#include "imaging/png_encoder.h"
#include "model/file_naming.h"

namespace tavrel {

Result<QByteArray> framePicturePng(const QImage& sheet, const FrameRect& cell) {
    const QImage picture = extractFrameImage(sheet, cell);
    // A null extraction skips encodePng. Both that case and an empty encoder result, such as from
    // memory running out, end in the same failure.
    QByteArray png = picture.isNull() ? QByteArray() : encodePng(picture, PngColor::Rgba);
    if (png.isEmpty()) {
        return Result<QByteArray>::failure(QStringLiteral("Failed to convert frame to bytes"));
    }
    return png;
}

Result<QByteArray> sheetPicturePng(const QImage& image) {
    QByteArray png = image.isNull() ? QByteArray() : encodePng(image, PngColor::Rgba);
    if (png.isEmpty()) {
        return Result<QByteArray>::failure(QStringLiteral("Failed to convert image to bytes"));
    }
    return png;
}

QByteArray metricsFileBytes(const QString& exportText) {
    return exportText.toUtf8();
}

Result<QString> saveFramePicture(const QImage& sheet, const FrameRect& cell, std::int64_t position,
                                 const QString& documentsFolder, TimePoint now) {
    // The frame is encoded before the path is built, so a cell without pixels fails without
    // touching the folder.
    const Result<QByteArray> png = framePicturePng(sheet, cell);
    if (!png) {
        return Result<QString>::failure(png.error());
    }
    const QString path = joinPath(documentsFolder, framePictureFileName(position, now));
    if (Status s = writeFileAtomically(path, *png); !s) {
        return Result<QString>::failure(s.error());
    }
    return path;
}

Status saveMetricsFile(const QString& path, const QString& exportText) {
    return writeFileAtomically(path, metricsFileBytes(exportText));
}

} // namespace tavrel
