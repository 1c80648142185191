#pragma once

#include "model/atlas_export_input.h"

#include <QByteArray>
#include <QString>

namespace tavrel {

/// A SpriteFrames resource in the game engine's text resource format (format 3): one animation
/// per sequence, or one "default" animation of every written cell when there is none. Each
/// animation plays at the frame rate, loops as asked, and gives each frame its duration as a
/// multiple of the frame rate's period; every cell used is an atlas region of the picture named
/// by imageFileName, found beside the resource.
QByteArray godotSpriteFrames(const AtlasExportInput& input, bool looped);

/// A number as the resource format writes a real: "1.0", "0.5", "1.33333".
QString godotReal(double value);

} // namespace tavrel
