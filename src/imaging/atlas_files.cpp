/*
 * Writes a texture atlas as a PNG picture plus a description file. Both files are staged through
 * StagedFiles and committed together. The picture's path is derived from the description's path,
 * and an export progress object can cancel the write before it starts.
 */
#include "imaging/atlas_files.h"

#include "base/staged_files.h"
#include "imaging/png_encoder.h"
#include "model/export_errors.h"

namespace tavrel {

QString atlasImagePath(const QString& descriptionPath) {
    for (const QString& ext : {QStringLiteral(".json"), QStringLiteral(".tres")}) {
        // The size check keeps a name that is only the extension: ".json" becomes ".json.png", not
        // ".png". The match ignores case, so "Hero.JSON" gives "Hero.png".
        if (descriptionPath.endsWith(ext, Qt::CaseInsensitive) &&
            descriptionPath.size() > ext.size()) {
            return descriptionPath.chopped(ext.size()) + QStringLiteral(".png");
        }
    }
    return descriptionPath + QStringLiteral(".png");
}

Status writeAtlasFiles(const QImage& sheet, const QByteArray& description,
                       const QString& descriptionPath, ExportProgress* progress) {
    if (exportCancelled(progress)) {
        return Status::failure(kExportCancelled);
    }
    const QByteArray png = encodePng(sheet, PngColor::Rgba);
    if (png.isEmpty()) {
        return Status::failure(QStringLiteral("Could not encode the sheet picture"));
    }
    if (progress != nullptr) {
        // After the encoding, the progress is advanced up to its total. beginCommit then decides
        // whether writing may still start, and a false answer is treated as a cancel that writes
        // nothing.
        while (progress->done() < progress->total()) {
            progress->advance();
        }
        if (!progress->beginCommit()) {
            return Status::failure(kExportCancelled);
        }
    }
    const QString imagePath = atlasImagePath(descriptionPath);
    // An atlas names its picture: the two go in place together or not at all.
    StagedFiles files;
    // A staging failure returns before commit is called, and its error is turned into a message
    // that names the failing path.
    if (Status s = files.stage(imagePath, png); !s) {
        return Status::failure(explainWriteFailure(s.error(), imagePath));
    }
    if (Status s = files.stage(descriptionPath, description); !s) {
        return Status::failure(explainWriteFailure(s.error(), descriptionPath));
    }
    return files.commit();
}

} // namespace tavrel
