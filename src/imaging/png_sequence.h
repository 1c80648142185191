#pragma once

#include "base/result.h"
#include "model/export_progress.h"
#include "model/frame_rect.h"

#include <QImage>
#include <QString>

#include <vector>

namespace tavrel {

/// Writes every cell of the export list as an RGBA PNG named BASE_i.png (i its position in the
/// list) into chosenFolder + "/frames", creating the folders as needed. A cell without pixels
/// is left out and its number skipped. Each file is written completely under its staging name
/// (the next cells are cut and encoded meanwhile on a second thread), and all of them are put
/// in place together at the end (see StagedFiles): a failure or a cancel (through `progress`,
/// which each cell advances in list order) leaves no file of this run, no folder it made, and
/// earlier files of the same names as they were.
/// Staging files of this base name that an earlier run, ended by force, left in the folder are
/// removed first. Gives the frames folder.
Result<QString> writePngSequence(const QImage& sheet, const std::vector<FrameRect>& cells,
                                 const QString& baseName, const QString& chosenFolder,
                                 ExportProgress* progress = nullptr);

} // namespace tavrel
