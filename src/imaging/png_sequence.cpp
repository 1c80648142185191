#include "imaging/png_sequence.h"

#include "core/export_errors.h"
#include "core/file_naming.h"
#include "core/file_writer.h"
#include "imaging/frame_extractor.h"
#include "imaging/png_encoder.h"

#include <QDir>

namespace tavrel {

Result<QString> writePngSequence(const QImage& sheet, const std::vector<FrameRect>& cells,
                                 const QString& baseName, const QString& chosenFolder) {
    const QString folder = joinPath(chosenFolder, QStringLiteral("frames"));
    if (!QDir().mkpath(folder)) {
        return Result<QString>::failure(
            explainWriteFailure(QStringLiteral("Cannot create folder %1").arg(folder), folder));
    }
    for (size_t i = 0; i < cells.size(); ++i) {
        const QImage picture = extractFrameImage(sheet, cells[i]);
        if (picture.isNull()) {
            continue;
        }
        const QByteArray png = encodePng(picture, PngColor::Rgba);
        const QString path =
            joinPath(folder, pngSequenceFileName(baseName, static_cast<std::int64_t>(i)));
        if (Status s = writeFileAtomically(path, png); !s) {
            return Result<QString>::failure(explainWriteFailure(s.error(), path));
        }
    }
    return folder;
}

} // namespace tavrel
