#pragma once

#include "base/json.h"
#include "model/atlas_export_input.h"

#include <QByteArray>

namespace tavrel {

/// The two shapes of the texture-atlas description: frames keyed by name, or as a list.
enum class AtlasLayout { Hash, Array };

/// The texture-atlas description of the written cells: "frames" named "0", "1", ... in list
/// order, each with its region of the picture, untrimmed and unrotated, and its duration in
/// milliseconds; "meta" with the program, the picture's name, format and size, and one frame
/// tag for each sequence that runs through the list (see atlasTags).
Json atlasJson(const AtlasExportInput& input, AtlasLayout layout);

/// atlasJson indented by two spaces, ending with a line break.
QByteArray atlasJsonBytes(const AtlasExportInput& input, AtlasLayout layout);

} // namespace tavrel
