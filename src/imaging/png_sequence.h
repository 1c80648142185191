#pragma once

#include "core/result.h"
#include "models/frame_rect.h"

#include <QImage>
#include <QString>

#include <vector>

namespace tavrel {

/// Writes every cell of the export list as an RGBA PNG named BASE_i.png (i its position in the
/// list) into chosenFolder + "/frames", creating the folders as needed. A cell without pixels
/// is left out and its number skipped. Each file is complete before the next cell is cut; the
/// first failure ends the run and leaves the files already written. Gives the frames folder.
Result<QString> writePngSequence(const QImage& sheet, const std::vector<FrameRect>& cells,
                                 const QString& baseName, const QString& chosenFolder);

} // namespace tavrel
