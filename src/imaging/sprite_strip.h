#pragma once

#include "base/json.h"
#include "base/result.h"
#include "model/export_progress.h"
#include "model/frame_rect.h"

#include <QImage>
#include <QString>

#include <vector>

namespace tavrel {

/// The cells of an export list repacked side by side in one row: each block is as large as the
/// first cell (truncated), the picture is RGB without alpha and starts black, and every cell is
/// blended onto it with normal alpha blending, so transparent parts stay black. Each cell
/// advances `progress`; a cancel there stops with kExportCancelled. Fails when the strip would
/// have no pixels or not fit in memory.
Result<QImage> buildSpriteStrip(const QImage& sheet, const std::vector<FrameRect>& cells,
                                ExportProgress* progress = nullptr);

/// The description written beside the strip: "name", "frameWidth", "frameHeight",
/// "frameCount" and one entry per cell ("index", "x", "y", "width", "height", where the cell
/// lies in the sheet).
Json spriteStripJson(const QString& baseName, const std::vector<FrameRect>& cells);

/// Writes the strip as an RGB PNG to pngPath and its description, indented, to
/// spritesheetJsonPath(pngPath), both or neither: any failure keeps both old files as they
/// were (see StagedFiles). Nothing is written when `progress` is cancelled before the strip is
/// complete.
Status writeSpriteStrip(const QImage& sheet, const std::vector<FrameRect>& cells,
                        const QString& baseName, const QString& pngPath,
                        ExportProgress* progress = nullptr);

} // namespace tavrel
