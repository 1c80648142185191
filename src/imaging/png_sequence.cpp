/*
 * Writes an export list as numbered PNG files. Frames come from PngFramesAhead in list order, and
 * each one with pixels is staged in StagedFiles under a name built from its list position. The set
 * is committed only after the loop ends and beginCommit agrees, so any earlier return leaves
 * nothing committed.
 */
#include "imaging/png_sequence.h"

#include "base/staged_files.h"
#include "imaging/old_sequence_frames.h"
#include "imaging/png_frames_ahead.h"
#include "model/export_errors.h"
#include "model/file_naming.h"

namespace tavrel {

Result<QString> writePngSequence(const QImage& sheet, const std::vector<FrameRect>& cells,
                                 const QString& baseName, const QString& chosenFolder,
                                 ExportProgress* progress) {
    const QString folder = joinPath(chosenFolder, QStringLiteral("frames"));
    StagedFiles files;
    if (Status s = files.makeFolder(folder); !s) {
        return Result<QString>::failure(explainWriteFailure(s.error(), folder));
    }
    removeLeftStagingFiles(folder, baseName);
    // The next frames are cut and encoded on a second thread while this one writes; each file
    // is only staged, so the order in which they are made changes nothing on disk.
    PngFramesAhead frames(sheet, cells);
    for (size_t i = 0; i < cells.size(); ++i) {
        if (exportCancelled(progress)) {
            // Returning here destroys frames, whose destructor stops and joins the encoding
            // thread.
            return Result<QString>::failure(kExportCancelled);
        }
        // next() is called exactly once per cell, matching its contract.
        const PngFramesAhead::Frame frame = frames.next();
        if (frame.hasPicture) {
            const QString path =
                joinPath(folder, pngSequenceFileName(baseName, static_cast<std::int64_t>(i)));
            // Empty bytes for a cell with pixels mean encoding ran out of memory.
            if (frame.png.isEmpty()) {
                return Result<QString>::failure(
                    QStringLiteral("Not enough memory to encode %1").arg(path));
            }
            if (Status s = files.stage(path, frame.png); !s) {
                return Result<QString>::failure(explainWriteFailure(s.error(), path));
            }
        }
        if (progress != nullptr) {
            progress->advance();
        }
    }
    // A false result from beginCommit is treated as a last-moment cancel, before any file is put
    // in place.
    if (progress != nullptr && !progress->beginCommit()) {
        return Result<QString>::failure(kExportCancelled);
    }
    if (Status s = files.commit(); !s) {
        return Result<QString>::failure(s.error());
    }
    return folder;
}

} // namespace tavrel
